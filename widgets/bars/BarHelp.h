#pragma once
// F1 on the bars and menus: the help context of the entry under the keyboard selection of an open
// menu (or of the nearest entry up the chain of open menus that has one), or of the bar item under
// the mouse when no menu is open, goes to the form through the manager's OnHelp event. For a modal
// form the request asks for a help popup at the middle of the entry's bottom edge. An open menu
// without an entry with help up its chain asks for the form's own help.

#include "platform/Types.h"
#include "widgets/bars/BarTypes.h"

#include <QPoint>

class QWidget;

namespace zyn {

class TCustomzbBarControl;

struct TzbBarHelpRequest {
  int HelpContext = 0;
  bool Popup = false;  // the form is modal: a popup at Position
  QPoint Position;     // screen point below the middle of the entry (null for the form's own help)
  TzbBarItem* Item = nullptr;
};

// A form's own help context: its property "HelpContext" (as an action's, BarItemAction.h), 0
// without one.
inline constexpr const char* kFormHelpContextProperty = "HelpContext";
int FormHelpContext(const QWidget* form);

// F1 while a bar window is in menu mode (head of the active chain): all menus close and the help
// of the found entry is asked for; when no entry up the chain has help, the help of the manager's
// form (its own help context; nothing when 0; a popup for a modal form). Always takes the key.
void ShowActiveBarHelp(TCustomzbBarControl& head);
// F1 over a bar window without open menu: the help of the item under the point (disabled or not);
// false when there is no item control of this manager's windows there, or its item has no help.
bool ShowBarHelpAt(TzbBarManager& manager, const TPoint& screenPoint);
// The help button of the customizing form: the manager's own help context (nothing when 0) goes
// to the form as F1 help does, the tip below the button (position, screen).
void ShowCustomizingHelp(TzbBarManager& manager, const QPoint& position);

}  // namespace zyn
