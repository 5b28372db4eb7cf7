#include "widgets/bars/BarControl.h"

#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarShadow.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/SideBarImageList.h"

#include <QApplication>
#include <QStatusTipEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string_view>
#include <vector>

namespace zyn {

namespace {

std::vector<TCustomzbBarControl*>& LiveList() {
  static std::vector<TCustomzbBarControl*> list;
  return list;
}

// A new bar window joins the live list that IsBarControlAlive asks.
void AddBarControl(TCustomzbBarControl* window) { LiveList().push_back(window); }

TCustomzbBarControl*& ChainHead() {
  static TCustomzbBarControl* head = nullptr;
  return head;
}

TCustomzbBarControl*& SelectingRef() {
  static TCustomzbBarControl* window = nullptr;
  return window;
}

TzbMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

TPoint& LastCursor() {
  static TPoint p{-1, -1};
  return p;
}

// An edit control whose text is being edited (its edit window shown and focused).
bool IsBeingEdited(const TzbBarItemControl* control) {
  const auto* edit = dynamic_cast<const TzbBarEditControl*>(control);
  return edit && edit->Focused();
}

// The edit window of an edit control being edited, shown on its text area; nil otherwise.
QWidget* ShownEditWindow(TzbBarItemControl* control) {
  auto* edit = dynamic_cast<TzbBarEditControl*>(control);
  if (!edit || !edit->Focused() || !edit->Editor() || !edit->Editor()->isVisible()) return nullptr;
  return edit->Editor();
}

// Sends a mouse event of the bar window to the edit window at the mapped position.
void SendToEditWindow(QWidget* editor, const TPoint& p, const TRect& editRect, QEvent::Type type,
                      Qt::MouseButtons buttons) {
  const QPoint at(p.X - editRect.Left, p.Y - editRect.Top);
  QMouseEvent e(type, QPointF(at), QPointF(editor->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(editor, &e);
}

// A press or double click on an edit control being edited, outside its text area but on the
// control (its caption or margin), belongs to the edit window, which ignores it unless it holds
// the mouse (a selection dragged out of the text): the press neither moves the caret nor takes
// the whole text's selection away. Answers whether the press was the edit window's. A combo's open
// list keeps the press for itself, and a press on a combo's button is the button's (the second
// press of a double click there opens the list the first one closed).
bool PassToEditWindow(TzbBarItemControl* control, const TPoint& p, QEvent::Type type) {
  QWidget* editor = ShownEditWindow(control);
  if (!editor) return false;
  if (const auto* combo = dynamic_cast<const TCustomzbBarComboControl*>(control);
      combo && (combo->DroppedDown() || PtInRect(combo->ButtonRect, p)))
    return false;
  const TRect r = static_cast<TzbBarEditControl*>(control)->GetEditRect();
  if (r.Right <= r.Left || r.Bottom <= r.Top || PtInRect(r, p)) return false;
  if (QWidget::mouseGrabber() == editor) SendToEditWindow(editor, p, r, type, Qt::LeftButton);
  return true;
}

// The release of a click on an edit control goes to its edit window before the click runs: the
// press that started the editing came to the bar window, and the edit window ends its own mouse
// handling with the release (on X11 the selected text becomes the primary selection).
void ReleaseInEditWindow(TzbBarItemControl* control, const TPoint& p) {
  if (QWidget* editor = ShownEditWindow(control))
    SendToEditWindow(editor, p, static_cast<TzbBarEditControl*>(control)->GetEditRect(),
                     QEvent::MouseButtonRelease, Qt::NoButton);
}

}  // namespace

TPoint BarCursorPos() { return LastCursor(); }

unsigned ShiftOf(Qt::KeyboardModifiers m) {
  unsigned s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}
void SetBarCursorPos(const TPoint& p) { LastCursor() = p; }

// ---------------------------------------------------------------- the widget

class TzbBarWidget : public QWidget {
 public:
  TzbBarWidget(TCustomzbBarControl& owner, QWidget* parent) : QWidget(parent), fOwner(&owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  ~TzbBarWidget() override {
    // Children of the widget, deleted with it; borrowed ones leave first.
    const QObjectList kids = children();
    for (QObject* child : kids)
      if (auto* borrowed = dynamic_cast<TzbBarBorrowedWidget*>(child)) borrowed->BarWidgetGoing();
  }
  void Detach() { fOwner = nullptr; }
  void Attach(TCustomzbBarControl& owner) { fOwner = &owner; }
  TCustomzbBarControl* Owner() const { return fOwner; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (fOwner) fOwner->PaintWidget(*this);
  }
  void mousePressEvent(QMouseEvent* e) override {
    SetBarCursorPos(FromQPoint(e->globalPosition().toPoint()));
    if (!fOwner) return;
    fOwner->MouseDown(fOwner->ScreenToClient(FromQPoint(e->globalPosition().toPoint())), ButtonOf(e->button()));
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    SetBarCursorPos(FromQPoint(e->globalPosition().toPoint()));
    if (!fOwner || OutsideTheChain(fOwner)) return;
    const TPoint p = fOwner->ScreenToClient(FromQPoint(e->globalPosition().toPoint()));
    // A window that takes no double clicks sees the second press as a press.
    if (fOwner->ReceivesDoubleClicks())
      fOwner->DoubleClick(p);
    else
      fOwner->MouseDown(p, ButtonOf(e->button()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const TPoint screen = FromQPoint(e->globalPosition().toPoint());
    SetBarCursorPos(screen);
    TCustomzbBarControl* target = Target(screen);
    if (target && !OutsideTheChain(target)) target->MouseMove(target->ScreenToClient(screen));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const TPoint screen = FromQPoint(e->globalPosition().toPoint());
    SetBarCursorPos(screen);
    TCustomzbBarControl* target = Target(screen);
    if (target && !OutsideTheChain(target)) target->MouseUp(target->ScreenToClient(screen), ButtonOf(e->button()));
  }
  void leaveEvent(QEvent*) override {
    if (fOwner) fOwner->MouseLeave();
    if (fOwner && TCustomzbBarControl::IsBarControlAlive(fOwner) && QGuiApplication::applicationState() != Qt::ApplicationActive)
      fOwner->PointerLeftWhileInactive();
  }
  void moveEvent(QMoveEvent*) override {
    if (fOwner) fOwner->WindowMoved();
  }
  void hideEvent(QHideEvent*) override {
    if (fOwner) fOwner->WidgetHidden();
  }
  void resizeEvent(QResizeEvent*) override {
    if (fOwner) {
      fOwner->Invalidate();
      fOwner->WindowMoved();
    }
  }

 private:
  // While a chain of windows is in menu mode, the mouse of every other bar window is discarded
  // (a toolbar beside an open menu neither lights up nor hints); customizing takes every window.
  static bool OutsideTheChain(const TCustomzbBarControl* target) {
    return TCustomzbBarControl::ActiveBarControl() && !target->IsInChain() && !target->Manager().IsCustomizing();
  }
  // While the button is held the presses' window gets every move; a move or release over another
  // window of the menu chain belongs to that window.
  TCustomzbBarControl* Target(const TPoint& screen) const {
    if (!fOwner) return nullptr;
    if (PtInRect(fOwner->WindowRect(), screen)) return fOwner;
    TCustomzbBarControl* other = TCustomzbBarControl::AtScreenPoint(screen);
    if (other && other->IsInChain()) return other;
    return fOwner;
  }
  TCustomzbBarControl* fOwner;
};

QWidget* CreateBarWidget(TCustomzbBarControl& owner, QWidget* parent) { return new TzbBarWidget(owner, parent); }

void DetachBarWidget(QWidget* widget) {
  if (auto* w = dynamic_cast<TzbBarWidget*>(widget)) w->Detach();
}

void AttachBarWidget(QWidget* widget, TCustomzbBarControl& owner) {
  if (auto* w = dynamic_cast<TzbBarWidget*>(widget)) w->Attach(owner);
}

// ---------------------------------------------------------------- keys and shift state

unsigned CurrentShiftState() {
  const Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
  unsigned s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}

namespace {

// A key of the German keyboard layout, as the desktop's virtual-key codes number it, with the
// character it types alone, with Shift and with AltGr (0 for none). Letters and digits typed alone
// are not listed.
struct TLayoutKey {
  int Key;
  char32_t Plain, Shifted, AltGr;
};

constexpr TLayoutKey kLayoutKeys[] = {
    {0x20, U' ', 0, 0},           // space
    {'1', 0, U'!', 0},            // !
    {'2', 0, U'"', 0x00B2},       // " ²
    {'3', 0, 0x00A7, 0x00B3},     // § ³
    {'4', 0, U'$', 0},            // $
    {'5', 0, U'%', 0},            // %
    {'6', 0, U'&', 0},            // &
    {'7', 0, U'/', U'{'},         // / {
    {'8', 0, U'(', U'['},         // ( [
    {'9', 0, U')', U']'},         // ) ]
    {'0', 0, U'=', U'}'},         // = }
    {'Q', 0, 0, U'@'},            // @
    {'E', 0, 0, 0x20AC},          // €
    {'M', 0, 0, 0x00B5},          // µ
    {0xBA, 0x00FC, 0x00DC, 0},    // ü Ü
    {0xBB, U'+', U'*', U'~'},     // + * ~
    {0xBC, U',', U';', 0},        // , ;
    {0xBD, U'-', U'_', 0},        // - _
    {0xBE, U'.', U':', 0},        // . :
    {0xBF, U'#', U'\'', 0},       // # '
    {0xC0, 0x00F6, 0x00D6, 0},    // ö Ö
    {0xDB, 0x00DF, U'?', U'\\'},  // ß ? backslash
    {0xDC, U'^', 0x00B0, 0},      // ^ °
    {0xDD, 0x00B4, U'`', 0},      // ´ `
    {0xDE, 0x00E4, 0x00C4, 0},    // ä Ä
    {0xE2, U'<', U'>', U'|'},     // < > |
};

// The key that types the character and the modifiers it takes (AltGr as Ctrl+Alt); false when the
// layout has no key for it.
bool KeyStrokeOfCharacter(char32_t ch, int& key, unsigned& shift) {
  shift = 0;
  if (ch >= 'a' && ch <= 'z') {
    key = static_cast<int>(ch - 32);
    return true;
  }
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
    key = static_cast<int>(ch);
    if (ch >= 'A') shift = ssShift;
    return true;
  }
  for (const TLayoutKey& k : kLayoutKeys) {
    if (ch == k.Plain || ch == k.Shifted || ch == k.AltGr) {
      key = k.Key;
      shift = ch == k.Plain ? 0u : ch == k.Shifted ? unsigned{ssShift} : unsigned{ssCtrl | ssAlt};
      return true;
    }
  }
  key = 0;
  return false;
}

}  // namespace

int VirtualKeyOfCharacter(char32_t ch) {
  int key = 0;
  unsigned shift = 0;
  return ch && KeyStrokeOfCharacter(ch, key, shift) ? key : 0;
}

unsigned ShiftStateOfCharacter(char32_t ch) {
  int key = 0;
  unsigned shift = 0;
  return ch && KeyStrokeOfCharacter(ch, key, shift) ? shift : 0;
}

char32_t CharacterOfVirtualKey(int virtualKey) {
  // The character the key types without Shift.
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return static_cast<char32_t>(virtualKey);
  if (virtualKey < 0xBA || virtualKey > 0xE2) return 0;
  for (const TLayoutKey& k : kLayoutKeys)
    if (k.Key == virtualKey) return k.Plain;
  return 0;
}

int VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Clear:
      return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Select:
      return 0x29;
    case Qt::Key_Printer:
      return 0x2A;
    case Qt::Key_Execute:
      return 0x2B;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
      return 0x2C;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Help:
      return 0x2F;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 0x5B;
    case Qt::Key_Super_R:
      return 0x5C;
    case Qt::Key_Menu:
      return 0x5D;
    case Qt::Key_Sleep:
      return 0x5F;
    case Qt::Key_NumLock:
      return 0x90;
    case Qt::Key_ScrollLock:
      return 0x91;
    // The dead keys of the German layout: circumflex and the acute and grave accents.
    case Qt::Key_Dead_Circumflex:
      return 0xDC;
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Grave:
      return 0xDD;
    default:
      // A key that types a character: the key of that character on the keyboard layout.
      return qtKey > 0 && qtKey <= 0xFF ? VirtualKeyOfCharacter(static_cast<char32_t>(qtKey)) : 0;
  }
}

bool IsCharacterKey(int virtualKey) {
  // Umlaut and punctuation keys count too: the German layout underlines such letters ("&Über": Alt+Ü).
  return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') ||
         (virtualKey >= 0xBA && virtualKey <= 0xE2);
}

// ---------------------------------------------------------------- construction

TCustomzbBarControl::TCustomzbBarControl(TzbBarManager& manager, TzbBarItemLinks& links)
    : fManager(&manager), fLinks(&links) {
  AddBarControl(this);
  fShadow = std::make_unique<TzbBarShadow>(*this);
  fBuffer = QImage(50, 30, QImage::Format_RGB32);
  fBuffer.fill(Qt::white);
  fCanvas = std::make_unique<TCanvas>(&fBuffer);
  fCanvas->Font.Font = manager.BarFont();
  fClientBuffer = QImage(50, 30, QImage::Format_RGB32);
  fClientBuffer.fill(Qt::white);
  fClientCanvas = std::make_unique<TCanvas>(&fClientBuffer);
  fClientCanvas->Font.Font = manager.BarFont();
  CalcMetrics();
}

TCustomzbBarControl::~TCustomzbBarControl() {
  fClosing = true;
  CancelBarHint(*fManager, this);
  if (TzbBarItemControl* hot = fManager->SelectedItem(); hot && &hot->Parent() == this)
    fManager->ForgetSelectedItem(hot);
  if (fManager->KeyboardModeBar() == this) fManager->SetKeyboardModeBar(nullptr);
  if (ChainHead() == this) ChainHead() = PreviousActive;
  for (TCustomzbBarControl* w : LiveList()) {
    if (w->PreviousActive == this) w->PreviousActive = PreviousActive;
    if (w->ParentBar == this) w->ParentBar = nullptr;
  }
  if (ChainHead() && !ChainHead()->fActive) ChainHead() = nullptr;
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (SelectingRef() == this) SelectingRef() = nullptr;
  fShadow.reset();
  fClientCanvas.reset();
  fCanvas.reset();
  if (fWidget) {
    DetachBarWidget(fWidget);
    fWidget->hide();
    fWidget->deleteLater();
  }
}

bool TCustomzbBarControl::IsBarControlAlive(const TCustomzbBarControl* window) {
  const auto& live = LiveList();
  return window && std::find(live.begin(), live.end(), window) != live.end();
}

TCustomzbBarControl* TCustomzbBarControl::ActiveBarControl() { return ChainHead(); }

TCustomzbBarControl* TCustomzbBarControl::CaptureHolder() {
  if (QWidget* grabber = QWidget::mouseGrabber())
    if (TCustomzbBarControl* w = FromWidget(grabber)) return w;
  for (TCustomzbBarControl* w : LiveList())
    if (w->HoldsMouse()) return w;
  return nullptr;
}

bool TCustomzbBarControl::HoldsMouse() const { return fCaptured != nullptr; }

void TCustomzbBarControl::ControlGoes(TzbBarItemControl& control) {
  if (fCaptured != &control) return;
  fCaptured = nullptr;
  fCapturedPressed = false;
}

void TCustomzbBarControl::PostMouseMove() {
  fLastMouse = Point(-1, -1);
  TCustomzbBarControl* self = this;
  QTimer::singleShot(0, [self]() {
    if (!IsBarControlAlive(self) || !self->fWidget || !self->fWidget->isVisible() || !self->fWidget->underMouse())
      return;
    if (ActiveBarControl() && !self->IsInChain()) return;
    const TPoint cursor = BarCursorPos();
    if (PtInRect(self->WindowRect(), cursor)) self->MouseMove(self->ScreenToClient(cursor));
  });
}

void TCustomzbBarControl::CancelMode() {
  if (fCaptured) {
    fCaptured->Pressed = false;
    fCaptured = nullptr;
    fCapturedPressed = false;
    Invalidate();
  }
  if (QWidget* w = Widget(); w && QWidget::mouseGrabber() == w) w->releaseMouse();
}

void TCustomzbBarControl::InvalidateWindowsOf(const TzbBarManager& manager) {
  for (TCustomzbBarControl* w : LiveList())
    if (w->fManager == &manager) w->Invalidate();
}

TCustomzbBarControl* TCustomzbBarControl::SelectingWindow(const TzbBarManager& manager) {
  TCustomzbBarControl* w = SelectingRef();
  return w && w->fManager == &manager && w->fSelected ? w : nullptr;
}

TCustomzbBarControl* TCustomzbBarControl::FromWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* bw = dynamic_cast<const TzbBarWidget*>(w)) return bw->Owner();
    if (w->isWindow()) break;
  }
  return nullptr;
}

