// The clip, glyph, sound, input and window helpers of the bar unit.

#include "BarTestSupport.h"
#include "BarX11Support.h"
#include "tests/support/XvfbRun.h"
#include "widgets/bars/BarUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

TEST(BarDrawingUtils, ClipRegionsAreStoredUnitedAndPutBack) {
  test::EnsureApplication();
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  bool had = true;
  const QRegion none = StoreClipRegion(canvas, had);
  EXPECT_FALSE(had);
  canvas.SetClipRect(Rect(0, 0, 10, 20));
  UniteClipRect(canvas, Rect(30, 0, 40, 20));
  canvas.Painter().fillRect(0, 0, 40, 20, Qt::black);
  EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clBlack);
  EXPECT_EQ(FromQColor(image.pixelColor(20, 5)), clWhite);  // outside both parts
  EXPECT_EQ(FromQColor(image.pixelColor(35, 5)), clBlack);
  ReloadClipRegion(canvas, none, had);
  EXPECT_FALSE(canvas.Painter().hasClipping());
  const QRegion cut = SubtractRectFromRegion(QRegion(0, 0, 10, 10), Rect(0, 0, 5, 10));
  EXPECT_EQ(cut.boundingRect(), QRect(5, 0, 5, 10));
  EXPECT_GT(ColorDepth(), 0);
}

// A coloured glyph goes through its mask: its own colours where it is not transparent. On a black
// button face the mask operations swap and the glyph shows inverted, unless it is grayed or hot on
// a flat look.
// A 16 x 16 glyph with a square of the colour in its middle on the transparent colour, drawn in
// its own colours on white: the pixels of the square and of the background.
std::pair<QRgb, QRgb> DrawnGlyph(QRgb color, bool grayed, bool flat, bool hot) {
  QImage glyph(16, 16, QImage::Format_RGB32);
  glyph.fill(qRgb(255, 0, 255));  // the bottom-left colour is the transparent one
  for (int y = 4; y < 9; ++y)
    for (int x = 4; x < 9; ++x) glyph.setPixel(x, y, color);
  QImage image(16, 16, QImage::Format_RGB32);
  TCanvas canvas(&image);
  TzbGlyphArgs a;
  a.BackgroundBrush.Color = clWhite;
  a.Area = a.GlyphRect = Rect(0, 0, 16, 16);
  a.Image = glyph;
  a.KeepColours = true;
  a.Grayed = grayed;
  a.FlatLook = flat;
  a.Hot = hot;
  DrawGlyph(canvas, a);
  return std::pair{image.pixel(6, 6) & 0xFFFFFFu, image.pixel(1, 14) & 0xFFFFFFu};
}

TEST(BarDrawingUtils, GlyphsShowInvertedOnABlackButtonFace) {
  test::EnsureApplication();
  auto drawn = [](bool grayed, bool flatHot) { return DrawnGlyph(qRgb(200, 40, 0), grayed, flatHot, flatHot); };
  EXPECT_EQ(drawn(false, false), std::pair(qRgb(200, 40, 0) & 0xFFFFFFu, 0xFFFFFFu));
  const QPalette before = QApplication::palette();
  QPalette black = before;
  black.setColor(QPalette::Button, Qt::black);
  QApplication::setPalette(black);
  EXPECT_EQ(drawn(false, false), std::pair(qRgb(55, 215, 255) & 0xFFFFFFu, 0xFFFFFFu));
  EXPECT_EQ(drawn(true, false).first, GrayPixel(qRgb(200, 40, 0)) & 0xFFFFFFu);
  EXPECT_EQ(drawn(false, true).first, qRgb(200, 40, 0) & 0xFFFFFFu);
  QApplication::setPalette(before);
}

// On a screen of more than 8 bits the flat looks lighten an enabled glyph that is not hot; on a
// screen of 8 bits per pixel (the test runs again under an Xvfb of that depth) the glyph keeps its
// colours, which that screen could not show lightened.
TEST(BarDrawingUtils, OnlyAScreenOfMoreThanEightBitsShowsLightenedGlyphs) {
  if (test::InX11Child()) GTEST_SKIP() << "this is the run under Xvfb";
  test::EnsureApplication();
  ASSERT_GT(ColorDepth(), 8);
  EXPECT_EQ(DrawnGlyph(qRgb(0, 100, 200), false, true, false).first, LightenPixel(qRgb(0, 100, 200)) & 0xFFFFFFu);
  const QString missing = test::MissingTools({QStringLiteral("Xvfb")});
  ASSERT_TRUE(missing.isEmpty()) << "missing: " << missing.toStdString();
  const test::TXvfbRun run =
      test::RunSelfUnderXvfb(QStringLiteral("BarGlyphDepthX11Child.*"), false, QStringLiteral("640x480x8"));
  ASSERT_TRUE(run.Finished) << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
}

