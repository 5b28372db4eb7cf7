// The painter of native style: each element drawn by the desktop's widget style (QStyle) while the
// visual-style class of the element is usable; with the classic look, or where the class does not
// open, the Standard painter draws it.

#include "widgets/bars/LookAndFeelPainters.h"

#include "widgets/bars/BarUtils.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/ThemeManager.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace zyn {

namespace {

// True while the visual-style class of that element kind can be used. Every method below falls
// back to the Standard painter when it is false.
bool Themed(TThemeKind kind) { return ThemesUsable(ThemeSet(kind)); }

// The application's current widget style, looked up on each call.
QStyle& Desktop() { return *QApplication::style(); }

// The widget style's state flags of a button state.
QStyle::State StateFlags(TzxButtonState state) {
  // Pressed gives Enabled, Sunken and On. Hot gives Enabled, MouseOver and Raised. Disabled gives
  // Raised alone. Any other state gives Enabled and Raised.
  QStyle::State s = QStyle::State_None;
  if (state != zxbsDisabled) s |= QStyle::State_Enabled;
  if (state == zxbsHot) s |= QStyle::State_MouseOver;
  if (state == zxbsPressed)
    s |= QStyle::State_Sunken | QStyle::State_On;
  else
    s |= QStyle::State_Raised;
  return s;
}

void Prepare(QStyleOption& option, const TRect& r, TzxButtonState state) {
  option.rect = ToQRect(r);
  // The palette is the application's at each call, so a palette change shows in the next drawing.
  option.palette = QApplication::palette();
  option.state = StateFlags(state);
}

// The style's push button over a rectangle in a button state (Default: the default button).
QStyleOptionButton PushButton(const TRect& r, TzxButtonState state) {
  QStyleOptionButton option;
  Prepare(option, r, state);
  // Only the default state marks the button as the form's default button.
  if (state == zxbsDefault) option.features |= QStyleOptionButton::DefaultButton;
  return option;
}

QRect PushButtonContent(const TRect& r, TzxButtonState state) {
  const QStyleOptionButton option = PushButton(r, state);
  // The contents rectangle: the button's rectangle less the margins the style keeps for its frame.
  return Desktop().subElementRect(QStyle::SE_PushButtonContents, &option);
}

// The canvas painter prepared for the widget style: its own state kept, no brush of the canvas
// leaking into the style's outlines.
class TStylePainter {
 public:
  // The painter's state is saved here and restored by the destructor. A temporary used in one
  // statement restores it as soon as that statement's drawing call returns.
  explicit TStylePainter(TPainterCanvas& canvas) : fPainter(canvas.Canvas->Painter()) {
    fPainter.save();
    fPainter.setBrush(Qt::NoBrush);
  }
  ~TStylePainter() { fPainter.restore(); }
  TStylePainter(const TStylePainter&) = delete;
  TStylePainter& operator=(const TStylePainter&) = delete;
  QPainter& Get() { return fPainter; }

 private:
  QPainter& fPainter;
};

// The visual style's state of a push button (part 1 of "Button").
int PushButtonThemeState(TzxButtonState state) {
  switch (state) {
    case zxbsDefault:
      return 5;
    case zxbsHot:
      return 2;
    case zxbsPressed:
      return 3;
    case zxbsDisabled:
      return 4;
    default:
      // Any state without a value of its own maps to the first.
      return 1;
  }
}

}  // namespace

const TzxWinXPLookAndFeelPainter& TzxWinXPLookAndFeelPainter::Instance() {
  // A function-local static, built on the first call and shared afterwards.
  static const TzxWinXPLookAndFeelPainter p;
  return p;
}

TColor TzxWinXPLookAndFeelPainter::DefaultColor(int n) const {
  // Two indexes have fixed colours, and one takes the palette's Mid colour while combo boxes are
  // themed. All other indexes come from the custom painter.
  if (n == 7) return 0x00800000;
  if (n == 40) return 0x00D5FFFF;
  if (n == 38 && Themed(totComboBox)) return FromQColor(QApplication::palette().color(QPalette::Mid));
  return TzxCustomLookAndFeelPainter::DefaultColor(n);
}

