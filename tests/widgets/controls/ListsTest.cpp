/*
 * Exercises the list controls and their helpers. It covers the chunk and block compressor and the
 * byte layout of a saved string list (count, flags byte, description of at most 255 Windows-1252
 * bytes, CRLF-joined strings). It covers list files with their signature and offset table, bitmap
 * items that load from a list file or a per-item bitmap file, and change links with their update
 * bracket and their handlers that throw or free things. It also covers BMP blocks in each pixel
 * format and image lists that split a strip into images and keep format, mask and size through
 * stream and Assign.
 */
#include "TestSupport.h"
#include "platform/QtText.h"
#include "widgets/controls/ZCLCompress.h"
#include "widgets/controls/ZCLImageList.h"
#include "widgets/controls/ZCLLists.h"
#include "widgets/controls/ZCLProcs.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zyn {
namespace {

TEST(Compress, RunOfTwentyEqualBytes) {
  const QByteArray input(20, 'x');
  const QByteArray packed = CompressChunk(input);
  // Twenty equal bytes pack into seven bytes that end with the repeated character. The first byte
  // 0x40 is also what the text test below finds on a compressed chunk.
  EXPECT_EQ(packed, QByteArray("\x40\x80\x00\x00\x00\x04x", 7));
  EXPECT_EQ(DecompressChunk(packed), input);
}

TEST(Compress, IncompressibleChunkIsStored) {
  const QByteArray input("abcde");
  // A chunk that does not shrink is stored as a single 0x80 byte followed by the raw input.
  EXPECT_EQ(CompressChunk(input), QByteArray("\x80") + input);
  EXPECT_EQ(DecompressChunk(CompressChunk(input)), input);
}

TEST(Compress, CopiesAndMixedDataRoundTrip) {
  QByteArray text;
  for (int i = 0; i < 200; ++i) text += "Gebaeude Projekt Modul ";
  const QByteArray packed = CompressChunk(text);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 64);
  EXPECT_LT(packed.size(), text.size() / 4);
  EXPECT_EQ(DecompressChunk(packed), text);
  QByteArray noise(70000, '\0');
  QRandomGenerator rng(42);
  // Each seventh byte is random and the rest follow i % 13. The fixed seed 42 gives the same 70000
  // bytes on every run.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i % 7 == 0 ? rng.bounded(256) : i % 13);
  const QByteArray block = CompressBlock(noise);
  int pos = 0;
  QByteArray back;
  // DecompressBlock advances pos past the block it read. It must end exactly at the block's size.
  ASSERT_TRUE(DecompressBlock(block, pos, back));
  EXPECT_EQ(pos, block.size());
  EXPECT_EQ(back, noise);
  int cut = 0;
  // A block missing its last three bytes makes DecompressBlock return false rather than read past
  // the end.
  EXPECT_FALSE(DecompressBlock(block.left(block.size() - 3), cut, back));
}

TEST(Lists, ItemHeaderFlagsAndDescriptionLimit) {
  TZCLStringList list;
  const int plain = list.AddItem();
  const int named = list.AddItem();
  list.Item(named)->SetDescription(QString(300, QLatin1Char('d')));
  list.Item(named)->SetIdent(7);
  list.Item(named)->Items = QStringList{"eins", "zwei"};
  const QByteArray data = list.SaveToStream(false);
  // The stream starts with the item count as a 32-bit little-endian number.
  EXPECT_EQ(data.mid(0, 4), QByteArray("\x02\x00\x00\x00", 4));
  EXPECT_EQ(data[4], '\0');  // the plain item is the single flags byte 0
  // The named item sets three flag bits, one each for its description, ident and strings. The
  // plain item sets none.
  EXPECT_EQ(static_cast<unsigned char>(data[5]), 2 | 4 | 8);
  // The description length is a single byte, so the 300 characters are stored as 255.
  EXPECT_EQ(static_cast<unsigned char>(data[6]), 255);
  TZCLStringList copy;
  copy.LoadFromStream(data, false);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Item(plain)->Description(), QString());
  EXPECT_EQ(copy.Item(named)->Description().size(), 255);
  EXPECT_EQ(copy.Item(named)->Ident(), 7);
  EXPECT_EQ(copy.Item(named)->Items, (QStringList{"eins", "zwei"}));
}

