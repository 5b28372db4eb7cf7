// The transfer, listing and information pages and the erase dialogs, offscreen, against the
// simulator on a pseudo-terminal named in the options.

#include "bus/ProgramListing.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/FormDeleteMemory.h"
#include "bus/ui/FrSelbstTest.h"
#include "bus/ui/FrSetClock.h"
#include "bus/ui/FrSTMInfo.h"
#include "bus/ui/FrSTMListing.h"
#include "bus/ui/FrSTMMonitor.h"
#include "bus/ui/FrTransfer.h"
#include "bus/ui/HexView.h"
#include "bus/ui/VaDisplay.h"
#include "bus/ui/FrmSTMTimeCheck.h"
#include "frames/ObjectPage.h"
#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/ExceptionHandler.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/FormMain.h"
#include "tests/bus/TransferFixture.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LanguageTable.h"
#include "widgets/common/DialogTitle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QCoreApplication>
#include <QLayout>
#include <QMessageBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace zyn::test {
namespace {

class BusPages : public AppTest {
 protected:
  void SetUp() override {
    // The project of the transfer tests, saved and opened as the programme opens one.
    TTransferSetup setup;
    const std::string file = folder.File("Anlage.zpf");
    ASSERT_TRUE(setup.projekt().SaveProjectFile(file, false));
    GProjekt = std::make_unique<TZYNProjekt>();
    GProjekt->LoadProjectFile(file);
    GProjekt->FileName = file;
    std::filesystem::copy_file(setup.folder.File("chars.zyb"), folder.File("chars.zyb"));

    GOptionFile = std::make_unique<TZYNOptionFile>(folder.Path());
    GOptionFile->SetDefaults();
    auto& serial = GOptionFile->Optionen().SerialPort->First();
    serial.DevicePath = port.OpenPty();
    // The simulator answers at once, but a busy machine may not let it run for a while: the pages
    // are tested on what they do with the answers, not on how soon these come.
    serial.MaxTimeout = 1000;
    serial.MaxRepeat = 2;
    serial.MinPause = 0;
    GOptionFile->Optionen().Path->First().SystemPath = folder.Path();
    SetIntOption(ioPorWaitTime, 2);
    port.Start();
    // The pseudo-terminal has no converter that needs the pause after closing.
    TVaCustomComm::SetDefaultCloseDelay(0);
    messages.clear();
    types.clear();
    SetMessageDlgHook([this](const QString& text, const QString&, unsigned type) {
      messages.push_back(text);
      types.push_back(type);
      return !refuse.isEmpty() && text.contains(refuse) ? 7 : 6;
    });
  }
  void TearDown() override {
    TVaCustomComm::SetDefaultCloseDelay(300);
    SetMessageDlgHook({});
    GProjekt.reset();
    GOptionFile.reset();
    EXPECT_FALSE(GPortOpen);
  }
  template <typename F>
  void Sim(F&& f) {
    auto lock = sim.Lock();
    f(sim);
  }
  // Every control module holds an information block of the project "Anlage".
  void InfoBlockInEveryModule() {
    Sim([](sim::TSTMSimulator& s) {
      TProjektInfo info;
      info.ProjektName = "Anlage";
      const auto block = info.ToBlock();
      for (int a = 0; a < 4; ++a) std::copy(block.begin(), block.end(), s.ControlModule(a).Memory.begin() + 0xBD00);
    });
  }
  int TabOf(QTabBar* tabs, const QString& text) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == text) return i;
    return -1;
  }

  TempFolder folder{"buspages"};
  sim::TSTMSimulator sim;
  sim::TSimPort port{sim};
  std::vector<QString> messages;
  std::vector<unsigned> types;  // the boxes' icons and buttons (MB_ flags)
  QString refuse;               // questions holding it are answered "Nein"
};

TEST_F(BusPages, TrafficDisplayLightsWhileBytesGoOverTheLineAndSaysWhenItIsGone) {
  TVaDisplay display;
  display.Timer->stop();  // the test reads the counts itself
  TZYNComm link;
  link.ApplySerialSettings(PageSerialSettings());
  link.SetCloseDelay(0);
  display.Attach(link);
  link.OpenLink();
  ASSERT_TRUE(link.Active()) << link.OpenError();
  ASSERT_TRUE(link.GetModuleStatus());
  display.Update();
  EXPECT_TRUE(TVaDisplay::Lit(display.RxLamp));
  EXPECT_TRUE(TVaDisplay::Lit(display.TxLamp));
  EXPECT_FALSE(TVaDisplay::Lit(display.ErrorLamp));
  EXPECT_TRUE(display.Counts->text().contains(QStringLiteral(" Bytes empfangen, ")));
  EXPECT_FALSE(display.Counts->text().startsWith(QStringLiteral("0 ")));
  // Nothing more on the line: the lamps go out, the counts stay.
  const QString counts = display.Counts->text();
  display.Update();
  EXPECT_FALSE(TVaDisplay::Lit(display.RxLamp));
  EXPECT_FALSE(TVaDisplay::Lit(display.TxLamp));
  EXPECT_EQ(display.Counts->text(), counts);
  port.Hangup();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    display.Update();
    return display.Counts->text().endsWith(QStringLiteral(", Verbindung getrennt"));
  }));
  EXPECT_TRUE(TVaDisplay::Lit(display.ErrorLamp));
  link.CloseLink();
}

TEST_F(BusPages, TransferPageSendsEverythingAndShowsTheResult) {
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  EXPECT_EQ(page.CPL->text().toStdString(), GOptionFile->Optionen().SerialPort->First().DevicePath);
  ASSERT_EQ(page.TC->count(), 6);  // four control modules, the display, "Alles übertragen"
  EXPECT_EQ(page.TC->tabText(5), QStringLiteral("Alles übertragen"));
  EXPECT_EQ(page.STMV->text(), QStringLiteral("V1.78"));
  EXPECT_TRUE(page.BtnGo->isEnabled());

  page.TC->setCurrentIndex(4);  // the display
  EXPECT_TRUE(page.STMV->isHidden());
  EXPECT_EQ(page.STMA->text(), QStringLiteral("DSP 0"));

  page.TC->setCurrentIndex(5);
  page.BtnGo->click();
  EXPECT_TRUE(messages.empty());  // no question, no warning for the whole project
  const QString log = page.Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Übertragung erfolgreich beendet"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("POR Freigabe ausführen")));
  EXPECT_EQ(page.LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));
  EXPECT_TRUE(page.BtnGo->isEnabled());
  EXPECT_FALSE(page.BtnStop->isEnabled());
  EXPECT_TRUE(page.TC->isEnabled());
  Sim([](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) EXPECT_EQ(s.ControlModule(a).Restarts, 1) << a;
    EXPECT_TRUE(s.Display(0).Finished);
  });
  EXPECT_EQ(page.AskApplyChanges(), 6);
}

// A slow line: every answer of the modules comes 400 ms late, the page waits 100 ms twice. The
// modules carry out the stop telegrams all the same. Whatever failed, the end of "Alles
// übertragen" names the state of each control module: one called running was switched on (the
// simulator runs it), and every other one is named in the status line, not only "Es sind Fehler
// aufgetreten!".
TEST_F(BusPages, ASlowLineEndsWithTheStateOfEachControlModule) {
  auto& serial = GOptionFile->Optionen().SerialPort->First();
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_TRUE(page.BtnGo->isEnabled());
  serial.MaxTimeout = 100;
  serial.MaxRepeat = 2;
  Sim([](sim::TSTMSimulator& s) {
    s.Faults().DelayMs = 400;
    s.Faults().Delayed = -1;
  });
  page.TC->setCurrentIndex(5);  // "Alles übertragen"
  page.BtnGo->click();
  // The telegrams still queued at the simulator are answered at once from here on.
  Sim([](sim::TSTMSimulator& s) { s.Faults() = {}; });
  const QString log = page.Memo1->toPlainText();
  const qsizetype summary = log.lastIndexOf(QStringLiteral("Zustand der Steuermodule:"));
  ASSERT_GE(summary, 0) << log.toStdString();
  const QStringList lines = log.mid(summary).split(QLatin1Char('\n'));
  for (int a = 0; a < 4; ++a) {
    const QString prefix = QStringLiteral("Steuermodul %1 ").arg(a);
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    ASSERT_NE(line, lines.end()) << "module " << a << " unnamed: " << log.toStdString();
    if (line->startsWith(prefix + QStringLiteral("läuft"))) {
      Sim([a](sim::TSTMSimulator& s) { EXPECT_TRUE(s.ControlModule(a).Running) << a; });
    } else {
      EXPECT_TRUE(page.TERR->text().contains(prefix))
          << "module " << a << " (" << line->toStdString() << ") not in the status line: " << page.TERR->text().toStdString();
    }
  }
}

