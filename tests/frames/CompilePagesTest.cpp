// The progress pages of "Projekt erstellen": a build of the sample project reports every link on
// the program build page, and showing a page again starts empty.

#include "frames/FrCompile.h"
#include "model/Verbindung.h"
#include "project/SystemHelpers.h"
#include "shell/FormMain.h"
#include "tests/frames/PageFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include <memory>
#include <vector>

namespace zyn::test {
namespace {

TEST_F(PageTest, CompilePagesReportTheBuild) {
  ASSERT_TRUE(form->CompileOnly());
  auto* verb = dynamic_cast<TFrCompVerb*>(form->FM->GetFrame(QStringLiteral("FrCompVerb")));
  ASSERT_TRUE(verb);
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrCompVerb"));
  ASSERT_GT(verb->Count(), 0);
  // What the build left pending comes as soon as the programme is idle.
  ASSERT_TRUE(QTest::qWaitFor([verb] { return verb->PendingLines() == 0; }));
  const QStringList lines = verb->Memo1->toPlainText().split(QLatin1Char('\n'));
  // A line for every link, then the closing line: what was built.
  ASSERT_EQ(lines.size(), verb->Count() + 1);
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Fertig: "))) << lines.last().toStdString();
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral(", %1 Verbindungen erstellt.").arg(verb->Count())))
      << lines.last().toStdString();
  // The counter counts the protocol's lines for links.
  EXPECT_EQ(verb->Label1->text(), QString::number(lines.size() - 1) + QStringLiteral(" Verbindungen erzeugt"));
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Erzeuge Binärcode für Verbindung.: "))) << lines[0].toStdString();
  EXPECT_EQ(verb->ST->text(), QStringLiteral("STM.0"));
  Screenshot(verb, "FrCompVerb");

  // A logic link compiled in phase 1.
  TVerbindung logic;
  logic.SetKind(1);
  verb->ShowCompileProgress(1, &logic);
  verb->Flush();
  EXPECT_TRUE(verb->Memo1->toPlainText()
                  .split(QLatin1Char('\n'))
                  .last()
                  .startsWith(QStringLiteral("Erzeuge logische Bedingung für Verknüpfung: ")));
  // Every report is a protocol line and counts, also a link reported again, and a link reported
  // after another one was freed at its place.
  verb->ShowCompileProgress(0, &logic);
  {
    auto member = std::make_unique<TVerbindung>();
    verb->ShowCompileProgress(2, member.get());
    member.reset();
    auto next = std::make_unique<TVerbindung>();
    verb->ShowCompileProgress(2, next.get());
  }
  verb->Flush();
  const QStringList logged = verb->Memo1->toPlainText().split(QLatin1Char('\n'));
  // Less the closing line of the build.
  EXPECT_EQ(verb->Label1->text(), QString::number(logged.size() - 1) + QStringLiteral(" Verbindungen erzeugt"));
  EXPECT_EQ(verb->Count(), logged.size() - 1);
  verb->ShowCompileProgress(0, nullptr);  // nothing without a link
  const int count = verb->Count();
  form->FM->SetCurrentFrame(QStringLiteral("FrStmBearb"));
  form->FM->SetCurrentFrame(QStringLiteral("FrCompVerb"));
  EXPECT_EQ(verb->Count(), 0);
  EXPECT_GT(count, 0);
  EXPECT_TRUE(verb->Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(verb->EK->text().isEmpty());

  auto* tools = ShowPage<TFrCompile>("FrCompile");
  tools->SetOverallMaximum(3);
  tools->StepOverall();
  tools->AddMessage("Steuermodul 0");
  EXPECT_EQ(tools->PB1->value(), 1);
  form->FM->SetCurrentFrame(QStringLiteral("FrStmBearb"));
  ShowFrame("FrCompile");
  EXPECT_EQ(tools->PB1->value(), 0);
  EXPECT_EQ(tools->LB->count(), 0);
}

TEST_F(PageTest, ProgramBuildPageGathersLinksBetweenScreenUpdates) {
  auto* verb = ShowPage<TFrCompVerb>("FrCompVerb");
  ASSERT_TRUE(verb);
  const int links = 3000;
  // Links apart.
  std::vector<TVerbindung> all(links);
  for (TVerbindung& link : all) link.SetKind(0);
  for (TVerbindung& link : all) verb->ShowCompileProgress(0, &link);
  // The first link at once, the others gathered between updates: far fewer updates than links (a
  // page that shows every link as it comes updates the screen 3000 times).
  EXPECT_GE(verb->ScreenUpdates(), 1);
  EXPECT_LE(verb->ScreenUpdates(), links / 5);
  EXPECT_EQ(verb->Count(), links);
  ASSERT_TRUE(QTest::qWaitFor([verb] { return verb->PendingLines() == 0; }));
  EXPECT_EQ(verb->Memo1->blockCount(), links);  // every link has its protocol line
  EXPECT_EQ(verb->Label1->text(), QString::number(links) + QStringLiteral(" Verbindungen erzeugt"));
}

// Once the tools are generated and no conflict stands, the tool compiler page stays with its last
// state for the wait before the program build page comes.
TEST_F(PageTest, ToolCompilerPageStaysAMomentBeforeTheBuild) {
  auto* tools = dynamic_cast<TFrCompile*>(form->FM->GetFrame(QStringLiteral("FrCompile")));
  ASSERT_TRUE(tools);
  struct TSeen {
    QString Frame;
    bool ToolsDone;
  };
  std::vector<TSeen> seen;
  // Called only while the programme waits.
  SetProcessEventsHook([&] {
    seen.push_back({form->FM->CurrentFrame(), tools->LB->count() > 0 && tools->PB1->value() == tools->PB1->maximum()});
  });
  TMainForm::SetCompileWait(1);
  const bool built = form->CompileOnly();
  TMainForm::SetCompileWait(0);
  SetProcessEventsHook([] { QApplication::processEvents(); });
  ASSERT_TRUE(built);
  ASSERT_FALSE(seen.empty());
  for (const TSeen& s : seen) {
    EXPECT_EQ(s.Frame, QStringLiteral("FrCompile"));
    EXPECT_TRUE(s.ToolsDone);
  }
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrCompVerb"));
}

}  // namespace
}  // namespace zyn::test
