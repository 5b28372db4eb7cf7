// The demo form's bar windows follow their bar's and their manager's settings at once: a shown
// toolbar takes a mark, a look option or a caption the moment it is set, its items draw their
// pictures from the manager's image lists (disabled ones from the disabled list), the docks of the
// XP look draw the lines between their rows, a borderless bar along the bottom takes the status-bar
// look, and a popup menu puts the long hint of its hot entry into the status text.

#include "BarDemoWindow.h"
#include "BarTestSupport.h"
#include "platform/ThemeEngine.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarXPPainter.h"
#include "widgets/bars/SideBarImageList.h"

#include <QApplication>
#include <QStatusTipEvent>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarWindowWiring : public ::testing::Test, public BarDemoWindow {
 protected:
  QImage Picture(TzbBarControl* w) { return w->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The control's rectangle in the window's widget coordinates.
  QRect WidgetRectOf(TzbBarControl* w, const std::string& item) {
    TzbBarItemControl* c = ControlIn(w, item);
    if (!c) return {};
    const TRect r = ScreenRectOf(*c);
    return QRect(w->Widget()->mapFromGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
  }
  static int CountOf(const QImage& img, const QRect& r, QRgb colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (img.rect().contains(x, y) && img.pixel(x, y) == colour) ++n;
    return n;
  }
};

TEST_F(BarWindowWiring, AShownToolbarTakesItsMarkAtOnceAndGivesItBack) {
  TzbBarControl* w = WindowOf(Toolbars[0]);
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->MarkExists());
  const int before = w->Widget()->width();
  Toolbars[0]->ShowMark = true;  // no other call: the setter lays the window out
  EXPECT_TRUE(w->MarkExists());
  EXPECT_GT(w->Widget()->width(), before);
  EXPECT_FALSE(IsRectEmpty(Manager->PainterClass().GetQuickButtonRect(*w)));
  Toolbars[0]->ShowMark = false;
  EXPECT_EQ(w->Widget()->width(), before);
}

TEST_F(BarWindowWiring, TheLookOptionsOfAShownBarLayItOutAgain) {
  TzbBarControl* w = WindowOf(Toolbars[4]);  // the last of its row
  ASSERT_NE(w, nullptr);
  const int before = w->Widget()->width();
  Toolbars[4]->UseRestSpace = true;  // stretches over the rest of its row
  EXPECT_GT(w->Widget()->width(), before);
  Toolbars[4]->UseRestSpace = false;
  EXPECT_EQ(w->Widget()->width(), before);
  w = WindowOf(Toolbars[1]);
  // A colour of its own shows at the next paint, without any other call.
  (void)Picture(w);
  Toolbars[1]->Color = clRed;
  EXPECT_GT(CountOf(Picture(w), QRect(0, 0, w->Widget()->width(), w->Widget()->height()), qRgb(255, 0, 0)), 20);
  Toolbars[1]->Color = clDefault;
  EXPECT_EQ(CountOf(Picture(w), QRect(0, 0, w->Widget()->width(), w->Widget()->height()), qRgb(255, 0, 0)), 0);
}

TEST_F(BarWindowWiring, AFloatingToolbarShowsANewCaptionAtOnce) {
  Toolbars[1]->SetDockingStyle(dsNone);
  QApplication::processEvents();
  TzbBarControl* w = WindowOf(Toolbars[1]);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->IsFloating());
  const TRect c = w->FloatingCaptionRect();
  const QRect caption(c.Left, c.Top, c.Width() / 2, c.Height());
  const QImage before = Picture(w).copy(caption);
  EXPECT_EQ(w->Widget()->windowTitle().toStdString(), Toolbars[1]->Caption());
  Toolbars[1]->SetCaption("WWWWWWWW");
  const QImage after = Picture(w).copy(caption);
  EXPECT_NE(before, after);
  EXPECT_EQ(w->Widget()->windowTitle(), QStringLiteral("WWWWWWWW"));  // the window's title follows
  // The same caption again changes nothing.
  Toolbars[1]->SetCaption("WWWWWWWW");
  EXPECT_EQ(Picture(w).copy(caption), after);
}

