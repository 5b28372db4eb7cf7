// The looks of the painters on the demo form's bars and menus: what a user sees of the button
// faces, menu entries, tear-off bands, scroll buttons, grips, floating captions and status bars.

#include "BarDemoWindow.h"
#include "BarTestSupport.h"
#include "platform/ThemeEngine.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarOffice11Painter.h"
#include "widgets/bars/BarStandardPainter.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarXPPainter.h"
#include "widgets/bars/Office11Colors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zyn {
namespace {

using test::BarDemoWindow;

QColor Q(TColor c) { return ToQColor(c); }

class PainterLooks : public ::testing::Test, public BarDemoWindow {
 protected:
  // A background picture of one colour.
  static constexpr QRgb Green = 0xFF309050;
  static QImage GreenTile() {
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Green);
    return tile;
  }
  // The control's rectangle in its window's buffer.
  QRect InBuffer(const TCustomzbBarControl& w, const TzbBarItemControl& c) const {
    const TRect s = ScreenRectOf(c);
    const TRect wr = w.WindowRect();
    return QRect(s.Left - wr.Left, s.Top - wr.Top, s.Width(), s.Height());
  }
  const QImage& Painted(TCustomzbBarControl& w) {
    QApplication::processEvents();
    w.Invalidate();
    w.Flush();
    return w.Buffer();
  }
  // The first column of the floating caption, counted from its left edge, that shows some of the
  // caption's text (a pixel that differs from the caption's background beside the text's start).
  int CaptionTextStart(TzbBarControl& w) {
    const QImage& img = Painted(w);
    const TRect c = w.FloatingCaptionRect();
    const QRgb background = img.pixel(c.Left + 2, c.Top) & 0xFFFFFF;
    for (int x = c.Left + 2; x < c.Right; ++x)
      for (int y = c.Top; y < c.Bottom; ++y)
        if ((img.pixel(x, y) & 0xFFFFFF) != background) return x - c.Left;
    return -1;
  }
};

// A hot caption button shows its face over the whole button, not only over its glyph cell: the
// highlight frame and the hot fill run on under the caption to the button's right edge.
TEST_F(PainterLooks, TheHotFaceOfACaptionButtonCoversTheWholeButton) {
  Manager->SetStyle(bmsFlat);
  TzbBar* bar = AddImageBar();
  TzbBarControl* w = WindowOf(bar);
  TzbBarItemControl* c = ControlIn(w, "BildOhne");  // no picture: its caption
  ASSERT_NE(c, nullptr);
  const QRect r = InBuffer(*w, *c);
  ASSERT_GT(r.width(), Manager->ButtonWidth() + 4);  // the caption reaches beyond the glyph cell
  MoveToControl(*c);
  ASSERT_TRUE(c->IsDrawnSelected());
  const QImage& img = Painted(*w);
  EXPECT_EQ(img.pixelColor(r.right(), r.top() + r.height() / 2), Q(clHighlight));  // the frame's right side
  EXPECT_EQ(img.pixelColor(r.right() - 1, r.top()), Q(clHighlight));
  EXPECT_EQ(img.pixelColor(r.right() - 2, r.top() + 2), Q(Manager->BrushColor(5)));  // the hot fill
  Move(Client->mapToGlobal(QPoint(400, 200)));
}

// With large icons taken from the large image list a toolbar button shows its picture in that
// list's own width and height (here 32 x 24, the picture's blue area 28 x 20), not in a square of
// the list's width.
TEST_F(PainterLooks, ALargeIconKeepsTheHeightOfTheLargeImageList) {
  Manager->SetStyle(bmsStandard);  // pictures in their own colours
  TzbSideBarImageList large(32, 24);
  QImage blue(32, 24, QImage::Format_ARGB32);  // a blue area with a transparent border of 2 pixels
  blue.fill(Qt::transparent);
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 30; ++x) blue.setPixel(x, y, ImageBlue);
  large.Add(blue);
  TzbBar* bar = AddImageBar();
  Manager->SetLargeImages(&large);
  Manager->UseLargeImagesForLargeIcons = true;
  Manager->SetLargeIcons(true);
  QApplication::processEvents();
  TzbBarControl* w = WindowOf(bar);
  TzbBarItemControl* c = ControlIn(w, "BildBlau");
  ASSERT_NE(c, nullptr);
  const QRect r = InBuffer(*w, *c);
  const QImage& img = Painted(*w);
  int rows = 0, columns = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) rows += (img.pixel(r.center().x(), y) | 0xFF000000) == ImageBlue;
  for (int x = r.left(); x <= r.right(); ++x) columns += (img.pixel(x, r.center().y()) | 0xFF000000) == ImageBlue;
  EXPECT_EQ(rows, 20);
  EXPECT_EQ(columns, 28);
  Manager->SetLargeIcons(false);
  Manager->SetLargeImages(nullptr);
}

