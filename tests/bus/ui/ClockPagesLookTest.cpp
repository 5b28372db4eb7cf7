// What the clock, self-test and timer pages show: the control-module tabs drawn by the page (the
// active one bold and blue), the masked date and time fields of the clock setting, the page
// control of the clock test with its list's columns, and the timer viewer's splitter.
#include "bus/ui/ClockPages.h"

#include "bus/ClockService.h"
#include "bus/VaComm.h"
#include "bus/ui/ClockPagesCommon.h"
#include "bus/ui/FrEditSTMUhren.h"
#include "bus/ui/FrNewService.h"
#include "bus/ui/FrSelbstTest.h"
#include "bus/ui/FrSetClock.h"
#include "model/Uhr.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tools/zynsim/core/SimPort.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/MaskEdit.h"
#include "widgets/common/ZsSplitter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace zyn {
namespace {

class ClockPagesLook : public test::AppTest {
 protected:
  void SetUp() override {
    // The pseudo-terminal has no converter that needs the pause after closing (300 ms at each close).
    TVaCustomComm::SetDefaultCloseDelay(0);
    static test::TempFolder home("bus_look_home");
    TGlobalSetup setup;
    setup.ProgramPath = home.File("zyn");
    setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
    setup.OnMessage = [](const std::string&, TStartMessageButton) {};
    InitGlobals(setup);
    setenv("ZYN_BUS_DEVICE", port.OpenPty().c_str(), 1);
    port.Start();
    SetMessageDlgHook([this](const QString& text, const QString&, unsigned) {
      shown.push_back(text);
      return 1;
    });
    GProjekt = std::make_unique<TZYNProjekt>();
    for (int a = 0; a < 2; ++a) {
      auto stm = std::make_unique<TSteuermodul>();
      stm->SetInternalName("STM" + std::to_string(a));
      stm->SetDisplayName("Steuermodul " + std::to_string(a));
      stm->SetAdresse(a);
      GProjekt->Steuermodule.Add(std::move(stm));
    }
    for (int i = 0; i < 2; ++i) {
      auto clock = std::make_unique<TUhr>();
      clock->SetInternalName("UHR" + std::to_string(i));
      clock->SetDisplayName("Uhr " + std::to_string(i));
      clock->SetAdresse(i);
      GProjekt->Steuermodule.GetSteuermodul(0)->Uhren.Add(std::move(clock));
    }
  }

  void TearDown() override {
    TVaCustomComm::SetDefaultCloseDelay(300);
    GProjekt.reset();
    SetMessageDlgHook({});
    unsetenv("ZYN_BUS_DEVICE");
    port.Stop();
  }

  sim::TSTMSimulator sim;
  sim::TSimPort port{sim};
  std::vector<QString> shown;
};

// The pixels of a tab's caption as the bar paints them (its frame left out): pure blue ink and
// black ink.
struct TTabInk {
  int Blue = 0;
  int Black = 0;
};

TTabInk TabInk(QTabBar* tabs, int index) {
  const QImage image = tabs->grab().toImage();
  const QRect r = tabs->tabRect(index).adjusted(4, 4, -4, -4);
  TTabInk ink;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 160 && c.red() < 90 && c.green() < 90)
        ++ink.Blue;
      else if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
        ++ink.Black;
    }
  return ink;
}

// Both tabs captioned alike, so that the ink of the bold caption can be set against the plain one.
void ShowSameCaptions(QWidget& page, QTabBar* tabs) {
  page.resize(700, 500);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(tabs->count(), 2);
  for (int i = 0; i < 2; ++i) tabs->setTabText(i, QStringLiteral("Steuermodul"));
}

void ExpectActiveTabBoldBlue(QTabBar* tabs, int active) {
  const TTabInk on = TabInk(tabs, active), off = TabInk(tabs, 1 - active);
  EXPECT_GT(on.Blue, 20) << "the active caption is not blue";
  EXPECT_EQ(off.Blue, 0) << "the other caption is not plain black";
  EXPECT_GT(off.Black, 20) << "the other caption is not black";
  // The same caption in bold takes more ink than in the regular face.
  EXPECT_GT(on.Blue, off.Black * 11 / 10) << "the active caption is not bold: " << on.Blue << " to " << off.Black;
}

// A page whose tab follows the choice: the blue moves to the chosen tab.
template <class TPage>
void ExpectTabsFollowTheChoice() {
  TPage page;
  page.FrameActivate();
  ShowSameCaptions(page, page.TC);
  ExpectActiveTabBoldBlue(page.TC, 0);
  page.TC->setCurrentIndex(1);
  ExpectActiveTabBoldBlue(page.TC, 1);
  page.FrameDeactivate();
}

