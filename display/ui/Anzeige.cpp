/*
 * The panel designer's view draws one screen of a display into an offscreen image at a scale of 1
 * to 5, and turns mouse, drag and key input into changes of that screen's objects. Render rebuilds
 * fCanvas from nothing each time: background, raster, key bar, objects, caret and the line tool's
 * rubber band. paintEvent only copies the canvas and XORs the focus frame over it. Positions are
 * widget pixels divided by fScale. Each drag carries its TViewDrag kind as a number under
 * DesignerDragMime, and DragOverAt both answers dragMoveEvent and tests the drop again in DropAt.
 * A running text entry (fEntry) and a started line belong to the shown screen; SetScreen,
 * hideEvent and deletion end them.
 */
#include "display/ui/Anzeige.h"

#include "model/ModelText.h"
#include "display/DispObjekt.h"
#include "display/DispObserver.h"
#include "display/DispOperations.h"
#include "display/Zeichensatz.h"
#include "display/ui/DesignerDialogs.h"
#include "display/ui/EditText.h"
#include "display/ui/VarEigenschaften.h"
#include "logic/core/LogicText.h"
#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHideEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace zyn {

// Marks a drag as the designer's own; its data is a TViewDrag value written as decimal text, which
// DragKind reads back.
const char* const DesignerDragMime = "application/x-zyn-display-designer";

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kGrey = 0xFF808080u;

// Sets the alpha byte and passes the other bits through unchanged, so the TRgb value must already
// hold its bytes in QRgb order.
QRgb Argb(TRgb c) { return 0xFF000000u | c; }


}  // namespace

// Glyph g goes to columns 6*g to 6*g+5, so 127 glyphs fill columns 0 to 761 and the rest of the
// 820-wide strip stays white.
QImage GlyphStrip() {
  QImage strip(GlyphStripWidth, GlyphHeight, QImage::Format_RGB32);
  strip.fill(kWhite);
  for (int g = 0; g < GlyphCount; ++g)
    for (int y = 0; y < GlyphHeight; ++y)
      for (int x = 0; x < GlyphWidth; ++x)
        if (GlyphPixel(g, x, y)) strip.setPixel(6 * g + x, y, kBlack);
  return strip;
}

// Index 0 is white and index 1 black; a visible cursor sets rows 6 and 7 over columns 0 to 5, an
// underline as wide as one glyph cell.
QImage CursorBitmap(bool visible) {
  QImage image(8, 8, QImage::Format_Mono);
  image.setColor(0, kWhite);
  image.setColor(1, kBlack);
  image.fill(0);
  if (visible)
    for (int y = 6; y < 8; ++y)
      for (int x = 0; x < 6; ++x) image.setPixel(x, y, 1);
  return image;
}

// The field is 60 pixels wide and 24 tall, or 32 for a key bar of two label rows; e.g. h = 24 puts
// the bottom edge at y 22 and the side edges down to y 20.
QImage KeyFieldBitmap(bool twoRows) {
  const int h = twoRows ? 32 : 24;
  QImage image(60, h, QImage::Format_RGB32);
  image.fill(kWhite);
  // A key cap: a frame with cut corners two pixels inside the field.
  for (int x = 4; x <= 55; ++x) {
    image.setPixel(x, 2, kBlack);
    image.setPixel(x, h - 2, kBlack);
  }
  for (int y = 4; y <= h - 4; ++y) {
    image.setPixel(2, y, kBlack);
    image.setPixel(57, y, kBlack);
  }
  // Two diagonal pixels per corner join the edge ends, e.g. at the top left (2,4), (3,3), (4,2).
  for (int i = 0; i < 2; ++i) {
    image.setPixel(3 + i, 3 - i, kBlack);
    image.setPixel(56 - i, 3 - i, kBlack);
    image.setPixel(3 + i, h - 3 + i, kBlack);
    image.setPixel(56 - i, h - 3 + i, kBlack);
  }
  return image;
}

// SetScale(5) sizes the widget and renders the first canvas, which paintEvent needs before any
// screen is set.
TView::TView(QWidget* parent) : QWidget(parent), fStrip(GlyphStrip()) {
  setObjectName(QStringLiteral("View"));
  setAcceptDrops(true);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fCaretTimer.setInterval(500);
  // Each tick toggles the caret and repaints, so it blinks with a period of one second.
  connect(&fCaretTimer, &QTimer::timeout, this, [this] { CaretTick(); });
  const TViewColours colours =
      ViewColoursOfScheme(ReadDisplayIniColour(ExtractFilePath(OptionFileName()) + "Display.ini"));
  DisplayColor = colours.DisplayColor;
  DisplayColorLight = colours.DisplayColorLight;
  SetScale(5);
}

TView::~TView() { fCaretTimer.stop(); }

void TView::hideEvent(QHideEvent* event) {
  // Hidden with its page (not merely with a minimised window): the entry ends.
  if (!event->spontaneous()) EndTextEntry();
  QWidget::hideEvent(event);
}