TCustomzbBarControl* TCustomzbBarControl::AtScreenPoint(const TPoint& p) {
  TCustomzbBarControl* found = nullptr;
  for (TCustomzbBarControl* w : LiveList()) {
    if (!w->fWidget || !w->fWidget->isVisible() || !PtInRect(w->WindowRect(), p)) continue;
    if (w->IsMenuWindow()) return w;
    if (!found) found = w;
  }
  return found;
}

bool TCustomzbBarControl::OnOpenMenu(const TzbBarManager& manager, const TPoint& p) {
  const TCustomzbBarControl* w = AtScreenPoint(p);
  return w && w->IsMenuWindow() && &w->Manager() == &manager;
}

QWidget* TCustomzbBarControl::Widget() const { return fWidget; }

void TCustomzbBarControl::CloseChildMenu() {
  if (!ChildMenu) return;
  TzbBarSubMenuControl* child = ChildMenu;
  ChildMenu = nullptr;
  if (child->OwnerControl)
    child->OwnerControl->ControlInactivate(true);
  else
    child->Close();
}

QWidget* TCustomzbBarControl::ExchangeWidget(QWidget* widget) {
  QWidget* old = fWidget;
  if (old) {
    DetachBarWidget(old);
    old->hide();
  }
  AttachBarWidget(widget, *this);
  fWidget = widget;
  return old;
}

