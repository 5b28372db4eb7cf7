// An installer and the bus port: a device that is missing leaves nothing behind that keeps the
// programme from ending; while the monitor holds the port, closing the window is refused without a
// word, the session's stop request ends the programme at once, and a telegram too long for the
// receive buffer is listed and said once, and an adapter pulled out stops it with a message that
// names the device; "Suchen"
// on the clock page says why no module can be found; a program read back is saved with the
// extension ".prg" into a folder whose name holds a dot; and the transfer page asks the module
// again when it comes back from the options page that changed the device.

#include "app/ProgramStart.h"
#include "tests/journeys/BusJourney.h"
#include "widgets/common/ZsStatusBar.h"

#include <filesystem>
#include <string>

namespace zyn::test {
namespace {

// A suite of its own: the fixture class of a header's anonymous namespace is another class in
// each file, and one suite may have only one.
class BusPort : public Bus {
 protected:
  // The programme started with the fixture and a device that does not exist typed on the options page.
  std::string StartWithAMissingDevice() {
    const std::string device = TestHome() + "kein-adapter";
    StartGlobals();
    StartProgram(OpenFixture("Zweihaus.zpf"));
    if (!WaitForPage("FrStmBearb")) {
      ADD_FAILURE() << "the project did not open";
      return {};
    }
    SetDevice(device);
    return HasFatalFailure() ? std::string() : device;
  }
  QString StatusText() { return Main().StatusBar1->Panel(0)->Text(); }
  // The next box holding match is kept in said, pictured beside the build and answered "OK".
  void SayOkTo(const QString& match, const std::string& picture, QString& said) {
    OnDialog(match, [this, picture, &said](QWidget* dialog) {
      said = DialogText(dialog);
      Screenshot(picture);
      ClickButton(dialog, QStringLiteral("OK"));
    });
  }
  // The programme started on the simulator, "Monitor für Steuermodul- Bus" opened and started;
  // nullptr when a step failed.
  TFrSTMMonitor* StartTheMonitor(TSimulatorProcess& sim) {
    if (StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty()) return nullptr;
    MenuCommand({"Steuermodul1", "MonitorfrSteuermodulBus1"});
    auto* monitor = ShownPage<TFrSTMMonitor>("FrSTMMonitor");
    if (!monitor || !WaitFor([&] { return monitor->BtnStart->isEnabled(); })) return nullptr;
    Click(monitor->BtnStart);
    if (!WaitFor([&] { return monitor->Listening() && monitor->BtnStop->isEnabled(); })) {
      ADD_FAILURE() << "the monitor did not start";
      return nullptr;
    }
    return monitor;
  }
};

TEST_F(BusPort, AFailedOpenLeavesNothingThatKeepsTheProgrammeFromEnding) {
  const std::string device = StartWithAMissingDevice();
  ASSERT_FALSE(device.empty());
  SideBarClick("FrTransfer");
  auto* transfer = ShownPage<TFrTransfer>("FrTransfer");
  ASSERT_TRUE(transfer);
  // "Alles übertragen": the port cannot be opened, the log names the device.
  TransferEverything(*transfer);
  const QString named = QStringLiteral("Die Schnittstelle %1 wurde nicht gefunden.").arg(QString::fromStdString(device));
  EXPECT_TRUE(Log(*transfer).contains(named)) << Log(*transfer).toStdString();
  EXPECT_FALSE(Log(*transfer).contains(QStringLiteral("erfolgreich"))) << Log(*transfer).toStdString();
  // "Projekt" > "Beenden" ends the programme (before, the open that failed left the port open in
  // the window's eyes and nothing happened).
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(BusPort, ClosingWhileTheMonitorHoldsThePortIsRefusedWithoutAWord) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrSTMMonitor* monitor = StartTheMonitor(sim);
  ASSERT_TRUE(monitor);

  // The window's close button: the window stays, with no message and nothing on the status line.
  EXPECT_FALSE(Main().close());
  EXPECT_TRUE(Main().isVisible());
  EXPECT_TRUE(StatusText().isEmpty()) << StatusText().toStdString();
  EXPECT_TRUE(monitor->Listening());
  // The monitor stopped, the port closed: the window is still there until the user ends the
  // programme again.
  Click(monitor->BtnStop);
  ASSERT_TRUE(WaitFor([&] { return !GPortOpen && monitor->BtnStart->isEnabled(); }));
  EXPECT_TRUE(Main().isVisible());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(BusPort, TheSessionsStopRequestEndsTheProgrammeWhileTheMonitorListens) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrSTMMonitor* monitor = StartTheMonitor(sim);
  ASSERT_TRUE(monitor);
  // What the programme's handler of SIGTERM does.
  RequestProgramStop(Main());
  EXPECT_TRUE(WaitFor([&] { return !Main().isVisible(); })) << "the window stayed: " << StatusText().toStdString();
  EXPECT_FALSE(monitor->Listening());
  EXPECT_FALSE(GPortOpen);
  TZYNComm::CancelAllLinks(false);
  EXPECT_TRUE(Unexpected().empty());
}

// A control module sends a telegram of 1100 bytes, longer than the receive buffer of 1024, while
// the monitor listens: the list shows it as damaged and "Überlauf!" is said once. The second such
// telegram is listed without a word. The list saved says both (read back from the file).
TEST_F(BusPort, TheListeningMonitorSaysOnceThatATelegramDidNotFitTheReceiveBuffer) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrSTMMonitor* monitor = StartTheMonitor(sim);
  ASSERT_TRUE(monitor);
  const auto damaged = [&] {
    int n = 0;
    for (int i = 0; i < monitor->Memo1->topLevelItemCount(); ++i)
      n += monitor->Memo1->topLevelItem(i)->text(3) == QStringLiteral("FCS-Fehler");
    return n;
  };
  QString said;
  SayOkTo(QStringLiteral("Überlauf!"), "BusPort-the-monitor-says-overflow", said);
  sim.Send("long 0 1100");
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(QStringLiteral("Überlauf!"))) << said.toStdString();
  EXPECT_EQ(damaged(), 1);
  sim.Send("long 0 1100");
  ASSERT_TRUE(WaitFor([&] { return damaged() == 2; })) << "the second long telegram was not listed";
  const std::string text = SaveMonitorList(*monitor);
  ASSERT_FALSE(HasFailure());
  size_t lines = 0;
  for (size_t at = text.find("FCS-Fehler"); at != std::string::npos; at = text.find("FCS-Fehler", at + 1)) ++lines;
  EXPECT_EQ(lines, 2u) << text;
  Click(monitor->BtnStop);
  ASSERT_TRUE(WaitFor([&] { return !monitor->Listening() && monitor->BtnStart->isEnabled(); }));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The adapter is pulled out while the monitor listens: the message names the device, the monitor
// is stopped, and the programme can be ended.
TEST_F(BusPort, TheListeningMonitorStopsAndNamesTheDeviceWhenTheAdapterIsPulledOut) {
  // The adapter is reached through a device node of its own that goes when it is pulled out.
  const std::string node =
      (std::filesystem::temp_directory_path() / ("zyn-adapter-monitor-" + std::to_string(::getpid()))).string();
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200", "--link", node});
  TFrSTMMonitor* monitor = StartTheMonitor(sim);
  ASSERT_TRUE(monitor);
  const std::string device = sim.Terminal();
  QString said;
  SayOkTo(QStringLiteral("ist abgebrochen"), "BusPort-the-monitor-after-a-lost-adapter", said);
  sim.Send("hangup");
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(
      said.contains(QStringLiteral("Die Verbindung über %1 ist abgebrochen.").arg(QString::fromStdString(device))))
      << said.toStdString();
  EXPECT_TRUE(WaitFor([&] {
    return !monitor->Listening() && monitor->BtnStart->isEnabled() && !monitor->BtnStop->isEnabled();
  })) << "the monitor went on listening";
  EXPECT_FALSE(GPortOpen);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_FALSE(std::filesystem::is_symlink(node)) << "the adapter's node stayed";
}

TEST_F(BusPort, SearchingTheModulesForTheClockSaysWhyThePortCannotBeUsed) {
  const std::string device = StartWithAMissingDevice();
  ASSERT_FALSE(device.empty());
  SideBarClick("FrSetClock");
  auto* clock = ShownPage<TFrSetClock>("FrSetClock");
  ASSERT_TRUE(clock);
  const QString named = QStringLiteral("Die Schnittstelle %1 wurde nicht gefunden.").arg(QString::fromStdString(device));
  // Opened, the page says it on its result line.
  EXPECT_TRUE(WaitFor([&] { return clock->Result->text().contains(named); })) << clock->Result->text().toStdString();
  // "Suchen": a message that names the device.
  QString said;
  OnDialog(QStringLiteral("Die Steuermodule konnten nicht gesucht werden"), [this, &said](QWidget* dialog) {
    said = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  ASSERT_TRUE(WaitFor([&] { return clock->BtnRefresh->isEnabled(); }));
  Click(clock->BtnRefresh);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(named)) << said.toStdString();
  for (QCheckBox* box : clock->ST) EXPECT_FALSE(box->isEnabled());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(BusPort, AProgramReadBackIsSavedAsPrgIntoAFolderWithADot) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty());
  const std::vector<uint8_t> memory = sim.Memory(0);
  ASSERT_EQ(memory.size(), 0x10000u);
  MenuCommand({"Steuermodul1", "Auslesen1"});
  auto* listing = ShownPage<TFrSTMListing>("FrSTMListing");
  ASSERT_TRUE(listing);
  const std::string folder = TestHome() + "Kunden.2026";
  std::filesystem::create_directories(std::filesystem::path(folder));
  // "1001" typed without an extension.
  AnswerFileDialog(QStringLiteral("Steuermodulprogramm speichern"), folder + "/1001");
  ASSERT_TRUE(WaitFor([&] { return listing->BtnSaveListing->isEnabled(); }));
  Click(listing->BtnSaveListing);
  ASSERT_TRUE(WaitForDialogsHandled());
  const std::string saved = folder + "/1001.prg";
  ASSERT_TRUE(WaitFor([&] { return ReadFile(saved).size() >= kAreaSize && listing->BtnRead->isEnabled(); }, kLongRun))
      << "the program was not saved as " << saved;
  EXPECT_FALSE(std::filesystem::exists(folder + "/1001")) << "saved without its extension";
  const std::vector<uint8_t> file = ReadFile(saved);
  EXPECT_TRUE(std::equal(memory.begin() + kAreaStart, memory.begin() + kAreaStart + kAreaSize, file.begin()))
      << "the saved program differs from the module's memory";
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(BusPort, BackFromTheOptionsPageTheTransferPageAsksTheModuleWithTheNewDevice) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  ASSERT_EQ(transfer->TC->currentIndex(), 0);
  ASSERT_TRUE(WaitFor([&] { return transfer->BtnGo->isEnabled(); }));
  // A device that does not exist, typed on the options page; "Übernehmen" comes back to the page.
  const std::string missing = TestHome() + "kein-adapter";
  SetDevice(missing);
  ASSERT_TRUE(WaitForPage("FrTransfer"));
  const QString named = QStringLiteral("Die Schnittstelle %1 wurde nicht gefunden.").arg(QString::fromStdString(missing));
  // The port's problem is told in " Übertragungsstatus ", not in "Version Steuermodul:".
  EXPECT_TRUE(WaitFor([&] { return transfer->LERR->text().startsWith(named); }))
      << "the module was not asked: " << transfer->LERR->text().toStdString();
  EXPECT_EQ(transfer->TERR->text(), QStringLiteral("Es sind Fehler aufgetreten!"));
  EXPECT_FALSE(transfer->STMV->text().contains(QString::fromStdString(missing))) << transfer->STMV->text().toStdString();
  EXPECT_FALSE(transfer->BtnGo->isEnabled()) << "\"Übertragen\" offered for a module that cannot be reached";
  EXPECT_FALSE(transfer->BtnPOR->isEnabled());
  // The simulator's device again: back on the page, the page asks the module there by itself (its
  // telegram in the simulator's frame log, its answer in the version field, no longer the missing
  // device's). That question waits 75 ms, which a busy machine outruns; the user then asks with
  // "STM- Status aktualisieren": the module answers and "Übertragen" is offered.
  const size_t before = sim.FrameCount();
  SetDevice(sim.Terminal());
  ASSERT_TRUE(WaitForPage("FrTransfer"));
  EXPECT_TRUE(WaitFor([&] { return !transfer->STMV->text().isEmpty(); })) << "the module was not asked";
  EXPECT_FALSE(transfer->LERR->text().startsWith(named)) << "the module was asked on the missing device";
  EXPECT_TRUE(WaitFor([&] { return !sim.Frames(" PC", before).empty(); }))
      << "no telegram reached the simulator's device: " << transfer->STMV->text().toStdString();
  AskWithRefresh(*transfer);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
