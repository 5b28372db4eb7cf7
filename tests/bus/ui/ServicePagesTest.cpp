// The bus service pages against the simulator on a real pseudo-terminal: the pages are built,
// driven through their buttons and lists, and their results read from the controls and from the
// simulated bus.

#include "bus/BusSerialSettings.h"
#include "bus/ServiceModules.h"
#include "bus/VaComm.h"
#include "bus/ui/FrDimmerKennlinie.h"
#include "bus/ui/FrJRMPrio.h"
#include "bus/ui/FrModulcheck.h"
#include "bus/ui/FrSTMMonitor.h"
#include "bus/ui/FrService.h"
#include "model/Kennlinien.h"
#include "model/base/Cp1252.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "tests/bus/ServiceModel.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tools/zynsim/core/SimPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace zyn {
namespace {

class ServicePagesTest : public test::AppTest {
 protected:
  void SetUp() override {
    // The pseudo-terminal has no converter that needs the pause after closing (300 ms at each close).
    TVaCustomComm::SetDefaultCloseDelay(0);
    path = port.OpenPty();
    port.Start();
    setenv("ZYN_BUS_DEVICE", path.c_str(), 1);
    previousHook = SetMessageDlgHook([this](const QString& text, const QString&, unsigned type) {
      messages.push_back(text);
      types.push_back(type);
      return answerYes ? IDYES : IDCANCEL;
    });
    GProjekt = std::make_unique<TZYNProjekt>();
    auto stm = std::make_unique<TSteuermodul>();
    stm->SetInternalName("STM0");
    stm->SetDisplayName("Haus");
    stm->SetAdresse(0);
    this->stm = stm.get();
    GProjekt->Steuermodule.Add(std::move(stm));
    inputs = AddServiceModule(*this->stm, {"Taster", "INP", "INPUT 8", bcEingangsModule, 3, 8, 0, 0, 3});
    mfm = AddServiceModule(*this->stm, {"Flur", "MFM", "MFM 4", bcMultifunktionsModule, 2, 4, 4, 5, 3});
    absent = AddServiceModule(*this->stm, {"Keller", "OUT", "OUTPUT 8", bcAusgangsModule, 9, 0, 8});
    auto lock = sim.Lock();
    SimModule(sim, 0, *inputs);
    SimModule(sim, 0, *mfm);
    SimModule(sim, 0, *absent).Present = false;
  }
  void TearDown() override {
    TVaCustomComm::SetDefaultCloseDelay(300);
    SetMessageDlgHook(previousHook);
    GProjekt.reset();
    GKennlinien.reset();
    unsetenv("ZYN_BUS_DEVICE");
    GPortOpen = false;
  }
  template <typename F>
  auto Bus(const TModul& modul, F&& f) {
    auto lock = sim.Lock();
    return f(SimModule(sim, 0, modul));
  }
  // Processes events until done() or the deadline (ms).
  template <typename F>
  static bool Until(F&& done, int timeoutMs = 5000) {
    return QTest::qWaitFor(std::forward<F>(done), timeoutMs);
  }
  // The monitor's lines of state telegrams.
  static int StateLines(const TFrSTMMonitor& page) {
    int n = 0;
    for (const auto& l : page.Lines()) n += l.Command.find("Zustand") != std::string::npos;
    return n;
  }
  // The service host shown on the screen and activated; false when it never came into view.
  static bool ShowHost(TFrService& host) {
    host.resize(700, 500);
    host.show();
    const bool exposed = QTest::qWaitForWindowExposed(&host);
    host.FrameActivate();
    return exposed;
  }
  // Every answer of the simulator comes that much later.
  void DelayAnswers(int ms) {
    auto lock = sim.Lock();
    sim.Faults().DelayMs = ms;
  }
  // Runs act; while it runs, whileOpen once as soon as the link is seen open. False when the link
  // was never seen open.
  static bool WhileTheLinkIsOpen(const std::function<void()>& act, const std::function<void()>& whileOpen) {
    bool done = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
      if (done || !GPortOpen) return;
      done = true;
      whileOpen();
    });
    during.start(1);
    act();
    during.stop();
    return done;
  }
  static void ClickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  // The pixels of a row as the list draws it that are near the colour (the text's ink).
  static int InkOf(QListWidget* list, int row, const QColor& colour) {
    const QImage image = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row)) & image.rect();
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QColor p = image.pixelColor(x, y);
        if (std::abs(p.red() - colour.red()) <= 60 && std::abs(p.green() - colour.green()) <= 60 &&
            std::abs(p.blue() - colour.blue()) <= 60)
          ++count;
      }
    return count;
  }
  static QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  sim::TSTMSimulator sim;
  sim::TSimPort port{sim};
  std::string path;
  TMessageDlgHook previousHook;
  std::vector<QString> messages;
  std::vector<unsigned> types;  // the boxes' icons and buttons (MB_ flags)
  bool answerYes = false;  // the answer to a question
  TSteuermodul* stm = nullptr;
  TModul *inputs = nullptr, *mfm = nullptr, *absent = nullptr;
};

