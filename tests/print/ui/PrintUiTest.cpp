// Printing and previewing the documentation: the sheet mapping and the print loop into PDF files
// (checked with qpdf and pdftotext), cancelling, the preview's zoom and navigation, the thumbnail
// strip, and the documentation page with its golden pictures.

#include "model/base/ZYNOptionen.h"
#include "platform/LibraryTexts.h"
#include "platform/MessageDlg.h"
#include "print/doc/DocLayout.h"
#include "print/GmRichText.h"
#include "widgets/bars/Components.h"
#include "print/ui/FrPrintVorschau.h"
#include "print/ui/GmPreview.h"
#include "print/ui/GmThumbnails.h"
#include "shell/BarLibraryTexts.h"
#include "tests/print/DocFixture.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/TestHome.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QPrintDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWheelEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace zyn {
namespace {

std::string Pdftotext(const std::string& pdf, int page = 0) {
  const std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return test::RunCommand("pdftotext -layout" + range + " '" + pdf + "' -");
}
int PdfPages(const std::string& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A document of n pages, each saying "Blatt i" at the top left.
void FillPages(TGmPageList& list, int n) {
  list.Clear();
  for (int i = 1; i <= n; ++i) {
    if (i > 1) list.AddPage();
    list.Canvas().TextOut("Blatt " + std::to_string(i), 20, 20);
  }
}

// Shows the preview 400 x 400 pixels large with one page at the zoom.
void ShowOnePage(TGmPreview& preview, int zoom) {
  preview.resize(400, 400);
  preview.show();
  FillPages(preview.Pages(), 1);
  preview.Refresh();
  preview.SetZoom(zoom);
  QApplication::processEvents();
}

// The text "Blatt 1" stands at 20 mm, 20 mm of the first page: a point inside it, in inches.
const QPointF kFirstText(25 / 25.4, 22 / 25.4);

// Shows the preview at 100 % with `pages` pages on the first one and answers the paper point of
// the text "Blatt 1".
QPoint ShowFirstPage(TGmPreview& preview, int pages) {
  preview.resize(500, 600);
  preview.show();
  FillPages(preview.Pages(), pages);
  preview.FirstPage();
  preview.SetZoom(100);
  QApplication::processEvents();
  return preview.PaperImage()->PageRect().topLeft() +
         QPoint(static_cast<int>(kFirstText.x() * 96), static_cast<int>(kFirstText.y() * 96));
}

class PrintUi : public test::AppTest {
 protected:
  void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
  std::string Path(const char* name) const { return QDir(fDir.path()).filePath(name).toStdString(); }
  QTemporaryDir fDir;
};

TEST_F(PrintUi, SheetMappingForOneTwoAndFourPagesPerSheet) {
  struct TCase {
    TGmPagesPerSheet pps;
    int position;
    bool landscape;
    QRect rect;
    int scale;
  };
  const int w = 2481, h = 3507;
  for (const TCase& c : {TCase{gmOnePage, 1, false, QRect(QPoint(0, 0), QPoint(w, h)), 100},
                         TCase{gmTwoPage, 1, false, QRect(QPoint(0, 0), QPoint(w, h / 2)), 70},
                         TCase{gmTwoPage, 2, false, QRect(QPoint(0, h / 2), QPoint(w, h)), 70},
                         TCase{gmTwoPage, 1, true, QRect(QPoint(0, 0), QPoint(w / 2, h)), 70},
                         TCase{gmFourPage, 1, false, QRect(QPoint(0, 0), QPoint(w / 2, h / 2)), 49},
                         TCase{gmFourPage, 2, false, QRect(QPoint(w / 2, 0), QPoint(w, h / 2)), 49},
                         TCase{gmFourPage, 3, false, QRect(QPoint(0, h / 2), QPoint(w / 2, h)), 49},
                         TCase{gmFourPage, 4, false, QRect(QPoint(w / 2, h / 2), QPoint(w, h)), 49}}) {
    const TGmSheetSlot slot = SheetSlot(c.pps, c.position, w, h, c.landscape);
    EXPECT_EQ(slot.Rect, c.rect) << c.pps << "/" << c.position;
    EXPECT_EQ(slot.Scale, c.scale) << c.pps << "/" << c.position;
  }
  EXPECT_TRUE(StartsSheet(gmOnePage, 2));
  EXPECT_FALSE(StartsSheet(gmTwoPage, 2));
  EXPECT_TRUE(StartsSheet(gmFourPage, 5));
  EXPECT_EQ(PageRange(3, 1), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(PageRange(2, 3), (std::vector<int>{2, 3}));
}

TEST_F(PrintUi, RangesCurrentPageAndSheetsPrintTheRightPagesWithProgress) {
  TGmPreview preview;
  FillPages(preview.Pages(), 5);
  preview.Refresh();
  std::vector<std::pair<int, int>> steps;
  auto record = [&](int printed, int total) {
    steps.emplace_back(printed, total);
    return true;
  };
  struct TCase {
    const char* name;
    int range, from, to;
    std::vector<int> pages;
  };
  preview.SetCurrentPage(4);
  for (const TCase& c : {TCase{"all.pdf", 0, 0, 0, {1, 2, 3, 4, 5}}, TCase{"cur.pdf", 1, 0, 0, {4}},
                         TCase{"range.pdf", 2, 2, 3, {2, 3}}, TCase{"back.pdf", 2, 3, 1, {3, 2, 1}}}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path(c.name)));
    steps.clear();
    const bool ok = c.range == 0   ? preview.PrintAll(printer, record)
                    : c.range == 1 ? preview.PrintCurrentPage(printer, record)
                                   : preview.PrintRange(c.from, c.to, printer, record);
    ASSERT_TRUE(ok) << c.name;
    const std::string pdf = Path(c.name);
    int status = 0;
    test::RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << c.name;
    ASSERT_EQ(PdfPages(pdf), static_cast<int>(c.pages.size())) << c.name;
    for (size_t i = 0; i < c.pages.size(); ++i)
      EXPECT_NE(Pdftotext(pdf, static_cast<int>(i) + 1).find("Blatt " + std::to_string(c.pages[i])), std::string::npos)
          << c.name << " sheet " << i + 1;
    ASSERT_EQ(steps.size(), c.pages.size());
    EXPECT_EQ(steps.back(), std::make_pair(static_cast<int>(c.pages.size()), static_cast<int>(c.pages.size())));
  }
  // Four pages on a sheet: five pages take two sheets.
  preview.Pages().SetPagesPerSheet(gmFourPage);
  ASSERT_TRUE(SaveDocumentPdf(preview.Pages(), PageRange(1, 5), Path("four.pdf")));
  EXPECT_EQ(PdfPages(Path("four.pdf")), 2);
  const std::string sheet1 = Pdftotext(Path("four.pdf"), 1);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(sheet1.find("Blatt " + std::to_string(i)), std::string::npos);
}

TEST_F(PrintUi, CancelStopsThePrintAndLeavesNoFile) {
  TGmPageList list;
  FillPages(list, 6);
  int calls = 0;
  auto cancelAtTwo = [&](int printed, int) {
    ++calls;
    return printed < 2;
  };
  // A new file is not made at all.
  const std::string pdf = Path("neu.pdf");
  EXPECT_FALSE(SaveDocumentPdf(list, PageRange(1, 6), pdf, {}, cancelAtTwo));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
  // An older file of that name stays as it was.
  const std::string old = Path("alt.pdf");
  {
    QFile f(QString::fromStdString(old));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alt");
  }
  EXPECT_FALSE(SaveDocumentPdf(list, PageRange(1, 6), old, {}, cancelAtTwo));
  QFile f(QString::fromStdString(old));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("alt"));
  // Printing to a file through the printer behaves alike.
  TGmPrinter printer;
  QPrinter qp(QPrinter::HighResolution);
  qp.setOutputFormat(QPrinter::PdfFormat);
  qp.setOutputFileName(QString::fromStdString(Path("drucker.pdf")));
  EXPECT_FALSE(printer.Print(list, PageRange(1, 6), qp, cancelAtTwo));
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("drucker.pdf"))));
  // An unwritable place is reported in German, naming the file.
  try {
    SaveDocumentPdf(list, PageRange(1, 1), "/proc/nicht/da.pdf");
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("/proc/nicht/da.pdf"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("konnte nicht geschrieben werden"), std::string::npos);
  }
}

TEST_F(PrintUi, PreviewZoomNavigationAndScrollPosition) {
  TGmPreview preview;
  preview.resize(400, 500);
  preview.show();
  FillPages(preview.Pages(), 3);
  preview.Refresh();
  preview.SetZoom(1000);
  EXPECT_EQ(preview.Zoom(), 400);
  preview.SetZoom(1);
  EXPECT_EQ(preview.Zoom(), 5);
  preview.SetMaxZoom(3);
  EXPECT_EQ(preview.MaxZoom(), 5);
  EXPECT_EQ(preview.Zoom(), 5);
  preview.SetMaxZoom(400);
  // Zoom to the page is limited by the smaller factor; to the width by the width.
  preview.ZoomToPage();
  const int gutter = preview.Gutter();
  const double pw = static_cast<double>(preview.Pages().Current()->Width()) * 96;
  const double ph = static_cast<double>(preview.Pages().Current()->Height()) * 96;
  EXPECT_EQ(preview.Zoom(),
            static_cast<int>(std::min((400 - 2 * gutter - 20) / pw, (500 - 2 * gutter - 20) / ph) * 100));
  preview.ZoomToWidth();
  EXPECT_EQ(preview.Zoom(), static_cast<int>((400 - 2 * gutter - 20) / pw * 100));
  // The relative scroll position survives a zoom change.
  preview.SetZoom(100);
  QApplication::processEvents();
  preview.ScrollToPercent(50, 0);
  preview.SetZoom(200);
  QApplication::processEvents();
  EXPECT_NEAR(preview.ScrollPercent().first, 50, 1);
  // A position exactly halfway between two pixels goes to the even one, as every rounding of the
  // library does: half of an odd range.
  for (int zoom = 100; zoom < 140 && preview.verticalScrollBar()->maximum() % 2 == 0; ++zoom) {
    preview.SetZoom(zoom);
    QApplication::processEvents();
  }
  const int range = preview.verticalScrollBar()->maximum();
  ASSERT_EQ(range % 2, 1) << "no zoom gave an odd scroll range";
  preview.ScrollToPercent(50, 0);
  EXPECT_EQ(preview.verticalScrollBar()->value(), (range / 2) % 2 == 0 ? range / 2 : range / 2 + 1) << range;
  // Navigation past either end changes nothing and reports nothing.
  int changes = 0;
  preview.OnPageChanged = [&] { ++changes; };
  ASSERT_EQ(preview.CurrentPage(), 3);  // the last recorded page
  preview.NextPage();
  EXPECT_EQ(changes, 0);
  preview.FirstPage();
  EXPECT_EQ(changes, 1);
  preview.PrevPage();
  EXPECT_EQ(preview.CurrentPage(), 1);
  EXPECT_EQ(changes, 1);
  // While the page list updates, the owner still hears of a page change.
  preview.BeginUpdate();
  preview.SetCurrentPage(2);
  EXPECT_EQ(changes, 2);
  preview.EndUpdate();
  preview.FirstPage();
  // The paper image: the page at 96 pixels per inch times the zoom; the top-left corner is (0, 0).
  TGmPaperImage* paper = preview.PaperImage();
  const double w = static_cast<double>(preview.Pages().Current()->Width());
  const double h = static_cast<double>(preview.Pages().Current()->Height());
  preview.SetZoom(100);
  EXPECT_EQ(paper->PagePixels(), QSize(static_cast<int>(std::lround(w * 96)), static_cast<int>(std::lround(h * 96))));
  preview.SetZoom(50);
  EXPECT_EQ(paper->PagePixels(), QSize(static_cast<int>(std::lround(w * 48)), static_cast<int>(std::lround(h * 48))));
  EXPECT_EQ(paper->PixelToPage(paper->PageRect().topLeft()), QPointF(0, 0));
}

