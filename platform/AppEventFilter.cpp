#include "platform/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace zyn {

namespace {

class TFilterObject : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

struct TRegistration {
  int Id;
  TAppEventFilter::THandler Handler;
};

std::vector<TRegistration>& Handlers() {
  static std::vector<TRegistration> handlers;
  return handlers;
}

TFilterObject*& FilterObject() {
  static TFilterObject* filter = nullptr;
  return filter;
}

QWidget* WidgetOfWindow(QObject* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

std::set<int>& KeysDown() {
  static std::set<int> keys;
  return keys;
}

// A key is known by its scan code, which stays the same whatever modifiers change its meaning
// between press and release (Alt going up as Meta with Shift held); by its code when the event
// carries none.
int KeyIdentity(const QKeyEvent& e) {
  return e.nativeScanCode() != 0 ? -static_cast<int>(e.nativeScanCode()) : e.key();
}

void FollowKeyboard(const QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return;
  const auto* e = static_cast<const QKeyEvent*>(event);
  if (e->isAutoRepeat()) return;
  const int key = KeyIdentity(*e);
  if (e->type() == QEvent::KeyPress)
    KeysDown().insert(key);
  else
    KeysDown().erase(key);
}

// The filter sees objects of every library, also of those built without run-time type information
// (the web engine's): the sanitizer's type check of a member call cannot tell their type. So the
// object is asked only through its virtual meta object, never through an inline member such as
// isWindowType(), whose out-of-line copy carries the check whatever this function's attribute says.
__attribute__((no_sanitize("vptr"))) bool TFilterObject::eventFilter(QObject* watched, QEvent* event) {
  // The keys held are known from their presses and releases. A release that reaches no window of
  // the programme (the window of the press closed by that press, the focus for a moment on the
  // window manager's frame) would leave its key "held" for good, and Alt alone would no longer
  // enter the menu: what was held is forgotten when the programme or one of its windows is
  // activated, as the keyboard's focus then starts anew.
  if (event->type() == QEvent::ApplicationDeactivate || event->type() == QEvent::WindowActivate) KeysDown().clear();
  // Input reaches the top-level window first and is passed on to the widgets from there; taking it
  // at the window sees every event exactly once.
  if (!IsInputEvent(event) || !watched->metaObject()->inherits(&QWindow::staticMetaObject)) return false;
  FollowKeyboard(event);
  QWidget* receiver = WidgetOfWindow(watched);
  // A handler may remove itself (or others) while it runs: walk a copy, newest first.
  const std::vector<TRegistration> handlers = Handlers();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
    if (it->Handler && it->Handler(receiver, event)) return true;
  return false;
}

}  // namespace

bool IsInputEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

int TAppEventFilter::AddHandler(THandler handler) {
  static int nextId = 0;
  const int id = ++nextId;
  Handlers().push_back({id, std::move(handler)});
  if (!FilterObject() && qApp) {
    FilterObject() = new TFilterObject;
    qApp->installEventFilter(FilterObject());
  }
  return id;
}

void TAppEventFilter::RemoveHandler(int id) {
  auto& list = Handlers();
  list.erase(std::remove_if(list.begin(), list.end(), [id](const TRegistration& r) { return r.Id == id; }), list.end());
  if (list.empty() && FilterObject()) {
    if (qApp) qApp->removeEventFilter(FilterObject());
    delete FilterObject();
    FilterObject() = nullptr;
  }
}

int TAppEventFilter::HandlerCount() { return static_cast<int>(Handlers().size()); }

bool TAppEventFilter::KeyboardKeyDown() { return !KeysDown().empty(); }

bool TAppEventFilter::KeyIsDown(const QKeyEvent& key) { return KeysDown().count(KeyIdentity(key)) != 0; }

}  // namespace zyn
