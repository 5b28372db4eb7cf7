/*
 * Resizes the sibling that sits beside the bar (its neighbour, found by probing one pixel beyond
 * the bar's aligned side) by mouse drag, and can draw a button that collapses or maximises that
 * neighbour. A press records the global position, the neighbour and its start size; moves compute
 * a delta, pass it through LimitSize, and either resize at once or show a drag line; the release
 * applies the final size, and Escape restores the start size. ButtonRect is the single source of
 * the button geometry for hit tests, cursor and painting. Maximise and minimise save fRestoreSize
 * before pushing the neighbour to an extreme, and return to that size on restore.
 */
#include "widgets/common/ZsSplitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace zyn {

TzsSplitter::TzsSplitter(QWidget* parent) : QWidget(parent) {
  // Mouse tracking lets moves without a pressed button reach mouseMoveEvent, which updates the
  // cursor and the highlight over the button.
  setMouseTracking(true);
  resize(10, 100);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setProperty("zynAlign", static_cast<int>(alLeft));
}

bool TzsSplitter::Vertical() const {
  const TAlign a = Align();
  // alNone and alClient also count as vertical, so such a bar measures widths and drags along x.
  return a == alLeft || a == alRight || a == alNone || a == alClient;
}

void TzsSplitter::SetAlign(TAlign align) {
  SetAlignOf(this, align);
  update();
}

void TzsSplitter::SetBeveled(bool beveled) {
  fBeveled = beveled;
  update();
}

void TzsSplitter::SetColor(TColor color) {
  fColor = color;
  update();
}

void TzsSplitter::SetAllowDrag(bool allow) {
  fAllowDrag = allow;
  // Re-evaluates the cursor at the current pointer position at once, so turning dragging off shows
  // the button cursor without waiting for a move.
  ButtonTest(mapFromGlobal(QCursor::pos()));
}

void TzsSplitter::SetButtonStyle(TzsButtonStyle style) {
  fButtonStyle = style;
  if (fShowButton) update();
}

void TzsSplitter::SetWindowsButtons(int buttons) {
  // Bits other than the three button flags are dropped.
  fWindowsButtons = buttons & (wbMin | wbMax | wbClose);
  if (fShowButton && fButtonStyle == bsWindows) update();
}

void TzsSplitter::SetButtonWidthType(TzsButtonWidthType type) {
  if (type == fWidthType) return;
  fWidthType = type;
  // Switching to percentage caps a width above 100 at 100; switching back to pixels leaves the
  // width unchanged.
  if (type == btwPercentage && fButtonWidth > 100) fButtonWidth = 100;
  if (fShowButton && fButtonStyle == bsNetscape) update();
}

void TzsSplitter::SetButtonWidth(int width) {
  if (width == fButtonWidth) return;
  if (fWidthType == btwPercentage && width > 100) width = 100;
  fButtonWidth = std::max(width, 0);
  if (fShowButton && fButtonStyle == bsNetscape) update();
}

void TzsSplitter::SetShowButton(bool show) {
  if (show == fShowButton) return;
  fShowButton = show;
  update();
}

#define ZYN_SPLITTER_COLOR(Name, field)                      \
  void TzsSplitter::Set##Name(TColor color) {                \
    if (color == field) return;                              \
    field = color;                                           \
    if (fShowButton && fButtonStyle == bsNetscape) update(); \
  }
ZYN_SPLITTER_COLOR(ButtonColor, fButtonColor)
ZYN_SPLITTER_COLOR(ArrowColor, fArrowColor)
ZYN_SPLITTER_COLOR(ButtonHighlightColor, fHighlightColor)
ZYN_SPLITTER_COLOR(TextureColor1, fTexture1)
ZYN_SPLITTER_COLOR(TextureColor2, fTexture2)
#undef ZYN_SPLITTER_COLOR

