// What the editing pages ask before work is lost or taken along, as an installer meets it:
// - a dimmer curve made and renamed, not taken with "Änderungen übernehmen": leaving the page asks
//   (Nein drops it), ending the programme asks (Ja writes it into "Kennlinien.xml", read by
//   xmllint);
// - "Änderungen verwerfen" on the module page asks whether to discard, Return takes the safe
//   "Nein", and the page stays on the control module's tab it was on;
// - deleting an input module names the links it owns and the tool slots it leaves unbound.

#include "frames/FrEditKennlinie.h"
#include "frames/FrModulBearb.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"

#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace zyn::test {
namespace {

class EditPagesAsk : public TJourney {
 protected:
  template <class T>
  T* Page(const char* key) {
    if (!WaitForPage(key)) return nullptr;
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  // The programme started, the fixture opened, the side bar's page shown; the page, or nullptr.
  template <class T>
  T* OpenOnPage(const std::string& fixture, const char* key) {
    StartProgram();
    OpenFixtureProject(fixture);
    const QString title = QString::fromStdString(fixture.substr(0, fixture.find('.')));
    if (!WaitFor([&] { return Main().windowTitle().contains(title); })) {
      ADD_FAILURE() << fixture << " did not open";
      return nullptr;
    }
    SideBarClick(key);
    return Page<T>(key);
  }
  // How many elements or attributes of the curve file hold exactly the text (xmllint's count).
  static int CurveFileHolds(const QString& text) {
    const QString file = QString::fromStdString(DataFolder() + "system/Kennlinien.xml");
    const QString count = ToolOutput(QStringLiteral("xmllint"),
                                     {QStringLiteral("--xpath"),
                                      QStringLiteral("count(//*[text()='%1'] | //@*[.='%1'])").arg(text), file})
                              .trimmed();
    return count.toInt();
  }
  // On the curve page: a new curve, renamed in the list with F2.
  void AddCurveNamed(TFrEditKennlinie* curves, const QString& name) {
    const int before = curves->KTV->topLevelItemCount();
    Click(curves->BtnAdd);
    ASSERT_TRUE(WaitFor([&] { return curves->KTV->topLevelItemCount() == before + 1; })) << "no curve added";
    QTreeWidgetItem* added = curves->KTV->topLevelItem(before);
    ASSERT_NO_FATAL_FAILURE(ClickTreeItem(curves->KTV, added));
    Key(QStringLiteral("F2"));
    ASSERT_TRUE(WaitForKeyHandled(Qt::Key_F2));
    Key(QStringLiteral("ctrl+a"));
    Type(name);
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return added->text(0) == name; })) << "the curve was not renamed";
  }
  // The line of the question below the line that ends with heading (the first line begins with the
  // box's caption); empty (and a failure) when there is none.
  static QString LineBelow(const QString& question, const QString& heading) {
    const QStringList lines = question.split(QLatin1Char('\n'));
    int at = 0;
    while (at < lines.size() && !lines[at].endsWith(heading)) ++at;
    if (at + 1 >= lines.size()) {
      ADD_FAILURE() << "no line below \"" << heading.toStdString() << "\" in: " << question.toStdString();
      return {};
    }
    return lines[at + 1];
  }
  // "Löschen" on the module page with the module chosen whose node holds the text; the question's
  // text (its screenshot under the name), answered "Nein".
  QString DeleteQuestion(TFrModulBearb* modules, const QString& start, const std::string& screenshot) {
    QTreeWidgetItem* node = NodeWith(modules->MTV, start);
    EXPECT_TRUE(node) << start.toStdString();
    if (!node) return {};
    ClickTreeItem(modules->MTV, node);
    auto asked = std::make_shared<QString>();
    OnDialog(QStringLiteral("wirklich gelöscht"), [this, asked, screenshot](QWidget* dialog) {
      *asked = DialogText(dialog);
      Screenshot(screenshot);
      ClickButton(dialog, QStringLiteral("Nein"));
    });
    Click(modules->BtnDelete);
    EXPECT_TRUE(WaitForDialogsHandled()) << "no delete question";
    EXPECT_EQ(NodeWith(modules->MTV, start), node) << "\"Nein\" deleted the module";
    return *asked;
  }
};

