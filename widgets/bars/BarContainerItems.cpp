#include "widgets/bars/BarContainerItems.h"

#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/PaintUtils.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zyn {

namespace {



int PlainTextWidth(const TzbBarItemControl& c, const std::string& text) {
  return c.Parent().Canvas().TextWidth(ToQString(StripAmpersands(text)));
}

// The hosted control's events reach the item after the control has handled them.
class TControlWatcher : public QObject {
 public:
  explicit TControlWatcher(std::function<void()> resized) : fResized(std::move(resized)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) fResized();
    return false;
  }

 private:
  std::function<void()> fResized;
};

// A floating bar's window takes no keyboard focus; one that hosts a widget which wants to be typed
// into must. The flag is changed once the events are next processed, not while the window paints
// (the change makes the window anew).
void LetWindowTakeFocus(QWidget* window) {
  QTimer::singleShot(0, window, [window]() {
    if (!(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) return;
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (shown) window->show();
  });
}

// The place-holder as a widget a bar window only borrows.
class TBorrowedPlaceForm : public TPlaceForm, public TzbBarBorrowedWidget {
 public:
  using TPlaceForm::TPlaceForm;
  void BarWidgetGoing() override { HideAndDetach(); }
};

}  // namespace

// ---------------------------------------------------------------- place-holder

TPlaceForm::TPlaceForm(TzbBarControlContainerItem& item) : QWidget(nullptr, Qt::FramelessWindowHint), fItem(&item) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

TPlaceForm::~TPlaceForm() = default;

void TPlaceForm::HideAndDetach() {
  fServes = nullptr;
  hide();
  if (parentWidget()) setParent(nullptr);
}

void TPlaceForm::ReleaseLater() {
  if (fReleasePending) return;
  fReleasePending = true;
  QTimer::singleShot(0, this, [this]() {
    fReleasePending = false;
    ReleaseIfUnserved();
  });
}

void TPlaceForm::ReleaseIfUnserved() {
  if (fServes || !parentWidget()) return;
  // A link of the item still hosts in the window that holds the form and has a place there: its
  // control takes the form again when the window paints.
  for (int i = 0; i < fItem->LinkCount(); ++i) {
    auto* c = dynamic_cast<TzbBarControlContainerControl*>(fItem->GetLink(i)->Control());
    TCustomzbBarControl* w = c ? BarWindowOf(*c) : nullptr;
    if (w && c->Hosting() && w->Widget() == parentWidget() && !IsRectEmpty(w->GetItemRect(c))) return;
  }
  HideAndDetach();
}

void TPlaceForm::paintEvent(QPaintEvent*) {
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image.fill(ToQColor(Color));
  TCustomzbBarControl* w = fServes ? BarWindowOf(*fServes) : nullptr;
  if (w && TCustomzbBarControl::IsBarControlAlive(w)) {
    // The bar's own background under the form, as the bar paints it in client coordinates.
    const TRect in = w->ClientInsets();
    const TRect r = Bounds(x() - in.Left, y() - in.Top, width(), height());
    TCanvas dc(&image);
    dc.Painter().translate(-r.Left, -r.Top);
    w->Manager().PainterClass().FillItemBackground(*fServes, dc, false, w->CurrentBrush(), r);
  }
  QPainter p(this);
  p.drawImage(0, 0, image);
}

// ---------------------------------------------------------------- container item

TzbBarControlContainerItem::TzbBarControlContainerItem(TzbBarManager& manager)
    : TzbBarItem(manager), fPlaceForm(new TBorrowedPlaceForm(*this)) {}

TzbBarControlContainerItem::~TzbBarControlContainerItem() {
  SetControl(nullptr);
  delete fPlaceForm.data();
}

bool TzbBarControlContainerItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarItem::InheritsFrom(c);
}

