/*
 * The editors that the customizing mode opens. A dialog makes a new item of a listed kind through
 * the maker registered for that kind. A dialog lists the other groups and the items by category so
 * that some can be picked for a group. A one-pixel-high dialog keeps a sub-menu's bar control open
 * just below itself for editing. The group and sub-menu editors sit in guarded pointers, so
 * notifications reach them only while they exist. Each list entry holds an object link, added when
 * the entry is made and removed when it goes, through which an item or group freed meanwhile reads
 * as nil.
 */
#include "widgets/bars/BarCustomizingEditors.h"

#include "model/base/TextUtils.h"
#include "platform/Colors.h"
#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarCategories.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarDateItems.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarExtItems.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarItemRegistry.h"
#include "widgets/bars/BarListItem.h"
#include "widgets/bars/BarMRUListItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/PaintUtils.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

namespace zyn {

namespace {

// The makers of the item kinds; the library's own kinds register theirs at unit start.
std::map<std::string, TzbBarItemMaker>& Makers() {
  // A function-local static is built on first use, so makers registered from other units at
  // start-up do not depend on the order in which those units are initialised.
  static std::map<std::string, TzbBarItemMaker> makers;
  return makers;
}

// A valid item name: a letter or "_" first, then letters, digits and "_".
bool IsValidItemName(const std::string& name) {
  // Examples: "_a1" passes; "1a" fails at its first character; "a-b" fails at the "-". The loop
  // checks the first character again, which is harmless.
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

QFont EditorFont(const TzbBarManager& m) {
  // The open customizing form's font takes precedence; otherwise the manager's font is used.
  if (QWidget* form = CustomizingFormWindow()) return form->font();
  return m.Font;
}

}  // namespace

void RegisterBarItemMaker(const std::string& itemClass, TzbBarItemMaker maker) {
  // Registering the same class again replaces the earlier maker.
  Makers()[itemClass] = std::move(maker);
}

// ---------------------------------------------------------------- the item add editor

TzbBarItemAddEditor::TzbBarItemAddEditor(TzbBarManager& manager, int category, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), fManager(&manager) {
  setObjectName(QStringLiteral("zbBarItemAddEditor"));
  setWindowTitle(BarQText("Add New Item"));
  setFont(EditorFont(manager));
  // Each label sits 4 pixels below its 21-pixel field (labels at y 12, 40, 68, 96; fields at 8,
  // 36, 64, 92), so text and field line up.
  auto label = [this](const QString& text, int y) {
    auto* l = new QLabel(text, this);
    l->setGeometry(8, y, 52, 16);
    return l;
  };
  label(BarQText("Type:"), 12);
  label(BarQText("Category:"), 40);
  label(BarQText("Name:"), 68);
  label(BarQText("Caption:"), 96);
  Kinds = new QComboBox(this);
  Kinds->setGeometry(62, 8, 194, 21);
  Kinds->setMaxVisibleItems(100);
  for (int i = 0; i < GetListedItemClassCount(); ++i) Kinds->addItem(QString::fromStdString(GetListedItemClass(i)));
  Categories = new QComboBox(this);
  Categories->setGeometry(62, 36, 194, 21);
  for (int i = 0; i < manager.Categories().Count(); ++i)
    Categories->addItem(ToQString(manager.Categories().Strings(i)));
  // A category out of range, such as -1, falls back to the first category.
  Categories->setCurrentIndex(category >= 0 && category < Categories->count() ? category : 0);
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(62, 64, 194, 21);
  Edit2 = new QLineEdit(BarQText("New Item"), this);
  Edit2->setGeometry(62, 92, 194, 21);
  BOk = new QPushButton(BarQText("OK"), this);
  BOk->setGeometry(100, 122, 75, 23);
  BOk->setDefault(true);
  BCancel = new QPushButton(BarQText("Cancel"), this);
  BCancel->setGeometry(184, 122, 75, 23);
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Kinds, &QComboBox::currentIndexChanged, this, [this](int) { ProposeName(); });
  if (Kinds->count() > 0) Kinds->setCurrentIndex(0);
  // The first addItem already made index 0 current, so setting it again emits no change; the name
  // is therefore proposed directly here.
  ProposeName();
  setFixedSize(263, 150);
}

void TzbBarItemAddEditor::ProposeName() {
  // The proposal is built from the kind's class text as shown in the combo box.
  Edit1->setText(QString::fromStdString(GetUniqueItemName(*fManager, Kinds->currentText().toStdString())));
}

void TzbBarItemAddEditor::accept() {
  const std::string kind = Kinds->currentText().toStdString();
  const std::string name = FromQString(Edit1->text());
  TzbBarManager& m = *fManager;
  auto maker = Makers().find(kind);
  bool taken = false;
  // Names are compared with SameText, and the scan stops at the first match.
  for (int i = 0; i < m.GetItemCount() && !taken; ++i) taken = SameText(m.GetItem(i)->Name, name);
  TzbBarItem* item = nullptr;
  // The maker runs only for a known kind, a valid name and a free name; a maker that returns nil
  // also counts as a failure.
  if (maker != Makers().end() && IsValidItemName(name) && !taken) item = maker->second(m);
  if (!item) {
    // Nothing made: a new name, and the dialog stays.
    ProposeName();
    return;
  }
  // Name, category and caption are set only after the item exists; DesignerModified then records
  // the change.
  item->SetName(name);
  item->SetCategory(Categories->currentIndex());
  item->SetCaption(FromQString(Edit2->text()));
  m.DesignerModified();
  // ShowItemAddEditor reads this through Created() once exec returns.
  fCreated = item;
  QDialog::accept();
}

TzbBarItem* ShowItemAddEditor(TzbBarManager& manager, int category) {
  // The dialog lives on the stack and runs modally; it is parented to the customizing form window,
  // which may be nil.
  TzbBarItemAddEditor editor(manager, category, CustomizingFormWindow());
  editor.Edit1->setFocus();
  return editor.exec() == QDialog::Accepted ? editor.Created() : nullptr;
}

// ---------------------------------------------------------------- the group items editor

TzbBarObjectEntry::TzbBarObjectEntry(const QString& text, QListWidget* list, const void* object)
    : QListWidgetItem(text, list), fLink(AddObjectLink(object)) {}

// Removes the link that the constructor added, so the link never outlives its entry.
TzbBarObjectEntry::~TzbBarObjectEntry() { RemoveObjectLink(fLink); }

// The link keeps a const target; it is nil for headings and for objects freed meanwhile.
void* TzbBarObjectEntry::Object() const { return const_cast<void*>(fLink->Target); }

void* TzbBarObjectEntry::ObjectOf(const QListWidgetItem* entry) {
  // Every entry in these lists is made as a TzbBarObjectEntry, which this cast relies on; a nil
  // entry gives nil.
  return entry ? static_cast<const TzbBarObjectEntry*>(entry)->Object() : nullptr;
}

namespace {

// What an entry of the group items editor stands for; its item or group is the entry's weak link.
enum TEntryRole { roleKind = Qt::UserRole, roleMember };
// Stored under roleKind; roleMember holds whether the group already contains the object.
enum TEntryKind { kindHeading = 0, kindGroup, kindItem };

// Draws an entry: a heading on the button face, an item or group with three blanks before its
// text; an entry already in the group greyed; an item's name in the right half after a line.
class TGroupItemsDelegate : public QStyledItemDelegate {
 public:
  explicit TGroupItemsDelegate(QListWidget* list) : QStyledItemDelegate(list), fList(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect r = option.rect;
    p->save();
    // A leading "~" marks a heading, as added by the dialog's heading lambda, and is cut off
    // before drawing.
    if (text.startsWith(QLatin1Char('~'))) {
      p->fillRect(r, ToQColor(ColorToRGB(clBtnFace)));
      p->setPen(ToQColor(ColorToRGB(clBtnText)));
      p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text.mid(1));
      p->restore();
      return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const bool member = index.data(roleMember).toBool();
    // An entry already in the group stays grey on the window colour, picked or not.
    p->fillRect(r, ToQColor(ColorToRGB(selected && !member ? clHighlight : clWindow)));
    const QColor textColor = ToQColor(ColorToRGB(member ? clBtnFace : selected ? clHighlightText : clWindowText));
    p->setPen(textColor);
    // An item freed while the editor is open shows no name.
    const auto* it = index.data(roleKind).toInt() == kindItem
                         ? static_cast<const TzbBarItem*>(TzbBarObjectEntry::ObjectOf(fList->item(index.row())))
                         : nullptr;
    const bool item = it != nullptr;
    // Example: a row 300 wide gives a 150-wide left half, the line at r.left()+150, and the name
    // drawn from r.left()+153 across 146 pixels.
    const QRect left = item ? QRect(r.left(), r.top(), r.width() / 2, r.height()) : r;
    p->drawText(left, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, QStringLiteral("   ") + text);
    if (item) {
      p->setPen(ToQColor(ColorToRGB(selected ? clHighlightText : clWindowText)));
      p->drawLine(left.right() + 1, r.top(), left.right() + 1, r.bottom());
      p->setPen(textColor);
      p->drawText(QRect(left.right() + 4, r.top(), r.width() - left.width() - 4, r.height()),
                  Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, ToQString(it->Name));
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Row height is the font height plus 2; the width of 100 is only a hint.
    return QSize(100, QFontMetrics(option.font).height() + 2);
  }

 private:
  QListWidget* fList;
};

}  // namespace

namespace {
// QPointer clears itself when the dialog is destroyed, so the stack-held editor leaves no dangling
// pointer.
QPointer<TfrmAddGroupItems> gGroupItemsEditor;
}

TfrmAddGroupItems* GroupItemsEditor() { return gGroupItemsEditor.data(); }

void NotifyCustomizingGroupRenamed(TzbBarGroup& group) {
  // Nothing happens when no group items editor is open.
  if (gGroupItemsEditor) gGroupItemsEditor->GroupRenamed(group);
}

TfrmAddGroupItems::TfrmAddGroupItems(TzbBarGroup& group, QWidget* parent) : QDialog(parent) {
  gGroupItemsEditor = this;
  setObjectName(QStringLiteral("frmAddGroupItems"));
  setWindowTitle(BarQText("Add Group Items"));
  TzbBarManager& m = group.Manager();
  setFont(EditorFont(m));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 0);
  lbGroupItems = new QListWidget(this);
  lbGroupItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbGroupItems->setItemDelegate(new TGroupItemsDelegate(lbGroupItems));
  {
    // Below the last entry the list shows the button face.
    QPalette palette = lbGroupItems->palette();
    palette.setColor(QPalette::Base, ToQColor(ColorToRGB(clBtnFace)));
    lbGroupItems->setPalette(palette);
  }
  layout->addWidget(lbGroupItems, 1);
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(34);
  auto* bl = new QHBoxLayout(bottom);
  bl->setContentsMargins(0, 5, 0, 5);
  bl->addStretch(1);
  btnOk = new QPushButton(BarQText("OK"), bottom);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(BarQText("Cancel"), bottom);
  bl->addWidget(btnOk);
  bl->addWidget(btnCancel);
  layout->addWidget(bottom);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto heading = [this](const QString& text) {
    auto* e = new TzbBarObjectEntry(QLatin1Char('~') + text, lbGroupItems, nullptr);
    e->setData(roleKind, kindHeading);
    // Headings are only enabled, not selectable, so they never show up as picks.
    e->setFlags(Qt::ItemIsEnabled);
  };
  // The groups section appears only when the manager has another group besides this one.
  if (m.GetGroupCount() > 1) {
    heading(BarQText("< Groups >"));
    for (int i = 0; i < m.GetGroupCount(); ++i) {
      TzbBarGroup* g = m.GetGroup(i);
      // The edited group is left out, so it cannot be offered to itself.
      if (g == &group) continue;
      auto* e = new TzbBarObjectEntry(ToQString(g->Name()), lbGroupItems, g);
      e->setData(roleKind, kindGroup);
      e->setData(roleMember, group.ContainsMember(g));
    }
  }
  for (int c = 0; c < m.Categories().Count(); ++c) {
    std::vector<TzbBarItem*> items;
    m.GetCustomizingItemsByCategory(c, items);
    // A category with no customizing items gets no heading.
    if (items.empty()) continue;
    heading(ToQString(m.Categories().Strings(c)));
    for (TzbBarItem* item : items) {
      auto* e = new TzbBarObjectEntry(ToQString(item->Caption()), lbGroupItems, item);
      e->setData(roleKind, kindItem);
      // Member entries are drawn grey by the delegate but stay selectable.
      e->setData(roleMember, group.ContainsMember(item));
    }
  }
  resize(364, 400);
}

std::vector<TzbBarGroupPick> TfrmAddGroupItems::Picked() const {
  std::vector<TzbBarGroupPick> out;
  for (int row = 0; row < lbGroupItems->count(); ++row) {
    QListWidgetItem* e = lbGroupItems->item(row);
    if (!e->isSelected()) continue;
    TzbBarGroupPick pick;
    // An item or group freed meanwhile is not picked.
    void* object = TzbBarObjectEntry::ObjectOf(e);
    const int kind = e->data(roleKind).toInt();
    if (kind == kindItem) pick.Item = static_cast<TzbBarItem*>(object);
    if (kind == kindGroup) pick.Group = static_cast<TzbBarGroup*>(object);
    if (pick.Item || pick.Group) out.push_back(pick);
  }
  return out;
}

void TfrmAddGroupItems::GroupRenamed(const TzbBarGroup& group) {
  for (int row = 0; row < lbGroupItems->count(); ++row)
    if (QListWidgetItem* e = lbGroupItems->item(row);
        e->data(roleKind).toInt() == kindGroup && TzbBarObjectEntry::ObjectOf(e) == &group)
      e->setText(ToQString(group.Name()));
}

bool ShowAddGroupItems(TzbBarGroup& group, std::vector<TzbBarGroupPick>& result) {
  TfrmAddGroupItems editor(group, CustomizingFormWindow());
  // Picks are appended to result, not substituted for what it already holds; a cancel leaves
  // result untouched.
  if (editor.exec() != QDialog::Accepted) return false;
  for (const TzbBarGroupPick& pick : editor.Picked()) result.push_back(pick);
  return true;
}

// ---------------------------------------------------------------- the sub-menu editor

namespace {
QPointer<TzbBarSubMenuEditor> gSubMenuEditor;
}

TzbBarSubMenuEditor::TzbBarSubMenuEditor(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("zbBarSubMenuEditor"));
  setWindowTitle(BarQText("SubMenu Editor"));
  // A height of 1 leaves the title bar as a strip; PlaceMenu later sets the width to the menu's
  // width.
  setFixedSize(196, 1);
}

