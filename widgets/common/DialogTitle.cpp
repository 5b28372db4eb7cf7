/*
 * Widens and heightens top-level windows: TitleWidth measures a caption, FitTitle raises a
 * window's minimum width and width to it, and two event filters parented to the window run the
 * fits again. Each filter is found again by its object name, so KeepTitleFitted and
 * KeepHeightFitted add at most one of each per window however often they are called. The height
 * filter defers its work through a zero-delay timer and a pending flag, so several requests in one
 * pass lead to one fit.
 */
#include "widgets/common/DialogTitle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zyn {

int TitleWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  // The allowance on top of the text is fixed, so an empty title still needs 3*28 + 2*24 = 132
  // pixels.
  return QFontMetrics(font).horizontalAdvance(title) + 3 * 28 + 2 * 24;
}

void FitTitle(QWidget* window) {
  const int needed = TitleWidth(window->windowTitle());
  // The fit only raises: a window already wider is left alone.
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
    // Returns false so the window still handles the event itself.
    return false;
  }
};

// Watches one window for its layout's requests and makes it tall enough once the layout has
// taken them.
class THeightFitter : public QObject {
 public:
  explicit THeightFitter(QWidget* window) : QObject(window), fWindow(window) {
    setObjectName(QStringLiteral("zynHeightFitter"));
    window->installEventFilter(this);
  }

  void Fit() {
    fPending = false;
    QLayout* layout = fWindow->layout();
    if (!layout || !fWindow->isWindow()) return;
    layout->activate();
    int needed = layout->totalMinimumSize().height();
    // With word-wrapped labels the minimum height can fall short, so the height for the current
    // width is taken when it is larger.
    if (layout->hasHeightForWidth()) needed = std::max(needed, layout->totalHeightForWidth(fWindow->width()));
    if (fWindow->height() < needed) fWindow->resize(fWindow->width(), needed);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == fWindow && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) && !fPending) {
      // After the layout has taken the request (it does so right after this filter).
      fPending = true;
      // Bound to this filter as context, the queued call is dropped if the filter is destroyed
      // with its window first.
      QTimer::singleShot(0, this, [this] { Fit(); });
    }
    return false;
  }

 private:
  QWidget* fWindow;
  bool fPending = false;
};

}  // namespace

void KeepHeightFitted(QWidget* window) {
  if (!window->findChild<QObject*>(QStringLiteral("zynHeightFitter"), Qt::FindDirectChildrenOnly))
    new THeightFitter(window);
}

void KeepTitleFitted(QWidget* window) {
  if (!window->findChild<QObject*>(QStringLiteral("zynTitleFitter"), Qt::FindDirectChildrenOnly)) new TTitleFitter(window);
  // A window that is already up is fitted at once, as no Show event will come for it.
  if (window->isVisible()) FitTitle(window);
}

}  // namespace zyn