TEST_F(PrintUi, ASelectedObjectIsFramedAndDraggedOnItsPage) {
  TGmPreview preview;
  const QPoint start = ShowFirstPage(preview, 1);
  TGmVisibleObject* object = preview.ObjectAt(kFirstText);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(preview.ObjectAt(QPointF(7, 10)), nullptr);
  TGmVisibleObject* reported = nullptr;
  preview.OnObjectMouseDown = [&](Qt::MouseButton, QPointF, TGmVisibleObject* o) { reported = o; };
  preview.SelectObject(object);
  TGmPaperImage* paper = preview.PaperImage();
  const auto* text = dynamic_cast<TGmBaseTextObject*>(object);
  ASSERT_NE(text, nullptr);
  const double left = static_cast<double>(text->Left(gmMillimeters));
  QTest::mousePress(paper, Qt::LeftButton, {}, start);
  QTest::mouseMove(paper, start + QPoint(96, 0));
  QTest::mouseRelease(paper, Qt::LeftButton, {}, start + QPoint(96, 0));
  EXPECT_EQ(reported, object);
  EXPECT_NEAR(static_cast<double>(text->Left(gmMillimeters)) - left, 25.4, 0.5);
  // A new current page drops the selection.
  preview.AddPage();
  preview.Refresh();
  EXPECT_EQ(preview.SelectedObject(), nullptr);
}

// A new document started on the preview's pages (as the documentation builder starts every
// build) frees the pages and their objects: the selection goes with them, and painting or a
// drag reads nothing freed (the tests run under the address sanitizer).
TEST_F(PrintUi, StartingADocumentDropsTheSelectedObject) {
  TGmPreview preview;
  const QPoint start = ShowFirstPage(preview, 2);
  TGmVisibleObject* object = preview.ObjectAt(kFirstText);
  ASSERT_NE(object, nullptr);
  preview.SelectObject(object);
  TGmPaperImage* paper = preview.PaperImage();
  QTest::mousePress(paper, Qt::LeftButton, {}, start);  // a drag of the selected object begins

  TDocLayout layout(preview.Pages());
  layout.StartDocument();
  EXPECT_EQ(preview.SelectedObject(), nullptr);
  EXPECT_EQ(preview.PageCount(), 1);
  paper->grab();
  QTest::mouseMove(paper, start + QPoint(40, 0));
  QTest::mouseRelease(paper, Qt::LeftButton, {}, start + QPoint(40, 0));
  paper->grab();
}

// The shadow and the grid repaint the paper image that shows them when one of their values
// changes, and Assign copies all of it with one callback; the margins' Assign copies the four
// sides and reports once.
TEST_F(PrintUi, ShadowGridAndMarginsReportTheirChanges) {
  TGmPreview preview;
  preview.resize(400, 500);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  QApplication::processEvents();
  test::TPaintCounter paints;
  preview.PaperImage()->installEventFilter(&paints);
  const auto repainted = [&](const std::function<void()>& change) {
    QApplication::processEvents();
    paints.Count = 0;
    change();
    QApplication::processEvents();
    return paints.Count > 0;
  };
  EXPECT_TRUE(repainted([&] { preview.Shadow().SetWidth(6); }));
  EXPECT_TRUE(repainted([&] { preview.Shadow().SetColor(Qt::red); }));
  EXPECT_TRUE(repainted([&] { preview.PageGrid().SetGridStyle(gmLines); }));
  EXPECT_TRUE(repainted([&] { preview.PageGrid().SetGridPen(QPen(Qt::blue, 1)); }));
  EXPECT_TRUE(repainted([&] { preview.PageGrid().SetSpacingInches(0.5L); }));
  EXPECT_FALSE(repainted([&] { preview.Shadow().SetWidth(6); }));  // unchanged: nothing
  // The margins' view: either pen, Visible and ShowPrinterMargins repaint.
  EXPECT_TRUE(repainted([&] { preview.MarginsView().SetVisible(true); }));
  EXPECT_TRUE(repainted([&] { preview.MarginsView().SetPen(QPen(Qt::green, 0, Qt::DashLine)); }));
  EXPECT_TRUE(repainted([&] { preview.MarginsView().SetShowPrinterMargins(true); }));
  EXPECT_TRUE(repainted([&] { preview.MarginsView().SetPrinterMarginPen(QPen(Qt::red, 0, Qt::DotLine)); }));
  EXPECT_FALSE(repainted([&] { preview.MarginsView().SetVisible(true); }));
  TGmMarginsView view;
  int viewReports = 0;
  TGmMarginsView watchedView;
  watchedView.SetOnChange([&] { ++viewReports; });
  watchedView.Assign(view);
  EXPECT_EQ(viewReports, 1);
  EXPECT_TRUE(repainted([&] { preview.SetMarginsView(view); }));
  EXPECT_FALSE(preview.MarginsView().Visible());

  TGmShadow shadow;
  shadow.SetVisible(false);
  TGmPageGrid grid;
  grid.SetGridStyle(gmDots);
  int reports = 0;
  TGmShadow watched;
  watched.SetOnChange([&] { ++reports; });
  watched.Assign(shadow);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(watched.Visible());
  EXPECT_EQ(watched.Width(), 3);
  EXPECT_TRUE(repainted([&] { preview.SetShadow(shadow); }));
  EXPECT_FALSE(preview.Shadow().Visible());
  EXPECT_EQ(preview.Shadow().Color(), QColor(Qt::black));
  EXPECT_TRUE(repainted([&] { preview.SetPageGrid(grid); }));
  EXPECT_EQ(preview.PageGrid().GridStyle(), gmDots);
  EXPECT_EQ(static_cast<double>(preview.PageGrid().SpacingInches()), static_cast<double>(10 / 25.4L));

  TGmMargins margins;
  margins.SetMargins(1, 0.25L, 0.75L, 2);
  reports = 0;
  TGmMargins target;
  target.SetOnChange([&] { ++reports; });
  target.Assign(margins);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(static_cast<double>(target.Left().AsInches()), 1.0);
  EXPECT_EQ(static_cast<double>(target.Top().AsInches()), 0.25);
  EXPECT_EQ(static_cast<double>(target.Right().AsInches()), 0.75);
  EXPECT_EQ(static_cast<double>(target.Bottom().AsInches()), 2.0);
  EXPECT_TRUE(repainted([&] { preview.SetMargins(margins); }));
  // The margin rectangle in pixels of an A4 page at 600 per inch; the clip only with ClipMargins.
  QImage sheet(10, 10, QImage::Format_RGB32);
  QPainter painter(&sheet);
  const QRectF r = margins.Clip(210 / 25.4L, 297 / 25.4L, 600, 600, painter);
  EXPECT_EQ(r, QRectF(600, 150, std::round(600 * (210 / 25.4 - 0.75)) - 600, std::round(600 * (297 / 25.4 - 2)) - 150));
  EXPECT_FALSE(painter.hasClipping());
  margins.SetClipMargins(true);
  margins.Clip(210 / 25.4L, 297 / 25.4L, 600, 600, painter);
  EXPECT_TRUE(painter.hasClipping());
  EXPECT_EQ(painter.clipBoundingRect(), r);
  EXPECT_EQ(static_cast<double>(preview.Margins().Bottom().AsInches()), 2.0);
}

