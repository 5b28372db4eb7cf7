#include "VisuTestUtil.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/XMLIniFile.h"
#include "visu/VisuProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zyn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

std::unique_ptr<TVisuPage> Page(const std::string& name) {
  TComponentRecord rec;
  rec.ClassName = "TVisuDesignFrame";
  rec.Name = name;
  rec.SetProperty("DisplayName", TFilerValue::String(name));
  rec.Children.push_back(test::Control("TVisuRectLED", "LED", {{"VisuData.Steuermodul", 0}, {"VisuData.Modul", 33}}));
  return std::make_unique<TVisuPage>(rec);
}

std::set<std::string> FilesBelow(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    out.insert(e.path().lexically_relative(dir).generic_string() + (e.is_directory() ? "/" : ""));
  }
  return out;
}

struct ExportFixture : ::testing::Test {
  test::TempFolder dir{"export"};
  test::TempFolder system{"export_sys"};
  TVisuProject project;

  ExportFixture() {
    project.AddPage(Page("Page1"));
    project.AddPage(Page("Page2"));
    project.DispatcherList.Add(
        std::make_unique<TXMLDispatcherObject>(TXMLDispatcherObject{0, 33, 1, 2, Ansi("Flur & Küche"), "x"}));
    project.UserData.AddDefaultUser();
  }
};

TEST_F(ExportFixture, FolderHoldsOptionsChannelsPagesAndUsers) {
  project.ConnectOnStart = true;
  project.FirstPage = "Page2";
  project.ExportRunTime(dir.Dir().string(), TVisuExportEnv{system.Dir().string(), nullptr});

  EXPECT_EQ(FilesBelow(dir.Dir()), (std::set<std::string>{"Pages/", "Pages/Page1.vpg", "Pages/Page2.vpg",
                                                          "VisuUserData.udf", "ZYNVisu.dol", "ZYNVisu.ini"}));
  EXPECT_TRUE(test::XmllintAccepts(dir.Dir() / "ZYNVisu.ini"));
  // The channel list keeps the run time's line-based layout with the names' Windows-1252 bytes,
  // which its declaration names; markup characters in a name are entities: an XML parser takes it.
  EXPECT_NE(test::ReadWholeFile(dir.Dir() / "ZYNVisu.dol").find(Ansi("<KanalName>Flur &amp; Küche</KanalName>")),
            std::string::npos);
  EXPECT_TRUE(test::XmllintAccepts(dir.Dir() / "ZYNVisu.dol"));

  TXMLIniFile ini((dir.Dir() / "ZYNVisu.ini").string());
  EXPECT_EQ(ini.ReadString("Options", "Port", "?"), "1");
  EXPECT_EQ(ini.ReadString("Options", "FirstPage", "?"), "Page2.vpg");
  EXPECT_EQ(ini.ReadString("System", "ConnectOnStart", "?"), "1");

  TXMLDispatcherObjectList channels;
  channels.ReadXML((dir.Dir() / "ZYNVisu.dol").string());
  ASSERT_EQ(channels.Count(), 1);
  EXPECT_EQ(channels.Item(0).KanalName, Ansi("FLUR & KüCHE"));
  {
    // With every name in plain ASCII, xmllint takes the file: "&" and "<" in a name do not break it.
    TXMLDispatcherObjectList ascii;
    auto entry = std::make_unique<TXMLDispatcherObject>();
    entry->KanalName = "Flur & <Treppe>";
    ascii.Add(std::move(entry));
    ascii.WriteXML((dir.Dir() / "ascii.dol").string());
    EXPECT_TRUE(test::XmllintAccepts(dir.Dir() / "ascii.dol"));
  }

  TUserDataList users;
  ASSERT_TRUE(users.LoadUsersFromFile((dir.Dir() / "VisuUserData.udf").string()));
  ASSERT_EQ(users.Count(), 1);
  EXPECT_NE(users.FindByName("Administrator"), nullptr);
  EXPECT_EQ(users.User(0).Ident, project.UserData.User(0).Ident);

  TVisuPage page;
  page.LoadFromFile((dir.Dir() / "Pages" / "Page2.vpg").string());
  EXPECT_EQ(page.Record(), project.GetPage(1)->Record());
  const Bytes vpg = test::FileBytes(dir.Dir() / "Pages" / "Page1.vpg");
  ASSERT_GT(vpg.size(), 30u);
  EXPECT_EQ(vpg[0], 0xFF);
  EXPECT_EQ(std::string(vpg.begin() + 3, vpg.begin() + 19), "TVISUDESIGNFRAME");
}

