/*
 * Holds the objects placed on a print page: single-line texts, lines, rectangles, pictures, text
 * boxes and polygon shapes. Their coordinates are kept in inches and become device pixels only
 * when drawn or measured at a given resolution. Pens, brushes, fonts and graphics live in a shared
 * resource table. Objects point into it, save those pointers as indexes, and get them back on
 * loading through ItemAt, which counts one more user; setters release the entry they replace. Each
 * class's load and save call its base class first and then add their own short keys, and
 * TGmBaseObjectList owns the objects and forwards each object's change notice to its own handler.
 */
#include "print/GmObjects.h"

#include "model/base/Cp1252.h"
#include "print/GmFontMapper.h"
#include "print/GmPageList.h"

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygon>
#include <QTransform>

#include <cmath>

namespace zyn {

namespace {

// Short alias for GmPixels, so the many conversions below stay compact.
int Px(TGmExtended inches, TGmExtended ppi) { return GmPixels(inches, ppi); }

template <class T>
int IndexIn(const TGmResourceList<T>& list, const T* item) {
  // A null pointer is saved as -1, which ItemAt reads back as no resource.
  return item ? list.IndexOfItem(item) : -1;
}

template <class T>
T* ItemAt(TGmResourceList<T>& list, int index, const char* what) {
  // -1 means the object has no such resource. Any other index must name an existing entry, or
  // reading fails with an EReadError that names the kind of resource and the index.
  if (index == -1) return nullptr;
  T* item = list.Use(index);  // the object is one more user of the shared entry
  if (!item)
    throw EReadError(Ansi("Verweis auf eine fehlende Ressource im Seitendatenstrom (") + what + " " +
                     std::to_string(index) + ")");
  return item;
}

// Expands tabs to the next multiple of eight characters.
std::string ExpandTabs(const std::string& text) {
  // A text without tabs is returned as it is.
  if (text.find('\t') == std::string::npos) return text;
  std::string out;
  size_t col = 0;
  for (char c : text) {
    if (c == '\t') {
      // Every tab adds at least one space. In "ab\tc" the tab adds six spaces, so 'c' starts at
      // column 8, while a tab at column 8 adds eight. A CR or LF starts the column count again.
      do {
        out += ' ';
        ++col;
      } while (col % 8 != 0);
    } else {
      out += c;
      col = (c == '\r' || c == '\n') ? 0 : col + 1;
    }
  }
  return out;
}

// A picture in a bitmap pixel format: 1 two colours, 2 the sixteen standard colours, 3 an
// 8-bit palette, 4 15 bits, 5 16 bits, 6 24 bits, 7 32 bits; 0 (the device's) and any other
// number leave it as it is.
QImage WithPixelFormat(const QImage& image, int pixelFormat) {
  static const QList<QRgb> kSixteenColours = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  switch (pixelFormat) {
    case 1:
      return image.convertToFormat(QImage::Format_Mono);
    case 2:
      // The fixed sixteen-colour table makes format 2 use those colours whatever the picture
      // holds. Format 3 lets Qt choose the 8-bit palette.
      return image.convertToFormat(QImage::Format_Indexed8, kSixteenColours);
    case 3:
      return image.convertToFormat(QImage::Format_Indexed8);
    case 4:
      return image.convertToFormat(QImage::Format_RGB555);
    case 5:
      return image.convertToFormat(QImage::Format_RGB16);
    case 6:
      return image.convertToFormat(QImage::Format_RGB888);
    case 7:
      return image.convertToFormat(QImage::Format_RGB32);
    default:
      return image;
  }
}

}  // namespace

std::unique_ptr<TGmBaseObject> TGmBaseObject::Create(int type, TGmResourceTable* table) {
  // The five polygon types share one class, which keeps the type number and later hands it to
  // DrawPoly. An unknown type gives nullptr, which the caller has to check.
  switch (type) {
    case gmTextObject:
      return std::make_unique<TGmTextObject>(table);
    case gmLineObject:
      return std::make_unique<TGmLineObject>(table);
    case gmRectangleShape:
      return std::make_unique<TGmRectangleShape>(table);
    case gmGraphicObject:
      return std::make_unique<TGmGraphicObject>(table);
    case gmTextBoxObject:
      return std::make_unique<TGmTextBoxObject>(table);
    case gmPolygonObject:
    case gmPolylineObject:
    case gmBezierObject:
    case gmPolylineToObject:
    case gmBezierToObject:
      return std::make_unique<TGmPolyBaseObject>(table, type);
    default:
      return nullptr;
  }
}

void TGmBaseObject::Changed() {
  // A nonzero fSuspend silences notices, so a batch of changes can be made without one notice per
  // step.
  if (fSuspend == 0 && fOnChange) fOnChange();
}

void TGmBaseObject::DrawObject(QPainter& painter, const TGmDrawContext& ctx) {
  // Objects marked not printable are still drawn on screen, but are skipped on printers and in PDF
  // files.
  if (!fPrintable && IsPrinterCanvas(painter)) return;
  // Saving and restoring around Draw keeps each object's pen, brush, transform and clip from
  // reaching the next object. ctx.PenPos is not painter state, so it does carry over.
  painter.save();
  Draw(painter, ctx);
  painter.restore();
}

void TGmBaseObject::LoadFromValueList(const TGmValueList& list) {
  // A missing "UI" entry gives -1.
  fUserNumber = list.ReadInteger("UI", -1);
}

void TGmBaseObject::SaveToValueList(TGmValueList& list) const {
  list.WriteInteger("ID", ObjectType());
  list.WriteInteger("UI", fUserNumber);
}

void TGmBaseObject::SaveToStream(TStream& stream) const {
  TGmValueList list;
  SaveToValueList(list);
  TGmWriter w(stream);
  // The type number is written before the list so that a reader can build the right class with
  // Create. LoadFromStream then reads only the list, so the type must already have been read.
  w.WriteInteger(ObjectType());
  w.WriteValueList(list);
}

void TGmBaseObject::LoadFromStream(TStream& stream) {
  TGmValueList list;
  TGmReader(stream).ReadValueList(list);
  LoadFromValueList(list);
}

// ---- visible objects

TGmCorners TGmVisibleObject::GetBounds(TGmExtended ppi) const {
  const QRect r = BoundsRect(ppi);
  // BoundsRect's right and bottom are inclusive, so left + width and top + height give the edges
  // just beyond them.
  return CornersFromRect({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

void TGmVisibleObject::Move(int how) {
  // Without a page list the call does nothing.
  if (fPageList) fPageList->MoveObject(this, how);
}

void TGmOutlineShape::SetPen(TGmPen* pen) {
  // The old pen is released only when a different one replaces it, so setting the same pen again
  // leaves its entry untouched.
  if (fPen && fPen != pen && fTable) fTable->Pens().Release(*fPen);
  fPen = pen;
  Changed();
}

void TGmOutlineShape::ApplyTools(QPainter& painter, const TGmDrawContext& ctx) const {
  if (fPen)
    ApplyPen(*fPen, painter, ctx.PpiX);
  else
    painter.setPen(Qt::NoPen);
}

void TGmOutlineShape::LoadFromValueList(const TGmValueList& list) {
  TGmVisibleObject::LoadFromValueList(list);
  // Without a table no pen can be resolved, and the "P" key is not even read.
  fPen = fTable ? ItemAt(fTable->Pens(), list.ReadInteger("P", -1), "Stift") : nullptr;
}

void TGmOutlineShape::SaveToValueList(TGmValueList& list) const {
  TGmVisibleObject::SaveToValueList(list);
  list.WriteInteger("P", fTable ? IndexIn(fTable->Pens(), fPen) : -1);
}

void TGmSolidShape::SetBrush(TGmBrush* brush) {
  if (fBrush && fBrush != brush && fTable) fTable->Brushes().Release(*fBrush);
  fBrush = brush;
  Changed();
}

void TGmSolidShape::ApplyTools(QPainter& painter, const TGmDrawContext& ctx) const {
  TGmOutlineShape::ApplyTools(painter, ctx);
  if (fBrush)
    ApplyBrush(*fBrush, painter);
  else
    painter.setBrush(Qt::NoBrush);
}

void TGmSolidShape::LoadFromValueList(const TGmValueList& list) {
  TGmOutlineShape::LoadFromValueList(list);
  fBrush = fTable ? ItemAt(fTable->Brushes(), list.ReadInteger("B", -1), "Pinsel") : nullptr;
}

void TGmSolidShape::SaveToValueList(TGmValueList& list) const {
  TGmOutlineShape::SaveToValueList(list);
  list.WriteInteger("B", fTable ? IndexIn(fTable->Brushes(), fBrush) : -1);
}

void TGmBaseSolidShape::SetRect(TGmMeasurement unit, const TGmRect& r) {
  // Stored in inches whatever unit the caller used, so the drawing code only ever converts from
  // inches.
  fRect = ConvertGmRect(r, unit, gmInches);
  Changed();
}

QRect TGmBaseSolidShape::RectAt(TGmExtended ppiX, TGmExtended ppiY) const {
  const int l = Px(fRect.Left, ppiX), t = Px(fRect.Top, ppiY);
  // A QRect built from two corners includes both, so one pixel is taken off the right and bottom.
  // Left 1 and Right 2 inches at 300 ppi give pixels 300 to 599, a width of 300.
  return QRect(QPoint(l, t), QPoint(Px(fRect.Right, ppiX) - 1, Px(fRect.Bottom, ppiY) - 1));
}

void TGmBaseSolidShape::Offset(TGmMeasurement unit, TGmExtended dx, TGmExtended dy) {
  fRect = OffsetGmRect(fRect, ConvertValue(unit, gmInches, dx), ConvertValue(unit, gmInches, dy));
  Changed();
}

void TGmSimpleSolidShape::LoadFromValueList(const TGmValueList& list) {
  TGmBaseSolidShape::LoadFromValueList(list);
  fRect = list.ReadRect("XY", {});
}

void TGmSimpleSolidShape::SaveToValueList(TGmValueList& list) const {
  TGmBaseSolidShape::SaveToValueList(list);
  list.WriteRect("XY", fRect);
}

// ---- text

void TGmBaseTextObject::SetText(const std::string& text) {
  // An unchanged text sends no change notice.
  if (text == fText) return;
  fText = text;
  Changed();
}

void TGmBaseTextObject::SetClipRect(TGmMeasurement unit, const TGmRect& r) {
  // The no-rect marker is kept as it is rather than converted, so it still reads as no clip
  // whatever the unit.
  const TGmRect inches = IsGmNoRect(r) ? GmNoRect : ConvertGmRect(r, unit, gmInches);
  if (inches == fClip) return;
  fClip = inches;
  Changed();
}

void TGmBaseTextObject::SetFont(TGmFont* font) {
  if (fFont && fFont != font && fTable) fTable->Fonts().Release(*fFont);
  fFont = font;
  Changed();
}

void TGmBaseTextObject::LoadFromValueList(const TGmValueList& list) {
  TGmBaseSolidShape::LoadFromValueList(list);
  fText = list.ReadString("T", "");
  fClip = list.ReadRect("CR", GmNoRect);
  // A single-line text is saved by its top-left point only; Right and Bottom keep whatever they
  // held before.
  const TGmPoint p = list.ReadPoint("XY", {});
  fRect.Left = p.X;
  fRect.Top = p.Y;
  fFont = fTable ? ItemAt(fTable->Fonts(), list.ReadInteger("F", -1), "Schrift") : nullptr;
}

void TGmBaseTextObject::SaveToValueList(TGmValueList& list) const {
  TGmBaseSolidShape::SaveToValueList(list);
  list.WriteString("T", fText);
  list.WriteRect("CR", fClip);
  list.WritePoint("XY", {fRect.Left, fRect.Top});
  list.WriteInteger("F", fTable ? IndexIn(fTable->Fonts(), fFont) : -1);
}

void TGmTextObject::Offset(TGmMeasurement unit, TGmExtended dx, TGmExtended dy) {
  // Only the anchor moves, because a single-line text is drawn and measured from Left and Top
  // alone.
  const TGmExtended x = ConvertValue(unit, gmInches, dx), y = ConvertValue(unit, gmInches, dy);
  fRect.Left += x;
  fRect.Top += y;
  Changed();
}

void TGmTextObject::Draw(QPainter& painter, const TGmDrawContext& ctx) {
  ApplyTools(painter, ctx);
  if (!fFont) return;
  TGmFontMapper& mapper = TGmFontMapper::Instance();
  // Page tokens are filled on each draw from the context's page number and count, using the
  // library's default date and time formats.
  const std::string text = ReplacePageTokens(fText, ctx.PageNumber, ctx.PageCount);
  const int x = Px(fRect.Left, ctx.PpiX), y = Px(fRect.Top, ctx.PpiY);
  QRect clip;
  const bool clipped = !IsGmNoRect(fClip);
  if (clipped)
    clip = QRect(QPoint(Px(fClip.Left, ctx.PpiX), Px(fClip.Top, ctx.PpiY)),
                 QPoint(Px(fClip.Right, ctx.PpiX) - 1, Px(fClip.Bottom, ctx.PpiY) - 1));
  // A filled brush gives the text an opaque background, as on any canvas.
  if (Brush() && Brush()->Style != bsClear && Brush()->Color != GmNoColour && !text.empty()) {
    // The extent is measured in inches and converted with each axis's own resolution.
    const TGmPoint ext = mapper.TextExtentInches(*fFont, text);
    QRect bg(x, y, Px(ext.X, ctx.PpiX), Px(ext.Y, ctx.PpiY));
    if (clipped) bg = bg.intersected(clip);
    // Only upright text gets the background; turned text is drawn without one.
    if (fFont->Angle == 0) painter.fillRect(bg, GmToQColor(Brush()->Color));
  }
  if (fFont->Angle != 0) {
    // The painter is moved to the anchor and turned there, so the text is then written at 0,0 and
    // the clip lives in the painter instead of being passed on.
    painter.translate(x, y);
    // Qt's rotate turns clockwise on a device whose y axis points down, so the minus sign makes a
    // positive angle turn the text counterclockwise.
    painter.rotate(-static_cast<double>(fFont->Angle));
    if (clipped) {
      // The clip rectangle stays upright on the page.
      painter.setClipRect(painter.transform().inverted().mapRect(clip), Qt::ReplaceClip);
    }
    mapper.TextOutMapped(painter, *fFont, ctx.PpiX, 0, 0, ctx.ForScreen, text, nullptr);
  } else {
    mapper.TextOutMapped(painter, *fFont, ctx.PpiX, x, y, ctx.ForScreen, text, clipped ? &clip : nullptr);
  }
}

QRect TGmTextObject::BoundsRect(TGmExtended ppi) const {
  // The outline of the glyphs written at the origin (the top of the character cell), turned by the
  // font's angle: the blank part of the cell above and below the letters is not the object's.
  const QPoint origin(Px(fRect.Left, ppi), Px(fRect.Top, ppi));
  // Without a font or text, the bounds are an empty rectangle at the anchor.
  if (!fFont || fText.empty()) return QRect(origin, QSize(0, 0));
  const QFont font = TGmFontMapper::Instance().MakeFont(*fFont, ppi);
  QPainterPath path;
  // The baseline sits at the font's ascent, so the top of the path lines up with the anchor.
  path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, GmToQString(fText));
  QTransform t;
  t.translate(origin.x(), origin.y());
  if (fFont->Angle != 0) t.rotate(-static_cast<double>(fFont->Angle));
  return t.map(path).boundingRect().toAlignedRect();
}

// ---- lines and rectangles

void TGmLineObject::Draw(QPainter& painter, const TGmDrawContext& ctx) {
  ApplyTools(painter, ctx);
  const QPoint end(Px(fRect.Right, ctx.PpiX), Px(fRect.Bottom, ctx.PpiY));
  painter.drawLine(QPoint(Px(fRect.Left, ctx.PpiX), Px(fRect.Top, ctx.PpiY)), end);
  // The end point becomes the context's pen position, so a following PolylineTo or BezierTo object
  // starts from there.
  ctx.PenPos = end;
}

QRect TGmLineObject::BoundsRect(TGmExtended ppi) const {
  const QRect r =
      QRect(QPoint(Px(fRect.Left, ppi), Px(fRect.Top, ppi)), QPoint(Px(fRect.Right, ppi), Px(fRect.Bottom, ppi)))
          .normalized();
  // A three-pixel margin on every side gives horizontal and vertical lines an area of their own,
  // since they would otherwise be zero pixels high or wide.
  return r.adjusted(-3, -3, 3, 3);
}

void TGmRectangleShape::Draw(QPainter& painter, const TGmDrawContext& ctx) {
  ApplyTools(painter, ctx);
  const QRect r = RectAt(ctx.PpiX, ctx.PpiY);
  DrawRectangle(painter, r);
}

// ---- pictures

void TGmGraphicObject::SetPicture(const TGmPicture& picture) {
  // Without a resource table the picture is ignored, and no change notice is sent.
  if (!fTable) return;
  std::unique_ptr<TGmGraphic> g;
  switch (picture.Kind) {
    case TGmPicture::Bitmap:
      g = TGmGraphic::FromBitmap(picture.Image);
      break;
    case TGmPicture::Icon:
      // Icons are flattened onto white, and Other images are re-encoded as JPEG.
      g = TGmGraphic::FromBitmap(IconToBitmap(picture.Image));
      break;
    case TGmPicture::Jpeg:
      g = TGmGraphic::FromJpeg(picture.JpegBytes);
      break;
    case TGmPicture::Metafile:
      if (picture.Picture) g = TGmGraphic::FromMetafile(*picture.Picture);
      break;
    case TGmPicture::Other:
      g = TGmGraphic::FromJpeg(BitmapToJpeg(picture.Image));
      break;
  }
  // The old graphic is released even when the new one could not be built, which leaves the object
  // without a picture.
  if (fGraphic) fTable->Graphics().Release(*fGraphic);
  fGraphic = g ? fTable->Graphics().AddGraphic(*g) : nullptr;
  // Only bitmaps carry a pixel format; for any other kind the object keeps the one it had.
  if (fGraphic && fGraphic->Kind() == TGmGraphicKind::Bitmap) fPixelFormat = fGraphic->PixelFormat();
  Changed();
}

void TGmGraphicObject::Draw(QPainter& painter, const TGmDrawContext& ctx) {
  if (!fGraphic) return;
  const QRect r = RectAt(ctx.PpiX, ctx.PpiY);
  if (fGraphic->Kind() == TGmGraphicKind::Metafile) {
    const QPicture& pic = fGraphic->Metafile();
    // A metafile without a size is skipped, since its size is the divisor of the scale below.
    if (fGraphic->Width() <= 0 || fGraphic->Height() <= 0) return;
    // The translation and scale are undone by the restore in DrawObject.
    painter.translate(r.topLeft());
    painter.scale(static_cast<double>(r.width()) / fGraphic->Width(),
                  static_cast<double>(r.height()) / fGraphic->Height());
    painter.drawPicture(0, 0, pic);
    return;
  }
  // A bitmap or JPEG picture goes to paper in the object's pixel format (for a JPEG picture the
  // 8-bit one unless the object was given another), to screens as it is.
  QImage img = fGraphic->ToImage();
  if (IsPrinterCanvas(painter) && !img.isNull()) img = WithPixelFormat(img, fPixelFormat);
  StretchBitmap(painter, r, img, fCopyMode);
}

void TGmGraphicObject::LoadFromValueList(const TGmValueList& list) {
  TGmSimpleSolidShape::LoadFromValueList(list);
  fCopyMode = static_cast<std::uint32_t>(list.ReadInteger("CM", static_cast<int>(GmSRCCOPY)));
  // The defaults are copy mode SRCCOPY and pixel format 3, the 8-bit palette.
  fPixelFormat = list.ReadInteger("PF", 3);
  fGraphic = fTable ? ItemAt(fTable->Graphics(), list.ReadInteger("G", -1), "Bild") : nullptr;
}

void TGmGraphicObject::SaveToValueList(TGmValueList& list) const {
  TGmSimpleSolidShape::SaveToValueList(list);
  list.WriteInteger("CM", static_cast<int>(fCopyMode));
  list.WriteInteger("PF", fPixelFormat);
  list.WriteInteger("G", fTable ? IndexIn(fTable->Graphics(), fGraphic) : -1);
}

// ---- text boxes

void TGmTextBoxObject::SetAlignment(int a) {
  if (a == fAlignment) return;
  fAlignment = a;
  Changed();
}

void TGmTextBoxObject::SetVertAlignment(int a) {
  if (a == fVertAlignment) return;
  fVertAlignment = a;
  Changed();
}

void TGmTextBoxObject::SetInnerMargin(TGmExtended inches) {
  if (inches == fInnerMargin) return;
  fInnerMargin = inches;
  Changed();
}

void TGmTextBoxObject::SetWordWrap(bool w) {
  if (w == fWordWrap) return;
  fWordWrap = w;
  Changed();
}

QRect TGmTextBoxObject::TextRectAt(TGmExtended ppiX, TGmExtended ppiY) const {
  QRect box = RectAt(ppiX, ppiY);
  const int h = Px(fTextHeight, ppiY);
  // Vertical alignment 1 centres the text height in the box, 2 puts it at the bottom, and any
  // other value leaves it at the top. A box 300 pixels high holding text 100 high, with alignment
  // 1, has its top moved down by 100. Only the top moves; the bottom stays where it was.
  if (fVertAlignment == 1)
    box.setTop(box.top() + (box.height() - h) / 2);
  else if (fVertAlignment == 2)
    box.setTop(box.top() + box.height() - h);
  // The inner margin then shrinks all four sides, each axis at its own resolution.
  const int mx = Px(fInnerMargin, ppiX), my = Px(fInnerMargin, ppiY);
  box.adjust(mx, my, -mx, -my);
  return box;
}

void TGmTextBoxObject::Draw(QPainter& painter, const TGmDrawContext& ctx) {
  ApplyTools(painter, ctx);
  if (!fFont) return;
  // Tabs are expanded after the tokens are filled, so the digits of a page number count toward the
  // tab columns.
  const std::string text = ExpandTabs(ReplacePageTokens(fText, ctx.PageNumber, ctx.PageCount));
  TGmFontMapper::Instance().DrawWrappedText(painter, *fFont, ctx.PpiX, TextRectAt(ctx.PpiX, ctx.PpiY), ctx.ForScreen,
                                            fAlignment, text, fWordWrap);
}

QRect TGmTextBoxObject::BoundsRect(TGmExtended ppi) const {
  // The outline of the letters as the preview draws them (a click on the blank part of the box
  // finds what lies under it); the page tokens count as written, the page being unknown here, as
  // for a single-line text.
  const QRect box = TextRectAt(ppi, ppi);
  if (!fFont) return QRect(box.topLeft(), QSize(0, 0));
  const QRectF letters =
      TGmFontMapper::Instance().WrappedTextBounds(*fFont, ppi, box, true, fAlignment, ExpandTabs(fText), fWordWrap);
  // If no letters come out, the bounds are an empty rectangle at the box's top-left.
  if (letters.isEmpty()) return QRect(box.topLeft(), QSize(0, 0));
  return letters.toAlignedRect();
}

void TGmTextBoxObject::LoadFromValueList(const TGmValueList& list) {
  TGmBaseTextObject::LoadFromValueList(list);
  const TGmPoint p = list.ReadPoint("XY2", {});
  fRect.Right = p.X;
  fRect.Bottom = p.Y;
  fInnerMargin = list.ReadFloat("TP", 0);
  fTextHeight = list.ReadFloat("TH", 0);
  fAlignment = list.ReadInteger("TA", 0);
  fVertAlignment = list.ReadInteger("VA", 0);
  fClipText = list.ReadBool("CT", true);
  fWordWrap = list.ReadBool("WB", true);
}

void TGmTextBoxObject::SaveToValueList(TGmValueList& list) const {
  TGmBaseTextObject::SaveToValueList(list);
  list.WritePoint("XY2", {fRect.Right, fRect.Bottom});
  list.WriteFloat("TP", fInnerMargin);
  list.WriteFloat("TH", fTextHeight);
  // Values equal to the load defaults are left out: alignment 0, and clipping and word wrap both
  // on. Loading restores those defaults for missing keys, so a round trip keeps them.
  if (fAlignment != 0) list.WriteInteger("TA", fAlignment);
  if (fVertAlignment != 0) list.WriteInteger("VA", fVertAlignment);
  if (!fClipText) list.WriteBool("CT", false);
  if (!fWordWrap) list.WriteBool("WB", false);
}

// ---- polygons

void TGmPolyBaseObject::SetPoints(TGmMeasurement unit, const TGmPolyPoints& points) {
  fPoints = points;
  // The caller's points are copied first and then converted in place, so the argument itself is
  // untouched.
  ConvertGmPolyPoints(fPoints, unit, gmInches);
  Changed();
}

void TGmPolyBaseObject::Draw(QPainter& painter, const TGmDrawContext& ctx) {
  ApplyTools(painter, ctx);
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(fPoints.size()));
  for (const TGmPoint& p : fPoints) poly << QPoint(Px(p.X, ctx.PpiX), Px(p.Y, ctx.PpiY));
  // DrawPoly reads ctx.PenPos and, for the "to" types, moves it.
  DrawPoly(fType, painter, poly, ctx.PenPos);
}

QRect TGmPolyBaseObject::BoundsRect(TGmExtended ppi) const {
  QPolygon poly;
  for (const TGmPoint& p : fPoints) poly << QPoint(Px(p.X, ppi), Px(p.Y, ppi));
  // With no points, the bounding rectangle is a null QRect.
  return poly.boundingRect();
}

void TGmPolyBaseObject::Offset(TGmMeasurement unit, TGmExtended dx, TGmExtended dy) {
  const TGmExtended x = ConvertValue(unit, gmInches, dx), y = ConvertValue(unit, gmInches, dy);
  for (TGmPoint& p : fPoints) p = OffsetGmPoint(p, x, y);
  Changed();
}

void TGmPolyBaseObject::LoadFromValueList(const TGmValueList& list) {
  TGmSolidShape::LoadFromValueList(list);
  const int n = list.ReadInteger("SZ", 0);
  // Every point has a line of its own, so a count beyond the list's lines is damage.
  if (n < 0 || n > list.Count())
    throw EReadError(Ansi("Ungültige Punktanzahl im Seitendatenstrom: ") + std::to_string(n));
  // The points are sized first and then filled from the keys XY0, XY1 and so on, the same names
  // SaveToValueList writes.
  fPoints.assign(static_cast<size_t>(n), TGmPoint{});
  for (int i = 0; i < n; ++i) fPoints[static_cast<size_t>(i)] = list.ReadPoint("XY" + std::to_string(i), {});
}

void TGmPolyBaseObject::SaveToValueList(TGmValueList& list) const {
  TGmSolidShape::SaveToValueList(list);
  list.WriteInteger("SZ", static_cast<int>(fPoints.size()));
  for (size_t i = 0; i < fPoints.size(); ++i) list.WritePoint("XY" + std::to_string(i), fPoints[i]);
}

// ---- the list

int TGmBaseObjectList::IndexOf(const TGmBaseObject* o) const {
  // A linear search by pointer, giving -1 when the object is not in the list.
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].get() == o) return static_cast<int>(i);
  return -1;
}