TEST(Lists, DescriptionsAndStringsAreWindows1252) {
  // "€", the typographic quotes and the umlauts have their Windows-1252 bytes on the stream and read back
  // unchanged; a description of 255 such characters is still cut at 255 bytes.
  const QString euro = QStringLiteral("Preis 5 \u20AC \u201EFlur\u201C \u00E4");
  const QByteArray euroBytes = QByteArray("Preis 5 \x80 \x84") + "Flur\x93 \xE4";
  TZCLStringList list;
  const int item = list.AddItem();
  list.Item(item)->SetDescription(euro);
  list.Item(item)->Items = QStringList{euro, QStringLiteral("\u2013 Stra\u00DFe")};
  const QByteArray data = list.SaveToStream(false);
  // The description starts at offset 6: four count bytes, then the plain... no, the single item's
  // flags byte, then its length byte.
  EXPECT_EQ(data.mid(6, euroBytes.size()), euroBytes);
  // The item's strings are written in Windows-1252 and joined by CRLF, each one ending in CRLF.
  EXPECT_TRUE(data.contains(euroBytes + "\r\n\x96 Stra\xDF" + QByteArray("e\r\n")));
  TZCLStringList copy;
  copy.LoadFromStream(data, false);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.Item(0)->Description(), euro);
  EXPECT_EQ(copy.Item(0)->Items, (QStringList{euro, QStringLiteral("\u2013 Stra\u00DFe")}));

  list.Item(item)->SetDescription(QString(300, QChar(0x20AC)));
  const QByteArray cut = list.SaveToStream(false);
  EXPECT_EQ(static_cast<unsigned char>(cut[5]), 255);
  // Each euro sign is one byte (0x80), so 255 characters fill exactly the 255-byte limit.
  EXPECT_EQ(cut.mid(6, 255), QByteArray(255, '\x80'));
  copy.LoadFromStream(cut, false);
  EXPECT_EQ(copy.Item(0)->Description(), QString(255, QChar(0x20AC)));
}

TEST(Lists, ListFileOfTwoBitmapsHasItsOffsetTable) {
  zyn::test::EnsureApp();
  TZCLBitmapList list;
  for (int i = 0; i < 2; ++i) {
    auto* item = list.Item(list.AddItem());
    item->Bitmap = QImage(4, 3, QImage::Format_RGB32);
    item->Bitmap.fill(i ? Qt::red : Qt::blue);
    item->SetCompressed(i == 1);
  }
  const QByteArray file = list.SaveToStream(true);
  // The list file opens with a length byte 8 followed by the eight-character signature.
  EXPECT_EQ(file.left(9), QByteArray("\x08ZCLBML30"));
  int count = 0;
  std::vector<std::uint32_t> offsets;
  EXPECT_EQ(ReadListFileHeader(file, &count, &offsets), lkBitmapList);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(offsets.size(), 2u);
  // The first item starts at 21, right after 9 signature bytes, the 4-byte count and two 4-byte
  // offsets (9 + 4 + 8).
  EXPECT_EQ(offsets[0], 21u);
  TZCLBitmapListItem item;
  // Reads item 1 through the offset table. It is the red, compressed bitmap.
  ReadListFileItem(file, QStringLiteral("bilder.bmp"), lkBitmapList, item, 1);
  EXPECT_TRUE(item.Compressed());
  EXPECT_EQ(item.Bitmap.pixelColor(0, 0), QColor(Qt::red));
  try {
    // Asking for a wave list in a bitmap list file raises EListData. The message names the file.
    ReadListFileItem(file, QStringLiteral("bilder.bmp"), lkWaveList, item, 0);
    FAIL();
  } catch (const EListData& e) {
    EXPECT_EQ(ToQString(e.what()), QStringLiteral("Datei bilder.bmp kann nicht geöffnet werden"));
  }
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("bilder.bml"));
  list.SaveToFile(name);
  TZCLBitmapList loaded;
  loaded.LoadFromFile(name);
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Item(0)->Bitmap.pixelColor(3, 2), QColor(Qt::blue));
}

