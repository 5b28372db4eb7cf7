/*
 * Keeps the bar windows docked on one side of a form in rows, lays them out and paints the dock
 * behind them. A TzbDockControl holds a list of rows, each an ordered list of windows with the
 * place wished for each. InsertBar, RemoveBar and MoveBar edit that list, and UpdateDock drops
 * empty rows, then runs LayoutRows to place every window and AdjustSize to fit the dock's
 * thickness to its rows. TzbDockWidget is the Qt window of the dock: it hands painting, resizing
 * and moving to the dock and opens the toolbar list or customizing on clicks. Drop zones around
 * the dock and inside each row decide which row a dragged bar joins, or whether it starts a new
 * one, and many calls first check HasManager because the dock and its widget may outlive the
 * manager.
 */
#include "widgets/bars/BarDockControl.h"

#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarScreen.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUserDockControl.h"
#include "widgets/bars/BarUtils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace zyn {

namespace {

// How far past the dock's edges a dragged bar still counts as over it, and the thickness of the
// drop zones before the first row and after the last.
constexpr int kZone = TzbBars::DockZoneSize;  // 23
constexpr int kStrip = 5;  // the new-row strip of a drop zone

}  // namespace

// The Qt window of a dock, holding only a pointer back to it; Detach clears that pointer, after
// which every handler below and its destructor do nothing.
class TzbDockWidget : public QWidget {
 public:
  // The dock paints its whole background itself, so Qt need not erase it first; clicks on the dock
  // take no keyboard focus.
  TzbDockWidget(TzbDockControl& dock, QWidget* parent) : QWidget(parent), fDock(&dock) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  ~TzbDockWidget() override {
    // Destroyed with its parent while the dock lives on: the bar windows inside go first.
    if (fDock) fDock->WidgetGoing();
  }
  void Detach() { fDock = nullptr; }
  TzbDockControl* Dock() const { return fDock; }

 protected:
  // A dock's window may outlive the manager (the screen that owns the docks goes later).
  bool Live() const { return fDock && fDock->HasManager(); }
  void paintEvent(QPaintEvent*) override {
    if (Live()) fDock->Paint(*this);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A right click on the empty part of a dock lists the toolbars.
    if (Live() && e->button() == Qt::RightButton && !fDock->Manager().IsCustomizing())
      ShowToolbarsPopup(fDock->Manager(), FromQPoint(e->globalPosition().toPoint()));
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Where the manager allows it, a double click on a dock starts customizing.
    if (Live() && e->button() == Qt::LeftButton && fDock->Manager().CanCustomize) fDock->Manager().SetCustomizing(true);
  }
  // The background cache and Resized need only the dock; BoundsChanged also needs a live manager.
  void resizeEvent(QResizeEvent*) override {
    if (!fDock) return;
    fDock->ClearBackgroundCache();
    fDock->Resized();
    if (Live()) fDock->BoundsChanged();
  }
  void moveEvent(QMoveEvent*) override {
    if (Live()) fDock->BoundsChanged();
  }

 private:
  TzbDockControl* fDock;
};

// The dock a manager makes for its form is not user-placed, so its widget is shown at once.
TzbDockControl::TzbDockControl(TzbBarManager& manager, QWidget* form, TzbBarDockingStyle side)
    : TzbDockControl(&manager, form, side, false) {}

// The widget starts at zero size and grows once bars arrive and AdjustSize runs; a user-placed
// dock's widget stays hidden here.
TzbDockControl::TzbDockControl(TzbBarManager* manager, QWidget* parent, TzbBarDockingStyle side, bool userPlaced)
    : fManager(manager), fSide(side) {
  fWidget = new TzbDockWidget(*this, parent);
  fWidget->resize(0, 0);
  if (!userPlaced) fWidget->show();
}

// Null for any widget that is not a dock's, and for a dock widget already detached.
TzbDockControl* TzbDockControl::OfWidget(const QWidget* widget) {
  auto* w = dynamic_cast<const TzbDockWidget*>(widget);
  return w ? w->Dock() : nullptr;
}

// The manager pointer may outlive the manager, so it is looked up in the list of live managers
// instead of being tested for null.
bool TzbDockControl::HasManager() const { return TzbBarManagerList::Contains(fManager); }

