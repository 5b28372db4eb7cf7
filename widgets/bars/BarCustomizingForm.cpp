/*
 * Implements the customizing dialog of a bar manager, with three tabs: a checkable toolbar list
 * with new, rename, delete and reset; the commands of a chosen category, from which an entry can
 * be dragged onto bars; and an options panel picked by the manager's real style. At most one form
 * is open at a time, held in gForm. ShowCustomizingForm builds it and disables the work areas of
 * every manager's client; HideCustomizingForm enables them again and frees the form later. The
 * Notify functions push changes into the open form only when it belongs to the same manager.
 * fUpdating mutes the signal handlers while the code itself changes lists and check boxes. The
 * name editor asks for toolbar and category names and turns down a toolbar caption that another
 * bar already has.
 */
#include "widgets/bars/BarCustomizingForm.h"

#include "platform/Colors.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingEditors.h"
#include "widgets/bars/BarCustomizingFormPainters.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarHelp.h"
#include "widgets/bars/BarLayout.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarMdi.h"
#include "widgets/bars/BarScreen.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/PaintUtils.h"

#include <QIcon>
#include <QPixmap>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace zyn {

namespace CustomizingFormTexts {
const char* const Caption = "Customize";
const char* const ToolbarsPage = " Toolbars ";
const char* const CommandsPage = " Commands ";
const char* const OptionsPage = " Options ";
// The caption is passed to BarQText along with the text, to fill its '%s'.
QString DeleteToolbar(const QString& caption) {
  return BarQText("Are you sure you want to delete the '%s' toolbar?", caption);
}
QString DuplicateToolbar(const QString& caption) {
  return BarQText("A toolbar named '%s' already exists. Type another name.", caption);
}
}  // namespace CustomizingFormTexts

namespace {

// A QPointer, so it reads nil once the form object is deleted; ShowCustomizingForm returns early
// while it is set, which keeps the form single.
QPointer<TzbBarCustomizingForm> gForm;
// The windows the form disabled, enabled again when it goes.
std::vector<QPointer<QWidget>> gDisabled;

// Disables the work area of a form while its bars are customized. A customized child form in the
// area (a child window in the form's client area) keeps its bars at work: of the area only what lies
// beside the way down to that form waits.
void DisableWorkArea(QWidget& area, const QWidget* customized) {
  // An area that is already disabled is neither touched nor recorded, so HideCustomizingForm never
  // enables a widget it did not disable.
  if (!area.isEnabled()) return;
  // With no customized form inside, the whole area is disabled as one widget; enabling it later
  // brings all of its children back with it.
  if (!customized || !area.isAncestorOf(customized)) {
    area.setEnabled(false);
    gDisabled.emplace_back(&area);
    return;
  }
  // Otherwise only the direct children are walked. For an area with children A, which holds the
  // customized form, and B: B is disabled whole, and A is descended into again. Separate windows
  // and the customized form itself are skipped.
  for (QWidget* part : area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (part != customized && !part->isWindow()) DisableWorkArea(*part, customized);
}

// Converts a TColor to a QColor by way of its RGB value.
QColor C(TColor c) { return ToQColor(ColorToRGB(c)); }

// Paints each command row through DrawCommandEntry, using the item that the row's entry still
// links to. A row whose item is gone is left blank.
class TCommandDelegate : public QStyledItemDelegate {
 public:
  TCommandDelegate(TzbBarManager& m, TzbCommandsListBox* list) : QStyledItemDelegate(list), fManager(&m), fList(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TzbBarItem* item = fList->ItemAt(index.row());
    if (!item) return;
    // The canvas lives in its own scope, so it ends before the painter's saved state is restored.
    p->save();
    {
      TCanvas canvas(p);
      DrawCommandEntry(canvas, FromQRect(option.rect), *fManager, *item, option.state & QStyle::State_Selected,
                       option.state & QStyle::State_HasFocus);
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Every row gets the same fixed height, which matches the uniform item sizes the list is set
    // to.
    return QSize(100, TzbCommandsListBox::EntryHeight);
  }

 private:
  TzbBarManager* fManager;
  TzbCommandsListBox* fList;
};

// Nil for no entry and for an entry whose bar has been freed.
TzbBar* BarOf(const QListWidgetItem* entry) { return static_cast<TzbBar*>(TzbBarObjectEntry::ObjectOf(entry)); }

// The toolbar list: a bar that cannot be listed (the main menu, a bar that may not be closed) has
// its check cell drawn inactive.
constexpr int kNotListedRole = Qt::UserRole + 1;

// Draws the toolbar list. A row flagged with kNotListedRole gets its check cell painted over in
// grey, and this is the only change it makes.
class TBarListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Every entry is one line of the list's font high, and 2 more.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), QFontMetrics(option.font).height() + 2);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The normal row is painted first; only not-listed rows get the extra cell drawing.
    QStyledItemDelegate::paint(p, option, index);
    if (!index.data(kNotListedRole).toBool()) return;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem cell(opt);
    // The check cell is placed where the style itself puts the indicator, so the overpaint covers
    // it exactly.
    cell.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    const bool selected = opt.state & QStyle::State_Selected;
    // The cell is cleared with the row's own background first, selected or not, so the normal
    // indicator does not show through.
    p->fillRect(cell.rect, selected ? opt.palette.brush(QPalette::Highlight) : opt.palette.brush(QPalette::Base));
    // The enabled, hover and focus states are stripped, and the on or off state is set again from
    // the check state alone.
    cell.state &= ~(QStyle::State_Enabled | QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange |
                    QStyle::State_MouseOver | QStyle::State_HasFocus);
    cell.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    // The check mark in the system's grey text colour (the styles draw it in the text colour).
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      cell.palette.setColor(g, QPalette::Text, C(clGrayText));
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &cell, p, widget);
  }
};

}  // namespace

