// Bus work owns the window: while a page waits for the bus, a second click on the page (or on
// another control that talks to the bus) is not taken, and the first operation ends as it would
// alone. Each journey holds the first operation waiting on the simulator (the module made deaf
// at a chosen frame, with repetitions enough to outlast the click), clicks the second control,
// waits until the window took that click, and lets the module hear again. And the self test that
// lost its adapter while writing the backup back: that backup is the only good copy, it is played
// back before the next test and never written over.

#include "tests/journeys/BusJourney.h"

namespace zyn::test {
namespace {

class BusReentry : public Bus {
 protected:
  // Clicks at the widget's point while the first operation waits, waits until the window took the
  // click, then lets the module hear again.
  void SecondClickWhileDeaf(TSimulatorProcess& sim, QWidget* widget, const QPoint& at) {
    const TReleases releases;
    Click(widget, at);
    EXPECT_TRUE(WaitFor([&] { return releases.Count > 0; })) << "the second click never reached the window";
    sim.Send("clear");
  }

  // The module deaf from the frame on; the step that clicks is due once the simulator ran it.
  void DeafAt(TSimulatorProcess& sim, const std::string& frame) { ASSERT_TRUE(sim.AtFrame("pc", frame, "deaf -1")); }
  static bool DeafNow(TSimulatorProcess& sim) { return !sim.Frames(" (at this frame: ").empty(); }

  // A bus wait long enough for a click on a loaded machine: 20 repetitions of 500 ms.
  void PatientLink() { SetRepeatsAndWait(20, 500); }

  // "Zweihaus" opened with the simulator's terminal and transferred ("Alles übertragen"): both
  // modules hold their program. False when a step failed.
  bool TransferZweihaus(TSimulatorProcess& sim) {
    const std::string project = OpenFixture("Zweihaus.zpf");
    // Module 0 asked for with the refresh button, as every bus journey does (OpenTransferPage).
    TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
    if (!transfer || HasFatalFailure()) return false;
    TransferEverything(*transfer);
    return !HasFatalFailure() && !ExpectTheProgramInBothModules(sim, project, "Zweihaus").empty();
  }
  // The program control module n holds (its length in its first word).
  static std::vector<uint8_t> ProgramOf(TSimulatorProcess& sim, int n) {
    const std::vector<uint8_t> memory = sim.Memory(n);
    if (memory.size() != 0x10000u) return {};
    const size_t length = static_cast<size_t>(memory[kAreaStart] << 8 | memory[kAreaStart + 1]);
    if (length > kAreaSize) return {};  // erased
    return {memory.begin() + kAreaStart, memory.begin() + static_cast<long>(kAreaStart + length)};
  }
};

// The backup file as the page writes it, read by its layout: "ZYNSTMBK", the version, the length
// (big-endian), the image, the information block's flag and 138 bytes, then (version 2) the byte
// of the only good copy and the checksum.
struct TBackupFile {
  int Version = 0;
  std::vector<uint8_t> Image;
  int OnlyGoodCopy = -1;
};
TBackupFile ReadBackupFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  TBackupFile file;
  if (bytes.size() < 11 || std::string(bytes.begin(), bytes.begin() + 8) != "ZYNSTMBK") return file;
  file.Version = bytes[8];
  const size_t length = static_cast<size_t>(bytes[9] << 8 | bytes[10]);
  if (bytes.size() < 11 + length + 139) return file;
  file.Image.assign(bytes.begin() + 11, bytes.begin() + 11 + static_cast<long>(length));
  if (file.Version >= 2 && bytes.size() == 11 + length + 139 + 3) file.OnlyGoodCopy = bytes[11 + length + 139];
  return file;
}

// The adapter is pulled while the self test writes the backup back: the box names the backup
// file. With the adapter back, "Test starten" offers to play that backup back first, plays it back,
// and only then tests; the module runs its program again, the new backup holds that program, and
// the backup it replaced is kept beside it.
TEST_F(BusReentry, ABackupThatIsTheOnlyGoodCopyIsPlayedBackBeforeTheNextTestAndKept) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_TRUE(TransferZweihaus(sim));
  const std::vector<uint8_t> program = ProgramOf(sim, 0);
  ASSERT_GT(program.size(), 40u * 16u);

  MenuCommand({"Steuermodul1", "Selbsttest"});
  auto* selfTest = ShownPage<TFrSelbstTest>("FrSelbstTest");
  ASSERT_TRUE(selfTest);
  const std::string backup = selfTest->BackupFilePath();
  const std::string previous = backup.substr(0, backup.size() - 4) + "-vorher.zsb";

