/*
 * Builds the print-preview page, with a toolbar, a thumbnail strip and a preview widget whose page
 * list a TDocBuilder fills. Each FrameActivate restores the side-bar option and rebuilds the whole
 * documentation. During the build the user interface is locked and the event loop turns after
 * every page. The page buttons and the status line follow the preview's current page through
 * UpdatePageState and StatusChanged. Printing goes through a QPrintDialog into PrintOn, and PDF
 * export through SaveDocumentPdf; both report progress in a dialog made by MakeProgress.
 * RegisterPrintPages makes the page and the printer set-up command known to the shell.
 */
#include "print/ui/FrPrintVorschau.h"

#include "model/BasisDaten.h"
#include "model/Kennlinien.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "print/ui/GmPreview.h"
#include "print/ui/GmThumbnails.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/FormMain.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

namespace {
constexpr const char* kPageName = "FrPrintVorschau";
// The print job's title while no project names it.
constexpr const char* kJobTitle = "document";

// Turns a UTF-8 literal into Windows-1252 with Ansi, translates it, and converts the result to a
// QString for the widgets.
QString T(const char* utf8) { return ToQString(TranslateText(Ansi(utf8))); }

// The object name lets the button be found by name. A null hint leaves the button without a
// tooltip, as for ToolButton7.
QToolButton* MakeButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const char* hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(bar->style()->standardIcon(icon));
  b->setIconSize(QSize(18, 18));
  b->setFixedSize(25, 24);
  b->setAutoRaise(true);
  if (hint) b->setToolTip(T(hint));
  bar->addWidget(b);
  return b;
}
}  // namespace

