/*
 * An editor for the module class catalogue: a tree lists the classes, the pages show the selected
 * class's data and its input, output and feedback channel descriptions, and a small dialog edits
 * one channel description. The form owns the catalogue, the base classes and the command lists;
 * the base classes and command lists are read from the data folder once, in the constructor. Edits
 * go straight into the selected class once they pass their check and then call Changed. A
 * successful save clears fModified, and closing consults it before unsaved changes are lost.
 * fLoading is set while fields are filled from a class, so the change handlers ignore the signals
 * that the filling raises.
 */
#include "compiler/ui/FormModulKlassen.h"

#include "model/BasisModul.h"
#include "model/EABeschreibung.h"
#include "model/EAFunktionen.h"
#include "model/ModulClass.h"
#include "model/ModulClassList.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/FileNames.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Streams.h"
#include "model/base/TextUtils.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zyn {

namespace {

const char* const kCatalogueFilter = "ZORV Basisklassen (*.zbc);;Alle Dateien (*)";
const char* const kClassFilter = "Modulklasse (*.mcl);;Alle Dateien (*)";
// The order matches the channel pages, which follow the data page, so tab page p shows kKinds[p -
// 1].
constexpr TChannelKind kKinds[] = {TChannelKind::Eingang, TChannelKind::Ausgang, TChannelKind::Rueckmeldung};

// The kind's value is used as the index into EdShift and LV, so the enumerators must keep the
// values 0..2 in this order.
int KindIndex(TChannelKind kind) { return static_cast<int>(kind); }

QSpinBox* SpinBox(const char* name, int min, int max) {
  auto* s = new QSpinBox;
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(min, max);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TFrmEABeschreibung::TFrmEABeschreibung(const TEABeschreibung& description, const QStringList& listNames,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEABeschreibung"));
  setWindowTitle(EdText("ZORV ZYN Systemsoftware V2.0 - EA- Beschreibung"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The channel number is limited to 0..kMaxChannelCount.
  EdKanal = SpinBox("EdKanal", 0, kMaxChannelCount);
  EdKanal->setValue(description.KanalNummer);
  EdDefault = new QLineEdit(ToQString(description.DefaultText));
  EdDefault->setObjectName(QStringLiteral("EdText"));
  EdDefault->setMaxLength(255);
  CBListe = new QComboBox;
  CBListe->setObjectName(QStringLiteral("CBListe"));
  CBListe->addItems(listNames);
  const QString current = ToQString(description.Funktionen);
  // A list name that is not among the loaded lists is added, so that OK keeps it. An empty name is
  // not added; findText then gives -1 (unless a list is named empty), which leaves no selection.
  if (CBListe->findText(current) < 0 && !current.isEmpty()) CBListe->addItem(current);
  // Selects the description's current list, or nothing when it has none.
  CBListe->setCurrentIndex(CBListe->findText(current));
  form->addRow(EdText("Kanalnummer:"), EdKanal);
  form->addRow(EdText("Defaultbezeichnung:"), EdDefault);
  form->addRow(EdText("Funktionsliste:"), CBListe);
  layout->addLayout(form);
  auto* box = new QDialogButtonBox;
  box->addButton(EdText("&OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("BtnOK"));
  box->addButton(EdText("&Abbruch"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnCancel"));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
}

void TFrmEABeschreibung::accept() {
  // The check gets the combo's shown text, which is empty when nothing is selected. On a problem
  // the dialog stays open.
  const std::string problem =
      CheckDescription(EdKanal->value(), FromQString(EdDefault->text()), FromQString(CBListe->currentText()));
  if (!problem.empty()) {
    ShowEditorError(problem);
    return;
  }
  QDialog::accept();
}

// Writes the three fields into the description. It is called only after the dialog was accepted,
// so only checked values arrive.
void TFrmEABeschreibung::Store(TEABeschreibung& description) const {
  description.KanalNummer = EdKanal->value();
  description.DefaultText = FromQString(EdDefault->text());
  description.Funktionen = FromQString(CBListe->currentText());
}

// ---------------------------------------------------------------------------------------------

TFrmModulKlassen::TFrmModulKlassen(const std::string& dataFolder, QWidget* parent)
    : QDialog(parent),
      fDataFolder(dataFolder),
      fCatalogue(std::make_unique<TModulClassList>()),
      fBasis(std::make_unique<TBasisModulListe>()),
      fCommands(std::make_unique<TEAFunktionsContainer>()) {
  setObjectName(QStringLiteral("FrmModulKlassen"));
  setWindowTitle(EdText("ZORV ZYN Systemsoftware V2.0 - Modulklassen bearbeiten"));
  ChooseFile = DefaultFileChooser(this);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  BtnOpen = EditorToolButton(this, "BtnOpen", QStyle::SP_DialogOpenButton, "Katalog öffnen");
  BtnSave = EditorToolButton(this, "BtnSave", QStyle::SP_DialogSaveButton, "Katalog speichern");
  BtnNew = EditorToolButton(this, "BtnNew", QStyle::SP_FileIcon, "Neue Klasse");
  BtnDelete = EditorToolButton(this, "BtnDelete", QStyle::SP_TrashIcon, "Klasse löschen");
  BtnSaveClass = EditorToolButton(this, "BtnSaveClass", QStyle::SP_DriveFDIcon, "Klasse speichern");
  BtnLoadClass = EditorToolButton(this, "BtnLoadClass", QStyle::SP_DirOpenIcon, "Klasse laden");
  for (QToolButton* b : {BtnOpen, BtnSave, BtnNew, BtnDelete, BtnSaveClass, BtnLoadClass}) bar->addWidget(b);
  bar->addStretch();
  layout->addLayout(bar);
  connect(BtnOpen, &QToolButton::clicked, this, [this] { OpenCatalogueCommand(); });
  connect(BtnSave, &QToolButton::clicked, this, [this] { SaveCatalogueCommand(); });
  connect(BtnNew, &QToolButton::clicked, this, [this] { NewClass(); });
  connect(BtnDelete, &QToolButton::clicked, this, [this] { DeleteClass(); });
  connect(BtnSaveClass, &QToolButton::clicked, this, [this] { SaveClassCommand(); });
  connect(BtnLoadClass, &QToolButton::clicked, this, [this] { LoadClassCommand(); });

  auto* split = new QSplitter;
  auto* tree = new TMoveTree;
  // Moving an item in the tree hands the old and new row to MoveClass, which reorders the
  // catalogue itself.
  tree->OnMove = [this](int from, int to) { MoveClass(from, to); };
  TV = tree;
  TV->setObjectName(QStringLiteral("TV"));
  TV->setHeaderLabel(EdText("Modulklassen"));
  split->addWidget(TV);
  PC = new QTabWidget;
  PC->setObjectName(QStringLiteral("PC"));
  split->addWidget(PC);
  split->setStretchFactor(1, 3);
  layout->addWidget(split);
  BuildDataPage();
  BuildChannelPage(TChannelKind::Eingang, "Eingänge");
  BuildChannelPage(TChannelKind::Ausgang, "Ausgänge");
  BuildChannelPage(TChannelKind::Rueckmeldung, "Rückmeldungen");
  // Each change of class returns to the data page and reloads it, so the channel pages are
  // refilled only when they are visited.
  connect(TV, &QTreeWidget::currentItemChanged, this, [this] {
    PC->setCurrentIndex(0);
    LoadClassData();
  });
  // Deleting is offered only on the data page. Each visit to channel page p refills that page for
  // kKinds[p - 1].
  connect(PC, &QTabWidget::currentChanged, this, [this](int page) {
    BtnDelete->setEnabled(page == 0);
    if (page > 0) FillDescriptions(kKinds[page - 1]);
  });
  SetEditorBounds(this, 640, 440);

  // The base classes and the command lists of the data folder.
  try {
    // The base classes are read only when BASIS.ZBC exists. A read error is reported, and the
    // editor still opens.
    if (FileExists(fDataFolder + "BASIS.ZBC")) fBasis->LoadFromFile(fDataFolder + "BASIS.ZBC");
  } catch (const std::exception& e) {
    ShowEditorError(Ansi("Die Basisklassen \"") + FileText(fDataFolder + "BASIS.ZBC") +
                    Ansi("\" konnten nicht gelesen werden.") + "\r" + e.what());
  }
  try {
    // The command list file is looked up without regard to case; an empty result means there is
    // none, and the lists stay empty.
    const std::string xml = FindFileNoCase(fDataFolder, "EAFuncs.xml");
    if (!xml.empty()) fCommands->LoadFromFile(xml, true);
  } catch (const std::exception& e) {
    ShowEditorError(Ansi("Die Funktionslisten konnten nicht gelesen werden.") + "\r" + e.what());
  }
  // The base class combo lists the display names in catalogue order, so the row equals the base
  // class index.
  for (int i = 0; i < fBasis->Count(); ++i) CBBasis->addItem(ToQString(fBasis->GetBasisModul(i)->DisplayName()));
  // Pads the combo with numbered entries up to index bcNone. For example, with three base classes
  // read, entries 3 up to bcNone are added as "Basisklasse 3" and so on, so every index up to
  // bcNone has a row.
  for (int i = CBBasis->count(); i <= bcNone; ++i) CBBasis->addItem(EdText("Basisklasse") + " " + QString::number(i));
  // No class is selected yet, so this clears the fields and disables the pages.
  LoadClassData();
}

TFrmModulKlassen::~TFrmModulKlassen() = default;

void TFrmModulKlassen::BuildDataPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  // Captures form by reference; the lambda is used only while the page is built.
  auto edit = [&](QLineEdit*& e, const char* name, const char* caption) {
    e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(255);
    form->addRow(EdText(caption), e);
    // textEdited fires only on user input and not on setText. The combo and spin signals fire on
    // programmatic changes too, and fLoading guards against them.
    connect(e, &QLineEdit::textEdited, this, [this] { DataChanged(); });
  };
  edit(EdInternal, "EdInternal", "Interner Name:");
  edit(EdDisplay, "EdDisplay", "Anzuzeigender Name:");
  edit(EdIdent, "EdIdent", "Klassenkennung:");
  CBBasis = new QComboBox;
  CBBasis->setObjectName(QStringLiteral("CBBasis"));
  form->addRow(EdText("Basisklasse:"), CBBasis);
  connect(CBBasis, &QComboBox::currentIndexChanged, this, [this] { DataChanged(); });
  auto spin = [&](QSpinBox*& s, const char* name, const char* caption, int max) {
    s = SpinBox(name, 0, max);
    form->addRow(EdText(caption), s);
    connect(s, &QSpinBox::valueChanged, this, [this] { DataChanged(); });
  };
  spin(EdLimit, "EdLimit", "Maximale Anzahl:", kMaxModuleCount);
  spin(EdEin, "EdEin", "Anzahl Eingänge:", kMaxChannelCount);
  spin(EdAus, "EdAus", "Anzahl Ausgänge:", kMaxChannelCount);
  spin(EdRME, "EdRME", "Anzahl Rückmeldg:", kMaxChannelCount);
  LblProblem = new QLabel;
  LblProblem->setObjectName(QStringLiteral("LblProblem"));
  LblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
  LblProblem->setWordWrap(true);
  form->addRow(LblProblem);
  PC->addTab(page, EdText("Moduldaten"));
}

void TFrmModulKlassen::BuildChannelPage(TChannelKind kind, const char* caption) {
  const int k = KindIndex(kind);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  EdShift[static_cast<size_t>(k)] =
      SpinBox("EdShift", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  form->addRow(EdText("Shift:"), EdShift[static_cast<size_t>(k)]);
  layout->addLayout(form);
  QTreeWidget* list = new QTreeWidget;
  list->setObjectName(QStringLiteral("LV%1").arg(k));
  list->setRootIsDecorated(false);
  list->setHeaderLabels({EdText("Kanal Nr."), EdText("Defaultbezeichnung"), EdText("Befehlsliste")});
  LV[static_cast<size_t>(k)] = list;
  layout->addWidget(list);
  // A new shift goes into the selected class at once, unless the value comes from filling the
  // page.
  connect(EdShift[static_cast<size_t>(k)], &QSpinBox::valueChanged, this, [this, kind](int value) {
    TModulClass* c = Selected();
    if (fLoading || !c) return;
    ChannelShift(*c, kind) = value;
    Changed();
  });
  connect(list, &QTreeWidget::itemDoubleClicked, this,
          [this, kind, list](QTreeWidgetItem* item) { EditDescription(kind, list->indexOfTopLevelItem(item)); });
  PC->addTab(page, EdText(caption));
}

TModulClass* TFrmModulKlassen::Selected() const {
  QTreeWidgetItem* item = TV->currentItem();
  // Tree rows equal catalogue indexes, because FillTree adds one item per class in catalogue
  // order.
  return item ? fCatalogue->GetClass(TV->indexOfTopLevelItem(item)) : nullptr;
}

void TFrmModulKlassen::SelectClass(int index) {
  if (QTreeWidgetItem* item = TV->topLevelItem(index)) TV->setCurrentItem(item);
}

void TFrmModulKlassen::FillTree() {
  // Signals are blocked, so clearing and refilling do not fire currentItemChanged and
  // LoadClassData for each item. The callers select a class and load it afterwards.
  const QSignalBlocker block(TV);
  TV->clear();
  for (int i = 0; i < fCatalogue->Count(); ++i)
    new QTreeWidgetItem(TV, {ToQString(fCatalogue->GetClass(i)->InternalName)});
}

void TFrmModulKlassen::LoadClassData() {
  // fLoading stays set across all the setters below, so DataChanged and the shift handler return
  // early on the signals they raise.
  fLoading = true;
  const TModulClass* c = Selected();
  PC->setEnabled(c != nullptr);
  BtnSaveClass->setEnabled(c != nullptr);
  BtnDelete->setEnabled(c != nullptr && PC->currentIndex() == 0);
  // Without a selected class, a default TClassEdit empties the fields.
  const TClassEdit e = c ? ClassEditFrom(*c) : TClassEdit();
  EdInternal->setText(ToQString(e.InternalName));
  EdDisplay->setText(ToQString(e.DisplayName));
  EdIdent->setText(ToQString(e.ClassIdent));
  // A base class index outside the combo's rows selects nothing (-1) and does not pick a wrong
  // entry.
  CBBasis->setCurrentIndex(e.BaseClass >= 0 && e.BaseClass < CBBasis->count() ? e.BaseClass : -1);
  EdLimit->setValue(e.LimitCount);
  EdEin->setValue(e.EinCount);
  EdAus->setValue(e.AusCount);
  EdRME->setValue(e.RMECount);
  LblProblem->clear();
  fLoading = false;
}

// Every change goes into the selected class at once, once it passes its check; otherwise the
// reason is shown under the fields and the class keeps its former data.
void TFrmModulKlassen::DataChanged() {
  TModulClass* c = Selected();
  if (fLoading || !c) return;
  TClassEdit e;
  e.InternalName = FromQString(EdInternal->text());
  e.DisplayName = FromQString(EdDisplay->text());
  e.ClassIdent = FromQString(EdIdent->text());
  // This is -1 when no base class is selected; the check decides whether that is accepted.
  e.BaseClass = CBBasis->currentIndex();
  e.LimitCount = EdLimit->value();
  e.EinCount = EdEin->value();
  e.AusCount = EdAus->value();
  e.RMECount = EdRME->value();
  // The check sees the whole catalogue and the class being edited. Its text goes to the label, and
  // an empty text clears an earlier message.
  const std::string problem = CheckClassEdit(*fCatalogue, c, e);
  LblProblem->setText(ToQString(problem));
  if (!problem.empty()) return;
  ApplyClassEdit(*c, e);
  // Only the item's text is updated, not the whole tree, so the selection and the current field
  // keep their place.
  if (QTreeWidgetItem* item = TV->currentItem()) item->setText(0, ToQString(c->InternalName));
  Changed();
}

TEABeschreibung* TFrmModulKlassen::DescriptionAt(TChannelKind kind, int row) const {
  TModulClass* c = Selected();
  // Rows beyond the class's channel count give null even when the description list holds more
  // entries.
  if (!c || row < 0 || row >= ChannelCount(*c, kind)) return nullptr;
  return Descriptions(*c, kind).Get(row);
}

void TFrmModulKlassen::FillDescriptions(TChannelKind kind) {
  const int k = KindIndex(kind);
  QTreeWidget* list = LV[static_cast<size_t>(k)];
  list->clear();
  TModulClass* c = Selected();
  if (!c) return;
  // Guarded so that setting the shift does not write it back or count as a change.
  fLoading = true;
  EdShift[static_cast<size_t>(k)]->setValue(ChannelShift(*c, kind));
  fLoading = false;
  // A positive result from CompleteDescriptions counts as a change to the class.
  if (CompleteDescriptions(*c, kind) > 0) Changed();
  const TEABeschreibungsListe& d = Descriptions(*c, kind);
  // Lists rows up to the smaller of the channel count and the number of descriptions.
  for (int i = 0; i < ChannelCount(*c, kind) && i < d.Count(); ++i) {
    const TEABeschreibung& b = *d.Get(i);
    new QTreeWidgetItem(list, {QString::number(b.KanalNummer), ToQString(b.DefaultText), ToQString(b.Funktionen)});
  }
}

void TFrmModulKlassen::EditDescription(TChannelKind kind, int row) {
  TEABeschreibung* d = DescriptionAt(kind, row);
  if (!d) return;
  // A description without a command list takes the list chosen last, kept when the dialog is
  // cancelled.
  const bool filled = Trim(d->Funktionen).empty() && d->Funktionen != fLastList;
  // The remembered list is filled in before the dialog opens, so the dialog shows it selected.
  if (Trim(d->Funktionen).empty()) d->Funktionen = fLastList;
  QStringList names;
  for (int i = 0; i < fCommands->Count(); ++i) names << ToQString(fCommands->GetList(i)->ListName);
  TFrmEABeschreibung dialog(*d, names, this);
  if (dialog.exec() != QDialog::Accepted) {
    // When the dialog is cancelled, the prefilled list stays in the description, so the page is
    // marked changed and refilled.
    if (filled) {
      Changed();
      FillDescriptions(kind);
    }
    return;
  }
  dialog.Store(*d);
  // Remembered for the next description that has no list.
  fLastList = d->Funktionen;
  Changed();
  FillDescriptions(kind);
}

// ---- commands

bool TFrmModulKlassen::OpenCatalogue(const std::string& fileName) {
  // Read apart first: a damaged file adds none of the classes it held before the damage.
  TModulClassList read;
  try {
    read.LoadFromFile(fileName);
  } catch (const EWrongCatalogueIdent& e) {
    TranslatedMessageDlg(e.what(), mtError, mbCancel);
    return false;
  } catch (const EReadError& e) {
    // The system's own catalogue, damaged, is kept as its copy and the installed one is offered in
    // its place, and opened once it stands there.
    if (InstalledDefaultOf(fileName).empty()) {
      ShowEditorError(Ansi("Der Katalog \"") + FileText(fileName) + Ansi("\" konnte nicht gelesen werden.") + "\r" +
                      e.what());
      return false;
    }
    // If the installed catalogue is declined or cannot be put in place, nothing is read and
    // nothing is added.
    if (!OfferInstalledDefault(fileName, Ansi("Der Katalog \"") + FileText(fileName) +
                                             Ansi("\" ist beschädigt und konnte nicht gelesen werden.") + "\r" +
                                             e.what()))
      return false;
    // Drops whatever the failed first read left in the list before the second attempt.
    read.Clear();
    try {
      read.LoadFromFile(fileName);
    } catch (const std::exception& again) {
      ShowEditorError(Ansi("Der Katalog \"") + FileText(fileName) + Ansi("\" konnte nicht gelesen werden.") + "\r" +
                      again.what());
      return false;
    }
  } catch (const std::exception& e) {
    ShowEditorError(Ansi("Der Katalog \"") + FileText(fileName) + Ansi("\" konnte nicht gelesen werden.") + "\r" +
                    e.what());
    return false;
  }
  // The classes read are appended as copies to the classes already in the editor; opening adds to
  // the catalogue and does not replace it.
  for (int i = 0; i < read.Count(); ++i) {
    auto copy = std::make_unique<TModulClass>();
    copy->CopyFrom(*read.GetClass(i));
    fCatalogue->Add(std::move(copy));
  }
  Changed();
  FillTree();
  // Row 0 is the catalogue's first class, which is an earlier class when the catalogue was not
  // empty before.
  SelectClass(0);
  // Loaded explicitly because SelectClass changes nothing when row 0 was already current.
  LoadClassData();
  return true;
}

namespace {

// What a catalogue file holds now, for the question before it is replaced by an empty list:
// "N Modulklassen", or that it cannot be read; empty when it holds none.
std::string CatalogueContents(const std::string& fileName) {
  TModulClassList held;
  try {
    held.LoadFromFile(fileName);
  } catch (const std::exception&) {
    return Ansi("Daten, die sich nicht als Katalog lesen lassen");
  }
  if (held.Count() == 0) return {};
  // For example, one class gives "1 Modulklasse" and three give "3 Modulklassen".
  return std::to_string(held.Count()) + (held.Count() == 1 ? " Modulklasse" : " Modulklassen");
}

}  // namespace

namespace {

// A catalogue file that exists and does not read whole (cut short, another kind of file).
bool CatalogueDamaged(const std::string& fileName) {
  // A missing file counts as not damaged, so a new file is written without a copy.
  if (!FileExists(fileName)) return false;
  try {
    TModulClassList held;
    held.LoadFromFile(fileName);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

bool TFrmModulKlassen::SaveCatalogue(const std::string& fileName) {
  // An empty list never replaces a catalogue silently: the user hears what the file holds now,
  // and a numbered copy of it is kept before it is written over.
  if (fCatalogue->Count() == 0 && FileExists(fileName)) {
    const std::string held = CatalogueContents(fileName);
    if (!held.empty()) {
      const std::string question = Ansi("Die Liste der Modulklassen ist leer. Die Datei \"") + FileText(fileName) +
                                   Ansi("\" enthält jetzt ") + held + Ansi("; sie würde durch einen leeren Katalog "
                                                                            "ersetzt.") +
                                   "\r" + Ansi("Trotzdem speichern? Von der Datei wird vorher eine Kopie angelegt.");
      // Any answer but Yes, including the default No, cancels the save.
      if (TranslatedMessageDlg(question, mtWarning, mbYes | mbNo | mbDefaultNo) != IDYES) return false;
      try {
        // If the copy cannot be made, nothing is written.
        KeepNumberedCopy(fileName, ".alt");
      } catch (const std::exception& e) {
        ShowEditorError(Ansi("Der Katalog \"") + FileText(fileName) +
                        Ansi("\" wurde nicht ersetzt, da keine Kopie von ihm angelegt werden kann.") + "\r" + e.what());
        return false;
      }
    }
  }
  // A catalogue that does not read whole holds classes the programme could not read: it is kept as
  // its copy before it is written over, or not written over at all.
  if (CatalogueDamaged(fileName)) {
    try {
      KeepDamagedCopy(fileName);
    } catch (const std::exception& e) {
      ShowEditorError(Ansi("Der beschädigte Katalog \"") + FileText(fileName) +
                      Ansi("\" wird nicht überschrieben, da keine Kopie von ihm angelegt werden kann.") + "\r" +
                      e.what());
      return false;
    }
  }
  try {
    // When writing fails, fModified stays set, so closing still asks.
    fCatalogue->SaveToFile(fileName);
  } catch (const std::exception& e) {
    ShowEditorError(Ansi("Der Katalog konnte nicht unter \"") + FileText(fileName) +
                    Ansi("\" gespeichert werden; die Datei blieb unverändert.") + "\r" + e.what());
    return false;
  }
  fModified = false;
  return true;
}

void TFrmModulKlassen::OpenCatalogueCommand() {
  const std::string name =
      ChooseFile(false, EdText("Katalog öffnen"), QString::fromUtf8(kCatalogueFilter), fDataFolder);
  if (!name.empty()) OpenCatalogue(name);
}

bool TFrmModulKlassen::SaveCatalogueCommand() {
  // The live catalogue is proposed only for a list that holds classes.
  const std::string suggested = fCatalogue->Count() > 0 ? fDataFolder + "MODULE.ZBC" : fDataFolder;
  const std::string name =
      ChooseFile(true, EdText("Katalog speichern"), QString::fromUtf8(kCatalogueFilter), suggested);
  // A cancelled chooser gives false. The name gets the default extension zbc before saving.
  return !name.empty() && SaveCatalogue(WithDefaultExtension(name, "zbc"));
}

void TFrmModulKlassen::NewClass() {
  // Add returns the stored class, so its row can be found after the tree is rebuilt.
  TModulClass* c = fCatalogue->Add(std::make_unique<TModulClass>());
  Changed();
  FillTree();
  SelectClass(fCatalogue->IndexOf(c));
  LoadClassData();
}

void TFrmModulKlassen::DeleteClass() {
  TModulClass* c = Selected();
  // Deleting happens only on the data page, like the button's enabled state.
  if (!c || PC->currentIndex() != 0) return;
  const int index = fCatalogue->IndexOf(c);
  fCatalogue->Remove(c);
  Changed();
  FillTree();
  // Selects the class that moved up into the removed row, or the new last class when the last one
  // was removed. With an empty catalogue the row is -1 and nothing is selected.
  SelectClass(std::min(index, fCatalogue->Count() - 1));
  LoadClassData();
}

// A single class is saved to and loaded from the system data folder, where the catalogue lies: the
// programme's own folder is an installation folder that is not written into (and usually cannot be).
void TFrmModulKlassen::SaveClassCommand() {
  const TModulClass* c = Selected();
  if (!c) return;
  // The chooser starts in fDataFolder for saving and for loading alike.
  const std::string name = ChooseFile(true, EdText("Klasse speichern"), QString::fromUtf8(kClassFilter), fDataFolder);
  if (name.empty()) return;
  const std::string file = WithDefaultExtension(name, "mcl");
  try {
    c->SaveToFile(file);
  } catch (const std::exception& e) {
    ShowEditorError(Ansi("Die Modulklasse konnte nicht unter \"") + FileText(file) +
                    Ansi("\" gespeichert werden; die Datei blieb unverändert.") + "\r" + e.what());
  }
}

void TFrmModulKlassen::LoadClassCommand() {
  const std::string name = ChooseFile(false, EdText("Klasse laden"), QString::fromUtf8(kClassFilter), fDataFolder);
  if (!name.empty()) LoadClass(name);
}

bool TFrmModulKlassen::LoadClass(const std::string& fileName) {
  auto c = std::make_unique<TModulClass>();
  try {
    // The class is read into its own object first, so a file that cannot be read adds nothing.
    c->LoadFromFile(fileName);
  } catch (const std::exception& e) {
    ShowEditorError(Ansi("Die Modulklasse aus \"") + FileText(fileName) + Ansi("\" konnte nicht gelesen werden.") +
                    "\r" + e.what());
    return false;
  }
  // The loaded class is appended to the end of the catalogue and then selected.
  TModulClass* added = fCatalogue->Add(std::move(c));
  Changed();
  FillTree();
  SelectClass(fCatalogue->IndexOf(added));
  LoadClassData();
  return true;
}

void TFrmModulKlassen::MoveClass(int from, int to) {
  // When Move refuses the rows, the catalogue, the tree and the selection stay as they were.
  if (!fCatalogue->Move(from, to)) return;
  Changed();
  FillTree();
  SelectClass(to);
  LoadClassData();
}

void TFrmModulKlassen::closeEvent(QCloseEvent* event) {
  // MayCloseEditor gets the modified flag, the question and the save command as a callback; a
  // false result keeps the editor open.
  const bool may =
      MayCloseEditor(fModified, Ansi("Der Modulkatalog wurde geändert. Sollen die Änderungen gespeichert werden?"),
                     [this] { return SaveCatalogueCommand(); });
  if (may) {
    event->accept();
    // Also sets the rejected result and ends a running exec after the close was accepted.
    QDialog::reject();
  } else {
    event->ignore();
  }
}

// Escape and the window's cancel go through close, so the question about unsaved changes applies
// to them too.
void TFrmModulKlassen::reject() { close(); }

}  // namespace zyn
