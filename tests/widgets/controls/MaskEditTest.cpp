#include "TestSupport.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomMaskEdit.h"

#include <QClipboard>
#include <QLineEdit>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace zyn {
namespace {

using namespace zyn::test;

class MaskEdit : public TZCLCustomMaskEdit {
 public:
  using TZCLCustomMaskEdit::TZCLCustomMaskEdit;
  bool SelectionAllowed() const { return FSelectionAllowed; }
  void AllowSelection() { FSelectionAllowed = true; }
  void SetRange(double min, double max) {
    FMinValue = min;
    FMaxValue = max;
  }
};

class MaskEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ZCLApplication().SetInsertMode(true);  // typing into a mask leaves the application in overwrite mode
    fWindow = std::make_unique<QWidget>();
    fEdit = new MaskEdit(fWindow.get());
    fEdit->setGeometry(0, 0, 150, 21);
    fOther = new QLineEdit(fWindow.get());
    fOther->setGeometry(0, 40, 100, 21);
    fEdit->OnValidationError = [this](QObject*) { ++fErrors; };
  }
  // The currency type with user settings: "," decimals, "." thousands, "€", the templates of the
  // given numbers.
  void UseEuro(int positive, int negative) {
    TZCLCurrencySettings& c = fEdit->CurrencySettings();
    c.SetSystemDefaults(cmUser);
    c.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
    c.SetSymbol(QStringLiteral("€"));
    c.SetPositiveFormatStr(TZCLCurrencySettings::PositiveTemplate(positive));
    c.SetNegativeFormatStr(TZCLCurrencySettings::NegativeTemplate(negative));
    fEdit->SetDataType(mdCurrency);
  }
  // Pastes over the selection (1-based start, length) of the text.
  void PasteInto(const QString& text, int selStart, int selLength, const QString& pasted) {
    fEdit->SetText(text);
    fEdit->SetCaretPos(selStart + selLength);
    fEdit->SetSelStart(selStart);
    fEdit->SetSelLength(selLength);
    QApplication::clipboard()->setText(pasted);
    fEdit->PasteFromClipboard();
  }
  std::unique_ptr<QWidget> fWindow;
  MaskEdit* fEdit = nullptr;
  QLineEdit* fOther = nullptr;
  int fErrors = 0;
};