// A preview holds its first page from its creation on and has the zoom cursors registered; the
// mouse reaches it in the paper image's pixels before the page events, the paper image keeps the
// last mouse position in inches, and a rich edit the document needs is asked of its handler.
TEST_F(PrintUi, APreviewStartsWithAPageAndReportsTheMouseInPixels) {
  TGmPreview preview;
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(preview.CurrentPage(), 1);
  EXPECT_EQ(preview.PaperImage()->Page(), preview.Pages().Current());
  EXPECT_TRUE(ScreenCursorRegistered(crGmZoomIn));
  EXPECT_TRUE(ScreenCursorRegistered(crGmZoomOut));
  preview.resize(500, 600);
  preview.show();
  preview.SetZoom(100);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  std::vector<std::string> log;
  QPoint pressedAt;
  preview.OnMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
    log.push_back(b == Qt::LeftButton ? "down" : "other");
    pressedAt = p;
  };
  preview.OnMouseMove = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { log.push_back("move"); };
  preview.OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { log.push_back("up"); };
  preview.OnPageMouseDown = [&](Qt::MouseButton, QPointF) { log.push_back("page down"); };
  TGmPaperImage* paper = preview.PaperImage();
  const QPoint corner = paper->PageRect().topLeft();
  QTest::mousePress(paper, Qt::LeftButton, {}, corner);
  EXPECT_EQ(pressedAt, corner);
  EXPECT_TRUE(preview.hasFocus());
  EXPECT_EQ(static_cast<double>(paper->MousePos().X().AsInches()), 0.0);
  EXPECT_EQ(static_cast<double>(paper->MousePos().Y().AsInches()), 0.0);
  QTest::mouseMove(paper, corner + QPoint(96, 48));
  EXPECT_NEAR(static_cast<double>(paper->MousePos().X().AsInches()), 1.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(paper->MousePos().Y().AsInches()), 0.5, 1e-9);
  QTest::mouseRelease(paper, Qt::LeftButton, {}, corner + QPoint(96, 48));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "down");
  EXPECT_EQ(log[1], "page down");
  EXPECT_EQ(log.back(), "up");

  // A drag over the page: its last position in inches.
  QMimeData data;
  data.setText(QStringLiteral("x"));
  preview.OnPageDragOver = [](QPointF, const QMimeData*) { return true; };
  QDragEnterEvent enter(corner, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &enter);
  QDragMoveEvent over(corner + QPoint(48, 96), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &over);
  EXPECT_NEAR(static_cast<double>(paper->DragPos().X().AsInches()), 0.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(paper->DragPos().Y().AsInches()), 1.0, 1e-9);

  int asked = 0;
  preview.OnNeedRichEdit = [&]() -> std::unique_ptr<TGmRichEdit> {
    ++asked;
    return std::make_unique<TGmRichEdit>(true);
  };
  TGmRichEdit source(true);
  preview.Pages().Current()->SetRichText(source, 0, -1, gmInches, TGmRect{1, 1, 5, 5});
  EXPECT_EQ(asked, 1);
}

TEST_F(PrintUi, ThumbnailsFollowThePreview) {
  auto preview = std::make_unique<TGmPreview>();
  FillPages(preview->Pages(), 12);
  preview->Refresh();
  TGmThumbnails strip;
  strip.SetPageCaptions("Seite #");
  strip.SetLayout(gmThumbGrid);
  strip.SetPreview(preview.get());
  ASSERT_EQ(strip.Count(), 12);
  EXPECT_EQ(strip.Thumbnail(0)->Zoom(), 6);
  EXPECT_EQ(strip.Thumbnail(11)->Caption(), "Seite 12");
  EXPECT_EQ(strip.Thumbnail(4)->x(), 0);
  EXPECT_GT(strip.Thumbnail(4)->y(), 0);
  EXPECT_EQ(strip.Thumbnail(3)->y(), 0);
  // The current page of the preview is the selected thumbnail.
  EXPECT_EQ(strip.SelectedIndex(), 11);
  QTest::mouseClick(strip.Thumbnail(2), Qt::LeftButton);
  EXPECT_EQ(preview->CurrentPage(), 3);
  EXPECT_EQ(strip.SelectedIndex(), 2);
  EXPECT_TRUE(strip.Thumbnail(2)->Selected());
  EXPECT_FALSE(strip.Thumbnail(11)->Selected());
  preview->SetCurrentPage(5);
  EXPECT_EQ(strip.SelectedIndex(), 4);
  // Without highlighting clicks still change the page.
  strip.SetHighlight(false);
  QTest::mouseClick(strip.Thumbnail(6), Qt::LeftButton);
  EXPECT_EQ(preview->CurrentPage(), 7);
  EXPECT_FALSE(strip.Thumbnail(6)->Selected());
  // A rebuilt document inside an update rebuilds the strip once at its end.
  preview->BeginUpdate();
  preview->BeginUpdate();
  FillPages(preview->Pages(), 4);
  preview->EndUpdate();
  EXPECT_EQ(strip.Count(), 12);
  preview->EndUpdate();
  EXPECT_EQ(strip.Count(), 4);
  preview.reset();
  EXPECT_EQ(strip.Count(), 0);
  EXPECT_EQ(strip.Preview(), nullptr);
}

// A document of hundreds of pages does not get its strip in one piece: the first slice at once,
// the others at the next turns of the event loop, laid out as one piece would be, the current
// page's thumbnail highlighted when it comes.
TEST_F(PrintUi, ALargeDocumentsThumbnailsComeInSlicesBetweenTheWindowsEvents) {
  const int pages = 2 * TGmThumbnails::kThumbSlice + 5;
  auto preview = std::make_unique<TGmPreview>();
  FillPages(preview->Pages(), pages);
  preview->Refresh();
  TGmThumbnails strip;
  strip.SetLayout(gmThumbGrid);
  strip.SetPreview(preview.get());
  EXPECT_EQ(strip.Count(), TGmThumbnails::kThumbSlice);
  EXPECT_FALSE(strip.Complete());
  EXPECT_EQ(strip.SelectedIndex(), pages - 1);  // the current page, its thumbnail still to come
  // An event of the window comes before the strip is complete.
  int countAtEvent = -1;
  QTimer::singleShot(0, &strip, [&] { countAtEvent = strip.Count(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.Complete(); }));
  EXPECT_GE(countAtEvent, TGmThumbnails::kThumbSlice);
  EXPECT_LT(countAtEvent, pages);
  ASSERT_EQ(strip.Count(), pages);
  const int w = strip.Thumbnail(0)->width(), h = strip.Thumbnail(0)->height();
  for (int i = 0; i < pages; ++i) {
    EXPECT_EQ(strip.Thumbnail(i)->pos(), QPoint((i % 4) * (w - 1), (i / 4) * (h - 1))) << i;
    EXPECT_EQ(strip.Thumbnail(i)->Caption(), QString::number(i + 1));
    EXPECT_EQ(strip.Thumbnail(i)->Selected(), i == pages - 1) << i;
  }
  EXPECT_EQ(strip.widget()->size(), QSize(4 * (w - 1) + 1, ((pages + 3) / 4) * (h - 1) + 1));
  // A new document while the strip is being made: the slices stop at the update's start, and its
  // end makes the strip of the new document.
  strip.Rebuild();
  preview->BeginUpdate();
  FillPages(preview->Pages(), 3);
  QApplication::processEvents();
  EXPECT_EQ(strip.Count(), TGmThumbnails::kThumbSlice);
  preview->EndUpdate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.Complete(); }));
  EXPECT_EQ(strip.Count(), 3);
}

// A strip that records what its preview tells it.
class TRecordingStrip : public TGmThumbnails {
 public:
  std::vector<int> Messages;
  void PreviewMessage(TGmStripMessage message) override {
    Messages.push_back(message);
    TGmThumbnails::PreviewMessage(message);
  }
  int CountOf(int message) const { return static_cast<int>(std::count(Messages.begin(), Messages.end(), message)); }
};

TEST_F(PrintUi, PreviewRaisesItsEventsAndTellsItsStrips) {
  TGmPreview preview;
  FillPages(preview.Pages(), 3);
  preview.Refresh();
  TRecordingStrip strip;
  strip.SetPreview(&preview);
  // A new page: OnNewPage, then the header and the footer rectangles with the recording canvas.
  std::vector<std::string> events;
  preview.OnNewPage = [&] { events.push_back("new"); };
  preview.OnDrawHeader = [&](const TGmRect& r, TGmCanvas& canvas) {
    events.push_back("header");
    EXPECT_EQ(&canvas, &preview.Canvas());
    EXPECT_DOUBLE_EQ(static_cast<double>(r.Top), static_cast<double>(preview.HeaderRect().Top));
  };
  preview.OnDrawFooter = [&](const TGmRect&, TGmCanvas&) { events.push_back("footer"); };
  preview.OnClear = [&] { events.push_back("clear"); };
  preview.OnOrientationChanged = [&] { events.push_back("orientation"); };
  preview.AddPage();
  EXPECT_EQ(events, (std::vector<std::string>{"new", "header", "footer"}));
  EXPECT_EQ(strip.Count(), 4);
  // Orientation, paper size, pages per sheet and printer: each its message; the paper size
  // rebuilds the strip, pages per sheet and the printer leave it.
  events.clear();
  strip.Messages.clear();
  preview.SetOrientation(gmLandscape);
  EXPECT_EQ(strip.CountOf(gmMsgOrientation), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"orientation"}));
  EXPECT_GT(preview.Pages().Current()->Width(), preview.Pages().Current()->Height());
  int rebuilds = strip.Rebuilds();
  preview.SetPagesPerSheet(gmTwoPage);
  EXPECT_EQ(strip.CountOf(gmMsgPagesPerSheet), 1);
  preview.GmPrinter().SetPaperSize(A5);
  EXPECT_EQ(strip.CountOf(gmMsgPrinter), 1);
  EXPECT_EQ(strip.Rebuilds(), rebuilds);
  preview.SetPaperSize(A3);
  EXPECT_EQ(strip.CountOf(gmMsgPaperSize), 1);
  EXPECT_GT(strip.Rebuilds(), rebuilds);
  // Nested updates: one update-begins and one update-ends message, one rebuild at the end.
  strip.Messages.clear();
  rebuilds = strip.Rebuilds();
  preview.BeginUpdate();
  preview.BeginUpdate();
  preview.AddPage();
  preview.EndUpdate();
  preview.EndUpdate();
  EXPECT_EQ(strip.CountOf(gmMsgUpdateBegins), 1);
  EXPECT_EQ(strip.CountOf(gmMsgUpdateEnds), 1);
  EXPECT_EQ(strip.Rebuilds(), rebuilds + 1);
  // Clearing ends with OnClear and one empty page.
  preview.Clear();
  EXPECT_EQ(events.back(), "clear");
  EXPECT_EQ(preview.PageCount(), 1);
  // Printing: before, progress per page, after.
  FillPages(preview.Pages(), 2);
  preview.Refresh();
  events.clear();
  preview.BeforePrint = [&] { events.push_back("before"); };
  preview.AfterPrint = [&] { events.push_back("after"); };
  preview.OnPrintProgress = [&](int printed, int total) {
    events.push_back(std::to_string(printed) + "/" + std::to_string(total));
  };
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Path("events.pdf")));
  ASSERT_TRUE(preview.PrintAll(printer));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "1/2", "2/2", "after"}));
}

