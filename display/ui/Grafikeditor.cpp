/*
 * A zoomable editor for two-colour pictures: a main window with menus, a tool bar and a scrolled
 * view, with TGrafikView passing its mouse presses, moves and releases to MouseDown, MouseMove and
 * MouseUp, which draw into Document through DrawShape. A floating selection is kept apart from
 * Document, placed in view pixels, and DropSelection stamps it into the picture before anything
 * that would redraw it at a different mapping: scrolling, resizing, zooming, switching tools,
 * saving. MakeUndo keeps a single undo copy, taken before each stroke or stamp. File dialogs are
 * reached only through the Ask* hooks, and saving writes a monochrome BMP that is read back as the
 * new picture. From zoom 3 up a separate overview shows the whole picture with the visible part
 * framed.
 */
#include "display/ui/Grafikeditor.h"

#include "display/GrafikRules.h"
#include "display/ui/GrafikDialoge.h"
#include "model/base/FileNames.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "platform/SaveFileDialog.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zyn {

namespace {

// Room for the overview window's frame and title bar, and its distance from the editor.
constexpr int kOverviewFrame = 4;
constexpr int kOverviewTitle = 24;
constexpr int kOverviewGap = 8;

// Per tool, the tool tip text (translated when the button is made) and the view's cursor while the
// tool is chosen.
struct TToolInfo {
  const char* Hint;
  Qt::CursorShape Cursor;
};
// Indexed by tool number: BuildTools makes button t from entry t and ToolIcon(t) switches on the
// gt constants, so the order here must follow those constants; MouseUp also takes the cursor back
// from here after a selection drag.
const TToolInfo kTools[11] = {
    {"Freihand", Qt::CrossCursor},
    {"Linie", Qt::CrossCursor},
    {"Kreis", Qt::CrossCursor},
    {"Rechteck", Qt::CrossCursor},
    {"Farbe übernehmen", Qt::PointingHandCursor},
    {"Füllen", Qt::PointingHandCursor},
    {"Spraydose", Qt::CrossCursor},
    {"Rechteck", Qt::CrossCursor},
    {"Radiergummi", Qt::CrossCursor},
    {"Markieren", Qt::CrossCursor},
    {"Text", Qt::IBeamCursor},
};

// The pictures of the tool buttons.
QIcon ToolIcon(int tool) {
  // A 20×20 transparent pixmap per tool; any tool number without its own case, the text tool among
  // them, gets a bold letter A.
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QPen(Qt::black, 1));
  switch (tool) {
    case gtFreihand:
      g.drawPolyline(QPolygon({QPoint(2, 16), QPoint(6, 8), QPoint(10, 12), QPoint(14, 4), QPoint(18, 8)}));
      break;
    case gtLinie:
      g.drawLine(2, 17, 17, 2);
      break;
    case gtKreis:
      g.drawEllipse(2, 4, 15, 11);
      break;
    case gtRechteck:
      g.drawRect(2, 4, 15, 11);
      break;
    case gtFarbe:
      g.setBrush(Qt::black);
      g.drawLine(3, 17, 12, 8);
      g.drawEllipse(11, 3, 6, 6);
      break;
    case gtFuellen:
      g.setBrush(Qt::gray);
      g.drawPolygon(QPolygon({QPoint(4, 8), QPoint(10, 2), QPoint(16, 8), QPoint(10, 14)}));
      g.drawLine(16, 8, 17, 16);
      break;
    case gtSpray:
      for (auto pt : {QPoint(4, 4), QPoint(8, 6), QPoint(5, 10), QPoint(11, 3), QPoint(12, 9), QPoint(7, 14)})
        g.drawPoint(pt);
      g.drawRect(12, 12, 5, 6);
      break;
    case gtRundRechteck:
      g.drawRoundedRect(2, 4, 15, 11, 4, 4);
      break;
    case gtRadierer:
      g.setBrush(Qt::white);
      g.drawRect(3, 8, 13, 7);
      g.fillRect(3, 8, 5, 7, Qt::black);
      break;
    case gtMarkieren:
      g.setPen(QPen(Qt::black, 1, Qt::DotLine));
      g.drawRect(2, 3, 15, 13);
      break;
    default:
      g.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
      g.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
      break;
  }
  return QIcon(p);
}

// The command is picked by comparing the name; any name not listed, such as "grid" from
// BuildTools, gets the dot raster of the last branch.
QIcon CommandIcon(const char* what) {
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::black);
  const QString w = QString::fromLatin1(what);
  if (w == QLatin1String("new")) {
    g.setBrush(Qt::white);
    g.drawRect(4, 2, 11, 15);
  } else if (w == QLatin1String("cut")) {
    g.drawEllipse(3, 12, 5, 5);
    g.drawEllipse(11, 12, 5, 5);
    g.drawLine(6, 12, 13, 2);
    g.drawLine(13, 12, 6, 2);
  } else if (w == QLatin1String("copy")) {
    g.setBrush(Qt::white);
    g.drawRect(2, 2, 9, 11);
    g.drawRect(8, 6, 9, 11);
  } else if (w == QLatin1String("paste")) {
    g.setBrush(QColor(200, 160, 90));
    g.drawRect(3, 4, 13, 14);
    g.setBrush(Qt::white);
    g.drawRect(7, 8, 9, 10);
  } else if (w == QLatin1String("save")) {
    g.setBrush(QColor(60, 60, 140));
    g.drawRect(2, 2, 15, 15);
    g.fillRect(5, 3, 9, 5, Qt::white);
  } else if (w == QLatin1String("font")) {
    g.setFont(QFont(QStringLiteral("Serif"), 12));
    g.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("F"));
  } else if (w == QLatin1String("pen")) {
    g.setPen(QPen(Qt::black, 3));
    g.drawLine(3, 16, 16, 3);
  } else {
    for (int y = 3; y < 18; y += 4)
      for (int x = 3; x < 18; x += 4) g.drawPoint(x, y);
  }
  return QIcon(p);
}

// Decides each pixel of the saved monochrome file by luminance: qGray of (127,127,127) is 127 and
// counts as black, (128,128,128) gives 128 and counts as white.
bool IsBlack(QRgb c) { return qGray(c) < 128; }

}  // namespace