// Scales outside 1..5 are ignored. The fixed size, e.g. PanelWidth*3 by PanelHeight*3 at scale 3,
// keeps layouts from stretching the view, and the canvas is rebuilt because its size depends on
// the scale.
void TView::SetScale(int scale) {
  if (scale < 1 || scale > 5) return;
  fScale = scale;
  setFixedSize(PanelWidth * scale, PanelHeight * scale);
  DrawScreen();
}

void TView::SetScreen(TDisplayObjekt* display, TBildschirm* screen) {
  // A text entry belongs to the screen shown: it ends (an empty text goes) before another screen,
  // or none, takes the view, while its own screen still exists.
  if (fEntry && (screen != Screen || display != Display)) EndTextEntry();
  // A half-drawn line is dropped only when the screen changes; passing the same screen again keeps
  // it.
  if (screen != Screen) AbandonLine();
  Display = display;
  Screen = screen;
  // The selection and the emulator cursor point into the old screen's objects, so both are
  // cleared.
  fSelectedObject = nullptr;
  ViewCursor.Forget();
  DrawScreen();
}

// ------------------------------------------------------------------------------------------------
// Painting

void TView::FillRect(int x, int y, int w, int h, TRgb colour) {
  // Coordinates are canvas pixels, already multiplied by the scale; each call opens and closes its
  // own painter.
  QPainter p(&fCanvas);
  p.fillRect(x, y, w, h, QColor::fromRgb(Argb(colour)));
}

void TView::DrawScreen() {
  // ShowSelection calls Render without update, so it can draw over the fresh canvas before the
  // repaint.
  Render();
  update();
}

void TView::Render() {
  const int s = fScale;
  fCanvas = QImage(PanelWidth * s, PanelHeight * s, QImage::Format_RGB32);
  fCanvas.fill(Argb(DisplayColor));
  // The raster goes first so that objects and the key bar are drawn over it.
  if (RasterOn) DrawRaster();
  if (!Screen) return;
  DrawKeyBar(Screen->DefaultButtons);
  // Walking backwards paints the first listed object last, on top. i-- > 0 also handles an empty
  // list: Count 3 gives 2, 1, 0 and Count 0 gives nothing.
  for (size_t i = Screen->Objekte.Count(); i-- > 0;) DrawObject(Screen->Objekte[i]);
  if (fEntry && fCaretShown) DrawCaret();
  // fRubberX stays -1 after the first click until the pointer moves with the line tool down.
  if (fLineStarted && fRubberX >= 0) {
    // The rubber band of the line tool.
    const int dx = fRubberX - fLineX, dy = fRubberY - fLineY;
    for (int j = 0; j < s; ++j) {
      // The band runs horizontally at the start row when |dy| < |dx|, otherwise vertically at the
      // start column, dashed every second canvas pixel and s pixels thick. Example: start (10,20),
      // pointer (30,25), s = 2: 5 < 20, so dashes at canvas x 20 to 60 on rows 40 and 41.
      if (std::abs(dy) < std::abs(dx))
        for (int x = std::min(fLineX, fRubberX) * s; x <= std::max(fLineX, fRubberX) * s; x += 2)
          if (x >= 0 && x < fCanvas.width() && fLineY * s + j < fCanvas.height())
            fCanvas.setPixel(x, fLineY * s + j, kBlack);
      if (std::abs(dy) >= std::abs(dx))
        for (int y = std::min(fLineY, fRubberY) * s; y <= std::max(fLineY, fRubberY) * s; y += 2)
          if (y >= 0 && y < fCanvas.height() && fLineX * s + j < fCanvas.width())
            fCanvas.setPixel(fLineX * s + j, y, kBlack);
    }
  }
}

// Horizontal lines every 4 panel rows from 4 to 124 (black on multiples of 8) and vertical lines
// every 3 columns from 3 to 237 (black on multiples of 6). Both are dotted, starting at canvas
// pixel 1, so black lines fall on the 6 x 8 glyph cells.
void TView::DrawRaster() {
  const int s = fScale;
  const int w = fCanvas.width(), h = fCanvas.height();
  for (int k = 4; k <= 124; k += 4) {
    const int y = k * s;
    const QRgb c = k % 8 == 0 ? kBlack : kGrey;
    for (int x = 1; x < w; x += 2) fCanvas.setPixel(x, y, c);
  }
  for (int k = 3; k <= 237; k += 3) {
    const int x = k * s;
    const QRgb c = k % 6 == 0 ? kBlack : kGrey;
    for (int y = 1; y < h; y += 2) fCanvas.setPixel(x, y, c);
  }
}