TFrPrintVorschau::TFrPrintVorschau(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(kPageName));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setContentsMargins(5, 0, 0, 0);
  BtnPrev = MakeButton(bar, "BtnPrev", QStyle::SP_ArrowBack, "vorherige Seite");
  BtnNext = MakeButton(bar, "BtnNext", QStyle::SP_ArrowForward, "nächste Seite");
  // Both stay disabled until UpdatePageState runs after a build.
  BtnPrev->setEnabled(false);
  BtnNext->setEnabled(false);
  bar->addSeparator();
  PB = MakeButton(bar, "PB", QStyle::SP_FileDialogListView, "Thumbnails ein/aus");
  PB->setCheckable(true);
  ToolButton7 = MakeButton(bar, "ToolButton7", QStyle::SP_ToolBarHorizontalExtensionButton, nullptr);
  ToolButton6 = MakeButton(bar, "ToolButton6", QStyle::SP_FileDialogContentsView, "Zoom");
  ToolButton6->setFixedSize(37, 24);
  PopupMenu1 = new QMenu(ToolButton6);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The action's data holds its index into kZoomTable, which N2001Click reads back.
  for (int tag = 0; tag < 8; ++tag) {
    QAction* a = PopupMenu1->addAction(QString::number(kZoomTable[tag]) + QLatin1Char('%'));
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, a] { N2001Click(a); });
  }
  ToolButton6->setMenu(PopupMenu1);
  // A click on the button itself runs ToolButton6Click (zoom to page); only its arrow opens the
  // zoom menu.
  ToolButton6->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addSeparator();
  ToolButton8 = MakeButton(bar, "ToolButton8", QStyle::SP_DialogSaveButton, "Drucken...");
  // fromTheme falls back to the standard icon set just before when the theme has no icon of that
  // name.
  ToolButton8->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), ToolButton8->icon()));
  BtnPdf = MakeButton(bar, "BtnPdf", QStyle::SP_DriveFDIcon, "Als PDF speichern...");
  BtnPdf->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as"), BtnPdf->icon()));
  BtnSetup = MakeButton(bar, "BtnSetup", QStyle::SP_FileDialogDetailedView, "Drucker einrichten...");
  BtnSetup->setIcon(QIcon::fromTheme(QStringLiteral("document-page-setup"), BtnSetup->icon()));
  BtnView = MakeButton(bar, "BtnView", QStyle::SP_FileDialogInfoView, "Ansicht");
  BtnView->setFixedSize(37, 24);
  BtnView->setPopupMode(QToolButton::InstantPopup);
  bar->addSeparator();
  auto* panel4 = new QWidget(bar);
  panel4->setObjectName(QStringLiteral("Panel4"));
  auto* panel4Layout = new QHBoxLayout(panel4);
  panel4Layout->setContentsMargins(0, 0, 0, 0);
  FStyle = new QCheckBox(T("Outlookbar automatisch ausblenden"), panel4);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  panel4Layout->addWidget(FStyle);
  bar->addWidget(panel4);
  layout->addWidget(bar);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* pl = new QHBoxLayout(panel);
  pl->setContentsMargins(5, 5, 5, 5);
  auto* split = new QSplitter(Qt::Horizontal, panel);
  split->setObjectName(QStringLiteral("Splitter1"));
  split->setHandleWidth(5);
  GT = new TGmThumbnails(split);
  GT->setObjectName(QStringLiteral("GT"));
  GT->SetLayout(gmThumbVert);
  GT->SetPageCaptions(TranslateText("Seite #"));
  GT->SetGridWidth(2);
  TGmShadow thumbShadow;
  thumbShadow.SetWidth(2);
  thumbShadow.SetColor(palette().color(QPalette::Dark));
  GT->SetShadow(thumbShadow);
  GT->SetPlainPages(true);
  // The captions in the small form font: the user interface's font at 8 points.
  QFont captionFont = GT->font();
  captionFont.setPointSize(8);
  GT->SetCaptionFont(captionFont);
  GT->setMinimumWidth(80);
  GT->resize(80, GT->height());
  // The thumbnails stay hidden until PB shows them.
  GT->setVisible(false);
  Printer = new TGmPreview(split);
  Printer->setObjectName(QStringLiteral("Printer"));
  Printer->SetGutter(15);
  Printer->SetZoom(100);
  Printer->Pages().Header().SetShowLine(false);
  Printer->Pages().Footer().SetShowLine(false);
  Printer->Shadow().SetColor(palette().color(QPalette::Dark));
  Printer->MarginsView().SetVisible(false);
  Printer->UsePrinter(ProgramPrinter());
  // The job title until a build names it after the project file.
  Printer->GmPrinter().Title = kJobTitle;
  // Margins of half an inch on each side, shown on request. The documentation writes inside them,
  // its footer too (the rule at 275 mm, the line below it at 276 mm on the 297 mm sheet), so that
  // "Auf die Ränder beschneiden" cuts nothing of what it prints.
  TGmMarginValues margins = Printer->MarginValues();
  margins.ValueMeasurement = gmInches;
  margins.SetLeft(0.5F);
  margins.SetTop(0.5F);
  margins.SetRight(0.5F);
  margins.SetBottom(0.5F);
  split->addWidget(GT);
  split->addWidget(Printer);
  split->setStretchFactor(1, 1);
  split->setSizes({80, 600});
  pl->addWidget(split);
  layout->addWidget(panel, 1);
  // Shows "Seite 1 von 1" until the first build.
  StatusPanel = new QLabel(ToQString(DocFormat(TranslateText("Seite %d von %d"), {1LL, 1LL})), this);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  StatusPanel->setFixedHeight(20);
  StatusPanel->setContentsMargins(5, 0, 0, 0);
  layout->addWidget(StatusPanel);

  // The builder writes into the preview's own page list. BuildDocumentation reaches it through
  // fBuilder.
  fBuilderOwned = std::make_unique<TDocBuilder>(Printer->Pages());
  fBuilder = fBuilderOwned.get();
  // A rebuild clears the pages through the preview, which first takes them from its paper image.
  fBuilderOwned->ClearPages = [this] { Printer->Clear(); };
  // Lets the event loop turn after each appended page, so the window keeps answering during a long
  // build.
  fBuilderOwned->OnPageAdded = [] { QApplication::processEvents(); };

  connect(BtnPrev, &QToolButton::clicked, this, [this] { BtnPrevClick(); });
  connect(BtnNext, &QToolButton::clicked, this, [this] { BtnNextClick(); });
  connect(PB, &QToolButton::clicked, this, [this] { PBClick(); });
  connect(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
  connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
  connect(ToolButton8, &QToolButton::clicked, this, [this] { ToolButton8Click(); });
  connect(BtnPdf, &QToolButton::clicked, this, [this] { PdfClicked(); });
  connect(FStyle, &QCheckBox::clicked, this, [this](bool on) { FStyleClick(on); });
  Printer->OnPageChanged = [this] { PrinterPageChanged(); };
  Printer->OnPageMouseDown = [this](Qt::MouseButton b, QPointF) { PrinterPageMouseDown(b); };
  Printer->OnPageMouseUp = [this](Qt::MouseButton, QPointF) { PrinterPageMouseUp(); };
  // Shows a wait cursor for the duration of a print; AfterPrint removes it again.
  Printer->BeforePrint = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
  Printer->AfterPrint = [] { QApplication::restoreOverrideCursor(); };
  connect(BtnSetup, &QToolButton::clicked, this, [this] { ProgramPrinter().PageSetup(this); });
  MakeViewMenu();
  MakeThumbMenu();

  // Makes a window-modal progress dialog with the range 0 to total, shown only once the work takes
  // 300 ms. The returned callback holds the shared dialog, keeping it alive as long as the
  // callback, and answers false once Cancel was pressed. A dialog that cannot be cancelled has no
  // Cancel button.
  MakeProgress = [this](const QString& text, int total, bool cancellable) -> TGmPrintProgress {
    auto dialog = std::make_shared<QProgressDialog>(text, T("Abbrechen"), 0, total, this);
    if (!cancellable) dialog->setCancelButton(nullptr);
    dialog->setWindowTitle(text);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(300);
    return [dialog](int printed, int) {
      dialog->setValue(printed);
      QApplication::processEvents();
      return !dialog->wasCanceled();
    };
  };
  Loaded();
}

