/*
 * Connects the logic editor's objects to the command lists in GBasisDaten and to the parameter,
 * function-choice and input dialogs. Command lists are found by name. Each parameter helper
 * prepares a TParameterForm, loads it into a TFrmParameter, runs the dialog and stores the
 * dialog's values back into the link or the command bytes. Wherever a result is checked, only a
 * RunLogicDialog result of 1 counts as accepted.
 */
#include "logic/GlobalFuncs.h"

#include "logic/LogicDialogs.h"
#include "logic/core/LinkBuilder.h"
#include "model/BasisDaten.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/Uhr.h"
#include "model/ModelText.h"
#include "model/Verbindung.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace zyn {

namespace {

// Finds the command named by the link's then or else target in `list`. BeginLinkParameter decides
// whether anything is asked; a false result returns with the link unchanged.
void AskNewParameter(TEAFunctionList* list, TVerbindung& link, TLinkSide side, int maxKind) {
  const std::string name = side == lsThen ? link.Target().FunctionName() : link.ElseTarget().FunctionName();
  const TEABaseFunction* command = list ? list->GetFunctionByName(name) : nullptr;
  TParameterForm form;
  if (!BeginLinkParameter(link, side, command, maxKind, form)) return;
  TFrmParameter dialog;
  dialog.Load(form);
  RunLogicDialog(dialog);  // the form closes with OK only: its values are stored
  StoreNewParameter(link, side, command->Dialog, command->ParaText, dialog.Store());
}

// Returns false when PrepareChangeParameter gives nothing to edit; otherwise the dialog's values
// replace that side's parameters and true is returned.
bool AskChange(TVerbindung& link, TLinkSide side) {
  TParameterForm form;
  if (!PrepareChangeParameter(link, side, form)) return false;
  TFrmParameter dialog;
  dialog.Load(form);
  RunLogicDialog(dialog);  // closes with OK only
  StoreChangedParameter(link, side, dialog.Store());
  return true;
}

}  // namespace

// Returns null when there is no basis data or no list has that name.
TEAFunctionList* FindCommandList(const std::string& name) {
  if (!GBasisDaten) return nullptr;
  const int index = GBasisDaten->BefehlsListen.IndexOfList(name);
  return index < 0 ? nullptr : GBasisDaten->BefehlsListen.GetList(index);
}

void FillCommandCombo(QComboBox* box, TZYNBaseObject* object, bool inputSide) {
  if (box == nullptr || object == nullptr) return;
  box->clear();
  std::string name;
  // The input side takes the input list name. The output side takes the project's output list name
  // when a project is open, and the plain command list name when it is not.
  if (inputSide)
    name = InputCommandListName(*object);
  else if (GProjekt)
    name = OutputCommandListName(*object, *GProjekt);
  else
    name = CommandListName(*object, false);
  if (TEAFunctionList* list = FindCommandList(name)) {
    const auto* clock = dynamic_cast<const TUhr*>(object);
    // An init clock offers at most its list's first command: a list of 5 gives one entry, and an
    // empty list gives none.
    const int count = clock != nullptr && clock->IsInitClock() ? std::min(1, list->Count()) : list->Count();
    for (int i = 0; i < count; ++i) {
      TEABaseFunction* f = list->GetFunction(i);
      // Each item carries its command's pointer as its user data.
      box->addItem(ToQString(f->DisplayName), QVariant::fromValue(static_cast<void*>(f)));
    }
  }
  // The first entry is selected, or none when the box stayed empty.
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void EditLinkParameters(const TKanal& target, TVerbindung& link, TLinkSide side) {
  AskNewParameter(FindCommandList(target.BefehlsListe), link, side, 13);
}

void EditLinkParametersByList(const std::string& listName, TVerbindung& link, TLinkSide side) {
  AskNewParameter(FindCommandList(listName), link, side, 11);
}

bool ChangeLinkParameters(TVerbindung& link) { return AskChange(link, lsThen); }
bool ChangeLinkElseParameters(TVerbindung& link) { return AskChange(link, lsElse); }

TEABaseFunction* ChooseOutputFunction(const TKanal& object, const std::string& current, std::string& suffix,
                                      bool offerCancel) {
  const std::string listName =
      dynamic_cast<const TMerker*>(&object) ? std::string("Ausgangsfunktionen Merker") : object.BefehlsListe;
  TEAFunctionList* list = GBasisDaten ? GBasisDaten->BefehlsListen.FindList(listName) : nullptr;
  if (!list) return nullptr;
  TFrmGetFunction dialog;
  // Cancel is shown when asked for, or when there is a current function to keep.
  dialog.BtnCancel->setVisible(offerCancel || !current.empty());
  dialog.List = list;
  // A current name preselects the command that has that display name.
  if (!current.empty()) dialog.Chosen = list->FindByDisplayName(current);
  dialog.Fill();
  if (RunLogicDialog(dialog) != 1 || !dialog.Chosen) return nullptr;
  TEABaseFunction* chosen = dialog.Chosen;
  // The suffix is ":" followed by the old name, or by the display name when the trimmed old name
  // is empty. For example, old name " " and display name "Ein" give ":Ein".
  suffix = ":" + (Trim(chosen->OldName).empty() ? chosen->DisplayName : chosen->OldName);
  return chosen;
}

bool EditCommandParameter(const TEABaseFunction& command, uint8_t bytes[2]) {
  TParameterForm form;
  if (!PrepareCommandParameter(command, form)) return false;
  // A negative page returns true without a dialog and leaves the bytes untouched.
  if (form.Page < 0) return true;
  TFrmParameter dialog;
  dialog.Load(form);
  RunLogicDialog(dialog);  // closes with OK only
  // The dialog's values are packed into the two bytes according to the command's dialog number.
  StoreCommandParameter(command.Dialog, dialog.Store(), bytes);
  return true;
}

std::string InputRange() {
  TParameterForm form;
  form.Page = 7;
  TFrmParameter dialog;
  dialog.Load(form);
  // Runs the parameter dialog on page 7 alone. It returns RangeText of the dialog's values, or an
  // empty string when the dialog is not accepted.
  if (RunLogicDialog(dialog) != 1) return {};
  return RangeText(dialog.Store());
}

bool InputText(const std::string& caption, const std::string& prompt, std::string& text) {
  TFrmInput dialog;
  dialog.setWindowTitle(ToQString(caption));
  dialog.Label1->setText(ToQString(prompt));
  // `text` is changed only when the dialog is accepted, and the result tells whether it was.
  if (RunLogicDialog(dialog) != 1) return false;
  text = FromQString(dialog.Edit1->text());
  return true;
}

}  // namespace zyn
