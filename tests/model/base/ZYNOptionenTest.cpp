/*
 * Exercises the option file held in the global GOptionFile. The fixture's Start builds it, loads
 * an XML file, applies the first-run defaults and saves them. The free accessor functions
 * (boolean, integer, path, frame, serial, display and mail settings) read and write through that
 * global. Default texts pass through the global GLanguageFile when one is set, so both globals are
 * cleared before and after each test. The tests check the defaults by index, byte-exact re-saving,
 * which values survive a restart, broken or sparse files, and where the option and data folders
 * lie.
 */
#include "model/base/ZYNOptionen.h"

#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Translator.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::TempFolder;

// Each test starts without options and without a language file and leaves none behind.
class Options : public ::testing::Test {
 protected:
  // Both globals outlive a test, so a file or translation left by an earlier test would change
  // what every accessor returns here.
  void SetUp() override {
    GOptionFile.reset();
    GLanguageFile.reset();
  }
  void TearDown() override {
    GOptionFile.reset();
    GLanguageFile.reset();
  }

  // The start of the programme: load when present, first-run defaults saved at once.
  void Start() {
    // The object is built on the temporary folder, so each path default below is that folder plus
    // a data subfolder. LoadFromFile runs before ApplyFirstRun so that a saved FirstRun flag
    // decides whether the defaults are applied.
    GOptionFile = std::make_unique<TZYNOptionFile>(dir.Path());
    GOptionFile->LoadFromFile(file);
    GOptionFile->ApplyFirstRun(file);
  }

  // Declared before file, whose initializer calls dir.File; members are built in declaration
  // order, so swapping the two would use a folder not yet built.
  TempFolder dir;
  std::string file = dir.File("zyn.xml");
};