void TzxWinXPLookAndFeelPainter::PaintThemedText(TPainterCanvas& canvas, TThemeKind theme, int part, int themeState,
                                                 const TRect& r, const QFont& font, TColor textColor,
                                                 const QString& text, unsigned flags, TzxButtonState state) const {
  // An empty text draws nothing and leaves the canvas font and colour untouched.
  if (text.isEmpty()) return;
  TCanvas& dc = *canvas.Canvas;
  if (textColor == clDefault)  // the style's button text, greyed as the system does
    textColor = state == zxbsDisabled ? clGrayText : FromQColor(QApplication::palette().color(QPalette::ButtonText));
  dc.Font.Font = font;
  dc.Font.Color = textColor;
  // The & prefix is drawn literally unless zxShowPrefix is given.
  unsigned format = DT_EDITCONTROL | ((flags & zxShowPrefix) ? 0u : unsigned(DT_NOPREFIX));
  // Right wins over horizontal centring and bottom over vertical centring. For HCenter, VCenter
  // and SingleLine the format becomes EDITCONTROL, NOPREFIX, CENTER, VCENTER and SINGLELINE.
  format |= (flags & zxAlignRight) ? DT_RIGHT : (flags & zxAlignHCenter) ? DT_CENTER : 0u;
  format |= (flags & zxAlignBottom) ? DT_BOTTOM : (flags & zxAlignVCenter) ? DT_VCENTER : 0u;
  // Text that is not single-line wraps at words.
  format |= (flags & zxSingleLine) ? DT_SINGLELINE : DT_WORDBREAK;
  if (flags & zxShowEndEllipsis) format |= DT_END_ELLIPSIS;
  DrawThemeText(ThemeHandle(theme), dc, part, themeState, text, format, r);
}

// ---------------------------------------------------------------- buttons

void TzxWinXPLookAndFeelPainter::PaintButtonFace(TPainterCanvas& canvas, const TRect& r, TzxButtonState state) const {
  if (!Themed(totButton)) {
    TzxStandardLookAndFeelPainter::PaintButtonFace(canvas, r, state);
    return;
  }
  const QStyleOptionButton option = PushButton(r, state);
  // Only the bevel is drawn; the caption is left to the callers.
  Desktop().drawControl(QStyle::CE_PushButtonBevel, &option, &TStylePainter(canvas).Get());
}

void TzxWinXPLookAndFeelPainter::PaintButton(TPainterCanvas& canvas, const TRect& r, const QString& caption,
                                             TzxButtonState state, bool withBorder, TColor color,
                                             TColor textColor) const {
  if (!Themed(totButton)) {
    TzxStandardLookAndFeelPainter::PaintButton(canvas, r, caption, state, withBorder, color, textColor);
    return;
  }
  // The face first, then the caption centred on one line with its prefix underline.
  PaintButtonFace(canvas, r, state);
  PaintThemedText(canvas, totButton, 1, PushButtonThemeState(state), r, canvas.Canvas->Font.Font, textColor, caption,
                  zxAlignHCenter | zxAlignVCenter | zxSingleLine | zxShowPrefix, state);
}

TColor TzxWinXPLookAndFeelPainter::ButtonFaceColor(TzxButtonState state) const {
  if (!Themed(totButton)) return TzxStandardLookAndFeelPainter::ButtonFaceColor(state);
  // Disabled takes the palette's disabled group; every other state takes the active group.
  return FromQColor(
      QApplication::palette().color(state == zxbsDisabled ? QPalette::Disabled : QPalette::Active, QPalette::Button));
}

TColor TzxWinXPLookAndFeelPainter::ButtonSignColor(TzxButtonState state) const {
  if (!Themed(totButton)) return TzxStandardLookAndFeelPainter::ButtonSignColor(state);
  return FromQColor(QApplication::palette().color(state == zxbsDisabled ? QPalette::Disabled : QPalette::Active,
                                                  QPalette::ButtonText));
}

// ---------------------------------------------------------------- check boxes and radio buttons

int TzxWinXPLookAndFeelPainter::CheckBorderWidth() const {
  // A themed check box has no border of its own, so PaintCheckBorder draws nothing while themed.
  return Themed(totButton) ? 0 : TzxStandardLookAndFeelPainter::CheckBorderWidth();
}

void TzxWinXPLookAndFeelPainter::PaintCheckSign(TPainterCanvas& canvas, const TRect& r, TColor color, bool checked,
                                                TzxButtonState state) const {
  if (!Themed(totButton)) {
    TzxStandardLookAndFeelPainter::PaintCheckSign(canvas, r, color, checked, state);
    return;
  }
  QStyleOptionButton option;
  Prepare(option, r, state);
  // Raised and On from StateFlags are cleared, so only checked decides On or Off and a pressed box
  // does not look checked.
  option.state &= ~(QStyle::State_Raised | QStyle::State_On);
  option.state |= checked ? QStyle::State_On : QStyle::State_Off;
  Desktop().drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &TStylePainter(canvas).Get());
}

void TzxWinXPLookAndFeelPainter::PaintCheckBorder(TPainterCanvas& canvas, const TRect& r, TzxButtonState state) const {
  if (!Themed(totButton)) TzxStandardLookAndFeelPainter::PaintCheckBorder(canvas, r, state);
}

