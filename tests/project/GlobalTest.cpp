#include "project/Global.h"

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/BasisDaten.h"
#include "model/CharSet.h"
#include "model/Kennlinien.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "tests/compiler/toollib/ToolFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>

namespace zyn {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = ReadFileBytes(e.path().string());
  return files;
}

// The user's configuration and data folders of one test, inside its temporary folder.
struct UserFolders {
  explicit UserFolders(const fs::path& dir)
      : Config("XDG_CONFIG_HOME", (dir / "config").string()), Share("XDG_DATA_HOME", (dir / "share").string()),
        Options(dir / "config" / "ZYN Systemsoftware" / "zyn.xml"), Data(dir / "share" / "ZYN Systemsoftware" / "data") {}
  test::ScopedEnv Config, Share;
  fs::path Options, Data;
};

// A programme in dir with the built default system data; its messages go to messages.
TGlobalSetup SetupIn(const fs::path& dir, std::vector<std::string>& messages) {
  TGlobalSetup setup;
  setup.ProgramPath = (dir / "bin" / "zyn").string();
  setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  setup.OnMessage = [&messages](const std::string& text, TStartMessageButton) { messages.push_back(text); };
  return setup;
}

// The options file's text without the elements of these keys (each must be there).
std::string WithoutKeys(std::string xml, std::initializer_list<const char*> keys) {
  for (const std::string key : keys) {
    const size_t open = xml.find("<" + key + ">");
    const size_t close = xml.find("</" + key + ">", open);
    EXPECT_TRUE(open != std::string::npos && close != std::string::npos) << key;
    if (open != std::string::npos && close != std::string::npos) xml.erase(open, close + key.size() + 3 - open);
  }
  return xml;
}

// A test's temporary folder with the user's folders and an empty folder of default system data.
struct DefaultsFolder {
  explicit DefaultsFolder(const char* name)
      : Folder(name), Dir(Folder.Dir()), User(Dir), Defaults(Dir / "defaults") {
    fs::create_directories(Defaults);
  }
  test::TempFolder Folder;
  fs::path Dir;
  UserFolders User;
  fs::path Defaults;
};

// Starts the programme in dir with the default system data of `defaults`.
void StartWithDefaults(const fs::path& dir, const fs::path& defaults, std::vector<std::string>& messages) {
  TGlobalSetup setup;
  setup.ProgramPath = (dir / "zyn").string();
  setup.DefaultSystemData = defaults.string();
  setup.OnMessage = [&messages](const std::string& text, TStartMessageButton) { messages.push_back(text); };
  InitGlobals(setup);
}

TEST(Global, FirstStartSeedsAndSecondStartChangesNothing) {
  const test::TempFolder folder("global");
  const fs::path dir = folder.Dir();
  const UserFolders user(dir);
  // A writable programme folder: nothing is written into it.
  fs::create_directories(dir / "bin");
  std::vector<std::string> messages;
  const TGlobalSetup setup = SetupIn(dir, messages);

  InitGlobals(setup);
  EXPECT_EQ(OptionFileName(), user.Options.string());
  EXPECT_TRUE(fs::exists(user.Options));
  EXPECT_TRUE(GOptionFile->FirstRun());
  const std::string system = GetSystemPath();
  EXPECT_EQ(system, (user.Data / "system").string() + "/");
  for (const char* name : {"MODULE.ZBC", "BASIS.ZBC", "EAFUNCS.XML", "chars.zyb", "Kennlinien.xml"})
    EXPECT_TRUE(fs::exists(system + name)) << name;
  EXPECT_EQ(GKennlinien->Count(), 3);
  EXPECT_GT(GBasisDaten->Katalog.Count(), 0);
  // Every folder the options name exists, so a new project and its tables can be written.
  for (const char* name : {"projects", "database", "plugins", "downloads", "Grafiken"})
    EXPECT_TRUE(fs::is_directory(user.Data / name)) << name;
  // The default system data brings the three standard curves: a fresh start shows no message.
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The default tool libraries were seeded and loaded.
  for (const char* name : {"funcs.zyb", "userfuncs.zyb"}) EXPECT_TRUE(fs::exists(system + name)) << name;
  EXPECT_EQ(GSystemTools->Count(), 7);
  EXPECT_EQ(GUserTools->Count(), 1);
  EXPECT_EQ(GProgramTitle.rfind("ZORV ZYN Systemsoftware V", 0), 0u);
  EXPECT_EQ(GAlignmentNames[0], Ansi("linksbündig"));
  EXPECT_EQ(GProgramTag.back(), static_cast<char>(255));
  // A second call does nothing.
  InitGlobals(setup);
  EXPECT_TRUE(messages.empty());
  FreeGlobals();
  EXPECT_EQ(GBasisDaten, nullptr);

  const auto first = Snapshot(dir);
  messages.clear();
  InitGlobals(setup);
  EXPECT_TRUE(messages.empty());
  FreeGlobals();
  EXPECT_EQ(Snapshot(dir), first);
  EXPECT_TRUE(fs::is_empty(dir / "bin"));
}

