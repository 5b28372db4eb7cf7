#pragma once
// The edit whose text holds a value of one data type: whole numbers in a base from 2 to 36,
// floats in three presentations, or a string shaped by a character mask. It filters typing,
// reads the value out of the text and writes a value into it, with an optional suffix.

#include "widgets/controls/ZCLCurrencySettings.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLDateFormat.h"

#include <QDate>

#include <stdexcept>

namespace zyn {

enum TZCLMaskDataType {
  mdInteger,
  mdUnsignedInteger,
  mdFloat,
  mdFixed,
  mdNumber,
  mdCurrency,
  mdDate,
  mdTime,
  mdCustomMask,
  mdFreeText
};

// Raised by the value readers when the text holds another data type.
class EZCLWrongDataType : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZCLCustomMaskEdit : public TZCLCustomEdit {
  Q_OBJECT
 public:
  explicit TZCLCustomMaskEdit(QWidget* parent = nullptr);

  TZCLNotifyEvent OnValidationError;
  // Decides the mask class "r": whether the character may stand at the (1-based) position of the
  // text. Without a handler any character fits.
  std::function<bool(QObject* Sender, int position, QChar c)> OnCustomCheck;
  std::function<void(QObject* Sender, double value, double min, double max)> OnRangeError;

  TZCLMaskDataType DataType() const { return FDataType; }
  void SetDataType(TZCLMaskDataType value);
  int Base() const { return FBase; }
  void SetBase(int value);
  int Decimals() const { return FDecimals; }
  void SetDecimals(int value);
  QString Suffix() const { return FSuffix; }
  void SetSuffix(const QString& value);
  QString Mask() const { return FMask; }
  void SetMask(const QString& value);
  QChar Placeholder() const { return FPlaceholder; }
  QChar DecimalSeparator() const { return FDecimalSeparator; }
  QChar ThousandSeparator() const { return FThousandSeparator; }
  // Enter runs the checks of focus loss.
  bool EnterValidates() const { return FEnterValidates; }
  void SetEnterValidates(bool value) { FEnterValidates = value; }
  bool RangeCheck() const { return FRangeCheck; }
  void SetRangeCheck(bool value) { FRangeCheck = value; }

  // Value readers: an empty text reads 0; a text that is no number fires OnValidationError and
  // reads 0; a text of another data type raises EZCLWrongDataType.
  qint64 AsInteger();
  double AsFloat();
  // The currency amount of the text in ten-thousandths (no type check).
  std::int64_t AsCurrency();
  TZCLCurrencySettings& CurrencySettings() { return FCurrencySettings; }
  // The date of the text (date type only, else "No date entered"); 0 for no date.
  double AsDate();
  TZCLDateFormat& DateFormat() { return FDateFormat; }
  // The time of the text as a fraction of a day (time type only, else "No time entered").
  double AsTime();
  // The value writer: a value in the current data type, with the suffix, as the new text.
  void WriteValue(double value);
  QString TextWithoutSuffix() const;
  QString SuffixOf() const;
  // Sets the text with the suffix of the type appended.
  void SetTextKeepSuffix(const QString& value);
  // The stored "DateTime" value: float types the text's value (empty 0), currency the amount,
  // date and time their date-time value, other types 0; reading writes the value into the text in
  // the current type (floats in the general format, currency through its settings, dates in the
  // unpadded date format, times in the platform's format).
  double DateTimeValue();
  void SetDateTimeValue(double value);
  // With a suffix, cut and paste act only when the selection ends before it.
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  // The text a value has in the current data type, without the suffix.
  QString FormatNumber(double value) const;
  // The empty template of the mask.
  QString MaskTemplate() const;

 protected:
  virtual void ValidationError();
  bool HasSuffix() const { return FDataType <= mdNumber && !FSuffix.isEmpty(); }
  bool CaretInSuffix() const;
  // A selection reaching into the suffix ends before it, so that the suffix stays.
  void KeepSuffixOutOfSelection();
  bool IsBaseDigit(QChar c) const;
  qint64 ParseInteger(const QString& text, bool* ok) const;
  // The text without its suffix read as a whole number of the base (integer and unsigned types);
  // a text that does not convert fires OnValidationError and gives 0.
  qint64 ReadIntegerText();
  double ParseFloat(const QString& text, bool* ok) const;
  bool FitsMask(const QString& text) const;
  // Whether c fits the mask class at the (1-based) position; "r" asks OnCustomCheck.
  bool FitsPosition(QChar cls, QChar c, int position) const;
  // Whether the selection (or the caret) ends before the suffix.
  bool SelectionBeforeSuffix() const;
  void KeyPress(QChar ch) override;
  QString FilterText(const QString& s) override;
  bool KeyCommand(int key, Qt::KeyboardModifiers modifiers) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void Loaded() override;
  // Writes the data type's initial text (SetDataType).
  void ResetText();
  // The checks of focus loss: date and time texts, required mask positions, the range. False when
  // the text failed them (the focus is taken back).
  bool CheckOnExit();
  // The text-changed processing runs after every change of the text: typed, pasted, deleted (the
  // after-change hook) and set through Text, SetText, a written value or the date value (the
  // text-set notification).
  void AfterChange() override;
  void TextSetNotification() override;
  // Fixed and number: the canonical form; date: the padded form of a complete date; currency: the
  // amount in its template. A conversion failure fires OnValidationError.
  void ProcessTextChange();
  void ProcessDateText();
  void ProcessCurrencyText();
  // Custom mask: a typed or deleted text that no longer fits returns to the text before.
  void TakeBackUnfitMaskText();
  // Keeps the text as it was before a deletion: a custom-mask text that no longer fits returns to it.
  void BeforeDelete(int start, const QString& deleted) override;
  // Fixed, number and currency: the decimal separator survives deletes and overwrites.
  bool MayInsert() override;
  // Fixed and number: the text is brought back to its canonical form after a change.
  void ReformatFloat();
  // Date typing: a digit goes into the field under the caret, a separator jumps to the next field.
  void TypeDateChar(QChar ch);
  void SelectDateField(int index);
  // Up and Down on a date field: +1 / -1 day, month (wrapping within the year) or year.
  void StepDateField(int step);
  // Currency typing: "-" flags the amount negative, the decimal separator moves the existing one.
  void TypeCurrencyChar(QChar ch);

  TZCLMaskDataType FDataType = mdCustomMask;
  int FBase = 10;
  int FDecimals = 1;
  QString FSuffix;
  QString FMask;
  QChar FPlaceholder = QLatin1Char('_');
  QChar FDecimalSeparator;
  QChar FThousandSeparator;
  bool FRangeCheck = false;
  bool FEnterValidates = false;
  double FMinValue = -1.0;
  double FMaxValue = -1.0;
  int FDateFieldIndex = -1;
  QString FDateDigits;  // the digits typed into the current date field
  bool FNegativePending = false;
  bool FReformatting = false;
  bool FInMayInsert = false;
  int FLastKey = 0;
  // The text as it stood after the last change was processed (a text set through Text that does
  // not fit the mask returns to it).
  QString FAcceptedText;
  // The result of the last checks of focus loss.
  bool FExitChecksPassed = true;
  // The text, caret and selection before the last deletion (BeforeDelete).
  QString FKeptText;
  int FKeptCaret = 1, FKeptSelStart = 1, FKeptSelLength = 0;
  // The date read under the date format before it changes (its changing handler).
  QDate FDateBeforeFormat;
  TZCLCurrencySettings FCurrencySettings;
  TZCLDateFormat FDateFormat;
};

}  // namespace zyn
