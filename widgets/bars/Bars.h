#pragma once
// A bar is one toolbar or the main-menu bar of a form: caption, place (docked with a row and a
// position, or floating), look options and the ordered links it shows. The bars of a manager form
// its `Bars` collection.

#include "platform/Colors.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarProperty.h"

#include <QFont>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace zyn {

class TzbBar {
 public:
  explicit TzbBar(TzbBars& owner);
  ~TzbBar();
  TzbBar(const TzbBar&) = delete;
  TzbBar& operator=(const TzbBar&) = delete;

  TzbBars& Collection() const { return *fOwner; }
  TzbBarManager& Manager() const;
  int Index() const;

  // The look options act on a shown bar at once: AllowClose lays a floating window out again (its
  // close button) and refreshes the customizing form's entry; AllowQuickCustomizing lays the window
  // out again where recent items can be used; BorderStyle and SizeGrip (where the bar can have a
  // grip) change the window's frame; Color, ShowMark and UseRestSpace lay the window out again;
  // RotateWhenVertical makes it take its font anew; AlphaBlendValue sets a floating window's opacity.
  TzbProperty<bool> AllowClose{true, [this] { AllowCloseChanged(); }};
  // Sets AllowClose (as assigning it does).
  void SetAllowClose(bool value);
  bool AllowCustomizing = true;
  TzbProperty<bool> AllowQuickCustomizing{true, [this] { QuickCustomizingChanged(); }};
  bool AllowReset = true;
  TzbProperty<TzbBarBorderStyle> BorderStyle{bbsSingle, [this] { WindowChanged(); }};
  TzbProperty<TColor> Color{clDefault, [this] { WindowChanged(); }};
  // Stored on a change, which the designer is told of (as every stored value of the bar).
  TzbProperty<bool> Hidden{false, [this] { StoredValueChanged(); }};
  TzbBarDockingStyles NotDocking = 0;
  bool OneOnRow = false;
  TzbProperty<bool> RotateWhenVertical{true, [this] { WindowFontChanged(); }};
  TzbProperty<bool> ShowMark{true, [this] { WindowChanged(); }};
  TzbProperty<bool> SizeGrip{true, [this] {
                               if (CanHaveSizeGrip()) WindowChanged();
                             }};
  TzbProperty<bool> UseRestSpace{false, [this] { WindowChanged(); }};
  TzbProperty<int> FloatLeft{0, [this] { StoredValueChanged(); }};
  TzbProperty<int> FloatTop{0, [this] { StoredValueChanged(); }};
  TzbProperty<int> FloatClientWidth{0, [this] { StoredValueChanged(); }};
  TzbProperty<int> FloatClientHeight{0, [this] { StoredValueChanged(); }};
  TzbProperty<int> AlphaBlendValue{255, [this] { AlphaBlendChanged(); }};

  // The bar's own font, used instead of the manager's with UseOwnFont. Changing the font switches
  // UseOwnFont on; switching UseOwnFont off takes the manager's font again. The window follows.
  const QFont& Font() const { return fFont; }
  void SetFont(const QFont& value);
  bool UseOwnFont() const { return fUseOwnFont; }
  void SetUseOwnFont(bool value);
  void BarFontChanged();
  // The manager's font changed: a bar without its own font takes a copy.
  void ManagerFontChanged();
  // The font the bar's window draws with: its own font with UseOwnFont, else the manager's bar font.
  QFont GetFont() const;
  // The picture tiled behind the bar's items; a change gives the window its frame and layout anew.
  const QImage& BackgroundBitmap() const { return fBackgroundBitmap; }
  void SetBackgroundBitmap(const QImage& value);
  // Whether the size grip shows: the bar can have one and has SizeGrip, the form is not maximized,
  // and the bar lies in the bottom-right corner of its dock and of every parent up to the form.
  bool SizeGripVisible() const;