void TzxWinXPLookAndFeelPainter::PaintRadioButton(TPainterCanvas& canvas, int x, int y, bool checked, bool emphasisA,
                                                  bool emphasisB, TzxButtonState state, TColor background) const {
  if (!Themed(totButton)) {
    TzxStandardLookAndFeelPainter::PaintRadioButton(canvas, x, y, checked, emphasisA, emphasisB, state, background);
    return;
  }
  // The indicator is placed at x, y in the style's own size, not a size the caller gives.
  const int w = Desktop().pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
  const int h = Desktop().pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
  QStyleOptionButton option;
  Prepare(option, Bounds(x, y, w, h), state);
  option.state &= ~(QStyle::State_Raised | QStyle::State_On);
  option.state |= checked ? QStyle::State_On : QStyle::State_Off;
  Desktop().drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &TStylePainter(canvas).Get());
}

// ---------------------------------------------------------------- headers

void TzxWinXPLookAndFeelPainter::PaintHeader(TPainterCanvas& canvas, const TRect& bounds, const TRect& textBounds,
                                             unsigned neighbors, unsigned borders, TzxButtonState state,
                                             TColor background, const TzxPainterText& text,
                                             const TzxCustomDraw& customDraw, bool lastInRow) const {
  if (!Themed(totHeader)) {
    TzxStandardLookAndFeelPainter::PaintHeader(canvas, bounds, textBounds, neighbors, borders, state, background, text,
                                               customDraw, lastInRow);
    return;
  }
  // The last header of a row in its resting state is the row's right end in the blue and olive
  // standard styles.
  const bool resting = state != zxbsHot && state != zxbsPressed;
  const bool rowEnd = lastInRow && resting && (Office11Scheme() == 1 || Office11Scheme() == 2);
  // Custom drawing can replace the section background; the text is drawn in both cases.
  if (!customDraw.Draw(canvas, bounds)) {
    QStyleOptionHeader option;
    // A disabled header is drawn as normal; only its text shows the disabled state.
    Prepare(option, bounds, state == zxbsDisabled ? zxbsNormal : state);
    // Neighbours on both sides give Middle; only a left neighbour gives End; only a right one
    // gives Beginning; none gives OnlyOneSection.
    option.position = (neighbors & zxBordLeft) && (neighbors & zxBordRight) ? QStyleOptionHeader::Middle
                      : (neighbors & zxBordLeft)                            ? QStyleOptionHeader::End
                      : (neighbors & zxBordRight)                           ? QStyleOptionHeader::Beginning
                                                                            : QStyleOptionHeader::OnlyOneSection;
    if (rowEnd) option.position = QStyleOptionHeader::End;
    Desktop().drawControl(QStyle::CE_HeaderSection, &option, &TStylePainter(canvas).Get());
  }
  TRect t = textBounds;
  // Pressed text moves one pixel right and down.
  if (state == zxbsPressed) OffsetRect(t, 1, 1);
  // Hot and pressed text have states of their own; all others use the first.
  const int themeState = state == zxbsHot ? 2 : state == zxbsPressed ? 3 : 1;
  PaintThemedText(canvas, totHeader, rowEnd ? 3 : 1, themeState, t, text.Font, text.TextColor, text.Text, text.Flags,
                  state);
}

void TzxWinXPLookAndFeelPainter::PaintHeaderSection(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                    unsigned sides, TColor background,
                                                    const TzxPainterText& text) const {
  // The face colour is filled first under the style's section.
  canvas.SetBrushColor(clBtnFace);
  canvas.FillRect(r);
  TRect textBounds = r;
  // The text is inset 4 pixels at each side: r from 0 to 100 gives text from 4 to 96. With no
  // neighbours the section is drawn alone.
  InflateRect(textBounds, -4, 0);
  PaintHeader(canvas, r, textBounds, 0, sides, state, background, text);
}

// ---------------------------------------------------------------- tabs

