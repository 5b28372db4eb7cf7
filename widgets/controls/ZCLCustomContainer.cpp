/*
 * Reads and writes the binary form of the library's lists, and builds the image data that the
 * image lists store. With offsets, a stream starts with the byte 8, an eight-byte kind tag, a
 * 32-bit item count and a table of item offsets counted from the start of the stream. Without
 * offsets, it holds only the count and the items. TZCLByteWriter and TZCLByteReader handle
 * little-endian integers, and the reader throws EListData when data runs out. Each TZCLListItem
 * writes a flags byte, an optional description and ident, and then its own body. The container
 * creates its items through its factory, and ReadListFileItem uses the offset table to read a
 * single item.
 */
#include "widgets/controls/ZCLCustomContainer.h"

#include "platform/QtText.h"

#include "widgets/controls/ZCLCompress.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace zyn {
namespace {

const char* const kMagics[] = {"ZCLIML30", "ZCLBML30", "ZCLWVL30", "ZCLSLL30", "ZCLGLL50", "ZCLRTL50"};
const char* const kExtensions[] = {"iml", "bmp", "wav", "txt", "*", "rtf"};

// The message of a file that cannot be opened or holds a list of another kind names the file in its
// place in the text. The file name put behind the unformatted text ("...: name") would leave the
// text's placeholder standing literally, as "Datei %s kann nicht geöffnet werden: name".
std::string CannotOpen(const QString& fileName) {
  // The argument fills the %1 placeholder, so the file name appears inside the message text.
  return FromQString(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName));
}

}  // namespace

// Kinds run from 0 to 5, matching the order of kMagics. Any other kind gets an empty tag.
QByteArray ListMagic(int kind) { return (kind >= 0 && kind < 6) ? QByteArray(kMagics[kind]) : QByteArray(); }

QString ListExtension(int kind, bool withDot) {
  if (kind < 0 || kind >= 6) return QString();
  const QString ext = QString::fromLatin1(kExtensions[kind]);
  return withDot ? QLatin1Char('.') + ext : ext;
}

