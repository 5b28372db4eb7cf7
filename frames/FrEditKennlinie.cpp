/*
 * Runs the dimmer-curve page: the global curve list GKennlinien is shown as a tree, and the
 * selected curve is shown in the TKennlinienEditor chart. Each tree node holds a raw pointer to
 * its curve, and CurveOf returns that pointer only while the list still holds it. Every edit
 * changes the list directly and sets fModified. fSaved copies each curve when the page is entered
 * unmodified or after a save, and DropChanges rebuilds the list from that copy. fFilling is raised
 * around every change the code makes to the tree, so the tree's signals do not reach
 * SelectionChanged or NodeRenamed.
 */
#include "frames/FrEditKennlinie.h"

#include "frames/KennlinienEditor.h"
#include "frames/PageText.h"
#include "frames/core/CurveRules.h"
#include "logic/core/LogicText.h"
#include "model/Kennlinien.h"
#include "model/UniqueNames.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/Translation.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/ScrollingTree.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {
// The curve list's width when its names are short.
constexpr int kCurveListWidth = 200;
}  // namespace

TFrEditKennlinie::TFrEditKennlinie(QWidget* parent) : TProjectPage("FrEditKennlinie", parent) {
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  BtnAdd = MakePageButton(this, "BtnAdd", QStyle::SP_FileIcon, "Neue Kennlinie anlegen");
  BtnDelete = MakePageButton(this, "BtnDelete", QStyle::SP_TrashIcon, "Markierte Kennlinie löschen");
  BtnOK = MakePageButton(this, "BtnOK", QStyle::SP_DialogSaveButton, "Änderungen übernehmen");
  BtnCancel = MakePageButton(this, "BtnCancel", QStyle::SP_DialogDiscardButton, "Änderungen verwerfen");
  // BtnCancel stays hidden, but UpdateButtons still sets its enabled state from fModified.
  BtnCancel->setVisible(false);
  BtnDelete->setEnabled(false);
  for (QToolButton* b : {BtnAdd, BtnDelete}) tools->addWidget(b);
  tools->addSpacing(12);
  for (QToolButton* b : {BtnOK, BtnCancel}) tools->addWidget(b);
  tools->addWidget(MakeStyleBox(this));
  tools->addStretch();
  layout->addLayout(tools);

  // The list and the chart scroll where the page is smaller than the chart needs.
  auto* scroller = NewPlainScrollArea(this);
  auto* content = new QWidget(scroller);
  auto* body = new QHBoxLayout(content);
  body->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(PageText(" Kennlinien "), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  KTV = new QTreeWidget(GroupBox1);
  KTV->setObjectName(QStringLiteral("KTV"));
  KTV->setHeaderHidden(true);
  ScrollLongNames(KTV);
  RenameWholeNames(KTV);
  KTV->setRootIsDecorated(false);
  // F2, a slow second click or a double click on a curve's name opens its box.
  KTV->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked |
                       QAbstractItemView::DoubleClicked);
  groupLayout->addWidget(KTV);
  // This is only the starting width; FillTree widens the group box once it knows the names.
  GroupBox1->setFixedWidth(kCurveListWidth);
  body->addWidget(GroupBox1);
  auto* right = new QVBoxLayout;
  PP = new QLabel(PageText("XPos = 0    YPos = 0"), this);
  PP->setObjectName(QStringLiteral("PP"));
  QFont bold = PP->font();
  bold.setBold(true);
  PP->setFont(bold);
  right->addWidget(PP);
  KE = new TKennlinienEditor(this);
  KE->Margins.SetLeftMargin(40);
  KE->Margins.SetRightMargin(10);
  KE->Margins.SetTopMargin(25);
  KE->Margins.SetBottomMargin(35);
  KE->Margins.SetCaptionMargin(5);
  KE->Margins.SetCaption(PageText("Kennlinie: [ohne Namen]"));
  // Both axes run 0..255 in steps of 25, matching the 256 values a saved curve keeps in Werte.
  KE->XAxis.SetMax(255);
  KE->XAxis.SetStep(25);
  KE->XAxis.SetCaption(PageText("Kennlinienposition"));
  KE->YAxis.SetMax(255);
  KE->YAxis.SetStep(25);
  KE->YAxis.SetCaption(PageText("Dimmwert"));
  KE->SetCrossHair(true);
  KE->SetColor(Qt::white);
  KE->setFrameShadow(QFrame::Sunken);
  KE->setFrameShape(QFrame::Panel);
  KE->setMinimumSize(320, 300);
  right->addWidget(KE, 1);
  auto* bottom = new QHBoxLayout;
  BtnDel2 = new QPushButton(PageText("Löschen"), this);
  BtnDel2->setObjectName(QStringLiteral("BtnDel2"));
  BtnCalc = new QPushButton(PageText("Berechnen"), this);
  BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
  BtnCalc->setVisible(false);
  bottom->addWidget(BtnDel2);
  bottom->addWidget(BtnCalc);
  bottom->addStretch();
  right->addLayout(bottom);
  body->addLayout(right, 1);
  scroller->setWidget(content);
  layout->addWidget(scroller, 1);

  connect(BtnAdd, &QToolButton::clicked, this, [this] { AddCurve(); });
  connect(BtnDelete, &QToolButton::clicked, this, [this] { DeleteCurve(); });
  connect(BtnOK, &QToolButton::clicked, this, [this] { SaveCurves(); });
  // This handler only refreshes the buttons; it does not set fModified, which OnSetPoint sets.
  connect(BtnDel2, &QPushButton::clicked, this, [this] {
    KE->Clear();
    UpdateButtons();
  });
  connect(BtnCalc, &QPushButton::clicked, this, [this] { KE->Interpolate(); });
  // itemChanged also fires for flag and data changes, so NodeRenamed compares the text before
  // marking anything.
  connect(KTV, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(KTV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) { NodeRenamed(node); });
  KE->OnCoordinates = [this](TKennlinienEditor*, Qt::KeyboardModifiers, int x, int y) {
    // The format comes from the language file: only its number items take the coordinates.
    PP->setText(ToQString(FormatNumbers(TranslateText(Ansi("XPos = %3.3d     YPos = %3.3d")), {x, y})));
  };
  KE->OnSetPoint = [this](TKennlinienEditor*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    fModified = true;
    UpdateButtons();
  };
  UpdateButtons();
}

