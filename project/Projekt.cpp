#include "project/Projekt.h"

#include "compiler/toollib/ZYNFunction.h"
#include "display/DispObserver.h"
#include "display/DispVerbindungen.h"
#include "display/DisplayProjekt.h"
#include "model/BasisDaten.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "model/base/StreamBeside.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"
#include "model/base/ZStream.h"
#include "project/SystemHelpers.h"
#include "visu/VisuProject.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/time.h>

namespace zyn {

namespace {

constexpr int32_t kMagicZYN3 = ('Z' << 24) | ('Y' << 16) | ('N' << 8) | '3';
constexpr int32_t kMagicZYN2 = ('Z' << 24) | ('Y' << 16) | ('N' << 8) | '2';
constexpr size_t kFilerBuffer = 1024;
constexpr size_t kZipBuffer = 65536;  // the value stream of a packed file, in few zlib calls

std::string InvalidProjectText() { return Ansi("Die gewählte Datei enthält kein gültiges ZYN- Projekt"); }

// The read error with its cause: a stream error without one means the data ended early.
std::string ReadErrorText(const EReadError& e) {
  const std::string text = e.what();
  const std::string bare = Ansi("Stream-Lesefehler");
  if (!text.ends_with(bare)) return text;
  return text + Ansi(" (die Datei endet, bevor das Projekt vollständig gelesen ist)");
}

}  // namespace

double NowDateTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  const std::time_t secs = tv.tv_sec;
  std::tm local{};
  localtime_r(&secs, &local);
  const double localSeconds = static_cast<double>(secs) + static_cast<double>(local.tm_gmtoff);
  return 25569.0 + localSeconds / 86400.0;
}

TProjektDaten::TProjektDaten() : AuftragsDatum(NowDateTime()), ZielDatum(AuftragsDatum) {}

TKundenDaten::TKundenDaten() : Angelegt(NowDateTime()) {}

TZYNProjekt::TZYNProjekt() : fDisplay(std::make_unique<TDisplayProjekt>()), fVisu(std::make_unique<TVisuProject>()) {
  Navigation[0].first = "FrSTMBearb";
}

TZYNProjekt::~TZYNProjekt() = default;

// ---------------------------------------------------------------------------------------------
// The project stream

void TZYNProjekt::SaveToWriter(TWriter& writer) const {
  writer.WriteInteger(kMagicZYN3);
  writer.WriteString(ProjektGUID);
  CurrentFrame.WriteData(writer);
  for (const auto& [text, number] : Navigation) {
    writer.WriteString(text);
    writer.WriteInteger(number);
  }
  const TProjektDaten& p = ProjektDaten;
  writer.WriteString(p.ProjektNummer);
  writer.WriteString(p.ProjektName);
  writer.WriteDate(p.AuftragsDatum);
  writer.WriteDate(p.ZielDatum);
  for (const std::string* s : {&p.Planung, &p.Ausfuehrung, &p.SoftCreated, &p.SoftLast, &p.Remarks})
    writer.WriteString(*s);
  const TKundenDaten& k = KundenDaten;
  writer.WriteString(k.KundenNr);
  writer.WriteDate(k.Angelegt);
  for (const std::string* s : {&k.FirmenName, &k.Zusatz, &k.Ansprechpartner, &k.Strasse, &k.PLZ, &k.Ort, &k.Telefon,
                               &k.Fax, &k.Email, &k.Homepage, &k.Bemerkungen})
    writer.WriteString(*s);
  Steuermodule.WriteData(writer);
  Tools.WriteData(writer);
  fDisplay->WriteData(writer);
  fVisu->WriteData(writer);
}

void TZYNProjekt::LoadFromReader(TReader& reader) {
  try {
    ReadProjectStream(reader);
  } catch (const EProjectPartlyRead&) {
    throw;
  } catch (const EReadError& e) {
    throw EReadError(ReadErrorText(e));
  }
}

