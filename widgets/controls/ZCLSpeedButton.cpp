/*
 * Runs speed-style buttons whose look follows a state value (up, hot, down, pushed, dropped,
 * disabled) that mouse handlers, enabling changes and setters move through SetState. Buttons with
 * the same non-zero group index under one parent latch like radio buttons through FPressed and
 * ReleaseGroupMates, sharing AllowAllUp. A drop-down menu, repeated clicks and hover checks run
 * through timers, with QPointer guards against deletion inside handlers, and the caption's '&'
 * character is registered as an Alt shortcut. TZCLCustomSpeedButton adds the visual-style theme
 * handle, opened lazily on paint and closed on style changes, and paints the frame, split arrow
 * and glyph content.
 */
#include "widgets/controls/ZCLSpeedButton.h"

#include "widgets/controls/ZCLGlyph.h"
#include "widgets/controls/ZCLGlyphTextLayout.h"
#include "platform/ThemeEngine.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QToolTip>

namespace zyn {

// Any change of glyph, layout or caption effects only schedules a repaint.
TZCLBaseGraphicButton::TZCLBaseGraphicButton(QWidget* parent)
    : TZCLBaseControl(parent),
      fGlyph(std::make_unique<TZCLGlyph>()),
      fButtonLayout(std::make_unique<TZCLButtonLayout>()),
      fFontFX(std::make_unique<TZCLFxCaption>()) {
  resize(25, 25);
  fGlyph->OnChange = [this] { update(); };
  fButtonLayout->OnChange = [this](QObject*) { update(); };
  fFontFX->OnChange = [this](QObject*) { update(); };
}

TZCLBaseGraphicButton::~TZCLBaseGraphicButton() = default;

// Only while the application is inactive: the button counts as inside an MDI form when an ancestor
// is an MDI subwindow or area, or its top window contains an MDI area.
bool TZCLBaseGraphicButton::InInactiveMdiForm() const {
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) return false;
  for (const QWidget* w = this; w; w = w->parentWidget())
    if (qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QMdiArea*>(w)) return true;
  return window() && window()->findChild<QMdiArea*>() != nullptr;
}

void TZCLBaseGraphicButton::SetState(int state, bool force) {
  // An MDI form of an inactive application keeps its buttons' looks; only the pointer's check after
  // a click may take a hot button up.
  if (InInactiveMdiForm()) {
    if (!(fReevaluating && state == bstHot)) return;
    state = bstUp;
  }
  if (state == FState && !force) return;
  const int old = FState;
  bool repaint = true;
  const bool upHot = (old == bstUp && state == bstHot) || (old == bstHot && state == bstUp);
  const bool hotDown = (old == bstHot && state == bstDown) || (old == bstDown && state == bstHot);
  const int images = fGlyph->NumGlyphs();
  // An up/hot change is not repainted for a non-flat face with fewer than three glyph images, no
  // glyph style 1 and no hot colour change; a hot/down change with fewer than three images is not
  // repainted either.
  if (upHot && !FlatFace() && images < 3 && fGlyph->Style() != 1 && !(FEnterColorChange && FHotTrack))
    repaint = false;
  if (hotDown && images < 3) repaint = false;
  // FOldState keeps the state before the change, except that entering hot from anything other than
  // down records up; mousePressEvent uses a recorded down to press a group button back down.
  FOldState = (state == bstHot && old != bstDown) ? bstUp : old;
  FState = state;
  if (repaint && isVisible()) update();
  if (!FHotTrack) return;
  // Hot tracking keeps a hover timer only while hot: leaving hot destroys it, and entering hot
  // unpressed creates one with interval 100 that runs HoverTick.
  if (old == bstHot && state != bstHot) {
    fHoverTimer.reset();
  } else if (state == bstHot && old != bstHot && !FPressed) {
    fHoverTimer = std::make_unique<TZCLTimer>(100, [this](QObject*) { HoverTick(); }, true, FUseGlobalTimer);
  }
}

void TZCLBaseGraphicButton::HoverTick() {
  // The timer catches a pointer that left without a leave event; while the pointer is still inside
  // nothing happens.
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  if (isEnabled() && !FPressed && FState == bstHot) SetState(bstUp);  // stops this timer
}

