/*
 * Draws on a QPainter through a drawing state of Pen, Brush, Font, CharacterExtra and PenPos,
 * which is read at each call and turned into Qt pens, brushes and fonts. The painter is owned when
 * the canvas is built on an image or device and borrowed when one is passed in; only the image
 * form can read pixels back. Rectangles exclude their Right and Bottom edges, and thin solid lines
 * and frames are set pixel by pixel so that the results land on exact pixels with antialiasing
 * off. DrawText translates DT_ flags into Qt text flags, adding wrapped ellipsis, path ellipsis
 * and size measurement. DrawEdge and DrawFrameControl build three-dimensional borders, buttons,
 * arrows and caption glyphs from system colour constants.
 */
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

namespace zyn {
namespace {

// bsClear gives no brush; bsSolid and any other style give a solid fill.
Qt::BrushStyle HatchOf(TBrushStyle style) {
  switch (style) {
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    case bsClear:
      return Qt::NoBrush;
    default:
      return Qt::SolidPattern;
  }
}

// psClear gives no pen; psSolid and any other style give a solid line.
Qt::PenStyle PenStyleOf(TPenStyle style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

// clNone in a pair means that ring is not drawn.
struct EdgeColours {
  TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

// The outer and inner rings are chosen from the edge bits, and raised wins when both raised and
// sunken are set. BF_SOFT swaps in lighter or darker tones. BF_MONO turns every drawn colour into
// clWindowFrame; otherwise BF_FLAT gives both sides of a ring a single colour.
EdgeColours ColoursOf(unsigned edge, unsigned flags) {
  const bool soft = flags & BF_SOFT;
  EdgeColours c{clNone, clNone, clNone, clNone};
  if (edge & BDR_RAISEDOUTER) {
    c.outerTopLeft = soft ? clBtnHighlight : cl3DLight;
    c.outerBottomRight = cl3DDkShadow;
  } else if (edge & BDR_SUNKENOUTER) {
    c.outerTopLeft = soft ? cl3DDkShadow : clBtnShadow;
    c.outerBottomRight = clBtnHighlight;
  }
  if (edge & BDR_RAISEDINNER) {
    c.innerTopLeft = soft ? cl3DLight : clBtnHighlight;
    c.innerBottomRight = clBtnShadow;
  } else if (edge & BDR_SUNKENINNER) {
    c.innerTopLeft = soft ? clBtnShadow : cl3DDkShadow;
    c.innerBottomRight = cl3DLight;
  }
  if (flags & BF_MONO) {
    for (TColor* p : {&c.outerTopLeft, &c.outerBottomRight, &c.innerTopLeft, &c.innerBottomRight})
      if (*p != clNone) *p = clWindowFrame;
  } else if (flags & BF_FLAT) {
    if (c.outerTopLeft != clNone) c.outerTopLeft = c.outerBottomRight = clBtnShadow;
    if (c.innerTopLeft != clNone) c.innerTopLeft = c.innerBottomRight = clBtnFace;
  }
  return c;
}

// Wrapped text that needs more lines than `height` allows: the lines that fit, the last one
// holding the rest of the text shortened with an ellipsis. Text that fits is returned as it is.
QString WrapThenElide(const QString& text, const QFont& font, int width, int height, bool expandTabs) {
  const QFontMetrics fm(font);
  // The number of whole lines the height allows, at least one: a height of 40 with 13-pixel lines
  // gives 3.
  const int maxLines = std::max(1, height / std::max(1, fm.height()));
  QString laid = text;
  // The replacement swaps one character for one, so positions in the layout are also positions in
  // text, which the text.mid calls below rely on.
  laid.replace(QLatin1Char('\n'), QChar::LineSeparator);  // a forced break, as drawText makes it
  QTextLayout layout(laid, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  // Tab stops every eight widths of "x".
  if (expandTabs) option.setTabStopDistance(fm.horizontalAdvance(QLatin1Char('x')) * 8);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  int lastStart = 0;
  bool more = false;
  // Lines before the last one that fits are taken as laid out.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // At the last line that fits, only its start and whether the text continues past it are kept.
    // If the layout runs out first, more stays false.
    if (lines.size() == maxLines - 1) {
      lastStart = line.textStart();
      more = line.textStart() + line.textLength() < text.size();
      break;
    }
    QString part = text.mid(line.textStart(), line.textLength());
    // The trailing break or blank is dropped so that the join below does not add an extra line or
    // space.
    while (part.endsWith(QLatin1Char('\n')) || part.endsWith(QLatin1Char('\r')) || part.endsWith(QLatin1Char(' ')))
      part.chop(1);
    lines << part;
  }
  layout.endLayout();
  if (!more) return text;
  QString rest = text.mid(lastStart);
  // The remainder is elided as a single line, so its breaks become spaces.
  rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
  lines << fm.elidedText(rest, Qt::ElideRight, width);
  return lines.join(QLatin1Char('\n'));
}

// The text shortened as a path: the part from the last "/" or "\\" on (the file name) stays whole
// as long as it fits, and the text before it loses its end to the ellipsis; a text without a
// separator loses its middle.
QString ElidePath(const QString& text, const QFontMetrics& fm, int width, int flags) {
  // Text that fits is returned unchanged. For example, "dir\\sub\\file.txt" keeps "\\file.txt"
  // whole and shortens "dir\\sub" into the remaining room.
  if (fm.elidedText(text, Qt::ElideRight, width, flags) == text) return text;
  const qsizetype last = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
  if (last < 0) return fm.elidedText(text, Qt::ElideMiddle, width, flags);
  const QString tail = text.mid(last);
  const int room = width - fm.horizontalAdvance(tail);
  const QString head = room > 0 ? fm.elidedText(text.left(last), Qt::ElideRight, room, flags) : QString();
  if (!head.isEmpty()) return head + tail;
  // When no room is left for the head, an ellipsis plus the file name is elided from the right.
  return fm.elidedText(QChar(0x2026) + tail, Qt::ElideRight, width, flags);
}

}  // namespace

// Cuts the height down to whole lines, at least one: a height of 50 with 16-pixel spacing gives
// 48.
QRect FullLinesOf(const QRect& r, const QFontMetrics& fm) {
  const int line = std::max(1, fm.lineSpacing());
  return QRect(r.left(), r.top(), r.width(), std::max(1, r.height() / line) * line);
}

// Only this constructor keeps fImage, so Pixel can read back only from an image canvas.
TCanvas::TCanvas(QImage* image) : fOwned(std::make_unique<QPainter>(image)), fPainter(fOwned.get()), fImage(image) {
  Setup();
}

TCanvas::TCanvas(QPaintDevice* device) : fOwned(std::make_unique<QPainter>(device)), fPainter(fOwned.get()) { Setup(); }

// The painter is borrowed; fOwned stays empty and the caller keeps it alive.
TCanvas::TCanvas(QPainter* painter) : fPainter(painter) { Setup(); }

TCanvas::~TCanvas() = default;

// Antialiasing is off so fills and lines cover whole pixels; only text is smoothed. The font is
// taken from the painter as the starting font.
void TCanvas::Setup() {
  fPainter->setRenderHint(QPainter::Antialiasing, false);
  fPainter->setRenderHint(QPainter::TextAntialiasing, true);
  Font.Font = fPainter->font();
}

void TCanvas::ApplyFont() {
  QFont f = Font.Font;
  // CharacterExtra adds absolute spacing per character; TextWidth applies the same spacing so that
  // measurements match the drawn text.
  if (CharacterExtra != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, CharacterExtra);
  fPainter->setFont(f);
}

QBrush TCanvas::CurrentBrush() const {
  // A brush bitmap takes precedence over the brush colour and style.
  if (!Brush.Bitmap.isNull()) return QBrush(Brush.Bitmap);
  return QBrush(ToQColor(Brush.Color), HatchOf(Brush.Style));
}

QPen TCanvas::CurrentPen() const {
  if (Pen.Style == psClear) return QPen(Qt::NoPen);
  QPen pen(ToQColor(Pen.Color));
  // The width is at least 1. The flat cap and miter join keep wide lines from extending past their
  // end points.
  pen.setWidth(std::max(1, Pen.Width));
  pen.setStyle(PenStyleOf(Pen.Style));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

// Wide or dashed lines are left to Qt. Thin solid lines are plotted point by point: (0,0) to (3,1)
// gives (0,0), (1,0) and (2,1), plus (3,1) only with includeEnd.
void TCanvas::PlotLine(int x0, int y0, int x1, int y1, bool includeEnd) {
  if (Pen.Style == psClear) return;
  if (Pen.Width > 1 || Pen.Style != psSolid) {
    fPainter->setPen(CurrentPen());
    fPainter->drawLine(x0, y0, x1, y1);
    return;
  }
  std::vector<QPoint> points;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  while (true) {
    if (x == x1 && y == y1) {
      if (includeEnd) points.emplace_back(x, y);
      break;
    }
    points.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  fPainter->setPen(QPen(ToQColor(Pen.Color), 1));
  fPainter->drawPoints(points.data(), static_cast<int>(points.size()));
}

void TCanvas::LineTo(int x, int y) {
  // The end pixel is left out, so consecutive segments of Polyline set each joint once, as the
  // start of the next segment; the last point of a polyline is not drawn.
  PlotLine(PenPos.X, PenPos.Y, x, y, false);
  PenPos = {x, y};
}

void TCanvas::FillRect(const TRect& r) {
  // Skipped when the rectangle is empty, or when the brush is clear and has no bitmap.
  if (IsRectEmpty(r) || (Brush.Style == bsClear && Brush.Bitmap.isNull())) return;
  fPainter->fillRect(ToQRect(r), CurrentBrush());
}

// A one-pixel frame in the brush, not the pen, along the inside of all four edges.
void TCanvas::FrameRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  const QBrush b = CurrentBrush();
  fPainter->fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
  fPainter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
  fPainter->fillRect(QRect(r.Left, r.Top, 1, r.Height()), b);
  fPainter->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), b);
}

void TCanvas::Rectangle(const TRect& r) {
  if (IsRectEmpty(r)) return;
  if (Pen.Style == psClear) {
    // Without a pen, only the fill is drawn, one pixel smaller on the right and bottom.
    FillRect(Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
    return;
  }
  const int w = std::max(1, Pen.Width);
  // The fill is inset by the pen width, and the border is drawn as w nested one-pixel rings,
  // stopping early when they would cross. For a 10x10 box with width 2, the fill is (2,2)-(8,8)
  // and rings are drawn at k = 0 and 1.
  FillRect(Rect(r.Left + w, r.Top + w, r.Right - w, r.Bottom - w));
  const QBrush pen(ToQColor(Pen.Color));
  for (int k = 0; k < w && r.Left + k < r.Right - k && r.Top + k < r.Bottom - k; ++k) {
    const TRect f = Rect(r.Left + k, r.Top + k, r.Right - k, r.Bottom - k);
    fPainter->fillRect(QRect(f.Left, f.Top, f.Width(), 1), pen);
    fPainter->fillRect(QRect(f.Left, f.Bottom - 1, f.Width(), 1), pen);
    fPainter->fillRect(QRect(f.Left, f.Top, 1, f.Height()), pen);
    fPainter->fillRect(QRect(f.Right - 1, f.Top, 1, f.Height()), pen);
  }
}

void TCanvas::Ellipse(const TRect& r) {
  if (IsRectEmpty(r)) return;
  fPainter->setPen(CurrentPen());
  fPainter->setBrush(Brush.Style == bsClear && Brush.Bitmap.isNull() ? QBrush(Qt::NoBrush) : CurrentBrush());
  // One pixel is taken from the width and height so the outline stays inside the exclusive right
  // and bottom edges.
  fPainter->drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  QPolygon poly;
  for (const TPoint& p : points) poly << ToQPoint(p);
  fPainter->setPen(CurrentPen());
  fPainter->setBrush(Brush.Style == bsClear && Brush.Bitmap.isNull() ? QBrush(Qt::NoBrush) : CurrentBrush());
  fPainter->drawPolygon(poly);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  MoveTo(points[0].X, points[0].Y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
}

// Uses fillRect, so the current pen has no effect.
void TCanvas::SetPixel(int x, int y, TColor color) { fPainter->fillRect(QRect(x, y, 1, 1), ToQColor(color)); }

TColor TCanvas::Pixel(int x, int y) const {
  // Returns clNone without an image or outside its bounds.
  if (!fImage || !fImage->rect().contains(x, y)) return clNone;
  return FromQColor(fImage->pixelColor(x, y));
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  // Every other pixel of the frame, inverted.
  const auto old = fPainter->compositionMode();
  // XOR with white inverts the pixels, so drawing the same frame twice restores them.
  fPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor white(Qt::white);
  auto dot = [&](int x, int y) {
    // Only pixels with even x + y are set, giving a dotted frame.
    if (((x + y) & 1) == 0) fPainter->fillRect(QRect(x, y, 1, 1), white);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    // The bottom row and the right column are skipped when they coincide with the top row or left
    // column, because a second XOR would undo the first.
    if (r.Bottom - 1 != r.Top) dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    if (r.Right - 1 != r.Left) dot(r.Right - 1, y);
  }
  fPainter->setCompositionMode(old);
}

void TCanvas::Draw(int x, int y, const QImage& image) { fPainter->drawImage(x, y, image); }

void TCanvas::StretchDraw(const TRect& r, const QImage& image) { fPainter->drawImage(ToQRect(r), image); }

void TCanvas::CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect) {
  fPainter->drawImage(ToQRect(dest), source, ToQRect(sourceRect));
}

void TCanvas::SetClipRect(const TRect& r) { fPainter->setClipRect(ToQRect(r)); }

// Turns clipping off entirely rather than restoring an earlier clip.
void TCanvas::ResetClip() { fPainter->setClipping(false); }

int TCanvas::TextWidth(const QString& text) const {
  QFont f = Font.Font;
  if (CharacterExtra != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, CharacterExtra);
  return QFontMetrics(f).horizontalAdvance(text);
}

// One line height of the font regardless of the text; letter spacing does not change it.
int TCanvas::TextHeight(const QString&) const { return QFontMetrics(Font.Font).height(); }

void TCanvas::TextOut(int x, int y, const QString& text) {
  ApplyFont();
  const QFontMetrics fm(fPainter->font());
  // y is the top of the text; drawing at y + ascent puts the baseline there. Unless the brush is
  // clear, the box is filled in the brush colour.
  const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
  if (Brush.Style != bsClear) fPainter->fillRect(box, ToQColor(Brush.Color));
  fPainter->setPen(ToQColor(Font.Color));
  fPainter->drawText(x, y + fm.ascent(), text);
  // PenPos moves to the right end of the drawn text; y stays the same.
  PenPos = {x + box.width(), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text) {
  // save and restore confine the clip, fill and font changes to this call.
  fPainter->save();
  fPainter->setClipRect(ToQRect(r), Qt::IntersectClip);
  if (Brush.Style != bsClear) FillRect(r);
  ApplyFont();
  const QFontMetrics fm(fPainter->font());
  fPainter->setPen(ToQColor(Font.Color));
  fPainter->drawText(x, y + fm.ascent(), text);
  fPainter->restore();
}

int TCanvas::DrawText(const QString& source, TRect& r, unsigned flags) {
  ApplyFont();
  const QFontMetrics fm(fPainter->font());
  QString text = source;
  int qtFlags = 0;
  // DT_NOPREFIX sets neither mnemonic flag, so "&" is drawn as it is.
  if (flags & DT_NOPREFIX) {
  } else if (flags & DT_HIDEPREFIX) {
    qtFlags |= Qt::TextHideMnemonic;
  } else {
    qtFlags |= Qt::TextShowMnemonic;
  }
  if (flags & DT_EXPANDTABS) qtFlags |= Qt::TextExpandTabs;
  const bool single = flags & DT_SINGLELINE;
  if (single)
    qtFlags |= Qt::TextSingleLine;
  else if (flags & DT_WORDBREAK)
    qtFlags |= Qt::TextWordWrap;
  if (flags & DT_CENTER)
    qtFlags |= Qt::AlignHCenter;
  else if (flags & DT_RIGHT)
    qtFlags |= Qt::AlignRight;
  else
    qtFlags |= Qt::AlignLeft;
  // Vertical alignment applies only to single lines; multi-line text always starts at the top.
  if (single && (flags & DT_VCENTER))
    qtFlags |= Qt::AlignVCenter;
  else if (single && (flags & DT_BOTTOM))
    qtFlags |= Qt::AlignBottom;
  else
    qtFlags |= Qt::AlignTop;
  if ((flags & DT_END_ELLIPSIS) && !single && (flags & DT_WORDBREAK)) {
    // Wrapped first; only the last line that fits is shortened.
    if (qtFlags & Qt::TextShowMnemonic) {
      // Removes the mnemonic markers by hand: "Save && E&xit" becomes "Save & Exit", and the flag
      // is then dropped so that Qt does not read the remaining "&" again.
      text.replace(QStringLiteral("&&"), QString(QChar(0x1)));
      text.remove(QLatin1Char('&'));
      text.replace(QChar(0x1), QLatin1Char('&'));
      qtFlags &= ~Qt::TextShowMnemonic;
    }
    // When only measuring, the text is left whole so that the full wrapped height is reported.
    if (!(flags & DT_CALCRECT))
      text = WrapThenElide(text, fPainter->font(), std::max(1, r.Width()), r.Height(), flags & DT_EXPANDTABS);
  } else if (flags & DT_PATH_ELLIPSIS) {
    // The mnemonic flag is passed on so that the elision accounts for the "&" markers.
    text = ElidePath(text, fm, std::max(0, r.Width()), qtFlags & Qt::TextShowMnemonic);
  } else if (flags & DT_END_ELLIPSIS) {
    text = fm.elidedText(text, Qt::ElideRight, std::max(0, r.Width()), qtFlags & Qt::TextShowMnemonic);
  }
  if (flags & DT_CALCRECT) {
    // Without wrapping, each line is measured on its own after the prefix markers are removed:
    // "ab\ncdef" with 13-pixel lines gives the width of "cdef" and a height of 26.
    if (single || !(flags & DT_WORDBREAK)) {
      QString shown = text;
      if (!(flags & DT_NOPREFIX)) {
        shown.replace(QStringLiteral("&&"), QString(QChar(0x1)));
        shown.remove(QLatin1Char('&'));
        shown.replace(QChar(0x1), QLatin1Char('&'));
      }
      const QStringList lines = single ? QStringList{shown} : shown.split(QLatin1Char('\n'));
      int width = 0;
      for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
      const int height = fm.height() * static_cast<int>(lines.size());
      r.Right = r.Left + width;
      r.Bottom = r.Top + height;
      return height;
    }
    const int width = (!single && (flags & DT_WORDBREAK)) ? std::max(1, r.Width()) : 1 << 20;
    // Alignment is dropped so that the box is measured from 0. Empty text is measured as a blank
    // to get one line of height, while its width is set to 0.
    const QRect box = fm.boundingRect(QRect(0, 0, width, 1 << 20), qtFlags & ~(Qt::AlignHCenter | Qt::AlignRight),
                                      text.isEmpty() ? QStringLiteral(" ") : text);
    r.Right = r.Left + (text.isEmpty() ? 0 : box.width());
    r.Bottom = r.Top + box.height();
    return box.height();
  }
  const QRect target = ToQRect(r);
  QRect bounds = fPainter->boundingRect(target, qtFlags, text);
  // The background is filled only where the text covers the target, not over the whole rectangle.
  if (Brush.Style != bsClear && !text.isEmpty()) fPainter->fillRect(bounds.intersected(target), ToQColor(Brush.Color));
  fPainter->save();
  if (!(flags & DT_NOCLIP)) fPainter->setClipRect(target, Qt::IntersectClip);
  // DT_EDITCONTROL clips wrapped text to whole lines, so a partly visible last line is hidden.
  if ((flags & DT_EDITCONTROL) && !single && (flags & DT_WORDBREAK))
    fPainter->setClipRect(FullLinesOf(target, fm), Qt::IntersectClip);
  fPainter->setPen(ToQColor(Font.Color));
  fPainter->drawText(target, qtFlags, text, &bounds);
  fPainter->restore();
  // drawText updates bounds, so the value returned is the height from r.Top to the bottom of the
  // drawn text.
  return bounds.bottom() + 1 - r.Top;
}

void TCanvas::EdgeLines(const TRect& r, TColor topLeft, TColor bottomRight, unsigned sides) {
  if (IsRectEmpty(r)) return;
  const QColor tl = ToQColor(topLeft);
  const QColor br = ToQColor(bottomRight);
  // The bottom-right colour owns the top-right and bottom-left corner pixels.
  if (sides & BF_LEFT) fPainter->fillRect(QRect(r.Left, r.Top, 1, r.Height() - ((sides & BF_BOTTOM) ? 1 : 0)), tl);
  if (sides & BF_TOP) fPainter->fillRect(QRect(r.Left, r.Top, r.Width() - ((sides & BF_RIGHT) ? 1 : 0), 1), tl);
  if (sides & BF_RIGHT) fPainter->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), br);
  if (sides & BF_BOTTOM) fPainter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), br);
}