TEST_F(ServicePagesTest, OutputTestSwitchesASimulatedOutput) {
  TFrService host;
  host.FrameActivate();
  // Each module is listed in its colour as the scan finds it: the present one is blue already
  // when the next one is listed.
  QColor firstWhenTheSecondCame;
  QObject::connect(host.Ausgang->ListBox1->model(), &QAbstractItemModel::rowsInserted,
                   [&](const QModelIndex&, int row) {
                     if (row == 1) firstWhenTheSecondCame = host.Ausgang->ListBox1->item(0)->foreground().color();
                   });
  host.AnBtnClick();
  EXPECT_EQ(firstWhenTheSecondCame, QColor(0, 0, 255)) << firstWhenTheSecondCame.name().toStdString();
  TFrOldServiceAusgang* page = host.Ausgang;
  EXPECT_EQ(host.FM->CurrentFrame(), "FrOldServiceAusgang");
  EXPECT_EQ(Texts(page->ListBox1), (QStringList{"MFM.02-Flur", "OUT.09-Keller"}));
  EXPECT_EQ(page->ListBox1->item(0)->foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(page->ListBox1->item(1)->foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(Texts(page->ListBox2),
            (QStringList{"MFM.02.00-Ausgang 1", "MFM.02.01-Ausgang 2", "MFM.02.02-Ausgang 3", "MFM.02.03-Ausgang 4"}));
  EXPECT_TRUE(page->Button2->isEnabled());
  EXPECT_EQ(page->Button2->text(), "Ausgang umschalten");
  page->ListBox2->setCurrentRow(2);
  page->ListBox2->item(2)->setSelected(true);
  page->Button2Click();
  EXPECT_EQ(Bus(*mfm, [](sim::TSimBusModule& m) { return m.Outputs(); }), 0x0004);
  EXPECT_TRUE(mfm->Ausgaenge().GetItem(2)->ServiceState);
  EXPECT_TRUE(page->ListBox2->item(2)->font().bold());
  EXPECT_FALSE(page->ListBox2->item(1)->font().bold());
  EXPECT_TRUE(messages.empty());
  // A module that is not there: listed red, switching disabled until an output is chosen, and a
  // switch that nobody confirms is reported.
  page->ListBox1->setCurrentRow(1);
  page->ListBox1Click();
  EXPECT_FALSE(page->Button2->isEnabled());
  page->ListBox2->setCurrentRow(0);
  page->ListBox2Click();
  EXPECT_TRUE(page->Button2->isEnabled());
  page->ListBox2->item(0)->setSelected(true);
  page->Button2Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains("OUT.09-Keller")) << messages[0].toStdString();
  EXPECT_FALSE(GPortOpen);
  host.FrameDeactivate();
  EXPECT_EQ(page->ListBox1->count(), 0);
}

// A selected module keeps its presence colour: a missing one red, a present one blue in the
// output test; in the input test a present module (black) is written white on the selection.
TEST_F(ServicePagesTest, SelectedModulesKeepTheirPresenceColour) {
  TFrService host;
  ASSERT_TRUE(ShowHost(host));
  host.AnBtnClick();
  QListWidget* modules = host.Ausgang->ListBox1;
  ASSERT_EQ(Texts(modules), (QStringList{"MFM.02-Flur", "OUT.09-Keller"}));
  for (const auto& [row, colour] : {std::pair{0, QColor(0, 0, 255)}, std::pair{1, QColor(255, 0, 0)}}) {
    modules->setCurrentRow(row);
    EXPECT_TRUE(modules->item(row)->isSelected());
    EXPECT_GT(InkOf(modules, row, colour), 10) << "row " << row;
  }
  host.AbBtnClick();
  modules = host.Eingang->ListBox1;
  ASSERT_EQ(Texts(modules), (QStringList{"INP.03-Taster", "MFM.02-Flur"}));
  modules->setCurrentRow(1);
  EXPECT_EQ(InkOf(modules, 1, QColor(0, 0, 0)), 0);
  EXPECT_GT(InkOf(modules, 1, QColor(255, 255, 255)), 10);
  host.FrameDeactivate();
}

// The lists of the module scan and of the output and input tests are drawn in rows 16 pixels high.
TEST_F(ServicePagesTest, ServiceListRowsAreSixteenPixelsHigh) {
  const auto expectRows = [](QListWidget* list) {
    ASSERT_GT(list->count(), 0) << list->objectName().toStdString();
    for (int i = 0; i < list->count(); ++i)
      EXPECT_EQ(list->visualItemRect(list->item(i)).height(), 16)
          << list->objectName().toStdString() << ": " << list->item(i)->text().toStdString();
  };
  TFrService host;
  ASSERT_TRUE(ShowHost(host));
  host.AnBtnClick();
  expectRows(host.Ausgang->ListBox1);
  expectRows(host.Ausgang->ListBox2);
  host.AbBtnClick();
  expectRows(host.Eingang->ListBox1);
  host.FrameDeactivate();
  TFrModulcheck check;
  check.resize(500, 400);
  check.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&check));
  check.FrameActivate();
  expectRows(check.MB);
}

// The page narrower than it stands in the main window at its smallest size (about 450 pixels):
// both buttons of its bar are in sight, none in the bar's overflow menu; the check box gives way.
TEST_F(ServicePagesTest, BothTestButtonsAreInSightAtTheDefaultWidth) {
  TFrService host;
  host.resize(380, 360);
  host.show();
  host.FrameActivate();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  for (QToolButton* b : {host.AbBtn, host.AnBtn}) {
    EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
    EXPECT_TRUE(host.TB->rect().contains(b->geometry())) << b->text().toStdString();
  }
  host.FrameDeactivate();
}

