#pragma once
// Context menus that open on a button press, as the desktop opens them. The release of the button
// that opened the menu belongs to the click that opened it: it leaves the menu open unless the
// pointer went onto an entry and the release comes there (a press, a drag onto the entry and the
// release choose it). Without this the release could close the menu at once: the menu takes a
// release away from where it opened as the end of a drag, and where it opened is the pointer
// position the programme last heard of, which can lag behind the press under load.

class QMenu;
class QPoint;

namespace zyn {

// Opens the menu at the screen point, not waiting for it to close; opened by a press, the point is
// where the press was.
void PopupContextMenu(QMenu& menu, const QPoint& global);

}  // namespace zyn