// "Abbruch" is the page's cancel button: Escape, pressed while the run sends the first module's
// blocks, stops the transfer; the modules after it are not programmed.
TEST_F(BusPages, EscapeStopsARunningTransfer) {
  TFrTransfer page;
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  page.FrameActivate();
  page.Refresh();
  ASSERT_TRUE(page.BtnGo->isEnabled());
  QTest::keyClick(&page, Qt::Key_Escape);  // nothing runs: the key stops nothing
  EXPECT_TRUE(page.Memo1->toPlainText().isEmpty());
  int pressed = 0;
  QTimer escape;
  escape.setInterval(0);
  QObject::connect(&escape, &QTimer::timeout, &page, [&] {
    if (pressed > 0 || !page.BtnStop->isEnabled() || page.PROGR->value() == 0) return;
    ++pressed;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &page, Qt::Key_Escape);
  });
  escape.start();
  page.TC->setCurrentIndex(5);  // "Alles übertragen"
  page.BtnGo->click();
  escape.stop();
  EXPECT_EQ(pressed, 1);
  const QString log = page.Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Die Übertragung wurde abgebrochen."))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Übertragung erfolgreich beendet"))) << log.toStdString();
  EXPECT_FALSE(page.BtnStop->isEnabled());
  EXPECT_TRUE(page.BtnGo->isEnabled());
  // The first module's program was stopped half way and the module stays off; no other module's
  // transfer began.
  EXPECT_TRUE(log.contains(QStringLiteral("Die Programmübertragung wurde abgebrochen."))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Übertragung an Steuermodul 1 gestartet"))) << log.toStdString();
  Sim([](sim::TSTMSimulator& s) { EXPECT_EQ(s.ControlModule(0).Restarts, 0); });
}

// Left for the options page and back through the saved frame (no refresh): the page asks the
// module again with the options of now before it offers "Übertragen"; the run takes the options
// as they are when it starts, and works on the project open now, not on the one the page was
// prepared with.
TEST_F(BusPages, TransferRunTakesTheOptionsAndTheProjectOfTheMomentItStarts) {
  TFrTransfer page;
  page.show();
  page.FrameActivate();
  page.Refresh();
  ASSERT_TRUE(page.BtnGo->isEnabled());
  const auto asked = [this] {
    size_t n = 0;
    Sim([&n](sim::TSTMSimulator& s) { n = s.Received().size(); });
    return n;
  };
  const size_t before = asked();
  page.FrameDeactivate();
  // A device that is missing: back on the page, the module is asked there and nothing is offered.
  auto& device = GOptionFile->Optionen().SerialPort->First().DevicePath;
  const std::string sound = device;
  device = "/dev/zyn-no-such-port";
  page.FrameActivate();
  EXPECT_FALSE(page.BtnGo->isEnabled()) << "offered before the module was asked";
  // The port's message is a transfer problem: the status group tells it, not the version field.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return page.LERR->text().startsWith(QStringLiteral("Die Schnittstelle /dev/zyn-no-such-port")); }, 5000))
      << "the page did not ask the module: " << page.LERR->text().toStdString();
  EXPECT_EQ(page.TERR->text(), QStringLiteral("Es sind Fehler aufgetreten!"));
  EXPECT_FALSE(page.STMV->text().contains(QStringLiteral("/dev/zyn-no-such-port"))) << page.STMV->text().toStdString();
  EXPECT_FALSE(page.BtnGo->isEnabled());
  EXPECT_FALSE(page.BtnPOR->isEnabled());
  page.FrameDeactivate();
  device = sound;
  SetIntOption(ioPorWaitTime, 7);
  ASSERT_TRUE(GetBoolOption(boEMDPOR));
  SetBoolOption(boEMDPOR, false);
  const std::string file = GProjekt->FileName;
  GProjekt = std::make_unique<TZYNProjekt>();  // the project opened again: the old one is gone
  GProjekt->LoadProjectFile(file);
  GProjekt->FileName = file;
  page.FrameActivate();
  page.TC->setCurrentIndex(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.BtnGo->isEnabled(); }, 5000)) << page.STMV->text().toStdString();
  EXPECT_EQ(page.TERR->text(), QStringLiteral("keine Übertragungsfehler"));
  EXPECT_GT(asked(), before) << "the module was not asked again";
  EXPECT_TRUE(page.STMV->text().startsWith(QStringLiteral("V"))) << page.STMV->text().toStdString();
  page.BtnGo->click();
  const QString log = page.Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Übertragung erfolgreich beendet"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Eingangsmodule initialisieren"))) << "switched off in the options";
  EXPECT_EQ(page.PROGR->maximum(), 8) << "the wait phase: the option's ticks + 1";
  // Done: the bar back at 0, the percentage where the wait ended.
  EXPECT_EQ(page.PROGR->value(), 0);
  EXPECT_EQ(page.PERC->text(), QStringLiteral("100.00 %"));
  // Changed while the page is shown: the power-on release waits as long as the options say now.
  SetIntOption(ioPorWaitTime, 4);
  page.BtnPOR->click();
  EXPECT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("POR- Freigabe erfolgreich")));
  EXPECT_EQ(page.PROGR->maximum(), 5);
}

// The page is left (side bar, "Schließen") while it asks a silent module for its status, from a
// tab click and from "Übertragen": the page lets its run go at once, the status query ends on its
// own and its late answer shows nowhere. Shown again, the tabs name the project open then.
// The lock every bus page takes: while bus work holds the window, clicks and keys on its controls
// are not taken but for those named as staying usable; other bus work is refused (a timer's
// tick); an exception of the work is shown as a box and never leaves the handler; afterwards
// everything takes clicks again.
TEST_F(BusPages, BusWorkHoldsThePageButItsStopButton) {
  QWidget page;
  auto* start = new QPushButton(QStringLiteral("Start"), &page);
  auto* stop = new QPushButton(QStringLiteral("Stop"), &page);
  stop->move(0, 40);
  page.resize(200, 100);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  int starts = 0, stops = 0;
  QObject::connect(start, &QPushButton::clicked, [&] { ++starts; });
  QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
  bool ran = false;
  EXPECT_TRUE(RunBusWork(&page, [&] {
    EXPECT_TRUE(TBusWork::Running());
    QTest::mouseClick(start, Qt::LeftButton);
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Space);
    QTest::mouseClick(stop, Qt::LeftButton);
    // A second bus work (a timer's tick, a click on its way) does not run inside the first.
    EXPECT_FALSE(RunBusWork(&page, [&] { ran = true; }));
  }, {stop}));
  EXPECT_EQ(starts, 0) << "a control that starts bus work was used during bus work";
  EXPECT_EQ(stops, 1) << "the control that stays usable did not take its click";
  EXPECT_FALSE(ran);
  EXPECT_FALSE(TBusWork::Running());
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(starts, 1) << "the page is still held";

  messages.clear();
  EXPECT_FALSE(RunBusWork(&page, [] { throw std::runtime_error("Die Schnittstelle /dev/ttyUSB7 ist nicht da."); }));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("Die Schnittstelle /dev/ttyUSB7 ist nicht da."));
  EXPECT_FALSE(TBusWork::Running());
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(starts, 2);
}