// In the classic looks and the Office 2003 look a hot menu entry without image is highlighted from
// its left edge on: its image cell is in the highlight colour (in the classic looks without edge).
TEST_F(PainterLooks, AHotMenuEntryWithoutImageHasItsImageCellInTheHighlightColour) {
  for (const TzbBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsOffice11}) {
    SCOPED_TRACE(style);
    Manager->SetStyle(style);
    ClickControl(*MenuBarEntry("Datei1"));
    TzbBarSubMenuControl* menu = MenuOf("Datei1");
    ASSERT_NE(menu, nullptr);
    TzbBarItemControl* c = ControlIn(menu, "Speichernunter1");  // no image
    ASSERT_NE(c, nullptr);
    for (int n = 0; n < 20 && !c->IsDrawnSelected(); ++n) Key(Qt::Key_Down);
    ASSERT_TRUE(c->IsDrawnSelected());
    const QRect r = InBuffer(*menu, *c);
    const QImage& img = Painted(*menu);
    const QColor highlight = Q(Manager->PainterClass().GetBarHighlightBrush(*menu).Color);
    const int cell = r.height();  // the square image cell at the left
    for (const QPoint p : {QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + cell / 2, r.top() + cell / 2),
                           QPoint(r.left() + cell - 2, r.bottom() - 1)})
      EXPECT_EQ(img.pixelColor(p), highlight) << p.x() << "," << p.y();
    if (style != bmsOffice11) EXPECT_EQ(img.pixelColor(r.topLeft()), highlight);  // no edge
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
  }
}

// A detachable menu's tear-off band in the classic look: a raised inner edge at the left, top and
// right of the frame, a ring in the button face, the band inside it.
TEST_F(PainterLooks, TheClassicTearOffBandHasARaisedEdgeAndAFaceRing) {
  Manager->SetStyle(bmsStandard);
  static_cast<TzbBarSubItem*>(Item("Datei1"))->Detachable = true;
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->HasTearOffBand());
  const TRect band = menu->TearOffBandRect();
  const QImage& img = Painted(*menu);
  const int mid = (band.Top + band.Bottom) / 2, right = img.width() - 1;
  EXPECT_EQ(img.pixelColor(1, mid), Q(clBtnHighlight));      // the raised edge, left
  EXPECT_EQ(img.pixelColor(band.Left + 4, 1), Q(clBtnHighlight));  // top
  EXPECT_EQ(img.pixelColor(right - 1, mid), Q(clBtnShadow));  // right
  EXPECT_EQ(img.pixelColor(2, mid), Q(clBtnFace));            // the ring
  EXPECT_EQ(img.pixelColor(band.Left + 4, 2), Q(clBtnFace));
  EXPECT_EQ(img.pixelColor(band.Left + 4, band.Bottom), Q(clBtnFace));
  EXPECT_EQ(img.pixelColor(band.Left + 4, mid), Q(clInactiveCaption));  // the band, not hot
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// A detachable menu's tear-off band in the flat looks: inside the one-pixel frame a ring in the
// window colour (the top row and the band-high columns), the band right inside it, ending where
// the entries begin. Office 2003 keeps its own, lower band.
TEST_F(PainterLooks, TheFlatTearOffBandLiesRightInsideItsRing) {
  static_cast<TzbBarSubItem*>(Item("Datei1"))->Detachable = true;
  for (const TzbBarManagerStyle style : {bmsFlat, bmsOffice11}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    ClickControl(*MenuBarEntry("Datei1"));
    TzbBarSubMenuControl* menu = MenuOf("Datei1");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->HasTearOffBand());
    const TRect band = menu->TearOffBandRect();
    const int width = menu->Widget()->width();
    const int clientTop = 1 + Manager->PainterClass().GetTearOffBandHeight(*menu);
    if (style == bmsFlat) {
      EXPECT_EQ(band, Rect(2, 2, width - 2, clientTop));
      const QImage& img = Painted(*menu);
      const QColor ring = Q(clWindow), fill = img.pixelColor(band.Left + 2, band.Top + 1);
      EXPECT_NE(fill, ring);
      EXPECT_EQ(img.pixelColor(band.Left + 2, 1), ring);
      EXPECT_EQ(img.pixelColor(1, band.Top + 1), ring);
      EXPECT_EQ(img.pixelColor(width - 2, band.Top + 1), ring);
      EXPECT_EQ(img.pixelColor(band.Left, band.Top), fill);  // no stripe of the ring left bare
      EXPECT_EQ(img.pixelColor(band.Right - 1, band.Bottom - 1), fill);
    } else {
      EXPECT_EQ(band, Rect(2, 4, width - 2, 4 + menu->BandCaptionHeight()));
      EXPECT_LE(band.Bottom, clientTop);
    }
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
  }
}