void TzxWinXPLookAndFeelPainter::PaintTab(TPainterCanvas& canvas, const TRect& rect, const TzxTabParams& tab) const {
  if (!Themed(totTab)) {
    TzxStandardLookAndFeelPainter::PaintTab(canvas, rect, tab);
    return;
  }
  // Widened by 2 at each end without a neighbour; the selected tab one pixel longer towards the
  // pane, the others drawn as long as the tab and clipped one pixel short of the pane.
  TRect r = rect;
  const bool selected = tab.State == zxbsPressed;
  TRect clip = r;  // all that the style draws around the tab, less the side towards the pane
  // Inflating by 64 keeps the clip from cutting anything but the pane side, which is set next.
  InflateRect(clip, 64, 64);
  if (tab.Vertical) {
    if (!tab.LeftNeighbor) r.Top -= 2;
    if (!tab.RightNeighbor) r.Bottom += 2;
    // For a horizontal unselected tab with Bottom 20, clip.Bottom becomes 19, so the style's edge
    // towards the pane is cut off.
    if (selected)
      r.Right += 1;
    else
      clip.Right = r.Right - 1;
  } else {
    if (!tab.LeftNeighbor) r.Left -= 2;
    if (!tab.RightNeighbor) r.Right += 2;
    if (selected)
      r.Bottom += 1;
    else
      clip.Bottom = r.Bottom - 1;
  }
  QStyleOptionTab option;
  // A selected tab is drawn in the normal state with the Selected flag, not as pressed.
  Prepare(option, r, selected ? zxbsNormal : tab.State);
  if (selected) option.state |= QStyle::State_Selected;
  option.shape = tab.Vertical ? QTabBar::RoundedWest : QTabBar::RoundedNorth;
  option.position = tab.LeftNeighbor && tab.RightNeighbor ? QStyleOptionTab::Middle
                    : tab.LeftNeighbor                    ? QStyleOptionTab::End
                    : tab.RightNeighbor                   ? QStyleOptionTab::Beginning
                                                          : QStyleOptionTab::OnlyOneTab;
  {
    TStylePainter guard(canvas);
    QPainter& p = guard.Get();
    // Only unselected tabs are clipped, so the selected tab's extra pixel joins the pane.
    if (!selected) p.setClipRect(ToQRect(clip), Qt::IntersectClip);
    Desktop().drawControl(QStyle::CE_TabBarTabShape, &option, &p);
  }
  TRect text = r;
  // The selected tab's text moves 2 pixels off the pane side, making up for its longer shape.
  if (selected) {
    if (tab.Vertical)
      text.Right -= 2;
    else
      text.Bottom -= 2;
  }
  // Hot, pressed and disabled each have a text state; any other state uses the first.
  const int tabState = tab.State == zxbsHot       ? 2
                       : tab.State == zxbsPressed  ? 3
                       : tab.State == zxbsDisabled ? 4
                                                   : 1;
  PaintThemedText(canvas, totTab, 1, tabState, text, tab.Font, clDefault, tab.Caption,
                  zxAlignHCenter | zxAlignVCenter | zxSingleLine, tab.State);
}

void TzxWinXPLookAndFeelPainter::PaintTabBorder(TPainterCanvas& canvas, const TRect& r, TzxTabSide side,
                                                unsigned borders, bool vertical) const {
  // While themed the tab shape carries its own border, so nothing is drawn here.
  if (!Themed(totTab)) TzxStandardLookAndFeelPainter::PaintTabBorder(canvas, r, side, borders, vertical);
}

void TzxWinXPLookAndFeelPainter::PaintTabsRoot(TPainterCanvas& canvas, const TRect& r, bool vertical,
                                               unsigned sides) const {
  if (!Themed(totTab)) {
    TzxStandardLookAndFeelPainter::PaintTabsRoot(canvas, r, vertical, sides);
    return;
  }
  // The pane's frame, drawn larger and clipped to the rectangle: a horizontal row's pane runs on
  // below it, a vertical row's to its right.
  TRect frame = r;
  // Growing the frame by 10 and clipping to r cuts off the frame's far edge. For r 200 by 24, the
  // frame is 200 by 34 and only its near edge and sides show.
  if (vertical)
    frame.Right += 10;
  else
    frame.Bottom += 10;
  QStyleOptionTabWidgetFrame option;
  Prepare(option, frame, zxbsNormal);
  option.shape = vertical ? QTabBar::RoundedWest : QTabBar::RoundedNorth;
  TStylePainter guard(canvas);
  QPainter& p = guard.Get();
  // A second save and restore around the clip, inside the guard that restores everything once
  // more.
  p.save();
  p.setClipRect(ToQRect(r), Qt::IntersectClip);
  Desktop().drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p);
  p.restore();
}

// Both options are 1 while tabs are themed and 0 otherwise.
int TzxWinXPLookAndFeelPainter::TabOption1() const { return Themed(totTab) ? 1 : 0; }
int TzxWinXPLookAndFeelPainter::TabOption2() const { return Themed(totTab) ? 1 : 0; }

// ---------------------------------------------------------------- expand buttons, arrows, scroll bars

void TzxWinXPLookAndFeelPainter::PaintExpandButton(TPainterCanvas& canvas, const TRect& r, TColor color,
                                                   bool expanded) const {
  if (!Themed(totTreeView)) {
    TzxStandardLookAndFeelPainter::PaintExpandButton(canvas, r, color, expanded);
    return;
  }
  QStyleOption option;
  Prepare(option, r, zxbsNormal);
  // Children gives the branch a sign; Open draws it as expanded.
  option.state |= QStyle::State_Children;
  if (expanded) option.state |= QStyle::State_Open;
  Desktop().drawPrimitive(QStyle::PE_IndicatorBranch, &option, &TStylePainter(canvas).Get());
  // Later drawing on this canvas leaves the button's rectangle untouched.
  ExcludeClipRect(*canvas.Canvas, r);
}

namespace {

// The smallest rectangle around everything the widget style painted into a clear image; empty
// when it painted nothing.
QRect PaintedArea(const QImage& image) {
  // Unites every pixel with non-zero alpha, reading each pixel: 1024 reads for a 32 by 32 image.
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) area |= QRect(x, y, 1, 1);
  return area;
}