// The language file that came with the installation is read at the first start, before the
// globals make their texts; a language file of the user's own stays as it is.
TEST(Global, TheInstalledLanguageFileIsSeededBeforeTheFirstStartReadsIt) {
  const DefaultsFolder d("language");
  const fs::path own = d.User.Data / "system" / "LANGUAGE.TXML";
  LoadInstalledLanguageFile(d.Defaults.string());  // none installed: German
  EXPECT_EQ(GLanguageFile, nullptr);
  EXPECT_FALSE(fs::exists(own));

  for (const auto& entry : fs::directory_iterator(std::string(ZYN_BINARY_DIR) + "/data/system"))
    fs::copy_file(entry.path(), d.Defaults / entry.path().filename());
  test::WriteLanguageFile((d.Defaults / "LANGUAGE.TXML").string(),
                          {{"Ja", "Yes"}, {"ZORV ZYN Systemsoftware", "ZORV ZYN System software"}});
  LoadInstalledLanguageFile(d.Defaults.string());
  ASSERT_NE(GLanguageFile, nullptr);
  EXPECT_EQ(GLanguageFile->FileName(), own.string());
  EXPECT_EQ(ReadFileBytes(own.string()), ReadFileBytes((d.Defaults / "LANGUAGE.TXML").string()));
  std::vector<std::string> messages;
  StartWithDefaults(d.Dir, d.Defaults, messages);
  EXPECT_EQ(GYesNoNames[1], "Yes");
  EXPECT_EQ(GProgramTitle.rfind("ZORV ZYN System software V", 0), 0u) << GProgramTitle;
  FreeGlobals();

  // The user's own file is kept and read, whatever the installation brings.
  test::WriteLanguageFile(own.string(), {{"Ja", "Oui"}});
  const std::vector<uint8_t> ownBytes = ReadFileBytes(own.string());
  LoadInstalledLanguageFile(d.Defaults.string());
  EXPECT_EQ(TranslateText("Ja"), "Oui");
  EXPECT_EQ(ReadFileBytes(own.string()), ownBytes);

  // Spelt in small letters, the user's own file is found, read and kept as well.
  const fs::path small = own.parent_path() / "language.txml";
  fs::rename(own, small);
  LoadInstalledLanguageFile(d.Defaults.string());
  EXPECT_EQ(TranslateText("Ja"), "Oui");
  EXPECT_FALSE(fs::exists(own)) << "the installed file was put beside the user's own";
  EXPECT_EQ(ReadFileBytes(small.string()), ownBytes);
  GLanguageFile.reset();
}

// A home folder with umlauts: the option folders are UTF-8 file names like every other, so the
// first start finds the seeded tool library and base data there. An options file of an older
// version holds the folders in Windows-1252; it is read as the same folders and written back as
// UTF-8.
TEST(Global, FoldersWithUmlautsAreFoundOnFirstStartAndFromAnOlderOptionsFile) {
  const test::TempFolder folder("global_umlaut");
  const fs::path home = folder.Dir() / "jörg";
  fs::create_directories(home);
  const UserFolders user(home);
  TGlobalSetup setup;
  setup.ProgramPath = (home / "zyn").string();
  setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  std::vector<std::string> messages;
  setup.OnMessage = [&](const std::string& text, TStartMessageButton) { messages.push_back(text); };
  const std::string system = (user.Data / "system").string() + "/";

  InitGlobals(setup);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(GetSystemPath(), system);
  EXPECT_EQ(GSystemTools->Count(), 7);
  EXPECT_GT(GBasisDaten->Katalog.Count(), 0);
  FreeGlobals();
  const fs::path options = user.Options;
  std::string xml = test::ReadWholeFile(options);
  const std::string utf8 = "j&#xC3;&#xB6;rg", ansi = "j&#xF6;rg";
  ASSERT_NE(xml.find(utf8), std::string::npos);

  // The same file as an older version wrote it.
  for (size_t at; (at = xml.find(utf8)) != std::string::npos;) xml.replace(at, utf8.size(), ansi);
  WriteFileAtomic(options.string(), xml.data(), xml.size());
  InitGlobals(setup);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(GetSystemPath(), system);
  EXPECT_EQ(GSystemTools->Count(), 7);
  FreeGlobals();
  xml = test::ReadWholeFile(options);
  EXPECT_EQ(xml.find(ansi), std::string::npos);
  EXPECT_NE(xml.find(utf8), std::string::npos);
}