bool TzbDockControl::GetSunkenBorder() const { return HasManager() && fManager->SunkenBorder; }

// A preset size counts only while there are no rows. Otherwise the rows' sum is used, plus 2 for a
// sunken border's pixel on each side when that sum is above 0: rows of 26 and 26 with a sunken
// border give 54, while an empty dock gives 0.
int TzbDockControl::GetDockSize() const {
  if (fPresetSize >= 0 && fRows.empty()) return fPresetSize;
  const int size = GetRowsSize();
  return size > 0 && GetSunkenBorder() ? size + 2 : size;
}

// Detached first so that neither its handlers nor its destructor reach this dock once it is gone;
// it is hidden now and freed later by the event loop.
TzbDockControl::~TzbDockControl() {
  if (fWidget) {
    static_cast<TzbDockWidget*>(fWidget.data())->Detach();
    fWidget->hide();
    fWidget->deleteLater();
  }
}

// The widget's length along the side less the sunken border's 2 pixels, never below 0;
// ClientAcross does the same for the thickness.
int TzbDockControl::ClientAlong() const {
  if (!fWidget) return 0;
  const int border = GetSunkenBorder() ? 2 : 0;
  return std::max(0, (IsHorizontal() ? fWidget->width() : fWidget->height()) - border);
}

int TzbDockControl::ClientAcross() const {
  if (!fWidget) return 0;
  const int border = GetSunkenBorder() ? 2 : 0;
  return std::max(0, (IsHorizontal() ? fWidget->height() : fWidget->width()) - border);
}

// Client coordinates start inside the sunken border, so a point on the border line itself maps to
// -1.
TPoint TzbDockControl::ScreenToClient(const TPoint& p) const {
  if (!fWidget) return p;
  const int border = GetSunkenBorder() ? 1 : 0;
  const TPoint c = FromQPoint(fWidget->mapFromGlobal(ToQPoint(p)));
  return Point(c.X - border, c.Y - border);
}

// -1 when the window is not docked here.
int TzbDockControl::RowOf(const TzbBarControl* window) const {
  for (int r = 0; r < RowCount(); ++r)
    for (const TzbDockCol& c : fRows[r].Cols)
      if (c.Window == window) return r;
  return -1;
}

int TzbDockControl::CountInRow(int row) const {
  return row >= 0 && row < RowCount() ? static_cast<int>(fRows[row].Cols.size()) : 0;
}

TzbBarControl* TzbDockControl::WindowAt(int row, int index) const {
  if (row < 0 || row >= RowCount() || index < 0 || index >= CountInRow(row)) return nullptr;
  return fRows[row].Cols[index].Window;
}

// Row sizes are those LayoutRows last gave the rows.
int TzbDockControl::GetRowsSize() const {
  int sum = 0;
  for (const TRow& r : fRows) sum += r.Size;
  return sum;
}

// While a bar is dragged in and IsNearEdge is false, the rows are moved by the free space
// ClientAcross - GetRowsSize, so they sit against the far end of the client area: across 60 and
// one row of 26 put row 0 at 34. An out-of-range row gives an empty rect.
TRect TzbDockControl::GetRowRect(int row) const {
  if (row < 0 || row >= RowCount()) return TRect{};
  int start = 0;
  for (int r = 0; r < row; ++r) start += fRows[r].Size;
  if (!IsNearEdge() && DraggedIn) start += ClientAcross() - GetRowsSize();
  const int size = fRows[row].Size;
  return IsHorizontal() ? Rect(0, start, ClientAlong(), start + size) : Rect(start, 0, start + size, ClientAlong());
}

// The dock's screen rectangle grown by kZone on both sides across and along; a vertical dock grows
// only sideways. A horizontal dock 400 x 0 at (0, 100) gives a zone from (-23, 77) to (423, 123).
TRect TzbDockControl::GetDockZone() const {
  if (!fWidget) return TRect{};
  const QPoint o = fWidget->mapToGlobal(QPoint(0, 0));
  TRect r = Bounds(o.x(), o.y(), fWidget->width(), fWidget->height());
  if (IsHorizontal())
    InflateRect(r, kZone, kZone);
  else
    InflateRect(r, kZone, 0);
  return r;
}

