// An installer meets the bus's waits and losses: a run after a lost adapter says what the lost run
// left; an erase answered late is confirmed by its repetition's own answer; the self test shows
// its long step moving and lets it be called off; the erase dialog's wait quotes the figures it
// uses and stays readable; the clock dialog keeps its fields beside a port error.

#include "bus/ui/FormDeleteMemory.h"
#include "bus/ui/FrmSTMTimeCheck.h"
#include "frames/FrPOR.h"
#include "tests/journeys/BusJourney.h"
#include "widgets/common/ZsStatusBar.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace zyn::test {
namespace {

// A suite of its own: the fixture class of a header's anonymous namespace is another class in
// each file, and one suite may have only one.
class BusWaits : public Bus {
 protected:
  // The lines of the transfer log after its last "Zustand der Steuermodule:".
  // A picture of the screen with the window made large enough to show the transfer's log, as a
  // user enlarges it to read.
  void WideScreenshot(const std::string& name) {
    Main().resize(1100, 900);
    QWidget* page = Main().FM->GetFrame(QStringLiteral("FrTransfer"));
    WaitFor([&] { return Main().width() == 1100 && page && page->width() > 800; });
    Main().repaint();
    QApplication::processEvents();
    Screenshot(name);
  }
  static QStringList StateLines(const TFrTransfer& page) {
    const QStringList lines = Log(page).split(QLatin1Char('\n'));
    const qsizetype at = lines.lastIndexOf(QStringLiteral("Zustand der Steuermodule:"));
    return at < 0 ? QStringList() : lines.mid(at + 1);
  }
};

// A look at the window while a click's work runs: a button's work runs inside its click, so the
// journey's own code goes on only once the work is done; this looks every 50 ms meanwhile (the
// work's waits keep the window's events going), until check is true once.
class TWhileItRuns : public QObject {
 public:
  explicit TWhileItRuns(std::function<bool()> check) : fCheck(std::move(check)) {
    fTimer.setInterval(50);
    QObject::connect(&fTimer, &QTimer::timeout, this, [this] {
      if (fBusy || fDone) return;
      fBusy = true;
      fDone = fCheck();
      fBusy = false;
      if (fDone) fTimer.stop();
    });
    fTimer.start();
  }
  bool Done() const { return fDone; }