void TCustomzbBarControl::SetWidget(QWidget* widget) {
  if (fWidget) {
    DetachBarWidget(fWidget);
    fWidget->hide();
    fWidget->deleteLater();
  }
  fWidget = widget;
}

// ---------------------------------------------------------------- metrics and canvas

void TCustomzbBarControl::CalcMetrics() {
  const QString zero = QStringLiteral("0");
  fZeroHeight = fClientCanvas->TextHeight(zero);
  fLineHeight = fZeroHeight + 6;
  fArrowSize = std::max(4, fLineHeight / 5);
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  fEditHeight = p.GetEditHeight(fZeroHeight);
  fRightMargin = p.GetComboButtonWidth(fClientCanvas->TextWidth(zero));
}

void TCustomzbBarControl::EnsureBuffer() {
  const QSize size = fWidget ? fWidget->size() : QSize(50, 30);
  const QSize wanted(std::max(1, size.width()), std::max(1, size.height()));
  const TRect client = ClientRect();
  const QSize clientWanted(std::max(1, client.Width()), std::max(1, client.Height()));
  const TFont font = fClientCanvas->Font;
  if (fBuffer.size() != wanted) {
    fCanvas.reset();
    fBuffer = QImage(wanted, QImage::Format_RGB32);
    fBuffer.fill(Qt::white);
    fCanvas = std::make_unique<TCanvas>(&fBuffer);
    fCanvas->Font = font;
  }
  if (fClientBuffer.size() != clientWanted) {
    fClientCanvas.reset();
    fClientBuffer = QImage(clientWanted, QImage::Format_RGB32);
    fClientBuffer.fill(Qt::white);
    fClientCanvas = std::make_unique<TCanvas>(&fClientBuffer);
    fClientCanvas->Font = font;
  }
}

