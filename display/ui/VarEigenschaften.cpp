/*
 * Builds the properties dialog of a state variable on top of TObjectDialog: a link page, and a
 * functions page with a choice of state pair above the command and key lists. Commands are listed
 * only when the variable is linked to an output channel. A drop on a free key reaches
 * AssignCommand, which asks for a label and, for an output link, lets the user set the command's
 * parameters, builds the output telegram into the new key and adds the key. DeleteFunction removes
 * a key by its function text, and OK applies a changed state pair; Cancel is handled by the base
 * class.
 */
#include "display/ui/VarEigenschaften.h"

#include "display/DispObjekt.h"
#include "display/DispOperations.h"
#include "display/ui/DesignerDialogs.h"
#include "logic/GlobalFuncs.h"
#include "model/BasisDaten.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "model/Verbindung.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "widgets/common/WidgetText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zyn {

namespace {

// The THEN parameter of the link as the key telegram takes it.
TTelegrammParameter ParameterOf(const TVerbindung& link) {
  // Fields are copied from the target's extra bytes by fixed position: byte 0 becomes the mask,
  // bytes 1 and 2 become flags when they are non-zero, and the block is filled from byte 4 on.
  TTelegrammParameter p;
  p.Kind = link.TargetParamMode();
  const TVerbindung::TExtra extra = link.TargetExtra();
  p.PriorityMask = extra[0];
  p.ReservedBit = extra[1] != 0;
  p.FlagBit = extra[2] != 0;
  p.Value = link.TargetParam();
  for (size_t i = 0; i < p.Block.size(); ++i) p.Block[i] = extra[4 + i];
  return p;
}

}  // namespace