// A node can outlive its curve after DropChanges or a deletion. Checking the pointer against the
// list turns such a node into nullptr, as a null node or a missing list also do.
TZYNKennlinie* TFrEditKennlinie::CurveOf(QTreeWidgetItem* node) const {
  if (!node || !GKennlinien) return nullptr;
  auto* curve = static_cast<TZYNKennlinie*>(node->data(0, Qt::UserRole).value<void*>());
  return GKennlinien->IndexOf(curve) >= 0 ? curve : nullptr;
}

QTreeWidgetItem* TFrEditKennlinie::AddNode(TZYNKennlinie* curve) {
  auto* node = new QTreeWidgetItem(KTV, QStringList{ToQString(curve->DisplayName)});
  // The pointer lets CurveOf find the curve without matching names, which can repeat (two new
  // curves are both "Neue Kennlinie").
  node->setData(0, Qt::UserRole, QVariant::fromValue<void*>(curve));
  // Only an editable curve may be renamed in place.
  node->setFlags(curve->CanEdit ? node->flags() | Qt::ItemIsEditable : node->flags() & ~Qt::ItemIsEditable);
  return node;
}

void TFrEditKennlinie::FrameActivate() {
  LoadStyle();
  // A change still pending from an earlier visit keeps its old baseline; taking a snapshot now
  // would make the unsaved edits the state "Nein" goes back to.
  if (!fModified) KeepSavedState();
  FillTree();
}

void TFrEditKennlinie::FillTree() {
  // Keeps clear() and the node additions from calling SelectionChanged or NodeRenamed on a
  // half-built tree.
  fFilling = true;
  KTV->clear();
  if (GKennlinien)
    for (int i = 0; i < GKennlinien->Count(); ++i) AddNode(GKennlinien->Items(i));
  fFilling = false;
  // The list shows each curve's name whole ("Standardkennlinie (z.B. Glühlicht)"); the chart takes the rest.
  const QMargins frame = GroupBox1->contentsMargins() + GroupBox1->layout()->contentsMargins();
  // Example: entries needing 150 pixels keep the 200 minimum, while entries needing 260 pixels
  // plus 10 on each side give 280.
  GroupBox1->setFixedWidth(std::max(kCurveListWidth, ListWidthForEntries(KTV) + frame.left() + frame.right()));
  KTV->setCurrentItem(KTV->topLevelItem(0));
  // Called directly because with an empty list the current item stays null, and setting null again
  // emits no currentItemChanged; the chart and buttons must still be updated.
  SelectionChanged();
}