TEST_F(ExportFixture, SecondExportReplacesPagesAndKeepsOthersAndTheIniEntries) {
  project.ExportRunTime(dir.Dir().string());
  {
    TXMLIniFile ini((dir.Dir() / "ZYNVisu.ini").string());
    EXPECT_EQ(ini.ReadString("Options", "FirstPage", "?"), ".vpg");  // no start page
    EXPECT_EQ(ini.ReadString("System", "ConnectOnStart", "?"), "0");
    ini.WriteString("Options", "Eigener", "bleibt");
  }
  TVisuProject other;
  other.AddPage(Page("Page1"));
  other.GetPage(0)->Record().SetProperty("DisplayName", TFilerValue::String("neu"));
  other.FirstPage = "Page1.alt";
  other.ExportRunTime(dir.Dir().string());

  EXPECT_TRUE(fs::exists(dir.Dir() / "Pages" / "Page2.vpg"));
  TVisuPage page;
  page.LoadFromFile((dir.Dir() / "Pages" / "Page1.vpg").string());
  EXPECT_EQ(page.DisplayName(), "neu");
  TXMLIniFile ini((dir.Dir() / "ZYNVisu.ini").string());
  EXPECT_EQ(ini.ReadString("Options", "Eigener", "?"), "bleibt");
  EXPECT_EQ(ini.ReadString("Options", "FirstPage", "?"), "Page1.vpg");
}

// An export into a folder used before removes the files of the designer's pages deleted since,
// and only those: files of other names, other extensions, folders and links stay. It names what it
// removed.
TEST_F(ExportFixture, ASecondExportRemovesThePageFilesOfDeletedPagesOnly) {
  const std::string kept = "Page14122026_093000_0", deleted = "Page14122026_093000_1",
                    negative = "Page14122026_093000__7";
  TVisuProject p;
  for (const std::string& name : {kept, deleted, negative}) p.AddPage(Page(name));
  p.ExportRunTime(dir.Dir().string());
  const fs::path pages = dir.Dir() / "Pages";
  // The user's own files beside the pages.
  for (const char* own : {"Hilfe.vpg", "Page1.vpg", "Page14122026_093000_2.txt", "Page14122026_093000_3.vpg.bak",
                          "page14122026_093000_4.vpg", "Page14122026_093000_x.vpg"})
    TMemoryStream(Bytes{1}).SaveToFile((pages / own).string());
  fs::create_directory(pages / "Page14122026_093000_5.vpg");
  fs::create_symlink(dir.Dir() / "ZYNVisu.ini", pages / "Page14122026_093000_6.vpg");

  p.RemovePage(p.GetPage(2));
  p.RemovePage(p.GetPage(1));
  const TVisuExportResult result = p.ExportRunTime(dir.Dir().string());
  EXPECT_EQ(result.RemovedPageFiles, (std::vector<std::string>{deleted + ".vpg", negative + ".vpg"}));
  EXPECT_EQ(FilesBelow(pages), (std::set<std::string>{"Hilfe.vpg", "Page1.vpg", "Page14122026_093000_2.txt",
                                                      "Page14122026_093000_3.vpg.bak", "page14122026_093000_4.vpg",
                                                      "Page14122026_093000_x.vpg", "Page14122026_093000_5.vpg/",
                                                      "Page14122026_093000_6.vpg", kept + ".vpg"}));
  EXPECT_TRUE(fs::exists(dir.Dir() / "ZYNVisu.ini"));
  // Nothing more to remove the next time.
  EXPECT_TRUE(p.ExportRunTime(dir.Dir().string()).RemovedPageFiles.empty());
}

// The export names every navigation target that leads to no page of the project: a button's
// "Ziel", a frame's targets, a frame button's "Target", at any depth; an empty target and one that
// differs from a page's file only in letter case are none. A control is named by its caption, else
// its name, else its class.
TEST_F(ExportFixture, NavigationTargetsThatNameNoPageAreReported) {
  const auto text = [](const std::string& cls, const std::string& name, const std::string& prop,
                       const std::string& value) {
    TComponentRecord rec = test::Control(cls, name, {});
    rec.SetProperty(prop, TFilerValue::String(value));
    return rec;
  };
  TVisuPage* first = project.GetPage(0);
  first->Record().Children.push_back(text("TNavigationButton", "Weiter", "Ziel", "Page2.vpg"));
  first->Record().Children.push_back(text("TNavigationButton", "", "Ziel", "Page9.vpg"));
  first->Record().Children.back().SetProperty("Caption", TFilerValue::String("Alt"));
  first->Record().Children.push_back(text("TNavigationButton", "Leer", "Ziel", "  "));
  first->Record().Children.push_back(text("TSegmentControl", "Kellertuer", "Ziel", "PAGE1.VPG"));
  TComponentRecord menu = text("TVisuMenuFrame", "", "StartZiel", "Page3.vpg");
  menu.Children.push_back(text("TVNButton", "BtnHome", "Target", "Fehlt.vpg"));
  project.GetPage(1)->Record().Children.push_back(menu);

  const TVisuExportResult result = project.ExportRunTime(dir.Dir().string());
  ASSERT_EQ(result.DanglingTargets.size(), 3u);
  const auto is = [](const TVisuExportResult::TDanglingTarget& d, const char* page, const char* control,
                     const char* target) { return d.Page == page && d.Control == control && d.Target == target; };
  EXPECT_TRUE(is(result.DanglingTargets[0], "Page1", "Alt", "Page9.vpg"));
  EXPECT_TRUE(is(result.DanglingTargets[1], "Page2", "TVisuMenuFrame", "Page3.vpg"));
  EXPECT_TRUE(is(result.DanglingTargets[2], "Page2", "BtnHome", "Fehlt.vpg"));
  EXPECT_TRUE(result.RemovedPageFiles.empty());
}