// A damaged options file (cut short, random bytes, another collection's file) is reported by
// name and kept as a copy; the programme then starts with what could be read over the defaults
// and writes a whole file.
TEST(Global, ADamagedOptionsFileIsReportedAndKeptAndTheDefaultsApply) {
  const test::TempFolder folder("global_damaged_options");
  const fs::path dir = folder.Dir();
  std::vector<std::string> messages;
  const UserFolders user(dir);
  const TGlobalSetup setup = SetupIn(dir, messages);
  const fs::path options = user.Options;
  const std::string kept = options.string() + ".beschädigt";
  InitGlobals(setup);
  GOptionFile->Optionen().BasisDaten->First().Firma1 = "Elektro Rasch";
  GOptionFile->Optionen().SerialPort->First().DevicePath = "/dev/ttyUSB3";
  FreeGlobals();
  const std::string good = test::ReadWholeFile(options);
  ASSERT_NE(good.find("Elektro Rasch"), std::string::npos);

  std::string random(900, '\0');
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  const struct {
    const char* what;
    std::string text;
    std::string firm;  // the company data read before the damage stay
  } cases[] = {
      {"cut short", good.substr(0, good.size() * 2 / 3), "Elektro Rasch"},
      {"random bytes", random, ""},
      {"another file", test::ReadWholeFile(user.Data / "system" / "Kennlinien.xml"), ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(kept);
    ASSERT_TRUE(test::WriteWholeFile(options, c.text));
    messages.clear();
    InitGlobals(setup);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Ansi("Die Optionsdatei \"") + options.string() + Ansi("\" ist beschädigt")),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find(Utf8ToAnsi(kept)), std::string::npos) << messages[0];
    EXPECT_EQ(test::ReadWholeFile(kept), c.text);  // the damaged file, kept whole
    // The defaults apply where nothing was read, and a whole options file was written at once.
    EXPECT_TRUE(GOptionFile->FirstRun());
    EXPECT_EQ(GOptionFile->Optionen().BasisDaten->First().Firma1, c.firm);
    TZYNOptionFile reread(dir.string() + "/");
    EXPECT_EQ(reread.LoadCheckedFile(options.string()), TXMLCollection::TFileState::Whole);
    EXPECT_TRUE(reread.FirstRun());
    FreeGlobals();
  }
  // A second start with the rewritten file says nothing more.
  messages.clear();
  InitGlobals(setup);
  EXPECT_TRUE(messages.empty()) << messages.front();
  FreeGlobals();
}

// One value that cannot be read costs only that value: the company data, the serial device and
// the folders stay; the message names the key, and the damaged file is kept byte for byte.
TEST(Global, OneBadValueInTheOptionsFileFallsBackAloneAndIsNamed) {
  const test::TempFolder folder("global_bad_option");
  const fs::path dir = folder.Dir();
  std::vector<std::string> messages;
  const UserFolders user(dir);
  const TGlobalSetup setup = SetupIn(dir, messages);
  const fs::path options = user.Options;
  InitGlobals(setup);
  TZYNOptionen& o = GOptionFile->Optionen();
  o.BasisDaten->First().Firma1 = "Elektro Rasch";
  o.SerialPort->First().DevicePath = "/dev/ttyUSB3";
  o.Path->First().ProjectPath = (dir / "meine Projekte").string();
  o.FileMenu->First().MaxItems = 9;
  const int32_t defaultMaxItems = [] {
    TZYNOptionFile defaults;
    defaults.SetDefaults();
    return defaults.Optionen().FileMenu->First().MaxItems;
  }();
  ASSERT_NE(defaultMaxItems, 9);
  FreeGlobals();
  std::string xml = test::ReadWholeFile(options);
  const size_t at = xml.find("<MaxItems>9</MaxItems>");
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, 22, "<MaxItems>abc</MaxItems>");
  ASSERT_TRUE(test::WriteWholeFile(options, xml));

  messages.clear();
  InitGlobals(setup);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("MaxItems"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("Firma1"), std::string::npos) << messages[0];
  EXPECT_EQ(test::ReadWholeFile(options.string() + ".besch\xC3\xA4" "digt"), xml);
  const TZYNOptionen& read = GOptionFile->Optionen();
  EXPECT_EQ(read.BasisDaten->First().Firma1, "Elektro Rasch");
  EXPECT_EQ(read.SerialPort->First().DevicePath, "/dev/ttyUSB3");
  EXPECT_EQ(read.Path->First().ProjectPath, (dir / "meine Projekte").string());
  EXPECT_EQ(read.FileMenu->First().MaxItems, defaultMaxItems);
  FreeGlobals();
  // The file written at once reads whole, with the values kept.
  TZYNOptionFile reread(dir.string() + "/");
  EXPECT_EQ(reread.LoadCheckedFile(options.string()), TXMLCollection::TFileState::Whole);
  EXPECT_EQ(reread.Optionen().SerialPort->First().DevicePath, "/dev/ttyUSB3");
}

