/*
 * Edits the control module's display texts in a list page. Each text has an upper and a lower line
 * of at most sixteen characters, each with an alignment chosen in a combo box. ShowDetails fills
 * the edits and combos from the selected text. The user's changes pass through LineEdited and
 * AlignmentChanged into the text, then to Preview, which draws the line on SD as
 * DisplayLinePreview pads it, and then to Changed.
 */
#include "frames/FrTexte.h"

#include "frames/PageText.h"
#include "model/Anzeigetext.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "widgets/common/Mkedit.h"
#include "widgets/common/STMDisplay.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zyn {

namespace {
const TObjectPageTexts kTexteTexts{"TXT",
                              "Text %3.3d",
                              128,
                              "Texte (%3.3d/%3.3d)",
                              "Die Anzeigetexte wurden geändert.",
                              "Soll der Anzeigetext \"%s\" wirklich gelöscht werden",
                              true,
                              true,
                              3,
                              "Neues Objekt anlegen",
                              "Mit dem Anzeigetext gehen:",
                              // the load lists "TXT.05-name"; adding, renaming and re-addressing write
                              // "TXT.005-name"
                              2};

// Maps the stored alignment, which is also the combo index (0 linksbündig, 1 rechtsbündig, 2
// zentriert), to the edit's alignment; any other value, such as -1 or 3, gives left.
TTextAlignment EditAlignment(int center) {
  return center == 1   ? TTextAlignment::taRightJustify
         : center == 2 ? TTextAlignment::taCenter
                       : TTextAlignment::taLeftJustify;
}
}  // namespace

// Pads the line as the sixteen-character display shows it, and cuts longer text at sixteen. For
// "Hallo" (5 characters) free is 11: alignment 1 gives 11 spaces then the text, 2 gives 5 spaces
// (11/2) then the text, 10 characters in all, and any other value the text unchanged.
std::string DisplayLinePreview(const std::string& text, int alignment) {
  const int free = std::max(0, 16 - static_cast<int>(text.size()));
  std::string line = text;
  if (alignment == 1) line = std::string(static_cast<size_t>(free), ' ') + text;
  if (alignment == 2) line = std::string(static_cast<size_t>(free / 2), ' ') + text;
  return line.substr(0, 16);
}

TFrTexte::TFrTexte(QWidget* parent)
    : TListPage(
          "FrTexte", kTexteTexts, &TSteuermodul::Texte, [] { return GTextObserver.get(); }, parent) {
  GList->setObjectName(QStringLiteral("GJListe"));
  Details->setObjectName(QStringLiteral("TDG"));
  Details->setTitle(PageText(" Text Daten "));
  EName->setObjectName(QStringLiteral("BName"));
  MRemarks->setObjectName(QStringLiteral("Memo1"));
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setBold(true);
  // Builds one display line: a bold fixed-width edit limited to sixteen characters, matching the
  // preview, and its alignment combo; the lambdas capture n, so both lines share one pair of
  // handlers.
  auto line = [&](int n, TMKEdit*& edit, QComboBox*& combo) {
    edit = new TMKEdit;
    edit->setObjectName(QStringLiteral("EZ%1").arg(n));
    edit->setMaxLength(16);
    edit->setFont(fixed);
    combo = new QComboBox;
    combo->setObjectName(QStringLiteral("CBZ%1").arg(n));
    for (const char* a : {"linksbündig", "rechtsbündig", "zentriert"}) combo->addItem(PageText(a));
    AddDetailRow(PageText(n == 1 ? "Obere Zeile:" : "Untere Zeile:"), edit);
    AddDetailRow(PageText("Ausrichtung:"), combo);
    connect(edit, &QLineEdit::textEdited, this, [this, n] { LineEdited(n); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] { AlignmentChanged(n); });
  };
  line(1, EZ1, CBZ1);
  line(2, EZ2, CBZ2);
  SD = new TSTMDisplay;
  SD->setObjectName(QStringLiteral("SD"));
  SD->SetSkalierung(1.5);
  // the preview keeps the size its scale gives it (48 pixels high, as wide as sixteen characters)
  SD->setFixedSize(SD->size());
  AddDetailRow(PageText("Vorschau:"), SD);
  // The details scroll where the page is lower or narrower than the preview and the notes need.
  ScrollDetails();
}

void TFrTexte::Preview(int line) {
  const TAnzeigetext* text = SelectedItem();
  TMKEdit* edit = line == 1 ? EZ1 : EZ2;
  QComboBox* combo = line == 1 ? CBZ1 : CBZ2;
  // With no text selected the line is drawn empty; the preview reads the edit and the combo rather
  // than the stored text.
  const std::string shown = text ? DisplayLinePreview(FromQString(edit->text()), combo->currentIndex()) : "";
  if (line == 1)
    SD->SetZeile1(ToQString(shown));
  else
    SD->SetZeile2(ToQString(shown));
}

void TFrTexte::ShowDetails(TZYNBaseObject* object) {
  auto* text = Item(object);
  EZ1->setText(ToQString(Trim(text->Zeile1.Text)));
  EZ2->setText(ToQString(Trim(text->Zeile2.Text)));
  // clamp keeps the index within the three entries, so a stored -1 selects linksbündig.
  CBZ1->setCurrentIndex(std::clamp(text->Zeile1.Center, 0, 2));
  CBZ2->setCurrentIndex(std::clamp(text->Zeile2.Center, 0, 2));
  EZ1->SetAlignment(EditAlignment(text->Zeile1.Center));
  EZ2->SetAlignment(EditAlignment(text->Zeile2.Center));
  Preview(1);
  Preview(2);
}

void TFrTexte::ClearDetails() {
  // Does nothing while EZ1 is still null; index -1 leaves both combos with no entry selected.
  if (!EZ1) return;
  EZ1->clear();
  EZ2->clear();
  CBZ1->setCurrentIndex(-1);
  CBZ2->setCurrentIndex(-1);
  SD->SetZeile1(QString());
  SD->SetZeile2(QString());
}

void TFrTexte::LineEdited(int line) {
  TAnzeigetext* text = SelectedItem();
  if (Updating() || !text) return;
  (line == 1 ? text->Zeile1 : text->Zeile2).Text = FromQString((line == 1 ? EZ1 : EZ2)->text());
  // The text is stored as typed, untrimmed; ShowDetails trims it only for display.
  Preview(line);
  Changed();
}

void TFrTexte::AlignmentChanged(int line) {
  TAnzeigetext* text = SelectedItem();
  if (Updating() || !text) return;
  // The combo index is stored as Center unchanged, and the edit then takes the same alignment, so
  // the typed line looks as it will on the display.
  QComboBox* combo = line == 1 ? CBZ1 : CBZ2;
  (line == 1 ? text->Zeile1 : text->Zeile2).Center = combo->currentIndex();
  (line == 1 ? EZ1 : EZ2)->SetAlignment(EditAlignment(combo->currentIndex()));
  Preview(line);
  Changed();
}

}  // namespace zyn
