/*
 * Implements a module channel: its address, command list, default and power-on state, reservation,
 * and the links that start at it. Links are renumbered, given command texts through IModelLookup,
 * searched by target, and links aimed at groups are expanded into member links via
 * TGruppe::ExpandLink. LookupCommand finds the command list that belongs to a link endpoint's
 * object and the command in it. Address changes and renames are broadcast to observers.
 */
#include "model/Kanal.h"

#include "model/EABeschreibung.h"
#include "model/Gruppe.h"
#include "model/LinkSet.h"
#include "model/Merker.h"
#include "model/ModelLookup.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/base/Filer.h"

#include <memory>

namespace zyn {

namespace {

// Display name goes to the function text, internal name to the function name.
void SetCommandTexts(TLinkEndpoint endpoint, const TCommandTexts& texts) {
  endpoint.SetFunctionText(texts.DisplayName);
  endpoint.SetFunctionName(texts.InternalName);
}

bool EndpointCommand(const IModelLookup& lookup, const TLinkEndpoint& e, TCommandTexts& result) {
  return LookupCommand(lookup, e.ObjType(), e.StmNummer(), e.ModulAdresse(), e.ModulKennung(), e.FunctionNumber(),
                       e.KanalNummer(), result);
}

}  // namespace

// The link list is told its owning channel from the start.
TKanal::TKanal() : fVerbindungen(this) {}

void TKanal::SetAdresse(int32_t value) {
  if (value == fAdresse) return;
  fObservers.BroadcastValueChanged(this, fAdresse, value);
  fAdresse = value;
}

// A channel without a module broadcasts nothing on rename.
void TKanal::DisplayNameChanged(const std::string& oldText) {
  if (Modul != nullptr) Modul->Observers().BroadcastViewChanged(this, oldText, DisplayName());
}

// Example: "Licht %d" gives "Licht "; "Licht" gives an empty string.
std::string TKanal::DefaultText() const {
  const size_t percent = StoredDefaultText.find('%');
  if (percent == std::string::npos) return std::string();
  return StoredDefaultText.substr(0, percent);
}

// PORStatus changes only with the flag; releasing sets porOFF even if the state was porON before
// reserving.
void TKanal::SetReserviert(bool value) {
  if (value == fReserviert) return;
  fReserviert = value;
  PORStatus = value ? porReserved : porOFF;
}

// A name of only blanks counts as none. Changes the name as a side effect when links exist.
bool TKanal::Used() {
  if (!Trim(DisplayName()).empty()) return true;
  if (fVerbindungen.Count() > 0) {
    AssignDisplayName(ModelTranslate("!! Verbindungen vorhanden !!"));
    return true;
  }
  return false;
}

// Writes fAdresse directly, so observers hear nothing.
void TKanal::InitFromDescription(const TEABeschreibung& description) {
  fAdresse = description.KanalNummer;
  StoredDefaultText = description.DefaultText;
  BefehlsListe = description.Funktionen;
}

void TKanal::CopyFrom(const TKanal& source) {
  TZYNBaseObject::CopyFrom(source);
  fAdresse = source.fAdresse;
  BefehlsListe = source.BefehlsListe;
  Bemerkungen = source.Bemerkungen;
  StoredDefaultText = source.StoredDefaultText;
  PORStatus = source.PORStatus;
  fReserviert = source.fReserviert;
}

// The kept links are pointed back at this channel before the address changes and observers are
// told.
void TKanal::UpdateFrom(const TKanal& source) {
  TZYNBaseObject::UpdateFrom(source);
  fVerbindungen.Parent = this;
  fVerbindungen.SetParents();
  SetAdresse(source.fAdresse);
  BefehlsListe = source.BefehlsListe;
  Bemerkungen = source.Bemerkungen;
  StoredDefaultText = source.StoredDefaultText;
  PORStatus = source.PORStatus;
  fReserviert = source.fReserviert;
}

// Type and number match on the target or on an else target with a module code; control module and
// module address are compared on the target only. Each match is appended to report, which is not
// cleared, and counted.
int TKanal::FindLinks(TLinkReport& report, int targetType, int stmNummer, int modulAdresse, int number) {
  int count = 0;
  for (int i = 0; i < fVerbindungen.Count(); ++i) {
    TVerbindung* link = fVerbindungen.GetVerbindung(i);
    const TLinkEndpoint target = link->Target();
    const TLinkEndpoint elseTarget = link->ElseTarget();
    const bool hasElse = !elseTarget.ModulKennung().empty();
    const bool typeMatches = target.ObjType() == targetType || (hasElse && elseTarget.ObjType() == targetType);
    const bool numberMatches = target.KanalNummer() == number || (hasElse && elseTarget.KanalNummer() == number);
    if (typeMatches && target.StmNummer() == stmNummer && target.ModulAdresse() == modulAdresse && numberMatches) {
      ++count;
      report.push_back({link->GetDisplayText(), link});
    }
  }
  return count;
}

void TKanal::RenumberStm(int oldNumber, int newNumber) {
  for (int i = 0; i < fVerbindungen.Count(); ++i) {
    TVerbindung* link = fVerbindungen.GetVerbindung(i);
    TLinkEndpoint endpoints[3] = {link->Source(), link->Target(), link->ElseTarget()};
    for (int k = 0; k < 3; ++k) {
      // Source and target are renumbered unconditionally.
      if (k == 2 && !endpoints[k].Present()) continue;  // no else target: nothing to renumber
      if (endpoints[k].StmNummer() == oldNumber) endpoints[k].SetStmNummer(newNumber);
    }
    for (int n = 0; n < kLogicEntryCount; ++n) {
      TLogicEntry e = link->Logic(n);
      // Logic entries with blank code are left alone.
      if (!Trim(e.LogicCode()).empty() && e.StmNummer() == oldNumber) e.SetStmNummer(newNumber);
    }
  }
  fVerbindungen.RefreshKeys();
}

void TKanal::RefreshLinkTexts(const IModelLookup& lookup) {
  // Without its command list in the base data the channel's links keep the texts they have, the
  // target's and the else target's included.
  if (!lookup.HasCommandList(BefehlsListe)) return;
  for (int i = 0; i < fVerbindungen.Count(); ++i) {
    TVerbindung* link = fVerbindungen.GetVerbindung(i);
    TCommandTexts texts;
    // The source's command comes from this channel's own list, as the link starts here.
    if (lookup.FindCommand(BefehlsListe, link->Source().FunctionNumber(), texts)) {
      SetCommandTexts(link->Source(), texts);
    }
    if (EndpointCommand(lookup, link->Target(), texts)) SetCommandTexts(link->Target(), texts);
    // The else target is relabelled only for links of kind 2.
    if (link->Kind() == 2 && EndpointCommand(lookup, link->ElseTarget(), texts)) {
      SetCommandTexts(link->ElseTarget(), texts);
    }
  }
  fVerbindungen.RefreshKeys();
}

void TKanal::ExpandGroupLinks(const IModelLookup& lookup, const TExpandCallback& callback) {
  // Member links are first gathered apart, so fVerbindungen does not grow while it is walked.
  TVerbindungsListe expanded(this);
  for (int i = 0; i < fVerbindungen.Count(); ++i) {
    TVerbindung* link = fVerbindungen.GetVerbindung(i);
    if (link->Target().ObjType() != kObjGruppe) continue;
    TGruppe* group = lookup.FindGruppeByAddress(link->Target().StmNummer(), link->Target().KanalNummer());
    if (group != nullptr) group->ExpandLink(lookup, this, expanded, callback, link);
  }
  // A member link left from an earlier expansion that was not cleaned up is not added a second time.
  TLinkSet present(fVerbindungen);
  while (expanded.Count() > 0) {
    std::unique_ptr<TVerbindung> member = expanded.Extract(expanded.GetVerbindung(0));
    // A duplicate is dropped and freed as member goes out of scope.
    if (present.Contains(*member)) continue;
    present.Add(*member);
    fVerbindungen.Add(std::move(member));
  }
}

void TKanal::ReadData(TReader& reader) {
  TZYNBaseObject::ReadData(reader);
  fAdresse = reader.ReadInteger();
  BefehlsListe = reader.ReadString();
  StoredDefaultText = reader.ReadString();
  Bemerkungen = reader.ReadString();
  PORStatus = reader.ReadInteger();
  fReserviert = reader.ReadBoolean();
  // The parent is set before the links are read.
  fVerbindungen.Parent = this;
  fVerbindungen.ReadData(reader);
}

void TKanal::WriteData(TWriter& writer) const {
  TZYNBaseObject::WriteData(writer);
  writer.WriteInteger(fAdresse);
  writer.WriteString(BefehlsListe);
  writer.WriteString(StoredDefaultText);
  writer.WriteString(Bemerkungen);
  writer.WriteInteger(PORStatus);
  writer.WriteBoolean(fReserviert);
  fVerbindungen.WriteData(writer);
}

// Flags take the list of the flag at that address; display texts and groups look up with no list
// name; other types from 0 to 15 take the list of the module's output with the endpoint's channel
// number; any other type gives false.
bool LookupCommand(const IModelLookup& lookup, int objType, int stmNummer, int modulAdresse,
                   const std::string& modulKennung, int command, int kanalNummer, TCommandTexts& result) {
  std::string listName;
  if (objType == kObjMerker) {
    const TMerker* flag = lookup.FindMerkerByAddress(stmNummer, kanalNummer);
    if (flag == nullptr) return false;
    listName = flag->BefehlsListe;
  } else if (objType == kObjAnzeigetext || objType == kObjGruppe) {
    listName.clear();
  } else if (objType >= 0 && objType < 16) {
    TModul* modul = lookup.FindModulByKennung(stmNummer, modulKennung, modulAdresse);
    if (modul == nullptr) return false;
    const TAusgang* output = modul->FindAusgang(kanalNummer);
    if (output == nullptr) return false;
    listName = output->BefehlsListe;
  } else {
    return false;
  }
  return lookup.FindCommand(listName, command, result);
}

}  // namespace zyn