 private:
  std::function<bool()> fCheck;
  QTimer fTimer;
  bool fBusy = false;
  bool fDone = false;
};

// The adapter is pulled out between the two control modules of "Alles übertragen": the run rightly
// says both stay halted. "Übertragen" again without the adapter reaches no module: its states say
// what the lost run left, each module halted since then, and none is said to run.
TEST_F(BusWaits, ARunThatReachesNoModuleSaysWhatTheLostRunLeft) {
  const std::string node =
      (std::filesystem::temp_directory_path() / ("zyn-adapter-halted-" + std::to_string(::getpid()))).string();
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200", "--link", node});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  // The adapter goes with module 0's answer to its last special character.
  ASSERT_TRUE(sim.AtFrame("bus", "C0 00 FE 19", "hangup", 7));
  TransferEverything(*transfer);
  ASSERT_TRUE(sim.FrameCommandRan()) << "the transfer never reached module 0's last character";
  EXPECT_FALSE(sim.Ended());
  // Every module was stopped before any was programmed; none could be switched on again.
  EXPECT_TRUE(sim.State(0).starts_with("present stopped")) << sim.State(0);
  EXPECT_TRUE(sim.State(1).starts_with("present stopped")) << sim.State(1);
  const QStringList lost = StateLines(*transfer);
  ASSERT_EQ(lost.filter(QStringLiteral("bleibt abgeschaltet")).size(), 2) << Log(*transfer).toStdString();

  // "Übertragen" again, the adapter still out.
  TransferEverything(*transfer);
  const QString log = Log(*transfer);
  const QStringList states = StateLines(*transfer);
  WideScreenshot("BusWaits-a-run-after-a-lost-adapter");
  const QString since = QStringLiteral(" bleibt angehalten, seit der Übertragung vom %1 ")
                            .arg(QString::fromStdString(DateText(std::time(nullptr))));
  EXPECT_EQ(states.filter(QStringLiteral("Steuermodul 0") + since)
                .filter(QStringLiteral("mit seinem neuen Programm."))
                .size(),
            1)
      << log.toStdString();
  EXPECT_EQ(states.filter(QStringLiteral("Steuermodul 1") + since)
                .filter(QStringLiteral("mit seinem bisherigen Programm."))
                .size(),
            1)
      << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("läuft weiter"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("laufen weiter"))) << log.toStdString();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung wurde mit 1 Fehlern beendet!"));
  // Still halted: nothing reached them.
  EXPECT_TRUE(sim.State(0).starts_with("present stopped")) << sim.State(0);
  EXPECT_TRUE(sim.State(1).starts_with("present stopped")) << sim.State(1);

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// Control module 0 takes twelve seconds to erase, longer than the erase's ten seconds of wait, and
// carries out the repetition too. The first erase's late answer is not taken for the repetition's:
// the transfer waits for the repetition's own answer and only then sends the program, which the
// module then holds and runs.
TEST_F(BusWaits, AnEraseAnsweredLateIsConfirmedByItsRepetitionsOwnAnswer) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);
  sim.Send("delaycmd 0F 12000");
  ASSERT_EQ(transfer->TC->currentIndex(), 0);  // "Steuermodul 0"
  Answer(QStringLiteral("Damit das Projekt richtig funktioniert"), QStringLiteral("OK"));
  const size_t from = sim.FrameCount();
  Click(transfer->BtnGo);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return transfer->BtnGo->isEnabled() && !transfer->Running(); }, kLongRun))
      << "the transfer did not end";
  ASSERT_TRUE(WaitForPage("FrTransfer"));
  const QString log = Log(*transfer);
  WideScreenshot("BusWaits-an-erase-answered-late");
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Fehler"))) << log.toStdString();
  // The erase went out twice, the repetition under the next number.
  EXPECT_EQ(sim.Frames(" PC   C0 FE 00 0F 00", from).size(), 1u);
  EXPECT_EQ(sim.Frames(" PC   C0 FE 00 0F 01", from).size(), 1u);
  // Module 0 runs the program of the program file.
  EXPECT_TRUE(sim.State(0).starts_with("present running")) << sim.State(0);
  const std::vector<uint8_t> programs = ReadFile(TCompileDriver::ProgramFileName(project));
  const std::vector<uint8_t> memory = sim.Memory(0);
  ASSERT_EQ(programs.size(), 2 * kAreaSize);
  ASSERT_EQ(memory.size(), 0x10000u);
  const TInfoBlock info = ReadInfoBlock(memory);
  const size_t length = static_cast<size_t>(programs[0] << 8 | programs[1]);
  EXPECT_EQ(info.Length, length);
  ASSERT_TRUE(length > 64 && length < kAreaSize) << length;
  EXPECT_TRUE(
      std::equal(programs.begin(), programs.begin() + static_cast<long>(length + 1), memory.begin() + kAreaStart))
      << "module 0 does not hold the compiled program";

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The self test on a module whose parallel EEPROM takes eight seconds to test: while the step
// waits, the page names it and its bar moves, and "Abbruch" can be clicked; the click calls the test
// off at once, and the program goes back into the module.
TEST_F(BusWaits, TheSelfTestShowsItsLongStepMovingAndCallsItOff) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  TransferEverything(*transfer);
  ASSERT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  const std::vector<uint8_t> before = sim.Memory(0);
  ASSERT_EQ(before.size(), 0x10000u);
  sim.Send("delaycmd 0D 8000");

  MenuCommand({"Steuermodul1", "Selbsttest"});
  auto* selfTest = ShownPage<TFrSelbstTest>("FrSelbstTest");
  ASSERT_TRUE(selfTest);
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  Answer(QStringLiteral("POR- Freigabe"), QStringLiteral("Nein"));
  // What the page shows while the step waits: a line that names the step, a bar that moves on.
  QString shownStep;
  int firstValue = -1, movedTo = -1;
  const size_t from = sim.FrameCount();
  const TWhileItRuns look([&] {
    QLabel* step = nullptr;
    for (QLabel* label : selfTest->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(QStringLiteral("Überprüfe paralleles EEProm")) &&
          !label->text().contains(QStringLiteral("Dateninhalt")))
        step = label;
    QProgressBar* bar = nullptr;
    for (QProgressBar* b : selfTest->findChildren<QProgressBar*>())
      if (b->isVisible() && b->value() > b->minimum()) bar = b;
    if (!step || !bar || sim.Frames(" PC   C0 FE 00 0D", from).empty()) return false;
    if (firstValue < 0) {
      firstValue = bar->value();
      return false;
    }
    if (bar->value() <= firstValue || !selfTest->BtnStop->isEnabled()) return false;
    shownStep = step->text();
    movedTo = bar->value();
    Screenshot("BusWaits-the-self-test-during-its-long-step");
    Click(selfTest->BtnStop);
    return true;
  });
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  EXPECT_TRUE(look.Done()) << "the long step was not shown moving with \"Abbruch\" usable";
  EXPECT_TRUE(shownStep.contains(QStringLiteral("Schritt 4 von 10"))) << shownStep.toStdString();
  EXPECT_GT(movedTo, firstValue);
  const QString log = selfTest->Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Test abgebrochen"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Teste parallelels EEProm"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Programm des Steuermoduls zurückgespielt"))) << log.toStdString();
  // No step after the one called off went out; the program is back as it was.
  EXPECT_TRUE(sim.Frames(" PC   C0 FE 00 0E", from).empty());
  EXPECT_TRUE(sim.Frames(" PC   C0 FE 00 0A", from).empty());
  const std::vector<uint8_t> after = sim.Memory(0);
  ASSERT_EQ(after.size(), 0x10000u);
  const size_t length = static_cast<size_t>(before[kAreaStart] << 8 | before[kAreaStart + 1]);
  ASSERT_TRUE(length > 64 && length < kAreaSize) << length;
  EXPECT_TRUE(std::equal(before.begin() + kAreaStart, before.begin() + static_cast<long>(kAreaStart + length),
                         after.begin() + kAreaStart))
      << "module 0 did not get its program back";
  EXPECT_TRUE(sim.State(0).starts_with("present running")) << sim.State(0);

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The erase dialog on a module that takes twelve seconds to erase, the options saying 100 ms and 3
// repetitions: the dialog's link keeps its own 500 ms and 5 repetitions, and its wait message
// quotes those, without naming the options' settings; the message takes its lines below the
// boxes, whole, without covering them.
TEST_F(BusWaits, TheEraseDialogsWaitQuotesItsOwnFiguresAndStaysReadable) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty());
  SetRepeatsAndWait(3, 100);
  sim.Send("delaycmd 0F 12000");
  QString waitText, result;
  bool readable = false;
  OnDialog(QStringLiteral("Speicher eines Steuermodul löschen"), [&](QWidget* dialog) {
    auto* erase = dynamic_cast<TFrmDeleteSTMMemory*>(dialog);
    ASSERT_TRUE(erase);
    Toggle(erase->CSTM[0]);
    const TWhileItRuns look([&] {
      if (!erase->LA->text().contains(QStringLiteral("Wiederholung"))) return false;
      waitText = erase->LA->text();
      const QRect text = erase->LA->geometry(), boxes = erase->GB->geometry(), bar = erase->PB->geometry();
      readable = !text.intersects(boxes) && !text.intersects(bar) && dialog->rect().contains(text) &&
                 text.height() >= erase->LA->heightForWidth(text.width());
      if (!readable) return false;
      Screenshot("BusWaits-the-erase-dialog-waits");
      return true;
    });
    Answer(QStringLiteral("Soll der Programmspeicher von STM0 wirklich gelöscht werden?"), QStringLiteral("Ja"));
    ClickButton(dialog, QStringLiteral("Speicher löschen"));
    EXPECT_TRUE(WaitFor([&] { return erase->BS->isEnabled(); }, 60000));
    result = erase->LA->text();
    ClickButton(dialog, QStringLiteral("Schließen"));
  });
  MenuCommand({"Steuermodul1", "Loeschen"});
  ASSERT_TRUE(WaitForDialogsHandled(90000));
  EXPECT_TRUE(readable) << "the wait message was cut or covered the boxes: " << waitText.toStdString();
  EXPECT_TRUE(waitText.contains(QStringLiteral("Wartezeit von 500 ms"))) << waitText.toStdString();
  EXPECT_TRUE(waitText.contains(QStringLiteral("Wiederholung 1 von 5."))) << waitText.toStdString();
  EXPECT_FALSE(waitText.contains(QStringLiteral("Max. Wartezeit"))) << waitText.toStdString();
  EXPECT_FALSE(waitText.contains(QStringLiteral("Anzahl Wiederholungen"))) << waitText.toStdString();
  EXPECT_EQ(result, QStringLiteral("Der Speicher der gewählten Steuermodule wurde gelöscht."));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Uhrzeit eines STM anzeigen" with a device that is missing: the port's message takes its lines
