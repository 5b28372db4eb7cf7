/*
 * Shows and edits one link in a two-page dialog. Page 0 is for a plain link, with source, target
 * and one parameter. Page 1 is for a link with conditions: the condition list, an AND/OR caption
 * and an optional ELSE target with its own parameter. Execute calls Fill(true), which loads the
 * function combos from the project's command catalogue, picks the page and hides the rows the link
 * does not use. Later changes go through the handlers, which mark the project modified and call
 * Fill(false) to redraw without reloading the lists. fUpdating makes the change handlers ignore
 * the signals Fill itself causes. fLeftRefused carries a failed parameter check from an edit's
 * editingFinished to the close click that took its focus. Link must be set before Execute.
 */
#include "logic/FrmVerbDetail.h"

#include "logic/FrmVerknwahl.h"
#include "logic/GlobalFuncs.h"
#include "logic/LogicDialogs.h"
#include "logic/core/LinkBuilder.h"
#include "logic/core/LinkParameters.h"
#include "model/EAFunktionen.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/ModelText.h"
#include "model/Verbindung.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

// Side indexes passed to FillFunctions and FunctionChanged; each picks Source(), Target() or
// ElseTarget() together with SourceEditable, TargetEditable or ElseEditable.
enum { kSource = 0, kTarget = 1, kElse = 2 };

// Object edits are disabled, so a side's object is only shown, never typed; the event filter also
// swallows keys sent to them.
QLineEdit* ObjectEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setEnabled(false);
  return e;
}

// A non-editable combo offers only the items FillFunctions put in it.
QComboBox* FunctionBox(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(false);
  return c;
}

// Each catalogue item carries its TEABaseFunction as a void* in its item data, and this casts it
// back. An item without such data yields nullptr, which FunctionChanged skips.
TEABaseFunction* FunctionOf(const QComboBox* box) {
  return static_cast<TEABaseFunction*>(box->currentData().value<void*>());
}

}  // namespace

