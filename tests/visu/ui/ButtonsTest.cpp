// Telegram buttons, navigation controls and run-time buttons at run time and in the designer.

#include "tests/visu/ui/VisuUiFixture.h"
#include "visu/VisuTelegram.h"
#include "visu/ui/VisuButtons.h"
#include "widgets/controls/ZCLApplication.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace zyn::test {
namespace {

// One telegram as the handler received it, kept in call order so that tests can check which click
// produced which send.
struct TSent {
  TTeleType type;
  int32_t s, m, value, parameter;
};

class ButtonsTest : public VisuUiTest {
 protected:
  // The returned handler captures this and appends each call's arguments to sent, ignoring the
  // sender, so it must not outlive the fixture.
  TTelegramEvent Record() {
    return [this](QObject*, TTeleType type, int32_t s, int32_t m, int32_t value, int32_t parameter) {
      sent.push_back({type, s, m, value, parameter});
    };
  }
  std::vector<TSent> sent;
};

TEST_F(ButtonsTest, TelegramBytesByKind) {
  // The expected bytes show 300 cut to its low byte 44, and 0x0102 split high byte first into 1,
  // 2.
  EXPECT_EQ(VisuTelegramBytes(TTeleType::vtAusTele, 69, 97, 5), (std::vector<uint8_t>{6, 0, 69, 1, 97}));
  EXPECT_EQ(VisuTelegramBytes(TTeleType::vtEinEmuPara, 300, 1, 0x0102), (std::vector<uint8_t>{6, 0, 44, 3, 1, 2, 1}));
  // Neither vtNone nor a type value outside the enumeration produces any bytes.
  EXPECT_TRUE(VisuTelegramBytes(TTeleType::vtNone, 1, 1, 1).empty());
  EXPECT_TRUE(VisuTelegramBytes(TTeleType(9), 1, 1, 1).empty());
}

TEST_F(ButtonsTest, LedButtonSendsOnEveryReleaseAtRunTimeOnly) {
  TVisuLEDTeleButton b;
  b.SetTelegram(TTeleType::vtAusTele, 1, 69, 3, 1, 5, 7);
  // Clicking before a handler is set must neither fail nor record anything: sent is still empty
  // here, so both entries below come from later clicks.
  QTest::mouseClick(&b, Qt::LeftButton);  // no handler: nothing, no error
  b.SetTelegramHandler(Record());
  QTest::mousePress(&b, Qt::LeftButton);
  EXPECT_TRUE(b.Pressed());
  QTest::mouseRelease(&b, Qt::LeftButton);
  EXPECT_FALSE(b.Pressed());
  QTest::mouseClick(&b, Qt::RightButton);  // the right button sends too
  // One entry comes from the press and release, the other from the right click.
  ASSERT_EQ(sent.size(), 2u);
  // The arguments follow GetTelegram's order, so 97 is the fourth argument shifted by the sixth
  // plus the fifth: 3 << 5 | 1.
  EXPECT_EQ(sent[0].value, 97);
  EXPECT_EQ(sent[0].parameter, 7);
  EXPECT_EQ(sent[1].m, 69);
  // In the designer a click sends nothing, so the count stays at two.
  b.SetDesigning(true);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(sent.size(), 2u);
}

// The shift is given as 0, and the button replaces it on the first send according to the type: 5
// and 4 for the first two types, while 0 is kept for vtAusParaTele. The value is 3 shifted by that
// amount.
TEST_F(ButtonsTest, PushTeleButtonFillsInTheShiftAndIgnoresTheRightButton) {
  struct TCase {
    TTeleType type;
    int32_t shiftAfter, value;
  } cases[] = {{TTeleType::vtAusTele, 5, 3 << 5}, {TTeleType::vtEinEmu, 4, 3 << 4}, {TTeleType::vtAusParaTele, 0, 3}};
  for (const TCase& c : cases) {
    // Cleared for each case, so the size checks below count only this case's sends.
    sent.clear();
    TTeleButton b;
    b.SetTelegram(c.type, 0, 33, 3, 0, 0, 0);
    b.SetTelegramHandler(Record());
    // Unlike the LED button, this button ignores the right button.
    QTest::mouseClick(&b, Qt::RightButton);
    EXPECT_TRUE(sent.empty());
    QTest::mouseClick(&b, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, c.value);
    EXPECT_EQ(b.Telegram.Shift, c.shiftAfter);
  }
}

// A telegram button is the platform's push button, also without a caption and unbound: it looks
// as the exit button of the same size does.
TEST_F(ButtonsTest, TeleButtonIsPaintedAsAPlainPushButton) {
  TTeleButton tele;
  TExitButton plain;
  plain.resize(tele.size());
  for (bool designing : {true, false}) {
    tele.SetDesigning(designing);
    plain.SetDesigning(designing);
    // The enabled state is copied, so the two images can differ only in how the buttons are drawn.
    plain.setEnabled(tele.isEnabled());
    EXPECT_EQ(tele.grab().toImage(), plain.grab().toImage()) << designing;
  }
  // Binding a telegram must not change how the button looks.
  tele.SetTelegram(TTeleType::vtAusTele, 0, 33, 3, 0, 0, 0);
  EXPECT_EQ(tele.grab().toImage(), plain.grab().toImage());
}

TEST_F(ButtonsTest, TeleButtonMovesUnlessDontMove) {
  TTeleButton b;
  b.SetPosition(20, 30);
  EXPECT_EQ(b.pos(), QPoint(20, 30));
  // With DontMove set, SetPosition leaves the button where it is.
  b.DontMove = true;
  b.SetPosition(50, 60);
  EXPECT_EQ(b.pos(), QPoint(20, 30));
}

TEST_F(ButtonsTest, NavigationButtonNavigatesAndFollowsItsTarget) {
  std::vector<std::string> targets;
  TNavigationButton b;
  b.SetEvent([&](QObject*, const std::string& t) { targets.push_back(t); });
  b.SetTarget("Seite2");
  EXPECT_EQ(b.Hint(), "Seite2");
  QTest::mouseClick(&b, Qt::RightButton);  // any button navigates
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(targets, (std::vector<std::string>{"Seite2", "Seite2"}));
  // An empty target clears both the hint and the platform tooltip.
  b.SetTarget("");
  EXPECT_EQ(b.Hint(), "");
  EXPECT_TRUE(b.toolTip().isEmpty());

  // Read with a target of blanks: disabled at run time, enabled in the designer.
  TComponentRecord rec = b.MakeRecord();
  // A target made only of blanks disables the button at run time. Switching the designer on and
  // off toggles the enabled state both ways.
  rec.SetProperty("Ziel", TFilerValue::String("   "));
  TNavigationButton runTime;
  runTime.ReadRecord(rec);
  EXPECT_FALSE(runTime.isEnabled());
  runTime.SetDesigning(true);
  EXPECT_TRUE(runTime.isEnabled());
  runTime.SetDesigning(false);
  EXPECT_FALSE(runTime.isEnabled());
}

TEST_F(ButtonsTest, NavigationButtonLooksLikeThePlatformsPushButtonWithVisualStyles) {
  ASSERT_TRUE(ZCLApplication().UseVisualStyles());
  TNavigationButton b;
  b.resize(90, 30);
  b.SetCaption("Weiter");
  b.SetTarget("Seite2");
  // The reference button gets the same caption, size, font and colours, taken through VisuQFont
  // and VisuColor, so only the drawing is compared.
  QPushButton reference(QStringLiteral("Weiter"));
  reference.resize(90, 30);
  reference.setFont(VisuQFont(b.Font));
  QPalette colours = reference.palette();
  colours.setColor(QPalette::Button, VisuColor(b.Color));
  colours.setColor(QPalette::ButtonText, VisuColor(b.Font.Color));
  reference.setPalette(colours);
  EXPECT_EQ(Render(&b), Render(&reference));  // normal
  // The enter event makes the button hot. On the reference, WA_UnderMouse gives the same state.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&b, &enter);
  reference.setAttribute(Qt::WA_UnderMouse, true);
  EXPECT_EQ(Render(&b), Render(&reference));  // hot
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(b.Pressed());
  reference.setDown(true);
  const QImage pressed = Render(&b);
  EXPECT_EQ(pressed, Render(&reference));
  // The button is released so that it is not drawn pressed in the classic check below.
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));

  // Without visual styles the classic button: a white edge upper left, dark lower right.
  ZCLApplication().SetVisualStyles(false);
  const QImage classic = Render(&b);
  ZCLApplication().SetVisualStyles(true);
  EXPECT_EQ(classic.pixelColor(0, 10), QColor(Qt::white));
  // Column 89 is the last column of the 90-pixel width, on the same row as the white pixel at
  // column 0.
  EXPECT_EQ(classic.pixelColor(89, 10), VisuColor(static_cast<int32_t>(0xFF000015u)));
}

