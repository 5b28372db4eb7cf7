/*
 * Supplies the on-screen controls of bar items: the base control's click path, buttons with an
 * optional drop-down arrow part, sub-items that open sub-menus, and container items that fill
 * their menu from a list. A click runs Click, then BeforeClick, then DoClick, which counts the
 * link's use, hides the menus and calls the item's DirectClick. Handlers can free the control, its
 * window or its item, so every step after one is guarded by SurvivesHandler, ControlAlive or
 * ItemAlive. Opening and closing sub-menus from within menus goes through one shared single-shot
 * timer, which destructors cancel when it points at them. An open sub-menu is tied to its opener
 * by the window's ChildMenu and the menu's OwnerControl, and closing or destroying the opener
 * clears both before the menu's bar control is destroyed.
 */
#include "widgets/bars/BarItemControls.h"

#include "widgets/bars/PaintUtils.h"

#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace zyn {

// The dynamic_cast gives nullptr when the parent window is not a bar control, so callers must
// check the result.
TCustomzbBarControl* BarWindowOf(const TzbBarItemControl& c) { return dynamic_cast<TCustomzbBarControl*>(&c.Parent()); }

// Compares pointers only, so it is usable on a control that may already be freed: true only while
// the window is a live bar control and one of its item links still has this control.
bool ControlAlive(TCustomzbBarControl* window, const TzbBarItemControl* control) {
  if (!TCustomzbBarControl::IsBarControlAlive(window)) return false;
  const TzbBarItemLinks& links = window->ItemLinks();
  for (int i = 0; i < links.Count(); ++i)
    if (links.Items(i)->Control() == control) return true;
  return false;
}

namespace {

// Whether a live manager still holds the item (the pointer is not dereferenced). A merged child's
// item shows on the bars and menus of the form's manager, so the window's manager need not be the
// item's: every live manager is asked.
bool ItemAlive(const TzbBarItem* item) {
  // Linear in the number of managers times each IndexOfItem lookup.
  for (int i = 0; i < TzbBarManagerList::Count(); ++i)
    if (TzbBarManagerList::Items(i)->IndexOfItem(item) >= 0) return true;
  return false;
}

TzbBarButton* AsButton(TzbBarItem& item) {
  // Gives nullptr for items that are not buttons; callers treat that as "no button options", e.g.
  // DoClick then always unclicks.
  return item.InheritsFrom(TzbBarButton::kClassName) ? static_cast<TzbBarButton*>(&item) : nullptr;
}

// The library-wide timer of the sub-menu open and close delay and the control it serves.
struct TSubMenuTimer {
  // A QPointer goes null if the timer is deleted with the application, and StartSubMenuTimer then
  // creates a new one.
  QPointer<QTimer> Timer;
  TzbBarItemControl* Control = nullptr;
  // The window is stored so that the timeout can check with ControlAlive whether the control
  // survived the delay before touching it.
  TCustomzbBarControl* Window = nullptr;
  // True to open the control's menu when the timer fires, false to close it.
  bool Open = false;
};

// Set while a menu is opened with the keyboard: such a menu is shown at once, without animation.
bool& KeyboardOpen() {
  // Set only around the ControlActivate call in TzbBarSubItemControl::BeforeClick and read by
  // OpenMenu.
  static bool keyboard = false;
  return keyboard;
}

TSubMenuTimer& SubMenuTimer() {
  static TSubMenuTimer t;
  return t;
}

void StartSubMenuTimer(TzbBarItemControl& control, bool open) {
  TSubMenuTimer& t = SubMenuTimer();
  // Created on first use and parented to the application object, so one timer serves all bars and
  // menus.
  if (!t.Timer) {
    t.Timer = new QTimer(qApp);
    t.Timer->setSingleShot(true);
    QObject::connect(t.Timer, &QTimer::timeout, []() {
      TSubMenuTimer& st = SubMenuTimer();
      // The pending fields are copied and cleared before the handler runs, so PendingControl() is
      // null during it and a new request the handler starts is not wiped afterwards.
      TzbBarItemControl* c = st.Control;
      TCustomzbBarControl* w = st.Window;
      const bool open = st.Open;
      st.Control = nullptr;
      st.Window = nullptr;
      // The control may have been freed during the delay; the stored window lets that be checked
      // without dereferencing it.
      if (!c || !ControlAlive(w, c)) return;
      try {
        if (open)
          c->ControlActivate(true);
        else
          c->ControlInactivate(true);
      } catch (...) {
        // a failing handler must not escape the timer
      }
    });
  }
  // Only one request can be pending: a new one replaces the old one, which is dropped without
  // running.
  t.Timer->stop();
  t.Control = &control;
  t.Window = BarWindowOf(control);
  t.Open = open;
  // SubMenuDelay is in milliseconds, 400 by default.
  t.Timer->start(TzbBarSubItemControl::SubMenuDelay);
}

int TextWidth(const TzbBarItemControl& c, const std::string& text) {
  // Measured with the parent window's canvas, so with the font the control is drawn in.
  return c.Parent().Canvas().TextWidth(ToQString(text));
}

}  // namespace

