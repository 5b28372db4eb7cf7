// An installer's service work on the clocks and the power-on release, against the simulator on a
// pseudo-terminal: "Uhrensimulation" tests a clock typed on the daily-clock page (the module's
// clock is put one minute before the edge, as the simulator holds it; the log says what was done),
// "POR Freigabe" on the transfer page releases the chosen module or all of them, and "Uhrzeit
// eines STM anzeigen" shows each module's clock as the simulator holds it, renewed while it is open;
// while the input test polls, the side bar folds and unfolds.

#include "bus/ui/FrNewService.h"
#include "bus/ui/FrmSTMTimeCheck.h"
#include "frames/FrUhren.h"
#include "tests/journeys/BusJourney.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/ZYNDayMask.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace zyn::test {
namespace {

class Service : public Bus {
 protected:
  // On the daily-clock page: a new clock of the name, every day, switched on and off at the
  // times typed into its time fields, applied.
  void AddDailyClock(const QString& name, const QString& on, const QString& off) {
    ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTagesUhren", {"Bearbeiten1", "Uhren1"}, name));
    auto* daily = dynamic_cast<TFrTagesUhren*>(Main().FM->GetFrame(QStringLiteral("FrTagesUhren")));
    ASSERT_TRUE(daily);
    Click(daily->ETTage, QPoint(20, daily->ETTage->RowTop(0) + 4));
    ASSERT_TRUE(WaitFor([&] { return daily->ETTage->Value() == 127; })) << daily->ETTage->Value();
    for (const auto& [edit, time] : {std::pair{daily->ETEin, on}, std::pair{daily->ETAus, off}}) {
      Click(edit);
      Key(QStringLiteral("Home"));
      Type(QString(time).remove(QLatin1Char(':')));
      ASSERT_TRUE(WaitFor([&, edit = edit, time = time] { return edit->Text() == time; })) << edit->Text().toStdString();
      Key(QStringLiteral("Tab"));
      ASSERT_TRUE(WaitFor([&, edit = edit] { return !edit->hasFocus(); }));
    }
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTagesUhren"));
  }

