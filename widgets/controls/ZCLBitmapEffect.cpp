/*
 * Implements the fill objects, the alpha blend object and the bitmap effect object, plus the free
 * pixel functions they use. A fill object paints a rectangle according to its style. An alpha
 * object owns one fill and keeps that fill's list bitmap in step with an image list through a
 * change link. The effect object copies a source region, runs the flips, grey scale, inversion and
 * brightness in that order on a 32-bit copy, then blends the result with the alpha object's fill,
 * optionally caching it until the next change. Sub-object changes travel upward through OnChange
 * handlers, and each Assign copies inside one update bracket.
 */
#include "widgets/controls/ZCLBitmapEffect.h"

#include "widgets/controls/ZCLCustomContainer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

// Limits r to the image so the pixel loops never leave the scanlines; an r lying fully outside
// gives an empty rectangle and no work.
QRect Clipped(const QImage& image, const TRect& r) { return ToQRect(r).intersected(image.rect()); }

// The loops read scanlines as QRgb, so any other format, premultiplied ARGB included, is converted
// to RGB32 first.
void Ensure32(QImage& image) {
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
}

// Runs copy with the update lock closed, so that the setters and sub-objects it touches tell
// nobody, then tells the owner once (inside a bracket of the caller, its end tells).
template <class Copy>
void AssignOnce(TZCLObject& target, Copy&& copy) {
  // Remembers whether a caller had already opened a bracket before this one is opened.
  const bool bracketOpen = target.IsUpdating();
  target.BeginUpdate();
  copy();
  if (!bracketOpen) target.EndUpdate(true);
}

}  // namespace

TZCLShapeFill::TZCLShapeFill() : fGradient(std::make_unique<TZCLGradient>()) {
  // Changes made inside the gradient reach this fill through SubObjectChanged.
  fGradient->OnChange = [this](QObject* sender) { SubObjectChanged(sender); };
}

void TZCLShapeFill::SetBitmap(const QImage& value) {
  fBitmap = value;
  // There is no equality test here, so every call notifies.
  SubObjectChanged(nullptr);
}

void TZCLFillObject::SetBrush(const TBrush& value) {
  // Compares field by field, so an equal brush notifies nobody.
  if (value.Color == fBrush.Color && value.Style == fBrush.Style && value.Bitmap == fBrush.Bitmap) return;
  fBrush = value;
  Changed();
}

void TZCLFillObject::SetOffsetX(int value) {
  if (value == fOffsetX) return;
  fOffsetX = value;
  // Offsets only move an untiled bitmap, so with any other style they are stored without
  // repainting.
  if (ShowsUntiledBitmap()) Changed();
}

void TZCLFillObject::SetOffsetY(int value) {
  if (value == fOffsetY) return;
  fOffsetY = value;
  if (ShowsUntiledBitmap()) Changed();
}

void TZCLShapeFill::SetStyle(TZCLFillStyle value) {
  if (value == fStyle) return;
  fStyle = value;
  Changed();
}

void TZCLShapeFill::SetTileMode(TZCLTileMode value) {
  if (value == fTileMode) return;
  fTileMode = value;
  Changed();
}

void TZCLFillObject::SetAlignment(TZCLAlignment value) {
  if (value == fAlignment) return;
  fAlignment = value;
  if (ShowsUntiledBitmap()) Changed();
}

void TZCLFillObject::SetOptions(unsigned value) {
  if (value == fOptions) return;
  fOptions = value;
  Changed();
}

// Writes the fields directly and assigns the gradient; it runs inside AssignOnce so the
// notifications this triggers are held back.
void TZCLShapeFill::CopyShapeFill(const TZCLShapeFill& other) {
  fStyle = other.fStyle;
  fTileMode = other.fTileMode;
  fBitmap = other.fBitmap;
  ListBitmap = other.ListBitmap;
  fGradient->Assign(*other.fGradient);
}