  const std::string& Caption() const { return fCaption; }
  void SetCaption(const std::string& value);  // a caption used by another bar is refused
  const std::string& Name() const { return fName; }
  void SetName(const std::string& value) { fName = value; }
  bool IsMainMenu() const { return fIsMainMenu; }
  void SetIsMainMenu(bool value);
  bool MultiLine() const { return fMultiLine || fIsMainMenu; }
  // A docked window lays itself out again.
  void SetMultiLine(bool value);
  bool WholeRow() const { return fWholeRow || fIsMainMenu; }
  // A docked bar with a window is hidden and shown again (it goes to a row of its own or back).
  void SetWholeRow(bool value);
  int Row() const { return fRow; }
  void SetRow(int value) { fRow = value < 0 ? 0 : value; }
  int DockedLeft() const { return fDockedLeft; }
  void SetDockedLeft(int value);
  int DockedTop() const { return fDockedTop; }
  void SetDockedTop(int value);
  // A stored value changed: the designer is told (the positions, the float values, Hidden).
  void StoredValueChanged();
  TzbBarDockingStyle DockingStyle() const { return fDockingStyle; }
  void SetDockingStyle(TzbBarDockingStyle value);
  // The bar window moved itself to another dock or to floating (a bar drag): the style is taken
  // without hiding and showing the bar again.
  void TakeDockingStyleFromWindow(TzbBarDockingStyle value) {
    fDockingStyle = value;
    if (value != dsNone) fDockedDockingStyle = value, fEverDocked = true;
  }
  TzbBarDockingStyle DockedDockingStyle() const { return fDockedDockingStyle; }
  void SetDockedDockingStyle(TzbBarDockingStyle value) {
    fDockedDockingStyle = value;
    fEverDocked = true;
  }
  // Whether the bar was ever docked (or given a place to dock to); a bar that floated from the
  // start docks alone on a new last row of the top dock.
  bool EverDocked() const { return fEverDocked; }
  bool UseRecentItems() const { return fLinks->UseRecentItems; }
  // Copied to the links; the window lays itself out again.
  void SetUseRecentItems(bool value);

  bool Visible() const { return fVisible; }
  void SetVisible(bool value);
  bool LoadedVisible() const { return fLoadedVisible; }
  bool AutoHidden() const { return fAutoHidden; }
  void SetAutoHidden(bool value) { fAutoHidden = value; }
  bool BarLock() const { return fBarLock; }
  // Releasing the lock makes the bar window, docked or floating, recalculate.
  void SetBarLock(bool value);
  // The lock alone, without recalculation: the manager's redraw lock sets it for docked bars and
  // recalculates their windows itself once the docks have realigned.
  void StoreBarLock(bool value) { fBarLock = value; }

  TzbBarItemLinks& ItemLinks() const { return *fLinks; }
  TzbBarWindow* GetBarControl() const { return fLinks->BarControl(); }
  bool CanBeListed() const { return AllowClose && !fIsMainMenu; }
  bool CanHaveSizeGrip() const { return BorderStyle == bbsNone && fDockingStyle == dsBottom && WholeRow(); }
  // Whether the bar shows any visible link now.
  bool HasVisibleLinks() const { return !fLinks->VisibleLinks().empty(); }

  // Sub-items that show this bar as their detached content; told when the bar goes.
  void AddDetachingSubItem(TzbBarItem* item);
  void RemoveDetachingSubItem(TzbBarItem* item);

  void Assign(const TzbBar& source);
  // Back to the state the form defined (BarLayout.cpp): with the manager's UseFullReset the
  // place and visibility too, else the links only; nested sub-menus follow.
  void Reset();
  void ResetWithConfirmation();
  // Whether the form defined the bar (the manager kept its state from the loaded step): only such
  // a bar can be reset.
  bool IsLoaded() const;
  void ApplyLoaded();  // the manager's Loaded step

