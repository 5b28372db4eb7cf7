/*
 * The display designer page: a fold panel with the screen tree and the input and output channel
 * trees, a tool bar, the scrolling view of the current screen and the emulator's keys. The
 * constructor builds the widgets and hands the view callbacks into this page; FrameActivate puts
 * the project's displays into Verwaltung and the view, and FrameDeactivate drops every pointer
 * into the project again. Tree nodes carry their kind, object address, picture number and
 * navigation state in item data roles; the screen tree is built anew after each change and finds
 * its selection again by kind and address. A dragged channel is kept as internal names and looked
 * up again when the view asks for its binding, and while a text is typed the page's key events go
 * to the view.
 */
#include "display/ui/DisplayMain.h"

#include "model/ModelText.h"
#include "display/DispObjekt.h"
#include "display/DisplayProjekt.h"
#include "display/ui/Anzeige.h"
#include "display/ui/DesignerDialogs.h"
#include "display/ui/GrafikDialoge.h"
#include "display/ui/Grafikeditor.h"
#include "logic/core/LogicText.h"
#include "model/BasisDaten.h"
#include "model/GlobalRoutines.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/ModulClass.h"
#include "model/ModulClassList.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "widgets/common/AlignLayout.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/GPanel.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/WidgetText.h"
#include "widgets/common/ZsSplitter.h"
#include "widgets/common/ScrollingTree.h"

#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zyn {

// The page in use; the constructor sets it, and the destructor clears it only while it still
// points at that page.
TDisplay* GDisplayDesigner = nullptr;

namespace {


// Item data roles used by every tree node: the node kind (an nk value), the object's address as a
// quintptr, the picture number for TreeIcon and the navigation state drawn over it.
constexpr int kKindRole = Qt::UserRole;
constexpr int kPointerRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;

// The object behind a node, read back from the address stored under kPointerRole; nothing checks
// the type, so the caller must first test the kind role. A null item gives null, and so does a
// node that never got an address (control-module roots and class groups), since an unset QVariant
// yields 0.
template <class T>
T* NodeObject(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<T*>(item->data(0, kPointerRole).value<quintptr>()) : nullptr;
}

// The tree pictures: 2 text, 3 text with screens, 4 screen, 5 display.
QIcon TreeIcon(int image, int state = 0) {
  // A 16 by 16 transparent pixmap is drawn by hand for each picture; anything other than 2, 3 or 4
  // gets the display panel picture.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  switch (image) {
    case 2:  // text: a page with lines
      p.setBrush(Qt::white);
      p.drawRect(3, 1, 10, 13);
      for (int y = 4; y <= 11; y += 3) p.drawLine(5, y, 11, y);
      break;
    case 3:  // text with screens: page with a small screen
      p.setBrush(Qt::white);
      p.drawRect(1, 1, 8, 11);
      p.drawLine(3, 4, 7, 4);
      p.drawLine(3, 7, 7, 7);
      p.setBrush(QColor(205, 205, 220));
      p.drawRect(7, 7, 8, 7);
      break;
    case 4:  // screen
      p.setBrush(QColor(205, 205, 220));
      p.drawRect(1, 2, 14, 10);
      p.drawLine(5, 14, 11, 14);
      break;
    default:  // display panel with keys
      p.setBrush(QColor(90, 90, 100));
      p.drawRect(0, 1, 15, 14);
      p.setBrush(QColor(205, 205, 220));
      p.drawRect(2, 3, 11, 7);
      for (int k = 0; k < 4; ++k) p.fillRect(2 + 3 * k, 12, 2, 2, Qt::white);
      break;
  }
  // State 0 draws no dot; RefreshStateImages sets 6 (green) for a screen with a jump key and
  // navigation keys, 4 (amber) for a jump key without navigation keys, and 2, shown red here, for
  // a screen without any jump key.
  if (state) {
    const QColor c = state == 6 ? QColor(0, 160, 0) : state == 4 ? QColor(230, 180, 0) : QColor(200, 0, 0);
    p.setBrush(c);
    p.drawEllipse(9, 9, 6, 6);
  }
  return QIcon(pixmap);
}

// Appends a child node with kind, address and picture set; the state role stays unset and so reads
// as 0 until RefreshStateImages fills it.
QTreeWidgetItem* MakeNode(QTreeWidgetItem* parent, const QString& caption, int kind, const void* object, int image) {
  auto* item = new QTreeWidgetItem(parent, QStringList(caption));
  item->setData(0, kKindRole, kind);
  item->setData(0, kPointerRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(object)));
  item->setData(0, kImageRole, image);
  item->setIcon(0, TreeIcon(image));
  return item;
}

// A tool button that starts a drag of the view when pressed with the left button, and reports
// right-button presses ("Linie") or right-button releases ("Variable").
class TToolFilter : public QObject {
 public:
  // Each action is optional; an empty one lets that press or release through to the button, so the
  // Line tool's left press still toggles it.
  TToolFilter(QObject* parent, std::function<void()> leftPress, std::function<void()> rightRelease,
              std::function<void()> rightPress = {})
      : QObject(parent), fLeft(std::move(leftPress)), fRight(std::move(rightRelease)), fRightPress(std::move(rightPress)) {}
  // The checks run in order: a left press runs fLeft; a right press runs fRightPress when given;
  // otherwise a right press is only swallowed when fRight is set, so that the matching release can
  // run fRight; every other event reaches the button unchanged.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        fLeft) {
      fLeft();
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        fRightPress) {
      fRightPress();
      return true;
    }
    // Swallowing the right press keeps the button from showing as pressed before the release fires
    // the action.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        fRight)
      return true;
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        fRight) {
      fRight();
      return true;
    }
    return false;
  }

 private:
  // fLeft for a left press, fRight for a right release, fRightPress for a right press.
  std::function<void()> fLeft, fRight, fRightPress;
};

// The "Löschen" tool also takes objects dragged from the view.
class TDeleteButton : public QToolButton {
 public:
  std::function<void()> OnDropObject;
  // Without accepting drops the button would never see the drag events below.
  TDeleteButton() { setAcceptDrops(true); }

 protected:
  // Only drags of kind Move, that is objects taken from the view, are accepted; the Text,
  // Variable, Grafik and channel drags are refused, so dropping a tool here does nothing.
  void dragEnterEvent(QDragEnterEvent* event) override {
    const QMimeData* m = event->mimeData();
    if (m->hasFormat(QString::fromLatin1(DesignerDragMime)) &&
        m->data(QString::fromLatin1(DesignerDragMime)).toInt() == static_cast<int>(TViewDrag::Move))
      event->acceptProposedAction();
  }
  // A drop can only arrive after dragEnterEvent accepted it, so no second check of the kind is
  // made; the object itself is fetched by OnDropObject from the view's grabbed object.
  void dropEvent(QDropEvent* event) override {
    event->acceptProposedAction();
    if (OnDropObject) OnDropObject();
  }
};