void TZCLBaseGraphicButton::SetMultiLine(bool value) {
  if (value == FMultiLine) return;
  FMultiLine = value;
  update();
}

void TZCLBaseGraphicButton::ReleaseGroupMates() {
  // Only siblings under the same parent with the same non-zero group index count as mates; each
  // one still pressed is released, takes this button's AllowAllUp, and gets a forced state of
  // disabled, hot (hot tracking and under the pointer) or up.
  if (!parentWidget() || FGroupIndex == 0) return;
  for (QObject* child : parentWidget()->children()) {
    auto* other = qobject_cast<TZCLBaseGraphicButton*>(child);
    if (!other || other == this || other->FGroupIndex != FGroupIndex || !other->FPressed) continue;
    other->FPressed = false;
    other->FAllowAllUp = FAllowAllUp;
    const bool over = other->FHotTrack && other->underMouse();
    other->SetState(!other->isEnabled() ? bstDisabled : over ? bstHot : bstUp, true);
  }
}

void TZCLBaseGraphicButton::SetPressed(bool value) {
  // Buttons outside a group can never latch. Releasing is refused without AllowAllUp, so such a
  // group keeps one button down; pressing releases the others first, then forces the new state.
  if (FGroupIndex == 0) value = false;
  if (value == FPressed) return;
  if (!value && !FAllowAllUp) return;
  FPressed = value;
  if (value) ReleaseGroupMates();
  SetState(!isEnabled() ? (value ? bstDisabledDown : bstDisabled) : value ? bstDown : bstUp, true);
}

void TZCLBaseGraphicButton::SetGroupIndex(int value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  // A pressed button joining a group releases that group's other pressed buttons.
  if (FPressed) ReleaseGroupMates();
}

void TZCLBaseGraphicButton::SetAllowAllUp(bool value) {
  if (value == FAllowAllUp) return;
  FAllowAllUp = value;
  // The value is copied to every button of the group, so all mates agree.
  if (!parentWidget() || FGroupIndex == 0) return;
  for (QObject* child : parentWidget()->children()) {
    auto* other = qobject_cast<TZCLBaseGraphicButton*>(child);
    if (other && other->FGroupIndex == FGroupIndex) other->FAllowAllUp = value;
  }
}

void TZCLBaseGraphicButton::SetDropDownCombo(bool value) {
  if (value == FDropDownCombo) return;
  FDropDownCombo = value;
  // Outside loading, the width follows the arrow part; e.g. a 23-wide button with a 12-wide part
  // becomes 35 wide, and 23 again when switched off.
  if (!IsLoading()) resize(width() + (value ? FDropDownComboWidth : -FDropDownComboWidth), height());
  update();
}

void TZCLBaseGraphicButton::SetDropDownComboWidth(int value) {
  if (value == FDropDownComboWidth) return;
  // The resize uses the old part width before it is replaced: going from 12 to 16 widens the
  // button by 4.
  if (FDropDownCombo && !IsLoading()) resize(width() + value - FDropDownComboWidth, height());
  FDropDownComboWidth = value;
  update();
}

QMenu* TZCLBaseGraphicButton::DropDownMenu() const { return FDropDownMenu.data(); }

void TZCLBaseGraphicButton::SetDropDownMenu(QMenu* menu) {
  FDropDownMenu = menu;
  update();
}

void TZCLBaseGraphicButton::SetUseCaption(bool value) {
  if (value == FUseCaption) return;
  FUseCaption = value;
  update();
}

QImage TZCLBaseGraphicButton::Glyph() const { return fGlyph->Bitmap(); }

int TZCLBaseGraphicButton::NumGlyphs() const { return fGlyph->NumGlyphs(); }

void TZCLBaseGraphicButton::SetGlyph(const QImage& glyph) { fGlyph->SetBitmap(glyph); }

void TZCLBaseGraphicButton::SetNumGlyphs(int value) { fGlyph->SetNumGlyphs(value); }

bool TZCLBaseGraphicButton::IsInside(const QPointF& p) const { return rect().contains(p.toPoint()); }

void TZCLBaseGraphicButton::Click() {
  if (OnClick) OnClick(this);
}