TEST_F(ServicePagesTest, InputTestLogsASimulatedInputChange) {
  TFrService host;
  host.FrameActivate();
  host.AbBtnClick();
  TFrOldServiceEingang* page = host.Eingang;
  EXPECT_EQ(Texts(page->ListBox1), (QStringList{"INP.03-Taster", "MFM.02-Flur"}));
  page->ListBox1->setCurrentRow(1);
  page->ListBox1Click();
  ASSERT_TRUE(page->Button2->isEnabled());
  // The poll loop runs inside the click; the change and the stop come through the event loop.
  // On a loaded machine the change may come before the loop read its first state and so go
  // unseen: the input falls back and rises again every 50 ticks until a rising edge is logged.
  const auto risingLine = [&]() -> QListWidgetItem* {
    for (int i = 0; i < page->ListBox2->count(); ++i)
      if (page->ListBox2->item(i)->text().endsWith(" - MFM.02.01-Flur - Einschaltflanke")) return page->ListBox2->item(i);
    return nullptr;
  };
  QTimer watch;
  int ticks = 0;
  const QDeadlineTimer deadline(30000);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const int phase = ticks++ % 50;
    if (phase == 0) Bus(*mfm, [](sim::TSimBusModule& m) { m.SetInputs(0x0002); });
    if (phase == 40 && !risingLine()) Bus(*mfm, [](sim::TSimBusModule& m) { m.SetInputs(0x0000); });
    if (risingLine() || deadline.hasExpired()) page->Button3->click();
  });
  watch.start(5);
  page->Button2Click();
  watch.stop();
  EXPECT_FALSE(page->Running());
  QListWidgetItem* line = risingLine();
  ASSERT_NE(line, nullptr) << "no rising edge was logged";
  EXPECT_EQ(line->foreground().color(), QColor(255, 0, 0));
  // Selected (as the newest line is), the rising edge is still written in red.
  host.resize(700, 500);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  page->ListBox2->setCurrentItem(line);
  EXPECT_GT(InkOf(page->ListBox2, page->ListBox2->row(line), QColor(255, 0, 0)), 10);
  EXPECT_EQ(page->ListBox2->visualItemRect(line).height(), 16);  // the log's rows as the lists'
  EXPECT_TRUE(page->Button2->isEnabled());
  EXPECT_FALSE(page->Button3->isEnabled());
  EXPECT_FALSE(GPortOpen);
}

// The log is cleared before a line once it holds more than 512 lines. When that happens within
// one poll (all eight inputs of the module change at once), the list shows what the log holds.
// The first clear may fall between two polls (when the first flip was missed and repeated): the
// flips go on until one falls within a poll.
TEST_F(ServicePagesTest, InputLogClearedWithinOnePollIsShownWhole) {
  TFrService host;
  host.FrameActivate();
  host.AbBtnClick();
  TFrOldServiceEingang* page = host.Eingang;
  ASSERT_EQ(page->ListBox1->item(0)->text(), "INP.03-Taster");
  page->ListBox1->setCurrentRow(0);
  page->ListBox1Click();
  ASSERT_TRUE(page->Button2->isEnabled());
  // The next flip of all eight inputs waits until the loop has logged the last one (the line of
  // input 7 carries the new state). A flip that came before the loop's first read is repeated.
  uint16_t word = 0;
  int waited = 0;
  size_t most = 0;
  bool cleared = false;
  const QDeadlineTimer deadline(60000);
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const auto& lines = page->Log().Lines();
    most = std::max(most, lines.size());
    const bool seen = lines.empty() ? word == 0 : lines.back().rfind(word ? "07:1" : "07:0", 0) == 0;
    // Cleared between two lines of one poll: fewer lines than one poll adds.
    if (seen && most >= TInputLog::kMaxLines && lines.size() < 8) cleared = true;
    if (cleared || deadline.hasExpired()) {
      page->Button3->click();
      return;
    }
    if (seen || (lines.empty() && ++waited > 50)) {
      word ^= 0xFF;
      waited = 0;
      Bus(*inputs, [word](sim::TSimBusModule& m) { m.SetInputs(word); });
    }
  });
  watch.start(2);
  page->Button2Click();
  watch.stop();
  ASSERT_TRUE(cleared) << "the log was never cleared within a poll";
  const auto& lines = page->Log().Lines();
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(page->ListBox2->count(), static_cast<int>(lines.size()));
  QStringList expected;
  for (const std::string& line : lines)
    expected << ToQString(TInputLog::DisplayText(line, inputs, [](const std::string& t) { return t; }, nullptr));
  EXPECT_EQ(Texts(page->ListBox2), expected);
  EXPECT_EQ(page->ListBox2->currentRow(), page->ListBox2->count() - 1);
}

