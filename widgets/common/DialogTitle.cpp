#include "widgets/common/DialogTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace zyn {

int TitleWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + 3 * 28 + 2 * 24;
}

void FitTitle(QWidget* window) {
  const int needed = TitleWidth(window->windowTitle());
  if (window->minimumWidth() < needed) window->setMinimumWidth(needed);
  if (window->width() < needed) window->resize(needed, window->height());
}

}  // namespace zyn