// The German key names of the keyboard, as menus show them ("Strg+N", "Umschalt+Entf").
QString ShortCutToText(TShortCut shortCut) {
  // No shortcut gives an empty text.
  if (shortCut == 0) return QString();
  // The low byte is the key; the higher bits carry the scShift, scCtrl and scAlt flags tested
  // below.
  const int vk = shortCut & 0xFF;
  QString name;
  // Character keys are tried first, then the range 0x70 to 0x87 as F1 to F24 (0x72 gives 0x72 -
  // 0x70 + 1 = "F3"), then the named keys of the switch.
  if (const char32_t ch = CharacterOfVirtualKey(vk))
    name = QChar(ch).toUpper();  // a letter, a digit or a punctuation key ("Ü", "+", "ß")
  else if (vk >= 0x70 && vk <= 0x87)
    name = QStringLiteral("F%1").arg(vk - 0x70 + 1);
  else {
    switch (vk) {
      case 0x08:
        name = QString::fromUtf8("Rücktaste");
        break;
      case 0x09:
        name = QStringLiteral("Tab");
        break;
      case 0x0D:
        name = QStringLiteral("Eingabe");
        break;
      case 0x1B:
        name = QStringLiteral("Esc");
        break;
      case 0x20:
        name = QStringLiteral("Leertaste");
        break;
      case 0x21:
        name = QStringLiteral("Bild auf");
        break;
      case 0x22:
        name = QStringLiteral("Bild ab");
        break;
      case 0x23:
        name = QStringLiteral("Ende");
        break;
      case 0x24:
        name = QStringLiteral("Pos1");
        break;
      case 0x25:
        name = QStringLiteral("Links");
        break;
      case 0x26:
        name = QStringLiteral("Nach oben");
        break;
      case 0x27:
        name = QStringLiteral("Rechts");
        break;
      case 0x28:
        name = QStringLiteral("Nach unten");
        break;
      case 0x2D:
        name = QStringLiteral("Einfg");
        break;
      case 0x2E:
        name = QStringLiteral("Entf");
        break;
      case 0x13:
        name = QStringLiteral("Pause");
        break;
      default:
        // An unknown key yields an empty text even with modifier flags set, so no bare "Strg+" is
        // shown.
        return QString();
    }
  }
  QString text;
  // The prefixes always come in the order Umschalt, Strg, Alt: Shift+Ctrl with F3 gives
  // "Umschalt+Strg+F3".
  if (shortCut & scShift) text += QStringLiteral("Umschalt+");
  if (shortCut & scCtrl) text += QStringLiteral("Strg+");
  if (shortCut & scAlt) text += QStringLiteral("Alt+");
  return text + name;
}

// ---------------------------------------------------------------- base control on screen

bool TzbBarItemControl::IsSelected() const {
  // A disabled control counts as selected only when the selection did not come from the mouse.
  return fParent->SelectedControl() == this && (Enabled() || !SelectedByMouse);
}

// Clicks and use counting go to the link's SourceLink when it has one, otherwise to the control's
// own link.
TzbBarItemLink& TzbBarItemControl::SourceLink() const { return fLink->SourceLink ? *fLink->SourceLink : *fLink; }

// Resetting the object links pointing at this control is what lets SurvivesHandler notice that a
// handler freed it.
TzbBarItemControl::~TzbBarItemControl() { ResetObjectLinks(this); }

namespace {
// Runs code that may free the control; true when the control is still there afterwards.
template <typename F>
bool SurvivesHandler(const TzbBarItemControl& control, TCustomzbBarControl* window, F&& handler) {
  // The object link catches the control's own destruction; ControlAlive also catches the window
  // dropping it or going away. A null window skips the second check.
  TzxObjectLink* self = AddObjectLink(&control);
  handler();
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  return kept && (!window || ControlAlive(window, &control));
}
}  // namespace

void TzbBarItemControl::Click(bool byMouse) {
  // Disabled controls ignore clicks entirely.
  if (!Enabled()) return;
  TCustomzbBarControl* w = BarWindowOf(*this);
  // BeforeClick may free the control (it can open or close a drop-down menu), so DoClick runs only
  // if it survived.
  if (!SurvivesHandler(*this, w, [&] { BeforeClick(byMouse); })) return;
  DoClick();
}

void TzbBarItemControl::DoClick() {
  TzbBarWindow& parent = Parent();
  // Everything needed is captured before the handlers, because after HideAll or DirectClick this
  // control may no longer exist.
  TCustomzbBarControl* w = BarWindowOf(*this);
  TzbBarItem* item = &Item();
  TzbBarItemLink* src = &SourceLink();
  TzbBarItemLink* own = &Link();
  const bool closes = CanCloseMenus();
  const bool clicks = CanClickItem();
  // The use is counted only for clicks that close menus; the source link and the own link each
  // once when they differ.
  if (closes) {
    try {
      src->UseLink(true);
      if (src != own) own->UseLink(true);
    } catch (...) {
      // counting the use must not stop the click
    }
  }
  const TzbBarButton* button = AsButton(*item);
  // Non-button items always unclick; buttons only when UnclickAfterDoing is set.
  const bool unclick = !button || button->UnclickAfterDoing;
  bool pressedHere = false;
  // The pressed look is shown during the click except when the click closes a menu window;
  // pressedHere makes sure only the call that set Pressed resets it.
  if (unclick && (!closes || !parent.IsMenuWindow())) {
    Pressed = true;
    pressedHere = true;
  }
  const bool kept = SurvivesHandler(*this, w, [&] {
    // Menus are hidden before the item's click handler runs; HideAll can free the item, hence
    // ItemAlive before DirectClick.
    if (closes) parent.HideAll();
    if (clicks && ItemAlive(item)) {
      // ClickItemLink tells the item which link was clicked for the duration of DirectClick; it is
      // cleared only if the handler left the item alive.
      item->ClickItemLink = src;
      item->DirectClick();
      if (ItemAlive(item)) item->ClickItemLink = nullptr;
    }
  });
  // Pressed is written only when the control survived the handlers.
  if (pressedHere && kept) Pressed = false;
}