TEST_F(Options, FirstRunWritesEveryDefault) {
  // No file exists yet, so Start must create it with the defaults.
  Start();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(test::XmllintAccepts(file));

  // Read back by a fresh object, as the next start does.
  GOptionFile = std::make_unique<TZYNOptionFile>(dir.Path());
  // The saved file carries FirstRun True, so applying the first run again reports false.
  ASSERT_TRUE(GOptionFile->LoadFromFile(file));
  EXPECT_TRUE(GOptionFile->FirstRun());
  EXPECT_FALSE(GOptionFile->ApplyFirstRun(file));

  // Boolean defaults by index 0 to 16; indexes 0, 9 and 11 to 14 are the ones off by default.
  const bool boolDefaults[17] = {false, true, true,  true,  true,  true,  true, true, true,
                                 false, true, false, false, false, false, true, true};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(GetBoolOption(i), boolDefaults[i]) << "Boolean option " << i;
  // Integer defaults by index 0 to 8; index 5 is the 250 that ioPorWaitTime reads in later tests
  // and that the saved file shows as PorWaitTime.
  const int32_t intDefaults[9] = {0, 0, 640, 480, 0, 250, 0, 0, 1800};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GetIntOption(i), intDefaults[i]) << "integer option " << i;

  // Path options are held in the ANSI code page, so the expected folder is converted the same way
  // before each subfolder is appended.
  const std::string folder = Utf8ToAnsi(dir.Path());
  const char* paths[6] = {"data/system",   "data/database",  "data/plugins",
                          "data/projects", "data/downloads", "data/Grafiken"};
  for (int i = 0; i < 6; ++i) {
    std::string text;
    GetPathOption(i, text);
    EXPECT_EQ(text, folder + paths[i]);
  }
  // The Get...Path helpers add a trailing slash that the stored path options lack.
  EXPECT_EQ(GetSystemPath(), folder + "data/system/");
  EXPECT_EQ(GetSystemPathByIndex(), folder + "data/system/");
  EXPECT_EQ(GetProjectPath(), folder + "data/projects/");
  EXPECT_EQ(GetDatabasePath(), folder + "data/database/");

  TSerialPortSettings serial;
  GetSerialPortSettings(serial);
  EXPECT_EQ(serial.Source, 1);
  EXPECT_EQ(serial.Target, 0);
  EXPECT_EQ(serial.MaxTimeout, 100);
  EXPECT_EQ(serial.MinPause, 5);
  EXPECT_EQ(serial.MaxRepeat, 3);
  EXPECT_EQ(GetComPortIndex(), 1);
  EXPECT_EQ(GetBusBaudrate(), 19200);

  // The display texts are German defaults; zurück is compared through Ansi because the options
  // hold it in that code page.
  std::string on, off, forward, back;
  GetDisplayOnOffTexts(on, off);
  GetDisplayNavTexts(forward, back);
  EXPECT_EQ(on, "Ein");
  EXPECT_EQ(off, "Aus");
  EXPECT_EQ(forward, "weiter");
  EXPECT_EQ(back, Ansi("zurück"));
  EXPECT_EQ(GetRecentFilesMax(), 4);

  TZYNOptionen& o = GOptionFile->Optionen();
  EXPECT_EQ(o.ConfigFile, "Konfiguration der ZYN Systemsoftware V2.x");
  const TFileMenuItem& fm = o.FileMenu->First();
  EXPECT_TRUE(fm.DeleteTarget);
  EXPECT_TRUE(fm.ShowAsSubmenu);
  EXPECT_FALSE(fm.ShowFolder);
  const TDisplayItem& d = o.Display->First();
  EXPECT_TRUE(d.RasterOn);
  EXPECT_EQ(d.DispColor, 0);
  EXPECT_EQ(d.DispKontrast, 0);
  const TInternetItem& net = o.Internet->First();
  EXPECT_FALSE(net.WWWAddress.empty());
  EXPECT_FALSE(net.FTPAddress.empty());
  EXPECT_TRUE(net.UseProxy);
  EXPECT_EQ(net.WWWProxy, "");
  EXPECT_EQ(net.FTPProxy, "");
  EXPECT_EQ(net.FTPPort, 21);
  EXPECT_EQ(net.MailServer, "");
  EXPECT_EQ(net.SupportAddress, "support@zyn-systemsoftware.de");
  EXPECT_EQ(o.Update->First().Status, "keine Updates installiert!");
  EXPECT_FALSE(o.VisuDesign->First().HasMonitorPanel);
  EXPECT_FALSE(o.VisuDesign->First().HasOutlookBar);
  EXPECT_EQ(o.STMCompiler->First().EE2Start, 0x4000);
  EXPECT_EQ(o.STMCompiler->First().EE2Ende, 0xB7FF);
  EXPECT_EQ(o.STMCompiler->First().MaxPacketSize, 16);
  EXPECT_EQ(o.BasisDaten->Count(), 1);
  EXPECT_EQ(o.Frames->Count(), 0);

  // The raw text pins the layout. The generator comment starts at byte 44 and ends in CRLF, keys
  // are indented by two spaces, and an empty group is written as opening tag, blank line, closing
  // tag. Any change to the writer's spacing, or to the text before the comment, fails here.
  const std::string text = test::ReadWholeFile(file);
  EXPECT_EQ(text.find("<!-- Erzeugt mit ZYN- Systemsoftware V2.0 -->\r\n"), 44u);
  EXPECT_NE(text.find("\r\n  <PorWaitTime>250</PorWaitTime>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  <FirstRun>True</FirstRun>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  <Frames>\r\n\r\n  </Frames>\r\n"), std::string::npos);
}

TEST_F(Options, SecondRunRewritesTheFileByteForByte) {
  Start();
  // Loading the file written on the first run and saving it again must give the same bytes, so a
  // load neither loses nor adds anything.
  const std::string first = test::ReadWholeFile(file);
  Start();
  GOptionFile->SaveToFile(file);
  EXPECT_EQ(test::ReadWholeFile(file), first);
}

TEST_F(Options, UserValuesAndFramesSurviveARestart) {
  Start();
  SetBoolOption(boConfigAssist, true);
  SetIntOption(ioMainFormWidth, 1024);
  SetFrameOption("FrMerker", 1, true);
  SetFrameTreeWidth("FrMerker", 260);
  // The company name has umlauts plus ampersand and angle brackets, which the writer must escape
  // for xmllint to accept the file and for the value to come back unchanged.
  GOptionFile->Optionen().BasisDaten->First().Firma1 = Ansi("Müller & Söhne <Elektro>");
  GOptionFile->SaveToFile(file);
  const std::string saved = test::ReadWholeFile(file);
  EXPECT_TRUE(test::XmllintAccepts(file));

  Start();
  EXPECT_TRUE(GetBoolOption(boConfigAssist));
  EXPECT_EQ(GetIntOption(ioMainFormWidth), 1024);
  EXPECT_TRUE(GetFrameOption("FrMerker", 1));
  EXPECT_EQ(GetFrameTreeWidth("FrMerker"), 260);
  EXPECT_EQ(GOptionFile->Optionen().BasisDaten->First().Firma1, Ansi("Müller & Söhne <Elektro>"));
  // A second save after the reload equals the first, so writing and reading the escaped text are
  // exact inverses.
  GOptionFile->SaveToFile(file);
  EXPECT_EQ(test::ReadWholeFile(file), saved);
}