void TZYNProjekt::ReadProjectStream(TReader& reader) {
  fDamaged = true;  // until the whole stream is read
  const int32_t magic = reader.ReadInteger();
  if (magic != kMagicZYN3 && magic != kMagicZYN2) throw EReadError(InvalidProjectText());
  // The project's own data: a failure names the part it happened in; nothing is worth rescuing yet.
  auto own = [](const std::string& what, const std::function<void()>& read) {
    try {
      read();
    } catch (const EReadError& e) {
      throw EReadError(what + ": " + e.what());
    }
  };
  own(Ansi("Projektkopf (Kennung und zuletzt gezeigte Seite)"), [&] {
    if (reader.NextValue() == TValueType::vaString) ProjektGUID = reader.ReadString();
    CurrentFrame.ReadData(reader);
    for (auto& [text, number] : Navigation) {
      text = reader.ReadString();
      number = reader.ReadInteger();
    }
  });
  own(Ansi("Projektdaten"), [&] {
    TProjektDaten& p = ProjektDaten;
    p.ProjektNummer = reader.ReadString();
    p.ProjektName = reader.ReadString();
    p.AuftragsDatum = reader.ReadDate();
    p.ZielDatum = reader.ReadDate();
    for (std::string* s : {&p.Planung, &p.Ausfuehrung, &p.SoftCreated, &p.SoftLast, &p.Remarks})
      *s = reader.ReadString();
  });
  own(Ansi("Kundendaten"), [&] {
    TKundenDaten& k = KundenDaten;
    k.KundenNr = reader.ReadString();
    k.Angelegt = reader.ReadDate();
    for (std::string* s : {&k.FirmenName, &k.Zusatz, &k.Ansprechpartner, &k.Strasse, &k.PLZ, &k.Ort, &k.Telefon,
                           &k.Fax, &k.Email, &k.Homepage, &k.Bemerkungen})
      *s = reader.ReadString();
  });
  // From here on a failure leaves a project worth rescuing: the part it happened in is named.
  auto part = [](const std::string& what, const std::function<void()>& read) {
    try {
      read();
    } catch (const EReadError& e) {
      throw EProjectPartlyRead(what + ": " + ReadErrorText(e));
    }
  };
  part(Ansi("Steuermodule"), [&] { Steuermodule.ReadData(reader); });
  // Tools that were dropped as defective: the rest is read, and the project is then offered like
  // one read only up to a damaged part, as it no longer holds all its file held.
  std::vector<std::string> dropped;
  for (int i = 0; i < Steuermodule.Count(); ++i) {
    const std::vector<std::string>& tools = Steuermodule.GetSteuermodul(i)->DroppedTools();
    dropped.insert(dropped.end(), tools.begin(), tools.end());
  }
  part(Ansi("Übergreifende Tools"), [&] {
    ReadToolList(reader, Tools, Ansi("Die übergreifenden Tools des Projekts sind beschädigt:"), dropped);
  });
  part(Ansi("Displays"), [&] { fDisplay->ReadData(reader); });
  if (magic == kMagicZYN3)
    part(Ansi("Visualisierung"), [&] {
      try {
        fVisu->ReadData(reader);
      } catch (const EReadError& e) {
        throw EReadError(Ansi("Die Visualisierung des Projekts konnte nicht gelesen werden: ") + e.what());
      }
    });
  // A module read only in part kept what was read and the reading went on; the project is still
  // only partly read, and is offered like any other so that its file is never replaced unasked.
  std::string partlyRead;
  for (int i = 0; i < Steuermodule.Count(); ++i) {
    const TSteuermodul& stm = *Steuermodule.GetSteuermodul(i);
    for (const std::string& line : stm.Module.PartlyReadModules())
      partlyRead += "\r" + stm.GetAddressText() + ", Module: " + line;
  }
  if (!partlyRead.empty()) throw EProjectPartlyRead(Ansi("Steuermodule:") + partlyRead);
  CheckAfterLoad();
  if (!dropped.empty()) {
    std::string text;
    for (const std::string& line : dropped) text += (text.empty() ? "" : "\r") + line;
    throw EProjectPartlyRead(text);
  }
  fDamaged = false;
}

void TZYNProjekt::KeepReadParts(const std::string& damagedFile) {
  fPartlyReadFrom = damagedFile;
  fDamagedFileKept = !damagedFile.empty();
  try {
    CheckAfterLoad();
  } catch (const std::exception&) {
    // The tools keep the objects they could attach.
  }
  fDamaged = false;
  FileName.clear();
  Modified = true;
}

void TZYNProjekt::CheckAfterLoad() {
  for (int i = 0; i < Steuermodule.Count(); ++i) Steuermodule.GetSteuermodul(i)->CheckTools(*this);
  Tools.CheckAfterLoad(*this);
}

namespace {

// Passes a project stream on and refuses it once it grows beyond the largest project.
class TProjectSizeLimit : public TStream {
 public:
  explicit TProjectSizeLimit(TStream& out) : fOut(out) {}
  size_t Read(void*, size_t) override { return 0; }
  void Write(const void* buffer, size_t count) override {
    fWritten += static_cast<int64_t>(count);
    if (fWritten > TZYNProjekt::kMaxProjectFileSize)
      throw EWriteError(TranslateText(Ansi("Das Projekt ist größer als 2 GB, die größte Projektdatei, die das "
                                           "Programm schreiben und lesen kann; es wurde nicht gespeichert.")));
    fOut.Write(buffer, count);
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return fOut.Seek(offset, origin); }
  int64_t Size() override { return fOut.Size(); }
  bool CanSeek() override { return fOut.CanSeek(); }