TCanvas& TCustomzbBarControl::Canvas() { return *fClientCanvas; }

int TCustomzbBarControl::FontPointSize() const {
  const QFont& f = fClientCanvas->Font.Font;
  if (f.pointSize() > 0) return f.pointSize();
  return std::max(1, f.pixelSize() * 72 / 96);
}

int TCustomzbBarControl::FontHeightValue() const {
  const QFont& f = fClientCanvas->Font.Font;
  if (f.pixelSize() > 0) return -f.pixelSize();
  return -std::max(1, f.pointSize() * 96 / 72);
}

TRect TCustomzbBarControl::ClientRect() const {
  const TRect in = ClientInsets();
  const int w = fWidget ? fWidget->width() : fBuffer.width();
  const int h = fWidget ? fWidget->height() : fBuffer.height();
  return Rect(0, 0, std::max(0, w - in.Left - in.Right), std::max(0, h - in.Top - in.Bottom));
}

TBrush TCustomzbBarControl::GetBackgroundBrush() const { return fManager->PainterClass().GetBarBrush(*this); }

void TCustomzbBarControl::PaintBackground(TCanvas& canvas, const TRect& r, bool nonRecent) {
  if (IsMenuWindow())
    fManager->PainterClass().DrawMenuBackgroundPart(*this, canvas, GetBackgroundBrush(), r, nonRecent);
  else
    TzbBarItemControlPainter::FillWith(canvas, r, GetBackgroundBrush());
}

// ---------------------------------------------------------------- geometry

TRect TCustomzbBarControl::WindowRect() const {
  if (!fWidget) return TRect{};
  const QPoint origin = fWidget->mapToGlobal(QPoint(0, 0));
  return Bounds(origin.x(), origin.y(), fWidget->width(), fWidget->height());
}

TPoint TCustomzbBarControl::ClientToScreen(const TPoint& p) const {
  const TRect w = WindowRect();
  const TRect in = ClientInsets();
  return Point(p.X + w.Left + in.Left, p.Y + w.Top + in.Top);
}

TPoint TCustomzbBarControl::ScreenToClient(const TPoint& p) const {
  const TRect w = WindowRect();
  const TRect in = ClientInsets();
  return Point(p.X - w.Left - in.Left, p.Y - w.Top - in.Top);
}

TRect TCustomzbBarControl::GetItemRect(const TzbBarItemControl* control) const {
  return control ? control->Link().ItemRect : TRect{};
}

QRegion TCustomzbBarControl::CreateItemRegion(const TzbBarItemControl* control) const {
  QRegion region;
  if (!control) return region;
  const TRect full = GetItemFullRect(control, true);
  if (!IsRectEmpty(full)) region += ToQRect(full);
  const TRect sep = SeparatorRectOf(*this, *control);
  if (!IsRectEmpty(sep)) region += ToQRect(sep);
  return region;
}

TzbBarItemControl* TCustomzbBarControl::ControlAt(const TPoint& p) const {
  for (TzbBarItemLink* link : fLinks->ShownLinks()) {
    TzbBarItemControl* c = link->Control();
    if (c && PtInRect(GetItemRect(c), p)) return c;
  }
  return nullptr;
}

bool TCustomzbBarControl::IsShadowVisible() const {
  // The XP painter gives every window that is not docked a shadow (not the Enhanced painter that
  // draws the XP style without visual themes).
  return fWidget && fWidget->isVisible() && !IsDocked() &&
         std::string_view(fManager->PainterClass().ClassName()) == "TzbBarItemControlXPPainter";
}

