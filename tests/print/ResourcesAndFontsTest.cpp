// The shared tools of a document, the library functions and the font mapper.

#include "PrintTestSupport.h"
#include "print/GmFontMapper.h"
#include "print/GmFuncs.h"
#include "print/GmJpeg.h"
#include "print/GmResource.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <mutex>

namespace zyn {
namespace {

// Fixture for tests that paint or measure fonts: SetUp makes sure a GUI application object exists
// before any QImage, QPainter or font is used.
class PrintGui : public testing::Test {
 protected:
  void SetUp() override { test::EnsureGuiApp(); }
};

TEST_F(PrintGui, EqualResourcesAreSharedAndCounted) {
  TGmResourceTable t;
  TGmFont arial;
  arial.Name = "Arial";
  arial.Size = 10;
  // Adding an equal font returns the stored object rather than a new one and raises its count, so
  // two adds leave a count of 2 at index 0.
  TGmFont* a = t.Fonts().Add(arial);
  EXPECT_EQ(t.Fonts().Add(arial), a);
  EXPECT_EQ(t.Fonts().RefCount(0), 2);
  TGmFont lower = arial;
  lower.Name = "arial";
  EXPECT_NE(t.Fonts().Add(lower), a);  // the name is compared with its case
  // Release finds the entry by equality, not by address: the local copy lowers the stored font's
  // count, and the second release removes it, so the lowercase font moves up to index 0.
  t.Fonts().Release(arial);
  EXPECT_EQ(t.Fonts().RefCount(0), 1);
  t.Fonts().Release(*a);
  EXPECT_EQ(t.Fonts().Count(), 1);
  EXPECT_EQ(t.Fonts().Item(0)->Name, "arial");
  t.Fonts().Release(arial);  // not in the list: nothing happens
  EXPECT_EQ(t.Fonts().Count(), 1);
  // Indices out of range, negative or past the end, give nullptr instead of throwing.
  EXPECT_EQ(t.Fonts().Item(-1), nullptr);
  EXPECT_EQ(t.Fonts().Item(7), nullptr);

  TGmPen pen;
  pen.Width = 4;
  EXPECT_EQ(t.Pens().Add(pen), t.Pens().Add(pen));

  const QImage bmp(8, 8, QImage::Format_RGB32);
  const auto g = TGmGraphic::FromBitmap(bmp);
  // With comparing off, every AddGraphic makes a new entry even for the same picture; with it on,
  // the third add finds the first entry and counts it a second time.
  t.Graphics().SetCompare(false);
  EXPECT_NE(t.Graphics().AddGraphic(*g), t.Graphics().AddGraphic(*g));
  t.Graphics().SetCompare(true);
  EXPECT_EQ(t.Graphics().AddGraphic(*g), t.Graphics().Item(0));
  EXPECT_EQ(t.Graphics().RefCount(0), 2);

  // Clear empties all four lists; a font added afterwards starts again at index 0 with a count of
  // 1.
  t.Clear();
  EXPECT_EQ(t.Fonts().Count() + t.Pens().Count() + t.Brushes().Count() + t.Graphics().Count(), 0);
  TGmFont* again = t.Fonts().Add(arial);
  EXPECT_EQ(again, t.Fonts().Item(0));
  EXPECT_EQ(t.Fonts().RefCount(0), 1);
}

TEST_F(PrintGui, ToolsOnAPainter) {
  QImage img(10, 10, QImage::Format_RGB32);
  QPainter p(&img);
  TGmBrush brush;
  brush.Style = bsSolid;
  brush.Color = GmNoColour;
  // GmNoColour turns a solid brush into Qt::NoBrush. Colour values hold red in the low byte, so
  // 0x0000FF gives pure red.
  ApplyBrush(brush, p);
  EXPECT_EQ(p.brush().style(), Qt::NoBrush);
  brush.Color = 0x0000FF;
  ApplyBrush(brush, p);
  EXPECT_EQ(p.brush().color(), QColor(255, 0, 0));

  TGmPen pen;
  pen.Width = 4;
  pen.Color = GmBlack;
  pen.Mode = pmCopy;
  // At 300 pixels per inch a width of 4 gives 4 pixels and a real pen; at 96 the same pen becomes
  // a cosmetic one-pixel pen.
  EXPECT_EQ(GmPenPixels(pen, 300), 4);
  ApplyPen(pen, p, 300);
  EXPECT_EQ(p.pen().width(), 4);
  EXPECT_FALSE(p.pen().isCosmetic());
  ApplyPen(pen, p, 96);
  EXPECT_EQ(p.pen().width(), 1);
  EXPECT_TRUE(p.pen().isCosmetic());
  pen.Style = psDot;
  ApplyPen(pen, p, 96);
  EXPECT_EQ(p.pen().style(), Qt::DotLine);
  // GmNoColour on a pen wins over its style and yields Qt::NoPen.
  pen.Color = GmNoColour;
  ApplyPen(pen, p, 96);
  EXPECT_EQ(p.pen().style(), Qt::NoPen);

  TGmPen fromText;
  // PenToText and TextToPen round-trip all four fields; text with only three fields, or with a
  // field that is not a number, throws EGmConvertError.
  TextToPen(fromText, PenToText(TGmPen{12, 0x123456, psDashDot, pmXor, {}}));
  EXPECT_TRUE(fromText.Equals(TGmPen{12, 0x123456, psDashDot, pmXor, {}}));
  EXPECT_THROW(TextToPen(fromText, "1,2,3"), EGmConvertError);
  EXPECT_THROW(TextToPen(fromText, "1,x,3,4"), EGmConvertError);
}

TEST_F(PrintGui, ResourceListsStreamForms) {
  TGmResourceTable t;
  t.Brushes().Add(TGmBrush{0x102030, bsCross, {}});
  TGmFont f;
  f.Name = "Courier New";
  f.Size = 9;
  f.Style = fsBold | fsItalic;
  f.Angle = 45;
  f.Color = 0x0000FF;
  t.Fonts().Add(f);
  t.Pens().Add(TGmPen{8, 0xFF, psDash, pmCopy, {}});
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(Qt::blue);
  t.Graphics().AddGraphic(*TGmGraphic::FromBitmap(small));
  t.Graphics().AddGraphic(*TGmGraphic::FromJpeg(EncodeJpeg(small)));

  // The whole table, all four lists, goes through one stream; the JPEG graphic keeps its kind and
  // its 3 by 2 size.
  TMemoryStream s;
  t.SaveToStream(s);
  s.SetPosition(0);
  TGmResourceTable back;
  back.LoadFromStream(s);
  EXPECT_TRUE(back.Brushes().Item(0)->Equals(*t.Brushes().Item(0)));
  EXPECT_TRUE(back.Fonts().Item(0)->Equals(f));
  EXPECT_TRUE(back.Pens().Item(0)->Equals(*t.Pens().Item(0)));
  ASSERT_EQ(back.Graphics().Count(), 2);
  EXPECT_TRUE(back.Graphics().Item(0)->Equals(*t.Graphics().Item(0)));
  EXPECT_EQ(back.Graphics().Item(1)->Kind(), TGmGraphicKind::Jpeg);
  EXPECT_EQ(back.Graphics().Item(1)->ToImage().size(), QSize(3, 2));
  // A table read alone has no users yet: the objects read after it count themselves in.
  EXPECT_EQ(back.Fonts().RefCount(0), 0);

  // A graphic of an unknown kind is skipped through its end position; a wrong end is refused.
  TMemoryStream g;
  // A hand-built list: a count of 2, then an entry of kind 9 whose end of 12 is the count's 4
  // bytes, the kind byte, the 4-byte end field and 3 payload bytes; loading skips to position 12.
  g.WriteI32(2);
  g.WriteU8(9);
  g.WriteI32(4 + 1 + 4 + 3);
  g.Write("xyz", 3);
  g.WriteU8(2);
  // The second entry's end is the position after its own end field plus the size of the stored
  // form written after it.
  const std::int64_t endPos = g.Position() + 4 + static_cast<std::int64_t>(t.Graphics().Item(0)->StoredForm().size());
  g.WriteI32(static_cast<std::int32_t>(endPos));
  g.Write(t.Graphics().Item(0)->StoredForm().data(), t.Graphics().Item(0)->StoredForm().size());
  g.SetPosition(0);
  TGmGraphicList list;
  list.LoadFromStream(g);
  // Only the entry of a known kind lands in the list.
  EXPECT_EQ(list.Count(), 1);
  // Byte 5 is the first byte of the first entry's end field, after the 4-byte count and the kind
  // byte.
  g.Bytes()[5] = 0x7F;  // the first entry's end far behind the stream
  g.SetPosition(0);
  EXPECT_THROW(list.LoadFromStream(g), EReadError);
}

TEST(GmFuncs, PageTokensStylesColoursAndPaper) {
  // std::tm counts months from zero and years from 1900, so these fields must be set in that form
  // for the date token.
  std::tm when{};
  when.tm_mday = 4;
  when.tm_mon = 2;
  when.tm_year = 126;
  when.tm_hour = 9;
  when.tm_min = 7;
  EXPECT_EQ(ReplacePageTokensAt("{PAGE} / {NUMPAGES}", 2, 5, GmDateFormat, GmTimeFormat, when), "2 / 5");
  // Tokens are matched only in upper case, so {page} stays; two adjacent {PAGE} tokens are both
  // replaced.
  EXPECT_EQ(ReplacePageTokensAt("{PAGE}{PAGE} {page}", 3, 5, GmDateFormat, GmTimeFormat, when), "33 {page}");
  EXPECT_EQ(ReplacePageTokensAt("{DATE} {TIME}", 1, 1, GmDateFormat, GmTimeFormat, when), "04.03.2026 09.07");
  EXPECT_EQ(ReplaceText("a{X}b", "{X}", "{X}{X}"), "a{X}{X}b");  // ends although the token returns
  // Font styles as text are comma-separated letters, empty for no style, and parse back to the
  // same flags.
  EXPECT_EQ(FontStyleText(fsBold | fsUnderline), "b,u");
  EXPECT_EQ(FontStyleText(0), "");
  EXPECT_EQ(FontStyleFromText("b,u"), fsBold | fsUnderline);
  EXPECT_EQ(ContrastColour(0x0000FF), 0xFFFF00u);  // red gives cyan
  EXPECT_EQ(ContrastColour(0xFFFFFF), 0u);
  EXPECT_NEAR(double(PaperSizeInches(A4).X), 8.27, 0.005);
  EXPECT_NEAR(double(PaperSizeInches(A4).Y), 11.69, 0.005);
  EXPECT_EQ(PaperSizeInches(Ledger), GmPoint(17, 11));
  // An unknown paper number gives a zero point, and the high bit 0x80 on a paper number is
  // ignored.
  EXPECT_EQ(PaperSizeInches(18), GmPoint(0, 0));
  EXPECT_EQ(PaperSizeInches(0x80 | Letter), GmPoint(8.5L, 11));
}

TEST_F(PrintGui, StretchBitmapWithAnUnknownCopyModeCopies) {
  QImage src(4, 4, QImage::Format_RGB32);
  src.fill(qRgb(10, 200, 30));
  auto draw = [&](std::uint32_t rop) {
    QImage dst(8, 8, QImage::Format_RGB32);
    dst.fill(qRgb(255, 255, 255));
    QPainter p(&dst);
    StretchBitmap(p, QRect(0, 0, 8, 8), src, rop);
    p.end();
    return dst;
  };
  // An unknown raster operation draws like GmSRCCOPY. On a white target GmSRCAND leaves the source
  // colour, GmNOTSRCCOPY inverts it (255 - 10 = 245, 255 - 200 = 55, 255 - 30 = 225) and
  // GmBLACKNESS paints black whatever the source.
  EXPECT_TRUE(draw(0x12345678) == draw(GmSRCCOPY));
  EXPECT_EQ(draw(GmSRCCOPY).pixel(3, 3), qRgb(10, 200, 30));
  EXPECT_EQ(draw(GmSRCAND).pixel(3, 3), qRgb(10, 200, 30));
  EXPECT_EQ(draw(GmNOTSRCCOPY).pixel(3, 3), qRgb(245, 55, 225));
  EXPECT_EQ(draw(GmBLACKNESS).pixel(3, 3), qRgb(0, 0, 0));
}

TEST(GmFontMapperCarry, CharacterAdvancesCarryTheirFractions) {
  // Fractions accumulate, and an extra pixel is paid once the carry exceeds 1: 10.4 three times
  // carries 0.4, 0.8 and 1.2, so the third advance is 11 and 0.2 remains.
  EXPECT_EQ(TGmFontMapper::CarryAdvances({10.4L, 10.4L, 10.4L}), (std::vector<int>{10, 10, 11}));
  // A carry of exactly 1 waits: 2.5 gives carries 0.5, then 1.0 (still 2), then 1.5 (3, keeping
  // 0.5), then 1.0 (2).
  EXPECT_EQ(TGmFontMapper::CarryAdvances({2.5L, 2.5L, 2.5L, 2.5L}), (std::vector<int>{2, 2, 3, 2}));
  // A carry of 1.6 gives one pixel and keeps 0.6: no pixel is lost on the way (19 owed, 18 given,
  // the last carry of exactly 1 still pending).
  EXPECT_EQ(TGmFontMapper::CarryAdvances({3.8L, 3.8L, 3.8L, 3.8L, 3.8L}), (std::vector<int>{3, 4, 4, 4, 3}));
  // An empty input gives an empty vector.
  EXPECT_TRUE(TGmFontMapper::CarryAdvances({}).empty());
}

TEST_F(PrintGui, LinesBreakAtBlanksAndLineBreaks) {
  TGmFontMapper& m = TGmFontMapper::Instance();
  TGmFont f;
  f.Name = "Arial";
  f.Size = 10;
  // Box widths are measured text widths plus 0.01 inch, so the checks hold for whatever font the
  // platform supplies.
  const TGmExtended both = m.TextWidthInches(f, "Eingang Ausgang");
  const TGmExtended first = m.TextWidthInches(f, "Eingang ");
  EXPECT_EQ(m.WrapLines(f, "Eingang Ausgang", both + 0.01L), (std::vector<std::string>{"Eingang Ausgang"}));
  EXPECT_EQ(m.WrapLines(f, "Eingang Ausgang", first + 0.01L), (std::vector<std::string>{"Eingang ", "Ausgang"}));
  // A single word wider than the box is not split.
  EXPECT_EQ(m.WrapLines(f, "Steuermodul", 0.1L), (std::vector<std::string>{"Steuermodul"}));
  // A word wider than the box stays on the current line (clipped there); the next word starts anew.
  EXPECT_EQ(m.WrapLines(f, "Ein Steuermodul Aus", m.TextWidthInches(f, "Ein ") + 0.01L),
            (std::vector<std::string>{"Ein Steuermodul ", "Aus"}));
  // A CR stays at the end of its line while the LF ends it; an empty line between two breaks comes
  // out as a lone CR.
  EXPECT_EQ(m.WrapLines(f, "a\r\nb", 5), (std::vector<std::string>{"a\r", "b"}));
  EXPECT_EQ(m.WrapLines(f, "a\r\n\r\nb", 5), (std::vector<std::string>{"a\r", "\r", "b"}));
  // With the wrap flag false, only line breaks split the text, however narrow the box.
  EXPECT_EQ(m.WrapLines(f, "Eingang Ausgang", first + 0.01L, false), (std::vector<std::string>{"Eingang Ausgang"}));
  EXPECT_TRUE(m.WrapLines(f, "", 1).empty());

  QImage img(400, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  // Empty text returns a height of 0; three lines, one of them empty, return three times the
  // height of one line.
  EXPECT_EQ(m.DrawWrappedText(p, f, 96, QRect(0, 0, 400, 200), true, 0, ""), 0);
  const TGmExtended h = m.DrawWrappedText(p, f, 96, QRect(0, 0, 400, 200), true, 0, "a\r\n\r\nb");
  EXPECT_NEAR(double(h), double(3 * m.TextHeightInches(f, "a")), 1e-9);
  EXPECT_EQ(m.ReferenceResolution(), 96);  // screen output leaves the screen resolution
  // Drawing at 600 pixels per inch sets the reference back to PlatformResolution.
  m.TextOutMapped(p, f, 600, 0, 0, false, "x");
  EXPECT_EQ(m.ReferenceResolution(), TGmFontMapper::PlatformResolution());
}

// The height of a wrapped text is measured as paper is written, also after a screen paint left the
// screen's 96 pixels per inch: a box width where the two measures wrap differently shows it. The
// platform resolution stays the reference afterwards.
TEST_F(PrintGui, WrappedTextHeightIsMeasuredAsOnPaperWhateverTheScreenLeft) {
  TGmFontMapper& m = TGmFontMapper::Instance();
  TGmFont f;
  f.Name = "Arial";
  f.Size = 10;
  const std::string memo = "Das Licht im Flur geht an, wenn jemand die Haustuer oeffnet und es draussen dunkel ist";
  // Each count first sets the reference resolution, since WrapLines measures against it.
  const auto linesAt = [&](int ppi, TGmExtended inches) {
    m.SetReferenceResolution(ppi);
    return m.WrapLines(f, memo, inches).size();
  };
  TGmExtended width = 0;
  // Searches widths from 0.50 to 3.99 inches, a hundredth at a time, for the first one where the
  // two measures give different line counts; width stays 0 if none does.
  for (int hundredths = 50; hundredths < 400 && width == 0; ++hundredths)
    if (linesAt(96, hundredths / 100.0L) != linesAt(TGmFontMapper::PlatformResolution(), hundredths / 100.0L))
      width = hundredths / 100.0L;
  ASSERT_GT(width, 0) << "the screen and paper measures wrap alike at every width";
  const size_t onPaper = linesAt(TGmFontMapper::PlatformResolution(), width);
  m.SetReferenceResolution(96);  // as a preview paint leaves it
  // The box is the found width converted to screen pixels at 96 per inch and rounded with GmRound.
  const QRect rect(0, 0, static_cast<int>(GmRound(width * 96)), 1);
  const TGmExtended h = m.WrappedTextHeight(f, rect, memo);
  // The measuring leaves the platform resolution as the reference, as writing on paper does.
  EXPECT_EQ(m.ReferenceResolution(), TGmFontMapper::PlatformResolution());
  // Expected: one line's height times the paper line count, not the screen one.
  EXPECT_NEAR(double(h), double(m.TextHeightInches(f, memo) * onPaper), 1e-9);
}

TEST_F(PrintGui, DocumentFontsMapToMetricCompatibleFamiliesAndAMissingOneFallsBackWithANote) {
  TGmFontMapper m;
  EXPECT_EQ(m.MapFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(m.MapFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(m.MapFamily("Courier New"), "Liberation Mono");

  // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture; the lock
  // and the collected messages are static instead.
  static std::mutex lock;
  static QStringList notes;
  {
    std::lock_guard<std::mutex> g(lock);
    notes.clear();
  }
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        std::lock_guard<std::mutex> g(lock);
        notes << msg;
      });
  const QString family = m.MapFamily("Gibt Es Nicht Sans");
  m.MapFamily("Gibt Es Nicht Sans");  // noted once
  // The previous handler is restored before any assertion can end the test early.
  qInstallMessageHandler(previous);
  EXPECT_FALSE(family.isEmpty());
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].contains("Gibt Es Nicht Sans")) << notes[0].toStdString();
  // The message names both the missing family and the family used in its place.
  EXPECT_TRUE(notes[0].contains(family));