// Starts a drag of the designer's kind; the drag ends when it is dropped or given up.
// picture: what the pointer carries (its top-left corner at the pointer), none for the plain
// drag cursor.
void RunDrag(QWidget* source, TViewDrag kind, const QPixmap& picture = {}) {
  // The QDrag is parented to the source and deleted with it by Qt; exec runs its own event loop
  // and returns only when the drag is dropped or cancelled.
  auto* drag = new QDrag(source);
  auto* mime = new QMimeData;
  // The kind travels as decimal text under DesignerDragMime; every receiver reads it back with
  // toInt and compares it with a TViewDrag value.
  mime->setData(QString::fromLatin1(DesignerDragMime), QByteArray::number(static_cast<int>(kind)));
  drag->setMimeData(mime);
  if (!picture.isNull()) {
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(0, 0));
  }
  drag->exec(Qt::CopyAction | Qt::MoveAction);
}

// The graphic as the view shows it at its scale: set pixels dark, the others the panel's light
// colour, framed so that a white graphic is seen too.
QPixmap GraphicPicture(const TGrafik& graphic, int scale) {
  // An empty bitmap gives a null pixmap, for which RunDrag keeps the plain drag cursor.
  const TMonoBitmap& bitmap = graphic.Bitmap;
  if (bitmap.Width <= 0 || bitmap.Height <= 0) return {};
  QImage image(bitmap.Width, bitmap.Height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height; ++y)
    for (int x = 0; x < bitmap.Width; ++x)
      image.setPixel(x, y, bitmap.Pixel(x, y) == TMonoBitmap::clBlack ? qRgb(0, 0, 0) : qRgb(238, 238, 255));
  // The image is scaled by whole factors, e.g. a 20 by 10 graphic at scale 3 becomes 60 by 30
  // pixels, matching what the view shows.
  QPixmap picture = QPixmap::fromImage(image.scaled(bitmap.Width * scale, bitmap.Height * scale));
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  // The rectangle is shrunk by one pixel so the dashed frame lies inside the picture rather than
  // on its outer edge.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return picture;
}

// The display settings of the option file, taken from the first entry; null when there is no
// option file or it has no display settings, and then FrameActivate keeps the view's raster and
// colour as they are.
TDisplayItem* DisplayOptions() {
  if (!GOptionFile || !GOptionFile->Optionen().Display) return nullptr;
  return &GOptionFile->Optionen().Display->First();
}

}  // namespace

