#pragma once
// Where a folder browse dialog is placed: runs it related to the main form in its top-left corner,
// takes the dialog's position once it is set up and cancels it.

#include "widgets/controls/ZCLBrowseDlg.h"

#include <QDialog>
#include <QPoint>
#include <QPushButton>
#include <QTimer>

namespace zyn::test {

inline QPoint PlacedOverMainForm(TZCLBrowseDlg& dlg, QWidget* form) {
  dlg.SetRelatePos(brMainForm);
  dlg.SetPosition(bpTopLeft);
  QPoint placed(-1, -1);
  dlg.OnInit = [&](QObject* sender) {
    QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
    placed = d->pos();
    QTimer::singleShot(0, d, [d] { d->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click(); });
  };
  const bool confirmed = dlg.Execute(form);
  dlg.OnInit = nullptr;
  return confirmed ? QPoint(-1, -1) : placed;
}

}  // namespace zyn::test