void TZCLBaseGraphicButton::RepeatTick() {
  // Repeats only while the button stays pushed; the first tick comes after FRepeatingDelay, then
  // the interval switches to FRepeatingInterval.
  if (FState != bstPushed) return;
  if (fRepeatTimer) fRepeatTimer->SetInterval(FRepeatingInterval);
  Click();
}

// Returns the upper-cased character after the first single '&'; "&&" is a literal ampersand and is
// skipped, and a trailing '&' yields none. E.g. "Sa&ve" gives 'V', "A&&B" gives a null character.
QChar TZCLBaseGraphicButton::AcceleratorOf(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return QChar();
}

bool TZCLBaseGraphicButton::DialogChar(QChar key) {
  const QChar accelerator = AcceleratorOf(Caption());
  // Matching ignores case; a hidden or disabled button, or one whose parent is hidden or disabled,
  // does not react.
  if (accelerator.isNull() || key.toUpper() != accelerator) return false;
  QWidget* parent = parentWidget();
  if (!isEnabled() || !isVisible() || (parent && (!parent->isEnabled() || !parent->isVisible()))) return false;
  // With a menu the key toggles it open or closed, a group button toggles its latch and clicks
  // only when latched, and any other button just clicks.
  if (FDropDownMenu) {
    if (FState == bstDropped)
      SetState(bstHot);
    else
      DropDown();
  } else if (FGroupIndex != 0) {
    SetPressed(!FPressed);
    if (FPressed) Click();
  } else {
    Click();
  }
  return true;
}

void TZCLBaseGraphicButton::Change() {
  TZCLBaseControl::Change();
  const QChar key = AcceleratorOf(Caption());
  // The Alt shortcut is grabbed again only when the accelerator changed, releasing the old one
  // first; an id of 0 means none is held.
  if (key == FShortcutKey) return;
  if (FShortcutId != 0) releaseShortcut(FShortcutId);
  FShortcutId = 0;
  FShortcutKey = key;
  if (!key.isNull())
    FShortcutId = grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.unicode()))));
}

bool TZCLBaseGraphicButton::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == FShortcutId &&
      FShortcutId != 0) {
    DialogChar(FShortcutKey);
    return true;
  }
  return TZCLBaseControl::event(e);
}

void TZCLBaseGraphicButton::DropDown() {
  if (FState == bstDropped) return;
  // The state is dropped while the handler runs and while the menu executes, then returns to hot.
  SetState(bstDropped);
  // The handler or a menu action may delete the button (or the page holding it).
  const QPointer<TZCLBaseGraphicButton> self(this);
  if (const TZCLNotifyEvent onDropDown = OnDropDown) onDropDown(this);
  if (!self) return;
  if (FDropDownMenu) {
    // The menu opens to the right, FDropDownIndent down from the top, when FDropDownRight is set;
    // otherwise below, FDropDownIndent in from the left.
    const QPoint at =
        FDropDownRight ? mapToGlobal(QPoint(width(), FDropDownIndent)) : mapToGlobal(QPoint(FDropDownIndent, height()));
    FDropDownMenu->exec(at);
    if (!self) return;
  }
  SetState(bstHot);
}

void TZCLBaseGraphicButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  // With a menu, a press while dropped only resets to hot; on a non-split button, or on the split
  // button's arrow part, it opens the menu instead of pressing.
  if (FDropDownMenu) {
    if (FState == bstDropped) {
      SetState(bstHot);
      return;
    }
    if (!IsSplit() || event->position().x() >= width() - FDropDownComboWidth) {
      DropDown();
      return;
    }
  }
  FMouseDown = true;
  int next = FState;
  // A group button that went from down to hot is pressed back to down; an unlatched button becomes
  // pushed; a latched one keeps its state.
  if (FOldState == bstDown && FState == bstHot && FGroupIndex != 0)
    next = bstDown;
  else if (!FPressed)
    next = bstPushed;
  SetState(next);
  // In repeat mode the click happens on press, and the release does not click again.
  if (FRepeatedClick) {
    // The click handler may delete the button: no timer is started for a deleted one.
    const QPointer<TZCLBaseGraphicButton> self(this);
    Click();
    if (!self) return;
    fRepeatTimer =
        std::make_unique<TZCLTimer>(FRepeatingDelay, [this](QObject*) { RepeatTick(); }, true, FUseGlobalTimer);
  }
}