void TZCLShapeFill::Assign(const TZCLShapeFill& other) {
  // Self-assignment returns at once; otherwise the copy runs inside one update bracket.
  if (&other == this) return;
  AssignOnce(*this, [&] { CopyShapeFill(other); });
}

void TZCLFillObject::Assign(const TZCLFillObject& other) {
  if (&other == this) return;
  AssignOnce(*this, [&] {
    CopyShapeFill(other);
    fAlignment = other.fAlignment;
    fOptions = other.fOptions;
    fBrush = other.fBrush;
    fOffsetX = other.fOffsetX;
    fOffsetY = other.fOffsetY;
  });
}

QString TZCLShapeFill::GetDescription() const {
  static const char* names[] = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
  return QStringLiteral("{%1}").arg(QString::fromLatin1(names[fStyle]));
}

// The caller's brush is saved here and restored at the end of every path except sfNone, which
// returns before touching it.
bool TZCLFillObject::FillCanvas(TCanvas& canvas, const TRect& r, TColor background) const {
  const TBrush old = canvas.Brush;
  auto fillBackground = [&] {
    canvas.Brush = TBrush{background, bsSolid, QImage()};
    canvas.FillRect(r);
  };
  // Becomes false only when a bitmap style has no image; sfNone returns false directly.
  bool covered = true;
  switch (fStyle) {
    case sfNone:
      return false;
    case sfBrushBitmap:
      // Without a bitmap, the canvas's current brush fills r unchanged.
      if (!fBitmap.isNull()) canvas.Brush.Bitmap = fBitmap;
      canvas.FillRect(r);
      break;
    case sfBrush:
      // Patterned brushes leave gaps, so the background colour is painted beneath them first;
      // solid and clear brushes skip that step.
      if (fBrush.Style != bsSolid && fBrush.Style != bsClear) fillBackground();
      canvas.Brush = fBrush;
      canvas.FillRect(r);
      break;
    case sfBitmap:
    case sfBitmapList: {
      const QImage& image = fStyle == sfBitmap ? fBitmap : ListBitmap;
      if (image.isNull()) {
        // With no image, foFillInner still paints the background, but the result reports r as
        // uncovered.
        if (fOptions & foFillInner) fillBackground();
        covered = false;
        break;
      }
      switch (fTileMode) {
        case tmNone: {
          fillBackground();
          // The image is placed inside r by the alignment, then moved by the offsets; e.g. offsets
          // 5 and -3 move it 5 pixels right and 3 pixels up.
          TRect place = AlignRect(fAlignment, Bounds(0, 0, image.width(), image.height()), r);
          OffsetRect(place, fOffsetX, fOffsetY);
          canvas.Draw(place.Left, place.Top, image);
          break;
        }
        case tmCenter: {
          fillBackground();
          // Centring ignores both the alignment and the offsets.
          const TRect place = CenterRect(Bounds(0, 0, image.width(), image.height()), r);
          canvas.Draw(place.Left, place.Top, image);
          break;
        }
        case tmStretch:
          canvas.StretchDraw(r, image);
          break;
        case tmTile:
          // The painter state is saved so the clip to r is dropped afterwards. Tiles start at r's
          // top-left corner, and the clip cuts off the last row and column of tiles.
          canvas.Painter().save();
          canvas.SetClipRect(r);
          for (int y = r.Top; y < r.Bottom; y += image.height())
            for (int x = r.Left; x < r.Right; x += image.width()) canvas.Draw(x, y, image);
          canvas.Painter().restore();
          break;
      }
      break;
    }
    case sfGradient:
      // The offscreen flag comes from foGrUseBitmap, and the palette flag comes from the gradient.
      GradientFill(canvas, r, Gradient().Style(), Gradient().Table(),
                   ((fOptions & foGrUseBitmap) ? gfOffscreen : 0u) | (Gradient().PaletteRealize() ? gfPalette : 0u));
      break;
  }
  canvas.Brush = old;
  return covered;
}

