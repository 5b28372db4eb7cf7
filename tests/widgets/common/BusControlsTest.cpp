/*
 * Tests for the bus configuration widgets: the address dipswitch, the weekday mask, the weekday
 * and single-day boxes with their time edit, mask conversion and the display preview. Each test
 * first makes sure the application exists, then builds the widget and drives it through setters or
 * simulated mouse, key and focus events. It checks values, callback counts and painted pixels. Two
 * tests replace process-wide state (the language table and the message dialog hook) and put it
 * back before asserting, so later tests see the defaults.
 */
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/MessageDlg.h"
#include "tests/support/AppFixture.h"
#include "widgets/common/STMDisplay.h"
#include "widgets/common/TimeEdit.h"
#include "widgets/common/WeekdayBox.h"
#include "widgets/common/ZYNDayMask.h"
#include "widgets/common/ZYNDipswitch.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zyn {
namespace {

class BusControls : public ::testing::Test {
 protected:
  // Widgets cannot be built before a QApplication exists, so every test in the fixture calls this
  // first.
  void SetUp() override { test::EnsureApp(); }
};

TEST_F(BusControls, DipswitchAcceptsUpTo31AndRefuses32) {
  TZYNDipswitch dip;
  QStringList messages;
  dip.OnInvalidValue = [&](QObject*, const QString& m) { messages << m; };
  EXPECT_TRUE(dip.SetValue(31));
  EXPECT_EQ(dip.Value(), 31);
  // The picture is taken before the refused value, so the comparison below shows that a refusal
  // repaints nothing.
  const QImage before = dip.grab().toImage();
  EXPECT_FALSE(dip.SetValue(32));
  EXPECT_EQ(dip.Value(), 31);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("0 bis 31")) << messages[0].toStdString();
  EXPECT_EQ(dip.LastError(), messages[0]);
  EXPECT_EQ(dip.grab().toImage(), before);  // a refused value leaves the picture
  EXPECT_FALSE(dip.SetValue(-1));           // negative addresses are refused as well
  EXPECT_EQ(dip.Value(), 31);
  EXPECT_TRUE(dip.SetValue(0));
}

// The refusal stands in German even when the translation table has the text.
TEST_F(BusControls, DipswitchRefusalIsNotTranslated) {
  // A global table with an entry for exactly the refusal text; it is reset right after the call so
  // no later test inherits it.
  GLanguageFile = std::make_unique<TLanguageFile>();
  TLanguageEntry* e = GLanguageFile->Container().Add();
  e->Native = Ansi("Die Eingabe %1 ist nicht zulässig. Erlaubt sind Werte von 0 bis %2.");
  e->Translated = "Input %1 is not allowed. Allowed are values from 0 to %2.";
  TZYNDipswitch dip;
  QString reported;
  dip.OnInvalidValue = [&](QObject* s, const QString& m) {
    EXPECT_EQ(s, &dip);
    reported = m;
  };
  EXPECT_FALSE(dip.SetValue(40));
  GLanguageFile.reset();
  EXPECT_EQ(reported, QStringLiteral("Die Eingabe 40 ist nicht zulässig. Erlaubt sind Werte von 0 bis 31."));
  EXPECT_EQ(dip.LastError(), reported);
}

// Without a handler of its own the refusal is an error box with the one button "Abbrechen".
TEST_F(BusControls, DipswitchRefusalShowsAnErrorWithOneCancelButton) {
  std::vector<unsigned> types;
  QStringList texts;
  // The hook stands in for the dialog and answers IDCANCEL at once; the old hook is restored
  // before any ASSERT can return early and leave this one installed.
  const TMessageDlgHook previous = SetMessageDlgHook([&](const QString& text, const QString&, unsigned type) {
    texts << text;
    types.push_back(type);
    return IDCANCEL;
  });
  TZYNDipswitch dip;
  EXPECT_FALSE(dip.SetValue(32));
  SetMessageDlgHook(previous);
  ASSERT_EQ(types.size(), 1u);
  // The button set lies in the low four bits of the type and the icon in the next four, as with
  // MessageBox flags.
  EXPECT_EQ(types[0] & 0xF, unsigned(MB_CANCEL));
  EXPECT_EQ(types[0] & 0xF0, unsigned(MB_ICONERROR));
  EXPECT_TRUE(texts[0].contains("0 bis 31"));
  // The dipswitch starts at 0, and the refused 32 leaves it there.
  EXPECT_EQ(dip.Value(), 0);
}