TEST_F(BusPages, TransferPageLeftWhileItAsksAModuleForItsStatus) {
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_EQ(page.TC->count(), 6);
  Sim([](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Present = false;
  });
  // The next project: one control module, no display.
  TTransferSetup single(0, TTransferSetup::kTimeout, 2, 1);
  const std::string file = folder.File("Einzeln.zpf");
  ASSERT_TRUE(single.projekt().Steuermodule.Count() == 1);
  single.projekt().DisplayProjekt().Clear();
  ASSERT_TRUE(single.projekt().SaveProjectFile(file, false));
  auto next = std::make_unique<TZYNProjekt>();
  next->LoadProjectFile(file);
  const QString name = ToQString(next->Steuermodule.GetSteuermodul(0)->DisplayName());

  const auto leaveDuring = [&](const std::function<void()>& ask, const std::function<void()>& whenLeft) {
    bool left = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
      if (left || !GPortOpen) return;
      left = true;
      page.FrameDeactivate();
      whenLeft();
    });
    during.start(1);
    ask();
    during.stop();
    return left;
  };
  page.STMV->setText(QStringLiteral("vorher"));
  ASSERT_TRUE(leaveDuring([&] { page.TC->setCurrentIndex(1); }, [] {})) << "the link was never seen open";
  EXPECT_EQ(page.Run(), nullptr);
  EXPECT_EQ(page.STMV->text(), QStringLiteral("vorher")) << "a late answer shown on the page that was left";
  EXPECT_FALSE(GPortOpen);
  page.FrameActivate();
  ASSERT_NE(page.Run(), nullptr);
  // "Übertragen" again; meanwhile the project is closed and the next one opened.
  ASSERT_TRUE(leaveDuring([&] { page.Refresh(); }, [&] { GProjekt = std::move(next); }))
      << "the link was never seen open";
  EXPECT_EQ(page.Run(), nullptr);
  EXPECT_FALSE(GPortOpen);
  page.FrameActivate();
  ASSERT_EQ(page.TC->count(), 1);
  EXPECT_EQ(page.TC->tabText(0), name);
  EXPECT_EQ(page.SelectedTarget(), 0);
  EXPECT_EQ(page.STMV->text(), QString()) << "the status of the project closed";
  EXPECT_TRUE(page.BtnRefresh->isEnabled());
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(0).Present = true; });
  page.BtnRefresh->click();
  EXPECT_TRUE(page.BtnGo->isEnabled()) << page.STMV->text().toStdString();
}

// While the page asks a module for its status, "Übertragen" and "POR Freigabe" wait for the
// answer: a run started inside the question's wait would set up the port the question holds open.
TEST_F(BusPages, TransferWaitsForTheStatusQuestionBeforeItRuns) {
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_TRUE(page.BtnGo->isEnabled());
  Sim([](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Present = false;
  });
  bool seen = false, offered = false;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (!GPortOpen) return;
    seen = true;
    offered = offered || page.BtnGo->isEnabled() || page.BtnPOR->isEnabled();
  });
  during.start(1);
  page.TC->setCurrentIndex(1);
  during.stop();
  ASSERT_TRUE(seen) << "the link was never seen open";
  EXPECT_FALSE(offered) << "a run could start while the status question waited";
  EXPECT_FALSE(page.BtnGo->isEnabled()) << "offered for a silent module";
  Sim([](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Present = true;
  });
  page.TC->setCurrentIndex(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.BtnGo->isEnabled() && page.BtnPOR->isEnabled(); }, 5000));
}

// The status asked for with the refresh button waits as long as the options say (time-out and
// repetitions); the status shown by itself asks once more at most, briefly.
TEST_F(BusPages, TransferRefreshAsksWithTheOptionsRepetitions) {
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_EQ(page.SelectedTarget(), 0);
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(0).Present = false; });
  // The requests are on the line when the page is done; the simulator's thread may still be reading
  // them, so the count is taken once it reached the number expected or the wait is over.
  const auto asked = [&](const std::function<void()>& ask, int expected) {
    Sim([](sim::TSTMSimulator& s) { s.ClearReceived(); });
    ask();
    int count = 0;
    (void)QTest::qWaitFor(
        [&] {
          count = 0;
          Sim([&](sim::TSTMSimulator& s) {
            for (const auto& t : s.Received()) count += (t[1] & 0x0F) == 0 && t[2] == 0x05;
          });
          return count >= expected;
        },
        5000);
    return count;
  };
  EXPECT_EQ(asked([&] { page.ShowModuleStatus(); }, 2), 2);
  EXPECT_EQ(asked([&] { page.BtnRefresh->click(); }, 3), 3);  // MaxRepeat 2
  EXPECT_TRUE(page.BtnRefresh->isEnabled());
  EXPECT_FALSE(page.BtnGo->isEnabled());
}

// While the page's own question waits for a module, "STM- Status aktualisieren" is grey and a click
// on it asks nothing: a second question inside the first one's wait took the answer meant for the
// first, whose late end then said the module was not found. A tab chosen meanwhile is asked after.
TEST_F(BusPages, TheRefreshButtonWaitsForThePagesOwnQuestion) {
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_EQ(page.SelectedTarget(), 0);
  const auto statusRequests = [&] {
    int count = 0;
    Sim([&](sim::TSTMSimulator& s) {
      for (const auto& t : s.Received()) count += t[2] == 0x05;
    });
    return count;
  };
  Sim([](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Present = false;
    s.ClearReceived();
  });
  bool clicked = false, greyWhileAsked = false;
  int otherTab = -1;
  for (int i = 0; i < page.TC->count(); ++i)
    if (page.TC->tabData(i).toInt() == 1) otherTab = i;
  ASSERT_GE(otherTab, 0);
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (clicked || !GPortOpen) return;
    clicked = true;
    greyWhileAsked = !page.BtnRefresh->isEnabled();
    page.BtnRefresh->click();
    page.TC->setCurrentIndex(otherTab);
  });
  during.start(1);
  page.ShowModuleStatus();
  during.stop();
  ASSERT_TRUE(clicked) << "the link was never seen open";
  EXPECT_TRUE(greyWhileAsked);
  // The page's own quick question (a repetition at most) for each of the two modules, and none of
  // the refresh's three: the click asked nothing.
  EXPECT_TRUE(QTest::qWaitFor([&] { return statusRequests() >= 4; }, 5000));
  EXPECT_EQ(statusRequests(), 4);
  EXPECT_EQ(page.SelectedTarget(), 1);
  EXPECT_TRUE(page.BtnRefresh->isEnabled());
  // The module that answers is found with the refresh.
  Sim([](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Present = true;
  });
  page.BtnRefresh->click();
  EXPECT_TRUE(page.BtnGo->isEnabled()) << page.STMV->text().toStdString();
}

// The programme's pages keep the pause after closing the port that a converter on the line needs.
TEST_F(BusPages, BusPagesKeepThePauseAfterClosingThePort) {
  TVaCustomComm::SetDefaultCloseDelay(300);
  TFrTransfer transfer;
  TFrSTMListing listing;
  TFrSTMInfo info;
  TFrmDeleteSTMMemory erase;
  TFrmDelDisplay display;
  for (TZYNComm* link : {&transfer.Link(), &listing.Link(), &info.Link(), &erase.Link(), &display.Link()})
    EXPECT_EQ(link->CloseDelay(), 300);
}

// With a language file the erase dialog shows its caption and its group box (its caption framed
// by blanks) translated and trimmed, and its report keeps the blank between a text and the names.
TEST_F(BusPages, WithALanguageFileTheEraseDialogIsTranslated) {
  const TLanguageTable table(folder.File("LANGUAGE.TXML"),
                             {{Ansi("Speicher eines Steuermodul löschen"), "Erase a control module's memory"},
                              {Ansi("Ausgewählte Steuermodule"), "Chosen control modules"},
                              {"STM2", "CM2"}});
  TFrmDeleteSTMMemory erase;
  EXPECT_EQ(erase.windowTitle(), QStringLiteral("Erase a control module's memory"));
  EXPECT_EQ(erase.GB->title(), QStringLiteral("Chosen control modules"));
  EXPECT_EQ(erase.CSTM[2]->text(), QStringLiteral("CM2"));
  EXPECT_EQ(erase.CSTM[1]->text(), QStringLiteral("STM1"));
}

// A refused address of the link is an error box with its OK button; the address stays.
TEST_F(BusPages, ARefusedLinkAddressIsAnErrorWithItsOKButton) {
  TFrTransfer page;
  ASSERT_TRUE(page.Link().SetA_Steuermodul(2));
  EXPECT_FALSE(page.Link().SetA_Steuermodul(8));
  EXPECT_FALSE(page.Link().SetA_ZYNGruppe(16));
  EXPECT_EQ(page.Link().A_Steuermodul(), 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], QStringLiteral("Steuermoduladresse außerhalb des zulässigen Bereichs.\n"
                                        "Zulässige Steuermoduladressen sind 0 bis 7."));
  EXPECT_EQ(messages[1], QStringLiteral("Gruppenadresse außerhalb des zulässigen Bereichs.\n"
                                        "Zulässige Gruppenadressen sind 0 bis 15"));
  for (const unsigned type : types) {
    EXPECT_EQ(type & 0xF0u, unsigned{MB_ICONERROR});
    EXPECT_EQ(type & 0x0Fu, unsigned{MB_OK});
  }
}

