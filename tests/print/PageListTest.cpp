// Pages, the page list with its notifications, the recording canvas and the page objects.

#include "PrintTestSupport.h"
#include "print/GmCanvas.h"
#include "print/GmFontMapper.h"
#include "print/GmOutput.h"
#include "print/GmPageList.h"
#include "print/GmStream.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

namespace zyn {
namespace {

class PageList : public testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApp();
    fList.Events().OnPageChanged = [this] { ++fPageChanged; };
    fList.Events().OnPageCountChanged = [this] { ++fCountChanged; };
    fList.Events().OnNewPage = [this] { ++fNewPage; };
    fList.Events().OnCurrentPageChanged = [this] { ++fCurrentChanged; };
  }
  TGmPageList fList;
  int fPageChanged = 0, fCountChanged = 0, fNewPage = 0, fCurrentChanged = 0;
};

TEST_F(PageList, PaperSizesAndOrientation) {
  fList.AddPage();
  EXPECT_EQ(fList.CurrentPage(), 1);
  EXPECT_EQ(fList.GetPage(1)->Width(), 210 / 25.4L);
  EXPECT_EQ(fList.GetPage(1)->Height(), 297 / 25.4L);
  fList.AddPage();
  fList.Canvas().Line(gmMillimeters, 10, 10, 20, 20);
  fList.SetOrientation(gmLandscape);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(double(fList.GetPage(i)->GetSize(gmMillimeters).X), 297, 1e-9);
    EXPECT_NEAR(double(fList.GetPage(i)->GetSize(gmMillimeters).Y), 210, 1e-9);
  }
  const auto* line = static_cast<TGmLineObject*>(fList.GetPage(2)->Objects().Item(0));
  EXPECT_NEAR(double(line->Left(gmMillimeters)), 10, 1e-9);  // objects stay where they are
  fList.SetPaperSize(Letter);
  EXPECT_EQ(fList.GetPage(1)->Width(), 11);
  EXPECT_EQ(fList.GetPage(1)->Height(), 8.5L);
  fList.SetPaperSize(Custom);
  EXPECT_EQ(fList.GetPage(2)->Width(), 11);
  fList.AddPage();  // a new page of a custom paper keeps the current size
  EXPECT_EQ(fList.GetPage(3)->Height(), 8.5L);
}

TEST_F(PageList, InsertingMakesTheLastPageCurrentAndNotifies) {
  for (int i = 0; i < 3; ++i) fList.AddPage();
  TGmPage* first = fList.GetPage(1);
  fPageChanged = fCountChanged = 0;
  TGmPage* inserted = fList.InsertPage(0);
  EXPECT_EQ(inserted->PageNumber(), 1);
  EXPECT_EQ(first->PageNumber(), 2);
  EXPECT_EQ(fList.CurrentPage(), 4);
  EXPECT_EQ(fCountChanged, 1);
  EXPECT_EQ(fNewPage, 4);
  EXPECT_THROW(fList.GetPage(0), std::out_of_range);
  EXPECT_THROW(fList.GetPage(5), std::out_of_range);
  fCurrentChanged = 0;
  fList.SetCurrentPage(9);
  fList.SetCurrentPage(4);
  EXPECT_EQ(fCurrentChanged, 0);
  fList.SetCurrentPage(2);
  EXPECT_EQ(fCurrentChanged, 1);
}

TEST_F(PageList, UpdatesHoldNotificationsBackUntilTheEnd) {
  fList.EndUpdate();  // without a matching BeginUpdate: nothing
  EXPECT_EQ(fPageChanged + fCountChanged, 0);
  EXPECT_FALSE(fList.IsUpdating());
  fList.BeginUpdate();
  for (int i = 0; i < 5; ++i) {
    fList.AddPage();
    fList.Canvas().TextOut("Seite", 10, 10);
  }
  EXPECT_EQ(fPageChanged + fCountChanged, 0);
  EXPECT_EQ(fList.GetPage(5)->Objects().Count(), 1);  // objects are on their page at once
  fList.EndUpdate();
  EXPECT_EQ(fPageChanged, 1);
  EXPECT_EQ(fCountChanged, 1);
  fList.Canvas().TextOut("noch eine", 10, 20);
  EXPECT_EQ(fPageChanged, 2);
  int cleared = 0;
  fList.Events().OnCleared = [&] { ++cleared; };
  fList.Clear();
  EXPECT_EQ(fList.Count(), 1);
  EXPECT_EQ(fList.Resources().Fonts().Count(), 0);
  EXPECT_EQ(cleared, 1);
}

