#include "widgets/bars/BarHelp.h"

#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarSubMenuControl.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace zyn {

namespace {

bool IsModalForm(const QWidget* form) {
  return form && (form->isModal() || QApplication::activeModalWidget() == form->window());
}

// The request for the control's item, taken before the menus close (they free the control).
TzbBarHelpRequest RequestFor(TzbBarItemControl& control, const QWidget* form) {
  TzbBarHelpRequest r;
  r.Item = &control.Item();
  r.HelpContext = r.Item->HelpContext;
  if (auto* w = dynamic_cast<TCustomzbBarControl*>(&control.Parent())) {
    const TRect rect = w->GetItemRect(&control);
    const TPoint p = w->ClientToScreen(Point((rect.Left + rect.Right) / 2, rect.Bottom));
    r.Position = QPoint(p.X, p.Y);
  }
  r.Popup = IsModalForm(form);
  return r;
}

// The form's own help: its help context, a popup at no place of its own for a modal form.
TzbBarHelpRequest FormRequest(const QWidget* form) {
  TzbBarHelpRequest r;
  r.HelpContext = FormHelpContext(form);
  r.Popup = IsModalForm(form);
  return r;
}

void Deliver(TzbBarManager& manager, const TzbBarHelpRequest& request) {
  if (request.HelpContext == 0 || !manager.OnHelp) return;
  manager.OnHelp(manager, request);
}

}  // namespace

int FormHelpContext(const QWidget* form) { return form ? form->property(kFormHelpContextProperty).toInt() : 0; }

void ShowActiveBarHelp(TCustomzbBarControl& head) {
  TzbBarManager& manager = head.Manager();
  TzbBarItemControl* found = nullptr;
  if (TzbBarItemControl* selected = head.SelectedControl(); selected && selected->Item().HelpContext != 0)
    found = selected;
  // Up the chain: the entry that opened each menu.
  for (TCustomzbBarControl* w = &head; !found && w; w = w->ParentBar)
    if (auto* menu = dynamic_cast<TzbBarSubMenuControl*>(w))
      if (menu->OwnerControl && menu->OwnerControl->Item().HelpContext != 0) found = menu->OwnerControl;
  // Without an entry with help the form's own help is asked for (nothing when it has none).
  QPointer<QWidget> form = manager.Form();
  const TzbBarHelpRequest request = found ? RequestFor(*found, form) : FormRequest(form);
  head.HideAll();
  if (TzbBarManagerList::Contains(&manager)) Deliver(manager, request);
}

bool ShowBarHelpAt(TzbBarManager& manager, const TPoint& screenPoint) {
  TCustomzbBarControl* w = TCustomzbBarControl::AtScreenPoint(screenPoint);
  if (!w || &w->Manager() != &manager || w->IsMenuWindow()) return false;
  TzbBarItemControl* c = w->ControlAt(w->ScreenToClient(screenPoint));
  // A disabled entry has its help as well.
  if (!c) return false;
  // An entry without help asks for none: the key stays the form's.
  const TzbBarHelpRequest request = RequestFor(*c, manager.Form());
  if (request.HelpContext == 0) return false;
  Deliver(manager, request);
  return true;
}

void ShowCustomizingHelp(TzbBarManager& manager, const QPoint& position) {
  TzbBarHelpRequest request;
  request.HelpContext = manager.HelpContext;
  request.Position = position;
  Deliver(manager, request);
}

}  // namespace zyn
