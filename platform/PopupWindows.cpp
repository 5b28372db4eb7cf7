/*
 * Turns widgets into windows that show without taking focus: popups, shadows that let the mouse
 * through, and frameless tool windows owned by a form. On X11 builds with xcb, PlaceWindowBelow
 * restacks one top-level directly below another by finding each window's frame under the root.
 * MonitorWorkArea and CursorPos turn Qt's screen geometry into the program's points and
 * rectangles. CreateMouseCapture builds on the popup to hold the mouse.
 */
#include "platform/PopupWindows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>

#ifdef ZYN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace zyn {

// Tool-tip flags with WindowDoesNotAcceptFocus and WA_ShowWithoutActivating leave keyboard focus
// in whichever window had it when the popup shows.
void MakeNonActivatingPopup(QWidget* widget) {
  widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->setFocusPolicy(Qt::NoFocus);
}

// Unlike a popup, a shadow passes every mouse event on, at window and at widget level; only a
// topmost shadow stays on top.
void MakeShadowWindow(QWidget* widget, bool topmost) {
  Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput;
  if (topmost) flags |= Qt::WindowStaysOnTopHint;
  widget->setWindowFlags(flags);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget->setFocusPolicy(Qt::NoFocus);
}

// Asks the widget's top-level window, so a child widget answers for its window; null gives false.
bool IsTopmostWindow(const QWidget* widget) {
  return widget && widget->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

#ifdef ZYN_HAVE_XCB
namespace {

// The window's ancestor that is a child of the root window: the window itself, or the frame a
// window manager put it in. None when the server does not know the window.
xcb_window_t TopLevelFrameOf(xcb_connection_t* c, xcb_window_t w) {
  // Walks up one server round trip per level until the parent is the root; a failed query, such as
  // for a destroyed window, ends with none.
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent, root = tree->root;
    // An xcb reply is allocated with malloc and belongs to the caller.
    std::free(tree);
    if (parent == root || parent == XCB_WINDOW_NONE) return w;
    w = parent;
  }
}

}  // namespace
#endif

void PlaceWindowBelow(QWidget* window, const QWidget* above) {
  // Other platforms get no stacking request, so the call does nothing there.
  if (!window || !above || QGuiApplication::platformName() != QLatin1String("xcb")) return;
#ifdef ZYN_HAVE_XCB
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  // The platform windows themselves: Qt may have made a new one since the widget's first id.
  const QWindow* aboveHandle = above->window()->windowHandle();
  const QWindow* handle = window->window()->windowHandle();
  // Checking handle() first keeps winId() from creating a platform window only for this call.
  if (!c || !aboveHandle || !handle || !aboveHandle->handle() || !handle->handle()) return;
  const xcb_window_t sibling = TopLevelFrameOf(c, static_cast<xcb_window_t>(aboveHandle->winId()));
  const xcb_window_t self = TopLevelFrameOf(c, static_cast<xcb_window_t>(handle->winId()));
  // X refuses to stack a window relative to itself, so a shared frame ends here.
  if (sibling == XCB_WINDOW_NONE || self == XCB_WINDOW_NONE || sibling == self) return;
  // The values follow the mask bits in ascending order: sibling before stack mode.
  const uint32_t values[] = {sibling, XCB_STACK_MODE_BELOW};
  xcb_configure_window(c, self, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  // Sends the request now rather than with the next batch.
  xcb_flush(c);
#endif
}

// As a child of ownerForm, the tool window is deleted with the form and never takes focus.
void MakeFloatingToolWindow(QWidget* widget, QWidget* ownerForm) {
  widget->setParent(ownerForm,
                    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->setFocusPolicy(Qt::NoFocus);
}

TRect MonitorWorkArea(const TPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(ToQPoint(point));
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Falls back from the screen at the point to the primary screen, then to a fixed area when no
  // screen exists.
  if (!screen) return Rect(0, 0, 1024, 768);
  return FromQRect(screen->availableGeometry());
}

TPoint CursorPos() { return FromQPoint(QCursor::pos()); }

// A transparent one-pixel popup at the cursor that takes every mouse event and sets the cursor
// shape; the caller owns it and deletes it to let the mouse go.
QWidget* CreateMouseCapture(const TPoint& cursor, int cursorShape) {
  auto* capture = new QWidget;
  MakeNonActivatingPopup(capture);
  capture->setGeometry(cursor.X, cursor.Y, 1, 1);
  capture->setWindowOpacity(0.0);
  capture->show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    capture->grabMouse(QCursor(static_cast<Qt::CursorShape>(cursorShape)));
  return capture;
}

}  // namespace zyn