// While the states of the chosen output are read, a click on another output waits: the read in
// progress keeps its link, and the lamps show the outputs that are on.
TEST_F(ServicePagesTest, AClickWhileTheStatesAreReadLeavesThemRight) {
  Bus(*mfm, [](sim::TSimBusModule& m) { m.SetOutputs(0x0005); });
  TFrService host;
  ASSERT_TRUE(ShowHost(host));
  host.AnBtnClick();
  TFrOldServiceAusgang* page = host.Ausgang;
  QListWidget* list = page->ListBox2;
  ASSERT_EQ(list->count(), 4);
  const auto lamps = [list] {
    std::vector<bool> on;
    for (int i = 0; i < list->count(); ++i) on.push_back(list->item(i)->font().bold());
    return on;
  };
  EXPECT_EQ(lamps(), (std::vector<bool>{true, false, true, false}));
  // Every answer comes late; while the link waits, the user clicks the last output.
  DelayAnswers(300);
  ASSERT_TRUE(WhileTheLinkIsOpen([&] { ClickRow(list, 1); }, [&] { ClickRow(list, 3); }))
      << "the link was never seen open";
  EXPECT_EQ(lamps(), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(list->isEnabled());
  EXPECT_TRUE(page->ListBox1->isEnabled());
  EXPECT_TRUE(page->Button2->isEnabled());
  EXPECT_TRUE(host.TB->isEnabled());
  EXPECT_FALSE(GPortOpen);
  DelayAnswers(0);
  host.FrameDeactivate();
}

// Datei › "Schließen" while the output test waits for the states of a slow module: the page is
// left and the project freed with its modules before the answer is in. The late answer reaches
// neither the page nor the freed outputs.
TEST_F(ServicePagesTest, ProjectClosedWhileTheOutputStatesAreRead) {
  TFrService host;
  ASSERT_TRUE(ShowHost(host));
  host.AnBtnClick();
  TFrOldServiceAusgang* page = host.Ausgang;
  DelayAnswers(300);
  const auto close = [&] {
    host.FrameDeactivate();  // what closing the project does first: the page is left
    GProjekt.reset();
  };
  ASSERT_TRUE(WhileTheLinkIsOpen([&] { ClickRow(page->ListBox2, 1); }, close)) << "the link was never seen open";
  EXPECT_FALSE(GPortOpen);
  EXPECT_EQ(page->ListBox1->count(), 0);
  EXPECT_EQ(page->ListBox2->count(), 0);
  EXPECT_FALSE(page->Button2->isEnabled());
  DelayAnswers(0);
}

// A module or output reached with the arrow keys is chosen as by a click: the outputs shown, the
// switch button and the input test's start follow the item the list shows as chosen.
TEST_F(ServicePagesTest, TestsFollowTheModuleChosenByKeyboard) {
  Bus(*mfm, [](sim::TSimBusModule& m) { m.Present = false; });
  TFrService host;
  ASSERT_TRUE(ShowHost(host));

  host.AnBtnClick();
  TFrOldServiceAusgang* out = host.Ausgang;
  ASSERT_EQ(Texts(out->ListBox1), (QStringList{"MFM.02-Flur", "OUT.09-Keller"}));
  out->ListBox1->setFocus();
  QTest::keyClick(out->ListBox1, Qt::Key_Down);
  EXPECT_EQ(out->ListBox1->currentRow(), 1);
  EXPECT_EQ(out->ListBox2->count(), absent->Ausgaenge().Count());
  EXPECT_TRUE(out->ListBox2->item(0)->text().startsWith("OUT.09.")) << out->ListBox2->item(0)->text().toStdString();
  EXPECT_FALSE(out->Button2->isEnabled()) << "a module that is not there";
  // An output reached by key is chosen too: switching is offered.
  out->ListBox2->setFocus();
  QTest::keyClick(out->ListBox2, Qt::Key_Down);
  EXPECT_EQ(out->ListBox2->currentRow(), 1);
  EXPECT_TRUE(out->Button2->isEnabled());
  EXPECT_FALSE(GPortOpen);

  host.AbBtnClick();
  TFrOldServiceEingang* in = host.Eingang;
  ASSERT_EQ(Texts(in->ListBox1), (QStringList{"INP.03-Taster", "MFM.02-Flur"}));
  EXPECT_TRUE(in->Button2->isEnabled());
  in->ListBox1->setFocus();
  QTest::keyClick(in->ListBox1, Qt::Key_Down);
  EXPECT_EQ(in->ListBox1->currentRow(), 1);
  EXPECT_FALSE(in->Button2->isEnabled()) << "the module chosen by key is not there";
  QTest::keyClick(in->ListBox1, Qt::Key_Up);
  EXPECT_TRUE(in->Button2->isEnabled());
  host.FrameDeactivate();
}

TEST_F(ServicePagesTest, ModuleScanFindsExactlyTheSimulatedModules) {
  TFrModulcheck page;
  page.PauseMs = 0;
  page.FrameActivate();
  EXPECT_EQ(Texts(page.MB), (QStringList{"INP.03 - Taster", "MFM.02 - Flur", "OUT.09 - Keller"}));
  ASSERT_TRUE(page.BS->isEnabled());
  page.BSClick();
  EXPECT_EQ(inputs->Present, TModulState::msPresent);
  EXPECT_EQ(mfm->Present, TModulState::msPresent);
  EXPECT_EQ(absent->Present, TModulState::msMissing);
  EXPECT_EQ(page.MB->item(2)->foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(page.MB->item(0)->foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(page.LA->text(), "Es wurden 1 Module nicht gefunden.");
  // Done: the bar stays full, not back at 0 %.
  EXPECT_EQ(page.PB->value(), 3);
  EXPECT_EQ(page.PB->maximum(), 3);
  EXPECT_TRUE(page.BS->isEnabled());
  EXPECT_FALSE(page.BA->isEnabled());
  // A silent control module: the error box with its one Cancel button, and every module stays
  // undefined.
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).Present = false;
  }
  page.BSClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(types[0], unsigned{MB_CANCEL | MB_ICONERROR});
  // The cause as the transfer page names it: which module at which device.
  EXPECT_TRUE(messages[0].startsWith("Die Steuerung konnte nicht angesprochen werden:")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QString::fromStdString("Steuermodul 0 nicht gefunden an " + path)))
      << messages[0].toStdString();
  EXPECT_EQ(absent->Present, TModulState::msUndefined);
}