TEST_F(BarWindowWiring, ItemsDrawTheManagersImagesAndDisabledOnesTheDisabledImages) {
  TzbBar* bar = AddImageBar();
  TzbBarControl* w = WindowOf(bar);
  ASSERT_NE(w, nullptr);
  QImage img = Picture(w);
  const QRect blue = WidgetRectOf(w, "BildBlau"), green = WidgetRectOf(w, "BildGruen"),
              none = WidgetRectOf(w, "BildOhne");
  ASSERT_FALSE(blue.isEmpty());
  ASSERT_FALSE(green.isEmpty());
  // The picture's middle in its own colour (the XP look lightens idle pictures a little).
  const QRgb mid = img.pixel(blue.center());
  EXPECT_GT(qBlue(mid), 150) << QColor(mid).name().toStdString();
  EXPECT_LT(qRed(mid), 120) << QColor(mid).name().toStdString();
  // The disabled button shows the grey square of the disabled list, not a tinted green one.
  const QRgb off = img.pixel(green.center());
  EXPECT_LT(std::abs(qRed(off) - qGreen(off)), 12) << QColor(off).name().toStdString();
  EXPECT_LT(std::abs(qGreen(off) - qBlue(off)), 12) << QColor(off).name().toStdString();
  // An index beyond the list: no picture, so the button shows its caption instead and is wider.
  EXPECT_GT(none.width(), blue.width());

  // Enabled again: the green picture. Without the disabled list a disabled button tints its picture.
  Item("BildGruen")->SetEnabled(true);
  img = Picture(w);
  const QRgb on = img.pixel(WidgetRectOf(w, "BildGruen").center());
  EXPECT_GT(qGreen(on), qRed(on) + 40) << QColor(on).name().toStdString();

  // A changed list repaints the items that draw from it.
  BarImages.Clear();
  BarImages.Add(QImage(16, 16, QImage::Format_ARGB32));  // index 0 only, fully transparent
  img = Picture(w);
  const QRgb gone = img.pixel(WidgetRectOf(w, "BildBlau").center());
  EXPECT_LT(qBlue(gone) - qRed(gone), 60) << QColor(gone).name().toStdString();
  // A list that goes is cleared from the manager.
  {
    auto temporary = std::make_unique<TzbSideBarImageList>(16, 16);
    Manager->SetHotImages(temporary.get());
    EXPECT_EQ(Manager->HotImages(), temporary.get());
  }
  EXPECT_EQ(Manager->HotImages(), nullptr);
}

TEST_F(BarWindowWiring, TheXPDockDrawsALineBetweenItsRowsOfToolbars) {
  if (!Manager->ThemesUsable()) GTEST_SKIP() << "no visual style";
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  TzbDockControl& dock = *Screen->Dock(dsTop);
  ASSERT_EQ(dock.RowCount(), 2);
  QApplication::processEvents();
  const QImage img = dock.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TRect row0 = dock.GetRowRect(0), row1 = dock.GetRowRect(1);
  // Row 0 of a top dock: no highlight line along its top, a shadow line along its bottom; the last
  // row a highlight line along its top and no shadow line. The lines run under the toolbars too,
  // wherever no button covers them: the far right end of the rows is free.
  const QRgb shadow = ToQColor(clBtnShadow).rgb(), highlight = ToQColor(clBtnHighlight).rgb();
  for (const int x : {3, img.width() / 3, img.width() - 3}) {
    SCOPED_TRACE(x);
    EXPECT_NE(img.pixel(x, row0.Top), highlight);
    EXPECT_EQ(img.pixel(x, row0.Bottom - 1), shadow);
    EXPECT_EQ(img.pixel(x, row1.Top), highlight);
    EXPECT_NE(img.pixel(x, row1.Bottom - 1), shadow);
  }
  // A row of borderless bars has neither line.
  for (TzbBar* bar : Toolbars) bar->BorderStyle = bbsNone;
  QApplication::processEvents();
  const QImage flat = dock.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TRect lower = dock.GetRowRect(1);
  EXPECT_NE(flat.pixel(flat.width() - 3, lower.Top), highlight);
}