// Splits a row's across range into part 0 (before the new-row strip), part 1 (the strip) and part
// 2 (after it). Row -1 and row n are kZone-thick zones before the first row and after the last.
// Other rows or parts give false and leave from and to unchanged.
bool TzbDockControl::GetRowZone(int row, int part, int& from, int& to) const {
  const int n = RowCount();
  if (row < -1 || row > n || part < 0 || part > 2) return false;
  const int total = GetRowsSize(), across = ClientAcross();
  int q = 0, p = 0;
  if (row == -1) {
    q = IsNearEdge() ? -kZone : across - total - kZone;
    p = q + kZone;
  } else if (row == n) {
    q = IsNearEdge() ? total : across;
    p = q + kZone;
  } else {
    const TRect r = GetRowRect(row);
    q = IsHorizontal() ? r.Top : r.Left;
    p = IsHorizontal() ? r.Bottom : r.Right;
  }
  // The new-row strip lies (kZone - kStrip) / 2 pixels from the edge the dock grows away from.
  const int middle = IsNearEdge() ? q + (kZone - kStrip) / 2 : p - (kZone - kStrip) / 2 - kStrip;
  // A near-edge row from 0 to 26 gets middle 9 and parts 0..9, 9..14 and 14..26; with IsNearEdge
  // false, middle is 26 - 9 - 5 = 12 and the parts are 0..12, 12..17 and 17..26.
  from = part == 0 ? q : part == 1 ? middle : middle + kStrip;
  to = part == 0 ? middle : part == 1 ? middle + kStrip : p;
  return true;
}

// Moves the point across the dock to the middle of the row's part 0, or for a new row to the
// middle of row - 1's strip, which RowAtPoint reads as a new row at row; along the dock the point
// stays. A zone that does not exist leaves the point unchanged.
TPoint TzbDockControl::GetRowSnapPoint(int row, bool newRow, const TPoint& screenPoint) const {
  int from = 0, to = 0;
  if (!GetRowZone(newRow ? row - 1 : row, newRow ? 1 : 0, from, to)) return screenPoint;
  const TPoint c = ScreenToClient(screenPoint);
  const int middle = (from + to) / 2;
  if (IsHorizontal()) return Point(screenPoint.X, screenPoint.Y + middle - c.Y);
  return Point(screenPoint.X + middle - c.X, screenPoint.Y);
}

// Answers the row a dropped bar goes to and sets newRow when it must start one. For a near-edge
// dock with one row 0..26, a point at 11 lies on row 0's strip (9..14) and gives row 1 as a new
// row, while 5 gives row 0 to join. An empty dock answers 0, and a point outside every zone keeps
// newRow true.
int TzbDockControl::RowAtPoint(const TPoint& screenPoint, bool& newRow) const {
  newRow = true;
  const int n = RowCount();
  if (n == 0) return 0;
  const TPoint c = ScreenToClient(screenPoint);
  const int v = IsHorizontal() ? c.Y : c.X;
  // Before a row's middle strip the point stays with that row, on the strip it makes a new row,
  // after it it goes to the next row.
  for (int r = -1; r < n; ++r)
    for (int part = 0; part < 3; ++part) {
      int from = 0, to = 0;
      if (!GetRowZone(r, part, from, to) || v < from || v >= to) continue;
      const int row = r + (part > 0 ? 1 : 0);
      newRow = part == 1 || row >= n;
      return row;
    }
  return v < GetRowsSize() ? 0 : n;
}