TDisplay::TDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Display"));
  setFocusPolicy(Qt::StrongFocus);
  GDisplayDesigner = this;
  // The function lists come from the basis data when they are loaded; without them Verwaltung gets
  // null.
  Verwaltung.EAFunktionsListen = GBasisDaten ? &GBasisDaten->BefehlsListen : nullptr;
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The fold panel on the left, the splitter beside it, the work area filling the rest.
  auto* body = new QWidget;
  // The body uses an align layout so the status bar, emulator keys, fold panel, splitter and work
  // area can each be docked to a side.
  auto* bodyAlign = new TAlignLayout(body);
  outer->addWidget(body);

  // --- fold panel ---
  Fold = new TFoldPanel(body);
  Fold->setObjectName(QStringLiteral("Fold"));
  Fold->SetBevelInner(TBevelCut::bvRaised);
  Fold->SetBevelOuter(TBevelCut::bvLowered);
  Fold->SetBevelWidth(1);
  Fold->SetOrientation(foHorizontal);
  Fold->SetSeperated(false);
  FoldTabs = new QTabWidget;
  auto* foldClient = new QVBoxLayout(Fold->Client());
  foldClient->setContentsMargins(0, 0, 0, 0);
  foldClient->addWidget(FoldTabs);
  auto* screens = new QWidget;
  auto* sl = new QVBoxLayout(screens);
  TVScreens = new QTreeWidget;
  TVScreens->setHeaderHidden(true);
  ScrollLongNames(TVScreens);
  TVScreens->setContextMenuPolicy(Qt::CustomContextMenu);
  sl->addWidget(TVScreens);
  BAddScreen = new QPushButton(TranslatedText("Bildschirm hinzufügen"));
  BAddScreenOptions = new QPushButton(TranslatedText("Bildschirm hinzufügen mit Optionen"));
  BDeleteScreen = new QPushButton(TranslatedText("Bildschirm löschen"));
  BTextsWithoutScreens = new QToolButton;
  BTextsWithoutScreens->setText(TranslatedText("Textobjekte ohne Bildschirme anzeigen"));
  BTextsWithoutScreens->setCheckable(true);
  BNavigation = new QToolButton;
  BNavigation->setText(TranslatedText("Navigationsinformationen anzeigen"));
  BNavigation->setCheckable(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{BAddScreen, BAddScreenOptions, BDeleteScreen, BTextsWithoutScreens, BNavigation})
    sl->addWidget(w);
  // Shown only while the display node or a text node is selected (ScreenSelectionChanged).
  BAddScreenOptions->setVisible(false);
  FoldTabs->addTab(screens, TranslatedText("Bildschirme"));
  // Builds one channel tree and adds it as a fold tab; dragging is done by this page through its
  // viewport filter, not by the tree's own drag support.
  auto channelTree = [this](QTreeWidget*& tree, const char* caption) {
    tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    ScrollLongNames(tree);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setDragEnabled(false);
    tree->setAcceptDrops(true);  // a channel tree takes only drags that come from a channel tree
    FoldTabs->addTab(tree, TranslatedText(caption));
    // Pressing selects the channel to drag (or none, on empty space); the drag starts once the
    // pressed mouse has moved a pixel.
    tree->viewport()->installEventFilter(this);
  };
  channelTree(TVInputs, "Eingänge");
  channelTree(TVOutputs, "Ausgänge");
  // every sheet tab in view
  Fold->resize(std::max(300, FoldTabs->sizeHint().width() + 2 * Fold->BevelWidth() * 2), Fold->height());
  // Folded or unfolded, the emulator's keys keep their places beside it.
  Fold->AfterExpand = Fold->AfterCollaps = [this](QObject*) { FoldPanelFolded(); };
  // The position shows only while the mouse is over the view; no tool or channel is dropped here.
  Fold->OnMouseMove = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) { ClearCoordinates(); };
  Fold->OnDragOver = [this](QObject*, QObject*, int, int, TDragState, bool& accept) {
    ClearCoordinates();
    accept = false;
  };
  // The splitter is docked beside the fold panel and lets the user change its width.
  FoldSplitter = new TzsSplitter(body);
  FoldSplitter->setObjectName(QStringLiteral("FoldSplitter"));
  FoldSplitter->resize(16, FoldSplitter->height());
  FoldSplitter->SetBeveled(true);
  FoldSplitter->SetResizeStyle(rsUpdate);

  // --- work area ---
  auto* work = new QWidget;
  auto* wl = new QVBoxLayout(work);
  wl->setContentsMargins(0, 0, 0, 0);
  // The title bar, the emulator's side and bottom panels: gradient panels from button face to
  // white, the title's gradient and the bottom's across, the side's downwards.
  LTitle = new TGPanel;
  LTitle->setObjectName(QStringLiteral("LTitle"));
  LTitle->SetAlignment(TTextAlignment::taLeftJustify);
  // One text line of the title font plus four pixels above and below.
  LTitle->setFixedHeight(QFontMetrics(LTitle->font()).height() + 8);
  wl->addWidget(LTitle);
  // At a small window the tool bar scrolls sideways rather than cutting its buttons' captions.
  QScrollArea* toolScroller = NewSidewaysScrollArea();
  toolScroller->setObjectName(QStringLiteral("ToolScroller"));
  auto* toolBar = new QWidget(toolScroller);
  auto* tools = new QHBoxLayout(toolBar);
  tools->setContentsMargins(0, 0, 0, 0);
  // Adds a tool button with the translated caption as text and tooltip; the lambda captures the
  // layout by reference and is used only within this constructor.
  auto tool = [&](QToolButton*& b, const char* caption) {
    b = new QToolButton;
    b->setText(TranslatedText(caption));
    b->setToolTip(TranslatedText(caption));
    tools->addWidget(b);
  };
  tool(BText, "Text");
  tool(BVariable, "Variable");
  tool(BLine, "Linie");
  BLine->setCheckable(true);
  tool(BGrafik, "Grafik");
  tool(BButtons, "Buttons");
  // The Delete tool is a TDeleteButton so that objects dragged from the view can be dropped on it.
  auto* del = new TDeleteButton;
  BDelete = del;
  del->setText(TranslatedText("Löschen"));
  tools->addWidget(del);
  tool(BCursor, "Cursor");
  tool(BEditor, "Grafikeditor");
  CBZoom = new QComboBox;
  // Index i of the zoom list gives the view scale i + 2: 50% is 2, 100% is 3, 150% is 4 and 200%
  // is 5.
  for (const char* z : {"50%", "100%", "150%", "200%"}) CBZoom->addItem(QString::fromLatin1(z));
  tools->addWidget(CBZoom);
  tools->addStretch();
  toolScroller->setWidget(toolBar);
  wl->addWidget(toolScroller);

  auto* middle = new QHBoxLayout;
  ScrollBox = new QScrollArea;
  ScrollBox->setBackgroundRole(QPalette::Dark);
  // The view is the scroll area's widget and draws the current screen; the frame reaches it only
  // through its public calls and the callbacks set below.
  View = new TView;
  ScrollBox->setWidget(View);
  middle->addWidget(ScrollBox, 1);
  EmuSide = new TGPanel;
  EmuSide->setObjectName(QStringLiteral("EmuSide"));
  EmuSide->SetHorizontal(false);
  auto* es = new QVBoxLayout(EmuSide);
  // Up and down arrows; they step the emulator through the screen (StepEmulator with false and
  // true).
  BUp = new QPushButton(QString::fromUtf8("\u25B2"));
  BDown = new QPushButton(QString::fromUtf8("\u25BC"));
  es->addStretch();
  es->addWidget(BUp);
  es->addWidget(BDown);
  es->addStretch();
  middle->addWidget(EmuSide);
  wl->addLayout(middle, 1);
  EmuBottom = new TGPanel(body);
  EmuBottom->setObjectName(QStringLiteral("EmuBottom"));
  EmuBottom->setMinimumHeight(32);
  for (int k = 0; k < 4; ++k) {
    // The function keys are children of the bottom panel without a layout; LayoutEmulatorKeys
    // places them by hand.
    BF[k] = new QPushButton(QStringLiteral("F %1").arg(k + 1), EmuBottom);
    const std::string name = "F" + std::to_string(k + 1);
    // The key name F1 to F4 is copied into the lambda; a press reaches the view only while a
    // display is loaded.
    connect(BF[k], &QPushButton::clicked, this, [this, name] {
      if (fActive) View->PressFunctionKey(name);
    });
  }
  // Both emulator panels stay hidden until the Cursor tool is pressed (ToggleEmulator).
  EmuSide->setVisible(false);
  EmuBottom->setVisible(false);
  StatusPanel = new QWidget(body);
  auto* status = new QHBoxLayout(StatusPanel);
  status->setContentsMargins(0, 0, 0, 0);
  // ShowCoordinates writes the first two labels; ClearCoordinates empties the same two.
  for (auto*& s : Status) {
    s = new QLabel;
    s->setFrameShape(QFrame::Panel);
    s->setFrameShadow(QFrame::Sunken);
    status->addWidget(s, 1);
  }
  StatusPanel->resize(StatusPanel->width(), StatusPanel->sizeHint().height());
  // The status bar and the keys' panel take the page's whole width below the fold panel.
  bodyAlign->AddWidget(StatusPanel, alBottom);
  EmuBottom->resize(EmuBottom->width(), 32);
  bodyAlign->AddWidget(EmuBottom, alBottom);
  bodyAlign->AddWidget(Fold, alLeft);
  bodyAlign->AddWidget(FoldSplitter, alLeft);
  // The work area is given its parent here, after all its children exist, so the align layout can
  // place it.
  work->setParent(body);
  bodyAlign->AddWidget(work, alClient);

  // --- wiring ---
  Verwaltung.OnChangeCurrScreen = [this] { CurrentScreenChanged(); };
  View->OnChangeKoord = [this](int x, int y) { ShowCoordinates(x, y); };
  View->OnChangeScreenObjects = [this] { RebuildScreenTree(); };
  View->OnEMUChangeScreen = [this](const std::string& target) { EmulatorJump(target); };
  View->OnRefusedChar = [this](uint8_t code) { TellCharacterWithoutGlyph(this, code); };
  View->LineToolDown = [this] { return BLine->isChecked(); };
  View->ReleaseLineTool = [this] { BLine->setChecked(false); };
  View->ReleaseTextTool = [this] { BText->setDown(false); };
  // The typed keys are the page's own key events (as a key preview of the main window would hand
  // them over), whichever widget had the focus: pressing the "Text" tool leaves it on the tool
  // bar's scroll box, where Tab would move it on to a tool button and the arrows scroll the bar.
  View->TextEntryStarted = [this] { setFocus(Qt::OtherFocusReason); };
  // The view learns the name and kind of the channel being dragged from the fields
  // SelectDragChannel filled when it was pressed in a channel tree.
  View->DraggedChannel = [this](std::string& name, TKanalTyp& kind) {
    name = EAText;
    kind = EADragItemType;
  };
  // When a channel is dropped on a variable, the view asks here for its full binding; false when
  // the channel can no longer be found.
  View->CopyDraggedBinding = [this](TVarVerbindung& link) { return CopyChannelBinding(link); };

  // The Text tool starts a Text drag on a left press and has no right-button action.
  BText->installEventFilter(new TToolFilter(this, [this] { StartToolDrag(static_cast<int>(TViewDrag::Text)); }, {}));
  // The Variable tool starts a Variable drag on a left press and opens the state-text pairs dialog
  // on a right release.
  BVariable->installEventFilter(new TToolFilter(
      this, [this] { StartToolDrag(static_cast<int>(TViewDrag::Variable)); }, [this] { OpenZustandDialog(); }));
  // The Line tool keeps its left press for toggling; a right press opens the dialog for a line
  // with typed coordinates.
  BLine->installEventFilter(new TToolFilter(this, {}, {}, [this] { OpenNewLineDialog(); }));
  connect(BGrafik, &QToolButton::clicked, this, &TDisplay::InsertGraphic);
  connect(BButtons, &QToolButton::clicked, this, &TDisplay::EditFunctionKeys);
  connect(BDelete, &QToolButton::clicked, this, &TDisplay::OpenDeleteDialog);
  // An object dropped on Delete is asked about first when it has menu pages; after it goes,
  // references and navigation are rebuilt because jump targets and screens may have gone with it,
  // then the view and the tree are redrawn.
  del->OnDropObject = [this] {
    if (TBasis* o = View->Grabbed()) {
      if (!ConfirmMenuDeletion(this, *o)) return;
      View->DeleteObject(o);
      if (TDisplayObjekt* d = Verwaltung.CurrentDisplay()) {
        d->RebuildReferences();
        d->RebuildNavigation();
      }
      View->DrawScreen();
      RebuildScreenTree();
    }
  };
  connect(BCursor, &QToolButton::clicked, this, &TDisplay::ToggleEmulator);
  connect(BEditor, &QToolButton::clicked, this, &TDisplay::OpenGraphicEditor);
  connect(CBZoom, &QComboBox::activated, this, &TDisplay::SetZoomIndex);
  // Unchecking the Line tool, by the user or by ReleaseLineTool, drops a line that was started but
  // not finished.
  connect(BLine, &QToolButton::toggled, this, [this](bool on) {
    if (!on) View->AbandonLine();
  });
  connect(BUp, &QPushButton::clicked, this, [this] { View->StepEmulator(false); });
  connect(BDown, &QPushButton::clicked, this, [this] { View->StepEmulator(true); });
  connect(TVScreens, &QTreeWidget::currentItemChanged, this, [this] { ScreenSelectionChanged(); });
  // A double-click on a screen node makes it current; texts, the display and channel nodes are
  // ignored.
  connect(TVScreens, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(0, kKindRole).toInt() == nkScreen) Verwaltung.ChangeScreen(NodeObject<TBildschirm>(item));
  });
  connect(BAddScreen, &QPushButton::clicked, this, &TDisplay::AddScreenToSelected);
  connect(BAddScreenOptions, &QPushButton::clicked, this, &TDisplay::AddScreenWithOptions);
  connect(BDeleteScreen, &QPushButton::clicked, this, &TDisplay::DeleteSelectedScreen);
  connect(BTextsWithoutScreens, &QToolButton::toggled, this, [this] { RebuildScreenTree(); });
  connect(BNavigation, &QToolButton::toggled, this, [this] { RefreshStateImages(); });
  for (QTreeWidget* tree : {TVScreens, TVInputs, TVOutputs})
    connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
      QMenu menu;
      menu.addAction(TranslatedText("Aufklappen"), [tree] {
        if (tree->currentItem()) tree->currentItem()->setExpanded(true);
      });
      menu.addAction(TranslatedText("Alles Auklappen"), [tree] { tree->expandAll(); });
      menu.addAction(TranslatedText("Alles Schliessen"), [tree] { tree->collapseAll(); });
      if (tree == TVScreens) {
        QAction* rename = menu.addAction(TranslatedText("Umbenennen"), [this] { RenameSelectedScreen(); });
        rename->setEnabled(tree->currentItem() && tree->currentItem()->data(0, kKindRole).toInt() == nkScreen);
      }
      menu.exec(tree->viewport()->mapToGlobal(pos));
    });
  // All tools stay disabled until FrameActivate finds a display.
  SetToolsEnabled(false);
  // The position shows only while the mouse is over the view.
  for (QWidget* w : std::initializer_list<QWidget*>{FoldTabs, ScrollBox->viewport(), EmuSide, EmuBottom, LTitle,
                                                   toolScroller->viewport(), toolBar, TVScreens->viewport()}) {
    // Mouse tracking is needed so plain moves, without a pressed button, reach eventFilter and
    // clear the position shown.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

bool TDisplay::eventFilter(QObject* watched, QEvent* event) {
  // Only the viewports of the two channel trees get the drag handling; every other watched widget
  // only clears the position.
  const bool channelTree = watched == TVInputs->viewport() || watched == TVOutputs->viewport();
  if (channelTree && event->type() == QEvent::MouseButtonPress) {
    // The press point is kept for the move test below; the press itself is not swallowed, so the
    // tree also selects the item.
    fPressPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
    auto* tree = watched == TVInputs->viewport() ? TVInputs : TVOutputs;
    // An empty tree gives no item, and a press on empty space or on a node that is not a channel
    // forgets the dragged channel.
    SelectDragChannel(tree->topLevelItemCount() > 0 ? tree->itemAt(fPressPoint) : nullptr);
  }
  if (channelTree && event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A drag starts only with the left button held, a channel remembered and a move of at least
    // one pixel (Manhattan length) since the press; the move is swallowed so the tree does not
    // start a selection drag of its own.
    if ((mouse->buttons() & Qt::LeftButton) && !fDragChannel.Kanal.empty() &&
        (mouse->position().toPoint() - fPressPoint).manhattanLength() >= 1) {
      RunDrag(this, TViewDrag::Channel);
      return true;
    }
  }
  if (channelTree && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                      event->type() == QEvent::Drop)) {
    // Each channel tree accepts only drags that come from a tree (a channel's drag); a drop there
    // changes nothing.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    const QString format = QString::fromLatin1(DesignerDragMime);
    // Accepting a channel drag only shows the drop cursor; the event is swallowed in both cases,
    // so the tree's own drop handling never runs.
    if (mime && mime->hasFormat(format) && mime->data(format).toInt() == static_cast<int>(TViewDrag::Channel))
      drop->acceptProposedAction();
    else
      drop->ignore();
    if (event->type() == QEvent::DragMove) ClearCoordinates();
    return true;
  }
  // The position is cleared on moves, drag moves and mouse entry over any watched widget; the view
  // is not watched, so its own coordinate callback keeps the status bar filled there.
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::DragMove || event->type() == QEvent::Enter)
    ClearCoordinates();
  return QWidget::eventFilter(watched, event);
}