TColor TzsSplitter::DerivedHighlightColor() {
  const TColor caption = ColorToRGB(clActiveCaption), face = ColorToRGB(clBtnFace);
  // Each channel moves from the active caption colour towards the button face by 180/255 of the
  // difference; e.g. caption 0 and face 255 give 0 + 255 * 180 / 255 = 180.
  const auto channel = [](int a, int f) { return a + MulDiv(f - a, 180, 255); };
  return RGB(channel(GetRValue(caption), GetRValue(face)), channel(GetGValue(caption), GetGValue(face)),
             channel(GetBValue(caption), GetBValue(face)));
}

void TzsSplitter::SetAutoHighlightColor(bool automatic) {
  if (automatic == fAutoHighlight) return;
  fAutoHighlight = automatic;
  // Turning the automatic colour off sets a fixed colour; turning it on derives the colour now,
  // and paintEvent derives it again on every paint.
  fHighlightColor = automatic ? DerivedHighlightColor() : 16764879;
  if (fShowButton && fButtonStyle == bsNetscape) update();
}

QWidget* TzsSplitter::FindNeighbour() const {
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  QPoint p;
  const QRect g = geometry();
  switch (Align()) {
    case alTop:
      // The probe point lies one pixel outside the bar on its aligned side: above it for top,
      // below it for bottom, left of it for left, right of it for right.
      p = QPoint(g.left(), g.top() - 1);
      break;
    case alBottom:
      p = QPoint(g.left(), g.top() + g.height());
      break;
    case alLeft:
      p = QPoint(g.left() - 1, g.top());
      break;
    case alRight:
      p = QPoint(g.left() + g.width(), g.top());
      break;
    default:
      // Any other alignment has no neighbour, so sizing, maximising and dragging all do nothing.
      return nullptr;
  }
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // The bar itself and hidden, disabled or top-level children are skipped; the first remaining
    // child, in child order, that contains the point wins.
    if (!w || w == this || w->isWindow() || w->isHidden() || !w->isEnabled()) continue;
    QRect r = w->geometry();
    // A neighbour shrunk to zero width or height is widened by one pixel towards the low side, so
    // it still covers the probe pixel and can be found and grown again.
    if (r.width() == 0) r.setLeft(r.left() - 1);
    if (r.height() == 0) r.setTop(r.top() - 1);
    if (r.contains(p)) return w;
  }
  return nullptr;
}

int TzsSplitter::SizeOf(const QWidget* w) const { return Vertical() ? w->width() : w->height(); }

int TzsSplitter::MaxSizeFor(const QWidget* neighbour) const {
  QWidget* parent = parentWidget();
  if (!parent || !neighbour) return 0;
  // The room starts at the parent's extent and loses that of every visible sibling aligned on the
  // same axis, the bar included; the neighbour itself is not subtracted.
  int room = Vertical() ? parent->width() : parent->height();
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == neighbour || w->isWindow() || w->isHidden()) continue;
    const TAlign a = AlignOf(w);
    if (Vertical() && (a == alLeft || a == alRight)) room -= w->width();
    if (!Vertical() && (a == alTop || a == alBottom)) room -= w->height();
  }
  // Never less than the neighbour's current size, so limiting alone does not shrink a neighbour
  // that is already larger than the computed room.
  return std::max(room, SizeOf(neighbour));
}

int TzsSplitter::LimitSize(QWidget* neighbour, int size) const {
  const int maxSize = MaxSizeFor(neighbour);
  if (size > maxSize) size = maxSize;
  // A size at or below MinSize snaps to 0 with AutoSnap and to MinSize without it.
  if (size <= fMinSize) size = fAutoSnap ? 0 : fMinSize;
  bool accept = true;
  // The handler may change the size or veto it; a veto keeps the neighbour's current size.
  if (OnCanResize) OnCanResize(const_cast<TzsSplitter*>(this), size, accept);
  if (!accept) return SizeOf(neighbour);
  if (size < fMinSize) size = fMinSize;  // the neighbour never snaps closed unless MinSize is 0
  // A negative size coming from the handler ends up as 0.
  return std::max(size, 0);
}

