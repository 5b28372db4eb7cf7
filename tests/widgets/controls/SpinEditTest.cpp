#include "ClassicLook.h"
#include "TestSupport.h"
#include "platform/ExceptionHandler.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCurrencySettings.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zyn {
namespace {

using namespace zyn::test;

class SpinEditTest : public ::testing::Test {
 protected:
  zyn::test::TClassicLook fClassic;  // the pictures below are of the classic look
  void SetUp() override {
    EnsureApp();
    fWindow = std::make_unique<QWidget>();
    fWindow->resize(300, 100);
    fSpin = new TZCLSpinEdit(fWindow.get());
    fSpin->setGeometry(10, 10, 120, 21);
    fOther = new QLineEdit(fWindow.get());
    fOther->setGeometry(10, 50, 100, 21);
    fSpin->OnChange = [this](QObject*) { ++fChanges; };
  }
  void Leave() {
    ShowActive(*fWindow);
    Focus(fSpin);
    Focus(fOther);
  }
  std::unique_ptr<QWidget> fWindow;
  TZCLSpinEdit* fSpin = nullptr;
  QLineEdit* fOther = nullptr;
  int fChanges = 0;
};

TEST_F(SpinEditTest, DefaultsAndValueReadableFromConstruction) {
  EXPECT_EQ(fSpin->MinValue(), 0);
  EXPECT_EQ(fSpin->MaxValue(), 100);
  EXPECT_EQ(fSpin->Value(), 0);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("0"));
  EXPECT_EQ(fSpin->LineSize(), 1);
  EXPECT_EQ(fSpin->PageSize(), 10);
  EXPECT_TRUE(fSpin->AutoSelect());
  EXPECT_TRUE(fSpin->AutoSize());
}

TEST_F(SpinEditTest, AssignmentClampsAndFiresOnceAndNotForTheSameValue) {
  fSpin->SetValue(250);
  EXPECT_EQ(fSpin->Value(), 100);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("100"));
  EXPECT_EQ(fChanges, 1);
  fSpin->SetValue(100);  // the stored value
  EXPECT_EQ(fChanges, 1);
  fSpin->SetMinValue(10);
  fSpin->SetValue(-5);
  EXPECT_EQ(fSpin->Value(), 10);
  EXPECT_EQ(fChanges, 2);
}

// The stored value is the one last assigned or taken on focus loss, not the number in the text:
// assigning it again changes nothing, even after steps have put another number in the text.
TEST_F(SpinEditTest, AssigningTheStoredValueAgainKeepsAStepText) {
  fSpin->SetValue(50);
  Key(fSpin, Qt::Key_Up);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("51"));
  EXPECT_EQ(fSpin->StoredValue(), 50);
  const int before = fChanges;
  fSpin->SetValue(50);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("51"));
  EXPECT_EQ(fSpin->Value(), 51);
  EXPECT_EQ(fChanges, before);
  fSpin->SetValue(49);  // another value is written
  EXPECT_EQ(fSpin->Text(), QStringLiteral("49"));
  EXPECT_EQ(fChanges, before + 1);
  // the number the user stepped to becomes the stored value on focus loss
  ShowActive(*fWindow);
  Focus(fSpin);
  Key(fSpin, Qt::Key_Down);
  Key(fSpin, Qt::Key_Down);
  Focus(fOther);
  EXPECT_EQ(fSpin->StoredValue(), 47);
  const int afterLeave = fChanges;
  fSpin->SetValue(47);
  EXPECT_EQ(fChanges, afterLeave);
  fSpin->SetValue(49);  // the value assigned before the steps is a new value now
  EXPECT_EQ(fSpin->Text(), QStringLiteral("49"));
  EXPECT_EQ(fChanges, afterLeave + 1);
}

// A limit beyond 64 bits is shown as the largest whole number (the width for the limits measures
// it so).
TEST_F(SpinEditTest, ALimitBeyondSixtyFourBitsIsShownAsTheLargestNumber) {
  EXPECT_EQ(fSpin->FormatValue(1e30), QStringLiteral("9223372036854775807"));
  EXPECT_EQ(fSpin->FormatValue(-1e30), QStringLiteral("-9223372036854775807"));
}