// An exception of a port's OnOpen reaches the application's exception handler, as the programme
// sets it up.
TEST_F(BusPages, AnExceptionOfAPortsOnOpenReachesTheApplicationsHandler) {
  InstallSerialPortExceptionHandler();
  std::vector<std::string> shown;
  const TApplicationExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::string& message) { shown.push_back(message); });
  {
    TVaComm port;
    port.SetDeviceName(GOptionFile->Optionen().SerialPort->First().DevicePath);
    port.OnOpen = [] { throw std::runtime_error("OnOpen failed"); };
    port.Open();
    EXPECT_TRUE(port.IsOpen());
  }
  SetApplicationExceptionHandler(previous);
  TVaCustomComm::SetExceptionHandler({});
  EXPECT_EQ(shown, std::vector<std::string>{"OnOpen failed"});
}

TEST_F(BusPages, TransferPageFollowsTheDeviceWhileItIsShown) {
  unsetenv("ZYN_BUS_DEVICE");
  TFrTransfer page;
  page.show();
  page.FrameActivate();
  page.Refresh();
  EXPECT_EQ(page.CPL->text().toStdString(), port.Path());
  EXPECT_TRUE(page.STMV->text().startsWith(QStringLiteral("V"))) << page.STMV->text().toStdString();
  // Changed elsewhere (the options page, the wizard) while the page stays: it shows and uses it.
  GOptionFile->Optionen().SerialPort->First().DevicePath = "/dev/zyn-no-such-port";
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.CPL->text() == QStringLiteral("/dev/zyn-no-such-port"); }, 5000));
  // The port's message stands in the status group ("Übertragungsstatus" says there are errors),
  // not in "Version Steuermodul:".
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return page.LERR->text().startsWith(
            QStringLiteral("Die Schnittstelle /dev/zyn-no-such-port wurde nicht gefunden. Prüfen Sie, ob der Adapter"));
      },
      5000))
      << page.LERR->text().toStdString();
  EXPECT_EQ(page.TERR->text(), QStringLiteral("Es sind Fehler aufgetreten!"));
  EXPECT_FALSE(page.STMV->text().contains(QStringLiteral("Schnittstelle /dev"))) << page.STMV->text().toStdString();
  // The whole message is in sight in a window of the programme's size: wrapped, never cut.
  page.resize(900, 700);
  QCoreApplication::processEvents();
  page.layout()->activate();
  EXPECT_GE(page.LERR->height(), page.LERR->heightForWidth(page.LERR->width()));
  EXPECT_GE(page.LERR->heightForWidth(page.LERR->width()), 2 * page.LERR->fontMetrics().height());
  // ZYN_BUS_DEVICE wins over the options.
  setenv("ZYN_BUS_DEVICE", port.Path().c_str(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.CPL->text().toStdString() == port.Path(); }, 5000));
  unsetenv("ZYN_BUS_DEVICE");
}

TEST_F(BusPages, TransferPageLogsFailuresInRedAndAsksBeforeOneModuleOfSeveral) {
  TFrTransfer page;
  page.FrameActivate();
  page.Refresh();
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(0).Present = false; });
  const int tab = page.TC->currentIndex();
  ASSERT_EQ(page.SelectedTarget(), 0);
  page.ShowModuleStatus();
  // The module is not found; the page names the device it asked on.
  EXPECT_EQ(page.STMV->text(), QStringLiteral("nicht gefunden"));
  EXPECT_EQ(page.CPL->text(), QString::fromStdString(port.Path()));
  EXPECT_FALSE(page.BtnGo->isEnabled());
  page.BtnGoClick();  // as when the module went away after the status
  EXPECT_EQ(page.TC->currentIndex(), tab);
  ASSERT_EQ(messages.size(), 1u);  // the warning: all programs belong together, one line after the other
  EXPECT_EQ(messages[0], QStringLiteral("Achtung:\nDamit das Projekt richtig funktioniert müssen\n"
                                        "die Programme aller Steuerungen übertragen werden!"));
  EXPECT_EQ(page.TERR->text(), QStringLiteral("Es sind Fehler aufgetreten!"));
  EXPECT_EQ(page.LERR->text(), QStringLiteral("Übertragung wurde mit 1 Fehlern beendet!"));
  const QString html = page.Memo1->toHtml();
  EXPECT_TRUE(html.contains(QStringLiteral("#ff0000"))) << html.toStdString();
  EXPECT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("Keine Antwort vom Steuermodul")));
  // Another port chosen while the page is shown: the failure on the earlier one is no longer said.
  {
    page.show();
    std::string& device = GOptionFile->Optionen().SerialPort->First().DevicePath;
    const std::string before = device;
    const char* environment = getenv("ZYN_BUS_DEVICE");
    const std::string fromEnvironment = environment ? environment : "";
    unsetenv("ZYN_BUS_DEVICE");
    device = "/dev/zyn-no-such-port";
    // What is said now is the new port's problem, not the run's errors on the earlier one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return page.LERR->text().startsWith(QStringLiteral("Die Schnittstelle /dev/zyn-no-such-port")); }, 5000))
        << page.LERR->text().toStdString();
    EXPECT_FALSE(page.Memo1->toPlainText().contains(QStringLiteral("Keine Antwort vom Steuermodul")));
    device = before;
    if (!fromEnvironment.empty()) setenv("ZYN_BUS_DEVICE", fromEnvironment.c_str(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.CPL->text().toStdString() == port.Path(); }, 5000));
    page.hide();
  }
  // Left for another page (the options) and back: the log and its status lines go together.
  page.FrameDeactivate();
  EXPECT_TRUE(page.Memo1->toPlainText().isEmpty());
  EXPECT_EQ(page.TERR->text(), QStringLiteral("keine Übertragungsfehler"));
  EXPECT_EQ(page.LERR->text(), QStringLiteral("kein Fehler"));
}

TEST_F(BusPages, ListingReadsIntoTheHexViewAndWritesALoadedProgramBack) {
  TFrSTMListing page;
  EXPECT_EQ(page.Link().ThreadPriority(), TThreadPriority::tpTimeCritical);
  page.FrameActivate();
  page.SelectFirstTab();
  ASSERT_EQ(page.TC->count(), 4);
  EXPECT_TRUE(page.BtnRead->isEnabled());
  EXPECT_FALSE(page.BtnTransfer->isEnabled());
  const int adresse = TabModule(page.TC, 0);
  Sim([&](sim::TSTMSimulator& s) { s.ControlModule(adresse).Memory[0x4001] = 0xAB; });
  page.BtnRead->click();
  EXPECT_TRUE(page.MPHE->RowText(0).startsWith(QStringLiteral("4000  FF AB FF")))
      << page.MPHE->RowText(0).toStdString();
  EXPECT_EQ(page.MPHE->RowCount(), 2048);
  EXPECT_TRUE(page.Label2->text().isEmpty()) << "the last block's address stays: " << page.Label2->text().toStdString();

  // Save, then load a compiled program and write it back.
  page.ChooseFile = [&](bool) { return folder.File("gelesen.prg"); };
  page.BtnSaveListing->click();
  EXPECT_EQ(FileBytes(folder.File("gelesen.prg")).size(), 32768u);
  page.BtnLoad->click();
  EXPECT_TRUE(page.BtnTransfer->isEnabled());
  page.BtnTransfer->click();  // an erased module's listing is no program
  ASSERT_EQ(messages.size(), 2u);
  // The question names the file and the module; the file holds none of the project's programs.
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Soll das Programm aus der Datei \"%1\" in %2 geschrieben werden?")
                                         .arg(QString::fromStdString(folder.File("gelesen.prg")), page.TC->tabText(0))))
      << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains(QStringLiteral("Achtung")));
  EXPECT_TRUE(messages[1].contains(QStringLiteral("kein gültiges Steuermodulprogramm")));

  TFrTransfer transfer;  // compile to get the program file
  transfer.FrameActivate();
  transfer.Refresh();
  transfer.TC->setCurrentIndex(5);
  transfer.BtnGo->click();
  page.ChooseFile = [&](bool) { return folder.File("Anlage.prg"); };
  page.BtnLoad->click();  // the first image: the program of the first tab's module
  Sim([&](sim::TSTMSimulator& s) {
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Restarts = 0;
  });
  // Another module: the question says whose program the file holds; "Nein" writes nothing.
  messages.clear();
  page.TC->setCurrentIndex(1);
  EXPECT_TRUE(page.BtnTransfer->isEnabled());  // a tab change keeps the loaded program
  refuse = QStringLiteral("Soll das Programm");
  page.BtnTransfer->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("Achtung: Die Datei enthält das Programm von %1, nicht von %2.")
                                       .arg(page.TC->tabText(0), page.TC->tabText(1))))
      << messages[0].toStdString();
  EXPECT_TRUE(types.back() & MB_DEFBUTTON2);
  Sim([&](sim::TSTMSimulator& s) {
    EXPECT_EQ(s.ControlModule(TabModule(page.TC, 1)).Restarts, 0);
    EXPECT_TRUE(s.ControlModule(TabModule(page.TC, 1)).Running);
  });
  // Its own module: asked without a warning, written, said under the page.
  refuse.clear();
  messages.clear();
  page.TC->setCurrentIndex(0);
  page.BtnTransfer->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(messages[0].contains(QStringLiteral("Achtung")));
  Sim([&](sim::TSTMSimulator& s) { EXPECT_EQ(s.ControlModule(adresse).Restarts, 1); });
  EXPECT_EQ(page.Result->text(),
            QStringLiteral("Das Programm wurde in das Steuermodul übertragen, geprüft und eingeschaltet."));
  // Not said of another tab, nor under a failed read's box.
  page.TC->setCurrentIndex(1);
  EXPECT_EQ(page.Result->text(), QString());
  page.TC->setCurrentIndex(0);
  page.BtnTransfer->click();
  EXPECT_FALSE(page.Result->text().isEmpty());
  Sim([&](sim::TSTMSimulator& s) { s.ControlModule(adresse).Present = false; });
  messages.clear();
  page.BtnRead->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(page.Result->text(), messages[0]);
  page.FrameActivate();
  EXPECT_FALSE(page.BtnTransfer->isEnabled());
}

