// Stored bar layouts: the demo form keeps its layout in a plain ini file, the
// settings-store form keeps user glyphs, saving replaces only the layout's own keys, damaged
// layouts fall back to the form's own, and resets go back to the state the form was built with.

#include "widgets/bars/BarLayout.h"

#include "BarDemoWindow.h"
#include "BarTestSupport.h"
#include "platform/MessageDlg.h"
#include "tests/support/Files.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarDockControl.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sstream>

namespace zyn {
namespace {

using test::BarDemoWindow;
using test::TempFolder;

const std::string kPrefix = "BarDemoForm.zbBarManager1.";

std::vector<std::string> ItemNames(const TzbBarItemLinks& links) {
  std::vector<std::string> names;
  for (int i = 0; i < links.Count(); ++i) names.push_back(links.Items(i)->Item()->Name);
  return names;
}

// A stored bar's place in the top dock: its row, its start in the row and whether it is shown.
void StoreDockedPlace(TzbBarIniFile& ini, int bar, int row, int left, bool visible) {
  const std::string section = kPrefix + "Bar" + std::to_string(bar);
  ini.WriteString(section, "Row", std::to_string(row));
  ini.WriteString(section, "DockedLeft", std::to_string(left));
  ini.WriteString(section, "OneOnRow", "0");
  ini.WriteString(section, "Visible", visible ? "1" : "0");
}

class BarLayout : public ::testing::Test {
 protected:
  TempFolder folder{"barlayout"};
  std::string file = folder.File("layout.ini");
};

TEST_F(BarLayout, DemoFormGetsItsMovedAndHiddenToolbarsBack) {
  {
    BarDemoWindow demo(file);
    demo.Toolbars[3]->SetVisible(false);  // "Hilfe"
    TzbBar* vada = demo.Toolbars[2];
    vada->FloatLeft = 300;
    vada->FloatTop = 260;
    vada->SetDockingStyle(dsNone);
    demo.Toolbars[1]->SetRow(2);
    demo.Toolbars[1]->SetDockingStyle(dsBottom);
    demo.Toolbars[0]->ItemLinks().Items(1)->SetUserCaption("Laden");
  }
  TzbBarIniFile ini(file);
  EXPECT_EQ(ini.ReadString(kPrefix + "Main", "BarCount", ""), "6");
  EXPECT_EQ(ini.ReadString(kPrefix + "Bar4", "Visible", ""), "0");
  EXPECT_EQ(ini.ReadString(kPrefix + "Bar1.ItemLink1", "ItemName", ""), "ffnen1");

  BarDemoWindow again(file);
  EXPECT_TRUE(again.MainMenu->Visible());
  EXPECT_FALSE(again.Toolbars[3]->Visible());
  EXPECT_EQ(again.Toolbars[2]->DockingStyle(), dsNone);
  EXPECT_TRUE(again.Toolbars[2]->Visible());
  EXPECT_EQ(again.Toolbars[2]->FloatLeft, 300);
  ASSERT_NE(again.WindowOf(again.Toolbars[2]), nullptr);
  EXPECT_EQ(again.Toolbars[1]->DockingStyle(), dsBottom);
  EXPECT_EQ(again.Toolbars[0]->ItemLinks().Items(1)->RealCaption(), "Laden");
  EXPECT_EQ(again.Toolbars[0]->ItemLinks().Count(), 5);
}

// Two rows of three toolbars, stored in bar order and not row by row: each row comes back with
// its own bars in the order of their places, and no row is left empty.
TEST_F(BarLayout, RowsStoredOutOfBarOrderComeBackRowForRow) {
  { BarDemoWindow demo(file); }  // the form's own layout, five toolbars in row 1
  {
    TzbBarIniFile ini(file);
    ini.WriteString(kPrefix + "Main", "BarCount", "7");
    ini.WriteString(kPrefix + "Bar6", "Caption", "Neu");
    ini.WriteString(kPrefix + "Bar6", "DockedDockingStyle", "2");
    ini.WriteString(kPrefix + "Bar6", "DockingStyle", "2");
    ini.WriteString(kPrefix + "Bar6", "ItemLinkCount", "1");
    ini.WriteString(kPrefix + "Bar6.ItemLink0", "ItemName", "ffnen1");
    // bar (1 = "Dateimenü" .. 6 = "Neu"): row, left; the first bar stored sits in the last row.
    const struct {
      int bar, row, left;
    } places[] = {{1, 3, 0}, {2, 2, 200}, {3, 3, 300}, {4, 2, 0}, {5, 3, 150}, {6, 2, 400}};
    for (const auto& p : places) StoreDockedPlace(ini, p.bar, p.row, p.left, true);
    ini.SaveToFile(file);
  }
  BarDemoWindow demo(file);
  TzbDockControl* top = demo.Screen->Dock(dsTop);
  ASSERT_EQ(demo.Manager->Bars().Count(), 7);
  TzbBar* added = demo.Manager->Bars().Items(6);
  ASSERT_EQ(top->RowCount(), 3);  // the rows stored as 2 and 3 close up behind the menu
  auto row = [&](int r) {
    std::vector<std::string> captions;
    for (int i = 0; i < top->CountInRow(r); ++i) captions.push_back(top->WindowAt(r, i)->Bar()->Caption());
    return captions;
  };
  EXPECT_EQ(row(0), std::vector<std::string>{demo.MainMenu->Caption()});
  EXPECT_EQ(row(1), (std::vector<std::string>{demo.Toolbars[3]->Caption(), demo.Toolbars[1]->Caption(),
                                              added->Caption()}));
  EXPECT_EQ(row(2), (std::vector<std::string>{demo.Toolbars[0]->Caption(), demo.Toolbars[4]->Caption(),
                                              demo.Toolbars[2]->Caption()}));
  EXPECT_EQ(demo.Toolbars[1]->Row(), 1);
  EXPECT_EQ(demo.Toolbars[2]->Row(), 2);
}

// Two toolbars stored in one row with room between them: they come back at their stored places,
// the gap kept, and keep those places as their wished ones when the form is laid out again.
TEST_F(BarLayout, AStoredGapBetweenToolbarsComesBack) {
  { BarDemoWindow demo(file); }
  {
    TzbBarIniFile ini(file);
    for (int bar = 3; bar <= 5; ++bar) StoreDockedPlace(ini, bar, 1, 0, false);
    // "Dateimenü" and the toolbar after it, with room between them.
    StoreDockedPlace(ini, 1, 1, 40, true);
    StoreDockedPlace(ini, 2, 1, 330, true);
    ini.SaveToFile(file);
  }
  BarDemoWindow demo(file);
  TzbDockControl* top = demo.Screen->Dock(dsTop);
  ASSERT_EQ(top->RowCount(), 2);
  ASSERT_EQ(top->CountInRow(1), 2);
  EXPECT_EQ(top->WindowAt(1, 0)->Bar(), demo.Toolbars[0]);
  EXPECT_EQ(top->WindowAt(1, 0)->LayoutLeft, 40);
  EXPECT_EQ(top->WindowAt(1, 1)->LayoutLeft, 330);
  // A wider form lays the row out again from the wished places.
  demo.Form.resize(demo.Form.width() + 40, demo.Form.height());
  demo.Screen->LayoutForm();
  for (int i = 0; i < demo.Manager->GetDockControlCount(); ++i) demo.Manager->GetDockControl(i)->UpdateDock();
  EXPECT_EQ(top->WindowAt(1, 0)->LayoutLeft, 40);
  EXPECT_EQ(top->WindowAt(1, 1)->LayoutLeft, 330);
}

TEST_F(BarLayout, DamagedLayoutsFallBackToTheFormsOwn) {
  // A file that is no XML at all, then one whose values are out of every range.
  ASSERT_TRUE(test::WriteWholeFile(file, "<<< kaputt \x01\x02"));
  {
    BarDemoWindow demo(file);
    EXPECT_TRUE(demo.Toolbars[3]->Visible());
    EXPECT_EQ(demo.Toolbars[2]->DockingStyle(), dsTop);
    std::filesystem::remove(file);  // the form writes its layout when it goes
  }
  {
    TzbBarIniFile ini(file);
    ASSERT_EQ(ini.ReadString(kPrefix + "Main", "BarCount", ""), "6");
    ini.WriteString(kPrefix + "Main", "BarCount", "999999");
    ini.WriteString(kPrefix + "Bar1", "DockingStyle", "17");  // no side
    ini.WriteString(kPrefix + "Bar1", "Visible", "0");        // skipped after the bad value
    ini.WriteString(kPrefix + "Bar2", "Row", "123456");
    ini.WriteString(kPrefix + "Bar2", "DockedLeft", "-70000");
    ini.WriteString(kPrefix + "Bar3", "DockingStyle", "1");  // the form allows no left dock
    ini.WriteString(kPrefix + "Bar4", "ItemLinkCount", "2000000000");
    ini.WriteString(kPrefix + "Bar4.ItemLink0", "ItemName", "GibtEsNicht");
    ini.WriteString(kPrefix + "Bar4.ItemLink0", "UserWidth", "x");
    ini.SaveToFile(file);
  }
  BarDemoWindow demo(file);
  EXPECT_EQ(demo.Manager->Bars().Count(), 6);
  EXPECT_TRUE(demo.Toolbars[0]->Visible());
  EXPECT_EQ(demo.Toolbars[0]->DockingStyle(), dsTop);
  EXPECT_TRUE(demo.Toolbars[1]->Visible());
  EXPECT_LT(demo.Toolbars[1]->Row(), 6);  // the dock closes the gap of rows
  EXPECT_TRUE(demo.Toolbars[2]->Visible());
  EXPECT_EQ(demo.Toolbars[2]->DockingStyle(), dsTop);
  EXPECT_TRUE(ItemNames(demo.Toolbars[3]->ItemLinks()).empty());  // its only link named no item
}

// A toolbar that may only float keeps the top side as its docked style (its default, or the side
// it was docked to before): that side comes back as stored, and the bar its hidden state and
// floating place. A docked style that names no side at all is still a damaged value.
TEST_F(BarLayout, AFloatOnlyToolbarGetsItsHiddenStateAndFloatingPlaceBack) {
  BarDemoWindow demo(file);
  TzbBar* vada = demo.Toolbars[2];
  vada->FloatLeft = 300;
  vada->FloatTop = 260;
  vada->SetDockingStyle(dsNone);
  vada->NotDocking = DockingSet(dsLeft) | DockingSet(dsTop) | DockingSet(dsRight) | DockingSet(dsBottom);
  vada->SetVisible(false);
  ASSERT_TRUE(demo.Manager->SaveToIniFile(file));
  ASSERT_EQ(TzbBarIniFile(file).ReadString(kPrefix + "Bar3", "DockedDockingStyle", ""), "2");

  vada->FloatLeft = 20;
  vada->FloatTop = 30;
  vada->SetVisible(true);
  demo.Manager->LoadFromIniFile(file);
  EXPECT_FALSE(vada->Visible());
  EXPECT_EQ(vada->DockingStyle(), dsNone);
  EXPECT_EQ(vada->DockedDockingStyle(), dsTop);
  EXPECT_EQ(vada->FloatLeft, 300);
  EXPECT_EQ(vada->FloatTop, 260);

  {
    TzbBarIniFile ini(file);
    ini.WriteString(kPrefix + "Bar3", "DockedDockingStyle", "5");
    ini.SaveToFile(file);
  }
  vada->FloatLeft = 20;
  demo.Manager->LoadFromIniFile(file);
  EXPECT_TRUE(vada->Visible());
  EXPECT_EQ(vada->FloatLeft, 20);  // skipped after the damaged value
}

// The demo form built with "Beenden" of its "&Projekt" menu and the main menu's "&Hilfe" not among
// the recently used links: after the user marked them as recently used, a reset of the main menu bar
// and the reset of the usage data each give them back the form's own marking, and the personalized
// menu hides "Beenden" again.
TEST_F(BarLayout, ResetsGiveTheLinksBackTheRecentUseTheFormGaveThem) {
  BarDemoWindow demo;
  TzbBarManager& m = *demo.Manager;
  m.MenusShowRecentItemsFirst = true;
  // A menu shown longer than the expand delay (a busy machine) would show all its entries.
  m.ShowFullMenusAfterDelay = false;
  const TzbBarItemLinks& projekt = *SubItemLinksOf(*demo.Item("Datei1"));
  const TzbBarItemLinks& menuBar = demo.MainMenu->ItemLinks();
  // The links are asked for each time: a reset builds them anew.
  auto beenden = [&] { return projekt.Items(projekt.Count() - 1); };
  auto hilfe = [&] { return menuBar.Items(menuBar.Count() - 1); };
  ASSERT_EQ(beenden()->Item()->Name, "Beenden1");
  ASSERT_EQ(hilfe()->Item()->Name, "Hilfe1");
  beenden()->SetMostRecentlyUsed(false);
  hilfe()->SetMostRecentlyUsed(false);
  m.Loaded();  // the form's Loaded step takes the links as built
  auto beendenShown = [&] {
    TCustomzbBarControl::MenusExpanded() = false;
    demo.ClickControl(*demo.MenuBarEntry("Datei1"));
    TzbBarSubMenuControl* menu = demo.MenuOf("Datei1");
    EXPECT_NE(menu, nullptr);
    const bool shown = menu && demo.ControlIn(menu, "Beenden1");
    demo.Key(Qt::Key_Escape);
    demo.Key(Qt::Key_Escape);
    return shown;
  };
  auto markUsed = [&] {
    beenden()->SetMostRecentlyUsed(true);
    hilfe()->SetMostRecentlyUsed(true);
    EXPECT_TRUE(beendenShown());
  };
  EXPECT_FALSE(beendenShown());

  markUsed();
  demo.MainMenu->Reset();
  EXPECT_FALSE(beenden()->MostRecentlyUsed());
  EXPECT_FALSE(hilfe()->MostRecentlyUsed());
  EXPECT_FALSE(beendenShown());

  markUsed();
  SetMessageDlgHook([](const QString&, const QString&, unsigned) { return IDYES; });
  m.ResetUsageData();
  SetMessageDlgHook({});
  EXPECT_FALSE(beenden()->MostRecentlyUsed());
  EXPECT_FALSE(hilfe()->MostRecentlyUsed());
  EXPECT_FALSE(beendenShown());
}

TEST_F(BarLayout, SavingReplacesOnlyTheLayoutsOwnSections) {
  {
    TzbBarIniFile ini(file);
    ini.WriteString("Optionen", "Sprache", "DE");
    ini.WriteString("OtherForm.zbBarManager1.Main", "BarCount", "1");
    ini.WriteString(kPrefix + "Bar17", "Row", "0");  // from a layout with more bars
    ini.SaveToFile(file);
  }
  { BarDemoWindow demo(file); }
  {
    BarDemoWindow demo(file);  // saving twice leaves one layout
  }
  TzbBarIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Optionen", "Sprache", ""), "DE");
  EXPECT_TRUE(ini.SectionExists("OtherForm.zbBarManager1.Main"));
  EXPECT_FALSE(ini.SectionExists(kPrefix + "Bar17"));
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  EXPECT_EQ(std::count(sections.begin(), sections.end(), kPrefix + "Bar1"), 1);
}

// A form built by code, without windows: two toolbars and a sub-menu.
class BarLayoutModel : public ::testing::Test, public test::BarsFixture {
 protected:
  BarLayoutModel() {
    form.setObjectName(QStringLiteral("Form1"));
    for (const char* name : {"A", "B", "C"}) {
      auto* b = manager->CreateItem<TzbBarButton>();
      b->Name = name;
      b->SetCaption(name);
    }
    sub = manager->CreateItem<TzbBarSubItem>();
    sub->Name = "Menu";
    for (const char* name : {"A", "C"}) sub->ItemLinks().Add()->SetItem(manager->GetItemByName(name));
    for (int n = 0; n < 2; ++n) {
      TzbBar* bar = manager->Bars().Add();
      bar->SetCaption(n == 0 ? "Eins" : "Zwei");
      bar->SetRow(n);
      bar->SetDockingStyle(dsTop);
      for (const char* name : {"A", "B"}) bar->ItemLinks().Add()->SetItem(manager->GetItemByName(name));
      bar->SetVisible(true);
    }
    bar0()->ItemLinks().Add()->SetItem(sub);
    manager->Loaded();
  }
  TzbBar* bar0() { return manager->Bars().Items(0); }
  TzbBarSubItem* sub = nullptr;
  TempFolder folder{"barlayout"};
};

TEST_F(BarLayoutModel, UserGlyphSurvivesTheSettingsStoreButNotTheIniFile) {
  QImage glyph(16, 16, QImage::Format_RGB32);
  glyph.fill(Qt::red);
  TzbBarItemLink* link = bar0()->ItemLinks().Items(0);
  link->SetUserGlyph(glyph);
  link->SetUserCaption("Eigen");
  const std::string key = "Software\\ZORV\\Test\\Layout\\";
  const std::string ini = folder.File("l.ini");
  manager->SaveToRegistry(key);
  ASSERT_TRUE(manager->SaveToIniFile(ini));

  for (bool registry : {true, false}) {
    SCOPED_TRACE(registry ? "settings store" : "ini file");
    link = bar0()->ItemLinks().Items(0);
    link->SetUserDefine(0);
    registry ? manager->LoadFromRegistry(key) : manager->LoadFromIniFile(ini);
    link = bar0()->ItemLinks().Items(0);
    EXPECT_EQ(link->RealCaption(), "Eigen");
    EXPECT_EQ(!link->UserGlyph().isNull(), registry);
    if (registry) {
      EXPECT_EQ(link->UserGlyph().pixelColor(3, 3), QColor(Qt::red));
    }
  }
  QSettings("ZORV", "ZYN Systemsoftware").remove("Software");
}

TEST_F(BarLayoutModel, SettingsStoreKeepsForeignKeysBelowTheLayoutKey) {
  QSettings s("ZORV", "ZYN Systemsoftware");
  s.setValue("Software/ZORV/L/Fremd/Tief/Wert", 5);
  s.setValue("Software/ZORV/L/Bar9/ItemLinkCount", 1);
  s.sync();
  manager->SaveToRegistry("\\Software\\ZORV\\L");
  manager->SaveToRegistry("Software/ZORV/L");
  s.sync();
  EXPECT_EQ(s.value("Software/ZORV/L/Fremd/Tief/Wert").toInt(), 5);
  EXPECT_FALSE(s.contains("Software/ZORV/L/Bar9/ItemLinkCount"));
  EXPECT_EQ(s.value("Software/ZORV/L/BarCount").toInt(), 2);
  s.remove("Software");
}

TEST_F(BarLayoutModel, MoreOrFewerStoredBarsAndVanishedItems) {
  const std::string ini = folder.File("l.ini");
  {
    TzbBarIniFile f(ini);
    const std::string p = "Form1.zbBarManager1.";
    f.WriteString(p + "Main", "BarCount", "3");
    f.WriteString(p + "Bar0", "Row", "0");
    f.WriteString(p + "Bar0", "Visible", "1");
    f.WriteString(p + "Bar0", "ItemLinkCount", "3");
    f.WriteString(p + "Bar0.ItemLink0", "ItemName", "c");  // names match without regard to case
    f.WriteString(p + "Bar0.ItemLink1", "ItemName", "Geloescht");
    f.WriteString(p + "Bar0.ItemLink2", "ItemName", "Menu");
    f.WriteString(p + "Bar2", "Row", "4000");
    f.WriteString(p + "Bar2", "DockedLeft", "-5");
    f.WriteString(p + "Bar2", "FloatClientWidth", "99999999");
    f.WriteString(p + "Bar2", "Caption", "Neu");
    f.WriteString(p + "Bar2", "Visible", "1");
    f.WriteString(p + "SubItem_Menu", "ItemLinkCount", "1");
    f.WriteString(p + "SubItem_Menu.ItemLink0", "ItemName", "B");
    f.SaveToFile(ini);
  }
  manager->LoadFromIniFile(ini);
  ASSERT_EQ(manager->Bars().Count(), 3);
  EXPECT_EQ(ItemNames(bar0()->ItemLinks()), (std::vector<std::string>{"C", "Menu"}));
  EXPECT_FALSE(manager->Bars().Items(1)->Visible());  // not stored: hidden
  EXPECT_EQ(manager->Bars().Items(2)->Caption(), "Neu");
  EXPECT_EQ(manager->Bars().Items(2)->Row(), kMaxStoredRow);
  EXPECT_EQ(manager->Bars().Items(2)->DockedLeft(), 0);
  EXPECT_EQ(manager->Bars().Items(2)->FloatClientWidth, kMaxStoredCoordinate);
  EXPECT_EQ(ItemNames(sub->ItemLinks()), std::vector<std::string>{"B"});
}

TEST_F(BarLayoutModel, TwoFormsShareOneIniFile) {
  const std::string ini = folder.File("l.ini");
  QWidget other;
  other.setObjectName(QStringLiteral("Form2"));
  TzbBarManager second(&other);
  TzbBar* bar = second.Bars().Add();
  bar->SetCaption("Andere");
  second.Loaded();
  ASSERT_TRUE(manager->SaveToIniFile(ini));
  ASSERT_TRUE(second.SaveToIniFile(ini));
  bar->SetCaption("Geaendert");
  second.LoadFromIniFile(ini);
  EXPECT_EQ(bar->Caption(), "Andere");
  TzbBarIniFile f(ini);
  EXPECT_EQ(f.ReadString("Form1.zbBarManager1.Main", "BarCount", ""), "2");
  EXPECT_EQ(f.ReadString("Form2.zbBarManager1.Main", "BarCount", ""), "1");
}

TEST_F(BarLayoutModel, AnIniStreamStandsInForTheFile) {
  std::stringstream stream;
  manager->IniStream = &stream;
  ASSERT_TRUE(manager->SaveToIniFile(""));
  EXPECT_EQ(stream.str().rfind("[Form1.zbBarManager1.Main]\r\n", 0), 0u);  // the plain ini text
  bar0()->SetCaption("Anders");
  stream.seekg(0);
  manager->LoadFromIniFile("");
  EXPECT_EQ(bar0()->Caption(), "Eins");
  manager->IniStream = nullptr;
}

// A second, shorter layout saved into the same stream at the same place reads back as it was saved:
// nothing of the longer first one is left behind it.
TEST_F(BarLayoutModel, AShorterLayoutSavedOverALongerOneInTheStreamReadsBackAlone) {
  std::stringstream stream;
  manager->IniStream = &stream;
  bar0()->SetCaption(std::string(300, 'x'));
  for (const char* name : {"B", "A"}) sub->ItemLinks().Add()->SetItem(manager->GetItemByName(name));
  ASSERT_TRUE(manager->SaveToIniFile(""));
  bar0()->SetCaption("E");
  while (sub->ItemLinks().Count() > 1) sub->ItemLinks().Delete(sub->ItemLinks().Items(1));
  stream.seekg(0);
  stream.seekp(0);
  ASSERT_TRUE(manager->SaveToIniFile(""));
  std::stringstream alone;
  manager->IniStream = &alone;
  ASSERT_TRUE(manager->SaveToIniFile(""));
  TzbBarIniFile second, fresh;
  second.SetText(stream.str());
  fresh.SetText(alone.str());
  EXPECT_EQ(second.Text(), fresh.Text());

  manager->IniStream = &stream;
  bar0()->SetCaption("Anders");
  sub->ItemLinks().Add()->SetItem(manager->GetItemByName("C"));
  stream.seekg(0);
  manager->LoadFromIniFile("");
  EXPECT_EQ(bar0()->Caption(), "E");
  EXPECT_EQ(ItemNames(sub->ItemLinks()), (std::vector<std::string>{"A"}));
  manager->IniStream = nullptr;
}

TEST_F(BarLayoutModel, ResetBringsTheBuiltLinksBackAndAsksFirst) {
  TzbBarItemLinks& links = bar0()->ItemLinks();
  links.Delete(links.Items(0));
  links.Add()->SetItem(manager->GetItemByName("C"));
  sub->ItemLinks().Clear();
  bar0()->SetRow(5);
  int before = 0, after = 0;
  manager->OnBarBeforeReset = [&](TzbBarManager&, TzbBar&) { ++before; };
  manager->OnBarAfterReset = [&](TzbBarManager&, TzbBar&) { ++after; };

  unsigned asked = 0;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned type) {
    asked = type;
    EXPECT_TRUE(text.contains("'Eins' toolbar"));
    return IDCANCEL;
  });
  bar0()->ResetWithConfirmation();
  EXPECT_EQ(asked & 0xF, MB_OKCANCEL);
  EXPECT_EQ(before, 0);
  SetMessageDlgHook([](const QString&, const QString&, unsigned) { return IDOK; });
  bar0()->ResetWithConfirmation();
  SetMessageDlgHook({});
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(ItemNames(links), (std::vector<std::string>{"A", "B", "Menu"}));
  EXPECT_EQ(ItemNames(sub->ItemLinks()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(bar0()->Row(), 5);  // only the links without a full reset

  manager->UseFullReset = true;
  bar0()->Reset();
  EXPECT_EQ(bar0()->Row(), 0);
  EXPECT_TRUE(bar0()->Visible());

  // Without AllowReset the manager cannot reset, and a reset leaves the bar as it is.
  manager->AllowReset = false;
  EXPECT_FALSE(manager->CanReset());
  links.Add()->SetItem(manager->GetItemByName("C"));
  bar0()->Reset();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(ItemNames(links), (std::vector<std::string>{"A", "B", "Menu", "C"}));
  manager->AllowReset = true;
  EXPECT_TRUE(manager->CanReset());
}

TEST_F(BarLayoutModel, AFullResetBringsBackEveryPropertyTheFormGaveTheBar) {
  QFont font = bar0()->Font();
  font.setPointSize(font.pointSize() + 7);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  auto change = [&] {
    bar0()->SetAllowClose(false);
    bar0()->AllowCustomizing = false;
    bar0()->AllowQuickCustomizing = false;
    bar0()->BorderStyle = bbsNone;
    bar0()->Color = clRed;
    bar0()->Hidden = true;
    bar0()->NotDocking = DockingSet(dsLeft) | DockingSet(dsRight);
    bar0()->RotateWhenVertical = false;
    bar0()->ShowMark = false;
    bar0()->UseRestSpace = true;
    bar0()->SetMultiLine(true);
    bar0()->SetWholeRow(true);
    bar0()->AlphaBlendValue = 128;
    bar0()->SetFont(font);
    bar0()->SetBackgroundBitmap(picture);
  };
  change();
  bar0()->Reset();  // without a full reset only the links come back
  EXPECT_FALSE(bar0()->AllowClose);
  EXPECT_TRUE(bar0()->UseOwnFont());

  manager->UseFullReset = true;
  bar0()->Reset();
  EXPECT_TRUE(bar0()->AllowClose);
  EXPECT_TRUE(bar0()->AllowCustomizing);
  EXPECT_TRUE(bar0()->AllowQuickCustomizing);
  EXPECT_EQ(bar0()->BorderStyle, bbsSingle);
  EXPECT_EQ(bar0()->Color, clDefault);
  EXPECT_FALSE(bar0()->Hidden);
  EXPECT_EQ(bar0()->NotDocking, 0u);
  EXPECT_TRUE(bar0()->RotateWhenVertical);
  EXPECT_TRUE(bar0()->ShowMark);
  EXPECT_FALSE(bar0()->UseRestSpace);
  EXPECT_FALSE(bar0()->MultiLine());
  EXPECT_FALSE(bar0()->WholeRow());
  EXPECT_EQ(bar0()->AlphaBlendValue, 255);
  EXPECT_FALSE(bar0()->UseOwnFont());
  EXPECT_TRUE(bar0()->BackgroundBitmap().isNull());
  EXPECT_TRUE(bar0()->Visible());
  // The other bar keeps what it has.
  manager->Bars().Items(1)->SetAllowClose(false);
  bar0()->Reset();
  EXPECT_FALSE(manager->Bars().Items(1)->AllowClose);
}

TEST_F(BarLayoutModel, ResetUsageDataForgetsTheUseCounts) {
  manager->SetStyle(bmsXP);  // recent items in use
  TzbBarItemLinks& links = sub->ItemLinks();
  const int built = links.Items(1)->UseCount;
  links.Items(1)->UseLink(true);
  links.Items(1)->UseLink(true);
  ASSERT_GT(links.Items(1)->UseCount, built);
  SetMessageDlgHook([](const QString&, const QString&, unsigned) { return IDNO; });
  manager->ResetUsageData();
  EXPECT_GT(links.Items(1)->UseCount, built);
  SetMessageDlgHook([](const QString&, const QString&, unsigned) { return IDYES; });
  manager->ResetUsageData();
  SetMessageDlgHook({});
  EXPECT_EQ(links.Items(1)->UseCount, built);
  EXPECT_EQ(links.Items(0)->RecentIndex(), 0);

  // The question is answered by Enter in the real message box: No is its default button.
  links.Items(1)->UseLink(true);
  const int used = links.Items(1)->UseCount;
  QTimer enter;
  QObject::connect(&enter, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      QTest::keyClick(box, Qt::Key_Return);
      enter.stop();
    }
  });
  enter.start(10);
  manager->ResetUsageData();
  EXPECT_FALSE(enter.isActive());
  EXPECT_EQ(links.Items(1)->UseCount, used);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The plain ini form: "[section]", "key=value", "1"/"0" and decimal numbers; a file written by hand
// (other line ends, blanks around names, comments, another case) reads back.
TEST_F(BarLayoutModel, TheIniFileIsPlainTextThatReadsBack) {
  const std::string ini = folder.File("plain.ini");
  bar0()->SetCaption("Eins");
  ASSERT_TRUE(manager->SaveToIniFile(ini));
  const std::string text = test::ReadWholeFile(ini);
  EXPECT_NE(text.find("[Form1.zbBarManager1.Main]\r\nMenusShowRecentItemsFirst=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("LargeIcons=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Form1.zbBarManager1.Bar0]\r\nCaption=Eins\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\n[Form1.zbBarManager1.Bar0.ItemLink0]\r\nItemName="), std::string::npos);
  EXPECT_EQ(text.find("True"), std::string::npos);

  ASSERT_TRUE(test::WriteWholeFile(ini,
                                   "; by hand\n"
                                   "[form1.ZBBARMANAGER1.Main]\n"
                                   "BarCount=1\n"
                                   "\n"
                                   "[ Form1.zbBarManager1.Bar0 ]\n"
                                   "caption=Von Hand\n"
                                   "Row=0\n"
                                   "Visible=1\n"
                                   "ItemLinkCount=1\n"
                                   "[Form1.zbBarManager1.Bar0.ItemLink0]\n"
                                   "ItemName=b\n"));
  manager->LoadFromIniFile(ini);
  EXPECT_EQ(bar0()->Caption(), "Von Hand");
  EXPECT_EQ(ItemNames(bar0()->ItemLinks()), std::vector<std::string>{"B"});
  EXPECT_TRUE(bar0()->Visible());

  TzbBarIniFile file(ini);
  EXPECT_EQ(file.ReadString("Form1.zbBarManager1.Bar0", "ROW", ""), "0");
  std::vector<std::string> sections;
  file.ReadSections(sections);
  EXPECT_EQ(sections.size(), 3u);
}

// The stored layout is read inside the manager's Loaded step with the bars' loading flag still
// set, for a form read from its resource and for one built by code (the main window's): the
// layout's docking changes are no user's, so OnBarDockingStyleChange stays silent; the flag is
// cleared after it, and a later change is told.
TEST(BarLayoutLoaded, TheStoredLayoutIsReadWhileTheBarsStillLoad) {
  TempFolder folder{"barlayoutloaded"};
  const std::string ini = folder.File("l.ini");
  // (A manager that stores its layout saves it when it goes: the file is written anew each time.)
  const auto store = [&ini] {
    TzbBarIniFile f(ini);
    const std::string p = "Form1.zbBarManager1.";
    f.WriteString(p + "Main", "BarCount", "2");
    f.WriteString(p + "Bar0", "Row", "0");
    f.WriteString(p + "Bar0", "DockingStyle", std::to_string(dsTop));
    f.WriteString(p + "Bar0", "Visible", "1");
    f.WriteString(p + "Bar1", "Row", "0");
    f.WriteString(p + "Bar1", "DockingStyle", std::to_string(dsBottom));
    f.WriteString(p + "Bar1", "Visible", "1");
    f.SaveToFile(ini);
  };
  for (const bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "read from a form" : "built by code");
    store();
    test::BarsFixture fixture;
    fixture.form.setObjectName(QStringLiteral("Form1"));
    TzbBarManager& m = *fixture.manager;
    if (streamed) m.BeginLoading();
    for (const char* caption : {"Eins", "Zwei"}) {
      TzbBar* bar = m.Bars().Add();
      bar->SetCaption(caption);
      bar->SetDockingStyle(dsTop);
      bar->SetVisible(true);
    }
    m.StoreInIniFile = true;
    m.IniFileName = ini;
    int told = 0;
    bool toldWhileLoading = false;
    m.OnBarDockingStyleChange = [&](TzbBarManager& manager, TzbBar&) {
      ++told;
      toldWhileLoading = toldWhileLoading || manager.Bars().Loading;
    };
    m.Loaded();
    TzbBar* zwei = m.Bars().Items(1);
    EXPECT_EQ(zwei->DockingStyle(), dsBottom);
    EXPECT_TRUE(zwei->Visible());
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(m.Bars().Loading);
    zwei->SetDockingStyle(dsTop);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(toldWhileLoading);
  }
}

}  // namespace
}  // namespace zyn
