#pragma once
// The class library's mask edit: a line edit shaped by an edit mask in the library's notation,
// for example "!99/99/00;1; " (a date) or "!90:00:00;1; " (a time of day). In the mask '0' is a
// digit that must be typed, '9' a digit that may stay blank, '/' and ':' the date and time
// separators, '!' keeps the blanks at the front; the second field says that the literals belong
// to the text, the third is the blank character. A character the mask does not take at the caret
// is refused, so a letter never enters a digit position.

#include "widgets/common/WidgetTypes.h"

#include <QLineEdit>

namespace zyn {

// The programme's date and time separators, which '/' and ':' of an edit mask stand for.
inline constexpr char kMaskDateSeparator = '.';
inline constexpr char kMaskTimeSeparator = ':';

// An edit mask of the class library in Qt's notation: '0' and '9' swap their meaning, '!' is
// dropped, '/' and ':' become the separators, and the blank character of the third field becomes
// Qt's blank character.
QString QtInputMask(const QString& editMask);

class TMaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TMaskEdit(QWidget* parent = nullptr);

  const QString& EditMask() const { return fEditMask; }
  // The new mask shapes the text at once; the text that fits it stays.
  void SetEditMask(const QString& editMask);

  // The edit lost the focus to another control of its window (a pop-up menu or another window
  // taking the focus does not count), also when the text does not fill the mask.
  TSenderEvent OnExit;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString fEditMask;
};

}  // namespace zyn
