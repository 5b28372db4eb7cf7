#pragma once
// The open project: control modules, project-wide tools, display panels and visualisation, with
// the look-ups across control modules, the propagation of deletions and address changes, and the
// project file in its plain (".zpf") and compressed (".zcf") forms.

#include "compiler/toollib/ToolLookup.h"
#include "model/ModelLookup.h"
#include "model/base/Errors.h"
#include "project/OwnFileSave.h"
#include "project/Steuermodul.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zyn {

class TDisplayProjekt;
class TStream;
class TDisplayObserver;
class TVisuProject;
class TBasisDaten;
class TCustomObserver;

struct TProjektDaten {
  TProjektDaten();
  std::string ProjektNummer, ProjektName;
  double AuftragsDatum = 0, ZielDatum = 0;
  std::string Planung, Ausfuehrung, SoftCreated, SoftLast, Remarks;
};

struct TKundenDaten {
  TKundenDaten();
  std::string KundenNr;
  double Angelegt = 0;
  std::string FirmenName, Zusatz, Ansprechpartner, Strasse, PLZ, Ort, Telefon, Fax, Email, Homepage, Bemerkungen;
};

// The current date and time as a day count since 30 December 1899 with the time as fraction.
double NowDateTime();

// A project file that was read only up to a damaged part (named in the message).
class EProjectPartlyRead : public EReadError {
 public:
  using EReadError::EReadError;
};

// A project file larger than any project the programme writes (TZYNProjekt::kMaxProjectFileSize):
// refused by its size before anything is read. The message names the file and its size.
class EProjectTooLarge : public EReadError {
 public:
  using EReadError::EReadError;
};

class TZYNProjekt : public IModelLookup, public IToolLookup {
 public:
  TZYNProjekt();
  ~TZYNProjekt() override;
  TZYNProjekt(const TZYNProjekt&) = delete;
  TZYNProjekt& operator=(const TZYNProjekt&) = delete;

  TFrameSaveData CurrentFrame;
  std::string ProjektGUID;
  std::string FileName;
  bool Modified = false;
  bool Zipped = false;
  TProjektDaten ProjektDaten;
  TKundenDaten KundenDaten;
  TSteuermodulListe Steuermodule;
  TZYNFunktionsListe Tools;  // the project-wide tools
  std::array<std::pair<std::string, int32_t>, 10> Navigation{};

  TDisplayProjekt& DisplayProjekt() { return *fDisplay; }
  TVisuProject& VisuProject() { return *fVisu; }
  const TVisuProject& VisuProject() const { return *fVisu; }

  // Not owned: the base data answer the command look-ups; the display observer hears of module
  // changes. Either may be absent.
  const TBasisDaten* BasisDaten = nullptr;
  TDisplayObserver* DisplayObserver = nullptr;

  // Asks a Yes (6) / No (7) / Cancel (2) question with the German text (model text); no question
  // means Yes. The user interface shows it as a warning (AskProjectQuestion).
  std::function<int(const std::string& text)> OnQuestion;
  // Called at the steps of a file save (1 temporary file written and flushed, 2 old file copied
  // to the trash, 3 renamed into place); lets tests interrupt a save.
  std::function<void(int step)> OnSaveStep;
  // Called after a save that moved the previous version of the file (UTF-8 name) to the trash,
  // once the new file is in place; the user interface says so once (TellOldVersionTrashed).
  std::function<void(const std::string& fileName)> OnOldVersionTrashed;
  // Called after a save that could not put the previous version of the file (UTF-8 name) into
  // the trash, once the new file is in place; the user interface says so (TellOldVersionNotKept).
  std::function<void(const std::string& fileName)> OnOldVersionNotKept;
  // Asks before a save writes over its own file that another programme changed since this project
  // read or wrote it (German model text naming the file): 6 overwrite, 7 save under another name,
  // 2 cancel. No question means overwrite.
  std::function<int(const std::string& text)> OnChangedOnDisk;

  // --- project stream and files ---
  void SaveToWriter(TWriter& writer) const;
  // Reads the project stream. A wrong magic, or a failure anywhere (the tools and the
  // visualisation included), raises EReadError with a German message and leaves the project
  // marked damaged: it then refuses to be saved, so nothing half-read is ever written back.
  // A failure after the project's own data, inside the control modules or a later part, raises
  // EProjectPartlyRead, which names the damaged part; what was read before it stays.
  void LoadFromReader(TReader& reader);
  // Takes a partly read project as a new one: it forgets its file (a save asks for a new name, so
  // the damaged file is never replaced unasked), counts as changed and may be saved. It keeps the
  // damaged file's name (UTF-8): a save onto that file asks first (OnQuestion), once.
  void KeepReadParts(const std::string& damagedFile = {});
  bool Damaged() const { return fDamaged; }
  // The file this project was partly read from (KeepReadParts); empty for a whole project. The
  // mark stays while the project is open, also after a save under another name.
  const std::string& PartlyReadFrom() const { return fPartlyReadFrom; }

