/*
 * Manages docks that the program places inside a form, together with the bars' and the manager's
 * side of docking into them. Each dock adds itself to a list kept in creation order. A filter on
 * its parent calls AdjustSize when the parent resizes. AdjustSize sizes a dock in one of three
 * ways: a parent layout holds it, PlaceAligned places it as an aligned control, or it resizes
 * itself. When its size across changes, it runs OnSizeChanged and may close the open menus. The
 * manager keeps all dock controls in one list. Removing a user dock from that list hides the bars
 * shown in it and clears their references to it.
 */
#include "widgets/bars/BarUserDockControl.h"

#include "platform/Colors.h"
#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarScreen.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace zyn {

namespace {

// Places the dock again when its parent changes its size.
class TParentFilter : public QObject {
 public:
  explicit TParentFilter(std::function<void()> place) : fPlace(std::move(place)) {}
  // Returns false, so the parent still handles its own resize and layout events after the dock has
  // been placed.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) fPlace();
    return false;
  }

 private:
  std::function<void()> fPlace;
};

// Searches nested layouts depth first. A null layout holds nothing.
bool LayoutHolds(const QLayout* layout, const QWidget* widget) {
  for (int i = 0; layout && i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) return true;
    if (item->layout() && LayoutHolds(item->layout(), widget)) return true;
  }
  return false;
}

// Top and bottom docks lie along a horizontal edge, so their size across is their height.
bool Along(TzbBarDockingStyle style) { return style == dsTop || style == dsBottom; }

// The dock controls in creation order.
std::vector<TzbBarDockControl*>& UserDocks() {
  // The constructor appends to this list and the destructor removes from it, so PlaceAligned
  // visits docks in creation order.
  static std::vector<TzbBarDockControl*> list;
  return list;
}

// Guards against re-entry: a call made while placing is already running returns at once, so a
// geometry change made inside a round does not start another placing.
bool& PlacingAligned() {
  static bool placing = false;
  return placing;
}

}  // namespace

// Example: a parent of 400x300 with a top dock of size 30, a bottom dock of 20 and a left dock of
// 50. Top gets (0,0,400,30) and the rest starts at y 30. Bottom gets y 299+1-20 = 280, height 20,
// and the rest ends at 279. Left gets (0,30,50,250) and the rest starts at x 50.
void TzbBarDockControl::PlaceAligned(QWidget* parent) {
  if (!parent || PlacingAligned()) return;
  PlacingAligned() = true;
  // As aligned controls do: the top docks take the top edge one below the other in creation
  // order, then the bottom docks from the bottom up, then the left and the right docks between
  // them; each takes what the ones before it left.
  // A dock whose length changed may lay its rows out anew and change its size across: a second
  // round places the others after it.
  for (int round = 0, moved = 1; moved && round < 3; ++round) {
    moved = 0;
    QRect rest(0, 0, parent->width(), parent->height());
    for (TzbBarDockAlign align : {dalTop, dalBottom, dalLeft, dalRight})
      for (TzbBarDockControl* dock : UserDocks()) {
        QWidget* w = dock->Widget();
        // Docks of another side, without a widget, under another parent, hidden, or held by a
        // layout take no room from the rest.
        if (dock->fAlign != align || !w || w->parentWidget() != parent || w->isHidden() || dock->InParentLayout())
          continue;
        const int size = dock->GetDockSize();
        QRect r;
        switch (align) {
          case dalBottom:
            r = QRect(rest.left(), rest.bottom() + 1 - size, rest.width(), size);
            rest.setBottom(rest.bottom() - size);
            break;
          case dalLeft:
            // Keeps the height from going negative when the top and bottom docks already use the
            // whole parent.
            r = QRect(rest.left(), rest.top(), size, std::max(0, rest.height()));
            rest.setLeft(rest.left() + size);
            break;
          case dalRight:
            r = QRect(rest.right() + 1 - size, rest.top(), size, std::max(0, rest.height()));
            rest.setRight(rest.right() - size);
            break;
          default:
            r = QRect(rest.left(), rest.top(), rest.width(), size);
            rest.setTop(rest.top() + size);
            break;
        }
        // Only real geometry changes count, so a round that moves nothing ends the loop early.
        if (w->geometry() != r) {
          w->setGeometry(r);
          ++moved;
        }
      }
  }
  PlacingAligned() = false;
}