TZCLAlphaObject::TZCLAlphaObject() : fFill(std::make_unique<TZCLFillObject>()) {
  // Any change of the fill counts as a change of the alpha object.
  fFill->OnChange = [this](QObject*) { Changed(); };
  // When the linked image list changes, its bitmap is taken again.
  fLink.OnChange = [this](QObject*) { TakeListBitmap(); };
}

TZCLAlphaObject::~TZCLAlphaObject() {
  // Unregisters only while the list still holds the link; ImageList() is null once the list is
  // gone.
  if (ImageList()) fImageList->UnregisterLink(&fLink);
}

void TZCLAlphaObject::SetImageList(TZCLCustomImageList* list) {
  if (list == ImageList()) return;
  // The link moves from the old list to the new one before the bitmap is taken; a null list clears
  // the list bitmap.
  if (ImageList()) fImageList->UnregisterLink(&fLink);
  fImageList = list;
  if (fImageList) fImageList->RegisterLink(&fLink);
  TakeListBitmap();
}

void TZCLAlphaObject::SetImageIndex(int value) {
  if (value == fImageIndex) return;
  fImageIndex = value;
  TakeListBitmap();
}

void TZCLAlphaObject::SetListIndex(int value) {
  if (value == fListIndex) return;
  fListIndex = value;
  TakeListBitmap();
}

void TZCLAlphaObject::TakeListBitmap() {
  TZCLCustomImageList* list = ImageList();
  // With no list or an invalid index pair the fill gets a null image, which FillCanvas reports as
  // uncovered.
  const bool has = list && list->IsValidImage(fListIndex, fImageIndex);
  fFill->ListBitmap = has ? list->GetBitmap(fListIndex, fImageIndex) : QImage();
  Changed();
}

void TZCLAlphaObject::Assign(const TZCLAlphaObject& other) {
  if (&other == this) return;
  AssignOnce(*this, [&] {
    fFill->Assign(*other.fFill);
    fImageIndex = other.fImageIndex;
    fListIndex = other.fListIndex;
    fStrength = other.fStrength;
    // SetImageList returns early when given the same list, so TakeListBitmap is called again below
    // for the copied indices.
    SetImageList(other.ImageList());
    TakeListBitmap();
  });
}

void TZCLAlphaObject::SetStrength(double value) {
  if (value == fStrength) return;
  fStrength = value;
  Changed();
}

QString TZCLAlphaObject::GetDescription() const {
  // Otherwise the text reads like {Enabled (grad), strength: 0.600}, with three decimals.
  if (fFill->Style() == sfNone) return QStringLiteral("{Disabled}");
  const QString kind = fFill->Style() == sfGradient                                     ? QStringLiteral("grad")
                       : (fFill->Style() == sfBrush || fFill->Style() == sfBrushBitmap) ? QStringLiteral("brush")
                                                                                        : QStringLiteral("bmp");
  return QStringLiteral("{Enabled (") + kind + QStringLiteral("), strength: ") + QString::number(fStrength, 'f', 3) +
         QLatin1Char('}');
}

void FlipVertical(QImage& image, const TRect& r) {
  Ensure32(image);
  const QRect q = Clipped(image, r);
  // Swaps row k with its mirror row, so an odd height leaves the middle row in place; e.g. 5 rows
  // swap rows 0 and 4, then rows 1 and 3.
  for (int k = 0; k < q.height() / 2; ++k) {
    auto* a = reinterpret_cast<QRgb*>(image.scanLine(q.top() + k)) + q.left();
    auto* b = reinterpret_cast<QRgb*>(image.scanLine(q.bottom() - k)) + q.left();
    std::swap_ranges(a, a + q.width(), b);
  }
}

void FlipHorizontal(QImage& image, const TRect& r) {
  Ensure32(image);
  const QRect q = Clipped(image, r);
  for (int y = q.top(); y <= q.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + q.left();
    std::reverse(line, line + q.width());
  }
}

