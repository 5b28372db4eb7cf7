/*
 * Defines the option groups of the settings file as XML item classes, with their defaults and
 * index-based access, plus the file object that owns them and global accessors. Each group class
 * maps member pointers to XML key names in a static class description. TZYNOptionen nests one
 * collection per group, and TZYNOptionFile holds TZYNOptionen items and acts on the first. Loading
 * runs through LoadOptionFile or LoadReadableValues, both ending in FileLoaded, which restores the
 * item count and recodes file names; a first start goes through ApplyFirstRun or
 * StartWithDefaults. Most free accessors reach GOptionFile through Options() and return neutral
 * values while it is null.
 */
#include "model/base/ZYNOptionen.h"

#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/SerialDevice.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"

#include <array>

namespace zyn {

// Null until the program creates it; the accessors below reach it through Options(), which checks
// for null instead of assuming it exists.
std::unique_ptr<TZYNOptionFile> GOptionFile;

namespace {

// The addresses the branding of this installation supplies.
constexpr const char* kHomepage = "https://www.zyn-systemsoftware.de";
constexpr const char* kUpdateFTP = "ftp://update.zyn-systemsoftware.de";
constexpr const char* kSupportAddress = "support@zyn-systemsoftware.de";

// Both the lower bound and the fallback of GetFrameTreeWidth.
constexpr int32_t kDefaultTreeWidth = 150;

// Index i of GetBool/SetBool names the member at position i here, so the order must stay that of
// TBoolOption: boShowHint is 2, so index 2 is ShowHint. FirstRun and TrashNotice are left out and
// can only be reached by member name.
const std::array<bool TOptionItem::*, 17> kBoolKeys = {
    &TOptionItem::StartAssist,  &TOptionItem::ConfirmDelete,  &TOptionItem::ShowHint,     &TOptionItem::DirectRename,
    &TOptionItem::SaveTrash,    &TOptionItem::AutoInsertDB,   &TOptionItem::AutoInsertKD, &TOptionItem::AutoloadPlugins,
    &TOptionItem::ProgModules,  &TOptionItem::UseHotTracking, &TOptionItem::GfxPrgTree,   &TOptionItem::AutoText,
    &TOptionItem::ConfigAssist, &TOptionItem::LogicTest,      &TOptionItem::ShowThumbs,   &TOptionItem::EMDPOR,
    &TOptionItem::PlainThumbs};

// Same contract for GetInt/SetInt: the order follows TIntOption, e.g. ioLanguage is 6 and selects
// Language.
const std::array<int32_t TOptionItem::*, 9> kIntKeys = {
    &TOptionItem::MainFormLeft,   &TOptionItem::MainFormTop,   &TOptionItem::MainFormWidth,
    &TOptionItem::MainFormHeight, &TOptionItem::MainFormState, &TOptionItem::PorWaitTime,
    &TOptionItem::Language,       &TOptionItem::RandomMin,     &TOptionItem::RandomMax};

// The order follows TPathOption, not the order of the XML keys in TPathItem::Class: index 1 is
// DatabasePath, although ProjectPath is the second key written. FileLoaded also walks this table,
// so a path member added here is recoded too.
const std::array<std::string TPathItem::*, 6> kPathKeys = {&TPathItem::SystemPath,   &TPathItem::DatabasePath,
                                                           &TPathItem::PluginPath,   &TPathItem::ProjectPath,
                                                           &TPathItem::DownloadPath, &TPathItem::GfxPath};

// A negative index is rejected before the cast, so -1 cannot wrap to a huge size_t and pass the
// bound check.
bool ValidIndex(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

// Appends one '/' only when it is missing, so "data" becomes "data/" and "data/" is returned as
// is. An empty path stays empty, so callers can still tell that no path is set.
std::string WithDelimiter(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Optionen() adds an item to an empty file, so a non-null file always yields an item here.
TZYNOptionen* Options() { return GOptionFile ? &GOptionFile->Optionen() : nullptr; }

// Linear search with an exact, case-sensitive comparison; the first entry with the name wins, and
// a miss creates nothing.
TFramesItem* FindFrame(const std::string& frameName) {
  TZYNOptionen* o = Options();
  if (!o) return nullptr;
  for (int i = 0; i < o->Frames->Count(); ++i) {
    if (o->Frames->Items(i)->FrameName == frameName) return o->Frames->Items(i);
  }
  return nullptr;
}

// Used only by the setters, so reading an unknown frame never grows the Frames group. A new entry
// starts with all flags false and TreeWidth 0.
TFramesItem* FindOrAddFrame(const std::string& frameName) {
  TZYNOptionen* o = Options();
  if (!o) return nullptr;
  if (TFramesItem* f = FindFrame(frameName)) return f;
  TFramesItem* f = o->Frames->Add();
  f->FrameName = frameName;
  return f;
}

}  // namespace

// --- Optionen -----------------------------------------------------------------------------------

const TXMLItemClass& TOptionItem::Class() {
  using T = TOptionItem;
  // Built once on the first call and then shared. The strings are the XML key names, so renaming
  // one makes older files lack that key, and its value then keeps what a fresh item holds.
  // FirstRun and TrashNotice are stored here, although the index tables skip them.
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TOptionItem")
                                       .Boolean("StartAssist", &T::StartAssist)
                                       .Boolean("ConfirmDelete", &T::ConfirmDelete)
                                       .Boolean("ShowHint", &T::ShowHint)
                                       .Boolean("DirectRename", &T::DirectRename)
                                       .Boolean("SaveTrash", &T::SaveTrash)
                                       .Boolean("AutoInsertDB", &T::AutoInsertDB)
                                       .Boolean("AutoInsertKD", &T::AutoInsertKD)
                                       .Boolean("AutoloadPlugins", &T::AutoloadPlugins)
                                       .Boolean("ProgModules", &T::ProgModules)
                                       .Boolean("UseHotTracking", &T::UseHotTracking)
                                       .Boolean("GfxPrgTree", &T::GfxPrgTree)
                                       .Boolean("AutoText", &T::AutoText)
                                       .Boolean("ConfigAssist", &T::ConfigAssist)
                                       .Boolean("LogicTest", &T::LogicTest)
                                       .Boolean("ShowThumbs", &T::ShowThumbs)
                                       .Boolean("EMDPOR", &T::EMDPOR)
                                       .Boolean("PlainThumbs", &T::PlainThumbs)
                                       .Boolean("FirstRun", &T::FirstRun)
                                       .Boolean("TrashNotice", &T::TrashNotice)
                                       .Integer("MainFormLeft", &T::MainFormLeft)
                                       .Integer("MainFormTop", &T::MainFormTop)
                                       .Integer("MainFormWidth", &T::MainFormWidth)
                                       .Integer("MainFormHeight", &T::MainFormHeight)
                                       .Integer("MainFormState", &T::MainFormState)
                                       .Integer("PorWaitTime", &T::PorWaitTime)
                                       .Integer("Language", &T::Language)
                                       .Integer("RandomMin", &T::RandomMin)
                                       .Integer("RandomMax", &T::RandomMax)
                                       .Build();
  return cls;
}

// The folder argument is unused. FirstRun and TrashNotice are not touched, so applying defaults
// never clears the first-run mark or the trash notice by itself.
void TOptionItem::SetDefaults(const std::string&) {
  StartAssist = false;
  ConfirmDelete = true;
  ShowHint = true;
  DirectRename = true;
  SaveTrash = true;
  AutoInsertDB = true;
  AutoInsertKD = true;
  AutoloadPlugins = true;
  ProgModules = true;
  UseHotTracking = false;
  GfxPrgTree = true;
  AutoText = false;
  ConfigAssist = false;
  LogicTest = false;
  ShowThumbs = false;
  EMDPOR = true;
  PlainThumbs = true;
  MainFormLeft = 0;
  MainFormTop = 0;
  MainFormWidth = 640;
  MainFormHeight = 480;
  MainFormState = 0;
  PorWaitTime = 250;
  Language = 0;
  RandomMin = 0;
  RandomMax = 1800;
}

bool TOptionItem::GetBool(int index) const {
  // An out-of-range index yields false rather than failing, e.g. GetBool(17) is false, since the
  // table holds indexes 0..16.
  return ValidIndex(index, kBoolKeys.size()) ? this->*kBoolKeys[static_cast<size_t>(index)] : false;
}

int32_t TOptionItem::GetInt(int index) const {
  return ValidIndex(index, kIntKeys.size()) ? this->*kIntKeys[static_cast<size_t>(index)] : 0;
}

void TOptionItem::SetBool(int index, bool value) {
  // An invalid index is silently ignored, matching the neutral read of GetBool.
  if (ValidIndex(index, kBoolKeys.size())) this->*kBoolKeys[static_cast<size_t>(index)] = value;
}

void TOptionItem::SetInt(int index, int32_t value) {
  if (ValidIndex(index, kIntKeys.size())) this->*kIntKeys[static_cast<size_t>(index)] = value;
}

// --- Path ---------------------------------------------------------------------------------------

const TXMLItemClass& TPathItem::Class() {
  using T = TPathItem;
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TPathItem")
                                       .Text("SystemPath", &T::SystemPath)
                                       .Text("ProjectPath", &T::ProjectPath)
                                       .Text("DatabasePath", &T::DatabasePath)
                                       .Text("PluginPath", &T::PluginPath)
                                       .Text("DownloadPath", &T::DownloadPath)
                                       .Text("GfxPath", &T::GfxPath)
                                       .Build();
  return cls;
}

void TPathItem::SetDefaults(const std::string& programFolder) {
  // programFolder must already end in '/', which TZYNOptionFile::SetDefaults ensures; with
  // "/opt/app/", SystemPath becomes "/opt/app/data/system".
  SystemPath = programFolder + "data/system";
  ProjectPath = programFolder + "data/projects";
  DatabasePath = programFolder + "data/database";
  PluginPath = programFolder + "data/plugins";
  DownloadPath = programFolder + "data/downloads";
  GfxPath = programFolder + "data/Grafiken";
}

std::string TPathItem::GetPath(int index) const {
  // An invalid index gives an empty string that cannot be told from an empty stored path, which is
  // why GetPathOption checks the index itself.
  return ValidIndex(index, kPathKeys.size()) ? this->*kPathKeys[static_cast<size_t>(index)] : std::string();
}

void TPathItem::SetPath(int index, const std::string& path) {
  if (ValidIndex(index, kPathKeys.size())) this->*kPathKeys[static_cast<size_t>(index)] = path;
}

// --- the other groups ---------------------------------------------------------------------------

const TXMLItemClass& TSerialPortItem::Class() {
  using T = TSerialPortItem;
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TSerialPortItem")
                                       .Integer("Source", &T::Source)
                                       .Integer("Target", &T::Target)
                                       .Integer("MaxRepeat", &T::MaxRepeat)
                                       .Integer("MaxTimeout", &T::MaxTimeout)
                                       .Integer("MinPause", &T::MinPause)
                                       .Text("DevicePath", &T::DevicePath)
                                       .Build();
  return cls;
}

void TSerialPortItem::SetDefaults(const std::string&) {
  // With the rule that the bus link uses port Source + 1, a Source of 1 selects port 2.
  Source = 1;
  Target = 0;
  MaxRepeat = 3;
  MaxTimeout = 100;
  MinPause = 5;
  // An adapter plugged in is the installer's bus, not the second built-in port.
  DevicePath = DefaultBusDevice();
}

const TXMLItemClass& TFileMenuItem::Class() {
  using T = TFileMenuItem;
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TFileMenuItem")
                                       .Boolean("DeleteTarget", &T::DeleteTarget)
                                       .Integer("MaxItems", &T::MaxItems)
                                       .Boolean("ShowAsSubmenu", &T::ShowAsSubmenu)
                                       .Boolean("ShowFolder", &T::ShowFolder)
                                       .Build();
  return cls;
}

void TFileMenuItem::SetDefaults(const std::string&) {
  DeleteTarget = true;
  MaxItems = 4;
  ShowAsSubmenu = true;
  ShowFolder = false;
}

const TXMLItemClass& TDisplayItem::Class() {
  using T = TDisplayItem;
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TDisplayItem")
                                       .Text("DefaultOnText", &T::DefaultOnText)
                                       .Text("DefaultOffText", &T::DefaultOffText)
                                       .Text("DefaultForward", &T::DefaultForward)
                                       .Text("DefaultBack", &T::DefaultBack)
                                       .Boolean("RasterOn", &T::RasterOn)
                                       .Integer("DispColor", &T::DispColor)
                                       .Integer("DispKontrast", &T::DispKontrast)
                                       .Build();
  return cls;
}

void TDisplayItem::SetDefaults(const std::string&) {
  // The defaults pass through TranslateText, so they follow the language active when defaults are
  // applied. Only the one text with a non-ASCII letter is first passed through Ansi, so that it
  // stays model text like the rest.
  DefaultOnText = TranslateText("Ein");
  DefaultOffText = TranslateText("Aus");
  DefaultForward = TranslateText("weiter");
  DefaultBack = TranslateText(Ansi("zurück"));
  RasterOn = true;
  DispColor = 0;
  DispKontrast = 0;
}

const TXMLItemClass& TInternetItem::Class() {
  using T = TInternetItem;
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TInternetItem")
                                       .Text("WWWAddress", &T::WWWAddress)
                                       .Text("FTPAddress", &T::FTPAddress)
                                       .Boolean("UseProxy", &T::UseProxy)
                                       .Text("WWWProxy", &T::WWWProxy)
                                       .Text("FTPProxy", &T::FTPProxy)
                                       .Integer("FTPPort", &T::FTPPort)
                                       .Text("MailServer", &T::MailServer)
                                       .Text("SupportAddress", &T::SupportAddress)
                                       .Build();
  return cls;
}

// Also serves as the in-class initializer of SupportAddress, so an item read from a file without
// that key keeps this address instead of a blank.
std::string TInternetItem::DefaultSupportAddress() { return kSupportAddress; }

void TInternetItem::SetDefaults(const std::string&) {
  WWWAddress = kHomepage;
  FTPAddress = kUpdateFTP;
  UseProxy = true;
  // The proxies and the mail server start blank; only the fixed addresses and the standard FTP
  // port 21 get values.
  WWWProxy.clear();
  FTPProxy.clear();
  FTPPort = 21;
  MailServer.clear();
  SupportAddress = kSupportAddress;
}

const TXMLItemClass& TUpdateItem::Class() {
  static const TXMLItemClass cls =
      TXMLClassBuilder<TUpdateItem>("TUpdateItem").Text("Status", &TUpdateItem::Status).Build();
  return cls;
}

// Translated when defaults are applied, so the stored text is in the language active at that
// moment.
void TUpdateItem::SetDefaults(const std::string&) { Status = TranslateText("keine Updates installiert!"); }

const TXMLItemClass& TVisuItem::Class() {
  static const TXMLItemClass cls = TXMLClassBuilder<TVisuItem>("TVisuItem")
                                       .Boolean("HasMonitorPanel", &TVisuItem::HasMonitorPanel)
                                       .Boolean("HasOutlookBar", &TVisuItem::HasOutlookBar)
                                       .Build();
  return cls;
}

void TVisuItem::SetDefaults(const std::string&) {
  HasMonitorPanel = false;
  HasOutlookBar = false;
}

const TXMLItemClass& TSTMCompilerItem::Class() {
  using T = TSTMCompilerItem;
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TSTMCompilerItem")
                                       .Integer("EE2Start", &T::EE2Start)
                                       .Integer("EE2Ende", &T::EE2Ende)
                                       .Integer("MaxPacketSize", &T::MaxPacketSize)
                                       .Build();
  return cls;
}

void TSTMCompilerItem::SetDefaults(const std::string&) {
  EE2Start = 0x4000;
  EE2Ende = 0xB7FF;
  MaxPacketSize = 16;
}

const TXMLItemClass& TUserBasisDaten::Class() {
  using T = TUserBasisDaten;
  // BasisDaten has no SetDefaults override, so the base no-op applies and its texts start empty;
  // TZYNOptionen::SetDefaults does not call it anyway.
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TUserBasisDaten")
                                       .Text("Firma1", &T::Firma1)
                                       .Text("Firma2", &T::Firma2)
                                       .Text("Bearbeiter", &T::Bearbeiter)
                                       .Text("Strasse", &T::Strasse)
                                       .Text("PLZ", &T::PLZ)
                                       .Text("Ort", &T::Ort)
                                       .Text("Telefon", &T::Telefon)
                                       .Text("Fax", &T::Fax)
                                       .Text("email", &T::email)
                                       .Text("Bemerkungen", &T::Bemerkungen)
                                       .Build();
  return cls;
}

const TXMLItemClass& TFramesItem::Class() {
  using T = TFramesItem;
  // Frames has no defaults either. Its entries appear only through SetFrameOption or
  // SetFrameTreeWidth, or from a loaded file.
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TFramesItem")
                                       .Text("FrameName", &T::FrameName)
                                       .Boolean("Expanded", &T::Expanded)
                                       .Boolean("Multiline", &T::Multiline)
                                       .Boolean("ShowAsTabs", &T::ShowAsTabs)
                                       .Integer("TreeWidth", &T::TreeWidth)
                                       .Build();
  return cls;
}

// --- the options item and file ------------------------------------------------------------------

const TXMLItemClass& TZYNOptionen::Class() {
  using T = TZYNOptionen;
  // Each Collection nests the group's own collection under this key, which gives dotted names such
  // as "Path.SystemPath" in the lists of unreadable values.
  static const TXMLItemClass cls = TXMLClassBuilder<T>("TZYNOptionen")
                                       .Text("ConfigFile", &T::ConfigFile)
                                       .Collection("BasisDaten", &T::BasisDaten)
                                       .Collection("Display", &T::Display)
                                       .Collection("FileMenu", &T::FileMenu)
                                       .Collection("Frames", &T::Frames)
                                       .Collection("Internet", &T::Internet)
                                       .Collection("Optionen", &T::Optionen)
                                       .Collection("Path", &T::Path)
                                       .Collection("SerialPort", &T::SerialPort)
                                       .Collection("STMCompiler", &T::STMCompiler)
                                       .Collection("Update", &T::Update)
                                       .Collection("VisuDesign", &T::VisuDesign)
                                       .Build();
  return cls;
}

TZYNOptionen::TZYNOptionen()
    : ConfigFile(TranslateText("Konfiguration der ZYN Systemsoftware V2.x")),
      BasisDaten(std::make_unique<TOptionGroup<TUserBasisDaten>>()),
      Display(std::make_unique<TOptionGroup<TDisplayItem>>()),
      FileMenu(std::make_unique<TOptionGroup<TFileMenuItem>>()),
      Frames(std::make_unique<TOptionGroup<TFramesItem>>()),
      Internet(std::make_unique<TOptionGroup<TInternetItem>>()),
      Optionen(std::make_unique<TOptionGroup<TOptionItem>>()),
      Path(std::make_unique<TOptionGroup<TPathItem>>()),
      SerialPort(std::make_unique<TOptionGroup<TSerialPortItem>>()),
      STMCompiler(std::make_unique<TOptionGroup<TSTMCompilerItem>>()),
      Update(std::make_unique<TOptionGroup<TUpdateItem>>()),
      VisuDesign(std::make_unique<TOptionGroup<TVisuItem>>()) {
  // Every group except Frames gets its one item here, so First() on them normally finds an item.
  // Frames stays empty because its entries are keyed by page name.
  BasisDaten->Add();
  Display->Add();
  FileMenu->Add();
  Internet->Add();
  Optionen->Add();
  Path->Add();
  SerialPort->Add();
  STMCompiler->Add();
  Update->Add();
  VisuDesign->Add();
}

void TZYNOptionen::SetDefaults(const std::string& programFolder) {
  // BasisDaten and Frames are skipped, so the company data and the page layouts survive a reset to
  // defaults. First() creates the item if a loaded file left a group empty.
  Internet->First().SetDefaults(programFolder);
  FileMenu->First().SetDefaults(programFolder);
  SerialPort->First().SetDefaults(programFolder);
  Update->First().SetDefaults(programFolder);
  VisuDesign->First().SetDefaults(programFolder);
  Optionen->First().SetDefaults(programFolder);
  Path->First().SetDefaults(programFolder);
  STMCompiler->First().SetDefaults(programFolder);
  Display->First().SetDefaults(programFolder);
}

TZYNOptionFile::TZYNOptionFile(std::string programFolder)
    : TXMLCollectionOf<TZYNOptionen>("TZYNOptionFile"), fProgramFolder(std::move(programFolder)) {
  // The comment is written into saved files. Add() gives the file its TZYNOptionen from the start,
  // so Optionen() has something to return.
  SetComment(TranslateText("Erzeugt mit ZYN- Systemsoftware V2.0"));
  Add();
}

// Falls back to adding an item, so it always has an item to return, even after Clear().
TZYNOptionen& TZYNOptionFile::Optionen() { return Count() > 0 ? *Items(0) : *Add(); }

void TZYNOptionFile::SetDefaults() {
  // An empty folder selects the user's data folder. A trailing '/' is added if missing so that the
  // path defaults join correctly, e.g. "/home/u/app" becomes "/home/u/app/".
  std::string folder = fProgramFolder.empty() ? UserDataFolder() : fProgramFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  Optionen().SetDefaults(folder);
}

bool TZYNOptionFile::FirstRun() {
  TOptionGroup<TOptionItem>& group = *Optionen().Optionen;
  // Unlike SetFirstRun, which goes through First() and may add an item, this only reads. An empty
  // group answers true, so ApplyFirstRun then leaves the file alone.
  return group.Count() == 0 ? true : group.Items(0)->FirstRun;
}

void TZYNOptionFile::SetFirstRun(bool value) { Optionen().Optionen->First().FirstRun = value; }

namespace {

// A file name of an older options file is Windows-1252; one that is not UTF-8 is taken as such.
void FileNameToUtf8(std::string& name) {
  // A name that is already valid UTF-8 is left as is, so a second pass over the same values
  // changes nothing; only names failing the check are converted.
  if (!IsUtf8(name)) name = AnsiToUtf8(name);
}

}  // namespace

void TZYNOptionFile::FileLoaded() {
  // A file with no items is given one, so that Optionen() and the accessors keep their
  // at-least-one-item rule.
  if (Count() == 0) Add();
  for (int i = 0; i < Count(); ++i) {
    TZYNOptionen& o = *Items(i);
    // Every item and every entry of each group is recoded, not only the first ones the accessors
    // read. All path members are reached through kPathKeys, plus DevicePath; these are file names,
    // while the other texts stay Windows-1252.
    for (int k = 0; k < o.Path->Count(); ++k)
      for (std::string TPathItem::*key : kPathKeys) FileNameToUtf8(o.Path->Items(k)->*key);
    for (int k = 0; k < o.SerialPort->Count(); ++k) FileNameToUtf8(o.SerialPort->Items(k)->DevicePath);
  }
}

TXMLCollection::TFileState TZYNOptionFile::LoadOptionFile(const std::string& fileName) {
  // A normal load into this object. Only a result of Whole is checked further; every other state
  // is passed on unchanged.
  const TFileState state = LoadCheckedFile(fileName);
  if (state != TFileState::Whole) return state;
  // A yes/no that is neither would be read as off: such a file counts as damaged, so that the
  // value gets its default and is named like a value that cannot be parsed. A key that the whole
  // file does not hold is no damage (a file written before the key existed): it keeps the value a
  // fresh options item has, without a word.
  try {
    // The file is read and parsed a second time into a separate probe, so the values just loaded
    // into this object are not touched. Any value the probe cannot parse marks the file Damaged,
    // and a read or parse exception does the same instead of escaping.
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    TZYNOptionFile probe(fProgramFolder);
    std::vector<std::string> unreadable;
    probe.MergeFromXML(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), unreadable);
    return unreadable.empty() ? TFileState::Whole : TFileState::Damaged;
  } catch (const std::exception&) {
    return TFileState::Damaged;
  }
}

std::vector<std::string> TZYNOptionFile::AllValueNames() {
  // Merges empty input into a fresh file. This relies on MergeFromXML naming every value when the
  // input ends before any of them, so the names collected are the full list.
  TZYNOptionFile empty;
  std::vector<std::string> names;
  empty.MergeFromXML({}, names);
  return names;
}

std::vector<std::string> TZYNOptionFile::LoadReadableValues(const std::string& fileName) {
  // Defaults come first, so every value the file lacks or cannot supply keeps its default. If
  // ReadFileBytes throws, this object is left holding only the defaults, with FirstRun set.
  StartWithDefaults();
  std::vector<std::string> unreadable;
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);  // the read error reaches the caller
  MergeFromXML(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), unreadable);
  // Called explicitly, so that the recoding of file names and the item-count rule also apply after
  // a merge.
  FileLoaded();
  return unreadable;
}

