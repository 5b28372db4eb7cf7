/*
 * Keeps the main form in one function-local QPointer, which reads null once the widget is
 * destroyed.
 */
#include "platform/MainForm.h"

#include <QPointer>
#include <QWidget>

namespace zyn {

namespace {
QPointer<QWidget>& MainFormSlot() {
  static QPointer<QWidget> form;
  return form;
}
}  // namespace

QWidget* ApplicationMainForm() { return MainFormSlot().data(); }

void SetApplicationMainForm(QWidget* form) { MainFormSlot() = form; }

}  // namespace zyn