// The index among the row's windows before which a window goes: the first whose docked start is at
// or past the point, else the row's end. The point is first moved back by the grab offset of the
// window being dragged in or slid along this dock, so that window's start, not the mouse, is
// compared. Out of range gives 0.
int TzbDockControl::PosInRow(int row, const TPoint& screenPoint) const {
  if (row < 0 || row >= RowCount()) return 0;
  TPoint c = ScreenToClient(screenPoint);
  if (DraggedIn) {
    const TPoint g = DraggedIn->GetGrabOffset(fSide);
    c.X -= g.X;
    c.Y -= g.Y;
  } else if (TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
             screen && screen->MovingWindow() && screen->MovingWindow()->DockControl() == this) {
    // A bar slid along this dock: its own start decides its place among the others.
    const TPoint g = screen->MovingWindow()->GetGrabOffset(fSide);
    if (IsHorizontal())
      c.X -= g.X;
    else
      c.Y -= g.Y;
  }
  const int v = IsHorizontal() ? c.X : c.Y;
  const auto& cols = fRows[row].Cols;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const TzbBar* bar = cols[i].Window->Bar();
    const int at = IsHorizontal() ? bar->DockedLeft() : bar->DockedTop();
    if (at >= v) return static_cast<int>(i);
  }
  return static_cast<int>(cols.size());
}

// Any negative size clears the preset to -1; the dock is resized at once only when it has no rows,
// as GetDockSize ignores the preset otherwise.
void TzbDockControl::SetPresetSize(int size) {
  fPresetSize = size < 0 ? -1 : size;
  if (fRows.empty()) AdjustSize();
}

void TzbDockControl::InsertBar(TzbBarControl& window, const TPoint& screenPoint, bool apply, bool byRow) {
  // From here on the dock's size follows its rows.
  fPresetSize = -1;
  TzbBar& bar = *window.Bar();
  bool newRow = true;
  int row = 0;
  if (byRow) {
    row = bar.Row();
    newRow = bar.OneOnRow || row >= RowCount();
  } else {
    row = RowAtPoint(screenPoint, newRow);
  }
  // A bar that fills its whole row always gets a row of its own.
  if (bar.WholeRow()) newRow = true;
  // While the manager loads its bars (a stored layout, the form's own bars) they arrive in bar
  // order, not row by row: the rows up to the bar's own one are made (empty until their bars
  // come), so that a bar whose row is not yet filled does not join another one. The empty rows
  // that stay are dropped when the dock lays itself out after loading. Otherwise an index past
  // the rows becomes a new last row.
  const bool loading = byRow && fManager->Bars().Loading;
  if (loading) {
    row = std::max(0, row);
    while (RowCount() < row + (newRow ? 0 : 1)) fRows.emplace_back();
  } else {
    // A new row may go at the end, but a joined row must exist: with 3 rows, a joining index of 5
    // becomes 2 and a new one becomes 3. On an empty dock both become 0, and the check below then
    // makes it a new row.
    row = std::clamp(row, 0, newRow ? RowCount() : std::max(0, RowCount() - 1));
  }
  if (row >= RowCount()) newRow = true;
  // A row that already holds a whole-row bar takes no other.
  if (!newRow)
    for (const TzbDockCol& c : fRows[row].Cols)
      if (c.Window->Bar()->WholeRow()) newRow = true;
  // By row, the bar's stored start along the dock with 0 across; by point, the drop point less the
  // grab offset, kept at 0 or above along the dock.
  TPoint desired;
  if (byRow) {
    desired = IsHorizontal() ? Point(bar.DockedLeft(), 0) : Point(0, bar.DockedTop());
  } else {
    desired = ScreenToClient(screenPoint);
    const TPoint g = window.GetGrabOffset(fSide);
    desired.X -= g.X;
    desired.Y -= g.Y;
    if (IsHorizontal())
      desired.X = std::max(0, desired.X);
    else
      desired.Y = std::max(0, desired.Y);
  }
  // While loading, the empty row made earlier for this bar's index is filled instead of inserting
  // another.
  if (newRow && loading && row < RowCount() && fRows[row].Cols.empty()) {
    fRows[row].Cols.push_back({&window, desired});  // the row made for it earlier
  } else if (newRow) {
    TRow r;
    r.Cols.push_back({&window, desired});
    fRows.insert(fRows.begin() + row, r);
  } else {
    int pos = 0;
    // The window goes before the first one whose stored start is at or past its own: starts 0 and
    // 200 and a bar at 120 give index 1.
    if (byRow) {
      const int at = IsHorizontal() ? bar.DockedLeft() : bar.DockedTop();
      const auto& cols = fRows[row].Cols;
      pos = static_cast<int>(cols.size());
      for (std::size_t i = 0; i < cols.size(); ++i) {
        const TzbBar* other = cols[i].Window->Bar();
        if ((IsHorizontal() ? other->DockedLeft() : other->DockedTop()) >= at) {
          pos = static_cast<int>(i);
          break;
        }
      }
    } else {
      pos = PosInRow(row, screenPoint);
    }
    fRows[row].Cols.insert(fRows[row].Cols.begin() + pos, {&window, desired});
  }
  // Without apply only the rows change and no layout runs.
  if (!apply) return;
  UpdateDock();
  // The place the layout gave the window is where the bar wants to be from now on; not while the
  // bars are loading, when no layout ran and the stored place stays the wished one.
  if (fManager->Bars().Loading || fManager->IsLoading()) return;
  for (TRow& r : fRows)
    for (TzbDockCol& c : r.Cols)
      if (c.Window == &window) c.Desired = Point(window.LayoutLeft, window.LayoutTop);
}