// A second scan shows every module undefined (black) from before the control module is asked:
// while the status request waits for the answer, the list holds none of the first scan's colours.
TEST_F(ServicePagesTest, ModuleScanShowsEveryModuleUndefinedWhileTheControlModuleIsAsked) {
  TFrModulcheck page;
  page.PauseMs = 0;
  page.FrameActivate();
  page.BSClick();
  ASSERT_EQ(page.MB->item(0)->foreground().color(), QColor(0, 0, 255));
  ASSERT_EQ(page.MB->item(2)->foreground().color(), QColor(255, 0, 0));
  DelayAnswers(100);  // the status request waits a while for its answer
  std::vector<std::string> whileAsked;
  ASSERT_TRUE(WhileTheLinkIsOpen([&] { page.BSClick(); }, [&] {
    for (int i = 0; i < page.MB->count(); ++i) whileAsked.push_back(page.MB->item(i)->foreground().color().name().toStdString());
  }));
  EXPECT_EQ(whileAsked, std::vector<std::string>(3, "#000000"));
  EXPECT_EQ(page.MB->item(2)->foreground().color(), QColor(255, 0, 0));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ServicePagesTest, ModuleScanAbortedAfterTheFirstModule) {
  TFrModulcheck page;
  page.PauseMs = 20;
  page.FrameActivate();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (inputs->Present == TModulState::msPresent && page.BA->isEnabled()) page.BA->click();
  });
  watch.start(1);
  page.BSClick();
  watch.stop();
  EXPECT_EQ(inputs->Present, TModulState::msPresent);
  EXPECT_EQ(mfm->Present, TModulState::msUndefined);
  EXPECT_EQ(absent->Present, TModulState::msUndefined);
  EXPECT_EQ(page.MB->item(1)->foreground().color(), QColor(0, 0, 0));
  EXPECT_EQ(page.LA->text(), "Der Scan wurde abgebrochen. Es wurden alle Module gefunden");
  EXPECT_TRUE(page.BS->isEnabled());
}

// The options' answer time-out and repetitions (100 ms and 3 by default) are the transfer's: a
// service page's link waits 500 ms for each answer, five times over. A control module and bus
// modules that answer after 300 ms are found with one telegram each, none sent again.
TEST_F(ServicePagesTest, ALateModuleIsFoundWithoutRepetitionsUnderTheDefaultOptions) {
  ASSERT_EQ(BusSerialSettingsFromOptions().MaxTimeout, 100);
  ASSERT_EQ(BusSerialSettingsFromOptions().MaxRepeat, 3);
  TModul* blind = AddServiceModule(*stm, {"Sued", "JRM", "JRM", bcAusgangsModule, 4, 0, 4});
  {
    auto lock = sim.Lock();
    SimModule(sim, 0, *blind);
  }
  // act sends the telegrams expected, each once. One repetition is let pass for a machine that
  // holds the simulator back; the options' 100 ms would send every telegram three or four times.
  const auto sendsOnce = [this](size_t expected, const std::function<void()>& act) {
    {
      auto lock = sim.Lock();
      sim.ClearReceived();
    }
    act();
    auto lock = sim.Lock();
    EXPECT_GE(sim.Received().size(), expected);
    EXPECT_LE(sim.Received().size(), expected + 1);
  };
  DelayAnswers(300);

  // Module check: the status request and one query per module.
  TFrModulcheck check;
  check.PauseMs = 0;
  check.FrameActivate();
  sendsOnce(5, [&] { check.BSClick(); });
  EXPECT_EQ(inputs->Present, TModulState::msPresent);
  EXPECT_EQ(mfm->Present, TModulState::msPresent);
  EXPECT_EQ(blind->Present, TModulState::msPresent);
  EXPECT_EQ(absent->Present, TModulState::msMissing);

  // Output test: the status request, one probe per module, the states of the first module listed.
  TFrService host;
  host.FrameActivate();
  sendsOnce(6, [&] { host.AnBtnClick(); });
  EXPECT_EQ(Texts(host.Ausgang->ListBox1), (QStringList{"MFM.02-Flur", "OUT.09-Keller", "JRM.04-Sued"}));
  EXPECT_EQ(host.Ausgang->ListBox1->item(0)->foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
  host.FrameDeactivate();

  // Priority release, its question answered: the status request and one telegram per output pair.
  TFrJRMPrio priorities;
  priorities.PauseMs = 0;
  priorities.FrameActivate();
  answerYes = true;
  sendsOnce(3, [&] { priorities.TBClick(); });
  EXPECT_EQ(Bus(*blind, [](sim::TSimBusModule& m) { return m.PriorityReleases; }), (std::vector<int>{0, 1}));
  EXPECT_EQ(priorities.Result->text(), "Die Prioritäten von 2 Ausgangspaaren wurden aufgehoben.");
  DelayAnswers(0);
}

TEST_F(ServicePagesTest, TestScanOfASilentControlModuleSaysSo) {
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).Present = false;
  }
  TFrService host;
  host.FrameActivate();
  host.AnBtnClick();
  EXPECT_EQ(host.Ausgang->ListBox1->count(), 0);
  EXPECT_FALSE(host.Ausgang->Button2->isEnabled());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QString::fromStdString("Das Steuermodul konnte nicht angesprochen werden!\nSteuermodul 0 nicht "
                                                "gefunden an " + path));
}

// After a blind motor was switched down, a new scan that lists no module leaves the disabled switch
// button with the caption of no module, not the blind motor's.
TEST_F(ServicePagesTest, TheSwitchCaptionFollowsTheModuleAlsoWhenNoneIsListed) {
  TModul* blind = AddServiceModule(*stm, {"Sued", "JRM", "JRM", bcAusgangsModule, 4, 0, 4});
  {
    auto lock = sim.Lock();
    SimModule(sim, 0, *blind);
  }
  TFrService host;
  host.FrameActivate();
  host.AnBtnClick();
  TFrOldServiceAusgang* page = host.Ausgang;
  ASSERT_EQ(Texts(page->ListBox1), (QStringList{"MFM.02-Flur", "OUT.09-Keller", "JRM.04-Sued"}));
  page->ListBox1->setCurrentRow(2);
  page->ListBox1Click();
  EXPECT_EQ(page->Button2->text(), "Umschalten heben/aus");
  page->ListBox2->setCurrentRow(1);
  page->ListBox2->item(1)->setSelected(true);
  page->Button2Click();
  EXPECT_EQ(page->Button2->text(), "Umschalten senken/aus");
  host.FrameDeactivate();
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).Present = false;
  }
  host.FrameActivate();
  host.AnBtnClick();
  EXPECT_EQ(page->ListBox1->count(), 0);
  EXPECT_FALSE(page->Button2->isEnabled());
  EXPECT_EQ(page->Button2->text(), "Ausgang umschalten");
  host.FrameDeactivate();
}