// The fixed, number and currency formats round the value to their decimals, and a step lands on
// the number it stands for: 0.7 and a tenth is 0.8, not 0.7999999999999999 cut back to 0.7.
TEST_F(SpinEditTest, NonIntegerTypesRoundToTheirDecimalsAndStepToTheNextTenth) {
  const QString d = fSpin->DecimalSeparator(), t = fSpin->ThousandSeparator();
  fSpin->SetValueType(svtFixed);
  EXPECT_EQ(fSpin->FormatValue(0.96), "1" + d + "0");
  EXPECT_EQ(fSpin->FormatValue(0.94), "0" + d + "9");
  EXPECT_EQ(fSpin->FormatValue(3), "3" + d + "0");
  fSpin->SetValueType(svtNumber);
  EXPECT_EQ(fSpin->FormatValue(1234.56), "1" + t + "234" + d + "6");
  fSpin->SetValueType(svtCurrency);
  TZCLCurrencySettings& c = fSpin->CurrencySettings();
  c.SetSystemDefaults(cmUser);
  c.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
  c.SetSymbol(QStringLiteral("€"));
  c.SetPositiveFormatStr(TZCLCurrencySettings::PositiveTemplate(3));  // "1,1 ¤"
  EXPECT_EQ(fSpin->FormatValue(0.996), QStringLiteral("1,00 €"));
  EXPECT_EQ(fSpin->FormatValue(2.004), QStringLiteral("2,00 €"));

  fSpin->SetValueType(svtFixed);
  const struct {
    double From;
    int Key;
    const char* Shown;
  } steps[] = {{0.7, Qt::Key_Up, "0,8"},   {0.8, Qt::Key_Up, "0,9"},   {0.9, Qt::Key_Up, "1,0"},
               {0.3, Qt::Key_Down, "0,2"}, {0.2, Qt::Key_Down, "0,1"}, {0.1, Qt::Key_Down, "0,0"}};
  for (const auto& step : steps) {
    fSpin->SetStoredValue(step.From);
    fSpin->SetCaretPos(4);  // right of the separator: the step is a tenth
    Key(fSpin, step.Key);
    EXPECT_EQ(fSpin->Text(), QString::fromLatin1(step.Shown).replace(QLatin1Char(','), d)) << step.From;
  }
}

TEST_F(SpinEditTest, LimitsAreCoupled) {
  fSpin->SetMinValue(200);
  EXPECT_EQ(fSpin->MaxValue(), 200);
  fSpin->SetMaxValue(5);
  EXPECT_EQ(fSpin->MinValue(), 5);
  EXPECT_EQ(fSpin->MaxValue(), 5);
  // Lowering the maximum leaves the value until the next assignment.
  fSpin->SetMaxValue(100);
  fSpin->SetMinValue(0);
  fSpin->SetValue(80);
  fSpin->SetMaxValue(50);
  EXPECT_EQ(fSpin->Value(), 80);
}

TEST_F(SpinEditTest, KeysStepByLineAndPageAndStopAtTheLimits) {
  struct Case {
    int start;
    int key;
    int expected;
  };
  const Case cases[] = {{95, Qt::Key_PageUp, 100}, {100, Qt::Key_Up, 100},   {50, Qt::Key_Up, 51},
                        {60, Qt::Key_Down, 59},    {5, Qt::Key_PageDown, 0}, {0, Qt::Key_Down, 0},
                        {30, Qt::Key_PageDown, 20}};
  for (const Case& c : cases) {
    fSpin->SetValue(c.start);
    Key(fSpin, c.key);
    EXPECT_EQ(fSpin->Value(), c.expected) << c.start << " key " << c.key;
  }
}

