/*
 * Storage and copying of string, sound and bitmap list items, and the image interface of the
 * bitmap list. Each item writes a data block only when it holds data, and its GetFlags sets bit 8
 * in just that case. ReadBody reads a block only when that bit is set, so flags and body must
 * agree. A bitmap item is loaded from its container's source on first use through LoadedBitmap.
 * The bitmap list's getters reach it through BitmapOf, which turns a failed load into "no bitmap".
 */
#include "widgets/controls/ZCLLists.h"

#include "platform/QtText.h"
#include "widgets/controls/ZCLGraph.h"
#include "widgets/controls/ZCLProcs.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace zyn {

void TZCLStringListItem::Assign(const TZCLListItem& other) {
  // The base fields are always copied. The data comes only from an item of the same kind;
  // otherwise this item keeps its own lines.
  TZCLListItem::Assign(other);
  if (auto* o = dynamic_cast<const TZCLStringListItem*>(&other)) Items = o->Items;
}

void TZCLStringListItem::WriteBody(TZCLByteWriter& w) const {
  if (Items.isEmpty()) return;
  QByteArray text;
  // Every line, the last one included, ends in CR LF. An empty list writes no block, which matches
  // GetFlags leaving bit 8 clear.
  for (const QString& line : Items) text += QByteArray::fromStdString(FromQString(line)) + "\r\n";
  WriteDataBlock(w, text);
}

void TZCLStringListItem::ReadBody(TZCLByteReader& r, std::uint8_t flags) {
  Items.clear();
  if (!(flags & 8)) return;
  const QByteArray text = ReadDataBlock(r);
  QString all = ToQString(text.toStdString());
  // One trailing CR LF is dropped before splitting, so "a\r\nb\r\n" reads back as ["a", "b"] and
  // not with an extra empty line.
  if (all.endsWith(QLatin1String("\r\n"))) all.chop(2);
  Items = all.split(QStringLiteral("\r\n"));
}

void TZCLWaveListItem::Assign(const TZCLListItem& other) {
  TZCLListItem::Assign(other);
  if (auto* o = dynamic_cast<const TZCLWaveListItem*>(&other)) Wave.Assign(&o->Wave);
}

void TZCLWaveListItem::WriteBody(TZCLByteWriter& w) const {
  if (!Wave.IsEmpty()) WriteDataBlock(w, Wave.Data());
}

void TZCLWaveListItem::ReadBody(TZCLByteReader& r, std::uint8_t flags) {
  // Without bit 8 no block follows, so the item is emptied instead of read.
  if (!(flags & 8)) {
    Wave.Clear();
    return;
  }
  Wave.LoadFromBytes(ReadDataBlock(r));
}

void TZCLBitmapListItem::Assign(const TZCLListItem& other) {
  TZCLListItem::Assign(other);
  if (auto* o = dynamic_cast<const TZCLBitmapListItem*>(&other)) {
    Bitmap = o->Bitmap;
    PixelFormat = o->PixelFormat;
  }
}

void TZCLBitmapListItem::WriteBody(TZCLByteWriter& w) const {
  if (Bitmap.isNull()) return;
  // A compressed block always stores a monochrome bitmap in one bit per pixel.
  const bool mono = Bitmap.format() == QImage::Format_Mono || Bitmap.format() == QImage::Format_MonoLSB;
  WriteDataBlock(w, BitmapBlock(Bitmap, Compressed() && mono ? spfMono : PixelFormat));
}

void TZCLBitmapListItem::ReadBody(TZCLByteReader& r, std::uint8_t flags) {
  Bitmap = QImage();
  // The pixel format comes from the flags even when no bitmap block follows.
  PixelFormat = PixelFormatOfFlags(flags);
  if (!(flags & 8)) return;
  const QByteArray bmp = ReadDataBlock(r);
  // A block that does not decode as a BMP throws EListData.
  if (!Bitmap.loadFromData(bmp, "BMP")) throw EListData(FromQString(QStringLiteral("Bitmap ist ungültig")));
}

// For the windows and system prefixes the name is the container's own file name. Otherwise it is a
// directory, the first three characters of that file's name, the ident and ".bmp". Example: the
// file "/data/images.zcl" with ppFixed and ident 7 gives "/data/ima7.bmp".
QString TZCLBitmapListItem::SourceFileName() const {
  const TZCLCustomContainer* c = Container();
  if (!c) return QString();
  const auto prefix = static_cast<TZCLPathPrefix>(c->PathPrefixKind());
  if (prefix == ppWindows || prefix == ppSystem) return c->FileName();
  const QFileInfo info(c->FileName());
  QString dir = prefix == ppFixed ? info.path() : PathPrefix(prefix, false);
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir + info.fileName().left(3) + QString::number(Ident()) + QStringLiteral(".bmp");
}

const QImage& TZCLBitmapListItem::LoadedBitmap() {
  TZCLCustomContainer* c = Container();
  // An item that is already loaded returns its bitmap at once. So does one with no container, or
  // one where the item or container is still being read.
  if (!Bitmap.isNull() || !c || IsLoading() || c->IsLoading()) return Bitmap;
  // EndUpdate(false) closes this bracket without raising a change, on success and on failure
  // alike.
  BeginUpdate();
  // The bracket closes whatever happens: a damaged list file throws from its reader, and an item
  // left updating would never tell its list of a change again.
  try {
    switch (c->Source()) {
      case 1: {
        // The item with this ident from the list file.
        const QString path = PathPrefix(static_cast<TZCLPathPrefix>(c->PathPrefixKind()), true) + c->FileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw EListData(CannotOpenListFile(path));
        const QByteArray data = file.readAll();
        int count = 0;
        ReadListFileHeader(data, &count, nullptr);
        // The scan stops at the first item whose ident matches. If none matches, the bitmap stays
        // null.
        for (int i = 0; i < count && Bitmap.isNull(); ++i) {
          TZCLBitmapListItem candidate;
          ReadListFileItem(data, path, lkBitmapList, candidate, i);
          if (candidate.Ident() == Ident()) Bitmap = candidate.Bitmap;
        }
        break;
      }
      case 4:
        // A file that is missing or unreadable leaves the bitmap null, with no exception.
        Bitmap.load(SourceFileName());
        break;
      default:
        break;  // 0 unchanged; 2 no resources of that kind here; 3 a library yields no image
    }
  } catch (...) {
    Bitmap = QImage();
    EndUpdate(false);
    throw;
  }
  EndUpdate(false);
  return Bitmap;
}

