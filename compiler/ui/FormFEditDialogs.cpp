/*
 * Modal dialogs that edit one variable, one parameter dialog or one node of a tool, plus a small
 * editor for a help text. Each editing dialog builds its fields in its constructor, Load fills
 * them from an edit record, and Edit reads them back into a fresh record. accept runs the matching
 * check against the tool and the edited item, shows the problem text if there is one, and closes
 * only when the check returns an empty text. Choice combos keep each choice's code as item data
 * and name combos keep the name as data, so values are read back from the data and not from the
 * shown text or the row.
 */
#include "compiler/ui/FormFEditDialogs.h"

#include "compiler/toollib/ParamDlg.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "compiler/ui/EditorCommon.h"
#include "logic/LogicDialogs.h"
#include "logic/core/LinkParameters.h"
#include "model/base/Cp1252.h"
#include "platform/QtText.h"
#include "shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace zyn {

namespace {

// Each choice's Name is shown, read as Latin-1, and its Code is stored as the item's data, which
// ChoiceCode reads back.
QComboBox* ChoiceCombo(const std::vector<TCodeName>& choices) {
  auto* combo = new QComboBox;
  for (const TCodeName& c : choices) combo->addItem(QString::fromLatin1(c.Name), c.Code);
  return combo;
}

// Reads the stored code and not the row, so the result does not depend on where the choice stands
// in the list.
int ChoiceCode(const QComboBox* combo) { return combo->currentData().toInt(); }

// A code that ChoiceIndex does not find gives a negative index, which is raised to 0, the first
// entry. The index found in choices matches the combo's row only because ChoiceCombo added the
// same choices in the same order.
void SelectCode(QComboBox* combo, const std::vector<TCodeName>& choices, int code) {
  combo->setCurrentIndex(std::max(0, ChoiceIndex(choices, code)));
}

// The tool's variables, the first entry "keine Variable" standing for none.
QComboBox* VariableCombo(const TZYNFunction& tool) {
  auto* combo = new QComboBox;
  // The "none" entry carries an empty string as data, so ChosenName returns an empty name for it.
  combo->addItem(EdText("keine Variable"), QString());
  for (int i = 0; i < tool.Variables.Count(); ++i) {
    const QString name = ToQString(tool.Variables.Get(i)->VarName);
    combo->addItem(name, name);
  }
  return combo;
}

// A name that has no entry, for example a variable since removed, shows as the first entry,
// "none", and is read back as an empty name.
void SelectName(QComboBox* combo, const std::string& name) {
  const int index = combo->findData(ToQString(name));
  combo->setCurrentIndex(index < 0 ? 0 : index);
}

std::string ChosenName(const QComboBox* combo) { return FromQString(combo->currentData().toString()); }

QLineEdit* LineEdit(int maxLength) {
  auto* edit = new QLineEdit;
  // A maxLength of 0 or less keeps the line edit's default limit.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// OK and cancel under the form, German.
void AddButtons(QDialog* dialog, QVBoxLayout* layout, QPushButton* extra = nullptr) {
  auto* box = new QDialogButtonBox;
  box->addButton(EdText("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("BtnOK"));
  box->addButton(EdText("Abbruch"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnCancel"));
  // An extra button in the action role emits neither accepted nor rejected, so clicking it leaves
  // the dialog open.
  if (extra) box->addButton(extra, QDialogButtonBox::ActionRole);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(box);
}

// Shows the reason and answers false when the check failed.
bool Passed(const std::string& problem) {
  // An empty problem text means the check passed.
  if (problem.empty()) return true;
  ShowEditorError(problem);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TEditVar::TEditVar(const TZYNFunction& tool, const TVariable* self, QWidget* parent)
    : QDialog(parent), fTool(tool), fSelf(self) {
  setObjectName(QStringLiteral("EditVar"));
  setWindowTitle(EdText("Variable bearbeiten"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EdName = LineEdit(255);
  CBType = ChoiceCombo(VarTypeChoices());
  EdRepeats = LineEdit(6);
  EdUnit = LineEdit(30);
  EdMultiplier = LineEdit(24);
  EdMin = LineEdit(24);
  EdMax = LineEdit(24);
  EdClasses = LineEdit(0);
  LblClasses = new QLabel(EdText("Zulässige Klassen"));
  form->addRow(EdText("Name der Variable"), EdName);
  form->addRow(EdText("Variablentyp"), CBType);
  form->addRow(EdText("Anzahl Wiederholungen"), EdRepeats);
  form->addRow(EdText("Parametereinheit"), EdUnit);
  form->addRow(EdText("Multiplikator Parameter"), EdMultiplier);
  form->addRow(EdText("Mindestwert"), EdMin);
  form->addRow(EdText("Maximalwert"), EdMax);
  form->addRow(LblClasses, EdClasses);
  layout->addLayout(form);
  GBChannels = new QGroupBox(EdText(" Zulässige Kanäle "));
  auto* grid = new QGridLayout(GBChannels);
  // The 16 channels 0..15 fill two rows of eight: row c / 8, column c % 8. For example, channel 11
  // goes to row 1, column 3.
  for (int c = 0; c < 16; ++c) {
    CBChannel[static_cast<size_t>(c)] = new QCheckBox(QString::number(c));
    grid->addWidget(CBChannel[static_cast<size_t>(c)], c / 8, c % 8);
  }
  layout->addWidget(GBChannels);
  AddButtons(this, layout);
  // Keeps the enabled fields in step with the chosen type while the dialog is open.
  connect(CBType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
}

void TEditVar::Load(const TVarEdit& edit) {
  EdName->setText(ToQString(edit.Name));
  // The types of the list first; a type the list lacks (vtLongInt, vtRueckmeldung read from a
  // file) is offered after them as the variable's own, so that OK keeps it: chosen as the first
  // entry, vtUnknown, it would cost the variable its type and its entries.
  const int listed = static_cast<int>(VarTypeChoices().size());
  while (CBType->count() > listed) CBType->removeItem(listed);
  if (ChoiceIndex(VarTypeChoices(), edit.Type) < 0)
    CBType->addItem(ToQString(OtherVarTypeName(edit.Type)), static_cast<int>(edit.Type));
  // The type is looked up by its data, which finds both a listed type and the entry added just
  // above.
  CBType->setCurrentIndex(std::max(0, CBType->findData(static_cast<int>(edit.Type))));
  EdRepeats->setText(ToQString(edit.Repeats));
  EdUnit->setText(ToQString(edit.Unit));
  EdMultiplier->setText(ToQString(edit.Multiplier));
  EdMin->setText(ToQString(edit.Min));
  EdMax->setText(ToQString(edit.Max));
  EdClasses->setText(ToQString(edit.Classes));
  for (int c = 0; c < 16; ++c) CBChannel[static_cast<size_t>(c)]->setChecked(edit.Channels[static_cast<size_t>(c)]);
  // Called directly because setCurrentIndex emits no signal when the row does not change, and the
  // fields would then keep the state of an earlier type.
  TypeChanged();
}

TVarEdit TEditVar::Edit() const {
  TVarEdit e;
  e.Name = FromQString(EdName->text());
  // The code is narrowed to int16_t, the width of TVarEdit::Type.
  e.Type = static_cast<int16_t>(ChoiceCode(CBType));
  e.Repeats = FromQString(EdRepeats->text());
  e.Unit = FromQString(EdUnit->text());
  e.Multiplier = FromQString(EdMultiplier->text());
  e.Min = FromQString(EdMin->text());
  e.Max = FromQString(EdMax->text());
  e.Classes = FromQString(EdClasses->text());
  for (int c = 0; c < 16; ++c) e.Channels[static_cast<size_t>(c)] = CBChannel[static_cast<size_t>(c)]->isChecked();
  return e;
}

// The fields the type uses are enabled, the others disabled: enabling none on a change would leave
// a field disabled by an earlier type dead for the type chosen now, until the dialog is opened again.
void TEditVar::TypeChanged() {
  const int16_t type = static_cast<int16_t>(ChoiceCode(CBType));
  const TVarFields f = VarFieldsFor(type);
  EdRepeats->setEnabled(f.Repeats);
  EdUnit->setEnabled(f.Unit);
  EdMultiplier->setEnabled(f.Factor);
  EdMin->setEnabled(f.Limits);
  EdMax->setEnabled(f.Limits);
  EdClasses->setEnabled(f.Classes);
  // The channel boxes are enabled only for vtClassList, and only when the type uses the class
  // field at all.
  GBChannels->setEnabled(f.Classes && type == vtClassList);
  // The same field holds either a default value or the allowed classes, depending on the type, so
  // only its label changes.
  LblClasses->setText(VarClassFieldIsValue(type) ? EdText("Standardwert") : EdText("Zulässige Klassen"));
}

void TEditVar::accept() {
  // The check gets the tool, the edited variable (fSelf) and the entered values. When it reports a
  // problem, the message is shown and the dialog stays open with the input kept.
  if (Passed(CheckVarEdit(fTool, fSelf, Edit()))) QDialog::accept();
}

// ---------------------------------------------------------------------------------------------

TEdDialog::TEdDialog(const TZYNFunction& tool, const TParamDlg* self, QWidget* parent)
    : QDialog(parent), fTool(tool), fSelf(self) {
  setObjectName(QStringLiteral("EdDialog"));
  setWindowTitle(EdText("Parameterdialog bearbeiten"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EdName = LineEdit(50);
  CBType = ChoiceCombo(DlgTypeChoices());
  EdTitle = LineEdit(50);
  EdInfo = LineEdit(255);
  EdMask = LineEdit(50);
  EdUnit = LineEdit(50);
  EdMultiplier = new QSpinBox;
  // The multiplier is limited to the int16 range.
  EdMultiplier->setRange(-32768, 32767);
  CBVar = VariableCombo(tool);
  CBDefault = VariableCombo(tool);
  form->addRow(EdText("Dialogname"), EdName);
  form->addRow(EdText("Dialogtyp"), CBType);
  form->addRow(EdText("Dialogtitel"), EdTitle);
  form->addRow(EdText("Infotext"), EdInfo);
  form->addRow(EdText("Eingabemaske"), EdMask);
  form->addRow(EdText("Parametereinheit"), EdUnit);
  form->addRow(EdText("Multiplikator"), EdMultiplier);
  form->addRow(EdText("Variable für Parameter"), CBVar);
  form->addRow(EdText("Variable mit Defaultwert"), CBDefault);
  layout->addLayout(form);
  auto* show = new QPushButton(EdText("&Zeigen"));
  show->setObjectName(QStringLiteral("BtnShow"));
  connect(show, &QPushButton::clicked, this, [this] { Preview(); });
  AddButtons(this, layout, show);
}

void TEdDialog::Load(const TDlgEdit& edit) {
  EdName->setText(ToQString(edit.Name));
  SelectCode(CBType, DlgTypeChoices(), static_cast<uint16_t>(edit.Type));
  EdTitle->setText(ToQString(edit.Title));
  EdInfo->setText(ToQString(edit.Text));
  EdMask->setText(ToQString(edit.Mask));
  EdUnit->setText(ToQString(edit.Unit));
  // atoi reads leading digits only ("12abc" gives 12, text without digits gives 0). setValue then
  // clamps the result to the spin box range, so "40000" shows 32767.
  EdMultiplier->setValue(std::atoi(edit.Multiplier.c_str()));
  SelectName(CBVar, edit.Var);
  SelectName(CBDefault, edit.Default);
}

TDlgEdit TEdDialog::Edit() const {
  TDlgEdit e;
  e.Name = FromQString(EdName->text());
  e.Type = static_cast<int16_t>(ChoiceCode(CBType));
  e.Title = FromQString(EdTitle->text());
  e.Text = FromQString(EdInfo->text());
  e.Mask = FromQString(EdMask->text());
  e.Unit = FromQString(EdUnit->text());
  // The multiplier goes back as decimal text, the form the edit record holds it in.
  e.Multiplier = std::to_string(EdMultiplier->value());
  e.Var = ChosenName(CBVar);
  e.Default = ChosenName(CBDefault);
  return e;
}

void TEdDialog::accept() {
  if (Passed(CheckDlgEdit(fTool, fSelf, Edit()))) QDialog::accept();
}

// Shows the entered values in a parameter form without checking or storing them. Only the texts,
// the title and, when a variable is chosen, one spin box are filled.
void TEdDialog::Preview() {
  const TDlgEdit e = Edit();
  TParameterForm form;
  form.Page = 0;
  form.Label1 = e.Text;
  form.Label2 = e.Mask;
  form.Label3 = e.Unit;
  // Only Spin[1] is set up, from the chosen variable's limits rounded with lround, which rounds
  // halves away from zero (2.5 gives 3, -2.5 gives -3). An empty name or an unknown variable
  // leaves the form's spin boxes as they are.
  if (const TVariable* v = e.Var.empty() ? nullptr : fTool.Variables.Find(e.Var)) {
    TParamSpin& spin = form.Spin[1];
    spin.Min = static_cast<int>(std::lround(static_cast<double>(v->GetMinValue())));
    spin.Max = static_cast<int>(std::lround(static_cast<double>(v->GetMaxValue())));
    spin.Value = v->Value;
  }
  // The preview dialog is modal and lives on the stack until exec returns.
  TFrmParameter dialog(this);
  dialog.setWindowTitle(ToQString(e.Title));
  dialog.Load(form);
  dialog.exec();
}

// ---------------------------------------------------------------------------------------------

TFrmEditNode::TFrmEditNode(const TZYNFunction& tool, const TFuncNode* self, QWidget* parent)
    : QDialog(parent), fTool(tool), fSelf(self) {
  setObjectName(QStringLiteral("FrmEditNode"));
  setWindowTitle(EdText("Funktionsnode bearbeiten"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  CBType = ChoiceCombo(NodeTypeChoices());
  CBEdit = ChoiceCombo(NodeEditChoices());
  EdNodeText = LineEdit(255);
  CBVar = VariableCombo(tool);
  CBAccept = VariableCombo(tool);
  // Built like the variable combos: an empty-data "none" entry first, then each dialog's name as
  // both text and data.
  CBDialog = new QComboBox;
  CBDialog->addItem(EdText("kein Dialog"), QString());
  for (int i = 0; i < tool.Dialogs.Count(); ++i) {
    const QString name = ToQString(tool.Dialogs.Get(i)->DlgName);
    CBDialog->addItem(name, name);
  }
  CBFlags = ChoiceCombo(NodeFlagChoices());
  CBParamType = ChoiceCombo(NodeParamChoices());
  CBDefault = VariableCombo(tool);
  form->addRow(EdText("Nodetyp"), CBType);
  form->addRow(EdText("Bearbeitungsart"), CBEdit);
  form->addRow(EdText("Nodetext"), EdNodeText);
  form->addRow(EdText("Variable für Objekte"), CBVar);
  form->addRow(EdText("Akzeptierte Klassen"), CBAccept);
  form->addRow(EdText("Parameterdialog"), CBDialog);
  form->addRow(EdText("Node- Flags"), CBFlags);
  form->addRow(EdText("Parametertyp"), CBParamType);
  form->addRow(EdText("Variable Defaultwert"), CBDefault);
  layout->addLayout(form);
  AddButtons(this, layout);
}

void TFrmEditNode::Load(const TNodeEdit& edit) {
  SelectCode(CBType, NodeTypeChoices(), edit.Type);
  SelectCode(CBEdit, NodeEditChoices(), edit.Edit);
  EdNodeText->setText(ToQString(edit.Text));
  SelectName(CBVar, edit.Var);
  SelectName(CBAccept, edit.Accept);
  SelectName(CBDialog, edit.Dialog);
  SelectCode(CBFlags, NodeFlagChoices(), edit.Flags);
  SelectCode(CBParamType, NodeParamChoices(), edit.ParamType);
  SelectName(CBDefault, edit.Default);
}

TNodeEdit TFrmEditNode::Edit() const {
  TNodeEdit e;
  e.Type = static_cast<int16_t>(ChoiceCode(CBType));
  e.Edit = static_cast<int16_t>(ChoiceCode(CBEdit));
  e.Text = FromQString(EdNodeText->text());
  e.Var = ChosenName(CBVar);
  e.Accept = ChosenName(CBAccept);
  e.Dialog = ChosenName(CBDialog);
  // Flags keeps the full int code, unlike the narrowed fields around it.
  e.Flags = ChoiceCode(CBFlags);
  e.ParamType = static_cast<int16_t>(ChoiceCode(CBParamType));
  e.Default = ChosenName(CBDefault);
  return e;
}

void TFrmEditNode::accept() {
  if (Passed(CheckNodeEdit(fTool, fSelf, Edit()))) QDialog::accept();
}

// ---------------------------------------------------------------------------------------------

TTextEditor::TTextEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TextEditor"));
  setWindowTitle(EdText("Beschreibung bearbeiten"));
  auto* layout = new QVBoxLayout(this);
  Memo = new QPlainTextEdit;
  layout->addWidget(Memo);
  AddButtons(this, layout);
  resize(420, 260);
}

void TTextEditor::SetText(const std::string& ansi) { Memo->setPlainText(ToQString(ansi)); }

std::string TTextEditor::Text() const {
  std::string text = FromQString(Memo->toPlainText());
  // Line breaks become spaces, so the help text stays on one line, and its length is counted after
  // that.
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

void TTextEditor::accept() {
  // The limit is measured on the std::string from FromQString, in its bytes. When it is over 255,
  // the message is shown and the editor stays open.
  if (Text().size() > 255) {
    ShowEditorError(Ansi("Der Hilfetext darf höchstens 255 Zeichen lang sein."));
    return;
  }
  QDialog::accept();
}

}  // namespace zyn