TDisplay::~TDisplay() {
  // A running text entry ends while the page and its screen still exist; then the view, which
  // outlives this frame's members, keeps no way back into them.
  View->SetScreen(nullptr, nullptr);
  View->OnChangeKoord = nullptr;
  View->OnChangeScreenObjects = nullptr;
  View->OnEMUChangeScreen = nullptr;
  View->OnRefusedChar = nullptr;
  View->LineToolDown = nullptr;
  View->ReleaseLineTool = nullptr;
  View->ReleaseTextTool = nullptr;
  View->TextEntryStarted = nullptr;
  View->DraggedChannel = nullptr;
  View->CopyDraggedBinding = nullptr;
  if (GDisplayDesigner == this) GDisplayDesigner = nullptr;
}

// ------------------------------------------------------------------------------------------------
// Page contract

void TDisplay::FrameActivate() {
  // Without a project nothing is changed, not even the tools.
  if (!GProjekt) return;
  TDisplayProjekt& project = GProjekt->DisplayProjekt();
  // With no display in the project, the page is emptied: zoom, trees, dragged channel, Verwaltung
  // and view are reset, the view is hidden and the tools are disabled.
  if (project.Count() == 0) {
    CBZoom->setCurrentIndex(-1);
    TVScreens->clear();
    TVInputs->clear();
    TVOutputs->clear();
    ForgetDragChannel();
    Verwaltung.ClearDisplay();
    View->SetScreen(nullptr, nullptr);
    View->setVisible(false);
    fActive = false;
    for (QLabel* s : Status) s->clear();
    LTitle->SetCaption(QString());
    SetToolsEnabled(false);
    return;
  }
  // Each display is set in turn with the whole activation run for it; the one set last stays
  // current.
  for (size_t i = 0; i < project.Count(); ++i) {
    TDisplayObjekt& display = project[i];
    // The raster and panel colour come from the option file before the first drawing, so the
    // screen is never drawn in other settings first.
    if (const TDisplayItem* options = DisplayOptions()) {
      View->RasterOn = options->RasterOn;
      View->DisplayColor = DisplayColorFromOptions(options->DispColor, options->DispKontrast);
    }
    fActive = true;
    Verwaltung.SetDisplay(&display);
    SetToolsEnabled(true);
    // Zoom index 1 (100%) and scale 3 are set together so the list matches the view, as
    // SetZoomIndex maps index 1 to 3.
    CBZoom->setCurrentIndex(1);
    View->SetScale(3);
    View->setVisible(true);
    View->DrawScreen();
    RebuildScreenTree();
    RebuildChannelTrees();
  }
}