void TzsSplitter::ApplySize(QWidget* neighbour, int size) {
  if (!neighbour) return;
  const QRect g = neighbour->geometry();
  switch (Align()) {
    case alLeft:
      neighbour->setGeometry(g.left(), g.top(), size, g.height());
      break;
    case alRight:
      // Right and bottom alignments keep the far edge fixed and move the near one; e.g. right edge
      // 299 and size 100 put the left edge at 200.
      neighbour->setGeometry(g.right() + 1 - size, g.top(), size, g.height());
      break;
    case alTop:
      neighbour->setGeometry(g.left(), g.top(), g.width(), size);
      break;
    case alBottom:
      neighbour->setGeometry(g.left(), g.bottom() + 1 - size, g.width(), size);
      break;
    default:
      return;
  }
  // With a layout on the parent, RealignParent places the widgets; otherwise the bar is moved to
  // touch the neighbour's new edge.
  if (parentWidget() && parentWidget()->layout()) {
    RealignParent(this);
  } else {
    const QRect n = neighbour->geometry();
    switch (Align()) {
      case alLeft:
        move(n.right() + 1, y());
        break;
      case alRight:
        move(n.left() - width(), y());
        break;
      case alTop:
        move(x(), n.bottom() + 1);
        break;
      case alBottom:
        move(x(), n.top() - height());
        break;
      default:
        break;
    }
  }
}

void TzsSplitter::SetNeighbourSize(int size) {
  QWidget* neighbour = FindNeighbour();
  if (!neighbour) return;
  // repaint rather than update, so the bar is redrawn at once at its new place.
  ApplySize(neighbour, LimitSize(neighbour, size));
  repaint();
}

void TzsSplitter::SetMaximized(bool maximized) {
  if (maximized == fMaximized) return;
  QWidget* neighbour = FindNeighbour();
  if (!neighbour) return;
  if (maximized) {
    // Coming from the minimised state keeps the restore size saved then, since the current size is
    // the collapsed one.
    if (fMinimized)
      fMinimized = false;
    else
      fRestoreSize = SizeOf(neighbour);
    // -3000 reaches LimitSize at or below MinSize and becomes 0 or MinSize, so the neighbour
    // collapses; +3000 is capped at MaxSizeFor's room, which happens only for Windows style on
    // bottom or left bars.
    int target = -3000;
    if (fButtonStyle == bsWindows && (Align() == alBottom || Align() == alLeft)) target = 3000;
    SetNeighbourSize(target);
    fMaximized = true;
    if (OnMaximize) OnMaximize(this);
  } else {
    SetNeighbourSize(fRestoreSize);
    fMaximized = false;
    if (OnRestore) OnRestore(this);
  }
  update();
}

void TzsSplitter::SetMinimized(bool minimized) {
  if (minimized == fMinimized) return;
  if (minimized) {
    QWidget* neighbour = FindNeighbour();
    if (!neighbour) return;
    if (fMaximized)
      fMaximized = false;
    else
      fRestoreSize = SizeOf(neighbour);
    // Top and right neighbours grow to the room limit; left and bottom neighbours collapse, by the
    // same LimitSize rules as in SetMaximized.
    SetNeighbourSize(Align() == alTop || Align() == alRight ? 3000 : -3000);
    fMinimized = true;
    if (OnMinimize) OnMinimize(this);
  } else {
    // Restoring needs no neighbour: a splitter whose neighbour went (hidden, disabled) is no
    // longer minimised either, and says so.
    fMinimized = false;
    SetNeighbourSize(fRestoreSize);
    if (OnRestore) OnRestore(this);
  }
  update();
}

