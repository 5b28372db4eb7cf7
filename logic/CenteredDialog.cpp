/*
 * Fits each logic dialog to its title each time it is shown, then centres it over the main window
 * while that window is shown, or else over its parent.
 */
#include "logic/CenteredDialog.h"

#include "shell/GlobalGui.h"
#include "widgets/common/DialogTitle.h"

namespace zyn {

QWidget* CentringWindow(QWidget* fallback) {
  if (QWidget* main = MainFormWidget(); main && main->isVisible()) return main;
  return fallback;
}

void TCenteredDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitTitle(this);
  if (QWidget* over = CentringWindow(parentWidget())) CenterFormOnControl(this, over);
}

}  // namespace zyn