TzbBarSubMenuEditor::~TzbBarSubMenuEditor() {
  CloseMenu();
  // The guard is cleared only when it still points at this editor.
  if (gSubMenuEditor == this) gSubMenuEditor = nullptr;
}

void TzbBarSubMenuEditor::SetLinks(TzbBarItemLinks* links) {
  // Passing the same links keeps the open menu as it is; other links close the old menu first.
  if (links == fLinks) return;
  CloseMenu();
  fLinks = links;
}

TzbBarSubMenuControl* TzbBarSubMenuEditor::Menu() const {
  // Nil when there are no links or when the bar control is not a sub-menu control.
  return fLinks ? dynamic_cast<TzbBarSubMenuControl*>(fLinks->BarControl()) : nullptr;
}

void TzbBarSubMenuEditor::OpenMenu() {
  // This runs on show and activation and from ShowSubMenuEditor, and does nothing while the editor
  // is hidden.
  if (!fLinks || !isVisible()) return;
  // A dragged item that would contain this sub-item does not open it.
  if (TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Current(); drag && !drag->Item()->CanBePlacedIn(*fLinks)) return;
  // A control whose widget was hidden is destroyed, so the code below builds a new one.
  if (TzbBarSubMenuControl* old = Menu(); old && !(old->Widget() && old->Widget()->isVisible()))
    fLinks->DestroyBarControl();  // closed meanwhile: opened anew
  if (!fLinks->BarControl()) {
    fLinks->CreateBarControl();
    TzbBarSubMenuControl* menu = Menu();
    if (!menu) return;
    const QRect f = frameGeometry();
    menu->ShowAt(Point(f.left(), f.bottom() + 1), 0, f.height());
  }
  // An existing menu is also moved under the editor, and the editor's width follows it.
  PlaceMenu();
}

