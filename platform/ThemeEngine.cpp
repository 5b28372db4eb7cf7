/*
 * Draws a fixed light look for themed controls through the TThemeEngine interface that
 * GetThemeEngine exposes. OpenThemeData turns a class list into a handle, the class number plus
 * one; every drawing and metric method switches on that number minus one and answers false for
 * handles of 0 or less. Shapes are built from one-pixel-precise fills on the TCanvas painter. The
 * process keeps one current engine, the built-in one until SetThemeEngine replaces it, and a
 * numbered list of receivers, which BroadcastThemeChange calls when the active state or the engine
 * changes.
 */
#include "platform/ThemeEngine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace zyn {

namespace {

// The classes of the built-in style; a handle is the class number + 1.
const std::array<const char*, 24> kClasses = {
    "Button",   "Clock",    "ComboBox", "Edit",      "ExplorerBar", "Header",     "ListView", "Menu",
    "Page",     "Progress", "Rebar",    "ScrollBar", "Spin",        "StartPanel", "Status",   "Tab",
    "TaskBand", "TaskBar",  "ToolBar",  "ToolTip",   "TrackBar",    "TrayNotify", "TreeView", "Window"};
// Each value is its class's position in kClasses, so both lists must keep the same order.
enum {
  kButton,
  kClock,
  kComboBox,
  kEdit,
  kExplorerBar,
  kHeader,
  kListView,
  kMenu,
  kPage,
  kProgress,
  kRebar,
  kScrollBar,
  kSpin,
  kStartPanel,
  kStatus,
  kTab,
  kTaskBand,
  kTaskBar,
  kToolBar,
  kToolTip,
  kTrackBar,
  kTrayNotify,
  kTreeView,
  kWindow
};

// Fixed colours of the style ($00BBGGRR).
constexpr TColor kFace = RGB(236, 233, 216);
constexpr TColor kHotFrame = RGB(206, 206, 195);
constexpr TColor kPressedFrame = RGB(154, 154, 142);
constexpr TColor kCheckedFrame = RGB(182, 182, 170);
constexpr TColor kGripDark = RGB(193, 190, 179);
constexpr TColor kBlue = RGB(49, 106, 197);
constexpr TColor kEditFrame = RGB(127, 157, 185);
constexpr TColor kChunk = RGB(49, 211, 49);
constexpr TColor kButtonFrame = RGB(0, 60, 116);

struct TGlobal {
  std::unique_ptr<TThemeEngine> engine = std::make_unique<TBuiltInThemeEngine>();
};

// A function-local static, created on first use, so code that runs during another unit's static
// start-up still finds an engine.
TGlobal& Global() {
  static TGlobal g;
  return g;
}

// The receivers of theme changes. The list outlives every static object: a receiver held by another
// unit's static state takes itself off at the programme's end, whichever unit ends first.
struct TReceivers {
  std::vector<std::pair<int, std::function<void()>>> list;
  // The last number handed out; numbers start at 1.
  int last = 0;
};

TReceivers& Receivers() {
  static TReceivers* receivers = new TReceivers;
  return *receivers;
}

void Fill(TCanvas& c, const TRect& r, TColor color) {
  // Nothing is drawn for a rectangle that IsRectEmpty reports, so callers may shrink small
  // rectangles without checks of their own.
  if (IsRectEmpty(r)) return;
  c.Painter().fillRect(ToQRect(r), ToQColor(color));
}

// Each channel moves num/den of the way from a to b, with integer division; a den of 0 or less
// counts as 1. Example: the red channel of kBlue, 49, moved 1/4 towards white gives 49 + 206 / 4 =
// 49 + 51 = 100.
TColor Mix(TColor a, TColor b, int num, int den) {
  auto ch = [&](int x, int y) { return x + (y - x) * num / (den > 0 ? den : 1); };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

void VerticalBlend(TCanvas& c, const TRect& r, TColor top, TColor bottom) {
  const int h = r.Height();
  // One fill per row, from top at row 0 to bottom at row h - 1. For h = 1 the divisor is 0, Mix
  // uses 1 and num is 0, so the single row gets top.
  for (int y = 0; y < h; ++y) Fill(c, Rect(r.Left, r.Top + y, r.Right, r.Top + y + 1), Mix(top, bottom, y, h - 1));
}

// A frame with its four corner pixels left out (a rounded look).
void RoundFrame(TCanvas& c, const TRect& r, TColor color) {
  // Below 3 pixels a side nothing would remain between the left-out corners.
  if (r.Width() < 3 || r.Height() < 3) return;
  Fill(c, Rect(r.Left + 1, r.Top, r.Right - 1, r.Top + 1), color);
  Fill(c, Rect(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom), color);
  Fill(c, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), color);
  Fill(c, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1), color);
}