// The outer ring is drawn first, then the inner ring, each shrinking only the sides named in
// flags. With all four sides and both rings, a 0..20 square leaves 2..18 for BF_MIDDLE and for
// BF_ADJUST to return in r. Always returns true.
bool TCanvas::DrawEdge(TRect& r, unsigned edge, unsigned flags) {
  const EdgeColours c = ColoursOf(edge, flags);
  TRect inner = r;
  auto shrink = [&](TRect& x) {
    if (flags & BF_LEFT) ++x.Left;
    if (flags & BF_TOP) ++x.Top;
    if (flags & BF_RIGHT) --x.Right;
    if (flags & BF_BOTTOM) --x.Bottom;
  };
  if (c.outerTopLeft != clNone) {
    EdgeLines(inner, c.outerTopLeft, c.outerBottomRight, flags);
    shrink(inner);
  }
  if (c.innerTopLeft != clNone) {
    EdgeLines(inner, c.innerTopLeft, c.innerBottomRight, flags);
    shrink(inner);
  }
  if (flags & BF_MIDDLE) fPainter->fillRect(ToQRect(inner), ToQColor((flags & BF_MONO) ? clWindow : clBtnFace));
  if (flags & BF_ADJUST) r = inner;
  return true;
}

void TCanvas::DrawArrowGlyph(const TRect& r, int direction, TColor color) {
  // A filled triangle centred in r; direction 0 up, 1 down, 2 left, 3 right.
  const int size = std::max(2, std::min(r.Width(), r.Height()) / 4);
  const int cx = r.Left + r.Width() / 2;
  const int cy = r.Top + r.Height() / 2;
  const QColor q = ToQColor(color);
  for (int k = 0; k < size; ++k) {
    switch (direction) {
      case 0:
        fPainter->fillRect(QRect(cx - k, cy - size / 2 + k, 2 * k + 1, 1), q);
        break;
      case 1:
        fPainter->fillRect(QRect(cx - (size - 1 - k), cy - size / 2 + k, 2 * (size - 1 - k) + 1, 1), q);
        break;
      case 2:
        fPainter->fillRect(QRect(cx - size / 2 + k, cy - k, 1, 2 * k + 1), q);
        break;
      default:
        fPainter->fillRect(QRect(cx - size / 2 + k, cy - (size - 1 - k), 1, 2 * (size - 1 - k) + 1), q);
        break;
    }
  }
}