TEST_F(PrintUi, ThumbnailSettingsRebuildOrRepaintAndThePopupKnowsItsThumbnail) {
  TGmPreview preview;
  FillPages(preview.Pages(), 4);
  preview.Refresh();
  TGmThumbnails strip;
  EXPECT_EQ(strip.size(), QSize(240, 115));
  strip.resize(300, 300);
  strip.show();
  strip.SetPreview(&preview);
  // Size settings rebuild: the zoom and gutter of every thumbnail follow.
  int rebuilds = strip.Rebuilds();
  strip.SetThumbSize(8);
  EXPECT_EQ(strip.Rebuilds(), ++rebuilds);
  EXPECT_EQ(strip.Thumbnail(0)->Zoom(), 10);
  strip.SetThumbSpacing(4);
  EXPECT_EQ(strip.Rebuilds(), ++rebuilds);
  EXPECT_EQ(strip.Thumbnail(0)->Gutter().left(), 4);
  const int withCaption = strip.Thumbnail(0)->Gutter().bottom();
  strip.SetShowCaption(false);
  EXPECT_EQ(strip.Rebuilds(), ++rebuilds);
  EXPECT_EQ(strip.Thumbnail(0)->Gutter().bottom(), 4);
  EXPECT_GT(withCaption, 4);
  QFont big = strip.CaptionFont();
  big.setPixelSize(20);
  strip.SetShowCaption(true);
  ++rebuilds;
  strip.SetCaptionFont(big);
  EXPECT_EQ(strip.Rebuilds(), ++rebuilds);
  // The spacing, then 4 pixels and the font's pixel height (no leading) for the caption.
  EXPECT_EQ(strip.Thumbnail(0)->Gutter().bottom(), 4 + 4 + 20);
  // Look settings repaint without a rebuild; the grid width lays out again.
  strip.SetHighlightStyle(gmBackground);
  strip.SetSelectedColor(Qt::red);
  strip.SetPageCaptions("S. #");
  EXPECT_EQ(strip.Rebuilds(), rebuilds);
  EXPECT_EQ(strip.Thumbnail(2)->Caption(), "S. 3");
  strip.SetLayout(gmThumbGrid);
  strip.SetGridWidth(2);
  EXPECT_EQ(strip.Thumbnail(2)->x(), 0);
  EXPECT_GT(strip.Thumbnail(2)->y(), 0);
  EXPECT_EQ(strip.Rebuilds(), rebuilds);
  // The selected caption on the selected colour takes its contrasting colour: yellow on blue.
  strip.SetSelectedColor(QColor(0, 0, 255));
  strip.Select(1);
  const QImage shot = strip.Thumbnail(1)->grab().toImage();
  int yellow = 0, white = 0;
  for (int y = shot.height() - strip.Thumbnail(1)->Gutter().bottom(); y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      yellow += c.red() > 200 && c.green() > 200 && c.blue() < 60;
      white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
    }
  EXPECT_GT(yellow, 5);
  EXPECT_EQ(white, 0);
  // A mouse down of any button selects the thumbnail and shows its page.
  for (const auto& [button, index] : {std::pair{Qt::RightButton, 3}, std::pair{Qt::MiddleButton, 0}}) {
    QTest::mousePress(strip.Thumbnail(index), button, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(strip.Thumbnail(index), button, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(strip.SelectedIndex(), index);
    EXPECT_EQ(preview.CurrentPage(), index + 1);
  }
  // The popup menu opens for the thumbnail clicked with the right button.
  QMenu popup;
  QAction* act = popup.addAction(QStringLiteral("Seite anzeigen"));
  strip.SetThumbPopup(&popup);
  QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), strip.Thumbnail(3)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(strip.Thumbnail(3), &context);
  EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isVisible(); }, 2000));
  EXPECT_EQ(strip.PopupIndex(), 3);
  popup.close();
  EXPECT_NE(act, nullptr);
}

TEST_F(PrintUi, WheelScrollsOneIncrementAlsoWithTheControlKey) {
  TGmPreview preview;
  ShowOnePage(preview, 100);
  QScrollBar* bar = preview.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(200);
  const auto wheel = [&](int delta, Qt::KeyboardModifiers keys) {
    QWheelEvent e(QPointF(50, 50), preview.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &e);
  };
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(bar->value(), 200 + bar->singleStep());
  wheel(120, Qt::NoModifier);
  EXPECT_EQ(bar->value(), 200);
  // Half a notch waits for the other half.
  wheel(-60, Qt::NoModifier);
  EXPECT_EQ(bar->value(), 200);
  wheel(-60, Qt::NoModifier);
  EXPECT_EQ(bar->value(), 200 + bar->singleStep());
  // The control key changes nothing: the wheel scrolls, the zoom stays.
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 200);
  EXPECT_EQ(preview.Zoom(), 100);
  preview.ZoomIncrement = 25;
  wheel(-240, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 200 + 2 * bar->singleStep());
  EXPECT_EQ(preview.Zoom(), 100);
}

// The keys scroll the vertical bar while it shows, else the horizontal one: Page Up and Down by
// ten increments, the arrows by one, Home and End to the top left and bottom right; with no bar
// shown the view stays.
TEST_F(PrintUi, KeysScrollTheBarThatShows) {
  TGmPreview preview;
  ShowOnePage(preview, 200);
  QScrollBar* v = preview.verticalScrollBar();
  QScrollBar* h = preview.horizontalScrollBar();
  ASSERT_TRUE(v->isVisible());
  ASSERT_TRUE(h->isVisible());
  ASSERT_GT(v->maximum(), 20 * v->singleStep() + 200);
  const auto key = [&](int k) { QTest::keyClick(&preview, static_cast<Qt::Key>(k)); };
  struct {
    int key;
    int vertical, horizontal;  // the positions after the key, from (200, 100)
  } const cases[] = {
      {Qt::Key_PageDown, 200 + 10 * v->singleStep(), 100},
      {Qt::Key_PageUp, 200 - 10 * v->singleStep(), 100},
      {Qt::Key_Down, 200 + v->singleStep(), 100},
      {Qt::Key_Up, 200 - v->singleStep(), 100},
      {Qt::Key_Right, 200, 100 + h->singleStep()},
      {Qt::Key_Left, 200, 100 - h->singleStep()},
      {Qt::Key_Home, 0, 0},
      {Qt::Key_End, v->maximum(), h->maximum()},
  };
  for (const auto& c : cases) {
    v->setValue(200);
    h->setValue(100);
    key(c.key);
    EXPECT_EQ(v->value(), c.vertical) << "key " << c.key;
    EXPECT_EQ(h->value(), c.horizontal) << "key " << c.key;
  }
  // A page lower than the view but wider: Page Down moves the horizontal bar.
  preview.SetZoom(100);
  preview.resize(300, 1400);
  QApplication::processEvents();
  ASSERT_FALSE(v->isVisible());
  ASSERT_TRUE(h->isVisible());
  h->setValue(0);
  key(Qt::Key_PageDown);
  EXPECT_EQ(h->value(), std::min(h->maximum(), 10 * h->singleStep()));
  // Nothing to scroll: the keys change nothing.
  preview.resize(1200, 1400);
  QApplication::processEvents();
  ASSERT_FALSE(v->isVisible());
  ASSERT_FALSE(h->isVisible());
  for (int k : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Down}) key(k);
  EXPECT_EQ(v->value(), 0);
  EXPECT_EQ(h->value(), 0);
}

TEST_F(PrintUi, PageWidthIsKeptThroughResizesUntilAnotherZoomIsChosen) {
  TGmPreview preview;
  FillPages(preview.Pages(), 1);
  preview.Refresh();
  // Fitted before the control has its size, as a page does before it is shown.
  preview.ZoomToWidth();
  preview.resize(700, 500);
  preview.show();
  QApplication::processEvents();
  const auto widthZoom = [&] {
    const double pw = static_cast<double>(preview.Pages().Current()->Width()) * 96;
    return static_cast<int>((preview.width() - 2 * preview.Gutter() - 20) / pw * 100);
  };
  EXPECT_TRUE(preview.FitsWidth());
  EXPECT_EQ(preview.Zoom(), widthZoom());
  // The whole width of the page is in view.
  const QRect page = preview.PaperImage()->PageRect();
  EXPECT_GE(page.left() - preview.horizontalScrollBar()->value(), 0);
  EXPECT_LE(page.right() - preview.horizontalScrollBar()->value(), preview.viewport()->width());
  preview.resize(900, 500);
  QApplication::processEvents();
  EXPECT_EQ(preview.Zoom(), widthZoom());
  preview.SetZoom(75);
  EXPECT_FALSE(preview.FitsWidth());
  preview.resize(600, 500);
  QApplication::processEvents();
  EXPECT_EQ(preview.Zoom(), 75);
}

// The colour of the paper image at a point of the page given in millimetres.
QRgb PaperPixel(TGmPaperImage& paper, double xMm, double yMm) {
  const QImage shot = paper.grab().toImage();
  const QRect r = paper.PageRect();
  const double f = 96.0 * paper.Zoom() / 100 / 25.4;
  return shot.pixel(r.left() + static_cast<int>(xMm * f), r.top() + static_cast<int>(yMm * f));
}

