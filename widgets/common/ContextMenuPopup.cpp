#include "widgets/common/ContextMenuPopup.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace zyn {

namespace {

// Eats the release of the buttons held when the menu opened, unless the pointer went from the
// press onto an entry and the release comes there; goes with the menu's hiding or a new press in it.
class TOpeningReleaseFilter : public QObject {
 public:
  TOpeningReleaseFilter(QMenu& menu, Qt::MouseButtons held, const QPoint& pressedAt)
      : QObject(&menu), fMenu(&menu), fHeld(held), fPressedAt(pressedAt) {
    menu.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != fMenu) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Hide:
        Done();
        return false;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(fHeld & e->button())) return false;
        fHeld &= ~e->button();
        // Chosen only when the pointer went from the press onto the entry (a drag).
        const QAction* under = fMenu->actionAt(e->position().toPoint());
        const bool moved = (e->globalPosition().toPoint() - fPressedAt).manhattanLength() > QApplication::startDragDistance();
        const bool chosen = moved && under && under->isEnabled() && !under->isSeparator();
        if (!fHeld) Done();
        return !chosen;
      }
      default:
        return false;
    }
  }

 private:
  void Done() {
    if (fMenu) fMenu->removeEventFilter(this);
    deleteLater();
  }
  QPointer<QMenu> fMenu;
  Qt::MouseButtons fHeld;
  QPoint fPressedAt;
};

}  // namespace

void PopupContextMenu(QMenu& menu, const QPoint& global) {
  // Opened by a press (not by the keyboard) at the point: its buttons are still down.
  if (const Qt::MouseButtons held = QGuiApplication::mouseButtons(); held != Qt::NoButton)
    new TOpeningReleaseFilter(menu, held, global);
  menu.popup(global);
}

}  // namespace zyn