TRect TzsSplitter::ButtonRect() const {
  TRect r;
  const bool vertical = Vertical();
  if (fButtonStyle == bsNetscape) {
    // The length is a percentage of Length() or a pixel count, and the button is centred along the
    // bar; a length of 0 or less gives no button.
    const int length = fWidthType == btwPercentage ? MulDiv(Length(), fButtonWidth, 100) : fButtonWidth;
    if (length <= 0) return {};
    const int start = (Length() - length) / 2;
    r = vertical ? Rect(0, start, width(), start + length) : Rect(start, 0, start + length, height());
    if (vertical) {
      r.Left += 1;
      r.Right -= 1;
    } else {
      r.Top += 1;
      r.Bottom -= 1;
    }
  } else {
    const int n = ((fWindowsButtons & wbMin) ? 1 : 0) + ((fWindowsButtons & wbMax) ? 1 : 0) +
                  ((fWindowsButtons & wbClose) ? 1 : 0);
    // Each square is as long as the bar is thick; the Windows buttons sit at the top of a vertical
    // bar and at the right end of a horizontal one.
    const int total = Thickness() * n;
    if (total < 1) return {};
    r = vertical ? Rect(0, 0, width(), total - n) : Rect(width() - total + n, 0, width(), height());
    InflateRect(r, -1, -1);
  }
  if (IsRectEmpty(r)) return {};
  // The button stays within a 1 px margin of the bar, and a beveled bar gives up 3 more px on each
  // side across it, so the button leaves the bevel visible.
  r.Left = std::max(r.Left, 1);
  r.Top = std::max(r.Top, 1);
  r.Right = std::min(r.Right, width() - 1);
  r.Bottom = std::min(r.Bottom, height() - 1);
  if (fBeveled) {
    if (vertical) {
      r.Left += 3;
      r.Right -= 3;
    } else {
      r.Top += 3;
      r.Bottom -= 3;
    }
  }
  return r;
}

bool TzsSplitter::ButtonTest(const QPoint& p) {
  const TRect b = fShowButton ? ButtonRect() : TRect{};
  // inBand checks only the coordinate along the bar, so the button cursor shows across the whole
  // thickness at the button's position; the return value needs the point inside the rectangle
  // itself.
  const bool inBand =
      !IsRectEmpty(b) && (Vertical() ? (p.y() >= b.Top && p.y() < b.Bottom) : (p.x() >= b.Left && p.x() < b.Right));
  // With dragging off, the button cursor is always shown.
  if (inBand || !fAllowDrag)
    setCursor(fButtonCursor);
  else
    setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
  return !IsRectEmpty(b) && PtInRect(b, FromQPoint(p));
}

std::vector<TzsSplitter::TWindowsButtonSquare> TzsSplitter::WindowsButtonSquares() const {
  const TRect b = ButtonRect();
  if (IsRectEmpty(b)) return {};
  // squares of the button rectangle's thickness, one pixel apart: minimise, maximise, close along a
  // horizontal bar, close, maximise, minimise down a vertical bar
  const bool vertical = Vertical();
  const int size = vertical ? b.Width() : b.Height();
  std::vector<TWindowsButtonSquare> squares;
  const auto add = [&](int button) {
    if (!(fWindowsButtons & button)) return;
    // Squares are placed in the order they are added, each size + 1 further along, so an omitted
    // button leaves no gap.
    const int off = static_cast<int>(squares.size()) * (size + 1);
    squares.push_back(
        {button, vertical ? Bounds(b.Left, b.Top + off, size, size) : Bounds(b.Left + off, b.Top, size, size)});
  };
  if (vertical)
    for (int k : {int(wbClose), int(wbMax), int(wbMin)}) add(k);
  else
    for (int k : {int(wbMin), int(wbMax), int(wbClose)}) add(k);
  return squares;
}

int TzsSplitter::WindowsButtonAt(const QPoint& p) const {
  const TRect b = ButtonRect();
  const TPoint point = FromQPoint(p);
  // A point outside the button rectangle, or between squares, gives 0.
  if (!PtInRect(b, point)) return 0;
  for (const TWindowsButtonSquare& square : WindowsButtonSquares())
    if (PtInRect(square.Rect, point)) return square.Button;
  return 0;
}