// A run-time options file that cannot be read whole is not replaced by the few entries read from
// it: the export stops there, naming the file, and the file stays as it was.
TEST_F(ExportFixture, ADamagedOptionsFileIsReportedAndKeptAsItIs) {
  const std::string damaged = "<?xml version=\"1.0\"?>\n<TSectionCollection><TSectionCollectionItem>";
  TMemoryStream(Bytes(damaged.begin(), damaged.end())).SaveToFile((dir.Dir() / "ZYNVisu.ini").string());
  try {
    project.ExportRunTime(dir.Dir().string());
    ADD_FAILURE() << "the export went on over a damaged options file";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("ZYNVisu.ini"), std::string::npos) << e.what();
  }
  EXPECT_EQ(test::ReadWholeFile(dir.Dir() / "ZYNVisu.ini"), damaged);
  EXPECT_FALSE(fs::exists(dir.Dir() / "ZYNVisu.dol"));
}

TEST_F(ExportFixture, ProgramFilesAreCopiedWhenPresentUnderTranslatedNames) {
  const Bytes program{'M', 'Z', 0, 1, 2, 0xFF};
  TMemoryStream(program).SaveToFile((system.Dir() / "Visu.lfz").string());
  TMemoryStream(Bytes{'<', 'x', '/', '>'}).SaveToFile((system.Dir() / "VisuAdmin.txml").string());
  TVisuExportEnv env;
  env.SystemDataDir = system.Dir().string();
  env.Translate = [](const std::string& t) { return t == "ZYNVisu.exe" ? std::string("Visualisierung.exe") : t; };
  project.ExportRunTime(dir.Dir().string(), env);
  EXPECT_EQ(test::FileBytes(dir.Dir() / "Visualisierung.exe"), program);
  EXPECT_EQ(test::ReadWholeFile(dir.Dir() / "VisuAdmin.txml"), "<x/>");
  EXPECT_FALSE(fs::exists(dir.Dir() / "VisuAdmin.exe"));
  EXPECT_FALSE(fs::exists(dir.Dir() / "ZYNVisu.exe"));
}

TEST_F(ExportFixture, TheFirstFailureStopsTheExportAndIsReported) {
  // "Pages" is a file: the folder cannot be made; nothing after that step is written.
  TMemoryStream(Bytes{1}).SaveToFile((dir.Dir() / "Pages").string());
  EXPECT_THROW(project.ExportRunTime(dir.Dir().string()), EWriteError);
  EXPECT_TRUE(fs::exists(dir.Dir() / "ZYNVisu.ini"));
  EXPECT_FALSE(fs::exists(dir.Dir() / "ZYNVisu.dol"));
  EXPECT_FALSE(fs::exists(dir.Dir() / "VisuUserData.udf"));
}

TEST_F(ExportFixture, AFolderThatDoesNotExistIsAFailure) {
  EXPECT_THROW(project.ExportRunTime((dir.Dir() / "fehlt" / "auch").string()), EWriteError);
  EXPECT_FALSE(fs::exists(dir.Dir() / "fehlt"));
}

TEST_F(ExportFixture, PageNamesAndTranslatedNamesCannotLeaveTheFolder) {
  for (const char* bad : {"../evil", "a/b", "a\\b"}) {
    TVisuProject p;
    p.AddPage(Page(bad));
    EXPECT_THROW(p.ExportRunTime(dir.Dir().string()), EWriteError) << bad;
  }
  EXPECT_FALSE(fs::exists(dir.Dir().parent_path() / "evil.vpg"));
  TVisuExportEnv env;
  env.Translate = [](const std::string& t) { return t == "ZYNVisu.dol" ? std::string("../x.dol") : t; };
  EXPECT_THROW(project.ExportRunTime(dir.Dir().string(), env), EWriteError);
}

TEST_F(ExportFixture, AnUnwritableUserFileIsReported) {
  fs::create_directory(dir.Dir() / "VisuUserData.udf");  // a folder in the way
  EXPECT_THROW(project.ExportRunTime(dir.Dir().string()), EWriteError);
  EXPECT_TRUE(fs::exists(dir.Dir() / "Pages" / "Page2.vpg"));
}

}  // namespace
}  // namespace zyn