void TzbBarControlContainerItem::SetControl(QWidget* value) {
  if (value == fControl) return;
  if (value)
    for (int i = 0; i < fManager->GetItemCount(); ++i) {
      TzbBarItem* other = fManager->GetItem(i);
      if (other != this && other->InheritsFrom(kClassName) &&
          static_cast<TzbBarControlContainerItem*>(other)->Control() == value)
        throw std::runtime_error(BarText(kSameControlMessage));
    }
  if (QWidget* old = fControl) {
    Disconnect();
    old->removeEventFilter(fWatcher.get());
    if (!fManager->Designing || old->parentWidget() == fPlaceForm) {
      // Back, hidden, to the parent it had before it was hosted.
      old->hide();
      if (old->parentWidget() != fHome) old->setParent(fHome);
    }
  }
  fControl = value;
  fHome = value ? value->parentWidget() : nullptr;
  if (auto* form = dynamic_cast<TPlaceForm*>(fHome.data())) fHome = form->Item().fHome;  // hosted elsewhere
  if (value) {
    fWatcher = std::make_unique<TControlWatcher>([this]() { ControlResized(); });
    value->installEventFilter(fWatcher.get());
    fControlGone = QObject::connect(value, &QObject::destroyed, fWatcher.get(), [this]() { ControlGone(); });
    if (fHome) fHomeGone = QObject::connect(fHome, &QObject::destroyed, fWatcher.get(), [this]() { HomeGone(); });
    fWidth = value->width();
    fHeight = value->height();
  }
  if (!fManager->IsDestroying()) LayoutChanged();
}

void TzbBarControlContainerItem::Disconnect() {
  QObject::disconnect(fControlGone);
  QObject::disconnect(fHomeGone);
}

void TzbBarControlContainerItem::ControlResized() {
  if (!fControl || IsPlacing()) return;
  if (fControl->width() == fWidth && fControl->height() == fHeight) return;
  fWidth = fControl->width();
  fHeight = fControl->height();
  LayoutChanged();
}

void TzbBarControlContainerItem::ControlGone() {
  // The control is being destroyed by its owner: the item shows its place-holder text again.
  Disconnect();
  fControl = nullptr;
  fHome = nullptr;
  if (!fManager->IsDestroying()) LayoutChanged();
}

void TzbBarControlContainerItem::HomeGone() {
  // The control's owner went while the control was hosted elsewhere: it goes too.
  if (fControl && fControl->parentWidget() != fHome) delete fControl.data();
}

bool TzbBarControlContainerItem::CanUseAccel(const TzbBarItemLink& link) const {
  auto* c = dynamic_cast<const TzbBarControlContainerControl*>(link.Control());
  return c && c->InQuickCustomizingList() && GetEnabled();
}

void TzbBarControlContainerItem::NameChanged() {
  if (!fControl && !fManager->IsDestroying()) LayoutChanged();
}

void TzbBarControlContainerItem::ControlPainted(TzbBarItemControl* control) {
  if (control && fPlaceForm && fPlaceForm->Serves() == control) fPlaceForm->HideAndDetach();
}

// ---------------------------------------------------------------- container control

TzbBarControlContainerControl::~TzbBarControlContainerControl() {
  TPlaceForm* form = Container().PlaceForm();
  if (form && form->Serves() == this) {
    form->Serve(nullptr);
    form->ReleaseLater();
  }
}

TzbBarControlContainerItem& TzbBarControlContainerControl::Container() const {
  return static_cast<TzbBarControlContainerItem&>(Item());
}

bool TzbBarControlContainerControl::InQuickCustomizingList() const {
  const TzbBarItemLink* source = Link().SourceLink;
  if (!source) return false;
  auto* bar = dynamic_cast<TzbBarControl*>(source->Collection().BarControl());
  return bar && bar->QuickLinks() == &Link().Collection();
}

QWidget* TzbBarControlContainerControl::WindowWidget() const {
  TCustomzbBarControl* w = BarWindowOf(*this);
  return w ? w->Widget() : nullptr;
}

bool TzbBarControlContainerControl::Hosting() const {
  return !InQuickCustomizingList() && Container().Control() && !Parent().Manager().Designing && WindowWidget() &&
         Container().PlaceForm();
}

bool TzbBarControlContainerControl::CanSelect() const {
  return (InQuickCustomizingList() || Parent().Manager().Designing) && TzbBarItemControl::CanSelect();
}

int TzbBarControlContainerControl::GetWidth() const {
  const TzbBarWindow& w = Parent();
  if (InQuickCustomizingList()) {
    bool fromList = false;
    const bool glyph = !TzbBarItemControlPainter::GlyphOf(*this, 1, fromList).isNull();
    return PlainTextWidth(*this, Link().RealCaption()) + (glyph ? w.Manager().ButtonWidth() + 4 : w.FontPointSize());
  }
  if (Hosting()) return Container().Control()->width();
  return InVerticalBar() ? PlaceHolderAcross() : PlaceHolderAlong();
}