void TzsSplitter::DrawArrow(TCanvas& c, const TRect& area, bool atStart) {
  const bool vertical = Vertical();
  const int thickness = vertical ? area.Width() : area.Height();
  int n = thickness;
  // n is made odd so the triangle ends in a single tip pixel; row k runs from along0 + k to along0
  // + extent - 1 - k, so n = 5 gives extent 9 and rows of 9, 7, 5, 3 and 1 pixels.
  if (n % 2 == 0) n -= 1;
  n = std::max(n, 1);
  const int extent = 2 * n - 1;
  const int along0 =
      atStart ? (vertical ? area.Top : area.Left) + 1 : (vertical ? area.Bottom : area.Right) - 1 - extent;
  const int across0 = (vertical ? area.Left : area.Top) + (thickness - n) / 2 + 1;
  // towards the neighbour: left, right, up, down; reversed while maximised
  bool towardsLow = Align() == alLeft || Align() == alTop;
  // While maximised the arrows point away from the neighbour.
  if (fMaximized) towardsLow = !towardsLow;
  const QColor color = ToQColor(fArrowColor);
  QPainter& p = c.Painter();
  for (int k = 0; k < n; ++k) {
    // Pointing towards the low side puts the widest row at the high side and the tip towards left
    // or up.
    const int across = towardsLow ? across0 + n - 1 - k : across0 + k;
    const int from = along0 + k, to = along0 + extent - 1 - k;
    for (int a = from; a <= to; ++a) {
      if (vertical)
        p.fillRect(across, a, 1, 1, color);
      else
        p.fillRect(a, across, 1, 1, color);
    }
  }
}

void TzsSplitter::DrawButton(TCanvas& canvas, bool highlighted) {
  const TRect b = ButtonRect();
  if (IsRectEmpty(b)) return;
  // The button is drawn into an image with its own origin and then copied into place; square
  // rectangles are shifted by -b.Left and -b.Top into image coordinates.
  QImage picture(b.Width(), b.Height(), QImage::Format_RGB32);
  {
    TCanvas c(&picture);
    const TRect all = Rect(0, 0, b.Width(), b.Height());
    if (fButtonStyle == bsWindows) {
      c.Brush.Color = fColor;
      c.FillRect(all);
      for (const TWindowsButtonSquare& square : WindowsButtonSquares()) {
        unsigned kind = square.Button == wbClose ? DFCS_CAPTIONCLOSE
                        : square.Button == wbMax ? DFCS_CAPTIONMAX
                                                 : DFCS_CAPTIONMIN;
        if ((square.Button == wbMin && fMinimized) || (square.Button == wbMax && fMaximized)) kind = 3;  // restore
        TRect r = square.Rect;
        OffsetRect(r, -b.Left, -b.Top);
        c.DrawFrameControl(r, DFC_CAPTION, kind);
      }
    } else {
      // Netscape style: a grey frame, a white inner line, the fill in button or highlight colour,
      // then an arrow at each end.
      c.Brush.Color = RGB(128, 128, 128);
      c.FillRect(all);
      TRect inner = all;
      InflateRect(inner, -1, -1);
      c.Brush.Color = clWhite;
      c.FillRect(inner);
      c.Brush.Color = highlighted ? fHighlightColor : fButtonColor;
      c.FillRect(Rect(inner.Left + 1, inner.Top + 1, inner.Right, inner.Bottom));
      TRect area = Rect(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1);
      if (Vertical()) {
        area.Top += 4;
        area.Bottom -= 4;
      } else {
        area.Left += 4;
        area.Right -= 4;
      }
      DrawArrow(c, area, true);
      DrawArrow(c, area, false);
      int n = Vertical() ? area.Width() : area.Height();
      if (n % 2 == 0) n -= 1;
      n = std::max(n, 1);
      // cut removes the arrow extent plus the 4 px inset at both ends so that the texture lies
      // between the arrows; n is computed exactly as in DrawArrow.
      const int cut = 2 * n - 1 + 4;
      if (Vertical()) {
        area.Top += cut;
        area.Bottom -= cut;
      } else {
        area.Left += cut;
        area.Right -= cut;
      }
      if (area.Width() > 2 && area.Height() > 2) {
        QImage texture(area.Width(), area.Height(), QImage::Format_RGB32);
        texture.fill(ToQColor(highlighted ? fHighlightColor : fButtonColor));
        const QColor t1 = ToQColor(fTexture1), t2 = ToQColor(fTexture2);
        for (int y = 0; y < texture.height(); ++y)
          for (int x = 0; x < texture.width(); ++x) {
            // A dotted texture: colour 1 where x and y are both 1 mod 3, colour 2 where both are 2
            // mod 3.
            if (x % 3 == 1 && y % 3 == 1) texture.setPixelColor(x, y, t1);
            if (x % 3 == 2 && y % 3 == 2) texture.setPixelColor(x, y, t2);
          }
        c.Draw(area.Left, area.Top, texture);
      }
    }
  }
  // The inner scope has already closed the image's canvas before the picture is drawn onto the
  // bar.
  canvas.Draw(b.Left, b.Top, picture);
}