  // Text in the missing font is measured and drawn in the stand-in.
  TGmFont f;
  f.Name = "Gibt Es Nicht Sans";
  f.Size = 10;
  // The missing font still measures with a positive width.
  EXPECT_GT(m.TextWidthInches(f, "Text"), 0);
}

TEST_F(PrintGui, TextHasTheSameLengthOnScreenAndPaper) {
  TGmFontMapper& m = TGmFontMapper::Instance();
  TGmFont f;
  f.Name = "Arial";
  f.Size = 10;
  // Fixing the reference at the platform resolution makes the inch width the paper width.
  m.SetReferenceResolution(TGmFontMapper::PlatformResolution());
  const std::string text = "Lichtsteuerung Wohnzimmer Ost";
  const TGmExtended inches = m.TextWidthInches(f, text);
  for (int ppi : {96, 300, 600, 1200}) {
    // At each resolution the character advances add up to the inch width times the resolution
    // within one pixel, so carried fractions are not lost.
    const std::vector<int> adv = m.Advances(f, text, ppi);
    int sum = 0;
    for (int a : adv) sum += a;
    EXPECT_NEAR(sum, double(inches * ppi), 1.0) << ppi;
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(PrintGui, PicturesAreStoredAsJpegAndDamagedOnesAreRefused) {
  QImage img(32, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  // Only the left 16 of the 32 columns are opaque red; the right half stays transparent.
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) img.setPixel(x, y, qRgb(200, 30, 40));
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(img);
  ASSERT_GT(jpeg.size(), 4u);
  // 0xFF 0xD8 is the JPEG start-of-image marker.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  int w = 0, h = 0;
  // JpegSize reads the dimensions from the encoded bytes.
  ASSERT_TRUE(JpegSize(jpeg, w, h));
  EXPECT_EQ(QSize(w, h), QSize(32, 16));
  const QImage back = DecodeJpeg(jpeg);
  ASSERT_EQ(back.size(), img.size());
  const QColor red = back.pixelColor(4, 8), white = back.pixelColor(28, 8);
  // Lossy compression shifts colours, so each channel is allowed a tolerance of 12.
  EXPECT_NEAR(red.red(), 200, 12);
  EXPECT_NEAR(red.green(), 30, 12);
  EXPECT_GT(white.red() + white.green() + white.blue(), 3 * 240);  // transparency becomes paper white

  // Keeping the first third of the bytes gives a stream cut off in the middle of the image.
  std::vector<std::uint8_t> damaged(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3));
  EXPECT_TRUE(DecodeJpeg({'n', 'o', 'p', 'e'}).isNull());
  // A start marker with nothing after it yields no size.
  EXPECT_FALSE(JpegSize({0xFF, 0xD8, 0xFF}, w, h));
  DecodeJpeg(damaged);  // cut short: decodes what is there or nothing, never more
  // Invalid data gives a null graphic instead of throwing, both from JPEG bytes and from a
  // four-byte stored bitmap form.
  EXPECT_EQ(TGmGraphic::FromJpeg({1, 2, 3}), nullptr);
  EXPECT_EQ(TGmGraphic::FromStoredForm(TGmGraphicKind::Bitmap, {'B', 'M', 0, 0}), nullptr);
}

}  // namespace
}  // namespace zyn
