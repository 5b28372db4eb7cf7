// The author's whole job, from an empty home on a fresh install, only through the window: the
// first start with its set-up wizard; a new project with a customer; a second control module;
// input, output, dimmer and blind modules with their channel names typed; flags; a daily and a
// weekly clock with their switching times; display texts; a group with members; a power-on state;
// a direct link whose duration is typed in its dialog; a logical link WENN / UND / DANN / SONST; a
// template tool dragged onto the program tree and its slots bound; "Projekt erstellen"; saved as
// ".zpf" and as ".zcf", closed, the ".zcf" opened again and its documentation saved as PDF.
// Readers that are not the programme's own code check the end: the tests' own reader of the
// project file's records, the tests' own reader of the program file's images, the customer's row
// of the customer table (python3-dbfread) and the documentation's text, page by page (pdftotext).

#include "frames/FrModulBearb.h"
#include "frames/FrPOR.h"
#include "frames/FrProjektDateien.h"
#include "frames/FrStmBearb.h"
#include "frames/FrUhren.h"
#include "logic/FrFunktion.h"
#include "logic/FrmVerknwahl.h"
#include "logic/LinkListView.h"
#include "logic/LogicDialogs.h"
#include "logic/TemplatePage.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProgramImage.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/common/PageTabBar.h"
#include "widgets/common/TimeEdit.h"
#include "widgets/common/WeekdayBox.h"
#include "widgets/common/ZYNDayMask.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWizard>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zyn::test {
namespace {

// Whether the project file holds the text as one whole string value of the value stream: an
// ASCII text as tag 6, its length byte and its characters; a text with a character beyond ASCII as
// tag 20, the 32-bit little-endian length of its UTF-8 bytes and those bytes.
bool AuthorHasStringValue(const std::string& file, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::string value;
  if (utf8.size() == text.size()) {
    value += static_cast<char>(6);
    value += static_cast<char>(utf8.size());
  } else {
    value += static_cast<char>(20);
    for (int shift = 0; shift < 32; shift += 8) value += static_cast<char>((utf8.size() >> shift) & 0xFF);
  }
  value += utf8.toStdString();
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.readAll().toStdString().find(value) != std::string::npos;
}

// A name as the project file's reader hands it out (Windows-1252 or UTF-8 bytes), as text.
QString AuthorRecordText(const std::string& stored) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(QByteArray::fromStdString(stored));
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(stored.c_str(), static_cast<qsizetype>(stored.size()));  // Windows-1252 letters of German
}

// The channel names typed on the module page, per module, in channel order.
const QStringList kAuthorInputs = {QStringLiteral("Taster Flur"), QStringLiteral("Taster Küche"),
                                   QStringLiteral("Taster Bad"), QStringLiteral("Taster Garten")};
const QStringList kAuthorOutputs = {QStringLiteral("Licht Flur"), QStringLiteral("Licht Küche"),
                                    QStringLiteral("Licht Bad"), QStringLiteral("Licht Keller"),
                                    QStringLiteral("Licht Garten")};
const QStringList kAuthorDimmers = {QStringLiteral("Wohnzimmer Decke"), QStringLiteral("Wohnzimmer Wand")};
const QStringList kAuthorBlinds = {QStringLiteral("Rollade Süd"), QStringLiteral("Rollade West")};
// The second control module's.
const QStringList kAuthorUpstairsInputs = {QStringLiteral("Taster Diele")};
const QStringList kAuthorUpstairsOutputs = {QStringLiteral("Licht Diele")};

class Author : public TJourney {
 protected:
  QWidget* Page(const char* key) const { return Main().FM->GetFrame(QString::fromLatin1(key)); }
  template <class T>
  T* PageAs(const char* key) const {
    return dynamic_cast<T*>(Page(key));
  }

  // The set-up wizard of the first start, through every page to "Fertigstellen".
  void ExpectTheWizard() {
    OnDialog(QStringLiteral("ZYN Einrichtungsassistent"), [this](QWidget* dialog) {
      auto* wizard = qobject_cast<QWizard*>(dialog);
      ASSERT_TRUE(wizard);
      for (int page = 0; page < 10; ++page) {
        QAbstractButton* next = Button(wizard, QStringLiteral("&Weiter >"));
        if (!next || !next->isEnabled()) break;
        const int before = wizard->currentId();
        ClickButton(wizard, QStringLiteral("&Weiter >"));
        ASSERT_TRUE(WaitFor([&] { return wizard->currentId() != before; })) << "the wizard stayed on page " << before;
      }
      ClickButton(wizard, QStringLiteral("&Fertigstellen"));
    });
  }

