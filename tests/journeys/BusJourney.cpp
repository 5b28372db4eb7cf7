// An installer at the bus: the simulator programme stands in for two control modules on a
// pseudo-terminal. The device is typed on the options page, the transfer page shows it, "Alles
// übertragen" programs both modules and switches them on, the read-back page reads what the
// module holds, a module is erased after a question, the information page reads at its button, the
// program file goes back into the module it belongs to after a question that warns of the other
// one, the clocks are set, the self test puts the module clock back to the PC's time, and a self
// test whose restore fails says so last and offers no release. What the modules hold, whether
// they run and what their clocks say is asked of the simulator itself. And the simulator that quits in the middle of a transfer: one
// message naming the device, no success.

#include "tests/journeys/BusJourney.h"

#include <QFile>
#include <QXmlStreamReader>

namespace zyn::test {
namespace {

TEST_F(Bus, DeviceTransferReadBackEraseClockAndSelfTest) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  // The device, typed on the options page, is the one the transfer page shows and uses.
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);

  // "Alles übertragen": success, both modules hold the compiled program and run.
  TransferEverything(*transfer);
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung erfolgreich beendet"))) << Log(*transfer).toStdString();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));
  const std::vector<uint8_t> memory0 = ExpectTheProgramInBothModules(sim, project, "Zweihaus");
  ASSERT_FALSE(memory0.empty());