// Builds both pages and wires the controls; no link data is read here, since Fill does that.
// Without the close-button hint the title bar offers no close button.
TFrmVerbDetail::TFrmVerbDetail(QWidget* parent) : TCenteredDialog(parent ? parent : DialogParent()) {
  setObjectName(QStringLiteral("FrmVerbDetail"));
  setWindowTitle(TranslatedText("Verbindungsdetails"));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  resize(520, 260);
  auto* layout = new QVBoxLayout(this);
  Notebook1 = new QStackedWidget(this);
  layout->addWidget(Notebook1);

  // A row "label: widget" of a page's grid.
  auto row = [](QGridLayout* g, int r, const char* text, QWidget* w, QWidget* extra = nullptr) {
    QLabel* label = new QLabel(TranslatedText(text));
    g->addWidget(label, r, 0);
    g->addWidget(w, r, 1);
    if (extra) g->addWidget(extra, r, 2);
    return label;
  };
  // Builds a parameter edit. textEdited stores each typed change at once through ParamEdited.
  // editingFinished checks the value only when the edit has really lost focus while shown and not
  // during Fill. Return also emits editingFinished, but with the focus still in the edit, so that
  // case is left to CloseClicked.
  auto paramEdit = [this](QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A parameter text holds at most seven characters.
    e->setMaxLength(7);
    connect(e, &QLineEdit::textEdited, this, [this, e] { ParamEdited(e); });
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (!fUpdating && e->isVisible() && !e->hasFocus()) fLeftRefused = !ValidateParamEdit(e);
    });
    return e;
  };

  auto* page0 = new QWidget(Notebook1);
  auto* g0 = new QGridLayout(page0);
  Edit10 = ObjectEdit(page0);
  ComboBox3 = FunctionBox(page0);
  Edit11 = ObjectEdit(page0);
  ComboBox5 = FunctionBox(page0);
  Edit13 = paramEdit(page0, "Edit13");
  Label15 = new QLabel(TranslatedText("Sekunden"), page0);
  Button1 = new QPushButton(TranslatedText("Parameter ändern"), page0);
  BitBtn2 = new QPushButton(TranslatedText("&Schließen"), page0);
  row(g0, 0, "WENN Eingang", Edit10);
  row(g0, 1, "Eingangsfunktion", ComboBox3);
  row(g0, 2, "DANN Ausgang", Edit11);
  row(g0, 3, "Ausgangsfunktion", ComboBox5);
  // row returns its label so that ShowParam can hide the "Parameter" caption along with the edit.
  Label14 = row(g0, 4, "Parameter", Edit13, Label15);
  g0->addWidget(Button1, 5, 1);
  g0->addWidget(BitBtn2, 6, 2);
  Notebook1->addWidget(page0);

  auto* page1 = new QWidget(Notebook1);
  auto* g1 = new QGridLayout(page1);
  Edit1 = ObjectEdit(page1);
  ComboBox1 = FunctionBox(page1);
  Label7 = new QLabel(TranslatedText("UND Verknüpfung"), page1);
  ComboBox2 = FunctionBox(page1);
  // With ActionsContextMenu, a right click on the condition list shows ndern1, which runs the same
  // ChangeCondition as SpeedButton1.
  ComboBox2->setContextMenuPolicy(Qt::ActionsContextMenu);
  ndern1 = new QAction(TranslatedText("Ändern"), ComboBox2);
  ndern1->setObjectName(QStringLiteral("ndern1"));
  ComboBox2->addAction(ndern1);
  SpeedButton1 = new QToolButton(page1);
  SpeedButton1->setText(TranslatedText("Ändern"));
  Edit3 = ObjectEdit(page1);
  ComboBox4 = FunctionBox(page1);
  Edit5 = paramEdit(page1, "Edit5");
  Label16 = new QLabel(page1);
  Button2 = new QPushButton(TranslatedText("Parameter ändern"), page1);
  Edit6 = ObjectEdit(page1);
  ComboBox6 = FunctionBox(page1);
  Edit8 = paramEdit(page1, "Edit8");
  Label17 = new QLabel(page1);
  Button3 = new QPushButton(TranslatedText("Parameter ändern"), page1);
  BitBtn1 = new QPushButton(TranslatedText("&Schließen"), page1);
  row(g1, 0, "WENN Eingang", Edit1);
  row(g1, 1, "Eingangsfunktion", ComboBox1);
  g1->addWidget(Label7, 2, 0);
  g1->addWidget(ComboBox2, 2, 1);
  g1->addWidget(SpeedButton1, 2, 2);
  row(g1, 3, "DANN Ausgang", Edit3);
  row(g1, 4, "Ausgangsfunktion", ComboBox4);
  Label6 = row(g1, 5, "Parameter", Edit5, Label16);
  g1->addWidget(Button2, 6, 1);
  // These two labels are kept so that Fill can hide the ELSE rows for a link without ELSE.
  LabelSonst = row(g1, 7, "SONST Ausgang", Edit6);
  LabelElseFunction = row(g1, 8, "Funktion", ComboBox6);
  Label10 = row(g1, 9, "Parameter", Edit8, Label17);
  g1->addWidget(Button3, 10, 1);
  g1->addWidget(BitBtn1, 11, 2);
  // The empty last row takes any extra height, keeping the controls packed at the top.
  g1->setRowStretch(12, 1);
  Notebook1->addWidget(page1);

  // Clearing and refilling a combo in Fill also emits currentIndexChanged; fUpdating stops
  // FunctionChanged from storing anything then.
  connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { FunctionChanged(ComboBox3, kSource); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FunctionChanged(ComboBox1, kSource); });
  connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this] { FunctionChanged(ComboBox5, kTarget); });
  connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { FunctionChanged(ComboBox4, kTarget); });
  connect(ComboBox6, &QComboBox::currentIndexChanged, this, [this] { FunctionChanged(ComboBox6, kElse); });
  // The THEN-side parameter buttons of both pages open the parameter form on the link. Fill(false)
  // then reshows the parameter rows without reloading the combos; Button3 does the same for the
  // ELSE side.
  for (QPushButton* b : {Button1, Button2}) {
    connect(b, &QPushButton::clicked, this, [this] {
      ChangeLinkParameters(*Link);
      SetModified();
      Fill(false);
    });
  }
  connect(Button3, &QPushButton::clicked, this, [this] {
    ChangeLinkElseParameters(*Link);
    SetModified();
    Fill(false);
  });
  connect(SpeedButton1, &QToolButton::clicked, this, &TFrmVerbDetail::ChangeCondition);
  connect(ndern1, &QAction::triggered, this, &TFrmVerbDetail::ChangeCondition);
  connect(BitBtn1, &QPushButton::clicked, this, &TFrmVerbDetail::CloseClicked);
  connect(BitBtn2, &QPushButton::clicked, this, &TFrmVerbDetail::CloseClicked);
  // ComboBox2 is filtered too, so its entries can be browsed but not changed by key.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit10, Edit11, Edit1, Edit3, Edit6, ComboBox2})
    w->installEventFilter(this);
}