void DownArrow(TCanvas& c, const TRect& r, TColor color) {
  // Three rows of widths 5, 3 and 1, centred in r. For r from 0 to 16 across, x = (0 + 16 - 5) / 2
  // = 5, so the top row covers pixels 5 to 9.
  const int x = (r.Left + r.Right - 5) / 2, y = (r.Top + r.Bottom - 3) / 2;
  for (int k = 0; k < 3; ++k) Fill(c, Rect(x + k, y + k, x + 5 - k, y + k + 1), color);
}

void UpArrow(TCanvas& c, const TRect& r, TColor color) {
  const int x = (r.Left + r.Right - 5) / 2, y = (r.Top + r.Bottom - 3) / 2;
  // The mirror image: rows of widths 1, 3 and 5, the widest at the bottom.
  for (int k = 0; k < 3; ++k) Fill(c, Rect(x + 2 - k, y + k, x + 3 + k, y + k + 1), color);
}

void ToolButton(TCanvas& c, const TRect& r, int state) {
  switch (state) {
    case 2:  // hot
      VerticalBlend(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), RGB(255, 255, 255), RGB(240, 238, 229));
      RoundFrame(c, r, kHotFrame);
      break;
    case 3:  // pressed
      VerticalBlend(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), RGB(225, 224, 210), RGB(242, 241, 235));
      RoundFrame(c, r, kPressedFrame);
      break;
    case 5:  // checked
      Fill(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), RGB(250, 250, 247));
      RoundFrame(c, r, kCheckedFrame);
      break;
    case 6:  // hot and checked
      Fill(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), RGB(255, 255, 255));
      RoundFrame(c, r, kPressedFrame);
      break;
    default:
      break;  // normal and disabled buttons are flat
  }
}

// The push button: a rounded dark frame one pixel inside the rectangle (the outer ring stays
// transparent), a light face, an orange inner ring when hot, a blue one for the default button.
void PushButton(TCanvas& c, const TRect& r, int state) {
  const TRect frame = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  if (frame.Width() < 3 || frame.Height() < 3) return;
  const TRect face = Rect(frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1);
  // State 4 gives a pale flat face with a grey frame and no ring.
  if (state == 4) {
    Fill(c, face, RGB(245, 244, 234));
    RoundFrame(c, frame, RGB(201, 199, 186));
    return;
  }
  if (state == 3)
    VerticalBlend(c, face, RGB(226, 225, 218), RGB(242, 241, 238));
  else
    VerticalBlend(c, face, RGB(255, 255, 255), RGB(236, 235, 230));
  RoundFrame(c, frame, kButtonFrame);
  // The ring is drawn by FrameRect in the brush colour on the face's edge, one pixel inside the
  // dark frame.
  if (state == 2 || state == 5) {
    const TColor ring = state == 2 ? RGB(248, 179, 48) : RGB(137, 173, 228);
    const TRect inner = Rect(face.Left, face.Top, face.Right, face.Bottom);
    c.Brush = TBrush{ring, bsSolid, QImage()};
    c.FrameRect(inner);
  }
}

void GripDots(TCanvas& c, const TRect& r, bool vertical) {
  // 2 x 2 dots every 4 pixels with a light pixel below and right.
  const int len = vertical ? r.Width() : r.Height();
  // For len 10 the loop runs for a = 1 and 5; a = 9 would need pixels 9 to 11 and stops the loop.
  // The light dot is drawn first and the dark one over its top-left part, so the light pixels show
  // only below and to the right.
  for (int a = 1; a + 2 <= len; a += 4) {
    const int x = vertical ? r.Left + a : r.Left;
    const int y = vertical ? r.Top : r.Top + a;
    Fill(c, Rect(x + 1, y + 1, x + 3, y + 3), RGB(255, 255, 255));
    Fill(c, Rect(x, y, x + 2, y + 2), kGripDark);
  }
}