// The scroll arrows of a menu higher than the screen stay out of the clip region for the rest of
// the menu's painting; without expand button the down arrow is placed from the client area's bottom.
TEST_F(PainterLooks, AMenuScrollArrowLeavesTheClipRegion) {
  Manager->SetStyle(bmsStandard);
  AddLongMenu();
  QApplication::processEvents();
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->DownArrowShown());
  const TRect down = menu->DownArrowRect();
  QImage img(menu->ClientRect().Width(), menu->ClientRect().Height(), QImage::Format_RGB32);
  img.fill(Qt::white);
  TCanvas dc(&img);
  Manager->PainterClass().DrawMenuScrollArrow(*menu, dc, false, down);
  int arrow = 0, lowest = -1;
  for (int y = down.Top; y < img.height(); ++y)
    for (int x = down.Left; x < down.Right; ++x)
      if (img.pixelColor(x, y) == Q(clBtnText)) {
        ++arrow;
        lowest = y;
      }
  ASSERT_GT(arrow, 3);
  ASSERT_FALSE(menu->ShowsExpandButton());
  const int h = menu->ItemHeight(), d = h / 3 - 1, e = h / 3 - 2;
  EXPECT_EQ(lowest, menu->ClientRect().Height() - ((h - d) / 2 + d) + e);  // the tip
  dc.Brush = SolidBrush(clRed);
  dc.FillRect(Rect(0, 0, img.width(), img.height()));  // what the menu paints afterwards
  int kept = 0;
  for (int y = down.Top; y < img.height(); ++y)
    for (int x = down.Left; x < down.Right; ++x) kept += img.pixelColor(x, y) == Q(clBtnText) ? 1 : 0;
  EXPECT_EQ(kept, arrow);
  EXPECT_EQ(img.pixelColor(down.Left, down.Top), Q(clRed));
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// An expanded personalized menu higher than the screen whose bottom scroll button takes the place
// of the first rarely used entry shows the line between the blocks above the button.
TEST_F(PainterLooks, TheBottomScrollButtonOfAPersonalizedMenuShowsTheLineBeforeTheRarelyUsedBlock) {
  Manager->SetStyle(bmsXP);  // no pixel row kept between the blocks: the entries keep their places
  TzbBarSubItem* lang = AddLongMenu();
  QApplication::processEvents();
  Manager->MenusShowRecentItemsFirst = true;
  TCustomzbBarControl::MenusExpanded() = true;
  TzbBarItemLinks& links = lang->ItemLinks();
  // Every entry used alike: none is rarely used. The entries laid out above the down button:
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_TRUE(menu && menu->DownArrowShown() && !menu->UpArrowShown());
  EXPECT_EQ(menu->DownScrollBlockLine(), 0);
  int laid = 0;
  for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks()) laid += IsRectEmpty(link->ItemRect) ? 0 : 1;
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  ASSERT_GT(laid, 2);
  // Only those used: the entry in the button's place begins the rarely used block.
  for (int n = 0; n < 10; ++n)
    for (int i = 0; i < laid; ++i) links.Items(i)->UseLink(true);
  ClickControl(*MenuBarEntry("Lang"));
  menu = MenuOf("Lang");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  Key(Qt::Key_Down, Qt::ControlModifier);  // expanded: every entry
  ASSERT_TRUE(menu->DownArrowShown() && !menu->UpArrowShown());
  EXPECT_EQ(menu->DownScrollBlockLine(), 1);
  const TRect down = menu->DownArrowRect();
  const TRect in = menu->ClientInsets();
  const QImage& img = Painted(*menu);
  EXPECT_EQ(img.pixelColor(in.Left + (down.Left + down.Right) / 2, in.Top + down.Top), Q(clBtnShadow));
  EXPECT_NE(img.pixelColor(in.Left + (down.Left + down.Right) / 2, in.Top + down.Top + 1), Q(clBtnShadow));
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  TCustomzbBarControl::MenusExpanded() = false;
}