 private:
  TStream& fOut;
  int64_t fWritten = 0;
};

}  // namespace

void TZYNProjekt::WriteStream(TStream& stream, size_t buffer) const {
  if (fDamaged)
    throw EWriteError(Ansi("Das Projekt wurde nicht vollständig gelesen und wird deshalb nicht gespeichert."));
  TProjectSizeLimit limited(stream);
  TWriter writer(limited, buffer);
  SaveToWriter(writer);
  // The writer's last block goes out here, not in its destructor: a destructor cannot report, and
  // a refused last block (a write error, the size limit) would leave a cut stream taken for whole.
  writer.FlushBuffer();
}


std::vector<uint8_t> TZYNProjekt::StreamBytes() const {
  TMemoryStream stream;
  WriteStream(stream, kFilerBuffer);
  return std::move(stream.Bytes());
}

std::vector<uint8_t> TZYNProjekt::ZippedBytes() const {
  TMemoryStream packed;
  WriteZippedStream(packed);
  return std::move(packed.Bytes());
}

void TZYNProjekt::WriteZippedStream(TStream& out) const {
  TZCompressionStream packed(out, kZMaxCompression);
  StreamBeside([this](TStream& stream) { WriteStream(stream, kFilerBuffer); },
               [&packed](const uint8_t* data, size_t size) { packed.Write(data, size); });
  packed.Finish();
}

void TZYNProjekt::LoadProjectFile(const std::string& name) {
  CheckProjectFileSize(name);
  RemoveLeftSaveCopies(name);  // what a save killed midway left beside the project
  TMemoryStream stream;
  stream.LoadFromFile(name);
  TReader reader(stream, kFilerBuffer);
  LoadFromReader(reader);
  NoteFileOnDisk(name);
  FileName = name;
  Zipped = false;
  Modified = false;
}

void TZYNProjekt::LoadZippedProjectFile(const std::string& name) {
  CheckProjectFileSize(name);
  RemoveLeftSaveCopies(name);
  // Unpacked while it is read: neither the file nor the whole stream is held in memory.
  bool read = false;
  try {
    ZInflateFile(name, [this, &read](TStream& inflated) {
      TReader reader(inflated, kZipBuffer);
      LoadFromReader(reader);
      read = true;
    });
  } catch (const EReadError& e) {
    // The whole project was read, but the compressed data end damaged or cut short after it (its
    // check value, the last bytes of the file): offered like a file damaged after the project's
    // own data, never refused whole.
    if (!read) throw;
    throw EProjectPartlyRead(Ansi("Ende der komprimierten Daten, nach allen Teilen des Projekts: ") + e.what());
  }
  NoteFileOnDisk(name);
  FileName = name;
  Zipped = true;
  Modified = false;
}

namespace {

// Passes the bytes of a save on and compares them, as they go, with the file they replace; the
// file is read only as far as the bytes agree.
class TSameAsFile : public TStream {
 public:
  TSameAsFile(TStream& out, const std::string& file) : fOut(out) {
    // Only a regular file is read (a named pipe would wait for a writer); anything else, and a
    // file that cannot be read, is taken as another version.
    struct stat st {};
    fSame = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!fSame) return;
    try {
      fFile = std::make_unique<TFileReadStream>(file);
    } catch (const EReadError&) {
      fSame = false;
    }
  }
  size_t Read(void*, size_t) override { return 0; }
  void Write(const void* buffer, size_t count) override {
    fOut.Write(buffer, count);
    if (!fSame) return;
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint8_t chunk[16384];
    try {
      while (count > 0 && fSame) {
        const size_t n = std::min(count, sizeof chunk);
        fSame = fFile->Read(chunk, n) == n && std::memcmp(chunk, p, n) == 0;
        p += n;
        count -= n;
      }
    } catch (const EReadError&) {
      fSame = false;
    }
    if (!fSame) fFile.reset();
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    // Anything but a question for the position leaves the comparison behind.
    if (offset != 0 || origin != TSeekOrigin::Current) fSame = false;
    return fOut.Seek(offset, origin);
  }
  int64_t Size() override { return fOut.Size(); }
  bool CanSeek() override { return fOut.CanSeek(); }
  // Whether everything written equals the whole file.
  bool Same() {
    if (!fSame) return false;
    uint8_t more = 0;
    try {
      return fFile->Read(&more, 1) == 0;
    } catch (const EReadError&) {
      return false;
    }
  }

 private:
  TStream& fOut;
  std::unique_ptr<TFileReadStream> fFile;
  bool fSame = true;
};

}  // namespace