void CaptionButton(TCanvas& c, const TRect& r, int state, TColor base) {
  // State 2 lightens the base a quarter of the way towards white, state 3 darkens it a quarter
  // towards black, and state 4 is a flat grey. Example: kBlue's green channel when hot is 106 +
  // 149 / 4 = 143.
  const TColor face = state == 2   ? Mix(base, RGB(255, 255, 255), 1, 4)
                      : state == 3 ? Mix(base, RGB(0, 0, 0), 1, 4)
                      : state == 4 ? RGB(200, 200, 200)
                                   : base;
  Fill(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), face);
  RoundFrame(c, r, RGB(255, 255, 255));
}

}  // namespace

void TBuiltInThemeEngine::SetActive(bool value) {
  // Only a change broadcasts; setting the current value again calls no receiver.
  if (value == fActive) return;
  fActive = value;
  BroadcastThemeChange();
}

HTHEME TBuiltInThemeEngine::OpenThemeData(const QString& classList) {
  if (!fActive) return 0;
  // Names are tried in list order, trimmed and without regard to case; the first known one wins.
  // Example: "toolbar; Window" matches ToolBar at index 18 and gives handle 19.
  for (const QString& name : classList.split(';')) {
    for (std::size_t i = 0; i < kClasses.size(); ++i) {
      if (name.trimmed().compare(QString::fromLatin1(kClasses[i]), Qt::CaseInsensitive) == 0) {
        ++fOpenHandles;
        return static_cast<HTHEME>(i + 1);
      }
    }
  }
  return 0;
}

void TBuiltInThemeEngine::CloseThemeData(HTHEME theme) {
  // Handle 0 and closes beyond the open count leave the count alone, so it never drops below 0.
  if (theme != 0 && fOpenHandles > 0) --fOpenHandles;
}

