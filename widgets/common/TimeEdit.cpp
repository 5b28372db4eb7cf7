#include "widgets/common/TimeEdit.h"

#include <QFocusEvent>

namespace zyn {

namespace {

// Reads "h:mm" or "hh:mm"; the hour may be padded by a blank, the minutes are two typed digits. A
// blank in the minutes is a digit not typed: "12:3 " is no time (read as 12:30 it would store a
// value nobody entered).
bool ReadTime(const QString& text, int& hours, int& minutes) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return false;
  const QString h = parts[0].trimmed(), m = parts[1];
  if (h.isEmpty() || h.size() > 2 || m.size() != 2) return false;
  for (const QChar c : h + m)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  hours = h.toInt();
  minutes = m.toInt();
  return hours < 24 && minutes < 60;
}

}  // namespace

bool IsValidTimeText(const QString& text) {
  int hours = 0, minutes = 0;
  return ReadTime(text, hours, minutes);
}

QString NormalTimeText(const QString& text) {
  int hours = 0, minutes = 0;
  if (!ReadTime(text, hours, minutes)) return QString();
  return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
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

QString TTimeEdit::ValidTime() const {
  // Every digit the mask asks for must be typed: a blank there is no input of the user.
  return hasAcceptableInput() ? NormalTimeText(displayText()) : QString();
}

bool TTimeEdit::ValidateEdit() {
  if (!ValidTime().isEmpty()) return true;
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
