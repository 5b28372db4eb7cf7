#include "logic/CenteredDialog.h"

#include "shell/GlobalGui.h"
#include "widgets/common/DialogTitle.h"

namespace zyn {

void TCenteredDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitTitle(this);
  if (parentWidget()) CenterFormOnControl(this, parentWidget());
}

}  // namespace zyn