// An options file cut off inside a value: that value and every value after the cut took their
// default, and the message names them all, by group; the values before the cut are kept.
TEST(Global, ACutOptionsFileNamesEveryValueThatTookItsDefault) {
  const test::TempFolder folder("global_cut_options");
  const fs::path dir = folder.Dir();
  std::vector<std::string> messages;
  const UserFolders user(dir);
  const TGlobalSetup setup = SetupIn(dir, messages);
  InitGlobals(setup);
  TZYNOptionen& o = GOptionFile->Optionen();
  o.BasisDaten->First().Bearbeiter = "Jens Rasch";
  o.BasisDaten->First().Fax = "0711 123";
  o.BasisDaten->First().Firma1 = "Elektro Rasch";
  o.SerialPort->First().DevicePath = "/dev/ttyUSB3";
  o.Optionen->First().ConfigAssist = true;
  FreeGlobals();
  const std::string whole = test::ReadWholeFile(user.Options);
  const size_t fax = whole.find("<Fax>");
  ASSERT_NE(fax, std::string::npos);
  const std::string cut = whole.substr(0, fax + 7);  // "<Fax>07"
  ASSERT_TRUE(test::WriteWholeFile(user.Options, cut));

  messages.clear();
  InitGlobals(setup);
  ASSERT_EQ(messages.size(), 1u);
  const std::string& said = messages[0];
  // Every value from the cut on, by group; none before it.
  for (const char* named : {"BasisDaten: Fax, Firma1, Firma2, Ort, PLZ, Strasse, Telefon;", "Path: ", "SystemPath",
                            "SerialPort: ", "DevicePath", "Optionen: ", "ConfigAssist", "FirstRun", "Frames",
                            "VisuDesign: HasMonitorPanel"})
    EXPECT_NE(said.find(named), std::string::npos) << named << "\n" << said;
  for (const char* kept : {"Bearbeiter", "Bemerkungen", "email"}) EXPECT_EQ(said.find(kept), std::string::npos) << kept;
  EXPECT_EQ(GOptionFile->Optionen().BasisDaten->First().Bearbeiter, "Jens Rasch");
  EXPECT_EQ(GOptionFile->Optionen().BasisDaten->First().Firma1, "");
  EXPECT_TRUE(GOptionFile->FirstRun());  // the defaults stand, not blanks
  EXPECT_TRUE(GetBoolOption(boConfirmDelete));
  FreeGlobals();
}

// A yes/no option that is neither yes nor no takes its default, not "off": the file counts as
// damaged, is kept as a copy and the message names the option, as for a bad number. A key the file
// lacks beside it is not named.
TEST(Global, AnUnreadableYesNoOptionTakesItsDefaultAndIsNamed) {
  const test::TempFolder folder("global_yes_no");
  const fs::path dir = folder.Dir();
  std::vector<std::string> messages;
  const UserFolders user(dir);
  const TGlobalSetup setup = SetupIn(dir, messages);
  InitGlobals(setup);
  GOptionFile->Optionen().BasisDaten->First().Firma1 = "Elektro Rasch";
  FreeGlobals();
  // A file written before "TrashNotice" existed.
  const std::string good = WithoutKeys(test::ReadWholeFile(user.Options), {"TrashNotice"});
  const auto replaced = [&good](const std::string& key, const std::string& value) {
    std::string xml = good;
    const size_t open = xml.find("<" + key + ">") + key.size() + 2;
    xml.replace(open, xml.find("</" + key + ">") - open, value);
    return xml;
  };
  const struct {
    const char* what;
    std::string xml;
    const char* named;
    int option;
  } cases[] = {
      {"ShowHint neither yes nor no", replaced("ShowHint", "vielleicht"), "ShowHint", boShowHint},
      {"SaveTrash empty", replaced("SaveTrash", ""), "SaveTrash", boSaveTrash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.xml, good);
    fs::remove(user.Options.string() + ".besch\xC3\xA4" "digt");
    ASSERT_TRUE(test::WriteWholeFile(user.Options, c.xml));
    messages.clear();
    InitGlobals(setup);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(std::string("Optionen: ") + c.named), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("Firma1"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("TrashNotice"), std::string::npos) << messages[0];
    EXPECT_TRUE(GetBoolOption(c.option));  // its default, on
    EXPECT_EQ(GOptionFile->Optionen().BasisDaten->First().Firma1, "Elektro Rasch");
    EXPECT_EQ(test::ReadWholeFile(user.Options.string() + ".besch\xC3\xA4" "digt"), c.xml);
    FreeGlobals();
  }
}

// A whole options file written before keys existed is no damaged file: no message, no copy; each
// value it holds is read, each key it lacks has the value of a fresh options item (the maker's
// support address, no serial device of its own, the trash not yet told of).
TEST(Global, AKeyTheOptionsFileLacksKeepsItsFreshValueWithoutAWord) {
  const test::TempFolder folder("global_older_options");
  const fs::path dir = folder.Dir();
  std::vector<std::string> messages;
  const UserFolders user(dir);
  const TGlobalSetup setup = SetupIn(dir, messages);
  InitGlobals(setup);
  TZYNOptionen& o = GOptionFile->Optionen();
  o.BasisDaten->First().Firma1 = "Elektro Rasch";
  o.Internet->First().SupportAddress = "hilfe@rasch.de";
  o.SerialPort->First().DevicePath = "/dev/ttyUSB3";
  o.Optionen->First().TrashNotice = true;
  o.SerialPort->First().MaxTimeout = 250;
  FreeGlobals();
  const std::string older =
      WithoutKeys(test::ReadWholeFile(user.Options), {"TrashNotice", "SupportAddress", "DevicePath"});
  ASSERT_TRUE(test::WriteWholeFile(user.Options, older));

  messages.clear();
  InitGlobals(setup);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_FALSE(fs::exists(user.Options.string() + ".besch\xC3\xA4" "digt"));
  const TZYNOptionen& read = GOptionFile->Optionen();
  EXPECT_EQ(read.BasisDaten->First().Firma1, "Elektro Rasch");
  EXPECT_EQ(read.SerialPort->First().MaxTimeout, 250);
  EXPECT_EQ(read.Internet->First().SupportAddress, TInternetItem::DefaultSupportAddress());
  EXPECT_EQ(read.SerialPort->First().DevicePath, "");
  EXPECT_FALSE(read.Optionen->First().TrashNotice);
  EXPECT_EQ(test::ReadWholeFile(user.Options), older);  // nothing written at start
  FreeGlobals();
}

