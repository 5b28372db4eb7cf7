// The hint window of the toolbar buttons and the quick-customization window of a toolbar's mark on
// the demo form.

#include "BarDemoWindow.h"
#include "BarTestSupport.h"
#include "widgets/bars/BarCategories.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarQuickItems.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarHintsAndQuick : public ::testing::Test, public BarDemoWindow {
 protected:
  // Clicks the mark of the bar's window and opens "&Add or Remove Buttons"; its entries.
  TzbBarItemLinks* OpenAddRemove(TzbBar* bar) {
    TzbBarControl* window = WindowOf(bar);
    const TRect m = window->MarkRect(), w = window->WindowRect();
    Click(QPoint(w.Left + (m.Left + m.Right) / 2, w.Top + (m.Top + m.Bottom) / 2));
    TzbBarItemLinks* quick = window->QuickLinks();
    if (!quick || quick->Count() == 0) return nullptr;
    ClickControl(*quick->Items(quick->Count() - 1)->Control());
    return window->AddRemoveItem() ? &window->AddRemoveItem()->ItemLinks() : nullptr;
  }
};

// The hint lets clicks through to what lies below it; a hint that hid itself after its time gives
// the next button no early hint (the grace follows only a hint that moved elsewhere).
TEST_F(BarHintsAndQuick, AHintThatHidItselfAfterItsTimeLetsTheNextHintWaitForTheDelay) {
  struct TDelays {
    int Hide = TzbBarHintDelays::Hide, Recent = TzbBarHintDelays::RecentlyHidden;
    ~TDelays() { TzbBarHintDelays::Hide = Hide, TzbBarHintDelays::RecentlyHidden = Recent; }
  } saved;
  TzbBarHintDelays::Hide = 200;
  TzbBarHintDelays::RecentlyHidden = 60000;
  Move(CenterOf(*ControlIn(WindowOf(Toolbars[3]), "Inhalt1")));
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() != nullptr; }));
  EXPECT_TRUE(BarHintWindow()->windowFlags() & Qt::WindowTransparentForInput);
  EXPECT_TRUE(BarHintWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() == nullptr; }));
  Move(CenterOf(*ControlIn(WindowOf(Toolbars[0]), "Neu1")));
  EXPECT_EQ(BarHintWindow(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() != nullptr; }));
  EXPECT_EQ(BarHintText(), "Neu");
}

// A disabled toolbar button is highlighted under the mouse and shows its hint (the manager shows
// hints for disabled items by default); a click on it runs nothing.
TEST_F(BarHintsAndQuick, ADisabledButtonShowsItsHintButAClickRunsNothing) {
  ASSERT_TRUE(Manager->ShowHintForDisabledItems);
  Item("Inhalt1")->SetEnabled(false);
  TzbBarControl* window = WindowOf(Toolbars[3]);
  TzbBarItemControl* inhalt = ControlIn(window, "Inhalt1");
  ASSERT_NE(inhalt, nullptr);
  MoveToControl(*inhalt);
  EXPECT_EQ(window->SelectedControl(), inhalt);
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() != nullptr; }));
  EXPECT_EQ(BarHintText(), "Inhalt der Hilfe");
  ClickControl(*inhalt);
  EXPECT_TRUE(Events.empty());
}

// The hint window lives as long as there is a manager: the last one frees it; a later manager's
// hint makes a new one.
TEST(BarHintWindowLife, TheLastManagerFreesTheHintWindow) {
  test::EnsureApplication();
  ASSERT_EQ(TzbBarManagerList::Count(), 0);
  auto demo = std::make_unique<BarDemoWindow>();
  demo->Move(demo->CenterOf(*demo->ControlIn(demo->WindowOf(demo->Toolbars[3]), "Inhalt1")));
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() != nullptr; }));
  const QPointer<QWidget> hint = BarHintWindow();
  demo.reset();
  EXPECT_TRUE(hint.isNull());
  EXPECT_EQ(BarHintWindow(), nullptr);
  demo = std::make_unique<BarDemoWindow>();
  demo->Move(demo->CenterOf(*demo->ControlIn(demo->WindowOf(demo->Toolbars[0]), "Neu1")));
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() != nullptr; }));
  EXPECT_EQ(BarHintText(), "Neu");
}

// The entries of "&Add or Remove Buttons" show the pictures the toolbar's buttons take from the
// manager's image list.
TEST_F(BarHintsAndQuick, AddOrRemoveEntriesShowTheButtonsImageListPictures) {
  TzbBar* bar = AddImageBar();
  bar->ShowMark = true;
  QApplication::processEvents();
  ASSERT_TRUE(WindowOf(bar)->MarkExists());
  TzbBarItemLinks* entries = OpenAddRemove(bar);
  ASSERT_NE(entries, nullptr);
  ASSERT_NE(entries->BarControl(), nullptr);
  auto* menu = dynamic_cast<TCustomzbBarControl*>(entries->BarControl());
  ASSERT_NE(menu, nullptr);
  const QImage shown = menu->Buffer().convertToFormat(QImage::Format_ARGB32);
  int blue = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb p = shown.pixel(x, y);
      blue += qBlue(p) > qRed(p) + 80 && qBlue(p) > qGreen(p) + 40;
    }
  EXPECT_GE(blue, 100);  // the 12 x 12 blue square of "BildBlau" (the look may lighten it)
}

