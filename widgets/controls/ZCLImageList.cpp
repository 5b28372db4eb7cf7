/*
 * The image list item keeps its pictures side by side in one RGB32 strip of fixed cell width and
 * height, with a parallel mask strip in which white marks transparent pixels and black marks shown
 * ones; fPositions maps each image index to its left edge in the strip. AddBitmap grows both
 * strips, copies pictures in and derives each mask from the picture's bottom-left colour. ReadBody
 * rebuilds the strips through AddBitmap and then overwrites the mask with the stored one, in the
 * order WriteBody writes them. TZCLImageList forwards queries to the item of a list index and
 * answers neutral values when that item is missing. TZCLContainer owns one list of each kind and a
 * process-wide instance whose bitmap and image lists can be referenced by name.
 */
#include "widgets/controls/ZCLImageList.h"

#include "platform/QtText.h"

#include "widgets/controls/ZCLGraph.h"

#include <QBuffer>
#include <QPainter>

namespace zyn {

TZCLImageListItem::TZCLImageListItem(TZCLCustomContainer* container) : TZCLListItem(container) {}

// Index 0 selects the width and any other index the height. A non-positive value throws before
// anything changes, and a real change drops all images, since the strips' cells no longer fit
// them.
void TZCLImageListItem::SetSize(int index, int value) {
  if (value <= 0) throw EInvalidGraphicOperation(FromQString(QStringLiteral("Ungültige Grafikgröße")));
  int& field = index == 0 ? fWidth : fHeight;
  if (field == value) return;
  field = value;
  ClearData();
  Changed();
}

void TZCLImageListItem::SetMasked(bool value) {
  if (value == fMasked) return;
  fMasked = value;
  Changed();
}

void TZCLImageListItem::ClearData() {
  fStrip = QImage();
  fMaskStrip = QImage();
  fUsed = 0;
  fPositions.clear();
}

int TZCLImageListItem::AddBitmap(const QImage& bitmap) {
  // The bitmap must be exactly one cell high and a whole number of cells wide: with a width of 16,
  // a 48-pixel-wide bitmap adds three images.
  if (bitmap.height() != fHeight || bitmap.width() % fWidth != 0 || bitmap.width() == 0)
    throw EInvalidGraphicOperation(FromQString(QStringLiteral("Ungültige Grafikgröße")));
  const int count = bitmap.width() / fWidth;
  const int first = ImageCount();
  // The strip width in pixels up to the end of the new images.
  const int needed = (first + count) * fWidth;
  if (needed > fStrip.width()) {
    // Capacity grows in steps of fAllocBy cells until it covers needed. For example, with a width
    // of 16, four cells and three images, adding three more needs 96 pixels, and a step of 4 grows
    // the strip to 8 cells, 128 pixels.
    int capacity = fStrip.isNull() ? 0 : fStrip.width() / fWidth;
    while (capacity * fWidth < needed) capacity += fAllocBy;
    // This throws before either strip is touched, so the list keeps its old images.
    if (capacity * fWidth > 32768) throw EInvalidGraphicOperation("Zu viele Bilder");
    auto grow = [&](QImage& strip) {
      QImage grown(capacity * fWidth, fHeight, QImage::Format_RGB32);
      // Cells beyond the copied content stay white, which the mask strip reads as transparent.
      grown.fill(Qt::white);
      if (!strip.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, strip);
      }
      strip = grown;
    };
    grow(fStrip);
    grow(fMaskStrip);
  }
  {
    QPainter p(&fStrip);
    p.drawImage(first * fWidth, 0, bitmap);
  }
  // Each added image shows where it differs from its transparent colour, its bottom-left pixel.
  for (int i = 0; i < count; ++i) {
    const int left = (first + i) * fWidth;
    // The alpha byte is masked off, so only RGB is compared against the key.
    const QRgb key = fStrip.pixel(left, fHeight - 1) & 0xFFFFFF;
    for (int y = 0; y < fHeight; ++y)
      for (int x = left; x < left + fWidth; ++x)
        fMaskStrip.setPixel(x, y, (fStrip.pixel(x, y) & 0xFFFFFF) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
  // Positions are appended, so image indices follow the order of adding; the first new index is
  // returned.
  for (int i = 0; i < count; ++i) fPositions.push_back((first + i) * fWidth);
  fUsed = needed;
  Changed();
  return first;
}

TRect TZCLImageListItem::ImageRect(int index) const {
  // An index out of range gives an empty rectangle, just as Image and Mask give a null image and
  // TransparentColor gives white.
  if (index < 0 || index >= ImageCount()) return TRect{};
  return Bounds(fPositions[index], 0, fWidth, fHeight);
}

QImage TZCLImageListItem::Image(int index) const {
  if (index < 0 || index >= ImageCount()) return QImage();
  return fStrip.copy(fPositions[index], 0, fWidth, fHeight);
}

TColor TZCLImageListItem::TransparentColor(int index) const {
  if (index < 0 || index >= ImageCount()) return 0xFFFFFF;
  return FromQColor(fStrip.pixelColor(fPositions[index], fHeight - 1));
}

void TZCLImageListItem::Draw(TCanvas& canvas, int x, int y, int index) const {
  QImage image = Image(index);
  if (image.isNull()) return;
  // An unmasked item, or ImageType 1, draws without compositing; ImageType 1 draws the mask
  // picture instead of the image.
  if (!fMasked || ImageType == 1) {
    canvas.Draw(x, y, ImageType == 1 ? Mask(index) : image);
    return;
  }
  const QImage mask = Mask(index);
  // Pixels that are not black in the mask, the transparent ones, become fully see-through (value
  // 0).
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < image.width(); ++i)
      if ((mask.pixel(i, j) & 0xFFFFFF) != 0) image.setPixel(i, j, 0);
  const bool background = BkColor != clNone;
  // DrawingStyle 3, or 2 without a background colour, draws the see-through image as it is.
  if ((DrawingStyle == 2 && !background) || DrawingStyle == 3) {
    canvas.Draw(x, y, image);
    return;
  }
  QImage composed(fWidth, fHeight, QImage::Format_RGB32);
  // Otherwise the image is laid onto the background colour, or white when BkColor is clNone.
  composed.fill(ToQColor(ColorToRGB(background ? BkColor : clWhite)));
  {
    QPainter p(&composed);
    p.drawImage(0, 0, image);
  }
  if ((DrawingStyle == 0 || DrawingStyle == 1) && BlendColor != clNone) {
    const QRgb blend = ToQColor(ColorToRGB(BlendColor)).rgb();
    for (int j = 0; j < fHeight; ++j)
      for (int i = 0; i < fWidth; ++i) {
        // Style 1 blends a checkerboard, where column and row parity differ, such as (1,0) and
        // (0,1). Style 0 blends every pixel with an even column or row, leaving only the odd-odd
        // quarter untouched.
        const bool dither = DrawingStyle == 1 ? ((i % 2) != (j % 2)) : (i % 2 == 0 || j % 2 == 0);
        if (dither) composed.setPixel(i, j, blend);
      }
  }
  canvas.Draw(x, y, composed);
}

void TZCLImageListItem::Assign(const TZCLListItem& other) {
  TZCLListItem::Assign(other);
  // The size comes with the images: a list copy assigns each source item to a new item of the
  // default size, so refusing another size would refuse the copy of every list of other sizes.
  if (auto* o = dynamic_cast<const TZCLImageListItem*>(&other)) {
    // When other is not an image list item, only the base part is assigned.
    fWidth = o->fWidth;
    fHeight = o->fHeight;
    fAllocBy = o->fAllocBy;
    fMasked = o->fMasked;
    fStrip = o->fStrip;
    fMaskStrip = o->fMaskStrip;
    PixelFormat = o->PixelFormat;
    fUsed = o->fUsed;
    fPositions = o->fPositions;
  }
}

// The header is height, width and allocation step as little-endian 32-bit values, then the masked
// byte and the count. The data blocks follow only for a positive count.
void TZCLImageListItem::WriteBody(TZCLByteWriter& w) const {
  w.Le32(static_cast<std::uint32_t>(fHeight));
  w.Le32(static_cast<std::uint32_t>(fWidth));
  w.Le32(static_cast<std::uint32_t>(fAllocBy));
  w.U8(fMasked ? 1 : 0);
  w.Le32(static_cast<std::uint32_t>(ImageCount()));
  if (ImageCount() <= 0) return;
  // The images are repacked into exactly count cells, so spare strip capacity is not stored.
  QImage images(ImageCount() * fWidth, fHeight, QImage::Format_RGB32);
  {
    QPainter p(&images);
    for (int i = 0; i < ImageCount(); ++i) p.drawImage(i * fWidth, 0, Image(i));
  }
  WriteDataBlock(w, BitmapBlock(images, PixelFormat));
  if (fMasked) WriteDataBlock(w, BitmapBlock(MaskStrip(), spfMono));
}

QImage TZCLImageListItem::Mask(int index) const {
  if (index < 0 || index >= ImageCount()) return QImage();
  return fMaskStrip.copy(fPositions[index], 0, fWidth, fHeight);
}

QImage TZCLImageListItem::MaskStrip() const {
  QImage mask(ImageCount() * fWidth, fHeight, QImage::Format_RGB32);
  mask.fill(Qt::white);
  QPainter p(&mask);
  for (int i = 0; i < ImageCount(); ++i) p.drawImage(i * fWidth, 0, Mask(i));
  return mask;
}

void TZCLImageListItem::ReadBody(TZCLByteReader& r, std::uint8_t flags) {
  // Clearing first means that a throw below leaves the item without images.
  ClearData();
  PixelFormat = PixelFormatOfFlags(flags);
  const int h = static_cast<int>(r.Le32()), wdt = static_cast<int>(r.Le32());
  // An allocation step below 1 is raised to 1, so growing in AddBitmap always advances.
  fAllocBy = std::max(1, static_cast<int>(r.Le32()));
  fMasked = r.U8() != 0;
  const int count = static_cast<int>(r.Le32());
  if (h <= 0 || wdt <= 0) throw EInvalidGraphicOperation(FromQString(QStringLiteral("Ungültige Grafikgröße")));
  fHeight = h;
  fWidth = wdt;
  // A non-positive count reads no data block, matching WriteBody, which writes none.
  if (count <= 0) return;
  QImage images;
  if (!images.loadFromData(ReadDataBlock(r), "BMP")) throw EListData(FromQString(QStringLiteral("Bitmap ist ungültig")));
  QImage mask;
  if (fMasked && !mask.loadFromData(ReadDataBlock(r), "BMP"))
    throw EListData(FromQString(QStringLiteral("Bitmap ist ungültig")));
  // The strip holds the images side by side: a count it has no room for (whose width may not even
  // fit a number) marks damaged data, not an image list.
  if (static_cast<std::int64_t>(count) * fWidth > images.width())
    throw EListData(FromQString(QStringLiteral("Bitmap ist ungültig")));
  // The strip is empty here, so the images land from index 0 with masks taken from their
  // bottom-left colours.
  AddBitmap(images.convertToFormat(QImage::Format_RGB32).copy(0, 0, count * fWidth, fHeight));
  if (mask.isNull()) return;
  // The stored mask replaces the one taken from the transparent colours.
  QPainter p(&fMaskStrip);
  // Source mode makes the stored mask replace the derived pixels outright instead of being painted
  // over them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, mask.convertToFormat(QImage::Format_RGB32).copy(0, 0, count * fWidth, fHeight));
}

TZCLImageList::TZCLImageList(QObject* owner)
    : TZCLCustomImageList(owner, lkImageList, [](TZCLCustomContainer* c) {
        auto item = std::make_unique<TZCLImageListItem>(c);
        // Each new item takes the list's default pixel format when its container is a custom image
        // list.
        if (auto* list = dynamic_cast<TZCLCustomImageList*>(c)) item->PixelFormat = list->DefaultPixelFormat();
        return item;
      }) {}

int TZCLImageList::GetImageCount(int list) const {
  const TZCLImageListItem* item = Item(list);
  // A missing list answers -1, so it stays apart from an existing list with no images.
  return item ? item->ImageCount() : -1;
}

bool TZCLImageList::IsValidImage(int list, int image) const {
  const TZCLImageListItem* item = Item(list);
  return item && image >= 0 && image < item->ImageCount();
}

int TZCLImageList::GetDimension(int list, int which) const {
  const TZCLImageListItem* item = Item(list);
  if (!item) return 0;
  // which 0 gives the width, 1 the height, and anything else 0.
  return which == 0 ? item->Width() : which == 1 ? item->Height() : 0;
}

TRect TZCLImageList::GetImageRect(int list, int image) const {
  const TZCLImageListItem* item = Item(list);
  return item ? item->ImageRect(image) : TRect{};
}

QImage TZCLImageList::GetBitmap(int list, int image) const {
  const TZCLImageListItem* item = Item(list);
  return item ? item->Image(image) : QImage();
}

bool TZCLImageList::IsMasked(int list) const {
  const TZCLImageListItem* item = Item(list);
  return item && item->Masked();
}

TColor TZCLImageList::GetPixelAt(const TPoint& p, int list, int image) const {
  const TZCLImageListItem* item = Item(list);
  if (!item || image < 0 || image >= item->ImageCount()) return 0xFFFFFF;
  // The point counts from the image's left edge in the strip.
  const int x = item->ImageRect(image).Left + p.X;
  // A point outside the strip answers white, like a missing image.
  if (!item->Strip().valid(x, p.Y)) return 0xFFFFFF;
  return FromQColor(item->Strip().pixelColor(x, p.Y));
}

void TZCLImageList::Draw(TCanvas& canvas, int x, int y, int list, int image) const {
  if (const TZCLImageListItem* item = Item(list)) item->Draw(canvas, x, y, image);
}

TRect TZCLImageList::DrawInRect(TCanvas& canvas, const TRect& r, int list, int image, unsigned flags) const {
  const TZCLImageListItem* item = Item(list);
  // When nothing can be drawn, the rectangle comes back unchanged.
  if (!item || !IsValidImage(list, image)) return r;
  const QImage bitmap = item->Image(image);
  // A masked item draws through its mask; an unmasked one passes its transparent colour with the
  // caller's flags.
  if (item->Masked())
    return DrawBitmapRect(canvas, r, bitmap, flags | bdfMasked, item->TransparentColor(image), item->Mask(image));
  return DrawBitmapRect(canvas, r, bitmap, flags, item->TransparentColor(image));
}

TRect TZCLImageList::DrawExt(TCanvas& canvas, const TRect& r, int list, int image, std::uint32_t clipOffset,
                             unsigned flags, TColor color) const {
  const TZCLImageListItem* item = Item(list);
  if (!item || !IsValidImage(list, image)) return r;
  const QImage bitmap = item->Image(image);
  if (item->Masked())
    return DrawBitmapClipped(canvas, r, bitmap, flags | bdfMasked, 0, clipOffset, item->Mask(image));
  return DrawBitmapClipped(canvas, r, bitmap, flags, color, clipOffset);
}

std::unique_ptr<TCanvas> TZCLImageList::GetCanvas(int list) {
  TZCLImageListItem* item = Item(list);
  if (!item || item->Strip().isNull()) return nullptr;
  // The canvas paints on the item's own strip; an item without images gives no canvas.
  return std::make_unique<TCanvas>(&item->Strip());
}

QList<QRgb> TZCLImageList::GetPalette(int list) const {
  const TZCLImageListItem* item = Item(list);
  // The strips are RGB32, for which Qt's colour table is empty.
  return item ? item->Strip().colorTable() : QList<QRgb>();
}

TColor TZCLImageList::GetTransparentColor(int list, int image) const {
  const TZCLImageListItem* item = Item(list);
  return item ? item->TransparentColor(image) : 0xFFFFFF;
}

TZCLContainer::TZCLContainer(QObject* owner)
    : TZCLBaseController(owner),
      fBitmaps(new TZCLBitmapList(this)),
      fImages(new TZCLImageList(this)),
      fStrings(new TZCLStringList(this)),
      fWaves(new TZCLWaveList(this)) {}

TZCLContainer& TZCLContainer::Global() {
  // The instance is created on the first call and never deleted.
  static TZCLContainer* global = new TZCLContainer();  // lives until the program ends
  return *global;
}

QString TZCLContainer::WriteListReference(const TZCLCustomContainer* list) {
  // Only the global bitmap and image lists have a name; every other list writes an empty string,
  // and ReadListReference maps unknown text to null.
  if (list == &Global().BitmapList()) return QString::fromLatin1(ListMagic(lkBitmapList));
  if (list == &Global().ImageList()) return QString::fromLatin1(ListMagic(lkImageList));
  return QString();
}

TZCLCustomContainer* TZCLContainer::ReadListReference(const QString& text) {
  if (text == QLatin1String(ListMagic(lkBitmapList))) return &Global().BitmapList();
  if (text == QLatin1String(ListMagic(lkImageList))) return &Global().ImageList();
  return nullptr;
}

bool TZCLContainer::IsGlobalList(const TZCLCustomContainer* list) {
  TZCLContainer& g = Global();
  // The string and wave lists count as global too, though they have no name reference.
  return list == &g.BitmapList() || list == &g.ImageList() || list == &g.StringList() || list == &g.WaveList();
}

}  // namespace zyn