void TFrPrintVorschau::Loaded() {
  Printer->Loaded();  // the page's texts are translated when the frame manager registers it
}

// Detaches the thumbnails from the preview before the child widgets are destroyed.
TFrPrintVorschau::~TFrPrintVorschau() { GT->SetPreview(nullptr); }

void TFrPrintVorschau::MakeViewMenu() {
  ViewMenu = new QMenu(BtnView);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  // Adds a checkable view option. Each toggle applies the setting, then repaints the paper image
  // and, when they are attached, the thumbnails.
  const auto toggle = [this](const char* text, bool on, auto apply) {
    QAction* a = ViewMenu->addAction(T(text));
    a->setCheckable(true);
    a->setChecked(on);
    connect(a, &QAction::toggled, this, [this, apply](bool checked) {
      apply(checked);
      Printer->PaperImage()->update();
      if (GT->Preview()) GT->PreviewMessage(gmMsgRepaint);
    });
    return a;
  };
  ActMargins = toggle("Ränder anzeigen", false, [this](bool on) { Printer->MarginsView().SetVisible(on); });
  ActPrinterMargins =
      toggle("Druckerränder anzeigen", false, [this](bool on) { Printer->MarginsView().SetShowPrinterMargins(on); });
  ActClipMargins =
      toggle("Auf die Ränder beschneiden", false, [this](bool on) { Printer->Pages().Margins().SetClipMargins(on); });
  ViewMenu->addSeparator();
  // The group makes the three grid choices exclusive. The index i is cast to TGmGridStyle, so the
  // names must keep the enum's order.
  auto* grid = new QActionGroup(ViewMenu);
  const char* names[3] = {"Kein Raster", "Punktraster", "Linienraster"};
  for (int i = 0; i < 3; ++i) {
    ActGrid[i] = ViewMenu->addAction(T(names[i]));
    ActGrid[i]->setCheckable(true);
    ActGrid[i]->setChecked(i == 0);
    grid->addAction(ActGrid[i]);
    connect(ActGrid[i], &QAction::triggered, this, [this, i] {
      Printer->PageGrid().SetGridStyle(static_cast<TGmGridStyle>(i));
    });
  }
  BtnView->setMenu(ViewMenu);
}