// The demo form's last toolbar has its mark: it opens the quick-customization window, whose
// "&Add or Remove Buttons" lists the bar's buttons; unticking one hides it on the bar.
TEST_F(BarHintsAndQuick, TheDemoFormsProgrammingBarOpensItsQuickCustomizationFromItsMark) {
  TzbBar* bar = Toolbars[4];
  ASSERT_TRUE(WindowOf(bar)->MarkExists());
  TzbBarItemLinks* entries = OpenAddRemove(bar);
  ASSERT_NE(entries, nullptr);
  ASSERT_GE(entries->Count(), bar->ItemLinks().Count());
  TzbBarItemLink* first = bar->ItemLinks().Items(0);
  ASSERT_TRUE(first->Visible());
  ClickControl(*entries->Items(0)->Control());
  EXPECT_FALSE(first->Visible());
}

// An entry of "&Add or Remove Buttons" carries the hint of the toolbar button it stands for: its
// long part is the menu's status text while the entry is selected.
TEST_F(BarHintsAndQuick, AddOrRemoveEntriesCarryTheHintsOfTheirButtons) {
  TzbBar* bar = Toolbars[4];
  TzbBarItem* first = bar->ItemLinks().Items(0)->Item();
  first->SetHint("Kurz|Der lange Hinweis");
  TzbBarItemLinks* entries = OpenAddRemove(bar);
  ASSERT_NE(entries, nullptr);
  auto* menu = dynamic_cast<TCustomzbBarControl*>(entries->BarControl());
  ASSERT_NE(menu, nullptr);
  TzbBarItemControl* entry = entries->Items(0)->Control();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetHint(), "Kurz|Der lange Hinweis");
  EXPECT_FALSE(entry->ShowsHint());  // an entry of a menu: no hint window
  MoveToControl(*entry);
  ASSERT_EQ(menu->SelectedControl(), entry);
  EXPECT_EQ(menu->Hint, "Der lange Hinweis");
}

// The quick-customization window writes in the font of its toolbar: the bar's own font when it has
// one, else the manager's.
TEST_F(BarHintsAndQuick, TheQuickCustomizationWindowTakesTheFontOfItsToolbar) {
  TzbBar* bar = Toolbars[4];
  QFont own = bar->GetFont();
  own.setPointSize(own.pointSize() + 7);
  own.setItalic(true);
  for (bool useOwn : {true, false}) {
    SCOPED_TRACE(useOwn);
    if (useOwn)
      bar->SetFont(own);
    else
      bar->SetUseOwnFont(false);
    QApplication::processEvents();
    ASSERT_EQ(bar->UseOwnFont(), useOwn);
    TzbBarControl* window = WindowOf(bar);
    const TRect m = window->MarkRect(), w = window->WindowRect();
    Click(QPoint(w.Left + (m.Left + m.Right) / 2, w.Top + (m.Top + m.Bottom) / 2));
    TzbBarQuickControl* quick = TzbBarQuickControl::Current();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->Bar()->UseOwnFont(), useOwn);
    EXPECT_EQ(quick->GetFontHandle(), bar->GetFont());
    EXPECT_EQ(quick->GetFontHandle(), useOwn ? own : Manager->BarFont());
    window->CloseQuickControl();
    QApplication::processEvents();
    ASSERT_EQ(TzbBarQuickControl::Current(), nullptr);
  }
}

// A toolbar made after the form's loaded step was never defined by it: its mark offers no
// "&Reset Toolbar", and "&Customize..." begins the group.
TEST_F(BarHintsAndQuick, AToolbarMadeAfterTheLoadedStepOffersNoReset) {
  Manager->CanCustomize = true;
  ASSERT_TRUE(Manager->CanReset());
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Eigene");
  bar->SetRow(2);
  bar->SetDockingStyle(dsTop);
  for (const char* name : {"Neu1", "Inhalt1"}) test::AddLink(bar->ItemLinks(), Item(name));
  bar->ShowMark = true;
  bar->SetVisible(true);
  QApplication::processEvents();
  ASSERT_TRUE(WindowOf(bar)->MarkExists());
  TzbBarItemLinks* entries = OpenAddRemove(bar);
  ASSERT_NE(entries, nullptr);
  ASSERT_GT(entries->Count(), 0);
  for (int i = 0; i < entries->Count(); ++i) EXPECT_NE(entries->Items(i)->Item()->Caption(), "&Reset Toolbar");
  EXPECT_EQ(entries->Items(entries->Count() - 1)->Item()->Caption(), "&Customize...");
  EXPECT_TRUE(entries->Items(entries->Count() - 1)->StoredBeginGroup());
}