TEST_F(BusControls, DipswitchBitOrderAndNumbers) {
  TZYNDipswitch dip;
  dip.SetValue(1);
  dip.SetStyle(dsozyn);
  // dsozyn counts levers from 1 and dsonormal from 0.
  EXPECT_EQ(dip.CounterStart(), 1);
  // value 1 raises the leftmost lever with dsozyn
  const QRect up = dip.LeverRect(0);
  EXPECT_LT(up.top(), dip.LeverRect(1).top());
  EXPECT_LT(up.left(), dip.LeverRect(1).left());
  std::vector<int> numbers;
  for (int k = 0; k < 5; ++k) numbers.push_back(dip.NumberUnderSlot(k));
  // With dsozyn, value bit 0 is the leftmost lever, and the slots are numbered 1 to 5 from left to
  // right.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));

  dip.SetStyle(dsonormal);
  EXPECT_EQ(dip.CounterStart(), 0);
  EXPECT_GT(dip.LeverRect(0).left(), dip.LeverRect(4).left());  // rightmost lever
  numbers.clear();
  for (int k = 0; k < 5; ++k) numbers.push_back(dip.NumberUnderSlot(k));
  // With dsonormal, bit 0 is the rightmost lever, so the numbers under slots 0..4 run 4 down to 0.
  EXPECT_EQ(numbers, (std::vector<int>{4, 3, 2, 1, 0}));

  // The raised lever is painted in the lever colour.
  dip.SetStyle(dsozyn);
  const QImage img = dip.grab().toImage();
  const QPoint centre = dip.LeverRect(0).center();
  EXPECT_EQ(FromQColor(img.pixelColor(centre)), dip.DipColor());
  // Same height as the raised lever's centre, but in lever 1's column; lever 1 is down, so this
  // pixel shows the background colour.
  const QPoint other = QPoint(dip.LeverRect(1).center().x(), centre.y());
  EXPECT_EQ(FromQColor(img.pixelColor(other)), dip.DipBGColor());

  dip.SetDipCount(8);
  // Each lever takes 15 px plus a fixed 35 px, so 8 levers give 155 px; eight bits allow values up
  // to 255.
  EXPECT_EQ(dip.width(), 8 * 15 + 35);
  EXPECT_TRUE(dip.SetValue(255));
}

// Row 0 toggles all days: from any partial mask it sets 127, and from 127 it clears to 0. Rows
// 1..7 toggle bits 1..64, so row 1 is bit 1, row 3 is bit 4 and row 7 is bit 64. Each of the six
// clicks fires OnChanged once.
TEST_F(BusControls, DayMaskClicksAtComputedRows) {
  TZYNDayMask mask;
  int changes = 0;
  mask.OnChanged = [&](QObject*) { ++changes; };
  mask.show();
  const auto clickRow = [&](int row) {
    // x=16 and 4 px below the row top land inside the row's hit area; x=2 below lies left of it.
    QTest::mouseClick(&mask, Qt::LeftButton, {}, QPoint(16, mask.RowTop(row) + 4));
  };
  clickRow(0);
  EXPECT_EQ(mask.Value(), 127);
  clickRow(1);  // Monday off
  EXPECT_EQ(mask.Value(), 126);
  clickRow(0);
  EXPECT_EQ(mask.Value(), 127);
  clickRow(0);
  EXPECT_EQ(mask.Value(), 0);
  clickRow(7);  // Sunday
  EXPECT_EQ(mask.Value(), 64);
  clickRow(3);  // Wednesday
  EXPECT_EQ(mask.Value(), 64 | 4);
  EXPECT_EQ(changes, 6);
  // outside the rows nothing happens
  QTest::mouseClick(&mask, Qt::LeftButton, {}, QPoint(2, mask.RowTop(3) + 4));
  EXPECT_EQ(changes, 6);
  mask.setEnabled(false);
  clickRow(0);
  // A disabled mask ignores the click and keeps 68 (64|4).
  EXPECT_EQ(mask.Value(), 68);
  // setting by code keeps seven bits and fires nothing
  mask.SetValue(255);
  EXPECT_EQ(mask.Value(), 127);
  EXPECT_EQ(changes, 6);
}