// ------------------------------------------------------------------------------------------------

TGrafikView::TGrafikView(TGraphicEditor& editor) : fEditor(editor) {
  // Moves without a pressed button must reach MouseMove too, which shows the pointer's picture
  // coordinates in the status bar; strong focus lets the arrow keys reach keyPressEvent.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TGrafikView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int z = fEditor.Zoom;
  // The dark fill is what shows around the picture, and the only thing shown while there is no
  // picture.
  p.fillRect(rect(), palette().color(QPalette::Dark));
  if (fEditor.Document.isNull()) return;
  // The copy shares Document's pixels until the rubber band painter writes into it, at which point
  // it detaches, so Document itself never carries the outline.
  QImage shown = fEditor.Document;
  if (fEditor.RubberBand()) {
    // The shape being dragged: a copy shows it, the picture stays as it is.
    QPainter band(&shown);
    // XOR with white inverts the pixels under the outline, so the dragged shape is visible on
    // black and on white alike, and the marking tool draws it dotted.
    band.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    band.setPen(QPen(Qt::white, 1, fEditor.Tool == gtMarkieren ? Qt::DotLine : Qt::SolidLine));
    band.setBrush(Qt::NoBrush);
    // The same rectangle DrawShape computes: start (10,10) and end (20,15) give an 11×6 rectangle,
    // the adjustment makes it 10×5, and a 1-pixel stroked outline of that spans x 10 to 20 and y
    // 10 to 15, covering both corner points.
    const QRect r = QRect(fEditor.StartPt, fEditor.EndPt).normalized().adjusted(0, 0, -1, -1);
    switch (fEditor.Tool) {
      case gtKreis:
        band.drawEllipse(r);
        break;
      case gtLinie:
        band.drawLine(fEditor.StartPt, fEditor.EndPt);
        break;
      case gtRundRechteck:
        band.drawRoundedRect(r, r.width() / 8.0, r.height() / 8.0);
        break;
      default:
        band.drawRect(r);
        break;
    }
  }
  // Each picture pixel becomes a z×z block of view pixels; the view widget was sized to the same
  // product in UpdateView.
  p.drawImage(QRect(0, 0, shown.width() * z, shown.height() * z), shown);
  // A dot every GridStep picture pixels, drawn only unzoomed and for steps of 10 or more: step 20
  // on a 240×104 picture gives 12 columns (0 to 220) by 6 rows (0 to 100) of dots.
  if (fEditor.GridShown && fEditor.GridStep >= 10 && z == 1) {
    p.setPen(Qt::black);
    for (int y = 0; y < shown.height(); y += fEditor.GridStep)
      for (int x = 0; x < shown.width(); x += fEditor.GridStep) p.drawPoint(x, y);
  }
  // At the largest zoom each 20×20 block is framed, so single picture pixels can be told apart.
  if (z == 20) {
    p.setPen(Qt::black);
    for (int x = 0; x <= shown.width() * z; x += 20) p.drawLine(x, 0, x, shown.height() * z);
    for (int y = 0; y <= shown.height() * z; y += 20) p.drawLine(0, y, shown.width() * z, y);
  }
  // The floating selection lies over the picture at Pos in view pixels, enlarged by the zoom, and
  // is not part of Document until DropSelection stamps it in.
  if (fEditor.Selection.Active) {
    const auto& s = fEditor.Selection;
    const QRect r(s.Pos, s.Image.size() * z);
    p.drawImage(r, s.Image);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

// Positions go on in view pixels; press and release pass the one button that changed, a move
// passes all buttons held.
void TGrafikView::mousePressEvent(QMouseEvent* event) {
  fEditor.MouseDown(event->position().toPoint(), event->button());
}
void TGrafikView::mouseMoveEvent(QMouseEvent* event) {
  fEditor.MouseMove(event->position().toPoint(), event->buttons());
}
void TGrafikView::mouseReleaseEvent(QMouseEvent* event) {
  fEditor.MouseUp(event->position().toPoint(), event->button());
}

// The arrow keys nudge the system pointer by one view pixel, or by 8 with Shift; other keys, and
// all keys while the text tool is chosen, get the default handling.
void TGrafikView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 8 : 1;
  QPoint d;
  switch (event->key()) {
    case Qt::Key_Left:
      d = QPoint(-step, 0);
      break;
    case Qt::Key_Right:
      d = QPoint(step, 0);
      break;
    case Qt::Key_Up:
      d = QPoint(0, -step);
      break;
    case Qt::Key_Down:
      d = QPoint(0, step);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  if (fEditor.Tool == gtText) {
    QWidget::keyPressEvent(event);
    return;
  }
  QCursor::setPos(QCursor::pos() + d);
  event->accept();
}

// ------------------------------------------------------------------------------------------------

TGraphicEditor::TGraphicEditor(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(TranslatedText("Grafikeditor"));
  // Closing then only hides the window, so the editor, its picture and its dialogs stay for the
  // next time it is shown.
  setAttribute(Qt::WA_DeleteOnClose, false);
  TextFont = QFont(QStringLiteral("Sans"), 8);
  View = new TGrafikView(*this);
  Scroller = new QScrollArea;
  Scroller->setWidget(View);
  Scroller->setBackgroundRole(QPalette::Dark);
  setCentralWidget(Scroller);
  LStatus = new QLabel;
  statusBar()->addWidget(LStatus);
  Overview = new TPreview(this);
  // The commands ask for file names, sizes and text only through these function members, so
  // another function can be put in their place; an empty name or a false result is taken as
  // cancelled.
  AskOpenFile = [this] {
    TLadenDialog dialog(this);
    dialog.exec();
    return dialog.ChosenFile();
  };
  AskSaveFile = [this] {
    // The graphics folder is offered as the start only while the picture has no file name yet;
    // otherwise an empty folder is passed on to AskSaveFileName.
    return AskSaveFileName(this, TranslatedText("Bild sichern unter ..."), FileName.empty() ? GraphicsFolder() : QString(),
                           TranslatedText("Bitmap *.bmp") + QStringLiteral(" (*.bmp)"), QStringLiteral("bmp"));
  };
  AskNewSize = [this](int& w, int& h) {
    TDateiNeu dialog(this);
    if (dialog.exec() != QDialog::Accepted) return false;
    w = dialog.PictureWidth;
    h = dialog.PictureHeight;
    return true;
  };
  AskText = [this](QStringList& lines, QFont& font) {
    TEditor dialog(TextFont, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    // One entry per line of the text field; MouseDown draws them one below the other.
    lines = dialog.Memo->toPlainText().split(QLatin1Char('\n'));
    font = dialog.ChosenFont();
    return true;
  };
  BuildMenus();
  BuildTools();
  // Wide enough for the whole tool bar: no tool hides behind its overflow button.
  int toolsWidth = 0;
  for (QToolBar* bar : findChildren<QToolBar*>()) toolsWidth = std::max(toolsWidth, bar->sizeHint().width());
  // Example: a tool bar hint of 760 pixels and a left margin of 0 give a width of 768; the window
  // is never narrower than 700.
  resize(std::max(700, toolsWidth + 2 * layout()->contentsMargins().left() + 8), 500);
  // No picture until "Neu", "Laden" or "Neu aus Zwischenablage" makes one.
  UpdateView();
  // The visible part drawn anew (scrolled, or the window resized): a floating selection goes into
  // the picture first, where it lies.
  for (QScrollBar* bar : {Scroller->horizontalScrollBar(), Scroller->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      DropSelection();
      UpdateOverview();
    });
  // The viewport's resizes are watched (see eventFilter), and so are close events of the window
  // holding the editor.
  Scroller->viewport()->installEventFilter(this);
  if (parent) {
    fHost = parent->window();
    fHost->installEventFilter(this);
  }
}

bool TGraphicEditor::eventFilter(QObject* watched, QEvent* event) {
  // A resized viewport redraws at a new mapping, so a floating selection is stamped into the
  // picture first.
  if (watched == Scroller->viewport() && event->type() == QEvent::Resize) DropSelection();
  // The programme ends with its main window, and the editor with it: a modified picture is asked
  // about as when the editor itself is closed, or it would be lost without a word. A picture
  // whose saving failed keeps the main window open. An editor already closed was asked when it
  // closed: the answer "Nein" there stands, and the question does not come again.
  if (watched == fHost && event->type() == QEvent::Close && isVisible() && !Document.isNull() && !AskSaveChanges()) {
    event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

TGraphicEditor::~TGraphicEditor() = default;

void TGraphicEditor::BuildMenus() {
  QMenu* file = menuBar()->addMenu(TranslatedText("Datei"));
  file->addAction(TranslatedText("&Laden"), this, &TGraphicEditor::LoadCommand);
  file->addAction(TranslatedText("&Neu"), this, &TGraphicEditor::NewCommand);
  ActNewFromClipboard = file->addAction(TranslatedText("Neu aus Zwischenablage"), this, &TGraphicEditor::NewFromClipboard);
  file->addAction(TranslatedText("&Sichern"), QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] { SaveCommand(); });
  file->addAction(TranslatedText("Sichern &als"), this, [this] { SaveAsCommand(); });
  file->addAction(TranslatedText("&Exit"), this, &QWidget::close);
  // Enabled from the clipboard's contents at the moment the menu opens.
  connect(file, &QMenu::aboutToShow, this,
          [this] { ActNewFromClipboard->setEnabled(!QApplication::clipboard()->image().isNull()); });

  QMenu* edit = menuBar()->addMenu(TranslatedText("Bearbeiten"));
  edit->addAction(TranslatedText("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z), this, &TGraphicEditor::UndoCommand);
  ActCut = edit->addAction(TranslatedText("Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X), this, &TGraphicEditor::CutCommand);
  ActCopy = edit->addAction(TranslatedText("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C), this, &TGraphicEditor::CopyCommand);
  ActPaste = edit->addAction(TranslatedText("Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V), this, &TGraphicEditor::PasteCommand);
  edit->addAction(TranslatedText("Löschen"), QKeySequence(Qt::Key_Delete), this, &TGraphicEditor::DeleteCommand);
  ActCopyTo = edit->addAction(TranslatedText("Kopieren nach ..."), this, &TGraphicEditor::CopyToCommand);
  edit->addAction(TranslatedText("Einfügen aus ..."), this, &TGraphicEditor::PasteFromCommand);
  edit->addAction(TranslatedText("Alles markieren"), this, &TGraphicEditor::SelectAll);
  // Copy, cut and "Kopieren nach" act on the floating selection only, so they are enabled only
  // while one exists.
  connect(edit, &QMenu::aboutToShow, this, [this] {
    ActPaste->setEnabled(!QApplication::clipboard()->image().isNull());
    for (QAction* a : {ActCopyTo, ActCopy, ActCut}) a->setEnabled(Selection.Active);
  });

  QMenu* special = menuBar()->addMenu(TranslatedText("Spezial"));
  // The colour dialog is made once, on first use, and kept; its buttons and hooks stay connected
  // for the editor's life.
  special->addAction(TranslatedText("Farbtausch "), this, [this] {
    if (!fColourDialog) {
      fColourDialog = new TFarbtausch(this);
      connect(fColourDialog->BApply, &QPushButton::clicked, this,
              [this] { ReplaceColour(fColourDialog->Fore, fColourDialog->Back); });
      connect(fColourDialog->BBrighten, &QPushButton::clicked, this, &TGraphicEditor::Brighten);
      fColourDialog->OnChoose = [this](const QColor& fore, const QColor& back) {
        Pen.setColor(fore);
        Brush.setColor(back);
        ShowColours();
      };
      fColourDialog->OnActivate = [this] {
        DropSelection();
        MakeUndo();
      };
    }
    // ReplaceColour and Brighten take no undo copy themselves; stamping the selection and taking
    // one here lets "Rückgängig" go back to the picture as it was when the dialog opened or last
    // became active.
    DropSelection();
    MakeUndo();
    fColourDialog->SetColours(Pen.color(), Brush.color());
    fColourDialog->show();
  });
  special->addAction(TranslatedText("Invertieren"), this, &TGraphicEditor::InvertSelection);
  special->addAction(TranslatedText("Spiegeln horizontal"), this, [this] { MirrorSelection(true); });
  special->addAction(TranslatedText("Spiegeln vertikal"), this, [this] { MirrorSelection(false); });
  special->addAction(TranslatedText("Vergrößern 10%"), this, [this] { ScaleSelection(110); });
  special->addAction(TranslatedText("Verkleinern 10%"), QKeySequence(Qt::KeypadModifier | Qt::Key_Slash), this,
                     [this] { ScaleSelection(90); });
}

void TGraphicEditor::BuildTools() {
  QToolBar* bar = addToolBar(TranslatedText("Werkzeuge"));
  for (int t = 0; t < 11; ++t) {
    auto* b = new QToolButton;
    b->setCheckable(true);
    // Auto-exclusive buttons in the same bar: checking one unchecks the others, so only one tool
    // shows as chosen.
    b->setAutoExclusive(true);
    b->setIcon(ToolIcon(t));
    b->setToolTip(TranslatedText(kTools[t].Hint));
    // A floating selection is stamped before the tool changes; the view's cursor follows the tool.
    connect(b, &QToolButton::clicked, this, [this, t] {
      DropSelection();
      Tool = t;
      View->setCursor(kTools[t].Cursor);
    });
    bar->addWidget(b);
    ToolButtons[t] = b;
  }
  // Tool 0, the freehand tool, shows as chosen at the start.
  ToolButtons[0]->setChecked(true);
  bar->addSeparator();
  Vordergrund = new QLabel;
  Vordergrund->setObjectName(QStringLiteral("vordergrund"));
  Hintergrund = new QLabel;
  Hintergrund->setObjectName(QStringLiteral("hintergrund"));
  // Two 16×16 squares in the bar showing the foreground (Pen) and background (Brush) colours;
  // ShowColours fills them.
  for (QLabel* square : {Vordergrund, Hintergrund}) {
    square->setFixedSize(16, 16);
    bar->addWidget(square);
  }
  ShowColours();
  bar->addSeparator();
  bar->addAction(CommandIcon("new"), TranslatedText("Datei Neu"), this, &TGraphicEditor::NewCommand);
  bar->addAction(CommandIcon("cut"), TranslatedText("Ausschneiden"), this, &TGraphicEditor::CutCommand);
  bar->addAction(CommandIcon("copy"), TranslatedText("Kopieren"), this, &TGraphicEditor::CopyCommand);
  bar->addAction(CommandIcon("paste"), TranslatedText("Einfügen"), this, &TGraphicEditor::PasteCommand);
  bar->addAction(CommandIcon("save"), TranslatedText("Save"), this, [this] { SaveCommand(); });
  bar->addAction(CommandIcon("font"), TranslatedText("Schriftart"), this, [this] {
    bool ok = false;
    // Only the default font is set; it is offered in the next text dialog.
    const QFont f = QFontDialog::getFont(&ok, TextFont, this);
    if (ok) TextFont = f;
  });
  bar->addAction(CommandIcon("pen"), TranslatedText("Stift"), this, [this] {
    // The pen dialog is made once and kept; each change goes straight into Pen's style and width
    // and Brush's pattern.
    if (!fPenDialog) {
      fPenDialog = new TLinientype(this);
      fPenDialog->OnChange = [this](Qt::PenStyle style, int width, Qt::BrushStyle pattern) {
        Pen.setStyle(style);
        Pen.setWidth(width);
        Brush.setStyle(pattern);
      };
    }
    fPenDialog->show();
  });
  QAction* grid = bar->addAction(CommandIcon("grid"), TranslatedText("Gitter"));
  grid->setCheckable(true);
  connect(grid, &QAction::toggled, this, [this](bool on) {
    GridShown = on;
    View->update();
  });
  CBZoom = new QComboBox;
  // Item i stands for zoom i+1, from x 1 to x 20.
  for (int z = 1; z <= 20; ++z) CBZoom->addItem(QStringLiteral("x %1").arg(z));
  // activated comes only from the user's choice, so setCurrentIndex in SetZoom does not call back
  // here.
  connect(CBZoom, &QComboBox::activated, this, [this](int index) { SetZoom(index + 1); });
  bar->addWidget(CBZoom);
  CBGrid = new QComboBox;
  CBGrid->setEditable(true);
  CBGrid->setToolTip(TranslatedText("Rastergröße"));
  CBGrid->addItem(QStringLiteral("1"));
  // Offered steps are 1 and 10 to 100 in tens; any other number can be typed and taken with Enter.
  for (int s = 10; s <= 100; s += 10) CBGrid->addItem(QString::number(s));
  connect(CBGrid, &QComboBox::activated, this, [this](int) { SetGridText(CBGrid->currentText()); });
  connect(CBGrid->lineEdit(), &QLineEdit::returnPressed, this, [this] { SetGridText(CBGrid->currentText()); });
  bar->addWidget(CBGrid);
}

// ------------------------------------------------------------------------------------------------

void TGraphicEditor::UpdateView() {
  // Example: a 240×104 picture at zoom 3 makes the view 720×312; without a picture it is kept at
  // 1×1.
  const QSize size = Document.isNull() ? QSize(0, 0) : Document.size() * Zoom;
  View->resize(std::max(size.width(), 1), std::max(size.height(), 1));
  UpdateOverview();
  View->update();
}

void TGraphicEditor::UpdateOverview() {
  // The overview appears only from zoom 3 up and is shown at a quarter of the viewport or less: at
  // zoom 5 an 800×400 viewport gives divisor 4 and a 200×100 overview, never below 16×16.
  if (Zoom >= 3 && !Document.isNull()) {
    const int divisor = std::min(Zoom, 4);
    const QSize client(std::max(Scroller->viewport()->width() / divisor, 16),
                       std::max(Scroller->viewport()->height() / divisor, 16));
    // The framed part in picture pixels: a horizontal scroll value of 300 at zoom 5 puts it at x
    // 60, and 800/5 makes it 160 wide.
    const QRect visible(Scroller->horizontalScrollBar() ? Scroller->horizontalScrollBar()->value() / Zoom : 0,
                        Scroller->verticalScrollBar() ? Scroller->verticalScrollBar()->value() / Zoom : 0,
                        Scroller->viewport()->width() / Zoom, Scroller->viewport()->height() / Zoom);
    Overview->Show(Document, visible, client);
    // It is placed only when it first appears, so later updates leave it where it is.
    if (isVisible() && !Overview->isVisible()) {
      PlaceOverview();
      Overview->show();
    }
  } else {
    Overview->hide();
  }
}

// Worked case: with an available area from y 0 to 1079 and an overview 300 high with its frame,
// top is the editor's top held between 0 and 780, so the overview never reaches below the screen.
void TGraphicEditor::PlaceOverview() {
  // Beside the editor, right of it or else left of it, on the editor's screen; where neither side
  // has room, in the lower right corner of the drawing area, clear of the menu and the tool bar.
  const QRect editor = frameGeometry();
  const QScreen* screen = this->screen();
  const QRect area = screen ? screen->availableGeometry() : editor;
  // The overview's size plus room for its frame on each side and its title bar.
  const QSize outer = Overview->size() + QSize(2 * kOverviewFrame, 2 * kOverviewFrame + kOverviewTitle);
  const int top = std::clamp(editor.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
  QPoint at;
  // Right of the editor fits when its far edge stays within the area's right edge (right()+1 is
  // the first pixel past the area).
  if (editor.right() + kOverviewGap + outer.width() <= area.right() + 1)
    at = QPoint(editor.right() + 1 + kOverviewGap, top);
  else if (editor.left() - kOverviewGap - outer.width() >= area.left())
    at = QPoint(editor.left() - kOverviewGap - outer.width(), top);
  else
    at = Scroller->viewport()->mapToGlobal(QPoint(Scroller->viewport()->width(), Scroller->viewport()->height())) -
         QPoint(outer.width(), outer.height());
  Overview->move(at);
}

QPoint TGraphicEditor::VisibleTopLeft() const {
  // Each scroll value is rounded up to a whole number of zoom steps, so a new selection starts on
  // a picture pixel boundary: at zoom 3 a value of 10 gives 12.
  const auto onPixel = [this](int value) { return (value + Zoom - 1) / Zoom * Zoom; };
  return {onPixel(Scroller->horizontalScrollBar()->value()), onPixel(Scroller->verticalScrollBar()->value())};
}

void TGraphicEditor::ShowColours() {
  ShowColour(Vordergrund, Pen.color());
  ShowColour(Hintergrund, Brush.color());
}

void TGraphicEditor::Repaint() {
  // Every change of the picture shows in the overview as well.
  UpdateOverview();
  View->update();
}

// A single step of undo: the copy shares Document's pixels until Document is next changed.
void TGraphicEditor::MakeUndo() { UndoCopy = Document; }

void TGraphicEditor::SetDocument(const QImage& image) {
  // Every picture is held as 32-bit RGB, whatever format it was read or pasted in, so pixel and
  // setPixel compare and write plain RGB values.
  Document = image.convertToFormat(QImage::Format_RGB32);
  UpdateView();
}

QPoint TGraphicEditor::ToDocument(QPoint view, bool snap) const {
  int x = 0, y = 0;
  // The conversion is left to ViewToDocument with the zoom, scroll offset and grid step; callers
  // pass snap false only for the fill tool.
  ViewToDocument(view.x(), view.y(), Zoom, Scroll.x(), Scroll.y(), GridStep, snap, x, y);
  return {x, y};
}

void TGraphicEditor::SetZoom(int zoom) {
  // The same range as the zoom box's items, whose index is then zoom minus one.
  zoom = std::clamp(zoom, 1, 20);
  // The view is drawn anew at the new zoom: a floating selection, placed in view pixels, goes
  // into the picture first, where it lies now.
  if (zoom != Zoom) DropSelection();
  Zoom = zoom;
  CBZoom->setCurrentIndex(Zoom - 1);
  UpdateView();
}

void TGraphicEditor::SetGridText(const QString& text) {
  bool ok = false;
  const int step = text.trimmed().toInt(&ok);
  // Any text that is not a whole number from 1 to 100 falls back to 1, and the field is set to the
  // step in use: "25" gives 25, "abc" or "150" give 1.
  GridStep = ok && step >= 1 && step <= 100 ? step : 1;
  CBGrid->setEditText(QString::number(GridStep));
  View->update();
}

// ------------------------------------------------------------------------------------------------
// File commands

// A picture the user wants kept is never replaced unsaved: when saving it fails, the picture
// stays as it is, so the failed write loses nothing.
bool TGraphicEditor::AskSaveChanges() {
  // True when nothing changed, when "Nein" was answered (the changes are then given up), or when
  // saving succeeded; false only after a failed or cancelled save.
  if (!Modified) return true;
  if (MessageDlg(this, TranslatedText("Möchten Sie die Änderungen speichern?"), TranslatedText("Grafikeditor"), MB_YESNO | MB_ICONQUESTION) ==
      IDYES)
    return SaveCommand();
  return true;
}

void TGraphicEditor::LoadCommand() {
  if (!AskSaveChanges()) return;
  const std::string file = AskOpenFile ? AskOpenFile() : std::string();
  if (!file.empty()) LoadFile(file);
}

bool TGraphicEditor::LoadFile(const std::string& fileName) {
  // A null image means the file could not be read in any format Qt knows.
  const QImage image(QString::fromStdString(fileName));
  if (image.isNull()) {
    MessageDlg(this, TranslatedText("Grafik konnte nicht gelesen werden!") + QStringLiteral("\n") + QString::fromStdString(fileName),
               TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
    return false;
  }
  // The old selection is discarded rather than stamped, and the loaded picture becomes both the
  // document and the undo copy, so undo cannot go back past the load.
  Selection = {};
  SetDocument(image);
  FileName = fileName;
  MakeUndo();
  Modified = false;
  return true;
}

void TGraphicEditor::NewCommand() {
  // Without a picture there is nothing to ask about.
  if (!Document.isNull() && !AskSaveChanges()) return;
  int w = 0, h = 0;
  if (AskNewSize && AskNewSize(w, h)) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new picture starts all white at the size from the dialog.
    image.fill(Qt::white);
    Selection = {};
    SetDocument(image);
    MakeUndo();
  }
  Modified = false;
  FileName.clear();
  Overview->hide();
}

void TGraphicEditor::NewFromClipboard() {
  const QImage clip = QApplication::clipboard()->image();
  if (clip.isNull()) return;
  // Asks itself instead of through AskSaveChanges, and on "Ja" writes with Qt's BMP writer
  // straight to the picture's file, or to one chosen now when it has none.
  if (Modified && MessageDlg(this, TranslatedText("Möchten Sie die Änderungen speichern?"), TranslatedText("Grafikeditor"),
                             MB_YESNO | MB_ICONQUESTION) == IDYES) {
    const std::string file = !FileName.empty() ? FileName : AskSaveFile ? AskSaveFile() : std::string();
    // No file chosen or a failed write: the picture stays, the clipboard's does not replace it.
    if (file.empty()) return;
    if (!Document.save(QString::fromStdString(file), "BMP")) {
      MessageDlg(
          this,
          TranslatedText("Die Grafik konnte nicht gespeichert werden:") + QStringLiteral("\n") + QString::fromStdString(file),
          TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
      return;
    }
  }
  Selection = {};
  // The zoom is set directly, not through SetZoom, because the selection is already gone; the box
  // is moved to x 1 by hand.
  Zoom = 1;
  CBZoom->setCurrentIndex(0);
  SetDocument(clip);
  Overview->hide();
  MakeUndo();
  // The clipboard's picture is in no file yet, so it counts as changed.
  Modified = true;
  FileName.clear();
}

// Without a picture (the editor opened, nothing made or loaded yet) there is nothing to save.
bool TGraphicEditor::SaveCommand() {
  if (Document.isNull()) return false;
  if (FileName.empty()) return SaveAsCommand();
  return SaveFile(FileName);
}

bool TGraphicEditor::SaveAsCommand() {
  if (Document.isNull()) return false;
  std::string file = AskSaveFile ? AskSaveFile() : std::string();
  if (file.empty()) return false;
  // The chosen name goes through WithDefaultExtension with "bmp" before anything is written.
  file = WithDefaultExtension(file, "bmp");
  // A name the picture could not be written to does not become its file name: the next "Sichern"
  // asks again instead of failing on it.
  if (!SaveFile(file)) return false;
  FileName = file;
  return true;
}

bool TGraphicEditor::SaveFile(const std::string& fileName) {
  // The floating selection is stamped first so it is part of what is saved.
  DropSelection();
  const QImage& d = Document;
  // MonoBmpBytes is given the size and IsBlack as the test for each pixel.
  const std::vector<uint8_t> bytes =
      MonoBmpBytes(d.width(), d.height(), [&d](int x, int y) { return IsBlack(d.pixel(x, y)); });
  std::FILE* f = std::fopen(fileName.c_str(), "wb");
  // True only when the file opened and every byte was written.
  bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // A full disk may show only when the buffered bytes are written at the close.
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    MessageDlg(
        this,
        TranslatedText("Die Grafik konnte nicht gespeichert werden:") + QStringLiteral("\n") + QString::fromStdString(fileName),
        TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
    return false;
  }
  // The written file is read back as the picture, so the editor shows the two colours the file
  // holds: a pixel (100,100,100), which IsBlack takes for black, is shown as the file stores it
  // from then on.
  SetDocument(QImage(QString::fromStdString(fileName)));
  Modified = false;
  return true;
}

void TGraphicEditor::closeEvent(QCloseEvent* event) {
  // The event is accepted after the question, and the overview is hidden along with the editor.
  AskSaveChanges();
  Overview->hide();
  event->accept();
}

// ------------------------------------------------------------------------------------------------
// Edit commands

void TGraphicEditor::UndoCommand() {
  // The undo copy is kept, so a second undo gives the same picture again; a floating selection is
  // discarded, not stamped.
  Document = UndoCopy;
  Selection = {};
  UpdateView();
}

void TGraphicEditor::CutCommand() {
  if (!Selection.Active) return;
  QApplication::clipboard()->setImage(Selection.Image);
  // Only a selection still at its first place clears the area under it; Pos is in view pixels, so
  // at zoom 4 and a scroll offset of 0 a Pos of (40,20) means picture point (10,5).
  if (!Selection.Moved && !Document.isNull()) {
    QPainter p(&Document);
    p.fillRect(QRect(Selection.Pos / Zoom + Scroll, Selection.Image.size()), Brush.color());
  }
  Selection = {};
  Repaint();
}

void TGraphicEditor::CopyCommand() {
  if (Selection.Active) QApplication::clipboard()->setImage(Selection.Image);
}

void TGraphicEditor::PasteCommand() {
  const QImage clip = QApplication::clipboard()->image();
  if (clip.isNull()) return;
  DropSelection();
  // The clipboard's picture floats as a new, unmoved selection at the top-left of the visible
  // part, after any earlier one has been stamped.
  Selection = {clip.convertToFormat(QImage::Format_RGB32), VisibleTopLeft(), true, false};
  Modified = true;
  Repaint();
}

void TGraphicEditor::DeleteCommand() {
  if (MessageDlg(this, TranslatedText("Möchten Sie die Grafik löschen?"), TranslatedText("Grafikeditor"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The whole picture is filled with the background colour.
  Document.fill(Brush.color());
  Modified = false;
  Repaint();
}

void TGraphicEditor::CopyToCommand() {
  if (!Selection.Active) return;
  const std::string file = AskSaveFile ? AskSaveFile() : std::string();
  // Only the floating selection is written, through Qt's BMP writer; a cancelled dialog writes
  // nothing.
  if (!file.empty() && !Selection.Image.save(QString::fromStdString(file), "BMP"))
    MessageDlg(this,
               TranslatedText("Die Grafik konnte nicht gespeichert werden:") + QStringLiteral("\n") + QString::fromStdString(file),
               TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
}

void TGraphicEditor::PasteFromCommand() {
  const std::string file = AskOpenFile ? AskOpenFile() : std::string();
  if (file.empty()) return;
  const QImage image(QString::fromStdString(file));
  if (image.isNull()) {
    MessageDlg(this, TranslatedText("Grafik konnte nicht gelesen werden!") + QStringLiteral("\n") + QString::fromStdString(file),
               TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
    return;
  }
  DropSelection();
  Selection = {image.convertToFormat(QImage::Format_RGB32), VisibleTopLeft(), true, false};
  Modified = true;
  Repaint();
}

void TGraphicEditor::SelectAll() {
  if (Document.isNull()) return;
  DropSelection();
  // The whole picture floats as a copy; Document keeps its pixels under it.
  Selection = {Document.copy(), VisibleTopLeft(), true, false};
  Repaint();
}

void TGraphicEditor::InvertSelection() {
  if (!Selection.Active) return;
  // Only the floating image changes; the picture takes it when the selection is stamped.
  Selection.Image.invertPixels();
  Repaint();
}

void TGraphicEditor::MirrorSelection(bool horizontal) {
  if (!Selection.Active) return;
  // horizontal true flips left and right, false flips top and bottom.
  Selection.Image = Selection.Image.mirrored(horizontal, !horizontal);
  Repaint();
}

void TGraphicEditor::ScaleSelection(int percent) {
  if (!Selection.Active) return;
  // Both sides are scaled by ScaledLength with the same percent, 110 or 90 from the menu, without
  // smoothing, so the pixels stay two-coloured.
  Selection.Image = Selection.Image.scaled(ScaledLength(Selection.Image.width(), percent),
                                           ScaledLength(Selection.Image.height(), percent), Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
  Repaint();
}

void TGraphicEditor::ReplaceColour(const QColor& from, const QColor& to) {
  // Only exact RGB matches are replaced: replacing black with white turns each pure black pixel
  // white and leaves all others alone.
  const QRgb f = from.rgb(), t = to.rgb();
  for (int y = 0; y < Document.height(); ++y)
    for (int x = 0; x < Document.width(); ++x)
      if (Document.pixel(x, y) == f) Document.setPixel(x, y, t);
  Modified = true;
  Repaint();
}

void TGraphicEditor::Brighten() {
  // Each colour moves one step per click: yellow becomes white first, so the silver made yellow
  // next is not also made white in the same click; likewise grey becomes silver only after silver
  // has moved on.
  ReplaceColour(QColor(255, 255, 0), Qt::white);
  ReplaceColour(QColor(192, 192, 192), QColor(255, 255, 0));
  ReplaceColour(QColor(128, 128, 128), QColor(192, 192, 192));
}

// ------------------------------------------------------------------------------------------------
// Drawing

void TGraphicEditor::DropSelection() {
  // The undo copy is taken before stamping, so undo removes the stamped selection again.
  if (!Selection.Active) return;
  fDragSelection = false;
  MakeUndo();
  if (!Document.isNull()) {
    QPainter p(&Document);
    // Pos is in view pixels and is divided by the zoom and rounded to the nearest picture pixel:
    // at zoom 3 a Pos.x of 10 gives 3.33, so x 3 plus the scroll offset; the image is drawn at its
    // own size.
    const QPoint at(static_cast<int>(std::lround(static_cast<double>(Selection.Pos.x()) / Zoom)) + Scroll.x(),
                    static_cast<int>(std::lround(static_cast<double>(Selection.Pos.y()) / Zoom)) + Scroll.y());
    p.drawImage(at, Selection.Image);
  }
  Selection = {};
  Repaint();
}

void TGraphicEditor::MouseDown(QPoint view, Qt::MouseButton button) {
  if (Document.isNull()) return;
  // Any press on the picture counts as a change.
  Modified = true;
  if (Selection.Active) {
    const QRect r(Selection.Pos, Selection.Image.size() * Zoom);
    // A left press inside the floating selection starts dragging it; fGrab keeps the grabbed point
    // under the pointer. Any other press stamps it before going on.
    if (button == Qt::LeftButton && r.contains(view)) {
      View->setCursor(Qt::SizeAllCursor);
      fGrab = view - Selection.Pos;
      fDragSelection = true;
      return;
    }
    DropSelection();
  }
  // Each stroke, shape or fill can be undone as one step.
  MakeUndo();
  StartPt = EndPt = ToDocument(view, Tool != gtFuellen);
  fButton = button;
  // The picked colour goes to the background with the right button and to the foreground with any
  // other.
  if (Tool == gtFarbe && Document.valid(StartPt)) {
    const QColor c = Document.pixelColor(StartPt);
    if (button == Qt::RightButton)
      Brush.setColor(c);
    else
      Pen.setColor(c);
    ShowColours();
  } else if (Tool == gtText) {
    QStringList lines;
    QFont font = TextFont;
    if (AskText && AskText(lines, font)) {
      TextFont = font;
      QPainter p(&Document);
      // The picture has two colours: no smoothed edges in grey.
      QFont sharp = font;
      sharp.setStyleStrategy(QFont::NoAntialias);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(sharp);
      p.setPen(Pen.color());
      // The line height is measured on a word with an umlaut above and a descender below, so rows
      // leave room for both.
      const int lineHeight = QFontMetrics(font).boundingRect(QStringLiteral("Äquator")).height();
      for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(StartPt.x(), StartPt.y() + i * lineHeight, 4000, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                   lines[i]);
      Repaint();
    }
  }
}

void TGraphicEditor::MouseMove(QPoint view, Qt::MouseButtons buttons) {
  if (Document.isNull()) return;
  // While dragging, the selection follows the pointer in view pixels and is marked as moved.
  if (fDragSelection && (buttons & Qt::LeftButton)) {
    Selection.Pos = view - fGrab;
    Selection.Moved = true;
    Repaint();
    return;
  }
  EndPt = ToDocument(view, Tool != gtFuellen);
  LStatus->setText(QStringLiteral("%1 : %2").arg(EndPt.x()).arg(EndPt.y()));
  // Moves without a button only update the coordinates; picking, text and fill act at the press or
  // release, not while moving.
  if (buttons == Qt::NoButton || Tool == gtFarbe || Tool == gtText || Tool == gtFuellen) return;
  // These tools draw each segment into the picture at once, and the next segment starts where this
  // one ended.
  if (Tool == gtFreihand || Tool == gtSpray || Tool == gtRadierer) {
    DrawShape(Document, StartPt, EndPt, false);
    StartPt = EndPt;
  } else {
    // The other shapes are only marked as being dragged; they are drawn into the picture at the
    // release.
    fRubber = true;
  }
  Repaint();
}

void TGraphicEditor::MouseUp(QPoint view, Qt::MouseButton button) {
  if (Document.isNull()) return;
  // A selection drag ends here with the tool's cursor back; the selection stays floating where it
  // was dropped.
  if (fDragSelection) {
    fDragSelection = false;
    View->setCursor(kTools[Tool].Cursor);
    Repaint();
    return;
  }
  // A press inside the selection returns before a new start point is set, so no shape is drawn on
  // release.
  if (Selection.Active) {
    Repaint();
    return;
  }
  EndPt = ToDocument(view, Tool != gtFuellen);
  fRubber = false;
  if (Tool == gtMarkieren) {
    // The far corner is not included: start (5,5) and end (15,10) give a 10×5 area; with a zero
    // width or height no selection is made.
    const QRect r(std::min(StartPt.x(), EndPt.x()), std::min(StartPt.y(), EndPt.y()), std::abs(EndPt.x() - StartPt.x()),
                  std::abs(EndPt.y() - StartPt.y()));
    if (r.width() > 0 && r.height() > 0) {
      // The area floats as a selection at its view position and is filled with the background
      // colour underneath, so moving it leaves that colour behind.
      Selection = {Document.copy(r), (r.topLeft() - Scroll) * Zoom, true, false};
      QPainter(&Document).fillRect(r, Brush.color());
    }
  } else if (Tool != gtFarbe && Tool != gtText) {
    // Shapes are drawn for good; freehand, spray and eraser get their last segment.
    DrawShape(Document, StartPt, EndPt, true);
  }
  fButton = Qt::NoButton;
  Repaint();
  (void)button;
}

void TGraphicEditor::Spray(QPainter& p, QPoint at) {
  const int w = std::max(Pen.width(), 1);
  auto* random = QRandomGenerator::global();
  // Ten dots per unit of pen width, each within a square around the point; bounded excludes its
  // upper end, so width 2 gives 20 dots at offsets -10 to 9.
  for (int i = 0; i < w * 10; ++i)
    p.drawPoint(at + QPoint(random->bounded(-5 * w, 5 * w), random->bounded(-5 * w, 5 * w)));
}

void TGraphicEditor::FloodFill(QPoint at, const QColor& colour) {
  if (!Document.valid(at)) return;
  const QRgb target = Document.pixel(at), fill = colour.rgb();
  // Filling with the colour already there would leave every filled pixel matching the target, and
  // the stack would never empty.
  if (target == fill) return;
  // A scanline fill with its own stack instead of recursion: each popped point is widened left and
  // right over its run of target pixels, the run is filled, and each pixel above and below still
  // of the target colour is pushed.
  std::vector<QPoint> stack{at};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    // A point may be pushed more than once; one already filled no longer matches and is skipped
    // here.
    if (!Document.valid(p) || Document.pixel(p) != target) continue;
    int left = p.x(), right = p.x();
    while (left > 0 && Document.pixel(left - 1, p.y()) == target) --left;
    while (right < Document.width() - 1 && Document.pixel(right + 1, p.y()) == target) ++right;
    for (int x = left; x <= right; ++x) {
      Document.setPixel(x, p.y(), fill);
      if (p.y() > 0 && Document.pixel(x, p.y() - 1) == target) stack.emplace_back(x, p.y() - 1);
      if (p.y() < Document.height() - 1 && Document.pixel(x, p.y() + 1) == target) stack.emplace_back(x, p.y() + 1);
    }
  }
}

void TGraphicEditor::DrawShape(QImage& target, QPoint from, QPoint to, bool forGood) {
  (void)forGood;
  if (Tool == gtFuellen) {
    // The fill starts at the press point with the foreground colour.
    FloodFill(from, Pen.color());
    return;
  }
  QPainter p(&target);
  QPen pen = Pen;
  // The eraser, and freehand drawn with the right button, draw in the background colour; the
  // eraser is at least 8 pixels wide.
  const bool background = Tool == gtRadierer || (Tool == gtFreihand && fButton == Qt::RightButton);
  if (background) pen.setColor(Brush.color());
  if (Tool == gtRadierer) pen.setWidth(std::max(pen.width(), 8));
  // Flat caps keep a line from reaching past its points; the end point is covered below instead.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  // Closed shapes are filled with the background colour in the chosen pattern.
  p.setBrush(QBrush(Brush.color(), Brush.style()));
  // The shape covers both corner pixels: the outline of a 1-pixel pen lies on them.
  const QRect r = QRect(from, to).normalized().adjusted(0, 0, -1, -1);
  switch (Tool) {
    case gtKreis:
      p.drawEllipse(r);
      break;
    case gtRechteck:
      p.drawRect(r);
      break;
    case gtRundRechteck:
      // The corner radii are an eighth of the width and of the height of the dragged area.
      p.drawRoundedRect(r, std::abs(to.x() - from.x()) / 8.0, std::abs(to.y() - from.y()) / 8.0);
      break;
    case gtSpray:
      Spray(p, to);
      break;
    case gtFreihand:
    case gtLinie:
    case gtRadierer: {
      p.drawLine(from, to);
      const int half = pen.width() / 2;
      // A 1-pixel pen sets the end pixel directly. The eraser covers a square of side 2·half+1
      // around the end, 9×9 for width 8; other pens put a round dot of radius half there, which
      // joins consecutive freehand segments.
      if (pen.width() <= 1) {
        if (target.valid(to)) target.setPixel(to, pen.color().rgb());
      } else if (Tool == gtRadierer) {
        p.fillRect(QRect(to - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1)), pen.color());
      } else {
        p.setPen(Qt::NoPen);
        p.setBrush(pen.color());
        p.drawEllipse(to, half, half);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace zyn