void GrayScale(QImage& image, const TRect& r) {
  Ensure32(image);
  int red[256], green[256], blue[256];
  for (int v = 0; v < 256; ++v) {
    // Per-value channel weights, each rounded separately; e.g. a grey of 100 stays 100 (30 + 59 +
    // 11).
    red[v] = static_cast<int>(std::nearbyint(0.3 * v));
    green[v] = static_cast<int>(std::nearbyint(0.59 * v));
    blue[v] = static_cast<int>(std::nearbyint(0.11 * v));
  }
  const QRect q = Clipped(image, r);
  for (int y = q.top(); y <= q.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = q.left(); x <= q.right(); ++x) {
      const QRgb p = line[x];
      // The sum is capped at 255 in case the rounded parts add up to more.
      const int g = std::min(255, red[qRed(p)] + green[qGreen(p)] + blue[qBlue(p)]);
      line[x] = qRgba(g, g, g, qAlpha(p));
    }
  }
}

void Invert(QImage& image, const TRect& r) {
  Ensure32(image);
  const QRect q = Clipped(image, r);
  for (int y = q.top(); y <= q.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Flips the colour bits and keeps alpha; e.g. a channel of 0x20 becomes 0xDF.
    for (int x = q.left(); x <= q.right(); ++x) line[x] = (line[x] & 0xFF000000u) | (~line[x] & 0x00FFFFFFu);
  }
}

void Brightness(QImage& image, const TRect& r, int value) {
  Ensure32(image);
  const QRect q = Clipped(image, r);
  // Each channel moves by value and is clamped to 0..255; alpha is kept.
  auto c = [value](int v) { return std::clamp(v + value, 0, 255); };
  for (int y = q.top(); y <= q.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = q.left(); x <= q.right(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(c(qRed(p)), c(qGreen(p)), c(qBlue(p)), qAlpha(p));
    }
  }
}

void Blend(const QImage& image, const QImage& fill, QImage& target, double strength) {
  auto check = [](const QImage& i, const char* name) {
    // Only 24- and 32-bit images are accepted; any other depth throws before anything is written.
    if (i.depth() != 32 && i.depth() != 24)
      throw EZCLWrongPixelFormat(std::string("Wrong PixelFormat in ") + name + " bitmap!");
  };
  check(image, "Source 1");
  check(fill, "Source 2");
  check(target, "Target");
  int table[511];
  // table[d] holds strength × (image − fill) for every difference from −255 to 255, shifted by 255
  // to index 0..510. For example, strength 0.6, image 200 and fill 100 give d 355, table value 60
  // and a result of 160.
  for (int d = 0; d < 511; ++d) table[d] = static_cast<int>(std::lround(strength * (d - 255)));
  const QImage a = image.convertToFormat(QImage::Format_RGB32);
  const QImage b = fill.convertToFormat(QImage::Format_RGB32);
  // Target is converted in place, so a 24-bit target comes back as RGB32.
  target = target.convertToFormat(QImage::Format_RGB32);
  // Only the area common to all three images is blended; target pixels beyond it keep their
  // converted values.
  const int w = std::min({a.width(), b.width(), target.width()});
  const int h = std::min({a.height(), b.height(), target.height()});
  auto mix = [&](int i, int f) { return std::clamp(f + table[i - f + 255], 0, 255); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = a.pixel(x, y), f = b.pixel(x, y);
      // qRgb writes an opaque alpha, whatever alpha the inputs held.
      target.setPixel(x, y, qRgb(mix(qRed(p), qRed(f)), mix(qGreen(p), qGreen(f)), mix(qBlue(p), qBlue(f))));
    }
}

TZCLBitmapEffectObject::TZCLBitmapEffectObject() : fAlpha(std::make_unique<TZCLAlphaObject>()) {
  // A change of the alpha blend invalidates the buffer through Changed.
  fAlpha->OnChange = [this](QObject*) { Changed(); };
}

void TZCLBitmapEffectObject::Changed() {
  // Every change, whether made here or in the alpha blend, makes the next ApplyEffects recompute.
  fBufferValid = false;
  TZCLObject::Changed();
}