  // The clock text the simulator gives for a local time: "weekday 0 14.06.25 23:59" (0 Sunday).
  static std::string SimClock(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return "weekday " + std::to_string(local.tm_wday) + " " + ClockText(t);
  }
  // The local time of the date of `now` at the hour and minute, days later (or earlier).
  static std::time_t Today(int hour, int minute, int days = 0, std::time_t now = std::time(nullptr)) {
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_mday += days;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
  }
  // The log's lines, oldest first, without their numbers ("000: ").
  static QStringList LogLines(const QListWidget& log) {
    QStringList lines;
    for (int i = log.count() - 1; i >= 0; --i) {
      const QString text = log.item(i)->text();
      EXPECT_EQ(text.left(5), QStringLiteral("%1: ").arg(log.count() - 1 - i, 3, 10, QLatin1Char('0')))
          << text.toStdString();
      lines << text.mid(5);
    }
    return lines;
  }
};

// "Uhrensimulation" of a daily clock on at 00:00 and off at 06:15. Its switch-on edge alone: the
// module's clock stands at 23:59 of the day before, with that day's weekday, while the page waits
// its minute; then the log tells the edge, the wait, the end and the clock put back to the PC's
// time at its next full minute, which the module then holds. Its switch-off edge alone, cancelled during the wait: the
// module stood at 06:14 today, the log says the test was cancelled, and the clock goes back. The
// programme then ends from the page.
TEST_F(Service, TheClockTestPutsTheModuleBeforeEachEdgeAndLogsIt) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty());
  ASSERT_NO_FATAL_FAILURE(AddDailyClock(QStringLiteral("Nachtlicht"), QStringLiteral("00:00"), QStringLiteral("06:15")));

  SideBarClick("FrNewService");
  auto* page = ShownPage<TFrNewService>("FrNewService");
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([&] { return page->ULV->topLevelItemCount() == 1 && page->Button3->isEnabled(); }))
      << "the page lists " << page->ULV->topLevelItemCount() << " clocks";
  QTreeWidgetItem* row = page->ULV->topLevelItem(0);
  EXPECT_EQ(row->text(0), QStringLiteral("Nachtlicht"));
  EXPECT_EQ(row->text(1), QStringLiteral("00:00"));
  EXPECT_EQ(row->text(2), QStringLiteral("06:15"));
  Click(page->ULV->viewport(), page->ULV->visualItemRect(row).center());
  ASSERT_TRUE(WaitFor([&] { return page->ULV->currentItem() == row; }));

  // The switch-on edge: "Ein", "Uhr testen"; the module's clock is read while the page waits.
  Toggle(page->RFlanke->button(1));
  std::string during;
  When([&] { return page->Running() && page->USLB->count() == 2; }, [&] { during = sim.Clock(0); },
       "the module's clock read during the wait");
  // The page takes the date of the moment it starts; a run across midnight may start on either day.
  const std::time_t started = std::time(nullptr);
  Click(page->Button3);
  ASSERT_TRUE(WaitForSteps(20000));
  const std::time_t dayBefore = Today(23, 59, -1, started);
  const std::time_t dayBeforeNow = Today(23, 59, -1);
  EXPECT_TRUE(during.starts_with(SimClock(dayBefore)) || during.starts_with(SimClock(dayBeforeNow)))
      << during << ", expected " << SimClock(dayBefore);
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); }, 120000)) << "the test did not end";
  const QStringList done = LogLines(*page->USLB);
  const QString atFullMinute =
      QStringLiteral("Die Uhr des Steuermoduls wird zur nächsten vollen Minute auf die Zeit des PCs gestellt.");
  ASSERT_EQ(done.size(), 6) << done.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(done.mid(0, 5), (QStringList{QStringLiteral("Nachtlicht : Einschalten"), QStringLiteral("60 Sekunden warten"),
                                        QString(55, QLatin1Char('-')), QStringLiteral("Test abgeschlossen"), atFullMinute}));
  EXPECT_TRUE(done[5].startsWith(QStringLiteral("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt: ")))
      << done[5].toStdString();
  const std::string after = sim.Clock(0);
  const std::time_t now = std::time(nullptr);
  EXPECT_TRUE(after.starts_with(SimClock(now)) || after.starts_with(SimClock(now - 60))) << after;
  EXPECT_TRUE(sim.Clock(1).starts_with("weekday 4 10.12.26 12:00")) << "the other module's clock changed: " << sim.Clock(1);

  // The switch-off edge, cancelled while the page waits.
  ASSERT_TRUE(WaitFor([&] { return page->Button3->isEnabled() && page->RFlankeBox->isEnabled(); }));
  Toggle(page->RFlanke->button(2));
  Answer(QStringLiteral("ACHTUNG:"), QStringLiteral("OK"));
  const int earlier = page->USLB->count();  // the log goes on below the first test's lines
  When([&] { return page->Running() && page->USLB->count() == earlier + 2; },
       [&] {
         during = sim.Clock(0);
         Click(page->Button1);
       },
       "the module's clock read, then \"Abbruch\"");
  const std::time_t cancelStarted = std::time(nullptr);
  Click(page->Button3);
  ASSERT_TRUE(WaitForSteps(20000));
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return !page->Running(); })) << "the cancelled test did not end";
  EXPECT_TRUE(during.starts_with(SimClock(Today(6, 14, 0, cancelStarted))) ||
              during.starts_with(SimClock(Today(6, 14))))
      << during << ", expected " << SimClock(Today(6, 14, 0, cancelStarted));
  const QStringList cancelled = LogLines(*page->USLB).mid(earlier);
  ASSERT_GE(cancelled.size(), 5) << cancelled.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(cancelled.mid(0, 4), (QStringList{QStringLiteral("Nachtlicht : Ausschalten"),
                                              QStringLiteral("60 Sekunden warten"), QStringLiteral("Test abgebrochen"),
                                              atFullMinute}));
  EXPECT_TRUE(cancelled[4].startsWith(QStringLiteral("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt: ")))
      << cancelled[4].toStdString();
  EXPECT_TRUE(sim.Clock(0).starts_with(SimClock(std::time(nullptr))) ||
              sim.Clock(0).starts_with(SimClock(std::time(nullptr) - 60)))
      << sim.Clock(0);

  // The page opens its port only for each date and time telegram: "Beenden" ends the programme
  // while the page is shown.
  ASSERT_TRUE(WaitForPage("FrNewService"));
  EndProgram(QStringLiteral("Nein"));
  EXPECT_TRUE(Unexpected().empty());
}