// Reading the whole program area, for the listing or for a file, is one progress: the bar runs
// forward once over the 32768 bytes with the action beside it, and is empty again at the end.
TEST_F(BusPages, ListingReadShowsOneProgressOverTheWholeArea) {
  TFrSTMListing page;
  page.FrameActivate();
  page.SelectFirstTab();
  page.ChooseFile = [&](bool) { return folder.File("fortschritt.prg"); };
  struct TSeen {
    int value, maximum;
    QString action;
  };
  std::vector<TSeen> seen;
  QObject::connect(page.PB, &QProgressBar::valueChanged, [&](int value) {
    seen.push_back({value, page.PB->maximum(), page.Label1->text()});
  });
  for (QToolButton* button : {page.BtnRead, page.BtnSaveListing}) {
    SCOPED_TRACE(button->objectName().toStdString());
    seen.clear();
    button->click();
    ASSERT_TRUE(messages.empty()) << messages[0].toStdString();
    ASSERT_GT(seen.size(), 100u) << "the bar moves with the blocks";
    EXPECT_EQ(seen.back().value, 0) << "empty at the end";
    seen.pop_back();
    int last = 0;
    for (const TSeen& s : seen) {
      if (s.value <= 0) continue;  // emptied between reads
      const bool forward = s.maximum == 32767 && s.value >= last && s.action == QStringLiteral("Steuermodul auslesen");
      if (!forward) {
        ADD_FAILURE() << "the bar went to " << s.value << " of " << s.maximum << " after " << last << ", beside \""
                      << s.action.toStdString() << "\"";
        break;
      }
      last = s.value;
    }
    EXPECT_EQ(last, 32767);
    EXPECT_TRUE(page.Label1->text().isEmpty());
  }
  EXPECT_EQ(FileBytes(folder.File("fortschritt.prg")).size(), 32768u);
}

// Saving asks the module first: a silent one is said before any file is chosen, and a dialog
// left without a name leaves the port closed and no file behind.
TEST_F(BusPages, ListingSaveAsksTheModuleBeforeTheFile) {
  TFrSTMListing page;
  page.FrameActivate();
  page.SelectFirstTab();
  const int adresse = TabModule(page.TC, 0);
  int asked = 0;
  bool portOpenWhileAsked = false;
  std::string answer;
  page.ChooseFile = [&](bool) {
    ++asked;
    portOpenWhileAsked = GPortOpen;
    return answer;
  };
  struct TCase {
    bool present;
    std::string file;
    int asked;
    int messages;
    bool saved;
  };
  const std::string target = folder.File("gesichert.prg");
  for (const TCase& c : {TCase{false, target, 0, 1, false}, TCase{true, std::string(), 1, 0, false},
                         TCase{true, target, 1, 0, true}}) {
    SCOPED_TRACE(c.present ? "module answers, file \"" + c.file + "\"" : "module silent");
    Sim([&](sim::TSTMSimulator& s) { s.ControlModule(adresse).Present = c.present; });
    asked = 0;
    answer = c.file;
    messages.clear();
    page.BtnSaveListing->click();
    EXPECT_EQ(asked, c.asked);
    if (c.asked > 0) {
      EXPECT_TRUE(portOpenWhileAsked) << "the module is asked before the dialog";
    }
    ASSERT_EQ(static_cast<int>(messages.size()), c.messages);
    if (c.messages > 0) {
      EXPECT_EQ(messages[0], QStringLiteral("Das Steuermodul konnte nicht angesprochen werden!"));
    }
    EXPECT_EQ(std::filesystem::exists(target), c.saved);
    EXPECT_FALSE(GPortOpen);
    EXPECT_TRUE(page.BtnSaveListing->isEnabled());
  }
  EXPECT_EQ(FileBytes(target).size(), 32768u);
}

// The folder a file dialog opens in, read from the dialog open() shows, which is then closed.
QString DialogFolder(const std::function<void()>& open) {
  QString folder = QStringLiteral("no dialog");
  QTimer poll;
  QElapsedTimer since;
  since.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      folder = dialog->directory().absolutePath();
      dialog->reject();
      poll.stop();
    } else if (since.elapsed() > 10000) {
      poll.stop();
    }
  });
  poll.start(10);
  open();
  return folder;
}

// The file dialogs of the bus pages open in the project's folder, not in the programme's.
TEST_F(BusPages, FileDialogsOpenInTheProjectsFolder) {
  const QString projectFolder = QFileInfo(QString::fromStdString(GProjekt->FileName)).absolutePath();
  ASSERT_NE(projectFolder, QDir::currentPath());
  TFrSTMListing listing;
  listing.FrameActivate();
  EXPECT_EQ(DialogFolder([&] { listing.AskFile(true); }), projectFolder);
  EXPECT_EQ(DialogFolder([&] { listing.AskFile(false); }), projectFolder);
  TFrSTMMonitor monitor;
  EXPECT_EQ(DialogFolder([&] { monitor.BtnSave->click(); }), projectFolder);
}

// Answers the file dialog that open() shows by typing the name into it and pressing Return, as a
// user does; a box the dialog raises over itself (a file it cannot find) is closed and the dialog
// left. Returns whether the dialog took the name.
bool TypeIntoFileDialog(const QString& typed, const std::function<void()>& open) {
  QTimer poll;
  bool typedIn = false, refused = false;
  QElapsedTimer since;
  since.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      refused = true;
      box->reject();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (refused || !edit || since.elapsed() > 10000) {
        dialog->reject();
      } else if (!typedIn) {
        typedIn = true;
        // Typed from the event loop: a box the Return raises runs while this poll goes on.
        QMetaObject::invokeMethod(
            edit,
            [edit, typed] {
              edit->setFocus();
              QTest::keyClicks(edit, typed);
              QTest::keyClick(edit, Qt::Key_Return);
            },
            Qt::QueuedConnection);
      }
    } else if (typedIn || since.elapsed() > 10000) {
      poll.stop();
    }
  });
  poll.start(10);
  open();
  poll.stop();
  return typedIn && !refused;
}