bool TFrmVerbDetail::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // The condition list shows the conditions; no key changes its entry. Tab moves on, and Enter
    // reaches the dialog, which closes.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
    return true;
  }
  return TCenteredDialog::eventFilter(watched, event);
}

// Fill(true) runs before the dialog shows, so the combos already hold the catalogue. The answer of
// RunLogicDialog is not used.
int TFrmVerbDetail::Execute() {
  Fill(true);
  RunLogicDialog(*this);
  return 1;
}

// Pages other than the current one get the Ignored policy. QStackedWidget's size hint then follows
// only the shown page instead of the largest one.
void TFrmVerbDetail::ShowPage(int index) {
  Notebook1->setCurrentIndex(index);
  for (int i = 0; i < Notebook1->count(); ++i) {
    const QSizePolicy::Policy p = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    Notebook1->widget(i)->setSizePolicy(p, p);
  }
  // As high as the shown rows need: a fixed height per kind of link left the room of the hidden
  // rows (the ELSE output's, the parameter's) as an empty band below the controls.
  // The rows shown or hidden just now count at once (a shown dialog would lay them out only at its
  // next layout request).
  for (QWidget* w : {Notebook1->widget(index), static_cast<QWidget*>(Notebook1)}) {
    w->layout()->invalidate();
    w->updateGeometry();
  }
  // activate() applies the new hints at once. The height becomes the layout's preferred height,
  // while the width the user set is kept.
  layout()->invalidate();
  layout()->activate();
  resize(width(), sizeHint().height());
}

// Without an open project nothing is marked.
void TFrmVerbDetail::SetModified() {
  if (GProjekt) GProjekt->Modified = true;
}

void TFrmVerbDetail::Fill(bool reload) {
  // Without a link the controls keep whatever they showed.
  if (Link == nullptr) return;
  fUpdating = true;
  TVerbindung& l = *Link;
  // Kinds 1 and 2 use page 1, and kind 2 also has an ELSE target; any other kind value is shown as
  // a plain link on page 0.
  const bool plain = l.Kind() != 1 && l.Kind() != 2;
  if (plain) {
    Edit10->setText(ToQString(l.GetSourceChannelText()));
    Edit11->setText(ToQString(l.GetTargetChannelText()));
    FillFunctions(ComboBox3, kSource, reload);
    FillFunctions(ComboBox5, kTarget, reload);
    ShowParam(false, Button1, Edit13, Label15, Label14, TargetEditable);
    ShowPage(0);
  } else {
    Edit1->setText(ToQString(l.GetSourceChannelText()));
    Edit3->setText(ToQString(l.GetTargetChannelText()));
    FillFunctions(ComboBox1, kSource, reload);
    FillFunctions(ComboBox4, kTarget, reload);
    // The condition list is rebuilt on every Fill, even without reload. Each of the
    // kLogicEntryCount slots is read, and empty texts are skipped, so the list holds only the
    // entries present.
    ComboBox2->clear();
    for (int i = 0; i < kLogicEntryCount; ++i) {
      const std::string text = l.GetLogicEntryText(i);
      if (!text.empty()) ComboBox2->addItem(ToQString(text));
    }
    if (ComboBox2->count() > 0) ComboBox2->setCurrentIndex(0);
    // Only LogicOr() == 1 shows the OR caption; any other value shows AND.
    Label7->setText(TranslatedText(l.LogicOr() == 1 ? "ODER Verknüpfung" : "UND Verknüpfung"));
    const bool withElse = l.Kind() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSonst, Edit6, LabelElseFunction, ComboBox6})
      w->setVisible(withElse);
    if (withElse) {
      Edit6->setText(ToQString(l.GetElseChannelText()));
      FillFunctions(ComboBox6, kElse, reload);
    }
    ShowParam(false, Button2, Edit5, Label16, Label6, TargetEditable);
    if (withElse) {
      ShowParam(true, Button3, Edit8, Label17, Label10, ElseEditable);
    } else {
      for (QWidget* w : std::initializer_list<QWidget*>{Button3, Edit8, Label17, Label10}) w->setVisible(false);
      // Clearing the hidden ELSE parameter edit keeps a kind-1 link from showing an old ELSE
      // value.
      Edit8->clear();
    }
    ShowPage(1);
    // The menu entry as the button: opened read-only (the link list dialog), the conditions stay
    // as they are, since that caller neither checks the link for duplicates nor re-files it.
    SpeedButton1->setEnabled(ConditionsChangeable);
    ndern1->setEnabled(ConditionsChangeable);
  }
  // All five combos are set on every Fill. The combos of the hidden page are set too, which
  // changes nothing on screen.
  ComboBox3->setEnabled(SourceEditable);
  ComboBox1->setEnabled(SourceEditable);
  ComboBox5->setEnabled(TargetEditable);
  ComboBox4->setEnabled(TargetEditable);
  ComboBox6->setEnabled(ElseEditable);
  // fUpdating is cleared only here. The setText and setCurrentIndex calls above therefore store
  // nothing through the handlers.
  fUpdating = false;
}