bool TCanvas::DrawFrameControl(const TRect& rect, unsigned kind, unsigned state) {
  TRect r = rect;
  const bool pushed = state & DFCS_PUSHED;
  const bool inactive = state & DFCS_INACTIVE;
  const bool flat = state & DFCS_FLAT;
  // Draws the button face and shrinks r to its inside. A pushed button also moves its content one
  // pixel right and down.
  auto buttonFace = [&]() {
    if (flat) {
      fPainter->fillRect(ToQRect(r), ToQColor(clBtnFace));
      TRect frame = r;
      DrawEdge(frame, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
      r = frame;
    } else if (pushed) {
      DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    } else {
      DrawEdge(r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
    if (pushed) OffsetRect(r, 1, 1);
  };
  const TColor glyph = inactive ? clGrayText : clBtnText;
  switch (kind) {
    case DFC_BUTTON: {
      if (state & DFCS_BUTTONPUSH) {
        buttonFace();
        return true;
      }
      // Check boxes and radio buttons use a square of the shorter side, placed at the left and
      // centred vertically.
      const int size = std::min(r.Width(), r.Height());
      TRect box = Bounds(r.Left, r.Top + (r.Height() - size) / 2, size, size);
      if (state & DFCS_BUTTONRADIO) {
        fPainter->setRenderHint(QPainter::Antialiasing, true);
        fPainter->setPen(ToQColor(clBtnShadow));
        fPainter->setBrush(ToQColor(pushed || inactive ? clBtnFace : clWindow));
        fPainter->drawEllipse(QRectF(box.Left + 0.5, box.Top + 0.5, size - 1, size - 1));
        if (state & DFCS_CHECKED) {
          fPainter->setPen(Qt::NoPen);
          fPainter->setBrush(ToQColor(glyph));
          // The checked dot is inset by a third of the size on each side.
          const double d = size / 3.0;
          fPainter->drawEllipse(QRectF(box.Left + d, box.Top + d, size - 2 * d, size - 2 * d));
        }
        fPainter->setRenderHint(QPainter::Antialiasing, false);
        return true;
      }
      DrawEdge(box, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_ADJUST | (flat ? BF_FLAT : 0u));
      fPainter->fillRect(ToQRect(box), ToQColor(pushed || inactive ? clBtnFace : clWindow));
      if (state & DFCS_CHECKED) {
        // A tick of three-pixel strokes.
        const QColor q = ToQColor(glyph);
        const int x0 = box.Left + 1, y0 = box.Top + box.Height() / 2 - 1;
        const int w = box.Width() - 2;
        for (int i = 0; i < w; ++i) {
          // The first third of the columns descend and the rest rise, each three pixels tall: with
          // w = 9, the offsets are 0, 1, 2, 3, 2, 1, 0, -1, -2.
          const int y = i < w / 3 ? y0 + i : y0 + w / 3 - (i - w / 3);
          fPainter->fillRect(QRect(x0 + i, y, 1, 3), q);
        }
      }
      return true;
    }
    case DFC_SCROLL: {
      // The low byte of the state selects which part to draw.
      const unsigned which = state & 0xFF;
      if (which == DFCS_SCROLLSIZEGRIP) {
        const QColor light = ToQColor(clBtnHighlight);
        const QColor dark = ToQColor(clBtnShadow);
        // Groups of three diagonals, one light and two dark, repeat every four pixels from the
        // bottom-right corner while they fit.
        for (int k = 1; k + 3 <= std::min(r.Width(), r.Height()); k += 4) {
          for (int j = 0; j < 3; ++j) {
            const QColor c = j == 0 ? light : dark;
            const int d = k + j;
            for (int i = 0; i < d; ++i) fPainter->fillRect(QRect(r.Right - d + i, r.Bottom - 1 - i, 1, 1), c);
          }
        }
        return true;
      }
      buttonFace();
      int dir = 1;
      if (which == DFCS_SCROLLUP)
        dir = 0;
      else if (which == DFCS_SCROLLLEFT)
        dir = 2;
      else if (which == DFCS_SCROLLRIGHT)
        dir = 3;
      // An inactive arrow gets a highlight copy one pixel lower and to the right, under a
      // shadow-coloured arrow.
      if (inactive) {
        TRect shadow = r;
        OffsetRect(shadow, 1, 1);
        DrawArrowGlyph(shadow, dir, clBtnHighlight);
      }
      DrawArrowGlyph(r, dir, inactive ? clBtnShadow : clBtnText);
      return true;
    }
    case DFC_CAPTION: {
      buttonFace();
      const QColor q = ToQColor(glyph);
      // The glyph is inset by a quarter of the shorter side, at least 2 pixels.
      const int m = std::max(2, std::min(r.Width(), r.Height()) / 4);
      const TRect g = Rect(r.Left + m, r.Top + m, r.Right - m, r.Bottom - m);
      const unsigned which = state & 0xFF;
      if (which == DFCS_CAPTIONCLOSE) {
        const int n = std::min(g.Width(), g.Height());
        for (int i = 0; i < n; ++i) {
          fPainter->fillRect(QRect(g.Left + i, g.Top + i, 2, 1), q);
          fPainter->fillRect(QRect(g.Left + n - 1 - i, g.Top + i, 2, 1), q);
        }
      } else if (which == DFCS_CAPTIONMIN) {
        fPainter->fillRect(QRect(g.Left, g.Bottom - 2, g.Width(), 2), q);
      } else {
        // Any other caption kind is drawn as a box with a two-pixel top bar.
        fPainter->fillRect(QRect(g.Left, g.Top, g.Width(), 2), q);
        const TRect box = g;
        fPainter->fillRect(QRect(box.Left, box.Top, 1, box.Height()), q);
        fPainter->fillRect(QRect(box.Right - 1, box.Top, 1, box.Height()), q);
        fPainter->fillRect(QRect(box.Left, box.Bottom - 1, box.Width(), 1), q);
      }
      return true;
    }
    case DFC_MENU:
      fPainter->fillRect(ToQRect(r), ToQColor(clMenu));
      return true;
    default:
      // Unknown kinds draw nothing and return false.
      return false;
  }
}

QImage CheckeredPattern(TColor color1, TColor color2) {
  QImage image(8, 8, QImage::Format_RGB32);
  const QRgb a = ToQColor(color1).rgb();
  const QRgb b = ToQColor(color2).rgb();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, ((x + y) & 1) ? b : a);
  return image;
}

}  // namespace zyn