TVarOptionen::TVarOptionen(TDisplayObjekt& display, TBildschirm& screen, TZustandVar& variable, QWidget* parent)
    : TObjectDialog(display, screen, variable, parent), fVariable(variable) {
  setWindowTitle(TranslatedText("Variableneigenschaften"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  Tabs->addTab(MakeLinkPage(), TranslatedText("&Zuordnungseigenschaften"));
  auto* functions = new QWidget;
  auto* fl = new QVBoxLayout(functions);
  auto* form = new QFormLayout;
  CBPairs = new QComboBox;
  form->addRow(TranslatedText("Zugeordnete Zustandsbeschreibung:"), CBPairs);
  fl->addLayout(form);
  fl->addWidget(MakeFunctionLists("Verfügbare E-/A-Funktionen",
                                  "Verfügbare Funktionsbuttons:", "Definierte Funktionen:", "Funktion &löschen"));
  Tabs->addTab(functions, TranslatedText("&Funktionen"));
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  box->button(QDialogButtonBox::Ok)->setText(TranslatedText("OK"));
  box->button(QDialogButtonBox::Cancel)->setText(TranslatedText("Abbrechen"));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  connect(BDeleteFunction, &QPushButton::clicked, this, &TVarOptionen::DeleteFunction);

  // The combo's rows follow ZustandsListe, so a row number is a state-pair index, the same kind of
  // value as ZustandIndex.
  for (size_t i = 0; i < display.ZustandsListe.Count(); ++i)
    CBPairs->addItem(ToQString(display.ZustandsListe[i].EinText) + QStringLiteral(" / ") +
                     ToQString(display.ZustandsListe[i].AusText));
  CBPairs->setCurrentIndex(variable.ZustandIndex);
  // Only an output link fills the command list; with an input link or no link the list stays
  // empty, so no key can be assigned.
  if (variable.Link && variable.Link->KanalTyp == TKanalTyp::otAusgang) FillCommands(false);
  FillKeys();
}

TVarOptionen::~TVarOptionen() = default;

void TVarOptionen::FillKeys() {
  // Every key the object holds counts as a defined function here.
  FillKeyLists([](const TFunktButton&) { return true; });
}

void TVarOptionen::AssignCommand(int commandRow, int keyRow) {
  QListWidgetItem* command = LCommands->item(commandRow);
  QListWidgetItem* free = LFree->item(keyRow);
  // The rows may be gone by the time the queued drop runs; a missing item or a missing link
  // assigns nothing.
  if (!command || !free || !fVariable.Link) return;
  const TVarVerbindung& link = *fVariable.Link;
  const bool output = link.KanalTyp == TKanalTyp::otAusgang;
  // The key name comes back from the free key's text, so the text of F2 gives "F2".
  auto key = std::make_unique<TFunktButton>(KeyNameOf(free->text()));
  // The label is asked for before the command is looked up; if that lookup fails below, the key is
  // discarded and nothing is added.
  key->Label1->Text = AskLabel(free->text());
  std::string parameterText;
  const std::string commandName = FromQString(command->text());
  if (output) {
    TKanal* channel = LinkedChannel();
    if (!channel || !GBasisDaten) return;
    // temp is a scratch link that only carries the chosen function and the parameters the user
    // enters.
    TVerbindung temp;
    TEAFunctionList* list = FindCommandList(channel->BefehlsListe);
    const TEABaseFunction* f = list ? list->FindByDisplayName(commandName) : nullptr;
    if (!f) return;
    temp.Target().SetFunctionName(f->InternalName);
    // Lets the user edit the THEN-side parameters on temp; ParameterOf then reads them back for
    // the telegram.
    EditLinkParameters(*channel, temp, lsThen);
    const TTelegrammParameter parameter = ParameterOf(temp);
    // A parameter is passed only when temp has a target parameter; otherwise the telegram is built
    // from the command alone.
    BuildOutputTelegram(link, f->Command, temp.HasTargetParam() ? &parameter : nullptr, key->Funktion);
    // The key keeps the whole telegram, and a longer telegram only triggers a warning that the
    // project file stores fewer bytes.
    if (key->Funktion.TelegrammLaenge > TDispFunctions::StoredTelegrammBytes)
      MessageDlg(this,
                 TranslatedText("Die Taste sendet %1 Telegrammbytes, die Projektdatei speichert davon nur die ersten %2: "
                                "nach dem Speichern und erneuten Öffnen des Projekts fehlen die letzten Bytes.")
                     .arg(key->Funktion.TelegrammLaenge)
                     .arg(TDispFunctions::StoredTelegrammBytes),
                 TranslatedText("Hinweis"), MB_OK | MB_ICONWARNING);
    parameterText = LinkParameterText(temp, lsThen, false);
    key->Funktion.Funktion = fkAusgang;
    key->Funktion.BefehlsArt = BefehlsArtOf(f->Command);
  }
  // For example, a free key shown as "Taste F2" with the command "Ein" and no parameter text gives
  // "Taste F2 : Ein " with a trailing space; for an input link parameterText stays empty.
  key->Funktion.Text = FromQString(free->text()) + " : " + commandName + " " + parameterText;
  AddKey(std::move(key));
  // Refilling moves the key from the free list to the defined list.
  FillKeys();
}

void TVarOptionen::DeleteFunction() {
  QListWidgetItem* item = LDefined->currentItem();
  if (!item) return;
  const std::string text = FromQString(item->text());
  // Keys are matched by their function text, and only the first match is deleted.
  for (size_t i = 0; i < fVariable.Buttons.Count(); ++i)
    if (fVariable.Buttons[i].Funktion.Text == text) {
      DeleteKey(&fVariable.Buttons[i]);
      break;
    }
  FillKeys();
}

void TVarOptionen::accept() {
  // The pair is applied only when the choice changed, and the display is marked modified only when
  // ApplyZustandPair reports success.
  if (CBPairs->currentIndex() != fVariable.ZustandIndex &&
      ApplyZustandPair(fDisplay, fScreen, fVariable, CBPairs->currentIndex()))
    fDisplay.Modified = true;
  QDialog::accept();
}

}  // namespace zyn