void TZCLBaseGraphicButton::mouseMoveEvent(QMouseEvent* event) {
  if (FState == bstDropped || !isEnabled()) return;
  const bool inside = IsInside(event->position());
  // While the left button is held the state follows the pointer in and out; a latched button stays
  // down either way.
  if (FMouseDown) {
    if (inside)
      SetState(FPressed ? bstDown : bstPushed);
    else
      SetState(FPressed ? bstDown : bstUp);
  } else if (FHotTrack && inside && !(FPressed && FGroupIndex != 0)) {
    SetState(bstHot);
  }
}

void TZCLBaseGraphicButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || FState == bstDropped || !FMouseDown) return;
  FMouseDown = false;
  fRepeatTimer.reset();
  const bool inside = IsInside(event->position());
  // Inside a group, a latched button is released only with AllowAllUp, else forced down again; an
  // unlatched one latches.
  if (FGroupIndex != 0 && inside) {
    if (FPressed) {
      if (FAllowAllUp)
        SetPressed(false);
      else
        SetState(bstDown, true);
    } else {
      SetPressed(true);
    }
  } else if (FGroupIndex == 0) {
    SetState(inside && FHotTrack ? bstHot : bstUp);
  } else {
    SetState(FPressed ? bstDown : bstUp);
  }
  // The pointer is evaluated again: the click may have moved, hidden or deleted the button.
  const QPointer<TZCLBaseGraphicButton> self(this);
  // A click needs the release inside the button and no repeat mode.
  if (inside && !FRepeatedClick) Click();
  if (!self || !isEnabled()) return;
  const bool over = rect().contains(mapFromGlobal(QCursor::pos())) && underMouse();
  // fReevaluating lets the following SetState call through in an inactive MDI form, where only a
  // request for hot passes and is turned into up.
  fReevaluating = true;
  if (FPressed)
    SetState(bstDown);
  else
    SetState(over && FHotTrack ? bstHot : bstUp);
  fReevaluating = false;
}

void TZCLBaseGraphicButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A latched button with a double-click handler reports it; otherwise the second click is handled
  // as a new press.
  if (FPressed && OnDblClick)
    OnDblClick(this);
  else
    mousePressEvent(event);
}

void TZCLBaseGraphicButton::changeEvent(QEvent* event) {
  TZCLBaseControl::changeEvent(event);
  // The state is forced so the disabled look follows the enabled flag, keeping a latched button
  // down.
  if (event->type() == QEvent::EnabledChange)
    SetState(isEnabled() ? (FPressed ? bstDown : bstUp) : (FPressed ? bstDisabledDown : bstDisabled), true);
}

void TZCLBaseGraphicButton::MouseEntered() {
  TZCLBaseControl::MouseEntered();
  // Entering turns hot only with hot tracking, enabled, no mouse button held, not latched in a
  // group and no menu open.
  if (FHotTrack && isEnabled() && !FMouseDown && !(FPressed && FGroupIndex != 0) && FState != bstDropped)
    SetState(bstHot);
}

void TZCLBaseGraphicButton::MouseLeft() {
  // Only an enabled, unlatched hot button goes back up; FHideHint also hides a shown tooltip.
  if (FState == bstHot && isEnabled() && !FPressed) SetState(bstUp);
  if (FHideHint) QToolTip::hideText();
  TZCLBaseControl::MouseLeft();
}

TZCLCustomSpeedButton::TZCLCustomSpeedButton(QWidget* parent) : TZCLBaseGraphicButton(parent) {
  // Hot tracking and the visual-style flag are on by default, at a size of 23x22.
  FHotTrack = true;
  SetCtlXP(true);
  resize(23, 22);
}

TZCLCustomSpeedButton::~TZCLCustomSpeedButton() { CloseTheme(); }

bool TZCLCustomSpeedButton::UsesVisualStyles() const {
  // Visual styles need the button's CtlXP flag, the application setting and an active theme
  // engine.
  const TThemeEngine* engine = GetThemeEngine();
  return CtlXP() && ZCLApplication().UseVisualStyles() && engine && engine->IsThemeActive();
}