TEST_F(BarWindowWiring, ABorderlessWholeRowBarAtTheBottomTakesTheStatusBarLook) {
  if (!Manager->ThemesUsable()) GTEST_SKIP() << "no visual style";
  TzbBar* bar = AddStatusBar();
  TzbBarControl* w = WindowOf(bar);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->InStatusBarLook());
  ASSERT_TRUE(bar->SizeGripVisible());
  const TzbBarItemControlPainter& p = Manager->PainterClass();
  const int top = p.GetStatusBarTopBorder();
  const QImage img = Picture(w);
  const QRgb brush = ToQColor(p.GetToolbarBrush(*w).Color).rgb();
  // The top strip in the bar's background.
  EXPECT_EQ(img.pixel(img.width() / 2, 0), brush);
  EXPECT_EQ(img.pixel(img.width() / 2, top - 1), brush);
  // The client area on the painter's status-bar background (sampled right of the caption).
  const TRect client = w->ClientRect();
  QImage status(client.Width(), client.Height(), QImage::Format_RGB32);
  status.fill(Qt::black);
  {
    TCanvas dc(&status);
    p.DrawStatusBarBackground(*w, dc, p.GetToolbarBrush(*w), client);
  }
  const TRect in = w->ClientInsets();
  for (const int y : {1, client.Height() / 2, client.Height() - 2})
    EXPECT_EQ(img.pixel(in.Left + client.Width() - 5, in.Top + y), status.pixel(client.Width() - 5, y)) << y;
  // The size grip strip at the right: the grip at its bottom, the bar's background above it.
  int gw = 0, gh = 0;
  p.GetSizeGripSize(*Manager, gw, gh);
  const int stripLeft = img.width() - in.Right;
  ASSERT_GT(in.Right, 0);
  if (img.height() - top > gh) EXPECT_EQ(img.pixel(stripLeft + 1, top), brush);
  std::set<QRgb> grip;
  for (int y = img.height() - gh; y < img.height(); ++y)
    for (int x = stripLeft; x < img.width(); ++x) grip.insert(img.pixel(x, y));
  EXPECT_GE(grip.size(), 2u);  // the gripper's dots on their ground
  // Under the Flat and Office11 looks a status bar stands on the button face like the main menu.
  for (const TzbBarManagerStyle look : {bmsFlat, bmsOffice11}) {
    Manager->SetStyle(look);
    EXPECT_EQ(Manager->PainterClass().GetToolbarBrush(*w).Color, clBtnFace) << look;
  }
}

TEST_F(BarWindowWiring, APopupMenuPutsTheLongHintOfTheHotEntryIntoTheStatusText) {
  struct TipCatcher : QObject {
    QStringList Tips;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::StatusTip) Tips << static_cast<QStatusTipEvent*>(e)->tip();
      return false;
    }
  } catcher;
  Form.installEventFilter(&catcher);
  TzbBarPopupMenu popup(&Form);
  auto* entry = Manager->CreateItem<TzbBarButton>();
  entry->SetCaption("Eintrag");
  entry->SetHint("Kurz|Der lange Hinweis");
  test::AddLink(popup.ItemLinks(), entry);
  popup.DroppedFromButton = true;  // returns at once; the menu stays open
  popup.Popup(Form.mapToGlobal(QPoint(200, 200)).x(), Form.mapToGlobal(QPoint(200, 200)).y());
  TzbBarSubMenuControl* menu = popup.GetMenuWindow();
  ASSERT_NE(menu, nullptr);
  // Dropped from a button: the window's hint only.
  menu->SelectItem(popup.ItemLinks().Items(0)->Control());
  EXPECT_EQ(menu->Hint, "Der lange Hinweis");
  EXPECT_TRUE(catcher.Tips.isEmpty());
  menu->Close();
  popup.DroppedFromButton = false;
  QTimer::singleShot(0, [&] {
    TzbBarSubMenuControl* open = popup.GetMenuWindow();
    ASSERT_NE(open, nullptr);
    open->SelectItem(popup.ItemLinks().Items(0)->Control());
    open->Close();
  });
  popup.Popup(Form.mapToGlobal(QPoint(200, 200)).x(), Form.mapToGlobal(QPoint(200, 200)).y());
  EXPECT_TRUE(catcher.Tips.contains(QStringLiteral("Der lange Hinweis"))) << catcher.Tips.join(",").toStdString();
  Form.removeEventFilter(&catcher);
}

