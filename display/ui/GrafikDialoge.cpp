/*
 * Provides the dialogs of the graphics editor. These are a bitmap file chooser with a preview, a
 * size prompt for a new picture, a modeless line style and fill picker, a modeless colour swap
 * palette, a text entry dialog with a font chooser, and a tool window that shows part of an image.
 * The modeless dialogs report each change through the OnChange, OnChoose and OnActivate callbacks,
 * which they call only when set. The file chooser records the chosen file in fSelected from list
 * selections or a typed path, and it copies that file to fChosen only when the dialog is accepted.
 */
#include "display/ui/GrafikDialoge.h"

#include "display/GrafikRules.h"
#include "display/ui/DesignerDialogs.h"
#include "platform/MessageDlg.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace zyn {

namespace {

// The OK button is the default, so Enter in any field of the dialog triggers accept.
QDialogButtonBox* Buttons(QDialog* dialog, const QString& ok, const QString& cancel) {
  auto* box = new QDialogButtonBox;
  auto* okButton = box->addButton(ok, QDialogButtonBox::AcceptRole);
  okButton->setDefault(true);
  box->addButton(cancel, QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}
}  // namespace

// ------------------------------------------------------------------------------------------------

QString GraphicsFolder() {
  // Falls back to the home folder when the stored path is empty or is not an existing directory.
  std::string folder;
  GetPathOption(poGfxPath, folder);
  const QString path = QString::fromStdString(folder);
  return !path.isEmpty() && QFileInfo(path).isDir() ? path : QDir::homePath();
}

TLadenDialog::TLadenDialog(QWidget* parent, const QString& folder)
    : QDialog(parent), fFolders(new QFileSystemModel(this)), fFiles(new QFileSystemModel(this)) {
  setWindowTitle(TranslatedText("Datei laden ..."));
  FitTitle(this);
  // One model lists only folders and drives for the tree, and the other lists only .bmp files for
  // the list. With setNameFilterDisables(false), files that do not match are hidden rather than
  // greyed out.
  fFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  fFolders->setRootPath(QDir::rootPath());
  fFiles->setFilter(QDir::Files);
  fFiles->setNameFilters({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")});
  fFiles->setNameFilterDisables(false);
  auto* layout = new QGridLayout(this);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel(TranslatedText("Pfad:")));
  EPath = new QLineEdit;
  EPath->setObjectName(QStringLiteral("EPath"));
  pathRow->addWidget(EPath, 1);
  Folders = new QTreeView;
  Folders->setModel(fFolders);
  // Leaves only the name column; the other columns of the file system model are hidden.
  for (int c = 1; c < fFolders->columnCount(); ++c) Folders->hideColumn(c);
  Folders->setHeaderHidden(true);
  Files = new QListView;
  Files->setModel(fFiles);
  Preview = new QLabel;
  Preview->setMinimumSize(240, 104);
  Preview->setAlignment(Qt::AlignCenter);
  Preview->setFrameShape(QFrame::StyledPanel);
  CBPreview = new QCheckBox(TranslatedText("Grafikvorschau"));
  CBPreview->setChecked(true);
  layout->addLayout(pathRow, 0, 0, 1, 3);
  layout->addWidget(Folders, 1, 0, 2, 1);
  layout->addWidget(Files, 1, 1, 2, 1);
  layout->addWidget(Preview, 1, 2);
  layout->addWidget(CBPreview, 2, 2);
  auto* box = Buttons(this, TranslatedText("&Öffnen"), TranslatedText("Abbrechen"));
  BOpen = qobject_cast<QPushButton*>(box->buttons().first());
  layout->addWidget(box, 3, 0, 1, 3);
  connect(Folders, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { SetFolder(fFolders->filePath(index)); });
  // The file selected in the list is the choice, however it was selected: clicked, or stepped to
  // with the arrow keys (a choice that followed clicks only gave OK after the keys an earlier
  // file, or none).
  connect(Files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            if (!selected.indexes().isEmpty()) ShowFile(fFiles->filePath(selected.indexes().first()));
          });
  // The double-clicked file is recorded before accept, which then finds the path field still
  // showing the folder and keeps this choice.
  connect(Files, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    fSelected = fFiles->filePath(index);
    accept();
  });
  // Enter in the path field reaches the default button: accept() takes the path.
  SetFolder(folder.isEmpty() ? GraphicsFolder() : folder);
}

