// The progress pages of "Projekt erstellen": a build of the sample project reports every link on
// the program build page, and showing a page again starts empty.

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "frames/FrCompile.h"
#include "model/Merker.h"
#include "model/base/Cp1252.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/Verbindung.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "tests/compiler/CompilerFixture.h"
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
#include <QTimer>

#include <algorithm>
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
  // A line for every link, then the closing lines: what was built, and what the counter counts.
  ASSERT_EQ(lines.size(), verb->Count() + 3);
  EXPECT_TRUE(lines[verb->Count()].startsWith(QStringLiteral("Fertig: 2 Steuermodulprogramme mit ")))
      << lines[verb->Count()].toStdString();
  EXPECT_TRUE(lines[verb->Count() + 1].startsWith(
      QStringLiteral("Der Zähler oben zählt die %1 Zeilen des Protokolls").arg(verb->Count())))
      << lines[verb->Count() + 1].toStdString();
  // The counter counts the protocol's lines for links.
  EXPECT_EQ(verb->Label1->text(), QString::number(lines.size() - 3) + QStringLiteral(" Verbindungen erzeugt"));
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
  // Less the closing lines of the build.
  EXPECT_EQ(verb->Label1->text(), QString::number(logged.size() - 3) + QStringLiteral(" Verbindungen erzeugt"));
  EXPECT_EQ(verb->Count(), logged.size() - 3);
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

// The protocol follows the build's phases: a logical link has a line in the binary-code phase and
// one in the condition phase, a clock's links have none. The closing line counts what was built:
// every link once, a clock's links too; and since the counter counts the protocol's lines, another
// figure, the lines after it say so: the two never read as the same thing counted twice.
TEST_F(PageTest, TheClosingLineCountsEveryLinkBuiltOnce) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul* in = nullptr;
  TModul* out = nullptr;
  for (int i = 0; i < s0.Module.Count(); ++i) {
    TModul* m = s0.Module.GetModul(i);
    if (m->ModulKennung == "INP") in = m;
    if (m->ModulKennung == "OUT") out = m;
  }
  ASSERT_TRUE(in && out);
  TVerbindung& logic = LinkFromInput(*in->Eingaenge().GetItem(2), *in, 0, 1, 1);
  SetModuleEndpoint(logic.Target(), *out, 0, 2, 5, 2);
  SetCondition(logic, 0, kObjMerker, 0, 0, 5, 1, "MRK", "MRK5");
  TUhr& day = *s0.Uhren.FindByAddress(0);
  SetModuleEndpoint(LinkFromObject(day, kObjUhr, "UHR", 0, 0).Target(), *out, 0, 1, 5, 2);
  SetModuleEndpoint(LinkFromObject(day, kObjUhr, "UHR", 0, 1).Target(), *out, 0, 1, 5, 3);
  // Two plain links of the sample, the logical one, the clock's two.
  int links = 0;
  for (int i = 0; i < s0.Module.Count(); ++i)
    for (int k = 0; k < s0.Module.GetModul(i)->Eingaenge().Count(); ++k)
      links += s0.Module.GetModul(i)->Eingaenge().GetEingang(k)->Verbindungen().Count();
  for (int i = 0; i < s0.Uhren.Count(); ++i) links += s0.Uhren.GetUhr(i)->Verbindungen().Count();
  ASSERT_EQ(links, 5);

  ASSERT_TRUE(form->CompileOnly());
  auto* verb = dynamic_cast<TFrCompVerb*>(form->FM->GetFrame(QStringLiteral("FrCompVerb")));
  ASSERT_TRUE(verb);
  ASSERT_TRUE(QTest::qWaitFor([verb] { return verb->PendingLines() == 0; }));
  const QStringList lines = verb->Memo1->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4 + 3) << verb->Memo1->toPlainText().toStdString();
  EXPECT_EQ(lines.filter(QStringLiteral("Erzeuge logische Bedingung für Verknüpfung: ")).size(), 1);
  EXPECT_EQ(lines.filter(QStringLiteral("Erzeuge Binärcode für Verknüpfung: ")).size(), 1);
  EXPECT_EQ(verb->Label1->text(), QStringLiteral("4 Verbindungen erzeugt"));
  EXPECT_EQ(lines[4], QStringLiteral("Fertig: 2 Steuermodulprogramme mit 5 Verbindungen, 0 Displayprogramme."));
  EXPECT_EQ(lines[5],
            QStringLiteral("Der Zähler oben zählt die 4 Zeilen des Protokolls, die Schritte des Erstellens:"));
  EXPECT_EQ(lines[6],
            QStringLiteral("eine logische Verknüpfung hat zwei (Bedingung, Binärcode), eine Gruppenverbindung "
                           "eine je Mitglied; der Binärcode von Uhrverbindungen hat keine."));
  // Only the counter says "Verbindungen erzeugt".
  for (const QString& line : lines)
    EXPECT_FALSE(line.contains(QStringLiteral("Verbindungen erzeugt"))) << line.toStdString();
}