TEST_F(SpinEditTest, FocusLossClampsTypedValues) {
  ShowActive(*fWindow);
  Focus(fSpin);
  EXPECT_EQ(fSpin->SelLength(), 1);  // AutoSelect on keyboard focus
  Type(fSpin, QStringLiteral("150"));
  EXPECT_EQ(fSpin->Value(), 150);
  Focus(fOther);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("100"));
  EXPECT_EQ(fSpin->Value(), 100);
  Focus(fSpin);
  fSpin->SelectAll();
  Key(fSpin, Qt::Key_Delete);
  Type(fSpin, QStringLiteral("-"));
  EXPECT_EQ(fSpin->Text(), QStringLiteral("-"));
  Focus(fOther);
  EXPECT_EQ(fSpin->Value(), 0);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("0"));
}

TEST_F(SpinEditTest, LongTypedNumbersReadAsTheEndOfTheRangeAndLeaveAsTheLimit) {
  // Numbers beyond 32 and 64 bits: never their low bits, never the other sign.
  const struct {
    const char* typed;
    int value;
    const char* left;
  } cases[] = {
      {"4294967396", 2147483647, "100"},
      {"2147483648", 2147483647, "100"},
      {"99999999999999999999", 2147483647, "100"},
      {"-2147483649", -2147483647 - 1, "0"},
      {"-99999999999999999999", -2147483647 - 1, "0"},
  };
  ShowActive(*fWindow);
  for (const auto& c : cases) {
    Focus(fSpin);
    fSpin->SelectAll();
    Key(fSpin, Qt::Key_Delete);
    Type(fSpin, QString::fromLatin1(c.typed));
    EXPECT_EQ(fSpin->Text(), QString::fromLatin1(c.typed));
    EXPECT_EQ(fSpin->Value(), c.value) << c.typed;
    Focus(fOther);
    EXPECT_EQ(fSpin->Text(), QString::fromLatin1(c.left)) << c.typed;
  }
}

TEST_F(SpinEditTest, EmptyTextReadsZeroAndLettersAreRefused) {
  fSpin->SetValue(42);
  fSpin->SelectAll();
  fSpin->DeleteSelection();
  EXPECT_EQ(fSpin->Text(), QString());
  EXPECT_EQ(fSpin->Value(), 0);
  Type(fSpin, QStringLiteral("4x2"));
  EXPECT_EQ(fSpin->Text(), QStringLiteral("42"));
}

TEST_F(SpinEditTest, ReadOnlyStopsSteppingAndEditorDisabledStopsTypingOnly) {
  fSpin->SetValue(10);
  fSpin->SetReadOnly(true);
  Key(fSpin, Qt::Key_Up);
  fSpin->SpinUpClick();
  EXPECT_EQ(fSpin->Value(), 10);
  fSpin->SetReadOnly(false);
  fSpin->SetEditorEnabled(false);
  fSpin->SetCaretPos(3);
  Type(fSpin, QStringLiteral("5"));
  EXPECT_EQ(fSpin->Text(), QStringLiteral("10"));
  Key(fSpin, Qt::Key_Up);
  EXPECT_EQ(fSpin->Value(), 11);
}