// Without a copy of the damaged options file, the file is never written over: not at start (also
// when nothing of it could be read), not by the options saved during the run, not at the end.
TEST(Global, ADamagedOptionsFileWithoutACopyIsNeverWrittenOver) {
  const test::TempFolder folder("global_no_copy");
  const fs::path dir = folder.Dir();
  std::vector<std::string> messages;
  const UserFolders user(dir);
  const TGlobalSetup setup = SetupIn(dir, messages);
  InitGlobals(setup);
  GOptionFile->Optionen().BasisDaten->First().Firma1 = "Elektro Rasch";
  FreeGlobals();
  const std::string good = test::ReadWholeFile(user.Options);
  // A folder where the copy belongs: no copy can be kept.
  fs::create_directories(fs::path(user.Options.string() + ".besch\xC3\xA4" "digt") / "x");
  for (const std::string& damaged : {good.substr(0, good.size() / 2), std::string("kein XML")}) {
    SCOPED_TRACE(damaged.size());
    ASSERT_TRUE(test::WriteWholeFile(user.Options, damaged));
    messages.clear();
    InitGlobals(setup);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("wird sie nicht \xFC" "berschrieben"), std::string::npos) << messages[0];
    EXPECT_EQ(test::ReadWholeFile(user.Options), damaged);
    EXPECT_TRUE(GOptionFile->FirstRun());  // the defaults apply in memory
    try {
      WriteOptionFile();
      ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
      EXPECT_NE(std::string(e.what()).find(Utf8ToAnsi(user.Options.string())), std::string::npos) << e.what();
    }
    FreeGlobals();
    EXPECT_EQ(test::ReadWholeFile(user.Options), damaged);
  }
}

// System data cut short are reported file by file, with their folder, with the button OK (the
// programme goes on with what could be read).
TEST(Global, DamagedSystemDataAreReportedByName) {
  const test::TempFolder folder("global_damaged_system");
  const fs::path dir = folder.Dir();
  const UserFolders user(dir);
  std::vector<std::string> messages;
  std::vector<TStartMessageButton> buttons;
  TGlobalSetup setup = SetupIn(dir, messages);
  setup.OnMessage = [&](const std::string& text, TStartMessageButton button) {
    messages.push_back(text);
    buttons.push_back(button);
  };
  InitGlobals(setup);
  const std::string system = GetSystemPath();
  const int lists = GBasisDaten->BefehlsListen.Count();
  FreeGlobals();
  ASSERT_TRUE(messages.empty()) << messages.front();
  for (const char* name : {"EAFUNCS.XML", "chars.zyb"}) {
    const std::string whole = test::ReadWholeFile(system + name);
    ASSERT_TRUE(test::WriteWholeFile(system + name, whole.substr(0, whole.size() * 2 / 5)));
  }
  // A catalogue whose identifier is another word: an identifier value "ABC", an empty list.
  ASSERT_TRUE(test::WriteWholeFile(system + "MODULE.ZBC", std::string("\x07\x03" "ABC\x01\x00", 7)));
  InitGlobals(setup);
  EXPECT_GT(GBasisDaten->BefehlsListen.Count(), 0);
  EXPECT_LT(GBasisDaten->BefehlsListen.Count(), lists);
  FreeGlobals();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find(Ansi("EAFUNCS.XML\" ist beschädigt")), std::string::npos) << messages[0];
  EXPECT_EQ(messages[1].rfind(Ansi("Keine gültige Modulklassendatei (\"MODULE.ZBC\")"), 0), 0u) << messages[1];
  EXPECT_NE(messages[2].find(Ansi("\"chars.zyb\" sind beschädigt")), std::string::npos) << messages[2];
  for (size_t i = 0; i < messages.size(); ++i) EXPECT_NE(messages[i].find(system), std::string::npos) << messages[i];
  EXPECT_EQ(buttons, (std::vector{TStartMessageButton::OK, TStartMessageButton::Cancel, TStartMessageButton::OK}));
}

// Each base data file cut short is reported at start by name and kept as its copy
// "<name>.beschädigt" before anything can write over it; a second start with the same damage makes
// no second copy.
TEST(Global, DamagedBaseDataAreKeptAsCopiesAndReportedAtStart) {
  for (const char* name : {"EAFUNCS.XML", "MODULE.ZBC", "BASIS.ZBC"}) {
    SCOPED_TRACE(name);
    const test::TempFolder folder("global_base_copies");
    const fs::path dir = folder.Dir();
    const UserFolders user(dir);
    std::vector<std::string> messages;
    const TGlobalSetup setup = SetupIn(dir, messages);
    InitGlobals(setup);
    const std::string file = GetSystemPath() + name;
    FreeGlobals();
    const std::string whole = test::ReadWholeFile(file);
    const std::string cut = whole.substr(0, whole.size() / 2);
    ASSERT_TRUE(test::WriteWholeFile(file, cut));
    const std::string copy = file + ".beschädigt";
    for (int start = 0; start < 2; ++start) {
      messages.clear();
      InitGlobals(setup);
      FreeGlobals();
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(name + std::string("\"")), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(Ansi("aufbewahrt als \"") + Utf8ToAnsi(copy) + "\""), std::string::npos)
          << messages[0];
    }
    EXPECT_EQ(test::ReadWholeFile(copy), cut);
    EXPECT_EQ(test::ReadWholeFile(file), cut);
    EXPECT_FALSE(fs::exists(copy + "1"));
  }
}