void TZYNProjekt::SaveBytes(const std::string& name, const std::function<void(TStream&)>& produce, bool trashOld,
                            bool beside) {
  // The temporary file lies beside the target and is flushed before it replaces it, so the
  // target always holds either the complete old or the complete new project. Copies that earlier
  // builds left beside the project (".~zyn") go first.
  RemoveLeftSaveCopies(name);
  const bool existed = FileExists(name);
  // The trash keeps older versions: a save that writes the very bytes the file holds already
  // (saved again without a change) puts nothing there, which would take the place of an older
  // version and keep a copy of the file itself.
  const bool keepOld = trashOld && existed;
  bool unchanged = false;
  bool trashed = false;
  const auto write = [&] {
    WriteFileAtomic(
        name,
        [&](TStream& out) {
          if (!keepOld) {
            produce(out);
            return;
          }
          TSameAsFile compared(out, name);
          produce(compared);
          unchanged = compared.Same();
        },
        [&] {
          if (OnSaveStep) OnSaveStep(1);
          // The previous file goes to the trash on every such save (unless the trash holds it
          // already); a trash that cannot take it does not stop the save.
          if (keepOld && !unchanged) trashed = CopyToRecycleBin(name);
          if (OnSaveStep) OnSaveStep(2);
        });
  };
  if (beside)
    RunBeside(write);
  else
    write();
  if (OnSaveStep) OnSaveStep(3);
  NoteFileOnDisk(name);
  if (trashed && OnOldVersionTrashed) OnOldVersionTrashed(name);
  // The failure of the trash is not swallowed in silence: the user was told that every save keeps
  // the previous version there, so a save that could not keep it says so (and has saved).
  if (keepOld && !unchanged && !trashed && OnOldVersionNotKept) OnOldVersionNotKept(name);
}

bool TZYNProjekt::StatFileOnDisk(const std::string& name, TFileOnDisk& stamp) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return false;
  stamp.Name = name;
  stamp.Device = static_cast<uint64_t>(st.st_dev);
  stamp.Inode = static_cast<uint64_t>(st.st_ino);
  stamp.Size = static_cast<uint64_t>(st.st_size);
  stamp.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

void TZYNProjekt::NoteFileOnDisk(const std::string& name) {
  if (!StatFileOnDisk(name, fOnDisk)) fOnDisk = TFileOnDisk{};
}

bool TZYNProjekt::ChangedOnDisk(const std::string& name) const {
  if (name.empty() || name != fOnDisk.Name) return false;
  TFileOnDisk now;
  if (!StatFileOnDisk(name, now)) return false;
  return !(now == fOnDisk);
}

TOwnFileSave TZYNProjekt::SaveOverOwnFile() {
  if (FileName.empty()) throw EWriteError(Ansi("Das Projekt hat noch keinen Dateinamen."));
  if (ChangedOnDisk(FileName) && OnChangedOnDisk) {
    // Another window of this programme with the same project saves over it just as another
    // programme does: the text names both.
    std::string text = TranslateText(Ansi("Die Datei \"%s\" wurde seit dem Öffnen oder letzten Speichern von einem "
                                          "anderen Programm oder Fenster geändert."));
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Utf8ToAnsi(FileName));
    text += "\r" + TranslateText(Ansi("Soll sie überschrieben werden, oder soll das Projekt unter einem anderen "
                                       "Namen gespeichert werden?"));
    switch (OnChangedOnDisk(text)) {
      case 6:
        break;
      case 7:
        return TOwnFileSave::SaveAs;
      default:
        return TOwnFileSave::Cancelled;
    }
  }
  if (!(Zipped ? SaveZippedProjectFile(FileName) : SaveProjectFile(FileName, false))) return TOwnFileSave::Cancelled;
  Modified = false;
  return TOwnFileSave::Saved;
}

namespace {

// The text with its "%s" filled in order by the values; a further "%s" and any other "%" stay as
// they stand (a translation may hold other placeholders than the German text).
std::string FillPlaceholders(std::string text, std::initializer_list<std::string> values) {
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

}  // namespace

void TZYNProjekt::CheckProjectFileSize(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || static_cast<int64_t>(info.st_size) <= kMaxProjectFileSize) return;
  char size[32];
  std::snprintf(size, sizeof size, "%.1f", static_cast<double>(info.st_size) / (1024.0 * 1024.0 * 1024.0));
  std::string gb = size;
  if (const size_t dot = gb.find('.'); dot != std::string::npos) gb[dot] = ',';
  throw EProjectTooLarge(FillPlaceholders(
      TranslateText(Ansi("Die Datei \"%s\" ist mit %s GB größer als jedes Projekt, das die ZYN Systemsoftware "
                         "schreibt (höchstens 2 GB). Sie ist keine Projektdatei und wird nicht gelesen.")),
      {Utf8ToAnsi(name), gb}));
}