// setRootPath on the file model returns the index that the list uses as its root. The path field
// is updated last, so that it shows the new folder in native separators.
void TLadenDialog::SetFolder(const QString& folder) {
  const QModelIndex index = fFolders->index(folder);
  Folders->setCurrentIndex(index);
  Folders->expand(index);
  Folders->scrollTo(index);
  Files->setRootIndex(fFiles->setRootPath(folder));
  fFolder = folder;
  EPath->setText(QDir::toNativeSeparators(folder));
}

// Returns true only for an existing file. A folder is opened and a missing path is reported, and
// both return false so that the dialog stays open. A relative entry such as "a/b.bmp" with the
// folder "/pics" shown resolves to "/pics/a/b.bmp"; an absolute entry is used unchanged.
bool TLadenDialog::TakePath() {
  const QString typed = QDir::cleanPath(EPath->text().trimmed());
  if (typed.isEmpty()) return false;
  // A relative entry is taken within the folder shown.
  const QFileInfo info(QDir(fFolder).absoluteFilePath(typed));
  if (info.isDir()) {
    SetFolder(info.absoluteFilePath());
    return false;
  }
  if (!info.isFile()) {
    MessageDlg(this, TranslatedText("Die Datei oder der Ordner wurde nicht gefunden:") + QStringLiteral("\n") + EPath->text(),
               TranslatedText("Hinweis"), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  SetFolder(info.absolutePath());
  // Making the file current raises selectionChanged, which records it through ShowFile. The direct
  // call covers a file that this did not record.
  Files->setCurrentIndex(fFiles->index(info.absoluteFilePath()));
  // A file the list shows is shown by its selection; one it does not show is taken as typed.
  if (fSelected != info.absoluteFilePath()) ShowFile(info.absoluteFilePath());
  EPath->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
  return true;
}

// When the path field resolves to the shown folder, nothing was typed, and the file chosen in the
// list stands. Any other text must pass TakePath, or the dialog stays open.
void TLadenDialog::accept() {
  // A file typed into the path field is the choice, as a file clicked in the list is.
  const QString typed = QDir::cleanPath(EPath->text().trimmed());
  if (!typed.isEmpty() && QDir::cleanPath(fFolder) != QDir(fFolder).absoluteFilePath(typed)) {
    if (!TakePath()) return;
  }
  QDialog::accept();
}

// The path is recorded as the choice even when the preview is off. A file that cannot be read as
// an image clears the preview and shows an error, but it stays the choice.
void TLadenDialog::ShowFile(const QString& path) {
  fSelected = path;
  if (!CBPreview->isChecked()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QImage image(path);
  QApplication::restoreOverrideCursor();
  if (image.isNull()) {
    Preview->clear();
    MessageDlg(this, TranslatedText("Grafik konnte nicht gelesen werden!"), TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
    return;
  }
  Preview->setPixmap(QPixmap::fromImage(image.scaled(Preview->size(), Qt::KeepAspectRatio)));
}

// fChosen holds the selected path only on acceptance; any other result leaves it empty.
void TLadenDialog::done(int result) {
  fChosen = result == QDialog::Accepted ? fSelected.toStdString() : std::string();
  Preview->clear();
  QDialog::done(result);
}

// ------------------------------------------------------------------------------------------------

TDateiNeu::TDateiNeu(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TranslatedText("Neue Grafik erstellen"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  RBFree = new QRadioButton(TranslatedText("frei definiert"));
  RBMax = new QRadioButton(TranslatedText("maximal: 240 x 104 Pixel"));
  RBFree->setChecked(true);
  EWidth = new QLineEdit;
  EHeight = new QLineEdit;
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(TranslatedText("Breite")), 0, 0);
  grid->addWidget(EWidth, 0, 1);
  grid->addWidget(new QLabel(TranslatedText("(max 240 Pixel)")), 0, 2);
  grid->addWidget(new QLabel(TranslatedText("Höhe")), 1, 0);
  grid->addWidget(EHeight, 1, 1);
  grid->addWidget(new QLabel(TranslatedText("(max. 104 Pixel)")), 1, 2);
  layout->addWidget(RBFree);
  layout->addLayout(grid);
  layout->addWidget(RBMax);
  layout->addWidget(Buttons(this, TranslatedText("OK"), TranslatedText("Abbrechen")));
  // Choosing the maximum fills in 240 x 104 and locks both fields. When the other button is
  // chosen, the toggle turns off and unlocks them again.
  connect(RBMax, &QRadioButton::toggled, this, [this](bool max) {
    if (max) {
      EWidth->setText(QStringLiteral("240"));
      EHeight->setText(QStringLiteral("104"));
    }
    EWidth->setEnabled(!max);
    EHeight->setEnabled(!max);
  });
}

// NewPictureSize fills PictureWidth and PictureHeight from the two fields. A false result, or a
// size that EditorCanHold rejects, keeps the dialog open with a message.
void TDateiNeu::accept() {
  if (!NewPictureSize(FromQString(EWidth->text().trimmed()), FromQString(EHeight->text().trimmed()), PictureWidth,
                      PictureHeight)) {
    MessageDlg(this, TranslatedText(" Bitte geben Sie Werte für Höhe und Breite der Grafik ein ! "), TranslatedText("Hinweis"),
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!EditorCanHold(PictureWidth, PictureHeight)) {
    MessageDlg(this,
               TranslatedText("Eine Grafik von %1 x %2 Pixeln ist für den Grafikeditor zu groß.")
                   .arg(PictureWidth)
                   .arg(PictureHeight),
               TranslatedText("Hinweis"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  QDialog::accept();
}

// ------------------------------------------------------------------------------------------------

TLinientype::TLinientype(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TranslatedText("Linentyp"));
  FitTitle(this);
  setModal(false);
  auto* layout = new QGridLayout(this);
  LStyle = new QListWidget;
  // Each list entry shows a drawn sample of its style and keeps the style's enum value in
  // UserRole, which Style and Pattern read back.
  const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  for (Qt::PenStyle s : styles) {
    QPixmap p(80, 10);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, 1, s));
    painter.drawLine(2, 5, 78, 5);
    painter.end();
    auto* item = new QListWidgetItem(QIcon(p), QString(), LStyle);
    item->setData(Qt::UserRole, static_cast<int>(s));
  }
  LStyle->setIconSize(QSize(80, 10));
  LWidth = new QListWidget;
  for (int w = 1; w <= 25; ++w) LWidth->addItem(QString::number(w));
  LPattern = new QListWidget;
  const Qt::BrushStyle patterns[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                     Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  for (Qt::BrushStyle b : patterns) {
    QPixmap p(40, 14);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, b));
    painter.drawRect(1, 1, 37, 11);
    painter.end();
    auto* item = new QListWidgetItem(QIcon(p), QString(), LPattern);
    item->setData(Qt::UserRole, static_cast<int>(b));
  }
  LPattern->setIconSize(QSize(40, 14));
  Sample = new QLabel;
  Sample->setFixedSize(250, 250);
  layout->addWidget(new QLabel(TranslatedText("Linientyp")), 0, 0);
  layout->addWidget(new QLabel(TranslatedText("Linienstärke")), 0, 1);
  layout->addWidget(new QLabel(TranslatedText("Füllmuster")), 0, 2);
  layout->addWidget(LStyle, 1, 0);
  layout->addWidget(LWidth, 1, 1);
  layout->addWidget(LPattern, 1, 2);
  layout->addWidget(Sample, 1, 3);
  LStyle->setCurrentRow(0);
  LWidth->setCurrentRow(0);
  // Row 1 of the pattern list is Qt::NoBrush, so rectangles start unfilled.
  LPattern->setCurrentRow(1);
  for (QListWidget* l : {LStyle, LWidth, LPattern})
    connect(l, &QListWidget::currentRowChanged, this, [this] { Changed(); });
  Changed();
}

// Dereferences the current item without a check, so the style list must have a selection. Changed
// checks this before it calls Style.
Qt::PenStyle TLinientype::Style() const {
  return static_cast<Qt::PenStyle>(LStyle->currentItem()->data(Qt::UserRole).toInt());
}
// Row 0 stands for width 1, so the 25 rows give widths 1 to 25.
int TLinientype::Width() const { return LWidth->currentRow() + 1; }
Qt::BrushStyle TLinientype::Pattern() const {
  return static_cast<Qt::BrushStyle>(LPattern->currentItem()->data(Qt::UserRole).toInt());
}

// Returns until all three lists have a current row. It then redraws the sample rectangle with the
// chosen pen and brush and passes the same values to OnChange.
void TLinientype::Changed() {
  if (!LStyle->currentItem() || !LPattern->currentItem() || LWidth->currentRow() < 0) return;
  QPixmap p(Sample->size());
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.setPen(QPen(Qt::black, Width(), Style()));
  painter.setBrush(QBrush(Qt::black, Pattern()));
  painter.drawRect(50, 50, 150, 150);
  painter.end();
  Sample->setPixmap(p);
  if (OnChange) OnChange(Style(), Width(), Pattern());
}

// ------------------------------------------------------------------------------------------------

void ShowColour(QLabel* square, const QColor& colour) {
  // Colours the label through a style sheet that uses the colour's "#rrggbb" name, with a one
  // pixel black border.
  square->setStyleSheet(QStringLiteral("background:%1; border:1px solid black").arg(colour.name()));
}

TFarbtausch::TFarbtausch(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TranslatedText("Farbtausch:"));
  FitTitle(this);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The 16 colours fill two rows of eight cells, since cell i goes to row i / 8 and column i % 8.
  // Each cell keeps its colour in the "colour" property, which the event filter reads.
  const QColor colours[] = {Qt::black,    Qt::darkRed, Qt::darkGreen, Qt::darkYellow, Qt::darkBlue, Qt::darkMagenta,
                            Qt::darkCyan, Qt::gray,    Qt::darkGray,  Qt::red,        Qt::green,    Qt::yellow,
                            Qt::blue,     Qt::magenta, Qt::cyan,      Qt::white};
  int i = 0;
  for (const QColor& c : colours) {
    auto* cell = new QLabel;
    cell->setFixedSize(20, 20);
    cell->setAutoFillBackground(true);
    ShowColour(cell, c);
    cell->setProperty("colour", c);
    cell->installEventFilter(this);
    grid->addWidget(cell, i / 8, i % 8);
    ++i;
  }
  layout->addLayout(grid);
  auto* row = new QHBoxLayout;
  LFore = new QLabel;
  LBack = new QLabel;
  for (QLabel* l : {LFore, LBack}) {
    l->setFixedSize(40, 20);
    row->addWidget(l);
  }
  layout->addLayout(row);
  BApply = new QPushButton(TranslatedText("Anwenden"));
  BBrighten = new QPushButton(TranslatedText("Bild aufhellen"));
  layout->addWidget(BApply);
  layout->addWidget(BBrighten);
  // Shows the Fore and Back values the dialog starts with in the two sample fields.
  SetColours(Fore, Back);
}

void TFarbtausch::SetColours(const QColor& fore, const QColor& back) {
  Fore = fore;
  Back = back;
  ShowColour(LFore, fore);
  ShowColour(LBack, back);
}

// Calls OnActivate each time the window becomes active, then passes the event on to QDialog.
bool TFarbtausch::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && OnActivate) OnActivate();
  return QDialog::event(event);
}

// A right click sets the background and any other button sets the foreground. Then OnChoose
// receives both colours. The press is consumed, and all other events pass through.
bool TFarbtausch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  const QColor c = watched->property("colour").value<QColor>();
  if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    SetColours(Fore, c);
  else
    SetColours(c, Back);
  if (OnChoose) OnChoose(Fore, Back);
  return true;
}

