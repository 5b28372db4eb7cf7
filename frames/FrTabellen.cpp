/*
 * Customer and project pages over the database tables: each page binds its edits to table columns
 * through a navigator, opens its tables when the page is activated and releases them when it is
 * deactivated. FrameActivate opens the tables before handing them to the navigator.
 * FrameDeactivate drops any unposted edit and unbinds the navigator before the tables are
 * destroyed. On the customer page the table is created with its seed record when missing. On the
 * project page the customer choice is filled from the customer table, and a posted record of the
 * open project is copied into that project together with its customer.
 */
#include "frames/FrTabellen.h"

#include "frames/DbfNavigator.h"
#include "frames/FrProjektDateien.h"
#include "frames/PageText.h"
#include "frames/core/ProjectTables.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/Translation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zyn {

namespace {
// Opens the table (created empty when missing); nullptr with the message shown when that fails.
std::unique_ptr<TDbfTable> OpenTable(const std::string& file, const std::vector<TDbfField>& fields) {
  auto table = std::make_unique<TDbfTable>();
  try {
    // Any exception from opening or creating is shown to the user here, so callers only need to
    // test the result for nullptr.
    table->OpenOrCreate(file, fields);
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
    return nullptr;
  }
  return table;
}
}  // namespace

// ------------------------------------------------------------------------------------------------
// Customers

TFrKunden::TFrKunden(QWidget* parent) : TProjectPage("FrKunden", parent) {
  auto* layout = new QVBoxLayout(this);
  DBNavigator1 = new TDbfNavigator(this);
  DBNavigator1->AutoEdit = true;
  layout->addWidget(DBNavigator1);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(PageControl1, 1);
  auto* tab1 = new QWidget(PageControl1);
  auto* form1 = new QFormLayout(tab1);
  ENummer = AddFormEdit(tab1, "ENummer", form1, "Kundennummer :");
  Datum = AddFormEdit(tab1, "Datum", form1, "Datum :");
  // Number and creation date carry the zynReadOnly property instead of being made read-only by the
  // edit itself.
  for (QLineEdit* e : {ENummer, Datum}) e->setProperty("zynReadOnly", true);
  EVorname = AddFormEdit(tab1, "EVorname", form1, "Firma / Name:");
  EName = AddFormEdit(tab1, "EName", form1, "Ansprechpartner:");
  EStrasse = AddFormEdit(tab1, "EStrasse", form1, "Straße :");
  EPLZ = AddFormEdit(tab1, "EPLZ", form1, "PLZ :");
  EOrt = AddFormEdit(tab1, "EOrt", form1, "Ort :");
  ETelefon = AddFormEdit(tab1, "ETelefon", form1, "Telefon :");
  EFax = AddFormEdit(tab1, "EFax", form1, "Fax :");
  EEmail = AddFormEdit(tab1, "EEmail", form1, "email :");
  EHomepage = AddFormEdit(tab1, "EHomepage", form1, "Homepage :");
  PageControl1->addTab(tab1, PageText("Kundendaten"));
  auto* tab2 = new QWidget(PageControl1);
  auto* form2 = new QFormLayout(tab2);
  MKontakt1 = AddFormMemo(tab2, "MKontakt1", form2, "Kontakt:");
  MKontakt2 = AddFormMemo(tab2, "MKontakt2", form2, "Planung:");
  MKontakt3 = AddFormMemo(tab2, "MKontakt3", form2, "Ausführung :");
  PageControl1->addTab(tab2, PageText("Zusatzdaten"));
  // The pairs follow the labels, not the column names: kdName fills the edit labelled "Firma /
  // Name" and kdFirma the one labelled "Ansprechpartner".
  const std::pair<int, QLineEdit*> bound[] = {{kdNummer, ENummer}, {kdAnlagedatum, Datum}, {kdName, EVorname},
                                              {kdFirma, EName},    {kdStrasse, EStrasse},  {kdPlz, EPLZ},
                                              {kdOrt, EOrt},       {kdTelefon, ETelefon},  {kdFax, EFax},
                                              {kdEmail, EEmail},   {kdHomepage, EHomepage}};
  for (const auto& [column, edit] : bound) {
    DBNavigator1->Bind(column, edit);
    // Return in a single-line edit moves the focus on, so entry runs field by field. The memos
    // have no such signal, so Return there stays a line break.
    connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }
  DBNavigator1->Bind(kdKontakt1, MKontakt1);
  DBNavigator1->Bind(kdKontakt2, MKontakt2);
  DBNavigator1->Bind(kdKontakt3, MKontakt3);
  InstallCustomerRules(*DBNavigator1, false);
  try {
    EnsureKundenTable(KundenTableFile(GetDatabasePath()), TranslateText(Ansi("ohne Kundendaten")));
  } catch (const std::exception&) {
    // Reported when the page is shown.
  }
}