// The bytes of a list file with two bitmaps of 4 x 3 pixels, idents 5 (red) and 7 (blue).
QByteArray TwoBitmapListFile() {
  TZCLBitmapList stored;
  for (int ident : {5, 7}) {
    auto* item = stored.Item(stored.AddItem());
    item->SetIdent(static_cast<std::uint16_t>(ident));
    item->Bitmap = QImage(4, 3, QImage::Format_RGB32);
    item->Bitmap.fill(ident == 5 ? Qt::red : Qt::blue);
  }
  return stored.SaveToStream(true);
}

// A bitmap item whose list file is damaged: LoadedBitmap reports it and leaves the item able to
// tell its list of later changes; drawing the list draws nothing instead of throwing.
TEST(Lists, ADamagedListFileClosesTheItemsBracketAndIsNotThrownFromDrawing) {
  zyn::test::EnsureApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray whole = TwoBitmapListFile();
  const QString listFile = dir.filePath(QStringLiteral("bilder.bml"));
  {
    QFile cut(listFile);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() - 20));  // the second bitmap cut short
  }
  TZCLBitmapList list;
  // Source 1 makes items load from the list file named by SetFileName, as
  // BitmapItemsLoadFromTheListSource also shows.
  list.SetSource(1);
  list.SetPathPrefixKind(ppFixed);
  list.SetFileName(listFile);
  auto* wanted = list.Item(list.AddItem());
  wanted->SetIdent(7);
  // Ident 7 is the second, cut-short bitmap, so reading it fails.
  EXPECT_THROW(wanted->LoadedBitmap(), EListData);
  // The failed load must not leave the item in its update bracket. Otherwise the change below
  // would never reach the list.
  EXPECT_FALSE(wanted->IsUpdating());
  int changes = 0;
  list.OnChange = [&](QObject*) { ++changes; };
  wanted->SetDescription(QStringLiteral("Flur"));
  EXPECT_GE(changes, 1) << "the item stayed in its update bracket";
  QImage target(6, 6, QImage::Format_RGB32);
  target.fill(Qt::white);
  TCanvas canvas(&target);
  // Drawing swallows the same failure: the item counts no images and the target pixel stays white.
  EXPECT_NO_THROW(list.Draw(canvas, 1, 1, 0, 0));
  EXPECT_EQ(list.GetImageCount(0), 0);
  EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::white));
}

TEST(Lists, TruncatedDataLeavesTheListAsItWas) {
  TZCLStringList list;
  list.Item(list.AddItem())->Items = QStringList{"a"};
  QByteArray data = list.SaveToStream(false);
  TZCLStringList target;
  target.Item(target.AddItem())->Items = QStringList{"bleibt"};
  // The cut stream raises EListData before anything is replaced. The target keeps its one item and
  // its strings.
  EXPECT_THROW(target.LoadFromStream(data.left(data.size() - 2), false), EListData);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Item(0)->Items, QStringList{"bleibt"});
  // An unknown signature gives lkUnknown. Null pointers for the count and the offset table are
  // accepted.
  EXPECT_EQ(ReadListFileHeader(QByteArray("\x08XXXXXXXX\x00\x00\x00\x00", 13), nullptr, nullptr), lkUnknown);
}