void TzsSplitter::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  c.Brush.Color = fColor;
  c.FillRect(Rect(0, 0, width(), height()));
  if (fBeveled) {
    TRect r = Rect(0, 0, width(), height());
    c.DrawEdge(r, BDR_RAISEDINNER, BF_RECT);
  }
  // A disabled bar draws no button.
  if (fShowButton && isEnabled()) {
    if (fAutoHighlight) fHighlightColor = DerivedHighlightColor();
    DrawButton(c, fHighlighted);
  }
}

void TzsSplitter::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  const bool over = ButtonTest(event->position().toPoint());
  // Only the Netscape style highlights its button under the pointer.
  if (fButtonStyle == bsNetscape && over != fHighlighted) {
    fHighlighted = over;
    update();
  }
}

void TzsSplitter::leaveEvent(QEvent*) {
  if (fButtonStyle == bsNetscape && fHighlighted) {
    fHighlighted = false;
    update();
  }
  // A release after the pointer has left the bar triggers no button action.
  fPressedOnButton = false;
}

void TzsSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  const QPoint p = event->position().toPoint();
  fPressedOnButton = ButtonTest(p);
  fPressGlobal = event->globalPosition().toPoint();
  fNeighbour = FindNeighbour();
  fStartSize = fNeighbour ? SizeOf(fNeighbour) : 0;
  // A press on the button also starts a drag when dragging is allowed; the release decides whether
  // it was a click or a drag.
  fDragging = fAllowDrag && fNeighbour;
  // The bar never has the focus: while it is dragged it takes the keys, so that Escape ends the drag.
  if (fDragging) grabKeyboard();
}

void TzsSplitter::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The highlight is updated only while no drag is running.
  if (fAllowDrag && !fDragging) {
    const bool over = ButtonTest(p);
    if (fButtonStyle == bsNetscape && over != fHighlighted) {
      fHighlighted = over;
      update();
    }
  }
  if (!fDragging || !(event->buttons() & Qt::LeftButton) || !fNeighbour) return;
  // The delta comes from global positions because the bar itself moves during a live resize, which
  // would make local coordinates drift.
  const QPoint d = event->globalPosition().toPoint() - fPressGlobal;
  int delta = Vertical() ? d.x() : d.y();
  // For right and bottom bars, moving the pointer outwards shrinks the neighbour, so the sign is
  // flipped.
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  const int size = LimitSize(fNeighbour, fStartSize + delta);
  // rsUpdate resizes live and line or pattern show a preview; any other style shows nothing until
  // the release.
  if (fResizeStyle == rsUpdate)
    ApplySize(fNeighbour, size);
  else if (fResizeStyle == rsLine || fResizeStyle == rsPattern)
    ShowDragLine(size);
}