TEST_F(PageList, CanvasRecordsObjectsInInches) {
  fList.AddPage();
  TGmCanvas& c = fList.Canvas();
  auto* text = static_cast<TGmTextObject*>(c.TextOut("Text", 25.4L, 50.8L));
  EXPECT_EQ(text->ClipRect(), GmNoRect);
  EXPECT_NEAR(double(text->RectInches().Left), 1, 1e-15);
  EXPECT_NEAR(double(text->RectInches().Top), 2, 1e-15);
  EXPECT_EQ(text->Font()->Name, "Arial");
  EXPECT_EQ(text->Font()->Size, 10);
  EXPECT_EQ(c.LastObject(), text);

  c.MoveTo(gmMillimeters, 10, 10);
  EXPECT_EQ(fList.Current()->Objects().Count(), 1);  // MoveTo records nothing
  auto* l1 = static_cast<TGmLineObject*>(c.LineTo(gmMillimeters, 20, 10));
  auto* l2 = static_cast<TGmLineObject*>(c.LineTo(gmMillimeters, 20, 30));
  EXPECT_EQ(l1->Rect(gmMillimeters).Right, l2->Rect(gmMillimeters).Left);
  EXPECT_NEAR(double(l2->Rect(gmMillimeters).Bottom), 30, 1e-12);
  EXPECT_EQ(l1->Pen(), l2->Pen());  // equal pens share one entry
  EXPECT_EQ(fList.Resources().Pens().Count(), 1);

  QImage bmp(192, 96, QImage::Format_RGB32);
  bmp.fill(Qt::gray);
  auto* pic = static_cast<TGmGraphicObject*>(c.Draw(bmp, gmMillimeters, 20, 15, 0.5L));
  const TGmRect r = pic->Rect(gmMillimeters);
  EXPECT_NEAR(double(r.Left), 20, 1e-12);
  EXPECT_NEAR(double(r.Top), 15, 1e-12);
  EXPECT_NEAR(double(r.Right), 45.4, 1e-12);
  EXPECT_NEAR(double(r.Bottom), 27.7, 1e-12);
  EXPECT_EQ(pic->Picture()->Kind(), TGmGraphicKind::Bitmap);

  EXPECT_EQ(c.TextWidth(""), 0);
  EXPECT_GT(c.TextWidth("Äj"), 0);
  EXPECT_GT(c.TextHeight("Äj"), 0.1L);  // 10 pt is about 0.15 inch of cell
  EXPECT_EQ(c.Measured().Height().AsInches(), c.TextHeight("Äj"));
  EXPECT_EQ(c.BitmapWidth(bmp), 2);

  c.TextOut("gedreht", 10, 10, gmMillimeters, 90);
  EXPECT_EQ(static_cast<TGmTextObject*>(c.LastObject())->Font()->Angle, 90);
  c.TextOut("gerade", 10, 10);
  EXPECT_EQ(static_cast<TGmTextObject*>(c.LastObject())->Font()->Angle, 0);
}

// A text object's bounds are the outline of its letters, not its character cell: the blank top
// of an "x" finds nothing, its letter finds the object; a turned text turns its outline.
TEST_F(PageList, TextObjectsAreBoundedByTheirLettersNotByTheirCell) {
  fList.AddPage();
  TGmCanvas& c = fList.Canvas();
  struct TCase {
    const char* text;
    int angle;
  };
  for (const TCase& tc : {TCase{"x", 0}, TCase{"Ag", 0}, TCase{"._", 0}, TCase{"Ag", 90}}) {
    SCOPED_TRACE(std::string(tc.text) + " " + std::to_string(tc.angle));
    auto* text = static_cast<TGmTextObject*>(c.TextOut(tc.text, 25.4L, 25.4L, gmMillimeters, tc.angle));
    const QFont font = TGmFontMapper::Instance().MakeFont(*text->Font(), 600);
    const QFontMetricsF fm(font);
    QRectF letters = fm.tightBoundingRect(QString::fromLatin1(tc.text)).translated(0, fm.ascent());
    if (tc.angle) letters = QTransform().rotate(-tc.angle).mapRect(letters);
    letters.translate(600, 600);  // the origin, one inch from the page's corner
    const TGmIntRect b = RectFromCorners(text->GetBounds(600));
    EXPECT_NEAR(b.Left, letters.left(), 3);
    EXPECT_NEAR(b.Top, letters.top(), 3);
    EXPECT_NEAR(b.Right, letters.right(), 3);
    EXPECT_NEAR(b.Bottom, letters.bottom(), 3);
    if (tc.angle == 0 && std::string(tc.text) == "x") {
      TGmPage* page = fList.Current();
      const TGmExtended mid = 1 + (letters.center().x() - 600) / 600;
      EXPECT_EQ(page->ObjectAt(gmInches, mid, 1 + 2.0L / 600), nullptr) << "the blank top of the cell";
      EXPECT_EQ(page->ObjectAt(gmInches, mid, letters.center().y() / 600), text);
    }
  }
  EXPECT_EQ(RectFromCorners(static_cast<TGmTextObject*>(c.TextOut("", 25.4L, 25.4L))->GetBounds(600)).Right, 600)
      << "an empty text has no extent";
}