  // The largest project stream the programme writes and reads: the positions of the value stream
  // are 32-bit signed numbers, so a stream ends before 2 GiB. A save that would go beyond it is
  // refused (EWriteError, the old file stays); a file beyond it, plain or packed, cannot be a
  // project and is refused by the loads before reading (EProjectTooLarge), so that a huge file
  // costs no long read and no memory.
  static constexpr int64_t kMaxProjectFileSize = 0x7FFFFFFF;
  // EProjectTooLarge when the file is larger than kMaxProjectFileSize; nothing is read.
  static void CheckProjectFileSize(const std::string& name);
  void LoadProjectFile(const std::string& name);
  void LoadZippedProjectFile(const std::string& name);
  // Plain form. With ask set an existing file is only replaced after the question says Yes;
  // the result is false for No and Cancel. The file is replaced safely: the new content goes
  // to a temporary file that is flushed and renamed over the old one, and the old content is
  // copied to the trash first. EWriteError when the file cannot be written.
  bool SaveProjectFile(const std::string& name, bool ask);
  // Compressed form (zlib, level 9); replaces the file safely like the plain form, the old
  // content copied to the trash first. Asks only before it writes over the damaged file this
  // project was partly read from (as the plain form does); false when the user said No. The
  // project is read, packed and written on other threads while the process-events hook keeps the
  // window answering (RunBeside): the caller keeps the window locked, so nothing changes the
  // project meanwhile.
  bool SaveZippedProjectFile(const std::string& name);
  // True when name is the file this project last read or wrote and the file on disk is no longer
  // the one it left there (another programme saved over it, or replaced it): a save would then
  // write over someone else's work. False for any other name and when the file is gone.
  bool ChangedOnDisk(const std::string& name) const;
  // Saves the project over FileName in its own form (plain or compressed), the one save of
  // "Speichern" and of the transfer. When the file changed on disk (ChangedOnDisk) it asks
  // OnChangedOnDisk first; SaveAs and Cancelled leave the file and Modified untouched. EWriteError
  // when the file cannot be written or the project has no file name.
  TOwnFileSave SaveOverOwnFile();
  // The project stream into stream through a filer writer with a buffer of that size. A failure
  // of the stream (a write error, the refusal of a project larger than kMaxProjectFileSize) reaches
  // the caller, also when it comes with the writer's last block.
  void WriteStream(TStream& stream, size_t buffer) const;
  // The stream bytes of both forms.
  std::vector<uint8_t> StreamBytes() const;
  std::vector<uint8_t> ZippedBytes() const;

  // True when the file starts with the magic "ZYN3" or "ZYN2" (inflated first when compressed);
  // EReadError when the file cannot be opened.
  static bool IsProjectFile(const std::string& name, bool compressed);

  // Attaches the objects named in the tools of every control module, then in the project-wide tools.
  void CheckAfterLoad();

  // --- look-ups across the control modules ---
  TAnzeigetext* FindText(int stm, int address) const;
  TAusgang* FindAusgang(const std::string& name, TSteuermodul** stm, TModul** modul) const;
  TEingang* FindEingang(const std::string& name, TSteuermodul** stm, TModul** modul) const;
  TRueckmeldung* FindRueckmeldung(const std::string& name, TSteuermodul** stm, TModul** modul) const;
  TGruppe* FindGruppe(const std::string& name, TSteuermodul** stm) const;
  TMerker* FindMerkerByAddress(int stm, int address) const override;
  TMerker* FindMerker(const std::string& name, TSteuermodul** stm) const;
  TMerker* FindMerkerByDisplayName(const std::string& text, TSteuermodul** stm) const;
  TModul* FindModul(const std::string& name, TSteuermodul** stm) const;
  TUhr* FindUhr(const std::string& name, TSteuermodul** stm) const;
  TUhr* FindUhrByDisplayName(const std::string& text, TSteuermodul** stm) const;
  int GetAusgangsCount() const;
  int GetEingangsCount() const;
  int GetObjectCount() const { return GetAusgangsCount() + GetEingangsCount(); }
  int FindLinks(TLinkReport& report, int kind, int stm, int modulAdresse, int number) const {
    return Steuermodule.FindLinks(report, kind, stm, modulAdresse, number);
  }
  bool BuildModuleTables(std::vector<std::string>& messages);

  // --- propagation into every control module ---
  void GruppeDeleted(int stm, const TGruppe& gruppe);
  void MerkerDeleted(int stm, const TMerker& merker);
  void UhrDeleted(int stm, const TUhr& uhr);
  void TextDeleted(int stm, const TAnzeigetext& text);
  void ModulDeleted(int stm, const TModul& modul);
  // The channel (flag, clock) with that internal name was renamed: the group members, the
  // visualisation's channel list and its controls' binding texts and the display bindings that
  // copy its name take the new one.
  void ChannelRenamed(const std::string& internalName, const std::string& newName);
  // kind: the module's base class, or 25, 26, 253, 254; modul only for a module.
  void ObjectAddressChanged(int stm, int kind, const TModul* modul, int oldAddress, int newAddress);
  // Several objects of one kind in control module stm took new numbers together: every link,
  // group member and visualisation binding is rewritten once, by its number before the change.
  // The map's Object names the module for a module kind.
  void ObjectAddressesChanged(int stm, int kind, const TRenumberMap& map);