TEST_F(BarWindowWiring, AShortCutReachesTheMenuOfASplitButtonOnAToolbar) {
  auto* split = Manager->CreateItem<TzbBarButton>();
  split->SetCaption("Teilen");
  split->SetButtonStyle(bsDropDown);
  auto popup = std::make_unique<TzbBarPopupMenu>(&Form);
  popup->SetBarManager(Manager.get());
  TzbBarItemLinks& menu = popup->ItemLinks();
  auto* inner = Manager->CreateItem<TzbBarButton>();
  inner->SetCaption("Innen");
  inner->SetShortCut(scCtrl | 'K');
  int clicks = 0;
  inner->OnClick = [&clicks](TzbBarItem&) { ++clicks; };
  test::AddLink(menu, inner);
  split->SetDropDownMenu(popup.get());
  test::AddLink(Toolbars[0]->ItemLinks(), split);
  EXPECT_TRUE(Toolbars[0]->ItemLinks().IsShortCut(scCtrl | 'K'));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Toolbars[0]->ItemLinks().IsShortCut(scCtrl | 'J'));
  split->SetButtonStyle(bsDefault);  // no longer a split button: its menu is not searched
  EXPECT_FALSE(Toolbars[0]->ItemLinks().IsShortCut(scCtrl | 'K'));
  EXPECT_EQ(clicks, 1);
  split->SetDropDownMenu(nullptr);
}