  // --- small steps ---
  // A time "hh:mm" typed into a time edit over its mask, then Tab to leave it.
  void TypeTime(TTimeEdit* edit, const QString& time) {
    ASSERT_TRUE(edit);
    Click(edit);
    Key(QStringLiteral("Home"));
    Type(QString(time).remove(QLatin1Char(':')));
    ASSERT_TRUE(WaitFor([&] { return edit->Text() == time; })) << edit->Text().toStdString();
    Key(QStringLiteral("Tab"));
    ASSERT_TRUE(WaitFor([&] { return !edit->hasFocus(); }));
  }
  void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    ASSERT_TRUE(tree && node);
    Click(tree->viewport(), tree->visualItemRect(node).center());
    ASSERT_TRUE(WaitFor([&] { return tree->currentItem() == node; })) << node->text(0).toStdString();
  }
  // The tab of a bar whose tabs do not all fit: clicked where it shows, the bar's right arrow
  // clicked first while too little of it shows.
  void ClickSheet(QTabBar* bar, const QString& text) {
    int index = -1;
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i).remove(QLatin1Char('&')) == text) index = i;
    ASSERT_GE(index, 0) << "no sheet " << text.toStdString();
    for (int tries = 0; tries < 12 && bar->currentIndex() != index; ++tries) {
      int right = bar->width();
      QToolButton* arrow = nullptr;
      for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->isVisible()) {
          right = std::min(right, b->x());
          if (b->arrowType() == Qt::RightArrow) arrow = b;
        }
      const QRect shown = bar->tabRect(index).intersected(QRect(0, 0, right, bar->height()));
      if (shown.width() >= 8) {
        Click(bar, shown.center());
        WaitFor([&] { return bar->currentIndex() == index; }, 3000);
      } else {
        ASSERT_TRUE(arrow && arrow->isEnabled()) << "the sheet " << text.toStdString() << " cannot be reached";
        const QRect before = bar->tabRect(index);
        Click(arrow);
        WaitFor([&] { return bar->tabRect(index) != before; }, 3000);
      }
    }
    ASSERT_EQ(bar->currentIndex(), index) << "the sheet " << text.toStdString() << " was not shown";
  }

  // --- the author's steps ---
  void AddSecondControlModule(const QString& name) {
    ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrStmBearb", {"Bearbeiten1", "Steuermodule1"}, name));
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrStmBearb"));
    EXPECT_EQ(PageAs<TFrStmBearb>("FrStmBearb")->MTV->topLevelItemCount(), 2);
  }

  void AddModules() {
    SideBarClick("FrModulBearb");
    ASSERT_TRUE(WaitForPage("FrModulBearb"));
    fInputAddress = AddModuleWithNames(QStringLiteral("Eingangsmodule"), QStringLiteral("Eingänge"), kAuthorInputs);
    fOutputAddress = AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), kAuthorOutputs);
    AddModuleWithNames(QStringLiteral("Dimmermodule"), QStringLiteral("Ausgänge"), kAuthorDimmers);
    AddModuleWithNames(QStringLiteral("Rolladenmodule"), QStringLiteral("Ausgänge"), kAuthorBlinds);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  }

  void AddClocks() {
    // Daily: every day, on at 06:30, off at 08:00.
    ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTagesUhren", {"Bearbeiten1", "Uhren1"}, QStringLiteral("Morgenlicht")));
    auto* daily = PageAs<TFrTagesUhren>("FrTagesUhren");
    Click(daily->ETTage, QPoint(20, daily->ETTage->RowTop(0) + 4));
    ASSERT_TRUE(WaitFor([&] { return daily->ETTage->Value() == 127; })) << daily->ETTage->Value();
    ASSERT_NO_FATAL_FAILURE(TypeTime(daily->ETEin, QStringLiteral("06:30")));
    ASSERT_NO_FATAL_FAILURE(TypeTime(daily->ETAus, QStringLiteral("08:00")));
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTagesUhren"));
    // Weekly: on Saturday at 07:00, off on Sunday at 22:00.
    ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrWochenUhren", {"Bearbeiten1", "Uhren2"}, QStringLiteral("Wochenende")));
    auto* weekly = PageAs<TFrWochenUhren>("FrWochenUhren");
    struct TDay {
      TOneDay* Box;
      int Glyph;  // 1 Monday to 7 Sunday
      QString Time;
    };
    for (const TDay& day : {TDay{weekly->EWEin, 6, QStringLiteral("07:00")}, TDay{weekly->EWAus, 7, QStringLiteral("22:00")}}) {
      Click(day.Box, day.Box->GlyphRect(day.Glyph).center());
      ASSERT_TRUE(WaitFor([&] { return day.Box->DayMask() == 1 << (day.Glyph - 1); })) << day.Box->DayMask();
      ASSERT_NO_FATAL_FAILURE(TypeTime(day.Box->Edit(), day.Time));
    }
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrWochenUhren"));
  }

  void AddTexts() {
    for (auto [name, line] : {std::pair{QStringLiteral("Begrüßung"), QStringLiteral("Guten Tag")},
                              std::pair{QStringLiteral("Alarm"), QStringLiteral("Fenster offen")}}) {
      ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTexte", {"Bearbeiten1", "Texte1"}, name));
      auto* edit = Find<QLineEdit>(QStringLiteral("EZ1"), Page("FrTexte"));
      ASSERT_TRUE(edit);
      Click(edit);
      Type(line);
      ASSERT_TRUE(WaitFor([edit, &line = line] { return edit->text().contains(line); })) << edit->text().toStdString();
      ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTexte"));
    }
  }

  // "Licht Keller" switched on at power-on, through the context menu of its row.
  void SetPowerOn() {
    MenuCommand({"Bearbeiten1", "POR1"});
    ASSERT_TRUE(WaitForPage("FrPOR"));
    auto* page = PageAs<TFrPOR>("FrPOR");
    QTreeWidgetItem* module = NodeWith(page->MTV, QStringLiteral("Schaltmodul"));
    ASSERT_NO_FATAL_FAILURE(ClickNode(page->MTV, module));
    QTreeWidgetItem* row = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (row = NodeWith(page->PAView, kAuthorOutputs[3])) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(ClickNode(page->PAView, row));
    OnMenu(QStringLiteral("Ein"));
    RightClick(page->PAView->viewport(), page->PAView->visualItemRect(row).center());
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(WaitFor([&] { return row->text(1) == QStringLiteral("Ein"); })) << row->text(1).toStdString();
  }

  // The input and output rows of a link chosen, the output on the switching module.
  void ChooseLinkEnds(TFrFunktion* links, const QString& input, const QString& output, const QString& command) {
    ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OEingang, QStringLiteral("Eingangsmodul")));
    ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OAusgang, QStringLiteral("Schaltmodul")));
    ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->EGrid, input));
    ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->AGrid, output));
    ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->BAusgang, command));
  }

  // "Taster Flur" switches "Licht Flur" as a staircase light of 120 seconds, typed in the
  // parameter dialog.
  void LinkDirectly(TFrFunktion* links) {
    ASSERT_NO_FATAL_FAILURE(ChooseLinkEnds(links, kAuthorInputs[0], kAuthorOutputs[0], QStringLiteral("Treppenlicht")));
    OnDialog(QStringLiteral("Parameter für Ausgangsbefehl"), [this](QWidget* dialog) {
      auto* form = qobject_cast<TFrmParameter*>(dialog);
      ASSERT_TRUE(form && form->SpinEdit[1]);
      Click(form->SpinEdit[1]);
      Keys({QStringLiteral("ctrl+a")});
      Type(QStringLiteral("120"));
      ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(links->BtnVerbinde);
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "no link was made";
  }

  // WENN "Taster Küche" UND the flag "Anwesend" is on, DANN "Licht Küche" EIN, SONST "Licht Bad" EIN:
  // the flag and the else output dragged in the builder.
  void LinkLogically(TFrFunktion* links) {
    ASSERT_NO_FATAL_FAILURE(ChooseLinkEnds(links, kAuthorInputs[1], kAuthorOutputs[1], QStringLiteral("EIN")));
    OnDialog(QStringLiteral("Verknüpfung erstellen"), [this](QWidget* dialog) {
      auto* builder = qobject_cast<TFrmVerknwahl*>(dialog);
      ASSERT_TRUE(builder);
      ASSERT_NO_FATAL_FAILURE(ExpandTree(builder->OTV));
      QTreeWidgetItem* flag = NodeWith(builder->OTV, QStringLiteral("Anwesend"));
      ASSERT_TRUE(flag) << "the flag is not offered";
      builder->OTV->scrollToItem(flag);
      Answer(QStringLiteral("Zustand abfragen"), QStringLiteral("OK"));
      Drag(builder->OTV->viewport(), builder->OTV->visualItemRect(flag).center(), builder->LVBedingungen->viewport(),
           builder->LVBedingungen->viewport()->rect().center());
      ASSERT_TRUE(WaitFor([&] { return builder->LVBedingungen->topLevelItemCount() == 1; })) << "no condition";
      QTreeWidgetItem* other = NodeWith(builder->OTV, kAuthorOutputs[2]);
      ASSERT_TRUE(other) << "the else output is not offered";
      builder->OTV->scrollToItem(other);
      Answer(QStringLiteral("Ausgangsfunktion wählen"), QStringLiteral("OK"));
      Drag(builder->OTV->viewport(), builder->OTV->visualItemRect(other).center(), builder->SonstEdit,
           builder->SonstEdit->rect().center());
      ASSERT_TRUE(WaitFor([&] { return !builder->SonstEdit->text().isEmpty(); })) << "no SONST";
      ASSERT_TRUE(WaitFor([&] { return builder->BtnOK->isEnabled(); }));
      ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(links->BtnLogisch);
    ASSERT_TRUE(WaitForDialogsHandled(40000));
    ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "no logical link was made";
  }

  // The clocks switch lights on; "Taster Bad" switches the group "Außenlicht" on.
  void LinkClocksAndGroup(TFrFunktion* links) {
    ASSERT_NO_FATAL_FAILURE(LinkRows(links, QStringLiteral("Uhren"), QStringLiteral("Morgenlicht"),
                                     QStringLiteral("Schaltmodul"), kAuthorOutputs[2], QStringLiteral("EIN")));
    ASSERT_NO_FATAL_FAILURE(LinkRows(links, QStringLiteral("Uhren"), QStringLiteral("Wochenende"),
                                     QStringLiteral("Schaltmodul"), kAuthorOutputs[1], QStringLiteral("EIN")));
    ASSERT_NO_FATAL_FAILURE(LinkRows(links, QStringLiteral("Eingangsmodul"), kAuthorInputs[2],
                                     QStringLiteral("Gruppen"), QStringLiteral("Außenlicht"), QString()));
  }

  // The second control module: an input and an output module of its own on the module page (its
  // tab chosen), and a link between them on the link page (its tab chosen).
  void FillSecondControlModule(const QString& name) {
    SideBarClick("FrModulBearb");
    ASSERT_TRUE(WaitForPage("FrModulBearb"));
    auto* page = PageAs<TFrModulBearb>("FrModulBearb");
    ASSERT_NO_FATAL_FAILURE(ClickSheet(page->TC, name));
    fSecondInputAddress = AddModuleWithNames(QStringLiteral("Eingangsmodule"), QStringLiteral("Eingänge"), kAuthorUpstairsInputs);
    fSecondOutputAddress = AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), kAuthorUpstairsOutputs);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
    TFrFunktion* links = ShowLinkPage();
    ASSERT_TRUE(links);
    ASSERT_NO_FATAL_FAILURE(ClickSheet(links->TC, name));
    ASSERT_TRUE(WaitFor([&] { return RowWith(links->EGrid, kAuthorUpstairsInputs[0]) >= 0; }))
        << "the link page does not show the second control module's inputs";
    ASSERT_NO_FATAL_FAILURE(LinkRows(links, QStringLiteral("Eingangsmodul"), kAuthorUpstairsInputs[0],
                                     QStringLiteral("Schaltmodul"), kAuthorUpstairsOutputs[0], QStringLiteral("EIN")));
  }

  // The library tool "Taster schaltet Licht" dragged onto the program tree, named "Gartenlicht",
  // its push button and its light dragged onto their slots.
  void PlaceTool() {
    ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Basis"); })) << "the template page stayed disabled";
    SideBarClick("FrBasis");
    ASSERT_TRUE(WaitForPage("FrBasis"));
    ASSERT_NO_FATAL_FAILURE(PlaceLibraryTool(QStringLiteral("Taster schaltet Licht"), QStringLiteral("Gartenlicht")));
    auto* basis = PageAs<TFrBasis>("FrBasis");
    struct TBinding {
      QString Sheet;
      QTreeWidget* Tree;
      QString Object;
      QString Slot;
    };
    for (const TBinding& binding :
         {TBinding{QStringLiteral("Eingänge"), basis->ETV, kAuthorInputs[3], QStringLiteral("Taster")},
          TBinding{QStringLiteral("Ausgänge"), basis->ATV, kAuthorOutputs[4], QStringLiteral("Leuchten")}}) {
      const QString& sheet = binding.Sheet;
      QTreeWidget* tree = binding.Tree;
      const QString& object = binding.Object;
      const QString& slotName = binding.Slot;
      ASSERT_NO_FATAL_FAILURE(ClickSheet(basis->FPage->tabBar(), sheet));
      ASSERT_TRUE(WaitFor([&] { return tree->isVisible() && tree->topLevelItemCount() > 0; }));
      ASSERT_NO_FATAL_FAILURE(ExpandTree(tree));
      QTreeWidgetItem* node = NodeWith(tree, object);
      ASSERT_TRUE(node) << object.toStdString() << " is not offered";
      tree->scrollToItem(node);
      QTreeWidgetItem* slot = NodeWith(basis->PTV, slotName);
      ASSERT_TRUE(slot) << "the tool has no slot " << slotName.toStdString();
      basis->PTV->scrollToItem(slot);
      Drag(tree->viewport(), tree->visualItemRect(node).center(), basis->PTV->viewport(),
           basis->PTV->visualItemRect(slot).center());
      // The slot is made anew with the object below it.
      ASSERT_TRUE(WaitFor([&] {
        QTreeWidgetItem* s = NodeWith(basis->PTV, slotName);
        return s && s->childCount() > 0 && s->child(0)->text(0).contains(object);
      })) << object.toStdString()
          << " was not bound to " << slotName.toStdString();
    }
  }

  // "Schließen", then "Öffnen" of the file with the compressed type.
  void CloseAndOpen(const QString& fileName) {
    MenuCommand({"Datei1", "Schlieen1"});
    ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); })) << "the project stayed open";
    MenuCommand({"Datei1", "ffnen1"});
    ASSERT_TRUE(WaitForPage("FrOpen"));
    auto* open = PageAs<TFrOpen>("FrOpen");
    ASSERT_NO_FATAL_FAILURE(ChooseStarting(open->Chooser->FCB, QStringLiteral("ZYN komprimierte Projektdatei")));
    QListWidgetItem* file = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      const auto found = open->Chooser->FLB->findItems(fileName, Qt::MatchExactly);
      return !found.isEmpty() && (file = found.first()) != nullptr;
    })) << fileName.toStdString() << " is not offered";
    Click(open->Chooser->FLB->viewport()->mapToGlobal(open->Chooser->FLB->visualItemRect(file).center()));
    ASSERT_TRUE(WaitFor([&] { return open->BtnWeiter->isEnabled(); }));
    Click(open->BtnWeiter);
    ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Speichern1") && CurrentPage() != "FrOpen"; }, 30000))
        << "the project did not open";
    EXPECT_TRUE(Main().windowTitle().contains(fileName)) << Main().windowTitle().toStdString();
  }

  // The documentation shown and saved as a PDF file through its file dialog; the file's name.
  QString SaveDocumentation(const QString& name) {
    MenuCommand({"Datei1", "Drucken1"});
    EXPECT_TRUE(WaitForPage("FrPrintVorschau")) << "shown instead: " << CurrentPage();
    AllowDialog(QStringLiteral("Die Projektdokumentation wird"));
    const QString target = QDir::home().filePath(name);
    OnDialog(QStringLiteral("als PDF speichern"), [this, target](QWidget* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      Click(edit);
      Keys({QStringLiteral("ctrl+a")});
      Type(target);
      Keys({QStringLiteral("Return")});
    });
    Answer(QStringLiteral("als PDF-Datei gespeichert"), QStringLiteral("OK"));
    Click(Find<QToolButton>(QStringLiteral("BtnPdf"), Page("FrPrintVorschau")));
    EXPECT_TRUE(WaitForDialogsHandled(60000));
    return target;
  }

  int fInputAddress = -1;
  int fOutputAddress = -1;
  int fSecondInputAddress = -1;
  int fSecondOutputAddress = -1;
};