void TFrPrintVorschau::MakeThumbMenu() {
  ThumbMenu = new QMenu(GT);
  ThumbMenu->setObjectName(QStringLiteral("ThumbMenu"));
  ActThumbShow = ThumbMenu->addAction(T("Seite anzeigen"));
  connect(ActThumbShow, &QAction::triggered, this, [this] {
    // PopupIndex counts thumbnails from 0 and is negative when none was hit; preview pages count
    // from 1.
    if (GT->PopupIndex() >= 0) Printer->SetCurrentPage(GT->PopupIndex() + 1);
    UpdatePageState();
  });
  ThumbMenu->addSeparator();
  ActThumbPlain = ThumbMenu->addAction(T("Leere Seiten (schnell)"));
  ActThumbPlain->setCheckable(true);
  connect(ActThumbPlain, &QAction::toggled, this, [this](bool plain) {
    // The choice is stored, so PBClick applies it again the next time thumbnails are shown.
    SetBoolOption(boPlainThumbs, plain);
    GT->SetPlainPages(plain);
  });
  ActThumbLarger = ThumbMenu->addAction(T("Größere Miniaturen"));
  // Thumbnail size moves in steps of 2 and stays within 2 to 20.
  connect(ActThumbLarger, &QAction::triggered, this, [this] { GT->SetThumbSize(std::min(GT->ThumbSize() + 2, 20)); });
  ActThumbSmaller = ThumbMenu->addAction(T("Kleinere Miniaturen"));
  connect(ActThumbSmaller, &QAction::triggered, this, [this] { GT->SetThumbSize(std::max(GT->ThumbSize() - 2, 2)); });
  ActThumbCaptions = ThumbMenu->addAction(T("Seitenzahlen anzeigen"));
  ActThumbCaptions->setCheckable(true);
  ActThumbCaptions->setChecked(true);
  connect(ActThumbCaptions, &QAction::toggled, this, [this](bool on) { GT->SetShowCaption(on); });
  GT->SetThumbPopup(ThumbMenu);
}

void TFrPrintVorschau::FrameActivate() {
  // FStyleClick both stores the option again and collapses or expands the side bar to match it.
  const bool stored = GetFrameOption(kPageName, 0);
  FStyle->setChecked(stored);
  FStyleClick(stored);
  // The documentation is rebuilt on every activation, so it shows the project as it is now.
  BuildDocumentation();
  UpdatePageState();
}

// Saves the side-bar choice when the page is left.
void TFrPrintVorschau::FrameDeactivate() { SetFrameOption(kPageName, 0, FStyle->isChecked()); }

void TFrPrintVorschau::BuildDocumentation() {
  // A large project has hundreds of pages. The build lets the event loop turn after each page
  // (OnPageAdded), so the window keeps answering; meanwhile the main window's commands and this
  // page are locked, so that nothing closes the project, leaves the page or prints half a document.
  if (fBuilding) return;
  // fBuilding makes a nested call, made while the event loop turns during the build, return at
  // once.
  fBuilding = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TUserInterfaceLock lock;
  const TDisabledWhile disabled(this);
  // Resets fBuilding and the cursor on every exit from the build, an exception included.
  struct TRestore {
    bool& Building;
    ~TRestore() {
      Building = false;
      QApplication::restoreOverrideCursor();
    }
  } restore{fBuilding};
  // The thumbnails are unchecked, hidden and detached for the build; UpdatePageState at the end
  // keeps them hidden until PB is clicked again.
  PB->setChecked(false);
  GT->SetPreview(nullptr);
  GT->setVisible(false);
  TDocBuilder& b = *fBuilder;
  b.Katalog = GBasisDaten ? &GBasisDaten->Katalog : nullptr;
  b.Kurven = GKennlinien.get();
  b.SystemPath = GetSystemPath();
  // A valid FixedPrintTime is printed in place of the current moment.
  b.PrintTime = FixedPrintTime.isValid() ? FixedPrintTime : QDateTime::currentDateTime();
  // Nothing of a previous build stays: the company lines and the job's title come anew.
  b.Company = {};
  // The company lines come from the first entry of the option file's base data, when there is one;
  // otherwise they stay empty.
  if (GOptionFile && GOptionFile->Optionen().BasisDaten && GOptionFile->Optionen().BasisDaten->Count() > 0) {
    const TUserBasisDaten& c = *GOptionFile->Optionen().BasisDaten->Items(0);
    b.Company = {c.Firma1, c.Firma2, c.Strasse, c.PLZ, c.Ort, c.Telefon};
  }
  TZYNProjekt* project = GProjekt.get();
  // The job title is the project file's name without its folder, converted to Windows-1252. For
  // example, "/data/plant.zyn" gives "plant.zyn".
  Printer->GmPrinter().Title =
      project ? Utf8ToAnsi(QFileInfo(QString::fromStdString(project->FileName)).fileName().toStdString())
              : std::string(kJobTitle);
  // On an exception the update bracket is closed and the pages are cleared before the exception
  // goes on, so no partial document remains in the preview.
  Printer->BeginUpdate();
  try {
    b.Build(project);
  } catch (...) {
    Printer->EndUpdate();
    Printer->Clear();
    throw;
  }
  Printer->EndUpdate();
  Printer->Refresh();
  // Each new build opens at the top of its first page, zoomed to the page width.
  Printer->verticalScrollBar()->setValue(0);
  Printer->ZoomToWidth();
  StatusChanged();
  UpdatePageState();
}