  // The 40th block of the restore (16 bytes from 0x4270) is the last one the module hears.
  ASSERT_TRUE(sim.AtFrame("pc", "C0 FE 00 01 28 42 70", "deaf -1"));
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  QString failure;
  OnDialog(QStringLiteral("Das Projekt kann nicht restauriert werden!"), [this, &failure](QWidget* dialog) {
    failure = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  EXPECT_TRUE(sim.FrameCommandRan()) << "the restore never reached its 40th block";
  EXPECT_TRUE(failure.contains(QString::fromStdString(backup))) << failure.toStdString();
  {
    const std::vector<uint8_t> half = sim.Memory(0);
    ASSERT_EQ(half.size(), 0x10000u);
    EXPECT_FALSE(std::equal(program.begin(), program.end(), half.begin() + kAreaStart))
        << "the module holds its whole program although its adapter went during the restore";
    EXPECT_TRUE(std::equal(program.begin(), program.begin() + 40 * 16, half.begin() + kAreaStart))
        << "the blocks before the adapter went are not back";
  }
  EXPECT_EQ(ReadBackupFile(backup).Image, program) << "the backup file does not hold the program";
  EXPECT_EQ(ReadBackupFile(backup).OnlyGoodCopy, 1);

  // The adapter back; "Test starten" again.
  sim.Send("clear");
  Answer(QStringLiteral("einzige gute Kopie"), QStringLiteral("Ja"));
  Answer(QStringLiteral("Die Sicherung wurde in das Steuermodul zurückgespielt."), QStringLiteral("OK"));
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  Answer(QStringLiteral("POR- Freigabe"), QStringLiteral("Nein"));
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  const QString log = selfTest->Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("ohne Fehler beendet"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Programm des Steuermoduls zurückgespielt"))) << log.toStdString();
  const std::vector<uint8_t> after = sim.Memory(0);
  ASSERT_EQ(after.size(), 0x10000u);
  EXPECT_TRUE(std::equal(program.begin(), program.end(), after.begin() + kAreaStart))
      << "module 0 does not run its program of before the tests";
  EXPECT_TRUE(sim.State(0).starts_with("present running")) << sim.State(0);
  // The new backup holds that program; the one it replaced is kept, written back and whole.
  const TBackupFile now = ReadBackupFile(backup);
  EXPECT_EQ(now.Version, 2);
  EXPECT_EQ(now.Image, program);
  EXPECT_EQ(now.OnlyGoodCopy, 0);
  const TBackupFile kept = ReadBackupFile(previous);
  EXPECT_EQ(kept.Image, program) << previous;
  EXPECT_EQ(kept.OnlyGoodCopy, 0);

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Test starten" clicked while a backup is played back from its file: the click is not taken (a
// question to start the test would be a dialog nobody expected), the backup is back whole, and
// the page takes a click again afterwards. The file is one of the first version, without checksum.
TEST_F(BusReentry, TestStartenDuringARestoreFromFileIsNotTaken) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_TRUE(TransferZweihaus(sim));
  // Module 0's program saved as a backup, then module 0 erased through its dialog: the backup
  // played back shows there whole or not.
  const std::vector<uint8_t> program = ProgramOf(sim, 0);
  const size_t length = program.size();
  ASSERT_GT(length, 64u);
  EraseModule0();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ProgramOf(sim, 0), program) << "module 0 was not erased";
  const std::string file = TestHome() + "Sicherung-alt.zsb";
  {
    std::vector<uint8_t> bytes{'Z', 'Y', 'N', 'S', 'T', 'M', 'B', 'K', 1, static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length & 0xFF)};
    bytes.insert(bytes.end(), program.begin(), program.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), 138, 0);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  PatientLink();
  MenuCommand({"Steuermodul1", "Selbsttest"});
  auto* selfTest = ShownPage<TFrSelbstTest>("FrSelbstTest");
  ASSERT_TRUE(selfTest);

  const size_t restoring = sim.FrameCount();
  DeafAt(sim, "C0 FE 00 01 03 40 20");
  AnswerFileDialog(QStringLiteral("Sicherung zurückspielen"), file);
  Answer(QStringLiteral("zurückgespielt werden?"), QStringLiteral("Ja"));
  Answer(QStringLiteral("Die Sicherung wurde in das Steuermodul zurückgespielt."), QStringLiteral("OK"));
  When([&] { return DeafNow(sim); }, [&] { SecondClickWhileDeaf(sim, selfTest->BtnStart, selfTest->BtnStart->rect().center()); },
       "\"Test starten\" while the restore waits");
  Click(selfTest->BtnRestore);
  ASSERT_TRUE(WaitForSteps(kLongRun));
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled() && selfTest->BtnRestore->isEnabled(); }, kLongRun));
  EXPECT_TRUE(sim.Frames("C0 FE 00 0D", restoring).empty() && sim.Frames("C0 FE 00 0F", restoring).empty())
      << "the test ran";
  const std::vector<uint8_t> after = sim.Memory(0);
  ASSERT_EQ(after.size(), 0x10000u);
  EXPECT_TRUE(std::equal(program.begin(), program.end(), after.begin() + kAreaStart)) << "the backup is not in module 0 whole";

  // The page takes "Test starten" again: its question comes and "Nein" ends it.
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Nein"));
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled());

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Suchen" clicked while "Übertragen" sets the clocks: not taken; both clocks are set, and
// "Suchen" searches again afterwards.
TEST_F(BusReentry, SuchenDuringUebertragenIsNotTakenAndWorksAfterwards) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty());
  PatientLink();
  SideBarClick("FrSetClock");
  auto* clock = ShownPage<TFrSetClock>("FrSetClock");
  ASSERT_TRUE(clock);
  ASSERT_TRUE(WaitFor([&] { return clock->ST[0]->isChecked() && clock->ST[1]->isChecked(); }, 20000))
      << "the page did not find both modules";
  // The clocks set at once, without waiting for the full minute.
  if (clock->SCB->isChecked()) Toggle(clock->SCB);
  ASSERT_TRUE(WaitFor([&] { return !clock->SCB->isChecked() && clock->BtnTrans->isEnabled(); }));

  const size_t before = sim.FrameCount();
  DeafAt(sim, "C0 FE 00 04");
  When([&] { return DeafNow(sim); },
       [&] { SecondClickWhileDeaf(sim, clock->BtnRefresh, clock->BtnRefresh->rect().center()); },
       "\"Suchen\" while the clocks are set");
  Click(clock->BtnTrans);
  ASSERT_TRUE(WaitForSteps(kLongRun));
  EXPECT_TRUE(WaitFor([&] { return clock->Result->text().contains(QStringLiteral("STM0, STM1")); }, kLongRun))
      << clock->Result->text().toStdString();
  // No search went out meanwhile: no status request to module 2 or 3.
  EXPECT_TRUE(sim.Frames("C0 FE 02 05", before).empty() && sim.Frames("C0 FE 03 05", before).empty());

  // "Suchen" is not dead: it asks every address again and finds both modules.
  const size_t searched = sim.FrameCount();
  ASSERT_TRUE(WaitFor([&] { return clock->BtnRefresh->isEnabled() && clock->BtnTrans->isEnabled(); }, kLongRun));
  Click(clock->BtnRefresh);
  EXPECT_TRUE(WaitFor([&] { return !sim.Frames("C0 FE 03 05", searched).empty(); }, kLongRun)) << "no search";
  EXPECT_TRUE(WaitFor([&] { return clock->BtnRefresh->isEnabled() && clock->ST[0]->isChecked() && clock->ST[1]->isChecked(); },
                      kLongRun));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// A tab reads its module: the first tab clicked again while the information page reads module 1