void TZYNOptionFile::StartWithDefaults() {
  // Clear followed by Add leaves exactly one item. This drops any extra items and every Frames and
  // BasisDaten entry of a previous load.
  Clear();
  Add();
  SetDefaults();
  SetFirstRun(true);
}

bool TZYNOptionFile::ApplyFirstRun(const std::string& fileName) {
  // FirstRun true means the defaults were applied earlier, so nothing is changed or written.
  // Otherwise defaults are set and FirstRun is marked before saving, so if SaveToFile throws,
  // memory already holds them.
  if (FirstRun()) return false;
  SetDefaults();
  SetFirstRun(true);
  SaveToFile(fileName);
  return true;
}

// --- accessors ----------------------------------------------------------------------------------

bool GetBoolOption(int index) {
  TZYNOptionen* o = Options();
  // First() may add an item to an empty Optionen group, so even this getter can change the
  // collection.
  return o ? o->Optionen->First().GetBool(index) : false;
}

void SetBoolOption(int index, bool value) {
  if (TZYNOptionen* o = Options()) o->Optionen->First().SetBool(index, value);
}

int32_t GetIntOption(int index) {
  TZYNOptionen* o = Options();
  return o ? o->Optionen->First().GetInt(index) : 0;
}

void SetIntOption(int index, int32_t value) {
  if (TZYNOptionen* o = Options()) o->Optionen->First().SetInt(index, value);
}