// The adapter went away while a page used the link, and the device is gone: every service page
// that follows names the missing device, and none reports a success.
TEST_F(ServicePagesTest, EveryServicePageAfterALostAdapterNamesTheMissingDevice) {
  TModul* dimmer = AddServiceModule(*stm, {"Wohnen", "DIM", "DIM", bcDimmerModule, 1, 0, 2});
  AddServiceModule(*stm, {"Sued", "JRM", "JRM", bcAusgangsModule, 4, 0, 4});
  GKennlinien = std::make_unique<TZYNKennlinienListe>();
  GKennlinien->Add();
  {
    auto lock = sim.Lock();
    SimModule(sim, 0, *dimmer);
  }
  // The page's link open on an adapter of its own, which is then pulled out: its device is gone.
  // The message the page then shows names that device. The device is reached through a name of
  // its own that goes with it (a pseudo-terminal's number is soon another test's).
  test::TempFolder devices;
  int adapters = 0;
  auto lose = [&](TZYNComm& comm) {
    sim::TSimPort adapter{sim};
    const std::string device = devices.File("adapter" + std::to_string(++adapters));
    EXPECT_EQ(symlink(adapter.OpenPty().c_str(), device.c_str()), 0);
    setenv("ZYN_BUS_DEVICE", device.c_str(), 1);
    adapter.Start();
    PrepareServiceLink(comm);
    {
      TLinkSession link(comm);
      EXPECT_TRUE(link.Open());
      adapter.Hangup();
      unlink(device.c_str());
      EXPECT_TRUE(comm.Exchange().WaitForLoss(std::chrono::steady_clock::now() + std::chrono::seconds(3)));
    }
    return QString::fromStdString("Die Schnittstelle " + device + " wurde nicht gefunden.");
  };
  auto lastMessage = [&] { return messages.empty() ? QString() : messages.back(); };

  TFrModulcheck check;
  check.PauseMs = 0;
  check.FrameActivate();
  QString named = lose(check.ZYNCom);
  check.BSClick();
  EXPECT_TRUE(lastMessage().contains(named)) << lastMessage().toStdString();
  EXPECT_NE(check.LA->text(), "Es wurden alle Module gefunden");

  messages.clear();
  TFrService host;
  named = lose(host.Ausgang->ZYNCom);
  host.FrameActivate();
  host.AnBtnClick();
  EXPECT_TRUE(lastMessage().contains(named)) << lastMessage().toStdString();
  EXPECT_EQ(host.Ausgang->ListBox1->count(), 0);

  TFrDimmerKennlinie curves;
  curves.FrameActivate();
  named = lose(curves.ZYNCom);
  curves.BtnStartClick();
  const QStringList lines = Texts(curves.LB);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.front().startsWith(named)) << lines.front().toStdString();
  EXPECT_EQ(lines.back(), "Übertragung mit 2 Fehlern beendet!");
  EXPECT_TRUE(lines.filter("erfolgreich").isEmpty()) << lines.join('\n').toStdString();

  messages.clear();
  answerYes = true;
  TFrJRMPrio priorities;
  priorities.PauseMs = 0;
  priorities.FrameActivate();
  named = lose(priorities.ZYNCom);
  priorities.TBClick();
  EXPECT_TRUE(lastMessage().contains(named)) << lastMessage().toStdString();
  EXPECT_TRUE(priorities.Result->text().contains(named)) << priorities.Result->text().toStdString();

  messages.clear();
  TFrSTMMonitor monitor;
  monitor.FrameActivate();
  named = lose(monitor.ZYNCom);
  monitor.BtnStartClick();
  EXPECT_FALSE(monitor.Listening());
  EXPECT_TRUE(lastMessage().contains(named)) << lastMessage().toStdString();
}