TEST_F(ButtonsTest, SegmentShowsItsPatternOnlyUnderTheMouse) {
  TSegmentControl s;
  s.SetPattern(bsSolid);
  s.SetPatternColor(TVisuColors::clRed);
  s.SetPatternOnMouse(true);
  s.resize(40, 30);
  const QImage away = Render(&s);
  EXPECT_EQ(away.pixelColor(20, 15), QColor(0xD4, 0xD0, 0xC8));  // nothing drawn
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&s, &enter);
  EXPECT_TRUE(s.Hot());
  const QImage over = Render(&s);
  EXPECT_EQ(over.pixelColor(20, 15), QColor(255, 0, 0));
  // The corner pixel is red as well, so the pattern covers the control right up to its edge.
  EXPECT_EQ(over.pixelColor(1, 1), QColor(255, 0, 0));
}

TEST_F(ButtonsTest, VNButtonEnablingFollowsDesignMode) {
  TVNButton b;
  b.SetNavEnabled(false);
  EXPECT_FALSE(b.isEnabled());
  b.SetDesigning(true);
  EXPECT_TRUE(b.isEnabled());
  // In the designer, disabling navigation again still leaves the button enabled.
  b.SetNavEnabled(false);
  EXPECT_TRUE(b.isEnabled());
  b.SetTarget("Menue");
  EXPECT_EQ(b.GetTarget(), "Menue");
  EXPECT_EQ(b.Hint(), "Menue");
}