// --- the independent readers ---

// The project file's records: every object made, by kind and name.
void ExpectAuthorRecords(const std::string& projectFile) {
  std::vector<TNamedRecord> records;
  ASSERT_NO_THROW(records = ReadProjectFileNames(projectFile));
  EXPECT_EQ(RepeatedInternalNames(records), std::vector<std::string>{});
  std::map<std::string, QStringList> named;  // "Kind Stm" -> names
  for (const TNamedRecord& r : records) named[r.Kind + " " + std::to_string(r.Stm)] << AuthorRecordText(r.DisplayName);
  const auto expect = [&](const std::string& kind, const QStringList& names) {
    for (const QString& name : names)
      EXPECT_TRUE(named[kind].contains(name)) << kind << " " << name.toStdString() << " is not in the project file; "
                                              << named[kind].join(QStringLiteral(", ")).toStdString();
  };
  EXPECT_EQ(named["Steuermodul 0"].size(), 1);
  expect("Steuermodul 1", {QStringLiteral("Obergeschoss")});
  EXPECT_EQ(named["Modul 0"].size(), 4) << named["Modul 0"].join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(named["Modul 1"].size(), 2) << named["Modul 1"].join(QStringLiteral(", ")).toStdString();
  expect("Eingang 1", kAuthorUpstairsInputs);
  expect("Ausgang 1", kAuthorUpstairsOutputs);
  expect("Eingang 0", kAuthorInputs);
  expect("Ausgang 0", kAuthorOutputs + kAuthorDimmers + kAuthorBlinds);
  expect("Merker 0", {QStringLiteral("Nachtabsenkung"), QStringLiteral("Anwesend")});
  expect("Uhr 0", {QStringLiteral("Morgenlicht"), QStringLiteral("Wochenende")});
  expect("Anzeigetext 0", {QStringLiteral("Begrüßung"), QStringLiteral("Alarm")});
  expect("Gruppe 0", {QStringLiteral("Außenlicht")});
  expect("Gruppenobjekt 0", {kAuthorOutputs[3], kAuthorOutputs[4]});
  expect("Tool 0", {QStringLiteral("Gartenlicht")});
  // The values typed: the clocks' days and times, the power-on state, the text's line.
  const auto record = [&](const std::string& kind, const QString& name) -> const TNamedRecord* {
    for (const TNamedRecord& r : records)
      if (r.Kind == kind && r.Stm == 0 && AuthorRecordText(r.DisplayName) == name) return &r;
    return nullptr;
  };
  const auto tail = [](const TNamedRecord* r, size_t from) {
    return r && r->Numbers.size() > from ? std::vector<int64_t>(r->Numbers.begin() + static_cast<std::ptrdiff_t>(from), r->Numbers.end())
                                         : std::vector<int64_t>{};
  };
  // Off days, hour, minute, on days, hour, minute, kind (0 daily, 1 weekly).
  EXPECT_EQ(tail(record("Uhr", QStringLiteral("Morgenlicht")), 2), (std::vector<int64_t>{127, 8, 0, 127, 6, 30, 0}));
  EXPECT_EQ(tail(record("Uhr", QStringLiteral("Wochenende")), 2), (std::vector<int64_t>{0x40, 22, 0, 0x20, 7, 0, 1}));
  EXPECT_EQ(tail(record("Ausgang", kAuthorOutputs[3]), 1), std::vector<int64_t>{2}) << "the power-on state";
  EXPECT_EQ(tail(record("Ausgang", kAuthorOutputs[0]), 1), std::vector<int64_t>{0});
  const TNamedRecord* greeting = record("Anzeigetext", QStringLiteral("Begrüßung"));
  ASSERT_TRUE(greeting);
  EXPECT_TRUE(std::any_of(greeting->Texts.begin(), greeting->Texts.end(),
                          [](const std::string& t) { return AuthorRecordText(t).contains(QStringLiteral("Guten Tag")); }));
}