TEST_F(Options, FirstRunFalseAppliesTheDefaultsAgainButKeepsCompanyDataAndFrames) {
  Start();
  SetIntOption(ioPorWaitTime, 99);
  GOptionFile->Optionen().Update->First().Status = "neu";
  GOptionFile->Optionen().BasisDaten->First().Firma1 = "Firma";
  SetFrameTreeWidth("FrTransfer", 300);
  // Clearing the flag makes the next start apply the defaults again. Plain options such as
  // PorWaitTime, and the update status, are reset, while the company data and frame widths stay.
  GOptionFile->SetFirstRun(false);
  GOptionFile->SaveToFile(file);

  Start();
  EXPECT_TRUE(GOptionFile->FirstRun());
  EXPECT_EQ(GetIntOption(ioPorWaitTime), 250);
  EXPECT_EQ(GOptionFile->Optionen().Update->First().Status, "keine Updates installiert!");
  EXPECT_EQ(GOptionFile->Optionen().BasisDaten->First().Firma1, "Firma");
  EXPECT_EQ(GetFrameTreeWidth("FrTransfer"), 300);
}

TEST_F(Options, MissingKeysAndGroupsKeepFreshValues) {
  // The file names only two keys and omits every other group. With FirstRun True no defaults are
  // applied, so everything else keeps the value of a freshly built object, which may differ from
  // the first-run default: the COM port index is 0 here against 1 after defaults.
  test::WriteWholeFile(file,
                       "<ZYNOptionFile><ZYNOptionen><Optionen><OptionItem><FirstRun>True</FirstRun>"
                       "<MainFormLeft>12</MainFormLeft></OptionItem></Optionen></ZYNOptionen></ZYNOptionFile>");
  Start();
  EXPECT_EQ(GetIntOption(ioMainFormLeft), 12);
  EXPECT_EQ(GetIntOption(ioMainFormWidth), 0);  // a missing key keeps the fresh value
  EXPECT_FALSE(GetBoolOption(boShowHint));
  EXPECT_EQ(GOptionFile->Optionen().SerialPort->Count(), 1);  // a missing group keeps its item
  EXPECT_EQ(GetComPortIndex(), 0);
  EXPECT_EQ(GOptionFile->Optionen().ConfigFile, "Konfiguration der ZYN Systemsoftware V2.x");
  // A file written before the support address existed sends to the maker's address.
  EXPECT_EQ(GOptionFile->Optionen().Internet->First().SupportAddress, TInternetItem::DefaultSupportAddress());
}

TEST_F(Options, AChangedOrClearedSupportAddressSurvivesARestart) {
  // An empty address saved on purpose must come back empty rather than be replaced by the default
  // that a missing key receives.
  for (const std::string address : {"hilfe@elektro-mueller.de", ""}) {
    Start();
    GOptionFile->Optionen().Internet->First().SupportAddress = address;
    GOptionFile->SaveToFile(file);
    Start();
    EXPECT_EQ(GOptionFile->Optionen().Internet->First().SupportAddress, address);
  }
}

TEST_F(Options, FilesWithoutItemsOrWithEmptyGroupsStayUsable) {
  // Text that is not XML still yields one option item carrying the defaults, and the file is
  // rewritten.
  test::WriteWholeFile(file, "kein XML");
  Start();
  EXPECT_EQ(GOptionFile->Count(), 1);
  EXPECT_EQ(GetIntOption(ioPorWaitTime), 250);  // defaults applied and saved
  EXPECT_TRUE(std::filesystem::exists(file));

  // The groups are present but empty. Loading succeeds and the options group holds no item, so
  // reads give false, zero or empty text, yet a set followed by a get still returns the value.
  test::WriteWholeFile(file, "<ZYNOptionen><Optionen>  </Optionen><Path></Path></ZYNOptionen>");
  GOptionFile = std::make_unique<TZYNOptionFile>(dir.Path());
  ASSERT_TRUE(GOptionFile->LoadFromFile(file));
  EXPECT_EQ(GOptionFile->Optionen().Optionen->Count(), 0);
  EXPECT_TRUE(GOptionFile->FirstRun());  // no item in the group reads as true
  EXPECT_FALSE(GetBoolOption(boShowHint));
  EXPECT_EQ(GetSystemPath(), "");
  SetIntOption(ioLanguage, 2);
  EXPECT_EQ(GetIntOption(ioLanguage), 2);
}

