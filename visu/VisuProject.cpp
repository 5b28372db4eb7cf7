#include "visu/VisuProject.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "visu/RunTimeOptions.h"
#include "visu/VisuDesignRules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zyn {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& ansi) { return "\"" + ansi + "\""; }

// A name that becomes one file in the run-time folder: no folder parts, no way out of it.
std::string CheckedFileName(const std::string& ansi) {
  if (ansi.empty() || ansi == "." || ansi == ".." || ansi.size() > 255 ||
      ansi.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    throw EWriteError(Ansi("Ungültiger Dateiname: ") + Quoted(ansi));
  }
  return ansi;
}

// The name with its extension replaced (or added when it has none).
std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  const size_t dot = name.find_last_of('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

fs::path PathOf(const fs::path& folder, const std::string& ansiName) { return folder / fs::path(AnsiToUtf8(ansiName)); }

}  // namespace

TVisuExportEnv TVisuExportEnv::Programme() {
  TVisuExportEnv env;
  env.SystemDataDir = GetSystemPath();
  env.Translate = [](const std::string& text) { return TranslateText(text); };
  return env;
}

// ---- TVisuReserved ----------------------------------------------------------------------------

void TVisuReserved::ReadData(TReader& reader) {
  reader.Read(Raw.data(), Raw.size());
  Text1 = reader.ReadString();
  Number1 = reader.ReadInteger();
  Text2 = reader.ReadString();
  Number2 = reader.ReadInteger();
  Text3 = reader.ReadString();
  Text4 = reader.ReadString();
  Text5 = reader.ReadString();
  Text6 = reader.ReadString();
}

void TVisuReserved::WriteData(TWriter& writer) const {
  writer.Write(Raw.data(), Raw.size());
  writer.WriteString(Text1);
  writer.WriteInteger(Number1);
  writer.WriteString(Text2);
  writer.WriteInteger(Number2);
  writer.WriteString(Text3);
  writer.WriteString(Text4);
  writer.WriteString(Text5);
  writer.WriteString(Text6);
}

// ---- TVisuProject -----------------------------------------------------------------------------

namespace {
TVisuProject::TPageFactory& DefaultPageFactory() {
  static TVisuProject::TPageFactory factory;
  return factory;
}
}  // namespace

void TVisuProject::SetDefaultPageFactory(TPageFactory factory) { DefaultPageFactory() = std::move(factory); }

TVisuProject::TVisuProject()
    : fPageFactory(DefaultPageFactory() ? DefaultPageFactory() : [] { return std::make_unique<TVisuPage>(); }) {}

TVisuProject::~TVisuProject() { ClearPages(); }

int32_t TVisuProject::AddPage(std::unique_ptr<TVisuPage> page) {
  fPages.push_back(std::move(page));
  return PageCount() - 1;
}

void TVisuProject::ClearPages() {
  while (!fPages.empty()) fPages.pop_back();  // from the last page to the first
}

std::unique_ptr<TVisuPage> TVisuProject::RemovePage(const TVisuPage* page) {
  for (auto it = fPages.begin(); it != fPages.end(); ++it) {
    if (it->get() == page) {
      std::unique_ptr<TVisuPage> out = std::move(*it);
      fPages.erase(it);
      return out;
    }
  }
  return nullptr;
}

void TVisuProject::SetPagesParent(IVisuPageHost* parent) {
  for (const auto& page : fPages) {
    if (parent)
      parent->AdoptPage(*page);
    else
      page->LeaveHost();
  }
}

TVisuPage* TVisuProject::GetPage(int32_t index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return fPages[static_cast<size_t>(index)].get();
}

void TVisuProject::ChangeModuleAddress(int32_t steuermodul, int32_t oldModul, int32_t newModul,
                                       const std::string& modulKennung) {
  for (auto& page : fPages) page->ChangeModuleAddress(steuermodul, oldModul, newModul, modulKennung);
  for (int32_t i = 0; i < DispatcherList.Count(); ++i) {
    TXMLDispatcherObject& e = DispatcherList.Item(i);
    if (e.Steuermodul == steuermodul && e.Modul == oldModul) e.Modul = newModul;
  }
}

void TVisuProject::ModuleDeleted(int32_t steuermodul, int32_t modul) {
  for (auto& page : fPages) page->ModuleDeleted(steuermodul, modul);
  for (int32_t i = DispatcherList.Count() - 1; i >= 0; --i) {
    const TXMLDispatcherObject& e = DispatcherList.Item(i);
    if (e.Steuermodul == steuermodul && e.Modul == modul) DispatcherList.Delete(i);
  }
}

int TVisuProject::CountModuleControls(int32_t steuermodul, int32_t modul) const {
  int controls = 0;
  for (const auto& page : fPages) controls += page->CountModuleControls(steuermodul, modul);
  return controls;
}