void TZCLBitmapEffectObject::SetFlag(int index, bool value) {
  // Indices outside 0..4 are ignored.
  if (index < 0 || index > 4 || fFlags[index] == value) return;
  fFlags[index] = value;
  // Turning buffering off frees the cached image.
  if (index == 4 && !value) fBuffer = QImage();
  Changed();
}

void TZCLBitmapEffectObject::SetBrightness(int value) {
  // The clamp to −255..255 runs before the equality test.
  value = std::clamp(value, -255, 255);
  if (value == fBrightness) return;
  fBrightness = value;
  Changed();
}

void TZCLBitmapEffectObject::Assign(const TZCLBitmapEffectObject& other) {
  if (&other == this) return;
  AssignOnce(*this, [&] {
    std::copy(std::begin(other.fFlags), std::end(other.fFlags), std::begin(fFlags));
    fBrightness = other.fBrightness;
    fAlpha->Assign(*other.fAlpha);
    fBufferValid = false;
    // The copied settings invalidate the cache, and a copy without buffering drops its image.
    if (!fFlags[4]) fBuffer = QImage();
  });
}

bool TZCLBitmapEffectObject::IsActive() const {
  // Buffering alone does not make the object active.
  return fFlags[0] || fFlags[1] || fFlags[2] || fFlags[3] || fAlpha->IsActive() || fBrightness != 0;
}

QString TZCLBitmapEffectObject::GetDescription() const {
  QStringList parts;
  if (fAlpha->IsActive()) parts << QStringLiteral("alpha");
  const char* names[] = {"FV", "FH", "GS", "INV"};
  for (int i = 0; i < 4; ++i)
    if (fFlags[i]) parts << QString::fromLatin1(names[i]);
  if (fBrightness != 0) parts << QStringLiteral("B");
  return QLatin1Char('{') + (parts.isEmpty() ? QStringLiteral("Disabled") : parts.join(QLatin1Char(','))) +
         QLatin1Char('}');
}

void TZCLBitmapEffectObject::ApplyEffects(const QImage& source, const TRect& sourceRect, QImage& target) {
  // With buffering on, a valid buffer is returned even if source or sourceRect differ from the
  // call that filled it.
  if (fFlags[4] && fBufferValid) {
    target = fBuffer;
    return;
  }
  // target starts as a 32-bit copy of sourceRect, placed at (0, 0).
  target = source.copy(ToQRect(sourceRect)).convertToFormat(QImage::Format_RGB32);
  const TRect all = Rect(0, 0, target.width(), target.height());
  if (fFlags[0]) FlipVertical(target, all);
  if (fFlags[1]) FlipHorizontal(target, all);
  if (fFlags[2]) GrayScale(target, all);
  if (fFlags[3]) Invert(target, all);
  if (fBrightness != 0) zyn::Brightness(target, all, fBrightness);
  // Blends whenever the fill has a style, even at strength 1, where IsActive reports the alpha
  // blend as inactive.
  if (fAlpha->FillObject().Style() != sfNone) {
    // The fill is two pixels wider and taller than target, and Blend uses only the common area, so
    // the fill's last row and column never take part.
    QImage fill(target.width() + 2, target.height() + 2, QImage::Format_RGB32);
    // White lies beneath whatever the fill leaves uncovered, matching the background colour passed
    // to FillCanvas.
    fill.fill(Qt::white);
    {
      TCanvas canvas(&fill);
      fAlpha->FillObject().FillCanvas(canvas, Rect(0, 0, fill.width(), fill.height()), clWhite);
    }
    // Blend reads target and writes into a separate copy, which then replaces target.
    QImage blended = target;
    Blend(target, fill, blended, fAlpha->Strength());
    target = blended;
  }
  // Only buffered objects keep the result, which stays valid until the next Changed.
  if (fFlags[4]) {
    fBuffer = target;
    fBufferValid = true;
  }
}

}  // namespace zyn