  // The read-back page reads exactly what module 0 holds.
  MenuCommand({"Steuermodul1", "Auslesen1"});
  ASSERT_TRUE(WaitForPage("FrSTMListing"));
  auto* listing = dynamic_cast<TFrSTMListing*>(Main().FM->GetFrame(QStringLiteral("FrSTMListing")));
  ASSERT_EQ(listing->TC->tabText(listing->TC->currentIndex()), QStringLiteral("Steuermodul 0"));
  Click(listing->BtnRead);
  ASSERT_TRUE(WaitFor([&] { return listing->MPHE->Data().size() == kAreaSize && listing->BtnRead->isEnabled(); },
                      kLongRun))
      << "nothing was read back";
  EXPECT_TRUE(std::equal(listing->MPHE->Data().begin(), listing->MPHE->Data().end(), memory0.begin() + kAreaStart))
      << "the read-back differs from the module's memory";
  // Read again and saved into a folder whose name holds an umlaut: the file holds what module 0 holds.
  const std::string folder = TestHome() + "M\xc3\xbcller Haus";
  std::filesystem::create_directories(std::filesystem::path(folder));
  const std::string saved = folder + "/gelesen.prg";
  AnswerFileDialog(QStringLiteral("Steuermodulprogramm speichern"), saved);
  Click(listing->BtnSaveListing);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return ReadFile(saved).size() >= kAreaSize && listing->BtnRead->isEnabled(); }, kLongRun))
      << "the read program was not saved under " << saved;
  {
    const std::vector<uint8_t> file = ReadFile(saved);
    EXPECT_TRUE(std::equal(memory0.begin() + kAreaStart, memory0.begin() + kAreaStart + 64, file.begin()))
        << "the saved program differs from the module's memory";
  }

  // Module 0 erased after the question that names it: the information page reads it as empty;
  // module 1 keeps its project.
  EraseModule0();
  ASSERT_FALSE(HasFatalFailure());
  {
    const std::vector<uint8_t> erased = sim.Memory(0);
    ASSERT_EQ(erased.size(), 0x10000u);
    EXPECT_TRUE(std::all_of(erased.begin() + kAreaStart, erased.end(), [](uint8_t b) { return b == 0xFF; }));
  }
  MenuCommand({"Steuermodul1", "STMInfo"});
  ASSERT_TRUE(WaitForPage("FrSTMInfo"));
  auto* info = dynamic_cast<TFrSTMInfo*>(Main().FM->GetFrame(QStringLiteral("FrSTMInfo")));
  ASSERT_EQ(info->TC->tabText(info->TC->currentIndex()), QStringLiteral("Steuermodul 0"));
  // Opened, the page has read nothing yet; "Informationen auslesen" reads the module of the tab.
  EXPECT_TRUE(info->Values[0]->text().isEmpty());
  Click(info->BtnOK);
  EXPECT_TRUE(WaitFor([&] { return info->Values[0]->text() == QStringLiteral("leer"); }))
      << "module 0 reads " << info->Values[0]->text().toStdString();
  ClickTab(info->TC, QStringLiteral("Steuermodul 1"));
  EXPECT_TRUE(WaitFor([&] { return info->Values[0]->text() == QStringLiteral("Zweihaus"); }))
      << "module 1 reads " << info->Values[0]->text().toStdString();

  // The program file loaded on the listing page: written into module 1 it would replace that
  // module's program by module 0's, and the question says so ("Nein"); into module 0 it goes
  // after a plain question, and the page says so until another tab is chosen.
  MenuCommand({"Steuermodul1", "Auslesen1"});
  ASSERT_TRUE(WaitForPage("FrSTMListing"));
  OnDialog(QStringLiteral("Steuermodulprogramm laden"), [this, project](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    Click(name);
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::fromStdString(TCompileDriver::ProgramFileName(project)));
    Key(QStringLiteral("Return"));
  });
  Click(listing->BtnLoad);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return listing->BtnTransfer->isEnabled(); })) << "the program file was not loaded";
  ClickTab(listing->TC, QStringLiteral("Steuermodul 1"));
  QString question;
  OnDialog(QStringLiteral("in Steuermodul 1 geschrieben werden?"), [this, &question](QWidget* dialog) {
    question = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("Nein"));
  });
  Click(listing->BtnTransfer);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(question.contains(
      QStringLiteral("Achtung: Die Datei enthält das Programm von Steuermodul 0, nicht von Steuermodul 1.")))
      << question.toStdString();
  EXPECT_TRUE(sim.State(1).starts_with("present running")) << "module 1 after \"Nein\": " << sim.State(1);
  ClickTab(listing->TC, QStringLiteral("Steuermodul 0"));
  Answer(QStringLiteral("in Steuermodul 0 geschrieben werden?"), QStringLiteral("Ja"));
  Click(listing->BtnTransfer);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return listing->BtnTransfer->isEnabled(); }, kLongRun));
  EXPECT_EQ(listing->Result->text(),
            QStringLiteral("Das Programm wurde in das Steuermodul übertragen, geprüft und eingeschaltet."));
  {
    const std::vector<uint8_t> programs = ReadFile(TCompileDriver::ProgramFileName(project));
    const std::vector<uint8_t> written = sim.Memory(0);
    ASSERT_EQ(written.size(), 0x10000u);
    ASSERT_EQ(programs.size(), 2 * kAreaSize);
    // The module holds the file's first image again (the first 31000 bytes, all that the page
    // writes back at most) and nothing beyond it: the rest of the erased area stays erased.
    constexpr long kWritten = 31000;
    EXPECT_TRUE(std::equal(programs.begin(), programs.begin() + kWritten, written.begin() + kAreaStart))
        << "module 0 does not hold its program again";
    EXPECT_TRUE(std::all_of(written.begin() + kAreaStart + kWritten, written.end(), [](uint8_t b) { return b == 0xFF; }))
        << "module 0 holds more than the program written back";
  }
  ClickTab(listing->TC, QStringLiteral("Steuermodul 1"));
  EXPECT_TRUE(WaitFor([&] { return listing->Result->text().isEmpty(); })) << listing->Result->text().toStdString();
  // The information page: module 0 holds a program without information block, and says so.
  MenuCommand({"Steuermodul1", "STMInfo"});
  ASSERT_TRUE(WaitForPage("FrSTMInfo"));
  ASSERT_EQ(info->TC->tabText(info->TC->currentIndex()), QStringLiteral("Steuermodul 0"));
  Click(info->BtnOK);
  EXPECT_TRUE(WaitFor([&] {
    return info->Memo1->toPlainText().contains(
        QStringLiteral("Das Steuermodul enthält ein Programm, aber keine Projektinformationen."));
  })) << info->Memo1->toPlainText().toStdString();
  EXPECT_FALSE(info->Memo1->toPlainText().contains(QStringLiteral("leer")));

  // The clocks set to a typed date and time.
  SideBarClick("FrSetClock");
  ASSERT_TRUE(WaitForPage("FrSetClock"));
  auto* clock = dynamic_cast<TFrSetClock*>(Main().FM->GetFrame(QStringLiteral("FrSetClock")));
  ASSERT_TRUE(WaitFor([&] { return clock->ST[0]->isChecked() && clock->ST[1]->isChecked(); }, 20000))
      << "the page did not find both modules";
  ASSERT_TRUE(clock->SZ->isChecked());
  Toggle(clock->SZ);
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->isEnabled(); }));
  Click(clock->EDate);
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("15.06.25"));
  Click(clock->ETime);
  ASSERT_TRUE(WaitFor([&] { return clock->ETime->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("08:15:00"));
  ASSERT_TRUE(WaitFor([&] {
    return clock->EDate->text() == QStringLiteral("15.06.25") && clock->ETime->text() == QStringLiteral("08:15:00");
  }));
  Click(clock->BtnTrans);
  EXPECT_TRUE(WaitFor([&] { return clock->Result->text().contains(QStringLiteral("STM0, STM1 (15.06.25 08:15)")); }))
      << clock->Result->text().toStdString();
  EXPECT_TRUE(sim.State(0).ends_with("15.06.25 08:15")) << sim.State(0);
  EXPECT_TRUE(sim.State(1).ends_with("15.06.25 08:15")) << sim.State(1);

  // The self test of module 0 ends without errors and leaves its clock at the PC's time.
  MenuCommand({"Steuermodul1", "Selbsttest"});
  ASSERT_TRUE(WaitForPage("FrSelbstTest"));
  auto* selfTest = dynamic_cast<TFrSelbstTest*>(Main().FM->GetFrame(QStringLiteral("FrSelbstTest")));
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  Answer(QStringLiteral("POR- Freigabe"), QStringLiteral("Nein"));
  const std::time_t started = std::time(nullptr);
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  const std::time_t ended = std::time(nullptr);
  const QString log = selfTest->Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("ohne Fehler beendet"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt")))
      << log.toStdString();
  const std::string state = sim.State(0);
  bool pcTime = false;
  for (std::time_t t = started - 60; t <= ended + 60; t += 30) pcTime = pcTime || state.ends_with(ClockText(t));
  EXPECT_TRUE(pcTime) << "the module clock after the self test: " << state << ", the PC: " << ClockText(ended);

  // The self test once more, with a module that takes no program back: the log shows the backup
  // and ends with the failure, the box names no page that does not exist, and no power-on
  // release is offered (a question for it would be an unexpected dialog).
  const std::vector<uint8_t> beforeFailedTest = sim.Memory(0);
  sim.Send("protect 0 on");
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  QString failure;
  OnDialog(QStringLiteral("Das Projekt kann nicht restauriert werden!"), [this, &failure](QWidget* dialog) {
    failure = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  EXPECT_FALSE(failure.contains(QStringLiteral("Uhrzeit stellen"))) << failure.toStdString();
  const QStringList failedLog = selfTest->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(failedLog.isEmpty());
  EXPECT_TRUE(failedLog.front().startsWith(QStringLiteral("Programm des Steuermoduls gesichert:")))
      << failedLog.front().toStdString();
  EXPECT_TRUE(failedLog.contains(QStringLiteral("Das Programm konnte nicht in das Steuermodul zurückgespielt werden.")));
  EXPECT_TRUE(failedLog.back().startsWith(QStringLiteral("Selbsttest beendet, aber das Steuermodul hat sein Programm")))
      << failedLog.back().toStdString();
  sim.Send("protect 0 off");

  // The backup that test took, copied into a folder whose name holds an umlaut and played back
  // from there through the file dialog: module 0 holds its program of before the test again.
  {
    const std::filesystem::path taken =
        std::filesystem::path(project).parent_path() / (std::filesystem::path(project).stem().string() + "-STM0-Sicherung.zsb");
    ASSERT_TRUE(std::filesystem::exists(taken)) << taken;
    const std::string copied = folder + "/Sicherung.zsb";
    std::filesystem::copy_file(taken, copied, std::filesystem::copy_options::overwrite_existing);
    AnswerFileDialog(QStringLiteral("Sicherung zurückspielen"), copied);
    Answer(QStringLiteral("zurückgespielt werden?"), QStringLiteral("Ja"));
    Answer(QStringLiteral("Die Sicherung wurde in das Steuermodul zurückgespielt."), QStringLiteral("OK"));
    Click(selfTest->BtnRestore);
    ASSERT_TRUE(WaitForDialogsHandled(kLongRun)) << "the backup in " << copied << " was not played back";
    const std::vector<uint8_t> restored = sim.Memory(0);
    ASSERT_GE(restored.size(), kAreaStart + kAreaSize);
    ASSERT_GE(beforeFailedTest.size(), kAreaStart + kAreaSize);
    // All but the production record the failed test wrote (80 bytes at 0xBEA0, with its time).
    constexpr size_t kRecord = 0xBEA0, kRecordEnd = kRecord + 80;
    const auto same = [&](size_t from, size_t to) {
      return std::equal(restored.begin() + from, restored.begin() + to, beforeFailedTest.begin() + from);
    };
    EXPECT_TRUE(same(kAreaStart, kRecord) && same(kRecordEnd, kAreaStart + kAreaSize))
        << "module 0 does not hold its program of before the test";
  }

  // A module that answers only after the wait set in the options: the transfer's failure says
  // that it answered late and where the wait is set. The wait leaves every other answer in time
  // on a busy machine; the late answer still comes within the window that recognises it.
  SetRepeatsAndWait(0, 200);
  TFrTransfer* late = OpenTransferPage(sim.Terminal());
  ASSERT_TRUE(late);
  sim.Send("delaycmd 19 600");  // the special characters are confirmed 600 ms after their telegrams
  TransferEverything(*late);
  EXPECT_TRUE(Log(*late).contains(QStringLiteral("hat geantwortet, aber erst nach der Wartezeit von 200 ms.")))
      << Log(*late).toStdString();
  EXPECT_TRUE(Log(*late).contains(QStringLiteral("\"Max. Wartezeit für Quittung auf ein Telegramm\"")))
      << Log(*late).toStdString();
  sim.Send("clear");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// Records the pages of the main window in the order they appear on screen.
class TPageRecorder : public QObject {
 public:
  TPageRecorder(TMainForm& main, const std::vector<const char*>& keys) {
    for (const char* key : keys)
      if (QWidget* page = main.FM->GetFrame(QString::fromLatin1(key))) page->installEventFilter(this);
  }
  std::vector<std::string> Shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Shown.push_back(watched->objectName().toStdString());
    return false;
  }
};

// "Alles übertragen" of a project that was never compiled: the tool compiler page and the program
// build page appear while the run compiles, the run comes back to the transfer page and goes on
// there. A second run on the same visit sends the same images without compiling again.
TEST_F(Bus, TransferOfANewProjectShowsTheCompilePagesAndComesBack) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);
  ASSERT_FALSE(std::filesystem::exists(TCompileDriver::ProgramFileName(project))) << "the project was compiled before";

  TPageRecorder pages(Main(), {"FrTransfer", "FrCompile", "FrCompVerb"});
  QStringList toolReport;  // what the tool compiler page lists while it is shown
  auto* compilePage = Main().FM->GetFrame(QStringLiteral("FrCompile"));
  ASSERT_TRUE(compilePage);
  auto* report = Find<QListWidget>(QStringLiteral("LB"), compilePage);
  ASSERT_TRUE(report);
  QObject::connect(report->model(), &QAbstractItemModel::rowsInserted, report, [&](const QModelIndex&, int first, int last) {
    for (int row = first; row <= last; ++row) toolReport << report->item(row)->text();
  });
  TransferEverything(*transfer);
  EXPECT_EQ(pages.Shown, (std::vector<std::string>{"FrCompile", "FrCompVerb", "FrTransfer"}));
  EXPECT_TRUE(toolReport.contains(QStringLiteral("Steuermodul 0")) && toolReport.contains(QStringLiteral("Steuermodul 1")))
      << toolReport.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Main().FM->CurrentFrame(), QStringLiteral("FrTransfer"));
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung an Steuermodul 1 gestartet"))) << Log(*transfer).toStdString();
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung erfolgreich beendet"))) << Log(*transfer).toStdString();
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Die Freigabe können Sie mit dem Button POR Freigabe ausführen")));
  EXPECT_TRUE(std::filesystem::exists(TCompileDriver::ProgramFileName(project))) << "no program file was written";
  for (int n = 0; n < 2; ++n) EXPECT_TRUE(sim.State(n).starts_with("present running")) << sim.State(n);

  // The same visit: the images are sent again without a compile page.
  pages.Shown.clear();
  TransferEverything(*transfer);
  EXPECT_TRUE(pages.Shown.empty()) << pages.Shown.front();
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung erfolgreich beendet"))) << Log(*transfer).toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Module scannen" of control module 0: the input module the simulated bus has is found (blue),
// the output module it lacks is named missing (red); once it is on the bus a new scan finds both.
TEST_F(Bus, ModuleScanFindsWhatTheBusHas) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("module 0 01 on");   // INP at address 1; OUT at address 5 (45) is not on the bus
  sim.Send("module 0 45 off");
  ASSERT_TRUE(StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf")));
  SideBarClick("FrModulcheck");
  ASSERT_TRUE(WaitForPage("FrModulcheck"));
  QWidget* page = Main().FM->GetFrame(QStringLiteral("FrModulcheck"));
  auto* list = Find<QListWidget>(QStringLiteral("MB"), page);
  auto* start = Find<QPushButton>(QStringLiteral("BS"), page);
  auto* result = Find<QLabel>(QStringLiteral("LA"), page);
  ASSERT_TRUE(list && start && result);
  ASSERT_TRUE(WaitFor([&] { return list->count() == 2 && start->isEnabled(); }));
  const auto colours = [&] {
    return std::vector<QColor>{list->item(0)->foreground().color(), list->item(1)->foreground().color()};
  };
  Click(start);
  ASSERT_TRUE(WaitFor([&] { return result->text() == QStringLiteral("Es wurden 1 Module nicht gefunden."); }, kLongRun))
      << result->text().toStdString();
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("INP.01"))) << list->item(0)->text().toStdString();
  EXPECT_EQ(colours(), (std::vector<QColor>{QColor(0, 0, 255), QColor(255, 0, 0)}));

  sim.Send("module 0 45 on");
  ASSERT_TRUE(WaitFor([&] { return start->isEnabled(); }));
  Click(start);
  ASSERT_TRUE(WaitFor([&] { return result->text() == QStringLiteral("Es wurden alle Module gefunden"); }, kLongRun))
      << result->text().toStdString();
  EXPECT_EQ(colours(), (std::vector<QColor>{QColor(0, 0, 255), QColor(0, 0, 255)}));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(Bus, ASimulatorThatQuitsMidTransferGivesOneMessageNamingTheDevice) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  const std::string device = sim.Terminal();

  // The line goes away at the first program block sent to module 1.
  ASSERT_TRUE(sim.QuitAtFrame("pc", "C0 FE 01 01"));
  TransferEverything(*transfer);
  EXPECT_TRUE(sim.FrameCommandRan()) << "the transfer never reached module 1";
  EXPECT_TRUE(WaitFor([&] { return sim.Ended(); }));
  const QStringList lines = Log(*transfer).split(QLatin1Char('\n'));
  const QStringList naming = lines.filter(QString::fromStdString(device));
  ASSERT_EQ(naming.size(), 1) << Log(*transfer).toStdString();
  EXPECT_TRUE(naming[0].startsWith(QStringLiteral("Die Verbindung über ") + QString::fromStdString(device)))
      << naming[0].toStdString();
  EXPECT_FALSE(Log(*transfer).contains(QStringLiteral("erfolgreich beendet"))) << Log(*transfer).toStdString();
  EXPECT_NE(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));
  EXPECT_NE(transfer->TERR->text(), QStringLiteral("keine Übertragungsfehler"));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The adapter goes while no telegram is on its way: right after control module 0 confirmed its