TEST_F(Options, FrameSettings) {
  Start();
  EXPECT_FALSE(GetFrameOption("FrNeu", 0));
  EXPECT_EQ(GOptionFile->Optionen().Frames->Count(), 0);  // reading creates nothing
  // An unknown frame reports the default width 150.
  EXPECT_EQ(GetFrameTreeWidth("FrNeu"), 150);

  // A width of 120 is not kept and the read still gives 150, while 200 is kept; FrA and FrB are
  // the two frames counted below.
  SetFrameTreeWidth("FrA", 120);
  EXPECT_EQ(GetFrameTreeWidth("FrA"), 150);
  SetFrameTreeWidth("FrA", 200);
  EXPECT_EQ(GetFrameTreeWidth("FrA"), 200);
  SetFrameOption("FrB", 2, true);
  EXPECT_TRUE(GetFrameOption("FrB", 2));
  EXPECT_FALSE(GetFrameOption("FrB", 0));
  // Only the index that was set reads true; other indexes, including 3, read false.
  EXPECT_FALSE(GetFrameOption("FrB", 3));
  EXPECT_FALSE(GetFrameOption("frb", 2));  // names compare exactly
  EXPECT_EQ(GOptionFile->Optionen().Frames->Count(), 2);
}

TEST_F(Options, IndexTablesIgnoreUnknownIndexes) {
  Start();
  // Boolean indexes run from 0 to 16, integer indexes from 0 to 8 and path indexes from 0 to 5.
  // Outside those ranges a read gives false or 0 or leaves the text untouched, and a set is
  // ignored without throwing.
  EXPECT_FALSE(GetBoolOption(17));
  EXPECT_FALSE(GetBoolOption(-1));
  EXPECT_EQ(GetIntOption(9), 0);
  SetBoolOption(17, true);
  SetIntOption(-1, 5);
  std::string text = "bleibt";
  GetPathOption(6, text);
  EXPECT_EQ(text, "bleibt");

  // The item's setters by index write the named fields directly, so the index constants and the
  // fields must stay in step.
  TOptionItem& item = GOptionFile->Optionen().Optionen->First();
  item.SetBool(boEMDPOR, false);
  EXPECT_FALSE(item.EMDPOR);
  item.SetInt(ioRandomMax, 77);
  EXPECT_EQ(item.RandomMax, 77);
  TPathItem& path = GOptionFile->Optionen().Path->First();
  path.SetPath(poGfxPath, "g");
  EXPECT_EQ(path.GfxPath, "g");
  // Path index 6 is out of range: SetPath ignores it and GetPath gives empty text.
  path.SetPath(6, "x");
  EXPECT_EQ(path.GetPath(6), "");
}

TEST_F(Options, MailSettings) {
  Start();
  GOptionFile->Optionen().BasisDaten->First().email = "info@example.org";
  GOptionFile->Optionen().Internet->First().MailServer = "smtp.example.org";
  std::string text = "x";
  // Index 0 reads the company e-mail; indexes 1 and 2 both read the mail server.
  GetMailSetting(0, text);
  EXPECT_EQ(text, "info@example.org");
  GetMailSetting(1, text);
  EXPECT_EQ(text, "smtp.example.org");
  GetMailSetting(2, text);
  EXPECT_EQ(text, "smtp.example.org");
}

TEST_F(Options, AccessorsWithoutOptionsReadNothing) {
  // SetUp leaves GOptionFile empty, so reads return neutral values (false, 0, empty, width 150)
  // and the two sets must return normally.
  EXPECT_FALSE(GetBoolOption(boShowHint));
  EXPECT_EQ(GetIntOption(ioPorWaitTime), 0);
  EXPECT_EQ(GetSystemPath(), "");
  EXPECT_EQ(GetFrameTreeWidth("FrA"), 150);
  SetFrameOption("FrA", 0, true);
  SetBoolOption(boShowHint, true);
}