void GetPathOption(int index, std::string& text) {
  TZYNOptionen* o = Options();
  // The index is checked here as well, because GetPath returns empty for a bad index and would
  // otherwise overwrite text. With a bad index or no options, text stays as the caller set it.
  if (o && ValidIndex(index, kPathKeys.size())) text = o->Path->First().GetPath(index);
}

std::string GetSystemPath() {
  TZYNOptionen* o = Options();
  // With no options the result is empty, not "/", because WithDelimiter leaves an empty path
  // alone.
  return o ? WithDelimiter(o->Path->First().SystemPath) : std::string();
}

std::string GetSystemPathByIndex() {
  std::string path;
  // Gives the same result as GetSystemPath, but through poSystemPath and the index table. When
  // GOptionFile is null, path stays empty and so does the result.
  GetPathOption(poSystemPath, path);
  return WithDelimiter(path);
}

std::string GetProjectPath() {
  TZYNOptionen* o = Options();
  return o ? WithDelimiter(o->Path->First().ProjectPath) : std::string();
}

std::string GetDatabasePath() {
  TZYNOptionen* o = Options();
  return o ? WithDelimiter(o->Path->First().DatabasePath) : std::string();
}

int32_t GetComPortIndex() {
  TZYNOptionen* o = Options();
  return o ? o->SerialPort->First().Source : 0;
}