QImage ClearImage(int width, int height) {
  // At least 1 by 1, so a zero or negative size still gives a valid image.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

void DrawGroupExpandButton(QPainter& p, const TRect& r, TzxButtonState state, bool expanded) {
  QStyleOptionToolButton option;
  // The default state is drawn as normal.
  Prepare(option, r, state == zxbsDefault ? zxbsNormal : state);
  Desktop().drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p);
  QStyleOption arrow;
  // The arrow is a square half the smaller side, centred: r from 0,0 to 20,16 gives side 8, centre
  // 10,8, arrow from 6,4 to 14,12. Up when expanded, down when collapsed.
  const int side = std::min(r.Width(), r.Height()) / 2;
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  Prepare(arrow, Bounds(cx - side / 2, cy - side / 2, side, side), state);
  Desktop().drawPrimitive(expanded ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p);
}

}  // namespace

int TzxWinXPLookAndFeelPainter::ExpandButtonExtent() const {
  if (!Themed(totTreeView)) return TzxStandardLookAndFeelPainter::ExpandButtonExtent();
  // The true size: as large as the style draws the sign of an expanded node.
  QImage image = ClearImage(32, 32);
  {
    QPainter p(&image);
    QStyleOption option;
    Prepare(option, Rect(0, 0, 32, 32), zxbsNormal);
    option.state |= QStyle::State_Children | QStyle::State_Open;
    Desktop().drawPrimitive(QStyle::PE_IndicatorBranch, &option, &p);
  }
  const QRect area = PaintedArea(image);
  // The larger side of the painted area, so a 9 by 7 sign gives 9. Nothing painted falls back to
  // the Standard extent.
  return area.isEmpty() ? TzxStandardLookAndFeelPainter::ExpandButtonExtent() : std::max(area.width(), area.height());
}

void TzxWinXPLookAndFeelPainter::PaintSmallExpandButton(TPainterCanvas& canvas, const TRect& r, TColor color,
                                                        TColor borderColor, bool expanded) const {
  if (!Themed(totTreeView)) {
    TzxStandardLookAndFeelPainter::PaintSmallExpandButton(canvas, r, color, borderColor, expanded);
    return;
  }
  // While themed the small button is the same as the full one.
  PaintExpandButton(canvas, r, color, expanded);
}

void TzxWinXPLookAndFeelPainter::PaintGroupExpandButton(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                        bool expanded) const {
  if (!Themed(totExplorerBar)) {
    TzxStandardLookAndFeelPainter::PaintGroupExpandButton(canvas, r, state, expanded);
    return;
  }
  DrawGroupExpandButton(TStylePainter(canvas).Get(), r, state, expanded);
}

int TzxWinXPLookAndFeelPainter::GroupExpandButtonExtent() const {
  if (!Themed(totExplorerBar)) return TzxStandardLookAndFeelPainter::GroupExpandButtonExtent();
  // A tool button that holds a small icon.
  QStyleOptionToolButton option;
  option.palette = QApplication::palette();
  const int icon = Desktop().pixelMetric(QStyle::PM_SmallIconSize);
  option.iconSize = QSize(icon, icon);
  option.toolButtonStyle = Qt::ToolButtonIconOnly;
  // Only the width of the tool button around a small icon is returned.
  return Desktop().sizeFromContents(QStyle::CT_ToolButton, &option, QSize(icon, icon)).width();
}

bool TzxWinXPLookAndFeelPainter::HitGroupExpandButton(const TRect& r, const QPoint& point) const {
  if (!Themed(totExplorerBar)) return TzxStandardLookAndFeelPainter::HitGroupExpandButton(r, point);
  // The button's region: where the style paints the face of a collapsed group's button.
  QRegion region;
  if (!GetThemeBackgroundRegion(ThemeHandle(totExplorerBar), 7, 1, r, region))
    return TzxStandardLookAndFeelPainter::HitGroupExpandButton(r, point);
  return region.contains(point);
}

TRect TzxWinXPLookAndFeelPainter::ButtonGroupBorders(int count, int index) const {
  if (!Themed(totButton)) return TzxStandardLookAndFeelPainter::ButtonGroupBorders(count, index);
  // Measured on a 100 by 100 button.
  const QRect content = PushButtonContent(Rect(0, 0, 100, 100), zxbsNormal);
  // Gives the left, top, right and bottom margins of the contents: contents at 4,4 sized 92 by 92
  // give 4, 4, 4, 4.
  return Rect(content.left(), content.top(), 100 - (content.x() + content.width()),
              100 - (content.y() + content.height()));
}

void TzxWinXPLookAndFeelPainter::PaintArrowHeader(TPainterCanvas& canvas, const TRect& r, int arrowIndent, int arrows,
                                                  const TPainterBackground& background, unsigned neighbors,
                                                  const QString& text, const TzxCustomDraw& customDraw) const {
  // The header (the style's, or the Standard one with the classic look), then the arrows.
  TzxCustomLookAndFeelPainter::PaintArrowHeader(canvas, r, arrowIndent, arrows, background, neighbors, text,
                                                customDraw);
}