// A row left empty is removed at once. A window not docked here leaves everything unchanged, and
// only the first match is removed.
void TzbDockControl::RemoveBar(TzbBarControl& window, bool apply) {
  for (std::size_t r = 0; r < fRows.size(); ++r) {
    auto& cols = fRows[r].Cols;
    for (std::size_t i = 0; i < cols.size(); ++i)
      if (cols[i].Window == &window) {
        cols.erase(cols.begin() + static_cast<long>(i));
        if (cols.empty()) fRows.erase(fRows.begin() + static_cast<long>(r));
        if (apply) UpdateDock();
        return;
      }
  }
}

// After the layout, the background cache is cleared and every bar repainted only when
// UpdateDoubleBuffered leaves double buffering on.
void TzbDockControl::MoveBar(TzbBarControl& window, const TPoint& screenPoint) {
  RemoveBar(window, false);
  InsertBar(window, screenPoint, true, false);
  UpdateDoubleBuffered();
  if (!fDoubleBuffered) return;
  ClearBackgroundCache();
  RepaintBars();
}

bool TzbDockControl::HasBackground() const {
  if (HasBackgroundImage()) return true;
  return HasManager() && (fManager->PainterClass().HasOwnBackgrounds() || !fManager->Backgrounds().Bar().isNull());
}

// Records where each window's widget now is as its wished place, so the next layout starts from
// there.
void TzbDockControl::SaveBarPositions() {
  for (TRow& row : fRows)
    for (TzbDockCol& col : row.Cols)
      if (col.Window && col.Window->Widget()) col.Desired = FromQPoint(col.Window->Widget()->pos());
}

QWidget* TzbDockControl::GetForm() const { return HasManager() ? fManager->Form() : nullptr; }

// Only the bottom dock recomputes and repaints its windows in status bar look.
void TzbDockControl::BoundsChanged() {
  if (!HasManager() || fManager->IsDestroying()) return;
  UpdateDoubleBuffered();
  if (fSide == dsBottom)
    for (int r = 0; r < RowCount(); ++r)
      for (int i = 0; i < CountInRow(r); ++i)
        if (TzbBarControl* w = WindowAt(r, i); w && w->InStatusBarLook()) {
          w->CalcItemRects();
          w->Invalidate();
        }
  if (fDoubleBuffered) RepaintBars();
}

// Skipped without a live manager, while it is destroyed or locked, and while a layout already
// runs: fLaying stops a call made from within LayoutRows or AdjustSize from laying out again.
void TzbDockControl::UpdateDock() {
  if (!HasManager() || fManager->IsDestroying() || fManager->LockUpdate() || fLaying) return;
  // Rows wait for their bars while the manager loads them; then the ones still empty go.
  if (fManager->Bars().Loading) return;
  fRows.erase(std::remove_if(fRows.begin(), fRows.end(), [](const TRow& r) { return r.Cols.empty(); }), fRows.end());
  fLaying = true;
  LayoutRows();
  AdjustSize();
  fLaying = false;
}