void TGmBaseObjectList::Hook(TGmBaseObject* o) {
  // The lambda looks fOnChange up at call time, so a handler set on the list after the object was
  // added is still reached.
  o->SetOnChange([this] {
    if (fOnChange) fOnChange();
  });
}

TGmBaseObject* TGmBaseObjectList::Add(std::unique_ptr<TGmBaseObject> o) { return Insert(Count(), std::move(o)); }

TGmBaseObject* TGmBaseObjectList::Insert(int index, std::unique_ptr<TGmBaseObject> o) {
  // Positions out of range are clamped: -5 becomes 0, and 9 in a list of three becomes 3, which
  // appends.
  index = std::clamp(index, 0, Count());
  // The raw pointer is taken before the move. The list owns the object, and the pointer stays
  // valid while the object remains in the list.
  TGmBaseObject* raw = o.get();
  Hook(raw);
  fItems.insert(fItems.begin() + index, std::move(o));
  return raw;
}

std::unique_ptr<TGmBaseObject> TGmBaseObjectList::Extract(int index) {
  // The index is not checked, so it must lie between 0 and Count() - 1. Ownership of the object
  // passes to the caller.
  std::unique_ptr<TGmBaseObject> o = std::move(fItems[static_cast<size_t>(index)]);
  fItems.erase(fItems.begin() + index);
  return o;
}

}  // namespace zyn
