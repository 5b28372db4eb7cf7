// Shadows and open menus as a real X server stacks and shows them: the test runs itself again
// under Xvfb (no window manager, no compositing manager) and reads the screen through the server.
// Skipped when Xvfb or xdotool are absent.

#include "BarDemoWindow.h"
#include "BarX11Support.h"
#include "platform/Colors.h"
#include "widgets/bars/BarShadow.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zyn {
namespace {

TEST(BarShadowX11, ShadowsAndMenusOnARealXServer) {
  if (test::InX11Child()) GTEST_SKIP() << "this is the run under Xvfb";
  test::RunChildTestsUnderXvfb(QStringLiteral("BarShadowX11Child*"), 3);
}

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The children of the root window in the server's stacking order, the lowest first.
std::vector<xcb_window_t> StackingOrder() {
  xcb_connection_t* c = Connection();
  std::vector<xcb_window_t> order;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return order;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  order.assign(children, children + xcb_query_tree_children_length(tree));
  std::free(tree);
  return order;
}

int StackIndex(const QWidget* w) {
  const std::vector<xcb_window_t> order = StackingOrder();
  const auto it = std::find(order.begin(), order.end(), static_cast<xcb_window_t>(w->windowHandle()->winId()));
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

QColor OnScreen(const QPoint& p) {
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage();
  return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

// The shown strip windows of a shadow: the application's top-level windows on the parts' bounds.
std::vector<QWidget*> StripWindows(const TzbBarShadow& shadow) {
  std::vector<QWidget*> strips;
  for (const TzbBarShadowPartInfo& part : shadow.Parts())
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->geometry() == ToQRect(part.Bounds))
        strips.push_back(w);
  return strips;
}

class BarShadowX11Child : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::InX11Child()) GTEST_SKIP() << "runs only under Xvfb, started by BarShadowX11";
    fDemo = std::make_unique<test::BarDemoWindow>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fDemo->Form));
    ASSERT_TRUE(test::ActivateForm(fDemo->Form));
  }
  test::BarDemoWindow& Demo() { return *fDemo; }
  // The "Hilfe" toolbar floating in the form once it shows with its shadow; nil when it does not.
  TzbBarControl* FloatHilfeWithItsShadow() {
    test::BarDemoWindow& demo = *fDemo;
    TzbBar* hilfe = demo.Toolbars[3];
    const QPoint at = demo.Client->mapToGlobal(QPoint(200, 120));
    hilfe->FloatLeft = at.x();
    hilfe->FloatTop = at.y();
    hilfe->SetDockingStyle(dsNone);
    if (!QTest::qWaitFor([&] { return demo.WindowOf(hilfe) && demo.WindowOf(hilfe)->Widget()->isVisible(); }))
      return nullptr;
    TzbBarControl* floating = demo.WindowOf(hilfe);
    return QTest::qWaitFor([&] { return floating->Shadow().Visible(); }) ? floating : nullptr;
  }
  // The stacking places of the shadow's strips, the lowest first.
  static std::vector<int> StripPlaces(const TzbBarShadow& shadow) {
    std::vector<int> places;
    for (QWidget* s : StripWindows(shadow)) places.push_back(StackIndex(s));
    std::sort(places.begin(), places.end());
    return places;
  }

 private:
  std::unique_ptr<test::BarDemoWindow> fDemo;
};

// A floating bar's shadow lies directly below the bar in the server's stacking order, so a window
// over the bar covers its shadow too, also when the strips are built anew.
TEST_F(BarShadowX11Child, AFloatingBarsShadowLiesDirectlyBelowItAndUnderTheWindowsAboveIt) {
  TzbBarControl* floating = FloatHilfeWithItsShadow();
  ASSERT_NE(floating, nullptr);
  ASSERT_EQ(StripWindows(floating->Shadow()).size(), 2u);
  ASSERT_TRUE(test::WaitForXEventsHandled());
  const int bar = StackIndex(floating->Widget());
  ASSERT_GE(bar, 0);
  EXPECT_EQ(StripPlaces(floating->Shadow()), (std::vector<int>{bar - 2, bar - 1}));

  // The strip right of the bar shows on the screen.
  const TRect w = floating->WindowRect();
  const QPoint right(w.Right + 1, (w.Top + w.Bottom) / 2);
  const QRgb strip = ToQColor(clBtnShadow).rgb() & 0xFFFFFF;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (OnScreen(right).rgb() & 0xFFFFFF) == strip; }));

  // A window of the programme over the strip hides it, also after the strips are built again.
  QWidget cover;
  cover.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  cover.setAutoFillBackground(true);
  QPalette palette = cover.palette();
  palette.setColor(QPalette::Window, QColor(255, 255, 0));
  cover.setPalette(palette);
  cover.setGeometry(w.Right - 10, w.Top, 40, w.Height());
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  floating->Shadow().Refresh();
  ASSERT_TRUE(test::WaitForXEventsHandled());
  const QRgb yellow = qRgb(255, 255, 0) & 0xFFFFFF;
  (void)QTest::qWaitFor([&] { return (OnScreen(right).rgb() & 0xFFFFFF) == yellow; });
  EXPECT_EQ(OnScreen(right).rgb() & 0xFFFFFF, yellow);
}