int TzbBarControlContainerControl::GetHeight() const {
  if (Hosting()) return Container().Control()->height();
  return InVerticalBar() ? PlaceHolderAlong() : PlaceHolderAcross();
}

bool TzbBarControlContainerControl::InVerticalBar() const { return !Parent().IsMenuWindow() && Parent().IsVertical(); }

int TzbBarControlContainerControl::PlaceHolderAlong() const {
  const TzbBarWindow& w = Parent();
  const int name = PlainTextWidth(*this, Item().Name);
  if (w.IsMenuWindow()) return name + 2 * w.ItemHeight() + w.Manager().PainterClass().GetContainerMenuExtra() + 6;
  return name + w.FontPointSize();
}

int TzbBarControlContainerControl::PlaceHolderAcross() const {
  const TzbBarWindow& w = Parent();
  const int h = w.ItemHeight();
  return w.IsMenuWindow() ? h : std::max(h, w.Manager().ButtonHeight());
}

void TzbBarControlContainerControl::SetVisibleInMenu(bool visible) {
  QWidget* control = fPlaced ? Container().Control() : nullptr;
  if (control && control->isVisibleTo(control->parentWidget()) != visible) control->setVisible(visible);
}

void TzbBarControlContainerControl::Paint(const TRect& r, int view) {
  if (InQuickCustomizingList()) {
    PaintEntry(r, view);
  } else if (Hosting()) {
    Place(r);
  } else {
    // Nothing to host here: the place-holder goes when it served this control or waits unserved
    // in this window.
    TPlaceForm* form = Container().PlaceForm();
    if (form && (form->Serves() == this || (!form->Serves() && form->parentWidget() == WindowWidget())))
      form->HideAndDetach();
    fPlaced = false;
    PaintPlaceHolder(r, view);
  }
}

void TzbBarControlContainerControl::BeforeClick(bool byMouse) {
  // The press on the entry shows it pressed at once.
  if (byMouse && InQuickCustomizingList()) Parent().RepaintControl(*this);
}

void TzbBarControlContainerControl::PaintEntry(const TRect& r, int view) {
  if (IsRectEmpty(r)) return;
  TzbBarWindow& w = Parent();
  const TzbBarItemControlPainter& p = w.Manager().PainterClass();
  TCustomzbBarControl* window = BarWindowOf(*this);
  // Pressed while the left button is held on it: the window does not capture such an entry, so
  // the button and the pointer tell it, not the press flag of a captured control.
  const bool heldOnIt = LeftButtonDown() && window && window->ControlAt(window->ScreenToClient(BarCursorPos())) == this;
  const bool pressed = IsSelected() && w.IsActive() && window && window->IsInChain() && heldOnIt;
  TzbButtonState s;
  s.View = view;
  s.Selected = IsSelected();
  s.Pressed = pressed;
  p.DrawButton(*this, r, s, false);
  bool fromList = false;
  const bool glyph = !TzbBarItemControlPainter::GlyphOf(*this, view, fromList).isNull();
  TRect text = r;
  text.Left += glyph ? w.Manager().ButtonWidth() : w.FontPointSize() / 2;
  p.OffsetContentForPressed(*this, pressed, text);
  p.DrawCaption(*this, w.Canvas(), ToQString(Link().RealCaption()), text, 0, Enabled(), IsSelected(), false, false,
                !IsSelected());
}

void TzbBarControlContainerControl::PaintPlaceHolder(const TRect& r, int view) {
  if (IsRectEmpty(r)) return;
  TzbBarWindow& w = Parent();
  TCanvas& dc = w.Canvas();
  const TBrush saved = dc.Brush;
  dc.Brush = SolidBrush(clBtnShadow);
  dc.FrameRect(r);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  dc.Brush = w.CurrentBrush();
  dc.FillRect(inner);
  dc.Brush = TBrush{clBtnShadow, bsBDiagonal, QImage()};
  dc.FillRect(inner);
  dc.Brush = saved;
  const QWidget* control = Container().Control();
  const QString text = control ? BarQText("The place for the ") + control->objectName() : ToQString(Item().Name);
  w.Manager().PainterClass().DrawCaption(*this, dc, text, inner, 1, Enabled(), false, view == 2, true, true);
}