TEST(Global, ToolLibrariesLoadFromTheSystemFolderAndDamageIsReported) {
  const DefaultsFolder folder("global_tools");
  const fs::path& dir = folder.Dir;
  const fs::path& defaults = folder.Defaults;
  {
    TZYNFunktionsListe lib;
    for (const char* name : {"Taster", "Treppenhaus"}) {
      auto tool = std::make_unique<TZYNFunction>();
      tool->SetName(name);
      lib.Add(name, std::move(tool));
    }
    lib.SaveToFile((defaults / "FUNCS.ZYB").string());  // found without regard to case
    const std::vector<uint8_t> damaged = {5, 0, 1};     // five tools announced, none there
    WriteFileAtomic((defaults / "userfuncs.zyb").string(), damaged.data(), damaged.size());
  }
  std::vector<std::string> messages;
  StartWithDefaults(dir, defaults, messages);
  ASSERT_NE(GSystemTools, nullptr);
  ASSERT_NE(GUserTools, nullptr);
  ASSERT_EQ(GSystemTools->Count(), 2);
  EXPECT_EQ(GSystemTools->FindByName("Treppenhaus"), GSystemTools->GetFunction(1));
  EXPECT_EQ(GUserTools->Count(), 0);
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(Ansi("Die Funktionsbibliothek \"userfuncs.zyb\" ist beschädigt"), 0), 0u) << messages[0];
  for (const std::string& m : messages) EXPECT_NE(m, "Die Funktionsmakros wurden nicht gefunden");
  FreeGlobals();
  EXPECT_EQ(GSystemTools, nullptr);
  EXPECT_EQ(GUserTools, nullptr);
}

// A user library cut in its third tool: the start loads the two tools before the cut and names
// the tool the cut falls in and the tools it loaded.
TEST(Global, AUserLibraryCutInAToolLoadsTheToolsBeforeIt) {
  const DefaultsFolder folder("global_cut_tools");
  {
    TZYNFunktionsListe lib;
    for (const char* name : {"Licht Flur", "Licht Bad", "Licht Diele", "Licht Keller"}) {
      auto tool = std::make_unique<TZYNFunction>();
      tool->SetName(name);
      lib.Add(name, std::move(tool));
    }
    const std::string file = (folder.Defaults / "userfuncs.zyb").string();
    lib.SaveToFile(file);
    const std::vector<uint8_t> whole = ReadFileBytes(file);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 5 / 8));
    WriteFileAtomic(file, cut.data(), cut.size());
  }
  std::vector<std::string> messages;
  StartWithDefaults(folder.Dir, folder.Defaults, messages);
  // The globals go also when a check below fails: the next test starts them anew.
  struct TFreeGlobals {
    ~TFreeGlobals() { FreeGlobals(); }
  } freeGlobals;
  ASSERT_NE(GUserTools, nullptr);
  ASSERT_EQ(GUserTools->Count(), 2);
  EXPECT_EQ(GUserTools->GetFunction(0)->Info.FunctionName, "Licht Flur");
  EXPECT_EQ(GUserTools->GetFunction(1)->Info.FunctionName, "Licht Bad");
  const auto told = std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
    return m.starts_with(Ansi("Die Funktionsbibliothek \"userfuncs.zyb\" ist beschädigt"));
  });
  ASSERT_NE(told, messages.end());
  EXPECT_NE(told->find(Ansi("Defektes Tool entdeckt: \"Licht Diele\" (3 von 4)")), std::string::npos) << *told;
  EXPECT_NE(told->find("\"Licht Flur\", \"Licht Bad\"."), std::string::npos) << *told;
}

// A tool with one sub-tool variable whose entries embed the given tools (name, raw tool).
test::RawBytes ParentToolBytes(const std::string& name,
                               std::initializer_list<std::pair<std::string, test::RawBytes>> subs) {
  test::RawBytes r = test::InfoBytes(name);
  r.I16(1).Append(test::VarHead("UNTER", 23)).I16(static_cast<int>(subs.size()));
  for (const auto& [subName, tool] : subs) r.Counted(subName).Image(subName, 256).Append(tool);
  r.I16(0).I16(0).I16(0);
  return r;
}