TFrKunden::~TFrKunden() = default;

void TFrKunden::FrameActivate() {
  try {
    // A table missing now (the database folder may have changed) starts with its seed record, not
    // empty: in an empty table the first real customer would get the number 0, which the project
    // records use for "no customer" (ohne Kundendaten).
    EnsureKundenTable(KundenTableFile(GetDatabasePath()), TranslateText(Ansi("ohne Kundendaten")));
  } catch (const std::exception&) {
    // OpenTable reports it.
  }
  // Opened afresh on each activation from the current database path, so a changed folder is picked
  // up; nullptr when opening failed.
  fKunden = OpenTable(KundenTableFile(GetDatabasePath()), KundenFields());
  DBNavigator1->SetTable(fKunden.get());
  // With a project open, its customer is shown (not the first record, "ohne Kundendaten").
  if (GProjekt && !GProjekt->KundenDaten.KundenNr.empty())
    for (const TDbfRecord& r : DBNavigator1->Records())
      if (r.Values[kdNummer] == GProjekt->KundenDaten.KundenNr) {
        // Customer numbers are compared as stored strings, and the first match is taken. With no
        // match the navigator stays where SetTable left it.
        DBNavigator1->MoveToRecNo(r.RecNo);
        break;
      }
}

void TFrKunden::FrameDeactivate() {
  // The pending edit is cancelled and the navigator unbound before the table is reset, so the
  // navigator never keeps a pointer to a closed table.
  DBNavigator1->Cancel();
  DBNavigator1->SetTable(nullptr);
  fKunden.reset();
}

// ------------------------------------------------------------------------------------------------
// Projects

TFrProjekte::TFrProjekte(QWidget* parent) : TProjectPage("FrProjekte", parent) {
  auto* layout = new QVBoxLayout(this);
  DBNavigator1 = new TDbfNavigator(this);
  layout->addWidget(DBNavigator1);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(tabs, 1);
  auto* tab = new QWidget(tabs);
  auto* form = new QFormLayout(tab);
  PN = AddFormEdit(tab, "PN", form, "Projektnummer:");
  PN->setProperty("zynReadOnly", true);
  DBLC = new QComboBox(tab);
  DBLC->setObjectName(QStringLiteral("DBLC"));
  form->addRow(PageText("Kunde:"), DBLC);
  EProjektname = AddFormEdit(tab, "EProjektname", form, "Projektbezeichnung:");
  EPlanung = AddFormEdit(tab, "EPlanung", form, "Projektplanung:");
  EAusfuehrung = AddFormEdit(tab, "EAusfuehrung", form, "Projektausführung:");
  ETermin = AddFormEdit(tab, "ETermin", form, "Zieldatum:");
  MBeschreibung = AddFormMemo(tab, "MBeschreibung", form, "Projektbeschreibung:");
  tabs->addTab(tab, PageText("Projektdaten"));
  DBNavigator1->Bind(pdProjektnum, PN);
  DBNavigator1->Bind(pdProjektnam, EProjektname);
  DBNavigator1->Bind(pdProjektlei, EPlanung);
  DBNavigator1->Bind(pdAusfuehrun, EAusfuehrung);
  DBNavigator1->Bind(pdTermin, ETermin);
  DBNavigator1->Bind(pdNotizen, MBeschreibung);
  // Each move to another record re-syncs the customer choice and its enabled state with the
  // record's customer number.
  DBNavigator1->OnRecordChanged = [this] { ShowCustomer(); };
  DBNavigator1->AfterPost = [this](const TDbfRecord& posted) { CopyIntoProject(posted); };
  // The item data holds the bare customer number, which is what goes into pdKundennumm; the combo
  // is enabled only while editing or inserting.
  connect(DBLC, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i >= 0) DBNavigator1->SetField(pdKundennumm, FromQString(DBLC->itemData(i).toString()));
  });
}