// below the four fields, which keep their height. The status bar gives the message panel its width
// and the date and time their 80 pixels; the power-on page's status column shows its header whole.
TEST_F(BusWaits, TheClockDialogKeepsItsFieldsBesideAPortError) {
  StartGlobals();
  StartProgram(OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  const std::string device = TestHome() + "kein-adapter";
  SetDevice(device);
  bool fitted = false;
  QString message;
  OnDialog(QStringLiteral("Datum und Uhrzeit eines Steuermoduls anzeigen"), [&](QWidget* dialog) {
    auto* check = dynamic_cast<TFrmSTMTimeCheck*>(dialog);
    ASSERT_TRUE(check);
    const auto whole = [&] {
      message = check->StatusText->text();
      if (!message.contains(QString::fromStdString(device))) return false;
      for (QLineEdit* field : {check->STMDate, check->STMTime, check->PCDate, check->PCTime})
        if (field->height() < field->sizeHint().height()) return false;
      const QRect text = check->StatusText->geometry();
      return dialog->rect().contains(text) && text.height() >= check->StatusText->heightForWidth(text.width());
    };
    fitted = WaitFor(whole, 10000);
    Screenshot("BusWaits-the-clock-dialog-with-a-port-error");
    ClickButton(dialog, QStringLiteral("Schließen"));
  });
  MenuCommand({"Steuermodul1", "STMTimeTest"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EXPECT_TRUE(fitted) << "the fields were squeezed or the message cut: " << message.toStdString();

  // The status bar: date and time 80 pixels each, the message panel the rest.
  TzsStatusBar* bar = Main().StatusBar1;
  EXPECT_TRUE(WaitFor([&] {
    return bar->PanelRect(2).Width() <= 82 && bar->PanelRect(0).Width() >= bar->width() - 170;
  })) << "message "
      << bar->PanelRect(0).Width() << ", date " << bar->PanelRect(1).Width() << ", time " << bar->PanelRect(2).Width()
      << " of " << bar->width();

  // The power-on page's status column holds its header.
  MenuCommand({"Bearbeiten1", "POR1"});
  ASSERT_TRUE(WaitForPage("FrPOR"));
  auto* por = dynamic_cast<TFrPOR*>(Main().FM->GetFrame(QStringLiteral("FrPOR")));
  ASSERT_TRUE(por);
  QHeaderView* header = por->PAView->header();
  // "Status" and the widest state fit into the column, and the column ends at the list's edge.
  const QFontMetrics metrics(por->PAView->font());
  const int needed = std::max(header->sectionSizeHint(1), metrics.horizontalAdvance(QStringLiteral("Memory")));
  const auto fits = [&] {
    return header->sectionSize(1) >= needed && header->length() <= por->PAView->viewport()->width() &&
           !por->PAView->horizontalScrollBar()->isVisible();
  };
  EXPECT_TRUE(WaitFor(fits)) << "the status column is " << header->sectionSize(1) << " pixels for " << needed
                             << ", the header " << header->length() << " of " << por->PAView->viewport()->width();
  Screenshot("BusWaits-the-power-on-page");
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