void TzbBarSubMenuEditor::PlaceMenu() {
  TzbBarSubMenuControl* menu = Menu();
  if (!menu || !menu->Widget()) return;
  const QRect f = frameGeometry();
  menu->Widget()->move(f.left(), f.bottom() + 1);
  const int width = menu->WindowRect().Width();
  // Example: a menu 240 wide makes the editor 240 by its current height; a width of 0 changes
  // nothing.
  if (width > 0 && width != this->width()) setFixedSize(width, height());
}

void TzbBarSubMenuEditor::CloseMenu() {
  if (!fLinks || !fLinks->BarControl()) return;
  // An active menu is hidden before its control is destroyed.
  if (TzbBarSubMenuControl* menu = Menu(); menu && menu->IsActive()) menu->HideAll();
  // The condition is checked again because HideAll runs in between.
  if (fLinks && fLinks->BarControl()) fLinks->DestroyBarControl();
}

bool TzbBarSubMenuEditor::event(QEvent* e) {
  // The dialog handles the event first; the menu is opened after showing or activation.
  const bool done = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) OpenMenu();
  return done;
}

void TzbBarSubMenuEditor::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  PlaceMenu();
}

void TzbBarSubMenuEditor::closeEvent(QCloseEvent* e) {
  CloseMenu();
  e->accept();
  // The editor deletes itself later, and its destructor then clears the guard.
  deleteLater();
}

