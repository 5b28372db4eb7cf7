#include "widgets/common/PlainScrollArea.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace zyn {

QScrollArea* NewPlainScrollArea(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  return area;
}

namespace {

class TSidewaysScrollArea : public QScrollArea {
 public:
  explicit TSidewaysScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize row = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    return {row.width() + 2 * frameWidth(), Height()};
  }

  // Narrow at will: the row scrolls.
  QSize minimumSizeHint() const override { return {0, Height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    // The scroll bar comes or goes with the width: the height follows.
    if (Height() != height()) updateGeometry();
  }

 private:
  // The row's height, and the scroll bar's while the row is wider than the room it has.
  int Height() const {
    if (!widget()) return 0;
    const int row = widget()->sizeHint().expandedTo(widget()->minimumSizeHint()).height();
    const bool scrolls = widget()->minimumSizeHint().width() > width() - 2 * frameWidth();
    return row + 2 * frameWidth() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
  }
};

}  // namespace

QScrollArea* NewSidewaysScrollArea(QWidget* parent) { return new TSidewaysScrollArea(parent); }

}  // namespace zyn