void TzsSplitter::ShowDragLine(int size) {
  QWidget* parent = parentWidget();
  if (!parent || !fNeighbour) return;
  if (!fDragLine) {
    // The drag line is a child of the parent, created once, reused, and transparent to the mouse.
    fDragLine = new QWidget(parent);
    fDragLine->setObjectName(QStringLiteral("DragLine"));
    fDragLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    fDragLine->setAutoFillBackground(true);
  }
  QPalette palette = fDragLine->palette();
  palette.setBrush(QPalette::Window, QBrush(Qt::darkGray, fResizeStyle == rsPattern ? Qt::Dense4Pattern : Qt::SolidPattern));
  fDragLine->setPalette(palette);
  // The offset moves the line to where the bar will end up; e.g. neighbour 100, limited size 130,
  // right alignment gives -30, so the line shows 30 px left of the bar.
  int offset = size - SizeOf(fNeighbour);
  if (Align() == alRight || Align() == alBottom) offset = -offset;
  fDragLine->setGeometry(geometry().translated(Vertical() ? QPoint(offset, 0) : QPoint(0, offset)));
  fDragLine->raise();
  fDragLine->show();
}

void TzsSplitter::HideDragLine() {
  if (fDragLine) fDragLine->hide();
}

void TzsSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint d = event->globalPosition().toPoint() - fPressGlobal;
  // Only movement along the drag axis counts towards telling a click from a drag.
  const int moved = std::abs(Vertical() ? d.x() : d.y());
  const bool wasDragging = fDragging;
  fDragging = false;
  // The keyboard is released only when this bar holds it.
  if (keyboardGrabber() == this) releaseKeyboard();
  HideDragLine();
  if (fPressedOnButton) {
    fPressedOnButton = false;
    // A release still on the button after less than 6 px of movement counts as a click, and any
    // live resize made during that small drag is undone first.
    if (ButtonTest(event->position().toPoint()) && moved < 6) {
      if (wasDragging && fNeighbour && SizeOf(fNeighbour) != fStartSize) ApplySize(fNeighbour, fStartSize);
      if (fButtonStyle == bsNetscape) {
        SetMaximized(!fMaximized);
      } else {
        switch (WindowsButtonAt(event->position().toPoint())) {
          case wbMin:
            SetMinimized(!fMinimized);
            break;
          case wbMax:
            SetMaximized(!fMaximized);
            break;
          case wbClose:
            if (OnClose) OnClose(this);
            break;
          default:
            break;
        }
      }
      repaint();
      return;
    }
  }
  // Otherwise the final size is computed again from the release position and applied.
  if (wasDragging && fNeighbour) {
    int delta = Vertical() ? d.x() : d.y();
    if (Align() == alRight || Align() == alBottom) delta = -delta;
    ApplySize(fNeighbour, LimitSize(fNeighbour, fStartSize + delta));
    if (OnMoved) OnMoved(this);
    QWidget* neighbour = FindNeighbour();
    if (neighbour) {
      const bool was = fMaximized;
      // After a drag, a neighbour at or below MinSize counts as maximised and is pinned to
      // MinSize; a larger one becomes the new restore size. The events fire only when the state
      // changes.
      fMaximized = fMinSize >= SizeOf(neighbour);
      if (fMaximized) {
        SetNeighbourSize(fMinSize);
        if (!was && OnMaximize) OnMaximize(this);
      } else {
        fRestoreSize = SizeOf(neighbour);
        if (was && OnRestore) OnRestore(this);
      }
    }
  }
  repaint();
}

void TzsSplitter::keyPressEvent(QKeyEvent* event) {
  // Escape acts only during a drag: it ends the drag and puts the neighbour back to its start
  // size.
  if (event->key() == Qt::Key_Escape && fDragging) {
    fDragging = false;
    releaseKeyboard();
    HideDragLine();
    if (fNeighbour) ApplySize(fNeighbour, fStartSize);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TzsSplitter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A negative restore size is replaced by the neighbour's size at the next resize of a
  // side-aligned bar, so a restore has a size to return to.
  if (fRestoreSize < 0) {
    const TAlign a = Align();
    if (a == alLeft || a == alRight || a == alTop || a == alBottom)
      if (QWidget* n = FindNeighbour()) fRestoreSize = SizeOf(n);
  }
}

}  // namespace zyn