// The number of the flag, as the project file's records hold it.
int AuthorFlagNumber(const std::string& projectFile, const QString& name) {
  std::vector<TNamedRecord> records;
  EXPECT_NO_THROW(records = ReadProjectFileNames(projectFile));
  for (const TNamedRecord& r : records)
    if (r.Kind == "Merker" && AuthorRecordText(r.DisplayName) == name && !r.Numbers.empty()) return static_cast<int>(r.Numbers[0]);
  ADD_FAILURE() << "no flag " << name.toStdString() << " in the project file";
  return -1;
}

// The first module block of the list that commands the output channel of the module: its
// command byte (channel in the upper three bits, command below) and the bytes after it.
const TImageOp* AuthorBlockFor(const std::vector<TImageOp>& ops, int key, int channel) {
  for (const TImageOp& op : ops)
    if (op.Code == 1 && op.Bytes.size() >= 3 && op.Bytes[0] == key && (op.Bytes[2] >> 5) == channel) return &op;
  return nullptr;
}

// The command (the low five bits of the command byte) the list gives the output channel of the
// module; -1 when it gives it none.
int AuthorCommandFor(const std::vector<TImageOp>& ops, int key, int channel) {
  const TImageOp* op = AuthorBlockFor(ops, key, channel);
  return op ? op->Bytes[2] & 0x1F : -1;
}

