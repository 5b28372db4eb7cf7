#pragma once
// A dialog of the logic pages that places itself over the main window each time it is shown
// (placed before the first show, the layout of its controls would not be applied), at least as
// wide as its title needs. Opened from a page or from another dialog, it still stands in the
// middle of the main window; without a shown main window it is centred over its parent.

#include <QDialog>

namespace zyn {

class TCenteredDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The widget a logic dialog is centred over: the main window while it is shown, else `fallback`.
QWidget* CentringWindow(QWidget* fallback);

}  // namespace zyn