TEST(Lists, ChangeLinksHearTheController) {
  TZCLWaveList list;
  TZCLChangeLink link;
  int heard = 0;
  link.OnChange = [&](QObject* sender) {
    EXPECT_EQ(sender, &list);
    ++heard;
  };
  list.RegisterLink(&link);
  list.AddItem();
  // Outside an update bracket, each change reaches the link at once.
  EXPECT_EQ(heard, 1);
  list.BeginUpdate();
  list.AddItem();
  list.AddItem();
  EXPECT_EQ(heard, 1);
  // The two AddItem calls inside the bracket are held back. EndUpdate(true) then sends them as a
  // single change.
  list.EndUpdate(true);
  EXPECT_EQ(heard, 2);
  {
    TZCLChangeLink temporary;
    list.RegisterLink(&temporary);
    EXPECT_EQ(list.LinkCount(), 2);
  }
  // A link that goes out of scope takes itself off the controller.
  EXPECT_EQ(list.LinkCount(), 1);
  TZCLWaveList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.Count(), 3);
}

// A change handler that throws leaves the controller's OnChange as it was: the next change runs the
// handler once more and the links hear it. A link's handler may take another link off or free the
// controller: the rest is not touched (AddressSanitizer reports any read).
TEST(Lists, ChangeHandlersThatThrowOrFreeLeaveTheControllerSound) {
  auto list = std::make_unique<TZCLWaveList>();
  TZCLChangeLink first, last;
  auto second = std::make_unique<TZCLChangeLink>();
  int handled = 0, heardFirst = 0, heardLast = 0;
  bool throws = true;
  list->OnChange = [&](QObject*) {
    ++handled;
    // The controller's handler throws on its first call. The exception reaches AddItem's caller,
    // yet OnChange must still be set for the next change.
    if (throws) throw std::runtime_error("Änderung abgelehnt");
  };
  first.OnChange = [&](QObject*) {
    ++heardFirst;
    // The first link frees the second during the same notification. The second must not be called
    // afterwards.
    second.reset();
  };
  second->OnChange = [&](QObject*) { ADD_FAILURE() << "a link taken off hears nothing"; };
  last.OnChange = [&](QObject*) {
    ++heardLast;
    // The last link destroys the controller from inside its own notification.
    list.reset();
  };
  list->RegisterLink(&first);
  list->RegisterLink(second.get());
  list->RegisterLink(&last);
  EXPECT_THROW(list->AddItem(), std::runtime_error);
  EXPECT_EQ(handled, 1);
  throws = false;
  list->Changed();
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(heardFirst, 1);
  EXPECT_EQ(heardLast, 1);
  EXPECT_EQ(list, nullptr);
  // The destroyed controller clears the sender of the links still alive.
  EXPECT_EQ(first.Sender(), nullptr);
}