// last special character, before module 1 is contacted. The run ends as an error naming the
// device, module 1 is never programmed and nothing is switched on.
TEST_F(Bus, AnAdapterLostBetweenTwoModulesIsAnErrorNamingTheDevice) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  const std::string device = sim.Terminal();

  // The seventh answer of module 0 to a special character (command 19).
  ASSERT_TRUE(sim.QuitAtFrame("bus", "C0 00 FE 19", 7));
  TransferEverything(*transfer);
  EXPECT_TRUE(sim.FrameCommandRan()) << "the transfer never reached module 0's last character";
  EXPECT_TRUE(WaitFor([&] { return sim.Ended(); }));
  const QString log = Log(*transfer);
  EXPECT_TRUE(log.contains(QStringLiteral("Übertrage sprachenabhängige Sonderzeichen"))) << log.toStdString();
  const QStringList naming = log.split(QLatin1Char('\n')).filter(QString::fromStdString(device));
  ASSERT_EQ(naming.size(), 1) << log.toStdString();
  EXPECT_TRUE(naming[0].startsWith(QStringLiteral("Die Verbindung über ") + QString::fromStdString(device)))
      << naming[0].toStdString();
  // Module 1 was never contacted for its program.
  EXPECT_FALSE(log.contains(QStringLiteral("Übertragung an Steuermodul 1 gestartet"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("erfolgreich beendet"))) << log.toStdString();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung wurde mit 1 Fehlern beendet!"));
  EXPECT_TRUE(transfer->TERR->text().contains(QStringLiteral("STM.01"))) << transfer->TERR->text().toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// One damaged answer in seven costs little: each costs the repetition of its telegram, sent at
// once, and neither a time-out waited out for it nor a pause for an answer it already was. Both
// runs leave the compiled program in the modules. The link counts its waits; a busy machine may
// make a healthy answer late in either run, so the damaged run may wait a little more than the
// clean one, far less than the one wait per damaged answer of a link that does not know them.
TEST_F(Bus, OneBadAnswerInSevenCostsLittleMoreThanACleanRun) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);

  // The first run compiles; the two that are compared send the same images.
  TransferEverything(*transfer);
  ASSERT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  struct TCost {
    TZYNExchange::TWaits waited;
    size_t telegrams = 0, answers = 0;
  };
  auto countedRun = [&] {
    const TZYNExchange::TWaits before = transfer->Link().Exchange().Waited();
    const size_t from = sim.FrameCount();
    TransferEverything(*transfer);
    const TZYNExchange::TWaits after = transfer->Link().Exchange().Waited();
    return TCost{{after.Timeouts - before.Timeouts, after.Settles - before.Settles},
                 sim.Frames(" PC", from).size(), sim.Frames(" BUS ", from).size()};
  };
  const TCost clean = countedRun();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  sim.Send("every badfcs 7");
  const TCost spoilt = countedRun();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  const int damaged = static_cast<int>(spoilt.answers / 7);
  const std::string counts = "clean: " + std::to_string(clean.telegrams) + " telegrams, " +
                             std::to_string(clean.waited.Timeouts) + " time-outs, " +
                             std::to_string(clean.waited.Settles) + " pauses; with " + std::to_string(damaged) +
                             " damaged answers: " + std::to_string(spoilt.telegrams) + " telegrams, " +
                             std::to_string(spoilt.waited.Timeouts) + " time-outs, " +
                             std::to_string(spoilt.waited.Settles) + " pauses";
  ASSERT_GE(damaged, 20) << counts;
  // Each damaged answer is repeated once (and each time-out once more), nothing is sent again
  // from the start of a block or a module.
  EXPECT_LE(spoilt.telegrams, clean.telegrams + static_cast<size_t>(damaged + spoilt.waited.Timeouts) + 2) << counts;
  EXPECT_LE(spoilt.waited.Timeouts, clean.waited.Timeouts + damaged / 4) << counts;
  EXPECT_LE(spoilt.waited.Settles, clean.waited.Settles + damaged / 4) << counts;

  ExpectTheProgramInBothModules(sim, project, "Zweihaus");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The service functions of control module 0 of "Servicehaus" against the simulated bus: the input