// Character i starts at panel x + 6*i; e.g. i = 2 at x = 10 with s = 3 starts at canvas x 66. A
// blank paints its cell in the background, while a code without a glyph paints nothing, leaving
// what lay below. Each glyph pixel becomes an s x s square through px / s and py / s, clipped to
// the canvas.
void TView::DrawTextAt(const std::string& text, int x, int y) {
  const int s = fScale;
  const QRgb bg = Argb(DisplayColor);
  for (size_t i = 0; i < text.size(); ++i) {
    const int cx = (x + 6 * static_cast<int>(i)) * s, cy = y * s;
    const auto code = static_cast<uint8_t>(text[i]);
    if (code == ' ') {
      FillRect(cx, cy, 6 * s, 8 * s, DisplayColor);
      continue;
    }
    const int g = GlyphOf(code);
    if (g < 0) continue;
    for (int py = 0; py < 8 * s; ++py)
      for (int px = 0; px < 6 * s; ++px) {
        const int tx = cx + px, ty = cy + py;
        if (tx < 0 || ty < 0 || tx >= fCanvas.width() || ty >= fCanvas.height()) continue;
        fCanvas.setPixel(tx, ty, GlyphPixel(g, px / s, py / s) ? kBlack : bg);
      }
  }
}

// XORs each cell with the background colour. A background pixel becomes 0, i.e. black once the
// alpha is set again, and a black pixel becomes the background, so the text Render drew just
// before comes out inverted. Blanks are filled with 0, which is black.
void TView::DrawTextInverse(const std::string& text, int x, int y) {
  const int s = fScale;
  const QRgb bg = Argb(DisplayColor) & 0x00FFFFFFu;
  for (size_t i = 0; i < text.size(); ++i) {
    const int cx = (x + 6 * static_cast<int>(i)) * s, cy = y * s;
    const auto code = static_cast<uint8_t>(text[i]);
    if (code == ' ') {
      FillRect(cx, cy, 6 * s, 8 * s, 0);
      continue;
    }
    if (GlyphOf(code) < 0) continue;
    for (int py = 0; py < 8 * s; ++py)
      for (int px = 0; px < 6 * s; ++px) {
        const int tx = cx + px, ty = cy + py;
        if (tx < 0 || ty < 0 || tx >= fCanvas.width() || ty >= fCanvas.height()) continue;
        fCanvas.setPixel(tx, ty, (fCanvas.pixel(tx, ty) ^ bg) | 0xFF000000u);
      }
  }
}

// Dereferences Display, so callers check it first.
std::string TView::StateText(const TZustandVar& v) const {
  return ZustandVarText(Display->ZustandsListe, v.ZustandIndex, v.ZustandEin);
}

void TView::DrawObject(TBasis& o) {
  const int s = fScale;
  switch (o.Art()) {
    case TObjektArt::Text:
      DrawTextAt(static_cast<TText&>(o).Text, o.X, o.Y);
      break;
    case TObjektArt::ZustandVar:
      if (Display)
        DrawTextAt(StateText(static_cast<TZustandVar&>(o)), o.X, o.Y);
      break;
    case TObjektArt::Grafik: {
      const TMonoBitmap& b = static_cast<TGrafik&>(o).Bitmap;
      for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) {
          const uint32_t c = b.Pixel(x, y);
          if (c == TMonoBitmap::clWhite) continue;
          // Bits 16..23 of the bitmap's value and its low byte trade places, the middle byte
          // stays; e.g. 0x0000FF becomes 0xFFFF0000. White pixels are skipped as transparent, and
          // each other pixel becomes an s x s square.
          const QRgb rgb = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
          QPainter(&fCanvas).fillRect((o.X + x) * s, (o.Y + y) * s, s, s, QColor::fromRgb(rgb));
        }
      break;
    }
    case TObjektArt::Line: {
      QPainter p(&fCanvas);
      // A line of height 1 is horizontal and Breite long; any other height draws a vertical line
      // one panel pixel wide.
      if (o.Hoehe == 1)
        p.fillRect(o.X * s, o.Y * s, o.Breite * s, s, Qt::black);
      else
        p.fillRect(o.X * s, o.Y * s, s, o.Hoehe * s, Qt::black);
      break;
    }
    default:
      break;
  }
}

// LayoutKeyBar places the fields; each non-white pixel of the frame image becomes an s x s square
// at column KeyFieldWidth*Column. Separators run from TextAreaHeight to the bottom between
// columns, black with the raster on, otherwise in the display colour. Labels are drawn after every
// frame, so no later field's frame paints over them. The second label shows only in a two-row bar.
void TView::DrawKeyBar(TButtonListe& keys) {
  const int s = fScale;
  const TKeyBarLayout layout = LayoutKeyBar(keys);
  const QImage field = KeyFieldBitmap(layout.Height == 32);
  for (const auto& f : layout.Fields) {
    for (int y = 0; y < field.height(); ++y)
      for (int x = 0; x < field.width(); ++x)
        if (field.pixel(x, y) != kWhite)
          QPainter(&fCanvas).fillRect((KeyFieldWidth * f.Column + x) * s, (layout.Top + y) * s, s, s, Qt::black);
    if (f.Column > 0) {
      const QRgb c = RasterOn ? kBlack : Argb(DisplayColor);
      for (int y = TextAreaHeight * s; y < PanelHeight * s; y += 2)
        fCanvas.setPixel(KeyFieldWidth * f.Column * s, y, c);
    }
  }
  for (const auto& f : layout.Fields) {
    DrawTextAt(f.Key->Label1->Text, f.Key->Label1->X, f.Key->Label1->Y);
    if (layout.Height == 32) DrawTextAt(f.Key->Label2->Text, f.Key->Label2->X, f.Key->Label2->Y);
  }
  // One-canvas-pixel border on the left, right and bottom edges, whatever the scale; the top edge
  // gets none.
  QPainter p(&fCanvas);
  p.setPen(Qt::black);
  p.drawLine(0, 0, 0, PanelHeight * s - 1);
  p.drawLine(PanelWidth * s - 1, 0, PanelWidth * s - 1, PanelHeight * s - 1);
  p.drawLine(0, PanelHeight * s - 1, PanelWidth * s - 1, PanelHeight * s - 1);
}