  // --- observers ---
  void AttachModulObserver(TCustomObserver* o);
  void AttachUhrenObserver(TCustomObserver* o);
  void AttachMerkerObserver(TCustomObserver* o);
  void AttachTextObserver(TCustomObserver* o);
  void AttachGruppenObserver(TCustomObserver* o);
  void DetachModulObserver(TCustomObserver* o);
  void DetachUhrenObserver(TCustomObserver* o);
  void DetachMerkerObserver(TCustomObserver* o);
  void DetachTextObserver(TCustomObserver* o);
  void DetachGruppenObserver(TCustomObserver* o);

  // --- tools: the project-wide tools first, then those of every control module in order ---
  TZYNFunction* FindToolByInternalName(const std::string& internalName) const override;
  TZYNFunction* FindToolByName(const std::string& functionName) const override;

  // Removes the tool from the list that holds it (a control module's or the project-wide tools)
  // and clears every sub-tool reference to it in all tools of the project. False when the
  // project holds no such tool.
  bool DeleteTool(const TZYNFunction* tool);

  // --- IToolLookup ---
  TEingang* FindEingang(const std::string& name) const override { return FindEingang(name, nullptr, nullptr); }
  TAusgang* FindAusgang(const std::string& name) const override { return FindAusgang(name, nullptr, nullptr); }
  TRueckmeldung* FindRueckmeldung(const std::string& name) const override {
    return FindRueckmeldung(name, nullptr, nullptr);
  }
  TUhr* FindUhrByDisplayName(const std::string& text) const override { return FindUhrByDisplayName(text, nullptr); }
  TGruppe* FindGruppe(const std::string& name) const override { return FindGruppe(name, nullptr); }
  TUhr* FindUhrByAddress(int stm, int number) const override;
  int ModulClassIndex(const std::string& modulKlasse) const override;

  // --- IModelLookup ---
  int StmNummerByName(const std::string& stmName) const override;
  TModul* FindModulInStm(const std::string& stmName, const std::string& modulName) const override;
  TAusgang* FindAusgangInStm(const std::string& stmName, const std::string& kanalName) const override;
  TModul* FindModul(const std::string& modulName) const override { return FindModul(modulName, nullptr); }
  TEingang* FindEingang(const std::string& name, TModul** modul) const override {
    return FindEingang(name, nullptr, modul);
  }
  TAusgang* FindAusgang(const std::string& name, TModul** modul) const override {
    return FindAusgang(name, nullptr, modul);
  }
  TMerker* FindMerker(const std::string& name) const override { return FindMerker(name, nullptr); }
  TUhr* FindUhr(const std::string& name) const override { return FindUhr(name, nullptr); }
  TGruppe* FindGruppeByAddress(int stm, int number) const override;
  TModul* FindModulByKennung(int stm, const std::string& kennung, int address) const override;
  bool FindCommand(const std::string& listName, int command, TCommandTexts& result) const override;
  bool HasCommandList(const std::string& listName) const override;

 private:
  // LoadFromReader without the cause added to a bare stream error.
  void ReadProjectStream(TReader& reader);
  // The safe save of a project file: the contents written by `produce` replace the file only when
  // they are complete on disk; with trashOld a copy of the former file goes to the trash first
  // (a failure there does not stop the save; OnOldVersionNotKept tells of it). With beside, the
  // file is written (and the old one put into the trash, OnSaveStep 1 and 2 called) on a second
  // thread while the process-events hook keeps the window answering (RunBeside); the caller locks
  // the window meanwhile.
  void SaveBytes(const std::string& name, const std::function<void(TStream&)>& produce, bool trashOld,
                 bool beside = false);
  // The project stream packed at the highest level into out, streamed on a thread of its own
  // while this one packs it (StreamBeside).
  void WriteZippedStream(TStream& out) const;
  template <class F>
  void ForEachObject(F f);
  template <class F>
  void ForEachToolList(F f);

  // Remembers the file as this project read or wrote it, for ChangedOnDisk.
  void NoteFileOnDisk(const std::string& name);

  std::unique_ptr<TDisplayProjekt> fDisplay;
  std::unique_ptr<TVisuProject> fVisu;
  bool fDamaged = false;
  std::string fPartlyReadFrom;
  bool fDamagedFileKept = false;  // the damaged file was not yet written over with the user's Yes
  // Before a write onto the damaged file this project was partly read from: the question's answer
  // (6 Yes, 7 No, 2 Cancel); 0 for any other file, or when it was answered Yes before.
  int AskReplaceDamaged(const std::string& name);
  struct TFileOnDisk {
    std::string Name;
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const TFileOnDisk&) const = default;
  } fOnDisk;
  static bool StatFileOnDisk(const std::string& name, TFileOnDisk& stamp);
};

}  // namespace zyn