bool TBuiltInThemeEngine::DrawThemeBackground(HTHEME theme, TCanvas& c, int part, int state, const TRect& r) {
  // False only for a handle of 0 or less or an empty rectangle; otherwise every class draws
  // something, which GetThemeBackgroundRegion uses.
  if (theme <= 0 || IsRectEmpty(r)) return false;
  switch (static_cast<int>(theme) - 1) {
    case kButton:
      if (part == 1) {
        PushButton(c, r, state);
        return true;
      }
      Fill(c, r, kFace);
      return true;
    case kToolBar:
      // Parts 1 and 3 are plain tool buttons, part 4 adds a down arrow (grey in state 4), and
      // parts 5 and 6 draw a centred two-pixel line, dark then light, vertical or horizontal,
      // inset by 2 at its ends.
      if (part == 1 || part == 3) {
        ToolButton(c, r, state);
      } else if (part == 4) {
        ToolButton(c, r, state);
        DownArrow(c, r, state == 4 ? RGB(161, 161, 146) : RGB(0, 0, 0));
      } else if (part == 5) {
        const int x = (r.Left + r.Right) / 2 - 1;
        Fill(c, Rect(x, r.Top + 2, x + 1, r.Bottom - 2), kGripDark);
        Fill(c, Rect(x + 1, r.Top + 2, x + 2, r.Bottom - 2), RGB(255, 255, 255));
      } else if (part == 6) {
        const int y = (r.Top + r.Bottom) / 2 - 1;
        Fill(c, Rect(r.Left + 2, y, r.Right - 2, y + 1), kGripDark);
        Fill(c, Rect(r.Left + 2, y + 1, r.Right - 2, y + 2), RGB(255, 255, 255));
      } else {
        Fill(c, r, kFace);
      }
      return true;
    case kRebar:
      // Part 1 puts grip dots down the left edge and part 2 along the top edge; other parts get a
      // light-to-face gradient.
      if (part == 1 || part == 2)
        GripDots(c, r, part == 2);
      else
        VerticalBlend(c, r, RGB(250, 249, 245), kFace);
      return true;
    case kWindow:
      if (part == 19 || part == 20)
        CaptionButton(c, r, state, RGB(224, 67, 22));
      else
        CaptionButton(c, r, state, kBlue);
      {
        // The glyph: a cross for the close buttons, a bar for minimize, two frames for restore.
        const TRect g = Rect(r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4);
        if (part == 19 || part == 20) {
          // Two diagonals, each as long as the glyph's shorter side. The glyph is r inset by 4 on
          // every side.
          for (int k = 0; k < g.Width() && k < g.Height(); ++k) {
            Fill(c, Bounds(g.Left + k, g.Top + k, 1, 1), RGB(255, 255, 255));
            Fill(c, Bounds(g.Right - 1 - k, g.Top + k, 1, 1), RGB(255, 255, 255));
          }
        } else if (part == 16) {
          Fill(c, Rect(g.Left, g.Bottom - 2, g.Right, g.Bottom), RGB(255, 255, 255));
        } else {
          Fill(c, Rect(g.Left, g.Top, g.Right, g.Top + 2), RGB(255, 255, 255));
        }
      }
      return true;
    case kStatus:
      // Six dots 4 pixels apart, right-aligned in the bottom-right corner: one in the top row, two
      // in the middle, three at the bottom.
      if (part == 3) {
        for (int row = 0; row < 3; ++row)
          for (int col = 2 - row; col < 3; ++col) {
            const int x = r.Right - 4 - (2 - col) * 4, y = r.Bottom - 4 - (2 - row) * 4;
            Fill(c, Rect(x + 1, y + 1, x + 3, y + 3), RGB(255, 255, 255));
            Fill(c, Rect(x, y, x + 2, y + 2), kGripDark);
          }
      } else {
        Fill(c, r, kFace);
      }
      return true;
    case kComboBox:
    case kSpin: {
      const TColor face = state == 4   ? RGB(232, 232, 232)
                          : state == 3 ? RGB(152, 180, 246)
                          : state == 2 ? RGB(210, 224, 253)
                                       : RGB(193, 211, 251);
      Fill(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), face);
      RoundFrame(c, r, RGB(255, 255, 255));
      const TColor glyph = state == 4 ? RGB(161, 161, 146) : RGB(77, 97, 133);
      // Only a spin's part 1 points up; combo boxes and the other spin parts point down.
      if (theme - 1 == kSpin && part == 1)
        UpArrow(c, r, glyph);
      else
        DownArrow(c, r, glyph);
      return true;
    }
    case kEdit:
      // FrameRect draws in the brush colour, so the brush is set first and stays set on the canvas
      // afterwards.
      Fill(c, r, state == 4 ? RGB(235, 235, 228) : RGB(255, 255, 255));
      c.Brush.Color = kEditFrame;
      c.Brush.Style = bsSolid;
      c.FrameRect(r);
      return true;
    case kProgress:
      // Parts 3 and 4 are solid chunks; other parts are a white bar in a dark rounded frame.
      if (part == 3 || part == 4) {
        Fill(c, r, kChunk);
      } else {
        Fill(c, r, RGB(255, 255, 255));
        RoundFrame(c, r, RGB(104, 104, 104));
      }
      return true;
    case kScrollBar:
      Fill(c, r, kFace);
      return true;
    case kExplorerBar:
      // Without an application there is no style to ask, so these parts fall back to the face
      // fill.
      if ((part == 6 || part == 7) && QApplication::instance()) {
        // A group's collapse and expand buttons: the desktop style's tool button.
        QStyleOptionToolButton option;
        option.rect = ToQRect(r);
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled | (state == 3 ? QStyle::State_Sunken : QStyle::State_Raised);
        if (state == 2) option.state |= QStyle::State_MouseOver;
        // The painter is saved and restored around the style call, with its brush cleared, so the
        // caller's painter settings come back afterwards.
        c.Painter().save();
        c.Painter().setBrush(Qt::NoBrush);
        QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &c.Painter());
        c.Painter().restore();
        return true;
      }
      Fill(c, r, kFace);
      return true;
    default:
      Fill(c, r, kFace);
      return true;
  }
}