TFrProjekte::~TFrProjekte() = default;

void TFrProjekte::FrameActivate() {
  const std::string db = GetDatabasePath();
  fKunden = OpenTable(KundenTableFile(db), KundenFields());
  fProjekte = OpenTable(ProjekteTableFile(db), ProjekteFields());
  DBLC->clear();
  // Without a customer table the choice stays empty, and the project records can still be browsed
  // and edited.
  if (fKunden) {
    try {
      for (const TDbfRecord& r : fKunden->ReadAll())
        DBLC->addItem(ToQString(r.Values[kdNummer] + "  " + r.Values[kdName] + "  " + r.Values[kdFirma]),
                      ToQString(r.Values[kdNummer]));
    } catch (const std::exception& e) {
      TranslatedMessageDlg(e.what(), mtError, mbOK);
    }
  }
  DBNavigator1->SetTable(fProjekte.get());
  // The first record that RecordBelongsTo accepts for the open project's number becomes current.
  if (GProjekt)
    for (const TDbfRecord& r : DBNavigator1->Records())
      if (RecordBelongsTo(r.Values[pdProjektnum], GProjekt->ProjektDaten.ProjektNummer)) {
        DBNavigator1->MoveToRecNo(r.RecNo);
        break;
      }
}

void TFrProjekte::FrameDeactivate() {
  DBNavigator1->Cancel();
  DBNavigator1->SetTable(nullptr);
  // Same order as on the customer page: the navigator lets go of the tables before they are
  // closed.
  fKunden.reset();
  fProjekte.reset();
}

void TFrProjekte::ShowCustomer() {
  const bool editing = DBNavigator1->State() == TDataState::Edit || DBNavigator1->State() == TDataState::Insert;
  DBLC->setEnabled(editing);
  // findData gives -1 when no item holds the number, for example an empty number or a customer no
  // longer in the table. Index -1 clears the shown customer.
  DBLC->setCurrentIndex(DBLC->findData(ToQString(DBNavigator1->Field(pdKundennumm))));
}

void TFrProjekte::CopyIntoProject(const TDbfRecord& posted) {
  // Only the open project's own record is copied into it.
  if (!GProjekt || !RecordBelongsTo(posted.Values[pdProjektnum], GProjekt->ProjektDaten.ProjektNummer)) return;
  // Stays null when the customer table is missing or unreadable, or when no record has the number.
  // The loop does not stop at a match, so with duplicate numbers the last one is used.
  std::unique_ptr<TDbfRecord> customer;
  if (fKunden) {
    try {
      for (const TDbfRecord& r : fKunden->ReadAll())
        if (r.Values[kdNummer] == posted.Values[pdKundennumm]) customer = std::make_unique<TDbfRecord>(r);
    } catch (const std::exception&) {
      // Without the customer table the project data are copied alone.
    }
  }
  CopyProjectRecord(posted, customer.get(), GProgramTitle, *GProjekt);
}

}  // namespace zyn
