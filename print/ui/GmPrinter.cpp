/*
 * Lays pages out on printer or PDF sheets and keeps the printer set-up. PrintPages chooses a sheet
 * layout per sheet, places one, two or four pages on it through SheetSlot and StartsSheet, scales
 * down pages too large for their place and replays them. SaveDocumentPdf runs the same loop into a
 * save file that is committed only when complete. TGmPrinter holds the chosen paper, orientation,
 * quality and queue; it applies them to a QPrinter created on demand, reads its geometry into
 * TGmPrinterInfo, takes changes back from the page set-up dialog, and runs print jobs, deferring
 * set-up changes made during a job until the job ends.
 */
#include "print/ui/GmPrinter.h"

#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/LibraryTexts.h"
#include "print/GmFuncs.h"
#include "print/GmObjects.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace zyn {

// Positions are 1-based. For two pages, odd positions take the left half of a landscape sheet or
// the top half of a portrait one. The scale is the sheet's side ratio: a 3508 × 2480 sheet gives
// 2480 / 3508 × 100 = 70.
TGmSheetSlot SheetSlot(TGmPagesPerSheet pagesPerSheet, int position, int w, int h, bool landscapeSheet) {
  const int w2 = w / 2, h2 = h / 2;
  TGmSheetSlot slot;
  switch (pagesPerSheet) {
    case gmTwoPage: {
      const int k = position % 2;
      if (landscapeSheet)
        slot.Rect = k == 1 ? QRect(QPoint(0, 0), QPoint(w2, h)) : QRect(QPoint(w2, 0), QPoint(w, h));
      else
        slot.Rect = k == 1 ? QRect(QPoint(0, 0), QPoint(w, h2)) : QRect(QPoint(0, h2), QPoint(w, h));
      slot.Scale = static_cast<int>(static_cast<double>(std::min(w, h)) / std::max(w, h) * 100);
      break;
    }
    case gmFourPage: {
      const int k = position % 4;
      // Indexed by position % 4: 1 top left, 2 top right, 3 bottom left, and 0 (every fourth page)
      // bottom right.
      const QPoint corners[4][2] = {{{w2, h2}, {w, h}}, {{0, 0}, {w2, h2}}, {{w2, 0}, {w, h2}}, {{0, h2}, {w2, h}}};
      slot.Rect = QRect(corners[k][0], corners[k][1]);
      slot.Scale = 49;
      break;
    }
    default:
      slot.Rect = QRect(QPoint(0, 0), QPoint(w, h));
      slot.Scale = 100;
  }
  return slot;
}

bool StartsSheet(TGmPagesPerSheet pagesPerSheet, int position) {
  switch (pagesPerSheet) {
    case gmTwoPage:
      // A new sheet begins at positions 1, 3, 5… for two pages and 1, 5, 9… for four; with one
      // page per sheet every page begins one.
      return position % 2 == 1;
    case gmFourPage:
      return position % 4 == 1;
    default:
      return true;
  }
}

std::vector<int> PageRange(int from, int to) {
  std::vector<int> out;
  // Counts down when from > to: (5, 3) gives 5, 4, 3; equal ends give one number.
  if (from <= to)
    for (int i = from; i <= to; ++i) out.push_back(i);
  else
    for (int i = from; i >= to; --i) out.push_back(i);
  return out;
}