void TDisplay::FrameDeactivate() {
  // A text entry and a line in progress are ended before the screen is taken from the view, and
  // the Line tool is released so it does not stay checked when the page comes back.
  View->EndTextEntry();
  View->AbandonLine();
  BLine->setChecked(false);
  // The project may be closed before the page comes back: keep no pointer into it.
  View->SetScreen(nullptr, nullptr);
  Verwaltung.ClearDisplay();
  fActive = false;
  TVScreens->clear();
  TVInputs->clear();
  TVOutputs->clear();
  ForgetDragChannel();
}

// Returns 6 on every path; it only moves the displays' Modified flags into the project's flag and
// clears them, so a later call finds nothing new unless the display was changed again.
int TDisplay::AskApplyChanges() {
  if (!GProjekt) return 6;
  TDisplayProjekt& project = GProjekt->DisplayProjekt();
  bool modified = false;
  for (size_t i = 0; i < project.Count(); ++i)
    if (project[i].Modified) modified = true;
  if (modified) {
    GProjekt->Modified = true;
    for (size_t i = 0; i < project.Count(); ++i) project[i].Modified = false;
  }
  return 6;
}

void TDisplay::SetToolsEnabled(bool on) {
  // These tools follow the flag both ways; the two screen buttons are only disabled here and are
  // enabled again only by ScreenSelectionChanged, according to the selected node.
  for (QWidget* w : std::initializer_list<QWidget*>{BDelete, BText, BButtons, BGrafik, BVariable, BCursor, BLine,
                                                    BNavigation, CBZoom})
    w->setEnabled(on);
  BTextsWithoutScreens->setVisible(on);
  BNavigation->setVisible(on);
  if (!on) {
    BAddScreen->setEnabled(false);
    BDeleteScreen->setEnabled(false);
  }
}

// ------------------------------------------------------------------------------------------------
// Screens

void TDisplay::CurrentScreenChanged() {
  // A line in progress belongs to the old screen, so it is dropped and the tool released before
  // the view gets the new screen.
  View->AbandonLine();
  BLine->setChecked(false);
  View->SetScreen(Verwaltung.CurrentDisplay(), Verwaltung.CurrentScreen());
  LTitle->SetCaption(ToQString(ModelTranslate("Bildschirm:") + " " + Verwaltung.CurrentScreenName()));
  // The emulator starts again from the new screen, and the view's selection display is refreshed
  // for it.
  View->ResetEmulator();
  View->ShowSelection();
}

void TDisplay::EmulatorJump(const std::string& target) {
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  // The target is looked up by name in the display's reference table; no display or an unknown
  // name leaves the current screen.
  TBildschirm* screen = display ? display->BildschirmReferenzTabelle.FindBildschirm(target) : nullptr;
  if (!screen) return;  // the target is gone: stay on this screen
  Verwaltung.SetCurrentScreen(screen);
  CurrentScreenChanged();
}

void TDisplay::AddScreenNodes(QTreeWidgetItem* parent, const TBildschirm& screen) {
  // Adds a screen node with picture 4 and, below it, one node for each text object of the screen;
  // objects of other kinds get no node.
  QTreeWidgetItem* node = MakeNode(parent, ToQString(screen.Name), nkScreen, &screen, 4);
  for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
    const TBasis& object = screen.Objekte[o];
    const auto* text = dynamic_cast<const TText*>(&object);
    if (!text) continue;
    // A text without menu pages is listed, with picture 2, only while "Textobjekte ohne
    // Bildschirme anzeigen" is checked.
    if (object.Unterbildschirme.Empty()) {
      if (BTextsWithoutScreens->isChecked()) MakeNode(node, ToQString(text->Text), nkText, text, 2);
      continue;
    }
    // A text with menu pages gets picture 3 and its pages below it, built by the same routine, so
    // the tree follows the nesting to any depth.
    QTreeWidgetItem* textNode = MakeNode(node, ToQString(text->Text), nkText, text, 3);
    for (size_t i = 0; i < object.Unterbildschirme.Count(); ++i) AddScreenNodes(textNode, object.Unterbildschirme[i]);
  }
}

void TDisplay::RebuildScreenTree() {
  // The tree is built anew after every change of screens or objects; the node the user had
  // selected (the display, a text or a screen) stays selected when its object is still there, so
  // that "Bildschirm hinzufügen" can be pressed again for the same node.
  const QTreeWidgetItem* selected = TVScreens->currentItem();
  // Kind and address are taken before clear deletes the items; both must match later, so a text
  // node and a screen node never stand in for each other.
  const int selectedKind = selected ? selected->data(0, kKindRole).toInt() : -1;
  const void* selectedObject = NodeObject<void>(selected);
  TVScreens->clear();
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  // With the page inactive or no display, the tree stays empty.
  if (!fActive || !display) return;
  // The root is made by hand because its parent is the tree widget rather than an item; it gets
  // picture 5 and the display's address.
  auto* root = new QTreeWidgetItem(TVScreens, QStringList(ToQString(display->DisplayName)));
  root->setData(0, kKindRole, static_cast<int>(nkDisplay));
  root->setData(0, kPointerRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(display)));
  root->setData(0, kImageRole, 5);
  root->setIcon(0, TreeIcon(5));
  for (size_t i = 0; i < display->Bildschirme.Count(); ++i) AddScreenNodes(root, display->Bildschirme[i]);
  TVScreens->expandAll();
  // Every node has just been made with state 0, so the navigation pictures are drawn again before
  // the selection is restored.
  RefreshStateImages();
  // When no node matches, no item is current, and ScreenSelectionChanged then disables both screen
  // buttons.
  if (selectedObject)
    for (QTreeWidgetItemIterator it(TVScreens); *it; ++it)
      if ((*it)->data(0, kKindRole).toInt() == selectedKind && NodeObject<void>(*it) == selectedObject) {
        TVScreens->setCurrentItem(*it);
        break;
      }
  ScreenSelectionChanged();
}