TEST_F(PrintUi, MarginsClipOnScreenAndOnPaperAndThePrinterMarginsAreShown) {
  TGmPreview preview;
  preview.resize(900, 1200);
  preview.show();
  TGmPageList& list = preview.Pages();
  list.Clear();
  // A black block across the left margin (the margins are 0.5 inch = 12.7 mm).
  list.Canvas().Brush().Color = GmBlack;
  list.Canvas().Brush().Style = bsSolid;
  list.Canvas().Rectangle(gmMillimeters, 2, 30, 60, 60);
  list.Canvas().TextOut("Rand", 2, 100);
  list.Canvas().TextOut("Innen", 40, 100);
  preview.Refresh();
  preview.SetZoom(100);
  QApplication::processEvents();
  TGmPaperImage& paper = *preview.PaperImage();
  EXPECT_EQ(qGray(PaperPixel(paper, 5, 45)), 0);
  list.Margins().SetClipMargins(true);
  EXPECT_EQ(qGray(PaperPixel(paper, 5, 45)), 255) << "outside the margin";
  EXPECT_EQ(qGray(PaperPixel(paper, 30, 45)), 0) << "inside the margin";
  // On paper alike: rendered at 50 dots per inch, the block is white left of the margin.
  ASSERT_TRUE(SaveDocumentPdf(list, {1}, Path("clip.pdf")));
  test::RunCommand("pdftoppm -r 50 -png -singlefile '" + Path("clip.pdf") + "' '" + Path("clip") + "'");
  const QImage sheet(QString::fromStdString(Path("clip.png")));
  ASSERT_FALSE(sheet.isNull());
  const auto at = [&](double xMm, double yMm) {
    return qGray(sheet.pixel(static_cast<int>(xMm / 25.4 * 50), static_cast<int>(yMm / 25.4 * 50)));
  };
  EXPECT_GT(at(6, 45), 200) << "outside the margin";
  EXPECT_LT(at(30, 45), 50) << "inside the margin";
  list.Margins().SetClipMargins(false);
  // The user margins in millimetres.
  TGmMarginValues values = preview.MarginValues();
  values.ValueMeasurement = gmMillimeters;
  EXPECT_NEAR(values.Left(), 12.7, 0.01);
  values.SetLeft(20);
  EXPECT_NEAR(static_cast<double>(list.Margins().Left().AsInches()), 20 / 25.4, 1e-6);
  // Without a printer device the printer margins are those of the 300-dpi A4 default: the top
  // one 50 pixels, 4.23 mm; drawn dotted when shown.
  const TGmPrinterInfo& info = preview.GmPrinter().Info();
  EXPECT_EQ(info.PhysicalWidth, 2481);
  EXPECT_EQ(info.Top, 50);
  const double topMm = 50.0 / 300 * 25.4;
  const auto darkOnRow = [&](double yMm) {
    const QImage shot = paper.grab().toImage();
    const QRect r = paper.PageRect();
    const double f = 96.0 * paper.Zoom() / 100 / 25.4;
    const int y = r.top() + static_cast<int>(std::lround(yMm * f));
    int dark = 0;
    for (int x = r.left() + r.width() / 3; x < r.left() + 2 * r.width() / 3; ++x)
      for (int dy = -1; dy <= 1; ++dy) dark += qGray(shot.pixel(x, y + dy)) < 240;
    return dark;
  };
  EXPECT_EQ(darkOnRow(topMm), 0);
  preview.MarginsView().SetShowPrinterMargins(true);
  paper.update();
  EXPECT_GT(darkOnRow(topMm), 10);
  // Objects placed from the printer margins stand in from the paper's corner by the printer's
  // unprintable left and top margins, turned with the list's orientation.
  list.Canvas().SetCoordsRelativeTo(gmFromPrinterMargins);
  for (const TGmOrientation o : {gmPortrait, gmLandscape}) {
    list.SetOrientation(o);
    const TGmPrinterInfo::TSides sides = info.MarginsInches(o == gmLandscape);
    ASSERT_GT(sides.Left, 0);
    ASSERT_GT(sides.Top, 0);
    auto* shifted = static_cast<TGmRectangleShape*>(list.Canvas().Rectangle(gmInches, 0, 0, 1, 1));
    EXPECT_NEAR(static_cast<double>(shifted->RectInches().Left), sides.Left, 1e-9);
    EXPECT_NEAR(static_cast<double>(shifted->RectInches().Top), sides.Top, 1e-9);
  }
  list.Canvas().SetCoordsRelativeTo(gmFromPage);
}

TEST_F(PrintUi, APressWithTheControlKeyIsAPagePressAndDropsAndTheMouseAreReported) {
  TGmPreview preview;
  preview.resize(600, 600);
  preview.show();
  FillPages(preview.Pages(), 3);
  preview.Refresh();
  preview.SetZoom(50);
  QApplication::processEvents();
  TGmPaperImage* paper = preview.PaperImage();
  // With the control key held, a left press and drag on the page is a page press like any other
  // (the documentation page pans with it): no rubber band, no zoom.
  int pressed = 0;
  preview.OnPageMouseDown = [&](Qt::MouseButton b, QPointF) { pressed += b == Qt::LeftButton; };
  const QPoint from = paper->PageRect().topLeft() + QPoint(40, 40);
  QTest::mousePress(paper, Qt::LeftButton, Qt::ControlModifier, from);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(paper->RubberBand());
  QMouseEvent move(QEvent::MouseMove, from + QPoint(100, 80), paper->mapToGlobal(from + QPoint(100, 80)),
                   Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(paper, &move);
  QTest::mouseRelease(paper, Qt::LeftButton, Qt::ControlModifier, from + QPoint(100, 80));
  EXPECT_EQ(preview.Zoom(), 50);
  // A drop with a page number is offered to the page's handler with its position in inches.
  QPointF dropped(-1, -1);
  const QString pageMime = QStringLiteral("application/x-page-number");
  preview.OnPageDragOver = [&](QPointF, const QMimeData* d) { return d->hasFormat(pageMime); };
  preview.OnPageDragDrop = [&](QPointF p, const QMimeData* d) {
    dropped = p;
    preview.SetCurrentPage(d->data(pageMime).toInt());
  };
  QMimeData data;
  data.setData(pageMime, "2");
  const QPoint at = paper->PageRect().topLeft();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &over);
  EXPECT_TRUE(over.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &drop);
  EXPECT_EQ(dropped, QPointF(0, 0));
  EXPECT_EQ(preview.CurrentPage(), 2);
  QMimeData other;
  other.setText("x");
  QDragMoveEvent refused(at, Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &refused);
  EXPECT_FALSE(refused.isAccepted());
  // Leaving the page ends panning and is reported.
  int left = 0;
  preview.OnMouseLeave = [&] { ++left; };
  preview.StartPanning();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(paper, &leave);
  EXPECT_FALSE(preview.Panning());
  EXPECT_EQ(left, 1);
}