// The listing shows a loaded file as it is: a project's program file with both images, a short
// file with its own bytes. The load dialog opens the program file named without its extension.
TEST_F(BusPages, ListingLoadsTheProgramFileTypedWithoutExtensionAndShowsItWhole) {
  std::vector<uint8_t> images(2 * 32768);
  for (size_t i = 0; i < images.size(); ++i) images[i] = static_cast<uint8_t>(i * 7 + i / 32768);
  std::vector<uint8_t> shortFile(40);
  for (size_t i = 0; i < shortFile.size(); ++i) shortFile[i] = static_cast<uint8_t>(0xA0 + i);
  const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder.File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
  };
  write("Zweihaus.prg", images);
  write("kurz.prg", shortFile);
  TFrSTMListing page;
  page.FrameActivate();
  page.SelectFirstTab();

  ASSERT_TRUE(TypeIntoFileDialog(QStringLiteral("Zweihaus.prg"), [&] { page.BtnLoad->click(); }));
  EXPECT_EQ(page.MPHE->Data(), images);
  EXPECT_EQ(page.MPHE->RowCount(), 4096);
  EXPECT_TRUE(page.BtnTransfer->isEnabled());

  ASSERT_TRUE(TypeIntoFileDialog(QStringLiteral("kurz"), [&] { page.BtnLoad->click(); }));
  EXPECT_EQ(page.MPHE->Data(), shortFile);
  EXPECT_EQ(page.MPHE->RowCount(), 3);
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();

}

TEST_F(BusPages, InformationPageReadsTheModuleOfTheChosenTab) {
  TFrSTMInfo page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_EQ(page.TC->count(), 4);
  EXPECT_TRUE(page.BtnOK->isEnabled());
  const int second = TabModule(page.TC, 1);
  Sim([&](sim::TSTMSimulator& s) {
    TProjektInfo info;
    info.ProjektName = "Anlage";
    info.ImageLength = 0x1234;
    const auto block = info.ToBlock();
    for (int a = 0; a < 4; ++a) std::copy(block.begin(), block.end(), s.ControlModule(a).Memory.begin() + 0xBD00);
    s.ControlModule(second).Present = false;
  });
  page.BtnOK->click();
  EXPECT_EQ(page.Values[0]->text(), QStringLiteral("Anlage"));
  EXPECT_EQ(page.Values[7]->text(), QStringLiteral("$1234"));
  EXPECT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("erfolgreich ausgelesen")));
  page.TC->setCurrentIndex(1);  // a silent module: the values go, the box comes
  EXPECT_EQ(page.Values[0]->text(), QString());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("nicht angesprochen")));
  // A program without its information block, as the listing's write-back leaves it: not "leer".
  Sim([&](sim::TSTMSimulator& s) {
    auto& mem = s.ControlModule(TabModule(page.TC, 2)).Memory;
    std::fill(mem.begin() + 0xBD00, mem.begin() + 0xBD00 + 138, 0xFF);
    mem[0x4000] = 0x01, mem[0x4001] = 0x00;
    auto& erased = s.ControlModule(TabModule(page.TC, 3)).Memory;
    std::fill(erased.begin() + 0x4000, erased.end(), 0xFF);
  });
  page.TC->setCurrentIndex(2);
  EXPECT_EQ(page.Values[0]->text(), QStringLiteral("unbekannt"));
  EXPECT_EQ(page.Values[7]->text(), QStringLiteral("$0100"));
  EXPECT_TRUE(page.Memo1->toPlainText().contains(
      QStringLiteral("Das Steuermodul enthält ein Programm, aber keine Projektinformationen.")))
      << page.Memo1->toPlainText().toStdString();
  EXPECT_FALSE(page.Memo1->toPlainText().contains(QStringLiteral("leer")));
  page.TC->setCurrentIndex(3);  // erased: no program at all
  EXPECT_EQ(page.Values[0]->text(), QStringLiteral("leer"));
  EXPECT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("Das Steuermodul ist leer: es enthält kein Programm.")));
  page.FrameDeactivate();
  EXPECT_EQ(page.TC->count(), 0);
}

// The module answers its information block but falls silent before its project GUID text: the
// page says the read failed and names the module; an empty "ProjektID" is no success.
TEST_F(BusPages, InformationPageReportsAnUnansweredProjectIdAsAFailure) {
  TFrSTMInfo page;
  page.FrameActivate();
  page.Refresh();
  ASSERT_GT(page.TC->count(), 0);
  const int adresse = TabModule(page.TC, 0);
  const std::string guid = "{12345678-1234-1234-1234-123456789ABC}";
  Sim([&](sim::TSTMSimulator& s) {
    TProjektInfo info;
    info.ProjektName = "Anlage";
    const auto block = info.ToBlock();
    auto& mem = s.ControlModule(adresse).Memory;
    std::copy(block.begin(), block.end(), mem.begin() + 0xBD00);
    mem[0x4022] = 0x50, mem[0x4023] = 0x00;
    std::copy(guid.begin(), guid.end(), mem.begin() + 0x5000);
    s.ClearReceived();
  });
  page.BtnOK->click();
  EXPECT_EQ(page.Values[8]->text(), QString::fromStdString(guid));
  ASSERT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("erfolgreich ausgelesen")));
  // The GUID text takes two reads (its pointer, then the text): every answer before them passes.
  Sim([&](sim::TSTMSimulator& s) {
    s.Faults().After = static_cast<int>(s.Received().size()) - 2;
    s.Faults().Silent = -1;
  });
  page.BtnOK->click();
  const QString log = page.Memo1->toPlainText();
  EXPECT_EQ(page.Values[0]->text(), QStringLiteral("Anlage"));
  EXPECT_EQ(page.Values[8]->text(), QString());
  EXPECT_FALSE(log.contains(QStringLiteral("erfolgreich"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Fehler beim Auslesen der ProjektID: das Steuermodul %1 antwortet nicht.")
                               .arg(adresse)))
      << log.toStdString();
  EXPECT_TRUE(messages.empty());
  page.FrameDeactivate();
}

// Shown, the page sends nothing; "Informationen auslesen" reads the module of the tab.
TEST_F(BusPages, InformationPageSendsNothingUntilAsked) {
  Sim([](sim::TSTMSimulator& s) {
    TProjektInfo info;
    info.ProjektName = "Anlage";
    const auto block = info.ToBlock();
    for (int a = 0; a < 4; ++a) std::copy(block.begin(), block.end(), s.ControlModule(a).Memory.begin() + 0xBD00);
    s.ClearReceived();
  });
  TFrSTMInfo page;
  page.show();
  page.FrameActivate();
  page.Refresh();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  Sim([](sim::TSTMSimulator& s) { EXPECT_TRUE(s.Received().empty()); });
  EXPECT_TRUE(page.Values[0]->text().isEmpty());
  EXPECT_TRUE(page.Memo1->toPlainText().isEmpty());
  ASSERT_TRUE(page.BtnOK->isEnabled());
  page.BtnOK->click();
  EXPECT_EQ(page.Values[0]->text(), QStringLiteral("Anlage"));
  EXPECT_TRUE(messages.empty());
  page.FrameDeactivate();
}