TEST_F(Options, DefaultTextsPassThroughTheTranslation) {
  // Creating the table file also installs GLanguageFile, as checked below. Start must come after
  // it so that the defaults are translated as they are set.
  const test::TLanguageTable table(dir.File("LANGUAGE.TXML"),
                                   {{"Ein", "On"},
                                    {Ansi("zurück"), "back"},
                                    {"keine Updates installiert!", "no updates installed!"},
                                    {"Erzeugt mit ZYN- Systemsoftware V2.0", "Made with ZYN system software V2.0"}});
  ASSERT_NE(GLanguageFile, nullptr);

  Start();
  std::string on, off, forward, back;
  GetDisplayOnOffTexts(on, off);
  GetDisplayNavTexts(forward, back);
  EXPECT_EQ(on, "On");
  // Aus has no entry in the table and stays as it is.
  EXPECT_EQ(off, "Aus");
  EXPECT_EQ(back, "back");
  EXPECT_EQ(GOptionFile->Optionen().Update->First().Status, "no updates installed!");
  // The generator comment written into the file is translated too.
  EXPECT_EQ(GOptionFile->Comment(), "Made with ZYN system software V2.0");
}

TEST_F(Options, SaveFailureIsReportedWithTheDefaultsKept) {
  // ApplyFirstRun sets the defaults in memory before saving, so after the failed save 250 is still
  // readable.
  GOptionFile = std::make_unique<TZYNOptionFile>(dir.Path());
  EXPECT_THROW(GOptionFile->ApplyFirstRun("/nonexistent/zyn/zyn.xml"), EWriteError);
  EXPECT_EQ(GetIntOption(ioPorWaitTime), 250);
}

// The programme never writes into its own folder, not even a writable one (an installation below
// the home, or one run as root): the options go to the user's configuration folder, the data to
// the user's data folder.
TEST(ProgramPaths, OptionsAndDataLieInTheUsersFoldersNeverBesideTheProgramme) {
  TempFolder dir;
  const std::string cfg = dir.File("cfg"), data = dir.File("share");
  const test::ScopedEnv config("XDG_CONFIG_HOME", cfg);
  const test::ScopedEnv share("XDG_DATA_HOME", data);
  EXPECT_EQ(UserConfigFolder(), cfg + "/ZYN Systemsoftware/");
  EXPECT_EQ(UserDataFolder(), data + "/ZYN Systemsoftware/");
  // The option file path does not depend on the programme's location, even for a folder that does
  // not exist.
  for (const std::string& program : {dir.File("zyn"), dir.File("zyn.bin"), std::string("/nonexistent/bin/zyn")})
    EXPECT_EQ(OptionFilePath(program), cfg + "/ZYN Systemsoftware/zyn.xml") << program;
  EXPECT_EQ(SystemDataFolder(), data + "/ZYN Systemsoftware/data/system/");
  // A dot in a folder name is not taken for an extension: only the last path part gets .xml.
  EXPECT_EQ(ChangeFileExt("/a.b/zyn", ".xml"), "/a.b/zyn.xml");
  EXPECT_EQ(ExtractFilePath("/a/b/zyn"), "/a/b/");
  // ForceDirectories creates every missing level of the nested path.
  EXPECT_TRUE(ForceDirectories(data + "/ZYN Systemsoftware/data/system/"));
  EXPECT_TRUE(std::filesystem::is_directory(data + "/ZYN Systemsoftware/data/system"));

  // Without the XDG variables: the folders below the home.
  const test::ScopedEnv home("HOME", dir.File("home"));
  // Set to empty, the XDG variables count as unset, and the folders fall back below HOME.
  const test::ScopedEnv noConfig("XDG_CONFIG_HOME", "");
  const test::ScopedEnv noData("XDG_DATA_HOME", "");
  EXPECT_EQ(UserConfigFolder(), dir.File("home") + "/.config/ZYN Systemsoftware/");
  EXPECT_EQ(UserDataFolder(), dir.File("home") + "/.local/share/ZYN Systemsoftware/");

  // The defaults of the path options name the user's data folder.
  TZYNOptionFile options;
  // SetDefaults reads the data folder when it runs, so the project path follows the HOME set
  // above.
  options.SetDefaults();
  EXPECT_EQ(options.Optionen().Path->First().ProjectPath, dir.File("home") + "/.local/share/ZYN Systemsoftware/data/projects");
}

}  // namespace
}  // namespace zyn