void TView::DrawCaret() {
  const QImage cursor = CursorBitmap(true);
  const int s = fScale;
  // The caret takes the cell after the last character; e.g. X = 12 and Laenge = 3 put it at panel
  // x 30. Only its black pixels are set, clipped at the right edge.
  const int cx = (fEntry->X + 6 * fEntry->Laenge) * s, cy = fEntry->Y * s;
  for (int y = 0; y < 8 * s; ++y)
    for (int x = 0; x < 6 * s; ++x)
      if (cursor.pixelIndex(x / s, y / s) == 1 && cx + x < fCanvas.width()) fCanvas.setPixel(cx + x, cy + y, kBlack);
}

void TView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // WA_OpaquePaintEvent is set and the canvas covers the whole widget, so nothing else needs
  // painting.
  p.drawImage(0, 0, fCanvas);
  if (fFocusRect.isEmpty()) return;
  // The focus frame: a dotted frame inverting what lies below it.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QPen(Qt::white, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // With a pen, drawRect covers one pixel more to the right and below; the adjustment keeps the
  // frame within the object's area.
  p.drawRect(fFocusRect.adjusted(0, 0, -1, -1));
}

void TView::MoveFocusRect(int x, int y) {
  const int s = fScale;
  const QRect old = fFocusRect;
  // The frame has the grabbed object's size in canvas pixels, with a height of at least one panel
  // pixel; with nothing grabbed it is empty. Both the old and new areas are repainted, grown by a
  // pixel to cover the frame.
  fFocusRect = fGrabbed ? QRect(x * s, y * s, fGrabbed->Breite * s, std::max<int>(fGrabbed->Hoehe, 1) * s) : QRect();
  if (old == fFocusRect) return;
  update(old.adjusted(-1, -1, 1, 1));
  update(fFocusRect.adjusted(-1, -1, 1, 1));
}

void TView::HideFocusRect() {
  if (fFocusRect.isEmpty()) return;
  update(fFocusRect.adjusted(-1, -1, 1, 1));
  fFocusRect = QRect();
}

// ------------------------------------------------------------------------------------------------
// Objects

void TView::Changed() {
  // Only marks the display modified; repainting and notifying are left to the caller.
  if (Display) Display->Modified = true;
}

void TView::ObjectsChanged() {
  if (OnChangeScreenObjects) OnChangeScreenObjects();
}

void TView::DeleteObject(TBasis* object) {
  if (!Screen || !object) return;
  // References to the object are cleared before it is removed, so the caret timer, the focus
  // frame, the cursor and the selection never point at a removed object. The view is not redrawn
  // here.
  if (object == fEntry) {
    fCaretTimer.stop();
    fCaretShown = false;
    fEntry = nullptr;
  }
  if (object == fGrabbed) {
    HideFocusRect();
    fGrabbed = nullptr;
  }
  if (Display)
    DeleteScreenObject(*Display, *Screen, object);
  else
    Screen->Objekte.Remove(object);
  Changed();
  ViewCursor.Forget();
  fSelectedObject = nullptr;
}

// A newly set graphic replaces and frees the pending one; only a Grafik drag places it.
void TView::SetPendingGraphic(std::unique_ptr<TGrafik> graphic) { fPending = std::move(graphic); }

// The offset keeps the pressed point under the pointer; e.g. an object at (30,16) pressed at
// (33,18) gives (3,2), and the pointer at (50,40) then places it at (47,38).
bool TView::GrabAt(int x, int y) {
  fGrabbed = nullptr;
  if (!Screen) return false;
  const THit hit = ObjectAt(x, y, Screen->Objekte);
  if (!hit.Object) return false;
  fGrabbed = hit.Object;
  fGrabX = x - hit.Object->X;
  fGrabY = y - hit.Object->Y;
  return true;
}