bool TCustomzbBarControl::IsOwnerRectAdjacent() const {
  if (IsRectEmpty(OwnerRect)) return false;
  const TRect w = WindowRect();
  const TRect& o = OwnerRect;
  const bool alongX = o.Left < w.Right && w.Left < o.Right;
  const bool alongY = o.Top < w.Bottom && w.Top < o.Bottom;
  return ((o.Bottom == w.Top || o.Top == w.Bottom) && alongX) || ((o.Right == w.Left || o.Left == w.Right) && alongY);
}

TRect TCustomzbBarControl::OwnerGap(bool outwards, bool toScreen) const {
  if (!IsOwnerRectAdjacent()) return TRect{};
  const TRect w = WindowRect();
  TRect o = OwnerRect;
  OffsetRect(o, -w.Left, -w.Top);
  TRect self = Rect(0, 0, w.Width(), w.Height());
  // The owner beside the window: work on the columns as if they were rows.
  const bool beside = !(o.Bottom == 0 || o.Top == self.Bottom);
  auto swap = [](TRect& r) {
    std::swap(r.Left, r.Top);
    std::swap(r.Right, r.Bottom);
  };
  if (beside) {
    swap(o);
    swap(self);
  }
  const bool top = o.Bottom == self.Top;
  int y = top ? self.Top : self.Bottom - 1;
  if (outwards) y += top ? -1 : 1;
  TRect line = Rect(std::max(self.Left, o.Left) + 1, y, std::min(self.Right, o.Right) - 1, y + 1);
  if (line.Right <= line.Left) return TRect{};
  if (beside) swap(line);
  if (toScreen) OffsetRect(line, w.Left, w.Top);
  return line;
}

TRect TCustomzbBarControl::OwnerGapRect() const {
  if (!fManager->PainterClass().JoinsMenuToOwner(*this)) return TRect{};
  return OwnerGap(false, false);
}

TRect TCustomzbBarControl::OwnerGapOnScreen() const {
  if (!fWidget || !fWidget->internalWinId()) return TRect{};
  return OwnerGap(true, true);
}

TRect TCustomzbBarControl::ClientRectOnScreen() const {
  const TRect client = ClientRect();
  const TPoint origin = ClientToScreen(Point(0, 0));
  return Rect(origin.X, origin.Y, origin.X + client.Width(), origin.Y + client.Height());
}

TzbBarWindow* TCustomzbBarControl::OpenChildMenu() const {
  TCustomzbBarControl* child = ChildMenu;
  return child && IsBarControlAlive(child) ? child : nullptr;
}

TRect TCustomzbBarControl::ChildMenuGapRect() const {
  TCustomzbBarControl* child = ChildMenu;
  if (!child || !IsBarControlAlive(child) || !fManager->PainterClass().JoinsMenuToOwner(*child)) return TRect{};
  TRect gap = child->OwnerGap(true, true);
  if (IsRectEmpty(gap)) return gap;
  const TPoint origin = ClientToScreen(Point(0, 0));
  OffsetRect(gap, -origin.X, -origin.Y);
  return gap;
}

void TCustomzbBarControl::UpdateShadow() {
  if (!fShadow || fClosing) return;
  const bool visible = IsShadowVisible();
  if (!visible) {
    fShadow->SetVisible(false);
    return;
  }
  fShadow->SetRects(IsOwnerRectAdjacent() ? OwnerRect : TRect{}, WindowRect());
  fShadow->SetVisible(true);
}

// ---------------------------------------------------------------- controls

void TCustomzbBarControl::CreateItemControls() {
  for (TzbBarItemLink* link : fLinks->ShownLinks())
    if (!link->Control()) link->CreateControl();
}

void TCustomzbBarControl::DestroyItemControls() {
  const bool was = fClosing;
  fClosing = true;
  fSelected = nullptr;
  fCaptured = nullptr;
  fLinks->DestroyControls();
  fClosing = was;
}

void TCustomzbBarControl::DeselectControl() {
  if (!fSelected) return;
  fSelected = nullptr;
  Invalidate();
}

// ---------------------------------------------------------------- chain

void TCustomzbBarControl::SetActive(bool value) {
  HideBarHint(*fManager);
  if (value == fActive) return;
  if (value) {
    if (!ChainHead()) MenusExpanded() = fManager->IsCustomizing();
    PreviousActive = ChainHead();
    ChainHead() = this;
    fActive = true;
    return;
  }
  // While customizing the selection is only forgotten (the customized link keeps its frame).
  if (fManager->IsCustomizing())
    fSelected = nullptr;
  else
    SelectItem(nullptr);
  if (!IsBarControlAlive(this)) return;
  fActive = false;
  if (ChainHead() == this) {
    ChainHead() = PreviousActive;
    if (ChainHead() && (!IsBarControlAlive(ChainHead()) || !ChainHead()->fActive)) ChainHead() = nullptr;
  }
}

bool TCustomzbBarControl::IsInChain() const { return IsParentOf(ChainHead()); }

bool TCustomzbBarControl::IsParentOf(const TCustomzbBarControl* window) const {
  for (const TCustomzbBarControl* w = window; w; w = w->ParentBar)
    if (w == this) return true;
  return false;
}

TCustomzbBarControl* TCustomzbBarControl::GetRootBarControl() {
  TCustomzbBarControl* top = this;
  while (top->ParentBar) top = top->ParentBar;
  return top;
}

void TCustomzbBarControl::HideAll() { GetRootBarControl()->CloseChain(); }

bool& TCustomzbBarControl::MenusExpanded() {
  static bool expanded = false;
  return expanded;
}

// ---------------------------------------------------------------- selection