void TZCLByteWriter::Le32(std::uint32_t v) {
  // Appends the lowest byte first. Trace: 513 is written as 01 02 00 00.
  for (int i = 0; i < 4; ++i) Data += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void TZCLByteWriter::PatchLe32(int at, std::uint32_t v) {
  // Overwrites four bytes that are already there, so at + 3 must lie inside Data. SaveToStream
  // uses this to fill the offset table after the items are written.
  for (int i = 0; i < 4; ++i) Data[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint8_t TZCLByteReader::U8() {
  if (fPos + 1 > fData.size()) throw EListData(FromQString(QStringLiteral("Die Listendaten sind unvollständig.")));
  return static_cast<std::uint8_t>(fData[fPos++]);
}

std::uint32_t TZCLByteReader::Le32() {
  if (fPos + 4 > fData.size()) throw EListData(FromQString(QStringLiteral("Die Listendaten sind unvollständig.")));
  std::uint32_t v = 0;
  // Builds the value from the highest byte down. Trace: 01 02 00 00 reads as 0x0201 = 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(fData[fPos + i]);
  fPos += 4;
  return v;
}

QByteArray TZCLByteReader::Bytes(int count) {
  // A negative count is rejected as well. Otherwise a corrupt length byte or length field could
  // move the position backwards.
  if (count < 0 || fPos + static_cast<qint64>(count) > fData.size())
    throw EListData(FromQString(QStringLiteral("Die Listendaten sind unvollständig.")));
  const QByteArray b = fData.mid(fPos, count);
  fPos += count;
  return b;
}

void TZCLByteReader::Seek(int pos) {
  // Seeking to exactly the end is allowed, so that the next read reports the missing data.
  if (pos < 0 || pos > fData.size()) throw EListData(FromQString(QStringLiteral("Die Listendaten sind unvollständig.")));
  fPos = pos;
}

TZCLListItem::TZCLListItem(TZCLCustomContainer* container) : TZCLCustomComponent(container), fContainer(container) {}

void TZCLListItem::SetDescription(const QString& value) {
  if (value == fDescription) return;
  fDescription = value;
  Changed();
}

void TZCLListItem::SetIdent(std::uint16_t value) {
  if (value == fIdent) return;
  fIdent = value;
  Changed();
}

void TZCLListItem::Changed() {
  TZCLCustomComponent::Changed();
  // Besides the component's own notification, an edit of a single item is reported to the list's
  // OnChange, with the item as sender.
  if (fContainer && fContainer->OnChange) fContainer->OnChange(this);
}

std::uint8_t TZCLListItem::GetFlags() const {
  std::uint8_t f = 0;
  // Flag bits are 1 for compressed, 2 for a description and 4 for an ident. Only the fields whose
  // bit is set are written.
  if (fCompressed) f |= 1;
  if (!fDescription.isEmpty()) f |= 2;
  if (fIdent != 0) f |= 4;
  return f;
}

void TZCLListItem::WriteToStream(TZCLByteWriter& w) const {
  const std::uint8_t flags = GetFlags();
  w.U8(flags);
  if (flags & 2) {
    // The description is cut to 255 bytes so that its length fits in one byte.
    const std::string text = FromQString(fDescription).substr(0, 255);
    w.U8(static_cast<std::uint8_t>(text.size()));
    w.Bytes(QByteArray::fromStdString(text));
  }
  // The 16-bit ident is stored in a 32-bit field. Reading it back keeps only the low 16 bits.
  if (flags & 4) w.Le32(fIdent);
  WriteBody(w);
}

void TZCLListItem::ReadFromStream(TZCLByteReader& r) {
  const std::uint8_t flags = r.U8();
  fCompressed = flags & 1;
  fDescription = (flags & 2) ? ToQString(r.Bytes(r.U8()).toStdString()) : QString();
  fIdent = (flags & 4) ? static_cast<std::uint16_t>(r.Le32()) : 0;
  // The body reader also receives the flags, so that a subclass can read extra bits of it, such as
  // the pixel format bits from bit 3 up.
  ReadBody(r, flags);
}

void TZCLListItem::Assign(const TZCLListItem& other) {
  fDescription = other.fDescription;
  fIdent = other.fIdent;
  fCompressed = other.fCompressed;
}

void TZCLListItem::WriteDataBlock(TZCLByteWriter& w, const QByteArray& data) const {
  if (fCompressed) {
    // A compressed block is written in the form CompressBlock produces. An uncompressed block gets
    // a 32-bit length before its bytes.
    w.Bytes(CompressBlock(data));
  } else {
    w.Le32(static_cast<std::uint32_t>(data.size()));
    w.Bytes(data);
  }
}

QByteArray TZCLListItem::ReadDataBlock(TZCLByteReader& r) const {
  if (fCompressed) {
    QByteArray out;
    // DecompressBlock moves the reader's position itself, through PosRef, so the next field is
    // read right after the block.
    if (!DecompressBlock(r.Data(), r.PosRef(), out)) throw EListData(FromQString(QStringLiteral("Die Listendaten sind unvollständig.")));
    return out;
  }
  return r.Bytes(static_cast<int>(r.Le32()));
}

TZCLCustomContainer::TZCLCustomContainer(QObject* owner, int kind, ItemFactory factory)
    : TZCLBaseController(owner), fKind(kind), fFactory(std::move(factory)) {}

TZCLListItem* TZCLCustomContainer::Items(int index) const {
  // An index out of range returns nullptr instead of throwing.
  return (index >= 0 && index < Count()) ? fItems[index].get() : nullptr;
}

int TZCLCustomContainer::AddItem(std::unique_ptr<TZCLListItem> item) {
  if (!item) {
    // A new item is written compressed when its list says so for new items.
    item = fFactory(this);
    item->SetCompressed(fDefaultCompressed);
  }
  fItems.push_back(std::move(item));
  Changed();
  // The new item is always last, so its index is Count() - 1.
  return Count() - 1;
}

void TZCLCustomContainer::ClearItems() {
  fItems.clear();
  Changed();
}

void TZCLCustomContainer::Assign(const TZCLCustomContainer& other) {
  // Lists of different kinds are not copied, and the call does nothing.
  if (other.fKind != fKind) return;
  BeginUpdate();
  fItems.clear();
  fDefaultCompressed = other.fDefaultCompressed;
  auto* images = dynamic_cast<TZCLCustomImageList*>(this);
  // The pixel format of new images is copied only when both lists are image lists.
  if (auto* from = dynamic_cast<const TZCLCustomImageList*>(&other); images && from)
    images->SetDefaultPixelFormat(from->DefaultPixelFormat());
  for (const auto& source : other.fItems) {
    auto item = fFactory(this);
    // Every item is a new object from this list's own factory, and only its fields are copied from
    // the source item.
    item->Assign(*source);
    fItems.push_back(std::move(item));
  }
  EndUpdate(true);
}

QByteArray TZCLCustomContainer::SaveToStream(bool withOffsets) const {
  TZCLByteWriter w;
  if (withOffsets) {
    w.U8(8);
    w.Bytes(ListMagic(fKind));
  }
  w.Le32(static_cast<std::uint32_t>(Count()));
  const int table = static_cast<int>(w.Data.size());
  // Zeros reserve the offset table. Each entry is patched with the write position just before its
  // item is written. Trace: with two items the table begins at byte 13, and the first item starts
  // at 13 + 8 = 21.
  if (withOffsets)
    for (int i = 0; i < Count(); ++i) w.Le32(0);
  for (int i = 0; i < Count(); ++i) {
    if (withOffsets) w.PatchLe32(table + 4 * i, static_cast<std::uint32_t>(w.Data.size()));
    fItems[i]->WriteToStream(w);
  }
  return w.Data;
}

void TZCLCustomContainer::LoadFromStream(const QByteArray& data, bool withOffsets) {
  std::vector<std::unique_ptr<TZCLListItem>> loaded;
  TZCLByteReader r(data);
  if (withOffsets) {
    // A stream with offsets must begin with the byte 8 and this list's own kind tag. Otherwise
    // loading stops before any item is touched.
    if (r.U8() != 8 || r.Bytes(8) != ListMagic(fKind)) throw EListData("Die Datei ist keine Liste dieser Art.");
  }
  const std::uint32_t count = r.Le32();
  // The offset table is skipped, because the items follow one another and are read in order.
  if (withOffsets) r.Bytes(static_cast<int>(std::min<std::uint32_t>(count, 1u << 24) * 4));
  for (std::uint32_t i = 0; i < count; ++i) {
    auto item = fFactory(this);
    item->ReadFromStream(r);
    loaded.push_back(std::move(item));
  }
  // Only a completely read list replaces the items.
  BeginUpdate();
  fItems = std::move(loaded);
  EndUpdate(true);
}

void TZCLCustomContainer::SaveToFile(const QString& fileName) const {
  QSaveFile file(fileName);
  const QByteArray data = SaveToStream(true);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old file in place.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw EListData(QStringLiteral("Datei %1 kann nicht geschrieben werden").arg(fileName).toStdString());
}

void TZCLCustomContainer::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EListData(CannotOpen(fileName));
  LoadFromStream(file.readAll(), true);
}

std::string CannotOpenListFile(const QString& fileName) { return CannotOpen(fileName); }

int ReadListFileHeader(const QByteArray& file, int* count, std::vector<std::uint32_t>* offsets) {
  TZCLByteReader r(file);
  // A header needs 1 + 8 + 4 = 13 bytes: the byte 8, the kind tag and the count. A shorter file,
  // or one with an unknown tag, gives lkUnknown.
  if (file.size() < 13 || r.U8() != 8) return lkUnknown;
  const QByteArray magic = r.Bytes(8);
  int kind = lkUnknown;
  for (int k = 0; k < 6; ++k)
    if (magic == ListMagic(k)) kind = k;
  if (kind == lkUnknown) return kind;
  const std::uint32_t n = r.Le32();
  if (count) *count = static_cast<int>(n);
  if (offsets) {
    offsets->clear();
    // Offsets are read only while data remains, so a truncated table yields fewer offsets than the
    // count says.
    for (std::uint32_t i = 0; i < n && !r.AtEnd(); ++i) offsets->push_back(r.Le32());
  }
  return kind;
}

void ReadListFileItem(const QByteArray& file, const QString& fileName, int expectedKind, TZCLListItem& item,
                      int index) {
  int count = 0;
  std::vector<std::uint32_t> offsets;
  // A file of another kind, or an index outside the offsets that were read, is reported with the
  // same cannot-open message.
  if (ReadListFileHeader(file, &count, &offsets) != expectedKind) throw EListData(CannotOpen(fileName));
  if (index < 0 || index >= static_cast<int>(offsets.size())) throw EListData(CannotOpen(fileName));
  TZCLByteReader r(file, 0);
  // Each offset counts from the start of the file, so the reader jumps straight to the requested
  // item.
  r.Seek(static_cast<int>(offsets[index]));
  item.ReadFromStream(r);
}

// ---------------------------------------------------------------- bitmap blocks

std::uint8_t PixelFormatFlags(TZCLSavePixelFormat format) {
  // spfDefault sets no bit. Every other format sets one bit from bit 3 up, which is clear of the
  // item flag bits 1, 2 and 4.
  return format == spfDefault ? 0 : static_cast<std::uint8_t>(1u << (3 + static_cast<int>(format)));
}

TZCLSavePixelFormat PixelFormatOfFlags(std::uint8_t flags) {
  // The lowest set format bit decides the format. Flags with none of these bits give spfDefault.
  for (int f = spfMono; f <= spf16bit; ++f)
    if (flags & (1u << (3 + f))) return static_cast<TZCLSavePixelFormat>(f);
  return spfDefault;
}

namespace {

void Le16(QByteArray& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Le32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The sixteen colours of the classic 4-bit palette.
QList<QRgb> Palette16() {
  static const QRgb colors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  QList<QRgb> table;
  for (QRgb c : colors) table.append(0xFF000000u | c);
  return table;
}

}  // namespace

QByteArray BitmapBlock(const QImage& bitmap, TZCLSavePixelFormat format) {
  if (bitmap.isNull()) throw EListData(FromQString(QStringLiteral("Bitmap ist ungültig")));
  // The default format hands the image to Qt's own BMP writer unchanged.
  if (format == spfDefault) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    return bmp;
  }
  // Formats other than mono, 4 and 8 bits are written with 24 bits per pixel.
  const int bits = format == spfMono ? 1 : format == spf4bit ? 4 : format == spf8bit ? 8 : 24;
  QImage image;
  if (bits == 1)
    image = bitmap.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  else if (bits == 4)
    image = bitmap.convertToFormat(QImage::Format_Indexed8, Palette16(), Qt::ThresholdDither);
  else if (bits == 8)
    image = bitmap.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  else
    image = bitmap.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  // Each BMP row is padded to a multiple of four bytes. Trace: 10 pixels at 4 bits is 40 bits,
  // which rounds up to 64 bits, so 8 bytes.
  const int stride = (w * bits + 31) / 32 * 4;
  const int paletteCount = bits == 24 ? 0 : (1 << bits);
  // The pixel data starts after the 14-byte file header, the 40-byte info header and four bytes
  // for each palette entry.
  const std::uint32_t offset = 14 + 40 + 4 * paletteCount;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(h * stride);
  QByteArray out;
  out += "BM";
  Le32(out, offset + imageSize);
  Le32(out, 0);
  Le32(out, offset);
  Le32(out, 40);
  Le32(out, static_cast<std::uint32_t>(w));
  Le32(out, static_cast<std::uint32_t>(h));
  Le16(out, 1);
  Le16(out, static_cast<std::uint16_t>(bits));
  Le32(out, 0);  // no compression
  Le32(out, imageSize);
  Le32(out, 0);
  Le32(out, 0);
  Le32(out, static_cast<std::uint32_t>(paletteCount));
  Le32(out, 0);
  const QList<QRgb> table = bits == 4 ? Palette16() : image.colorTable();
  for (int i = 0; i < paletteCount; ++i) {
    // An 8-bit image can have fewer than 256 colours, so the remaining entries are filled with
    // black.
    const QRgb c = i < table.size() ? table[i] : 0;
    out += static_cast<char>(qBlue(c));
    out += static_cast<char>(qGreen(c));
    out += static_cast<char>(qRed(c));
    out += '\0';
  }
  // BMP stores rows from the bottom up, so the loop starts at the last row.
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      switch (bits) {
        case 1:
          if (image.pixelIndex(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
          break;
        case 4:
          // The first pixel of each pair goes in the high nibble.
          row[x / 2] = static_cast<char>(row[x / 2] | (image.pixelIndex(x, y) << (x % 2 ? 0 : 4)));
          break;
        case 8:
          row[x] = static_cast<char>(image.pixelIndex(x, y));
          break;
        default: {
          const QRgb c = image.pixel(x, y);
          row[3 * x] = static_cast<char>(qBlue(c));
          row[3 * x + 1] = static_cast<char>(qGreen(c));
          row[3 * x + 2] = static_cast<char>(qRed(c));
        }
      }
    }
    out += row;
  }
  return out;
}

}  // namespace zyn