// The libraries loaded at start bind each embedded sub-tool to the library's own tool of that
// name: a parent shows and saves the library's tool as it is now, not the copy of the day the
// parent was saved. A tool that would come to contain itself keeps its copy, and the library
// still saves; a library tool deleted in the tool editor leaves its parents without a tool, never
// with a freed one.
TEST(Global, ToolLibrariesLoadedAtStartBindTheirSubToolsToTheirOwnTools) {
  const DefaultsFolder folder("global_subtools");
  const test::RawBytes current = test::SubToolBytes("Einzeln");
  const test::RawBytes outdated = test::EmptyToolBytes("Einzeln");
  test::RawBytes lib;
  lib.I16(5)
      .Append(ParentToolBytes("Eltern", {{"Einzeln", outdated}, {"Fremd", test::EmptyToolBytes("Fremd")}}))
      .Append(current)
      .Append(ParentToolBytes("Selbst", {{"Selbst", test::EmptyToolBytes("Selbst")}}))
      .Append(ParentToolBytes("A", {{"B", test::EmptyToolBytes("B")}}))
      .Append(ParentToolBytes("B", {{"A", test::EmptyToolBytes("A")}}));
  WriteFileAtomic((folder.Defaults / "funcs.zyb").string(), lib.b.data(), lib.b.size());
  std::vector<std::string> messages;
  StartWithDefaults(folder.Dir, folder.Defaults, messages);
  ASSERT_NE(GSystemTools, nullptr);
  ASSERT_EQ(GSystemTools->Count(), 5);
  auto sub = [](const char* tool, size_t i) {
    return GSystemTools->FindByName(tool)->FindVariable("UNTER")->Objects()[i].SubFunction();
  };
  EXPECT_EQ(sub("Eltern", 0)->FunctionPtr(), GSystemTools->FindByName("Einzeln"));
  EXPECT_FALSE(sub("Eltern", 0)->OwnsFunction());
  EXPECT_EQ(sub("Eltern", 0)->Name.Text(), "Einzeln");
  // No tool of that name in the library: the copy stays.
  EXPECT_TRUE(sub("Eltern", 1)->OwnsFunction());
  EXPECT_TRUE(sub("Selbst", 0)->OwnsFunction());
  // Of two tools that hold copies of each other one is bound, the other keeps its copy.
  EXPECT_NE(sub("A", 0)->OwnsFunction(), sub("B", 0)->OwnsFunction());

  // Saved (the tool editor's "Änderungen speichern"), the parent carries the library's tool in
  // its present form.
  const std::string saved = (folder.Dir / "saved.zyb").string();
  ASSERT_TRUE(GSystemTools->SaveToFile(saved));
  const test::RawBytes eltern =
      ParentToolBytes("Eltern", {{"Einzeln", current}, {"Fremd", test::EmptyToolBytes("Fremd")}});
  const std::vector<uint8_t> bytes = ReadFileBytes(saved);
  ASSERT_GE(bytes.size(), 2 + eltern.b.size());
  EXPECT_TRUE(std::equal(eltern.b.begin(), eltern.b.end(), bytes.begin() + 2));

  GSystemTools->Delete(GSystemTools->IndexOf(GSystemTools->FindByName("Einzeln")));
  EXPECT_EQ(sub("Eltern", 0)->FunctionPtr(), nullptr);
  FreeGlobals();
}

// A system library whose level names fill their block (length byte 63) and whose texts are longer
// than their fields loads whole, each text cut to its field.
TEST(Global, SystemLibraryWithOverlongTextsLoadsWhole) {
  const DefaultsFolder folder("global_long_texts");
  const fs::path& dir = folder.Dir;
  const fs::path& defaults = folder.Defaults;
  test::RawBytes lib = test::RawBytes().I16(2);
  for (const std::string& level : {std::string(62, 'E'), std::string(62, 'F')}) {
    test::RawBytes info = test::InfoBytes("Stufe " + level.substr(0, 1) + std::string(50, '.'), "", false);
    std::copy(level.begin(), level.end(), info.b.begin() + static_cast<long>(test::LevelOffset(info)) + 1);
    info.b[test::LevelOffset(info)] = 63;
    lib.Append(info).I16(0).I16(0).I16(0).I16(0);
  }
  WriteFileAtomic((defaults / "funcs.zyb").string(), lib.b.data(), lib.b.size());
  std::vector<std::string> messages;
  StartWithDefaults(dir, defaults, messages);
  ASSERT_NE(GSystemTools, nullptr);
  for (const std::string& m : messages) EXPECT_EQ(m.find(Ansi("beschädigt")), std::string::npos) << m;
  ASSERT_EQ(GSystemTools->Count(), 2);
  EXPECT_EQ(GSystemTools->GetFunction(0)->GetFunctionName(), "Stufe E" + std::string(43, '.'));
  EXPECT_EQ(GSystemTools->GetFunction(0)->Info.Ebene.Text(), std::string(62, 'E'));
  EXPECT_EQ(GSystemTools->GetFunction(1)->Info.Ebene.Text(), std::string(62, 'F'));
  FreeGlobals();
}

TEST(Global, AFolderThatCannotBeMadeAtStartIsReportedByName) {
  const test::TempFolder folder("global_folders");
  const fs::path dir = folder.Dir();
  const UserFolders user(dir);
  TGlobalSetup setup;
  setup.ProgramPath = (dir / "zyn").string();
  setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  {  // the options of an earlier run name a project folder below a file
    TZYNOptionFile options;
    fs::create_directories(user.Options.parent_path());
    options.ApplyFirstRun(user.Options.string());
    ASSERT_TRUE(test::WriteWholeFile(dir / "kein-ordner", "x"));
    options.Optionen().Path->First().ProjectPath = (dir / "kein-ordner" / "projekte").string();
    options.SaveToFile(user.Options.string());
  }
  std::vector<std::string> messages;
  setup.OnMessage = [&](const std::string& text, TStartMessageButton) { messages.push_back(text); };
  InitGlobals(setup);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Der Ordner \"" + (dir / "kein-ordner" / "projekte").string() + "\"", 0), 0u)
      << messages[0];
  EXPECT_TRUE(fs::is_directory(user.Data / "database"));
  FreeGlobals();
}