// ---------------------------------------------------------------- buttons

TzbBarButtonControl::~TzbBarButtonControl() {
  // Keeps the shared sub-menu timer from pointing at a freed control.
  if (SubMenuTimer().Control == this) TzbBarSubItemControl::CancelPending();
  // An open drop-down menu lets go of the control and closes with it.
  TzbBarSubMenuControl* menu = GetDroppedDownWindow();
  // Only a drop-down menu owned by this control is closed, and not while the whole manager is
  // being destroyed.
  if (!menu || menu->OwnerControl != this || Parent().Manager().IsDestroying()) return;
  if (TCustomzbBarControl* w = BarWindowOf(*this); w && w->ChildMenu == menu) w->ChildMenu = nullptr;
  menu->OwnerControl = nullptr;
  // AsButton cannot be null here: GetDroppedDownWindow returns a menu only for a button with a
  // drop-down menu.
  AsButton(Item())->DropDownMenu()->ItemLinks().DestroyBarControl();
}

TzbBarPaintStyle TzbBarButtonControl::EffectivePaintStyle() const {
  TzbBarPaintStyle ps = Link().RealPaintStyle();
  // Menus use the link's paint style as it is; on bars it may be changed by AdjustPaintStyle.
  if (!Parent().IsMenuWindow()) AdjustPaintStyle(ps);
  return ps;
}

void TzbBarButtonControl::AdjustPaintStyle(TzbBarPaintStyle& ps) const {
  // A standard-style button without an image would show nothing, so it shows its caption instead.
  if (ps == psStandard && !HasImage()) ps = psCaption;
}

void TzbBarButtonControl::ImageChanged() {
  // In the standard style a change of image can switch the effective style and so the size, hence
  // a full layout rebuild; other styles only need the base handling.
  if (Link().RealPaintStyle() == psStandard)
    Parent().RebuildLayout();
  else
    TzbBarItemControl::ImageChanged();
}

void TzbBarSubItemControl::ImageChanged() { Parent().RebuildLayout(); }

bool TzbBarButtonControl::HasImage() const {
  // An image counts when the link has a glyph or the item's image index lies within the manager's
  // image list.
  return !Link().RealGlyph().isNull() || Item().IsImageAssigned(Parent().Manager().ImageCount());
}

int TzbBarButtonControl::GetDropDownWidth() const {
  // Inside a sub-menu the menu's own arrow width is used, elsewhere the manager's.
  if (auto* menu = dynamic_cast<const TzbBarSubMenuControl*>(&Parent())) return menu->DropArrowWidth();
  return Parent().Manager().DropArrowWidth();
}

int TzbBarButtonControl::GetHeightInLine() const {
  const TzbBarWindow& w = Parent();
  const TzbBarManager& m = w.Manager();
  const auto* bw = dynamic_cast<const TCustomzbBarControl*>(&w);
  // Bar controls have a line height; other windows fall back to their item height.
  const int lineHeight = bw ? bw->LineHeight() : w.ItemHeight();
  int h;
  if (w.IsMenuWindow()) {
    h = lineHeight;
    m.PainterClass().AdjustMenuLineSize(h);
  } else {
    const TzbBarPaintStyle ps = EffectivePaintStyle();
    // With a caption on a rotated vertical bar the caption runs along the button's height, which is
    // the button width there; a button without caption keeps the button height.
    if (ps == psCaption || ps == psCaptionGlyph) {
      const bool rotated = w.IsVertical() && w.Bar() && w.Bar()->RotateWhenVertical;
      // On a rotated vertical bar the button width of the manager is used as height, since axes
      // are swapped there; the result is never below the line height.
      h = std::max(lineHeight, rotated ? m.ButtonWidth() : m.ButtonHeight());
    } else {
      h = m.ButtonHeight();
    }
  }
  const TzbBarButton* b = AsButton(Item());
  // A lowered frame adds its border on both sides.
  if (b && b->Lowered()) h += 2 * m.PainterClass().GetLoweredBorderSize();
  return h;
}

int TzbBarButtonControl::GetWidthInLine() const {
  const TzbBarWindow& w = Parent();
  const TzbBarManager& m = w.Manager();
  const auto* bw = dynamic_cast<const TCustomzbBarControl*>(&w);
  const int lineHeight = bw ? bw->LineHeight() : w.ItemHeight();
  int width;
  const std::string caption = StripAmpersands(GetCaption());
  if (w.IsMenuWindow()) {
    // Menu width: caption text plus twice the line height plus 6, e.g. text 60 and line height 20
    // give 106; a shortcut text of 40 then adds 40 + 20 - 6 = 54, giving 160.
    width = TextWidth(*this, caption) + 2 * lineHeight + 6;
    if (const TShortCut shortCut = ShownShortCut())
      width += const_cast<TzbBarWindow&>(w).Canvas().TextWidth(ShortCutToText(shortCut)) + lineHeight - 6;
    m.PainterClass().AdjustMenuItemWidth(*this, width);
  } else {
    const TzbBarPaintStyle ps = EffectivePaintStyle();
    const bool rotated = w.IsVertical() && w.Bar() && w.Bar()->RotateWhenVertical;
    // A caption-only button adds the font point size, half of which Paint uses as left indent;
    // caption with glyph adds the glyph column (button height when rotated) plus 4.
    if (ps == psCaption || ps == psCaptionGlyph)
      width = TextWidth(*this, caption) +
              (ps == psCaption ? w.FontPointSize() : (rotated ? m.ButtonHeight() : m.ButtonWidth()) + 4);
    else
      width = m.ButtonWidth();
  }
  const TzbBarButton* b = AsButton(Item());
  if (b && b->Lowered()) width += 2 * m.PainterClass().GetLoweredBorderSize();
  return width;
}