bool TVisuProject::ChannelRenamed(const std::string& internalName, const std::string& newName) {
  bool changed = false;
  for (int32_t i = 0; i < DispatcherList.Count(); ++i) {
    TXMLDispatcherObject& e = DispatcherList.Item(i);
    if (e.InternalName != internalName) continue;
    if (e.KanalName != newName) {
      e.KanalName = newName;
      changed = true;
    }
    for (auto& page : fPages) changed = page->ChannelRenamed(e.Steuermodul, e.Modul, e.Kanal, newName) > 0 || changed;
  }
  return changed;
}

void TVisuProject::VisitLinkControls(const TIndexTeleVisitor& index, const TDispatchVisitor& channel) const {
  for (const auto& page : fPages) page->VisitLinkControls(index, channel);
}

void TVisuProject::Reset() {
  ClearPages();
  DispatcherList.Clear();
  IndexHandler.ClearIndexes();
  VisuDaten = TVisuDaten{};
  Reserved = TVisuReserved{};
  UserData.Clear();
  FirstPage.clear();
}

void TVisuProject::ReadData(TReader& reader) {
  fLastReadError.clear();
  try {
    ReadSection(reader);
  } catch (const EZYNError& e) {
    fLastReadError = e.what();
    throw;
  }
}

void TVisuProject::ReadSection(TReader& reader) {
  Reset();
  IndexHandler.ReadData(reader);
  DispatcherList.ReadData(reader);
  VisuDaten.ReadData(reader);
  Reserved.ReadData(reader);
  UserData.ReadUsers(reader);
  FirstPage = reader.ReadString();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    TComponentRecord rec;
    std::string failure;
    try {
      rec.ReadRoot(reader);
    } catch (const EZYNError& e) {
      failure = Ansi("Fehler beim Laden der Seite ") + Quoted(rec.Name) + ": " + e.what();
    }
    // A page read in part keeps what was read (whole properties and controls, which can be
    // written again) and is added like the others; where its record ended is lost with the
    // failure, so the pages after it cannot be read and the failure is passed on.
    if (failure.empty() || !rec.ClassName.empty()) {
      std::unique_ptr<TVisuPage> page = fPageFactory();
      page->SetRecord(std::move(rec));
      AddPage(std::move(page));
    }
    if (!failure.empty()) throw EReadError(failure);
  }
  reader.ReadListEnd();
}

void TVisuProject::WriteData(TWriter& writer) const {
  // Every page first, so a page that cannot be stored leaves the stream untouched.
  std::vector<uint8_t> pages;
  for (const auto& page : fPages) {
    try {
      TMemoryStream ms;
      {
        TWriter pageWriter(ms);
        page->MakeRecord().WriteRoot(pageWriter);
      }
      pages.insert(pages.end(), ms.Bytes().begin(), ms.Bytes().end());
    } catch (const EZYNError& e) {
      throw EWriteError(Ansi("Fehler beim Schreiben der Seite ") + Quoted(page->Name()) + ": " + e.what());
    }
  }
  IndexHandler.WriteData(writer);
  DispatcherList.WriteData(writer);
  VisuDaten.WriteData(writer);
  Reserved.WriteData(writer);
  UserData.WriteUsers(writer);
  writer.WriteString(FirstPage);
  writer.WriteListBegin();
  writer.Write(pages.data(), pages.size());
  writer.WriteListEnd();
}

void TVisuProject::LoadFromFile(const std::string& fileName) { LoadFilerFile(*this, fileName); }

void TVisuProject::SaveToFile(const std::string& fileName) const { SaveFilerFile(*this, fileName); }