// A presence simulation on a module whose class numbers its outputs and feedback channels from 1
// (as the module-class editor numbers them): each output's off-delay starts at the feedback channel
// with its own number, and the build reports no failing tool.
TEST_F(PageTest, PresenceSimulationTakesTheFeedbackWithTheOutputsNumber) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TProjectBuilder b;
  b.NamePrefix = "SIM";
  TModul& lights = b.AddModul(s0, 2, 6, "OUT", 0, 5, 3, {}, {1, 2}, {1, 2}, "OUTPUT 8");
  TModul* in = nullptr;
  for (int i = 0; i < s0.Module.Count(); ++i)
    if (s0.Module.GetModul(i)->ModulKennung == "INP") in = s0.Module.GetModul(i);
  ASSERT_TRUE(in);
  const TZYNFunction* library = GSystemTools->FindByName(Ansi("Anwesenheitssimulation"));
  ASSERT_TRUE(library);
  auto placed = std::make_unique<TZYNFunction>();
  placed->CopyFrom(*library);
  placed->InternalName = "SIMTOOL";
  TZYNFunction& sim = *s0.Tools.Add("SIMTOOL", std::move(placed));
  const auto bind = [&sim](const char* name, auto* object, const std::string& suffix = "") {
    sim.FindVariable(name)->Add(object->InternalName() + suffix, TToolObject(object));
  };
  bind("UHR", s0.Uhren.FindByAddress(0));
  bind("EINGANG", in->Eingaenge().GetItem(2));
  bind("AUSGANG", lights.Ausgaenge().GetItem(0), "#15-30");
  bind("AUSGANGA", lights.Ausgaenge().GetItem(1), "#5-10");

  ASSERT_TRUE(form->CompileOnly());
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  auto* verb = dynamic_cast<TFrCompVerb*>(form->FM->GetFrame(QStringLiteral("FrCompVerb")));
  ASSERT_TRUE(verb);
  ASSERT_TRUE(QTest::qWaitFor([verb] { return verb->PendingLines() == 0; }));
  const QStringList lines = verb->Memo1->toPlainText().split(QLatin1Char('\n'));
  // The off-delay of output n starts at feedback channel n and switches output n off after its
  // minutes.
  for (const auto& [channel, seconds] : {std::pair{1, 1800}, std::pair{2, 600}}) {
    const QString source = QStringLiteral("STM.00.OUT.06.%1.").arg(channel, 2, 10, QLatin1Char('0'));
    const QString target = QStringLiteral("--->  STM.00.OUT.06.%1.").arg(channel, 2, 10, QLatin1Char('0'));
    const QStringList offDelay =
        lines.filter(QStringLiteral("Erzeuge Binärcode für Verknüpfung: ") + source).filter(target);
    ASSERT_EQ(offDelay.size(), 1) << channel << ": " << verb->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(offDelay.front().endsWith(QStringLiteral(":%1").arg(seconds))) << offDelay.front().toStdString();
  }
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

// Between two screen updates the build keeps the window answering: its events are handled several
// times, also while thousands of gathered lines go onto the page.
TEST_F(PageTest, ProgramBuildPageHandlesTheWindowsEventsBetweenItsScreenUpdates) {
  auto* verb = ShowPage<TFrCompVerb>("FrCompVerb");
  ASSERT_TRUE(verb);
  // A timer that fires at every turn of the event loop counts the turns.
  int turns = 0;
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
  turn.start();
  std::vector<TVerbindung> all(20000);
  for (TVerbindung& link : all) link.SetKind(0);
  // Reported until several screen updates have passed (the links are reported again and again).
  for (size_t i = 0; verb->ScreenUpdates() < 4; i = (i + 1) % all.size()) verb->ShowCompileProgress(0, &all[i]);
  turn.stop();
  EXPECT_GE(turns, 2 * verb->ScreenUpdates()) << verb->Count() << " links";
  ASSERT_TRUE(QTest::qWaitFor([verb] { return verb->PendingLines() == 0; }));
  EXPECT_EQ(verb->Memo1->blockCount(), verb->Count());
  // Lines gathered by the hundreds go on in parts, the window's events handled between them.
  verb->Reset();
  for (size_t i = 0; verb->PendingLines() < 600 && i < 200000; ++i) verb->ShowCompileProgress(0, &all[i % all.size()]);
  ASSERT_GE(verb->PendingLines(), 600);
  const int before = verb->Memo1->blockCount();
  std::vector<int> seen;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] { seen.push_back(verb->Memo1->blockCount()); });
  watch.start();
  TFrCompVerb::SetTurnInterval(0);
  verb->Flush();
  TFrCompVerb::SetTurnInterval(5);
  watch.stop();
  EXPECT_EQ(verb->PendingLines(), 0);
  EXPECT_EQ(verb->Memo1->blockCount(), verb->Count());
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](int n) { return n > before && n < verb->Count(); }))
      << before << " lines before, " << verb->Count() << " after";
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
  EXPECT_EQ(seen.front().Frame, QStringLiteral("FrCompile"));
  // The wait on the tool compiler page with its last state; afterwards the program build page,
  // while its program file is written.
  bool programPage = false;
  for (const TSeen& s : seen) {
    programPage = programPage || s.Frame != QStringLiteral("FrCompile");
    EXPECT_EQ(s.Frame, programPage ? QStringLiteral("FrCompVerb") : QStringLiteral("FrCompile"));
    if (!programPage) EXPECT_TRUE(s.ToolsDone);
  }
  // The program file, which may wait on the disk, is written while the window's events go on.
  EXPECT_TRUE(programPage);
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrCompVerb"));
}

}  // namespace
}  // namespace zyn::test