// The options' answer time-out and repetitions are the transfer's. The listing, the information
// page and the erase dialog wait 500 ms for each answer, five times over: with the options' 100 ms
// and 3 repetitions and a module that answers 300 ms late, each sends the very telegrams it sends
// to a module that answers at once, none of them again (one repetition is let pass for a machine
// that holds the simulator back; the options' wait would repeat every telegram two or three times).
TEST_F(BusPages, ServicePagesWaitForALateModuleWhateverTheTransfersTimeOut) {
  auto& serial = GOptionFile->Optionen().SerialPort->First();
  serial.MaxTimeout = 100;
  serial.MaxRepeat = 3;
  InfoBlockInEveryModule();
  // The telegrams act sends with the answers delayMs late (of the command given, or of all).
  const auto once = [](size_t sent, size_t expected) { return sent >= expected && sent <= expected + 1; };
  const auto telegrams = [this](int delayMs, int command, const std::function<void()>& act) {
    Sim([&](sim::TSTMSimulator& s) {
      s.ClearReceived();
      s.Faults().DelayMs = delayMs;
      s.Faults().DelayCommand = command;
    });
    act();
    size_t n = 0;
    Sim([&](sim::TSTMSimulator& s) {
      n = s.Received().size();
      s.Faults().DelayMs = 0;
      s.Faults().DelayCommand = -1;
    });
    return n;
  };

  TFrSTMInfo info;
  info.FrameActivate();
  info.Refresh();
  const size_t infoAtOnce = telegrams(0, -1, [&] { info.BtnOK->click(); });
  EXPECT_PRED2(once, telegrams(300, -1, [&] { info.BtnOK->click(); }), infoAtOnce);
  EXPECT_EQ(info.Values[0]->text(), QStringLiteral("Anlage"));
  info.FrameDeactivate();

  // The listing's status request (its 128 block reads answer at once).
  TFrSTMListing listing;
  listing.FrameActivate();
  listing.SelectFirstTab();
  const size_t listingAtOnce = telegrams(0, -1, [&] { listing.BtnRead->click(); });
  EXPECT_PRED2(once, telegrams(300, 0x05, [&] { listing.BtnRead->click(); }), listingAtOnce);
  EXPECT_EQ(listing.MPHE->RowCount(), 2048);

  TFrmDeleteSTMMemory dialog;
  EXPECT_PRED2(once, telegrams(300, -1, [&] { dialog.BL->click(); }), 4u) << "one status request to each module";
  EXPECT_EQ(dialog.LA->text(), QStringLiteral("Es wurde kein Speicher gelöscht."));
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

// Module 0 is silent to its erase request once: while the programme waits the erase's ten seconds
// for the answer, the dialog says so, naming the module, the device, the wait and the link's own
// wait with the figure the dialog uses (its link keeps 500 ms; the options' setting is not its own,
// so it is not named); the repetition is answered and the module erased.
TEST_F(BusPages, TheEraseDialogSaysWhatItWaitsForWhenAnEraseRequestIsLost) {
  TFrmDeleteSTMMemory dialog;
  dialog.CSTM[0]->setChecked(true);
  Sim([](sim::TSTMSimulator& s) {
    s.ControlModule(0).Memory[0x6000] = 0;
    s.Faults().After = 6;  // the four probes and the two stop telegrams
    s.Faults().Deaf = 1;   // the erase request
  });
  std::vector<QString> shown;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
    if (shown.empty() || shown.back() != dialog.LA->text()) shown.push_back(dialog.LA->text());
  });
  watch.start();
  const int timeoutsBefore = dialog.Link().Exchange().Waited().Timeouts;
  dialog.BL->click();
  watch.stop();
  const auto waiting = std::find_if(shown.begin(), shown.end(), [this](const QString& t) {
    return t.contains(QStringLiteral("Das Programm wartet auf die Antwort von Steuermodul 0 an ") +
                      QString::fromStdString(port.Path()) + QStringLiteral(" auf das Löschen des Programmspeichers"));
  });
  ASSERT_NE(waiting, shown.end()) << "nothing said what the dialog waits for";
  EXPECT_TRUE(waiting->startsWith(QStringLiteral("Speicher von STM.00 löschen\n"))) << waiting->toStdString();
  EXPECT_TRUE(waiting->contains(QStringLiteral("bis zu 10 s"))) << waiting->toStdString();
  EXPECT_TRUE(waiting->contains(QStringLiteral("länger als die Wartezeit von 500 ms für ein Telegramm")))
      << waiting->toStdString();
  EXPECT_FALSE(waiting->contains(QStringLiteral("Max. Wartezeit"))) << waiting->toStdString();
  // One send waited out its time: the lost erase request; its repetition erased the module.
  EXPECT_EQ(dialog.Link().Exchange().Waited().Timeouts - timeoutsBefore, 1);
  Sim([](sim::TSTMSimulator& s) { EXPECT_EQ(s.ControlModule(0).Memory[0x6000], 0xFF); });
  // No box but the question before the erase, answered "Ja".
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("Soll der Programmspeicher von STM0 wirklich gelöscht werden?\n\n"
                                        "Das Programm lässt sich nur durch eine neue Übertragung des Projekts "
                                        "\"%1\" wiederherstellen.")
                             .arg(QString::fromStdString(GProjekt->FileName)));
}

// A status request takes the status bytes 0x05, 0xF0 and 0xF1 as a control module's answer, a
// probe 0x05 and 0x00: the information page asks for the status, the erase dialog probes.
TEST_F(BusPages, StatusRequestAndProbeEachTakeTheirOwnAnswers) {
  TFrSTMInfo info;
  info.FrameActivate();
  info.Refresh();
  TFrmDeleteSTMMemory dialog;
  struct TCase {
    uint8_t status;
    bool byStatus, byProbe;
  };
  for (const TCase c : {TCase{0x05, true, true}, TCase{0x00, false, true}, TCase{0xF0, true, false},
                        TCase{0xF1, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    messages.clear();
    // Module 0 as before: its program (and information block) there, erased by no earlier case.
    const auto nextStatus = [&] {
      InfoBlockInEveryModule();
      Sim([&](sim::TSTMSimulator& s) {
        s.Faults().Status = 1;
        s.Faults().StatusByte = c.status;
        s.ControlModule(0).Memory[0x6000] = 0;
      });
    };
    nextStatus();
    info.BtnOK->click();
    EXPECT_EQ(info.Values[0]->text() == QStringLiteral("Anlage"), c.byStatus) << info.Memo1->toPlainText().toStdString();
    EXPECT_EQ(messages.size(), c.byStatus ? 0u : 1u);
    // Module 0's probe is the dialog's first telegram.
    nextStatus();
    dialog.CSTM[0]->setChecked(true);
    dialog.BL->click();
    EXPECT_EQ(dialog.CSTM[0]->isChecked(), c.byProbe) << dialog.LA->text().toStdString();
    Sim([&](sim::TSTMSimulator& s) { EXPECT_EQ(s.ControlModule(0).Memory[0x6000], c.byProbe ? 0xFF : 0); });
  }
  info.FrameDeactivate();
}

TEST_F(BusPages, EraseDialogsEraseWhatIsChosenAndAnswers) {
  Sim([](sim::TSTMSimulator& s) {
    s.ControlModule(1).Present = false;
    for (int a = 0; a < 4; ++a) s.ControlModule(a).Memory[0x6000] = 0;
    s.Display(0).Memory[0x8000] = 0;
  });
  TFrmDeleteSTMMemory dialog;
  // No box ticked: the four modules are probed, nothing else is sent.
  Sim([](sim::TSTMSimulator& s) { s.ClearReceived(); });
  dialog.BL->click();
  Sim([](sim::TSTMSimulator& s) {
    std::vector<int> probed;
    for (const auto& t : s.Received()) {
      EXPECT_EQ(t[2], 0x05) << "only status requests";
      if (probed.empty() || probed.back() != (t[1] & 0x0F)) probed.push_back(t[1] & 0x0F);
    }
    EXPECT_EQ(probed, (std::vector<int>{0, 1, 2, 3}));
  });
  EXPECT_EQ(dialog.LA->text(), QStringLiteral("Es wurde kein Speicher gelöscht."));
  EXPECT_TRUE(messages.empty()) << "nothing chosen, nothing asked";
  dialog.CSTM[1]->setChecked(true);
  dialog.CSTM[2]->setChecked(true);
  // The question names the chosen modules and the project file, "Nein" the default; "Nein" sends
  // nothing.
  refuse = QStringLiteral("wirklich gelöscht");
  Sim([](sim::TSTMSimulator& s) { s.ClearReceived(); });
  dialog.BL->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("Soll der Programmspeicher von STM1, STM2 wirklich gelöscht werden?\n\n"
                                        "Die Programme lassen sich nur durch eine neue Übertragung des Projekts "
                                        "\"%1\" wiederherstellen.")
                             .arg(QString::fromStdString(GProjekt->FileName)));
  EXPECT_TRUE(types.back() & MB_DEFBUTTON2);
  Sim([](sim::TSTMSimulator& s) {
    EXPECT_TRUE(s.Received().empty());
    EXPECT_EQ(s.ControlModule(2).Memory[0x6000], 0);
  });
  refuse.clear();
  dialog.BL->click();
  EXPECT_FALSE(dialog.CSTM[1]->isChecked());  // not there: unchecked, named, not erased
  EXPECT_TRUE(dialog.CSTM[2]->isChecked());
  EXPECT_TRUE(dialog.LA->text().contains(QStringLiteral("Nicht gefunden und nicht gelöscht: STM.01")))
      << dialog.LA->text().toStdString();
  EXPECT_EQ(dialog.PB->value(), 0);
  EXPECT_TRUE(dialog.BL->isEnabled());
  Sim([](sim::TSTMSimulator& s) {
    EXPECT_EQ(s.ControlModule(2).Memory[0x6000], 0xFF);
    EXPECT_EQ(s.ControlModule(0).Memory[0x6000], 0);
  });
  {
    // With a language file the report is translated and keeps the blank before the names.
    const TLanguageTable table(folder.File("LANGUAGE.TXML"),
                               {{Ansi("Nicht gefunden und nicht gelöscht:"), "Not found, not erased:"}});
    dialog.CSTM[1]->setChecked(true);
    dialog.BL->click();
    EXPECT_TRUE(dialog.LA->text().contains(QStringLiteral("Not found, not erased: STM.01")))
        << dialog.LA->text().toStdString();
  }

  // The display's memory: a question naming the display and the project file, "Nein" the
  // default; "Nein" sends nothing, "Ja" erases.
  messages.clear();
  types.clear();
  TFrmDelDisplay display;
  EXPECT_TRUE(display.CloseButton->isDefault());
  EXPECT_FALSE(display.DelButton->isDefault());
  refuse = QStringLiteral("Display");
  Sim([](sim::TSTMSimulator& s) { s.ClearReceived(); });
  display.DelButton->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith(
      QStringLiteral("Soll der Speicher des Displays \"Display 0\" (DSP 0) wirklich gelöscht werden?")))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QString::fromStdString(GProjekt->FileName))) << messages[0].toStdString();
  EXPECT_TRUE(types[0] & MB_DEFBUTTON2);
  Sim([](sim::TSTMSimulator& s) {
    EXPECT_TRUE(s.Received().empty());
    EXPECT_EQ(s.Display(0).Memory[0x8000], 0);
  });
  refuse.clear();
  display.DelButton->click();
  EXPECT_EQ(display.Memo1->toPlainText(), QStringLiteral("Kontaktiere Display...\nDisplayspeicher zurücksetzen\n"
                                                         "Displayspeicher wurde erfolgreich gelöscht"));
  Sim([](sim::TSTMSimulator& s) { EXPECT_EQ(s.Display(0).Memory[0x8000], 0xFF); });
  display.reject();
  display.Link().CloseLink();  // as when the dialog is freed

  // A project without a display, and no project at all: the display with number 0 (station 7) is
  // erased all the same (a panel may still hold an old program).
  while (GProjekt->DisplayProjekt().Count() > 0) GProjekt->DisplayProjekt().Remove(&GProjekt->DisplayProjekt()[0]);
  for (const bool withProject : {true, false}) {
    if (!withProject) GProjekt.reset();
    Sim([](sim::TSTMSimulator& s) {
      s.Display(0).Memory[0x8000] = 0;
      s.ClearReceived();
    });
    messages.clear();
    TFrmDelDisplay none;
    ASSERT_TRUE(none.DelButton->isEnabled()) << withProject;
    none.DelButton->click();
    ASSERT_EQ(messages.size(), 1u) << withProject;
    EXPECT_EQ(messages[0],
              QStringLiteral("Soll der Speicher des Displays mit der Nummer 0 (DSP 0) wirklich gelöscht werden?"));
    EXPECT_TRUE(none.Memo1->toPlainText().contains(QStringLiteral("erfolgreich gelöscht"))) << withProject;
    Sim([](sim::TSTMSimulator& s) {
      EXPECT_EQ(s.Display(0).Memory[0x8000], 0xFF);
      for (const auto& t : s.Received()) EXPECT_EQ(t[1], 0x07);
    });
  }
}