// "POR Freigabe" on the transfer page: with the tab of control module 0 chosen only that module
// receives the release; with "Alles übertragen" chosen both do. The log names each module.
TEST_F(Service, ThePowerOnReleaseReachesTheChosenModules) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  const auto releases = [&](int n) {
    const std::string clock = sim.Clock(n);
    const size_t at = clock.find(" releases ");
    return at == std::string::npos ? -1 : std::stoi(clock.substr(at + 10));
  };
  ASSERT_EQ(releases(0), 0);
  ASSERT_EQ(releases(1), 0);
  const auto release = [&] {
    ASSERT_TRUE(WaitFor([&] { return transfer->BtnPOR->isEnabled(); })) << "\"POR Freigabe\" is not offered";
    Click(transfer->BtnPOR);
    ASSERT_TRUE(WaitFor([&] { return !transfer->Running() && transfer->BtnPOR->isEnabled(); }, kLongRun))
        << "the release did not end";
  };

  ASSERT_EQ(transfer->TC->tabText(transfer->TC->currentIndex()), QStringLiteral("Steuermodul 0"));
  ASSERT_NO_FATAL_FAILURE(release());
  QString log = Log(*transfer);
  EXPECT_TRUE(log.contains(QStringLiteral("Sende POR- Freigabe an Steuermodul STM.00"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("POR- Freigabe erfolgreich an STM.00 gesendet."))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("STM.01"))) << log.toStdString();
  EXPECT_EQ(releases(0), 1);
  EXPECT_EQ(releases(1), 0);

  ClickTab(transfer->TC, QStringLiteral("Alles übertragen"));
  ASSERT_NO_FATAL_FAILURE(release());
  log = Log(*transfer);
  for (const char* module : {"STM.00", "STM.01"})
    EXPECT_TRUE(log.contains(QStringLiteral("POR- Freigabe erfolgreich an %1 gesendet.").arg(QLatin1String(module))))
        << log.toStdString();
  EXPECT_EQ(releases(0), 2);
  EXPECT_EQ(releases(1), 1);
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Uhrzeit eines STM anzeigen": the dialog shows control module 0's clock as the simulator holds
// it, then, with "STM 1" chosen, module 1's, and follows a change of that clock while it is open;
// a module the bus lacks gives no time; the PC's date and time stand beside them.
TEST_F(Service, TheTimeCheckShowsEachModulesClockAndFollowsIt) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("setclock 1 0 15 06 25 08 15");  // Sunday
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Zweihaus.zpf")).empty());

  bool shown = false;
  OnDialog(QStringLiteral("Datum und Uhrzeit eines Steuermoduls anzeigen"), [&](QWidget* dialog) {
    auto* check = dynamic_cast<TFrmSTMTimeCheck*>(dialog);
    ASSERT_TRUE(check);
    const auto showing = [&](const char* date, const char* time) {
      return WaitFor([&] { return check->STMDate->text() == QLatin1String(date) && check->STMTime->text() == QLatin1String(time); },
                     10000);
    };
    // Module 0 as the simulator starts it: Thursday, 10 December 2026, 12:00.
    EXPECT_TRUE(showing("Do 10.12.26", "12:00")) << check->STMDate->text().toStdString() << " "
                                                 << check->STMTime->text().toStdString();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_TRUE(check->PCDate->text().contains(
        QStringLiteral("%1.%2.").arg(local.tm_mday, 2, 10, QLatin1Char('0')).arg(local.tm_mon + 1, 2, 10, QLatin1Char('0'))))
        << check->PCDate->text().toStdString();
    EXPECT_FALSE(check->PCTime->text().isEmpty());
    // The dialog reads its module every second and holds its window while a read waits for the
    // bus: a click that meets a read is not taken, and the user clicks again.
    const auto choose = [&](int module) {
      QAbstractButton* button = check->STMGroup->button(module);
      for (int tries = 0; tries < 5 && !button->isChecked(); ++tries) {
        Click(button);
        WaitFor([&] { return button->isChecked(); }, 3000);
      }
      return button->isChecked();
    };
    EXPECT_TRUE(choose(1));
    EXPECT_TRUE(showing("So 15.06.25", " 8:15")) << check->STMDate->text().toStdString() << " "
                                                 << check->STMTime->text().toStdString();
    sim.Send("setclock 1 1 16 06 25 10 05");  // Monday
    EXPECT_TRUE(showing("Mo 16.06.25", "10:05")) << "the dialog does not follow the clock: "
                                                 << check->STMDate->text().toStdString() << " "
                                                 << check->STMTime->text().toStdString();
    EXPECT_TRUE(choose(3));
    EXPECT_TRUE(WaitFor([&] { return check->STMDate->text().isEmpty() && check->STMTime->text().isEmpty(); }))
        << check->STMDate->text().toStdString() << " " << check->STMTime->text().toStdString();
    shown = true;
    ClickButton(dialog, QStringLiteral("Schließen"));
  });
  MenuCommand({"Steuermodul1", "STMTimeTest"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EXPECT_TRUE(shown);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// While "Prüfung starten" polls the inputs of "Servicehaus"'s input module, the host's
// "Outlookbar automatisch ausblenden" folds the side bar away and the fold glyph brings it back;
// "Prüfung stoppen" then ends the poll. The box's state is in the options file after the end.
TEST_F(Service, TheSideBarFoldsAndUnfoldsWhileTheInputTestPolls) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("module 0 01 on");  // the input module answers
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());
  TFrService* service = nullptr;
  TFrOldServiceEingang* inputs = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenInputTest(service, inputs));
  Click(inputs->ListBox1->viewport(), inputs->ListBox1->visualItemRect(inputs->ListBox1->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return inputs->Button2->isEnabled(); }));
  TFoldPanel& fold = *Main().FP;
  ASSERT_FALSE(service->FStyle->isChecked());
  ASSERT_EQ(fold.FoldStatus(), fsExpanded);

  // Each step runs while the poll does, the next once the one before has shown its effect or 20 s
  // after the start when a click is not taken; the last stops the poll.
  bool glyphClicked = false, folded = false, unfolded = false;
  QElapsedTimer started;
  const auto polling = [&] { return inputs->Running() && inputs->Button3->isEnabled(); };
  When(polling, [&] { Click(service->FStyle); }, "\"Outlookbar automatisch ausblenden\" during the poll");
  When([&] { return polling() && (fold.FoldStatus() == fsCollapsed || started.hasExpired(20000)); },
       [&] {
         folded = fold.FoldStatus() == fsCollapsed;
         glyphClicked = true;
         if (folded) Click(&fold, fold.GlyphRect().center());
       },
       "the fold glyph of the folded side bar");
  When([&] { return polling() && glyphClicked && (fold.FoldStatus() == fsExpanded || started.hasExpired(20000)); },
       [&] {
         unfolded = folded && fold.FoldStatus() == fsExpanded;
         Click(inputs->Button3);
       },
       "\"Prüfung stoppen\" once the side bar is back");
  started.start();
  Click(inputs->Button2);
  ASSERT_TRUE(WaitForSteps(60000)) << "the input test was not stopped";
  ASSERT_TRUE(WaitFor([&] { return !inputs->Running() && inputs->Button2->isEnabled(); })) << "the test did not stop";
  EXPECT_TRUE(folded) << "the box did not fold the side bar during the poll";
  EXPECT_TRUE(unfolded) << "the fold glyph did not unfold the side bar during the poll";
  EXPECT_TRUE(service->FStyle->isChecked());

  EndProgram();
  EXPECT_EQ(StoredOption("*[FrameName='FrService']/Expanded"), "True");
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
