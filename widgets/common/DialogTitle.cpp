#include "widgets/common/DialogTitle.h"

#include <QApplication>
#include <QEvent>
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

namespace {

// Watches one window for its show and its title changes.
class TTitleFitter : public QObject {
 public:
  explicit TTitleFitter(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("zynTitleFitter"));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
      if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) FitTitle(window);
    return false;
  }
};

}  // namespace

void KeepTitleFitted(QWidget* window) {
  if (!window->findChild<QObject*>(QStringLiteral("zynTitleFitter"), Qt::FindDirectChildrenOnly)) new TTitleFitter(window);
  if (window->isVisible()) FitTitle(window);
}

}  // namespace zyn