void TzxWinXPLookAndFeelPainter::PaintIndicatorHeader(TPainterCanvas& canvas, const TRect& r, TColor background,
                                                      TzxIndicatorKind kind) const {
  // The flat painter draws the indicator header whether themes are usable or not.
  TzxFlatLookAndFeelPainter::Instance().PaintIndicatorHeader(canvas, r, background, kind);
}

void TzxWinXPLookAndFeelPainter::PaintArrowButton(TPainterCanvas& canvas, const TRect& r, bool asButton,
                                                  TzxArrowDirection direction, TzxButtonState state) const {
  if (!Themed(totScrollBar)) {
    TzxStandardLookAndFeelPainter::PaintArrowButton(canvas, r, asButton, direction, state);
    return;
  }
  QStyleOption option;
  Prepare(option, r, state);
  TStylePainter guard(canvas);
  QPainter& p = guard.Get();
  // The tool-button panel first, then the arrow in the same state and rectangle.
  Desktop().drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p);
  // Indexed by the direction's value, so the table follows the order up, down, left, right.
  static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                    QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
  Desktop().drawPrimitive(arrows[direction], &option, &p);
}

void TzxWinXPLookAndFeelPainter::PaintScrollBarPart(TPainterCanvas& canvas, bool horizontal, const TRect& r,
                                                    TzxScrollBarPart part, TzxButtonState state) const {
  if (!Themed(totScrollBar)) {
    TzxStandardLookAndFeelPainter::PaintScrollBarPart(canvas, horizontal, r, part, state);
    return;
  }
  // An empty rectangle or no part draws nothing.
  if (IsRectEmpty(r) || part == zxsbpNone) return;
  if (part == zxsbpLineUp || part == zxsbpLineDown) {
    const TzxArrowDirection d =
        part == zxsbpLineUp ? (horizontal ? zxadLeft : zxadUp) : (horizontal ? zxadRight : zxadDown);
    PaintArrowButton(canvas, r, true, d, state);
    return;
  }
  // The groove and the slider of a scroll bar as large as the part: the slider fills it for the
  // thumb, the page areas show the groove alone.
  QStyleOptionSlider option;
  Prepare(option, r, state);
  option.orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
  if (horizontal) option.state |= QStyle::State_Horizontal;
  // A range with no room to scroll, so the style draws no slider inside the page areas.
  option.minimum = 0;
  option.maximum = 0;
  option.pageStep = 1;
  // PageUp is the sub page; PageDown and any other part fall to the add page.
  option.subControls = part == zxsbpThumb    ? QStyle::SC_ScrollBarSlider
                       : part == zxsbpPageUp ? QStyle::SC_ScrollBarSubPage
                                             : QStyle::SC_ScrollBarAddPage;
  // Only a pressed part is marked active.
  if (state == zxbsPressed) option.activeSubControls = option.subControls;
  TStylePainter guard(canvas);
  QPainter& p = guard.Get();
  p.save();
  // The clip keeps the style from drawing outside the part's rectangle.
  p.setClipRect(ToQRect(r), Qt::IntersectClip);
  if (part == zxsbpThumb) {
    QStyleOption thumb;
    Prepare(thumb, r, state);
    if (horizontal) thumb.state |= QStyle::State_Horizontal;
    // The thumb is a bevel panel filling the part, not drawn through the scroll bar.
    Desktop().drawPrimitive(QStyle::PE_PanelButtonBevel, &thumb, &p);
  } else {
    Desktop().drawComplexControl(QStyle::CC_ScrollBar, &option, &p);
  }
  p.restore();
}

void TzxWinXPLookAndFeelPainter::PaintImageButton(TPainterCanvas& canvas, const TRect& r, TColor background,
                                                  int imageIndex, TzxButtonState state) const {
  if (!Themed(totExplorerBar)) {
    TzxStandardLookAndFeelPainter::PaintImageButton(canvas, r, background, imageIndex, state);
    return;
  }
  // The background is filled first, in the face colour when it is the default.
  canvas.SetBrushColor(background == clDefault ? clBtnFace : background);
  canvas.FillRect(r);
  QStyleOption option;
  // Default and disabled states are drawn as normal.
  Prepare(option, r, state == zxbsDefault || state == zxbsDisabled ? zxbsNormal : state);
  option.state |= QStyle::State_AutoRaise;
  // Auto-raise: the panel shows only while hot or pressed; the image is centred in every state.
  if (state == zxbsHot || state == zxbsPressed)
    Desktop().drawPrimitive(QStyle::PE_PanelButtonTool, &option, &TStylePainter(canvas).Get());
  DrawCentred(canvas, r, AutoHideImage(imageIndex));
}

// ---------------------------------------------------------------- borders, filter buttons

int TzxWinXPLookAndFeelPainter::BorderWidth() const {
  // A themed list-view border is always 1 pixel wide.
  return Themed(totListView) ? 1 : TzxStandardLookAndFeelPainter::BorderWidth();
}