void TDisplay::RefreshStateImages() {
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  const bool show = BNavigation->isChecked();
  for (QTreeWidgetItemIterator it(TVScreens); *it; ++it) {
    QTreeWidgetItem* item = *it;
    // The picture number is kept so the icon can be drawn again with only the state dot changed;
    // with navigation display off, state 0 takes the dot away.
    const int image = item->data(0, kImageRole).toInt();
    if (item->data(0, kKindRole).toInt() != nkScreen || !display) continue;
    int state = 0;
    if (show) {
      const auto* screen = NodeObject<TBildschirm>(item);
      // The navigation entry is looked up by the screen's internal name.
      const TNavObjekt* nav = display->NObserver.Find(screen->InternalName);
      bool hasJump = false;
      // A screen has a jump key when any of its default keys, or any key of any of its objects,
      // has the function fkSprung.
      for (size_t k = 0; k < screen->DefaultButtons.Count(); ++k)
        if (screen->DefaultButtons[k].Funktion.Funktion == fkSprung) hasJump = true;
      for (size_t o = 0; o < screen->Objekte.Count(); ++o)
        for (size_t k = 0; k < screen->Objekte[o].Buttons.Count(); ++k)
          if (screen->Objekte[o].Buttons[k].Funktion.Funktion == fkSprung) hasJump = true;
      // No jump key gives 2; a jump key with no navigation entry or no navigation keys gives 4;
      // otherwise 6. For example a screen whose F1 jumps and whose entry has keys shows green.
      state = !hasJump ? 2 : (!nav || nav->Keys.empty()) ? 4 : 6;
    }
    item->setData(0, kStateRole, state);
    item->setIcon(0, TreeIcon(image, state));
  }
}

QTreeWidgetItem* TDisplay::SelectedScreenNode() const { return TVScreens->currentItem(); }

QTreeWidgetItem* TDisplay::FindScreenNode(const TBildschirm* screen) const {
  // Searches every node, at any depth, for the screen node holding that address; null when there
  // is none.
  for (QTreeWidgetItemIterator it(TVScreens); *it; ++it)
    if ((*it)->data(0, kKindRole).toInt() == nkScreen && NodeObject<TBildschirm>(*it) == screen) return *it;
  return nullptr;
}

void TDisplay::ScreenSelectionChanged() {
  QTreeWidgetItem* item = SelectedScreenNode();
  const int kind = item ? item->data(0, kKindRole).toInt() : -1;
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  // The start screen counts as not deletable, so selecting it disables "Bildschirm löschen" as
  // well as selecting the display or a text.
  const bool screen = kind == nkScreen && display && NodeObject<TBildschirm>(item) != display->StartBildschirm;
  // New screens can go below the display node or below a text node; a screen node cannot take
  // screens directly.
  const bool container = kind == nkDisplay || kind == nkText;
  BDeleteScreen->setEnabled(fActive && screen);
  BAddScreen->setEnabled(fActive && container);
  BAddScreenOptions->setVisible(fActive && container);
}

void TDisplay::AddScreenToSelected() {
  QTreeWidgetItem* item = SelectedScreenNode();
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  if (!fActive || !item || !display) return;
  const int kind = item->data(0, kKindRole).toInt();
  TBildschirm* added = nullptr;
  // The display node adds a screen at the top level, a text node adds a menu page of that text.
  if (kind == nkDisplay)
    added = Verwaltung.NewScreen(display->Bildschirme);
  else if (kind == nkText)
    added = Verwaltung.NewScreen(NodeObject<TText>(item)->Unterbildschirme);
  // When Verwaltung creates nothing, tree and view stay as they are.
  if (!added) return;
  RebuildScreenTree();
  View->DrawScreen();
}

void TDisplay::AddScreenWithOptions() {
  QTreeWidgetItem* item = SelectedScreenNode();
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  if (!fActive || !item || !display) return;
  const int kind = item->data(0, kKindRole).toInt();
  if (kind != nkDisplay && kind != nkText) return;
  // The dialog creates the screen itself when accepted; the tree is rebuilt only then.
  TNewScreenOptions dialog(Verwaltung, *display, kind == nkText ? NodeObject<TText>(item) : nullptr, this);
  if (dialog.exec() == QDialog::Accepted) RebuildScreenTree();
  // The view is disarmed after every dialog here, whether it was accepted or not.
  View->Disarm();
}

