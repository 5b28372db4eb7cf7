#include "frames/FrStmBearb.h"

#include "frames/PageText.h"
#include "model/GlobalRoutines.h"
#include "model/ModelText.h"
#include "model/UniqueNames.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "model/base/FileNames.h"
#include "model/base/ProgramPaths.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "platform/SaveFileDialog.h"
#include "platform/WaitCursor.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/StmImport.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/ZYNDipswitch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace zyn {

namespace {

const TObjectPageTexts kStmTexts{"STM",
                              "Steuermodul %1.1d",
                              4,
                              "STM (%3.3d/%3.3d)",
                              "Die Moduldaten wurden geändert.",
                              "Soll die Steuerung \"%s\" wirklich gelöscht werden",
                              true,
                              false,
                              2};

// Locks the main window's commands for a long operation and unlocks them again, also on failure.
class TUiLock {
 public:
  TUiLock() : fHandler(GetMessageHandler()) {
    if (fHandler) fHandler->LockUserInterface();
  }
  ~TUiLock() {
    if (fHandler) fHandler->UnlockUserInterface();
    NotifyProjectChanged();  // an imported control module changes what the menus offer
  }
  TUiLock(const TUiLock&) = delete;
  TUiLock& operator=(const TUiLock&) = delete;

 private:
  IMessageHandler* fHandler;
};

bool AskReplace() {
  const std::string question =
      ModelTranslate("Wollen Sie das aktuelle Steuermodul wirklich durch das importierte Steuermodul ersetzen?") +
      "\r" + ModelTranslate("Dieser Vorgang kann nicht rückgängig gemacht werden!");
  return TranslatedMessageDlg(question, mtConfirmation, mbYes | mbNo) == 6;
}

std::string FileNameOnly(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<uint8_t> ControlModuleBytes(const TSteuermodul& stm) {
  TMemoryStream stream;
  {
    TWriter writer(stream, 1024);
    stm.WriteData(writer);
    writer.FlushBuffer();
  }
  return stream.Bytes();
}

std::unique_ptr<TSteuermodul> ReadControlModuleFile(const std::string& fileName) {
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  auto stm = std::make_unique<TSteuermodul>();
  try {
    TReader reader(stream, 1024);
    stm->ReadData(reader);
    // A module read only in part or a tool left out would be missing from the imported control module:
    // the file is refused.
    std::string damaged;
    for (const std::string& line : stm->Module.PartlyReadModules()) damaged += (damaged.empty() ? "" : "\r") + line;
    for (const std::string& line : stm->DroppedTools()) damaged += (damaged.empty() ? "" : "\r") + line;
    if (!damaged.empty()) throw EReadError(damaged);
  } catch (const std::exception& e) {
    throw EReadError(FormatText(ModelTranslate("Die Datei \"%s\" enthält kein vollständiges Steuermodul:"),
                                {Utf8ToAnsi(FileNameOnly(fileName))}) +
                     "\r" + e.what());
  }
  return stm;
}

TFrStmBearb::TFrStmBearb(QWidget* parent) : TObjectPage("FrStmBearb", kStmTexts, parent) {
  MTV->setObjectName(QStringLiteral("STV"));
  GList->setObjectName(QStringLiteral("GSTM"));
  Details->setTitle(PageText(" Steuermoduldaten "));
  MRemarks->setObjectName(QStringLiteral("MRemarks"));
  CAdresse->setEnabled(false);
  CDCF77 = new QCheckBox(PageText("DCF 77 Empfänger angeschlossen"));
  CDCF77->setObjectName(QStringLiteral("CDCF77"));
  AddDetailWidget(CDCF77);
  DS = new TZYNDipswitch;
  DS->setObjectName(QStringLiteral("DS"));
  DS->SetDipCount(5);
  DS->SetStyle(dsozyn);  // bit 0 at the left, the switches numbered from 1
  DS->setMinimumSize(120, 60);
  DS->setMaximumWidth(160);
  AddDetailRow(PageText("Adresseinstellung:"), DS);
  BtnExport = AddToolButton("BtnExport", QStyle::SP_DialogSaveButton, "Steuermodul exportieren", 4);
  BtnImport =
      AddToolButton("BtnImport", QStyle::SP_DialogOpenButton, "Steuermodul oder V1.x\r\nProjekt importieren", 5);
  BtnExport->setEnabled(false);
  BtnImport->setEnabled(false);
  connect(BtnExport, &QToolButton::clicked, this, [this] { ExportClick(); });
  connect(BtnImport, &QToolButton::clicked, this, [this] { ImportClick(); });
  connect(CDCF77, &QCheckBox::toggled, this, [this](bool on) {
    TSteuermodul* stm = SelectedStm();
    if (Updating() || !stm) return;
    stm->DCF77 = on;
    Changed();
  });
  OnChooseExportFile = [this](const std::string& folder) {
    return AskSaveFileName(this, PageText("Steuermodul exportieren"), QString::fromStdString(folder),
                           PageText("ZYN Steuermodul") + " (*.stm)", QStringLiteral("stm"));
  };
  // Beside the programme's file as the start named it (TGlobalSetup::ProgramPath).
  const std::string programFile = StartedProgramFile();
  ConverterLibrary =
      (programFile.empty() ? QCoreApplication::applicationDirPath().toStdString() + "/" : ExtractFilePath(programFile)) +
      "libzynconvert.so";
  OnChooseImportFile = [this](const std::string& folder, int& filter) {
    // The version 1.x choice only where the converter is installed: this system does not contain
    // it, and a control-module file needs none.
    const QString project = PageText("ZYN Projekt Version V1.x ") + " (*.prj)";
    QString filters = PageText("ZYN Steuermodul") + " (*.stm)";
    if (ConverterPresent()) filters += ";;" + project;
    QFileDialog dialog(this, PageText("Steuermodul importieren"), QString::fromStdString(folder), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("stm"));
    if (dialog.exec() != QDialog::Accepted) return std::string();
    // Told by the chosen type's place among the offered ones: the dialog keeps its types with their
    // spaces simplified, so the chosen one's text need not equal the text given (the project
    // type's text ends in a space).
    filter = dialog.nameFilters().indexOf(dialog.selectedNameFilter()) == 1 ? 2 : 1;
    return dialog.selectedFiles().value(0).toStdString();
  };
}

void TFrStmBearb::CopyList() { fWorkList.CopyFrom(GProjekt->Steuermodule); }

void TFrStmBearb::MergeList() {
  TSteuermodulListe& target = GProjekt->Steuermodule;
  if (GUniqueNames)
    for (int i = 0; i < target.Count(); ++i)
      if (fWorkList.IndexOfName(target.KeyAt(i)) < 0) target.GetSteuermodul(i)->ReleaseName(*GUniqueNames);
  target.MergeFrom(fWorkList, nullptr);
}

std::string TFrStmBearb::FullHint() const {
  return ModelTranslate("Ein Projekt hat höchstens 4 Steuermodule.");
}

TZYNBaseObject* TFrStmBearb::CreateItem(int address, const std::string& name) {
  auto stm = std::make_unique<TSteuermodul>();
  if (GUniqueNames) stm->AssignNewName(*GUniqueNames);
  stm->SetAdresse(address);
  stm->SetDisplayName(name);
  TSteuermodul* added = fWorkList.Add(std::move(stm));
  DS->SetValue(address);
  MTV->setEnabled(true);
  return added;
}

int TFrStmBearb::ItemAddress(const TZYNBaseObject* object) const {
  return dynamic_cast<const TSteuermodul*>(object)->Adresse();
}

std::vector<std::string> TFrStmBearb::AddressItems(const TZYNBaseObject* object, int& selected) const {
  std::vector<std::string> items;
  selected = fWorkList.Adressen.FreeAddressList(ModelTranslate("STM"), 2, items, ItemAddress(object));
  return items;
}

std::string TFrStmBearb::ItemRemarks(const TZYNBaseObject* object) const {
  return dynamic_cast<const TSteuermodul*>(object)->Bemerkungen;
}

void TFrStmBearb::SetItemRemarks(TZYNBaseObject* object, const std::string& text) {
  dynamic_cast<TSteuermodul*>(object)->Bemerkungen = text;
}

void TFrStmBearb::ShowDetails(TZYNBaseObject* object) {
  auto* stm = dynamic_cast<TSteuermodul*>(object);
  CDCF77->setChecked(stm->DCF77);
  DS->SetValue(stm->Adresse());
  CAdresse->setCurrentText(ToQString(stm->GetAddressText()));
}

void TFrStmBearb::ClearDetails() {
  if (CDCF77) CDCF77->setChecked(false);
  if (DS) DS->SetValue(0);
}

void TFrStmBearb::UpdatePage() {
  TObjectPage::UpdatePage();
  // The tree is enabled while it shows a control module; a project without one leaves it grey.
  MTV->setEnabled(fWorkList.Count() > 0);
  CAdresse->setEnabled(false);
  if (!BtnExport) return;
  const TSteuermodul* stm = SelectedStm();
  BtnExport->setEnabled(stm != nullptr);
  // A control-module file imports without the converter library, which this system does not
  // contain: were the button tied to the converter (as for the projects of version 1.x, which need
  // it), an exported control module could never come back. Only the version 1.x choice of the open
  // dialog needs the converter. The import replaces the selected control module: only an empty one
  // (display texts do not count), and the hint says so while it is grey.
  const bool empty = stm != nullptr && stm->Module.Count() == 0 && stm->Merker.Count() == 0 &&
                     stm->Uhren.Count() == 0 && stm->Gruppen.Count() == 0;
  BtnImport->setEnabled(empty);
  std::string hint = ModelTranslate("Steuermodul oder V1.x\r\nProjekt importieren");
  if (stm && !empty)
    hint += "\r\n" + ModelTranslate("Importiert wird nur in ein leeres Steuermodul: wählen Sie zuerst ein "
                                     "Steuermodul ohne Module, Merker, Uhren und Gruppen.");
  BtnImport->setToolTip(HintToolTip(hint));
}

void TFrStmBearb::DeleteObject() {
  TSteuermodul* stm = SelectedStm();
  if (!stm || fWorkList.Count() <= 1) return;
  // Deleting a control module always asks, whatever the deletion option says.
  const std::string question = FormatText(ModelTranslate(Texts().DeleteQuestion), {stm->DisplayName()});
  if (TranslatedMessageDlg(question, mtConfirmation, mbYes | mbNo) != 6) return;
  // The internal name is released when the changes are applied (MergeList), not here: until then
  // the project still holds this control module under it, and Cancel brings it back to the page.
  RemoveObject(stm);  // asked already: the deletion option is not consulted
}

int TFrStmBearb::ImportAddress(const TSteuermodul& replaced) const {
  // Free on the page and in the project: a control module deleted on the page but not yet
  // applied still holds its address in the project, and one added on the page holds its address
  // there only.
  for (int a = 0; a < 4; ++a) {
    const TSteuermodul* shown = fWorkList.FindByAddress(a);
    const TSteuermodul* live = GProjekt ? GProjekt->Steuermodule.FindByAddress(a) : nullptr;
    if ((!shown || shown == &replaced) && (!live || live->InternalName() == replaced.InternalName())) return a;
  }
  return -1;
}

bool TFrStmBearb::ExportTo(const std::string& fileName) {
  const TSteuermodul* shown = SelectedStm();
  if (!shown || fileName.empty()) return false;
  try {
    // The project's control module at the selected one's address is written, as the project holds
    // it (edits on the page not yet applied are not part of it). One added on the page and not yet
    // applied has none in the project: then what the page shows is written.
    const TSteuermodul* live = GProjekt ? GProjekt->Steuermodule.FindByAddress(shown->Adresse()) : nullptr;
    const std::vector<uint8_t> bytes = ControlModuleBytes(live ? *live : *shown);
    WriteFileAtomic(fileName, bytes.data(), bytes.size());
    return true;
  } catch (const std::exception& e) {
    TranslatedMessageDlg(FormatText(ModelTranslate("Das Steuermodul konnte nicht nach \"%s\" exportiert werden:"),
                                    {Utf8ToAnsi(fileName)}) +
                             "\r" + e.what(),
                         mtError, mbOK);
    return false;
  }
}

void TFrStmBearb::ExportClick() {
  if (!SelectedStm()) return;
  const std::string file = OnChooseExportFile ? OnChooseExportFile(FileDialogFolder()) : std::string();
  if (file.empty()) return;
  ExportTo(WithDefaultExtension(file, "stm"));
}

void TFrStmBearb::ImportClick() {
  if (!SelectedStm() || !GProjekt) return;
  const std::string warning = ModelTranslate("Die Importfunktion befindet sich noch im Beta- Status") + "\n\r" +
                              ModelTranslate("Der Import kann fehlerháft sein und erfolgt auf eigene Gefahr!") +
                              "\n\r" + ModelTranslate("Soll die Funktion trotzdem ausgeführt werden?");
  if (TranslatedMessageDlg(warning, mtConfirmation, mbYes | mbNo) != 6) return;
  int filter = 1;
  const std::string file = OnChooseImportFile ? OnChooseImportFile(FileDialogFolder(), filter) : std::string();
  if (file.empty()) return;
  if (filter == 2)
    ImportProject(file);
  else
    ImportFrom(file);
}

bool TFrStmBearb::ConverterPresent() const { return FileExists(ConverterLibrary); }

namespace {

// The process's current folder set for a while and set back afterwards, also on failure.
class TCurrentFolder {
 public:
  explicit TCurrentFolder(const std::string& folder) {
    std::error_code error;
    fBefore = std::filesystem::current_path(error);
    if (!error && !folder.empty()) std::filesystem::current_path(folder, error);
  }
  ~TCurrentFolder() {
    std::error_code error;
    if (!fBefore.empty()) std::filesystem::current_path(fBefore, error);
  }
  TCurrentFolder(const TCurrentFolder&) = delete;
  TCurrentFolder& operator=(const TCurrentFolder&) = delete;

 private:
  std::filesystem::path fBefore;
};

}  // namespace

int TFrStmBearb::RunConverterPlugin(const std::string& source, const std::string& target, bool* reported) {
  if (reported) *reported = false;
  QLibrary library(QString::fromStdString(ConverterLibrary));
  if (!library.load()) {
    TranslatedMessageDlg(ModelTranslate("Uups: Falsches oder ungültiges ZYN- Plugin!"), mtError, mbCancel);
    if (reported) *reported = true;
    return 0;
  }
  // The library goes again however the call ends.
  const std::unique_ptr<QLibrary, void (*)(QLibrary*)> unload(&library, [](QLibrary* l) { l->unload(); });
  using TConvert = int32_t (*)(const unsigned char*, const unsigned char*);
  auto convert = reinterpret_cast<TConvert>(library.resolve("ZYNConvert"));
  if (!convert || source.size() > 255 || target.size() > 255) return 0;
  unsigned char from[256] = {}, to[256] = {};
  from[0] = static_cast<unsigned char>(source.size());
  std::copy(source.begin(), source.end(), from + 1);
  to[0] = static_cast<unsigned char>(target.size());
  std::copy(target.begin(), target.end(), to + 1);
  try {
    // The converter writes several control modules and the tool list by bare names into the
    // current folder; a file dialog here leaves that folder as it was (not the chosen file's, as
    // the converter expects), so it is set to the project's folder for the call, where the import
    // reads them, and set back afterwards.
    const TCurrentFolder folder(ExtractFilePath(source));
    return std::max(0, convert(from, to));
  } catch (...) {
    // A converter that fails with an exception converted nothing.
    TranslatedMessageDlg(ModelTranslate("Das Projekt konnte nicht importiert werden!"), mtError, mbCancel);
    if (reported) *reported = true;
    return 0;
  }
}

bool TFrStmBearb::ImportProject(const std::string& fileName) {
  TSteuermodul* selected = SelectedStm();
  if (!selected || !GProjekt) return false;
  TUiLock lock;
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of('/');
  const std::string target =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? fileName.substr(0, dot) : fileName) +
      ".stm";
  // The question comes before the converter runs: answered No, nothing is converted and no file
  // of the converter is left in the project's folder. Nothing of the project changes until every
  // converted file has been read.
  if (!AskReplace()) return false;
  bool reported = false;
  const int n = RunConverterPlugin(fileName, target, &reported);
  if (n <= 0) {
    // Nothing converted leaves the project as it was; without a word the import would seem ignored.
    if (!reported)
      TranslatedMessageDlg(ModelTranslate("Das Projekt konnte nicht importiert werden!"), mtError, mbCancel);
    return false;
  }
  if (n == 1) return ImportFrom(target, true);
  if (n > 4) {
    TranslatedMessageDlg(ModelTranslate("Das Projekt konnte nicht importiert werden!"), mtError, mbCancel);
    return false;
  }
  // Every control module and the tools are read before the project is touched: from the project's
  // folder, which was the current folder while the converter wrote them by their bare names.
  const std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  std::vector<std::unique_ptr<TSteuermodul>> imported;
  try {
    for (int i = 0; i < n; ++i)
      imported.push_back(ReadControlModuleFile(folder + ModelTranslate("STM.") + std::to_string(i)));
    // Only a file without a readable tool list is refused; a damaged tool in it is told and left
    // out when the tools are read below.
    TZYNFunktionsListe check;
    if (!check.LoadFromOvrFile(folder + "TOOLS.OVR"))
      throw EReadError(FormatText(ModelTranslate("Die Datei \"%s\" enthält keine lesbare Tool-Liste."), {"TOOLS.OVR"}));
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
  std::string taken;
  for (int i = 0; i < n; ++i) {
    // Taken on the page or in the project, by another control module than the one replaced.
    const TSteuermodul* shown = fWorkList.FindByAddress(i);
    const TSteuermodul* live = GProjekt->Steuermodule.FindByAddress(i);
    if ((shown && shown != selected) || (live && live->InternalName() != selected->InternalName()))
      taken += (taken.empty() ? "" : ", ") + FormatObjectName(ModelTranslate("STM"), i, 2);
  }
  if (!taken.empty()) {
    TranslatedMessageDlg(FormatText(FormatNumbers(ModelTranslate("Das Projekt enthält %d Steuermodule; die Adressen "
                                                                 "%s sind schon belegt. Der Import wurde nicht "
                                                                 "ausgeführt."),
                                                  {n}),
                                    {taken}),
                         mtError, mbOK);
    return false;
  }

  if (TSteuermodul* live = GProjekt->Steuermodule.FindByName(selected->InternalName()))
    GProjekt->Steuermodule.Remove(live);
  WhileUpdating([&] {
    delete NodeOf(selected);
    fWorkList.Remove(selected);
  });
  QTreeWidgetItem* last = nullptr;
  std::vector<TSteuermodul*> added;
  for (int i = 0; i < n; ++i) {
    TUniqueNames spare;
    // A version 1.x project had one control module: the links of every converted one name control
    // module 0, whatever address the converter stored in its file, and now name its own address.
    // Only the imported control modules are renumbered so: the links to control module 0 of one
    // already in the project (say at address 3) mean control module 0 and must stay.
    added.push_back(ImportSteuermodul(*GProjekt, std::move(imported[static_cast<size_t>(i)]), i,
                                      GUniqueNames ? *GUniqueNames : spare, 0));
    AttachObservers(*added.back());  // deleting or renumbering its objects reaches every link at once
    auto copy = std::make_unique<TSteuermodul>();
    copy->CopyFrom(*added.back());
    TSteuermodul* shown = fWorkList.Add(std::move(copy));
    WhileUpdating([&] { last = AppendNode(shown); });
  }
  std::vector<std::string> messages;
  const int firstImported = GProjekt->Tools.Count();
  GProjekt->Tools.LoadFromOvrFile(folder + "TOOLS.OVR", &messages);
  for (const std::string& message : messages) TranslatedMessageDlg(message, mtWarning, mbOK);
  if (GUniqueNames) {
    // Only the tools just read are renamed; the references to them, in the imported tools and in
    // the imported control modules' tools, follow their new names.
    const auto renamed = GProjekt->Tools.RebindAfterImport(*GUniqueNames, *GProjekt, firstImported);
    for (TSteuermodul* stm : added) stm->Tools.FollowRenamedTools(renamed);
  }
  for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
    TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(i);
    stm->CheckTools(*GProjekt);
    RefreshImportedLinkTexts(*stm, *GProjekt);
  }
  GProjekt->Tools.CheckAfterLoad(*GProjekt);
  MTV->setEnabled(true);
  MTV->setCurrentItem(last);
  GProjekt->ProjektDaten.SoftCreated = "V2.I";
  GProjekt->Modified = true;
  // The import changed the project itself: the page's own pending state stays as it was.
  ShowObject();
  UpdatePage();
  return true;
}

bool TFrStmBearb::ImportFrom(const std::string& fileName, bool asked) {
  TSteuermodul* selected = SelectedStm();
  if (!selected || !GProjekt) return false;
  TUiLock lock;
  // The whole file is read and checked before anything of the project is touched.
  std::unique_ptr<TSteuermodul> imported;
  try {
    TWaitCursor wait;
    imported = ReadControlModuleFile(fileName);
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
  // The lowest address the replaced control module leaves free, on the page and in the project.
  const int address = ImportAddress(*selected);
  if (address < 0) {
    TranslatedMessageDlg(ModelTranslate("Für das importierte Steuermodul ist keine Adresse frei: Übernehmen oder "
                                        "verwerfen Sie zuerst die Änderungen dieser Seite. Der Import wurde nicht "
                                        "ausgeführt."),
                         mtError, mbOK);
    return false;
  }
  if (!asked && !AskReplace()) return false;

  // The selected control module goes, from the project and from the working copy.
  if (TSteuermodul* live = GProjekt->Steuermodule.FindByName(selected->InternalName()))
    GProjekt->Steuermodule.Remove(live);
  WhileUpdating([&] {
    delete NodeOf(selected);
    fWorkList.Remove(selected);
  });
  fWorkList.Adressen.SetUsed(address);
  // A stored name "Steuermodul" takes the new address; any other stored name stays.
  if (AnsiUpperCase(imported->DisplayName()) == AnsiUpperCase(ModelTranslate("STEUERMODUL")))
    imported->SetDisplayName(imported->DisplayName() + " " + std::to_string(address));
  TUniqueNames spare;
  TSteuermodul* added =
      ImportSteuermodul(*GProjekt, std::move(imported), address, GUniqueNames ? *GUniqueNames : spare);
  AttachObservers(*added);  // deleting or renumbering its objects reaches every link at once
  auto copy = std::make_unique<TSteuermodul>();
  copy->CopyFrom(*added);
  TSteuermodul* shown = fWorkList.Add(std::move(copy));
  QTreeWidgetItem* node = nullptr;
  WhileUpdating([&] { node = AppendNode(shown); });
  MTV->setEnabled(true);
  MTV->setCurrentItem(node);
  DS->SetValue(address);
  GProjekt->ProjektDaten.SoftCreated = "V2.I";
  GProjekt->Modified = true;
  // The import changed the project itself: the page's own pending state stays as it was.
  ShowObject();
  UpdatePage();
  return true;
}

}  // namespace zyn