TEST(Lists, BitmapBlocksOfEachPixelFormat) {
  zyn::test::EnsureApp();
  QImage bitmap(10, 2, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  bitmap.setPixelColor(0, 0, Qt::black);
  auto le32 = [](const QByteArray& b, int at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  const struct {
    TZCLSavePixelFormat format;
    int bits, palette, stride;
  } cases[] = {{spfMono, 1, 2, 4}, {spf4bit, 4, 16, 8}, {spf8bit, 8, 256, 12}, {spf16bit, 24, 0, 32}};
  for (const auto& k : cases) {
    const QByteArray b = BitmapBlock(bitmap, k.format);
    SCOPED_TRACE(k.bits);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    // A 14-byte file header and a 40-byte info header come before the palette, which has 4 bytes
    // per colour.
    const std::uint32_t offset = 14 + 40 + 4 * k.palette;
    EXPECT_EQ(le32(b, 10), offset);                                    // bits offset
    EXPECT_EQ(le32(b, 2), offset + 2 * k.stride);                      // total size
    EXPECT_EQ(static_cast<unsigned char>(b[28]), k.bits);              // bits per pixel
    EXPECT_EQ(le32(b, 34), static_cast<std::uint32_t>(2 * k.stride));  // image size
    EXPECT_EQ(b.size(), static_cast<int>(offset + 2 * k.stride));
    QImage back;
    ASSERT_TRUE(back.loadFromData(b, "BMP"));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(back.pixelColor(5, 1), QColor(Qt::white));
  }
  EXPECT_EQ(PixelFormatFlags(spfDefault), 0);
  EXPECT_EQ(PixelFormatFlags(spfMono), 0x10);
  EXPECT_EQ(PixelFormatFlags(spf16bit), 0x80);
  // The upper four flag bits carry the pixel format: 0x48 reads as spf8bit.
  EXPECT_EQ(PixelFormatOfFlags(0x48), spf8bit);
}

TEST(Lists, ImageListKeepsItsPixelFormatAndMaskThroughTheStream) {
  zyn::test::EnsureApp();
  TZCLImageList list;
  list.SetDefaultPixelFormat(spf4bit);
  auto* item = list.Item(list.AddItem());
  // A new item takes the list's default pixel format and the list's default compression.
  EXPECT_EQ(item->PixelFormat, spf4bit);
  EXPECT_FALSE(item->Compressed());
  {
    TZCLImageList compressing;
    compressing.SetDefaultCompressed(true);
    EXPECT_TRUE(compressing.Item(compressing.AddItem())->Compressed()) << "a new item of a list that compresses new items";
  }
  item->SetMasked(true);
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  strip.setPixelColor(3, 3, Qt::red);
  // The 32 x 16 strip becomes two 16 x 16 images, as GetImageCount on the copy shows.
  item->AddBitmap(strip);
  EXPECT_EQ(item->GetFlags() & 0xF0, 0x20);
  const QImage mask = item->MaskStrip();
  // In the mask, the magenta background comes out white and the red pixel black.
  EXPECT_EQ(mask.pixelColor(3, 3), QColor(Qt::black));
  EXPECT_EQ(mask.pixelColor(4, 3), QColor(Qt::white));
  const QByteArray data = list.SaveToStream(false);
  TZCLImageList copy;
  copy.LoadFromStream(data, false);
  ASSERT_EQ(copy.GetImageCount(0), 2);
  EXPECT_EQ(copy.Item(0)->PixelFormat, spf4bit);
  EXPECT_TRUE(copy.Item(0)->Masked());
  // Red is among the 16 palette colours, so it survives the 4-bit storage unchanged.
  EXPECT_EQ(copy.Item(0)->Image(0).pixelColor(3, 3), QColor(Qt::red));  // red is one of the 16 colours
}

// Assign copies the lists' default pixel format and each item's own.
template <class TList>
void CheckAssignCopiesThePixelFormats(TZCLSavePixelFormat listFormat, TZCLSavePixelFormat itemFormat) {
  // Checks Assign for the list's default format and for each item's own format. Both are needed
  // because an item can hold a format other than the default.
  TList list;
  list.SetDefaultPixelFormat(listFormat);
  list.Item(list.AddItem())->PixelFormat = itemFormat;
  TList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.DefaultPixelFormat(), listFormat);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.Item(0)->PixelFormat, itemFormat);
}

TEST(Lists, AssignCopiesThePixelFormatsAndItemsOfAnySize) {
  zyn::test::EnsureApp();
  CheckAssignCopiesThePixelFormats<TZCLImageList>(spf8bit, spf4bit);
  CheckAssignCopiesThePixelFormats<TZCLBitmapList>(spfMono, spf16bit);
  // Items of 24 x 20 arrive with their size and their images in the copy's new items.
  TZCLImageList list;
  // An empty image list reports index 0 as current.
  EXPECT_EQ(list.CurrentIndex(), 0);
  auto* item = list.Item(list.AddItem());
  item->SetSize(0, 24);
  // Dimension 0 is the width, set to 24, and dimension 1 the height, set to 20. The 48 x 20 image
  // below therefore yields two images.
  item->SetSize(1, 20);
  QImage two(48, 20, QImage::Format_RGB32);
  two.fill(Qt::white);
  two.setPixelColor(30, 5, Qt::blue);
  item->AddBitmap(two);
  TZCLImageList copy;
  copy.Assign(list);
  ASSERT_EQ(copy.GetImageCount(0), 2);
  EXPECT_EQ(copy.GetDimension(0, 0), 24);
  EXPECT_EQ(copy.GetDimension(0, 1), 20);
  // Pixel (30, 5) of the strip falls in the second image at 30 - 24 = 6.
  EXPECT_EQ(copy.GetBitmap(0, 1).pixelColor(6, 5), QColor(Qt::blue));
}