void GetSerialPortSettings(TSerialPortSettings& settings) {
  TZYNOptionen* o = Options();
  if (!o) return;
  const TSerialPortItem& s = o->SerialPort->First();
  // Aggregate initialization follows the field order of TSerialPortSettings, where MaxTimeout
  // comes before MaxRepeat, unlike in TSerialPortItem. Reordering either struct would silently
  // swap values.
  settings = TSerialPortSettings{s.Source, s.Target, s.MaxTimeout, s.MinPause, s.MaxRepeat, s.DevicePath};
}

// A fixed value that is not part of the options file.
int32_t GetBusBaudrate() { return 19200; }

void GetDisplayOnOffTexts(std::string& onText, std::string& offText) {
  TZYNOptionen* o = Options();
  if (!o) return;
  onText = o->Display->First().DefaultOnText;
  offText = o->Display->First().DefaultOffText;
}

void GetDisplayNavTexts(std::string& forward, std::string& back) {
  TZYNOptionen* o = Options();
  if (!o) return;
  forward = o->Display->First().DefaultForward;
  back = o->Display->First().DefaultBack;
}

int32_t GetRecentFilesMax() {
  TZYNOptionen* o = Options();
  return o ? o->FileMenu->First().MaxItems : 0;
}

void GetMailSetting(int kind, std::string& text) {
  TZYNOptionen* o = Options();
  if (!o) return;
  // Any kind other than 0 or 1 leaves text untouched.
  if (kind == 0) text = o->BasisDaten->First().email;
  if (kind == 1) text = o->Internet->First().MailServer;
}