TEST_F(SpinEditTest, WheelSteps) {
  fSpin->SetValue(10);
  QWheelEvent up(QPointF(5, 5), QPointF(fSpin->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(fSpin, &up);
  EXPECT_EQ(fSpin->Value(), 11);
}

TEST_F(SpinEditTest, WheelEventsFireBeforeTheStepAndTheStepFollowsAHandledTurn) {
  fSpin->SetValue(10);
  std::vector<std::pair<char, int>> heard;  // which event, and the value it saw
  fSpin->OnMouseWheelUp = [&](QObject* sender, Qt::KeyboardModifiers shift, QPoint, bool& handled) {
    EXPECT_EQ(sender, fSpin);
    EXPECT_EQ(shift, Qt::ShiftModifier);
    heard.emplace_back('u', fSpin->Value());
    handled = true;
  };
  fSpin->OnMouseWheelDown = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool&) {
    heard.emplace_back('d', fSpin->Value());
  };
  struct Turn {
    int delta;
    int value;
  };
  for (const Turn turn : {Turn{120, 11}, Turn{-120, 10}, Turn{-120, 9}}) {
    QWheelEvent wheel(QPointF(5, 5), QPointF(fSpin->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, turn.delta),
                      Qt::NoButton, turn.delta > 0 ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(fSpin, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(fSpin->Value(), turn.value) << turn.delta;
  }
  const std::vector<std::pair<char, int>> expected{{'u', 10}, {'d', 11}, {'d', 10}};
  EXPECT_EQ(heard, expected);
}

// A fine wheel or a touchpad sends parts of a notch: the parts add up, and each whole notch fires
// the form's event once and steps once.
TEST_F(SpinEditTest, TheWheelStepsOncePerWholeNotch) {
  fSpin->SetValue(10);
  int ups = 0, downs = 0;
  fSpin->OnMouseWheelUp = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool&) { ++ups; };
  fSpin->OnMouseWheelDown = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool&) { ++downs; };
  const struct {
    int Delta;
    int Value, Ups, Downs;
  } turns[] = {{30, 10, 0, 0},  {30, 10, 0, 0},  {30, 10, 0, 0},   {30, 11, 1, 0}, {240, 13, 3, 0}, {-60, 13, 3, 0},
               {-90, 12, 3, 1}, {-30, 12, 3, 1}, {-180, 10, 3, 3}, {60, 10, 3, 3}, {100, 11, 4, 3}};
  for (const auto& turn : turns) {
    EXPECT_TRUE(Wheel(fSpin, turn.Delta)) << turn.Delta;  // each part is the edit's, none the form's
    EXPECT_EQ(fSpin->Value(), turn.Value) << turn.Delta;
    EXPECT_EQ(ups, turn.Ups) << turn.Delta;
    EXPECT_EQ(downs, turn.Downs) << turn.Delta;
  }
}

// The wheel steps the edit under the pointer without giving it the focus: the number stepped to
// is its value, so that assigning the value it had before the turn shows that value again, and
// no focus loss is needed for it.
TEST_F(SpinEditTest, AWheelStepWithoutTheFocusIsTheValue) {
  ShowActive(*fWindow);
  Focus(fOther);
  fSpin->SetMaxValue(10);
  fSpin->SetValue(10);
  Wheel(fSpin, -120);
  ASSERT_FALSE(fSpin->hasFocus());
  EXPECT_EQ(fSpin->Text(), QStringLiteral("9"));
  EXPECT_EQ(fSpin->StoredValue(), 9);
  const int changes = fChanges;
  fSpin->SetValue(10);  // the setting loaded anew after the step was thrown away
  EXPECT_EQ(fSpin->Text(), QStringLiteral("10"));
  EXPECT_EQ(fChanges, changes + 1);
  // With the focus the turn steps the text, and leaving takes it, as the keys do.
  Focus(fSpin);
  Wheel(fSpin, -120);
  EXPECT_EQ(fSpin->Text(), QStringLiteral("9"));
  EXPECT_EQ(fSpin->StoredValue(), 10);
  Focus(fOther);
  EXPECT_EQ(fSpin->StoredValue(), 9);
}

TEST_F(SpinEditTest, SpinButtonSitsInsideTheRightEdgeAndSplitsDiagonally) {
  ShowActive(*fWindow);
  TZCLSpinButton& button = fSpin->SpinButton();
  const QRect g = button.geometry();
  EXPECT_EQ(g.right(), fSpin->width() - 3);  // inside the two-pixel window border
  EXPECT_EQ(g.width(), g.height());
  EXPECT_EQ(button.Parts(), unsigned(spUp | spDown));
  EXPECT_EQ(button.PartAt(1, 1), unsigned(spUp));
  EXPECT_EQ(button.PartAt(g.width() - 2, g.height() - 2), unsigned(spDown));
  const QPoint belowDiagonal(g.width() - 1, g.height() / 2 - 1);
  EXPECT_EQ(button.PartAt(belowDiagonal.x(), belowDiagonal.y()), unsigned(spDown));
  button.SetDiagonal(false);
  EXPECT_EQ(button.PartAt(belowDiagonal.x(), belowDiagonal.y()), unsigned(spUp));
}

TEST_F(SpinEditTest, PressingThePartStepsAtOnceThenRepeats) {
  ShowActive(*fWindow);
  fSpin->SetValue(10);
  int ups = 0;
  fSpin->OnSpinBtnUpClick = [&](QObject*) { ++ups; };
  TZCLSpinButton& button = fSpin->SpinButton();
  Mouse(&button, QEvent::MouseButtonPress, QPoint(1, 1));
  EXPECT_EQ(fSpin->Value(), 11);
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(fSpin->hasFocus());
  EXPECT_TRUE(button.Repeating());
  EXPECT_EQ(button.RepeatInterval(), 300);
  button.RepeatTick();
  EXPECT_EQ(button.RepeatInterval(), 100);
  EXPECT_EQ(fSpin->Value(), 12);
  Mouse(&button, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(button.Repeating());
  EXPECT_EQ(button.State(spUp), ssHot);
}

// A spin handler that raises during the auto-repeat: the repeat ends, the exception is shown by the
// application's exception handler, and the programme goes on (with the button's own timer and in
// the application's timer pool, which keeps serving its other timers).
TEST_F(SpinEditTest, AnExceptionOfTheRepeatIsShownAndTheTimersGoOn) {
  ShowActive(*fWindow);
  std::vector<std::string> shown;
  const TApplicationExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::string& message) { shown.push_back(message); });
  const auto waitFor = [](const std::function<bool()>& condition) {
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
  };
  TZCLSpinButton& button = fSpin->SpinButton();
  for (const bool global : {false, true}) {
    SCOPED_TRACE(global ? "application's timer pool" : "own timer");
    shown.clear();
    button.SetUseGlobalTimer(global);
    int ups = 0;
    fSpin->OnSpinBtnUpClick = [&](QObject*) {
      if (++ups == 2) throw std::runtime_error("Wert zu gro\xDF");
    };
    Mouse(&button, QEvent::MouseButtonPress, QPoint(1, 1));
    ASSERT_EQ(ups, 1);
    ASSERT_TRUE(waitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<std::string>{"Wert zu gro\xDF"});
    EXPECT_FALSE(button.Repeating());
    EXPECT_EQ(ups, 2);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
    int ticks = 0;
    TZCLTimer other(
        50, [&](QObject*) { ++ticks; }, true, global);
    EXPECT_TRUE(waitFor([&] { return ticks >= 2; }));
  }
  SetApplicationExceptionHandler(previous);
}