bool TBuiltInThemeEngine::GetThemePartSize(HTHEME theme, int part, int, TThemeSizeKind, TThemeSize& size) {
  // The state and the size kind are not used; any valid handle answers true, with 16 x 16 for
  // classes that are not listed.
  if (theme <= 0) return false;
  switch (static_cast<int>(theme) - 1) {
    case kRebar:
      size = {4, 4};
      return true;
    case kToolBar:
      // Parts 5 and 6, the lines that DrawThemeBackground draws, get 6 x 6.
      size = (part == 5 || part == 6) ? TThemeSize{6, 6} : TThemeSize{22, 22};
      return true;
    case kComboBox:
      size = {17, 20};
      return true;
    case kWindow:
      size = {13, 13};
      return true;
    case kStatus:
      size = {12, 12};
      return true;
    case kScrollBar:
      size = {17, 17};
      return true;
    case kProgress:
      size = {8, 10};
      return true;
    default:
      size = {16, 16};
      return true;
  }
}

bool TBuiltInThemeEngine::GetThemeColor(HTHEME theme, int part, int state, int property, TColor& color) {
  // Only the cases below give a colour; false everywhere else.
  if (theme <= 0) return false;
  switch (static_cast<int>(theme) - 1) {
    case kToolBar:
      // The style's own text colours go with its own light fills.
      if (property == TMT_TEXTCOLOR) {
        color = state == 4 ? RGB(161, 161, 146) : RGB(0, 0, 0);
        return true;
      }
      if (property != TMT_FILLCOLOR) return false;
      color = kFace;
      return true;
    case kEdit:
      // Only the fill for state 4 is given; other edit fills answer false.
      if (property == TMT_FILLCOLOR && state == 4) {
        color = RGB(235, 235, 228);
        return true;
      }
      if (property == TMT_TEXTCOLOR) {
        color = state == 4 ? RGB(161, 161, 146) : RGB(0, 0, 0);
        return true;
      }
      return false;
    case kProgress:
      // Only part 3's fill is given, the same green that DrawThemeBackground uses for chunks.
      if (property != TMT_FILLCOLOR || part != 3) return false;
      color = kChunk;
      return true;
    default:
      return false;
  }
}

bool TBuiltInThemeEngine::GetThemeBackgroundContentRect(HTHEME theme, int part, int, const TRect& bounds,
                                                        TRect& content) {
  if (theme <= 0) return false;
  // Each side moves in by the class's border: 3 for toolbars and progress bars, 2 for edits, 1
  // otherwise. A 22 x 22 tool button keeps 16 x 16.
  content = bounds;
  switch (static_cast<int>(theme) - 1) {
    case kToolBar:
      InflateRect(content, -3, -3);
      return true;
    case kEdit:
      InflateRect(content, -2, -2);
      return true;
    case kProgress:
      InflateRect(content, -3, -3);
      return true;
    default:
      InflateRect(content, -1, -1);
      return true;
  }
}