TEST_F(BusControls, WeekdayBoxClicks) {
  TWTSelectBox box;
  int changes = 0;
  box.OnChange = [&](QObject*) { ++changes; };
  box.show();
  // Glyph 7 is the all-days toggle, and glyphs 0..6 stand for bits 1..64; for example, glyph 4 is
  // 16.
  const auto clickGlyph = [&](int i) { QTest::mouseClick(&box, Qt::LeftButton, {}, box.GlyphRect(i).center()); };
  clickGlyph(7);
  EXPECT_EQ(box.DayMask(), 127);
  clickGlyph(0);
  EXPECT_EQ(box.DayMask(), 126);
  clickGlyph(7);
  EXPECT_EQ(box.DayMask(), 127);
  clickGlyph(7);
  EXPECT_EQ(box.DayMask(), 0);
  clickGlyph(4);  // Friday
  EXPECT_EQ(box.DayMask(), 16);
  // the label right of the box belongs to the glyph's column
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.GlyphRect(5).right() + 10, 20));
  EXPECT_EQ(box.DayMask(), 16 | 32);
  EXPECT_EQ(changes, 6);
  box.SetDayMask(3);
  EXPECT_EQ(changes, 6);
  box.SetTime("12:30");
  EXPECT_EQ(box.Time(), "12:30");
  box.setEnabled(false);
  EXPECT_FALSE(box.Edit()->isEnabled());
}

// Clicking glyph i (1..7) leaves only bit 1<<(i-1) set, so glyph 3 gives 4 and glyph 7 gives 64;
// glyph 0 clears the mask, which reads "Aus".
TEST_F(BusControls, OneDayHoldsAtMostOneDay) {
  TOneDay day;
  day.show();
  const auto clickGlyph = [&](int i) { QTest::mouseClick(&day, Qt::LeftButton, {}, day.GlyphRect(i).center()); };
  clickGlyph(3);
  EXPECT_EQ(day.DayMask(), 4);
  clickGlyph(7);
  EXPECT_EQ(day.DayMask(), 64);
  clickGlyph(0);
  EXPECT_EQ(day.DayMask(), 0);
  EXPECT_EQ(day.Austext(), "Aus");
}

TEST_F(BusControls, EditCaptionMovesTheEdit) {
  TOneDay day;
  day.SetEditCaption("Zeit:");
  // The edit starts 20 px right of the caption's text width and keeps a 10 px margin to the box's
  // right edge.
  const int left = QFontMetrics(day.EditLabelFont()).horizontalAdvance("Zeit:") + 20;
  EXPECT_EQ(day.Edit()->x(), left);
  EXPECT_EQ(day.Edit()->width(), day.width() - left - 10);
}

// The box never holds the focus itself: its time edit does. Tabbing into the box reaches the edit,
// and leaving the edit for a control outside the box is leaving the box.
TEST_F(BusControls, WeekdayBoxesReportLeaving) {
  QWidget form;
  auto* week = new TWTSelectBox(&form);
  auto* day = new TOneDay(&form);
  auto* other = new QLineEdit(&form);
  day->move(0, 80);
  other->move(0, 160);
  week->SetTime("08:15");
  day->SetTime("09:30");
  QStringList exits;
  week->OnExit = [&](QObject* sender) { exits << (sender == week ? "week" : "?"); };
  day->OnExit = [&](QObject* sender) { exits << (sender == day ? "day" : "?"); };
  form.show();
  form.activateWindow();
  // Keyboard focus and Tab navigation only work in the active window, so the test waits for
  // activation.
  ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));

  // Focus given to the box goes on to its time edit.
  week->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), week->Edit());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), day->Edit());
  EXPECT_EQ(exits, QStringList{"week"});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), other);
  EXPECT_EQ(exits, (QStringList{"week", "day"}));
}

