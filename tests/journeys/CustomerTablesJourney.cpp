// The customer and project tables walked as the installer walks them: a project made without a
// customer, a customer added on "Kunde...", then on "Projekt..." the project's record opened with
// "Datensatz bearbeiten", the new customer chosen in "Kunde:" and the record taken. Python3-dbfread
// reads "Projekte.dbf": the project's row names the chosen customer.

#include "frames/core/ProjectTables.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace zyn::test {
namespace {

using CustomerTables = TJourney;

TEST_F(CustomerTables, AnExistingProjectRecordTakesAnotherCustomer) {
  StartProgram();
  NewProject(QStringLiteral("4711"), QStringLiteral("Haus Weber"));
  ASSERT_FALSE(HasFatalFailure());

  // "Kunde...": a customer inserted, named and taken.
  ToolbarCommand("Kundendaten1");
  ASSERT_TRUE(WaitForPage("FrKunden"));
  QWidget* customers = Main().FM->GetFrame(QStringLiteral("FrKunden"));
  Click(Find<QToolButton>(QStringLiteral("NavInsert"), customers));
  auto* number = Find<QLineEdit>(QStringLiteral("ENummer"), customers);
  ASSERT_TRUE(WaitFor([&] { return number->text() == QStringLiteral("1"); })) << number->text().toStdString();
  auto* name = Find<QLineEdit>(QStringLiteral("EVorname"), customers);
  Click(name);
  Type(QStringLiteral("Schulz Elektro"));
  ASSERT_TRUE(WaitFor([&] { return name->text() == QStringLiteral("Schulz Elektro"); }));
  auto* post = Find<QToolButton>(QStringLiteral("NavPost"), customers);
  Click(post);
  ASSERT_TRUE(WaitFor([&] { return !post->isEnabled(); })) << "the customer was not taken";

  // "Projekt...": the project's record edited, the new customer chosen, the record taken.
  ToolbarCommand("Projektdaten1");
  ASSERT_TRUE(WaitForPage("FrProjekte"));
  QWidget* projects = Main().FM->GetFrame(QStringLiteral("FrProjekte"));
  auto* projectNumber = Find<QLineEdit>(QStringLiteral("PN"), projects);
  ASSERT_TRUE(WaitFor([&] { return projectNumber->text() == QStringLiteral("4711"); }));
  auto* box = Find<QComboBox>(QStringLiteral("DBLC"), projects);
  EXPECT_FALSE(box->isEnabled());
  Click(Find<QToolButton>(QStringLiteral("NavEdit"), projects));
  ASSERT_TRUE(WaitFor([&] { return box->isEnabled(); })) << "\"Datensatz bearbeiten\" leaves the customer box closed";
  ChooseStarting(box, QStringLiteral("1  Schulz Elektro"));
  ASSERT_FALSE(HasFatalFailure());
  post = Find<QToolButton>(QStringLiteral("NavPost"), projects);
  Click(post);
  ASSERT_TRUE(WaitFor([&] { return !post->isEnabled() && !box->isEnabled(); })) << "the record was not taken";
  EndProgram(QStringLiteral("Nein"));

  QString customer = QStringLiteral("(no row)");
  for (const auto& row : DbfTableRows(ProjekteTableFile(DataFolder() + "database/")))
    if (row.value(QStringLiteral("PROJEKTNUM")) == QStringLiteral("4711"))
      customer = row.value(QStringLiteral("KUNDENNUMM"));
  EXPECT_EQ(customer, QStringLiteral("1")) << "the project's row names another customer";
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
