#include "shell/FrameManager.h"

#include <QApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace zyn {

TFrameObject::TFrameObject(TFrame* frame, QString title) : TitleText(std::move(title)), fFrame(frame) {}

TFrameObject::~TFrameObject() { FreeFrame(); }

void TFrameObject::FreeFrame() {
  TFrame* frame = fFrame;
  fFrame = nullptr;
  if (!frame) return;
  frame->hide();
  frame->setParent(nullptr);
  delete frame;
}

int TFrameListe::IndexOf(const QString& key) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int TFrameListe::Add(const QString& key, std::unique_ptr<TFrameObject> object) {
  fItems.push_back({key, std::move(object)});
  return Count() - 1;
}

void TFrameListe::Clear() {
  for (size_t i = fItems.size(); i-- > 0;) {
    try {
      if (fItems[i].object) fItems[i].object->FreeFrame();
    } catch (...) {
      // a frame that fails while being freed must not keep the others alive
    }
    try {
      fItems[i].object.reset();
    } catch (...) {
    }
  }
  fItems.clear();
}

TFrameManager::TFrameManager(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setAutoFillBackground(true);
  fHScroll = new QScrollBar(Qt::Horizontal, this);
  fVScroll = new QScrollBar(Qt::Vertical, this);
  fHScroll->setObjectName(QStringLiteral("FMHScroll"));
  fVScroll->setObjectName(QStringLiteral("FMVScroll"));
  for (QScrollBar* bar : {fHScroll, fVScroll}) {
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, [this] { PlaceFrame(); });
  }
  // A control of the page that takes the focus (by Tab, by a click) comes into sight.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && fCurrentObject && fCurrentObject->Frame() && fCurrentObject->Frame()->isAncestorOf(now)) EnsureVisible(now);
  });
  SetColor(fEmptyColor);
}

TFrameManager::~TFrameManager() {
  fDestroying = true;
  fCurrentObject = nullptr;
  fCurrentFrame.clear();
  ClearFrames();
}

int TFrameManager::AddFrame(TFrame* frame, const QString& title, TFramePosition position) {
  if (!frame) return -1;
  const QString name = frame->objectName();
  if (fFrames.IndexOf(name) >= 0) return -1;
  frame->hide();
  auto entry = std::make_unique<TFrameObject>(frame, title);
  entry->FramePosition = position;
  const int index = fFrames.Add(name, std::move(entry));
  if (OnFrameAdded) OnFrameAdded(this, frame, name);
  return index;
}

TFrame* TFrameManager::GetFrame(const QString& name) const {
  const int index = fFrames.IndexOf(name);
  return index < 0 ? nullptr : fFrames.Object(index)->Frame();
}

void TFrameManager::LeaveFrame(TFrameObject* entry) {
  TFrame* frame = entry->Frame();
  if (frame) {
    if (auto* page = dynamic_cast<IFrameMessage*>(frame)) page->FrameDeactivate();
    frame->removeEventFilter(this);
    frame->hide();
    frame->setParent(nullptr);
  }
  fCurrentObject = nullptr;
  fCurrentFrame.clear();
  AlignCurrentFrame();  // no page: no scroll bars
}

void TFrameManager::SetCurrentFrame(const QString& name) {
  // The current page, in whatever spelling, is not entered again.
  if (name == fCurrentFrame) return;
  if (fCurrentObject && fFrames.IndexOf(name) >= 0 && fFrames.Object(fFrames.IndexOf(name)) == fCurrentObject) return;
  if (fCurrentObject) {
    // A page without the contract has nothing pending; it is left like any other.
    auto* page = dynamic_cast<IFrameMessage*>(fCurrentObject->Frame());
    if (page && page->AskApplyChanges() == 2) return;
    LeaveFrame(fCurrentObject);
  }
  const int index = fFrames.IndexOf(name);
  if (index < 0) {
    SetColor(fEmptyColor);
    if (FOnFrameChanged) FOnFrameChanged(this, nullptr, fDefaultTitle);
    return;
  }
  TFrameObject* entry = fFrames.Object(index);
  fCurrentFrame = fFrames.Key(index);
  fCurrentObject = entry;
  const QString title = entry->TitleText;
  TFrame* frame = entry->Frame();
  frame->setParent(this);
  frame->installEventFilter(this);
  fHScroll->setValue(0);
  fVScroll->setValue(0);
  AlignCurrentFrame();
  if (auto* page = dynamic_cast<IFrameMessage*>(frame)) {
    try {
      page->FrameActivate();
    } catch (...) {
      // A page that could not be entered (its documentation not built, its data not read) is not
      // left standing as the current page: it stays hidden, the manager empty, and choosing the
      // page again enters it anew.
      if (fCurrentObject == entry) {
        frame->removeEventFilter(this);
        frame->hide();
        frame->setParent(nullptr);
        fCurrentObject = nullptr;
        fCurrentFrame.clear();
        SetColor(fEmptyColor);
        if (FOnFrameChanged) FOnFrameChanged(this, nullptr, fDefaultTitle);
      }
      throw;
    }
  }
  // The page may have switched away again while it was being activated.
  if (fCurrentObject != entry) return;
  frame->show();
  AlignCurrentFrame();  // the shown page's layout knows its minimum now
  fHScroll->raise();
  fVScroll->raise();
  if (FOnFrameChanged) FOnFrameChanged(this, frame, title);
}

void TFrameManager::RestoreFrame() {
  if (fSavedFrame.trimmed().isEmpty())
    SetCurrentFrame(QString());
  else
    SetCurrentFrame(fSavedFrame);
}