// The shortcut measured in GetWidthInLine and drawn in Paint.
TShortCut TzbBarButtonControl::ShownShortCut() const { return Item().ShortCut(); }

int TzbBarButtonControl::GetHeight() const {
  const TzbBarWindow& w = Parent();
  const TzbBarPaintStyle ps = EffectivePaintStyle();
  const bool caption = ps == psCaption || ps == psCaptionGlyph;
  // A rotated caption button on a vertical bar swaps the two in-line sizes; GetWidth does the same
  // the other way round.
  if (!w.IsMenuWindow() && w.IsVertical() && w.Bar() && w.Bar()->RotateWhenVertical && caption) return GetWidthInLine();
  return GetHeightInLine();
}

int TzbBarButtonControl::GetWidth() const {
  const TzbBarWindow& w = Parent();
  const TzbBarPaintStyle ps = EffectivePaintStyle();
  const bool caption = ps == psCaption || ps == psCaptionGlyph;
  int width = (!w.IsMenuWindow() && w.IsVertical() && w.Bar() && w.Bar()->RotateWhenVertical && caption) ? GetHeightInLine()
                                                                                                   : GetWidthInLine();
  const TzbBarButton* b = AsButton(Item());
  // The arrow part widens drop-down buttons on bars only; in menus it is not added.
  if (b && b->ButtonStyle() == bsDropDown && !w.IsMenuWindow()) width += GetDropDownWidth();
  return width;
}

bool TzbBarButtonControl::CanCloseMenus() const {
  // On bars a click always closes the menus; in menus only non-buttons and buttons with
  // CloseSubMenuOnClick do.
  if (!Parent().IsMenuWindow()) return true;
  const TzbBarButton* b = AsButton(Item());
  return !b || b->CloseSubMenuOnClick;
}

bool TzbBarButtonControl::MouseOnDropDownPart() const {
  const TzbBarButton* b = AsButton(Item());
  // Only a drop-down button that is enabled and has the left mouse button held can be pressed on
  // its arrow.
  if (!b || b->ButtonStyle() != bsDropDown || !Enabled()) return false;
  if (!(QApplication::mouseButtons() & Qt::LeftButton)) return false;
  const TCustomzbBarControl* w = BarWindowOf(*this);
  if (!w) return false;
  const TRect r = w->GetItemRect(this);
  const TPoint p = w->ScreenToClient(BarCursorPos());
  // The arrow part is the rightmost GetDropDownWidth() pixels of the item: a rectangle from 100 to
  // 140 with arrow width 12 tests 128 to 140.
  return PtInRect(Rect(r.Right - GetDropDownWidth(), r.Top, r.Right, r.Bottom), p);
}

void TzbBarButtonControl::BeforeClick(bool byMouse) {
  if (byMouse && MouseOnDropDownPart()) {
    // A press on the arrow opens the menu, or closes it when it is open (the closing menu tells
    // the bar window to take no click from the release, and a toolbar leaves its menu mode).
    if (fDroppedDown)
      ControlInactivate(true);
    else
      DropDown(true);
    return;
  }
  // Any other press only repaints, to show the pressed look.
  Parent().RepaintControl(*this);
}

void TzbBarButtonControl::DoClick() {
  // While the drop-down menu is open the click on the button body does nothing more.
  if (fDroppedDown) return;
  // A check button toggles its Down state in the item's click (once per click).
  ControlInactivate(false);
  if (Parent().IsMenuWindow()) PlayBarSound(1);
  TzbBarItemControl::DoClick();
}

void TzbBarButtonControl::ControlInactivate(bool force) {
  // Sets Active false and destroys an open drop-down menu's bar control; force makes no difference
  // for buttons.
  Active = false;
  if (fDroppedDown) {
    TzbBarButton* b = AsButton(Item());
    if (b && b->DropDownMenu() && b->DropDownMenu()->ItemLinks().BarControl())
      b->DropDownMenu()->ItemLinks().DestroyBarControl();
    fDroppedDown = false;
  }
}

bool TzbBarButtonControl::WantsKey(int key) const {
  const TzbBarButton* b = AsButton(Item());
  if (!b || b->ButtonStyle() != bsDropDown || !b->DropDownMenu()) return false;
  // Only drop-down buttons with a menu take keys: Right in menus, Up or Down on bars.
  if (Parent().IsMenuWindow()) return key == Qt::Key_Right;
  return key == Qt::Key_Up || key == Qt::Key_Down;
}

bool TzbBarButtonControl::KeyDown(int key) {
  if (key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down) return false;
  const TzbBarButton* b = AsButton(Item());
  if (!b || b->ButtonStyle() != bsDropDown || !b->DropDownMenu()) return false;
  // Opened as by keyboard (byMouse false).
  DropDown(false);
  return true;
}