// A text box's bounds are the letters as drawn in it, placed by its alignments: the blank part of
// the box finds nothing, its letters find the box; a box without text is found nowhere.
TEST_F(PageList, TextBoxesAreBoundedByTheLettersOfTheirText) {
  TGmCanvas& c = fList.Canvas();
  struct TCase {
    int Alignment, VertAlignment;
  };
  for (const TCase& tc : {TCase{0, 0}, TCase{2, 0}, TCase{1, 2}}) {
    SCOPED_TRACE(std::to_string(tc.Alignment) + " " + std::to_string(tc.VertAlignment));
    fList.AddPage();
    TGmPage* page = fList.Current();
    // One to five inches across, one to two down, no margin.
    auto* box =
        static_cast<TGmTextBoxObject*>(c.TextBox("Haus", tc.Alignment, tc.VertAlignment, gmInches, 1, 1, 5, 2, 0));
    const QFontMetricsF fm(TGmFontMapper::Instance().MakeFont(*box->Font(), 600));
    const QRectF letters = fm.tightBoundingRect(QStringLiteral("Haus"));
    const TGmIntRect b = RectFromCorners(box->GetBounds(600));
    EXPECT_NEAR(b.Right - b.Left, letters.width(), letters.width() * 0.05 + 3);
    EXPECT_NEAR(b.Bottom - b.Top, letters.height(), letters.height() * 0.05 + 3);
    const double centre = (b.Left + b.Right) / 2.0;
    if (tc.Alignment == 0) EXPECT_NEAR(b.Left, 600, 10);
    if (tc.Alignment == 2) EXPECT_NEAR(centre, 1800, 10);
    if (tc.Alignment == 1) EXPECT_NEAR(b.Right, 3000, 10);
    if (tc.VertAlignment == 0) EXPECT_LT(b.Bottom, 600 + fm.height() + 3);
    if (tc.VertAlignment == 2) EXPECT_GT(b.Top, 1200 - fm.height() - 3);
    const TGmExtended x = centre / 600, y = (b.Top + b.Bottom) / 2.0 / 600;
    EXPECT_EQ(page->ObjectAt(gmInches, x, y), box);
    const TGmExtended blankX = tc.Alignment == 1 ? 1.2L : 4.8L;  // the far side of the box
    EXPECT_EQ(page->ObjectAt(gmInches, blankX, y), nullptr);
  }
  fList.AddPage();
  c.TextBox("", 0, 0, gmInches, 1, 1, 5, 2, 0);
  EXPECT_EQ(fList.Current()->ObjectAt(gmInches, 1.5L, 1.1L), nullptr);
}

// An object changes its place in the drawing order of the current page: 0 to the end (drawn
// last), 1 one place later, 2 one place earlier, 3 to the start; at either end it stays, and an
// object of another page is left alone.
TEST_F(PageList, ObjectsMoveInTheDrawingOrderOfTheCurrentPage) {
  fList.AddPage();
  TGmCanvas& c = fList.Canvas();
  TGmVisibleObject* a = static_cast<TGmVisibleObject*>(c.TextOut("a", 0, 0));
  TGmVisibleObject* b = static_cast<TGmVisibleObject*>(c.TextOut("b", 0, 0));
  TGmVisibleObject* d = static_cast<TGmVisibleObject*>(c.TextOut("d", 0, 0));
  const auto order = [this] {
    std::string s;
    for (const auto& o : fList.Current()->Objects().Items())
      s += static_cast<const TGmTextObject*>(o.get())->Text();
    return s;
  };
  struct {
    TGmVisibleObject* object;
    int how;
    const char* after;
  } const cases[] = {
      {a, 0, "bda"}, {a, 0, "bda"}, {a, 1, "bda"}, {a, 2, "bad"}, {b, 2, "bad"},
      {d, 3, "dba"}, {d, 3, "dba"}, {b, 1, "dab"}, {a, 1, "dba"},
  };
  for (const auto& k : cases) {
    fPageChanged = 0;
    k.object->Move(k.how);
    EXPECT_EQ(order(), k.after) << "move " << k.how;
    EXPECT_EQ(fPageChanged, 1);
  }
  fList.AddPage();  // the objects above are on page 1, the current page is 2
  c.TextOut("e", 0, 0);
  fPageChanged = 0;
  a->Move(3);
  EXPECT_EQ(order(), "e");
  EXPECT_EQ(fPageChanged, 0);
  fList.SetCurrentPage(1);
  EXPECT_EQ(order(), "dba");
}