  // --- dock controls the form placed (BarUserDockControl.cpp) ---
  // The dock control the bar lives in (nil: an edge dock or floating). Setting it docks the bar
  // there with the dock's style; another manager's dock is refused.
  TzbBarDockControl* DockControl() const { return fDockControl; }
  void SetDockControl(TzbBarDockControl* value);
  // The dock control a floating bar returns to when it docks again (nil: the edge dock of
  // DockedDockingStyle).
  TzbBarDockControl* DockedDockControl() const { return fDockedDockControl; }
  void SetDockedDockControl(TzbBarDockControl* value);
  // Style and dock together (copies and stored layouts): an edge dock counts as nil.
  void SetDocking(TzbBarDockingStyle style, TzbDockControl* dock);
  // The dock the bar's window goes to: its DockControl, or the edge dock of its style; nil floating.
  TzbDockControl* RealDockControl() const;
  // The bar window moved itself (a drag, its bookkeeping): the bar takes its style and dock.
  void TakeDockFromWindow(TzbBarDockingStyle style, TzbDockControl* dock);
  // The dock control changed its side (its Align): the bar takes that style.
  void DockControlStyleChanged();

 private:
  void AllowCloseChanged();
  void QuickCustomizingChanged();
  void AlphaBlendChanged();
  void WindowChanged();      // the window lays itself out again (frame included)
  void WindowFontChanged();  // the window takes its font anew
  QFont fFont;
  bool fUseOwnFont = false;
  bool fFontChanging = false;  // the bar itself sets its font (no switch to UseOwnFont)
  QImage fBackgroundBitmap;
  TzbBarDockControl* fDockControl = nullptr;
  TzbBarDockControl* fDockedDockControl = nullptr;
  TzbBarDockControl* fLoadedDockControl = nullptr;
  bool fDockControlLoaded = false;
  bool fDockingChange = false;
  TzbBars* fOwner;
  std::string fCaption, fName;
  bool fIsMainMenu = false;
  bool fMultiLine = false;
  bool fWholeRow = false;
  int fRow = 0, fDockedLeft = 0, fDockedTop = 0;
  TzbBarDockingStyle fDockingStyle = dsNone;
  TzbBarDockingStyle fDockedDockingStyle = dsTop;
  TzbBarDockingStyle fLoadedDockingStyle = dsNone;
  bool fDockingStyleLoaded = false;
  bool fEverDocked = false;
  bool fVisible = false;
  bool fLoadedVisible = false;
  bool fAutoHidden = false;
  bool fBarLock = false;
  std::unique_ptr<TzbBarItemLinks> fLinks;
  std::vector<TzbBarItem*> fDetachingSubItems;
};

class TzbBars {
 public:
  explicit TzbBars(TzbBarManager& manager) : fManager(&manager) {}
  ~TzbBars();
  TzbBarManager& Manager() const { return *fManager; }

  TzbBar* Add();
  void Delete(TzbBar* bar);
  int Count() const { return static_cast<int>(fBars.size()); }
  TzbBar* Items(int index) const;
  int IndexOf(const TzbBar* bar) const;
  bool Loading = false;
  static constexpr int DockZoneSize = 23;

 private:
  TzbBarManager* fManager;
  std::vector<std::unique_ptr<TzbBar>> fBars;
};

// Sets the bars' loading flag for its lifetime and gives it back its previous state, so that a step
// that loads bars inside a longer load (a stored layout read in the manager's Loaded step) leaves
// the flag of the outer one set.
class TzbBarsLoadingScope {
 public:
  explicit TzbBarsLoadingScope(TzbBars& bars) : fBars(bars), fWas(bars.Loading) { bars.Loading = true; }
  ~TzbBarsLoadingScope() { fBars.Loading = fWas; }
  TzbBarsLoadingScope(const TzbBarsLoadingScope&) = delete;
  TzbBarsLoadingScope& operator=(const TzbBarsLoadingScope&) = delete;

 private:
  TzbBars& fBars;
  bool fWas;
};

}  // namespace zyn
