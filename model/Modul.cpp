/*
 * Bus modules are built either from a catalogue class entry, which creates input, output and
 * feedback channels with new registry names, or read from a stream in the field order WriteData
 * writes. The module is parent of its three channel lists and hands its control module to every
 * channel. Counting, finding and removing links visit only inputs and feedback channels. CopyFrom
 * takes everything over without notice, while UpdateFrom sets the address through SetAdresse and
 * merges the channel lists.
 */
#include "model/Modul.h"

#include "model/UniqueNames.h"
#include "model/base/Filer.h"

#include <exception>

namespace zyn {

// Left side, then right: soft start, curve, remark; must match WriteData.
void TDimmerDaten::ReadData(TReader& reader) {
  LeftSoftStart = reader.ReadInteger();
  LeftKennlinie = reader.ReadInteger();
  LeftRem = reader.ReadString();
  RightSoftStart = reader.ReadInteger();
  RightKennlinie = reader.ReadInteger();
  RightRem = reader.ReadString();
}

void TDimmerDaten::WriteData(TWriter& writer) const {
  writer.WriteInteger(LeftSoftStart);
  writer.WriteInteger(LeftKennlinie);
  writer.WriteString(LeftRem);
  writer.WriteInteger(RightSoftStart);
  writer.WriteInteger(RightKennlinie);
  writer.WriteString(RightRem);
}

// The order differs from the member order and must match WriteData exactly.
void TAnalogDaten::ReadData(TReader& reader) {
  SystemHystNegativ = reader.ReadInteger();
  SystemZeitNegativ = reader.ReadInteger();
  SystemHystPositiv = reader.ReadInteger();
  SystemZeitPositiv = reader.ReadInteger();
  LokalHystNegativ = reader.ReadInteger();
  LokalZeitNegativ = reader.ReadInteger();
  LokalZeitAb = reader.ReadInteger();
  LokalHystPositiv = reader.ReadInteger();
  LokalZeitPositiv = reader.ReadInteger();
  LokalZeitAuf = reader.ReadInteger();
}

void TAnalogDaten::WriteData(TWriter& writer) const {
  writer.WriteInteger(SystemHystNegativ);
  writer.WriteInteger(SystemZeitNegativ);
  writer.WriteInteger(SystemHystPositiv);
  writer.WriteInteger(SystemZeitPositiv);
  writer.WriteInteger(LokalHystNegativ);
  writer.WriteInteger(LokalZeitNegativ);
  writer.WriteInteger(LokalZeitAb);
  writer.WriteInteger(LokalHystPositiv);
  writer.WriteInteger(LokalZeitPositiv);
  writer.WriteInteger(LokalZeitAuf);
}

// Each channel list points back to this module.
TModul::TModul() {
  fEingaenge.Parent = this;
  fAusgaenge.Parent = this;
  fRueckmeldungen.Parent = this;
}

// Observers hear of the deletion before the members are destroyed.
TModul::~TModul() { fObservers.BroadcastDeleted(this); }

void TModul::ReleaseName(TUniqueNames& registry) {
  // Channel names are released first, then the module's own name.
  auto release = [&registry](auto& channels) {
    for (int c = 0; c < channels.Count(); ++c) channels.GetItem(c)->ReleaseName(registry);
  };
  release(fEingaenge);
  release(fAusgaenge);
  release(fRueckmeldungen);
  TZYNBaseObject::ReleaseName(registry);
}

void TModul::SetAdresse(int32_t value) {
  if (value == fAdresse) return;
  // Observers see old and new address while the old one is still stored.
  fObservers.BroadcastValueChanged(this, fAdresse, value);
  fAdresse = value;
}

void TModul::SetSteuermodul(TSteuermodul* steuermodul) {
  fSteuermodul = steuermodul;
  // The feedback list keeps the control module itself, besides each of its channels.
  fRueckmeldungen.Steuermodul = steuermodul;
  for (int i = 0; i < fEingaenge.Count(); ++i) fEingaenge.GetItem(i)->Steuermodul = steuermodul;
  for (int i = 0; i < fAusgaenge.Count(); ++i) fAusgaenge.GetItem(i)->Steuermodul = steuermodul;
  for (int i = 0; i < fRueckmeldungen.Count(); ++i) fRueckmeldungen.GetItem(i)->Steuermodul = steuermodul;
}

// Outputs are not counted; only inputs and feedback channels are.
int TModul::VerbindungsCount() const { return fEingaenge.VerbindungsCount() + fRueckmeldungen.VerbindungsCount(); }

namespace {

template <class TChannel, class TList>
void CreateChannels(TList& list, const TEABeschreibungsListe& descriptions, int32_t count, TUniqueNames& registry,
                    int32_t porStatus) {
  // Each channel is named from the registry before it takes its description and power-on state.
  for (int32_t i = 0; i < count; ++i) {
    auto channel = std::make_unique<TChannel>();
    channel->AssignNewName(registry);
    const TEABeschreibung* description = descriptions.Get(i);
    if (description != nullptr) {
      channel->InitFromDescription(*description);
    } else {
      // A catalogue entry with fewer descriptions than channels: number the rest in order.
      TEABeschreibung numbered;
      // Only the channel number is set; the rest keeps TEABeschreibung's defaults.
      numbered.KanalNummer = i;
      channel->InitFromDescription(numbered);
    }
    channel->PORStatus = porStatus;
    list.Add(std::move(channel));
  }
}

}  // namespace

void TModul::InitFromClass(const TModulClass& entry, TUniqueNames& registry) {
  ModulKennung = entry.ClassIdent;
  ModulKlasse = entry.InternalName;
  BasisKlasse = entry.BaseClass;
  EinShift = entry.EinShift;
  AusShift = entry.AusShift;
  RMEShift = entry.RMEShift;
  CreateChannels<TEingang>(fEingaenge, entry.Eingaenge, entry.EinCount, registry, porOFF);
  // Outputs of input modules power on ON; every other channel powers on OFF.
  CreateChannels<TAusgang>(fAusgaenge, entry.Ausgaenge, entry.AusCount, registry,
                           BasisKlasse == bcEingangsModule ? porON : porOFF);
  CreateChannels<TRueckmeldung>(fRueckmeldungen, entry.Rueckmeldungen, entry.RMECount, registry, porOFF);
  Dimmerzusatz = entry.Dimmerzusatz();
  Analogzusatz = entry.Analogzusatz();
}

void TModul::CopyFrom(const TModul& source) {
  TZYNBaseObject::CopyFrom(source);
  fAdresse = source.fAdresse;
  ModulKennung = source.ModulKennung;
  BasisKlasse = source.BasisKlasse;
  Bemerkungen = source.Bemerkungen;
  ModulKlasse = source.ModulKlasse;
  EinShift = source.EinShift;
  AusShift = source.AusShift;
  RMEShift = source.RMEShift;
  Extension = source.Extension;
  // CopyFrom also takes over the control-module pointer, which UpdateFrom leaves alone.
  fSteuermodul = source.fSteuermodul;
  Dimmerzusatz = source.Dimmerzusatz;
  Analogzusatz = source.Analogzusatz;
  DimmerDaten.CopyFrom(source.DimmerDaten);
  AnalogDaten.CopyFrom(source.AnalogDaten);
  fEingaenge.CopyFrom(source.fEingaenge);
  fAusgaenge.CopyFrom(source.fAusgaenge);
  fRueckmeldungen.CopyFrom(source.fRueckmeldungen);
}

void TModul::UpdateFrom(const TModul& source) {
  TZYNBaseObject::UpdateFrom(source);
  // Through SetAdresse, so observers hear of an address change; CopyFrom writes fAdresse without
  // notice.
  SetAdresse(source.fAdresse);
  ModulKennung = source.ModulKennung;
  BasisKlasse = source.BasisKlasse;
  Bemerkungen = source.Bemerkungen;
  ModulKlasse = source.ModulKlasse;
  EinShift = source.EinShift;
  AusShift = source.AusShift;
  RMEShift = source.RMEShift;
  Extension = source.Extension;
  Dimmerzusatz = source.Dimmerzusatz;
  Analogzusatz = source.Analogzusatz;
  DimmerDaten.UpdateFrom(source.DimmerDaten);
  AnalogDaten.UpdateFrom(source.AnalogDaten);
  // Channel lists are merged with MergeFrom here, not copied as in CopyFrom.
  fEingaenge.MergeFrom(source.fEingaenge, nullptr);
  fAusgaenge.MergeFrom(source.fAusgaenge, nullptr);
  fRueckmeldungen.MergeFrom(source.fRueckmeldungen, nullptr);
}

int TModul::FindLinks(TLinkReport& report, int targetType, int stmNummer, int modulAdresse, int number) const {
  return fEingaenge.FindLinks(report, targetType, stmNummer, modulAdresse, number) +
         fRueckmeldungen.FindLinks(report, targetType, stmNummer, modulAdresse, number);
}

bool TModul::RemoveLinkFromChannels(TVerbindung* link) {
  // Stops at the first list that removed the link.
  return fEingaenge.RemoveLink(link) || fRueckmeldungen.RemoveLink(link);
}

int TModul::BuildParameterHeader(uint8_t* buffer, int outputIndex, int value) const {
  // Modules without a dimmer or analog extension get no header and length 0.
  if (!Dimmerzusatz && !Analogzusatz) return 0;
  // Example for outputIndex 0 with LeftSoftStart 2: byte 1 is 1 and byte 4 is 1, so byte 2 becomes
  // 3; with soft start 1, byte 1 is 4 and bytes 2 and 4 are 0.
  if (BasisKlasse == bcDimmerModule) {
    buffer[0] = 0;
    if (outputIndex == 0 || outputIndex == 1) {
      const int32_t s = outputIndex == 0 ? DimmerDaten.LeftSoftStart : DimmerDaten.RightSoftStart;
      buffer[1] = s == 1 ? 4 : 1;
      buffer[4] = s == 2 ? 1 : 0;
    }
    buffer[2] = buffer[4] == 1 ? 3 : 0;
    // 1 when the module has a single output.
    buffer[3] = fAusgaenge.Count() == 1 ? 1 : 0;
    buffer[5] = static_cast<uint8_t>(value);
    const TAusgang* output = fAusgaenge.GetItem(outputIndex);
    // Low byte of the output's power-on state; 0 when no output has that index.
    buffer[6] = output != nullptr ? static_cast<uint8_t>(output->PORStatus & 0xFF) : 0;
    return 16;
  }
  if (BasisKlasse == bcAnalogmodule) {
    const TAnalogDaten& a = AnalogDaten;
    // Hysteresis values come before time values here, unlike the stream order. Each value is cut
    // to its low byte, e.g. the default 19 stays 19 and 300 becomes 44.
    const int32_t values[10] = {a.SystemHystNegativ, a.SystemHystPositiv, a.SystemZeitNegativ, a.SystemZeitPositiv,
                                a.LokalHystNegativ,  a.LokalHystPositiv,  a.LokalZeitNegativ,  a.LokalZeitPositiv,
                                a.LokalZeitAb,       a.LokalZeitAuf};
    for (int i = 0; i < 10; ++i) buffer[i] = static_cast<uint8_t>(values[i] & 0xFF);
    // The soft-start mode is taken from DimmerDaten.LeftSoftStart; a value outside 0 to 2 leaves
    // bytes 10 to 12 as they were.
    switch (DimmerDaten.LeftSoftStart) {
      case 0:
        buffer[10] = 1, buffer[11] = 0, buffer[12] = 0;
        break;
      case 1:
        buffer[10] = 4, buffer[11] = 0, buffer[12] = 0;
        break;
      case 2:
        buffer[10] = 1, buffer[11] = 0, buffer[12] = 1;
        break;
      default:
        break;
    }
    buffer[13] = 0;
    buffer[14] = 0;
    buffer[15] = 255;
    return 16;
  }
  return 0;
}

std::string TModul::LookupKennungEntry(const std::vector<std::string>& lines) const {
  for (const std::string& line : lines) {
    // Only the first three characters are compared: with code "ABC", the line "ABC Relais" gives
    // "Relais".
    if (line.substr(0, 3) == ModulKennung) {
      // A line of four characters or fewer yields empty text.
      return line.size() > 4 ? line.substr(4) : std::string();
    }
  }
  return std::string();
}

void TModul::ReadData(TReader& reader) {
  TZYNBaseObject::ReadData(reader);
  // A failure in the rest of the record is dropped: the module keeps what was read before it and
  // defaults for the rest, and the reader goes on with the next value. The error is kept, so that
  // whoever reads a whole file can tell a module read only in part from a whole one.
  fReadError.clear();
  try {
    fAdresse = reader.ReadInteger();
    ModulKennung = reader.ReadString();
    ModulKlasse = reader.ReadString();
    Bemerkungen = reader.ReadString();
    BasisKlasse = reader.ReadInteger();
    EinShift = reader.ReadInteger();
    AusShift = reader.ReadInteger();
    RMEShift = reader.ReadInteger();
    Extension = reader.ReadInteger();
    // Each list's parent is set again right before it reads.
    fEingaenge.Parent = this;
    fEingaenge.ReadData(reader);
    fAusgaenge.Parent = this;
    fAusgaenge.ReadData(reader);
    fRueckmeldungen.Parent = this;
    fRueckmeldungen.ReadData(reader);
    Dimmerzusatz = reader.ReadBoolean();
    Analogzusatz = reader.ReadBoolean();
    DimmerDaten.ReadData(reader);
    AnalogDaten.ReadData(reader);
  } catch (const std::exception& e) {
    fReadError = e.what();
    // An exception without text still marks the module as read only in part.
    if (fReadError.empty()) fReadError = "Stream-Lesefehler";
  }
}

// Same order as ReadData; any change must be made in both.
void TModul::WriteData(TWriter& writer) const {
  TZYNBaseObject::WriteData(writer);
  writer.WriteInteger(fAdresse);
  writer.WriteString(ModulKennung);
  writer.WriteString(ModulKlasse);
  writer.WriteString(Bemerkungen);
  writer.WriteInteger(BasisKlasse);
  writer.WriteInteger(EinShift);
  writer.WriteInteger(AusShift);
  writer.WriteInteger(RMEShift);
  writer.WriteInteger(Extension);
  fEingaenge.WriteData(writer);
  fAusgaenge.WriteData(writer);
  fRueckmeldungen.WriteData(writer);
  writer.WriteBoolean(Dimmerzusatz);
  writer.WriteBoolean(Analogzusatz);
  DimmerDaten.WriteData(writer);
  AnalogDaten.WriteData(writer);
}

}  // namespace zyn
