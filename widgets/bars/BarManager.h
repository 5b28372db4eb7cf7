#pragma once
// The bar manager of a form: the item registry (every item of the form in creation order), the
// categories, the bars, the groups, the painter choice, the brushes and metrics the bar windows
// and painters read, and the redraw lock. There is at most one manager per form.

#include "platform/Colors.h"
#include "widgets/bars/BarCategories.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarProperty.h"
#include "widgets/bars/Bars.h"

#include <QFont>
#include <QImage>

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace zyn {

class TzxLookAndFeel;
class TzbThemeChangedNotificator;
class TzbBarLayoutStore;
class TzbBarPopupMenuLinks;
class TzbBarPopupMenu;
class TzbDockControl;
class TzbBarDockControl;
class TzbSideBarImageList;
struct TzbBarHelpRequest;

// The background bitmaps of bars and of drop-down menus. A change of `Bar` makes the manager run
// StyleChanged so that every bar window and dock repaints; `SubMenu` is only stored.
class TzbBarBackgrounds {
 public:
  explicit TzbBarBackgrounds(TzbBarManager& manager) : fManager(&manager) {}
  const QImage& Bar() const { return fBar; }
  void SetBar(const QImage& value);
  const QImage& SubMenu() const { return fSubMenu; }
  void SetSubMenu(const QImage& value) { fSubMenu = value; }
  void Assign(const TzbBarBackgrounds& source) {
    SetBar(source.fBar);
    SetSubMenu(source.fSubMenu);
  }

 private:
  TzbBarManager* fManager;
  QImage fBar, fSubMenu;
};

// The manager's events.
using TzbBarEvent = std::function<void(TzbBarManager&, TzbBar&)>;
using TzbBarVisibleChangeEvent = std::function<void(TzbBarManager&, TzbBar&)>;
using TzbBarItemLinkEvent = std::function<void(TzbBarManager&, TzbBarItemLink&)>;
// The bar, the docking style, the dock control asked about (nil: the form-edge dock of the style) and the
// answer so far, which the handler may change.
using TzbBarCanDockingEvent = std::function<void(TzbBar&, TzbBarDockingStyle, TzbDockControl*, bool&)>;
using TzbBarMenuMergeEvent = std::function<void(TzbBarManager&, TzbBarManager& childManager, bool merge)>;
using TzbBarShowPopupEvent = std::function<void(TzbBarManager&, TzbBarItemLinks&)>;
using TzbBarClickItemEvent = std::function<void(TzbBarManager&, TzbBarItem&)>;

class TzbBarManager {
 public:
  // Throws when form is not a window or already has a manager. A nil form takes the
  // application's main form (MainForm).
  explicit TzbBarManager(QWidget* form);
  ~TzbBarManager();
  TzbBarManager(const TzbBarManager&) = delete;
  TzbBarManager& operator=(const TzbBarManager&) = delete;

  // The application's main form: the one the programme names (platform/MainForm.h, the main
  // window names itself when it is made), else the form of the first manager made.
  static QWidget* MainForm();
  QWidget* Form() const { return fForm; }

  // --- item registry ---
  template <class T, class... Args>
  T* CreateItem(Args&&... args) {
    auto item = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T* raw = item.get();
    fItems.push_back(std::move(item));
    return raw;
  }
  void FreeItem(TzbBarItem* item);
  int GetItemCount() const { return static_cast<int>(fItems.size()); }
  TzbBarItem* GetItem(int index) const;
  TzbBarItem* GetItemByName(const std::string& name) const;
  int IndexOfItem(const TzbBarItem* item) const;
  void GetItemsByCategory(int category, std::vector<TzbBarItem*>& list) const;
  void GetCustomizingItemsByCategory(int category, std::vector<TzbBarItem*>& list) const;
  void MoveItem(int curIndex, int newIndex);
  void ExchangeItems(int index1, int index2);

  // --- categories ---
  TzbBarManagerCategories& Categories() { return fCategories; }
  TzbBarItemVisible GetCategoryItemsVisible(int index) const;
  void SetCategoryItemsVisible(int index, TzbBarItemVisible value);
  bool GetCategoryVisible(int index) const;
  void SetCategoryVisible(int index, bool value);
  int GetCategoryRealIndex(int visibleIndex) const;

  // --- bars ---
  TzbBars& Bars() { return *fBars; }
  TzbBarBackgrounds& Backgrounds() { return *fBackgrounds; }
  // Popup menus bound to controls of the form (right click, context-menu key, Shift+F10).
  TzbBarPopupMenuLinks& PopupMenuLinks() { return *fPopupMenuLinks; }
  // The popup menus bound to this manager: each joins the list when it is made or moved here and
  // leaves it when it goes or moves away. They follow the manager's font, and when the manager goes
  // first they let go of it.
  int PopupMenuCount() const { return static_cast<int>(fPopupMenus.size()); }
  TzbBarPopupMenu* PopupMenus(int index) const;
  void AddPopupMenu(TzbBarPopupMenu* menu);
  void RemovePopupMenu(TzbBarPopupMenu* menu);
  int StyleChangeCount = 0;  // how often the look was rebuilt
  TzbBar* MainMenuBar() const { return fMainMenuBar; }
  // The window of the main menu bar; nil without a main menu bar or while it has no window.
  TzbBarWindow* GetMainMenuControl() const;
  void SetMainMenuBar(TzbBar* bar) { fMainMenuBar = bar; }
  TzbBar* BarByCaption(const std::string& caption) const;
  TzbBar* BarByName(const std::string& name) const;
  bool CanDocking(const TzbBar& bar, TzbBarDockingStyle style) const;

  // --- groups ---
  // A new group, in the manager's list (AddGroup).
  TzbBarGroup* CreateGroup();
  // Appends a group made elsewhere and makes this manager its manager (a group of another manager
  // leaves that one's list first); the list keeps it. Nothing for nil or a group already listed.
  TzbBarGroup* AddGroup(std::unique_ptr<TzbBarGroup> group);
  // The group leaves the list (and every group that holds it); the caller gets it back.
  std::unique_ptr<TzbBarGroup> RemoveGroup(TzbBarGroup* group);
  void FreeGroup(TzbBarGroup* group) { RemoveGroup(group); }
  int GetGroupCount() const { return static_cast<int>(fGroups.size()); }
  TzbBarGroup* GetGroup(int index) const;
  int IndexOfGroup(const TzbBarGroup* group) const;
  // Moves the group at curIndex to newIndex in the group list (out of range: nothing).
  void MoveGroup(int curIndex, int newIndex);

  // --- state ---
  bool IsLoading() const { return fLoading; }
  void BeginLoading();
  // Applies what was stored while loading; a form that builds its bars by code calls it once
  // when they are built, so that their links get their recent-use order.
  // Called while the redraw lock is held, the step waits until the lock is released.
  void Loaded();
  bool IsDestroying() const { return fDestroying; }
  bool Designing = false;
  bool Customizing() const { return fCustomizing; }
  void SetCustomizing(bool value);
  bool IsCustomizing() const { return fCustomizing || Designing; }
  bool CanUseRecentItems() const { return GetRealStyle() != bmsStandard; }
  bool RecentItemsFirst() const { return CanUseRecentItems() && MenusShowRecentItemsFirst; }
  int StartUseCount() const { return fStartUseCount; }

  // --- look ---
  TzbBarManagerStyle Style() const { return fStyle; }
  void SetStyle(TzbBarManagerStyle value);
  TzbBarManagerStyle GetRealStyle() const;
  const TzbBarItemControlPainter& GetPainterClass() const;
  const TzbBarItemControlPainter& PainterClass() const { return *fPainter; }
  bool ThemesUsable() const { return fThemesUsable; }
  void StyleChanged();
  TzxLookAndFeel& LookAndFeel() { return *fLookAndFeel; }
  int GripIndent() const { return fGripIndent; }
  int GripAreaSize() const { return fGripAreaSize; }
  int MenuSeparatorIndent() const { return fMenuSeparatorIndent; }
  int ImageSize() const { return fImageSize; }
  int ButtonWidth() const { return fButtonWidth; }
  int ButtonHeight() const { return fButtonHeight; }
  int DropArrowWidth() const { return fDropArrowWidth; }
  void CalcImageSizes();

  // The arrow parts of split buttons (values below 2 are ignored); every bar window lays itself
  // out again on a change.
  int ButtonArrowWidth() const { return fButtonArrowWidth; }
  void SetButtonArrowWidth(int value);
  int LargeButtonArrowWidth() const { return fLargeButtonArrowWidth; }
  void SetLargeButtonArrowWidth(int value);
  int WaitForDockingTime() const { return fWaitForDockingTime; }
  void SetWaitForDockingTime(int value) {
    if (value >= 0) fWaitForDockingTime = value;
  }
  int MostRecentItemsPercents() const { return fMostRecentItemsPercents; }
  void SetMostRecentItemsPercents(int value);
  bool LargeIcons() const { return fLargeIcons; }
  void SetLargeIcons(bool value);
  bool AutoHideEmptyBars() const { return fAutoHideEmptyBars; }
  void SetAutoHideEmptyBars(bool value);
  // Sets ShowHelpButton; an open customizing form shows or hides its help button at once.
  void SetShowHelpButton(bool value);
  // The glyph of the customizing form's help button; a change reaches an open form at once.
  const QImage& HelpButtonGlyph() const { return fHelpButtonGlyph; }
  void SetHelpButtonGlyph(const QImage& value);

  bool AllowCallFromAnotherForm = false;
  bool AllowReset = true;
  bool AlwaysMerge = false;
  bool AlwaysSaveText = false;
  // Dock controls use the form's colour; every dock control repaints on a change.
  TzbProperty<bool> AutoDockColor{true, [this] { DockColorChanged(); }};
  bool Scaled = true;
  bool CanCustomize = true;
  // The close button of the main menu bar: shown alone, and drawn flat. A change deselects a
  // selected close button and lays the main menu bar out again.
  TzbProperty<bool> FlatCloseButton{false, [this] { CloseButtonChanged(); }};
  // Floating toolbars disappear while the form is not active (another form of the programme or
  // another programme is in front); setting it shows or hides them at once (FormActivated).
  bool HideFloatingBarsWhenInactive() const { return fHideFloatingBarsWhenInactive; }
  void SetHideFloatingBarsWhenInactive(bool value);
  // The background images are drawn onto; every bar window repaints on a change.
  TzbProperty<TColor> ImageListBkColor{clFuchsia, [this] { RepaintBarWindows(); }};
  // Disabled images drawn faded; every bar window lays itself out again on a change.
  bool MakeDisabledImagesFaded() const { return fMakeDisabledImagesFaded; }
  void SetMakeDisabledImagesFaded(bool value);
  // These options refresh an open customizing form on a change.
  TzbProperty<TzbBarMenuAnimations> MenuAnimations{maNone, [this] { OptionsChanged(); }};
  TzbProperty<bool> MenusShowRecentItemsFirst{true, [this] { OptionsChanged(); }};
  TzbBarDockingStyles NotDocking = 0;
  TzbProperty<bool> ShowCloseButton{false, [this] { CloseButtonChanged(); }};
  TzbProperty<bool> ShowFullMenusAfterDelay{true, [this] { OptionsChanged(); }};
  bool ShowHelpButton = false;
  TzbProperty<bool> ShowHint{true, [this] { OptionsChanged(); }};
  bool ShowHintForDisabledItems = true;
  TzbProperty<bool> ShowShortCutInHint{false, [this] { OptionsChanged(); }};
  bool StoreInIniFile = false;
  bool StoreInRegistry = false;
  bool StretchGlyphs = true;
  // Dock controls draw a sunken edge; every dock control takes its border anew on a change.
  TzbProperty<bool> SunkenBorder{false, [this] { SunkenBorderChanged(); }};
  bool UseF10ForMenu = true;
  bool UseFullReset = false;
  // With LargeIcons the large buttons take LargeImages; a change runs LargeIconsChanged.
  TzbProperty<bool> UseLargeImagesForLargeIcons{false, [this] { LargeIconsChanged(); }};
  // Without a change event on the font field: forms that build by code set UseSystemFont and Font
  // directly; SetFont and SetUseSystemFont are the setters with the font rules below. A new manager
  // takes the system menu font through the setter.
  bool UseSystemFont = false;
  int HelpContext = 0;  // the help of the customizing form (its help button shows it)
  std::string RegistryPath, IniFileName;
  QFont Font;
  // The font the bar windows draw with: with Scaled the manager font at the height of the system's
  // icon-title font, never below 11 pixels; otherwise the manager font itself.
  QFont BarFont() const;
  // The manager's font changed: unless the system menu font is being taken, UseSystemFont ends;
  // with Scaled the height follows the system menu font; every bar window and attached popup menu
  // then lays itself out with the new bar font.
  void SetFont(const QFont& value);
  void FontChanged();
  // The system's menu font changed (the application's font change): with UseSystemFont the font
  // becomes the menu font, otherwise with Scaled only its height follows the menu font's.
  void UpdateFontFromSystem();
  void SetUseSystemFont(bool value);
  void SetScaled(bool value);

  // --- image lists (not owned) ---
  // The items draw their ImageIndex from Images (disabled items from DisabledImages when set), the
  // large buttons from LargeImages, DisabledLargeImages and HotImages. Setting a list links the
  // manager to its changes; a list that goes is cleared from the manager (through the setter).
  TzbSideBarImageList* Images() const { return fImages.List; }
  void SetImages(TzbSideBarImageList* value);
  TzbSideBarImageList* DisabledImages() const { return fDisabledImages.List; }
  void SetDisabledImages(TzbSideBarImageList* value);
  TzbSideBarImageList* LargeImages() const { return fLargeImages.List; }
  void SetLargeImages(TzbSideBarImageList* value);
  TzbSideBarImageList* DisabledLargeImages() const { return fDisabledLargeImages.List; }
  void SetDisabledLargeImages(TzbSideBarImageList* value);
  TzbSideBarImageList* HotImages() const { return fHotImages.List; }
  void SetHotImages(TzbSideBarImageList* value);
  int ImageCount() const;        // number of images in Images (0 without a list)
  int LargeImagesWidth() const;   // width of LargeImages, 0 when none
  int LargeImagesHeight() const;  // height of LargeImages, 0 when none
  // The change handlers of the five lists: under the redraw lock the items that draw from the list
  // are told (those with an ImageIndex for Images and DisabledImages, those that ask for it for the
  // others). Nothing while loading or going.
  void ImageListChanged();
  void DisabledImageListChanged();
  void LargeImageListChanged();
  void HotImageListChanged();
  void DisabledLargeImageListChanged();

  // Whether a hint is shown for the item now (disabled items only with ShowHintForDisabledItems).
  bool CanShowHint(const TzbBarItem& item) const;

  // --- the five brushes (as colours) and repaint ---
  TColor BrushColor(int n) const { return fBrushColors[n - 1]; }  // brushes 1 .. 5
  TColor ThemeBrushColor() const { return fThemeBrushColor; }
  void CreateGDIObjects();
  void DestroyGDIObjects();  // the brushes go (the colours are made anew by CreateGDIObjects)
  // The system colours changed: the brushes and the Office 2003 colours are made anew and every
  // dock and bar window repaints.
  void RefreshGDIObjects();
  void RepaintBars();
  // The active bar window closes itself and every menu it opened; nothing when none is active.
  void HideAll();
  int RepaintCount = 0;  // times RepaintBars ran
  bool LockUpdate() const { return fLockUpdate; }
  void SetLockUpdate(bool value);
  int LockReleaseCount = 0;  // times the redraw lock was released (the bar windows relayout then)
  void DesignerModified();
  int DesignerModifiedCount = 0;

  // --- windows ---
  // Creates the window that shows a link collection; set by the windows layer.
  std::function<std::unique_ptr<TzbBarWindow>(TzbBarItemLinks&)> WindowFactory;
  // The item control selected last in one of the manager's windows (the hot control), nil when
  // none. While customizing it is the control whose link is framed as the one being customized:
  // setting it there frames its link (nil: none). A control that goes is forgotten.
  TzbBarItemControl* SelectedItem() const { return fSelectedItem; }
  void SetSelectedItem(TzbBarItemControl* control);
  void ForgetSelectedItem(const TzbBarItemControl* control) {
    if (fSelectedItem == control) fSelectedItem = nullptr;
  }
  // The bar window in keyboard navigation mode (a bar entered with Alt or F10, or one whose menu
  // was opened by a click), nil when none.
  TzbBarWindow* KeyboardModeBar() const { return fKeyboardModeBar; }
  void SetKeyboardModeBar(TzbBarWindow* window) { fKeyboardModeBar = window; }

  // --- events ---
  TzbBarEvent OnBarAdd, OnBarDelete, OnBarDockingStyleChange;
  TzbBarVisibleChangeEvent OnBarVisibleChange;
  // A floating bar was closed by the close button of its caption (after it was hidden).
  TzbBarEvent OnBarClose;
  // The toolbars popup (a right click on a dock or bar) and the customizing popup of a link were
  // filled; the handler may change their links before they show.
  TzbBarShowPopupEvent OnShowToolbarsPopup, OnShowCustomizingPopup;
  TzbBarItemLinkEvent OnItemLinkAdd, OnItemLinkChange, OnItemLinkDelete;
  TzbBarClickItemEvent OnClickItem;
  TzbBarCanDockingEvent OnDocking;
  // An exception escaping a click handler goes here; without a handler to the application's
  // exception handler (platform/ExceptionHandler.h), which shows its message.
  std::function<void(const std::exception&)> OnException;
  // F1 on an entry or bar item with a help context (BarHelp.h); the form shows the help.
  std::function<void(TzbBarManager&, const TzbBarHelpRequest&)> OnHelp;
  // The menus of the active child window's form are merged into (true) or taken out of (false)
  // the main menu bar; when assigned the handler does the merging instead of the library (BarMdi.h).
  TzbBarMenuMergeEvent OnMenuMerge;
  // The close button that the main menu bar shows alone with ShowCloseButton was clicked.
  std::function<void(TzbBarManager&)> OnCloseButtonClick;
  // The customizing form is about to be shown, or has gone (BarCustomizingForm.cpp).
  std::function<void(TzbBarManager&)> OnShowCustomizingForm, OnHideCustomizingForm;
  // The help button of the customizing form (shown with ShowHelpButton) was clicked.
  std::function<void(TzbBarManager&)> OnHelpButtonClick;

  void DoClickItem(TzbBarItem& item);

  // --- stored layouts and resets (BarLayout.cpp) ---
  // With StoreInRegistry or StoreInIniFile the layout is read at the end of the Loaded step and
  // written when the manager goes. The ini sections begin with the form's object name, ".", Name, ".".
  std::string Name = "zbBarManager1";
  void SaveToRegistry(const std::string& key);
  void LoadFromRegistry(const std::string& key);
  // With IniStream set the ini text is read from and written to that stream (at its current
  // position) instead of the file; the file name may then be empty.
  std::iostream* IniStream = nullptr;
  bool SaveToIniFile(const std::string& fileName);  // false when the file could not be written
  void LoadFromIniFile(const std::string& fileName);
  // The state the form defined when it was built (taken in the Loaded step); resets go back to it.
  const TzbBarLayoutStore* DesignState() const { return fDesignState.get(); }
  // Resets need the state the form was built with, and AllowReset.
  bool CanReset() const { return AllowReset && fDesignState != nullptr; }
  void ResetUsageData();  // asks first
  std::function<void(TzbBarManager&, TzbBar&)> OnBarBeforeReset, OnBarAfterReset;

  // --- activation of the form (BarScreen.cpp) ---
  // Whether the form is the active window (kept by the form's screen from its activation events).
  bool FormActive() const { return fFormActive; }
  void SetFormActive(bool value) { fFormActive = value; }
  // Floating toolbars follow the form's activation. Active: unless the form is minimized every
  // floating bar window is shown again (without taking the activation). Not active, in favour of
  // otherWindow (nil: another programme): the open menus of the manager close; with
  // HideFloatingBarsWhenInactive or force the floating bars hide, except when otherWindow is a
  // window of this programme that is not a form (a message box, a floating bar, a menu, a hint) or
  // is the customizing form while customizing, or a window the form owns. Without
  // HideFloatingBarsWhenInactive and force the floating bars only repaint their captions.
  void FormActivated(bool active, bool force, QWidget* otherWindow);

  // The sizes of the four dock controls along the form's edges: the widths of the left and the
  // right one, the heights of the top and the bottom one. Reading gives their present sizes (the
  // stored ones before the form's screen made them); setting them lets the form open with its
  // docks at their final size: a dock keeps the size until a bar is laid out in it.
  std::array<int, 4> DockControlHeights() const;
  void SetDockControlHeights(const std::array<int, 4>& value);

  // --- dock controls (BarUserDockControl.cpp) ---
  // Every dock control of the manager: the four along the form's edges and those the form placed.
  int GetDockControlCount() const { return static_cast<int>(fDockControls.size()); }
  TzbDockControl* GetDockControl(int index) const;
  void AddDockControl(TzbDockControl* dock);
  // Bars that live in or return to the dock forget it (a bar shown in it is hidden first).
  void RemoveDockControl(TzbDockControl* dock);
  // The dock control a stored layout names: "<form>.<name>" (the first part a top-level window by
  // its object name, the rest nested names inside it), or "<name>" inside the manager's form. Nil
  // for an empty path, a path that names nothing, another kind of object or another manager's dock.
  TzbBarDockControl* FindDockControl(const std::string& path) const;
  // The path a stored layout keeps for a dock control (form name, ".", dock name).
  static std::string DockControlPath(const TzbBarDockControl& dock);
  // Docking permission for a dock control: nil or an edge dock as CanDocking(bar, style); a dock the
  // form placed decides itself whether it takes the bar.
  bool CanDocking(const TzbBar& bar, TzbBarDockingStyle style, const TzbDockControl* dock) const;
  // The colour of dock controls: the form's colour while AutoDockColor; setting it ends AutoDockColor.
  TColor DockColor() const;
  void SetDockColor(TColor value);

 private:
  // First among the fields: windows and links that go while the manager goes still ask for them.
  TzbBarItemControl* fSelectedItem = nullptr;
  TzbBarWindow* fKeyboardModeBar = nullptr;
  struct TImageListLink {
    TzbSideBarImageList* List = nullptr;
    int Link = 0;
  };
  void SetImageList(TImageListLink& slot, TzbSideBarImageList* value, void (TzbBarManager::*changed)());
  void TellItemsOfImages(bool byImageIndex, bool hot);
  TImageListLink fImages, fDisabledImages, fLargeImages, fDisabledLargeImages, fHotImages;
  QImage fHelpButtonGlyph;
  void CloseButtonChanged();
  void DockColorChanged();
  void SunkenBorderChanged();
  void OptionsChanged();
  void RepaintBarWindows();
  void DetachDockControls();  // the manager goes: the docks the form placed lose it
  std::vector<TzbDockControl*> fDockControls;
  TColor fDockColor = clBtnFace;
  void LoadedStep();
  bool fLoadedPending = false;  // Loaded was called under the redraw lock
  void TakeDesignState();
  void RestoreStoredLayout();
  void SaveStoredLayout();
  std::unique_ptr<TzbBarLayoutStore> fDesignState;
  void CalcStartUseCount();
  // LargeIcons or UseLargeImagesForLargeIcons changed: the image sizes, the customizing form and
  // every bar window follow.
  void LargeIconsChanged();
  void UpdatePainterClass();
  void RelayoutBarWindows();  // every bar window of the manager lays itself out again
  bool fHideFloatingBarsWhenInactive = true;
  bool fMakeDisabledImagesFaded = false;
  bool fFormActive = false;
  bool fInActivation = false;  // FormActivated runs (refuses to run again meanwhile)
  std::array<int, 4> fDockControlHeights{};

  QWidget* fForm = nullptr;
  std::vector<std::unique_ptr<TzbBarItem>> fItems;
  TzbBarManagerCategories fCategories;
  std::unique_ptr<TzbBars> fBars;
  std::unique_ptr<TzbBarBackgrounds> fBackgrounds;
  std::unique_ptr<TzbBarPopupMenuLinks> fPopupMenuLinks;
  std::vector<TzbBarPopupMenu*> fPopupMenus;
  TzbBar* fMainMenuBar = nullptr;
  std::vector<std::unique_ptr<TzbBarGroup>> fGroups;
  std::unique_ptr<TzxLookAndFeel> fLookAndFeel;
  std::unique_ptr<TzbThemeChangedNotificator> fThemeNotificator;
  const TzbBarItemControlPainter* fPainter = nullptr;
  TzbBarManagerStyle fStyle = bmsEnhanced;
  bool fThemesUsable = false;
  bool fLoading = false;
  bool fDestroying = false;
  bool fReady = false;
  bool fCustomizing = false;
  bool fStyleChanging = false;
  bool fLockUpdate = false;
  bool fAutoHideEmptyBars = false;
  bool fLargeIcons = false;
  bool fSystemFont = false;  // the system menu font is being taken (FontChanged keeps UseSystemFont)
  bool fFontEventDetached = false;  // FontChanged takes the system font: no change event meanwhile
  void AssignFont(const QFont& value);
  int fStartUseCount = 0;
  int fButtonArrowWidth = 11;
  int fLargeButtonArrowWidth = 13;
  int fWaitForDockingTime = 21;
  int fMostRecentItemsPercents = 95;
  int fGripIndent = 0, fGripAreaSize = 0, fMenuSeparatorIndent = 0;
  int fImageSize = 16, fButtonWidth = 23, fButtonHeight = 22, fDropArrowWidth = 11;
  TColor fBrushColors[5] = {};
  TColor fThemeBrushColor = clBtnFace;
};

// Takes the manager's redraw lock for a bulk change and puts its previous state back when it goes,
// so that locks nest. With take false the scope leaves the lock alone.
class TzbBarLockScope {
 public:
  explicit TzbBarLockScope(TzbBarManager& manager, bool take = true)
      : fManager(manager), fPrevious(manager.LockUpdate()), fTake(take) {
    if (fTake) fManager.SetLockUpdate(true);
  }
  ~TzbBarLockScope() {
    if (fTake) fManager.SetLockUpdate(fPrevious);
  }
  TzbBarLockScope(const TzbBarLockScope&) = delete;
  TzbBarLockScope& operator=(const TzbBarLockScope&) = delete;

 private:
  TzbBarManager& fManager;
  bool fPrevious;
  bool fTake;
};

// The library-wide list of live managers, in creation order.
class TzbBarManagerList {
 public:
  static int Count();
  static TzbBarManager* Items(int index);
  static TzbBarManager* FindBarManager(const QWidget* form);
  // True while the manager lives (windows that outlive their manager ask before they use it).
  static bool Contains(const TzbBarManager* manager);
};

}  // namespace zyn