// test logs the edge of an input the simulator changes, the output test switches an output the
// simulator then holds, and the bus monitor shows the state telegram of that module as the
// simulator has it, and saves its list into a file.
TEST_F(Bus, InputAndOutputTestsAndTheMonitorSeeTheSimulatedModules) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  for (const char* address : {"01", "45", "A2", "44"}) sim.Send(std::string("module 0 ") + address + " on");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());

  // "Servicefunktionen" > "Eingänge prüfen": the input module, "Prüfung starten", input 1 rises.
  TFrService* service = nullptr;
  TFrOldServiceEingang* inputs = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenInputTest(service, inputs));
  EXPECT_EQ(inputs->ListBox1->item(0)->text(), QStringLiteral("INP.01-INP1"));
  // The input test marks only a module that is missing (red).
  EXPECT_NE(inputs->ListBox1->item(0)->foreground().color(), QColor(255, 0, 0)) << "the module was not found";
  Click(inputs->ListBox1->viewport(), inputs->ListBox1->visualItemRect(inputs->ListBox1->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return inputs->Button2->isEnabled(); }));
  const auto logged = [&](const QString& edge) {
    for (int i = 0; i < inputs->ListBox2->count(); ++i)
      if (inputs->ListBox2->item(i)->text().endsWith(QStringLiteral(" - INP.01.01-INP1 - ") + edge)) return true;
    return false;
  };
  const QString rising = QStringLiteral("Einschaltflanke"), falling = QStringLiteral("Ausschaltflanke");
  // The test polls the inputs until it is stopped, all inside the click on "Prüfung starten":
  // what happens meanwhile are steps. Its first read of the module is its starting state; the
  // simulator raises input 1 itself with its answer to that read, before the answer goes on the
  // line, so the raise is in place for the second read however slow the machine. The rising edge
  // is the change between those two reads: a test that loses it logs none.
  // The test is stopped once the edge is logged, or 20 s after its start when it never is.
  ASSERT_TRUE(sim.AtFrame("bus", "C0 00 FE 06", "inputs 0 01 0002"));
  QElapsedTimer started;
  When([&] { return inputs->Button3->isEnabled() && (logged(rising) || started.hasExpired(20000)); },
       [&] { Click(inputs->Button3); }, "\"Prüfung stoppen\" once the rising edge is logged");
  started.start();
  Click(inputs->Button2);
  ASSERT_TRUE(WaitForSteps(60000)) << "the input test was not stopped";
  ASSERT_TRUE(WaitFor([&] { return !inputs->Running() && inputs->Button2->isEnabled(); })) << "the test did not stop";
  sim.Send("clear");
  EXPECT_TRUE(sim.FrameCommandRan()) << "the test never read the module (the simulator never raised the input)";
  EXPECT_TRUE(logged(rising)) << "the input's rise after the first read was not logged";
  EXPECT_FALSE(logged(falling));

  // "Ausgänge prüfen": the output module, its first output switched on, then off again.
  Click(service->AnBtn);
  TFrOldServiceAusgang* outputs = service->Ausgang;
  ASSERT_TRUE(WaitFor([&] { return outputs->isVisible() && outputs->ListBox1->count() == 3 && service->TB->isEnabled(); }, 30000))
      << "the output test lists " << outputs->ListBox1->count() << " modules";
  EXPECT_EQ(outputs->ListBox1->item(0)->text(), QStringLiteral("OUT.05-OUT5"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(outputs->ListBox1->item(i)->foreground().color(), QColor(0, 0, 255)) << outputs->ListBox1->item(i)->text().toStdString();
  Click(outputs->ListBox1->viewport(), outputs->ListBox1->visualItemRect(outputs->ListBox1->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return outputs->ListBox2->count() == 2; }));
  QListWidgetItem* first = outputs->ListBox2->item(0);
  EXPECT_TRUE(first->text().startsWith(QStringLiteral("OUT.05.01-"))) << first->text().toStdString();
  Click(outputs->ListBox2->viewport(), outputs->ListBox2->visualItemRect(first).center());
  ASSERT_TRUE(WaitFor([&] { return first->isSelected() && outputs->Button2->isEnabled(); }));
  EXPECT_EQ(outputs->Button2->text(), QStringLiteral("Ausgang umschalten"));
  Click(outputs->Button2);
  EXPECT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0002 "); }))
      << sim.BusModule(0, "45");
  EXPECT_TRUE(WaitFor([&] { return first->font().bold() && service->TB->isEnabled(); })) << "the output is not shown on";
  Screenshot("Bus-the-output-test-with-an-output-on");
  ASSERT_TRUE(WaitFor([&] { return outputs->Button2->isEnabled() && first->isSelected(); }));
  Click(outputs->Button2);
  EXPECT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0000 "); }))
      << sim.BusModule(0, "45");
  EXPECT_TRUE(WaitFor([&] { return !first->font().bold() && service->TB->isEnabled(); })) << "the output is still shown on";
  // On again for the monitor, once the button takes a click again.
  ASSERT_TRUE(WaitFor([&] { return outputs->Button2->isEnabled() && first->isSelected(); }));
  Click(outputs->Button2);
  ASSERT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0002 "); }))
      << sim.BusModule(0, "45");
  ASSERT_TRUE(WaitFor([&] { return service->TB->isEnabled(); }));

  // "Monitor für Steuermodul- Bus": the state telegram of the output module as the simulator
  // sends it, the list saved into a file.
  MenuCommand({"Steuermodul1", "MonitorfrSteuermodulBus1"});
  auto* monitor = ShownPage<TFrSTMMonitor>("FrSTMMonitor");
  ASSERT_TRUE(monitor);
  ASSERT_TRUE(WaitFor([&] { return monitor->BtnStart->isEnabled(); }));
  Click(monitor->BtnStart);
  ASSERT_TRUE(WaitFor([&] { return monitor->Listening() && !monitor->BtnStart->isEnabled(); })) << "the monitor did not start";
  const std::string state = sim.BusModule(0, "45");  // "present outputs XXXX inputs YYYY ..."
  const QString expected = QStringLiteral("Zustand Modul $45: Ausgänge $%1, Eingänge $%2")
                               .arg(QString::fromStdString(state.substr(16, 4)), QString::fromStdString(state.substr(28, 4)));
  sim.Send("state 0 45");
  QTreeWidgetItem* line = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (int i = 0; i < monitor->Memo1->topLevelItemCount() && !line; ++i)
      if (monitor->Memo1->topLevelItem(i)->text(3) == expected) line = monitor->Memo1->topLevelItem(i);
    return line != nullptr;
  })) << "no line \"" << expected.toStdString() << "\"";
  EXPECT_EQ(line->text(2), QStringLiteral("STM 0"));
  const std::string text = SaveMonitorList(*monitor);
  ASSERT_FALSE(HasFailure());
  EXPECT_NE(text.find(expected.toStdString()), std::string::npos) << "the saved list lacks the state line: " << text;
  Click(monitor->BtnStop);
  EXPECT_TRUE(WaitFor([&] { return !monitor->Listening() && monitor->BtnStart->isEnabled(); }));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The dimmer curves of the installation, read from "Kennlinien.xml" in the system data folder by