bool TView::DragOverAt(TViewDrag kind, int x, int y) {
  // Coordinates are reported before any test, also with no screen shown.
  if (OnChangeKoord) OnChangeKoord(x, y);
  if (!Screen || !Display) return false;
  const TBildschirmObjekteList& objects = Screen->Objekte;
  switch (kind) {
    case TViewDrag::Text:
      // A new text needs one free glyph cell.
      return CanPlace(TObjektArt::Text, nullptr, x, y, 6, 8, objects);
    case TViewDrag::Move:
      if (!fGrabbed) return false;
      // Tested at the place the drop takes (pointer and grab offset both in panel pixels): a test
      // with the offset in screen pixels can lie a pixel beside it and pass an overlapping drop.
      MoveFocusRect(x - fGrabX, y - fGrabY);
      return CanPlace(*fGrabbed, x - fGrabX, y - fGrabY, objects);
    case TViewDrag::Variable:
      return CanPlace(TObjektArt::ZustandVar, nullptr, x, y,
                      ZustandVarWidth(Display->ZustandsListe, Display->DefaultZustand), 8, objects);
    case TViewDrag::Grafik:
      if (!fPending) return false;
      // The graphic's last column and row must lie inside the panel; e.g. width 20 at x 220 needs
      // PanelWidth above 239.
      if (fPending->Breite + x - 1 >= PanelWidth || fPending->Hoehe + y - 1 >= PanelHeight) return false;
      return CanPlace(*fPending, x, y, objects);
    case TViewDrag::Channel: {
      if (!DraggedChannel) return false;
      std::string name;
      TKanalTyp type = TKanalTyp::otNone;
      DraggedChannel(name, type);
      int refused = -1;
      name = PanelText(name, refused);  // the text the drop would place
      // An empty name still needs one cell.
      const int w = 6 * static_cast<int>(std::max<size_t>(name.size(), 1));
      if (CanPlace(TObjektArt::Text, nullptr, x, y, w, 8, objects)) return true;
      const THit hit = ObjectAt(x, y, objects);
      // With no room for a text, the drop can bind the channel to a state variable, or to a text
      // for input channels only.
      return hit.Kind == hkZustandVar || (hit.Kind == hkText && type == TKanalTyp::otEingang);
    }
    default:
      return false;
  }
}