void TCustomzbBarControl::SetSelectedControl(TzbBarItemControl* control) {
  if (control == fSelected) return;
  // Selecting in one bar closes the quick-customization window another bar left open and idle.
  if (TzbBarQuickControl* quick = TzbBarQuickControl::Current();
      control && quick && quick != this && !quick->IsActive() && &quick->Owner() != this) {
    quick->Owner().CloseQuickControl();
    if (!IsBarControlAlive(this)) return;
  }
  TzbBarItemControl* previous = fSelected;
  fSelected = control;
  // The manager learns of the selection: while customizing the selected control's link is the
  // one being customized (the library's own popups, the customizing popup among them, are not
  // customized).
  if (!fManager->Customizing())
    fManager->SetSelectedItem(control);
  else if (control && fLinks->OwnerKind() != TzbBarItemLinks::okLibraryPopup) {
    fManager->SetSelectedItem(control);
    if (!IsBarControlAlive(this)) return;
  }
  if (control)
    SelectingRef() = this;
  else if (SelectingRef() == this)
    SelectingRef() = nullptr;
  RepaintSelection(previous);
  fLastMouse = BarCursorPos();
  if (!control && fWidget) fWidget->unsetCursor();  // the default cursor
  UpdateHint(*fManager, this, control);
  Hint.clear();
  if (control && control->Link().Item() && (control->Enabled() || fManager->ShowHintForDisabledItems)) {
    const std::string hint = control->GetHint();
    const std::size_t bar = hint.find('|');
    Hint = bar == std::string::npos ? hint : hint.substr(bar + 1);
  }
  const TCustomzbBarControl* top = this;
  while (top->ParentBar && IsBarControlAlive(top->ParentBar)) top = top->ParentBar;
  if (top->ShowsStatusHint && fManager->Form()) {
    QStatusTipEvent tip(ToQString(Hint));
    QApplication::sendEvent(fManager->Form(), &tip);
  }
}

void TCustomzbBarControl::RepaintSelection(TzbBarItemControl* previous) {
  if (previous && previous->Link().Item() && !previous->Link().Item()->IsDestroying()) RepaintControl(*previous);
  if (fSelected) RepaintControl(*fSelected);
  if (!previous && !fSelected) Invalidate();
}

bool TCustomzbBarControl::ReceivesDoubleClicks() const {
  return fManager->GetRealStyle() != bmsStandard || fManager->IsCustomizing();
}

bool TCustomzbBarControl::IgnoreMouseMove(const TPoint& screen) const {
  return fManager->IsCustomizing() || screen == fLastMouse;
}

void TCustomzbBarControl::SelectItem(TzbBarItemControl* control) {
  if (control == fSelected) return;
  if (fSelected && fSelected->Active) {
    fSelected->ControlInactivate(true);
    if (!IsBarControlAlive(this)) return;
  }
  if (control) control->SelectedByMouse = false;
  SetSelectedControl(control);
}

void TCustomzbBarControl::HotTrackItem(TzbBarItemControl* control) {
  if (!fWidget || control == fSelected) return;
  // The mouse does not take the selection from an edit that is being edited: the typed text stays.
  if (IsBeingEdited(fSelected)) return;
  if (fSelected && fSelected->Active) {
    fSelected->ControlInactivate(false);
    if (!IsBarControlAlive(this)) return;
  }
  if (control) control->SelectedByMouse = true;
  SetSelectedControl(control);
  if (!IsBarControlAlive(this) || !fSelected) return;
  // A customizing drag selects a sub-item that may not take the dragged item (it would contain
  // itself) but leaves its menu closed.
  if (const TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Current(); drag && fSelected->HasSubMenu())
    if (const TzbBarItemLinks* sub = SubItemLinksOf(fSelected->Item()); sub && !drag->Item()->CanBePlacedIn(*sub))
      return;
  fSelected->ControlActivate(false);
}

// ---------------------------------------------------------------- mouse

void TCustomzbBarControl::MouseDown(const TPoint& p, TzbMouseButton button) {
  if (fManager->Customizing() && CustomizingMouseDown(*this, p, button == mbRight)) return;
  if (button != mbLeft) return;
  if (IgnoreNextButtonUp || fLinks->ShownLinks().empty()) return;
  // A disabled control or one that refuses clicks counts as none: neither selectable nor clickable
  // (a clickable static is not selectable but takes the press).
  TzbBarItemControl* c = ControlAt(p);
  if (c && (!c->Enabled() || !(c->CanSelect() || c->CanClickItem()))) c = nullptr;
  if (!c) {
    HotTrackItem(nullptr);
    return;
  }
  SelectItem(c);
  if (!IsBarControlAlive(this) || fSelected != c) return;
  const bool isIdle = c->IsIdle();
  c->Pressed = isIdle;
  c->BeforeClick(true);
  if (!IsBarControlAlive(this)) return;
  // A button whose drop-down menu the press opened is no longer idle: it is not captured.
  if (fSelected == c && !IsMenuWindow() && c->IsIdle()) {
    fCaptured = c;
    fCapturedPressed = true;
    Invalidate();
  } else if (IsBarControlAlive(this) && c == fSelected) {
    c->Pressed = false;
  }
  if (IsBarControlAlive(this) && c == fSelected) PassToEditWindow(c, p, QEvent::MouseButtonPress);
}

void TCustomzbBarControl::MouseMove(const TPoint& p) {
  if (fClosing) return;
  if (fManager->Customizing() && CustomizingMouseMove(*this, p)) return;
  if (fCaptured) {
    const bool over = ControlAt(p) == fCaptured;
    if (over != fCapturedPressed) {
      fCapturedPressed = over;
      fCaptured->Pressed = over;
      Invalidate();
    }
    return;
  }
  if (!PtInRect(ClientRect(), p)) return;
  const TPoint screen = ClientToScreen(p);
  if (IgnoreMouseMove(screen)) return;
  fLastMouse = screen;
  TzbBarItemControl* c = ControlAt(p);
  // The text cursor over the text area of an edit, unless another edit is being edited.
  if (fWidget) {
    const auto* edit = dynamic_cast<const TzbBarEditControl*>(c);
    if (edit && !(edit != fSelected && IsBeingEdited(fSelected)) && PtInRect(edit->GetEditRect(), p))
      fWidget->setCursor(Qt::IBeamCursor);
    else
      fWidget->unsetCursor();
  }
  if (c && !c->CanSelect()) c = nullptr;
  if (!c) {
    if (!IsMenuWindow() && fActive) return;
    if (fSelected && fSelected->HasSubMenu() && fSelected->Active) return;
  }
  HotTrackItem(c);
}

