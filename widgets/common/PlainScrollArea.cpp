#include "widgets/common/PlainScrollArea.h"

#include <QScrollArea>

namespace zyn {

QScrollArea* NewPlainScrollArea(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  return area;
}

}  // namespace zyn