TEST_F(EditPagesAsk, ACurveNotTakenIsAskedForWhenThePageOrTheProgrammeIsLeft) {
  auto* curves = OpenOnPage<TFrEditKennlinie>("Zweihaus.zpf", "FrEditKennlinie");
  ASSERT_TRUE(curves);
  const int standard = curves->KTV->topLevelItemCount();
  ASSERT_NO_FATAL_FAILURE(AddCurveNamed(curves, QStringLiteral("Flur dimmbar")));
  Screenshot("EditPagesAsk-curve-added");

  // Another page: the question comes; "Nein" drops the curve.
  auto question = std::make_shared<QString>();
  OnDialog(QStringLiteral("Kennlinien wurden"), [this, question](QWidget* dialog) {
    *question = DialogText(dialog);
    Screenshot("EditPagesAsk-curve-question");
    ClickButton(dialog, QStringLiteral("Nein"));
  });
  SideBarClick("FrMerker");
  ASSERT_TRUE(WaitForDialogsHandled()) << "leaving the page with a curve not taken asked nothing";
  EXPECT_TRUE(question->contains(QStringLiteral("Sollen die Änderungen übernommen werden?")))
      << question->toStdString();
  ASSERT_TRUE(WaitForPage("FrMerker"));
  EXPECT_EQ(CurveFileHolds(QStringLiteral("Flur dimmbar")), 0);
  SideBarClick("FrEditKennlinie");
  ASSERT_TRUE(WaitForPage("FrEditKennlinie"));
  EXPECT_EQ(curves->KTV->topLevelItemCount(), standard) << "the dropped curve is still listed";
  EXPECT_FALSE(curves->BtnOK->isEnabled());

  // Made again and the programme ended: the question comes; "Ja" writes the curve.
  ASSERT_NO_FATAL_FAILURE(AddCurveNamed(curves, QStringLiteral("Flur dimmbar")));
  Answer(QStringLiteral("Kennlinien wurden"), QStringLiteral("Ja"));
  EndProgram();
  EXPECT_EQ(CurveFileHolds(QStringLiteral("Flur dimmbar")), 1) << "the curve is not in Kennlinien.xml";
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(EditPagesAsk, TheModulePagesDiscardAsksWithNeinAsDefaultAndStaysOnItsTab) {
  auto* modules = OpenOnPage<TFrModulBearb>("Zweihaus.zpf", "FrModulBearb");
  ASSERT_TRUE(modules);
  ClickTab(modules->TC, QStringLiteral("Steuermodul 1"));
  ASSERT_TRUE(WaitFor([&] { return modules->TC->currentIndex() == 1; }));
  const int listed = modules->WorkList().Count();
  ASSERT_NO_FATAL_FAILURE(AddModule(QStringLiteral("Ausgangsmodule")));
  ASSERT_TRUE(WaitFor([&] { return modules->WorkList().Count() == listed + 1; })) << "no module added";

  // The discard question; Return takes its default, which keeps the new module.
  auto question = std::make_shared<QString>();
  OnDialog(QStringLiteral("verworfen"), [this, question](QWidget* dialog) {
    *question = DialogText(dialog);
    Screenshot("EditPagesAsk-discard-question");
    Key(QStringLiteral("Return"));
  });
  Click(modules->BtnCancel);
  ASSERT_TRUE(WaitForDialogsHandled()) << "the discard button asked nothing";
  EXPECT_TRUE(question->contains(QStringLiteral("Sollen die Änderungen verworfen werden?"))) << question->toStdString();
  EXPECT_EQ(modules->WorkList().Count(), listed + 1) << "Return discarded the new module";
  EXPECT_TRUE(modules->BtnOK->isEnabled());
  EXPECT_EQ(modules->TC->currentIndex(), 1);

  // "Ja" discards it; the page stays on the tab of control module 1.
  Answer(QStringLiteral("verworfen"), QStringLiteral("Ja"));
  Click(modules->BtnCancel);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] { return modules->WorkList().Count() == listed; })) << "the new module was not discarded";
  EXPECT_EQ(modules->TC->currentIndex(), 1) << "the page went to another control module's tab";
  EXPECT_EQ(modules->TC->tabText(modules->TC->currentIndex()), QStringLiteral("Steuermodul 1"));
  EXPECT_FALSE(modules->BtnOK->isEnabled());
  Screenshot("EditPagesAsk-discarded");
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Zweihaus": the input module's first input switches the first output; the question names that
// link below the count of the module's own links.
TEST_F(EditPagesAsk, DeletingAnInputModuleNamesTheLinksItOwns) {
  auto* modules = OpenOnPage<TFrModulBearb>("Zweihaus.zpf", "FrModulBearb");
  ASSERT_TRUE(modules);
  const QString question = DeleteQuestion(modules, QStringLiteral("INP.01"), "EditPagesAsk-own-links-question");
  const QString link = LineBelow(question, QStringLiteral("Das Modul verwaltet 1 programmierte Verbindungen"));
  EXPECT_TRUE(link.startsWith(QStringLiteral("    ")) && link.contains(QStringLiteral("INP.01.00")) &&
              link.contains(QStringLiteral("--->")) && link.contains(QStringLiteral("OUT.05.")))
      << "the link is not named: " << question.toStdString();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Logikhaus": the tool "Flur Taster" of control module 0 and the project-wide tools "Konflikt" and
// "Ohne Konflikt" are bound to inputs of the input module at address 1; deleting that module names
// each slot it leaves unbound.
TEST_F(EditPagesAsk, DeletingAnInputModuleNamesTheToolSlotsItEmpties) {
  auto* modules = OpenOnPage<TFrModulBearb>("Logikhaus.zpf", "FrModulBearb");
  ASSERT_TRUE(modules);
  const QString question = DeleteQuestion(modules, QStringLiteral(".01-"), "EditPagesAsk-tool-slot-question");
  EXPECT_EQ(LineBelow(question, QStringLiteral("4 Tool- Anschlüsse verlieren 4 Objekte")),
            QStringLiteral("    Flur Taster - T (danach nicht belegt)"));
  for (const QString& slot : {QStringLiteral("    Konflikt - T (danach nicht belegt)"),
                              QStringLiteral("    Ohne Konflikt - X (danach nicht belegt)")})
    EXPECT_TRUE(question.contains(slot + QLatin1Char('\n'))) << question.toStdString();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