void TFrEditKennlinie::KeepSavedState() {
  fSaved.clear();
  // Kept only so DropChanges can tell whether the same project is still open.
  fSavedProject = GProjekt.get();
  // A fresh baseline has no renumbering to undo.
  fRenumbered = false;
  if (!GKennlinien) return;
  for (int i = 0; i < GKennlinien->Count(); ++i) {
    const TZYNKennlinie& c = *GKennlinien->Items(i);
    fSaved.push_back({c.CanEdit, c.DisplayName, c.InternalName, c.Werte});
  }
}

// The curves are edited in place in the programme's list: a page that answered 6 unasked (as the
// project pages do) let a new or changed curve go unsaved at the end of the programme without a
// word. So the page asks as the editing pages ask.
int TFrEditKennlinie::AskApplyChanges() {
  // As the branches below use them, 6, 7 and 2 are Yes, No and Cancel. An unmodified page answers
  // Yes without asking.
  if (!fModified) return 6;
  const int answer = TranslatedMessageDlg(TranslateText(Ansi("Die Kennlinien wurden geändert.")) + "\r" +
                                              TranslateText(Ansi("Sollen die Änderungen übernommen werden?")),
                                          mtConfirmation, mbYes | mbNo | mbCancel);
  if (answer == 6) return SaveCurves() ? 6 : 2;  // a failed save is told and keeps the page
  if (answer == 7) {
    DropChanges();
    return 7;
  }
  // Cancel, or a dialog closed any other way, keeps the page and its changes.
  return 2;
}

void TFrEditKennlinie::DropChanges() {
  if (!GKennlinien) return;
  // The chart lets go of its curve before Clear destroys the curves of the list.
  KE->SetKennlinie(nullptr);
  std::vector<std::string> before, after;
  // The internal names before and after the rebuild go to CurvesReplaced. Example: with A, B, C
  // saved and B deleted on the page, before is A, C and after is A, B, C, so C's dimmers follow C
  // back from place 1 to place 2.
  for (int i = 0; i < GKennlinien->Count(); ++i) before.push_back(GKennlinien->Items(i)->InternalName);
  GKennlinien->Clear();
  for (const TSavedCurve& saved : fSaved) {
    // Add creates new objects, so the old nodes are not reused; FillTree below rebuilds the tree.
    TZYNKennlinie* c = GKennlinien->Add();
    c->CanEdit = saved.CanEdit;
    c->DisplayName = saved.DisplayName;
    c->InternalName = saved.InternalName;
    c->Werte = saved.Werte;
    after.push_back(saved.InternalName);
  }
  // Deleting a curve on the page moved the later dimmer references up; with the curve back they
  // follow their curves again. Another project opened meanwhile was never renumbered.
  if (GProjekt && GProjekt.get() == fSavedProject) {
    CurvesReplaced(*GProjekt, before, after);
    // The references are as they were: the flag the first renumbering set goes back.
    if (fRenumbered && !fModifiedBeforeRenumbering) GProjekt->Modified = false;
  }
  fModified = false;
  FillTree();
}

void TFrEditKennlinie::FrameDeactivate() {
  // Leaving the page empties the tree but keeps fModified, so pending edits survive and
  // FrameActivate shows them again without a new snapshot.
  fFilling = true;
  KTV->clear();
  fFilling = false;
  KE->SetKennlinie(nullptr);
}

void TFrEditKennlinie::SelectionChanged() {
  if (fFilling) return;
  // The chart gets nullptr when nothing is selected or the node is stale.
  KE->SetKennlinie(CurveOf(KTV->currentItem()));
  UpdateButtons();
}

void TFrEditKennlinie::UpdateButtons() {
  BtnAdd->setEnabled(GKennlinien != nullptr);
  BtnOK->setEnabled(fModified);
  BtnCancel->setEnabled(fModified);
  const TZYNKennlinie* curve = CurveOf(KTV->currentItem());
  // Delete, clear and calculate need a curve that may be edited; a fixed curve can only be viewed.
  const bool editable = curve && curve->CanEdit;
  BtnDelete->setEnabled(editable);
  BtnDel2->setEnabled(editable);
  BtnCalc->setEnabled(editable);
}

void TFrEditKennlinie::AddCurve() {
  if (!GKennlinien) return;
  TZYNKennlinie* curve = GKennlinien->Add();
  curve->DisplayName = TranslateText(Ansi("Neue Kennlinie"));
  // Without a name source the internal name stays empty.
  curve->InternalName = GUniqueNames ? GUniqueNames->NewName() : std::string();
  curve->CanEdit = true;
  // A new curve starts with every value at 0.
  curve->Werte.fill(0);
  // Adding the node and setting its flags may emit itemChanged, which must not reach NodeRenamed.
  fFilling = true;
  QTreeWidgetItem* node = AddNode(curve);
  fFilling = false;
  // Not guarded, so the change of current item shows the new curve in the chart.
  KTV->setCurrentItem(node);
  fModified = true;
  UpdateButtons();
}