bool TzbBarButtonControl::IsDrawnSelected() const {
  // The selection look is not shown while customizing, but Pressed always shows.
  return (IsSelected() && !Parent().Manager().IsCustomizing()) || Pressed;
}

void TzbBarButtonControl::DropDown(bool byMouse) {
  TzbBarButton* b = AsButton(Item());
  // Already open, disabled, a non-button, a disabled drop-down or no menu: nothing happens.
  if (fDroppedDown || !Enabled() || !b || !b->DropDownEnabled() || !b->DropDownMenu()) return;
  TCustomzbBarControl* w = BarWindowOf(*this);
  if (!w) return;
  // The flag is set before any handler runs, so a re-entrant DropDown returns at the check above.
  fDroppedDown = true;
  if (!Active) ControlActivate(byMouse);
  Active = true;
  w->RepaintControl(*this);
  // In menus and on vertical bars at the upper right corner (moved up by the menu overlap in
  // menus), on horizontal bars at the lower left corner.
  const TRect r = w->GetItemRect(this);
  const TPoint tl = w->ClientToScreen(r.TopLeft());
  const TzbBarItemControlPainter& p = w->Manager().PainterClass();
  // E.g. an item at screen (200, 50) 150 wide in a menu with overlap 3 opens at (350, 47); on a
  // horizontal bar 22 high at (10, 0) it opens at (10, 22).
  const TPoint at = (w->IsMenuWindow() || w->IsVertical())
                        ? Point(tl.X + r.Width(), tl.Y - (w->IsMenuWindow() ? p.GetSubMenuOverlap() : 0))
                        : Point(tl.X, tl.Y + r.Height());
  if (!b->DropDown(*this, at, byMouse)) {
    // The menu did not open; the flag is reset only if the control still exists.
    if (ControlAlive(w, this)) fDroppedDown = false;
    return;
  }
  if (ControlAlive(w, this) && w->Manager().PainterClass().RepaintsWhenDroppedDown()) w->RepaintControl(*this);
}

TzbBarSubMenuControl* TzbBarButtonControl::GetDroppedDownWindow() const {
  const TzbBarButton* b = AsButton(Item());
  // Null unless the button is dropped down and has a drop-down menu.
  if (!fDroppedDown || !b || !b->DropDownMenu()) return nullptr;
  return b->DropDownMenu()->GetMenuWindow();
}

void TzbBarButtonControl::CloseDropDown() {
  // Clears the open state without destroying any menu and repaints the button.
  fDroppedDown = false;
  Active = false;
  // The bar no longer counts as opened by a click: resting on its sub-items opens nothing.
  if (auto* bar = dynamic_cast<TzbBarControl*>(&Parent())) bar->SetOpenedByClick(false);
  Parent().RepaintControl(*this);
}

void TzbBarButtonControl::Paint(const TRect& rect, int view) {
  // A zero-width rectangle draws nothing.
  if (rect.Left == rect.Right) return;
  TzbBarWindow& w = Parent();
  TCanvas& dc = w.Canvas();
  const TzbBarItemControlPainter& p = w.Manager().PainterClass();
  const TzbBarButton* b = AsButton(Item());
  TRect r = rect;
  if (b && b->Lowered()) p.DrawLoweredFrame(*this, dc, r);
  const bool down = b && b->Down();
  const TzbBarPaintStyle ps = EffectivePaintStyle();
  // View 1 is the menu look: the button row, then the shortcut text in the area ending r.Height()
  // + 5 short of the right edge.
  if (view == 1) {
    p.DrawMenuButton(*this, dc, r, IsDrawnSelected(), down, ps == psStandard || ps == psCaptionGlyph);
    if (const TShortCut shortCut = ShownShortCut()) {
      // With the flat selection look, the shortcut text is drawn not selected unless the button
      // face colour is 0xFFFFFF.
      const bool notSelected = p.UsesFlatSelection() && ColorToRGB(clBtnFace) != 0xFFFFFF;
      p.DrawCaption(*this, dc, ShortCutToText(shortCut),
                    Rect(r.Left, r.Top, r.Right - r.Height() - 5, r.Bottom), 2, Enabled(), IsDrawnSelected(), false,
                    false, notSelected);
    }
    return;
  }
  const bool dropStyle = b && b->ButtonStyle() == bsDropDown;
  TRect br = r;
  // The button face leaves out the arrow part, which is drawn separately at the end.
  if (dropStyle) br.Right -= GetDropDownWidth();
  // Held down by the mouse, any button looks pressed (a check button too, until the release
  // toggles it) while its menu is not dropped down; during the click itself a check button shows
  // its Down state instead.
  const bool held = w.HoldsPressOn(*this);
  const bool pressedLook = (!fDroppedDown && held) || (Pressed && !(b && b->ButtonStyle() == bsChecked));
  TzbButtonState s;
  s.View = view;
  s.Selected = IsDrawnSelected();
  s.Pressed = pressedLook;
  // The flat looks also draw the button as down while its menu is open.
  s.Down = down || (p.UsesFlatSelection() && fDroppedDown);
  s.DropDown = dropStyle;
  s.DropDownOpen = fDroppedDown;
  // One face over the button and its arrow part while the menu is open, in the flat looks only.
  if (p.UsesFlatSelection() && GetDroppedDownWindow()) s.OpenRect = r;
  p.DrawButton(*this, br, s, ps == psCaption);
  if (ps == psCaption || ps == psCaptionGlyph) {
    TRect cr = br;
    const TzbBarManager& m = w.Manager();
    // View 2 draws the caption along the height, so the indent is taken from the top instead of
    // the left.
    const int indent = ps == psCaption ? w.FontPointSize() / 2 : (view == 2 ? m.ButtonHeight() : m.ButtonWidth());
    if (view == 2)
      cr.Top += indent;
    else
      cr.Left += indent;
    p.OffsetCaptionForDown(*this, pressedLook, down, cr);
    // The selected caption look is used in flat looks that highlight down captions, for pressed
    // buttons or down buttons under the selection.
    bool selLook = p.UsesFlatSelection() && p.HighlightsDownCaption() && (pressedLook || (down && IsDrawnSelected()));
    // With a button face of 0xFFFFFF in the flat looks, any pressed, down or selected button shows
    // the selected caption look unless its menu is open.
    if (ColorToRGB(clBtnFace) == 0xFFFFFF && p.UsesFlatSelection() && (pressedLook || down || IsDrawnSelected()) &&
        !fDroppedDown)
      selLook = true;
    p.DrawCaption(*this, dc, ToQString(GetCaption()), cr, 0, Enabled(), selLook, view == 2, false, !selLook);
  }
  if (dropStyle) {
    int arrowColor = 0;
    TBrush brush = w.CurrentBrush();
    GetDropDownColors(IsDrawnSelected(), fDroppedDown, arrowColor, brush);
    // OpenRect is cleared so the arrow part draws its own face rather than the joined one.
    s.OpenRect = TRect{};
    p.DrawDropDownPart(*this, dc, Rect(r.Right - GetDropDownWidth(), r.Top, r.Right, r.Bottom), s, b->DropDownEnabled(),
                       brush);
  }
}