bool GetFrameOption(const std::string& frameName, int kind) {
  const TFramesItem* f = FindFrame(frameName);
  // An unknown frame reads false for every kind and is not added.
  if (!f) return false;
  switch (kind) {
    case 0:
      return f->Expanded;
    case 1:
      return f->Multiline;
    case 2:
      return f->ShowAsTabs;
    default:
      return false;
  }
}

void SetFrameOption(const std::string& frameName, int kind, bool value) {
  // The entry is created before the kind is checked, so even an unknown kind adds a frame with
  // default flags.
  TFramesItem* f = FindOrAddFrame(frameName);
  if (!f) return;
  switch (kind) {
    case 0:
      f->Expanded = value;
      break;
    case 1:
      f->Multiline = value;
      break;
    case 2:
      f->ShowAsTabs = value;
      break;
    default:
      break;
  }
}

int32_t GetFrameTreeWidth(const std::string& frameName) {
  const TFramesItem* f = FindFrame(frameName);
  // Stored widths at or below the default read as the default: a new frame's 0 or a stored 120
  // give 150, while a stored 200 gives 200.
  if (!f || f->TreeWidth <= kDefaultTreeWidth) return kDefaultTreeWidth;
  return f->TreeWidth;
}

void SetFrameTreeWidth(const std::string& frameName, int32_t width) {
  // The width is stored as given, even below 150, though GetFrameTreeWidth will then read 150.
  if (TFramesItem* f = FindOrAddFrame(frameName)) f->TreeWidth = width;
}

}  // namespace zyn