// When the form comes back to the front from a message box while the window system has raised its
// floating bar over it, the bar's shadow goes directly below the bar again instead of staying under
// the form.
TEST_F(BarShadowX11Child, AFormActivatedAgainPutsTheShadowOfItsFloatingBarBackBelowTheBar) {
  test::BarDemoWindow& demo = Demo();
  TzbBarControl* floating = FloatHilfeWithItsShadow();
  ASSERT_NE(floating, nullptr);
  {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Gespeichert."),
                    QMessageBox::Ok, &demo.Form);
    box.move(demo.Form.geometry().bottomRight() + QPoint(20, 20));
    box.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_TRUE(test::ActivateForm(box));
    ASSERT_TRUE(floating->Widget()->isVisible());
    // The form comes to the front, and the window system keeps its tool window above it.
    demo.Form.raise();
    floating->Widget()->raise();
    ASSERT_TRUE(test::WaitForXEventsHandled());
    const std::vector<QWidget*> strips = StripWindows(floating->Shadow());
    ASSERT_EQ(strips.size(), 2u);
    ASSERT_LT(StackIndex(strips[0]), StackIndex(&demo.Form));
    box.close();
  }
  ASSERT_TRUE(test::ActivateForm(demo.Form));
  ASSERT_TRUE(test::WaitForXEventsHandled());
  const int bar = StackIndex(floating->Widget());
  EXPECT_EQ(StripPlaces(floating->Shadow()), (std::vector<int>{bar - 2, bar - 1}));
}

// An open drop-down menu and its shadow show on the screen in the menu's own colours, not black.
TEST_F(BarShadowX11Child, AnOpenMenuShowsOnTheScreenInItsOwnColours) {
  test::BarDemoWindow& demo = Demo();
  ASSERT_TRUE(test::XClick(demo.CenterOf(*demo.MenuBarEntry("Datei1"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return demo.MenuOf("Datei1") != nullptr; }));
  TzbBarSubMenuControl* menu = demo.MenuOf("Datei1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->Widget()->isVisible(); }));
  ASSERT_TRUE(test::WaitForXEventsHandled());
  const TRect r = menu->WindowRect();
  const QImage own = menu->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  auto screen = [&] {
    return QGuiApplication::primaryScreen()->grabWindow(0, r.Left, r.Top, r.Width(), r.Height()).toImage().convertToFormat(
        QImage::Format_RGB32);
  };
  auto differing = [&](const QImage& shot) {
    int n = 0;
    for (int y = 0; y < own.height() && y < shot.height(); ++y)
      for (int x = 0; x < own.width() && x < shot.width(); ++x)
        if (own.pixel(x, y) != shot.pixel(x, y)) ++n;
    return n;
  };
  (void)QTest::qWaitFor([&] { return differing(screen()) == 0; });
  const QImage shot = screen();
  ASSERT_EQ(shot.size(), own.size());
  EXPECT_EQ(differing(shot), 0);
  int black = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == 0) ++black;
  EXPECT_LT(black, shot.width() * shot.height() / 10);
  // The shadow strip below the menu is the solid strip colour.
  const QRgb strip = ToQColor(clBtnShadow).rgb() & 0xFFFFFF;
  EXPECT_EQ(OnScreen(QPoint((r.Left + r.Right) / 2, r.Bottom)).rgb() & 0xFFFFFF, strip);
  ASSERT_TRUE(test::XClick(demo.Client->mapToGlobal(QPoint(400, 250))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return demo.MenuOf("Datei1") == nullptr; }));
}

}  // namespace
}  // namespace zyn