void TzxWinXPLookAndFeelPainter::PaintBorder(TPainterCanvas& canvas, const TRect& r) const {
  if (!Themed(totListView)) {
    TzxStandardLookAndFeelPainter::PaintBorder(canvas, r);
    return;
  }
  QStyleOptionFrame option;
  Prepare(option, r, zxbsNormal);
  option.lineWidth = 1;
  option.frameShape = QFrame::StyledPanel;
  option.state |= QStyle::State_Sunken;
  Desktop().drawPrimitive(QStyle::PE_Frame, &option, &TStylePainter(canvas).Get());
}

void TzxWinXPLookAndFeelPainter::PaintFooterCell(TPainterCanvas& canvas, const TRect& r, TColor background,
                                                 const TzxPainterText& text) const {
  if (!Themed(totTrackBar)) {
    TzxStandardLookAndFeelPainter::PaintFooterCell(canvas, r, background, text);
    return;
  }
  // A sunken panel of the widget style with the text inside.
  QStyleOptionFrame option;
  Prepare(option, r, zxbsNormal);
  option.lineWidth = 1;
  option.state |= QStyle::State_Sunken;
  // The panel's base is the given background, or the face colour for the default.
  option.palette.setColor(QPalette::Base, ToQColor(ColorToRGB(background == clDefault ? clBtnFace : background)));
  Desktop().drawPrimitive(QStyle::PE_PanelLineEdit, &option, &TStylePainter(canvas).Get());
  TzxPainterText t = text;
  // The ellipsis flag is dropped; the text is drawn in the normal state inside the footer cell's
  // text bounds.
  t.Flags &= ~zxShowEndEllipsis;
  PaintThemedText(canvas, totTrackBar, 1, 1, FooterCellTextBounds(r), t.Font, t.TextColor, t.Text, t.Flags, zxbsNormal);
}

void TzxWinXPLookAndFeelPainter::PaintSplitterBorder(TPainterCanvas& canvas, const TRect& rect, bool horizontal,
                                                     const TPainterBackground& background) const {
  // Both combo boxes and list views must be themed; otherwise the Standard painter draws it.
  if (!Themed(totComboBox) || !Themed(totListView)) {
    TzxStandardLookAndFeelPainter::PaintSplitterBorder(canvas, rect, horizontal, background);
    return;
  }
  // The two lines in the widget style's frame colour, the background between them one pixel
  // longer at each end.
  TRect r = rect;
  const TColor line = FromQColor(QApplication::palette().color(QPalette::Mid));
  canvas.FrameRect(r, line, horizontal ? zxBordTop | zxBordBottom : zxBordLeft | zxBordRight);
  // A horizontal r from 0,0 to 100,6 fills from -1,1 to 101,5: between the lines, one pixel past
  // each end.
  if (horizontal)
    r.Top += 1, r.Bottom -= 1, r.Left -= 1, r.Right += 1;
  else
    r.Left += 1, r.Right -= 1, r.Top -= 1, r.Bottom += 1;
  canvas.FrameAndFill(r, background, 0, clDefault, 0);
}

void TzxWinXPLookAndFeelPainter::PaintFilterDropDownButton(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                           bool active) const {
  if (!Themed(totComboBox)) {
    TzxStandardLookAndFeelPainter::PaintFilterDropDownButton(canvas, r, state, active);
    return;
  }
  QStyleOption option;
  Prepare(option, r, state);
  TStylePainter guard(canvas);
  QPainter& p = guard.Get();
  Desktop().drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p);
  // An active filter draws its arrow in pure blue.
  if (active) option.palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
  Desktop().drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p);
}

// ---------------------------------------------------------------- measures of the style's elements

int TzxWinXPLookAndFeelPainter::ButtonBorderWidth(TzxButtonState state) const {
  if (!Themed(totButton)) return TzxStandardLookAndFeelPainter::ButtonBorderWidth(state);
  // The left margin of the contents of a 100 by 100 button in that state.
  return PushButtonContent(Rect(0, 0, 100, 100), state).left();
}

TRect TzxWinXPLookAndFeelPainter::ButtonFocusBounds(const TRect& r) const {
  if (!Themed(totButton)) return TzxStandardLookAndFeelPainter::ButtonFocusBounds(r);
  // A button too small for the style's margins keeps its whole rectangle as focus bounds.
  const QRect content = PushButtonContent(r, zxbsNormal);
  return content.isEmpty() ? r : Bounds(content.x(), content.y(), content.width(), content.height());
}

int TzxWinXPLookAndFeelPainter::HeaderBorderWidth() const {
  if (!Themed(totHeader)) return TzxStandardLookAndFeelPainter::HeaderBorderWidth();
  QStyleOptionHeader option;
  Prepare(option, Rect(0, 0, 100, 100), zxbsNormal);
  const QRect label = Desktop().subElementRect(QStyle::SE_HeaderLabel, &option);
  // The mean of the label's left and top margins: 6 and 2 give 4.
  return (label.left() + label.top()) / 2;
}