// Qt's XML reader: each "Kennlinie" element's 512 hexadecimal digits, in the file's order.
std::vector<std::vector<uint8_t>> InstalledCurves(const std::string& dataFolder) {
  QFile file(QString::fromStdString(dataFolder + "system/Kennlinien.xml"));
  std::vector<std::vector<uint8_t>> curves;
  if (!file.open(QIODevice::ReadOnly)) return curves;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QStringLiteral("Kennlinie")) continue;
    const QByteArray bytes = QByteArray::fromHex(xml.readElementText().toLatin1());
    curves.emplace_back(bytes.begin(), bytes.end());
    EXPECT_EQ(curves.back().size(), 256u) << "curve " << curves.size() - 1;
  }
  return curves;
}

// "Dimmerkennlinien übertragen" sends the curve of each dimmer output, which the simulated dimmer
// then holds; "JRM Prioritäten löschen", its question answered "Ja", releases the priorities of
// both output pairs of the blind module, each pair a telegram the simulated module obeyed.
TEST_F(Bus, DimmerCurvesAndThePriorityReleaseReachTheModules) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  for (const char* address : {"01", "45", "A2", "44"}) sim.Send(std::string("module 0 ") + address + " on");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());
  ASSERT_TRUE(sim.BusModule(0, "A2").ends_with("curves - releases -")) << sim.BusModule(0, "A2");

  SideBarClick("FrDimmerKennlinie");
  auto* curves = ShownPage<TFrDimmerKennlinie>("FrDimmerKennlinie");
  ASSERT_TRUE(curves);
  ASSERT_TRUE(WaitFor([&] { return curves->BtnStart->isEnabled(); })) << "no output takes a curve";
  EXPECT_EQ(curves->GPB->maximum(), 2);
  Click(curves->BtnStart);
  const auto lines = [&] {
    QStringList texts;
    for (int i = 0; i < curves->LB->count(); ++i) texts << curves->LB->item(i)->text();
    return texts;
  };
  ASSERT_TRUE(WaitFor([&] { return curves->BtnStart->isEnabled() && curves->LB->count() == 3; }, kLongRun))
      << lines().join('|').toStdString();
  const QStringList shown = lines();
  for (int output = 0; output < 2; ++output)
    EXPECT_TRUE(shown[output].startsWith(QStringLiteral("Übertragung an.....: STM00.DIM.02.0%1-").arg(output)) &&
                shown[output].endsWith(QStringLiteral(" erfolgreich beendet.")))
        << shown[output].toStdString();
  EXPECT_EQ(shown[2], QStringLiteral("Übertragung mit 0 Fehlern beendet!"));
  EXPECT_TRUE(sim.BusModule(0, "A2").ends_with("curves 0,1 releases -")) << sim.BusModule(0, "A2");
  // Each output received its parameter header (soft start off, two outputs, value 1, off at
  // power-on) and the first curve of the installation, which both outputs of "DIM" use.
  const std::vector<std::vector<uint8_t>> installed = InstalledCurves(DataFolder());
  ASSERT_FALSE(installed.empty()) << "no curve in Kennlinien.xml";
  std::vector<uint8_t> expected{0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  expected.insert(expected.end(), installed[0].begin(), installed[0].end());
  for (int output = 0; output < 2; ++output) EXPECT_EQ(sim.Curve(0, "A2", output), expected) << "output " << output;

  SideBarClick("FrJRMPrio");
  auto* priorities = ShownPage<TFrJRMPrio>("FrJRMPrio");
  ASSERT_TRUE(priorities);
  ASSERT_TRUE(WaitFor([&] { return priorities->MB->count() == 1 && priorities->TB->isEnabled(); }));
  EXPECT_EQ(priorities->MB->item(0)->text(), QStringLiteral("STM.00.JRM.04-JRM4"));
  Answer(QStringLiteral("Die Prioritäten werden aufgehoben"), QStringLiteral("Ja"));
  Click(priorities->TB);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] {
    return priorities->Result->text() == QStringLiteral("Die Prioritäten von 2 Ausgangspaaren wurden aufgehoben.");
  }, kLongRun)) << priorities->Result->text().toStdString();
  EXPECT_TRUE(sim.BusModule(0, "44").ends_with("releases 0,1")) << sim.BusModule(0, "44");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Uhren im STM ändern" reads the module's timers, shows a timer's switching times as the module