// With reload, a non-editable side gets its stored text as its only item. An editable side gets
// the command list of the object its endpoint names, searched in the project's control modules:
// FindSourceObject for the source, FindTargetObject for the THEN and ELSE targets. Without reload
// only the selection is set again. Without a project the box is left empty before
// SelectOrShowStored.
void TFrmVerbDetail::FillFunctions(QComboBox* box, int side, bool reload) {
  TVerbindung& l = *Link;
  const std::string stored = side == kSource   ? l.GetSourceFunctionText()
                             : side == kTarget ? l.GetTargetFunctionText()
                                               : l.GetElseFunctionText();
  const bool editable = side == kSource ? SourceEditable : side == kTarget ? TargetEditable : ElseEditable;
  if (reload) {
    box->clear();
    if (!editable) {
      box->addItem(ToQString(stored));
    } else if (GProjekt) {
      const TLinkEndpoint e = side == kSource ? l.Source() : side == kTarget ? l.Target() : l.ElseTarget();
      TZYNBaseObject* object =
          side == kSource ? FindSourceObject(GProjekt->Steuermodule, e) : FindTargetObject(GProjekt->Steuermodule, e);
      FillCommandCombo(box, object, side == kSource);
    }
  }
  // A command the catalogue does not know is shown as the link stores it.
  SelectOrShowStored(box, ToQString(stored));
}

// Stores the chosen catalogue command in the side's endpoint, asks for its parameter where the
// object needs one, then redraws.
void TFrmVerbDetail::FunctionChanged(QComboBox* box, int side) {
  if (fUpdating || Link == nullptr || box->count() == 0) return;
  // A lost selection is set back to the first item. That emits currentIndexChanged again and
  // re-enters here with index 0, which then stores that item.
  if (box->currentIndex() < 0) {
    box->setCurrentIndex(0);
    return;
  }
  TEABaseFunction* f = FunctionOf(box);
  if (f == nullptr) return;
  TVerbindung& l = *Link;
  TLinkEndpoint e = side == kSource ? l.Source() : side == kTarget ? l.Target() : l.ElseTarget();
  const int type = e.ObjType();
  // The source takes commands only for object types below 8, flags and clocks. The targets take
  // them for types below 8, flags, display texts and groups. Any other type leaves the choice
  // unstored.
  const bool allowed = side == kSource
                           ? (type < 8 || type == kObjMerker || type == kObjUhr)
                           : (type < 8 || type == kObjMerker || type == kObjAnzeigetext || type == kObjGruppe);
  if (!allowed) return;
  // Only the low byte of Command is kept; for example, 0x1234 gives 0x34.
  e.SetFunctionNumber(f->Command & 0xFF);
  e.SetFunctionText(FromQString(box->currentText()));
  e.SetFunctionName(f->InternalName);
  // On the THEN and ELSE sides a channel asks through its own parameter editor, and a group
  // through its command list. Flags and display texts are not asked.
  if (side != kSource && GProjekt) {
    TZYNBaseObject* object = FindTargetObject(GProjekt->Steuermodule, e);
    const TLinkSide linkSide = side == kTarget ? lsThen : lsElse;
    if (type < 8) {
      if (auto* channel = dynamic_cast<TKanal*>(object)) EditLinkParameters(*channel, l, linkSide);
    } else if (type == kObjGruppe) {
      // A group asks for its new command's parameter on the ELSE side too, from the group's
      // command list, as on the THEN side: without the question a command that takes a parameter
      // (a delay, a dim value) would keep the parameter of the command it replaced, or none, and
      // the module would run it with that value.
      if (object) EditLinkParametersByList(OutputCommandListName(*object, *GProjekt), l, linkSide);
    }
  }
  // Fill(false) shows or hides the parameter rows to match the new command.
  SetModified();
  Fill(false);
}