// (started by its tab) is not taken; the page shows module 1's information block under module 1's
// tab, read without failure.
TEST_F(BusReentry, AnotherTabDuringAnInformationReadIsNotTaken) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_TRUE(TransferZweihaus(sim));
  const TInfoBlock info1 = ReadInfoBlock(sim.Memory(1));
  PatientLink();

  MenuCommand({"Steuermodul1", "STMInfo"});
  auto* info = ShownPage<TFrSTMInfo>("FrSTMInfo");
  ASSERT_TRUE(info);
  ASSERT_EQ(info->TC->currentIndex(), 0);
  DeafAt(sim, "C0 FE 01 05");
  When([&] { return DeafNow(sim); }, [&] { SecondClickWhileDeaf(sim, info->TC, info->TC->tabRect(0).center()); },
       "the tab of module 0 while module 1 is read");
  Click(info->TC, info->TC->tabRect(1).center());
  ASSERT_TRUE(WaitForSteps(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return info->BtnOK->isEnabled() && !info->Values[0]->text().isEmpty(); }, kLongRun))
      << info->Memo1->toPlainText().toStdString();
  EXPECT_EQ(info->TC->currentIndex(), 1);
  EXPECT_EQ(info->Values[0]->text(), QStringLiteral("Zweihaus"));
  // Module 1's image length and checksum, in hex.
  const auto hex = [](size_t v) { return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); };
  EXPECT_TRUE(info->Values[7]->text().endsWith(hex(info1.Length)))
      << info->Values[7]->text().toStdString() << " for " << info1.Length << " bytes";
  EXPECT_TRUE(info->Values[6]->text().endsWith(hex(info1.Checksum))) << info->Values[6]->text().toStdString();
  const QString log = info->Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Lese Projektinformationen aus Steuermodul 1."))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Steuermodul 0"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Die Projektinformationen wurden erfolgreich ausgelesen."))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Fehler"))) << log.toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Alle Uhren aktualisieren" clicked again while the timers are written: not taken; the timers