void TDisplay::DeleteSelectedScreen() {
  QTreeWidgetItem* item = SelectedScreenNode();
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  if (!fActive || !item || !display || item->data(0, kKindRole).toInt() != nkScreen) return;
  auto* screen = NodeObject<TBildschirm>(item);
  // Repeats the check of ScreenSelectionChanged: the start screen is never deleted, even if this
  // is reached some other way.
  if (screen == display->StartBildschirm) return;
  // The question names the screen and warns that its objects and menu screens go with it.
  const std::string question = ModelTranslate("Ausgewählten Bildschirm \"") + screen->Name + ModelTranslate("\" sowie alle") + " \r\n" +
                               ModelTranslate("zugehörigen Objekte und Bildschirme wirklich löschen?");
  if (MessageDlg(this, ToQString(question), TranslatedText("Bestätigung"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  Verwaltung.DeleteScreen(screen);
  // The view is given Verwaltung's current screen again, because the deleted screen may have been
  // the one shown.
  View->SetScreen(display, Verwaltung.CurrentScreen());
  RebuildScreenTree();
}

void TDisplay::RenameSelectedScreen() {
  QTreeWidgetItem* item = SelectedScreenNode();
  if (!item || item->data(0, kKindRole).toInt() != nkScreen) return;
  auto* screen = NodeObject<TBildschirm>(item);
  TFrmRenameScreen dialog(ToQString(screen->Name), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The new name is taken as it is from ENew; the node's text is changed in place rather than the
  // tree being rebuilt.
  screen->Name = FromQString(dialog.ENew->text());
  item->setText(0, dialog.ENew->text());
  // The new name is an edit of the display like any other: without the flag, leaving the page
  // would not mark the project changed and closing it would lose the name.
  if (TDisplayObjekt* d = Verwaltung.CurrentDisplay()) d->Modified = true;
  // The title shows the screen name only for the current screen, so it changes only when that
  // screen was renamed.
  if (screen == Verwaltung.CurrentScreen()) LTitle->SetCaption(ToQString(ModelTranslate("Bildschirm:") + " " + screen->Name));
}

// ------------------------------------------------------------------------------------------------
// Tools

void TDisplay::StartToolDrag(int kind) {
  if (!fActive) return;
  // The int from the tool filters is cast back to the drag kind; nothing is dragged while no
  // display is loaded.
  RunDrag(this, static_cast<TViewDrag>(kind));
}

void TDisplay::EditFunctionKeys() {
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  if (!fActive || !display || !Verwaltung.CurrentScreen()) return;
  // The key dialog edits the current screen of the current display at once; there is nothing to
  // copy back afterwards.
  TEditButtons dialog(*display, *Verwaltung.CurrentScreen(), this);
  dialog.exec();
  View->Disarm();
  // Jump keys may have been added or removed, so the navigation pictures are refreshed before the
  // screen is redrawn.
  RefreshStateImages();
  View->DrawScreen();
}

void TDisplay::OpenDeleteDialog() {
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  if (!fActive || !display) return;
  TDelObjects dialog(*View, this);
  dialog.exec();
  View->Disarm();
  // Deleted objects may have been jump targets or held menu pages, so references, navigation and
  // the tree are rebuilt after every run of the dialog.
  display->RebuildReferences();
  display->RebuildNavigation();
  RebuildScreenTree();
}

void TDisplay::OpenZustandDialog() {
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  if (!fActive || !display) return;
  // The state-text pairs dialog changes the display directly; the view is redrawn afterwards so
  // variables show the changed texts.
  TPEinstellungen dialog(*display, this);
  dialog.exec();
  View->Disarm();
  View->DrawScreen();
}

void TDisplay::OpenNewLineDialog() {
  TDisplayObjekt* display = Verwaltung.CurrentDisplay();
  TBildschirm* screen = Verwaltung.CurrentScreen();
  if (!fActive || !display || !screen) return;
  // The line is owned here while the dialog edits its coordinates; on OK the ownership moves to
  // the screen as an object named "Line", and on Cancel it is destroyed when the pointer goes out
  // of scope.
  auto line = std::make_unique<TLine>();
  TDlgNewLine dialog(*line, this);
  if (dialog.exec() == QDialog::Accepted) {
    AppendObject(*display, *screen, ModelTranslate("Line"), std::move(line));
    View->DrawScreen();
  }
  View->Disarm();
}

bool TDisplay::PrepareGraphic(const std::string& fileName) {
  // The file name goes to QImage as it is; an unreadable file gives a null image.
  QImage image(QString::fromStdString(fileName));
  if (image.isNull()) {
    MessageDlg(this, TranslatedText("Grafik konnte nicht gelesen werden!") + QStringLiteral("\n") + QString::fromStdString(fileName),
               TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
    return false;
  }
  // A picture taller or wider than the panel is only loaded after OK, and then cropped to its
  // top-left part that fits, e.g. a 300 by 100 picture becomes PanelWidth by 100.
  if (image.height() > TextAreaHeight || image.width() > PanelWidth) {
    const QString text = TranslatedText("Das ausgewählte Bitmap überschreitet die maximal zulässige Grösse!") +
                         QStringLiteral("\n\r") + TranslatedText("Ausschnitt innerhalb der zul. Grösse (240 * 128) laden?");
    if (MessageDlg(this, text, TranslatedText("Hinweis"), MB_OKCANCEL | MB_ICONWARNING) != IDOK) return false;
    image = image.copy(0, 0, std::min(image.width(), PanelWidth), std::min(image.height(), TextAreaHeight));
  }
  // Any picture of more than one bit per pixel is turned into a two-colour picture by a threshold,
  // after a message.
  if (image.depth() != 1) {
    MessageDlg(this, TranslatedText("Das ausgewählte Bitmap ist evtl. farbig, wird jedoch im zweifarbigen Modus geladen."),
               TranslatedText("Hinweis"), MB_OK | MB_ICONINFORMATION);
    image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  }
  auto graphic = std::make_unique<TGrafik>();
  graphic->Bitmap.SetSize(image.width(), image.height());
  // A pixel whose grey value is below 128 is set black, e.g. grey 100 is black and grey 200 is
  // not; the other pixels keep what SetSize gave them.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) graphic->Bitmap.SetPixel(x, y, TMonoBitmap::clBlack);
  graphic->Breite = static_cast<uint8_t>(image.width());
  graphic->Hoehe = static_cast<uint8_t>(image.height());
  // The graphic is handed to the view and waits there until a Grafik drag is dropped on the
  // screen.
  View->SetPendingGraphic(std::move(graphic));
  return true;
}

void TDisplay::InsertGraphic() {
  if (!fActive) return;
  TLadenDialog dialog(this);
  dialog.setWindowTitle(TranslatedText("Grafik zum Einfügen auswählen"));
  FitTitle(&dialog);
  dialog.BOpen->setText(TranslatedText("&Einfügen"));
  // Cancel or an empty choice does nothing; a file that PrepareGraphic refuses starts no drag.
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().empty()) return;
  if (!PrepareGraphic(dialog.ChosenFile())) return;
  View->Disarm();
  // The graphic rides on the pointer until it is dropped on the screen.
  RunDrag(this, TViewDrag::Grafik,
          View->PendingGraphic() ? GraphicPicture(*View->PendingGraphic(), View->Scale()) : QPixmap());
}

void TDisplay::ToggleEmulator() {
  // The Cursor tool toggles both emulator panels together; the keys are laid out each time they
  // are shown, since the page may have changed size while they were hidden.
  fEmulatorShown = !fEmulatorShown;
  EmuSide->setVisible(fEmulatorShown);
  EmuBottom->setVisible(fEmulatorShown);
  if (fEmulatorShown) LayoutEmulatorKeys();
}

void TDisplay::OpenGraphicEditor() {
  // The editor is made once, as a child of this page, and kept; later presses only show it and
  // bring it to the front.
  if (!fEditor) fEditor = new TGraphicEditor(this);
  fEditor->setWindowFlag(Qt::Window);
  fEditor->show();
  fEditor->raise();
}

void TDisplay::LayoutEmulatorKeys() {
  const int fold = Fold->width();
  // The keys share the width of the bottom panel to the right of the fold panel; e.g. a width of
  // 1000 with a fold of 300 gives a step of 175 and keys at x = 300, 475, 650 and 825.
  const int step = static_cast<int>(std::lround((EmuBottom->width() - fold) / 4.0));
  for (int k = 0; k < 4; ++k) BF[k]->move(fold + k * step, 2);
}

void TDisplay::FoldPanelFolded() {
  // Called after the fold panel folds or unfolds; hidden keys are laid out when the emulator is
  // next shown.
  if (EmuBottom->isVisible()) LayoutEmulatorKeys();
}

void TDisplay::ClearCoordinates() {
  Status[0]->clear();
  Status[1]->clear();
}

void TDisplay::SetZoomIndex(int index) {
  // Indexes outside 0 to 3, including -1 from an empty list, are ignored; scale is index + 2.
  if (!fActive || index < 0 || index > 3) return;
  View->SetScale(index + 2);
}

void TDisplay::ShowCoordinates(int x, int y) {
  if (!fActive) return;
  // The view reports pixels from 0; they are shown from 1, and the row and column count in cells
  // of 6 by 8 pixels. For example x = 13, y = 17 shows X 14, Y 18, row 2 and column 2.
  Status[0]->setText(ToQString(FormatNumbers(ModelTranslate("Aktuelle Position:  X: %3.0d  Y: %3.0d"), {x + 1, y + 1})));
  Status[1]->setText(ToQString(FormatNumbers(ModelTranslate("Zeile:  %3.0d , Spalte: %3.0d"), {y / 8, x / 6})));
}

// ------------------------------------------------------------------------------------------------
// Channels

void TDisplay::RebuildChannelTrees() {
  TVInputs->clear();
  TVOutputs->clear();
  if (!GProjekt) return;
  // Each control module gets a root node in both trees, even when none of its modules is listed.
  for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s) {
    TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(s);
    for (QTreeWidget* tree : {TVInputs, TVOutputs}) {
      const bool inputs = tree == TVInputs;
      auto* root = new QTreeWidgetItem(tree, QStringList(ToQString(stm->DisplayName())));
      root->setData(0, kKindRole, static_cast<int>(nkStm));
      for (int m = 0; m < stm->Module.Count(); ++m) {
        TModul* modul = stm->Module.GetModul(m);
        // The back pointers of module and channels are set here, as SelectDragChannel reads
        // channel->Modul and channel->Steuermodul from the nodes.
        modul->SetSteuermodul(stm);
        std::vector<TKanal*> channels;
        bool used = false;
        const int count = inputs ? modul->Eingaenge().Count() : modul->Ausgaenge().Count();
        for (int c = 0; c < count; ++c) {
          TKanal* channel = inputs ? static_cast<TKanal*>(modul->Eingaenge().GetItem(c))
                                   : static_cast<TKanal*>(modul->Ausgaenge().GetItem(c));
          channel->Modul = modul;
          channel->Steuermodul = stm;
          // A used channel has a name (a nameless one with links is named for them here).
          if (channel->Used()) used = true;
          // Only channels with a display name get a node; they are gathered first because the
          // module node is made only when one channel of the module is used.
          if (!channel->DisplayName().empty()) channels.push_back(channel);
        }
        // Only modules with a used channel of the tree's kind are listed.
        if (!used) continue;
        // Modules are grouped under their class's display name from the catalogue, or the class id
        // when the class is not found; a group with the same caption is reused.
        const TModulClass* cls = GBasisDaten ? GBasisDaten->Katalog.FindClass(modul->ModulKlasse) : nullptr;
        const QString groupName = ToQString(cls ? cls->DisplayName : modul->ModulKlasse);
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < root->childCount() && !group; ++i)
          if (root->child(i)->text(0) == groupName) group = root->child(i);
        if (!group) {
          group = new QTreeWidgetItem(root, QStringList(groupName));
          group->setData(0, kKindRole, static_cast<int>(nkGroup));
        }
        // The module caption joins its identifier, two-digit address and display name.
        const std::string caption =
            FormatText(FormatNumbers("%s.%2.2d-%s", {modul->Adresse()}), {modul->ModulKennung, modul->DisplayName()});
        QTreeWidgetItem* modulNode = MakeNode(group, ToQString(caption), nkModul, modul, 4);
        for (TKanal* channel : channels) {
          QTreeWidgetItem* node = MakeNode(modulNode,
                                           ToQString(FormatChannelName(modul->ModulKennung, modul->Adresse(),
                                                                       channel->Adresse(), channel->DisplayName(), 2)),
                                           nkKanal, channel, 2);
          // The state role marks a channel node as input (0) or output (1).
          node->setData(0, kStateRole, inputs ? 0 : 1);
        }
      }
    }
  }
}

void TDisplay::ForgetDragChannel() {
  // Clears the remembered channel and the name and kind the view reads for a channel drag.
  fDragChannel = {};
  EAText.clear();
  EADragItemType = TKanalTyp::otNone;
}

void TDisplay::SelectDragChannel(QTreeWidgetItem* item) {
  ForgetDragChannel();
  // Anything but a channel node leaves the dragged channel forgotten, so no drag can start from
  // it.
  if (!item || item->data(0, kKindRole).toInt() != nkKanal) return;
  const TKanal* channel = NodeObject<TKanal>(item);
  if (!channel || !channel->Modul || !channel->Steuermodul) return;
  // The channel is kept as the internal names of control module, module and channel;
  // DraggedChannel looks it up again by these names when the view asks, not by the node's address.
  fDragChannel.Stm = channel->Steuermodul->InternalName();
  fDragChannel.Modul = channel->Modul->InternalName();
  fDragChannel.Kanal = channel->InternalName();
  fDragChannel.Input = dynamic_cast<const TEingang*>(channel) != nullptr;
  // The view gets at most the first 40 characters of the display name.
  EAText = channel->DisplayName().substr(0, 40);
  EADragItemType = dynamic_cast<const TEingang*>(channel)   ? TKanalTyp::otEingang
                   : dynamic_cast<const TAusgang*>(channel) ? TKanalTyp::otAusgang
                                                            : TKanalTyp::otNone;
}

TKanal* TDisplay::DraggedChannel() const {
  // Each step of the lookup can fail: an unknown control module, module or channel gives null.
  if (!GProjekt || fDragChannel.Kanal.empty()) return nullptr;
  TSteuermodul* stm = GProjekt->Steuermodule.FindByInternalName(fDragChannel.Stm);
  TModul* modul = stm ? stm->Module.FindByInternalName(fDragChannel.Modul) : nullptr;
  if (!modul) return nullptr;
  TKanal* channel = fDragChannel.Input ? static_cast<TKanal*>(modul->Eingaenge().FindByInternalName(fDragChannel.Kanal))
                                       : static_cast<TKanal*>(modul->Ausgaenge().FindByInternalName(fDragChannel.Kanal));
  if (!channel) return nullptr;
  // The back pointers are set again on the found objects, as CopyChannelBinding reads them.
  modul->SetSteuermodul(stm);
  channel->Modul = modul;
  channel->Steuermodul = stm;
  return channel;
}

bool TDisplay::CopyChannelBinding(TVarVerbindung& link) const {
  const TKanal* channel = DraggedChannel();
  if (!channel) return false;
  const TKanal& c = *channel;
  const TModul& m = *c.Modul;
  link.ModulAdresse = m.Adresse();
  // A channel without a control module gives address 0 and an empty name for those fields.
  link.STMAdresse = c.Steuermodul ? c.Steuermodul->Adresse() : 0;
  link.BasisKlasse = m.BasisKlasse;
  link.Kanal = c.Adresse();
  // The type follows the channel's class; a channel that is neither input nor output gives
  // otUnknown here, where SelectDragChannel gives otNone.
  link.KanalTyp = dynamic_cast<const TEingang*>(&c)   ? TKanalTyp::otEingang
                  : dynamic_cast<const TAusgang*>(&c) ? TKanalTyp::otAusgang
                                                      : TKanalTyp::otUnknown;
  link.KanalName = c.DisplayName();
  link.ModulInternalName = m.InternalName();
  link.KanalInternalName = c.InternalName();
  link.STMInternalName = c.Steuermodul ? c.Steuermodul->DisplayName() : std::string();
  link.ModulKennung = m.ModulKennung;
  link.EinShift = m.EinShift;
  link.AusShift = m.AusShift;
  return true;
}

// ------------------------------------------------------------------------------------------------
// Keys

void TDisplay::InsertSpecialChar() {
  // The chooser can be replaced by tests; -1 means nothing was chosen, and a code is inserted only
  // while the text entry is still running after the chooser closes.
  const int code = ChooseSpecialCharacter(this);
  if (code >= 0 && View->TextEntryRunning()) View->InsertChar(static_cast<uint8_t>(code));
}

// While a text is being typed every key is the text's, also one that is a command elsewhere, and
// every key down is swallowed: Tab and Backtab too, which would otherwise move the focus on.
bool TDisplay::event(QEvent* event) {
  if (View && View->TextEntryRunning()) {
    // Accepting ShortcutOverride keeps every shortcut from firing, so the key comes back as an
    // ordinary key press.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      // The key press goes straight to keyPressEvent, past QWidget::event, where Tab and Backtab
      // would otherwise move the focus.
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
  }
  return QWidget::event(event);
}

void TDisplay::keyPressEvent(QKeyEvent* event) {
  // Outside a text entry keys are handled as usual.
  if (!View->TextEntryRunning()) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (event->key() == Qt::Key_Backspace) {
    View->DeleteLastChar();
  } else if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
    InsertSpecialChar();
  } else {
    // Each typed character is converted by FromQString and its first byte inserted; a character
    // that converts to nothing is skipped, and a key without text, such as an arrow, inserts
    // nothing.
    for (const QChar ch : event->text()) {
      const std::string ansi = FromQString(QString(ch));
      if (!ansi.empty()) View->InsertChar(static_cast<uint8_t>(ansi[0]));
    }
  }
}

void TDisplay::keyReleaseEvent(QKeyEvent* event) {
  // Return and Enter end the text entry on release, not on press; outside a text entry they are
  // handled as usual.
  if (View->TextEntryRunning() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    View->EndTextEntry();
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

}  // namespace zyn