TzbBarSubMenuEditor* SubMenuEditor() { return gSubMenuEditor.data(); }

void CloseSubMenuEditor() {
  if (!gSubMenuEditor) return;
  TzbBarSubMenuEditor* editor = gSubMenuEditor.data();
  // The guard is cleared first, so the destructor and any nested call already see no editor.
  gSubMenuEditor = nullptr;
  editor->CloseMenu();
  editor->ForgetLinks();
  editor->hide();
  editor->deleteLater();
}

void ShowSubMenuEditor(TzbBarItemLinks* links) {
  // Nil links mean the editor closes.
  if (!links) {
    CloseSubMenuEditor();
    return;
  }
  TzbBarManager& m = links->Manager();
  // Editing a sub-menu turns on customizing, and a form of this manager switches to its second
  // page.
  m.SetCustomizing(true);
  if (TzbBarCustomizingForm* form = CustomizingForm(); form && &form->Manager() == &m) form->Pages->setCurrentIndex(1);
  if (!gSubMenuEditor) {
    // Owned by the window that owns the customizing form, so it stands beside that form.
    QWidget* form = CustomizingFormWindow();
    // Without a customizing form, the manager's form owns the editor.
    gSubMenuEditor = new TzbBarSubMenuEditor(form ? form->parentWidget() : m.Form());
  }
  gSubMenuEditor->SetLinks(links);
  QApplication::processEvents();
  gSubMenuEditor->show();
  gSubMenuEditor->OpenMenu();
}

void SubMenuEditorItemGone(const TzbBarItem* item) {
  // Closes the editor when the departing item owns the links being edited.
  if (gSubMenuEditor && gSubMenuEditor->Links() && gSubMenuEditor->Links()->OwnerItem() == item) CloseSubMenuEditor();
}

}  // namespace zyn