TEST_F(ClockPagesLook, TheControlModuleTabsShowTheActiveOneBoldBlue) {
  ExpectTabsFollowTheChoice<TFrNewService>();
  ExpectTabsFollowTheChoice<TFrEditSTMUhren>();
  {
    // The self test keeps the first tab: choosing the second is refused and the first stays blue.
    TFrSelbstTest page;
    page.FrameActivate();
    ShowSameCaptions(page, page.TC);
    ExpectActiveTabBoldBlue(page.TC, 0);
    page.Memo1->setPlainText(QStringLiteral("Protokoll"));
    page.TC->setCurrentIndex(1);
    EXPECT_EQ(page.TC->currentIndex(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Adresse 0 eingestellt sind!")));
    EXPECT_EQ(page.Memo1->toPlainText(), QStringLiteral("Protokoll")) << "a refused change is no change";
    ExpectActiveTabBoldBlue(page.TC, 0);
    page.FrameDeactivate();
  }
}

// A key into a masked field, as typed.
void TypeKeysInto(QLineEdit* edit, const char* keys) {
  edit->setFocus();
  edit->selectAll();
  edit->setCursorPosition(0);
  QTest::keyClicks(edit, QString::fromLatin1(keys));
}

void LeaveMaskField(QWidget* field) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

TEST_F(ClockPagesLook, TheDateAndTimeFieldsTakeDigitsOnlyAndAreCheckedWhenLeft) {
  TFrSetClock page;
  EXPECT_EQ(page.EDate->EditMask(), QStringLiteral("!99/99/00;1; "));
  EXPECT_EQ(page.ETime->EditMask(), QStringLiteral("!90:00:00;1; "));
  page.SZ->click();
  ASSERT_TRUE(page.EDate->isEnabled());
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

  // Letters and other characters are refused; the separators stand where the mask has them.
  const struct {
    QLineEdit* Field;
    const char* Keys;
    const char* Shown;
  } cases[] = {
      {page.EDate, "1x5.06.25", "15.06.25"},
      {page.EDate, "0a1b0c2-27", "01.02.27"},
      {page.EDate, "150625", "15.06.25"},
      {page.ETime, "08:1a5:00", "08:15:00"},
      {page.ETime, "235959", "23:59:59"},
  };
  for (const auto& c : cases) {
    TypeKeysInto(c.Field, c.Keys);
    EXPECT_EQ(c.Field->displayText(), QString::fromLatin1(c.Shown)) << c.Keys;
  }
  EXPECT_TRUE(shown.empty());

  // Digits that make no date are refused when the field is left, and the PC's date stands again;
  // another window taking the focus is no leaving.
  TypeKeysInto(page.EDate, "310226");
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(page.EDate, &away);
  EXPECT_TRUE(shown.empty());
  LeaveMaskField(page.EDate);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("31.02.26 ist kein gültiges Datum!"));
  EXPECT_EQ(page.EDate->text(), QString::fromLatin1(FormatClockDate(page.Now())));
  // A field left half filled says what it holds.
  page.ETime->clear();
  TypeKeysInto(page.ETime, "7");
  EXPECT_EQ(page.ETime->displayText(), QStringLiteral("7 :  :  "));
  LeaveMaskField(page.ETime);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], QStringLiteral("7 :  :   ist keine gültige Uhrzeit!"));
  TZYNDateTime dt;
  EXPECT_TRUE(ParseClockTime(FromQString(page.ETime->text()), dt)) << page.ETime->text().toStdString();
}

TEST_F(ClockPagesLook, TheClockTestListsTheClocksOnItsOnePage) {
  TFrNewService page;
  page.FrameActivate();
  page.resize(700, 500);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(page.PContr->count(), 1);
  EXPECT_EQ(page.PContr->tabText(0), QStringLiteral("Uhrenschaltungen"));
  EXPECT_EQ(page.PContr->widget(0), page.TabSheet3);
  EXPECT_TRUE(page.TabSheet3->isAncestorOf(page.ULV));
  EXPECT_TRUE(page.TabSheet3->isAncestorOf(page.USLB));
  EXPECT_TRUE(page.TabSheet3->isAncestorOf(page.FourthHintPanel1));
  ASSERT_EQ(page.ULV->topLevelItemCount(), 2);

  // The first column takes the width the two switching times leave, also after a resize.
  const auto widthsFit = [&] {
    return page.ULV->columnWidth(0) + page.ULV->columnWidth(1) + page.ULV->columnWidth(2) ==
           page.ULV->viewport()->width();
  };
  EXPECT_TRUE(widthsFit());
  EXPECT_GE(page.ULV->columnWidth(1), 75);
  page.resize(900, 500);
  EXPECT_TRUE(QTest::qWaitFor(widthsFit, 5000)) << page.ULV->columnWidth(0);

  // "Testprotokoll löschen" of the log's pop-up menu empties it; the numbering starts again.
  page.AddLogLine("erste");
  page.AddLogLine("zweite");
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    auto* clear = menu->findChild<QAction*>(QStringLiteral("estprotokolllschen1"));
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->text(), QStringLiteral("Testprotokoll löschen"));
    clear->trigger();
    menu->close();
  });
  emit page.USLB->customContextMenuRequested(QPoint(5, 5));
  EXPECT_EQ(page.USLB->count(), 0);
  page.AddLogLine("dritte");
  EXPECT_EQ(page.USLB->item(0)->text(), QStringLiteral("000: dritte"));

  // The second control module has no clocks: an empty list, nothing to test.
  page.TC->setCurrentIndex(1);
  EXPECT_EQ(page.CurrentStm(), GProjekt->Steuermodule.GetSteuermodul(1));
  EXPECT_EQ(page.ULV->topLevelItemCount(), 0);
  EXPECT_FALSE(page.Button3->isEnabled());
  EXPECT_FALSE(page.Button2->isEnabled());
  page.FrameDeactivate();
}

TEST_F(ClockPagesLook, TheTimerViewersSplitterHasTheDefaultButton) {
  TFrEditSTMUhren page;
  page.resize(700, 500);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto* splitter = page.findChild<TzsSplitter*>(QStringLiteral("Splitter1"));
  ASSERT_TRUE(splitter);
  EXPECT_EQ(splitter->Align(), alLeft);
  EXPECT_EQ(splitter->width(), 10);
  EXPECT_EQ(splitter->MinSize(), 30);
  // 100 pixels long in the middle of the bar, the bar's width less a pixel at each side.
  const TRect button = splitter->ButtonRect();
  EXPECT_EQ(button.Right - button.Left, 8);
  EXPECT_EQ(button.Bottom - button.Top, 100);
  EXPECT_NEAR((button.Top + button.Bottom) / 2, splitter->height() / 2, 1);
}

}  // namespace
}  // namespace zyn