// ---------------------------------------------------------------- sub-items

int TzbBarSubItemControl::SubMenuDelay = 400;

// The control the shared timer will open or close, or null when nothing is pending.
TzbBarItemControl* TzbBarSubItemControl::PendingControl() { return SubMenuTimer().Control; }

void TzbBarSubItemControl::CancelPending() {
  TSubMenuTimer& t = SubMenuTimer();
  if (t.Timer) t.Timer->stop();
  // The Open flag is left as is; it is set again by each new request.
  t.Control = nullptr;
  t.Window = nullptr;
}

TzbBarSubItemControl::~TzbBarSubItemControl() {
  // The shared timer must not keep a pointer to this control.
  if (SubMenuTimer().Control == this) CancelPending();
  TzbBarItemLinks* links = MenuLinks();
  TzbBarSubMenuControl* menu = GetSubMenuWindow();
  // Only a sub-menu this control owns is closed, and not during the manager's destruction.
  if (menu && links && !Parent().Manager().IsDestroying()) {
    if (TCustomzbBarControl* w = BarWindowOf(*this); w && w->ChildMenu == menu) w->ChildMenu = nullptr;
    menu->OwnerControl = nullptr;
    links->DestroyBarControl();
  }
}

// The links whose bar control is this sub-item's menu; null when the item has none.
TzbBarItemLinks* TzbBarSubItemControl::MenuLinks() const { return SubItemLinksOf(Item()); }

TzbBarSubMenuControl* TzbBarSubItemControl::CreateSubMenu() {
  TzbBarItemLinks* links = MenuLinks();
  if (!links) return nullptr;
  links->CreateBarControl();
  // Null when there are no links or the created bar control is not a sub-menu.
  return dynamic_cast<TzbBarSubMenuControl*>(links->BarControl());
}

TzbBarSubMenuControl* TzbBarSubItemControl::GetSubMenuWindow() const {
  TzbBarItemLinks* links = MenuLinks();
  auto* menu = links ? dynamic_cast<TzbBarSubMenuControl*>(links->BarControl()) : nullptr;
  // A menu opened for another control on the same links is not this control's menu.
  return menu && menu->OwnerControl == this ? menu : nullptr;
}

int TzbBarSubItemControl::GetWidth() const {
  const TzbBarItemControlPainter& p = Parent().Manager().PainterClass();
  const bool rotated =
      !Parent().IsMenuWindow() && Parent().IsVertical() && Parent().Bar() && Parent().Bar()->RotateWhenVertical;
  // Rotated sub-items on vertical bars swap the painter's width and height.
  return rotated ? p.GetSubItemHeight(*this) : p.GetSubItemWidth(*this);
}

int TzbBarSubItemControl::GetHeight() const {
  const TzbBarItemControlPainter& p = Parent().Manager().PainterClass();
  const bool rotated =
      !Parent().IsMenuWindow() && Parent().IsVertical() && Parent().Bar() && Parent().Bar()->RotateWhenVertical;
  return rotated ? p.GetSubItemWidth(*this) : p.GetSubItemHeight(*this);
}

void TzbBarSubItemControl::Paint(const TRect& r, int view) {
  if (IsRectEmpty(r)) return;
  // The open look needs both Active and a sub-menu owned by this control.
  Parent().Manager().PainterClass().DrawSubItem(*this, Parent().Canvas(), view, IsDrawnSelected(),
                                                Active && GetSubMenuWindow() != nullptr, r);
}