// Every value other than bottom, left and right, dalNone included, maps to the top style.
TzbBarDockingStyle DockAlignStyle(TzbBarDockAlign align) {
  switch (align) {
    case dalBottom:
      return dsBottom;
    case dalLeft:
      return dsLeft;
    case dalRight:
      return dsRight;
    default:
      return dsTop;
  }
}

// Hides the active menu chain after a dock changed its size across, except in the cases kept open
// below.
void CloseMenusOnDockResize(TzbDockControl& dock) {
  TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
  if (!head) return;
  // The quick-customize window of a toolbar stays open (it is the chain's top window), and so does
  // a chain whose head holds the mouse.
  if (dynamic_cast<TzbBarQuickControl*>(head->GetRootBarControl())) return;
  if (TCustomzbBarControl::CaptureHolder() == head) return;
  auto* top = dynamic_cast<TzbBarControl*>(head->GetRootBarControl());
  // A dock inside the form leaves the menus of the bars docked at the form's edges open; those of a
  // bar in a dock inside the form close, as the bar may have moved.
  if (dock.AsUserDock() && top && top->DockControl() && !top->DockControl()->AsUserDock()) return;
  head->HideAll();
}

// ---------------------------------------------------------------- the dock control

TzbBarDockControl::TzbBarDockControl(QWidget* parent, const std::string& name, TzbBarManager* manager)
    : TzbDockControl(nullptr, parent, DockAlignStyle(dalTop), true) {
  UserDocks().push_back(this);
  SetName(name);
  if (parent) {
    fParentFilter = std::make_unique<TParentFilter>([this]() { AdjustSize(); });
    parent->installEventFilter(fParentFilter.get());
  }
  SetBarManager(manager);
  if (Widget()) Widget()->show();
  AdjustSize();
}

TzbBarDockControl::~TzbBarDockControl() {
  // The flag stops BarManagerChanged from updating bars while the dock goes. The dock leaves the
  // list before PlaceAligned runs, so the remaining docks no longer count it.
  fDestroying = true;
  auto& docks = UserDocks();
  docks.erase(std::remove(docks.begin(), docks.end(), this), docks.end());
  if (HasManager()) BarManager()->RemoveDockControl(this);
  SetManagerPointer(nullptr);
  // The aligned docks beside it close the gap.
  if (QWidget* w = Widget(); w && w->parentWidget()) {
    QWidget* parent = w->parentWidget();
    w->hide();
    PlaceAligned(parent);
  }
}

// A dock without a widget has an empty name.
std::string TzbBarDockControl::Name() const { return Widget() ? FromQString(Widget()->objectName()) : std::string(); }

void TzbBarDockControl::SetName(const std::string& value) {
  if (Widget()) Widget()->setObjectName(ToQString(value));
}

void TzbBarDockControl::SetBarManager(TzbBarManager* value) {
  // Returns early only when the value is the current manager and, if non-null, the dock is already
  // registered with it. Otherwise the dock leaves the old manager and joins the new one;
  // AddDockControl ignores duplicates.
  if (value == BarManager() && (!value || HasManager())) return;
  if (HasManager()) BarManager()->RemoveDockControl(this);
  SetManagerPointer(value);
  if (value) value->AddDockControl(this);
  BarManagerChanged();
}

// Only clears the pointer and does not call RemoveDockControl: DetachDockControls clears the
// manager's list itself.
void TzbBarDockControl::ManagerGone() { SetManagerPointer(nullptr); }