// The addresses the module page gave the modules, and the number of the condition's flag.
struct TAuthorAddresses {
  int Input = -1, Output = -1, SecondInput = -1, SecondOutput = -1, Flag = -1;
};

// The operations of a clock's switch-on and switch-off lists.
std::vector<TImageOp> AuthorClockLists(const TProgramImage& image, const TImageClock& clock) {
  std::vector<TImageOp> ops;
  for (uint16_t list : {clock.OnList, clock.OffList}) {
    if (list == 0) continue;
    const std::vector<TImageOp> some = image.ListAt(list);
    ops.insert(ops.end(), some.begin(), some.end());
  }
  return ops;
}

// The program file's images, each read on its own: the links made in each control module, the
// clocks and the power-on state.
void ExpectAuthorImage(const std::string& programFile, const TAuthorAddresses& at) {
  const int inputAddress = at.Input, outputAddress = at.Output, flagNumber = at.Flag;
  std::vector<TProgramImage> images;
  ASSERT_NO_THROW(images = TProgramImage::ReadProgramFile(programFile));
  ASSERT_EQ(images.size(), 2u) << "one image per control module";
  const TProgramImage& image = images[0];
  std::vector<TImageEvent> events;
  ASSERT_NO_THROW(events = image.Events());
  // The lists of an input channel (push buttons shift their channel by 3).
  const auto listsOf = [&](int channel) {
    std::vector<TImageOp> ops;
    for (const TImageEvent& e : events)
      if (e.ModuleKey == inputAddress && (e.EventByte >> 3) == channel) ops.insert(ops.end(), e.Ops.begin(), e.Ops.end());
    return ops;
  };
  const int outputKey = 2 * 32 + outputAddress;  // switching modules are of base class 2
  // The direct link: "Treppenlicht" (command 10) to channel 0 with 120 seconds, little-endian.
  const std::vector<TImageOp> hall = listsOf(0);
  const TImageOp* staircase = AuthorBlockFor(hall, outputKey, 0);
  ASSERT_TRUE(staircase) << "no command of the first push button to the first light";
  EXPECT_EQ(staircase->Bytes[2] & 0x1F, 10);
  ASSERT_GE(staircase->Bytes.size(), 5u);
  EXPECT_EQ(staircase->Bytes[staircase->Bytes.size() - 2], 120);
  EXPECT_EQ(staircase->Bytes[staircase->Bytes.size() - 1], 0);
  // The logical link: a header with a then- and an else-list, each switching its light on (1).
  const std::vector<TImageOp> kitchen = listsOf(1);
  const auto header = std::find_if(kitchen.begin(), kitchen.end(), [](const TImageOp& op) { return op.Code == 131; });
  ASSERT_NE(header, kitchen.end()) << "no logical link with an else part on the second push button";
  std::vector<TImageOp> thenList, elseList;
  // The condition: WENN the flag "Anwesend" is on (type 25, state "ein": bit 7 clear, its number),
  // then the closing 0.
  std::vector<TImageOp> condition;
  ASSERT_NO_THROW(condition = image.ListAt(header->Word(0)));
  ASSERT_EQ(condition.size(), 1u) << "not one condition";
  EXPECT_EQ(condition[0].Code, 25) << "not the flag, or not its state \"ein\"";
  EXPECT_EQ(condition[0].Bytes, std::vector<uint8_t>{static_cast<uint8_t>(flagNumber)}) << "not the flag \"Anwesend\"";
  ASSERT_NO_THROW(thenList = image.ListAt(header->Word(2)));
  ASSERT_NO_THROW(elseList = image.ListAt(header->Word(4)));
  EXPECT_EQ(AuthorCommandFor(thenList, outputKey, 1), 1) << "the then-list does not switch the kitchen light on";
  EXPECT_EQ(AuthorCommandFor(elseList, outputKey, 2), 1) << "the else-list does not switch the bathroom light on";
  // The tool: its push button toggles (3) the garden light.
  EXPECT_EQ(AuthorCommandFor(listsOf(3), outputKey, 4), 3) << "the tool's push button does not toggle its light";
  // The clocks: every day 06:30 to 08:00; Saturday 07:00 to Sunday 22:00.
  const std::vector<TImageClock> clocks = image.Clocks();
  ASSERT_EQ(clocks.size(), 2u);
  const auto times = [](const TImageClock& c) {
    return std::vector<int>{c.OnDays, c.OnHour, c.OnMinute, c.OffDays, c.OffHour, c.OffMinute};
  };
  EXPECT_EQ(times(clocks[0]), (std::vector<int>{127, 6, 30, 127, 8, 0}));
  EXPECT_EQ(times(clocks[1]), (std::vector<int>{0x20, 7, 0, 0x40, 22, 0}));
  // Their links: "Morgenlicht" switches the bathroom light on (1), "Wochenende" the kitchen light.
  std::vector<TImageOp> morning, weekend;
  ASSERT_NO_THROW(morning = AuthorClockLists(image, clocks[0]));
  ASSERT_NO_THROW(weekend = AuthorClockLists(image, clocks[1]));
  EXPECT_EQ(AuthorCommandFor(morning, outputKey, 2), 1) << "the daily clock does not switch the bathroom light on";
  EXPECT_EQ(AuthorCommandFor(weekend, outputKey, 1), 1) << "the weekly clock does not switch the kitchen light on";
  // The group: "Taster Bad" commands both of its members, "Licht Keller" and "Licht Garten", alike.
  const std::vector<TImageOp> bathButton = listsOf(2);
  const int cellar = AuthorCommandFor(bathButton, outputKey, 3);
  EXPECT_NE(cellar, -1) << "the group's link does not reach \"Licht Keller\"";
  EXPECT_EQ(AuthorCommandFor(bathButton, outputKey, 4), cellar) << "the group's link does not command \"Licht Garten\" alike";
  EXPECT_EQ(AuthorBlockFor(bathButton, outputKey, 0), nullptr) << "the group's link reaches a light outside it";
  // Power-on: "Licht Keller" on, "Licht Flur" as the class's default, off.
  EXPECT_EQ(image.PowerOnState(2, outputAddress, 3), 2);
  EXPECT_EQ(image.PowerOnState(2, outputAddress, 0), 0);

  // The second control module's image: its push button's one event switches its light on, in
  // its own image.
  const TProgramImage& upstairs = images[1];
  std::vector<TImageEvent> upstairsEvents;
  ASSERT_NO_THROW(upstairsEvents = upstairs.Events());
  ASSERT_EQ(upstairsEvents.size(), 1u) << "not the one link of the second control module";
  EXPECT_EQ(upstairsEvents[0].ModuleKey, at.SecondInput);
  EXPECT_EQ(upstairsEvents[0].EventByte >> 3, 0);
  EXPECT_EQ(AuthorCommandFor(upstairsEvents[0].Ops, 2 * 32 + at.SecondOutput, 0), 1)
      << "the second control module's push button does not switch its light on";
  EXPECT_TRUE(std::none_of(upstairsEvents[0].Ops.begin(), upstairsEvents[0].Ops.end(),
                           [](const TImageOp& op) { return op.Code == 37; }))
      << "the second control module's link jumps into another control module";
}

