#include "widgets/common/TimeEdit.h"

#include <QFocusEvent>

namespace zyn {

bool IsValidTimeText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return false;
  bool okH = false, okM = false;
  const QString h = parts[0].trimmed(), m = parts[1].trimmed();
  if (h.isEmpty() || m.isEmpty() || h.size() > 2 || m.size() > 2) return false;
  const int hours = h.toInt(&okH), minutes = m.toInt(&okM);
  return okH && okM && hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60;
}

TTimeEdit::TTimeEdit(QWidget* parent) : TMaskEdit(parent) {
  SetEditMask(QStringLiteral("!00:00;1; "));
  setText(QStringLiteral("00:01"));
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

void TTimeEdit::SetText(const QString& text) {
  if (text != displayText()) setText(text);
}

bool TTimeEdit::ValidateEdit() {
  if (IsValidTimeText(displayText())) return true;
  // The handler's message box takes the focus from the edit: that is no second leaving of it.
  fValidating = true;
  setFocus(Qt::OtherFocusReason);
  setCursorPosition(0);
  if (OnValidateError) OnValidateError(this);
  fValidating = false;
  return false;
}

void TTimeEdit::focusOutEvent(QFocusEvent* event) {
  TMaskEdit::focusOutEvent(event);
  if (!fValidating && event->reason() != Qt::PopupFocusReason) ValidateEdit();
}

}  // namespace zyn