TEST_F(BarWindowWiring, AnOpenMenuFollowsThePersonalizationOfTheBarItWasOpenedFrom) {
  Manager->MenusShowRecentItemsFirst = true;
  TzbBarItemLinks& links = SubItemLinksOf(*Item("Bearbeiten1"))[0];
  ASSERT_TRUE(links.UseRecentItems);
  MainMenu->SetUseRecentItems(false);
  Key(Qt::Key_K, Qt::AltModifier);
  ASSERT_NE(MenuOf("Bearbeiten1"), nullptr);
  EXPECT_FALSE(links.RecentItemsActive());  // the menu bar's answer
  MainMenu->SetUseRecentItems(true);
  EXPECT_TRUE(links.RecentItemsActive());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

TEST_F(BarWindowWiring, TheEdgeDocksTakeTheManagersDockColourAndSunkenBorderAtOnce) {
  Manager->SetStyle(bmsStandard);  // a dock background in the dock's colour
  QApplication::processEvents();
  TzbDockControl& dock = *Screen->Dock(dsTop);
  auto freeEnd = [&] {
    const QImage img = dock.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return img.pixel(img.width() - 3, dock.GetRowRect(1).Top + 3);
  };
  Manager->SetDockColor(clRed);
  EXPECT_FALSE(Manager->AutoDockColor);
  EXPECT_EQ(dock.Color(), clRed);
  EXPECT_EQ(freeEnd(), qRgb(255, 0, 0));
  Manager->AutoDockColor = true;  // back to the form's colour
  EXPECT_EQ(freeEnd(), ToQColor(clBtnFace).rgb());
  const int height = dock.Widget()->height();
  Manager->SunkenBorder = true;
  EXPECT_EQ(dock.Widget()->height(), height + 2);
  Manager->SunkenBorder = false;
  EXPECT_EQ(dock.Widget()->height(), height);
}

TEST_F(BarWindowWiring, ABarsBackgroundPictureIsTiledBehindItsItems) {
  TzbBarControl* w = WindowOf(Toolbars[1]);
  ASSERT_NE(w, nullptr);
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(qRgb(0, 200, 0));
  Toolbars[1]->SetBackgroundBitmap(tile);
  const QImage img = Picture(w);
  EXPECT_GT(CountOf(img, QRect(0, 0, img.width(), img.height()), qRgb(0, 200, 0)), 40);
  Toolbars[1]->SetBackgroundBitmap(QImage());
  const QImage plain = Picture(w);
  EXPECT_EQ(CountOf(plain, QRect(0, 0, plain.width(), plain.height()), qRgb(0, 200, 0)), 0);
}

TEST_F(BarWindowWiring, APopupMenuDrawsWithItsOwnFontAndBackgroundPicture) {
  TzbBarPopupMenu popup(&Form);
  auto* entry = Manager->CreateItem<TzbBarButton>();
  entry->SetCaption("Eintrag");
  test::AddLink(popup.ItemLinks(), entry);
  popup.DroppedFromButton = true;
  const QPoint at = Form.mapToGlobal(QPoint(200, 200));
  popup.Popup(at.x(), at.y());
  ASSERT_NE(popup.GetMenuWindow(), nullptr);
  const int plainHeight = popup.GetMenuWindow()->Widget()->height();
  popup.GetMenuWindow()->Close();
  QFont big = Manager->Font;
  big.setPixelSize(30);
  popup.SetFont(big);
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(qRgb(0, 200, 0));
  popup.BackgroundBitmap = tile;
  popup.Popup(at.x(), at.y());
  TzbBarSubMenuControl* menu = popup.GetMenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_GT(menu->Widget()->height(), plainHeight + 10);
  const QImage img = menu->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(CountOf(img, QRect(0, 0, img.width(), img.height()), qRgb(0, 200, 0)), 20);
  menu->Close();
}

TEST_F(BarWindowWiring, ASubItemsMenuHasTheSubItemsSideStrip) {
  auto& edit = static_cast<TzbBarSubItem&>(*Item("Bearbeiten1"));
  edit.SetBarSize(18);
  TRect painted;
  edit.OnPaintBar = [&painted](TzbBarItem&, TCanvas& canvas, const TRect& r) {
    painted = r;
    TzbBarItemControlPainter::FillWith(canvas, r, SolidBrush(clRed));
  };
  Key(Qt::Key_K, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->SideStripWidth(), 18);
  const QImage img = menu->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(painted.Width(), 18);
  const TPoint mid = menu->ClientToScreen(Point(painted.Left + 9, (painted.Top + painted.Bottom) / 2));
  EXPECT_EQ(img.pixel(menu->Widget()->mapFromGlobal(QPoint(mid.X, mid.Y))), qRgb(255, 0, 0));
  // The entries start right of the strip.
  const TzbBarItemLink* first = menu->ItemLinks().ShownLinks().front();
  EXPECT_GE(first->ItemRect.Left, painted.Right);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A popup menu without entries still has its side strip, painted by its OnPaintBar, and its
// background right of the strip.
TEST_F(BarWindowWiring, AnEmptyPopupMenuStillShowsItsSideStrip) {
  TzbBarPopupMenu popup(&Form);
  popup.SetBarSize(16);
  TRect painted;
  popup.OnPaintBar = [&painted](TzbBarPopupMenu&, TCanvas& canvas, const TRect& r) {
    painted = r;
    TzbBarItemControlPainter::FillWith(canvas, r, SolidBrush(clRed));
  };
  popup.DroppedFromButton = true;
  const QPoint at = Form.mapToGlobal(QPoint(200, 200));
  popup.Popup(at.x(), at.y());
  TzbBarSubMenuControl* menu = popup.GetMenuWindow();
  ASSERT_NE(menu, nullptr);
  const QImage img = menu->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(painted.Width(), 16);
  const TRect in = menu->ClientInsets();
  const int y = in.Top + (painted.Top + painted.Bottom) / 2;
  EXPECT_EQ(img.pixel(in.Left + painted.Left + 8, y), qRgb(255, 0, 0));
  EXPECT_NE(img.pixel(in.Left + painted.Right + 4, y), qRgb(255, 0, 0));  // the background beside it
  menu->Close();
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// While a menu of the main menu bar is open, a toolbar the menu does not cover takes no mouse:
// its buttons neither light up nor become the selected item, and the menu stays open. When the
// menu closes, the toolbar under the pointer shows its hot button again.
TEST_F(BarWindowWiring, AToolbarBesideAnOpenMenuIgnoresTheMouse) {
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  TzbBarControl* toolbar = WindowOf(Toolbars[4]);  // the last of the row, far right of the menu
  TzbBarItemControl* button = nullptr;
  for (TzbBarItemLink* link : toolbar->ItemLinks().ShownLinks())
    if (link->Control() && !IsRectEmpty(link->ItemRect) && link->Control()->CanSelect()) button = link->Control();
  ASSERT_NE(button, nullptr);
  TRect overlap;
  ASSERT_FALSE(IntersectRect(overlap, menu->WindowRect(), ScreenRectOf(*button)));
  MoveToControl(*button);
  EXPECT_EQ(toolbar->SelectedControl(), nullptr);
  EXPECT_EQ(MenuOf("Datei1"), menu);
  // Once the menu closes, the toolbar under the pointer lights the button up without a move.
  menu->HideAll();
  ASSERT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(toolbar->SelectedControl(), button);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Ctrl+Tab with a drop-down of the main menu bar open closes it and passes menu mode on to the
// next bar; Ctrl+Shift+Tab back to the bar before.
TEST_F(BarWindowWiring, CtrlTabFromAnOpenMenuSwitchesToTheNextBar) {
  ClickControl(*MenuBarEntry("Datei1"));
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  TzbBarControl* next = TzbBarControl::MenuModeBar();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, WindowOf(MainMenu));
  ASSERT_NE(next->SelectedControl(), nullptr);
  Key(Qt::Key_Escape);
}

// Only the XP painter gives open menus their shadow: the XP style drawn by the Enhanced painter
// (no visual themes) shows none.
TEST_F(BarWindowWiring, OnlyTheXPPainterGivesAnOpenMenuItsShadow) {
  Manager->SetStyle(bmsXP);
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  menu->WaitForAnimation();
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  EXPECT_TRUE(menu->IsShadowVisible());
  menu->HideAll();
  SetThemeEngine(nullptr);
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlEnhancedPainter");
  ClickControl(*MenuBarEntry("Datei1"));
  menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  menu->WaitForAnimation();
  const bool shadow = menu->IsShadowVisible();
  menu->HideAll();
  SetThemeEngine(std::make_unique<TBuiltInThemeEngine>());
  EXPECT_FALSE(shadow);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The main menu bar docked at the side shows captions only: an edit item on it is a plain button
// there, and an edit again once the bar lies across the top.
TEST_F(BarWindowWiring, AnEditOnAVerticalMainMenuBarIsAPlainButton) {
  AddEditBar();
  TzbBarItemLink* link = MainMenu->ItemLinks().Add();
  link->SetItem(Item("Suche"));
  QApplication::processEvents();
  auto isButton = [this]() {
    TzbBarItemControl* c = ControlIn(WindowOf(MainMenu), "Suche");
    return c && dynamic_cast<TzbBarButtonControl*>(c) != nullptr;
  };
  ASSERT_NE(ControlIn(WindowOf(MainMenu), "Suche"), nullptr);
  EXPECT_FALSE(isButton());
  MainMenu->SetDockingStyle(dsLeft);
  QApplication::processEvents();
  ASSERT_TRUE(WindowOf(MainMenu)->IsVertical());
  ASSERT_NE(ControlIn(WindowOf(MainMenu), "Suche"), nullptr);
  EXPECT_TRUE(isButton());
  MainMenu->SetDockingStyle(dsTop);
  QApplication::processEvents();
  EXPECT_FALSE(isButton());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// In a scrolled menu the entry right after the up arrow draws no separator, so it also leaves no
// empty band for one: it starts where the arrow ends.
TEST_F(BarWindowWiring, TheEntryRightAfterTheUpArrowStartsWhereTheArrowEnds) {
  TzbBarSubItem* lang = AddLongMenu();
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_NE(menu, nullptr);
  Key(Qt::Key_End);  // scrolls down to the last entry
  ASSERT_GT(menu->TopIndex(), 0);
  ASSERT_TRUE(menu->UpArrowShown());
  TzbBarItemLink* next = lang->ItemLinks().ShownLinks()[menu->TopIndex() + 1];
  next->SetBeginGroup(true);
  QApplication::processEvents();
  ASSERT_TRUE(menu->UpArrowShown());
  ASSERT_EQ(lang->ItemLinks().ShownLinks()[menu->TopIndex() + 1], next);
  EXPECT_EQ(next->ItemRect.Top, menu->UpArrowRect().Bottom);
  EXPECT_TRUE(IsRectEmpty(next->Control()->SeparatorRect));
  Key(Qt::Key_Escape);
}

}  // namespace
}  // namespace zyn