TEST_F(ServicePagesTest, DimmerCurvesArriveAsSent) {
  GKennlinien = std::make_unique<TZYNKennlinienListe>();
  TZYNKennlinie* curve = GKennlinien->Add();
  for (int i = 0; i < 256; ++i) curve->Werte[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
  TModul* dimmer = AddServiceModule(*stm, {"Wohnen", "DIM", "DIM", bcDimmerModule, 1, 0, 2});
  {
    auto lock = sim.Lock();
    SimModule(sim, 0, *dimmer);
  }
  TFrDimmerKennlinie page;
  page.FrameActivate();
  ASSERT_TRUE(page.BtnStart->isEnabled());
  EXPECT_EQ(page.GPB->maximum(), 2);
  page.BtnStartClick();
  EXPECT_EQ(Texts(page.LB),
            (QStringList{QString::fromUtf8("Übertragung an.....: STM00.DIM.01.00-Ausgang 1 erfolgreich beendet."),
                         QString::fromUtf8("Übertragung an.....: STM00.DIM.01.01-Ausgang 2 erfolgreich beendet."),
                         QString::fromUtf8("Übertragung mit 0 Fehlern beendet!")}));
  for (int output = 0; output < 2; ++output) {
    const std::vector<uint8_t> block =
        Bus(*dimmer, [output](sim::TSimBusModule& m) { return m.Curves[static_cast<uint8_t>(output)]; });
    ASSERT_EQ(block.size(), 272u);
    EXPECT_TRUE(std::equal(curve->Werte.begin(), curve->Werte.end(), block.begin() + 16)) << output;
  }
  EXPECT_TRUE(page.BtnStart->isEnabled());
  // Done: both bars stay full, not back at 0 %.
  EXPECT_EQ(page.GPB->value(), page.GPB->maximum());
  EXPECT_EQ(page.DPB->value(), page.DPB->maximum());
  EXPECT_GT(page.DPB->value(), 0);
  // The second output's curve is not in the list: one error, counted in the same words.
  dimmer->DimmerDaten.RightKennlinie = 7;
  page.BtnStartClick();
  const QStringList lines = Texts(page.LB);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Übertragungsfehler: STM00.DIM.01.01-Ausgang 2"))) << lines[1].toStdString();
  EXPECT_EQ(lines[2], QString::fromUtf8("Übertragung mit 1 Fehlern beendet!"));
}

TEST_F(ServicePagesTest, PriorityReleaseSendsPerPairAndNamesSilentModules) {
  TModul* blind = AddServiceModule(*stm, {"Sued", "JRM", "JRM", bcAusgangsModule, 4, 0, 4});
  TModul* gone = AddServiceModule(*stm, {"Nord", "JRM", "Jrm", bcAusgangsModule, 5, 0, 2});
  {
    auto lock = sim.Lock();
    SimModule(sim, 0, *blind);
    SimModule(sim, 0, *gone).Present = false;
  }
  TFrJRMPrio page;
  page.PauseMs = 0;
  page.FrameActivate();
  EXPECT_EQ(Texts(page.MB), (QStringList{"STM.00.JRM.04-Sued", "STM.00.JRM.05-Nord"}));
  // The question first: without a yes nothing is sent.
  page.TBClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("Die Prioritäten werden aufgehoben: Wind- und Wartungssperren der Jalousien "
                                     "sind danach aus. Fortfahren?"))
      << messages[0].toStdString();
  const std::vector<int> none = Bus(*blind, [](sim::TSimBusModule& m) { return m.PriorityReleases; });
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int n) { return n == 0; }));
  messages.clear();
  answerYes = true;
  page.TBClick();
  EXPECT_EQ(Bus(*blind, [](sim::TSimBusModule& m) { return m.PriorityReleases; }), (std::vector<int>{0, 1}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].contains("JRM.05-Nord")) << messages[1].toStdString();
  EXPECT_FALSE(messages[1].contains("Sued"));
  EXPECT_EQ(page.Result->text(), "Die Prioritäten wurden nicht bei allen Modulen aufgehoben.");
  EXPECT_TRUE(page.TB->isEnabled());
  // Every module there: the result line says what was done.
  {
    auto lock = sim.Lock();
    SimModule(sim, 0, *gone).Present = true;
  }
  messages.clear();
  page.TBClick();
  EXPECT_EQ(messages.size(), 1u);  // the question only
  EXPECT_EQ(page.Result->text(), "Die Prioritäten von 3 Ausgangspaaren wurden aufgehoben.");
  // Done: the bar stays full, not back at 0 %.
  EXPECT_GT(page.PB->value(), 0);
  EXPECT_EQ(page.PB->value(), page.PB->maximum());
}

TEST_F(ServicePagesTest, MonitorShowsStateTelegramsThroughNoise) {
  TFrSTMMonitor page;
  page.FrameActivate();
  page.BtnStartClick();
  ASSERT_TRUE(page.Listening());
  EXPECT_TRUE(GPortOpen);
  EXPECT_FALSE(page.BtnStart->isEnabled());
  Bus(*mfm, [](sim::TSimBusModule& m) { m.SetOutputs(0x0003); });
  std::vector<uint8_t> state;
  {
    auto lock = sim.Lock();
    state = sim.StateFrame(0, 0x22, 1);
  }
  port.WriteRaw(state);
  port.WriteRaw({0x55, 0xC0, 0x01, 0x7D, 0xC1, 0x99, 0x13});  // noise and a broken frame
  port.WriteRaw(state);
  ASSERT_TRUE(Until([&] { return StateLines(page) >= 2; }));
  EXPECT_TRUE(page.Listening());
  QTreeWidgetItem* first = page.Memo1->topLevelItem(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(1), "an PC");
  EXPECT_EQ(first->text(2), "STM 0");
  EXPECT_EQ(first->text(3), QString::fromUtf8("Zustand Modul $22: Ausgänge $0003, Eingänge $0000"));
  EXPECT_TRUE(first->text(4).startsWith("00 FE 20 01 22 00 03 00 00 "));
  // The filter hides the rest; saving writes what is shown.
  page.Filter->setText("zustand");
  EXPECT_EQ(page.Memo1->topLevelItemCount(), 2);
  test::TempFolder folder("monitor_page");
  ASSERT_TRUE(page.SaveTo(folder.File("bus.txt")));
  const std::string text = test::ReadWholeFile(folder.File("bus.txt"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  page.BtnStopClick();
  EXPECT_FALSE(page.Listening());
  EXPECT_FALSE(GPortOpen);
  EXPECT_TRUE(page.BtnStart->isEnabled());
  page.Button1->click();
  EXPECT_EQ(page.Memo1->topLevelItemCount(), 0);
}

// A telegram longer than the receive buffer heard while the monitor only listens (no request of
// the PC waits) is listed as damaged and said once while the port is open, after it is listed.
TEST_F(ServicePagesTest, MonitorSaysOnceThatATelegramOverflowedTheReceiveBuffer) {
  TFrSTMMonitor page;
  page.FrameActivate();
  page.BtnStartClick();
  ASSERT_TRUE(page.Listening());
  size_t listedAtMessage = 0;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    messages.push_back(text);
    listedAtMessage = page.Lines().size();
    return IDOK;
  });
  std::vector<uint8_t> longTelegram, state;
  {
    auto lock = sim.Lock();
    longTelegram = sim.LongFrame(0, 1100);
    state = sim.StateFrame(0, 0x22, 1);
  }
  for (int round = 1; round <= 2; ++round) {
    port.WriteRaw(longTelegram);
    port.WriteRaw(state);
    ASSERT_TRUE(Until([&] { return StateLines(page) == round; })) << "round " << round;
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QString::fromUtf8("Überlauf!"));
  EXPECT_GE(listedAtMessage, 1u);
  EXPECT_EQ(page.Lines().front().Command, "FCS-Fehler");
  // Once per open port: listening again says it again.
  page.BtnStopClick();
  page.BtnStartClick();
  ASSERT_TRUE(page.Listening());
  port.WriteRaw(longTelegram);
  port.WriteRaw(state);
  ASSERT_TRUE(Until([&] { return StateLines(page) == 3; }));
  EXPECT_EQ(messages.size(), 2u);
  page.BtnStopClick();
}

