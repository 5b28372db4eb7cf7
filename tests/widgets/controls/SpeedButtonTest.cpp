#include "ClassicLook.h"
#include "TestSupport.h"
#include "widgets/controls/ZCLGlyph.h"
#include "widgets/controls/ZCLSpeedButton.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

using namespace zyn::test;

class SpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    fWindow = std::make_unique<QWidget>();
    fWindow->resize(200, 100);
    for (int i = 0; i < 3; ++i) {
      fButtons[i] = new TZCLSpeedButton(fWindow.get());
      fButtons[i]->setGeometry(10 + 30 * i, 10, 23, 22);
    }
    ShowActive(*fWindow);
  }
  std::unique_ptr<QWidget> fWindow;
  TZCLSpeedButton* fButtons[3] = {};
};

TEST_F(SpeedButtonTest, ClickFiresOnReleaseInsideOnly) {
  int clicks = 0;
  fButtons[0]->OnClick = [&](QObject*) { ++clicks; };
  Mouse(fButtons[0], QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(fButtons[0]->State(), bstPushed);
  Mouse(fButtons[0], QEvent::MouseMove, QPoint(50, 5));
  EXPECT_EQ(fButtons[0]->State(), bstUp);
  Mouse(fButtons[0], QEvent::MouseButtonRelease, QPoint(50, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicks, 0);
  Click(fButtons[0], QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, GroupLatchesOneButton) {
  for (auto* b : fButtons) b->SetGroupIndex(1);
  fButtons[0]->SetPressed(true);
  EXPECT_TRUE(fButtons[0]->Pressed());
  EXPECT_EQ(fButtons[0]->State(), bstDown);
  Click(fButtons[1], QPoint(5, 5));
  EXPECT_TRUE(fButtons[1]->Pressed());
  EXPECT_FALSE(fButtons[0]->Pressed());
  EXPECT_EQ(fButtons[0]->State(), bstUp);
  // Without AllowAllUp a latched button stays down.
  Click(fButtons[1], QPoint(5, 5));
  EXPECT_TRUE(fButtons[1]->Pressed());
  fButtons[1]->SetPressed(false);
  EXPECT_TRUE(fButtons[1]->Pressed());
  fButtons[2]->SetAllowAllUp(true);
  EXPECT_TRUE(fButtons[1]->AllowAllUp());
  Click(fButtons[1], QPoint(5, 5));
  EXPECT_FALSE(fButtons[1]->Pressed());
}

TEST_F(SpeedButtonTest, PressedNeedsAGroup) {
  fButtons[0]->SetPressed(true);
  EXPECT_FALSE(fButtons[0]->Pressed());
}

TEST_F(SpeedButtonTest, EnablingSetsTheState) {
  fButtons[0]->SetGroupIndex(2);
  fButtons[0]->SetPressed(true);
  fButtons[0]->setEnabled(false);
  EXPECT_EQ(fButtons[0]->State(), bstDisabledDown);
  fButtons[0]->setEnabled(true);
  EXPECT_EQ(fButtons[0]->State(), bstDown);
}

TEST_F(SpeedButtonTest, RepeatedClickClicksAtOnceAndOnTicks) {
  int clicks = 0;
  fButtons[0]->SetRepeatedClick(true);
  fButtons[0]->OnClick = [&](QObject*) { ++clicks; };
  Mouse(fButtons[0], QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  fButtons[0]->RepeatTick();
  fButtons[0]->RepeatTick();
  EXPECT_EQ(clicks, 3);
  Mouse(fButtons[0], QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicks, 3);  // the release does not click again
}

TEST_F(SpeedButtonTest, GlyphCountFollowsTheBitmapShape) {
  QImage four(64, 16, QImage::Format_RGB32);
  fButtons[0]->SetGlyph(four);
  EXPECT_EQ(fButtons[0]->NumGlyphs(), 4);
  fButtons[0]->SetGlyph(QImage(96, 16, QImage::Format_RGB32));
  EXPECT_EQ(fButtons[0]->NumGlyphs(), 1);
  fButtons[0]->SetNumGlyphs(3);
  fButtons[0]->SetGlyph(QImage(50, 16, QImage::Format_RGB32));
  EXPECT_EQ(fButtons[0]->NumGlyphs(), 3);
}

// Four images: up, disabled, hot, latched (down). Each cell is one colour, its bottom-left pixel the
// transparent magenta.
QImage FourGlyphs() {
  QImage strip(64, 16, QImage::Format_RGB32);
  const QColor cells[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int i = 0; i < 4; ++i) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) strip.setPixelColor(i * 16 + x, y, cells[i]);
    strip.setPixelColor(i * 16, 15, Qt::magenta);
  }
  return strip;
}

TEST_F(SpeedButtonTest, FourGlyphsShowEachStateImage) {
  TZCLSpeedButton* b = fButtons[0];
  b->setGeometry(10, 10, 30, 30);
  b->SetGlyph(FourGlyphs());
  ASSERT_EQ(b->NumGlyphs(), 4);
  const auto centre = [&] { return Render(b).pixelColor(15, 15); };
  EXPECT_EQ(centre(), QColor(Qt::red));
  b->SetState(bstHot);
  EXPECT_EQ(centre(), QColor(Qt::blue));
  b->SetState(bstUp);
  b->SetGroupIndex(1);
  b->SetPressed(true);
  ASSERT_EQ(b->State(), bstDown);
  EXPECT_EQ(centre(), QColor(Qt::yellow));  // the latched image, not the hot one
  b->setEnabled(false);
  EXPECT_EQ(centre(), QColor(Qt::green));
}

// The explorer style draws its glyph grey until the pointer is over it.
TEST_F(SpeedButtonTest, ExplorerStyleShowsAGreyGlyphUntilHot) {
  TZCLSpeedButton* b = fButtons[0];
  b->setGeometry(10, 10, 30, 30);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  red.setPixelColor(0, 15, Qt::magenta);  // the transparent colour
  red.setPixelColor(0, 0, Qt::magenta);   // the grey image's background
  b->SetGlyph(red);
  b->SetButtonStyle(ubsExplorer);
  EXPECT_EQ(b->GlyphObject().Style(), 1);
  const auto centre = [&] { return Render(b).pixelColor(15, 15); };
  const QColor up = centre();
  EXPECT_EQ(up.red(), up.green()) << up.name().toStdString();  // grey
  b->SetState(bstHot);
  EXPECT_EQ(centre(), QColor(Qt::red));
  b->SetButtonStyle(ubsWin40);
  EXPECT_EQ(b->GlyphObject().Style(), 0);
  // The old stored style of explorer-like buttons comes back as the explorer style, themed.
  b->SetCtlXP(false);
  b->ReadStyle(QStringLiteral("ubsWinXPTool"));
  EXPECT_EQ(b->ButtonStyle(), ubsExplorer);
  EXPECT_TRUE(b->CtlXP());
}

TEST_F(SpeedButtonTest, PushedFaceIsSunken) {
  TClassicLook classic;
  const QImage up = Render(fButtons[0]);
  EXPECT_EQ(FromQColor(up.pixelColor(0, 0)), ColorToRGB(clBtnHighlight));
  Mouse(fButtons[0], QEvent::MouseButtonPress, QPoint(5, 5));
  const QImage pushed = Render(fButtons[0]);
  const TColor corner = FromQColor(pushed.pixelColor(0, 0));
  EXPECT_TRUE(corner == ColorToRGB(clBtnShadow) || corner == ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(FromQColor(pushed.pixelColor(22, 21)), ColorToRGB(clBtnHighlight));
  Mouse(fButtons[0], QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  fButtons[0]->SetButtonStyle(ubsFlat);
  fButtons[0]->SetState(bstUp, true);
  const QImage flat = Render(fButtons[0]);
  EXPECT_EQ(FromQColor(flat.pixelColor(0, 0)), ColorToRGB(clBtnFace));
  fButtons[0]->SetState(bstHot);
  const QImage hot = Render(fButtons[0]);
  EXPECT_EQ(FromQColor(hot.pixelColor(0, 0)), ColorToRGB(clBtnHighlight));
}

// The oldest style has round corners: its edges leave the four corner pixels in the face colour,
// up and pushed.
TEST_F(SpeedButtonTest, Win31StyleLeavesItsCornersInTheFaceColour) {
  TClassicLook classic;
  TZCLSpeedButton* b = fButtons[0];
  b->SetButtonStyle(ubsWin31);
  const auto corners = [](const QImage& image) {
    std::vector<TColor> c;
    for (const QPoint p : {QPoint(0, 0), QPoint(22, 0), QPoint(0, 21), QPoint(22, 21)})
      c.push_back(FromQColor(image.pixelColor(p)));
    return c;
  };
  const std::vector<TColor> face(4, ColorToRGB(clBtnFace));
  const QImage up = Render(b);
  EXPECT_EQ(corners(up), face);
  EXPECT_NE(FromQColor(up.pixelColor(0, 10)), ColorToRGB(clBtnFace));  // the edge itself is there
  EXPECT_NE(FromQColor(up.pixelColor(22, 10)), ColorToRGB(clBtnFace));
  Mouse(b, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(corners(Render(b)), face);
  Mouse(b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
}

TEST_F(SpeedButtonTest, AcceleratorClicksTogglesOrDropsDown) {
  EXPECT_EQ(TZCLBaseGraphicButton::AcceleratorOf(QStringLiteral("&Öffnen")), QChar(0xD6));
  EXPECT_TRUE(TZCLBaseGraphicButton::AcceleratorOf(QStringLiteral("A&&B")).isNull());
  EXPECT_EQ(TZCLBaseGraphicButton::AcceleratorOf(QStringLiteral("A&&B&c")), QLatin1Char('C'));
  int clicks = 0;
  fButtons[0]->OnClick = [&](QObject*) { ++clicks; };
  fButtons[0]->SetCaption(QStringLiteral("&Suchen"));
  EXPECT_FALSE(fButtons[0]->DialogChar(QLatin1Char('x')));
  EXPECT_TRUE(fButtons[0]->DialogChar(QLatin1Char('s')));
  EXPECT_EQ(clicks, 1);
  // Through the key itself: Alt+S reaches the button as its shortcut.
  Key(fWindow.get(), Qt::Key_S, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 2);
  // A grouped button toggles and clicks only when it became pressed.
  fButtons[0]->SetGroupIndex(1);
  fButtons[0]->SetAllowAllUp(true);
  EXPECT_TRUE(fButtons[0]->DialogChar(QLatin1Char('S')));
  EXPECT_TRUE(fButtons[0]->Pressed());
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(fButtons[0]->DialogChar(QLatin1Char('S')));
  EXPECT_FALSE(fButtons[0]->Pressed());
  EXPECT_EQ(clicks, 3);
  // A disabled or hidden button ignores its key.
  fButtons[0]->setEnabled(false);
  EXPECT_FALSE(fButtons[0]->DialogChar(QLatin1Char('S')));
  fButtons[0]->setEnabled(true);
  fButtons[0]->hide();
  EXPECT_FALSE(fButtons[0]->DialogChar(QLatin1Char('S')));
}

// A drop-down menu whose action deletes the button (and its page) ends without touching it.
TEST_F(SpeedButtonTest, DropDownMenuActionMayDeleteTheButton) {
  QPointer<TZCLSpeedButton> button = fButtons[1];
  QMenu menu;
  QAction* remove = menu.addAction(QStringLiteral("Entfernen"));
  QObject::connect(remove, &QAction::triggered, [&] { delete button.data(); });
  button->SetDropDownMenu(&menu);
  int dropped = 0;
  button->OnDropDown = [&](QObject*) { ++dropped; };
  // The menu's own loop: the action is chosen as soon as the menu shows.
  QTimer::singleShot(0, &menu, [&] {
    menu.setActiveAction(remove);
    Key(&menu, Qt::Key_Return);
  });
  Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(button);
  EXPECT_FALSE(menu.isVisible());
  // A drop-down handler that deletes the button shows no menu.
  button = fButtons[2];
  button->SetDropDownMenu(&menu);
  button->OnDropDown = [&](QObject*) { delete button.data(); };
  Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_FALSE(button);
  EXPECT_FALSE(menu.isVisible());
}

// A click handler that deletes its button, on the release and on the press of a repeating one:
// the button reads nothing of itself afterwards (AddressSanitizer reports any read).
TEST_F(SpeedButtonTest, AClickHandlerMayDeleteTheButton) {
  for (const bool repeating : {false, true}) {
    SCOPED_TRACE(repeating ? "repeating, on the press" : "on the release");
    QPointer<TZCLSpeedButton> button = fButtons[repeating ? 1 : 0];
    button->SetRepeatedClick(repeating);
    int clicks = 0;
    button->OnClick = [&](QObject*) {
      ++clicks;
      delete button.data();
    };
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    if (button) Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button);
  }
}

// The caption is drawn in the font's colour, in EnterColor while hot when the hot colour change
// and hot tracking are on.
TEST_F(SpeedButtonTest, CaptionTakesTheFontColourOrTheEnterColourWhileHot) {
  zyn::test::TClassicLook classic;
  TZCLSpeedButton* b = fButtons[0];
  b->setGeometry(10, 10, 60, 22);
  QFont f = b->font();
  f.setPixelSize(16);
  f.setBold(true);
  b->setFont(f);
  b->SetCaption(QStringLiteral("WW"));
  b->SetFontColor(clRed);
  EXPECT_EQ(b->FontColor(), clRed);
  auto count = [b](TColor color) {
    const QImage image = Render(b);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += FromQColor(image.pixelColor(x, y)) == ColorToRGB(color);
    return n;
  };
  EXPECT_GT(count(clRed), 10);
  b->SetEnterColor(clBlue);
  b->SetEnterColorChange(true);
  b->SetHotTrack(true);
  Mouse(b, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(b->State(), bstHot);
  EXPECT_GT(count(clBlue), 10);
  EXPECT_EQ(count(clRed), 0);
}

// With visual styles the face is the theme's: the push-button styles open the button class, the
// others the toolbar's; the face leaves the background to the parent, and the style's change
// closes the old theme data and opens the new.
TEST_F(SpeedButtonTest, ThemedButtonPaintsTheThemesFace) {
  auto* engine = dynamic_cast<TBuiltInThemeEngine*>(GetThemeEngine());
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(ZCLApplication().UseVisualStyles());
  TZCLSpeedButton* b = fButtons[0];
  b->setGeometry(10, 10, 22, 21);
  const QImage themed = Render(b);
  ASSERT_NE(b->Theme(), 0);
  QImage expected(22, 21, QImage::Format_RGB32);
  expected.fill(ToQColor(clBtnFace));
  {
    TCanvas c(&expected);
    engine->DrawThemeBackground(b->Theme(), c, 1, 1, Rect(-1, -1, 23, 22));
  }
  for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(11, 0), QPoint(21, 10), QPoint(11, 20)})
    EXPECT_EQ(themed.pixelColor(at), expected.pixelColor(at)) << at.x() << "," << at.y();
  EXPECT_NE(FromQColor(themed.pixelColor(11, 0)), ColorToRGB(clBtnHighlight));
  EXPECT_TRUE(b->TransparentCapable());  // the themed face leaves the background to the parent
  {
    TClassicLook classic;
    const QImage plain = Render(b);
    EXPECT_EQ(FromQColor(plain.pixelColor(11, 0)), ColorToRGB(clBtnHighlight));
    EXPECT_NE(plain, themed);
    EXPECT_FALSE(b->TransparentCapable());
  }
  Render(b);  // painted themed again: the theme data is open again
  ASSERT_NE(b->Theme(), 0);
  const int open = engine->OpenHandleCount();
  b->SetButtonStyle(ubsFlat);
  EXPECT_EQ(engine->OpenHandleCount(), open);  // closed and opened again
  const HTHEME toolbar = engine->OpenThemeData(QStringLiteral("TOOLBAR"));
  EXPECT_EQ(b->Theme(), toolbar);
  engine->CloseThemeData(toolbar);
  EXPECT_EQ(TZCLCustomSpeedButton::ThemeClassOf(ubsCombo), QStringLiteral("COMBOBOX"));
  EXPECT_EQ(TZCLCustomSpeedButton::ThemeClassOf(ubsWin40Ext), QStringLiteral("BUTTON"));
  // Hot on the toolbar: the theme's hot tool button, not the flat style's raised edge.
  b->SetState(bstHot);
  const QImage hot = Render(b);
  QImage hotExpected(22, 21, QImage::Format_RGB32);
  hotExpected.fill(ToQColor(clBtnFace));
  {
    TCanvas c(&hotExpected);
    engine->DrawThemeBackground(b->Theme(), c, 1, 2, Rect(0, 0, 22, 21));
  }
  EXPECT_EQ(hot.pixelColor(1, 0), hotExpected.pixelColor(1, 0));
  EXPECT_EQ(hot.pixelColor(10, 1), hotExpected.pixelColor(10, 1));
  delete b;
  fButtons[0] = nullptr;
  EXPECT_EQ(engine->OpenHandleCount(), open - 1);  // the destroyed button closed its theme data
}

}  // namespace
}  // namespace zyn