TEST_F(PrintUi, PrinterSetupCodesGeometryAndOptions) {
  // The device codes, both ways.
  for (TGmPaperSize s : {A3, A4, A5, A6, B5, C5, Legal, Letter, B4, Envelope_09, Envelope_10, Envelope_11,
                         Envelope_12, Envelope_14, Tabloid, Ledger, Executive, Custom})
    EXPECT_EQ(TGmPrinter::PaperFromCode(TGmPrinter::PaperCode(s)), s) << s;
  EXPECT_EQ(TGmPrinter::PaperCode(A4), 9);
  EXPECT_EQ(TGmPrinter::PaperCode(A6), 70);
  EXPECT_EQ(TGmPrinter::DuplexCode(gmHorzDuplex), 3);
  EXPECT_EQ(TGmPrinter::DuplexFromCode(7), gmSimplex);
  EXPECT_EQ(TGmPrinter::DitherCode(gmGrayScale), 10);
  EXPECT_EQ(TGmPrinter::DitherFromCode(10), gmGrayScale);
  EXPECT_EQ(TGmPrinter::DitherFromCode(99), gmNone);
  EXPECT_EQ(TGmPrinter::QualityCode(gmDraft), -1);
  EXPECT_EQ(TGmPrinter::QualityCode(gmHigh), -4);
  EXPECT_EQ(TGmPrinter::QualityFromCode(5), gmMedium);
  EXPECT_EQ(TGmPrinter::ColorFromCode(1), gmMonochrome);
  // The A4 default geometry: margins turn for landscape.
  TGmPrinterInfo info;
  info.ReadGeometry(nullptr);
  EXPECT_EQ(info.PrintableWidth, 2481 - 65 - 58);
  const TGmPrinterInfo::TSides land = info.Margins(true);
  EXPECT_EQ(land.Left, 50);
  EXPECT_EQ(land.Top, 58);
  EXPECT_EQ(land.Right, 50);
  EXPECT_EQ(land.Bottom, 65);
  EXPECT_NEAR(info.MarginsInches(false).Left, 65.0 / 300, 1e-9);
  EXPECT_NEAR(info.PageWidthInches(), 2481.0 / 300, 1e-9);
  info.Landscape = true;
  EXPECT_NEAR(info.PageWidthInches(), 3507.0 / 300, 1e-9);
  // The set-up's Qt printer carries the choices; the options file keeps no printer group, its
  // groups being the programme's eleven.
  std::unique_ptr<TZYNOptionFile> kept = std::move(GOptionFile);
  GOptionFile = std::make_unique<TZYNOptionFile>();
  TGmPrinter back;
  back.SetPaperSize(A5);
  back.SetOrientation(gmLandscape);
  back.PrintCopies = 3;
  back.Duplex = gmVertDuplex;
  back.DitherType = gmFine;
  back.SetPrintQuality(gmHigh);
  EXPECT_EQ(back.Device().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(back.Device().pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(back.Device().copyCount(), 3);
  const std::string file = Path("optionen.xml");
  GOptionFile->SaveToFile(file);
  QFile saved(QString::fromStdString(file));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const std::string xml = saved.readAll().toStdString();
  EXPECT_EQ(xml.find("Printer"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<VisuDesign>"), std::string::npos) << xml;
  GOptionFile = std::move(kept);
  // A new quality reaches the Qt printer at once and is reported like a new printer.
  int changes = 0;
  back.OnChangePrinter = [&] { ++changes; };
  back.SetPrintQuality(gmDraft);
  EXPECT_EQ(back.Device().resolution(), 150);
  EXPECT_EQ(changes, 1);

  // The message without a printer is the library's English text, which the programme shows in
  // German through the table of the library texts.
  const TLibraryTextTranslator former = SetLibraryTextTranslator({});
  EXPECT_EQ(TGmPrinter::NoPrinterText(), "Unable to print... No Printer available.");
  InstallBarLibraryTexts();
  EXPECT_EQ(TGmPrinter::NoPrinterText(), Ansi("Drucken nicht möglich... Kein Drucker verfügbar."));
  SetLibraryTextTranslator(former);
}

// pdfinfo's page size of one page, in points.
QSizeF PdfPageSize(const std::string& pdf, int page) {
  const std::string info =
      test::RunCommand("pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "'");
  const size_t at = info.find("size:");
  if (at == std::string::npos) return {};
  double w = 0, h = 0;
  std::sscanf(info.c_str() + at + 5, " %lf x %lf", &w, &h);
  return {w, h};
}

// A job follows its pages, whatever the set-up's orientation: the printer takes the list's paper
// and each page's orientation; a page larger than the paper is fitted and centred.
TEST_F(PrintUi, AJobFollowsThePagesOrientationOnTheListsPaper) {
  TGmPreview preview;
  FillPages(preview.Pages(), 2);
  preview.Refresh();
  TGmPrinter& setup = preview.GmPrinter();
  const auto print = [&](const char* name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path(name)));
    EXPECT_TRUE(preview.PrintAll(printer)) << name;
    return Path(name);
  };
  const auto xOfBlatt = [&](const std::string& pdf) {
    const std::string bbox = test::RunCommand("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    const size_t word = bbox.find(">Blatt<");
    if (word == std::string::npos) return -1.0;
    return std::stod(bbox.substr(bbox.rfind("xMin=\"", word) + 6));
  };
  // A4 portrait pages with the set-up on A5 landscape: A4 portrait sheets, the pages at full size.
  setup.SetOrientation(gmLandscape);
  setup.SetPaperSize(A5);
  const std::string portrait = print("hoch.pdf");
  EXPECT_EQ(PdfPages(portrait), 2);
  for (int page = 1; page <= 2; ++page) {
    EXPECT_NEAR(PdfPageSize(portrait, page).width(), 595, 1.5);
    EXPECT_NEAR(PdfPageSize(portrait, page).height(), 842, 1.5);
    EXPECT_NE(Pdftotext(portrait, page).find("Blatt " + std::to_string(page)), std::string::npos);
  }
  EXPECT_NEAR(xOfBlatt(portrait), 20 / 25.4 * 72, 3);
  EXPECT_EQ(setup.Orientation(), gmPortrait);
  EXPECT_EQ(setup.PaperSize(), A4);
  // A landscape page among portrait ones gets a landscape sheet; the printer keeps the
  // orientation of the last page printed.
  preview.Pages().GetPage(2)->SetOrientation(true);
  const std::string mixed = print("gemischt.pdf");
  EXPECT_NEAR(PdfPageSize(mixed, 1).width(), 595, 1.5);
  EXPECT_NEAR(PdfPageSize(mixed, 2).width(), 842, 1.5);
  EXPECT_NEAR(PdfPageSize(mixed, 2).height(), 595, 1.5);
  EXPECT_EQ(setup.Orientation(), gmLandscape);
  // A page larger than the list's paper (A3 on A4) is scaled to the sheet and centred: its text
  // at 20 mm from the page's left edge lies at 20 x 0.707 mm of the sheet.
  preview.Pages().GetPage(1)->SetSize(297 / 25.4, 420 / 25.4);
  const std::string large = print("gross.pdf");
  EXPECT_NEAR(PdfPageSize(large, 1).width(), 595, 1.5);
  EXPECT_NEAR(PdfPageSize(large, 1).height(), 842, 1.5);
  const double scale = 595.0 / 842;
  EXPECT_NEAR(xOfBlatt(large), (595 - 842 * scale) / 2 + 20 / 25.4 * 72 * scale, 3);
}

// The documentation page on the programme's globals with the rich sample project.
class DocPage : public PrintUi {
 protected:
  static void SetUpTestSuite() {
    test::EnsureApp();
    static bool done = false;
    if (done) return;
    done = true;
    TGlobalSetup setup;
    setup.ProgramPath = test::TestHome() + "zyn";
    setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
    setup.OnMessage = [](const std::string&, TStartMessageButton) {};
    InitGlobals(setup);
  }
  void SetUp() override {
    PrintUi::SetUp();
    fData.Fill(1);
    GProjekt = std::move(fData.Owned);
    fPage.resize(900, 700);
    fPage.FixedPrintTime = QDateTime(QDate(2026, 12, 11), QTime(9, 30));
    fPage.show();
  }
  void TearDown() override { GProjekt.reset(); }

  test::TDocProject fData;
  TFrPrintVorschau fPage;
};

TEST_F(DocPage, ActivationBuildsThePreviewAtPageWidthOnPageOne) {
  fPage.FrameActivate();
  TGmPreview& p = *fPage.Printer;
  EXPECT_GT(p.PageCount(), 10);
  EXPECT_EQ(p.CurrentPage(), 1);
  EXPECT_EQ(fPage.StatusPanel->text(), QString("Seite 1 von %1").arg(p.PageCount()));
  EXPECT_FALSE(fPage.BtnPrev->isEnabled());
  EXPECT_TRUE(fPage.BtnNext->isEnabled());
  EXPECT_FALSE(fPage.GT->isVisible());
  EXPECT_EQ(fPage.GT->CaptionFont().pointSize(), 8);
  fPage.BtnNext->click();
  EXPECT_EQ(p.CurrentPage(), 2);
  EXPECT_TRUE(fPage.BtnPrev->isEnabled());
  EXPECT_EQ(fPage.StatusPanel->text(), QString("Seite 2 von %1").arg(p.PageCount()));
  // "150%" of the zoom menu.
  for (QAction* a : fPage.PopupMenu1->actions())
    if (a->text() == "150%") a->trigger();
  EXPECT_EQ(p.Zoom(), 150);
  // The thumbnails button shows the strip and stores the choice; again hides it.
  SetBoolOption(boPlainThumbs, true);
  fPage.PB->click();
  EXPECT_TRUE(fPage.GT->isVisible());
  EXPECT_TRUE(fPage.GT->PlainPages());
  EXPECT_EQ(fPage.GT->Count(), p.PageCount());
  EXPECT_TRUE(GetBoolOption(boShowThumbs));
  fPage.PB->click();
  EXPECT_FALSE(fPage.GT->isVisible());
  EXPECT_FALSE(GetBoolOption(boShowThumbs));
  EXPECT_EQ(fPage.AskApplyChanges(), 6);
  // The page-width button has no hint; the others name what they do.
  EXPECT_TRUE(fPage.ToolButton7->toolTip().isEmpty()) << fPage.ToolButton7->toolTip().toStdString();
  EXPECT_EQ(fPage.ToolButton6->toolTip(), QStringLiteral("Zoom"));
  EXPECT_EQ(fPage.ToolButton8->toolTip(), QStringLiteral("Drucken..."));
  // Another activation starts again on page 1 with the strip off.
  fPage.PB->click();
  fPage.FrameActivate();
  EXPECT_EQ(p.CurrentPage(), 1);
  EXPECT_FALSE(fPage.PB->isChecked());
  EXPECT_FALSE(fPage.GT->isVisible());
}

// A large project has hundreds of pages: the build lets the event loop turn after each page, with
// the page locked meanwhile, so the window keeps answering and nothing prints half a document. An
// event that waits when the build starts runs while it builds, between two pages.
TEST_F(DocPage, TheBuildLetsTheEventLoopTurnAfterEachPage) {
  fPage.FrameActivate();
  const int pages = fPage.Printer->PageCount();
  int pagesThen = -1;
  bool building = false, printable = true;
  QTimer::singleShot(0, &fPage, [&] {
    pagesThen = fPage.Printer->PageCount();
    building = fPage.Building();
    printable = fPage.ToolButton8->isEnabled();
  });
  fPage.BuildDocumentation();
  EXPECT_TRUE(building) << "the event ran only after the build";
  EXPECT_EQ(pagesThen, 2) << "the first turn comes with the first page appended";
  EXPECT_FALSE(printable);
  EXPECT_EQ(fPage.Printer->PageCount(), pages);
  EXPECT_TRUE(fPage.ToolButton8->isEnabled());
  EXPECT_FALSE(fPage.Building());
}

// The page shows another page by the page buttons and the thumbnails' clicks: it takes nothing
// dropped on it, not even a page number.
TEST_F(DocPage, NothingDroppedOnThePageIsTaken) {
  fPage.FrameActivate();
  ASSERT_GT(fPage.Printer->PageCount(), 2);
  TGmPaperImage* paper = fPage.Printer->PaperImage();
  QMimeData data;
  data.setData(QStringLiteral("application/x-zyn-page-number"), "2");
  data.setText(QStringLiteral("2"));
  const QPoint at = paper->PageRect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(paper, &drop);
  EXPECT_EQ(fPage.Printer->CurrentPage(), 1);
}

// A rebuild of the documentation frees the pages shown: meanwhile the paper image points at none of
// them (a mouse press on it measures the page it shows).
TEST_F(DocPage, ARebuildNeverLeavesThePaperImageOnAFreedPage) {
  fPage.FrameActivate();
  TGmPreview& p = *fPage.Printer;
  ASSERT_EQ(p.CurrentPage(), 1);
  ASSERT_NE(p.PaperImage()->Page(), nullptr);
  int newPages = 0;
  bool shownPageAlive = true;
  p.OnNewPage = [&] {
    ++newPages;
    const TGmPage* shown = p.PaperImage()->Page();
    bool alive = shown == nullptr;
    for (int i = 1; i <= p.Pages().Count() && !alive; ++i) alive = p.Pages().GetPage(i) == shown;
    shownPageAlive = shownPageAlive && alive;
    p.PaperImage()->PageRect();
  };
  fPage.FrameActivate();
  p.OnNewPage = nullptr;
  EXPECT_GT(newPages, 10);
  EXPECT_TRUE(shownPageAlive);
  EXPECT_EQ(p.PaperImage()->Page(), p.Pages().Current());
}

// The library's scrolling controls name themselves and the library's version, the decimal
// separator the locale's; their border is a single sunken one until it is taken away.
TEST_F(PrintUi, PreviewAndThumbnailsTellTheirVersion) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TGmPreview preview;
  TGmThumbnails thumbnails;
  EXPECT_EQ(preview.About(), QStringLiteral("TGmPreview v2,96.6"));
  EXPECT_EQ(thumbnails.About(), QStringLiteral("TGmThumbnails v2,96.6"));
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(preview.About(), QStringLiteral("TGmPreview v2.96.6"));
  QLocale::setDefault(before);
  for (TGmScrollingWinControl* control : {static_cast<TGmScrollingWinControl*>(&preview),
                                          static_cast<TGmScrollingWinControl*>(&thumbnails)}) {
    EXPECT_EQ(control->BorderStyle(), TGmScrollingWinControl::TBorderStyle::Single);
    EXPECT_EQ(control->frameShadow(), QFrame::Sunken);
    EXPECT_GT(control->frameWidth(), 0);
    control->SetBorderStyle(TGmScrollingWinControl::TBorderStyle::None);
    EXPECT_EQ(control->frameWidth(), 0);
  }
}

TEST_F(DocPage, PdfOfThePageMatchesThePreviewAndCancelLeavesNothing) {
  fPage.FrameActivate();
  const int pages = fPage.Printer->PageCount();
  ASSERT_TRUE(fPage.SavePdf(Path("doku.pdf")));
  EXPECT_EQ(PdfPages(Path("doku.pdf")), pages);
  // Printing pages 2 to 3 through a printer writing a file.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Path("teil.pdf")));
  ASSERT_TRUE(fPage.PrintOn(printer, 2, 2, 3));
  EXPECT_EQ(PdfPages(Path("teil.pdf")), 2);
  EXPECT_NE(Pdftotext(Path("teil.pdf"), 1).find("Projektdetails:"), std::string::npos);
  // The progress says cancel at the third page: saving a PDF file stops and leaves none.
  std::vector<bool> cancellable;
  std::vector<int> reported;
  fPage.MakeProgress = [&](const QString&, int, bool canCancel) -> TGmPrintProgress {
    cancellable.push_back(canCancel);
    return [&](int printed, int) {
      reported.push_back(printed);
      return printed < 3;
    };
  };
  EXPECT_FALSE(fPage.SavePdf(Path("abbruch.pdf")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("abbruch.pdf"))));
  // A print job runs to its last page: its progress is shown without a way to stop it.
  reported.clear();
  QPrinter printer2(QPrinter::HighResolution);
  printer2.setOutputFormat(QPrinter::PdfFormat);
  printer2.setOutputFileName(QString::fromStdString(Path("ganz.pdf")));
  EXPECT_TRUE(fPage.PrintOn(printer2, 0));
  EXPECT_EQ(PdfPages(Path("ganz.pdf")), pages);
  EXPECT_EQ(static_cast<int>(reported.size()), pages);
  EXPECT_EQ(cancellable, (std::vector<bool>{true, false}));
}

// Golden pictures of the preview: the cover page and the first module-data page, at 50 %.
// Recipe: the rich sample project of DocFixture.h with one control module, print time fixed,
// the preview 900 x 700 at zoom 50 scrolled to the top; fonts of scripts/install-deps.sh.
// ZYN_UPDATE_GOLDEN=1 writes the pictures anew.
TEST_F(DocPage, GoldenPicturesOfTheCoverAndAModuleDataPage) {
  fPage.FrameActivate();
  TGmPreview& p = *fPage.Printer;
  int moduleData = 0;
  for (int i = 1; i <= p.PageCount() && !moduleData; ++i) {
    const TGmPage& page = *p.Pages().GetPage(i);
    for (const auto& o : page.Objects().Items())
      if (const auto* t = dynamic_cast<const TGmBaseTextObject*>(o.get()); t && t->Text() == "Moduldaten")
        moduleData = i;
  }
  ASSERT_GT(moduleData, 0);
  for (const auto& [page, name] :
       {std::pair<int, const char*>{1, "preview_cover.png"}, {moduleData, "preview_moduldaten.png"}}) {
    p.SetCurrentPage(page);
    p.SetZoom(50);
    p.verticalScrollBar()->setValue(0);
    p.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QImage shot =
        p.PaperImage()->grab(p.PaperImage()->PageRect()).toImage().convertToFormat(QImage::Format_RGB32);
    const QString golden = QString(ZYN_TEST_DATA_DIR) + "/" + name;
    if (qEnvironmentVariableIsSet("ZYN_UPDATE_GOLDEN")) {
      QDir().mkpath(ZYN_TEST_DATA_DIR);
      shot.save(golden);
    }
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << name;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), expected.size()) << name;
    // A few pixels of text antialiasing may differ between font builds; layout changes differ in many.
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (qGray(shot.pixel(x, y)) / 32 != qGray(expected.pixel(x, y)) / 32) ++differing;
    EXPECT_LT(differing, shot.width() * shot.height() / 500) << name;
  }
}