// Row by row, each window gets a start and length along the client length L and the row's
// thickness is that of its thickest window; rows stack from 0. Lengths include the windows'
// non-client sizes, and a window given less than its full length is marked truncated where it can
// be.
void TzbDockControl::LayoutRows() {
  if (!fWidget) return;
  // No other window of the form covers the docked bars (a form designer keeps its own order).
  if (!fManager->Designing) fWidget->raise();
  ClearBackgroundCache();
  const bool horizontal = IsHorizontal();
  const int L = ClientAlong();
  const int border = GetSunkenBorder() ? 1 : 0;
  const TzbBarItemControlPainter& painter = fManager->PainterClass();
  auto ncAlong = [&](TzbBarControl* w) {
    const TRect n = w->NonClientSizes(fSide);
    return horizontal ? n.Left + n.Right : n.Top + n.Bottom;
  };
  auto ncAcross = [&](TzbBarControl* w) {
    const TRect n = w->NonClientSizes(fSide);
    return horizontal ? n.Top + n.Bottom : n.Left + n.Right;
  };
  // The across size of a window for a length along the row (item visibility follows the length).
  auto sizeFor = [&](TzbBarControl* w, int length) {
    int inner = length - ncAlong(w);
    // A truncated window reserves kMarkZone for its mark unless the painter allows quick
    // customizing, leaving its items less room.
    if (w->Truncated() && !painter.AllowsQuickCustomizing()) inner -= kMarkZone;
    const TzbSize s = horizontal ? w->GetSizeForWidth(fSide, inner) : w->GetSizeForHeight(fSide, inner);
    return (horizontal ? s.Height : s.Width) + ncAcross(w);
  };
  int rowStart = 0;
  for (TRow& row : fRows) {
    const int n = static_cast<int>(row.Cols.size());
    std::vector<int> mins(n), maxs(n), starts(n), lengths(n), acrosses(n);
    int sumMax = 0;
    for (int i = 0; i < n; ++i) {
      TzbBarControl* w = row.Cols[i].Window;
      // Every window starts untruncated and with its recent limit reset; the passes below decide
      // again.
      w->SetTruncated(false);
      w->ItemLinks().SetRecentLimit(-1);
      mins[i] = (horizontal ? w->GetMinWidth(fSide) : w->GetMinHeight(fSide)) + ncAlong(w);
      maxs[i] = (horizontal ? w->GetMaxWidth(fSide) : w->GetMaxHeight(fSide)) + ncAlong(w);
      // A window whose length can vary and that has no mark gets kMarkZone added to its minimum.
      if (!w->MarkExists() && mins[i] != maxs[i]) mins[i] += kMarkZone;
      sumMax += maxs[i];
    }
    // The sum of the first i entries of v.
    auto before = [&](const std::vector<int>& v, int i) {
      int s = 0;
      for (int k = 0; k < i; ++k) s += v[k];
      return s;
    };
    // The first window takes the whole length, or its minimum when that is larger; any others get
    // zero length at its end and are not placed below.
    if (n > 0 && row.Cols[0].Window->Bar()->WholeRow()) {
      TzbBarControl* w = row.Cols[0].Window;
      starts[0] = 0;
      lengths[0] = std::max(L, mins[0]);
      if (!w->Wraps() && lengths[0] < maxs[0]) w->SetTruncated(true);
      acrosses[0] = sizeFor(w, lengths[0]);
      for (int i = 1; i < n; ++i) starts[i] = lengths[0], lengths[i] = 0, acrosses[i] = 0;
    } else if (L < sumMax) {
      // Overfull: from the last window to the first, each keeps its full length where the user
      // put it as long as the windows before it still get their minimum; a window whose wished
      // start leaves it less than its full length is cut there. The first one takes what is left.
      TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
      const TzbBarControl* dragged = screen ? screen->MovingWindow() : nullptr;
      auto along = [&](TPoint& p) -> int& { return horizontal ? p.X : p.Y; };
      int e = L;
      for (int i = n - 1; i >= 0; --i) {
        TzbBarControl* w = row.Cols[i].Window;
        const int minsBefore = before(mins, i);
        const int maxsBefore = std::max(minsBefore, before(maxs, i));
        int& desired = along(row.Cols[i].Desired);
        // With L 300 and two windows of minimum 50 and maximum 200, the second wished at 150:
        // space 150 truncates it to 150 starting at 150, and the first then gets max(150, 50) =
        // 150 at 0, also truncated.
        int wished = std::clamp(desired, minsBefore, maxsBefore);
        if (i > 0 && row.Cols[i - 1].Window == dragged) {
          // The window after the dragged one moves up against it.
          const int draggedEnd = std::max(along(row.Cols[i - 1].Desired), before(mins, i - 1)) + maxs[i - 1];
          // The stored wish is changed too, so the pull stays for later layouts.
          if (draggedEnd < wished) wished = desired = draggedEnd;
        }
        const int space = e - wished;
        int len = maxs[i];
        if (space < maxs[i]) {
          if (!w->Wraps() && mins[i] != maxs[i]) w->SetTruncated(true);
          len = std::max(space, mins[i]);
        }
        if (i == 0) {
          len = std::max(e, mins[0]);
          if (len < maxs[0] && !w->Wraps() && mins[0] != maxs[0]) w->SetTruncated(true);
        }
        acrosses[i] = sizeFor(w, len);
        lengths[i] = len;
        // The start keeps room for the windows before it: at least their minimums and at most
        // their full lengths.
        starts[i] = std::clamp(e - len, minsBefore, maxsBefore);
        e = starts[i];
      }
    } else {
      // Everything fits at full length: each window starts where it wished unless it would run
      // past the next one's start, and never before the full lengths ahead of it. With L 300,
      // lengths 100 and 100 and wishes 0 and 250, the second starts at 200 and the first at 0.
      int v = L;
      for (int i = n - 1; i >= 0; --i) {
        TzbBarControl* w = row.Cols[i].Window;
        const int desired = horizontal ? row.Cols[i].Desired.X : row.Cols[i].Desired.Y;
        lengths[i] = maxs[i];
        acrosses[i] = sizeFor(w, lengths[i]);
        int start = desired + lengths[i] > v ? v - lengths[i] : desired;
        starts[i] = std::max(start, before(maxs, i));
        v = starts[i];
      }
    }
    int thick = 0;
    for (int i = 0; i < n; ++i) thick = std::max(thick, acrosses[i]);
    // A window with UseRestSpace stretches from the previous window's end to the next one's start,
    // or to the row's ends, never below its minimum.
    for (int i = 0; i < n; ++i) {
      TzbBarControl* w = row.Cols[i].Window;
      if (!w->Bar()->UseRestSpace) continue;
      const int from = i == 0 ? 0 : starts[i - 1] + lengths[i - 1];
      const int to = i + 1 < n ? starts[i + 1] : L;
      starts[i] = from;
      lengths[i] = std::max(mins[i], to - from);
    }
    for (int i = 0; i < n; ++i) {
      TzbBarControl* w = row.Cols[i].Window;
      // A truncated last window reaches to the end of the row.
      if (w->Truncated() && i == n - 1) lengths[i] = std::max(mins[i], L - starts[i]);
      if (i > 0 && row.Cols[0].Window->Bar()->WholeRow()) continue;
      // Called again with the final length only for what it does to the window, whose items follow
      // the length; the row thickness, not its answer, sizes the window.
      sizeFor(w, lengths[i]);
      const TRect r =
          horizontal ? Bounds(starts[i], rowStart, lengths[i], thick) : Bounds(rowStart, starts[i], thick, lengths[i]);
      w->LayoutLeft = r.Left;
      w->LayoutTop = r.Top;
      w->LayoutWidth = r.Width();
      w->LayoutHeight = r.Height();
      // The Layout values stay in client coordinates; the window's own bounds are moved by the
      // sunken border's pixel.
      w->SetBounds(Bounds(r.Left + border, r.Top + border, r.Width(), r.Height()));
      w->CalcItemRects();
      w->Invalidate();
    }
    row.Size = thick;
    rowStart += thick;
  }
  if (fWidget) fWidget->update();
}