namespace {
QPageLayout PaperLayout(double widthInches, double heightInches, bool landscape) {
  // Inches become points. The size is always given short side first, so the orientation alone
  // decides landscape, and fuzzy matching lets a near-standard size count as that standard paper.
  const double shortSide = std::min(widthInches, heightInches) * 72;
  const double longSide = std::max(widthInches, heightInches) * 72;
  return QPageLayout(QPageSize(QSizeF(shortSide, longSide), QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// A sheet of the page's own size; two pages lie side by side on a turned sheet.
QPageLayout OwnSheetLayout(const TGmPage& page, TGmPagesPerSheet pps) {
  bool landscape = page.Width() > page.Height();
  if (pps == gmTwoPage) landscape = !landscape;
  return PaperLayout(static_cast<double>(page.Width()), static_cast<double>(page.Height()), landscape);
}

// The printer's sheet for a page: its paper (a custom paper is the page's own size) in its
// orientation, turned for two pages per sheet.
QPageLayout PrinterSheetLayout(const TGmPrinter& printer, TGmPagesPerSheet pps, const TGmPage& page) {
  bool landscape = printer.Orientation() == gmLandscape;
  if (pps == gmTwoPage) landscape = !landscape;
  const TGmPoint paper =
      printer.PaperSize() == Custom ? TGmPoint{page.Width(), page.Height()} : PaperSizeInches(printer.PaperSize());
  return PaperLayout(static_cast<double>(paper.X), static_cast<double>(paper.Y), landscape);
}
}  // namespace

bool PrintPages(const TGmPageList& list, const std::vector<int>& numbers, QPagedPaintDevice& device,
                const TGmPrintProgress& progress, TGmPrinter* printer) {
  if (numbers.empty()) return true;
  const TGmPagesPerSheet pps = list.PagesPerSheet();
  const auto layoutFor = [&](const TGmPage& page) {
    if (!printer) return OwnSheetLayout(page, pps);
    printer->SetOrientation(page.Orientation() ? gmLandscape : gmPortrait);
    return PrinterSheetLayout(*printer, pps, page);
  };
  if (printer) printer->SetPaperSize(list.PaperSize());
  // The first layout must be set before the painter begins, because begin() opens the first sheet
  // with it.
  device.setPageLayout(layoutFor(*list.GetPage(numbers.front())));
  QPainter painter;
  if (!painter.begin(&device)) throw EWriteError(Ansi("Der Druckauftrag konnte nicht begonnen werden."));
  const int total = static_cast<int>(numbers.size());
  const TGmMargins& margins = list.Margins();
  for (int i = 0; i < total; ++i) {
    const TGmPage& page = *list.GetPage(numbers[static_cast<size_t>(i)]);
    const int position = i + 1;
    if (i > 0 && StartsSheet(pps, position)) {
      // The layout is changed before newPage, so the new sheet gets its own paper and orientation.
      device.setPageLayout(layoutFor(page));
      device.newPage();
    }
    const double ppiX = device.logicalDpiX(), ppiY = device.logicalDpiY();
    // The slot is computed in device pixels of the current sheet, so it follows the sheet's
    // orientation.
    const QRectF full = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const bool landscapeSheet = full.width() > full.height();
    const TGmSheetSlot slot =
        SheetSlot(pps, position, static_cast<int>(full.width()), static_cast<int>(full.height()), landscapeSheet);
    const double pageW = static_cast<double>(page.Width()) * ppiX, pageH = static_cast<double>(page.Height()) * ppiY;
    double scale = slot.Scale / 100.0;
    QPointF origin = slot.Rect.topLeft();
    // A page larger than its place is fitted into it and centred; one pixel of rounding is no reason.
    if (pageW * scale > slot.Rect.width() + 1 || pageH * scale > slot.Rect.height() + 1) {
      // Example: at 600 dpi a 10-inch-wide page is 6000 pixels on a sheet about 4960 pixels wide,
      // so the scale falls to about 0.83 and the leftover height is split above and below.
      scale = std::min(slot.Rect.width() / pageW, slot.Rect.height() / pageH);
      origin += QPointF((slot.Rect.width() - pageW * scale) / 2, (slot.Rect.height() - pageH * scale) / 2);
    }
    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    if (margins.ClipMargins()) {
      margins.Clip(page.Width(), page.Height(), ppiX, ppiY, painter);
    } else {
      // Without clipping margins, drawing is still held to the page's own rectangle.
      painter.setClipRect(QRectF(0, 0, std::round(pageW), std::round(pageH)));
    }
    page.Draw(painter, ppiX, ppiY, false);
    painter.restore();
    // A progress handler's false ends the painter and returns false, leaving it to the caller to
    // drop the job.
    if (progress && !progress(position, total)) {
      painter.end();
      return false;
    }
  }
  // A device that fails to finish raises an error instead of reporting success.
  if (!painter.end()) throw EWriteError(Ansi("Der Druckauftrag konnte nicht abgeschlossen werden."));
  return true;
}

bool SaveDocumentPdf(const TGmPageList& list, const std::vector<int>& numbers, const std::string& path,
                     const std::string& title, const TGmPrintProgress& progress, TGmPrinter* printer) {
  const auto failed = [&] {
    return EWriteError(Ansi("Die PDF-Datei „") + Utf8ToAnsi(path) + Ansi("“ konnte nicht geschrieben werden."));
  };
  // QSaveFile writes aside and replaces the target only on commit, so an aborted or failed job
  // leaves any earlier file untouched.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) throw failed();
  bool complete = false;
  {
    // The writer lives only inside this block, so it is destroyed before the file is committed or
    // cancelled.
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("ZYN Systemsoftware"));
    if (!title.empty()) writer.setTitle(QString::fromStdString(AnsiToUtf8(title)));
    try {
      complete = PrintPages(list, numbers, writer, progress, printer);
    } catch (const EWriteError&) {
      file.cancelWriting();
      throw failed();
    }
  }
  if (!complete) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) throw failed();
  return true;
}

// ---- printer geometry ----

void TGmPrinterInfo::ReadGeometry(const QPrinter* printer) {
  // Only the orientation survives the reset. A missing, non-native, invalid or zero-resolution
  // printer leaves the other fields at their defaults.
  const bool landscape = Landscape;
  *this = TGmPrinterInfo();
  Landscape = landscape;
  if (!printer || printer->outputFormat() != QPrinter::NativeFormat || !printer->isValid()) return;
  const int res = printer->resolution();
  if (res <= 0) return;
  QPageLayout layout = printer->pageLayout();
  const QSize full = layout.pageSize().sizePixels(res);  // portrait
  QMarginsF min = layout.minimumMargins();
  // Minimum margins are turned back to portrait sides: the landscape bottom becomes the left, left
  // the top, top the right and right the bottom.
  if (layout.orientation() == QPageLayout::Landscape)  // back to portrait
    min = QMarginsF(min.bottom(), min.left(), min.top(), min.right());
  // Converts margin units into device pixels. At 600 dpi one millimetre is 600 / 25.4 ≈ 23.6
  // pixels, so a 4.23 mm margin gives about 100 pixels.
  const double toPixels = [&] {
    switch (layout.units()) {
      case QPageLayout::Millimeter:
        return res / 25.4;
      case QPageLayout::Point:
        return res / 72.0;
      case QPageLayout::Inch:
        return static_cast<double>(res);
      case QPageLayout::Pica:
        return res / 6.0;
      case QPageLayout::Didot:
        return res / 67.54;
      case QPageLayout::Cicero:
        return res / 5.628;
    }
    return res / 72.0;
  }();
  NoInformationContext = false;
  PhysicalWidth = full.width();
  PhysicalHeight = full.height();
  Left = static_cast<int>(std::lround(min.left() * toPixels));
  Top = static_cast<int>(std::lround(min.top() * toPixels));
  Right = Left;
  PrintableWidth = PhysicalWidth - Left - static_cast<int>(std::lround(min.right() * toPixels));
  PrintableHeight = PhysicalHeight - Top - static_cast<int>(std::lround(min.bottom() * toPixels));
  // The bottom is whatever remains below the printable height.
  Bottom = PhysicalHeight - PrintableHeight - Top;
  PixelsPerInchX = PixelsPerInchY = res;
  // Example: at 600 dpi one printer pixel is 96 / 600 = 0.16 screen pixels.
  ScreenFactor = 96.0 / res;
  Rotation = 1;
}

TGmPrinterInfo::TSides TGmPrinterInfo::Margins(bool landscape) const {
  TSides s{static_cast<double>(Left), static_cast<double>(Top), static_cast<double>(Right),
           static_cast<double>(Bottom)};
  // A landscape sheet rotates the portrait sides: the new left is the old top, top the old right,
  // right the old bottom and bottom the old left.
  if (landscape) s = {s.Top, s.Right, s.Bottom, s.Left};
  return s;
}

TGmPrinterInfo::TSides TGmPrinterInfo::MarginsInches(bool landscape) const {
  const TSides px = Margins(landscape);
  const double x = PixelsPerInchXNow(), y = PixelsPerInchYNow();
  return {px.Left / x, px.Top / y, px.Right / x, px.Bottom / y};
}

double TGmPrinterInfo::PageWidthInches() const {
  // Physical sizes are stored in portrait, so landscape swaps width and height.
  return Landscape ? static_cast<double>(PhysicalHeight) / PixelsPerInchY
                   : static_cast<double>(PhysicalWidth) / PixelsPerInchX;
}

double TGmPrinterInfo::PageHeightInches() const {
  return Landscape ? static_cast<double>(PhysicalWidth) / PixelsPerInchX
                   : static_cast<double>(PhysicalHeight) / PixelsPerInchY;
}

// ---- the printer set-up ----

namespace {
struct TPaperRow {
  TGmPaperSize Size;
  int Code;
  QPageSize::PageSizeId Qt;
};
// Maps each paper to a numeric code and a Qt page size. Custom has neither, and lookups treat it
// as the fallback.
constexpr TPaperRow kPapers[] = {
    {A3, 8, QPageSize::A3},
    {A4, 9, QPageSize::A4},
    {A5, 11, QPageSize::A5},
    {A6, 70, QPageSize::A6},
    {B5, 13, QPageSize::B5},
    {C5, 28, QPageSize::C5E},
    {Legal, 5, QPageSize::Legal},
    {Letter, 1, QPageSize::Letter},
    {B4, 12, QPageSize::B4},
    {Envelope_09, 19, QPageSize::Envelope9},
    {Envelope_10, 20, QPageSize::Comm10E},
    {Envelope_11, 21, QPageSize::Envelope11},
    {Envelope_12, 22, QPageSize::Envelope12},
    {Envelope_14, 23, QPageSize::Envelope14},
    {Tabloid, 3, QPageSize::Tabloid},
    {Ledger, 4, QPageSize::Ledger},
    {Executive, 7, QPageSize::Executive},
    {Custom, -1, QPageSize::Custom},
};

QString Utf8(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

int TGmPrinter::PaperCode(TGmPaperSize size) {
  for (const TPaperRow& r : kPapers)
    if (r.Size == size) return r.Code;
  return -1;
}

TGmPaperSize TGmPrinter::PaperFromCode(int code) {
  for (const TPaperRow& r : kPapers)
    if (r.Code == code) return r.Size;
  return A4;
}

int TGmPrinter::DuplexCode(TGmDuplexType duplex) {
  return duplex == gmHorzDuplex ? 3 : duplex == gmVertDuplex ? 2 : 1;
}
TGmDuplexType TGmPrinter::DuplexFromCode(int code) {
  return code == 3 ? gmHorzDuplex : code == 2 ? gmVertDuplex : gmSimplex;
}
int TGmPrinter::ColorCode(TGmPrintColor color) { return color == gmMonochrome ? 1 : 2; }
TGmPrintColor TGmPrinter::ColorFromCode(int code) { return code == 1 ? gmMonochrome : gmColor; }
int TGmPrinter::DitherCode(TGmDitherType dither) {
  static constexpr int kCodes[] = {1, 2, 3, 4, 10};
  return kCodes[dither];
}
TGmDitherType TGmPrinter::DitherFromCode(int code) {
  switch (code) {
    case 2:
      return gmCourse;
    case 3:
      return gmFine;
    case 4:
      return gmLineArt;
    case 10:
      return gmGrayScale;
    default:
      return gmNone;
  }
}
// Quality is stored as a negative code; QualityFromCode maps −4..−1 back and treats any other code
// as medium.
int TGmPrinter::QualityCode(TGmPrintQuality quality) { return -1 - static_cast<int>(quality); }
TGmPrintQuality TGmPrinter::QualityFromCode(int code) {
  return code >= -4 && code <= -1 ? static_cast<TGmPrintQuality>(-1 - code) : gmMedium;
}

TGmPrinter::TGmPrinter() = default;
TGmPrinter::~TGmPrinter() = default;

std::string TGmPrinter::NoPrinterText() { return LibraryText("Unable to print... No Printer available."); }

void TGmPrinter::Changed() {
  // During a job the Qt printer keeps the job's layout; the choice reaches it when the job ends.
  if (fPrinting) {
    fChangedInJob = true;
    return;
  }
  // The geometry is read again on the next Info, and an existing device takes the new set-up at
  // once.
  fInfoRead = false;
  if (fDevice) ApplyTo(*fDevice);
  if (OnChangePrinter) OnChangePrinter();
}

void TGmPrinter::SetPaperSize(TGmPaperSize size) {
  if (size == fPaperSize) return;
  fPaperSize = size;
  Changed();
}

void TGmPrinter::SetOrientation(TGmOrientation orientation) {
  if (orientation == fOrientation) return;
  fOrientation = orientation;
  // The cached info follows the orientation immediately, even during a job, when Changed defers
  // everything else.
  fInfo.Landscape = orientation == gmLandscape;
  Changed();
}

void TGmPrinter::SetPrintQuality(TGmPrintQuality quality) {
  if (quality == fPrintQuality) return;
  fPrintQuality = quality;
  Changed();
}

void TGmPrinter::SetPrinterName(const std::string& name) {
  if (name == fPrinterName) return;
  fPrinterName = name;
  // The queue name is also set on an existing device; Changed then re-applies the rest.
  if (fDevice) fDevice->setPrinterName(Utf8(name));
  Changed();
}

QPrinter& TGmPrinter::Device() {
  if (!fDevice) {
    // Created on first use at high resolution and given the current set-up once; later changes
    // reach it through Changed.
    fDevice = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ApplyTo(*fDevice);
  }
  return *fDevice;
}

const TGmPrinterInfo& TGmPrinter::Info() {
  if (!fInfoRead) {
    // Set before reading, because ReadGeometry keeps only the orientation.
    fInfo.Landscape = fOrientation == gmLandscape;
    fInfo.ReadGeometry(&Device());
    fInfoRead = true;
  }
  return fInfo;
}

void TGmPrinter::ApplyTo(QPrinter& printer) const {
  // A printer writing a file keeps doing so; another queue is chosen only when it exists.
  if (!fPrinterName.empty() && printer.outputFormat() == QPrinter::NativeFormat &&
      printer.printerName() != Utf8(fPrinterName) && QPrinterInfo::availablePrinterNames().contains(Utf8(fPrinterName)))
    printer.setPrinterName(Utf8(fPrinterName));
  // A copy count below 1 is raised to 1.
  printer.setCopyCount(std::max(1, PrintCopies));
  printer.setCollateCopies(Collate);
  printer.setDuplex(Duplex == gmSimplex      ? QPrinter::DuplexNone
                    : Duplex == gmHorzDuplex ? QPrinter::DuplexShortSide
                                             : QPrinter::DuplexLongSide);
  printer.setColorMode(PrintColor == gmColor ? QPrinter::Color : QPrinter::GrayScale);
  // The quality chooses the resolution the pages are replayed at.
  static constexpr int kDpi[] = {150, 300, 600, 1200};
  // The quality is used as an index into four resolutions.
  printer.setResolution(kDpi[fPrintQuality]);
  printer.setDocName(Utf8(AnsiToUtf8(Title)));
  printer.setFullPage(true);
  QPageSize paper;
  for (const TPaperRow& r : kPapers)
    if (r.Size == fPaperSize && r.Qt != QPageSize::Custom) paper = QPageSize(r.Qt);
  if (paper.isValid()) printer.setPageSize(paper);
  printer.setPageOrientation(fOrientation == gmLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TGmPrinter::TakeFrom(const QPrinter& printer) {
  PrintCopies = printer.copyCount();
  Collate = printer.collateCopies();
  switch (printer.duplex()) {
    case QPrinter::DuplexShortSide:
      Duplex = gmHorzDuplex;
      break;
    case QPrinter::DuplexLongSide:
      Duplex = gmVertDuplex;
      break;
    default:
      Duplex = gmSimplex;
  }
  PrintColor = printer.colorMode() == QPrinter::GrayScale ? gmMonochrome : gmColor;
  const QPageLayout layout = printer.pageLayout();
  const QPageSize::PageSizeId id = layout.pageSize().id();
  TGmPaperSize paper = Custom;
  for (const TPaperRow& r : kPapers)
    if (r.Qt == id && r.Size != Custom) paper = r.Size;
  const TGmOrientation orientation = layout.orientation() == QPageLayout::Landscape ? gmLandscape : gmPortrait;
  // A non-native (file) printer has no queue name of its own, so the stored name stays.
  const std::string name =
      printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName().toStdString() : fPrinterName;
  // Copies, collation, duplex and colour are taken silently. Only a change of paper, orientation
  // or queue marks the geometry stale and tells the listener.
  if (paper != fPaperSize || orientation != fOrientation || name != fPrinterName) {
    fPaperSize = paper;
    fOrientation = orientation;
    fPrinterName = name;
    fInfoRead = false;
    if (OnChangePrinter) OnChangePrinter();
  }
}

namespace {

// Without an installed printer the device writes PDF. Qt's page set-up dialog serves such a
// device all the same (paper and orientation), but when it is made for one it writes "Cannot be
// used on non-native printers" on the terminal: a note for developers, not for the user, so it is
// left out while the dialog is made. Every other message goes on as before.
class TQuietPdfPageSetupNote {
 public:
  // Only one instance may live at a time, because the former handler is kept in a single static.
  TQuietPdfPageSetupNote() { gFormer = qInstallMessageHandler(&Filter); }
  ~TQuietPdfPageSetupNote() { qInstallMessageHandler(gFormer); }
  TQuietPdfPageSetupNote(const TQuietPdfPageSetupNote&) = delete;
  TQuietPdfPageSetupNote& operator=(const TQuietPdfPageSetupNote&) = delete;

 private:
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("QPageSetupDialog: Cannot be used on non-native printers"))) return;
    // Any other message goes on to the handler that was installed before.
    if (gFormer) gFormer(type, context, text);
  }
  static inline QtMessageHandler gFormer = nullptr;
};

}  // namespace

bool TGmPrinter::PageSetup(QWidget* parent) {
  QPrinter& device = Device();
  // The dialog opens on the current set-up, not on what the device last held.
  ApplyTo(device);
  std::optional<TQuietPdfPageSetupNote> quiet;
  if (device.outputFormat() != QPrinter::NativeFormat) quiet.emplace();
  QPageSetupDialog dialog(&device, parent);
  quiet.reset();
  dialog.setWindowTitle(QString::fromStdString(AnsiToUtf8(TranslateText(Ansi("Drucker einrichten")))));
  // A cancelled dialog takes nothing back from the device.
  if (dialog.exec() != QDialog::Accepted) return false;
  TakeFrom(device);
  return true;
}

bool TGmPrinter::Print(const TGmPageList& list, const std::vector<int>& numbers, QPrinter& printer,
                       const TGmPrintProgress& progress) {
  // A second job while one runs is refused instead of nesting.
  if (fPrinting) return false;
  if (!printer.isValid()) {
    if (OnError) OnError(NoPrinterText());
    return false;
  }
  fPrinting = true;
  struct TDone {
    TGmPrinter& p;
    // Runs on every exit after the flag was set, including errors. The flag is cleared before the
    // deferred Changed, so that change is applied rather than deferred again.
    ~TDone() {
      p.fPrinting = false;
      if (std::exchange(p.fChangedInJob, false)) p.Changed();
      if (p.AfterPrint) p.AfterPrint();
    }
  } done{*this};
  if (BeforePrint) BeforePrint();
  printer.setFullPage(true);
  printer.setDocName(Utf8(AnsiToUtf8(Title)));
  try {
    // A printer writing a PDF file writes it whole or not at all.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
      return SaveDocumentPdf(list, numbers, printer.outputFileName().toStdString(), Title, progress, this);
    if (!PrintPages(list, numbers, printer, progress, this)) {
      // A job stopped by the progress handler is aborted on the printer instead of being sent half
      // done.
      printer.abort();
      return false;
    }
  } catch (const EWriteError& e) {
    // Write errors go to OnError and end in false; other exceptions pass through.
    if (OnError) OnError(e.what());
    return false;
  }
  return true;
}

TGmPrinter& ProgramPrinter() {
  static TGmPrinter* printer = nullptr;
  if (!printer) {
    // The set-up holds for the programme's run: the options file keeps no printer settings.
    printer = new TGmPrinter;
    // The Qt printer goes with the application, before the print plugins are unloaded.
    qAddPostRoutine([] {
      delete printer;
      printer = nullptr;
    });
  }
  return *printer;
}

}  // namespace zyn