// ---------------------------------------------------------------- the command list

TzbCommandsListBox::TzbCommandsListBox(TzbBarManager& manager, QWidget* parent)
    : QListWidget(parent), fManager(&manager) {
  // The delegate is parented to the list, so it is deleted together with the list.
  setItemDelegate(new TCommandDelegate(manager, this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  FollowLook();
}

void TzbCommandsListBox::FollowLook() {
  // Below the last entry the list shows the painter's unselected background.
  QPalette pal = palette();
  // The Base colour comes from the customizing painter's unselected background, so empty space
  // matches the painted rows.
  pal.setColor(QPalette::Base, C(CustomizingFormPainterOf(*fManager).GetBackgroundColor(false, nullptr)));
  setPalette(pal);
  viewport()->update();
}

TzbBarItem* TzbCommandsListBox::ItemAt(int row) const {
  return static_cast<TzbBarItem*>(TzbBarObjectEntry::ObjectOf(item(row)));
}

void TzbCommandsListBox::mousePressEvent(QMouseEvent* e) {
  QListWidget::mousePressEvent(e);
  // A drag can start only from a left press that landed on an entry. fDown keeps the press point
  // for the distance test.
  fPressed = e->button() == Qt::LeftButton && itemAt(e->position().toPoint());
  fDown = e->position().toPoint();
}

void TzbCommandsListBox::mouseMoveEvent(QMouseEvent* e) {
  if (!fPressed || !(e->buttons() & Qt::LeftButton)) return;
  // For a distance of 10, a move by (4, 3) has a Manhattan length of 7 and starts nothing.
  if ((e->position().toPoint() - fDown).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared first, so one press starts at most one drag.
  fPressed = false;
  // The item comes from the current row, which the base class press handler has just selected.
  TzbBarItem* item = ItemAt(currentRow());
  if (!item) return;
  const QPoint global = e->globalPosition().toPoint();
  // Begin may answer nil, in which case nothing happens; otherwise the drag is moved to the cursor
  // at once.
  if (TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(*fManager, item, nullptr, FromQPoint(global)))
    drag->MoveTo(FromQPoint(global));
}

void TzbCommandsListBox::focusInEvent(QFocusEvent* e) {
  QListWidget::focusInEvent(e);
  // Focused with nothing selected: the first command.
  if (currentRow() < 0 && count() > 0) setCurrentRow(0);
}

void TzbCommandsListBox::mouseReleaseEvent(QMouseEvent* e) {
  // Cleared on release, so a later move made without a new press starts no drag.
  fPressed = false;
  QListWidget::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------- the form

TzbBarCustomizingForm::TzbBarCustomizingForm(TzbBarManager& manager, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      fManager(&manager) {
  setObjectName(QStringLiteral("zbBarCustomizingForm"));
  setWindowTitle(BarQText(CustomizingFormTexts::Caption));
  // Closing must not delete the form: closeEvent ends customizing, and HideCustomizingForm frees
  // the form through deleteLater.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The manager's font family; the size stays the dialog's own.
  QFont f = font();
  f.setFamily(manager.Font.family());
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 8, 6, 0);
  layout->setSpacing(0);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages, 1);
  BuildToolbarsPage();
  BuildCommandsPage();
  BuildOptionsPage();
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(36);
  auto* bl = new QHBoxLayout(bottom);
  bl->setContentsMargins(0, 6, 0, 6);
  Help = new QPushButton(QStringLiteral("?"), bottom);
  Help->setFixedSize(24, 23);
  RefreshHelpButton();
  bl->addWidget(Help);
  bl->addStretch(1);
  Close = new QPushButton(BarQText("Close"), bottom);
  Close->setDefault(true);
  // The button is as wide as its caption in the manager's font, plus 49 pixels.
  Close->setFixedWidth(QFontMetrics(manager.Font).horizontalAdvance(BarQText("Close")) + 49);
  bl->addWidget(Close);
  layout->addWidget(bottom);
  // Close reports Accepted, then closes; closeEvent then ends the customizing mode.
  connect(Close, &QPushButton::clicked, this, [this] {
    setResult(QDialog::Accepted);
    close();
  });
  connect(Help, &QPushButton::clicked, this, [this] { HelpClicked(); });
  // The pages place their widgets at absolute coordinates, which fit only this fixed size.
  setFixedSize(366, 310);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  // These are filled only after all three pages exist, because both read widgets from each page.
  RefreshBars();
  RefreshOptions();
}

TzbBarCustomizingForm::~TzbBarCustomizingForm() = default;

// Shows the manager's glyph when it has one and a "?" text otherwise; ShowHelpButton decides
// whether the button is visible.
void TzbBarCustomizingForm::RefreshHelpButton() {
  const QImage& glyph = fManager->HelpButtonGlyph();
  Help->setIcon(glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph)));
  Help->setText(glyph.isNull() ? QStringLiteral("?") : QString());
  Help->setVisible(fManager->ShowHelpButton);
}

void TzbBarCustomizingForm::HelpClicked() {
  TzbBarManager& m = *fManager;
  if (m.OnHelpButtonClick) m.OnHelpButtonClick(m);
  // The handler may have ended the customizing mode: the form is then on its way out.
  if (!TzbBarManagerList::Contains(&m) || CustomizingForm() != this) return;
  // The help appears under the middle of the button's bottom edge, in screen coordinates.
  ShowCustomizingHelp(m, Help->mapToGlobal(QPoint(Help->width() / 2, Help->height())));
}

void TzbBarCustomizingForm::BuildToolbarsPage() {
  auto* page = new QWidget;
  auto* label = new QLabel(BarQText("Toolb&ars:"), page);
  label->move(4, 4);
  BarList = new QListWidget(page);
  BarList->setItemDelegate(new TBarListDelegate(BarList));
  BarList->setGeometry(4, 20, 227, 213);
  label->setBuddy(BarList);
  auto makeButton = [page](const QString& caption, int y) {
    auto* b = new QPushButton(caption, page);
    b->setGeometry(239, y, 104, 22);
    return b;
  };
  BarNew = makeButton(BarQText("&New..."), 21);
  BarRename = makeButton(BarQText("R&ename..."), 50);
  BarDelete = makeButton(BarQText("&Delete"), 79);
  BarReset = makeButton(BarQText("&Reset..."), 108);
  // Reset is only shown when the manager can reset bars; UpdateBarButtons enables it per bar.
  BarReset->setVisible(fManager->CanReset());
  connect(BarNew, &QPushButton::clicked, this, [this] { NewToolbar(); });
  connect(BarRename, &QPushButton::clicked, this, [this] { RenameToolbar(); });
  connect(BarDelete, &QPushButton::clicked, this, [this] { DeleteToolbar(); });
  connect(BarReset, &QPushButton::clicked, this, [this] { ResetToolbar(); });
  connect(BarList, &QListWidget::currentRowChanged, this, [this](int) { UpdateBarButtons(); });
  // itemChanged also fires when the code sets a check state, so fUpdating lets only a click by the
  // user toggle a bar.
  connect(BarList, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
    if (fUpdating) return;
    ToggleBar(BarList->row(entry));
  });
  connect(BarList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* entry) {
    const int row = BarList->row(entry);
    // The check is flipped under fUpdating so that itemChanged does not toggle the bar as well.
    // ToggleBar then toggles it once and sets the check back to the bar's real state.
    fUpdating = true;
    entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    fUpdating = false;
    ToggleBar(row);
  });
  Pages->addTab(page, BarQText(CustomizingFormTexts::ToolbarsPage));
}