// Has three states. With no parameter, all four widgets are hidden and the edit is cleared. With a
// mode ChangeableByForm accepts, only the button is shown. Otherwise the edit, unit and caption
// show the stored text. In every case the button and edit follow the side's editable flag.
void TFrmVerbDetail::ShowParam(bool elseSide, QPushButton* button, QLineEdit* edit, QLabel* unit, QLabel* caption,
                               bool editable) {
  TVerbindung& l = *Link;
  const bool has = elseSide ? l.HasElseParam() : l.HasTargetParam();
  const int kind = elseSide ? l.ElseParamMode() : l.TargetParamMode();
  if (!has) {
    for (QWidget* w : std::initializer_list<QWidget*>{button, edit, unit, caption}) w->setVisible(false);
    edit->clear();
  } else if (ChangeableByForm(kind)) {
    button->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, unit, caption}) w->setVisible(false);
  } else {
    button->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, unit, caption}) w->setVisible(true);
    edit->setText(ToQString(elseSide ? l.GetElseParamText() : l.GetTargetParamText()));
    unit->setText(ToQString(elseSide ? l.GetElseParamCaption() : l.GetTargetParamCaption()));
  }
  button->setEnabled(editable);
  edit->setEnabled(editable);
}

// Each keystroke is stored at once. Edit8 writes the ELSE parameter, while Edit13 and Edit5 write
// the THEN parameter. Typing again after a refused leave clears fLeftRefused, so the next close
// click is not swallowed.
void TFrmVerbDetail::ParamEdited(QLineEdit* edit) {
  if (fUpdating || Link == nullptr) return;
  fLeftRefused = false;
  SetModified();
  StoreParamText(*Link, edit == Edit8, FromQString(edit->text()));
}

bool TFrmVerbDetail::ValidateParamEdit(QLineEdit* edit) {
  // A hidden or disabled edit passes, since nothing was typed into it.
  if (Link == nullptr || edit == nullptr || !edit->isVisible() || !edit->isEnabled()) return true;
  const bool elseSide = edit == Edit8;
  const int expected = elseSide ? Link->GetElseParamCount() : Link->GetTargetParamCount();
  // CheckParamText returns an empty string when the text fits the expected parameter count of its
  // side, and the warning text otherwise.
  const std::string problem = CheckParamText(FromQString(edit->text()), expected, elseSide);
  if (problem.empty()) return true;
  TranslatedMessageDlg(problem, mtWarning, mbOK);
  // The focus goes back to the faulty edit, so the user corrects it before leaving.
  edit->setFocus();
  return false;
}

// Only the parameter being left is checked, as leaving it checks it: the edit a click on
// "Schließen" took the focus from (its check has just warned), or the one that keeps the focus
// (Enter, Alt+S). The other edits show stored values, which the installer did not type here.
void TFrmVerbDetail::CloseClicked() {
  // A mouse press on "Schließen" takes the focus first, so editingFinished warns before clicked
  // arrives. That one click is swallowed, and the flag is reset so that the next click closes.
  if (fLeftRefused) {
    fLeftRefused = false;
    return;
  }
  QWidget* focus = focusWidget();
  for (QLineEdit* e : {Edit13, Edit5, Edit8})
    if (focus == e && !ValidateParamEdit(e)) return;
  // The result is always Accepted; Execute returns 1 anyway.
  done(QDialog::Accepted);
}

// A close from the window manager runs the same check as the button.
void TFrmVerbDetail::reject() { CloseClicked(); }

void TFrmVerbDetail::keyPressEvent(QKeyEvent* event) {
  // Return and Enter are taken here rather than through a default button, so the focused parameter
  // edit is checked before closing.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    CloseClicked();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // closing is only possible with "Schließen"
    return;
  }
  QDialog::keyPressEvent(event);
}

// Opens the condition builder on this very link, with the control module found by the address of
// the link's target. ConvertAllowed offers turning the link into a plain one.
void TFrmVerbDetail::ChangeCondition() {
  if (Link == nullptr || !GProjekt || !ConditionsChangeable) return;
  TFrmVerknwahl builder(this);
  builder.Stm = FindStmByAddress(GProjekt->Steuermodule, Link->Target().StmNummer());
  builder.Link = Link;
  builder.ConvertAllowed = true;
  // If no module matches that address, only the error message is shown.
  if (builder.Stm == nullptr) {
    TranslatedMessageDlg(ModelTranslate("Das Steuermodul des Ziels dieser Verbindung gibt es nicht mehr."), mtError,
                         mbOK);
    return;
  }
  builder.Execute();
  // The builder may change the link's kind or conditions, so the combos and the page are loaded
  // anew.
  Fill(true);
  SetModified();
}

}  // namespace zyn