// The documentation's pages (pdftotext's form feeds) and whether one page holds all the texts.
bool AuthorOnOnePage(const QStringList& pages, const QStringList& texts) {
  for (const QString& page : pages) {
    bool all = true;
    for (const QString& t : texts) all = all && page.contains(t);
    if (all) return true;
  }
  return false;
}

TEST_F(Author, FromAnEmptyHomeToADocumentedProject) {
  const QString customer = QStringLiteral("Elektro Größer GmbH");
  ExpectTheWizard();
  StartProgram({}, false);
  // The first save over the project tells once where its previous version went.
  AlwaysAnswer(QStringLiteral("liegt jetzt im Papierkorb"), QStringLiteral("OK"));
  ASSERT_TRUE(WaitForDialogsHandled());

  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("A-2026-001"), QStringLiteral("Haus Größer"), customer));
  const std::string projectFile = DataFolder() + "projects/A-2026-001.zpf";
  const std::string programFile = DataFolder() + "projects/A-2026-001.prg";

  ASSERT_NO_FATAL_FAILURE(AddSecondControlModule(QStringLiteral("Obergeschoss")));
  ASSERT_NO_FATAL_FAILURE(AddModules());
  for (const QString& flag : {QStringLiteral("Nachtabsenkung"), QStringLiteral("Anwesend")}) {
    ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, flag));
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));
  }
  ASSERT_NO_FATAL_FAILURE(AddClocks());
  ASSERT_NO_FATAL_FAILURE(AddTexts());
  // The group "Außenlicht" with two outputs of the switching module.
  ASSERT_NO_FATAL_FAILURE(AddGroup(QStringLiteral("Außenlicht"), {kAuthorOutputs[3], kAuthorOutputs[4]}));
  ASSERT_NO_FATAL_FAILURE(SetPowerOn());
  TFrFunktion* links = ShowLinkPage();
  ASSERT_TRUE(links);
  ASSERT_NO_FATAL_FAILURE(LinkDirectly(links));
  ASSERT_NO_FATAL_FAILURE(LinkLogically(links));
  ASSERT_NO_FATAL_FAILURE(LinkClocksAndGroup(links));
  ASSERT_NO_FATAL_FAILURE(PlaceTool());
  ASSERT_NO_FATAL_FAILURE(FillSecondControlModule(QStringLiteral("Obergeschoss")));

  // --- "Projekt erstellen", saved, saved compressed, closed, the compressed file opened ---
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb"; }, 60000))
      << "the build did not end on its page";
  ASSERT_TRUE(std::filesystem::exists(programFile));
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(projectFile); }));
  const std::string compressedFile = SaveAsCompressed(QStringLiteral("A-2026-001"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(CloseAndOpen(QStringLiteral("A-2026-001.zcf")));
  // The opened compressed file saved again, over itself.
  const auto compressedAt = std::filesystem::last_write_time(compressedFile);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::last_write_time(compressedFile) != compressedAt; }))
      << "the opened compressed file was not saved";
  const QString pdf = SaveDocumentation(QStringLiteral("Haus.pdf"));
  EndProgram();

  // --- the independent readers ---
  // The tables: the customer's row, and the project's row naming the customer by number.
  QString customerNumber;
  for (const auto& row : DbfTableRows(DataFolder() + "database/Kunden.dbf"))
    if (row.value(QStringLiteral("NAME")) == customer) customerNumber = row.value(QStringLiteral("NUMMER"));
  EXPECT_FALSE(customerNumber.isEmpty()) << "no row of the customer in the customer table";
  EXPECT_NE(customerNumber, QStringLiteral("0")) << "the customer has the number of the table's own record";
  int projectRows = 0;
  for (const auto& row : DbfTableRows(DataFolder() + "database/Projekte.dbf")) {
    if (row.value(QStringLiteral("PROJEKTNUM")) != QStringLiteral("A-2026-001")) continue;
    ++projectRows;
    EXPECT_EQ(row.value(QStringLiteral("PROJEKTNAM")), QStringLiteral("Haus Größer"));
    EXPECT_EQ(row.value(QStringLiteral("KUNDENNUMM")), customerNumber) << "the project's row names another customer";
  }
  EXPECT_EQ(projectRows, 1) << "not one row of the project in the project table";
  for (const QString& expected : {customer, QStringLiteral("Haus Größer")})
    EXPECT_TRUE(AuthorHasStringValue(projectFile, expected)) << expected.toStdString() << " is not in the project file";
  ExpectAuthorRecords(projectFile);
  ExpectAuthorImage(programFile, {fInputAddress, fOutputAddress, fSecondInputAddress, fSecondOutputAddress,
                                  AuthorFlagNumber(projectFile, QStringLiteral("Anwesend"))});
  // The compressed file, saved again after it was opened: inflated by zlib, it holds the same
  // records.
  ASSERT_NO_FATAL_FAILURE(ExpectAuthorRecords(InflateFile(compressedFile, DataFolder() + "projects/inflated.zpf")));

  // The documentation of the project opened from the compressed file.
  const QString text = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  const QStringList pages = text.split(QLatin1Char('\f'));
  QStringList everything = {QStringLiteral("A-2026-001"), customer, QStringLiteral("Obergeschoss"),
                            QStringLiteral("Nachtabsenkung"), QStringLiteral("Anwesend"), QStringLiteral("Morgenlicht"),
                            QStringLiteral("Wochenende"), QStringLiteral("06:30"), QStringLiteral("08:00"),
                            QStringLiteral("07:00"), QStringLiteral("22:00"), QStringLiteral("Begrüßung"),
                            QStringLiteral("Guten Tag"), QStringLiteral("Alarm"), QStringLiteral("Fenster offen"),
                            QStringLiteral("Außenlicht"), QStringLiteral("Treppenlicht"), QStringLiteral("Gartenlicht")};
  everything << kAuthorInputs << kAuthorOutputs << kAuthorDimmers << kAuthorBlinds;
  for (const QString& expected : everything)
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " is not in the documentation";
  const auto output = [&](int channel) {
    return QStringLiteral("STM.00.OUT.%1.%2").arg(fOutputAddress, 2, 10, QLatin1Char('0')).arg(channel, 2, 10, QLatin1Char('0'));
  };
  // Each object on the page of its section.
  const std::vector<QStringList> together = {
      {QStringLiteral("Haus Größer"), customer},
      {QStringLiteral("Steuermoduldaten"), QStringLiteral("Obergeschoss")},
      {QStringLiteral("Eingangsmodul 8fach"), kAuthorInputs[0], kAuthorInputs[3]},
      {QStringLiteral("Schaltmodul 8fach"), kAuthorOutputs[0], kAuthorOutputs[4]},
      {QStringLiteral("Universaldimmer 2fach"), kAuthorDimmers[0], kAuthorDimmers[1]},
      {QStringLiteral("Rolladenmodul 4fach"), kAuthorBlinds[0], kAuthorBlinds[1]},
      {QStringLiteral("Tagesuhren"), QStringLiteral("Morgenlicht"), QStringLiteral("06:30"), QStringLiteral("08:00")},
      {QStringLiteral("Wochenuhren"), QStringLiteral("Wochenende"), QStringLiteral("07:00"), QStringLiteral("22:00"),
       QStringLiteral("--,--,--,--,--,Sa,--,"), QStringLiteral("--,--,--,--,--,--,So,")},
      {QStringLiteral("Merkerdaten"), QStringLiteral("Nachtabsenkung"), QStringLiteral("Anwesend")},
      {QStringLiteral("Anzeigetexte"), QStringLiteral("Begrüßung"), QStringLiteral("Guten Tag"), QStringLiteral("Alarm"),
       QStringLiteral("Fenster offen")},
      {QStringLiteral("Außenlicht"), kAuthorOutputs[3], kAuthorOutputs[4]},
      {QStringLiteral("Basisprogrammierung"), QStringLiteral("Gartenlicht")},
      // The links name their targets by address ("STM.00.OUT.00.01").
      {QStringLiteral("Funktionsprogrammierung Module"), kAuthorInputs[0], QStringLiteral("WENN"), QStringLiteral("DANN"),
       output(0) + QStringLiteral(":Treppenlicht < t= 120 Sekunden >")},
      {QStringLiteral("Funktionsprogrammierung Module"), kAuthorInputs[1], QStringLiteral("UND"),
       QStringLiteral(".MRK.00.01:EIN"), output(1) + QStringLiteral(":EIN"), QStringLiteral("SONST"),
       output(2) + QStringLiteral(":EIN")},
  };
  for (const QStringList& texts : together)
    EXPECT_TRUE(AuthorOnOnePage(pages, texts)) << "no page shows " << texts.join(QStringLiteral(" + ")).toStdString()
                                               << "; pages with " << texts[1].toStdString() << ":\n"
                                               << pages.filter(texts[1]).join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