bool TFrEditKennlinie::DeleteCurve() {
  QTreeWidgetItem* node = KTV->currentItem();
  if (!node || !GKennlinien) return false;
  TZYNKennlinie* curve = CurveOf(node);
  // A stale node gives a null curve and index -1; it passes the checks below, and only the node is
  // removed.
  const int index = GKennlinien->IndexOf(curve);
  // A fixed curve is refused without a message; UpdateButtons keeps BtnDelete disabled for it
  // anyway.
  if (curve && !curve->CanEdit) return false;
  // The dimmers refer to the curves by their place in the list.
  if (index >= 0 && GProjekt && CurveInUse(*GProjekt, index)) {
    TranslatedMessageDlg(TranslateText(Ansi("Die Kennlinie \"")) + curve->DisplayName +
                             TranslateText(Ansi("\" wird von einem Dimmer des Projekts verwendet und kann nicht "
                                                "gelöscht werden.")),
                         mtError, mbOK);
    return false;
  }
  // Taken before the node is deleted, so its neighbour can be picked afterwards.
  const int nodeIndex = KTV->indexOfTopLevelItem(node);
  KE->SetKennlinie(nullptr);
  if (index >= 0) {
    GKennlinien->Delete(index);
    if (GProjekt) {
      // The project's flag as it was before CurveRemoved renumbered anything.
      const bool wasModified = GProjekt->Modified;
      // Only the first renumbering since the last baseline records the flag, so DropChanges goes
      // back to the state before all of them.
      if (CurveRemoved(*GProjekt, index) && !fRenumbered) {
        fRenumbered = true;
        fModifiedBeforeRenumbering = wasModified;
      }
    }
  }
  fFilling = true;
  delete node;
  fFilling = false;
  // The curve above the deleted one becomes current, or else the new first one. Deleting the
  // fourth of five selects the third; deleting the first selects the former second. With no curve
  // left, next is null.
  QTreeWidgetItem* next = KTV->topLevelItem(nodeIndex > 0 ? nodeIndex - 1 : 0);
  KTV->setCurrentItem(next);
  // Called directly because the tree may already have moved its current item to next during the
  // guarded deletion, and then setCurrentItem emits nothing.
  SelectionChanged();
  fModified = true;
  UpdateButtons();
  return true;
}

bool TFrEditKennlinie::SaveCurves() {
  if (!GKennlinien) return false;
  // The file "Kennlinien.xml" goes in the directory GetSystemPathByIndex returns.
  const std::string file = GetSystemPathByIndex() + "Kennlinien.xml";
  try {
    GKennlinien->SaveToFile(file);
  } catch (const std::exception& e) {
    // The changes stay in memory and the page stays modified, so they can be saved again.
    TranslatedMessageDlg(TranslateText(Ansi("Die Kennlinien konnten nicht in \"")) + Utf8ToAnsi(file) +
                             TranslateText(Ansi("\" gespeichert werden:")) + "\r" + e.what(),
                         mtError, mbOK);
    return false;
  }
  fModified = false;
  // The saved file becomes the new baseline, and renumberings before it are no longer undone.
  KeepSavedState();
  UpdateButtons();
  return true;
}

void TFrEditKennlinie::NodeRenamed(QTreeWidgetItem* node) {
  // Ignores the itemChanged signals the page causes itself while filling or restoring texts.
  if (fFilling) return;
  TZYNKennlinie* curve = CurveOf(node);
  if (!curve) return;
  const std::string text = FromQString(node->text(0));
  // Only editable curves get ItemIsEditable. A text change on a fixed curve reaches the else
  // branch, which puts the stored name back.
  if (curve->CanEdit) {
    if (text != curve->DisplayName) {
      curve->DisplayName = text;
      fModified = true;
      // The chart's title names the curve shown.
      if (KE->Kennlinie() == curve) KE->Margins.SetCaption(node->text(0));
    }
  } else {
    fFilling = true;
    // Guarded so the restoring setText does not call this method again.
    node->setText(0, ToQString(curve->DisplayName));
    fFilling = false;
  }
  UpdateButtons();
}

}  // namespace zyn