int TZYNProjekt::AskReplaceDamaged(const std::string& name) {
  if (!fDamagedFileKept || !OnQuestion) return 0;
  std::error_code ec;
  if (!std::filesystem::equivalent(name, fPartlyReadFrom, ec)) return 0;
  std::string text = FillPlaceholders(
      TranslateText(Ansi("Die Datei \"%s\" ist die beschädigte Datei, aus der dieses Projekt nur teilweise gelesen "
                         "wurde. Wird sie überschrieben, sind die Teile verloren, die nicht gelesen werden konnten.")),
      {Utf8ToAnsi(name)});
  text += "\r" + TranslateText(Ansi("Soll sie trotzdem mit dem unvollständigen Projekt überschrieben werden?"));
  const int answer = OnQuestion(text);
  if (answer == 6) fDamagedFileKept = false;
  return answer;
}

bool TZYNProjekt::SaveProjectFile(const std::string& name, bool ask) {
  // The damaged file's own question replaces the question for an existing file.
  const int damaged = AskReplaceDamaged(name);
  if (damaged != 0 && damaged != 6) return false;
  const std::vector<uint8_t> bytes = StreamBytes();
  if (ask && damaged == 0 && FileExists(name) && OnQuestion) {
    const std::string text = FillPlaceholders(
        TranslateText(Ansi("Die Datei \"%s\" existiert schon.%sSoll die Datei überschrieben werden?")),
        {Utf8ToAnsi(name), "\r"});
    if (OnQuestion(text) != 6) return false;
  }
  SaveBytes(
      name, [&bytes](TStream& out) { out.Write(bytes.data(), bytes.size()); }, true);
  return true;
}

bool TZYNProjekt::SaveZippedProjectFile(const std::string& name) {
  if (const int damaged = AskReplaceDamaged(name); damaged != 0 && damaged != 6) return false;
  // Streaming, packing at the highest level and writing a large project take longer than the
  // window may stand still: the whole save runs beside the window's thread, whose events go on
  // meanwhile; its callers keep the window locked, so nothing changes the project while it is
  // read. The project is streamed on one thread and packed and written on another as it comes, so
  // the save costs little more than its packing. The bytes equal ZippedBytes().
  // The previous version of a compressed project goes to the trash too, as a plain project's
  // does, so a save never leaves the user without a copy (asked for in an issue: overwritten, a
  // .zcf lost both versions when the new one proved bad).
  SaveBytes(
      name, [this](TStream& file) { WriteZippedStream(file); }, true, true);
  return true;
}

