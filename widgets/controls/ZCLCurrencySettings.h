#pragma once
// Currency formats of the mask edit: templates with "¤" for the symbol and "1,1" for the
// number, from the user's locale or set by the program; amounts in ten-thousandths.

#include "widgets/controls/ZCLObject.h"

#include <QString>

#include <clocale>
#include <cstdint>

namespace zyn {

enum TZCLCurrencyMode { cmSystem, cmUser };

class TZCLCurrencySettings : public TZCLObject {
 public:
  TZCLCurrencySettings() { LoadSystemDefaults(); }
  TZCLCurrencyMode SystemDefaults() const { return fMode; }
  void SetSystemDefaults(TZCLCurrencyMode value);
  QString PositiveFormatStr() const { return fPositive; }
  void SetPositiveFormatStr(const QString& value);
  QString NegativeFormatStr() const { return fNegative; }
  void SetNegativeFormatStr(const QString& value);
  QString Symbol() const { return fSymbol; }
  void SetSymbol(const QString& value);
  int Digits() const { return fDigits; }
  void SetDigits(int value) { fDigits = value; }
  int Grouping() const { return fGrouping; }
  void SetGrouping(int value) { fGrouping = value; }
  QChar DecimalSeparator() const { return fDecimal; }
  QChar ThousandSeparator() const { return fThousand; }
  void SetSeparators(QChar decimal, QChar thousand) {
    fDecimal = decimal;
    fThousand = thousand;
  }
  // The negative template for a locale's format number 0 .. 15, the positive for 0 .. 3.
  static QString NegativeTemplate(int number);
  static QString PositiveTemplate(int number);
  // The user's locale (the C library's monetary and numeric conventions).
  void LoadSystemDefaults();
  // Symbol, templates, grouping, currency digits and separators from the conventions of a locale;
  // what a locale leaves open takes the defaults (grouping 3, 2 digits, ",", ".").
  void LoadConventions(const std::lconv& conventions);
  // The negative format number 0 .. 15 of a locale's symbol position, space and sign position
  // (CHAR_MAX: not given), and the positive number 0 .. 3.
  static int NegativeFormatNumber(int symbolPrecedes, int separatedBySpace, int signPosition);
  static int PositiveFormatNumber(int symbolPrecedes, int separatedBySpace);

  // The text of an amount in ten-thousandths (negative: the negative template).
  QString Format(std::int64_t amount, bool negativeFlag = false) const;
  // Whether a text stands in a negative template that carries no "-" (parentheses, "(¤1,1)"): it
  // starts and ends as that template does, and the positive template would not start and end so.
  bool IsNegativeText(const QString& text) const;
  // Where the number starts (0-based) in the text of a positive or a negative amount.
  int NumberPosition(bool negative) const;
  // The amount in ten-thousandths of a text; an odd count of "-" makes it negative. An amount
  // beyond what ten-thousandths in 64 bits hold (922 337 203 685 477,5807) does not convert: 0 and
  // ok false.
  std::int64_t Read(const QString& text, bool* ok = nullptr) const;
  // A value in currency units as an amount in ten-thousandths, rounded; beyond the range the
  // nearest limit (+-922 337 203 685 477,5807), not a number 0.
  static std::int64_t AmountOf(double value);
  void Assign(const TZCLCurrencySettings& other);

 private:
  TZCLCurrencyMode fMode = cmSystem;
  QString fPositive;
  QString fNegative;
  QString fSymbol;
  int fGrouping = 3;
  int fDigits = 2;
  QChar fDecimal = QLatin1Char('.');
  QChar fThousand = QLatin1Char(',');
};

}  // namespace zyn