void TzbBarSubItemControl::ControlActivate(bool byMouse) {
  TzbBarItemLinks* links = MenuLinks();
  if (!links) return;
  // The menu of these links can be open for only one control: another owner is closed, a menu
  // without owner is destroyed, and if this control already owns it only a pending request is
  // cancelled.
  if (auto* open = dynamic_cast<TzbBarSubMenuControl*>(links->BarControl())) {
    if (open->OwnerControl != this) {
      if (open->OwnerControl)
        open->OwnerControl->ControlInactivate(true);
      else
        links->DestroyBarControl();
    } else {
      if (PendingControl() == this) CancelPending();
      return;
    }
  }
  TCustomzbBarControl* w = BarWindowOf(*this);
  // Closing the other owner may have freed this control or its window.
  if (!w || !ControlAlive(w, this)) return;
  // Active is set even when the checks below keep the menu closed.
  Active = true;
  TzbBarManager& m = Parent().Manager();
  // Disabled sub-items open only at design time.
  if ((!Enabled() && !m.Designing) || !CanOpen()) return;
  if (!Parent().IsMenuWindow()) {
    // On bars a menu opens only while customizing or when the window opens menus.
    if (!m.IsCustomizing() && !w->OpensMenus()) return;
  } else if (!byMouse && !m.IsCustomizing()) {
    if (TzbBarItemControl* pending = PendingControl(); pending && pending != this) {
      TCustomzbBarControl* pw = SubMenuTimer().Window;
      CancelPending();
      if (pw != w && ControlAlive(pw, pending)) pending->ControlInactivate(true);
      if (!ControlAlive(w, this)) return;
    }
    // The timer later calls ControlActivate(true), which opens at once.
    StartSubMenuTimer(*this, true);
    return;
  }
  OpenMenu();
}

void TzbBarSubItemControl::OpenMenu() {
  TCustomzbBarControl* w = BarWindowOf(*this);
  TzbBarItem& item = Item();
  TzbBarManager& m = Parent().Manager();
  // Opening now makes a pending request for this control void.
  if (PendingControl() == this) CancelPending();
  if (item.InheritsFrom(TCustomzbBarSubItem::kClassName)) {
    // DoPopup, and DirectClick after it, run handlers that may free the control or the item, hence
    // the checks after each.
    static_cast<TCustomzbBarSubItem&>(item).DoPopup();
    if (!ControlAlive(w, this)) return;
  }
  item.DirectClick();
  if (!ControlAlive(w, this) || !ItemAlive(&item)) return;
  // A window has at most one child menu; another one open is closed through its owner, or closed
  // directly when it has none.
  if (w->ChildMenu && w->ChildMenu->OwnerControl != this) {
    TzbBarSubMenuControl* other = w->ChildMenu;
    if (other->OwnerControl)
      other->OwnerControl->ControlInactivate(true);
    else
      other->Close();
    if (!ControlAlive(w, this)) return;
  }
  MenuOpening();
  if (!ControlAlive(w, this)) return;
  TzbBarSubMenuControl* menu = CreateSubMenu();
  if (!menu) return;
  menu->OwnerControl = this;
  menu->ParentBar = w;
  // The menu takes the font of the window it opens from.
  menu->UpdateFont();  // the font of the window it opens from
  // A menu opened with the keyboard is shown without animation.
  menu->AnimationAllowed = !KeyboardOpen();
  w->ChildMenu = menu;
  MenuCreated(*menu);
  if (item.InheritsFrom(TCustomzbBarSubItem::kClassName)) {
    // The sub-item's side strip: BarSize wide, painted by its OnPaintBar.
    auto* si = static_cast<TCustomzbBarSubItem*>(&item);
    menu->SideStrip = si->BarSize();
    menu->OnPaintSideStrip = [si](TCanvas& canvas, const TRect& r) {
      // The strip painter checks that the sub-item still exists before calling it.
      if (ItemAlive(si)) si->DoPaintBar(canvas, r);
    };
  }
  const TRect r = w->GetItemRect(this);
  const TPoint tl = w->ClientToScreen(r.TopLeft());
  const TRect screen = Bounds(tl.X, tl.Y, r.Width(), r.Height());
  // A flat-look window hands the menu the item's rectangle, so that the menu's frame joins it.
  if (IsFlatLook()) menu->OwnerRect = screen;
  // On bars the whole window is invalidated, since the opener's look changes.
  if (!w->IsMenuWindow()) w->Invalidate();
  if (w->IsMenuWindow()) {
    // From menus to the right, moved up by the overlap; from vertical bars to the right; from
    // horizontal bars below, with the item's height passed instead of its width.
    menu->ShowAt(Point(screen.Right, screen.Top - m.PainterClass().GetSubMenuOverlap()), r.Width(), 0);
  } else if (w->IsVertical()) {
    menu->ShowAt(Point(screen.Right, screen.Top), r.Width(), 0);
  } else {
    menu->ShowAt(Point(screen.Left, screen.Bottom), 0, r.Height());
  }
  if (ControlAlive(w, this) && m.PainterClass().RepaintsWhenDroppedDown()) Parent().RepaintControl(*this);
}

