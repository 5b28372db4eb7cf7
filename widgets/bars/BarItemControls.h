#pragma once
// The on-screen controls of buttons, sub-items and container items: their sizes in bars and menus,
// their painting through the manager's painter, their clicks, and the opening and closing of
// drop-down menus (at once on a click, after the sub-menu delay when the mouse rests on a sub-item
// in a menu).

#include "widgets/bars/BarItem.h"

#include <QString>

namespace zyn {

class TzbBarSubMenuControl;
class TCustomzbBarControl;

// The bar window an item control lies in.
TCustomzbBarControl* BarWindowOf(const TzbBarItemControl& c);
// Whether the window is alive and still holds the control (the pointer is not dereferenced).
bool ControlAlive(TCustomzbBarControl* window, const TzbBarItemControl* control);

// The shortcut as the menus show it ("Strg+S" style names of the class library: "Ctrl+S", "F1").
QString ShortCutToText(TShortCut shortCut);

class TzbBarButtonControl : public TzbBarItemControl {
 public:
  using TzbBarItemControl::TzbBarItemControl;
  ~TzbBarButtonControl() override;
  int GetWidth() const override;
  int GetHeight() const override;
  void Paint(const TRect& r, int view) override;
  void BeforeClick(bool byMouse) override;
  void DoClick() override;
  void ControlInactivate(bool force) override;
  bool CanCloseMenus() const override;
  bool IsIdle() const override { return !fDroppedDown; }
  // Drop-down buttons: Up and Down on a toolbar, Right in a menu, before the window moves on.
  bool WantsKey(int key) const override;
  // Selected outside customizing; otherwise while pressed.
  bool IsDrawnSelected() const override;
  // Up, Right or Down opens the drop-down menu (from the keyboard).
  bool KeyDown(int key) override;
  int GetDropDownWidth() const;
  // The shortcut shown beside the caption in menus.
  virtual TShortCut ShownShortCut() const;
  // The link's paint style, on bars through AdjustPaintStyle.
  TzbBarPaintStyle EffectivePaintStyle() const;
  // On bars a standard button without picture shows its caption.
  virtual void AdjustPaintStyle(TzbBarPaintStyle& ps) const;
  bool HasImage() const;
  // A standard-style button's size depends on its picture: the window relayouts; others repaint.
  void ImageChanged() override;
  void DropDown(bool byMouse);
  void CloseDropDown();
  TzbBarSubMenuControl* GetDroppedDownWindow() const override;
  bool DroppedDown() const { return fDroppedDown; }
  // The left button is held with the pointer on the arrow part of an enabled drop-down button.
  bool MouseOnDropDownPart() const;

 private:
  int GetHeightInLine() const;
  int GetWidthInLine() const;
  bool fDroppedDown = false;
};

class TzbBarSubItemControl : public TzbBarItemControl {
 public:
  using TzbBarItemControl::TzbBarItemControl;
  ~TzbBarSubItemControl() override;
  int GetWidth() const override;
  int GetHeight() const override;
  void Paint(const TRect& r, int view) override;
  void BeforeClick(bool byMouse) override;
  void ControlActivate(bool byMouse) override;
  void ControlInactivate(bool force) override;
  bool CanClickItem() const override { return false; }
  bool CanCloseMenus() const override { return false; }
  bool HasSubMenu() const override { return true; }
  // Never in design mode.
  bool WantsDoubleClick() const override;
  // Right in a menu window opens the sub-menu.
  bool WantsKey(int key) const override;
  bool KeyDown(int key) override;
  // A sub-item's size depends on its picture: the window relayouts.
  void ImageChanged() override;
  // The open menu of the sub-item when this control opened it, else nil.
  TzbBarSubMenuControl* GetSubMenuWindow() const;
  // The delay before a sub-menu opens or closes under a resting mouse (milliseconds).
  static int SubMenuDelay;
  // Whether a delayed open or close is pending, and for which control.
  static TzbBarItemControl* PendingControl();
  static void CancelPending();

 protected:
  virtual TzbBarItemLinks* MenuLinks() const;
  // The links create their menu window (nil when there is none to open).
  virtual TzbBarSubMenuControl* CreateSubMenu();
  virtual bool CanOpen() const { return true; }
  void OpenMenu();
  // The menu of the sub-item is about to be created (its links may still change).
  virtual void MenuOpening() {}
  // The menu window has been created, before it shows.
  virtual void MenuCreated(TzbBarSubMenuControl& menu) {}
};

class TzbBarContainerItemControl : public TzbBarSubItemControl {
 public:
  using TzbBarSubItemControl::TzbBarSubItemControl;
  void Paint(const TRect& r, int view) override;
  // In a menu the container's entries stand in its place; its own control is never selected.
  bool CanSelect() const override;
  // Outside customizing: opened from a toolbar, the menu lists the container's entries.
  bool HasSubMenu() const override;
  // In menus a container whose entries begin a group of their own shows "(caption)".
  std::string GetCaption() const override;

 protected:
  TzbBarItemLinks* MenuLinks() const override;
  void MenuOpening() override;
  void MenuCreated(TzbBarSubMenuControl& menu) override;
};

}  // namespace zyn