// holds them and writes a time typed on the page back; "STM- Merker bearbeiten" shows the flags as
// the module holds them and follows a change.
TEST_F(Bus, TheTimerAndFlagViewersShowAndWriteWhatTheModuleHolds) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("timer 0 2 02 00 60 09 0F 60 12 2D 00");  // on Sa, Su at 09:15, off at 18:45
  sim.Send("flag 0 9 1");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());

  MenuCommand({"Steuermodul1", "BtnEditSTMUhren"});
  auto* timers = ShownPage<TFrEditSTMUhren>("FrEditSTMUhren");
  ASSERT_TRUE(timers);
  ASSERT_TRUE(WaitFor([&] { return timers->BtnOK->isEnabled(); }));
  Click(timers->BtnOK);  // "Uhren auslesen"
  ASSERT_TRUE(WaitFor([&] { return timers->LBTimer->count() == 16 && timers->ToolButton2->isEnabled(); }, kLongRun))
      << timers->Memo1->toPlainText().toStdString();
  QListWidgetItem* third = timers->LBTimer->item(2);
  ASSERT_EQ(third->text(), QStringLiteral("Timer 002"));
  Click(timers->LBTimer->viewport(), timers->LBTimer->visualItemRect(third).center());
  ASSERT_TRUE(WaitFor([&] { return timers->EDTimer->text() == QStringLiteral("Timer 002"); }));
  EXPECT_EQ(timers->EinMaske->Time(), QStringLiteral("09:15"));
  EXPECT_EQ(timers->AusMaske->Time(), QStringLiteral("18:45"));
  EXPECT_EQ(timers->EinMaske->DayMask(), 0x60);
  QLineEdit* on = timers->EinMaske->Edit();
  Click(on);
  ASSERT_TRUE(WaitFor([&] { return on->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("07:05"));
  Key(QStringLiteral("Tab"));
  ASSERT_TRUE(WaitFor([&] { return timers->EinMaske->Time() == QStringLiteral("07:05") && !on->hasFocus(); }))
      << timers->EinMaske->Time().toStdString();
  Click(timers->ToolButton2);  // "Alle Uhren aktualisieren"
  EXPECT_TRUE(WaitFor([&] { return timers->Memo1->toPlainText().contains(QStringLiteral("Timer 015 erforlgreich geändert")); },
                      kLongRun))
      << timers->Memo1->toPlainText().toStdString();
  EXPECT_EQ(sim.Timer(0, 2), "02 00 60 07 05 60 12 2D 00");
  EXPECT_EQ(sim.Timer(0, 3), "03 00 00 00 00 00 00 00 00") << "another timer changed";

  MenuCommand({"Steuermodul1", "mnuEditSTMMerker"});
  auto* flags = ShownPage<TFrmEditSTMMerker>("FrmEditSTMMerker");
  ASSERT_TRUE(flags);
  const auto cell = [&](int row, int column) {
    QTableWidgetItem* item = flags->MG->item(row, column);
    return item ? item->text() : QString();
  };
  Click(flags->BtnRefresh);
  ASSERT_TRUE(WaitFor([&] { return cell(1, 1) == QStringLiteral("AUS"); })) << cell(1, 1).toStdString();
  EXPECT_EQ(cell(1, 0), QStringLiteral("EIN"));
  EXPECT_EQ(flags->MG->verticalHeaderItem(1)->text(), QStringLiteral("$01"));
  sim.Send("flag 0 9 0");
  sim.Send("flag 0 8 1");
  Click(flags->BtnRefresh);
  EXPECT_TRUE(WaitFor([&] { return cell(1, 1) == QStringLiteral("EIN") && cell(1, 0) == QStringLiteral("AUS"); }))
      << cell(1, 0).toStdString() << " " << cell(1, 1).toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Alles übertragen" of "Servicehaus": both control modules and the display panel are programmed
// in one run. The simulator's memory of each control module holds its compiled image, the
// display panel's memory the compiled display with the greeting of its start screen, and the
// panel was told the transfer is finished.
TEST_F(Bus, TransferOfTwoControlModulesAndADisplayTogether) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Servicehaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);
  bool finished = true;
  const std::vector<uint8_t> blank = sim.DisplayMemory(0, finished);
  ASSERT_EQ(blank.size(), 0x10000u);
  ASSERT_FALSE(finished);

  TransferEverything(*transfer);
  const QString log = Log(*transfer);
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Übertragung an Display 0 gestartet"))) << log.toStdString();
  ASSERT_FALSE(ExpectTheProgramInBothModules(sim, project, "Servicehaus").empty());
  const std::vector<uint8_t> panel = sim.DisplayMemory(0, finished);
  ASSERT_EQ(panel.size(), 0x10000u);
  EXPECT_TRUE(finished) << "the panel was not told the end of the transfer";
  const std::string greeting = "Willkommen";
  EXPECT_NE(std::search(panel.begin(), panel.end(), greeting.begin(), greeting.end()), panel.end())
      << "the panel's memory lacks the start screen's text";
  EXPECT_NE(panel, blank) << "nothing was written to the panel";

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