void TzbBarControlContainerControl::Place(const TRect& r) {
  if (fPlacing) return;
  TzbBarControlContainerItem& item = Container();
  TPlaceForm& form = *item.PlaceForm();
  QWidget& control = *item.Control();
  QWidget* barWidget = WindowWidget();
  TCustomzbBarControl& window = *BarWindowOf(*this);
  fPlacing = true;
  item.BeginPlacing();
  const bool hasPlace = !IsRectEmpty(r);
  if ((hasPlace || item.LinkCount() == 1) && form.parentWidget() != barWidget) form.setParent(barWidget);
  const TRect in = window.ClientInsets();
  const QRect bounds = ToQRect(r).translated(in.Left, in.Top);
  if (hasPlace || form.parentWidget() == barWidget) form.setGeometry(bounds);
  if (control.parentWidget() != &form) control.setParent(&form);
  if (hasPlace) {
    control.setGeometry(0, 0, bounds.width(), bounds.height());
    if (control.isHidden()) control.show();
  }
  if (!window.IsMenuWindow() && barWidget->isWindow() && barWidget->testAttribute(Qt::WA_WState_Created) &&
      (barWidget->windowFlags() & Qt::WindowDoesNotAcceptFocus) && control.focusPolicy() != Qt::NoFocus)
    LetWindowTakeFocus(barWidget);
  form.Color = window.CurrentBrush().Color;
  form.Serve(this);
  if (form.parentWidget() && form.isHidden()) form.show();
  form.update();
  fPlaced = true;
  item.EndPlacing();
  fPlacing = false;
}

// ---------------------------------------------------------------- in-place sub-item

bool TzbBarInPlaceSubItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarContainerItem::InheritsFrom(c);
}

TzbBarInPlaceSubItem::~TzbBarInPlaceSubItem() {
  for (TzxObjectLink* begun : fGroupsBegun) RemoveObjectLink(begun);
}

bool TzbBarInPlaceSubItem::HandleEachLink(TzbBarInPlaceSubItemEvent handler, bool expanded) {
  // The handler (a copy: it may free the item) may free links, the item or the whole menu: each link
  // is reached through a weak link.
  std::vector<TzxObjectLink*> links;
  for (TzbBarItemLink* link : TzbBarItem::fLinks) links.push_back(AddObjectLink(link));
  TzxObjectLink* self = AddObjectLink(static_cast<TzbBarItem*>(this));
  for (TzxObjectLink* weak : links) {
    auto* link = static_cast<TzbBarItemLink*>(const_cast<void*>(weak->Target));
    if (!self->Target) break;
    if (!link || link->Item() != this) continue;
    if (handler) handler(*this, *link);
    if (self->Target && weak->Target && link->Item() == this) SetGroupSeparator(*link, expanded);
  }
  const bool alive = self->Target != nullptr;
  RemoveObjectLink(self);
  for (TzxObjectLink* weak : links) RemoveObjectLink(weak);
  return alive;
}

void TzbBarInPlaceSubItem::SetExpanded(bool value) {
  if (value == fExpanded) return;
  if (!value && !HandleEachLink(OnBeforeCollapse, false)) return;
  fExpanded = value;
  if (!IsLoading()) {
    // Each menu that shows the item is made anew. A rebuild frees and makes again the links its
    // containers list (this item's among them, when a container lists it) and runs their items'
    // handlers, which may free anything: each link is reached through a weak link, as in
    // HandleEachLink, and the item itself through one.
    std::vector<TzxObjectLink*> links;
    for (TzbBarItemLink* link : TzbBarItem::fLinks) links.push_back(AddObjectLink(link));
    TzxObjectLink* self = AddObjectLink(static_cast<TzbBarItem*>(this));
    fChanging = true;
    std::vector<TzbBarWindow*> rebuilt;
    for (TzxObjectLink* weak : links) {
      auto* link = static_cast<TzbBarItemLink*>(const_cast<void*>(weak->Target));
      if (!self->Target) break;
      if (!link || link->Item() != this) continue;
      TzbBarWindow* w = link->Collection().BarControl();
      if (!w || !w->IsMenuWindow() || std::find(rebuilt.begin(), rebuilt.end(), w) != rebuilt.end()) continue;
      rebuilt.push_back(w);
      w->RebuildLayout();
    }
    const bool alive = self->Target != nullptr;
    RemoveObjectLink(self);
    for (TzxObjectLink* weak : links) RemoveObjectLink(weak);
    if (!alive) return;
    fChanging = false;
  }
  if (value) HandleEachLink(OnAfterExpand, true);
}