void TCustomzbBarControl::MouseUp(const TPoint& p, TzbMouseButton button) {
  if (fManager->Customizing() && CustomizingMouseUp(*this, p)) return;
  if (button != mbLeft) return;
  if (IgnoreNextButtonUp) {
    IgnoreNextButtonUp = false;
    return;
  }
  TzbBarItemControl* wasCaptured = fCaptured;
  const bool wasPressed = fCapturedPressed;
  fCaptured = nullptr;
  if (wasCaptured) {
    wasCaptured->Pressed = false;
    if (wasPressed && ControlAt(p) == wasCaptured && wasCaptured->Enabled()) {
      wasCaptured->DoClick();
      if (!IsBarControlAlive(this)) return;
    }
    if (IsBarControlAlive(this)) HideAll();
    return;
  }
  if (!fActive || !PtInRect(ClientRect(), p)) return;
  TzbBarItemControl* c = ControlAt(p);
  if (c && c == fSelected && c->Enabled()) {
    ReleaseInEditWindow(c, p);
    if (!IsBarControlAlive(this) || c != fSelected) return;
    c->DoClick();
    return;
  }
  // A release on a disabled control of a toolbar closes the chain, unless the selected button's
  // drop-down menu is open.
  const auto* dropping = dynamic_cast<const TzbBarButtonControl*>(fSelected);
  if (c && !c->Enabled() && !IsMenuWindow() && !(dropping && !dropping->IsIdle())) HideAll();
}

void TCustomzbBarControl::DoubleClick(const TPoint& p) {
  if (fManager->Customizing() && CustomizingMouseDown(*this, p, false)) return;
  TzbBarItemControl* c = ControlAt(p);
  if (c && c->Enabled() && PassToEditWindow(c, p, QEvent::MouseButtonDblClick)) return;
  if (c && c->WantsDoubleClick()) {
    c->DblClick();
    return;
  }
  MouseDown(p, mbLeft);
}

void TCustomzbBarControl::PointerLeftWhileInactive() {
  if (!IsMenuWindow() || !IsInChain()) return;
  const QPoint pointer = QCursor::pos();
  if (OnOpenMenu(*fManager, FromQPoint(pointer))) return;
  if (const QWidget* form = fManager->Form(); form && form->isVisible() && form->frameGeometry().contains(pointer))
    return;  // back on the form, which the window manager activates again
  HideAll();
}

void TCustomzbBarControl::MouseLeave() {
  if (ChildMenu || fManager->IsCustomizing() || fCaptured) return;
  if (fSelected && fSelected->Active && !IsMenuWindow() && fActive) return;
  if (fSelected && fSelected->HasSubMenu() && fSelected->Active) return;
  HotTrackItem(nullptr);
}

// ---------------------------------------------------------------- keyboard

bool TCustomzbBarControl::AcceleratorKey(int key, unsigned shift) {
  const int vk = VirtualKeyOf(key);
  if (!IsCharacterKey(vk)) return false;
  TzbBarItemLink* start = fSelected ? &fSelected->Link() : nullptr;
  TzbBarItemLink* first = fLinks->FindAccelerator(vk, shift & ~ssAlt, start);
  if (!first || !first->Item() || !first->Item()->GetEnabled()) return true;
  int matches = 1;
  for (TzbBarItemLink* next = fLinks->FindAccelerator(vk, shift & ~ssAlt, first); next && next != first;
       next = fLinks->FindAccelerator(vk, shift & ~ssAlt, next)) {
    if (++matches > fLinks->Count()) break;
  }
  // A match among the links a personalized menu hides: the menu shows all its links first when
  // there are several matches (so that each can be selected), or when the only match does not close
  // the menus when clicked (so that it stays in sight). An only match that closes them runs at once.
  if (IsMenuWindow() && fManager->GetRealStyle() != bmsStandard) {
    const auto& shown = fLinks->ShownLinks();
    bool hidden = std::find(shown.begin(), shown.end(), first) == shown.end();
    for (TzbBarItemLink* next = fLinks->FindAccelerator(vk, shift & ~ssAlt, first); !hidden && next && next != first;
         next = fLinks->FindAccelerator(vk, shift & ~ssAlt, next))
      hidden = std::find(shown.begin(), shown.end(), next) == shown.end();
    if (hidden && matches == 1) {
      first->CreateControl();  // a hidden link has no control yet
      hidden = !first->Control() || !first->Control()->CanCloseMenus();
    }
    if (hidden) {
      static_cast<TzbBarSubMenuControl*>(this)->Expand();
      if (!IsBarControlAlive(this)) return true;
    }
  }
  if (!first->Control()) return true;
  SelectItem(first->Control());
  if (!IsBarControlAlive(this)) return true;
  if (matches == 1) KeyDown(Qt::Key_Return, 0);
  return true;
}