void TzbBarCustomizingForm::BuildCommandsPage() {
  auto* page = new QWidget;
  auto* catLabel = new QLabel(BarQText("Cate&gories:"), page);
  catLabel->move(6, 8);
  auto* cmdLabel = new QLabel(BarQText("Comman&ds:"), page);
  cmdLabel->move(148, 8);
  Categories = new QListWidget(page);
  Categories->setGeometry(4, 25, 135, 170);
  catLabel->setBuddy(Categories);
  Commands = new TzbCommandsListBox(*fManager, page);
  Commands->setGeometry(145, 25, 194, 170);
  cmdLabel->setBuddy(Commands);
  auto* descLabel = new QLabel(BarQText("Description  "), page);
  descLabel->move(6, 200);
  auto* bevel = new QFrame(page);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  // The line starts right after the label's text and ends at x 341.
  bevel->setGeometry(6 + descLabel->sizeHint().width(), 206, 335 - descLabel->sizeHint().width(), 2);
  Description = new QLabel(page);
  Description->setWordWrap(true);
  Description->setGeometry(6, 216, 335, 40);
  Description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  connect(Categories, &QListWidget::currentRowChanged, this, [this](int) { CategoryChanged(); });
  connect(Commands, &QListWidget::currentRowChanged, this, [this](int) { CommandChanged(); });
  // Only visible categories are listed. Each entry keeps the manager's category index, so rows and
  // indexes can differ: with category 1 hidden, row 1 carries index 2.
  for (int i = 0; i < fManager->Categories().Count(); ++i) {
    if (!fManager->GetCategoryVisible(i)) continue;
    auto* entry = new QListWidgetItem(ToQString(fManager->Categories().Strings(i)), Categories);
    entry->setData(Qt::UserRole, i);
  }
  // Selecting the first row fires CategoryChanged, which fills the command list.
  if (Categories->count() > 0) Categories->setCurrentRow(0);
  Pages->addTab(page, BarQText(CustomizingFormTexts::CommandsPage));
}

void TzbBarCustomizingForm::BuildOptionsPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // Both panels exist; the manager's real style shows one of them (RefreshStyle).
  for (bool standard : {true, false}) {
    TOptionsPanel& panel = standard ? fStandardPanel : fEnhancedPanel;
    BuildOptionsPanel(panel, standard, page);
    // Both panels share grid cell 0,0; RefreshStyle shows one of them and hides the other.
    layout->addWidget(panel.Panel, 0, 0);
  }
  StandardOptionsPanel = fStandardPanel.Panel;
  EnhancedOptionsPanel = fEnhancedPanel.Panel;
  Pages->addTab(page, BarQText(CustomizingFormTexts::OptionsPage));
  // RefreshStyle runs last; it sets the public option pointers that RefreshOptions uses.
  RefreshStyle();
}