TEST(Lists, BitmapItemsLoadFromTheListSource) {
  zyn::test::EnsureApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString listFile = dir.filePath(QStringLiteral("bilder.bmp"));
  {
    QFile file(listFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TwoBitmapListFile());
  }
  QImage eight(3, 3, QImage::Format_RGB32);
  eight.fill(Qt::yellow);
  // The file name is the list file's first three letters ("bil") followed by the ident, which
  // source 4 looks for.
  ASSERT_TRUE(eight.save(dir.filePath(QStringLiteral("bil8.bmp")), "BMP"));
  TZCLBitmapList list;
  list.SetSource(1);
  list.SetPathPrefixKind(ppFixed);
  list.SetFileName(listFile);
  auto* wanted = list.Item(list.AddItem());
  wanted->SetIdent(7);
  // Ident 7 finds the blue bitmap in the list file through its offset table.
  EXPECT_EQ(wanted->LoadedBitmap().pixelColor(0, 0), QColor(Qt::blue));
  // The image interface loads the same way.
  for (const int source : {1, 4}) {
    SCOPED_TRACE(source);
    TZCLBitmapList fed;
    fed.SetSource(source);
    fed.SetPathPrefixKind(ppFixed);
    fed.SetFileName(listFile);
    // Source 1 reads ident 5 (red, 4 wide) from the list file. Source 4 reads ident 8 (yellow, 3
    // wide) from bil8.bmp.
    fed.Item(fed.AddItem())->SetIdent(source == 1 ? 5 : 8);
    EXPECT_EQ(fed.GetImageCount(0), 1);
    EXPECT_TRUE(fed.IsValidImage(0, 0));
    EXPECT_EQ(fed.GetDimension(0, 0), source == 1 ? 4 : 3);
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(Qt::white);
    TCanvas canvas(&target);
    fed.Draw(canvas, 1, 1, 0, 0);
    EXPECT_EQ(target.pixelColor(1, 1), source == 1 ? QColor(Qt::red) : QColor(Qt::yellow));
  }
  // A bitmap file per item: the first three letters of the file name and the ident.
  QImage single(2, 2, QImage::Format_RGB32);
  single.fill(Qt::green);
  ASSERT_TRUE(single.save(dir.filePath(QStringLiteral("bil9.bmp")), "BMP"));
  list.SetSource(4);
  auto* nine = list.Item(list.AddItem());
  nine->SetIdent(9);
  EXPECT_EQ(nine->SourceFileName(), dir.filePath(QStringLiteral("bil9.bmp")));
  EXPECT_EQ(nine->LoadedBitmap().size(), QSize(2, 2));
  // Source 0 leaves an empty bitmap empty; a missing list file is reported.
  list.SetSource(0);
  auto* none = list.Item(list.AddItem());
  // With source 0 an item loads nothing and keeps its empty bitmap.
  EXPECT_TRUE(none->LoadedBitmap().isNull());
  list.SetSource(1);
  list.SetFileName(dir.filePath(QStringLiteral("fehlt.bmp")));
  // A list file that does not exist raises EListData when the item loads.
  EXPECT_THROW(none->LoadedBitmap(), EListData);
}

}  // namespace
}  // namespace zyn