// ------------------------------------------------------------------------------------------------

TEditor::TEditor(const QFont& font, QWidget* parent) : QDialog(parent) {
  setWindowTitle(TranslatedText("Editor"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  Fonts = new QFontComboBox;
  Fonts->setCurrentFont(font);
  Size = new QSpinBox;
  Size->setRange(4, 96);
  // A font sized in pixels reports a point size of -1, and the box then starts at 8.
  Size->setValue(font.pointSize() > 0 ? font.pointSize() : 8);
  row->addWidget(Fonts, 1);
  row->addWidget(Size);
  layout->addLayout(row);
  Memo = new QPlainTextEdit;
  Memo->setFont(font);
  layout->addWidget(Memo);
  layout->addWidget(Buttons(this, TranslatedText("OK"), TranslatedText("Abbruch")));
  // Either control applies the combined font to the text at once, so the text always shows what
  // ChosenFont will return.
  auto apply = [this] { Memo->setFont(ChosenFont()); };
  connect(Fonts, &QFontComboBox::currentFontChanged, this, apply);
  connect(Size, &QSpinBox::valueChanged, this, apply);
}

// Combines the family picked in the font box with the point size from the spin box.
QFont TEditor::ChosenFont() const {
  QFont f = Fonts->currentFont();
  f.setPointSize(Size->value());
  return f;
}

// ------------------------------------------------------------------------------------------------

TPreview::TPreview(QWidget* parent) : QWidget(parent, Qt::Tool) { setWindowTitle(QStringLiteral("Preview")); }

// Stores the image and the visible rectangle, and sizes the window to the client size given,
// before repainting.
void TPreview::Show(const QImage& document, const QRect& visible, const QSize& client) {
  fImage = document;
  fVisible = visible;
  resize(client);
  update();
}

// Draws the image from the visible rectangle's top left corner at the window's origin. The dotted
// frame has the visible size, clamped so that it stays inside the window.
void TPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, fImage, fVisible.x(), fVisible.y());
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.drawRect(0, 0, std::min(fVisible.width(), width() - 1), std::min(fVisible.height(), height() - 1));
}

}  // namespace zyn
