// An installer whose adapter is pulled out in the middle of a transfer, who then clicks
// "Übertragen" again and "POR Freigabe" without plugging it back in: each click ends with the
// missing device named and an error count, never with a success, and the simulator's modules keep
// what they held after the loss. And the clocks set with "Systemzeit verwenden" and "Sekunden
// beachten": the modules show the PC's minute, not the one before.

#include "tests/journeys/BusJourney.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace zyn::test {
namespace {

// A suite of its own: the fixture class of a header's anonymous namespace is another class in
// each file, and one suite may have only one.
class BusFaults : public Bus {};

TEST_F(BusFaults, AfterAnAdapterIsLostTransferringAgainIsAnErrorAndChangesNothing) {
  // The adapter is reached through a device node of its own that goes when it is pulled out (the
  // number of its terminal may be given to another programme's terminal at once).
  const std::string node = (std::filesystem::temp_directory_path() /
                            ("zyn-adapter-" + std::to_string(::getpid()))).string();
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200", "--link", node});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  const std::string device = sim.Terminal();

  // The adapter goes at the first program block sent to module 1; the simulator runs on.
  ASSERT_TRUE(sim.AtFrame("pc", "C0 FE 01 01", "hangup"));
  TransferEverything(*transfer);
  ASSERT_TRUE(sim.FrameCommandRan()) << "the transfer never reached module 1";
  EXPECT_FALSE(sim.Ended());
  EXPECT_NE(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));
  const std::vector<uint8_t> memory0 = sim.Memory(0), memory1 = sim.Memory(1);
  const std::string state0 = sim.State(0), state1 = sim.State(1);
  ASSERT_EQ(memory0.size(), 0x10000u);
  ASSERT_EQ(memory1.size(), 0x10000u);

  // "Übertragen" again, the adapter still out; then "POR Freigabe".
  const QString named = QStringLiteral("Die Schnittstelle %1 wurde nicht gefunden.").arg(QString::fromStdString(device));
  TransferEverything(*transfer);
  QString log = Log(*transfer);
  EXPECT_TRUE(log.contains(named)) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("erfolgreich beendet"))) << log.toStdString();
  EXPECT_EQ(transfer->TERR->text(), QStringLiteral("Es sind Fehler aufgetreten!"));
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung wurde mit 1 Fehlern beendet!"));

  ASSERT_TRUE(WaitFor([&] { return transfer->BtnPOR->isEnabled(); }));
  Click(transfer->BtnPOR);
  ASSERT_TRUE(WaitFor([&] { return transfer->BtnGo->isEnabled() && !transfer->Running(); }, kLongRun));
  log = Log(*transfer);
  EXPECT_GE(log.count(named), 2) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("erfolgreich"))) << log.toStdString();
  EXPECT_EQ(transfer->TERR->text(), QStringLiteral("Es sind Fehler aufgetreten!"));
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung wurde mit 1 Fehlern beendet!"));

  // Nothing reached the modules after the loss.
  EXPECT_TRUE(sim.Memory(0) == memory0) << "the memory of module 0 changed";
  EXPECT_TRUE(sim.Memory(1) == memory1) << "the memory of module 1 changed";
  EXPECT_EQ(sim.State(0), state0);
  EXPECT_EQ(sim.State(1), state1);

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_FALSE(std::filesystem::is_symlink(node)) << "the adapter's node stayed";
}

// The installer clicks the tab of a control module that does not answer and, while the page still
// asks it, "Dimmerkennlinien übertragen" in the side bar: that page comes, the programme runs on,
// and back on the transfer page the modules' status is asked anew.
TEST_F(BusFaults, LeavingTheTransferPageWhileItAsksASilentModule) {
  TSimulatorProcess sim({"--modules", "0", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  ASSERT_GE(transfer->TC->count(), 3);  // both control modules, "Alles übertragen"
  ASSERT_EQ(transfer->TC->currentIndex(), 0);
  const QPoint dimmer = SideBarItemCenter("FrDimmerKennlinie");
  ASSERT_FALSE(dimmer.isNull());
  ClickQuickly(transfer->TC->mapToGlobal(transfer->TC->tabRect(1).center()), dimmer);
  ASSERT_TRUE(WaitForPage("FrDimmerKennlinie")) << "the dimmer page did not come";

  // Back on the page, the page asks module 0 by itself (its telegram in the simulator's frame log,
  // its answer in the version field); that question waits 75 ms, which a busy machine outruns,
  // and the user asks again with "STM- Status aktualisieren" (AskWithRefresh).
  const size_t before = sim.FrameCount();
  SideBarClick("FrTransfer");
  ASSERT_TRUE(WaitForPage("FrTransfer"));
  EXPECT_TRUE(WaitFor([&] { return !transfer->STMV->text().isEmpty(); })) << "module 0 was not asked again";
  EXPECT_TRUE(WaitFor([&] { return !sim.Frames(" PC", before).empty(); }))
      << "no telegram reached the simulator: " << transfer->STMV->text().toStdString();
  AskWithRefresh(*transfer);
  ClickTab(transfer->TC, transfer->TC->tabText(1));
  EXPECT_TRUE(WaitFor([&] { return !transfer->BtnGo->isEnabled(); })) << "the silent module was found";
  EXPECT_FALSE(transfer->STMV->text().contains(QStringLiteral("78")));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Datum und Uhrzeit setzen" with the PC's time to the second: the page waits for the full
// minute and the modules then show the PC's minute, the one the page names.
TEST_F(BusFaults, TheClocksSetToTheSecondShowThePcsMinute) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty());
  SideBarClick("FrSetClock");
  auto* clock = ShownPage<TFrSetClock>("FrSetClock");
  ASSERT_TRUE(clock);
  ASSERT_TRUE(WaitFor([&] { return clock->ST[0]->isChecked() && clock->ST[1]->isChecked(); }, 20000))
      << "the page did not find both modules";
  ASSERT_TRUE(clock->SZ->isChecked() && clock->SCB->isChecked());
  // A long wait, as the installer's: clicked in the first two thirds of a minute, so that the page
  // waits at least 20 s (a click is not put off to the next minute when it could come now).
  const auto second = [] {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_sec;
  };
  ASSERT_TRUE(WaitFor([&] { return second() >= 2 && second() <= 40; }, 70000));
  Click(clock->BtnTrans);
  ASSERT_TRUE(WaitFor([&] { return !clock->BtnTrans->isEnabled(); }));
  ASSERT_TRUE(WaitFor([&] { return clock->BtnTrans->isEnabled(); }, 80000)) << "the full minute never came";
  const std::string pc = ClockText(std::time(nullptr));
  EXPECT_TRUE(sim.State(0).ends_with(pc)) << sim.State(0) << " at " << pc;
  EXPECT_TRUE(sim.State(1).ends_with(pc)) << sim.State(1) << " at " << pc;
  EXPECT_TRUE(clock->Result->text().contains(QString::fromStdString(pc))) << clock->Result->text().toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