void TFrPrintVorschau::UpdatePageState() {
  GT->setVisible(PB->isChecked());
  // With page 3 of 3, Next is disabled and Prev is enabled; with a single page, both are disabled.
  BtnNext->setEnabled(Printer->CurrentPage() < Printer->PageCount());
  BtnPrev->setEnabled(Printer->CurrentPage() > 1);
}

void TFrPrintVorschau::BtnPrevClick() {
  Printer->PrevPage();
  // Each page change starts at the page's top.
  Printer->verticalScrollBar()->setValue(0);
  UpdatePageState();
}

void TFrPrintVorschau::BtnNextClick() {
  Printer->NextPage();
  Printer->verticalScrollBar()->setValue(0);
  UpdatePageState();
}

void TFrPrintVorschau::N2001Click(QAction* item) {
  const int tag = item ? item->data().toInt() : -1;
  // Only the eight tags made in the constructor select a zoom; a null action gives -1 and is
  // ignored.
  if (tag >= 0 && tag < 8) Printer->SetZoom(kZoomTable[tag]);
}

void TFrPrintVorschau::ToolButton6Click() { Printer->ZoomToPage(); }

void TFrPrintVorschau::ToolButton7Click() { Printer->ZoomToWidth(); }

void TFrPrintVorschau::PrinterPageChanged() {
  StatusChanged();
  // The page buttons follow every change of page, also a thumbnail's click: else the button to the
  // next page would stay enabled on the last page, offering a page that is not there.
  UpdatePageState();
}

void TFrPrintVorschau::PrinterPageMouseDown(Qt::MouseButton button) {
  // Only the left button pans the page.
  if (button == Qt::LeftButton) Printer->StartPanning();
}

void TFrPrintVorschau::PrinterPageMouseUp() {
  if (Printer->Panning()) Printer->StopPanning();
}

void TFrPrintVorschau::FStyleClick(bool checked) {
  SetFrameOption(kPageName, 0, checked);
  // A checked box collapses the side bar and an unchecked one expands it, when a message handler
  // exists.
  if (IMessageHandler* h = GetMessageHandler()) checked ? h->CollapseSideBar() : h->ExpandSideBar();
}

void TFrPrintVorschau::StatusChanged() {
  StatusPanel->setText(
      ToQString(DocFormat(TranslateText("Seite %d von %d"), {static_cast<long long>(Printer->CurrentPage()),
                                                             static_cast<long long>(Printer->PageCount())})));
}

void TFrPrintVorschau::PBClick() {
  // Showing thumbnails attaches them to the preview; hiding them detaches them, so hidden
  // thumbnails are not kept up to date.
  const bool shown = PB->isChecked();
  GT->setVisible(shown);
  SetBoolOption(boShowThumbs, shown);
  if (!shown) {
    GT->SetPreview(nullptr);
  } else {
    GT->SetPlainPages(GetBoolOption(boPlainThumbs));
    // Blocks the action's signals so that setting its check does not trigger the toggled handler,
    // which would store the option again.
    const QSignalBlocker block(ActThumbPlain);
    ActThumbPlain->setChecked(GT->PlainPages());
    GT->SetPreview(Printer);
  }
}

bool TFrPrintVorschau::PrintOn(QPrinter& printer, int range, int from, int to) {
  // Range 1 prints the current page, range 2 the pages from..to, and any other value all pages.
  // From 3 to 7 counts 5 pages, and so does 7 to 3, because of abs.
  const int total = range == 1 ? 1 : range == 2 ? std::abs(to - from) + 1 : Printer->PageCount();
  // A print job runs to its last page: its progress is shown, and nothing stops the job halfway.
  const TGmPrintProgress shown =
      MakeProgress ? MakeProgress(T("Die Projektdokumentation wird gedruckt..."), total, false) : TGmPrintProgress();
  // The wrapper ignores the dialog's answer and always returns true, so the print continues.
  const TGmPrintProgress progress = [shown](int printed, int count) {
    if (shown) shown(printed, count);
    return true;
  };
  // Print errors come up as a message box over this page.
  Printer->GmPrinter().OnError = [this](const std::string& text) {
    MessageDlg(this, ToQString(text), T("Drucken"), MB_OK | MB_ICONERROR);
  };
  switch (range) {
    case 1:
      return Printer->PrintCurrentPage(printer, progress);
    case 2:
      return Printer->PrintRange(from, to, printer, progress);
    default:
      return Printer->PrintAll(printer, progress);
  }
}

