/*
 * Translates the class library's edit masks into Qt input masks and applies them to a line edit,
 * which reports leaving the field through OnExit.
 */
#include "widgets/common/MaskEdit.h"

#include <QFocusEvent>
#include <QStringList>

namespace zyn {

QString QtInputMask(const QString& editMask) {
  const QStringList fields = editMask.split(QLatin1Char(';'));
  QString mask;
  // Only the first field is translated; the literal flag in the second field takes no part in the
  // result.
  for (const QChar ch : fields.value(0)) {
    if (ch == QLatin1Char('!')) continue;
    if (ch == QLatin1Char('0'))
      mask += QLatin1Char('9');
    else if (ch == QLatin1Char('9'))
      mask += QLatin1Char('0');
    else if (ch == QLatin1Char('/'))
      mask += QLatin1Char(kMaskDateSeparator);
    else if (ch == QLatin1Char(':'))
      mask += QLatin1Char(kMaskTimeSeparator);
    else
      mask += ch;
  }
  // For example, "!99/99/00;1; " becomes "00.00.99; ".
  if (fields.size() >= 3 && !fields[2].isEmpty()) mask += QLatin1Char(';') + fields[2].left(1);
  return mask;
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TMaskEdit::SetEditMask(const QString& editMask) {
  fEditMask = editMask;
  // The shown text is read before the mask changes and written back after, so the part that fits
  // the new mask remains.
  const QString text = displayText();
  setInputMask(QtInputMask(editMask));
  setText(text);
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window taking the focus (a message box, another programme) is no leaving of the field.
  if (OnExit && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
    OnExit(this);
}

}  // namespace zyn