void TzbBarInPlaceSubItem::AddListedItemLinks(TzbBarItemLinks& target, int index, TzbBarItemLink* sourceLink,
                                              bool fireEvent) {
  if (fExpanded) TzbBarContainerItem::AddListedItemLinks(target, index, sourceLink, fireEvent);
}

void TzbBarInPlaceSubItem::DeleteListedItemLinks(TzbBarItemLinks& target, int index) {
  // A toggle removes exactly what was listed before it.
  if (fExpanded != fChanging) TzbBarContainerItem::DeleteListedItemLinks(target, index);
}

TzbBarItemLink* TzbBarInPlaceSubItem::LinkAfterBlock(TzbBarItemLink& entry) const {
  TzbBarItemLinks& links = entry.Collection();
  if (links.OwnerKind() == TzbBarItemLinks::okBar) return nullptr;
  int i = links.IndexOf(&entry) + 1;
  while (i < links.Count() && links.Items(i)->SourceLink == &entry) ++i;
  return links.Items(i);
}

void TzbBarInPlaceSubItem::SetGroupSeparator(TzbBarItemLink& entry, bool expanded) {
  if (!KeepBeginGroupWhileExpanded) return;
  TzbBarItemLink* next = LinkAfterBlock(entry);
  if (!next) return;
  // Only a group start this item made is taken back; one the link had of its own stays. A link
  // freed meanwhile is forgotten (its weak link was cleared), so a new link at its address is not
  // taken for it.
  for (auto it = fGroupsBegun.begin(); it != fGroupsBegun.end();)
    if (!(*it)->Target) {
      RemoveObjectLink(*it);
      it = fGroupsBegun.erase(it);
    } else {
      ++it;
    }
  const auto begun = std::find_if(fGroupsBegun.begin(), fGroupsBegun.end(),
                                  [next](const TzxObjectLink* l) { return l->Target == next; });
  if (expanded && !next->StoredBeginGroup()) {
    next->SetBeginGroup(true);
    fGroupsBegun.push_back(AddObjectLink(next));
  } else if (!expanded && begun != fGroupsBegun.end()) {
    RemoveObjectLink(*begun);
    fGroupsBegun.erase(begun);
    next->SetBeginGroup(false);
  }
}

// ---------------------------------------------------------------- in-place sub-item control

TzbBarInPlaceSubItem& TzbBarInPlaceSubItemControl::InPlace() const {
  return static_cast<TzbBarInPlaceSubItem&>(Item());
}

int TzbBarInPlaceSubItemControl::GetWidth() const {
  if (!Parent().IsMenuWindow()) return TzbBarContainerItemControl::GetWidth();
  return PlainTextWidth(*this, Link().RealCaption()) + Parent().ItemHeight() + 5;
}

void TzbBarInPlaceSubItemControl::Paint(const TRect& r, int view) {
  if (view != 1) {
    TzbBarContainerItemControl::Paint(r, view);
    return;
  }
  if (IsRectEmpty(r)) return;
  Parent().Manager().PainterClass().DrawInPlaceSubItem(*this, Parent().Canvas(), r, ToQString(Link().RealCaption()),
                                                       InPlace().Expanded(), IsDrawnSelected());
}

bool TzbBarInPlaceSubItemControl::CanSelect() const {
  return Parent().IsMenuWindow() ? TzbBarItemControl::CanSelect() : TzbBarContainerItemControl::CanSelect();
}

bool TzbBarInPlaceSubItemControl::HasSubMenu() const { return !Parent().IsMenuWindow(); }

bool TzbBarInPlaceSubItemControl::CanClickItem() const { return Parent().IsMenuWindow(); }

void TzbBarInPlaceSubItemControl::BeforeClick(bool byMouse) {
  if (!Parent().IsMenuWindow()) TzbBarContainerItemControl::BeforeClick(byMouse);
}