TEST_F(ButtonsTest, ConnectButtonCallsTheHandlerOfItsKind) {
  int connectAll = 0, disconnectAll = 0;
  TVisuSTMConnectButton b;
  QTest::mouseClick(&b, Qt::LeftButton);  // no handlers: nothing
  // Only the first two handlers are given, and the last two are empty.
  b.SetSTMConnectEvents([&](QObject*) { ++connectAll; }, [&](QObject*) { ++disconnectAll; }, {}, {});
  // ConnectType alone decides which handler a click calls.
  b.ConnectType = TConnectType::ctDisconnect;
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(connectAll, 0);
  EXPECT_EQ(disconnectAll, 1);
  b.ConnectType = TConnectType::ctConnect;
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(connectAll, 1);
  b.SetDesigning(true);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(connectAll, 1);
}

// Counts the ExitApplication calls it receives.
class ExitWindow : public QWidget, public IApplicationExit {
 public:
  void ExitApplication() override { ++exits; }
  int exits = 0;
};

// The button asks the application's main window, not the window it sits in (a dialog, say).
TEST_F(ButtonsTest, ExitButtonEndsThroughTheMainWindowWhenItCan) {
  // The dialog also implements the exit interface, so a call reaching it would show that the
  // button used its own window instead of the main one.
  ExitWindow dialog;
  auto* b = new TExitButton(&dialog);
  QTest::mouseClick(b, Qt::LeftButton);  // no main window: nothing happens
  EXPECT_EQ(dialog.exits, 0);

  auto host = MakeRunTimeHost();
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(host->exits, 1);
  EXPECT_EQ(dialog.exits, 0);
  // In the designer the click no longer ends the application.
  b->SetDesigning(true);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(host->exits, 1);
}

}  // namespace
}  // namespace zyn::test