TEST(BarGlyphDepthX11Child, AGlyphKeepsItsColoursOnAnEightBitScreen) {
  if (!test::InX11Child()) GTEST_SKIP() << "runs only under Xvfb, started by BarDrawingUtils";
  test::EnsureApplication();
  ASSERT_EQ(ColorDepth(), 8);
  EXPECT_EQ(DrawnGlyph(qRgb(0, 100, 200), false, true, false).first, qRgb(0, 100, 200) & 0xFFFFFFu);
}

// A point on no screen belongs to the screen nearest to it, not to the first one. The test runs
// itself again on two screens side by side, the right one lower down.
TEST(BarDrawingUtils, APointOffEveryScreenTakesTheNearestScreensWorkArea) {
  test::EnsureApplication();
  if (test::OnTwoScreens()) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[1]->geometry(), QRect(800, 300, 800, 600));
    // Above the right screen: 200 pixels from it, 400 from the left one.
    EXPECT_EQ(ToQRect(GetMonitorWorkArea(QPoint(1200, 100))), screens[1]->availableGeometry());
    // Below the left screen.
    EXPECT_EQ(ToQRect(GetMonitorWorkArea(QPoint(100, 700))), screens[0]->availableGeometry());
    // On a screen: that screen.
    EXPECT_EQ(ToQRect(GetMonitorWorkArea(QPoint(900, 400))), screens[1]->availableGeometry());
    return;
  }
  const test::TTwoScreensRun run =
      test::RunSelfOnTwoScreens(QStringLiteral("BarDrawingUtils.APointOffEveryScreenTakesTheNearestScreensWorkArea"));
  ASSERT_TRUE(run.Finished) << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
}

TEST(BarDrawingUtils, MenuSoundsGoToThePlayerByAlias) {
  std::vector<std::string> played;
  SetBarSoundPlayer([&](const char* alias) { played.emplace_back(alias); });
  PlayBarSound(0);
  PlayBarSound(1);
  PlayBarSound(7);
  SetBarSoundPlayer(nullptr);
  PlayBarSound(0);  // without a player nothing happens
  EXPECT_EQ(played, (std::vector<std::string>{"MenuPopup", "MenuCommand"}));
}

TEST(BarDrawingUtils, MenuSoundsComeFromTheDesktopSoundThemeAndHaveNoDefault) {
  test::EnsureApplication();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QByteArray oldHome = qgetenv("XDG_DATA_HOME"), oldDirs = qgetenv("XDG_DATA_DIRS");
  const bool hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME"), hadDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  qputenv("XDG_DATA_DIRS", (home.path() + QStringLiteral("/none")).toUtf8());
  const QString stereo = home.path() + QStringLiteral("/sounds/freedesktop/stereo");
  ASSERT_TRUE(QDir().mkpath(stereo));
  QFile popup(stereo + QStringLiteral("/menu-popup.oga"));
  ASSERT_TRUE(popup.open(QIODevice::WriteOnly));
  popup.write("OggS");
  popup.close();
  EXPECT_EQ(FindBarSoundFile("MenuPopup"), popup.fileName());
  EXPECT_TRUE(FindBarSoundFile("MenuCommand").isEmpty());  // no default sound
  EXPECT_TRUE(FindBarSoundFile("Other").isEmpty());
  if (hadHome)
    qputenv("XDG_DATA_HOME", oldHome);
  else
    qunsetenv("XDG_DATA_HOME");
  if (hadDirs)
    qputenv("XDG_DATA_DIRS", oldDirs);
  else
    qunsetenv("XDG_DATA_DIRS");
}

TEST(BarDrawingUtils, DeepestVisibleWindowAtAPoint) {
  test::EnsureApplication();
  QWidget top;
  top.setGeometry(100, 100, 200, 100);
  auto* panel = new QWidget(&top);
  panel->setGeometry(10, 10, 100, 60);
  auto* inner = new QWidget(panel);
  inner->setGeometry(5, 5, 20, 20);
  auto* hidden = new QWidget(panel);
  hidden->setGeometry(50, 5, 20, 20);
  top.show();
  hidden->hide();
  QApplication::processEvents();
  EXPECT_EQ(WindowFromPointDeep(inner->mapToGlobal(QPoint(2, 2))), inner);
  EXPECT_EQ(WindowFromPointDeep(hidden->mapToGlobal(QPoint(2, 2))), panel);  // hidden children are skipped
  EXPECT_EQ(WindowFromPointDeep(top.mapToGlobal(QPoint(150, 80))), &top);
  EXPECT_TRUE(IsDescendantWindow(inner, &top));
  EXPECT_FALSE(IsDescendantWindow(&top, inner));
  EXPECT_FALSE(IsRectEmpty(GetMonitorWorkArea(QPoint(150, 150))));
}

}  // namespace
}  // namespace zyn