// are written once, as typed.
TEST_F(BusReentry, AllTimersWrittenTwiceIsTakenOnce) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("timer 0 2 02 00 60 09 0F 60 12 2D 00");  // on Sa, Su at 09:15, off at 18:45
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());
  PatientLink();
  MenuCommand({"Steuermodul1", "BtnEditSTMUhren"});
  auto* timers = ShownPage<TFrEditSTMUhren>("FrEditSTMUhren");
  ASSERT_TRUE(timers);
  ASSERT_TRUE(WaitFor([&] { return timers->BtnOK->isEnabled(); }));
  Click(timers->BtnOK);  // "Uhren auslesen"
  ASSERT_TRUE(WaitFor([&] { return timers->LBTimer->count() == 16 && timers->ToolButton2->isEnabled(); }, kLongRun))
      << timers->Memo1->toPlainText().toStdString();
  const auto writtenRounds = [&] {
    return timers->Memo1->toPlainText().count(QStringLiteral("Timer 015 erforlgreich geändert"));
  };
  const qsizetype before = writtenRounds();

  DeafAt(sim, "C0 FE 00");
  When([&] { return DeafNow(sim); },
       [&] { SecondClickWhileDeaf(sim, timers->ToolButton2, timers->ToolButton2->rect().center()); },
       "\"Alle Uhren aktualisieren\" again while the timers are written");
  Click(timers->ToolButton2);  // "Alle Uhren aktualisieren"
  ASSERT_TRUE(WaitForSteps(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return timers->Memo1->toPlainText().contains(QStringLiteral("Timer 015 erforlgreich geändert")) &&
                                   timers->BtnOK->isEnabled(); },
                      kLongRun))
      << timers->Memo1->toPlainText().toStdString();
  EXPECT_EQ(writtenRounds(), before + 1) << timers->Memo1->toPlainText().toStdString();
  EXPECT_EQ(sim.Timer(0, 2), "02 00 60 09 0F 60 12 2D 00");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// Another module chosen while the output test switches an output: not taken; the output of the
// module chosen at the click is switched, and that module stays chosen.
TEST_F(BusReentry, AnotherModuleDuringTheOutputSwitchIsNotTaken) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  for (const char* address : {"01", "45", "A2", "44"}) sim.Send(std::string("module 0 ") + address + " on");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());
  PatientLink();
  SideBarClick("FrService");
  auto* service = ShownPage<TFrService>("FrService");
  ASSERT_TRUE(service);
  Click(service->AnBtn);
  TFrOldServiceAusgang* outputs = service->Ausgang;
  ASSERT_TRUE(WaitFor([&] { return outputs->isVisible() && outputs->ListBox1->count() == 3 && service->TB->isEnabled(); }, 30000))
      << "the output test lists " << outputs->ListBox1->count() << " modules";
  Click(outputs->ListBox1->viewport(), outputs->ListBox1->visualItemRect(outputs->ListBox1->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return outputs->ListBox2->count() == 2 && service->TB->isEnabled(); }));
  // The module goes deaf after the read of the output's state that choosing the output asks for:
  // the switch telegram waits for its answer.
  DeafAt(sim, "C0 FE 00 06");
  QListWidgetItem* first = outputs->ListBox2->item(0);
  Click(outputs->ListBox2->viewport(), outputs->ListBox2->visualItemRect(first).center());
  ASSERT_TRUE(WaitFor([&] { return first->isSelected() && outputs->Button2->isEnabled() && service->TB->isEnabled(); }));
  ASSERT_TRUE(WaitFor([&] { return DeafNow(sim); }));

  // The switch runs from the moment the test choice ("Eingänge prüfen", "Ausgänge prüfen") is held.
  When([&] { return !service->TB->isEnabled(); },
       [&] {
         SecondClickWhileDeaf(sim, outputs->ListBox1->viewport(),
                              outputs->ListBox1->visualItemRect(outputs->ListBox1->item(1)).center());
       },
       "another module while the output is switched");
  Click(outputs->Button2);
  ASSERT_TRUE(WaitForSteps(kLongRun));
  EXPECT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0002 "); }, kLongRun))
      << sim.BusModule(0, "45");
  ASSERT_TRUE(WaitFor([&] { return service->TB->isEnabled() && outputs->Button2->isEnabled(); }, kLongRun));
  EXPECT_EQ(outputs->ListBox1->currentRow(), 0);
  EXPECT_EQ(outputs->ListBox2->count(), 2);
  EXPECT_TRUE(first->font().bold()) << "the output is not shown on";

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