bool TZYNProjekt::IsProjectFile(const std::string& name, bool compressed) {
  // Only the head of the file is read: a huge file is told at once.
  TFileReadStream file(name);  // the open error reaches the caller
  try {
    int32_t magic = 0;
    if (compressed) {
      TZDecompressionStream inflated(file);
      TReader reader(inflated, 64);
      magic = reader.ReadInteger();
    } else {
      TReader reader(file, 64);
      magic = reader.ReadInteger();
    }
    return magic == kMagicZYN3 || magic == kMagicZYN2;
  } catch (const std::exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Look-ups

TAnzeigetext* TZYNProjekt::FindText(int stm, int address) const {
  const TSteuermodul* s = Steuermodule.FindByAddress(stm);
  return s ? s->FindText(address) : nullptr;
}

namespace {

template <class Result, class Find>
Result* FindChannel(const TSteuermodulListe& list, TSteuermodul** stm, TModul** modul, Find find) {
  for (int i = 0; i < list.Count(); ++i) {
    TSteuermodul* s = list.GetSteuermodul(i);
    for (int m = 0; m < s->Module.Count(); ++m) {
      TModul* mod = s->Module.GetModul(m);
      if (Result* r = find(*mod)) {
        if (stm) *stm = s;
        if (modul) *modul = mod;
        return r;
      }
    }
  }
  if (stm) *stm = nullptr;
  if (modul) *modul = nullptr;
  return nullptr;
}

template <class Result, class Find>
Result* FindInStm(const TSteuermodulListe& list, TSteuermodul** stm, Find find) {
  for (int i = 0; i < list.Count(); ++i) {
    if (Result* r = find(*list.GetSteuermodul(i))) {
      if (stm) *stm = list.GetSteuermodul(i);
      return r;
    }
  }
  if (stm) *stm = nullptr;
  return nullptr;
}

}  // namespace

TAusgang* TZYNProjekt::FindAusgang(const std::string& name, TSteuermodul** stm, TModul** modul) const {
  return FindChannel<TAusgang>(Steuermodule, stm, modul,
                               [&](TModul& m) { return m.Ausgaenge().FindByInternalName(name); });
}

TEingang* TZYNProjekt::FindEingang(const std::string& name, TSteuermodul** stm, TModul** modul) const {
  return FindChannel<TEingang>(Steuermodule, stm, modul,
                               [&](TModul& m) { return m.Eingaenge().FindByInternalName(name); });
}

TRueckmeldung* TZYNProjekt::FindRueckmeldung(const std::string& name, TSteuermodul** stm, TModul** modul) const {
  return FindChannel<TRueckmeldung>(Steuermodule, stm, modul,
                                    [&](TModul& m) { return m.Rueckmeldungen().FindByInternalName(name); });
}

TGruppe* TZYNProjekt::FindGruppe(const std::string& name, TSteuermodul** stm) const {
  return FindInStm<TGruppe>(Steuermodule, stm, [&](TSteuermodul& s) { return s.FindGruppe(name); });
}

TMerker* TZYNProjekt::FindMerkerByAddress(int stm, int address) const {
  const TSteuermodul* s = Steuermodule.FindByAddress(stm);
  return s ? s->FindMerkerByAddress(address) : nullptr;
}

TMerker* TZYNProjekt::FindMerker(const std::string& name, TSteuermodul** stm) const {
  return FindInStm<TMerker>(Steuermodule, stm, [&](TSteuermodul& s) { return s.FindMerker(name); });
}

TMerker* TZYNProjekt::FindMerkerByDisplayName(const std::string& text, TSteuermodul** stm) const {
  return FindInStm<TMerker>(Steuermodule, stm, [&](TSteuermodul& s) { return s.FindMerkerByDisplayName(text); });
}

TModul* TZYNProjekt::FindModul(const std::string& name, TSteuermodul** stm) const {
  return Steuermodule.FindModul(name, stm);
}

TUhr* TZYNProjekt::FindUhr(const std::string& name, TSteuermodul** stm) const {
  return FindInStm<TUhr>(Steuermodule, stm, [&](TSteuermodul& s) { return s.FindUhr(name); });
}

TUhr* TZYNProjekt::FindUhrByDisplayName(const std::string& text, TSteuermodul** stm) const {
  return FindInStm<TUhr>(Steuermodule, stm, [&](TSteuermodul& s) { return s.FindUhrByDisplayName(text); });
}

int TZYNProjekt::GetAusgangsCount() const {
  int n = 0;
  for (int i = 0; i < Steuermodule.Count(); ++i) n += Steuermodule.GetSteuermodul(i)->AusgangsCount();
  return n;
}

int TZYNProjekt::GetEingangsCount() const {
  int n = 0;
  for (int i = 0; i < Steuermodule.Count(); ++i) n += Steuermodule.GetSteuermodul(i)->EingangsCount();
  return n;
}

bool TZYNProjekt::BuildModuleTables(std::vector<std::string>& messages) {
  bool ok = true;
  for (int i = 0; i < Steuermodule.Count(); ++i) {
    std::string message;
    if (!Steuermodule.GetSteuermodul(i)->BuildModuleTable(message)) {
      messages.push_back(message);
      ok = false;
    }
  }
  return ok;
}

int TZYNProjekt::StmNummerByName(const std::string& stmName) const {
  const TSteuermodul* s = Steuermodule.FindByInternalName(stmName);
  return s ? s->Adresse() : -1;
}

TModul* TZYNProjekt::FindModulInStm(const std::string& stmName, const std::string& modulName) const {
  const TSteuermodul* s = Steuermodule.FindByInternalName(stmName);
  return s ? s->FindModul(modulName) : nullptr;
}

TAusgang* TZYNProjekt::FindAusgangInStm(const std::string& stmName, const std::string& kanalName) const {
  const TSteuermodul* s = Steuermodule.FindByInternalName(stmName);
  return s ? s->Module.FindAusgang(kanalName) : nullptr;
}

TGruppe* TZYNProjekt::FindGruppeByAddress(int stm, int number) const {
  const TSteuermodul* s = Steuermodule.FindByAddress(stm);
  return s ? s->Gruppen.FindByAddress(number) : nullptr;
}

TModul* TZYNProjekt::FindModulByKennung(int stm, const std::string& kennung, int address) const {
  const TSteuermodul* s = Steuermodule.FindByAddress(stm);
  return s ? s->Module.FindModul(kennung, address) : nullptr;
}

TUhr* TZYNProjekt::FindUhrByAddress(int stm, int number) const {
  const TSteuermodul* s = Steuermodule.FindByAddress(stm);
  return s ? s->Uhren.FindByAddress(number) : nullptr;
}

int TZYNProjekt::ModulClassIndex(const std::string& modulKlasse) const {
  if (BasisDaten == nullptr) return -1;
  const TModulClass* found = BasisDaten->Katalog.FindClass(modulKlasse);
  if (found == nullptr) return -1;
  for (int i = 0; i < BasisDaten->Katalog.Count(); ++i)
    if (BasisDaten->Katalog.GetClass(i) == found) return i;
  return -1;
}

// Every tool list of the project: those of the control modules, then the project-wide tools.
template <class F>
void TZYNProjekt::ForEachToolList(F f) {
  for (int i = 0; i < Steuermodule.Count(); ++i) f(Steuermodule.GetSteuermodul(i)->Tools);
  f(Tools);
}

TZYNFunction* TZYNProjekt::FindToolByInternalName(const std::string& internalName) const {
  if (TZYNFunction* t = Tools.FindByInternalName(internalName)) return t;
  for (int i = 0; i < Steuermodule.Count(); ++i)
    if (TZYNFunction* t = Steuermodule.GetSteuermodul(i)->Tools.FindByInternalName(internalName)) return t;
  return nullptr;
}

TZYNFunction* TZYNProjekt::FindToolByName(const std::string& functionName) const {
  if (TZYNFunction* t = Tools.FindByName(functionName)) return t;
  for (int i = 0; i < Steuermodule.Count(); ++i)
    if (TZYNFunction* t = Steuermodule.GetSteuermodul(i)->Tools.FindByName(functionName)) return t;
  return nullptr;
}

bool TZYNProjekt::DeleteTool(const TZYNFunction* tool) {
  TZYNFunktionsListe* owner = nullptr;
  ForEachToolList([&](TZYNFunktionsListe& tools) {
    if (tools.IndexOf(tool) >= 0) owner = &tools;
  });
  if (owner == nullptr) return false;
  ForEachToolList([&](TZYNFunktionsListe& tools) { tools.ForgetFunction(tool); });
  owner->Delete(owner->IndexOf(tool));
  return true;
}

bool TZYNProjekt::FindCommand(const std::string& listName, int command, TCommandTexts& result) const {
  return BasisDaten != nullptr && BasisDaten->FindCommand(listName, command, result);
}

bool TZYNProjekt::HasCommandList(const std::string& listName) const {
  return BasisDaten != nullptr && BasisDaten->HasCommandList(listName);
}

// ---------------------------------------------------------------------------------------------
// Propagation

// The tools hold the objects assigned to them; a deleted object leaves the tools of every control
// module and the project-wide tools, so that no tool keeps a reference to it.
void TZYNProjekt::GruppeDeleted(int stm, const TGruppe& gruppe) {
  for (int i = 0; i < Steuermodule.Count(); ++i)
    ObjectDeletedFromLinks(Steuermodule.GetSteuermodul(i)->Listen(), stm, kObjGruppe, gruppe.Adresse());
  const TToolObject object(const_cast<TGruppe*>(&gruppe));
  ForEachToolList([&](TZYNFunktionsListe& tools) { tools.RemoveObjectReferences(object); });
}

void TZYNProjekt::MerkerDeleted(int stm, const TMerker& merker) {
  for (int i = 0; i < Steuermodule.Count(); ++i)
    ObjectDeletedFromLinks(Steuermodule.GetSteuermodul(i)->Listen(), stm, kObjMerker, merker.Adresse());
  ForEachToolList([&](TZYNFunktionsListe& tools) { tools.RemoveMerkerReferences(const_cast<TMerker*>(&merker)); });
}

void TZYNProjekt::UhrDeleted(int stm, const TUhr& uhr) {
  for (int i = 0; i < Steuermodule.Count(); ++i)
    ObjectDeletedFromLinks(Steuermodule.GetSteuermodul(i)->Listen(), stm, kObjUhr, uhr.Adresse());
  ForEachToolList([&](TZYNFunktionsListe& tools) { tools.RemoveUhrReferences(const_cast<TUhr*>(&uhr)); });
}

void TZYNProjekt::TextDeleted(int stm, const TAnzeigetext& text) {
  for (int i = 0; i < Steuermodule.Count(); ++i)
    ObjectDeletedFromLinks(Steuermodule.GetSteuermodul(i)->Listen(), stm, kObjAnzeigetext, text.Adresse());
}

void TZYNProjekt::ModulDeleted(int stm, const TModul& modul) {
  const int logicType = LogicTypeOfModul(modul.BasisKlasse, modul.Adresse());
  for (int i = 0; i < Steuermodule.Count(); ++i)
    Steuermodule.GetSteuermodul(i)->RemoveModulFromLinks(*this, stm, modul.BasisKlasse, logicType, modul.Adresse());
  ForEachToolList([&](TZYNFunktionsListe& tools) { tools.RemoveModulReferences(const_cast<TModul*>(&modul)); });
  if (DisplayObserver) DisplayObserver->RemoveModule(modul.InternalName());
  fVisu->ModuleDeleted(stm, modul.BusKey());
}

void TZYNProjekt::ChannelRenamed(const std::string& internalName, const std::string& newName) {
  bool changed = false;
  ForEachObject([&](TSteuermodul& s) {
    for (int g = 0; g < s.Gruppen.Count(); ++g) {
      const TGruppe& gruppe = *s.Gruppen.GetGruppe(g);
      for (int i = 0; i < gruppe.Members().Count(); ++i) {
        TGruppenObjekt* member = gruppe.GetGruppenObjekt(i);
        if (member->Kanal != internalName || member->DisplayName() == newName) continue;
        member->SetDisplayName(newName);
        changed = true;
      }
    }
  });
  if (fVisu->ChannelRenamed(internalName, newName)) changed = true;
  if (DisplayObserver)
    for (size_t i = 0; i < DisplayObserver->Count(); ++i) {
      TVarVerbindung* link = DisplayObserver->Link(i);
      if (link == nullptr || link->KanalInternalName != internalName || link->KanalName == newName) continue;
      link->KanalName = newName;
      changed = true;
    }
  if (changed) Modified = true;
}

void TZYNProjekt::ObjectAddressChanged(int stm, int kind, const TModul* modul, int oldAddress, int newAddress) {
  const int logicType = kind >= 0 && kind <= 7 ? LogicTypeOfModul(kind, oldAddress) : kind;
  ObjectAddressesChanged(stm, kind, TRenumberMap{TRenumbering{logicType, oldAddress, newAddress, modul}});
}

void TZYNProjekt::ObjectAddressesChanged(int stm, int kind, const TRenumberMap& map) {
  if (map.empty()) return;
  for (int i = 0; i < Steuermodule.Count(); ++i) Steuermodule.GetSteuermodul(i)->RenumberInLinks(*this, stm, kind, map);
  if (kind < 0 || kind > 7) return;
  const auto kennung = [](const TRenumbering& r) {
    const auto* modul = dynamic_cast<const TModul*>(r.Object);
    return modul ? modul->ModulKennung : std::string();
  };
  for (const TRenumbering& r : map) {
    const auto* modul = dynamic_cast<const TModul*>(r.Object);
    if (modul != nullptr && DisplayObserver)
      DisplayObserver->ChangeModuleAddress(modul->InternalName(), kind, r.NewNumber);
  }
  // The visualisation moves one address at a time: each moves first to a number no binding
  // uses (far below zero, apart for every base class and address), then to its new one, so
  // that a swap does not merge two modules.
  constexpr int kParked = -1000;
  for (const TRenumbering& r : map) fVisu->ChangeModuleAddress(stm, kind, r.OldNumber, kParked - r.NewNumber, kennung(r));
  for (const TRenumbering& r : map) fVisu->ChangeModuleAddress(stm, kind, kParked - r.NewNumber, r.NewNumber, kennung(r));
}

// ---------------------------------------------------------------------------------------------
// Observers

template <class F>
void TZYNProjekt::ForEachObject(F f) {
  for (int i = 0; i < Steuermodule.Count(); ++i) f(*Steuermodule.GetSteuermodul(i));
}

void TZYNProjekt::AttachModulObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Module.Count(); ++i) s.Module.GetModul(i)->AttachObserver(o);
  });
}
void TZYNProjekt::AttachUhrenObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Uhren.Count(); ++i) s.Uhren.GetUhr(i)->AttachObserver(o);
  });
}
void TZYNProjekt::AttachMerkerObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Merker.Count(); ++i) s.Merker.GetMerker(i)->AttachObserver(o);
  });
}
void TZYNProjekt::AttachTextObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Texte.Count(); ++i) s.Texte.GetAnzeigetext(i)->AttachObserver(o);
  });
}
void TZYNProjekt::AttachGruppenObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Gruppen.Count(); ++i) s.Gruppen.GetGruppe(i)->AttachObserver(o);
  });
}
void TZYNProjekt::DetachModulObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Module.Count(); ++i) s.Module.GetModul(i)->DetachObserver(o);
  });
}
void TZYNProjekt::DetachUhrenObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Uhren.Count(); ++i) s.Uhren.GetUhr(i)->DetachObserver(o);
  });
}
void TZYNProjekt::DetachMerkerObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Merker.Count(); ++i) s.Merker.GetMerker(i)->DetachObserver(o);
  });
}
void TZYNProjekt::DetachTextObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Texte.Count(); ++i) s.Texte.GetAnzeigetext(i)->DetachObserver(o);
  });
}
void TZYNProjekt::DetachGruppenObserver(TCustomObserver* o) {
  ForEachObject([&](TSteuermodul& s) {
    for (int i = 0; i < s.Gruppen.Count(); ++i) s.Gruppen.GetGruppe(i)->DetachObserver(o);
  });
}

}  // namespace zyn