// Only the thickness changes; when it is already right, neither OnSizeChanged nor the menu closing
// runs.
void TzbDockControl::AdjustSize() {
  if (!fWidget) return;
  const int size = GetDockSize();
  const int old = IsHorizontal() ? fWidget->height() : fWidget->width();
  if (size == old) return;
  if (IsHorizontal())
    fWidget->resize(fWidget->width(), size);
  else
    fWidget->resize(size, fWidget->height());
  if (OnSizeChanged) OnSizeChanged();
  CloseMenusOnDockResize(*this);
}

void TzbDockControl::PaintBackgroundAt(TCanvas& dc, const TBrush&, const TRect& r, const TPoint& origin) const {
  if (!fWidget || IsRectEmpty(r)) return;
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(r), Qt::IntersectClip);
  PaintBackground(dc, r, origin);
  dc.Painter().restore();
}

// The first source that applies fills r: the dock's own image, a plain colour without a manager,
// the manager's bar background, then the painter. whole is the dock's full rectangle in the
// canvas's coordinates: a canvas at (10, 4) in the dock sees it start at (-10, -4).
void TzbDockControl::PaintBackground(TCanvas& dc, const TRect& r, const TPoint& origin) const {
  if (!fWidget) return;
  const TRect whole = Bounds(-origin.X, -origin.Y, fWidget->width(), fWidget->height());
  const TBrush own = SolidBrush(fColor);
  if (!fBackgroundBitmap.isNull()) {
    FillBackground(dc, r, whole, fBackgroundBitmap, own);
    return;
  }
  if (!HasManager()) {
    TzbBarItemControlPainter::FillWith(dc, r, own);
    return;
  }
  if (!fManager->Backgrounds().Bar().isNull()) {
    FillBackground(dc, r, whole, fManager->Backgrounds().Bar(), own);
    return;
  }
  if (IsRectEmpty(whole)) return;
  fManager->PainterClass().DrawDockBackgroundOf(*this, dc, own, whole);
}