TEST_F(SpinEditTest, LoadingShowsTheStreamedValueAndFiresNoChangeWhileLoading) {
  TZCLSpinEdit loaded(fWindow.get());
  int count = 0;
  loaded.OnChange = [&](QObject*) { ++count; };
  loaded.BeginLoading();
  loaded.SetMaxValue(5000);
  loaded.SetValue(250);
  EXPECT_EQ(count, 0);
  loaded.EndLoading();
  EXPECT_EQ(loaded.Text(), QStringLiteral("250"));
  EXPECT_EQ(loaded.Value(), 250);
  EXPECT_EQ(count, 1);
}

TEST_F(SpinEditTest, PaintsTheArrowsInTheButton) {
  ShowActive(*fWindow);
  const QImage image = Render(&fSpin->SpinButton());
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0) ++dark;
  EXPECT_GE(dark, 12);  // two arrows of size 3: 9 pixels each at least in part
  const QImage whole = Render(fSpin);
  EXPECT_EQ(FromQColor(whole.pixelColor(0, 5)), ColorToRGB(clBtnShadow));  // the sunken window border
  EXPECT_EQ(FromQColor(whole.pixelColor(fSpin->width() / 3, fSpin->height() - 1)), ColorToRGB(clBtnHighlight));
}

// Enter presses the dialog's default button while the spin edit keeps the focus: the number
// typed beyond the maximum is the maximum when the button reads it, as after leaving the edit.
TEST(SpinEditKeys, EnterTakesTheTypedValueWithinTheLimitsBeforeTheDialogReadsIt) {
  EnsureApp();
  QDialog dialog;
  auto* spin = new TZCLSpinEdit(&dialog);
  spin->setGeometry(10, 10, 100, 21);
  spin->SetMaxValue(100);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setGeometry(10, 40, 80, 25);
  ok->setDefault(true);
  int read = -1;
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    read = spin->Value();
    dialog.accept();
  });
  ShowActive(dialog);
  Focus(spin);
  spin->SelectAll();
  Type(spin, QStringLiteral("150"));
  EXPECT_EQ(spin->Value(), 150);  // no limit while typing
  Key(spin, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(read, 100);
  EXPECT_EQ(spin->Text(), QStringLiteral("100"));
}