// A polyline (18) or curve (19) "from the current position" starts where the last line or
// such a figure ended.
TEST_F(PageList, FiguresFromTheCurrentPositionStartWhereTheLastOneEnded) {
  fList.AddPage();
  TGmCanvas& c = fList.Canvas();
  c.MoveTo(gmInches, 1, 1);
  c.LineTo(gmInches, 2, 1);
  auto figure = [&](int type, const TGmPolyPoints& points) {
    auto o = std::make_unique<TGmPolyBaseObject>(&fList.Resources(), type);
    o->SetPoints(gmInches, points);
    o->SetPen(fList.Resources().Pens().Add(c.Pen()));
    fList.Current()->AddObject(std::move(o));
  };
  figure(18, {{2, 2}, {3, 2}});
  figure(19, {{3, 2.5L}, {3, 3}, {3, 4}});
  const QImage img = RenderPage(*fList.GetPage(1), 50);
  auto inked = [&](int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(inked(98, 102, 75)) << "the polyline starts at the line's end (2, 1)";
  EXPECT_TRUE(inked(123, 127, 100)) << "and runs through its points";
  EXPECT_TRUE(inked(148, 152, 150)) << "the curve starts at the polyline's end (3, 2)";
  EXPECT_FALSE(inked(98, 102, 130));
}

TEST_F(PageList, TextBoxesGrowToTheirTextOrKeepTheirHeight) {
  fList.AddPage();
  TGmCanvas& c = fList.Canvas();
  const std::string text = "Eine Zeile, die in einer schmalen Box auf mehrere Zeilen umbricht";
  auto* grown = static_cast<TGmTextBoxObject*>(c.TextBox(text, 0, 0, gmMillimeters, 10, 10, 40, 0));
  const TGmExtended margin = 1 / 25.4L;
  EXPECT_EQ(grown->InnerMargin(), margin);
  const TGmExtended lineHeight = TGmFontMapper::Instance().TextHeightInches(*grown->Font(), text);
  const TGmExtended height = grown->RectInches().Bottom - grown->RectInches().Top;
  EXPECT_EQ(height, grown->TextHeight());
  EXPECT_GT(height, 3 * lineHeight);  // several lines
  EXPECT_NEAR(double(height - 2 * margin), double(lineHeight * GmRound((height - 2 * margin) / lineHeight)), 0.001);
  auto* fixed = static_cast<TGmTextBoxObject*>(c.TextBox(text, 0, 0, gmMillimeters, 10, 10, 40, 15));
  EXPECT_NEAR(double(fixed->Rect(gmMillimeters).Bottom - fixed->Rect(gmMillimeters).Top), 5, 1e-12);
  EXPECT_NEAR(double(fixed->TextHeight()), 5 / 25.4, 1e-12);
}

TEST_F(PageList, ObjectsAreShiftedToTheirOriginAndFoundFromTheTop) {
  fList.AddPage();
  TGmCanvas& c = fList.Canvas();
  c.SetCoordsRelativeTo(gmFromUserMargins);
  auto* a = static_cast<TGmRectangleShape*>(c.Rectangle(gmInches, 0, 0, 1, 1));
  EXPECT_EQ(a->RectInches(), GmRect(0.5L, 0.5L, 1.5L, 1.5L));
  c.SetCoordsRelativeTo(gmFromPrinterMargins);
  fList.PrinterMargins = [](TGmOrientation) { return GmPoint(0.25L, 0.125L); };
  auto* b = static_cast<TGmRectangleShape*>(c.Rectangle(gmInches, 0.5L, 0.5L, 1.5L, 1.5L));
  EXPECT_EQ(b->RectInches(), GmRect(0.75L, 0.625L, 1.75L, 1.625L));
  c.SetCoordsRelativeTo(gmFromHeaderLine);
  auto* h = static_cast<TGmRectangleShape*>(c.Rectangle(gmInches, 3, 3, 4, 4));
  EXPECT_EQ(h->RectInches().Top, 3.5L + fList.Header().Height());

  TGmPage* page = fList.Current();
  EXPECT_EQ(page->ObjectAt(gmInches, 1.2L, 1.2L), b);  // covered by a and b: the later one
  EXPECT_EQ(page->ObjectAt(gmInches, 0.6L, 0.55L), a);
  EXPECT_EQ(page->ObjectAt(gmInches, 5, 9), nullptr);
  b->Move(3);  // to the start: now a is on top
  EXPECT_EQ(page->Objects().Item(0), b);
  EXPECT_EQ(page->ObjectAt(gmInches, 1.2L, 1.2L), a);
}

TEST_F(PageList, HeaderAndFooterDrawOnlyWhenVisible) {
  fList.AddPage();
  fList.Header().CaptionCenter().SetCaption("Kopf");
  fList.Footer().CaptionLeft().SetCaption("Fuß");
  QImage blank(RenderPage(*fList.GetPage(1), 50).size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  blank.setDotsPerMeterX(RenderPage(*fList.GetPage(1), 50).dotsPerMeterX());
  blank.setDotsPerMeterY(blank.dotsPerMeterX());
  EXPECT_TRUE(RenderPage(*fList.GetPage(1), 50) == blank);
  int changes = 0;
  fList.Events().OnHeaderFooterChanged = [&] { ++changes; };
  fList.Footer().SetVisible(true);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(RenderPage(*fList.GetPage(1), 50) == blank);
  fList.GetPage(1)->SetShowFooter(false);
  EXPECT_TRUE(RenderPage(*fList.GetPage(1), 50) == blank);

  // Rectangles in inches: within the margins, as high as the largest caption font.
  fList.Header().CaptionRight().EditFont([](TGmFont& f) { f.Size = 20; });
  const TGmRect hr = fList.HeaderRect();
  EXPECT_EQ(hr.Left, 0.5L);
  EXPECT_EQ(hr.Right, 210 / 25.4L - 0.5L);
  EXPECT_GT(hr.Bottom - hr.Top, fList.Footer().Height());
  EXPECT_EQ(fList.FooterRect().Bottom, 297 / 25.4L - 0.5L);
}

TEST_F(PageList, ObjectsNotToBePrintedAreDrawnOnScreensOnly) {
  fList.AddPage();
  fList.Canvas().Brush().Style = bsSolid;
  fList.Canvas().Brush().Color = 0x000000;
  fList.Canvas().Rectangle(gmInches, 1, 1, 2, 2)->SetPrintable(false);
  const QImage screen = RenderPage(*fList.GetPage(1), 50, true);
  EXPECT_EQ(screen.pixel(75, 75), qRgb(0, 0, 0));
  QImage page(screen.size(), QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    fList.GetPage(1)->Draw(p, 50, 50, false);
  }
  EXPECT_EQ(page.pixel(75, 75), qRgb(0, 0, 0));  // an image is no printer: still drawn
}

// The canvas's last object is answered only while it is on a page: clearing the pages (each
// build of the documentation does), loading pages or taking the object off its page leaves none.
TEST_F(PageList, LastObjectIsGoneWithItsPage) {
  TGmCanvas& c = fList.Canvas();
  const auto recordOne = [&] {
    fList.Clear();
    c.TextOut("Kopf", 10, 10);
    return c.LastObject();
  };
  ASSERT_NE(recordOne(), nullptr);
  fList.Clear();
  EXPECT_EQ(c.LastObject(), nullptr) << "cleared";

  recordOne();
  TGmPageList other;
  other.AddPage();
  TMemoryStream out;
  other.SaveToStream(out);
  TMemoryStream in(out.Bytes());
  fList.LoadFromStream(in);
  EXPECT_EQ(c.LastObject(), nullptr) << "loaded";

  TGmBaseObject* last = recordOne();
  c.Line(gmMillimeters, 0, 0, 5, 5);
  TGmBaseObject* line = c.LastObject();
  ASSERT_NE(line, last);
  const std::unique_ptr<TGmBaseObject> taken = fList.Current()->Objects().Extract(1);
  EXPECT_EQ(c.LastObject(), nullptr) << "taken off its page";
  EXPECT_EQ(taken.get(), line);
}

}  // namespace
}  // namespace zyn