void TzbBarSubItemControl::ControlInactivate(bool force) {
  TCustomzbBarControl* w = BarWindowOf(*this);
  TzbBarManager& m = Parent().Manager();
  TzbBarSubMenuControl* menu = GetSubMenuWindow();
  // Leaving an open sub-menu in a menu closes it only after the delay, unless forced, another
  // request is pending, the window is closing or customizing is on.
  if (Parent().IsMenuWindow() && !force && menu && !PendingControl() && !(w && w->IsClosing()) && !m.IsCustomizing()) {
    StartSubMenuTimer(*this, false);
    return;
  }
  Active = false;
  if (PendingControl() == this) CancelPending();
  if (menu) {
    // The window and menu links are cut before the menu's bar control is destroyed.
    if (w && w->ChildMenu == menu) w->ChildMenu = nullptr;
    menu->OwnerControl = nullptr;
    if (TzbBarItemLinks* links = MenuLinks()) links->DestroyBarControl();
    // Destroying the menu can free this control.
    if (!ControlAlive(w, this)) return;
    // While customizing, the selection that was in the menu goes back to this entry: the closed
    // sub-item is the one being customized again.
    if (m.Customizing() && m.SelectedItem() != this &&
        Link().Collection().OwnerKind() != TzbBarItemLinks::okLibraryPopup) {
      m.SetSelectedItem(this);
      if (!ControlAlive(w, this)) return;
    }
  }
  // Menu entries are not repainted here, only controls on bars.
  if (!Parent().IsMenuWindow()) Parent().RepaintControl(*this);
  // DoCloseUp runs only when a menu was actually closed.
  if (menu && Item().InheritsFrom(TCustomzbBarSubItem::kClassName))
    static_cast<TCustomzbBarSubItem&>(Item()).DoCloseUp();
}

void TzbBarSubItemControl::BeforeClick(bool byMouse) {
  TCustomzbBarControl* w = BarWindowOf(*this);
  TzbBarManager& m = Parent().Manager();
  // A click on a sub-item whose menu is open closes it only while customizing or in the standard
  // style.
  if (GetSubMenuWindow()) {
    if (m.IsCustomizing() || m.GetRealStyle() == bmsStandard) ControlInactivate(true);
    return;
  }
  // The flag is true only during this ControlActivate call.
  KeyboardOpen() = !byMouse;
  ControlActivate(true);
  KeyboardOpen() = false;
  if (!byMouse && ControlAlive(w, this)) {
    if (TzbBarSubMenuControl* menu = GetSubMenuWindow()) {
      // Opened with the keyboard, the menu selects its first selectable entry.
      if (TzbBarItemLink* first = menu->ItemLinks().FirstSelectable(); first && first->Control())
        menu->SelectItem(first->Control());
    }
  }
}

bool TzbBarSubItemControl::WantsDoubleClick() const {
  // No double click at design time.
  return !Parent().Manager().Designing && TzbBarItemControl::WantsDoubleClick();
}

bool TzbBarSubItemControl::WantsKey(int key) const { return key == Qt::Key_Right && Parent().IsMenuWindow(); }

bool TzbBarSubItemControl::KeyDown(int key) {
  // Right in a menu opens the sub-menu like a keyboard click.
  if (!WantsKey(key)) return false;
  Click(false);
  return true;
}

// Containers are never selectable inside menus.
bool TzbBarContainerItemControl::CanSelect() const { return !Parent().IsMenuWindow() && TzbBarSubItemControl::CanSelect(); }

// While customizing a container shows no sub-menu.
bool TzbBarContainerItemControl::HasSubMenu() const { return !Parent().Manager().IsCustomizing(); }

std::string TzbBarContainerItemControl::GetCaption() const {
  const std::string caption = TzbBarSubItemControl::GetCaption();
  const auto* container = dynamic_cast<const TCustomzbBarContainerItem*>(&Item());
  // In menus a container with a fixed group start shows its caption in brackets: "Files" becomes
  // "(Files)".
  if (Parent().IsMenuWindow() && container && container->HasFixedBeginGroup()) return "(" + caption + ")";
  return caption;
}

TzbBarItemLinks* TzbBarContainerItemControl::MenuLinks() const {
  // While customizing the container opens no menu.
  if (Parent().Manager().IsCustomizing()) return nullptr;
  return TzbBarSubItemControl::MenuLinks();
}

void TzbBarContainerItemControl::MenuOpening() {
  // Opened from a bar: the container's entries go into its own links for the menu's lifetime (the
  // list items ask their OnGetData first); the menu window takes them out again when it closes.
  auto* container = dynamic_cast<TCustomzbBarContainerItem*>(&Item());
  // Only containers opened from a bar fill their links; inside menus nothing is added.
  if (!container || Parent().IsMenuWindow()) return;
  container->AddListedItemLinks(container->ItemLinks(), 0, &Link(), true);
}

void TzbBarContainerItemControl::MenuCreated(TzbBarSubMenuControl& menu) {
  auto* container = dynamic_cast<TCustomzbBarContainerItem*>(&Item());
  if (!container || Parent().IsMenuWindow()) return;
  // Captures the container pointer, so the callback checks with ItemAlive before using it.
  menu.OnCloseUp = [container] {
    if (!ItemAlive(container)) return;
    container->DeleteListedItemLinks(container->ItemLinks(), 0);
    container->NeedsClear = true;
  };
}

void TzbBarContainerItemControl::Paint(const TRect& r, int view) {
  // View 1 draws a plain button row, never selected or down, with room for an image.
  if (view == 1) {
    if (IsRectEmpty(r)) return;
    Parent().Manager().PainterClass().DrawMenuButton(*this, Parent().Canvas(), r, false, false, true);
    return;
  }
  TzbBarSubItemControl::Paint(r, view);
}

}  // namespace zyn