void TzbBarDockControl::BarManagerChanged() {
  UpdateColor();
  if (!fDestroying) UpdateBars();
}

// The order of steps matters. The visible bars here are collected and sorted by row, then by
// position along the old direction. They are hidden, the side changes, the bars are told, and
// coordinates are swapped when the direction turns. After placing and sizing, the bars are shown
// again in sorted order so they return row by row.
void TzbBarDockControl::SetAlign(TzbBarDockAlign value) {
  if (value == fAlign) return;
  const bool wasAlong = IsHorizontal();
  // The bars shown here leave and come back in the new side, row by row as they were.
  std::vector<TzbBar*> shown;
  if (HasManager())
    for (int i = 0; i < BarManager()->Bars().Count(); ++i) {
      TzbBar* bar = BarManager()->Bars().Items(i);
      if (bar->DockControl() == this && bar->Visible()) shown.push_back(bar);
    }
  // A stable sort keeps the manager's order for bars with equal row and position.
  std::stable_sort(shown.begin(), shown.end(), [wasAlong](const TzbBar* a, const TzbBar* b) {
    if (a->Row() != b->Row()) return a->Row() < b->Row();
    return wasAlong ? a->DockedLeft() < b->DockedLeft() : a->DockedTop() < b->DockedTop();
  });
  for (TzbBar* bar : shown) bar->SetVisible(false);
  fAlign = value;
  SetSide(DockAlignStyle(value));
  // Undoes the fixed size across that AdjustSize may have set while a layout held the dock.
  if (Widget()) {
    // A dock that turned across its rows starts from its other size.
    if (IsHorizontal())
      Widget()->setMinimumWidth(0), Widget()->setMaximumWidth(QWIDGETSIZE_MAX);
    else
      Widget()->setMinimumHeight(0), Widget()->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  if (HasManager())
    for (int i = 0; i < BarManager()->Bars().Count(); ++i) {
      TzbBar* bar = BarManager()->Bars().Items(i);
      if (bar->DockControl() == this || bar->DockedDockControl() == this) bar->DockControlStyleChanged();
      if (bar->DockControl() == this && wasAlong != IsHorizontal()) {
        // The place along the row keeps its value in the other coordinate.
        const int left = bar->DockedLeft(), top = bar->DockedTop();
        // Example: a bar at DockedLeft 120, DockedTop 0 in a top dock ends at DockedTop 120,
        // DockedLeft 0 in a left dock.
        bar->SetDockedLeft(top);
        bar->SetDockedTop(left);
      }
    }
  Place();
  AdjustSize();
  for (TzbBar* bar : shown) bar->SetVisible(true);
  if (Widget() && Widget()->parentWidget()) Widget()->parentWidget()->update();
}

void TzbBarDockControl::SetAllowZeroSizeInDesignTime(bool value) {
  if (value == fAllowZeroSizeInDesignTime) return;
  fAllowZeroSizeInDesignTime = value;
  AdjustSize();
}

// ---------------------------------------------------------------- colour and border

void TzbBarDockControl::SetColor(TColor value) {
  fColor = value;
  fParentColor = false;
  // While the manager loads, fUseOwnColor is left as it is. Outside loading, setting a colour
  // switches the dock to its own colour.
  if (!HasManager() || !BarManager()->IsLoading()) fUseOwnColor = true;
  UpdateBars();
}

void TzbBarDockControl::SetParentColor(bool value) {
  fParentColor = value;
  if (value) fColor = clBtnFace;  // the form's colour
  if (!HasManager() || !BarManager()->IsLoading()) fUseOwnColor = true;
  UpdateBars();
}

void TzbBarDockControl::SetUseOwnColor(bool value) {
  if (value == fUseOwnColor) return;
  fUseOwnColor = value;
  // Switching off takes the inherited colour at once. Switching on keeps fColor and changes
  // nothing else.
  if (!value) {
    UpdateColor();
    UpdateBars();
  }
}

void TzbBarDockControl::UpdateColor() {
  // While the dock uses its own colour, the base class's colour update does not run, so fColor
  // keeps the set value.
  if (fUseOwnColor) return;
  TzbDockControl::UpdateColor();
}

bool TzbBarDockControl::GetSunkenBorder() const {
  return fUseOwnSunkenBorder ? fOwnSunkenBorder : TzbDockControl::GetSunkenBorder();
}

void TzbBarDockControl::SetSunkenBorder(bool value) {
  fOwnSunkenBorder = value;
  fUseOwnSunkenBorder = true;
  UpdateBars();
}

void TzbBarDockControl::SetUseOwnSunkenBorder(bool value) {
  if (value == fUseOwnSunkenBorder) return;
  // Switching on copies the border in effect, so the look does not change. The bars are redrawn
  // only when the border in effect changes.
  const bool before = GetSunkenBorder();
  if (value) fOwnSunkenBorder = before;
  fUseOwnSunkenBorder = value;
  if (before != GetSunkenBorder()) UpdateBars();
}

void TzbBarDockControl::SetBackgroundBitmap(const QImage& value) {
  fBackgroundBitmap = value;
  ClearBackgroundCache();
  UpdateDoubleBuffered();
  UpdateBars();
}

void TzbBarDockControl::UpdateBars() {
  // -1 matches no length along, so the next Resized call runs UpdateDock.
  fLastAlong = -1;
  ClearBackgroundCache();
  UpdateDock();
  AdjustSize();
  if (!Widget()) return;
  Widget()->update();
  // Invalidates the bar window in every place of every row.
  for (int r = 0; r < RowCount(); ++r)
    for (int i = 0; i < CountInRow(r); ++i)
      if (TzbBarControl* w = WindowAt(r, i)) w->Invalidate();
}

// ---------------------------------------------------------------- docking, size and painting

bool TzbBarDockControl::CanDocking(const TzbBar& bar) const {
  if (!AllowDocking) return false;
  // Never into a dock that lies inside the bar's own window.
  const auto* window = dynamic_cast<const TCustomzbBarControl*>(bar.GetBarControl());
  // A bar that has no window of this class gives no ancestor to test, so only AllowDocking
  // decides.
  const QWidget* own = window ? window->Widget() : nullptr;
  return !(own && Widget() && own->isAncestorOf(Widget()));
}

// An empty dock keeps 3 pixels across while the manager designs, unless zero size is allowed;
// otherwise it keeps 0.
int TzbBarDockControl::DesignMinimum() const {
  return HasManager() && BarManager()->Designing && !fAllowZeroSizeInDesignTime ? 3 : 0;
}

int TzbBarDockControl::GetRowsSize() const {
  // While loading, the current client size across is kept, so a dock without rows yet does not
  // collapse.
  if (HasManager() && BarManager()->IsLoading()) return ClientAcross();
  if (RowCount() > 0) return TzbDockControl::GetRowsSize();
  return DesignMinimum();
}

bool TzbBarDockControl::InParentLayout() const {
  const QWidget* w = Widget();
  return w && w->parentWidget() && LayoutHolds(w->parentWidget()->layout(), w);
}

void TzbBarDockControl::Place() {
  QWidget* w = Widget();
  if (!w || !w->parentWidget() || InParentLayout()) return;
  PlaceAligned(w->parentWidget());
}

void TzbBarDockControl::AdjustSize() {
  QWidget* w = Widget();
  if (!w) return;
  const int size = GetDockSize();
  const bool along = Along(DockingStyle());
  const int old = along ? w->height() : w->width();
  // Four cases: a layout gets a fixed size across, an aligned dock is placed with its siblings,
  // and an unaligned dock resizes only its size across.
  if (InParentLayout()) {
    // The layout places the dock; it keeps the size across its rows.
    if (along && (w->minimumHeight() != size || w->maximumHeight() != size)) w->setFixedHeight(size);
    if (!along && (w->minimumWidth() != size || w->maximumWidth() != size)) w->setFixedWidth(size);
  } else if (fAlign != dalNone) {
    Place();
  } else if (along) {
    w->resize(w->width(), size);
  } else {
    w->resize(size, w->height());
  }
  // OnSizeChanged and menu closing run only when the size across differs from the size before this
  // call.
  if (size == old) return;
  if (OnSizeChanged) OnSizeChanged();
  CloseMenusOnDockResize(*this);
}

QWidget* TzbBarDockControl::GetForm() const {
  if (Widget() && Widget()->parentWidget()) return Widget()->window();
  return TzbDockControl::GetForm();
}

void TzbBarDockControl::Resized() {
  // UpdateDock runs only when the length along changed since the last call, so a change across
  // alone does not lay the rows out again.
  const int along = Widget() ? (IsHorizontal() ? Widget()->width() : Widget()->height()) : 0;
  if (along != fLastAlong) {
    fLastAlong = along;
    UpdateDock();
  }
  // An empty dock collapses to its minimum.
  if (RowCount() == 0 && (!HasManager() || !BarManager()->IsLoading())) AdjustSize();
}

void TzbBarDockControl::WidgetGoing() {
  // The bars shown here lose their windows with it: they become invisible, as when the dock goes.
  if (!HasManager() || BarManager()->IsDestroying()) return;
  for (int i = 0; i < BarManager()->Bars().Count(); ++i) {
    TzbBar* bar = BarManager()->Bars().Items(i);
    if (bar->GetBarControl() && bar->GetBarControl()->DockControl() == this) bar->SetVisible(false);
  }
}

// ---------------------------------------------------------------- the bars' side

void TzbBar::SetDockControl(TzbBarDockControl* value) {
  TzbBarManager& m = Manager();
  // A dock of another manager is ignored. While loading, the value is only kept in
  // fLoadedDockControl.
  if (value && value->BarManager() != &m) return;  // another manager's dock
  if (value == fDockControl) return;
  if (m.IsLoading()) {
    fLoadedDockControl = value;
    fDockControlLoaded = true;
    return;
  }
  TzbBarWindow* w = GetBarControl();
  TzbDockControl* current = w ? w->DockControl() : nullptr;
  // The bar is hidden and shown again when its window moves to another dock, or leaves a user dock
  // for none, so it reappears in its new place.
  const bool hide = w && ((value && value != current) || (!value && current && current->AsUserDock()));
  if (hide) SetVisible(false);
  fDockControl = value;
  fLinks->SetRecentLimit(-1);
  // During a docking style change, the style is not taken from the dock.
  if (!fDockingChange && value) {
    fDockingStyle = value->DockingStyle();
    fDockedDockingStyle = fDockingStyle;
    fEverDocked = true;
  }
  if (hide) SetVisible(true);
  if (!fDockingChange && !fOwner->Loading) {
    if (m.OnBarDockingStyleChange) m.OnBarDockingStyleChange(m, *this);
    m.DesignerModified();
  }
}

void TzbBar::SetDockedDockControl(TzbBarDockControl* value) {
  if (value && value->BarManager() != &Manager()) return;
  if (value == fDockedDockControl) return;
  fDockedDockControl = value;
  if (value) {
    fDockedDockingStyle = value->DockingStyle();
    fEverDocked = true;
  }
  Manager().DesignerModified();
}

void TzbBar::SetDocking(TzbBarDockingStyle style, TzbDockControl* dock) {
  TzbBarDockControl* user = dock ? dock->AsUserDock() : nullptr;
  // Example: a bar in a screen edge dock that is dropped on another user dock takes that dock
  // through SetDockControl. The same style with no user dock clears the dock control. Any other
  // style change goes through SetDockingStyle.
  if (style == fDockingStyle || (user && user != fDockControl))
    SetDockControl(user);
  else
    SetDockingStyle(style);
}

TzbDockControl* TzbBar::RealDockControl() const {
  // A floating bar has no dock. A user dock counts only while it has a widget and the same
  // manager; otherwise the screen's edge dock for the style is used.
  if (fDockingStyle == dsNone) return nullptr;
  if (fDockControl && fDockControl->Widget() && fDockControl->BarManager() == &Manager()) return fDockControl;
  TzbBarScreen* screen = TzbBarScreen::Of(Manager());
  return screen ? screen->Dock(fDockingStyle) : nullptr;
}

void TzbBar::TakeDockFromWindow(TzbBarDockingStyle style, TzbDockControl* dock) {
  TakeDockingStyleFromWindow(style);
  TzbBarDockControl* user = style != dsNone && dock ? dock->AsUserDock() : nullptr;
  fDockControl = user;
  // The docked dock is remembered only when the bar is actually docked.
  if (style != dsNone) fDockedDockControl = user;
}

void TzbBar::DockControlStyleChanged() {
  if (fDockControl) {
    fDockingStyle = fDockControl->DockingStyle();
    fDockedDockingStyle = fDockingStyle;
  } else if (fDockedDockControl) {
    fDockedDockingStyle = fDockedDockControl->DockingStyle();
  }
}

// ---------------------------------------------------------------- the manager's side

TzbDockControl* TzbBarManager::GetDockControl(int index) const {
  // Out-of-range indexes give null.
  return index >= 0 && index < GetDockControlCount() ? fDockControls[index] : nullptr;
}

namespace {
// The index of an edge dock in DockControlHeights: left, right, top, bottom.
int EdgeDockHeightIndex(TzbBarDockingStyle side) {
  // The order matches the array of DockControlHeights; non-edge styles give -1.
  switch (side) {
    case dsLeft:
      return 0;
    case dsRight:
      return 1;
    case dsTop:
      return 2;
    case dsBottom:
      return 3;
    default:
      return -1;
  }
}
}  // namespace

std::array<int, 4> TzbBarManager::DockControlHeights() const {
  // Starts from the stored values and overwrites them with the live sizes of edge docks that are
  // not user docks.
  std::array<int, 4> sizes = fDockControlHeights;
  for (TzbDockControl* dock : fDockControls)
    if (const int i = EdgeDockHeightIndex(dock->DockingStyle()); i >= 0 && !dock->AsUserDock())
      sizes[i] = dock->GetDockSize();
  return sizes;
}

void TzbBarManager::SetDockControlHeights(const std::array<int, 4>& value) {
  // Stores all four values and passes each one to the existing edge dock of its side.
  fDockControlHeights = value;
  for (TzbDockControl* dock : fDockControls)
    if (const int i = EdgeDockHeightIndex(dock->DockingStyle()); i >= 0 && !dock->AsUserDock())
      dock->SetPresetSize(value[i]);
}

void TzbBarManager::AddDockControl(TzbDockControl* dock) {
  // Null and duplicates are ignored.
  if (dock && std::find(fDockControls.begin(), fDockControls.end(), dock) == fDockControls.end())
    fDockControls.push_back(dock);
}

void TzbBarManager::RemoveDockControl(TzbDockControl* dock) {
  const auto it = std::find(fDockControls.begin(), fDockControls.end(), dock);
  if (it == fDockControls.end()) return;
  // Bars whose window is in the dock become invisible, and their references to it are cleared.
  // Nothing is done for bars while the manager is being destroyed or has no bar list.
  if (TzbBarDockControl* user = dock->AsUserDock(); user && fBars && !fDestroying)
    for (int i = 0; i < fBars->Count(); ++i) {
      TzbBar* bar = fBars->Items(i);
      if (bar->GetBarControl() && bar->GetBarControl()->DockControl() == dock) bar->SetVisible(false);
      if (bar->DockControl() == user) bar->SetDockControl(nullptr);
      if (bar->DockedDockControl() == user) bar->SetDockedDockControl(nullptr);
    }
  fDockControls.erase(std::find(fDockControls.begin(), fDockControls.end(), dock));
}

void TzbBarManager::DetachDockControls() {
  // Only the user docks are told, and the list is cleared without RemoveDockControl, so the bars
  // are not touched.
  for (TzbDockControl* dock : fDockControls)
    if (TzbBarDockControl* user = dock->AsUserDock()) user->ManagerGone();
  fDockControls.clear();
}

std::string TzbBarManager::DockControlPath(const TzbBarDockControl& dock) {
  const QWidget* w = dock.Widget();
  const QWidget* form = w ? w->window() : nullptr;
  // Example: dock "Dock1" in form "MainForm" gives "MainForm.Dock1". A dock that is its own
  // window, or a form without a name, gives the dock's name alone.
  if (!form || form == w || form->objectName().isEmpty()) return dock.Name();
  return FromQString(form->objectName()) + "." + dock.Name();
}

TzbBarDockControl* TzbBarManager::FindDockControl(const std::string& path) const {
  if (path.empty()) return nullptr;
  const auto dot = path.find('.');
  QObject* current = nullptr;
  std::string nested = path;
  // Without a dot, the name is searched under the manager's form. With a dot, the first part names
  // the form: the manager's form if its name matches, else the first top-level widget of that
  // name.
  if (dot == std::string::npos) {
    current = fForm;
  } else {
    const QString root = ToQString(path.substr(0, dot));
    nested = path.substr(dot + 1);
    if (fForm && fForm->objectName() == root) current = fForm;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!current && top->objectName() == root) current = top;
  }
  // Each further part is searched among all descendants of the previous match. Example:
  // "MainForm.Panel1.Dock1" finds Panel1 under MainForm, then Dock1 under Panel1. An empty part
  // ends the walk with null.
  for (std::size_t from = 0; current;) {
    const auto end = nested.find('.', from);
    const std::string name = nested.substr(from, end == std::string::npos ? std::string::npos : end - from);
    current = name.empty() ? nullptr : current->findChild<QObject*>(ToQString(name));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  TzbDockControl* dock = TzbDockControl::OfWidget(qobject_cast<QWidget*>(current));
  TzbBarDockControl* user = dock ? dock->AsUserDock() : nullptr;
  // Only a user dock of this manager is returned.
  return user && user->BarManager() == this ? user : nullptr;
}

bool TzbBarManager::CanDocking(const TzbBar& bar, TzbBarDockingStyle style, const TzbDockControl* dock) const {
  // The docking event is asked in every case, also when the bar itself keeps off the side.
  auto* user = dock ? const_cast<TzbDockControl*>(dock)->AsUserDock() : nullptr;
  // The bar's own NotDocking always applies. A user dock then decides for itself; otherwise the
  // manager's NotDocking decides. The OnDocking handler may change the answer.
  bool can = !InDockingSet(bar.NotDocking, style) && (user ? user->CanDocking(bar) : !InDockingSet(NotDocking, style));
  if (OnDocking) OnDocking(const_cast<TzbBar&>(bar), style, const_cast<TzbDockControl*>(dock), can);
  return can;
}

TColor TzbBarManager::DockColor() const {
  // With AutoDockColor, the form's window palette colour is used, or clBtnFace when there is no
  // form.
  if (!AutoDockColor) return fDockColor;
  const QWidget* form = Form();
  return form ? FromQColor(form->palette().color(QPalette::Window)) : clBtnFace;
}

void TzbBarManager::SetDockColor(TColor value) {
  fDockColor = value;
  // With AutoDockColor off, the docks are told at once; otherwise only the stored colour and the
  // flag change here.
  if (!AutoDockColor) {
    DockColorChanged();
    return;
  }
  AutoDockColor = false;  // every dock control takes the colour
}

}  // namespace zyn