void TzbBarInPlaceSubItemControl::DoClick() {
  if (!Parent().IsMenuWindow()) {
    TzbBarContainerItemControl::DoClick();
    return;
  }
  TzbBarInPlaceSubItem* item = &InPlace();
  item->ClickItemLink = &SourceLink();
  // The click handler may free the item; a new item taking its address is not taken for it.
  TzxObjectLink* alive = AddObjectLink(static_cast<TzbBarItem*>(item));
  item->DirectClick();
  const bool kept = alive->Target != nullptr;
  RemoveObjectLink(alive);
  if (!kept) return;
  item->ClickItemLink = nullptr;
  Toggle();
}

void TzbBarInPlaceSubItemControl::Toggle() {
  // The menu is rebuilt (this control with it, and maybe the link: a container may list it): the
  // entry is found again by its place.
  TzbBarInPlaceSubItem* item = &InPlace();
  TCustomzbBarControl* w = BarWindowOf(*this);
  const int place = w && w->SelectedControl() == this ? w->ItemLinks().IndexOf(&Link()) : -1;
  TzxObjectLink* alive = AddObjectLink(static_cast<TzbBarItem*>(item));
  item->SetExpanded(!item->Expanded());
  const bool kept = alive->Target != nullptr;
  RemoveObjectLink(alive);
  if (place < 0 || !kept || !TCustomzbBarControl::IsBarControlAlive(w) || place >= w->ItemLinks().Count()) return;
  TzbBarItemLink* link = w->ItemLinks().Items(place);
  if (link->Item() == item && link->Control()) w->SelectItem(link->Control());
}

void TzbBarInPlaceSubItemControl::ControlActivate(bool byMouse) {
  if (!Parent().IsMenuWindow()) TzbBarContainerItemControl::ControlActivate(byMouse);
}

void TzbBarInPlaceSubItemControl::ControlInactivate(bool force) {
  if (Parent().IsMenuWindow())
    Active = false;
  else
    TzbBarContainerItemControl::ControlInactivate(force);
}

bool TzbBarInPlaceSubItemControl::IsExpandable() const { return Parent().IsMenuWindow(); }

bool TzbBarInPlaceSubItemControl::KeyDown(int key) {
  if (!IsExpandable()) return TzbBarContainerItemControl::KeyDown(key);
  const bool expanded = InPlace().Expanded();
  if ((key == Qt::Key_Right && !expanded) || (key == Qt::Key_Left && expanded)) {
    Toggle();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- toolbars list

TzbBarToolbarsListItem::~TzbBarToolbarsListItem() {
  if (fManager->IsDestroying()) {
    // The manager frees every item itself.
    for (TzxObjectLink* link : fButtons) RemoveObjectLink(link);
    return;
  }
  ItemLinks().Clear();
  FreeUnusedButtons();
  for (TzxObjectLink* link : fButtons) RemoveObjectLink(link);
}

bool TzbBarToolbarsListItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TCustomzbBarSubItem::InheritsFrom(c);
}

void TzbBarToolbarsListItem::FreeUnusedButtons() {
  // The buttons are held by weak links: one freed meanwhile is gone even when a new item has
  // taken its address.
  const std::vector<TzxObjectLink*> buttons = std::move(fButtons);
  fButtons.clear();
  for (TzxObjectLink* link : buttons) {
    auto* button = static_cast<TzbBarItem*>(const_cast<void*>(link->Target));
    if (button && button->LinkCount() != 0) {
      fButtons.push_back(link);  // still shown elsewhere; freed with a later list
      continue;
    }
    RemoveObjectLink(link);
    if (button) fManager->FreeItem(button);
  }
}

void TzbBarToolbarsListItem::RefreshList() {
  ItemLinks().DestroyBarControl();
  ItemLinks().Clear();
  FreeUnusedButtons();
  std::vector<TzbBarItem*> made;
  FillToolbarsPopup(*fManager, ItemLinks(), made);
  for (TzbBarItem* button : made) fButtons.push_back(AddObjectLink(button));
}

void TzbBarToolbarsListItemControl::MenuOpening() {
  if (Parent().Manager().IsCustomizing()) return;
  static_cast<TzbBarToolbarsListItem&>(Item()).RefreshList();
}

}  // namespace zyn