QString TZCLCustomSpeedButton::ThemeClassOf(TZCLUserButtonStyle style) {
  // Classic button styles use the button theme class, the combo style the combo box class, and
  // every other style the toolbar class.
  switch (style) {
    case ubsWin31:
    case ubsWin40:
    case ubsDelphi:
    case ubsIntegrated:
    case ubsWin40Ext:
      return QStringLiteral("BUTTON");
    case ubsCombo:
      return QStringLiteral("COMBOBOX");
    default:
      return QStringLiteral("TOOLBAR");
  }
}

void TZCLCustomSpeedButton::OpenTheme() {
  // Opened lazily and only once: an open handle is kept until CloseTheme.
  if (FTheme || !UsesVisualStyles()) return;
  FTheme = GetThemeEngine()->OpenThemeData(ThemeClassOf(FButtonStyle));
}

void TZCLCustomSpeedButton::CloseTheme() {
  TThemeEngine* engine = GetThemeEngine();
  if (FTheme && engine) engine->CloseThemeData(FTheme);
  // The handle is zeroed even without an engine, so OpenTheme will try again.
  FTheme = 0;
}

void TZCLCustomSpeedButton::changeEvent(QEvent* event) {
  // A switched visual style: the theme data is opened again when the button paints next.
  if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange) {
    CloseTheme();
    update();
  }
  TZCLBaseGraphicButton::changeEvent(event);
}

void TZCLCustomSpeedButton::VisualStyleChanged() {
  CloseTheme();
  update();
}

bool TZCLCustomSpeedButton::FlatFace() const { return IsFlatStyle(FButtonStyle) || UsesVisualStyles(); }

void TZCLCustomSpeedButton::SetButtonStyle(TZCLUserButtonStyle value) {
  if (value == FButtonStyle) return;
  // The theme class depends on the style, so the handle is closed and reopened for the new one.
  CloseTheme();
  FButtonStyle = value;
  OpenTheme();
  // The flat-style manner: a grey normal image that takes its colours when hot.
  fGlyph->SetStyle(value == ubsFlatUnColored || value == ubsNavigator || value == ubsExplorer ? 1 : 0);
  update();
}

void TZCLCustomSpeedButton::ReadStyle(const QString& name) {
  TZCLUserButtonStyle style = FButtonStyle;
  bool themed = false;
  // An unknown name leaves the style unchanged; a themed style also switches CtlXP on.
  if (!ReadButtonStyle(name, style, themed)) return;
  SetButtonStyle(style);
  if (themed) SetCtlXP(true);
}

void TZCLCustomSpeedButton::SetGlyphKind(TZCLGlyphKind value) {
  if (value == FGlyphKind) return;
  FGlyphKind = value;
  if (!IsLoading()) {
    // Clearing the bitmap makes Paint load the stock glyph of the new kind on its next call; while
    // loading nothing changes.
    fGlyph->SetBitmap(QImage());
    if (FGlyphKind == gkCustom) ImageChanged();  // back to the image list's picture
    update();
  }
}

void TZCLCustomSpeedButton::ImageChanged() {
  // Only custom glyphs take the image list's linked image, as a single glyph; Change runs in any
  // case.
  if (FGlyphKind == gkCustom && ImageList()) {
    fGlyph->SetBitmap(LinkedImage());
    fGlyph->SetNumGlyphs(1);
  }
  Change();
}

void TZCLCustomSpeedButton::PaintContent(TCanvas& canvas, const TRect& r, int state) {
  const bool enabled = state != bstDisabled && state != bstDisabledDown;
  const QString caption = FUseCaption ? Caption() : QString();
  canvas.Font.Font = font();
  TColor color = FontColor();
  // The enter colour replaces the font colour while hot, down or pushed, if enabled and hot
  // tracking.
  if (enabled && FEnterColorChange && FHotTrack && (state == bstHot || state == bstDown || state == bstPushed))
    color = FEnterColor;
  canvas.Font.Color = color;
  canvas.Brush.Style = bsClear;
  // Glyph, caption and arrow placed by the button layout; the caption drawn with FontFX, a
  // disabled one sunken.
  unsigned flags = enabled ? unsigned(gtfEnabled) : unsigned(gtfDisabledSunken);
  fGlyph->Draw(canvas, caption, 0, flags, *fButtonLayout, state, r, fFontFX.get(), FMultiLine);
}