// The standard branch creates no recent-first, full-menus or reset-usage controls. bind and the
// ResetUsage connect skip any control that does not exist.
void TzbBarCustomizingForm::BuildOptionsPanel(TOptionsPanel& o, bool standard, QWidget* page) {
  auto* panel = new QWidget(page);
  o.Panel = panel;
  auto box = [panel](const QString& caption, int x, int y) {
    auto* c = new QCheckBox(caption, panel);
    c->move(x, y);
    return c;
  };
  auto heading = [panel](const QString& caption, int y) {
    auto* l = new QLabel(caption, panel);
    l->move(8, y);
    auto* bevel = new QFrame(panel);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    const int x = 8 + l->sizeHint().width();
    // The line runs from the end of the heading's text to x 340.
    bevel->setGeometry(x, y + 7, 340 - x, 2);
  };
  int animY;
  if (standard) {
    o.LargeIcons = box(BarQText("&Large icons"), 8, 38);
    o.ShowHints = box(BarQText("Show Tool&Tips on toolbars"), 8, 63);
    o.ShortCutsInHints = box(BarQText("Show s&hortcut keys in ToolTips"), 8, 85);
    animY = 148;
  } else {
    heading(BarQText("Personalized Menus and Toolbars  "), 8);
    o.RecentFirst = box(BarQText("Me&nus show recently used commands first"), 16, 32);
    o.FullMenusAfterDelay = box(BarQText("Show f&ull menus after a short delay"), 32, 52);
    o.ResetUsage = new QPushButton(BarQText("&Reset my usage data"), panel);
    o.ResetUsage->move(16, 76);
    o.ResetUsage->setFixedWidth(
        QFontMetrics(font()).horizontalAdvance(BarQText("&Reset my usage data").remove(QLatin1Char('&'))) + 17);
    heading(BarQText("Other  "), 116);
    o.LargeIcons = box(BarQText("&Large icons"), 16, 132);
    o.ShowHints = box(BarQText("Show Tool&Tips on toolbars"), 16, 152);
    o.ShortCutsInHints = box(BarQText("Show s&hortcut keys in ToolTips"), 32, 172);
    animY = 196;
  }
  auto* animLabel = new QLabel(BarQText("&Menu animations:"), panel);
  animLabel->move(16, animY + 3);
  o.Animations = new QComboBox(panel);
  o.Animations->addItems({BarQText("(None)"), BarQText("Random"), BarQText("Unfold"),
                          BarQText("Slide"), BarQText("Fade")});
  int widest = 0;
  for (int i = 0; i < o.Animations->count(); ++i)
    widest = std::max(widest, QFontMetrics(font()).horizontalAdvance(o.Animations->itemText(i)));
  // The combo is as wide as its widest entry plus 54 pixels. It starts at x 130, or further right
  // when the label needs more room.
  o.Animations->setFixedWidth(widest + 54);
  o.Animations->move(std::max(130, 16 + animLabel->sizeHint().width() + 10), animY);
  animLabel->setBuddy(o.Animations);
  // Each check box writes its value to the manager and then reads all options back, so dependent
  // enabled states follow. Toggles made under fUpdating are ignored.
  auto bind = [this](QCheckBox* c, auto apply) {
    if (!c) return;
    connect(c, &QCheckBox::toggled, this, [this, apply](bool on) {
      if (fUpdating) return;
      apply(on);
      RefreshOptions();
    });
  };
  TzbBarManager* m = fManager;
  bind(o.RecentFirst, [m](bool on) {
    m->MenusShowRecentItemsFirst = on;
    m->DesignerModified();
  });
  bind(o.FullMenusAfterDelay, [m](bool on) {
    m->ShowFullMenusAfterDelay = on;
    m->DesignerModified();
  });
  bind(o.LargeIcons, [m](bool on) { m->SetLargeIcons(on); });
  bind(o.ShowHints, [m](bool on) {
    m->ShowHint = on;
    m->DesignerModified();
  });
  bind(o.ShortCutsInHints, [m](bool on) {
    m->ShowShortCutInHint = on;
    m->DesignerModified();
  });
  if (o.ResetUsage) connect(o.ResetUsage, &QPushButton::clicked, this, [m] { m->ResetUsageData(); });
  connect(o.Animations, &QComboBox::currentIndexChanged, this, [this, m](int index) {
    // The combo index is cast straight to TzbBarMenuAnimations in list order: (None) 0, Random 1,
    // Unfold 2, Slide 3, Fade 4. Index -1, which means no entry, is ignored.
    if (fUpdating || index < 0) return;
    m->MenuAnimations = static_cast<TzbBarMenuAnimations>(index);
    m->DesignerModified();
  });
}

void TzbBarCustomizingForm::RefreshStyle() {
  // The panel follows the manager's real style. The public pointers are then set to that panel's
  // controls, so under the standard style RecentFirst, FullMenusAfterDelay and ResetUsage are nil.
  fStandardOptions = fManager->GetRealStyle() == bmsStandard;
  const TOptionsPanel& o = fStandardOptions ? fStandardPanel : fEnhancedPanel;
  (fStandardOptions ? fEnhancedPanel : fStandardPanel).Panel->hide();
  o.Panel->show();
  RecentFirst = o.RecentFirst;
  FullMenusAfterDelay = o.FullMenusAfterDelay;
  LargeIcons = o.LargeIcons;
  ShowHints = o.ShowHints;
  ShortCutsInHints = o.ShortCutsInHints;
  ResetUsage = o.ResetUsage;
  Animations = o.Animations;
}

void TzbBarCustomizingForm::RefreshOptions() {
  // Under fUpdating, setting the controls does not write back to the manager through their own
  // handlers.
  fUpdating = true;
  TzbBarManager& m = *fManager;
  if (RecentFirst) RecentFirst->setChecked(m.MenusShowRecentItemsFirst);
  if (FullMenusAfterDelay) {
    FullMenusAfterDelay->setChecked(m.ShowFullMenusAfterDelay);
    // Full menus after a delay can only be chosen while recently used items come first.
    FullMenusAfterDelay->setEnabled(m.MenusShowRecentItemsFirst);
  }
  LargeIcons->setChecked(m.LargeIcons());
  ShowHints->setChecked(m.ShowHint);
  ShortCutsInHints->setChecked(m.ShowShortCutInHint);
  // Only the enhanced panel ties the shortcut box to ShowHint.
  if (!fStandardOptions) ShortCutsInHints->setEnabled(m.ShowHint);
  Animations->setCurrentIndex(static_cast<int>(m.MenuAnimations));
  fUpdating = false;
}