// The classic grip bars leave the clip region: the bar's background painted after the border goes
// round them.
TEST_F(PainterLooks, TheClassicGripBarsLeaveTheClipRegion) {
  for (const TzbBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    SCOPED_TRACE(style);
    Manager->SetStyle(style);
    QApplication::processEvents();
    TzbBarControl* w = WindowOf(Toolbars[0]);
    ASSERT_TRUE(w->ShowsGrip());
    const TRect window = w->WindowRect();
    QImage img(window.Width(), window.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas dc(&img);
    const TzbBarItemControlPainter& p = Manager->PainterClass();
    p.DrawBarBorder(*w, dc, w->GetBackgroundBrush(), Rect(0, 0, window.Width(), window.Height()));
    const QPoint grip(2 + p.GetGripIndent(), window.Height() / 2);  // the first grip bar's left edge
    ASSERT_EQ(img.pixelColor(grip), Q(clBtnHighlight));
    dc.Brush = SolidBrush(clRed);
    dc.FillRect(Rect(0, 0, window.Width(), window.Height()));
    EXPECT_EQ(img.pixelColor(grip), Q(clBtnHighlight));
    EXPECT_EQ(img.pixelColor(grip + QPoint(1, 0)), Q(clBtnFace));          // its face
    EXPECT_EQ(img.pixelColor(window.Width() / 2, window.Height() / 2), Q(clRed));  // the rest
  }
}

// A floating bar's caption text with its quick-customize mark: the flat look keeps it 2 pixels into
// the caption (as without the mark), the XP look starts it 2 pixels further right.
TEST_F(PainterLooks, AFloatingCaptionsTextStartsTwoPixelsInAndFurtherInTheXPLook) {
  TzbBar* bar = Toolbars[0];
  bar->FloatClientWidth = 300;  // wide enough for its caption beside the buttons
  bar->SetDockingStyle(dsNone);
  QApplication::processEvents();
  auto start = [&](TzbBarManagerStyle style, bool mark) {
    Manager->SetStyle(style);
    bar->ShowMark = mark;
    TzbBarControl* w = WindowOf(bar);
    w->RebuildLayout();
    EXPECT_EQ(w->ShowsQuickButton(), mark);
    return CaptionTextStart(*w);
  };
  const int flatPlain = start(bmsFlat, false);
  ASSERT_GE(flatPlain, 2);
  EXPECT_EQ(start(bmsFlat, true), flatPlain);
  EXPECT_EQ(start(bmsOffice11, true), flatPlain);
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlOffice11Painter");
  EXPECT_EQ(start(bmsXP, true), flatPlain + 2);
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
}

// A floating bar's caption is written in the small-caption font (the application's font): without
// the system font only the face of the manager's font is taken, not its size, and a caption font
// below 11 pixels grows to 11; with the system font it is taken as it is.
TEST_F(PainterLooks, AFloatingCaptionTakesOnlyTheFaceOfTheBarFont) {
  Manager->SetStyle(bmsStandard);
  TzbBar* bar = Toolbars[0];
  bar->FloatClientWidth = 300;
  bar->SetDockingStyle(dsNone);
  QApplication::processEvents();
  TzbBarControl* w = WindowOf(bar);
  ASSERT_NE(w, nullptr);
  const QFont savedApp = QApplication::font();
  struct Restore {
    QFont font;
    ~Restore() { QApplication::setFont(font); }
  } restore{savedApp};
  auto caption = [&](bool systemFont, const QString& face, int barPixels, int appPixels, int appPoints = 0) {
    QFont app(QStringLiteral("DejaVu Sans"));
    if (appPoints > 0)
      app.setPointSize(appPoints);
    else
      app.setPixelSize(appPixels);
    QApplication::setFont(app);
    Manager->UseSystemFont = systemFont;
    Manager->Font = QFont(face);
    Manager->Font.setPixelSize(barPixels);
    QImage image(200, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    TCanvas dc(&image);
    Manager->PainterClass().DrawFloatingCaption(*w, dc, SolidBrush(clBtnFace), Rect(0, 0, 200, 15));
    return image;
  };
  const QString serif = QStringLiteral("DejaVu Serif"), sans = QStringLiteral("DejaVu Sans");
  const QImage serif12 = caption(false, serif, 30, 12);
  EXPECT_EQ(caption(false, serif, 9, 12), serif12);  // the size of the bar font is not taken
  EXPECT_NE(caption(false, sans, 30, 12), serif12);  // its face is
  // Below 11 pixels the caption font grows to 11, also when its size is given in points.
  const QImage serif11 = caption(false, serif, 30, 11);
  EXPECT_NE(serif11, serif12);
  EXPECT_EQ(caption(false, serif, 30, 8), serif11);
  EXPECT_EQ(caption(false, serif, 30, 0, 5), serif11);
  // The system font is taken as it is, small or not, in its own face.
  EXPECT_NE(caption(true, serif, 30, 8), caption(true, serif, 30, 11));
  EXPECT_EQ(caption(true, serif, 30, 11), caption(false, sans, 30, 11));
}

// The XP look embosses a disabled caption on a toolbar (highlight one pixel down and right, shadow on
// top) where the palette keeps that readable on the style's light fill; with a dark palette it takes
// the style's flat grey.
TEST_F(PainterLooks, TheXPLookEmbossesDisabledToolbarCaptionsWhereThePaletteAllows) {
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  TzbBar* bar = AddImageBar();
  Item("BildOhne")->SetEnabled(false);
  TzbBarControl* w = WindowOf(bar);
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
  const struct {
    const char* name;
    QPalette palette;
    bool embossed;
  } cases[] = {{"classic palette", light, true}, {"dark palette", dark, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QApplication::setPalette(k.palette);
    QApplication::processEvents();
    EXPECT_EQ(TzbBarItemControlXPPainter::EmbossReadableOnToolbars(), k.embossed);
    TzbBarItemControl* c = ControlIn(w, "BildOhne");
    ASSERT_NE(c, nullptr);
    TColor first, second;
    Manager->PainterClass().GetCaptionColors(*c, false, false, false, first, second);
    if (k.embossed) {
      EXPECT_EQ(first, clBtnHighlight);
      EXPECT_EQ(second, clBtnShadow);
    } else {
      EXPECT_EQ(first, GetToolbarThemeTextColor(4));
      EXPECT_EQ(second, first);
    }
    // On the toolbar: the emboss shows pixels lighter than the style's fill under the text.
    const QRect r = InBuffer(*w, *c);
    const QImage& img = Painted(*w);
    const int fill = qGray(Q(GetToolbarThemeFillColor()).rgb());
    int lighter = 0;
    for (int y = r.top() + 2; y <= r.bottom() - 2; ++y)
      for (int x = r.left() + 2; x <= r.right() - 2; ++x) lighter += qGray(img.pixel(x, y)) > fill + 8 ? 1 : 0;
    if (k.embossed)
      EXPECT_GT(lighter, 5);
    else
      EXPECT_EQ(lighter, 0);
  }
  QApplication::setPalette(light);
}

// The XP look's personalized menus: the hot expand button is the classic one (a raised edge), as
// the base look draws it, not the flat look's selection frame.
TEST_F(PainterLooks, TheXPExpandButtonIsRaisedWhenHot) {
  Manager->SetStyle(bmsXP);
  UseFirstTwoEntriesOf("Bearbeiten1");
  ClickControl(*MenuBarEntry("Bearbeiten1"));
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  const TRect button = menu->ExpandButtonRect();
  const TPoint at = menu->ClientToScreen(Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  Move(QPoint(at.X, at.Y));
  ASSERT_TRUE(menu->ExpandButtonHot());
  const QImage& img = Painted(*menu);
  const TRect in = menu->ClientInsets();
  EXPECT_EQ(img.pixelColor(in.Left + button.Left, in.Top + button.Top + 2), Q(clBtnHighlight));
  EXPECT_EQ(img.pixelColor(in.Left + button.Right - 1, in.Top + button.Top + 2), Q(clBtnShadow));
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  TCustomzbBarControl::MenusExpanded() = false;
}

// A glyph on a bar whose background is not the plain bar brush (a colour or picture of the bar's
// own, the manager's bar picture, a picture of the dock under it) lies on the bar's background: the
// transparent ring around the picture shows what the bar paints there, not a square of the button
// brush.
TEST_F(PainterLooks, AGlyphOnABarWithABackgroundOfItsOwnLiesOnThatBackground) {
  const QRgb green = Green;
  const QImage tile = GreenTile();
  TzbBar* bar = AddImageBar();
  TzbDockControl& dock = *Screen->Dock(dsTop);
  const struct {
    const char* name;
    std::function<void(bool)> set;  // on, then off again
  } cases[] = {
      {"the bar's colour", [&](bool on) { bar->Color = on ? RGB(0x30, 0x90, 0x50) : clDefault; }},
      {"the bar's picture", [&](bool on) { bar->SetBackgroundBitmap(on ? tile : QImage()); }},
      {"the manager's bar picture", [&](bool on) { Manager->Backgrounds().SetBar(on ? tile : QImage()); }},
      {"the dock's picture", [&](bool on) { dock.SetBackgroundBitmap(on ? tile : QImage()); }},
  };
  // The transparent ring around the blue square of "BildBlau" (16 x 16, the square from 2 to 13),
  // in the window's buffer.
  auto ring = [&](const QImage& img, const QRect& r) {
    QRect square;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor p = img.pixelColor(x, y);
        if (p.blue() > p.red() + 60 && p.blue() > p.green() + 30) square |= QRect(x, y, 1, 1);
      }
    EXPECT_EQ(square.size(), QSize(12, 12));
    return std::vector<QPoint>{square.topLeft() - QPoint(1, 1), QPoint(square.left() - 2, square.center().y()),
                               square.bottomRight() + QPoint(2, 2), QPoint(square.right() + 2, square.center().y())};
  };
  for (const TzbBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat}) {
    Manager->SetStyle(style);
    TzbBarControl* w = WindowOf(bar);
    ASSERT_NE(w, nullptr);
    {
      SCOPED_TRACE(testing::Message() << style << ", plain");
      TzbBarItemControl* c = ControlIn(w, "BildBlau");
      ASSERT_NE(c, nullptr);
      const QImage& img = Painted(*w);
      const QRgb brush = Q(Manager->PainterClass().GetToolbarBrush(*w).Color).rgb();
      for (const QPoint p : ring(img, InBuffer(*w, *c))) EXPECT_EQ(img.pixel(p), brush);
    }
    for (const auto& t : cases) {
      SCOPED_TRACE(testing::Message() << style << ", " << t.name);
      t.set(true);
      QApplication::processEvents();
      w = WindowOf(bar);
      TzbBarItemControl* c = ControlIn(w, "BildBlau");
      ASSERT_NE(c, nullptr);
      const QImage& img = Painted(*w);
      for (const QPoint p : ring(img, InBuffer(*w, *c))) EXPECT_EQ(img.pixel(p), green) << p.x() << "," << p.y();
      t.set(false);
      QApplication::processEvents();
    }
  }
}

// Inside an expanded personalized menu's rarely used block a separator band is of a piece with the
// block: it reaches over the margin at the left, as the entries beside it do. Before the block's
// first entry the band and its margin keep the menu's own background.
TEST_F(PainterLooks, ASeparatorInsideARarelyUsedBlockCoversTheLeftMarginToo) {
  Manager->SetStyle(bmsEnhanced);  // the base look's separator (personalized menus need more than bmsStandard)
  const struct {
    int used;            // the first entries used
    bool uhrenStarts;    // "Uhren1" (beginning a group) is the block's first entry
  } table[] = {{2, false}, {3, true}};
  for (const auto& t : table) {
    SCOPED_TRACE(t.used);
    UseFirstTwoEntriesOf("Bearbeiten1");
    TzbBarItemLinks& links = static_cast<TzbBarSubItem*>(Item("Bearbeiten1"))->ItemLinks();
    for (int n = 0; n < 10; ++n)
      for (int i = 2; i < t.used; ++i) links.Items(i)->UseLink(true);
    ClickControl(*MenuBarEntry("Bearbeiten1"));
    TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
    ASSERT_TRUE(menu && menu->ShowsExpandButton());
    Key(Qt::Key_Down, Qt::ControlModifier);  // expanded: every entry
    ASSERT_FALSE(menu->ShowsExpandButton());
    const QImage& img = Painted(*menu);
    TzbBarItemControl* uhren = ControlIn(menu, "Uhren1");
    TzbBarItemControl* before = ControlIn(menu, "Module1");
    ASSERT_TRUE(uhren && before);
    ASSERT_TRUE(uhren->NonRecent);
    ASSERT_EQ(before->NonRecent, !t.uhrenStarts);
    const TRect band = uhren->SeparatorRect;
    ASSERT_FALSE(IsRectEmpty(band));
    const TRect in = menu->ClientInsets();
    const int margin = uhren->Link().ItemRect.Left - 1;  // the column between the frame and the entries
    ASSERT_EQ(margin, 1);
    const QColor nonRecent = Q(menu->NonRecentBrush().Color);
    ASSERT_NE(nonRecent, Q(menu->GetBackgroundBrush().Color));
    EXPECT_EQ(img.pixelColor(in.Left + margin, in.Top + uhren->Link().ItemRect.Top + 2), nonRecent);  // beside the entry
    for (int y = band.Top; y < band.Bottom; ++y) {
      const QColor p = img.pixelColor(in.Left + margin, in.Top + y);
      if (t.uhrenStarts)
        EXPECT_NE(p, nonRecent) << y;
      else
        EXPECT_EQ(p, nonRecent) << y;
    }
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    TCustomzbBarControl::MenusExpanded() = false;
  }
}

// A status bar's size grip lies on the bar's background, as the rest of the bar: with a picture of
// the bar's own the grip's square shows the picture around the grip's lines.
TEST_F(PainterLooks, TheClassicSizeGripLiesOnTheBarsBackground) {
  const QRgb green = Green;
  const QImage tile = GreenTile();
  TzbBar* status = AddStatusBar();
  for (const TzbBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat}) {
    SCOPED_TRACE(style);
    Manager->SetStyle(style);
    status->SetBackgroundBitmap(tile);
    QApplication::processEvents();
    TzbBarControl* w = WindowOf(status);
    ASSERT_TRUE(w && w->InStatusBarLook() && w->SizeGripShown());
    const TRect grip = w->SizeGripRect();
    ASSERT_FALSE(IsRectEmpty(grip));
    int gw = 0, gh = 0;
    Manager->PainterClass().GetSizeGripSize(*Manager, gw, gh);
    const QImage& img = Painted(*w);
    const int top = std::max(grip.Top, grip.Bottom - gh);
    int background = 0, lines = 0;
    for (int y = top; y < grip.Bottom; ++y)
      for (int x = grip.Left; x < grip.Right; ++x) {
        const QRgb p = img.pixel(x, y) & 0xFFFFFF;
        (p == (green & 0xFFFFFF) ? background : lines) += 1;
      }
    EXPECT_EQ(img.pixel(grip.Left, top) & 0xFFFFFF, green & 0xFFFFFF);  // the square's far corner
    EXPECT_GT(background, lines);  // the lines run diagonally over the background
    EXPECT_GT(lines, 0);
    status->SetBackgroundBitmap(QImage());
  }
}

// A counting style: how often the status bar's background was rendered.
class StatusCountingEngine : public TBuiltInThemeEngine {
 public:
  int StatusBackgrounds = 0;
  HTHEME Status = 0;
  HTHEME OpenThemeData(const QString& classList) override {
    const HTHEME h = TBuiltInThemeEngine::OpenThemeData(classList);
    if (classList.compare("Status", Qt::CaseInsensitive) == 0) Status = h;
    return h;
  }
  bool DrawThemeBackground(HTHEME theme, TCanvas& canvas, int part, int state, const TRect& r) override {
    if (theme == Status && part == 0) ++StatusBackgrounds;
    return TBuiltInThemeEngine::DrawThemeBackground(theme, canvas, part, state, r);
  }
};

// The XP look renders a status bar's background once into a bitmap and copies it for every paint;
// a new size renders it again.
TEST_F(PainterLooks, TheXPStatusBarBackgroundIsRenderedOnceAndCopied) {
  auto owned = std::make_unique<StatusCountingEngine>();
  StatusCountingEngine* engine = owned.get();
  SetThemeEngine(std::move(owned));
  struct Restore {
    ~Restore() { SetThemeEngine(std::make_unique<TBuiltInThemeEngine>()); }
  } restore;
  ASSERT_STREQ(Manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  TzbBarControl* w = WindowOf(AddStatusBar());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->InStatusBarLook());
  const QImage first = Painted(*w).copy();
  const int rendered = engine->StatusBackgrounds;
  ASSERT_GE(rendered, 1);
  EXPECT_EQ(Painted(*w), first);
  Painted(*w);
  EXPECT_EQ(engine->StatusBackgrounds, rendered);
  Form.resize(Form.width() + 40, Form.height());
  Screen->LayoutForm();
  Painted(*w);
  EXPECT_EQ(engine->StatusBackgrounds, rendered + 1);
}

// ---------------------------------------------------------------- single painter operations

class PainterParts : public ::testing::Test, public test::BarsFixture {};

// A scrolled menu whose bottom scroll button stands where a block of rarely used entries begins.
class ScrolledMenu : public test::FakeBarWindow {
 public:
  using FakeBarWindow::FakeBarWindow;
  TRect MenuScrollButtonRect(bool up) const override { return up ? TRect{} : Down; }
  int DownScrollBlockLine() const override { return Line; }
  TRect Down;
  int Line = 0;
};

// Above the bottom scroll button the painter draws the line between the blocks: shadow before a
// rarely used block, highlight before frequently used entries after one; in the pixel row the
// classic looks keep between the blocks.
TEST_F(PainterParts, TheBottomScrollButtonShowsTheLineBetweenBlocks) {
  manager->SetStyle(bmsEnhanced);
  const struct {
    int line;
    TColor colour;
  } cases[] = {{1, clBtnShadow}, {2, clBtnHighlight}, {0, clNone}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    ScrolledMenu menu(*manager, true, 80, 100);
    menu.Down = Rect(2, 60, 78, 80);
    menu.Line = k.line;
    menu.Image().fill(Qt::white);
    manager->PainterClass().DrawMenuBackground(menu, menu.Canvas(), Rect(2, 80, 78, 98), TRect{}, false);
    const QColor above = menu.Image().pixelColor(40, 59);
    if (k.colour == clNone)
      EXPECT_EQ(above, QColor(Qt::white));
    else
      EXPECT_EQ(above, Q(k.colour));
    EXPECT_EQ(menu.Image().pixelColor(4, 62), Q(menu.CurrentBrush().Color));  // the button's background
  }
}

// The Office 2003 combo button: hot in a drop-down menu it is filled with the menu's flat hot
// colour, on a toolbar with the gradient across the bar.
TEST_F(PainterParts, TheOffice11HotComboButtonInAMenuIsFlat) {
  manager->SetStyle(bmsOffice11);
  TzbBar* bar = manager->Bars().Add();
  auto* combo = manager->CreateItem<TzbBarCombo>();
  TzbBarItemLink* link = bar->ItemLinks().Add();
  link->SetItem(combo);
  const auto& p = TzbBarItemControlOffice11Painter::Instance();
  for (const bool inMenu : {true, false}) {
    SCOPED_TRACE(inMenu ? "menu" : "toolbar");
    test::FakeBarWindow w(*manager, inMenu, 60, 40);
    TzbBarItemControl c(*link, w);
    w.Image().fill(Qt::white);
    p.DrawComboButton(c, w.Canvas(), true, false, Rect(10, 5, 23, 35));
    const QColor top = w.Image().pixelColor(16, 6), bottom = w.Image().pixelColor(16, 33);
    if (inMenu) {
      EXPECT_EQ(top, Q(Office11Colors().Office11HotColor1));
      EXPECT_EQ(bottom, Q(Office11Colors().Office11HotColor1));
    } else {
      EXPECT_NE(top, bottom);  // a gradient from top to bottom
    }
  }
}

}  // namespace
}  // namespace zyn