void TView::DropAt(TViewDrag kind, int x, int y) {
  // The drop is tested again at its final place, which also moves the focus frame before it is
  // hidden. A refused Grafik drop discards the pending graphic.
  const bool placeable = Screen && Display && DragOverAt(kind, x, y);
  HideFocusRect();
  if (!placeable) {
    if (kind == TViewDrag::Grafik) fPending.reset();
    fGrabbed = nullptr;
    return;
  }
  switch (kind) {
    case TViewDrag::Text: {
      // Only one text is in entry at a time. The new text starts empty, so EndTextEntry deletes it
      // if nothing is typed.
      EndTextEntry();
      auto text = std::make_unique<TText>();
      text->X = SnapColumn(x);
      text->Y = SnapRow(y);
      text->Hoehe = 8;
      auto* t = static_cast<TText*>(AppendObject(*Display, *Screen, ModelTranslate("Text"), std::move(text)));
      StartTextEntry(t);
      break;
    }
    case TViewDrag::Move: {
      TBasis* o = fGrabbed;
      const int nx = x - fGrabX, ny = y - fGrabY;
      int px = nx, py = ny;
      // Texts and state variables snap to column and row, graphics only to a column, and lines not
      // at all.
      if (o->Art() == TObjektArt::Text || o->Art() == TObjektArt::ZustandVar) {
        px = SnapColumn(nx);
        py = SnapRow(ny);
      } else if (o->Art() == TObjektArt::Grafik) {
        px = SnapColumn(nx);
      }
      // The snapped place must pass the test too (a graphic snapped left could land on one that ends
      // there); otherwise the object stays where it was.
      fGrabbed = nullptr;
      if (!CanPlace(*o, px, py, Screen->Objekte)) {
        DrawScreen();
        break;
      }
      o->X = px;
      o->Y = py;
      Changed();
      DrawScreen();
      break;
    }
    case TViewDrag::Variable: {
      auto v = std::make_unique<TZustandVar>();
      v->X = SnapColumn(x);
      v->Y = SnapRow(y);
      v->Hoehe = 8;
      // The default state index is held within 0..Count-1, and the width follows the state chosen.
      v->ZustandIndex = std::clamp(Display->DefaultZustand, 0, static_cast<int>(Display->ZustandsListe.Count()) - 1);
      v->Breite = static_cast<uint8_t>(ZustandVarWidth(Display->ZustandsListe, v->ZustandIndex));
      AppendObject(*Display, *Screen, ModelTranslate("ZVar"), std::move(v));
      DrawScreen();
      ObjectsChanged();
      break;
    }
    case TViewDrag::Grafik: {
      // The pending graphic is used up even when it is empty or cannot be placed; leaving the case
      // then frees it.
      std::unique_ptr<TGrafik> g = std::move(fPending);
      if (g->Bitmap.Width > 0 && g->Bitmap.Height > 0 && g->Breite > 0 && g->Hoehe > 0) {
        // A graphic snapped to its column must not land on one that ends there.
        if (!CanPlace(*g, SnapColumn(x), y, Screen->Objekte)) break;
        g->X = SnapColumn(x);
        g->Y = y;
        AppendObject(*Display, *Screen, ModelTranslate("Grafik"), std::move(g));
        DrawScreen();
        ObjectsChanged();
      }
      break;
    }
    case TViewDrag::Channel: {
      std::string name;
      TKanalTyp type = TKanalTyp::otNone;
      DraggedChannel(name, type);
      // A channel's name becomes a text as typed letters do: what the panel cannot show is left
      // out and named (before, an "ß" went on the screen as a blank cell and into the panel).
      int refused = -1;
      name = PanelText(name, refused);
      const int w = 6 * static_cast<int>(std::max<size_t>(name.size(), 1));
      if (CanPlace(TObjektArt::Text, nullptr, x, y, w, 8, Screen->Objekte)) {
        if (refused >= 0)  // told once the drag has ended: a message box within the drop would hold it
          QMetaObject::invokeMethod(
              this,
              [this, refused] {
                if (OnRefusedChar) OnRefusedChar(static_cast<uint8_t>(refused));
              },
              Qt::QueuedConnection);
        // A name with nothing the panel can show places no text; the refused character is still
        // reported.
        if (name.empty()) break;
        auto text = std::make_unique<TText>();
        text->X = SnapColumn(x);
        text->Y = SnapRow(y);
        text->Hoehe = 8;
        text->Text = name;
        // Laenge and Breite are kept as InsertChar keeps them: one per character, and 6 pixels per
        // character.
        text->Laenge = static_cast<uint8_t>(name.size());
        text->Breite = static_cast<uint8_t>(6 * name.size());
        AppendObject(*Display, *Screen, ModelTranslate("Text"), std::move(text));
        DrawScreen();
        ObjectsChanged();
        break;
      }
      // Binding: the hit object gets a link if it has none, and CopyDraggedBinding fills a
      // temporary one. If that fails, nothing else changes.
      const THit hit = ObjectAt(x, y, Screen->Objekte);
      if (!hit.Object || !CopyDraggedBinding) break;
      if (!hit.Object->Link) hit.Object->Link = std::make_unique<TVarVerbindung>(hit.Object);
      TVarVerbindung link(hit.Object);
      if (!CopyDraggedBinding(link)) break;
      // A state variable loses all its keys; a text loses only its fkEingangEmu keys, removed
      // backwards so a removal does not shift the indices still to visit.
      if (hit.Kind == hkZustandVar) {
        hit.Object->Buttons.Clear();
      } else {
        for (size_t i = hit.Object->Buttons.Count(); i-- > 0;)
          if (hit.Object->Buttons[i].Funktion.Funktion == fkEingangEmu)
            hit.Object->Buttons.Remove(&hit.Object->Buttons[i]);
      }
      hit.Object->Link->CopyLink(link);
      if (GDisplayObserver) GDisplayObserver->AddLink(hit.Object->Link.get());
      Changed();
      DrawScreen();
      break;
    }
    default:
      break;
  }
}

void TView::LineClick(int x, int y) {
  if (!Screen || !Display) return;
  // The first click stores the start; the second builds the line from both clicks, appends it and
  // releases the line tool.
  if (!fLineStarted) {
    fLineStarted = true;
    fLineX = x;
    fLineY = y;
    fRubberX = fRubberY = -1;
    return;
  }
  fLineStarted = false;
  auto line = std::make_unique<TLine>();
  LineFromClicks(*line, fLineX, fLineY, x, y);
  AppendObject(*Display, *Screen, ModelTranslate("Line"), std::move(line));
  if (ReleaseLineTool) ReleaseLineTool();
  DrawScreen();
  ObjectsChanged();
}

void TView::AbandonLine() {
  fLineStarted = false;
  fRubberX = fRubberY = -1;
}

void TView::EditObjectAt(int x, int y) {
  if (!Screen || !Display) return;
  const THit hit = ObjectAt(x, y, Screen->Objekte);
  if (!hit.Object) return;
  // Only a dialog left with OK changes the display: a cancelled one leaves the object as it was
  // (the dialogs undo what they did meanwhile), and the display's modified flag with it, so that
  // closing the project asks nothing after a look at an object.
  bool accepted = false;
  // A text emptied in its dialog is deleted whether or not it was accepted; DeleteObject marks the
  // display itself.
  switch (hit.Kind) {
    case hkZustandVar: {
      auto& variable = static_cast<TZustandVar&>(*hit.Object);
      TVarOptionen dialog(*Display, *Screen, variable, this);
      accepted = dialog.exec() == QDialog::Accepted;
      if (accepted) {
        variable.Breite = static_cast<uint8_t>(ZustandVarWidth(Display->ZustandsListe, variable.ZustandIndex));
        DrawScreen();
      }
      break;
    }
    case hkText: {
      TTextedit dialog(*Display, *Screen, static_cast<TText&>(*hit.Object), this);
      accepted = dialog.exec() == QDialog::Accepted;
      // Deleting the emptied text marks the display itself.
      if (static_cast<TText&>(*hit.Object).Laenge == 0 && static_cast<TText&>(*hit.Object).Text.empty())
        DeleteObject(hit.Object);
      DrawScreen();
      ObjectsChanged();
      break;
    }
    case hkLine: {
      TDlgNewLine dialog(static_cast<TLine&>(*hit.Object), this);
      accepted = dialog.exec() == QDialog::Accepted;
      DrawScreen();
      break;
    }
    default:
      return;
  }
  if (accepted) Changed();
  Disarm();
}