// The erase dialogs, shown modally over the main window, lock its menu and side bar while they
// talk to the bus, as a page's work does, and unlock them after; the clock dialog's read every
// second leaves them as they are. One telegram of each is lost, so that each waits for its
// repetition while the main window is looked at.
TEST_F(BusPages, EraseDialogsLockTheMainWindowWhileTheyWorkButNotTheClocksPoll) {
  TMainForm main;
  const auto lockedWhile = [&](QDialog& dialog, const std::function<void()>& work) {
    dialog.setWindowModality(Qt::ApplicationModal);
    Sim([](sim::TSTMSimulator& s) { s.Faults().Deaf = 1; });
    int looks = 0;
    bool locked = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
      ++looks;
      locked = locked || main.UserInterfaceLocked();
    });
    watch.start();
    work();
    watch.stop();
    EXPECT_GT(looks, 0) << "the main window was not looked at while the dialog worked";
    EXPECT_FALSE(main.UserInterfaceLocked()) << "still locked after the work";
    return locked;
  };
  {
    TFrmDeleteSTMMemory erase(&main);
    EXPECT_TRUE(lockedWhile(erase, [&] { erase.BL->click(); })) << "the control modules' erase";
  }
  {
    TFrmDelDisplay display(&main);
    display.EraseTimeout = 300;
    EXPECT_TRUE(lockedWhile(display, [&] { display.DelButton->click(); })) << "the display's erase";
    display.Link().CloseLink();  // as when the dialog is freed
  }
  {
    TFrmSTMTimeCheck clock(&main);
    EXPECT_FALSE(lockedWhile(clock, [&] { clock.show(); })) << "the clock dialog's poll";
    clock.reject();
  }
}

// The adapter is pulled out after an erase and plugged in again: a further click in the same
// display dialog opens the port again and erases; the control modules' dialog erases as well.
TEST_F(BusPages, EraseDialogsReachTheBusAgainOnceTheAdapterIsBack) {
  // The adapter's device is a name of its own that goes with it, as a driver's device node does.
  const std::string device = folder.File("adapter");
  auto plugIn = [&](sim::TSimPort& adapter) {
    ASSERT_EQ(symlink(adapter.OpenPty().c_str(), device.c_str()), 0);
    adapter.Start();
  };
  GOptionFile->Optionen().SerialPort->First().DevicePath = device;
  auto first = std::make_unique<sim::TSimPort>(sim);
  plugIn(*first);
  const QString erased = QStringLiteral("Der Speicher der gewählten Steuermodule wurde gelöscht.");
  // The control modules' dialog closes its port after each click; the display's keeps it open.
  TFrmDeleteSTMMemory erase;
  erase.CSTM[2]->setChecked(true);
  erase.BL->click();
  ASSERT_EQ(erase.LA->text(), erased) << erase.LA->text().toStdString();
  TFrmDelDisplay display;
  display.DelButton->click();
  ASSERT_TRUE(display.Memo1->toPlainText().contains(QStringLiteral("erfolgreich gelöscht")))
      << display.Memo1->toPlainText().toStdString();

  first->Hangup();
  ASSERT_EQ(unlink(device.c_str()), 0);
  ASSERT_TRUE(display.Link().Exchange().WaitForLoss(std::chrono::steady_clock::now() + std::chrono::seconds(3)));
  sim::TSimPort second(sim);
  plugIn(second);
  Sim([](sim::TSTMSimulator& s) {
    s.Display(0).Memory[0x8000] = 0;
    s.ControlModule(2).Memory[0x6000] = 0;
  });
  display.DelButton->click();
  EXPECT_TRUE(display.Memo1->toPlainText().contains(QStringLiteral("erfolgreich gelöscht")))
      << display.Memo1->toPlainText().toStdString();
  display.Link().CloseLink();  // as when the dialog is freed
  erase.BL->click();
  EXPECT_EQ(erase.LA->text(), erased) << erase.LA->text().toStdString();
  Sim([](sim::TSTMSimulator& s) {
    EXPECT_EQ(s.Display(0).Memory[0x8000], 0xFF);
    EXPECT_EQ(s.ControlModule(2).Memory[0x6000], 0xFF);
  });
  second.Hangup();
  unlink(device.c_str());
}

// The dialogs of the bus menus are as wide as their titles need, also when the title changes
// while the dialog is up.
TEST_F(BusPages, BusDialogsShowTheirWholeTitle) {
  const auto whole = [](QDialog& dialog) {
    if (!dialog.isVisible()) dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_GE(dialog.width(), TitleWidth(dialog.windowTitle())) << dialog.windowTitle().toStdString();
  };
  {
    TFrmDeleteSTMMemory erase;
    whole(erase);
  }
  {
    TFrmDelDisplay display;
    whole(display);
  }
  {
    TFrmSearchSTM search;
    whole(search);
  }
  {
    TFrmSTMTimeCheck clock;
    whole(clock);
    clock.reject();
  }
  {
    TFrmBackupProgress backup;
    whole(backup);
    backup.ShowPhase(true);
    whole(backup);
    backup.ShowPhase(false);
    whole(backup);
  }
}

}  // namespace
}  // namespace zyn::test