// The first view of the page, built before it has its size, shows the whole page width.
TEST_F(DocPage, TheFirstViewShowsTheWholePageWidth) {
  TFrPrintVorschau page;
  page.FixedPrintTime = fPage.FixedPrintTime;
  page.FrameActivate();
  page.resize(1000, 760);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  TGmPreview& p = *page.Printer;
  const double pw = static_cast<double>(p.Pages().Current()->Width()) * 96;
  EXPECT_EQ(p.Zoom(), static_cast<int>((p.width() - 2 * p.Gutter() - 20) / pw * 100));
  EXPECT_GT(p.Zoom(), 60);
  // Both edges of the sheet are in view: black outline pixels at the page's left and right.
  const QImage shot = p.viewport()->grab().toImage();
  const QRect r = p.PaperImage()->PageRect().translated(-p.horizontalScrollBar()->value(), -p.verticalScrollBar()->value());
  ASSERT_GE(r.left(), 0);
  ASSERT_LT(r.right(), shot.width());
  const int y = std::min(r.top() + 40, shot.height() - 1);
  EXPECT_LT(qGray(shot.pixel(r.left(), y)), 64);
  EXPECT_LT(qGray(shot.pixel(r.right(), y)), 64);
  EXPECT_GT(qGray(shot.pixel(r.right() - 3, y)), 200);
}

// Finds the modal dialog of a type once it is open and runs the action on it.
template <class D, class F>
void OnDialog(F action) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      action(*d);
    }
  });
  timer->start();
}

// The page set-up's choice is kept, but a job follows its pages: the portrait documentation prints
// on portrait A4 sheets at full size, and the printer is left in the orientation of the last page.
TEST_F(DocPage, PageSetUpToLandscapeIsKeptAndTheJobFollowsThePages) {
  fPage.FrameActivate();
  TGmPrinter& setup = ProgramPrinter();
  ASSERT_EQ(&fPage.Printer->GmPrinter(), &setup) << "the page prints with the programme's set-up";
  ASSERT_EQ(setup.Orientation(), gmPortrait);
  OnDialog<QPageSetupDialog>([](QPageSetupDialog& d) {
    auto* landscape = d.findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(landscape, nullptr);
    landscape->click();
    d.accept();
  });
  // Nothing on the terminal: without a printer the device writes PDF, which the dialog serves.
  static QStringList terminal;
  terminal.clear();
  const QtMessageHandler former = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    terminal << m;
  });
  const bool accepted = setup.PageSetup(&fPage);
  qInstallMessageHandler(former);
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(terminal.filter(QStringLiteral("QPageSetupDialog")).isEmpty()) << terminal.join('|').toStdString();
  EXPECT_EQ(setup.Orientation(), gmLandscape);
  // Printing through the print dialog into a PDF file: every page on a portrait A4 sheet.
  const QString target = QString::fromStdString(Path("quer.pdf"));
  OnDialog<QPrintDialog>([target](QPrintDialog& d) {
    auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)" comes last
    ASSERT_NE(file, nullptr);
    file->setText(target);
    d.accept();
  });
  // The print into a file ends with a note that names the file.
  std::vector<QString> told;
  const TMessageDlgHook previous = SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    told.push_back(text);
    return 1;
  });
  fPage.ToolButton8->click();
  SetMessageDlgHook(previous);
  ASSERT_TRUE(QFile::exists(target));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].contains(target)) << told[0].toStdString();
  const int pages = fPage.Printer->PageCount();
  EXPECT_EQ(PdfPages(Path("quer.pdf")), pages);
  const std::string info =
      test::RunCommand("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + Path("quer.pdf") + "'");
  EXPECT_EQ(QString::fromStdString(info).count(QRegularExpression("size:\\s+595\\.?\\d* x 842")), pages) << info;
  EXPECT_EQ(info.find("842 x 595"), std::string::npos) << info;
  EXPECT_EQ(setup.Orientation(), gmPortrait);
  // The saved PDF keeps the documentation's own A4 portrait pages.
  ASSERT_TRUE(fPage.SavePdf(Path("hoch.pdf")));
  EXPECT_NE(test::RunCommand("pdfinfo '" + Path("hoch.pdf") + "'").find("595 x 842"), std::string::npos);
  setup.SetOrientation(gmPortrait);
}

// Each build takes the company data and the job's title as they are now: a company removed from
// the options and a project closed leave nothing of the build before.
TEST_F(DocPage, EachBuildStartsWithoutThePreviousCompanyAndTitle) {
  auto& companies = *GOptionFile->Optionen().BasisDaten;
  companies.Clear();
  companies.First().Firma1 = "Elektro Sonnenschein";
  const auto printed = [&](const std::string& text) {
    TGmPageList& list = fPage.Printer->Pages();
    for (int p = 1; p <= list.Count(); ++p) {
      const TGmBaseObjectList& objects = list.GetPage(p)->Objects();
      for (int i = 0; i < objects.Count(); ++i)
        if (const auto* t = dynamic_cast<const TGmBaseTextObject*>(objects.Item(i)))
          if (t->Text().find(text) != std::string::npos) return true;
    }
    return false;
  };
  fPage.FrameActivate();
  EXPECT_TRUE(printed("Elektro Sonnenschein"));
  EXPECT_EQ(fPage.Printer->GmPrinter().Title, "Einfamilienhaus.zpf");
  companies.Clear();
  fPage.BuildDocumentation();
  EXPECT_GT(fPage.Printer->PageCount(), 10);
  EXPECT_FALSE(printed("Elektro Sonnenschein"));
  GProjekt.reset();
  fPage.BuildDocumentation();
  EXPECT_EQ(fPage.Printer->GmPrinter().Title, "document");
}

TEST_F(DocPage, SavingAPdfIsConfirmedWithItsName) {
  fPage.FrameActivate();
  std::vector<QString> shownTexts;
  const TMessageDlgHook previous = SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    shownTexts.push_back(text);
    return 1;
  });
  const QString target = QString::fromStdString(Path("Anlage"));
  OnDialog<QFileDialog>([target](QFileDialog& d) {
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isVisible(); }));
    name->setText(target);
    static_cast<QDialog&>(d).accept();
  });
  fPage.BtnPdf->click();
  SetMessageDlgHook(previous);
  ASSERT_TRUE(QFile::exists(target + ".pdf"));
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_TRUE(shownTexts[0].contains(target + ".pdf")) << shownTexts[0].toStdString();
  EXPECT_TRUE(shownTexts[0].startsWith("Die Projektdokumentation wurde als PDF-Datei gespeichert"));
}