// ------------------------------------------------------------------------------------------------
// Text entry

void TView::StartTextEntry(TText* text) {
  fEntry = text;
  // The caret starts hidden and first shows at the first tick, 500 ms later.
  fCaretShown = false;
  fCaretTimer.start();
  DrawScreen();
  if (TextEntryStarted) TextEntryStarted();
}

void TView::CaretTick() {
  if (!fEntry) return;
  fCaretShown = !fCaretShown;
  DrawScreen();
}

void TView::InsertChar(uint8_t c) {
  // Control codes below 32 are ignored.
  if (!fEntry || !Screen || c < 32) return;
  fCaretTimer.stop();
  fCaretShown = false;
  if (!PanelShows(c)) {
    // The character is left out, as the panel has no glyph for it; the user is told which one, or
    // a word typed without looking ("Straße") would go to the panel as "Strae" unnoticed.
    fCaretTimer.start();
    if (OnRefusedChar) OnRefusedChar(c);
    return;
  }
  // The cell the new character takes. After the character is added, TextEntryEnds is asked with
  // that cell; when it ends the entry, the character stays.
  const int caretX = fEntry->X + 6 * fEntry->Laenge;
  fEntry->Text.push_back(static_cast<char>(c));
  fEntry->Laenge = static_cast<uint8_t>(fEntry->Text.size());
  fEntry->Breite = static_cast<uint8_t>(6 * fEntry->Laenge);
  Changed();
  if (TextEntryEnds(Screen->Objekte, caretX, fEntry->Y)) {
    EndTextEntry();
    return;
  }
  // Restarting the timer after each key restarts the blink phase.
  fCaretTimer.start();
  DrawScreen();
}

void TView::DeleteLastChar() {
  // Deleting back to an empty text keeps the entry open; the empty text goes only when the entry
  // ends.
  if (!fEntry || fEntry->Text.empty()) return;
  fCaretTimer.stop();
  fEntry->Text.pop_back();
  fEntry->Laenge = static_cast<uint8_t>(fEntry->Text.size());
  fEntry->Breite = static_cast<uint8_t>(6 * fEntry->Laenge);
  Changed();
  fCaretTimer.start();
  DrawScreen();
}

void TView::EndTextEntry() {
  if (!fEntry) return;
  fCaretTimer.stop();
  fCaretShown = false;
  // fEntry is cleared first, so DeleteObject finds no running entry.
  TText* text = fEntry;
  fEntry = nullptr;
  if (text->Laenge == 0) DeleteObject(text);
  DrawScreen();
  if (ReleaseTextTool) ReleaseTextTool();
  ObjectsChanged();
}

// ------------------------------------------------------------------------------------------------
// Emulator

void TView::ResetEmulator() {
  if (!Screen) return;
  // Only the cursor is reset; nothing is redrawn.
  ViewCursor.ResetCursor(*Screen);
}

void TView::StepEmulator(bool forward) {
  if (!Screen) return;
  DrawScreen();
  if (forward)
    ViewCursor.NextObject(*Screen);
  else
    ViewCursor.PreviousObject(*Screen);
  // Repaints with the new selection over a fresh render.
  ShowSelection();
}

void TView::ShowSelection() {
  fSelectedObject = nullptr;
  if (!Screen || !Display) return;
  // For a text or state variable the selected object's text is inverted. Its own keys go over the
  // key bar Render drew, and the default keys are drawn once more after them. The object is kept
  // for PressFunctionKey.
  Render();
  TBasis* o = ViewCursor.Selected(*Screen);
  if (o) {
    if (o->Art() == TObjektArt::Text)
      DrawTextInverse(static_cast<TText*>(o)->Text, o->X, o->Y);
    else if (o->Art() == TObjektArt::ZustandVar)
      DrawTextInverse(StateText(*static_cast<TZustandVar*>(o)), o->X, o->Y);
    DrawKeyBar(o->Buttons);
    DrawKeyBar(Screen->DefaultButtons);
    fSelectedObject = o;
  }
  update();
}