bool TZCLCustomSpeedButton::FaceTransparent() const {
  return FButtonStyle == ubsExplorer || FButtonStyle == ubsExplorerColored || FButtonStyle == ubsOfficeTransp ||
         UsesVisualStyles();
}

void TZCLCustomSpeedButton::Paint(TCanvas& canvas) {
  if (IsLoading() || !isVisible()) return;
  if (FGlyphKind != gkCustom && fGlyph->Bitmap().isNull()) {
    auto change = std::move(fGlyph->OnChange);  // made while painting: no repaint asked for
    fGlyph->SetBitmap(StockGlyph(FGlyphKind));
    fGlyph->SetNumGlyphs(1);
    fGlyph->OnChange = std::move(change);
  }
  const TRect whole = Rect(0, 0, width(), height());
  PaintBackground(canvas, whole, Color());
  // A handle left from active visual styles is closed before OpenTheme, which reopens one only
  // when styles are in use.
  if (!UsesVisualStyles()) CloseTheme();
  OpenTheme();
  const bool themed = FTheme != 0;
  const bool latchedHot =
      FButtonStyle == ubsOffice || FButtonStyle == ubsOfficeTransp || themed;  // a latched button may look hot
  // Office styles and themed buttons also look hot while latched and under the pointer.
  const bool hot = FState == bstHot || (FPressed && underMouse() && latchedHot);
  const unsigned flags = (hot ? 0x45u : 0x05u) | (themed ? unsigned(bfVisualStyles) : 0u);
  int state = FState;
  TRect main = whole;
  // The split button draws its main part and its arrow part separately; the main part is not drawn
  // dropped while the menu is open, nor the arrow part pushed while the main part is. E.g. 35 wide
  // with a 12-wide part: the main part spans 0 to 23 and the 5-wide arrow starts at 23 + (12 - 5)
  // / 2 = 26.
  if (IsSplit()) {
    main.Right -= FDropDownComboWidth;
    int mainState = state == bstDropped ? (HasHotLook(FButtonStyle) ? bstHot : bstUp) : state;
    DrawButtonFrame(canvas, hot, FTheme, Color(), flags | bfSplitMain, mainState, FButtonStyle, main);
    TRect part = Rect(whole.Right - FDropDownComboWidth, 0, whole.Right, whole.Bottom);
    int partState = state == bstPushed ? (HasHotLook(FButtonStyle) ? bstHot : bstUp) : state;
    DrawButtonFrame(canvas, hot, FTheme, Color(), flags | bfSplitMain | bfSplitPart, partState, FButtonStyle, part);
    if (FButtonStyle != ubsCombo && !(themed && IsFlatStyle(FButtonStyle)))
      DrawSmallArrow(canvas, part.Left + (part.Width() - 5) / 2, part.Top + (part.Height() - 3) / 2, 3, clBtnText, true,
                     isEnabled());
  } else {
    DrawButtonFrame(canvas, hot, FTheme, Color(), flags, state, FButtonStyle, main);
  }
  // The combo style draws only its frame and, when not themed, a centred arrow; it has no glyph or
  // caption.
  if (FButtonStyle == ubsCombo) {
    if (!themed)
      DrawSmallArrow(canvas, main.Left + (main.Width() - 7) / 2, main.Top + (main.Height() - 4) / 2, 4, clBtnText,
                     true, isEnabled());
    return;
  }
  // The content lies inside the style's frame, one pixel further right and down while pressed.
  TRect content = Rect(0, 0, IsSplit() ? whole.Right - FDropDownComboWidth : whole.Right, whole.Bottom);
  const int inset = ContentInset(FButtonStyle);
  InflateRect(content, -inset, -inset);
  if (state == bstDown || state == bstPushed || (state == bstDropped && !IsSplit())) OffsetRect(content, 1, 1);
  PaintContent(canvas, content, state);
}

}  // namespace zyn