// A click handler may free the spin button: at the press, or at a tick of the repeat (with the
// button's own timer and in the application's timer pool). The button reads nothing of its own
// afterwards (the tests run under the address sanitizer), and its repeat timer goes after the tick.
TEST(SpinButtonHandlers, AClickHandlerMayFreeTheButton) {
  EnsureApp();
  const auto waitFor = [](const std::function<bool()>& condition) {
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
  };
  struct TCase {
    int freeAtClick;  // 1: at the press, 2: at the first repeat
    bool global;
  };
  for (const TCase c : {TCase{1, false}, TCase{2, false}, TCase{2, true}}) {
    SCOPED_TRACE(std::to_string(c.freeAtClick) + (c.global ? " pool" : " own timer"));
    QWidget window;
    window.resize(60, 60);
    QPointer<TZCLSpinButton> button = new TZCLSpinButton(&window);
    button->setGeometry(0, 0, 16, 20);
    button->SetParts(spUp | spDown);
    button->SetUseGlobalTimer(c.global);
    ShowActive(window);
    int clicks = 0;
    button->OnUpClick = [&] {
      if (++clicks == c.freeAtClick) delete button.data();
    };
    Mouse(button, QEvent::MouseButtonPress, QPoint(8, 2));
    if (c.freeAtClick == 2) {
      ASSERT_EQ(clicks, 1);
      ASSERT_TRUE(button->Repeating());
      EXPECT_TRUE(waitFor([&] { return button.isNull(); }));
    }
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(clicks, c.freeAtClick);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The frame of a part reaches the button's last column in style 1 and stops one short of it in
// style 0 (which leaves that column in the face colour).
TEST(SpinButtonClassic, Style1FramesTheFullWidth) {
  TClassicLook classic;
  QWidget window;
  window.resize(60, 60);
  auto* button = new TZCLSpinButton(&window);
  button->setGeometry(0, 0, 16, 20);
  button->SetParts(spUp);
  ASSERT_FALSE(button->UsesThemes());
  for (const int style : {0, 1}) {
    SCOPED_TRACE(style);
    button->SetStyle(style);
    const QImage image = Render(button);
    const TColor lastColumn = FromQColor(image.pixelColor(15, 10));
    if (style == 0)
      EXPECT_EQ(lastColumn, ColorToRGB(button->Color()));
    else
      EXPECT_NE(lastColumn, ColorToRGB(button->Color()));
    EXPECT_EQ(FromQColor(image.pixelColor(8, 19)), ColorToRGB(button->Color()));  // the last row stays free
  }
}

// Without themes and without the diagonal split the two parts are stacked halves with raised
// soft edges; the pressed one is sunken.
TEST(SpinButtonClassic, StackedHalvesHaveRaisedSoftAndSunkenEdges) {
  TClassicLook classic;
  QWidget window;
  window.resize(60, 60);
  auto* button = new TZCLSpinButton(&window);
  button->setGeometry(0, 0, 16, 20);
  button->SetParts(spUp | spDown);
  button->SetDiagonal(false);
  ASSERT_FALSE(button->UsesThemes());
  auto at = [](const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); };
  const QImage raised = Render(button);
  for (const int top : {0, 10}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(at(raised, 0, top + 4), ColorToRGB(clBtnHighlight));   // soft outer, left
    EXPECT_EQ(at(raised, 6, top), ColorToRGB(clBtnHighlight));       // soft outer, top
    EXPECT_EQ(at(raised, 15, top + 4), ColorToRGB(cl3DDkShadow));    // outer, right
    EXPECT_EQ(at(raised, 6, top + 9), ColorToRGB(cl3DDkShadow));     // outer, bottom
    EXPECT_EQ(at(raised, 14, top + 4), ColorToRGB(clBtnShadow));     // inner, right only
    EXPECT_EQ(at(raised, 6, top + 8), ColorToRGB(clBtnShadow));      // inner, bottom only
    EXPECT_EQ(at(raised, 1, top + 4), ColorToRGB(button->Color()));  // no inner edge on the left
  }
  Mouse(button, QEvent::MouseButtonPress, QPoint(6, 15));
  const QImage pressed = Render(button);
  Mouse(button, QEvent::MouseButtonRelease, QPoint(6, 15), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(at(pressed, 0, 14), ColorToRGB(cl3DDkShadow));     // inner over outer, left
  EXPECT_EQ(at(pressed, 6, 10), ColorToRGB(cl3DDkShadow));     // inner over outer, top
  EXPECT_EQ(at(pressed, 15, 14), ColorToRGB(clBtnHighlight));  // outer, right
  EXPECT_EQ(at(pressed, 6, 19), ColorToRGB(clBtnHighlight));   // outer, bottom
  EXPECT_EQ(at(pressed, 0, 4), ColorToRGB(clBtnHighlight));    // the up half stays raised
}

TEST(SpinButtonThemes, ThemedPartsAreHalvesDrawnByTheSpinClass) {
  EnsureApp();
  ZCLApplication().SetVisualStyles(true);
  QWidget window;
  window.resize(60, 60);
  auto* button = new TZCLSpinButton(&window);
  button->setGeometry(0, 0, 20, 20);
  button->SetParts(spUp | spDown);
  ASSERT_TRUE(button->UsesThemes());
  // No diagonal split with themes: the top-right corner belongs to the up part.
  EXPECT_EQ(button->PartAt(18, 2), static_cast<unsigned>(spUp));
  EXPECT_EQ(button->PartAt(2, 18), static_cast<unsigned>(spDown));
  QString themeClass;
  int part = 0, state = 0;
  button->ThemePartOf(spDown, ssPressed, themeClass, part, state);
  EXPECT_EQ(themeClass, QStringLiteral("SPIN"));
  EXPECT_EQ(part, 2);
  EXPECT_EQ(state, 3);
  button->SetStyle(1);
  const struct {
    TZCLSpinPart part;
    int state, expected;
  } scroll[] = {{spUp, ssNormal, 1}, {spDown, ssHot, 6}, {spLeft, ssDisabled, 12}, {spRight, ssPressed, 15}};
  for (const auto& s : scroll) {
    button->ThemePartOf(s.part, s.state, themeClass, part, state);
    EXPECT_EQ(themeClass, QStringLiteral("SCROLLBAR"));
    EXPECT_EQ(part, 1);
    EXPECT_EQ(state, s.expected);
  }
  button->SetStyle(0);
  // Both halves show the spin face of the visual style.
  const QImage image = Render(button);
  EXPECT_EQ(FromQColor(image.pixelColor(3, 5)), RGB(193, 211, 251));
  EXPECT_EQ(FromQColor(image.pixelColor(3, 15)), RGB(193, 211, 251));
  // The spin edit hands its themed-look flag to its button.
  auto* spin = new TZCLSpinEdit(&window);
  EXPECT_TRUE(spin->SpinButton().UsesThemes());
  spin->SetCtlXP(false);
  EXPECT_FALSE(spin->SpinButton().CtlXP());
  EXPECT_FALSE(spin->SpinButton().UsesThemes());
  // Without the application's visual styles the classic diagonal look is back.
  ZCLApplication().SetVisualStyles(false);
  EXPECT_FALSE(button->UsesThemes());
  EXPECT_EQ(button->PartAt(18, 2), static_cast<unsigned>(spDown));
}

}  // namespace
}  // namespace zyn