void TzbBarCustomizingForm::RefreshBars() {
  // The selected bar is kept across the rebuild. When nothing was selected, the first visible bar
  // is chosen: with A hidden from view, B visible and C, B's row is chosen.
  TzbBar* keep = SelectedBar();
  fUpdating = true;
  BarList->clear();
  int select = -1;
  for (int i = 0; i < fManager->Bars().Count(); ++i) {
    TzbBar* bar = fManager->Bars().Items(i);
    // Bars marked Hidden are not listed at all. A kept bar that is now hidden leaves select at -1,
    // so no row is selected.
    if (bar->Hidden) continue;
    auto* entry = new TzbBarObjectEntry(ToQString(bar->Caption()), BarList, bar);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(bar->Visible() ? Qt::Checked : Qt::Unchecked);
    // The delegate reads this flag to grey the check cell of a bar that cannot be listed.
    entry->setData(kNotListedRole, !bar->CanBeListed());
    if (bar == keep || (!keep && select < 0 && bar->Visible())) select = BarList->count() - 1;
  }
  fUpdating = false;
  // Set after fUpdating is cleared; the row change also updates the buttons through
  // currentRowChanged.
  BarList->setCurrentRow(select);
  UpdateBarButtons();
}

// Refreshes every entry of the bar. The explicit repaint covers a change of the not-listed flag,
// which has no visible text of its own.
void TzbBarCustomizingForm::BarChanged(TzbBar* bar) {
  for (int row = 0; row < BarList->count(); ++row) {
    QListWidgetItem* entry = BarList->item(row);
    if (BarOf(entry) != bar) continue;
    fUpdating = true;
    entry->setText(ToQString(bar->Caption()));
    entry->setCheckState(bar->Visible() ? Qt::Checked : Qt::Unchecked);
    entry->setData(kNotListedRole, !bar->CanBeListed());
    fUpdating = false;
    BarList->viewport()->update(BarList->visualItemRect(entry));
  }
  UpdateBarButtons();
}

// Removes the first entry of the bar, if there is one, and deletes it after taking it out of the
// list.
void TzbBarCustomizingForm::BarRemoved(TzbBar* bar) {
  for (int row = 0; row < BarList->count(); ++row)
    if (BarOf(BarList->item(row)) == bar) {
      fUpdating = true;
      delete BarList->takeItem(row);
      fUpdating = false;
      break;
    }
  UpdateBarButtons();
}

TzbBar* TzbBarCustomizingForm::SelectedBar() const {
  return BarList ? BarOf(BarList->currentItem()) : nullptr;
}

// A bar came with the form when its index is below the BarCount stored in the design state. For
// "3", indexes 0 to 2 count. No state, no value or a text std::stoi cannot parse answers false.
bool TzbBarCustomizingForm::BarCameWithForm(const TzbBar& bar) const {
  const TzbBarLayoutStore* design = fManager->DesignState();
  if (!design) return false;
  const std::optional<std::string> count = design->Read({}, "BarCount");
  if (!count) return false;
  try {
    return bar.Index() < std::stoi(*count);
  } catch (...) {
    return false;
  }
}

void TzbBarCustomizingForm::UpdateBarButtons() {
  TzbBar* bar = SelectedBar();
  // Rename needs designing or a bar the user made. Delete also needs a listable bar, except while
  // designing. Reset is only for bars of the form that allow it.
  const bool userBar = bar && (fManager->Designing || !BarCameWithForm(*bar));
  BarRename->setEnabled(userBar);
  BarDelete->setEnabled(userBar && (fManager->Designing || bar->CanBeListed()));
  BarReset->setEnabled(bar && BarCameWithForm(*bar) && bar->AllowReset);
}

void TzbBarCustomizingForm::ToggleBar(int row) {
  QListWidgetItem* entry = BarList->item(row);
  TzbBar* bar = BarOf(entry);
  if (!bar) return;
  // A bar that cannot be listed keeps its visibility; the beep is counted in Beeps.
  if (!bar->CanBeListed()) {
    ++Beeps;
    QApplication::beep();
  } else {
    bar->SetVisible(!bar->Visible());
  }
  // Either way the check is set back to the bar's real visibility, so the row never shows a state
  // the bar lacks.
  fUpdating = true;
  entry->setCheckState(bar->Visible() ? Qt::Checked : Qt::Unchecked);
  fUpdating = false;
}

// Answers the first "Custom n" that no bar has as its name: with Custom 1 and Custom 2 taken,
// Custom 3.
std::string TzbBarCustomizingForm::ProposedToolbarName() const {
  for (int n = 1;; ++n) {
    const std::string name = BarText("Custom ") + std::to_string(n);
    if (!fManager->BarByName(name)) return name;
  }
}

void TzbBarCustomizingForm::NewToolbar() {
  std::string name = ProposedToolbarName();
  // Kind 0 with mode 0 is the Add Toolbar editor; on OK, name holds the edited text.
  if (!ShowNameEditor(name, 0, 0, *fManager, nullptr)) return;
  TzbBar* bar = fManager->Bars().Add();
  bar->SetCaption(name);
  // Floating left of the form, or right of it when the left would leave the work area.
  const QRect frame = frameGeometry();
  const TRect area = GetMonitorWorkArea(frame.topLeft());
  int left = frame.left() - 50;
  // For a form whose frame starts at x 40 in a work area starting at 0, 40 - 50 = -10 is outside,
  // so the bar goes 10 pixels right of the frame.
  if (left < area.Left) left = frame.left() + frame.width() + 10;  // right() is one pixel inside the frame
  int top = frame.top();
  if (top < area.Top) top = area.Top + 10;
  bar->FloatLeft = left;
  bar->FloatTop = top;
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  RefreshBars();
  // The rebuild chose its own row, so the new bar's row is selected afterwards.
  for (int row = 0; row < BarList->count(); ++row)
    if (BarOf(BarList->item(row)) == bar)
      BarList->setCurrentRow(row);
}