TEST_F(BusControls, TimeEditValidation) {
  // Hours must be 0..23 and minutes 0..59. A space in the hour field is accepted (" 9:05", "9
  // :05"), but a space in the minute field, or a missing part, is rejected.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"00:00", true}, {"23:59", true},  {"25:00", false}, {"12:60", false},
               {" 9:05", true}, {"  :  ", false}, {"12", false},   {"12:3 ", false},
               {"12: 3", false}, {"9 :05", true}};
  for (const Case& c : cases) EXPECT_EQ(IsValidTimeText(c.text), c.valid) << c.text;

  TTimeEdit edit;
  // A fresh edit shows "00:01".
  EXPECT_EQ(edit.Text(), "00:01");
  int errors = 0;
  edit.OnValidateError = [&](QObject*) { ++errors; };
  edit.SetText("25:00");
  edit.setCursorPosition(3);
  // Leaving by Tab validates: an invalid text raises OnValidateError once, keeps the text and
  // moves the cursor to position 0.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(edit.Text(), "25:00");  // the text stays
  EXPECT_EQ(edit.cursorPosition(), 0);
  edit.SetText("13:15");
  EXPECT_TRUE(edit.ValidateEdit());
  EXPECT_EQ(errors, 1);

  // The handler's message box takes the focus from the edit while it is shown: said once.
  edit.OnValidateError = [&](QObject*) {
    ++errors;
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
      QFocusEvent away(QEvent::FocusOut, reason);
      QApplication::sendEvent(&edit, &away);
    }
  };
  edit.SetText("25:99");
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(errors, 2);
}

TEST_F(BusControls, EditMasksInQtNotation) {
  // In the converted masks the source's required digit '0' becomes Qt's '9' and the optional '9'
  // becomes '0'. The '!' is dropped, '/' becomes '.', and ";1; " becomes "; ".
  EXPECT_EQ(QtInputMask("!00:00;1; "), "99:99; ");
  EXPECT_EQ(QtInputMask("!90:00;1; "), "09:99; ");
  EXPECT_EQ(QtInputMask("!99/99/00;1; "), "00.00.99; ");
  TTimeEdit edit;
  edit.SetEditMask("!90:00;1; ");
  edit.setText("");
  edit.setCursorPosition(0);
  // The mask only checks digits, not ranges, so typing 7, 3 and 0 into "09:99" yields "73:0" once
  // the blanks are removed.
  QTest::keyClicks(&edit, "730");
  EXPECT_EQ(edit.Text().remove(' '), "73:0");
}

TEST_F(BusControls, DisplayPreview) {
  TSTMDisplay d;
  EXPECT_EQ(d.size(), QSize(154, 32));
  d.SetZeile1("12345678901234567890");
  // Each line holds at most 16 characters; longer text is cut.
  EXPECT_EQ(d.Zeile1(), "1234567890123456");
  d.SetSkalierung(0.5);
  // A scale below 1 is raised to 1.0, and the default size of 154x32 stays.
  EXPECT_EQ(d.Skalierung(), 1.0);
  EXPECT_EQ(d.height(), 32);
  d.SetSkalierung(1.5);
  // Scale 1.5 gives a 15-point font and leaves the upper line at y=3.
  EXPECT_EQ(d.font().pointSize(), 15);
  EXPECT_EQ(d.LineTop(1), 3);
  // 48 high with the lower line at 26, or lower and higher where the font's lines are taller: the
  // lower line below the upper one's cell and whole above the bottom edge.
  const int cell = QFontMetrics(d.font()).height();
  EXPECT_EQ(d.LineTop(2), std::max(26, 3 + cell));
  EXPECT_EQ(d.height(), std::max(48, d.LineTop(2) + cell + d.BorderWidth()));
  const QImage img = d.grab().toImage();
  // A pixel 3 px inside the right edge at mid height must show the colour RGB(130,160,150).
  EXPECT_EQ(FromQColor(img.pixelColor(d.width() - 3, d.height() / 2)), RGB(130, 160, 150));
}

}  // namespace
}  // namespace zyn