TEST_F(MaskEditTest, IntegerSignToggleAndBaseDigits) {
  fEdit->SetDataType(mdInteger);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0"));
  fEdit->SetText(QStringLiteral("12"));
  fEdit->SetCaretPos(3);
  Type(fEdit, QStringLiteral("-"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-12"));
  EXPECT_EQ(fEdit->CaretPos(), 4);
  Type(fEdit, QStringLiteral("-"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12"));
  Type(fEdit, QStringLiteral("a"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12"));
  fEdit->SetBase(16);
  Type(fEdit, QStringLiteral("a"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12a"));
  EXPECT_EQ(fEdit->AsInteger(), 0x12A);
  fEdit->SetBase(10);
  EXPECT_EQ(fEdit->AsInteger(), 0);
  EXPECT_EQ(fErrors, 1);
}

// In overwrite mode the sign is still put in front (and taken away) without touching a digit.
TEST_F(MaskEditTest, AMinusInOverwriteModeTogglesOnlyTheSign) {
  const QString d(fEdit->DecimalSeparator());
  struct Case {
    TZCLMaskDataType type;
    QString text;
    int caret;
    QString expected;
    int expectedCaret;
  };
  const std::vector<Case> cases = {
      {mdInteger, "12", 3, "-12", 4},
      {mdInteger, "12", 1, "-12", 2},
      {mdInteger, "1", 2, "-1", 3},
      {mdInteger, "-12", 4, "12", 3},
      {mdFloat, "12" + d + "5", 5, "-12" + d + "5", 6},
      {mdFloat, "12" + d + "5", 1, "-12" + d + "5", 2},
      {mdFloat, "-12" + d + "5", 3, "12" + d + "5", 2},
      {mdFixed, "12" + d + "5", 2, "-12" + d + "5", 3},
      {mdNumber, "7" + d + "5", 1, "-7" + d + "5", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.text.toStdString() << " caret " << c.caret);
    fEdit->SetDataType(mdCustomMask);
    fEdit->SetDataType(c.type);
    if (c.type != mdInteger) fEdit->SetDecimals(1);
    fEdit->SetText(c.text);
    fEdit->SetCaretPos(c.caret);
    ZCLApplication().SetInsertMode(false);
    Type(fEdit, QStringLiteral("-"));
    ZCLApplication().SetInsertMode(true);
    EXPECT_EQ(fEdit->Text(), c.expected);
    EXPECT_EQ(fEdit->CaretPos(), c.expectedCaret);
  }
  EXPECT_EQ(fErrors, 0);
}

TEST_F(MaskEditTest, WrongTypeReadsRaise) {
  EXPECT_THROW(fEdit->AsInteger(), EZCLWrongDataType);
  fEdit->SetDataType(mdInteger);
  EXPECT_THROW(fEdit->AsFloat(), EZCLWrongDataType);
  // AsInteger takes the integer type only, the unsigned one included.
  for (const TZCLMaskDataType type : {mdFixed, mdUnsignedInteger, mdFloat, mdCurrency, mdDate}) {
    fEdit->SetDataType(type);
    try {
      fEdit->AsInteger();
      ADD_FAILURE() << "read as integer in type " << type;
    } catch (const EZCLWrongDataType& e) {
      EXPECT_STREQ(e.what(), "No integer entered");
    }
  }
}

// Leaving an unsigned edit with the range check on reads its number as it stands and writes the
// limit it crossed.
TEST_F(MaskEditTest, AnUnsignedValueBeyondTheRangeIsTakenBackToTheLimitOnLeaving) {
  ShowActive(*fWindow);
  fEdit->SetDataType(mdUnsignedInteger);
  fEdit->SetRangeCheck(true);
  fEdit->SetRange(10, 200);
  std::vector<double> reported;
  fEdit->OnRangeError = [&](QObject*, double value, double, double) { reported.push_back(value); };
  Focus(fEdit);
  fEdit->SetText(QStringLiteral("250"));
  Focus(fOther);
  QApplication::processEvents();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("200"));
  EXPECT_EQ(reported, std::vector<double>{250});
  EXPECT_EQ(fErrors, 0);
}

TEST_F(MaskEditTest, FixedShowsItsDecimalsAndRefusesASecondSeparator) {
  fEdit->SetDataType(mdFixed);
  const QChar sep = fEdit->DecimalSeparator();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0") + sep + QStringLiteral("0"));
  fEdit->WriteValue(3);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("3") + sep + QStringLiteral("0"));
  fEdit->SetCaretPos(1);
  Type(fEdit, QString(sep));  // jumps behind the existing separator
  EXPECT_EQ(fEdit->Text(), QStringLiteral("3") + sep + QStringLiteral("0"));
  EXPECT_EQ(fEdit->CaretPos(), 3);
  EXPECT_DOUBLE_EQ(fEdit->AsFloat(), 3.0);
}

// The separator typed over a selection: refused while another stays outside the selection,
// taken when it replaces the one there was.
TEST_F(MaskEditTest, ASeparatorTypedOverASelectionStaysSingle) {
  struct Case {
    TZCLMaskDataType type;
    int selStart, selLength;
    double value;
  };
  for (const Case& c : {Case{mdFloat, 3, 1, 3.0}, Case{mdFixed, 3, 1, 3.0}, Case{mdNumber, 3, 1, 3.0},
                        Case{mdFixed, 1, 1, 3.0}, Case{mdFloat, 2, 2, 3.0}, Case{mdFixed, 2, 2, 3.0},
                        Case{mdNumber, 1, 2, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " selection " << c.selStart << "+" << c.selLength);
    fEdit->SetDataType(c.type);
    const QChar sep = fEdit->DecimalSeparator();
    fEdit->SetText(QStringLiteral("3") + sep + QStringLiteral("0"));
    fEdit->SetCaretPos(c.selStart + c.selLength);
    fEdit->SetSelStart(c.selStart);
    fEdit->SetSelLength(c.selLength);
    Type(fEdit, QString(sep));
    EXPECT_EQ(fEdit->Text().count(sep), 1) << fEdit->Text().toStdString();
    EXPECT_DOUBLE_EQ(fEdit->AsFloat(), c.value);
    fEdit->SetDataType(mdCustomMask);
  }
  EXPECT_EQ(fErrors, 0);
}

// In the float types "-" toggles the sign also over a selection, which goes; the selected
// characters stay.
TEST_F(MaskEditTest, AMinusOverASelectionTogglesTheSignOfAFloat) {
  const QString d(fEdit->DecimalSeparator());
  struct Case {
    QString text;
    int selStart, selLength;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"12" + d + "5", 2, 1, "-12" + d + "5"},   // the "2" selected
      {"-12" + d + "5", 3, 1, "12" + d + "5"},   // the "2" of a negative number
      {"12" + d + "5", 1, 4, "-12" + d + "5"},   // the whole text
      {"-12" + d + "5", 1, 1, "12" + d + "5"},   // the sign itself
  };
  for (const TZCLMaskDataType type : {mdFloat, mdFixed, mdNumber}) {
    fEdit->SetDataType(mdCustomMask);
    fEdit->SetDataType(type);
    fEdit->SetDecimals(1);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << " " << c.text.toStdString() << " selection "
                                      << c.selStart << "+" << c.selLength);
      fEdit->SetText(c.text);
      fEdit->SetCaretPos(c.selStart + c.selLength);
      fEdit->SetSelStart(c.selStart);
      fEdit->SetSelLength(c.selLength);
      Type(fEdit, QStringLiteral("-"));
      EXPECT_EQ(fEdit->Text(), c.expected);
      EXPECT_EQ(fEdit->SelLength(), 0);
    }
  }
  EXPECT_EQ(fErrors, 0);
}

// A currency text that holds no amount is reported, pasted as well as typed; an emptied text is not.
TEST_F(MaskEditTest, ACurrencyTextWithoutAnAmountIsReportedAlsoWhenPasted) {
  UseEuro(3, 8);
  fEdit->WriteValue(5);
  const QString shown = fEdit->Text();
  ASSERT_EQ(shown, QStringLiteral("5,00 €"));
  PasteInto(shown, 1, static_cast<int>(shown.size()), QStringLiteral("abc"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("abc"));
  EXPECT_EQ(fErrors, 1);
  fEdit->SelectAll();
  Key(fEdit, Qt::Key_Delete);
  EXPECT_EQ(fEdit->Text(), QString());
  EXPECT_EQ(fErrors, 1);
}

TEST_F(MaskEditTest, NumberGroupsThousandsAndFloatReadsOtherBases) {
  fEdit->SetDataType(mdNumber);
  fEdit->SetDecimals(2);
  fEdit->WriteValue(-1234567.5);
  const QChar t = fEdit->ThousandSeparator(), d = fEdit->DecimalSeparator();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-1") + t + "234" + t + "567" + d + "50");
  EXPECT_DOUBLE_EQ(fEdit->AsFloat(), -1234567.5);
  fEdit->SetDataType(mdFloat);
  fEdit->SetBase(2);
  fEdit->SetText(QStringLiteral("101") + d + QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(fEdit->AsFloat(), 5.5);
}

// Fixed and number texts keep as many decimals as asked: a surplus is cut away, never rounded up,
// whether the value is written or typed.
TEST_F(MaskEditTest, FixedAndNumberCutSurplusDecimals) {
  const QChar t = fEdit->ThousandSeparator(), d = fEdit->DecimalSeparator();
  for (const TZCLMaskDataType type : {mdFixed, mdNumber}) {
    SCOPED_TRACE(type);
    fEdit->SetDataType(mdInteger);
    fEdit->SetDataType(type);
    fEdit->SetDecimals(2);
    const QString thousands = type == mdNumber ? QString(t) : QString();
    fEdit->WriteValue(1234.5678);
    EXPECT_EQ(fEdit->Text(), QStringLiteral("1") + thousands + "234" + d + "56");
    fEdit->WriteValue(-0.999);
    EXPECT_EQ(fEdit->Text(), QStringLiteral("-0") + d + "99");
    fEdit->WriteValue(7);
    EXPECT_EQ(fEdit->Text(), QStringLiteral("7") + d + "00");
    fEdit->SetCaretPos(5);  // behind the last decimal
    Type(fEdit, QStringLiteral("9"));
    EXPECT_EQ(fEdit->Text(), QStringLiteral("7") + d + "00");
    fEdit->SetCaretPos(4);
    Type(fEdit, QStringLiteral("9"));  // "7,090": the last 0 goes
    EXPECT_EQ(fEdit->Text(), QStringLiteral("7") + d + "09");
    fEdit->SetCaretPos(3);
    Type(fEdit, QStringLiteral("8"));  // "7,809"
    EXPECT_EQ(fEdit->Text(), QStringLiteral("7") + d + "80");
    EXPECT_DOUBLE_EQ(fEdit->AsFloat(), 7.8);
  }
  EXPECT_EQ(fErrors, 0);
}

TEST_F(MaskEditTest, SuffixIsKeptAndNotTypedInto) {
  fEdit->SetDataType(mdInteger);
  fEdit->SetSuffix(QStringLiteral(" ms"));
  fEdit->WriteValue(250);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("250 ms"));
  EXPECT_EQ(fEdit->AsInteger(), 250);
  fEdit->SetCaretPos(5);
  Type(fEdit, QStringLiteral("1"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("250 ms"));
  fEdit->SelectAll();
  Key(fEdit, Qt::Key_Delete);
  EXPECT_EQ(fEdit->Text(), QStringLiteral(" ms"));
  EXPECT_EQ(fEdit->AsInteger(), 0);
}

TEST_F(MaskEditTest, CustomMaskKeepsTheFocusOnAMissingRequiredPosition) {
  ShowActive(*fWindow);
  fEdit->SetDataType(mdCustomMask);
  fEdit->SetMask(QStringLiteral("!0!0!0"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("___"));
  Focus(fEdit);
  fEdit->SetCaretPos(1);
  Type(fEdit, QStringLiteral("4x2"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("42_"));
  Focus(fOther);
  QApplication::processEvents();
  EXPECT_TRUE(fEdit->hasFocus());
  EXPECT_EQ(fEdit->SelStart(), 3);
  EXPECT_EQ(fEdit->SelLength(), 1);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(MaskEditTest, CurrencyTextThroughTheSettings) {
  UseEuro(3, 0);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0,00 €"));
  fEdit->WriteValue(-1234.5);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("(€1.234,50)"));
  EXPECT_EQ(fEdit->AsCurrency(), 12345000);  // the parentheses carry no sign
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(MaskEditTest, DateTypeWritesPaddedAndReadsBack) {
  EXPECT_THROW(fEdit->AsDate(), EZCLWrongDataType);
  fEdit->DateFormat().SetFormat(dfCustom);
  fEdit->DateFormat().SetFormatStr(QStringLiteral("D.M.YYYY"));
  fEdit->SetDataType(mdDate);
  EXPECT_EQ(fEdit->DateFormat().Parse(fEdit->Text()), QDate::currentDate());
  fEdit->WriteValue(TZCLDateFormat::ToValue(QDate(2026, 1, 5)));
  EXPECT_EQ(fEdit->Text(), QStringLiteral(" 5. 1.2026"));
  EXPECT_EQ(fEdit->AsDate(), TZCLDateFormat::ToValue(QDate(2026, 1, 5)));
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(MaskEditTest, TimeTypeReadsAndWrites) {
  EXPECT_THROW(fEdit->AsTime(), EZCLWrongDataType);
  fEdit->SetDataType(mdTime);
  fEdit->WriteValue(0.5);
  EXPECT_DOUBLE_EQ(fEdit->AsTime(), 0.5);
  fEdit->SetText(QStringLiteral("keine Zeit"));
  EXPECT_EQ(fEdit->AsTime(), 0);
  EXPECT_EQ(fErrors, 1);
}

// A time keeps its seconds: written by the value writer or as the stored value, kept when the data
// type changes to time, and read back to the second, in the platform's time format of the locale.
TEST_F(MaskEditTest, TimeKeepsItsSecondsInThePlatformFormat) {
  struct Case {
    const char* locale;
    const char* text;  // 12:30:45
  };
  const Case cases[] = {{"de_DE", "12:30:45"}, {"en_US", "12:30:45 PM"},  {"C", "12:30:45"},      {"fi_FI", "12.30.45"},
                        {"zh_CN", "12:30:45"}, {"ja_JP", "12時30分45秒"}, {"ar_EG", "١٢:٣٠:٤٥ م"}};
  const QLocale before;
  const double value = (12 * 3600 + 30 * 60 + 45) / 86400.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    fEdit->SetDataType(mdFreeText);
    fEdit->SetText(QString::fromUtf8(c.text));
    fEdit->SetDataType(mdTime);
    EXPECT_EQ(fEdit->Text(), QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(fEdit->AsTime(), value);
    fEdit->WriteValue(0);
    fEdit->WriteValue(3 + value);  // the whole days are left out
    EXPECT_EQ(fEdit->Text(), QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(fEdit->AsTime(), value);
    fEdit->SetDateTimeValue(0);
    fEdit->SetDateTimeValue(value);
    EXPECT_EQ(fEdit->Text(), QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(fEdit->DateTimeValue(), value);
  }
  QLocale::setDefault(before);
  EXPECT_EQ(fErrors, 0);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

class DateTyping : public MaskEditTest {
 protected:
  void SetUp() override {
    MaskEditTest::SetUp();
    fEdit->DateFormat().SetFormat(dfCustom);
    fEdit->DateFormat().SetFormatStr(QStringLiteral("DD.MM.YYYY"));
    fEdit->SetDataType(mdDate);
    fEdit->WriteValue(TZCLDateFormat::ToValue(QDate(2026, 12, 5)));
    fEdit->SetCaretPos(1);
  }
};

TEST_F(DateTyping, FieldsOfThePaddedText) {
  const std::vector<TZCLDateField> f = fEdit->DateFormat().Fields();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Kind, 2);
  EXPECT_EQ(f[1].Kind, 12);
  EXPECT_EQ(f[2].Kind, 24);
  EXPECT_EQ(f[2].Start, 6);
  EXPECT_EQ(f[2].End, 10);
  EXPECT_EQ(fEdit->DateFormat().FieldAt(2), 1);  // the separator belongs to the field after it
}

// With the range check on, leaving a date beyond the last allowed day writes that day, as the
// numeric types do; a date inside the range stays.
TEST_F(DateTyping, ADateBeyondTheRangeIsTakenBackToTheLimitOnLeaving) {
  ShowActive(*fWindow);
  fEdit->SetRangeCheck(true);
  fEdit->SetRange(TZCLDateFormat::ToValue(QDate(2026, 1, 1)), TZCLDateFormat::ToValue(QDate(2026, 12, 31)));
  std::vector<double> reported;
  fEdit->OnRangeError = [&](QObject*, double value, double, double) { reported.push_back(value); };
  Focus(fEdit);
  fEdit->SetText(QStringLiteral("15.03.2027"));
  Focus(fOther);
  QApplication::processEvents();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("31.12.2026"));
  EXPECT_EQ(reported, std::vector<double>{TZCLDateFormat::ToValue(QDate(2027, 3, 15))});
  Focus(fEdit);
  fEdit->SetText(QStringLiteral("15.03.2026"));
  Focus(fOther);
  QApplication::processEvents();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("15.03.2026"));
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(fErrors, 0);
}

TEST_F(DateTyping, DayTakes31ButNot32) {
  Type(fEdit, QStringLiteral("3"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("03.12.2026"));
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("03"));  // the field is selected again
  Type(fEdit, QStringLiteral("2"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("03.12.2026"));
  Type(fEdit, QStringLiteral("1"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("31.12.2026"));
  // The separator jumps to the month; 1 then 3 is no month, 1 then 1 is.
  Type(fEdit, QStringLiteral("."));
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("12"));
  Type(fEdit, QStringLiteral("13"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("31.01.2026"));
  EXPECT_EQ(fErrors, 0);
  Type(fEdit, QStringLiteral("1"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("31.11.2026"));
  EXPECT_EQ(fErrors, 1);  // there is no 31 November: reported as it is typed
  Type(fEdit, QStringLiteral("."));
  Type(fEdit, QStringLiteral("1999"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("31.11.1999"));
  // The year 1 reads as 2001 and 19 as 2019, each a 31 November again; 199 is before 1899.
  EXPECT_EQ(fErrors, 4);
  EXPECT_EQ(fEdit->AsDate(), 0);
}

// A pasted date that does not exist is reported at once, while the focus is still in the edit,
// and stays as it is; a complete date beyond the fields' ranges or an incomplete one is not.
TEST_F(DateTyping, APastedDateThatDoesNotExistIsReportedAtOnce) {
  ShowActive(*fWindow);
  Focus(fEdit);
  const struct {
    const char* pasted;
    int errors;
  } cases[] = {{"31.11.2026", 1}, {"29.02.2026", 0}, {"30.02.2026", 0}, {"32.01.2026", 0},
               {"31.04.", 0}, {"31.04.1898", 0}, {"31.04.2026", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    fErrors = 0;
    fEdit->SelectAll();
    QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    fEdit->PasteFromClipboard();
    EXPECT_EQ(fErrors, c.errors);
    EXPECT_TRUE(fEdit->hasFocus());
  }
  EXPECT_EQ(fEdit->Text(), QStringLiteral("31.04.2026"));
}

// Only the separator of the date format jumps to the next field; other characters are not typed.
TEST_F(DateTyping, OnlyTheFormatsSeparatorJumpsToTheNextField) {
  for (const QString& other : {QStringLiteral("/"), QStringLiteral("-"), QStringLiteral(","), QStringLiteral(":")}) {
    SCOPED_TRACE(other.toStdString());
    fEdit->SetCaretPos(1);
    Type(fEdit, other);
    EXPECT_EQ(fEdit->SelText(), QString());
    EXPECT_EQ(fEdit->CaretPos(), 1);
  }
  Type(fEdit, QStringLiteral("."));
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("12"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("05.12.2026"));
}

TEST_F(DateTyping, UpOnDecemberGivesJanuaryOfTheSameYearAndArrowsWalkTheFields) {
  Key(fEdit, Qt::Key_Right);
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("12"));
  Key(fEdit, Qt::Key_Up);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("05.01.2026"));
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("01"));
  Key(fEdit, Qt::Key_Down);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("05.12.2026"));
  Key(fEdit, Qt::Key_Right);
  Key(fEdit, Qt::Key_Up);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("05.12.2027"));
  Key(fEdit, Qt::Key_Left);
  Key(fEdit, Qt::Key_Left);
  Key(fEdit, Qt::Key_Down);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("04.12.2027"));
  Key(fEdit, Qt::Key_Backspace);  // nothing is deleted in a date
  EXPECT_EQ(fEdit->Text(), QStringLiteral("04.12.2027"));
}

TEST_F(MaskEditTest, CurrencyTypingFlagsTheSignAndMovesTheSeparator) {
  UseEuro(3, 8);
  fEdit->SetCaretPos(2);  // after the "0" before the separator
  Type(fEdit, QStringLiteral("12"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12,00 €"));  // the leading zero goes with the reformatting
  EXPECT_EQ(fEdit->AsCurrency(), 120000);
  Type(fEdit, QStringLiteral("-"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-12,00 €"));
  Type(fEdit, QStringLiteral("-"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12,00 €"));
  // The separator typed after the first digit makes "1,20".
  fEdit->SetCaretPos(2);
  Type(fEdit, QStringLiteral(","));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("1,20 €"));
  EXPECT_EQ(fEdit->AsCurrency(), 12000);
  Type(fEdit, QStringLiteral("x"));  // anything else is cleaned away again
  EXPECT_EQ(fEdit->AsCurrency(), 12000);
  EXPECT_EQ(fErrors, 0);
}

// A "-" typed on a zero amount is pending: the amount written again shows the negative template,
// and the first digit makes it negative.
// A currency text of twenty digits holds no amount: typing "-" into it, writing or reading it
// overflows nothing; the text is reported and reads 0, and a value beyond the range is written as
// the largest amount.
TEST_F(MaskEditTest, ACurrencyAmountBeyondSixtyFourBitsIsNoAmount) {
  UseEuro(3, 1);
  fEdit->SetText(QStringLiteral("12.345.678.901.234.567.890,00 €"));
  const int errors = fErrors;
  fEdit->SetCaretPos(1);
  Type(fEdit, QStringLiteral("-"));
  EXPECT_EQ(fEdit->AsCurrency(), 0);
  EXPECT_GT(fErrors, errors);  // reported, never turned into an amount
  fEdit->WriteValue(1e20);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("922.337.203.685.477,58 €"));
  fEdit->WriteValue(-1e20);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-€922.337.203.685.477,58"));
}

// A value beyond 64 bits is written as the nearest whole number a text of the type can hold, in
// every whole-number type and base; not a number is written as 0.
TEST_F(MaskEditTest, AValueBeyondSixtyFourBitsIsWrittenAsTheLimit) {
  struct TCase {
    TZCLMaskDataType type;
    int base;
    double value;
    const char* text;
  };
  const TCase cases[] = {
      {mdInteger, 10, 1e30, "9223372036854775807"}, {mdInteger, 10, -1e30, "-9223372036854775807"},
      {mdInteger, 10, std::nan(""), "0"},           {mdUnsignedInteger, 10, -1e30, "9223372036854775807"},
      {mdInteger, 16, 1e30, "7FFFFFFFFFFFFFFF"},    {mdFloat, 16, -1e30, "-7FFFFFFFFFFFFFFF"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    fEdit->SetDataType(c.type);
    fEdit->SetBase(c.base);
    fEdit->WriteValue(c.value);
    EXPECT_EQ(fEdit->Text(), QString::fromLatin1(c.text));
  }
}

TEST_F(MaskEditTest, CurrencyZeroFlaggedNegativeShowsTheNegativeTemplate) {
  UseEuro(3, 8);  // "1,1 ¤", "-1,1 ¤"
  ASSERT_EQ(fEdit->Text(), QStringLiteral("0,00 €"));
  fEdit->SetCaretPos(2);
  Type(fEdit, QStringLiteral("-0"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-0,00 €"));
  EXPECT_EQ(fEdit->AsCurrency(), 0);
  Type(fEdit, QStringLiteral("5"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-5,00 €"));
  EXPECT_EQ(fEdit->AsCurrency(), -50000);
  EXPECT_EQ(fErrors, 0);
}

// A pending "-" belongs to the amount being typed: a value written, or the text reset by setting
// the type again, drops it, and the digit typed next leaves the amount positive.
TEST_F(MaskEditTest, CurrencyPendingSignEndsWithAWrittenValueOrAReset) {
  struct Case {
    const char* name;
    std::function<void(MaskEdit*)> replace;
    const char* shown;   // the text after the replacement
    int caret;           // where the next digit is typed
    const char* typed;   // the text after typing "1" there
    std::int64_t amount;
  };
  const std::vector<Case> cases = {
      {"WriteValue", [](MaskEdit* e) { e->WriteValue(5); }, "5,00 €", 2, "51,00 €", 510000},
      {"SetDateTimeValue", [](MaskEdit* e) { e->SetDateTimeValue(5); }, "5,00 €", 2, "51,00 €", 510000},
      {"type set again",
       [](MaskEdit* e) {
         e->SetDataType(mdInteger);
         e->SetDataType(mdCurrency);
       },
       "0,00 €", 2, "1,00 €", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseEuro(3, 8);  // "1,1 ¤", "-1,1 ¤"
    fEdit->WriteValue(0);
    fEdit->SetCaretPos(2);
    Type(fEdit, QStringLiteral("-"));  // pending on the zero
    c.replace(fEdit);
    EXPECT_EQ(fEdit->Text(), QString::fromUtf8(c.shown));
    fEdit->SetCaretPos(c.caret);
    Type(fEdit, QStringLiteral("1"));
    EXPECT_EQ(fEdit->Text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(fEdit->AsCurrency(), c.amount);
  }
  EXPECT_EQ(fErrors, 0);
}

// Symbol and sign stand in front of the number: the caret never ends up among them.
TEST_F(MaskEditTest, CurrencyCaretStaysRightOfWhatTheTemplatePutsBeforeTheNumber) {
  UseEuro(2, 9);  // "¤ 1,1", "-¤ 1,1"
  fEdit->WriteValue(5);
  ASSERT_EQ(fEdit->Text(), QStringLiteral("€ 5,00"));
  fEdit->SetCaretPos(3);  // before the "5"
  Key(fEdit, Qt::Key_Backspace);  // the space behind the symbol comes back with the template
  EXPECT_EQ(fEdit->Text(), QStringLiteral("€ 5,00"));
  EXPECT_EQ(fEdit->CaretPos(), 3);
  fEdit->SetCaretPos(3);
  Type(fEdit, QStringLiteral("-"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-€ 5,00"));
  EXPECT_EQ(fEdit->CaretPos(), 4);  // before the "5", not between the sign and the number
  EXPECT_EQ(fErrors, 0);
}

TEST_F(MaskEditTest, FixedSeparatorSurvivesDeletesAndOverwrites) {
  fEdit->SetDataType(mdFixed);
  const QString sep = QString(fEdit->DecimalSeparator());
  fEdit->WriteValue(3.5);
  ASSERT_EQ(fEdit->Text(), QStringLiteral("3") + sep + QStringLiteral("5"));
  fEdit->SetCaretPos(2);
  Key(fEdit, Qt::Key_Delete);  // the separator stays; the caret steps over it
  EXPECT_EQ(fEdit->Text(), QStringLiteral("3") + sep + QStringLiteral("5"));
  EXPECT_EQ(fEdit->CaretPos(), 3);
  Key(fEdit, Qt::Key_Backspace);  // likewise to the left
  EXPECT_EQ(fEdit->Text(), QStringLiteral("3") + sep + QStringLiteral("5"));
  EXPECT_EQ(fEdit->CaretPos(), 2);
  Key(fEdit, Qt::Key_Backspace);  // the only digit before the separator becomes 0
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0") + sep + QStringLiteral("5"));
  EXPECT_EQ(fEdit->CaretPos(), 1);
  ZCLApplication().SetInsertMode(false);
  fEdit->SetCaretPos(2);
  Type(fEdit, QStringLiteral("7"));  // overwriting at the separator steps over it
  ZCLApplication().SetInsertMode(true);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0") + sep + QStringLiteral("7"));
  // Surplus decimals are cut back to the fixed count.
  fEdit->SetCaretPos(4);
  Type(fEdit, QStringLiteral("9"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0") + sep + QStringLiteral("7"));
  EXPECT_DOUBLE_EQ(fEdit->AsFloat(), 0.7);
}

// Delete and Backspace on the 0 before the separator of "0,5": the 0 stays, nothing changes and
// nothing is left to undo, and the caret steps on as over any other digit.
TEST_F(MaskEditTest, DeletingTheZeroBeforeTheSeparatorStepsOverIt) {
  fEdit->SetDataType(mdFixed);
  const QString sep = QString(fEdit->DecimalSeparator());
  const QString text = QStringLiteral("0") + sep + QStringLiteral("5");
  fEdit->WriteValue(0.5);
  ASSERT_EQ(fEdit->Text(), text);
  int changes = 0;
  fEdit->OnChange = [&](QObject*) { ++changes; };
  const int undo = fEdit->UndoCount();
  fEdit->SetCaretPos(1);
  Key(fEdit, Qt::Key_Delete);
  EXPECT_EQ(fEdit->Text(), text);
  EXPECT_EQ(fEdit->CaretPos(), 2);
  Key(fEdit, Qt::Key_Delete);  // the separator: stepped over
  EXPECT_EQ(fEdit->CaretPos(), 3);
  fEdit->SetCaretPos(2);
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_EQ(fEdit->Text(), text);
  EXPECT_EQ(fEdit->CaretPos(), 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(fEdit->UndoCount(), undo);
  fEdit->Undo();
  EXPECT_EQ(fEdit->Text(), text);
}

// A date that was not typed field by field (pasted) is written in its padded form once day,
// month and year are complete; a new date format writes the same date in the new form.
TEST_F(DateTyping, APastedDateIsPaddedAndANewFormatKeepsTheDate) {
  fEdit->SelectAll();
  QApplication::clipboard()->setText(QStringLiteral("1.2."));
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("1.2."));  // no year yet: left as it is
  fEdit->SelectAll();
  QApplication::clipboard()->setText(QStringLiteral("1.2.2024"));
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("01.02.2024"));
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("2024"));  // the caret's field selected again
  fEdit->DateFormat().SetFormatStr(QStringLiteral("YYYY-MM-DD"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("2024-02-01"));
  fEdit->DateFormat().SetFormat(dfLongSystem);
  EXPECT_EQ(fEdit->DateFormat().Parse(fEdit->Text()), QDate(2024, 2, 1)) << fEdit->Text().toStdString();
  fEdit->DateFormat().SetFormat(dfCustom);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("2024-02-01"));
  EXPECT_EQ(fErrors, 0);
}

// A cut in a mask shifts the characters behind it; where they no longer fit their positions the
// text returns to what it was, with no undo record for the change taken back.
TEST_F(MaskEditTest, ACutThatNoLongerFitsTheMaskIsTakenBack) {
  fEdit->SetDataType(mdCustomMask);
  fEdit->SetMask(QStringLiteral("00\\-AA"));
  fEdit->SetText(QStringLiteral("12-AB"));
  const int undo = fEdit->UndoCount();
  fEdit->SetCaretPos(1);
  fEdit->SetSelLength(1);
  fEdit->CutToClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12-AB"));  // "2-AB" would put "-" on a digit
  EXPECT_EQ(fEdit->UndoCount(), undo);
  EXPECT_EQ(fEdit->SelStart(), 1);
  EXPECT_EQ(fEdit->SelLength(), 1);
  // A cut after which everything still fits stays.
  fEdit->SetMask(QStringLiteral("0000"));
  fEdit->SetText(QStringLiteral("1234"));
  fEdit->SetCaretPos(2);
  fEdit->SetSelLength(1);
  fEdit->CutToClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("134"));
}

// Backspace and Delete over characters beyond a custom mask's template (a text set longer than the
// mask) read no template character that is not there: those characters stay, Backspace steps back.
TEST_F(MaskEditTest, BackspaceAndDeleteBeyondTheMasksTemplate) {
  fEdit->SetDataType(mdCustomMask);
  fEdit->SetMask(QStringLiteral("00"));
  const QString text = QStringLiteral("12345678901234567890123456789012345678901234567890");
  // Only a stored text can be longer than the mask: one set afterwards that does not fit is not taken.
  fEdit->BeginLoading();
  fEdit->SetText(text);
  fEdit->EndLoading();
  ASSERT_EQ(fEdit->Text(), text);
  fEdit->SetCaretPos(51);
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_EQ(fEdit->Text(), text);
  EXPECT_EQ(fEdit->CaretPos(), 50);
  fEdit->SetCaretPos(40);
  Key(fEdit, Qt::Key_Delete);
  EXPECT_EQ(fEdit->Text(), text);
  EXPECT_EQ(fEdit->CaretPos(), 40);
}

// A fine wheel or a touchpad sends parts of a notch: the field steps once per whole notch.
TEST_F(DateTyping, TheWheelStepsOncePerWholeNotch) {
  const struct {
    int Delta;
    const char* Text;
  } turns[] = {{40, "05.12.2026"},  {40, "05.12.2026"},  {40, "06.12.2026"},   {-60, "06.12.2026"},
               {-60, "05.12.2026"}, {360, "08.12.2026"}, {-150, "07.12.2026"}, {-90, "06.12.2026"}};
  for (const auto& turn : turns) {
    Wheel(fEdit, turn.Delta);
    EXPECT_EQ(fEdit->Text(), QString::fromLatin1(turn.Text)) << turn.Delta;
  }
}

TEST_F(DateTyping, WheelStepsTheFieldAndEnterCanValidate) {
  QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(fEdit, &up);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("06.12.2026"));
  fEdit->SetEnterValidates(true);
  fEdit->SetText(QStringLiteral("99.99.9999"));
  Key(fEdit, Qt::Key_Return);
  EXPECT_EQ(fErrors, 1);
  fEdit->SetText(QStringLiteral("1.2.2027"));
  Key(fEdit, Qt::Key_Return);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("01.02.2027"));  // written back in the padded form
  EXPECT_EQ(fErrors, 1);
}

TEST_F(MaskEditTest, TypingIntoAMaskSwitchesTheApplicationToOverwrite) {
  ZCLApplication().SetInsertMode(true);
  fEdit->SetMask(QStringLiteral("!0!0!0"));
  fEdit->SetDataType(mdCustomMask);
  fEdit->SetCaretPos(1);
  Type(fEdit, QStringLiteral("1"));
  EXPECT_FALSE(ZCLApplication().InsertMode());
  ZCLApplication().SetInsertMode(true);
}

// The mask class "r" is decided by the custom-check handler, position by position.
TEST_F(MaskEditTest, CustomCheckDecidesTheClassR) {
  ShowActive(*fWindow);
  fEdit->SetDataType(mdCustomMask);
  fEdit->SetMask(QStringLiteral("!r!r"));
  std::vector<int> asked;
  fEdit->OnCustomCheck = [&](QObject*, int position, QChar c) {
    asked.push_back(position);
    return c == (position == 1 ? QLatin1Char('x') : QLatin1Char('y'));
  };
  Focus(fEdit);
  fEdit->SetCaretPos(1);
  Type(fEdit, QStringLiteral("y"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("__"));
  Type(fEdit, QStringLiteral("xxy"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("xy"));
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), 1);
  fEdit->OnCustomCheck = nullptr;  // the edit outlives this test's locals
}

// With a suffix, cut and paste act only on a selection that ends before it: neither takes the
// suffix away.
TEST_F(MaskEditTest, CutAndPasteLeaveTheSuffix) {
  fEdit->SetDataType(mdInteger);
  fEdit->SetSuffix(QStringLiteral(" ms"));
  fEdit->WriteValue(250);
  QApplication::clipboard()->setText(QStringLiteral("vorher"));
  fEdit->SelectAll();
  Key(fEdit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("250 ms"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
  QApplication::clipboard()->setText(QStringLiteral("7"));
  Key(fEdit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("250 ms"));
  fEdit->SetSelStart(1);
  fEdit->SetSelLength(2);
  fEdit->CutToClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("0 ms"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("25"));
  fEdit->SetCaretPos(2);
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("025 ms"));
}

// The stored "DateTime" value by type, read and written.
TEST_F(MaskEditTest, DateTimeValueByType) {
  fEdit->SetDataType(mdFloat);
  fEdit->SetDateTimeValue(2.5);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("2") + fEdit->DecimalSeparator() + QStringLiteral("5"));
  EXPECT_DOUBLE_EQ(fEdit->DateTimeValue(), 2.5);
  fEdit->DateFormat().SetFormat(dfCustom);
  fEdit->DateFormat().SetFormatStr(QStringLiteral("D.M.YYYY"));
  fEdit->SetDataType(mdDate);
  const double day = TZCLDateFormat::ToValue(QDate(2026, 3, 7));
  fEdit->SetDateTimeValue(day);
  // Written in the date format, then shown in its padded form as every complete date.
  EXPECT_EQ(fEdit->Text(), fEdit->DateFormat().FormatDate(QDate(2026, 3, 7), true));
  EXPECT_DOUBLE_EQ(fEdit->DateTimeValue(), day);
  fEdit->SetDataType(mdTime);
  fEdit->SetDateTimeValue(0.75);
  EXPECT_DOUBLE_EQ(fEdit->DateTimeValue(), 0.75);
  fEdit->SetDataType(mdCustomMask);
  EXPECT_EQ(fEdit->DateTimeValue(), 0.0);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The time type takes digits and the time separator only.
TEST_F(MaskEditTest, TimeTypingTakesDigitsAndTheTimeSeparator) {
  fEdit->SetDataType(mdTime);
  fEdit->SetText(QString());
  Type(fEdit, QStringLiteral("1/-.2x 3:4"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("123:4"));
}

// A failure while the data type resets the text reports a validation error; the time type then
// shows the current time.
TEST_F(MaskEditTest, AFailingResetReportsAValidationError) {
  fEdit->SetText(QStringLiteral("keine Zeit"));
  bool fail = true;
  fEdit->OnChange = [&](QObject*) {
    if (fail) {
      fail = false;
      throw std::runtime_error("refused");
    }
  };
  EXPECT_NO_THROW(fEdit->SetDataType(mdTime));
  EXPECT_EQ(fErrors, 1);
  EXPECT_EQ(fEdit->DataType(), mdTime);
  fEdit->AsTime();
  EXPECT_EQ(fErrors, 1);  // the text is a time: no error on reading
}

// At the end of loading: a float text written with another decimal separator is mended, the date
// type turns selection off, a currency text is written again with the platform's settings.
TEST_F(MaskEditTest, LoadingEndsWithMendedTexts) {
  const QChar separator = fEdit->DecimalSeparator();
  QChar other;  // neither the decimal nor the thousands separator: the text does not convert
  for (const QChar c : QStringLiteral(".,'"))
    if (c != separator && c != fEdit->ThousandSeparator()) {
      other = c;
      break;
    }
  fEdit->BeginLoading();
  fEdit->SetDataType(mdFloat);
  fEdit->SetText(QStringLiteral("-3") + other + QStringLiteral("25"));
  fEdit->EndLoading();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("-3") + separator + QStringLiteral("25"));
  EXPECT_DOUBLE_EQ(fEdit->AsFloat(), -3.25);

  auto* date = new MaskEdit(fWindow.get());
  date->BeginLoading();
  date->SetDataType(mdDate);
  date->AllowSelection();
  date->EndLoading();
  EXPECT_FALSE(date->SelectionAllowed());

  auto* money = new MaskEdit(fWindow.get());
  money->BeginLoading();
  money->SetDataType(mdCurrency);
  ASSERT_EQ(money->CurrencySettings().SystemDefaults(), cmSystem);
  money->CurrencySettings().SetSeparators(QLatin1Char('#'), QLatin1Char('~'));
  money->SetText(QStringLiteral("12#50"));
  money->EndLoading();
  const TZCLCurrencySettings platform;
  EXPECT_EQ(money->Text(), platform.Format(125000));
  EXPECT_EQ(money->CurrencySettings().DecimalSeparator(), platform.DecimalSeparator());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Up and Down on the month or the year build the date as it stands: a day the new month or year
// does not have is no date; it is reported and the text stays. The day field steps whole days.
TEST_F(DateTyping, AStepToADayTheMonthOrYearLacksIsReportedAndLeavesTheText) {
  struct Case {
    const char* text;
    int field;  // 0 day, 1 month, 2 year
    int key;
    const char* expected;
  };
  const Case cases[] = {
      {"31.01.2026", 1, Qt::Key_Up, "31.01.2026"},    {"31.03.2026", 1, Qt::Key_Down, "31.03.2026"},
      {"29.02.2028", 2, Qt::Key_Up, "29.02.2028"},    {"29.02.2028", 2, Qt::Key_Down, "29.02.2028"},
      {"30.12.2026", 1, Qt::Key_Up, "30.01.2026"},    {"28.02.2028", 2, Qt::Key_Up, "28.02.2029"},
      {"31.01.2026", 0, Qt::Key_Up, "01.02.2026"},    {"01.03.2028", 0, Qt::Key_Down, "29.02.2028"},
  };
  const QString fieldText[] = {QStringLiteral("DD"), QStringLiteral("MM"), QStringLiteral("YYYY")};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " field " + std::to_string(c.field));
    fEdit->SetText(QString::fromLatin1(c.text));
    fEdit->SetCaretPos(1);
    for (int i = 0; i < c.field; ++i) Key(fEdit, Qt::Key_Right);
    fErrors = 0;
    Key(fEdit, c.key);
    const QString expected = QString::fromLatin1(c.expected);
    EXPECT_EQ(fEdit->Text(), expected);
    EXPECT_EQ(fErrors, expected == QString::fromLatin1(c.text) ? 1 : 0);
    EXPECT_EQ(fEdit->SelText().size(), fieldText[c.field].size());  // the field stays selected
  }
}

// Typing over a selection in a mask writes the selection's first position; the rest of the
// selection keeps its characters.
TEST_F(MaskEditTest, TypingOverAMaskSelectionWritesItsFirstPosition) {
  fEdit->SetDataType(mdCustomMask);
  fEdit->SetMask(QStringLiteral("000\\-000"));
  fEdit->SetText(QStringLiteral("123-456"));
  fEdit->SetCaretPos(1);
  Key(fEdit, Qt::Key_End, Qt::ShiftModifier);  // all selected, the caret at the end
  ASSERT_EQ(fEdit->SelLength(), 7);
  Type(fEdit, QStringLiteral("7"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("723-456"));
  EXPECT_EQ(fEdit->CaretPos(), 2);
  fEdit->SetCaretPos(5);
  Key(fEdit, Qt::Key_Right, Qt::ShiftModifier);
  Key(fEdit, Qt::Key_Right, Qt::ShiftModifier);
  Type(fEdit, QStringLiteral("9"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("723-956"));
  EXPECT_EQ(fEdit->CaretPos(), 6);
  fEdit->SetCaretPos(2);
  Key(fEdit, Qt::Key_Right, Qt::ShiftModifier);
  Key(fEdit, Qt::Key_Right, Qt::ShiftModifier);
  Type(fEdit, QStringLiteral("x"));  // the first position takes a digit only
  EXPECT_EQ(fEdit->Text(), QStringLiteral("723-956"));
}

// The float filter: one separator and one leading "-" at most. A separator or "-" that the
// insertion replaces (a selection over it, or overwriting it) does not count.
TEST_F(MaskEditTest, PastingIntoAFloatKeepsOneSeparatorAndOneSign) {
  const QString d = QString(fEdit->DecimalSeparator());
  struct Case {
    QString text;
    int selStart, selLength;
    bool overwrite;
    QString pasted, expected;
  };
  const std::vector<Case> cases = {
      {"3" + d + "5", 2, 0, false, d, "3" + d + "5"},               // beside the separator
      {"3" + d + "5", 3, 0, false, "2" + d, "3" + d + "5"},         // behind it
      {"3" + d + "5", 4, 0, false, "25", "3" + d + "525"},          // digits only
      {"3" + d + "5", 2, 0, true, d + "7", "3" + d + "75"},         // overwriting the separator
      {"3" + d + "5", 1, 3, false, "-1" + d + "5", "-1" + d + "5"},  // over the whole text
      {"-3" + d + "5", 1, 0, false, "-2", "-3" + d + "5"},          // a second sign
      {"-3" + d + "5", 1, 1, false, "-2", "-23" + d + "5"},         // over the sign
      {"3" + d + "5", 2, 0, false, "-", "3" + d + "5"},             // a sign inside
      {"3" + d + "5", 1, 0, false, "1-2", "3" + d + "5"},
      {"3" + d + "5", 1, 0, false, "x", "3" + d + "5"},
  };
  fEdit->SetDataType(mdFloat);
  for (const Case& c : cases) {
    SCOPED_TRACE((c.text + " <- " + c.pasted).toStdString());
    ZCLApplication().SetInsertMode(!c.overwrite);
    PasteInto(c.text, c.selStart, c.selLength, c.pasted);
    ZCLApplication().SetInsertMode(true);
    EXPECT_EQ(fEdit->Text(), c.expected);
  }
  EXPECT_EQ(fErrors, 0);
}

// The integer filter: a pasted "-" stays only at the start of the text (a pasted negative number
// over the whole text stays negative); elsewhere it is dropped and the digits go in. A text that
// already has its sign takes no second one.
TEST_F(MaskEditTest, PastingIntoAnIntegerKeepsTheSignOnlyAtTheStart) {
  struct Case {
    QString text;
    int selStart, selLength;
    QString pasted, expected;
  };
  const std::vector<Case> cases = {
      {"12", 3, 0, "-5", "125"},    // at the end: the digits only
      {"12", 2, 0, "-5", "152"},    // inside
      {"12", 1, 2, "-34", "-34"},   // over the whole text
      {"12", 1, 0, "-3", "-312"},   // in front
      {"-12", 4, 0, "-5", "-12"},   // a second sign
      {"-12", 1, 1, "-5", "-512"},  // over the sign
      {"12", 2, 0, "-", "12"},      // a sign alone inside
      {"12", 2, 0, "-x", "12"},     // not a number
  };
  fEdit->SetDataType(mdInteger);
  for (const Case& c : cases) {
    SCOPED_TRACE((c.text + " <- " + c.pasted).toStdString());
    PasteInto(c.text, c.selStart, c.selLength, c.pasted);
    EXPECT_EQ(fEdit->Text(), c.expected);
  }
  EXPECT_EQ(fErrors, 0);
}

// Fixed and number texts take what is pasted and write it again in their own form: a grouped
// number pasted into a fixed text is read without its thousands separators, surplus decimals are
// cut.
TEST_F(MaskEditTest, APasteIntoFixedOrNumberIsWrittenInItsOwnForm) {
  const QChar t = fEdit->ThousandSeparator(), d = fEdit->DecimalSeparator();
  fEdit->SetDataType(mdFixed);
  fEdit->SetDecimals(2);
  fEdit->WriteValue(7);
  fEdit->SelectAll();
  QApplication::clipboard()->setText(QStringLiteral("1") + t + "234" + d + "5");
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("1234") + d + "50");
  fEdit->SetDataType(mdNumber);
  fEdit->SetDecimals(2);
  fEdit->WriteValue(7);
  fEdit->SetCaretPos(1);
  QApplication::clipboard()->setText(QStringLiteral("12") + d + "345");  // the "7,00" behind is surplus
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("12") + d + "34");
  EXPECT_DOUBLE_EQ(fEdit->AsFloat(), 12.34);
  EXPECT_EQ(fErrors, 0);
}

// Typing stops inside the suffix, not at its edge: right behind the digits a digit is typed and
// the key-press event runs, as Backspace deletes there.
TEST_F(MaskEditTest, TypingRightBehindTheNumberIsNotInsideTheSuffix) {
  fEdit->SetDataType(mdInteger);
  fEdit->SetSuffix(QStringLiteral(" ms"));
  int pressed = 0;
  fEdit->OnKeyPress = [&](QObject*, QChar&) { ++pressed; };
  for (int caret = 4; caret <= 7; ++caret) {
    SCOPED_TRACE(caret);
    fEdit->WriteValue(250);
    fEdit->SetCaretPos(caret);
    pressed = 0;
    Type(fEdit, QStringLiteral("1"));
    EXPECT_EQ(fEdit->Text(), caret == 4 ? QStringLiteral("2501 ms") : QStringLiteral("250 ms"));
    EXPECT_EQ(pressed, caret == 4 ? 1 : 0);
  }
  fEdit->SetCaretPos(4);
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("25 ms"));
  // A selection from the suffix back to the number is typed over up to the suffix only.
  fEdit->SetCaretPos(4);
  Key(fEdit, Qt::Key_Left, Qt::ShiftModifier);
  Key(fEdit, Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(fEdit->SelText(), QStringLiteral("5 "));
  Type(fEdit, QStringLiteral("7"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("27 ms"));
}

// A float in another base writes its fraction digit by digit in that base and reads it back.
TEST_F(MaskEditTest, AFloatInAnotherBaseWritesItsFractionInThatBase) {
  const QString d = QString(fEdit->DecimalSeparator());
  fEdit->SetDataType(mdFloat);
  fEdit->SetBase(16);
  for (const auto& [value, text] : std::vector<std::pair<double, QString>>{
           {0.5, "0" + d + "8"}, {-2.25, "-2" + d + "4"}, {255.0625, "FF" + d + "1"}, {-0.75, "-0" + d + "C"}}) {
    fEdit->WriteValue(value);
    EXPECT_EQ(fEdit->Text(), text);
    EXPECT_DOUBLE_EQ(fEdit->AsFloat(), value);
  }
  EXPECT_EQ(fErrors, 0);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The text-changed processing runs for a text set through Text as for a typed one, before OnChange
// tells of it: fixed and number take their canonical form, currency its template (a negative amount
// in parentheses keeps its sign), a complete date its padded form (also the date value), a date
// that does not exist is reported, and a text that does not fit the mask is not taken at all.
TEST_F(MaskEditTest, ATextSetThroughTextIsProcessedAsATypedOne) {
  const QChar d = fEdit->DecimalSeparator(), t = fEdit->ThousandSeparator();
  QStringList seen;
  fEdit->OnChange = [&](QObject*) { seen.push_back(fEdit->Text()); };
  struct TCase {
    const char* name;
    std::function<void()> prepare, set;
    QString expected;
    int errors;
    bool changed;
  };
  const auto date = [this] {
    fEdit->DateFormat().SetFormat(dfCustom);
    fEdit->DateFormat().SetFormatStr(QStringLiteral("DD.MM.YYYY"));
    fEdit->SetDataType(mdDate);
  };
  const TCase cases[] = {
      {"fixed", [this] { fEdit->SetDataType(mdFixed); }, [this] { fEdit->SetText(QStringLiteral("3")); },
       QStringLiteral("3") + d + QStringLiteral("0"), 0, true},
      {"fixed with suffix",
       [this] {
         fEdit->SetDataType(mdFixed);
         fEdit->SetSuffix(QStringLiteral(" V"));
       },
       [this] { fEdit->SetTextKeepSuffix(QStringLiteral("2")); }, QStringLiteral("2") + d + QStringLiteral("0 V"), 0,
       true},
      {"number", [this] { fEdit->SetDataType(mdNumber); }, [this] { fEdit->SetText(QStringLiteral("1234567")); },
       QStringLiteral("1") + t + QStringLiteral("234") + t + QStringLiteral("567") + d + QStringLiteral("0"), 0, true},
      {"fixed, no number", [this] { fEdit->SetDataType(mdFixed); }, [this] { fEdit->SetText(QStringLiteral("x")); },
       QStringLiteral("x"), 1, true},
      {"currency", [this] { UseEuro(3, 0); }, [this] { fEdit->SetText(QStringLiteral("12")); },
       QStringLiteral("12,00 €"), 0, true},
      {"currency in parentheses", [this] { UseEuro(3, 0); }, [this] { fEdit->WriteValue(-2); },
       QStringLiteral("(€2,00)"), 0, true},
      {"date", date, [this] { fEdit->SetText(QStringLiteral("1.2.2027")); }, QStringLiteral("01.02.2027"), 0, true},
      {"date value", date, [this] { fEdit->SetDateTimeValue(TZCLDateFormat::ToValue(QDate(2027, 2, 1))); },
       QStringLiteral("01.02.2027"), 0, true},
      {"no such date", date, [this] { fEdit->SetText(QStringLiteral("31.11.2026")); }, QStringLiteral("31.11.2026"), 1,
       true},
      {"mask",
       [this] {
         fEdit->SetDataType(mdCustomMask);
         fEdit->SetMask(QStringLiteral("!0!0!0"));
       },
       [this] { fEdit->SetText(QStringLiteral("4x2")); }, QStringLiteral("___"), 0, false},
      {"mask, fits",
       [this] {
         fEdit->SetDataType(mdCustomMask);
         fEdit->SetMask(QStringLiteral("!0!0!0"));
       },
       [this] { fEdit->SetText(QStringLiteral("42_")); }, QStringLiteral("42_"), 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    fEdit->SetDataType(mdFreeText);
    fEdit->SetText(QString());
    fEdit->SetSuffix(QString());
    c.prepare();
    fErrors = 0;
    seen.clear();
    c.set();
    EXPECT_EQ(fEdit->Text(), c.expected);
    EXPECT_EQ(fErrors, c.errors);
    EXPECT_EQ(seen, c.changed ? QStringList{c.expected} : QStringList());
  }
  fEdit->OnChange = nullptr;
}

// With Enter-validates, Enter lets the edit lose the focus and take it back: leaving and entering
// run as a whole (OnExit, the checks of focus loss, OnEnter), and a text that fails the checks is
// reported and keeps the key.
TEST_F(DateTyping, EnterLeavesTheEditAndEntersItAgain) {
  ShowActive(*fWindow);
  Focus(fEdit);
  ASSERT_TRUE(fEdit->hasFocus());
  fEdit->SetEnterValidates(true);
  int exits = 0, enters = 0;
  fEdit->OnExit = [&](QObject*) { ++exits; };
  fEdit->OnEnter = [&](QObject*) { ++enters; };
  fEdit->SetText(QStringLiteral("99.99.9999"));
  fErrors = 0;
  Key(fEdit, Qt::Key_Return);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(fErrors, 1);
  EXPECT_TRUE(fEdit->hasFocus());
  fEdit->SetText(QStringLiteral("01.02.2027"));
  Key(fEdit, Qt::Key_Return);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(fErrors, 1);
  EXPECT_TRUE(fEdit->hasFocus());
  fEdit->OnExit = nullptr;
  fEdit->OnEnter = nullptr;
}

}  // namespace
}  // namespace zyn