bool TBuiltInThemeEngine::DrawThemeText(HTHEME theme, TCanvas& canvas, int, int, const QString& text, unsigned format,
                                        const TRect& r) {
  // Drawing goes through the application's style, so without an application false is answered.
  // Empty text or an empty rectangle succeeds without drawing.
  if (theme <= 0 || !QApplication::instance()) return false;
  if (text.isEmpty() || IsRectEmpty(r)) return true;
  QPainter& p = canvas.Painter();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setFont(canvas.Font.Font);
  QPalette palette = QApplication::palette();
  // The text colour comes from the canvas font and reaches the style as the palette's button-text
  // colour.
  palette.setColor(QPalette::All, QPalette::ButtonText, ToQColor(ColorToRGB(canvas.Font.Color)));
  // Flags are mapped by priority: right over centre over left, bottom over vertical centre over
  // top, single line over word break. Without DT_NOPREFIX an '&' marks a mnemonic.
  int align = (format & DT_RIGHT) ? Qt::AlignRight : (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
  align |= (format & DT_BOTTOM) ? Qt::AlignBottom : (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
  align |= (format & DT_SINGLELINE) ? Qt::TextSingleLine : (format & DT_WORDBREAK) ? Qt::TextWordWrap : 0;
  if (!(format & DT_NOPREFIX)) align |= Qt::TextShowMnemonic;
  const QString shown =
      (format & DT_END_ELLIPSIS) ? p.fontMetrics().elidedText(text, Qt::ElideRight, r.Width()) : text;
  // Wrapped multi-line edit-control text is also clipped to the rectangle that FullLinesOf derives
  // from r and the font metrics.
  if ((format & DT_EDITCONTROL) && !(format & DT_SINGLELINE) && (format & DT_WORDBREAK))
    p.setClipRect(FullLinesOf(ToQRect(r), p.fontMetrics()), Qt::IntersectClip);
  QApplication::style()->drawItemText(&p, ToQRect(r), align, palette, true, shown, QPalette::ButtonText);
  p.restore();
  return true;
}

bool TBuiltInThemeEngine::DrawThemeEdge(HTHEME theme, TCanvas& canvas, int, int, const TRect& r, unsigned edge,
                                        unsigned flags, TRect* content) {
  if (theme <= 0) return false;
  TRect inner = r;
  // BF_ADJUST is always added, so DrawEdge shrinks inner past the drawn edge, and that shrunk
  // rectangle is what content receives.
  canvas.DrawEdge(inner, edge, flags | BF_ADJUST);
  if (content) *content = inner;
  return true;
}

bool TBuiltInThemeEngine::GetThemeBackgroundRegion(HTHEME theme, int part, int state, const TRect& r,
                                                   QRegion& region) {
  if (theme <= 0) return false;
  region = QRegion();
  if (IsRectEmpty(r)) return true;
  // The part is drawn at 0, 0 into a transparent image the size of r. The region then collects
  // each pixel that is more than half opaque, moved back to r's position, so left-out frame
  // corners stay outside.
  QImage image(r.Width(), r.Height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  bool drawn = false;
  {
    // The canvas lives only in this block, so it is gone before the image's pixels are read.
    TCanvas c(&image);
    drawn = DrawThemeBackground(theme, c, part, state, Rect(0, 0, r.Width(), r.Height()));
  }
  if (!drawn) {
    region = QRegion(ToQRect(r));
    return true;
  }
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 127) region += QRect(r.Left + x, r.Top + y, 1, 1);
  return true;
}

bool TBuiltInThemeEngine::IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int) {
  // Handles of 0 or less match none of these cases and answer false.
  return theme - 1 == kToolBar || (theme - 1 == kButton && part == 1) ||
         (theme - 1 == kProgress && (part == 1 || part == 2));
}

bool TBuiltInThemeEngine::GetCurrentThemeName(QString& fileName, QString& colorName, QString& sizeName) {
  // Only an active engine names a theme, and the names are fixed.
  if (!fActive) return false;
  fileName = QStringLiteral("C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles");
  colorName = QStringLiteral("NormalColor");
  sizeName = QStringLiteral("NormalSize");
  return true;
}

TThemeEngine* GetThemeEngine() { return Global().engine.get(); }

void SetThemeEngine(std::unique_ptr<TThemeEngine> engine) {
  // Replacing the engine always broadcasts.
  Global().engine = std::move(engine);
  BroadcastThemeChange();
}

int AddThemeChangeReceiver(std::function<void()> receiver) {
  TReceivers& r = Receivers();
  // Numbers count up from 1, so a removed receiver's number is not handed to a later one.
  r.list.emplace_back(++r.last, std::move(receiver));
  return r.last;
}

void RemoveThemeChangeReceiver(int receiver) {
  // An unknown number, or one that was already removed, changes nothing.
  auto& list = Receivers().list;
  list.erase(std::remove_if(list.begin(), list.end(), [receiver](const auto& r) { return r.first == receiver; }),
             list.end());
}

void BroadcastThemeChange() {
  // A receiver may add or remove receivers: the ones there at the start are called by number while
  // they are still there, each from a copy of its function.
  std::vector<int> numbers;
  for (const auto& r : Receivers().list) numbers.push_back(r.first);
  // Example: with receivers 1, 2 and 3, if 1 removes 2, only 1 and 3 are called; a receiver 4 that
  // 1 adds waits for the next broadcast.
  for (int number : numbers) {
    std::function<void()> call;
    for (const auto& r : Receivers().list)
      if (r.first == number) call = r.second;
    if (call) call();
  }
}

}  // namespace zyn