namespace {

// The folder "Pages" below the run-time folder; only that one level is created.
fs::path MakePagesFolder(const fs::path& dir) {
  const fs::path pagesDir = dir / "Pages";
  std::error_code ec;
  if (!fs::is_directory(pagesDir, ec)) {
    if (!fs::create_directory(pagesDir, ec) || ec) {
      throw EWriteError(Ansi("Der Ordner ") + Quoted(Utf8ToAnsi(pagesDir.string())) +
                        Ansi(" konnte nicht angelegt werden."));
    }
  }
  return pagesDir;
}

// The ".vpg" file of a page: its component name with the extension replaced.
fs::path PageFile(const fs::path& pagesDir, const std::string& pageName) {
  if (pageName.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    throw EWriteError(Ansi("Ungültiger Seitenname: ") + Quoted(pageName));
  }
  return PathOf(pagesDir, CheckedFileName(ChangeFileExt(pageName, ".vpg")));
}

// The navigation targets a control stores: "Ziel" and the frames' "HomeZiel", "StartZiel", ...,
// and "Target" of the frames' buttons.
bool IsTargetProperty(const std::string& name) {
  return name == "Target" || (name.size() >= 4 && name.compare(name.size() - 4, 4, "Ziel") == 0);
}

bool IsText(const TFilerValue& value) {
  const TValueType t = value.Type();
  return t == TValueType::vaString || t == TValueType::vaLString || t == TValueType::vaWString ||
         t == TValueType::vaUTF8String;
}

// A control as the user knows it: the designer leaves the component names of the controls it
// places empty, a navigation button shows its caption.
std::string ControlShown(const TComponentRecord& control) {
  const TPropertyRecord* caption = control.FindProperty("Caption");
  if (caption && IsText(caption->Value) && !TrimBlanks(caption->Value.AsString()).empty())
    return caption->Value.AsString();
  return control.Name.empty() ? control.ClassName : control.Name;
}

void CollectTargets(const TComponentRecord& control, const std::string& page, const std::vector<std::string>& pageFiles,
                    std::vector<TVisuExportResult::TDanglingTarget>& out) {
  for (const TPropertyRecord& p : control.Properties) {
    if (!IsTargetProperty(p.Name) || !IsText(p.Value)) continue;
    const std::string target = p.Value.AsString();
    if (TrimBlanks(target).empty()) continue;
    // The run time opens the file by this name on a file system that ignores letter case.
    const bool found = std::any_of(pageFiles.begin(), pageFiles.end(),
                                   [&](const std::string& file) { return SameText(file, target); });
    if (!found) out.push_back({page, ControlShown(control), target});
  }
  for (const TComponentRecord& child : control.Children) CollectTargets(child, page, pageFiles, out);
}

// Removes from the folder "Pages" the files of the designer's pages that were not written now:
// only names of the designer's page form with the extension ".vpg", only plain files.
std::vector<std::string> RemoveStalePageFiles(const fs::path& pagesDir, const std::vector<std::string>& written) {
  std::vector<std::string> stale;
  std::error_code ec;
  for (fs::directory_iterator it(pagesDir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    if (file.extension() != ".vpg" || !IsNewVisuPageName(file.stem().string())) continue;
    if (std::find(written.begin(), written.end(), name) != written.end()) continue;
    std::error_code typeError;
    if (it->is_regular_file(typeError) && !it->is_symlink(typeError)) stale.push_back(name);
  }
  if (ec) {
    throw EWriteError(Ansi("Der Ordner ") + Quoted(Utf8ToAnsi(pagesDir.string())) +
                      Ansi(" konnte nicht gelesen werden."));
  }
  std::sort(stale.begin(), stale.end());
  for (const std::string& name : stale) {
    std::error_code removeError;
    if (!fs::remove(pagesDir / name, removeError) || removeError) {
      throw EWriteError(Ansi("Die Datei ") + Quoted(Utf8ToAnsi((pagesDir / name).string())) +
                        Ansi(" konnte nicht gelöscht werden."));
    }
  }
  return stale;
}

}  // namespace

std::vector<TVisuExportResult::TDanglingTarget> TVisuProject::DanglingTargets() const {
  std::vector<std::string> pageFiles;
  for (const auto& page : fPages) pageFiles.push_back(ChangeFileExt(page->Name(), ".vpg"));
  std::vector<TVisuExportResult::TDanglingTarget> out;
  for (const auto& page : fPages) {
    const TComponentRecord record = page->MakeRecord();
    for (const TComponentRecord& control : record.Children)
      CollectTargets(control, page->DisplayName(), pageFiles, out);
  }
  return out;
}

TVisuExportResult TVisuProject::ExportRunTime(const std::string& folder, const TVisuExportEnv& env) {
  const fs::path dir(folder);
  auto target = [&](const char* name) {
    return PathOf(dir, CheckedFileName(env.Translate ? env.Translate(name) : std::string(name)));
  };

  TVisuExportResult result;
  WriteRunTimeOptions(target("ZYNVisu.ini").string(), ChangeFileExt(FirstPage, ".vpg"), ConnectOnStart);
  const fs::path pagesDir = MakePagesFolder(dir);
  SaveDispatcherList(target("ZYNVisu.dol").string());
  std::vector<std::string> written;
  for (const auto& page : fPages) {
    const fs::path file = PageFile(pagesDir, page->Name());
    page->SaveToFile(file.string());
    written.push_back(file.filename().string());
  }

  // The run-time programs, when the system data folder has them.
  static const char* const kCopies[][2] = {
      {"Visu.lfz", "ZYNVisu.exe"}, {"Admin.lfz", "VisuAdmin.exe"}, {"VisuAdmin.txml", "VisuAdmin.txml"}};
  for (const auto& copy : kCopies) {
    if (env.SystemDataDir.empty()) break;
    const std::string source = (fs::path(env.SystemDataDir) / copy[0]).string();
    if (!FileExists(source)) continue;
    const std::vector<uint8_t> bytes = ReadFileBytes(source);
    WriteFileAtomic(target(copy[1]).string(), bytes.data(), bytes.size());
  }

  UserData.SaveUsersToFile((dir / "VisuUserData.udf").string());

  // An export into a folder used before: the pages deleted since would stay in it and could still
  // be reached from pages written earlier. Other files are the user's and stay.
  result.RemovedPageFiles = RemoveStalePageFiles(pagesDir, written);
  result.DanglingTargets = DanglingTargets();
  return result;
}

}  // namespace zyn