// Without a manager or with AutoDockColor the dock takes the form's colour; otherwise the
// manager's dock colour. Either way the dock and every bar repaint.
void TzbDockControl::UpdateColor() {
  if (!HasManager() || fManager->AutoDockColor) {
    fParentColor = true;
    fColor = clBtnFace;  // the form's colour
  } else {
    fParentColor = false;
    fColor = fManager->DockColor();
  }
  ClearBackgroundCache();
  if (fWidget) fWidget->update();
  RepaintBars();
}

void TzbDockControl::SetBackgroundBitmap(const QImage& value) {
  fBackgroundBitmap = value;
  ClearBackgroundCache();
  // Double buffering is decided again once the image changes.
  UpdateDoubleBuffered();
  if (fWidget) fWidget->update();
  RepaintBars();
}

// The border changes the client sizes, so the rows are laid out again; AdjustSize runs even when
// UpdateDock skips the layout, so the border's 2 pixels still reach the dock's size.
void TzbDockControl::UpdateBorder() {
  ClearBackgroundCache();
  UpdateDock();
  AdjustSize();
  if (fWidget) fWidget->update();
  RepaintBars();
}

// Marks the bars for repainting; none is painted at once.
void TzbDockControl::RepaintBars() {
  for (int r = 0; r < RowCount(); ++r)
    for (int i = 0; i < CountInRow(r); ++i)
      if (TzbBarControl* w = WindowAt(r, i)) w->Invalidate();
}

// The shadow lines run along the first row and column of pixels, the highlight lines along the
// last row and column, each stopping one pixel before the far end.
void TzbDockControl::Paint(QWidget& widget) {
  TCanvas dc(&widget);
  const TRect r = Rect(0, 0, widget.width(), widget.height());
  if (IsRectEmpty(r)) return;
  PaintBackground(dc, r, Point(0, 0));
  if (!GetSunkenBorder()) return;
  // A sunken edge: shadow at the top and left, highlight at the bottom and right.
  QPainter& p = dc.Painter();
  p.setPen(ToQColor(clBtnShadow));
  p.drawLine(0, 0, r.Right - 1, 0);
  p.drawLine(0, 0, 0, r.Bottom - 1);
  p.setPen(ToQColor(clBtnHighlight));
  p.drawLine(0, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
  p.drawLine(r.Right - 1, 0, r.Right - 1, r.Bottom - 1);
}

}  // namespace zyn
