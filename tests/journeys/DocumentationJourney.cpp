// The project documentation, on every machine without its print queues (the journeys ask a print
// system that does not exist): a project opened, the
// documentation shown at the width of its page, built twice and saved as a PDF file each time
// (every page with its footer, the same pages, German dates, a confirmation naming the file);
// then the page set-up to A4 landscape and a print into a PDF file whose sheets follow the pages.

#include "print/ui/FrPrintVorschau.h"
#include "print/ui/GmPreview.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace zyn::test {
namespace {

int PdfPages(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(ToolOutput(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageText(const QString& pdf, int page) {
  return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                               QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

class Documentation : public TJourney {
 protected:
  TFrPrintVorschau* Page() const { return Find<TFrPrintVorschau>(QStringLiteral("FrPrintVorschau")); }

  // Every page has its footer "Seite n"; the headers carry today's date as "11.12.2026".
  void CheckFooterAndDates(const QString& pdf, int pages) {
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (int p = 1; p <= pages; ++p) {
      const QString text = PdfPageText(pdf, p);
      EXPECT_TRUE(text.contains(QStringLiteral("Seite %1").arg(p))) << pdf.toStdString() << " page " << p;
      if (p > 1) EXPECT_TRUE(text.contains(today)) << pdf.toStdString() << " page " << p;
    }
  }
};

TEST_F(Documentation, WithoutAPrintQueueBuiltTwiceSavedAndPrintedAfterALandscapeSetUp) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the journey sees a print queue of the machine";
  EXPECT_TRUE(ItemEnabled("Drucken1"));
  EXPECT_TRUE(ItemEnabled("Druckereinrichten1"));

  // First visit: the preview shows the whole width of the page on the screen.
  MenuCommand({"Datei1", "Drucken1"});
  ASSERT_TRUE(WaitForPage("FrPrintVorschau")) << "shown instead: " << CurrentPage();
  // The progress dialog of a print comes only when a job takes its time, and goes by itself.
  AllowDialog(QStringLiteral("Die Projektdokumentation wird"));
  TGmPreview& preview = *Page()->Printer;
  ASSERT_GT(preview.PageCount(), 3);
  TGmPaperImage& paper = *preview.PaperImage();
  const auto edgesOnScreen = [&] {
    const QRect page = paper.PageRect();
    const QPoint left = paper.mapToGlobal(QPoint(page.left(), page.top() + 60));
    const QPoint right = paper.mapToGlobal(QPoint(page.right(), page.top() + 60));
    const QRect view(preview.viewport()->mapToGlobal(QPoint(0, 0)), preview.viewport()->size());
    if (!view.contains(left) || !view.contains(right)) return false;
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const auto grey = [&](const QPoint& p) { return qGray(screen.pixel(p)); };
    // The black outline of the sheet on both sides, white paper just inside.
    return grey(left) < 64 && grey(right) < 64 && grey(left + QPoint(3, 0)) > 200 && grey(right - QPoint(3, 0)) > 200;
  };
  EXPECT_TRUE(WaitFor(edgesOnScreen)) << Screenshot("Documentation.FirstView");
  EXPECT_GT(preview.Zoom(), 40) << "the first view is readable";

  // Two builds, a PDF of each.
  const QString first = SaveDocumentationPdf(QStringLiteral("Doku1.pdf"));
  SideBarClick("FrStmBearb");
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  MenuCommand({"Datei1", "Drucken1"});
  ASSERT_TRUE(WaitForPage("FrPrintVorschau"));
  // The second into a folder whose name holds an umlaut.
  ASSERT_TRUE(QDir::home().mkpath(QStringLiteral("Müller Haus")));
  const QString second = SaveDocumentationPdf(QStringLiteral("Müller Haus/Doku2.pdf"));
  const int pages = PdfPages(first);
  EXPECT_EQ(pages, preview.PageCount());
  EXPECT_EQ(PdfPages(second), pages);
  CheckFooterAndDates(first, pages);
  CheckFooterAndDates(second, pages);
  // The project is in it: its name and its control modules by name.
  const QString text = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), first, QStringLiteral("-")});
  for (const char* expected : {"Zweihaus", "Steuermodul 0", "Steuermodul 1"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << " is not in the documentation";

  // Page set-up: A4 landscape.
  OnDialog(QStringLiteral("Drucker einrichten"), [this](QWidget* dialog) {
    auto* size = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    EXPECT_NE(size, nullptr) << "the page set-up shows no paper size";
    if (size) {
      EXPECT_TRUE(size->currentText().contains(QStringLiteral("A4"))) << size->currentText().toStdString();
    }
    auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(landscape, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()->windowHandle()));
    // On the round indicator: the radio button's free space right of its text takes no click.
    Click(landscape, QPoint(8, landscape->height() / 2));
    EXPECT_TRUE(WaitFor([&] { return landscape->isChecked(); }));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  MenuCommand({"Datei1", "Druckereinrichten1"});
  ASSERT_TRUE(WaitForDialogsHandled());

  // Printing into a PDF file through the print dialog (this machine has no printer), into the
  // folder "Müller Haus"; a message names the file.
  const QString printed = QDir::home().filePath(QStringLiteral("Müller Haus/Gedruckt.pdf"));
  OnDialog(QStringLiteral("Drucken"), [this, printed](QWidget* dialog) {
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()->windowHandle()));
    if (printers->currentIndex() != printers->count() - 1) {  // "Print to file (PDF)" is the last entry
      Click(printers);
      Keys({QStringLiteral("End"), QStringLiteral("Return")});
      EXPECT_TRUE(WaitFor([&] { return printers->currentIndex() == printers->count() - 1; }));
    }
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    Click(file);
    Keys({QStringLiteral("ctrl+a")});
    Type(printed);
    ClickButton(dialog, QStringLiteral("Drucken"));
  });
  QString told;
  OnDialog(QStringLiteral("als PDF-Datei gespeichert"), [this, &told](QWidget* dialog) {
    told = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(Page()->ToolButton8);
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EXPECT_TRUE(told.contains(printed)) << "the print into a file was not told where it went: " << told.toStdString();
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(printed); }, 60000));
  // qpdf started, ended and found nothing (its exit code 0).
  ToolOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), printed});
  EXPECT_EQ(PdfPages(printed), pages);
  const QString info = ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                           QStringLiteral("-l"), QString::number(pages), printed});
  // The job follows the documentation's own A4 portrait pages, whatever the set-up chose.
  EXPECT_EQ(info.count(QRegularExpression(QStringLiteral("size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))), pages)
      << info.toStdString();
  EXPECT_TRUE(PdfPageText(printed, 2).contains(QStringLiteral("Seite 2")));
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
