#include "widgets/bars/BarPopupMenuLinks.h"

#include "model/base/TextUtils.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/PaintUtils.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <algorithm>

namespace zyn {

TzbBarPopupMenuLink::~TzbBarPopupMenuLink() { ResetObjectLinks(this); }

namespace {
// Runs the link's OnAction; false when the handler freed the link.
bool LinkSurvivesAction(TzbBarPopupMenuLink& link, const TzbBarPopupMenuLinkActionEvent& action, int& x, int& y,
                        bool byMouse, bool& allow) {
  TzxObjectLink* self = AddObjectLink(&link);
  action(link, x, y, byMouse, allow);
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  return kept;
}
}  // namespace

void TzbBarPopupMenuLink::SetControl(QWidget* control) {
  fControl = control && control->window() == fManager->Form() ? control : nullptr;
}

void TzbBarPopupMenuLink::Assign(const TzbBarPopupMenuLink& source) {
  QWidget* control = nullptr;
  QWidget* form = fManager->Form();
  if (const QWidget* from = source.Control(); from && form && !from->objectName().isEmpty()) {
    const QString name = from->objectName();
    control = form->objectName() == name ? form : form->findChild<QWidget*>(name);
  }
  SetControl(control);
  SetPopupMenu(PopupMenuOfForm(source.PopupMenu(), form));
  ProcessChildren = source.ProcessChildren;
}

TzbBarPopupMenu* TzbBarPopupMenuLink::PopupMenuOfForm(TzbBarPopupMenu* source, const QWidget* form) {
  // The popup menu of the same name among those made for the form (whichever manager they use);
  // an unnamed menu only when it is itself one of them.
  if (!source || !form) return nullptr;
  auto ofForm = [form](const TzbBarPopupMenu* menu) { return menu->Owner() && menu->Owner()->window() == form; };
  if (source->Name.empty()) return ofForm(source) ? source : nullptr;
  for (int i = 0; i < TzbBarManagerList::Count(); ++i) {
    const TzbBarManager& m = *TzbBarManagerList::Items(i);
    for (int k = 0; k < m.PopupMenuCount(); ++k)
      if (TzbBarPopupMenu* menu = m.PopupMenus(k); ofForm(menu) && AnsiSameText(menu->Name, source->Name)) return menu;
  }
  return nullptr;
}

bool TzbBarPopupMenuLink::IsShortCut(TShortCut shortCut) {
  bool allow = fPopupMenu != nullptr;
  if (OnAction) {
    int x = -1, y = -1;
    if (!LinkSurvivesAction(*this, OnAction, x, y, false, allow)) return false;
  }
  return allow && fPopupMenu && fPopupMenu->IsShortCut(shortCut);
}

bool TzbBarPopupMenuLink::Popup(QWidget* window, QPoint point) {
  QWidget* control = Control();
  if (!control || !window) return false;
  const bool byMouse = point.x() != -1;
  // From the keyboard: the input cursor of the focused window, else its top-left corner.
  QPoint inWindow(0, 0);
  if (byMouse)
    inWindow = window->mapFromGlobal(point);
  else if (window->hasFocus() && window->testAttribute(Qt::WA_InputMethodEnabled))
    inWindow = QGuiApplication::inputMethod()->cursorRectangle().toRect().bottomLeft();
  QPoint inControl = control->mapFromGlobal(window->mapToGlobal(inWindow));
  // A control that answers context requests itself gets the request and no bar menu.
  if (control->contextMenuPolicy() == Qt::CustomContextMenu) {
    emit control->customContextMenuRequested(inControl);
    return true;
  }
  bool allow = fPopupMenu != nullptr;
  int x = inControl.x(), y = inControl.y();
  // OnAction may free this link, the control or the window: none of them is touched then.
  const QPointer<QWidget> controlKept(control), windowKept(window);
  if (OnAction && !LinkSurvivesAction(*this, OnAction, x, y, byMouse, allow)) return false;
  if (!controlKept || !windowKept) return false;
  if (!allow || !fPopupMenu) return allow;
  if (window->isEnabled()) window->setFocus(Qt::PopupFocusReason);
  const QPoint screen = control->mapToGlobal(QPoint(x, y));
  fPopupMenu->Popup(screen.x(), screen.y());
  return true;
}

TzbBarPopupMenuLink* TzbBarPopupMenuLinks::Add() {
  fItems.push_back(std::make_unique<TzbBarPopupMenuLink>(*fManager));
  return fItems.back().get();
}

void TzbBarPopupMenuLinks::Delete(TzbBarPopupMenuLink* link) {
  std::erase_if(fItems, [link](const auto& item) { return item.get() == link; });
}

void TzbBarPopupMenuLinks::MenuRemoved(const TzbBarPopupMenu* menu) {
  for (const auto& item : fItems)
    if (item->PopupMenu() == menu) item->SetPopupMenu(nullptr);
}

bool TzbBarPopupMenuLinks::FirstOf(QWidget* control, const std::function<bool(TzbBarPopupMenuLink&)>& ask) {
  if (!control) return false;
  // The list may change while a menu is open, and an OnAction may free any link or a control: the
  // links are taken before they are asked and followed through weak links, the controls through
  // guarded pointers.
  std::vector<TzxObjectLink*> links;
  for (const auto& item : fItems) links.push_back(AddObjectLink(item.get()));
  const auto askFor = [&](QWidget* at, bool parent) {
    for (TzxObjectLink* weak : links) {
      auto* link = static_cast<TzbBarPopupMenuLink*>(const_cast<void*>(weak->Target));
      if (link && (!parent || link->ProcessChildren) && link->Control() == at && ask(*link)) return true;
    }
    return false;
  };
  const QPointer<QWidget> asked(control);
  bool answered = askFor(control, false);
  for (QPointer<QWidget> parent = asked ? asked->parentWidget() : nullptr; !answered && parent;
       parent = parent ? parent->parentWidget() : nullptr)
    answered = askFor(parent, true);
  for (TzxObjectLink* weak : links) RemoveObjectLink(weak);
  return answered;
}

bool TzbBarPopupMenuLinks::IsShortCut(QWidget* control, TShortCut shortCut) {
  return FirstOf(control, [shortCut](TzbBarPopupMenuLink& link) { return link.IsShortCut(shortCut); });
}

bool TzbBarPopupMenuLinks::Popup(QWidget* control, QWidget* window, QPoint point) {
  if (fManager->Designing) return false;
  return FirstOf(control, [window, point](TzbBarPopupMenuLink& link) { return link.Popup(window, point); });
}

bool TzbBarPopupMenuLinks::Covers(QWidget* control) {
  return FirstOf(control, [](TzbBarPopupMenuLink& link) { return link.PopupMenu() != nullptr; });
}

}  // namespace zyn