void TzbBarCustomizingForm::RenameToolbar() {
  TzbBar* bar = SelectedBar();
  if (!bar) return;
  std::string name = bar->Caption();
  // Mode 1 renames. The bar is passed so that keeping its own caption does not count as a
  // duplicate.
  if (!ShowNameEditor(name, 0, 1, *fManager, bar)) return;
  bar->SetCaption(name);
  BarChanged(bar);
}

void TzbBarCustomizingForm::DeleteToolbar() {
  TzbBar* bar = SelectedBar();
  if (!bar) return;
  // The row is read before the dialog, so after the delete the same row is selected, or the last
  // one. With an empty list this gives -1.
  const int row = BarList->currentRow();
  if (MessageDlg(this, CustomizingFormTexts::DeleteToolbar(BarList->currentItem()->text()),
                 QApplication::applicationName(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  // The entry goes before the bar, so no entry is left linked to the deleted bar.
  fUpdating = true;
  delete BarList->takeItem(row);
  fUpdating = false;
  fManager->Bars().Delete(bar);
  BarList->setCurrentRow(std::min(row, BarList->count() - 1));
  UpdateBarButtons();
}

void TzbBarCustomizingForm::ResetToolbar() {
  if (TzbBar* bar = SelectedBar()) {
    // The row is refreshed whether the reset was confirmed or declined.
    bar->ResetWithConfirmation();
    BarChanged(bar);
  }
}

void TzbBarCustomizingForm::CategoryChanged() {
  QListWidgetItem* entry = Categories->currentItem();
  // The command list is rebuilt under fUpdating, so CommandChanged ignores the row changes this
  // causes. Captions are listed without their accelerator marks.
  fUpdating = true;
  Commands->clear();
  if (entry) {
    std::vector<TzbBarItem*> items;
    fManager->GetCustomizingItemsByCategory(entry->data(Qt::UserRole).toInt(), items);
    for (TzbBarItem* item : items)
      new TzbBarObjectEntry(CaptionWithoutAccelerators(ToQString(item->Caption())), Commands, item);
  }
  fUpdating = false;
  Description->clear();
}

void TzbBarCustomizingForm::CommandChanged() {
  // Runs only for a row the user chose. Choosing a command clears the bar selection; the
  // description follows the command.
  if (fUpdating) return;
  // The selection goes from the bars to the list: neither a framed link nor a selected control stays.
  SetCustomizingSelectedLink(nullptr);
  if (fManager->SelectedItem()) fManager->SetSelectedItem(nullptr);
  TzbBarItem* item = Commands->ItemAt(Commands->currentRow());
  Description->setText(item ? ToQString(item->Description()) : QString());
}

void TzbBarCustomizingForm::RefreshCommands() {
  // The row is kept by position and clamped: row 5 of a list now 3 long becomes 2, and -1 becomes
  // 0. The description is set here because CommandChanged is muted.
  const int row = Commands->currentRow();
  CategoryChanged();
  fUpdating = true;
  if (Commands->count() > 0) Commands->setCurrentRow(std::min(std::max(row, 0), Commands->count() - 1));
  fUpdating = false;
  TzbBarItem* item = Commands->ItemAt(Commands->currentRow());
  Description->setText(item ? ToQString(item->Description()) : QString());
  Commands->viewport()->update();
}

void TzbBarCustomizingForm::SelectItem(TzbBarItem* item, bool force) {
  if (!item) return;
  QListWidgetItem* current = Categories->currentItem();
  // The category changes when forced or when another is shown, and that refills the commands. An
  // item whose category is not listed matches no row, and the list stays as it was.
  if (force || !current || current->data(Qt::UserRole).toInt() != item->Category())
    for (int row = 0; row < Categories->count(); ++row)
      if (Categories->item(row)->data(Qt::UserRole).toInt() == item->Category()) Categories->setCurrentRow(row);
  // Selecting the item's row fires CommandChanged, which also clears the selection on the bars.
  for (int row = 0; row < Commands->count(); ++row)
    if (Commands->ItemAt(row) == item) Commands->setCurrentRow(row);
}

// The customized form's companion: the customizing form hides while its form is hidden or
// minimized and comes back, without taking the activation, when the form is shown again.
class TzbBarCustomizingForm::TFormCompanion : public QObject {
 public:
  // The companion is parented to the customizing form, so it is deleted with it.
  explicit TFormCompanion(TzbBarCustomizingForm& form) : QObject(&form), fForm(&form) {}
  bool HiddenWithForm = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* form = qobject_cast<QWidget*>(watched);
    if (!form) return false;
    switch (e->type()) {
      case QEvent::Hide:
        Follow(false);
        break;
      case QEvent::Show:
        // A form that is shown while minimized does not bring the dialog back.
        if (!form->isMinimized()) Follow(true);
        break;
      case QEvent::WindowStateChange:
        Follow(!form->isMinimized() && form->isVisible());
        break;
      default:
        break;
    }
    // Events are only watched and never consumed.
    return false;
  }

 private:
  void Follow(bool shown) {
    // The dialog hides only when it is visible, and it remembers that it did. It comes back only
    // when the companion hid it, so a dialog the user closed stays closed.
    if (!shown && fForm->isVisible()) {
      HiddenWithForm = true;
      fForm->hide();
    } else if (shown && HiddenWithForm) {
      HiddenWithForm = false;
      // Shown without taking the activation, so the form keeps the focus it just got back.
      fForm->setAttribute(Qt::WA_ShowWithoutActivating, true);
      fForm->show();
      fForm->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
  }
  TzbBarCustomizingForm* fForm;
};

// The filter watches the manager's form; with no form there is no companion.
void TzbBarCustomizingForm::WatchForm() {
  QWidget* form = fManager->Form();
  if (!form) return;
  fCompanion = new TFormCompanion(*this);
  form->installEventFilter(fCompanion);
}

void TzbBarCustomizingForm::CloseMenusOnDeactivation() {
  // Acts only when the active bar control belongs to this manager. Its menus stay open when the
  // activation went to one of this manager's bar controls, to the customized form, to this dialog
  // or to their children; otherwise they close.
  TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
  if (!head || &head->Manager() != fManager) return;
  if (QWidget* now = QApplication::activeWindow()) {
    if (TCustomzbBarControl* w = TCustomzbBarControl::FromWidget(now); w && &w->Manager() == fManager) return;
    for (QWidget* p = now; p; p = p->parentWidget())
      if (p == fManager->Form() || p == this) return;
  }
  head->HideAll();
}

bool TzbBarCustomizingForm::HiddenWithForm() const { return fCompanion && fCompanion->HiddenWithForm; }

bool TzbBarCustomizingForm::event(QEvent* e) {
  // The base handling runs first; the extra work follows it and leaves its answer unchanged.
  const bool done = QDialog::event(e);
  // The customized form keeps looking active while this form is active: the captions of its
  // floating bars follow both windows.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) RepaintFloatingCaptions(*fManager);
  if (e->type() == QEvent::WindowDeactivate) CloseMenusOnDeactivation();
  // On activation the visible page is read again, since the bars may have changed meanwhile: page
  // 0 bars, page 1 commands, any other page options.
  if (e->type() == QEvent::WindowActivate && Pages) {
    switch (Pages->currentIndex()) {
      case 0:
        RefreshBars();
        break;
      case 1:
        RefreshCommands();
        break;
      default:
        RefreshOptions();
        break;
    }
  }
  return done;
}

// Escape closes the form rather than only hiding it, so closeEvent ends the customizing mode.
void TzbBarCustomizingForm::reject() { close(); }

void TzbBarCustomizingForm::closeEvent(QCloseEvent* e) {
  e->accept();
  // Closing the form ends the customizing mode, which frees the form later.
  if (fManager->Customizing()) fManager->SetCustomizing(false);
}

// ---------------------------------------------------------------- showing and hiding

TzbBarCustomizingForm* CustomizingForm() { return gForm.data(); }

QWidget* CustomizingFormWindow() { return gForm.data(); }

// The form counts as active when the MDI check says so, or while this manager's customizing form
// is the active window.
bool FormLooksActive(const TzbBarManager& manager) {
  const QWidget* form = manager.Form();
  if (!form) return false;
  if (MdiFormActive(form)) return true;
  return gForm && &gForm->Manager() == &manager && gForm->isActiveWindow();
}

void BringCustomizingFormToFront(const TzbBarManager& manager) {
  // Only this manager's form, and only while it is shown and not yet active.
  if (!gForm || &gForm->Manager() != &manager || !gForm->isVisible() || gForm->isActiveWindow()) return;
  gForm->raise();
  gForm->activateWindow();
}

// Repaints the bar controls of the manager's bars that float, so their captions can show the new
// activation state.
void RepaintFloatingCaptions(TzbBarManager& manager) {
  for (int i = 0; i < manager.Bars().Count(); ++i)
    if (auto* w = dynamic_cast<TzbBarControl*>(manager.Bars().Items(i)->GetBarControl()); w && w->IsFloating())
      w->Invalidate();
}

// The handler runs before any window is disabled. The customized form's work area, and every other
// manager's client area, are disabled, except the way down to the customized form.
void ShowCustomizingForm(TzbBarManager& manager) {
  if (gForm) return;
  if (manager.OnShowCustomizingForm) manager.OnShowCustomizingForm(manager);
  // The work area of every customized form (what lies between its bars) waits meanwhile.
  gDisabled.clear();
  for (int i = 0; i < TzbBarManagerList::Count(); ++i)
    if (TzbBarScreen* screen = TzbBarScreen::Of(*TzbBarManagerList::Items(i)))
      if (QWidget* client = screen->ClientWidget()) DisableWorkArea(*client, manager.Form());
  // The dialog is owned by the customized form, which lets the companion hide and show it along
  // with that form.
  gForm = new TzbBarCustomizingForm(manager, manager.Form());
  gForm->WatchForm();
  // A hidden or minimized form keeps the dialog unshown; it appears when the form is shown again.
  if (manager.Form() && (!manager.Form()->isVisible() || manager.Form()->isMinimized()))
    gForm->fCompanion->HiddenWithForm = true;  // it comes with its form
  else
    gForm->show();
}

void HideCustomizingForm(TzbBarManager& manager) {
  // A call for another manager does nothing.
  if (!gForm || &gForm->Manager() != &manager) return;
  CloseSubMenuEditor();
  // Windows freed in the meantime read nil through their QPointer and are skipped.
  for (auto& w : gDisabled)
    if (w) w->setEnabled(true);
  gDisabled.clear();
  TzbBarCustomizingForm* form = gForm.data();
  // gForm is cleared before hiding, so notifications during the hide no longer reach the form.
  // deleteLater lets this call come from within the form's own event handlers.
  gForm = nullptr;
  form->hide();
  form->deleteLater();
  if (manager.OnHideCustomizingForm) manager.OnHideCustomizingForm(manager);
}

void NotifyCustomizingBarChanged(TzbBar& bar) {
  if (gForm && &gForm->Manager() == &bar.Manager()) gForm->BarChanged(&bar);
}

void NotifyCustomizingBarRemoved(TzbBar& bar) {
  if (gForm && &gForm->Manager() == &bar.Manager()) gForm->BarRemoved(&bar);
}

void NotifyCustomizingItemRemoved(TzbBarManager& manager) {
  if (gForm && &gForm->Manager() == &manager) gForm->RefreshCommands();
}

void NotifyCustomizingItemChanged(TzbBarItem& item) {
  // An item with a negative category is in no list, so nothing is refreshed for it.
  if (item.Category() >= 0 && gForm && &gForm->Manager() == &item.BarManager()) gForm->RefreshCommands();
}

void NotifyCustomizingItemCategory(TzbBarItem& item) {
  if (!gForm || &gForm->Manager() != &item.BarManager()) return;
  gForm->RefreshCommands();  // it leaves the category shown
  // Then the item's new category is shown, with the item selected in it.
  gForm->SelectItem(&item, false);
}

void TzbBarManager::SetHelpButtonGlyph(const QImage& value) {
  fHelpButtonGlyph = value;
  // The open form's help button follows the new glyph right away.
  if (gForm && &gForm->Manager() == this) gForm->RefreshHelpButton();
}

void TzbBarManager::SetShowHelpButton(bool value) {
  // Setting the value it already has does nothing.
  if (value == ShowHelpButton) return;
  ShowHelpButton = value;
  if (gForm && &gForm->Manager() == this) gForm->RefreshHelpButton();
}

// The order matters: RefreshStyle sets the pointers that RefreshOptions fills.
void TzbBarCustomizingForm::RefreshAll() {
  Commands->FollowLook();
  RefreshCommands();
  RefreshStyle();
  RefreshOptions();
}

void NotifyCustomizingOptionsChanged(TzbBarManager& manager) {
  if (gForm && &gForm->Manager() == &manager) gForm->RefreshOptions();
}

void NotifyCustomizingLookChanged(TzbBarManager& manager) {
  if (gForm && &gForm->Manager() == &manager) gForm->RefreshAll();
}

// ---------------------------------------------------------------- the name editor

TzbBarNameEd::TzbBarNameEd(int kind, int mode, TzbBarManager& manager, TzbBar* bar, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      fKind(kind),
      fManager(&manager),
      fBar(bar) {
  setObjectName(QStringLiteral("zbBarNameEd"));
  // The editor uses the customizing form's font when that form is open.
  if (gForm) setFont(gForm->font());
  // Kind 0 is a toolbar and any other kind a category. For a toolbar, mode 0 adds and any other
  // mode renames; for a category, 0 adds, 1 inserts and others rename.
  if (kind == 0)
    setWindowTitle(mode == 0 ? BarQText("Add Toolbar") : BarQText("Rename Toolbar"));
  else
    setWindowTitle(mode == 0   ? BarQText("Add Category")
                   : mode == 1 ? BarQText("Insert Category")
                               : BarQText("Rename Category"));
  LName =
      new QLabel(kind == 0 ? BarQText("&Toolbar name:") : BarQText("&Category name:"), this);
  LName->move(8, 8);
  EName = new QLineEdit(this);
  EName->setGeometry(8, 27, 251, 21);
  LName->setBuddy(EName);
  BOK = new QPushButton(BarQText("OK"), this);
  BOK->setGeometry(106, 58, 73, 23);
  BOK->setDefault(true);
  BCancel = new QPushButton(BarQText("Cancel"), this);
  BCancel->setGeometry(186, 58, 73, 23);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  // OK is only enabled with text. Setting the text in ShowNameEditor enables it when the name
  // given is not empty.
  connect(EName, &QLineEdit::textChanged, this, [this](const QString& t) { BOK->setEnabled(!t.isEmpty()); });
  BOK->setEnabled(false);
  setFixedSize(266, 87);
  CentreOnScreen();
}

// Before the window is shown the frame is not yet known, so showEvent centres it again.
void TzbBarNameEd::CentreOnScreen() {
  // In the middle of the screen's work area, not over the form; the frame counts once it is known.
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
}

void TzbBarNameEd::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  CentreOnScreen();
}

void TzbBarNameEd::accept() {
  const QString text = EName->text();
  // An empty name keeps the dialog open.
  if (text.isEmpty()) return;
  if (fKind == 0) {
    TzbBar* other = fManager->BarByCaption(FromQString(text));
    // Another bar with the same caption keeps the dialog open after the message. The edited bar
    // itself does not count, and category names are not checked.
    if (other && other != fBar) {
      MessageDlg(this, CustomizingFormTexts::DuplicateToolbar(text), QApplication::applicationName(),
                 MB_OK | MB_ICONERROR);
      return;
    }
  }
  QDialog::accept();
}

bool ShowNameEditor(std::string& name, int kind, int mode, TzbBarManager& manager, TzbBar* bar) {
  // The editor is owned by the customizing form, or has no owner when no form is open.
  TzbBarNameEd editor(kind, mode, manager, bar, CustomizingFormWindow());
  editor.EName->setText(ToQString(name));
  editor.EName->selectAll();
  editor.EName->setFocus();
  // On Cancel the name is left unchanged and the answer is false.
  if (editor.exec() != QDialog::Accepted) return false;
  name = FromQString(editor.EName->text());
  return true;
}

}  // namespace zyn