QSize TFrameManager::NeededSize(const TFrame* frame) {
  QSize need = frame->minimumSize();
  if (frame->layout()) need = need.expandedTo(frame->minimumSizeHint());
  return need;
}

void TFrameManager::AlignCurrentFrame() {
  if (fAligning) return;
  fAligning = true;
  const QRect client = contentsRect();
  TFrame* frame = fDestroying || !fCurrentObject ? nullptr : fCurrentObject->Frame();
  bool hBar = false, vBar = false;
  QSize visible = client.size();
  if (frame && fCurrentObject->FramePosition == faClient) {
    // Which bars are needed: each one taken makes the other direction smaller.
    const QSize need = NeededSize(frame);
    const int hExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fHScroll);
    const int vExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fVScroll);
    for (int pass = 0; pass < 2; ++pass) {
      vBar = need.height() > client.height() - (hBar ? hExtent : 0);
      hBar = need.width() > client.width() - (vBar ? vExtent : 0);
    }
    visible = QSize(std::max(0, client.width() - (vBar ? vExtent : 0)), std::max(0, client.height() - (hBar ? hExtent : 0)));
    const QSize size = visible.expandedTo(need);
    fHScroll->setRange(0, size.width() - visible.width());
    fHScroll->setPageStep(std::max(1, visible.width()));
    fHScroll->setSingleStep(20);
    fVScroll->setRange(0, size.height() - visible.height());
    fVScroll->setPageStep(std::max(1, visible.height()));
    fVScroll->setSingleStep(20);
    fHScroll->setGeometry(client.left(), client.top() + visible.height(), visible.width(), hExtent);
    fVScroll->setGeometry(client.left() + visible.width(), client.top(), vExtent, visible.height());
    frame->resize(size);
  }
  fHScroll->setVisible(hBar);
  fVScroll->setVisible(vBar);
  if (!hBar) fHScroll->setRange(0, 0);
  if (!vBar) fVScroll->setRange(0, 0);
  fAligning = false;
  PlaceFrame();
}

void TFrameManager::PlaceFrame() {
  if (fDestroying || fAligning || !fCurrentObject || !fCurrentObject->Frame()) return;
  TFrame* frame = fCurrentObject->Frame();
  const QRect client = contentsRect();
  switch (fCurrentObject->FramePosition) {
    case faCenter: {
      const int left = (client.width() - frame->width()) / 2;
      const int top = (client.height() - frame->height()) / 2;
      frame->move(client.left() + left, client.top() + top);
      break;
    }
    case faClient:
      frame->move(client.left() - fHScroll->value(), client.top() - fVScroll->value());
      break;
    default:
      break;
  }
}

void TFrameManager::EnsureVisible(QWidget* widget) {
  if (!widget || !fCurrentObject || fCurrentObject->FramePosition != faClient) return;
  TFrame* frame = fCurrentObject->Frame();
  if (!frame || !frame->isAncestorOf(widget)) return;
  const QRect r(widget->mapTo(frame, QPoint(0, 0)), widget->size());
  const QRect client = contentsRect();
  const int visibleW = fVScroll->isVisible() ? fVScroll->x() - client.left() : client.width();
  const int visibleH = fHScroll->isVisible() ? fHScroll->y() - client.top() : client.height();
  // The widget's far end in sight first, then its near end (which wins where it does not fit).
  const auto follow = [](QScrollBar* bar, int from, int to, int extent) {
    int value = bar->value();
    if (to > value + extent) value = to - extent;
    if (from < value) value = from;
    bar->setValue(value);
  };
  follow(fHScroll, r.left(), r.right() + 1, visibleW);
  follow(fVScroll, r.top(), r.bottom() + 1, visibleH);
}

void TFrameManager::wheelEvent(QWheelEvent* event) {
  // The wheel that no control of the page took scrolls the page.
  QScrollBar* bar = fVScroll->isVisible() ? fVScroll : (fHScroll->isVisible() ? fHScroll : nullptr);
  if (!bar) {
    QFrame::wheelEvent(event);
    return;
  }
  QApplication::sendEvent(bar, event);
}

bool TFrameManager::eventFilter(QObject* watched, QEvent* event) {
  // The page's layout changed (controls shown, hidden or resized): its minimum is looked at again
  // once the layout has settled.
  if (event->type() == QEvent::LayoutRequest && fCurrentObject && watched == fCurrentObject->Frame() && !fAlignQueued) {
    fAlignQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          fAlignQueued = false;
          AlignCurrentFrame();
        },
        Qt::QueuedConnection);
  }
  return QFrame::eventFilter(watched, event);
}

void TFrameManager::ClearFrames() {
  if (fCurrentObject) {
    fCurrentObject = nullptr;
    fCurrentFrame.clear();
  }
  fFrames.Clear();
}

void TFrameManager::SetDrawStyle(TDrawStyle style) {
  fDrawStyle = style;
  update();
}

void TFrameManager::SetEmptyColor(TColor color) {
  fEmptyColor = color;
  SetColor(color);
}

void TFrameManager::SetGradientStartColor(TColor color) {
  fGradientStartColor = color;
  update();
}

void TFrameManager::SetGradientEndColor(TColor color) {
  fGradientEndColor = color;
  update();
}

void TFrameManager::SetColor(TColor color) {
  fColor = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  setPalette(pal);
  update();
}

void TFrameManager::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  AlignCurrentFrame();
}

}  // namespace zyn