// The demo form's group "Speichern" switches its items together; switching it while the
// quick-customization window is open leaves that window standing.
TEST_F(BarHintsAndQuick, TheSavingGroupSwitchesItsItemsAndLeavesTheOpenQuickWindowStanding) {
  ASSERT_EQ(Manager->GetGroupCount(), 1);
  TzbBarGroup* saving = Manager->GetGroup(0);
  EXPECT_EQ(saving->Name(), "Speichern");
  EXPECT_FALSE(Item("Speichern1")->GetEnabled());
  TzbBarItemLinks* entries = OpenAddRemove(Toolbars[4]);
  ASSERT_NE(entries, nullptr);
  TzbBarQuickControl* quick = TzbBarQuickControl::Current();
  ASSERT_NE(quick, nullptr);
  saving->SetEnabled(true);
  QApplication::processEvents();
  EXPECT_TRUE(Item("Speichern1")->GetEnabled());
  EXPECT_EQ(TzbBarQuickControl::Current(), quick);
  EXPECT_EQ(&quick->AddRemoveItem()->ItemLinks(), entries);
  EXPECT_GT(entries->Count(), 0);
  EXPECT_NE(entries->Items(0)->Control(), nullptr);
}

// The quick-customization window and its open menu stay when a dock changes its size (a toolbar in
// a new row); an ordinary menu closes then.
TEST_F(BarHintsAndQuick, TheQuickCustomizationWindowStaysWhenADockChangesItsSize) {
  TzbBarItemLinks* entries = OpenAddRemove(Toolbars[4]);
  ASSERT_NE(entries, nullptr);
  TzbBarQuickControl* quick = TzbBarQuickControl::Current();
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(entries->BarControl(), nullptr);
  TzbDockControl* top = Screen->Dock(dsTop);
  const int before = top->Widget()->height();
  AddEditBar();
  ASSERT_GT(top->Widget()->height(), before);
  ASSERT_EQ(TzbBarQuickControl::Current(), quick);
  EXPECT_NE(entries->BarControl(), nullptr);  // its menu is still open
  quick->Owner().CloseQuickControl();
  QApplication::processEvents();

  ClickControl(*MenuBarEntry("Datei1"));
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  const int twoRows = top->Widget()->height();
  AddMoreFieldsBar();
  ASSERT_GT(top->Widget()->height(), twoRows);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
}

// A hint at the bottom of a monitor that is not the primary one: the point 20 pixels below the
// pointer lies on no monitor, and the hint takes the work area of the one nearest that point (it
// shows above the pointer on that monitor), not the primary monitor's. The test runs itself again
// on two screens side by side, the right one lower down.
TEST(BarHintTwoScreens, TheHintTakesTheWorkAreaOfTheMonitorNearestItsPoint) {
  test::EnsureApplication();
  if (!test::OnTwoScreens()) {
    const test::TTwoScreensRun run = test::RunSelfOnTwoScreens(
        QStringLiteral("BarHintTwoScreens.TheHintTakesTheWorkAreaOfTheMonitorNearestItsPoint"));
    ASSERT_TRUE(run.Finished) << run.Output;
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
    return;
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  const QRect right = screens[1]->availableGeometry();
  ASSERT_EQ(right, QRect(800, 300, 800, 600));
  BarDemoWindow demo;
  TzbBar* hilfe = demo.Toolbars[3];  // "Hilfe" with "Inhalt1" ("Inhalt")
  hilfe->FloatLeft = 1000;
  hilfe->FloatTop = 850;
  hilfe->SetDockingStyle(dsNone);
  QApplication::processEvents();
  TzbBarItemControl* inhalt = demo.ControlIn(demo.WindowOf(hilfe), "Inhalt1");
  ASSERT_NE(inhalt, nullptr);
  // The floating bar keeps on the work area: its button sits a little above the bottom edge.
  const QPoint at = demo.CenterOf(*inhalt);
  ASSERT_TRUE(right.contains(at));
  ASSERT_GT(at.y() + 20, right.bottom()) << "the hint's point lies below every monitor";
  demo.Move(at);
  ASSERT_TRUE(QTest::qWaitFor([] { return BarHintWindow() != nullptr && BarHintWindow()->isVisible(); }, 10000));
  EXPECT_EQ(BarHintText(), "Inhalt der Hilfe");
  const QRect hint = BarHintWindow()->geometry();
  EXPECT_TRUE(right.contains(hint)) << hint.x() << "," << hint.y() << " " << hint.width() << "x" << hint.height();
  EXPECT_EQ(hint.left(), at.x());
  EXPECT_EQ(hint.bottom() + 1, at.y());  // above the pointer: point.y - height - 20 = pointer.y - height
}

}  // namespace
}  // namespace zyn