void TFrPrintVorschau::ToolButton8Click() {
  TGmPrinter& setup = Printer->GmPrinter();
  QPrinter& printer = setup.Device();
  // Copies the stored printer settings into the QPrinter before the dialog shows them.
  setup.ApplyTo(printer);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PD"));
  dialog.setWindowTitle(T("Drucken"));
  // Page numbers and the selection, which prints the page on screen; the dialog's own "current
  // page" does the same. Printing into a file is how a PDF is printed where no queue is installed.
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile |
                    QAbstractPrintDialog::PrintCollateCopies);
  // Offers pages 1 to the page count and preselects all of them.
  dialog.setMinMax(1, Printer->PageCount());
  dialog.setFromTo(1, Printer->PageCount());
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return;
  // The printer, paper, copies, collation and duplex chosen in the dialog are kept for the next
  // job of this run.
  setup.TakeFrom(printer);
  bool printed = false;
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::CurrentPage:
    case QAbstractPrintDialog::Selection:
      printed = PrintOn(printer, 1);
      break;
    case QAbstractPrintDialog::PageRange:
      // Qt reports 0 for a page range that was not set, which max raises to 1.
      printed = PrintOn(printer, 2, std::max(1, printer.fromPage()), std::max(1, printer.toPage()));
      break;
    default:
      printed = PrintOn(printer, 0);
  }
  // Printed into a file (no printer, or "Print to file"): the user learns where it lies.
  if (printed && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    MessageDlg(this, PdfSavedText(printer.outputFileName()), T("Projektdokumentation"), MB_OK | MB_ICONINFORMATION);
}

bool TFrPrintVorschau::SavePdf(const std::string& path) {
  // Unlike printing, saving can be cancelled from its progress dialog.
  const TGmPrintProgress progress =
      MakeProgress ? MakeProgress(T("Die Projektdokumentation wird gespeichert..."), Printer->PageCount(), true)
                   : TGmPrintProgress();
  try {
    return SaveDocumentPdf(Printer->Pages(), PageRange(1, Printer->PageCount()), path, Printer->GmPrinter().Title,
                           progress);
  } catch (const std::exception& e) {
    MessageDlg(this, ToQString(e.what()), T("Projektdokumentation"), MB_OK | MB_ICONERROR);
    return false;
  }
}

void TFrPrintVorschau::PdfClicked() {
  // Proposes the project's folder and base name. "/a/b/plant.v2.zyn" gives "/a/b/plant.v2.pdf",
  // because completeBaseName drops only the last suffix. Without a project file, the last
  // file-dialog folder is proposed.
  QString start = QString::fromStdString(FileDialogFolder());
  if (GProjekt && !GProjekt->FileName.empty()) {
    const QFileInfo info(QString::fromStdString(GProjekt->FileName));
    start = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
  }
  QString name =
      QFileDialog::getSaveFileName(this, T("Projektdokumentation als PDF speichern"), start, T("PDF-Dateien (*.pdf)"));
  if (name.isEmpty()) return;
  // The check ignores case, so "Report.PDF" keeps its name, while "Report" becomes "Report.pdf".
  if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
  if (SavePdf(name.toStdString()))
    MessageDlg(this, PdfSavedText(name), T("Projektdokumentation"), MB_OK | MB_ICONINFORMATION);
}

QString TFrPrintVorschau::PdfSavedText(const QString& path) {
  // Shows the path with the platform's own separators.
  return T("Die Projektdokumentation wurde als PDF-Datei gespeichert:") + QLatin1Char('\n') +
         QDir::toNativeSeparators(path);
}

void RegisterPrintPages() {
  // The page is created only when the frame manager asks for it under kPageName.
  RegisterFrameMaker(kPageName, [] { return new TFrPrintVorschau; });
  // "Drucker einrichten...": the page set-up of the programme's printer.
  RegisterCommand("Druckereinrichten1", [](QWidget* parent) { ProgramPrinter().PageSetup(parent); });
}

}  // namespace zyn