void TView::PressFunctionKey(const std::string& name) {
  if (!Screen) return;
  TFunktButton* key = FindEmulatorKey(*Screen, fSelectedObject, name);
  // Only jump keys act. The target screen is reported through OnEMUChangeScreen; the view itself
  // does not switch.
  if (!key || key->Funktion.Funktion != fkSprung) return;
  fJumpTarget = key->Funktion.ZielBildschirm;
  if (OnEMUChangeScreen) OnEMUChangeScreen(fJumpTarget);
}

// ------------------------------------------------------------------------------------------------
// Mouse

void TView::mousePressEvent(QMouseEvent* event) {
  // A press while unarmed only arms the view and is dropped, so the click that ended a dialog or a
  // drop does nothing. An armed press is stored in widget pixels; a drag starts in mouseMoveEvent.
  if (event->button() != Qt::LeftButton) return;
  if (!fArmed) {
    fArmed = true;
    return;
  }
  fPress = event->position().toPoint();
  fPressed = true;
}

void TView::mouseMoveEvent(QMouseEvent* event) {
  // The pointer moved here with no button held: the click that ended a dialog or a drop is over,
  // the next press is the user's own.
  if (event->buttons() == Qt::NoButton) fArmed = true;
  const int s = fScale;
  const QPoint pos = event->position().toPoint();
  // Panel coordinates by integer division; e.g. s = 4 and widget (103,37) give (25,9).
  const int x = pos.x() / s, y = pos.y() / s;
  if (OnChangeKoord) OnChangeKoord(x, y);
  if (!Screen) return;
  const THit hover = ObjectAt(x, y, Screen->Objekte);
  // Linked texts and state variables show their binding as a tooltip; "\r" separates its two
  // lines.
  if ((hover.Kind == hkText || hover.Kind == hkZustandVar) && hover.Object->IsLinked()) {
    const TVarVerbindung& l = *hover.Object->Link;
    const std::string hint =
        ModelTranslate("Zuordnung:") + "\r" +
        FormatText(FormatNumbers(ModelTranslate("STM.%2.2d %s.%2.2d.%2.2d-%s"), {l.STMAdresse, l.ModulAdresse, l.Kanal}),
                   {l.ModulKennung, l.KanalName});
    setToolTip(HintToolTip(hint));
  } else {
    setToolTip(QString());
  }
  const bool lineTool = LineToolDown && LineToolDown();
  // With a line started, moves only update the rubber band and return, so no drag can begin.
  if (fLineStarted && lineTool) {
    fRubberX = x;
    fRubberY = y;
    DrawScreen();
    return;
  }
  // The drag starts on the first move after the press and grabs at the pressed point, not the
  // current one. QDrag::exec blocks until the drag ends, and a drop on this view arrives through
  // dropEvent and DropAt; afterwards the frame and the grab are cleared.
  if (fPressed && !fGrabbed && !lineTool && GrabAt(fPress.x() / s, fPress.y() / s)) {
    fPressed = false;
    MoveFocusRect(x - fGrabX, y - fGrabY);
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(DesignerDragMime), QByteArray::number(static_cast<int>(TViewDrag::Move)));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
    HideFocusRect();
    fGrabbed = nullptr;
  }
}

void TView::mouseReleaseEvent(QMouseEvent* event) {
  // Each click of the line tool gives the point where the button went down, also when the mouse
  // moved a little before it came up.
  if (fPressed && event->button() == Qt::LeftButton && LineToolDown && LineToolDown())
    LineClick(fPress.x() / fScale, fPress.y() / fScale);
  // Every release ends the pending press.
  fPressed = false;
}

void TView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Clearing the press stops the moves after a double click from starting a drag.
  fPressed = false;
  EditObjectAt(p.x() / fScale, p.y() / fScale);
}

namespace {
TViewDrag DragKind(const QMimeData* mime) {
  // Drags from elsewhere are TViewDrag::None; the designer's data is cast straight to the enum.
  if (!mime || !mime->hasFormat(QString::fromLatin1(DesignerDragMime))) return TViewDrag::None;
  return static_cast<TViewDrag>(mime->data(QString::fromLatin1(DesignerDragMime)).toInt());
}
}  // namespace

void TView::dragEnterEvent(QDragEnterEvent* event) {
  // Only designer drags are accepted; the place is tested in dragMoveEvent.
  if (DragKind(event->mimeData()) != TViewDrag::None) event->acceptProposedAction();
}

void TView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint p = event->position().toPoint();
  // Ignoring marks the position as not droppable, so Qt delivers no drop there.
  if (DragOverAt(DragKind(event->mimeData()), p.x() / fScale, p.y() / fScale))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TView::dragLeaveEvent(QDragLeaveEvent*) { HideFocusRect(); }

void TView::dropEvent(QDropEvent* event) {
  const QPoint p = event->position().toPoint();
  // DropAt tests the place again and leaves things unchanged when it fails.
  DropAt(DragKind(event->mimeData()), p.x() / fScale, p.y() / fScale);
  event->acceptProposedAction();
}

}  // namespace zyn