// The words of a text, sorted: two drawings of a page at different resolutions space their words
// differently but hold the same ones.
QStringList Words(const std::string& text) {
  QStringList words = QString::fromStdString(text).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  words.sort();
  return words;
}

// The print dialog offers the page numbers and the selection: the selection prints the page on
// screen, the page numbers 2 to 3 print pages 2 and 3; each print goes into a file the dialog names.
TEST_F(DocPage, ThePrintDialogPrintsTheSelectionAsThePageOnScreenAndAPageRange) {
  fPage.FrameActivate();
  ASSERT_GT(fPage.Printer->PageCount(), 4);
  ASSERT_TRUE(fPage.SavePdf(Path("alle.pdf")));
  fPage.BtnNext->click();
  fPage.BtnNext->click();
  ASSERT_EQ(fPage.Printer->CurrentPage(), 3);
  const TMessageDlgHook previous = SetMessageDlgHook([](const QString&, const QString&, unsigned) { return 1; });
  // The dialog offers the set-up's copy count; the count chosen is the set-up's after the job.
  TGmPrinter& setup = ProgramPrinter();
  setup.PrintCopies = 2;
  std::vector<int> offeredCopies;
  const auto printThrough = [&](const std::string& target, const char* choice, int from, int to) {
    bool offered = false;
    OnDialog<QPrintDialog>([&offered, &offeredCopies, target, choice, from, to](QPrintDialog& d) {
      auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
      auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
      auto* range = d.findChild<QRadioButton*>(QString::fromLatin1(choice));
      auto* fromBox = d.findChild<QSpinBox*>(QStringLiteral("from"));
      auto* toBox = d.findChild<QSpinBox*>(QStringLiteral("to"));
      auto* copies = d.findChild<QSpinBox*>(QStringLiteral("copies"));
      if (!printers || !file || !range || !fromBox || !toBox || !copies) {
        d.reject();
        return;
      }
      printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)" comes last
      file->setText(QString::fromStdString(target));
      offeredCopies.push_back(copies->value());
      copies->setValue(3);
      offered = range->isEnabled() && !range->isHidden();
      range->click();
      if (from > 0) {
        toBox->setValue(to);
        fromBox->setValue(from);
      }
      d.accept();
    });
    fPage.ToolButton8->click();
    return offered;
  };
  EXPECT_TRUE(printThrough(Path("auswahl.pdf"), "printSelection", 0, 0)) << "the selection is offered";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(Path("auswahl.pdf"))));
  EXPECT_EQ(PdfPages(Path("auswahl.pdf")), 1);
  EXPECT_EQ(Words(Pdftotext(Path("auswahl.pdf"))), Words(Pdftotext(Path("alle.pdf"), 3)));
  EXPECT_TRUE(printThrough(Path("bereich.pdf"), "printRange", 2, 3));
  ASSERT_EQ(PdfPages(Path("bereich.pdf")), 2);
  EXPECT_EQ(Words(Pdftotext(Path("bereich.pdf"), 1)), Words(Pdftotext(Path("alle.pdf"), 2)));
  EXPECT_EQ(Words(Pdftotext(Path("bereich.pdf"), 2)), Words(Pdftotext(Path("alle.pdf"), 3)));
  SetMessageDlgHook(previous);
  EXPECT_EQ(offeredCopies, (std::vector<int>{2, 3}));
  EXPECT_EQ(setup.PrintCopies, 3);
  setup.PrintCopies = 1;
}

// "Auf die Ränder beschneiden" cuts nothing of the documentation: the footer's rule (275 mm) and its
// line (276 mm) are still on the sheet of the PDF written with the clip on.
TEST_F(DocPage, ClippingToTheMarginsKeepsTheFooter) {
  fPage.FrameActivate();
  TGmPreview& p = *fPage.Printer;
  fPage.ActClipMargins->trigger();
  ASSERT_TRUE(p.Pages().Margins().ClipMargins());
  ASSERT_TRUE(SaveDocumentPdf(p.Pages(), PageRange(2, 2), Path("footer.pdf")));
  test::RunCommand("pdftoppm -r 100 -png -singlefile '" + Path("footer.pdf") + "' '" + Path("footer") + "'");
  const QImage sheet(QString::fromStdString(Path("footer.png")));
  ASSERT_FALSE(sheet.isNull());
  const auto darkBetween = [&](double fromMm, double toMm) {
    int dark = 0;
    for (int y = static_cast<int>(fromMm / 25.4 * 100); y <= static_cast<int>(toMm / 25.4 * 100); ++y)
      for (int x = 0; x < sheet.width(); ++x) dark += qGray(sheet.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_GT(darkBetween(274.5, 275.5), sheet.width() / 2) << "the footer's rule";
  EXPECT_GT(darkBetween(276.5, 282), 0) << "the footer's line (company and page number)";
  fPage.ActClipMargins->trigger();
}

TEST_F(DocPage, TheViewAndThumbnailMenusReachTheSettings) {
  fPage.FrameActivate();
  TGmPreview& p = *fPage.Printer;
  // Half an inch on each side; the view menu shows them and clips to them.
  TGmMarginValues margins = p.MarginValues();
  margins.ValueMeasurement = gmMillimeters;
  EXPECT_NEAR(margins.Left(), 12.7, 0.01);
  EXPECT_NEAR(margins.Top(), 12.7, 0.01);
  EXPECT_NEAR(margins.Right(), 12.7, 0.01);
  EXPECT_NEAR(margins.Bottom(), 12.7, 0.01);
  fPage.ActMargins->trigger();
  EXPECT_TRUE(p.MarginsView().Visible());
  fPage.ActPrinterMargins->trigger();
  EXPECT_TRUE(p.MarginsView().ShowPrinterMargins());
  fPage.ActClipMargins->trigger();
  EXPECT_TRUE(p.Pages().Margins().ClipMargins());
  fPage.ActClipMargins->trigger();
  fPage.ActGrid[1]->trigger();
  EXPECT_EQ(p.PageGrid().GridStyle(), gmDots);
  // The thumbnails' menu: plain pages stored in the options, larger thumbnails, the page shown.
  SetBoolOption(boPlainThumbs, true);
  fPage.PB->click();
  ASSERT_TRUE(fPage.GT->PlainPages());
  EXPECT_EQ(fPage.GT->ThumbPopup(), fPage.ThumbMenu);
  fPage.ActThumbPlain->setChecked(false);
  EXPECT_FALSE(fPage.GT->PlainPages());
  EXPECT_FALSE(GetBoolOption(boPlainThumbs));
  const int size = fPage.GT->ThumbSize();
  fPage.ActThumbLarger->trigger();
  EXPECT_EQ(fPage.GT->ThumbSize(), size + 2);
  EXPECT_EQ(fPage.GT->Count(), p.PageCount());
  fPage.ActThumbCaptions->setChecked(false);
  EXPECT_FALSE(fPage.GT->ShowCaption());
  fPage.GT->ShowPopup(4, QPoint(10, 10));
  fPage.ThumbMenu->close();
  fPage.ActThumbShow->trigger();
  EXPECT_EQ(p.CurrentPage(), 5);
  EXPECT_EQ(fPage.StatusPanel->text(), QString("Seite 5 von %1").arg(p.PageCount()));
  // The status names the page and nothing else, also while the mouse moves over the page.
  QTest::mouseMove(p.PaperImage(), p.PaperImage()->PageRect().topLeft() + QPoint(96, 96));
  QTest::mouseMove(p.PaperImage(), p.PaperImage()->PageRect().topLeft() + QPoint(120, 130));
  EXPECT_EQ(fPage.StatusPanel->text(), QString("Seite 5 von %1").arg(p.PageCount()));
}

TEST_F(PrintUi, TheShadowLiesOnePixelOffThePageAndAfterPaintDrawsOnTheSheetOnly) {
  TGmPreview preview;
  preview.resize(700, 700);
  preview.show();
  FillPages(preview.Pages(), 1);
  preview.Refresh();
  preview.SetZoom(20);
  preview.Shadow().SetColor(Qt::red);
  preview.Shadow().SetWidth(3);
  QApplication::processEvents();
  TGmPaperImage& paper = *preview.PaperImage();
  bool called = false;
  paper.AfterPaint = [&](QPainter& p) {
    called = true;
    p.fillRect(QRect(0, 0, paper.width(), paper.height()), Qt::blue);
  };
  const QImage shot = paper.grab().toImage();
  ASSERT_TRUE(called);
  const QRect r = paper.PageRect();
  const auto red = [&](int x, int y) { return shot.pixel(x, y) == qRgb(255, 0, 0); };
  const auto blue = [&](int x, int y) { return shot.pixel(x, y) == qRgb(0, 0, 255); };
  const int midY = r.center().y(), midX = r.center().x();
  // Right strip: a gap of one pixel, then three red columns.
  EXPECT_FALSE(red(r.right() + 1, midY));
  for (int x = r.right() + 2; x <= r.right() + 4; ++x) EXPECT_TRUE(red(x, midY)) << x;
  EXPECT_FALSE(red(r.right() + 5, midY));
  EXPECT_FALSE(red(r.right() + 2, r.top() + 3)) << "the strip starts width + 1 below the page top";
  EXPECT_TRUE(red(r.right() + 2, r.top() + 4));
  // Bottom strip likewise, from width + 1 right of the page's left edge.
  EXPECT_FALSE(red(midX, r.bottom() + 1));
  for (int y = r.bottom() + 2; y <= r.bottom() + 4; ++y) EXPECT_TRUE(red(midX, y)) << y;
  EXPECT_FALSE(red(midX, r.bottom() + 5));
  EXPECT_FALSE(red(r.left() + 3, r.bottom() + 2));
  EXPECT_TRUE(red(r.left() + 4, r.bottom() + 2));
  EXPECT_TRUE(red(r.right() + 4, r.bottom() + 4));
  // The after-paint callback is clipped to the sheet.
  EXPECT_TRUE(blue(midX, midY));
  EXPECT_TRUE(blue(r.left(), r.top()));
  EXPECT_TRUE(blue(r.right(), r.bottom()));
  EXPECT_FALSE(blue(r.left() - 1, midY));
  EXPECT_FALSE(blue(r.right() + 1, midY));
  EXPECT_FALSE(blue(midX, r.bottom() + 1));
}

}  // namespace
}  // namespace zyn