TEST(Global, MissingSystemToolLibraryIsReported) {
  const test::TempFolder folder("global_nofuncs");
  const fs::path dir = folder.Dir();
  const UserFolders user(dir);
  TGlobalSetup setup;
  setup.ProgramPath = (dir / "zyn").string();
  std::vector<std::string> messages;
  std::vector<TStartMessageButton> buttons;
  // What the start had done with the curves when it told of their missing file.
  std::optional<int> curvesWhenTold;
  bool curveFileWhenTold = true;
  setup.OnMessage = [&](const std::string& text, TStartMessageButton button) {
    messages.push_back(text);
    buttons.push_back(button);
    if (text == "Die Kennlinien wurden nicht gefunden") {
      curvesWhenTold = GKennlinien->Count();
      curveFileWhenTold = fs::exists(GetSystemPath() + "Kennlinien.xml");
    }
  };
  InitGlobals(setup);
  // Without system data neither the tool library nor the base data are there: two error boxes,
  // each with the single button Cancel (the standard curves made afresh are told after them).
  ASSERT_GE(messages.size(), 2u);
  // The missing curves are told first; then the three standard curves are made and saved.
  ASSERT_TRUE(curvesWhenTold.has_value());
  EXPECT_EQ(*curvesWhenTold, 0);
  EXPECT_FALSE(curveFileWhenTold);
  EXPECT_EQ(GKennlinien->Count(), 3);
  EXPECT_TRUE(fs::exists(GetSystemPath() + "Kennlinien.xml"));
  EXPECT_EQ(messages[0].rfind("Die Funktionsmakros wurden nicht gefunden (\"funcs.zyb\")", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find(GetSystemPath()), std::string::npos) << messages[0];
  EXPECT_EQ(messages[1].rfind("Die Basisdaten wurden nicht gefunden", 0), 0u) << messages[1];
  EXPECT_EQ(buttons[0], TStartMessageButton::Cancel);
  EXPECT_EQ(buttons[1], TStartMessageButton::Cancel);
  EXPECT_EQ(GSystemTools->Count(), 0);
  EXPECT_EQ(GUserTools->Count(), 0);
  FreeGlobals();
}

TEST(Global, DefaultSystemDataHoldTheNamedClassesListsAndCharacters) {
  TBasisDaten b;
  ASSERT_TRUE(b.Load(std::string(ZYN_BINARY_DIR) + "/data/system/"));
  for (const char* name : {"JRM", "DIM_AN", "DIM_SAN", "FUI", "INPUT PIR"})
    EXPECT_NE(b.Katalog.FindClass(name), nullptr) << name;
  std::vector<bool> baseClasses(8, false);
  for (int i = 0; i < b.Katalog.Count(); ++i) baseClasses[static_cast<size_t>(b.Katalog.GetClass(i)->BaseClass)] = true;
  EXPECT_EQ(baseClasses, std::vector<bool>(8, true));
  // Every channel names a command list that exists.
  for (int i = 0; i < b.Katalog.Count(); ++i) {
    const TModulClass& c = *b.Katalog.GetClass(i);
    for (const TEABeschreibungsListe* l : {&c.Eingaenge, &c.Ausgaenge, &c.Rueckmeldungen})
      for (int k = 0; k < l->Count(); ++k)
        EXPECT_NE(b.BefehlsListen.FindList(l->Get(k)->Funktionen), nullptr) << c.InternalName;
  }
  const struct {
    const char* list;
    int command;
  } named[] = {
      {"Eingangsfunktionen Uhren", 0},
      {"Eingangsfunktionen Uhren", 1},
      {"Ausgangsfunktionen Uhren", 134},
      {"Eingangsfunktionen Merker", 1},
      {"Ausgangsfunktionen Merker", 0},
      {"Ausgangsfunktionen Merker", 1},
      {"Ausgangsfunktionen Anzeigetexte", 0},
      {"Ausgangsfunktionen Anzeigetexte", 1},
      {"Eingangsfunktionen Taster", 5},
      {"Ausgangsfunktionen Schalter", 18},
      {"Ausgangsfunktionen Schalter", 8},
      {"Ausgangsfunktionen Schalter", 9},
      {"Rückmeldefunktionen", 2},
  };
  for (const auto& n : named) {
    const TEAFunctionList* l = b.BefehlsListen.FindList(Ansi(n.list));
    ASSERT_NE(l, nullptr) << n.list;
    EXPECT_NE(l->FindByCommand(n.command), nullptr) << n.list << " " << n.command;
  }
  const auto sets = FindCharSets(LoadCharSets(std::string(ZYN_BINARY_DIR) + "/data/system/chars.zyb"), "GERMAN");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Chars[6][0], 7);
}

}  // namespace
}  // namespace zyn