TZCLStringList::TZCLStringList(QObject* owner)
    : TZCLCustomContainer(owner, lkStringList,
                          [](TZCLCustomContainer* c) { return std::make_unique<TZCLStringListItem>(c); }) {}

TZCLWaveList::TZCLWaveList(QObject* owner)
    : TZCLCustomContainer(owner, lkWaveList,
                          [](TZCLCustomContainer* c) { return std::make_unique<TZCLWaveListItem>(c); }) {}

TZCLBitmapList::TZCLBitmapList(QObject* owner)
    : TZCLCustomImageList(owner, lkBitmapList, [](TZCLCustomContainer* c) {
        auto item = std::make_unique<TZCLBitmapListItem>(c);
        // New items start with the list's default pixel format.
        if (auto* list = dynamic_cast<TZCLCustomImageList*>(c)) item->PixelFormat = list->DefaultPixelFormat();
        return item;
      }) {}

namespace {
// The item's bitmap, loaded from the list's source first while it is empty. The getters below
// serve painting: a list file that cannot be read gives no bitmap there (nothing is drawn) instead
// of an exception out of a paint event; LoadedBitmap itself reports it to its other callers.
const QImage* BitmapOf(const TZCLBitmapList& list, int index) {
  TZCLBitmapListItem* item = list.Item(index);
  if (!item) return nullptr;
  try {
    return &item->LoadedBitmap();
  } catch (const std::exception&) {
    return nullptr;
  }
}
}  // namespace

// Each item holds a single bitmap, so the image index is ignored. A missing item or a failed load
// gives an empty rect.
TRect TZCLBitmapList::GetImageRect(int list, int) const {
  const QImage* b = BitmapOf(*this, list);
  return b ? Rect(0, 0, b->width(), b->height()) : TRect{};
}

int TZCLBitmapList::GetDimension(int list, int which) const {
  const QImage* b = BitmapOf(*this, list);
  if (!b) return 0;
  // 0 asks for the width and 1 for the height; any other value gives 0.
  return which == 0 ? b->width() : which == 1 ? b->height() : 0;
}

int TZCLBitmapList::GetImageCount(int list) const {
  const QImage* b = BitmapOf(*this, list);
  return b && !b->isNull() ? 1 : 0;
}

bool TZCLBitmapList::IsValidImage(int list, int) const { return GetImageCount(list) == 1; }

QImage TZCLBitmapList::GetBitmap(int list, int) const {
  const QImage* b = BitmapOf(*this, list);
  return b ? *b : QImage();
}

TColor TZCLBitmapList::GetTransparentColor(int list, int) const {
  const QImage* b = BitmapOf(*this, list);
  // A missing or null bitmap reports white.
  if (!b || b->isNull()) return 0xFFFFFF;
  return FromQColor(b->pixelColor(0, b->height() - 1));  // the bitmap's bottom-left pixel
}

TColor TZCLBitmapList::GetPixelAt(const TPoint& p, int list, int) const {
  const QImage* b = BitmapOf(*this, list);
  // The valid check keeps points outside the bitmap from being read; they report white.
  if (!b || !b->valid(p.X, p.Y)) return 0xFFFFFF;
  return FromQColor(b->pixelColor(p.X, p.Y));
}

void TZCLBitmapList::Draw(TCanvas& canvas, int x, int y, int list, int) const {
  const QImage* b = BitmapOf(*this, list);
  if (b && !b->isNull()) DrawBitmapRect(canvas, Bounds(x, y, b->width(), b->height()), *b, 0, 0);
}

TRect TZCLBitmapList::DrawExt(TCanvas& canvas, const TRect& r, int list, int, std::uint32_t clipOffset, unsigned flags,
                              TColor color) const {
  const QImage* b = BitmapOf(*this, list);
  if (!b || b->isNull()) return r;
  return DrawBitmapClipped(canvas, r, *b, flags, color, clipOffset);
}

std::unique_ptr<TCanvas> TZCLBitmapList::GetCanvas(int list) {
  TZCLBitmapListItem* item = Item(list);
  // This calls LoadedBitmap directly, so a list file that cannot be read throws to the caller
  // here, unlike in the painting getters.
  if (!item || item->LoadedBitmap().isNull()) return nullptr;
  return std::make_unique<TCanvas>(&item->Bitmap);
}

QList<QRgb> TZCLBitmapList::GetPalette(int list) const {
  const QImage* b = BitmapOf(*this, list);
  return b ? b->colorTable() : QList<QRgb>();
}

TRect TZCLBitmapList::DrawInRect(TCanvas& canvas, const TRect& r, int list, int image, unsigned flags) const {
  const QImage* b = BitmapOf(*this, list);
  if (!b || b->isNull()) return r;
  // The transparent colour is the one GetTransparentColor takes from the bitmap's bottom-left
  // pixel.
  return DrawBitmapRect(canvas, r, *b, flags, GetTransparentColor(list, image));
}

}  // namespace zyn