int TzxWinXPLookAndFeelPainter::HeaderSectionBorderWidth(TzxButtonState) const {
  // The state plays no part; every section uses the header's width.
  return HeaderBorderWidth();
}

int TzxWinXPLookAndFeelPainter::FooterCellBorderWidth() const {
  if (!Themed(totTrackBar)) return TzxStandardLookAndFeelPainter::FooterCellBorderWidth();
  // The footer cell is the style's sunken line-edit panel: its content starts inside its frame.
  QStyleOptionFrame option;
  Prepare(option, Rect(0, 0, 100, 100), zxbsNormal);
  // The frame width comes from the style, so the content offset follows the style's frame.
  option.lineWidth = Desktop().pixelMetric(QStyle::PM_DefaultFrameWidth);
  option.state |= QStyle::State_Sunken;
  return Desktop().subElementRect(QStyle::SE_LineEditContents, &option).left();
}

void TzxWinXPLookAndFeelPainter::PaintFooterBorder(TPainterCanvas& canvas, const TRect& r) const {
  if (!Themed(totEdit)) {
    TzxStandardLookAndFeelPainter::PaintFooterBorder(canvas, r);
    return;
  }
  // A one-pixel raised edge on all sides.
  DrawThemeEdge(ThemeHandle(totEdit), *canvas.Canvas, 0, 0, r, BDR_RAISEDINNER, BF_RECT);
}

namespace {

QSize CloseIndicatorSize() {
  return QSize(Desktop().pixelMetric(QStyle::PM_TabCloseIndicatorWidth),
               Desktop().pixelMetric(QStyle::PM_TabCloseIndicatorHeight));
}

}  // namespace

QPoint TzxWinXPLookAndFeelPainter::FilterCloseButtonExtent() const {
  if (!Themed(totWindow)) return TzxStandardLookAndFeelPainter::FilterCloseButtonExtent();
  const QSize size = CloseIndicatorSize();
  // The style's tab close indicator plus 4 pixels each way: 16 by 16 gives 20, 20.
  return QPoint(size.width() + 4, size.height() + 4);
}

void TzxWinXPLookAndFeelPainter::PaintFilterCloseButton(TPainterCanvas& canvas, const TRect& r,
                                                        TzxButtonState state) const {
  if (!Themed(totWindow)) {
    TzxStandardLookAndFeelPainter::PaintFilterCloseButton(canvas, r, state);
    return;
  }
  QStyleOption option;
  Prepare(option, r, state == zxbsDefault ? zxbsNormal : state);
  // Hot and pressed are raised, on top of the state flags.
  if (state == zxbsHot || state == zxbsPressed) option.state |= QStyle::State_Raised;
  Desktop().drawPrimitive(QStyle::PE_IndicatorTabClose, &option, &TStylePainter(canvas).Get());
}

QPoint TzxWinXPLookAndFeelPainter::FilterActivateButtonExtent() const {
  if (!Themed(totButton)) return TzxStandardLookAndFeelPainter::FilterActivateButtonExtent();
  // The size of the style's check-box indicator.
  return QPoint(Desktop().pixelMetric(QStyle::PM_IndicatorWidth), Desktop().pixelMetric(QStyle::PM_IndicatorHeight));
}

QPoint TzxWinXPLookAndFeelPainter::SmallButtonExtent(int n) const {
  // One kind has a fixed size whether themed or not. Only one kind is measured from the style; all
  // others come from the Standard painter.
  if (n == 3) return QPoint(15, 15);
  if (n != 4 || !Themed(totExplorerBar)) return TzxStandardLookAndFeelPainter::SmallButtonExtent(n);
  // The image button: a tool button of the style around the pin image.
  const QImage& image = AutoHideImage(1);
  QStyleOptionToolButton option;
  option.palette = QApplication::palette();
  option.iconSize = image.size();
  option.toolButtonStyle = Qt::ToolButtonIconOnly;
  // The tool button's size around the image's own size, both sides returned.
  const QSize size = Desktop().sizeFromContents(QStyle::CT_ToolButton, &option, image.size());
  return QPoint(size.width(), size.height());
}

void TzxWinXPLookAndFeelPainter::PaintPlusButton(TPainterCanvas& canvas, const TRect& r, TzxButtonState state) const {
  if (!Themed(totButton)) {
    TzxStandardLookAndFeelPainter::PaintPlusButton(canvas, r, state);
    return;
  }
  // The face first, then the glyph inset 2 pixels, moved one pixel right and down when disabled.
  PaintButtonFace(canvas, r, state);
  TRect glyph = r;
  InflateRect(glyph, -2, -2);
  if (state == zxbsDisabled) OffsetRect(glyph, 1, 1);
  PaintPlusGlyph(canvas, glyph, state);
}

}  // namespace zyn