bool TCustomzbBarControl::KeyDown(int key, unsigned shift) {
  if (!ChainHead()) return false;
  // In a toolbar window with nothing selected every arrow starts at the first entry (in a menu
  // window Left and Right are the menu's, and Up and Down reach the first entry below).
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (arrow && !fSelected && !IsMenuWindow()) {
    if (TzbBarItemLink* first = fLinks->FirstSelectable(); first && first->Control()) SelectItem(first->Control());
    return true;
  }
  enum { kNone, kPrev, kNext } move = kNone;
  int k = key;
  if (!IsMenuWindow() && IsVertical()) {
    if (k == Qt::Key_Left)
      k = Qt::Key_Up;
    else if (k == Qt::Key_Up)
      k = Qt::Key_Left;
    else if (k == Qt::Key_Right)
      k = Qt::Key_Down;
    else if (k == Qt::Key_Down)
      k = Qt::Key_Right;
  } else if (IsMenuWindow()) {
    if (k == Qt::Key_Left || k == Qt::Key_Right) return false;  // left to the menu
    if (k == Qt::Key_Up)
      k = Qt::Key_Left;
    else if (k == Qt::Key_Down)
      k = Qt::Key_Right;
  }
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    if (shift & ssCtrl) {
      // Switching bars is the toolbar's, also from one of its open menus.
      TCustomzbBarControl* top = GetRootBarControl();
      if (top && top != this && !top->IsMenuWindow()) return top->SwitchBar(k == Qt::Key_Backtab || (shift & ssShift));
      return true;
    }
    move = (k == Qt::Key_Backtab || (shift & ssShift)) ? kPrev : kNext;
  } else if (k == Qt::Key_Left) {
    move = kPrev;
  } else if (k == Qt::Key_Right) {
    move = kNext;
  } else if (k == Qt::Key_End || k == Qt::Key_Home) {
    TzbBarItemLink* l = k == Qt::Key_End ? fLinks->LastSelectable() : fLinks->FirstSelectable();
    if (l && l->Control()) SelectItem(l->Control());
    return true;
  } else if ((k == Qt::Key_F10 && fManager->UseF10ForMenu) || k == Qt::Key_Alt) {
    HideAll();
    return true;
  } else {
    return AcceleratorKey(key, shift);
  }
  TzbBarItemLink* l = nullptr;
  if (fSelected)
    l = move == kPrev ? fLinks->PrevSelectable(&fSelected->Link()) : fLinks->NextSelectable(&fSelected->Link());
  else
    l = fLinks->FirstSelectable();
  if (l && l->Control()) {
    SelectItem(l->Control());
    if (IsBarControlAlive(this) && (k == Qt::Key_Tab || k == Qt::Key_Backtab) && fSelected &&
        fSelected->HasTextWindow())
      fSelected->Click(false);
  }
  return true;
}

// ---------------------------------------------------------------- painting

void TCustomzbBarControl::PostRecalculate() {
  if (fPostedRecalculate) return;
  fPostedRecalculate = true;
  TCustomzbBarControl* self = this;
  QTimer::singleShot(0, [self]() {
    if (!IsBarControlAlive(self)) return;
    self->fPostedRecalculate = false;
    self->RebuildLayout();
  });
}

void TCustomzbBarControl::RepaintControl(TzbBarItemControl&) { Invalidate(); }

QFont TCustomzbBarControl::GetFontHandle() const {
  // A menu draws with the font of the window it was opened from (a toolbar may have its own).
  if (ParentBar && IsBarControlAlive(ParentBar)) return ParentBar->GetFontHandle();
  return fManager->BarFont();
}

void TCustomzbBarControl::UpdateFont() {
  fCanvas->Font.Font = GetFontHandle();
  fClientCanvas->Font.Font = GetFontHandle();
  CalcMetrics();
}

const QImage* TCustomzbBarControl::MenuBackgroundBitmap() const {
  const QImage& sub = fManager->Backgrounds().SubMenu();
  return sub.isNull() ? nullptr : &sub;
}

QImage TCustomzbBarControl::ImageOf(const TzbBarItem& item, int view) const {
  const TzbBarManager& m = *fManager;
  const int index = item.ImageIndex();
  const bool large = view != 1 && m.LargeIcons() && m.UseLargeImagesForLargeIcons && m.LargeImages();
  const TzbSideBarImageList* list = large ? m.LargeImages() : m.Images();
  const TzbSideBarImageList* disabled = large ? m.DisabledLargeImages() : m.DisabledImages();
  if (!item.GetEnabled() && disabled && disabled->IsValid(index)) list = disabled;
  if (!list || !list->IsValid(index)) return QImage();
  return list->Image(index);
}

void TCustomzbBarControl::Invalidate() {
  fDirty = true;
  if (fWidget) fWidget->update();
}

void TCustomzbBarControl::InvalidateClientRect(const TRect& r) {
  fDirty = true;
  if (!fWidget) return;
  const TRect in = ClientInsets();
  fWidget->update(ToQRect(r).translated(in.Left, in.Top));
}

void TCustomzbBarControl::ShowFrameNow(const TRect& r) {
  if (fWidget && fWidget->isVisible()) fWidget->repaint(ToQRect(r));
}

void TCustomzbBarControl::Flush() {
  if (fClosing) return;
  EnsureBuffer();
  if (!fDirty) return;
  fDirty = false;
  ++PaintCount;
  for (TCanvas* dc : {fCanvas.get(), fClientCanvas.get()}) {
    dc->Painter().save();
    dc->Painter().resetTransform();
    dc->Painter().setClipping(false);
  }
  Paint();
  for (TCanvas* dc : {fCanvas.get(), fClientCanvas.get()}) dc->Painter().restore();
  const TRect in = ClientInsets();
  fCanvas->Painter().drawImage(in.Left, in.Top, fClientBuffer);
}

void TCustomzbBarControl::PaintWidget(QWidget& widget) {
  Flush();
  QPainter p(&widget);
  p.drawImage(0, 0, fBuffer);
  DrawDropMark(*this, p);
}

void TCustomzbBarControl::NotifyUnplacedLinks() {
  if (fManager->Designing) return;
  const std::vector<TzbBarItemLink*> visible = fLinks->VisibleLinks();  // a copy: the items may act
  for (TzbBarItemLink* link : visible) {
    TzbBarItem* item = link->Item();
    if (!item || !item->NeedsPaintNotify()) continue;
    TzbBarItemControl* c = link->Control();
    if (c && !IsRectEmpty(GetItemRect(c))) continue;
    item->ControlPainted(c);
  }
}

void TCustomzbBarControl::PaintItem(TzbBarItemControl& control) {
  // Less used entries of an expanded personalized menu stand on the less-used brush.
  fItemBrush = control.NonRecent && !fManager->PainterClass().PaintsNonRecentItems() ? NonRecentBrush() : ItemBrush();
  control.Paint(GetItemRect(&control), ItemView());
  if (fManager->Customizing()) PaintCustomizingFrame(*this, control, GetItemRect(&control));
}

}  // namespace zyn