// The adapter pulled out while the monitor listens: the monitor stops, its buttons are those of a
// stopped monitor, the port is no longer held, and the message names the device.
TEST_F(ServicePagesTest, TheListeningMonitorStopsAndNamesTheDeviceWhenTheAdapterIsPulledOut) {
  sim::TSimPort adapter{sim};
  test::TempFolder devices;
  const std::string device = devices.File("adapter");
  ASSERT_EQ(symlink(adapter.OpenPty().c_str(), device.c_str()), 0);
  setenv("ZYN_BUS_DEVICE", device.c_str(), 1);
  adapter.Start();
  TFrSTMMonitor page;
  page.FrameActivate();
  page.BtnStartClick();
  ASSERT_TRUE(page.Listening());
  messages.clear();
  adapter.Hangup();
  unlink(device.c_str());
  ASSERT_TRUE(Until([&] { return !page.Listening() && !messages.empty(); })) << "the monitor went on listening";
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages.back().startsWith(QString::fromStdString("Die Verbindung über " + device + " ist abgebrochen.")))
      << messages.back().toStdString();
  EXPECT_TRUE(page.BtnStart->isEnabled());
  EXPECT_FALSE(page.BtnStop->isEnabled());
  EXPECT_FALSE(GPortOpen);
}

// Past its last line the list lets the oldest lines go, and the rows shown stay those of the lines
// the filter lets through.
TEST_F(ServicePagesTest, TheMonitorsListLetsItsOldestLinesGo) {
  TFrSTMMonitor page;
  page.FrameActivate();
  page.BtnStartClick();
  ASSERT_TRUE(page.Listening());
  page.Filter->setText("22");  // the state telegrams of module $22, not those of module $23
  EXPECT_TRUE(page.Dropped->isHidden());
  std::vector<uint8_t> burst;
  {
    auto lock = sim.Lock();
    for (size_t i = 0; i < TFrSTMMonitor::kMaxLines + 40; ++i) {
      const std::vector<uint8_t> frame = sim.StateFrame(0, i % 2 ? 0x23 : 0x22, static_cast<uint8_t>(i));
      burst.insert(burst.end(), frame.begin(), frame.end());
    }
  }
  port.WriteRaw(burst);
  const auto last = [&] { return page.Lines().empty() ? std::string() : page.Lines().back().Raw; };
  Until([&] { return last().rfind("00 FE 20 47 23 ", 0) == 0; }, 60000);
  page.BtnStopClick();
  ASSERT_EQ(page.Lines().size(), TFrSTMMonitor::kMaxLines) << "the last telegram was not listed: " << last();
  // The first 40 telegrams went: the list starts with the 41st (sequence 40 = $28, module $22).
  EXPECT_EQ(page.Lines().front().Raw.rfind("00 FE 20 28 22 ", 0), 0u) << page.Lines().front().Raw;
  int shown = 0;
  for (const TMonitorLine& line : page.Lines()) shown += MatchesFilter(line, "22");
  ASSERT_EQ(page.Memo1->topLevelItemCount(), shown);
  EXPECT_TRUE(page.Memo1->topLevelItem(0)->text(4).startsWith("00 FE 20 28 22 "));
  // The page says that old lines went, until the list is emptied.
  EXPECT_FALSE(page.Dropped->isHidden());
  EXPECT_EQ(page.Dropped->text(),
            QString::fromUtf8("Die ältesten Telegramme wurden aus der Liste entfernt; sie zeigt und speichert die "
                              "letzten 20000."));
  page.Button1->click();
  EXPECT_TRUE(page.Dropped->isHidden());
}

TEST_F(ServicePagesTest, MonitorReportsAPortThatCannotBeOpened) {
  setenv("ZYN_BUS_DEVICE", "/nonexistent/ttyZYN", 1);
  TFrSTMMonitor page;
  page.FrameActivate();
  page.BtnStartClick();
  EXPECT_FALSE(page.Listening());
  EXPECT_TRUE(page.BtnStart->isEnabled());
  EXPECT_FALSE(page.BtnStop->isEnabled());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("Der Monitor konnte nicht gestartet werden:"));
}

}  // namespace
}  // namespace zyn
