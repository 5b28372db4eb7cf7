// Status displays follow the channel values fed in; geometry, counters, summary, index control
// and the channel logger with its history file.

#include "model/base/XMLIniFile.h"
#include "tests/visu/ui/VisuUiFixture.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuLogger.h"

#include "model/base/Errors.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace zyn::test {
namespace {

class StatusDisplayTest : public VisuUiTest {};

QColor Centre(QWidget* w) { return Render(w).pixelColor(w->width() / 2, w->height() / 2); }

TEST_F(StatusDisplayTest, LedsShowTheStateOfTheirChannel) {
  TVisuRoundLED led;
  led.Design.SetShowText(false);
  EXPECT_EQ(Centre(&led), QColor(0x80, 0x80, 0x80));  // unknown: clBtnShadow
  led.SetBinding(1, 65, 3, TKanalArt::kaAusgang, "Licht");
  led.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOn);
  EXPECT_EQ(Centre(&led), QColor(255, 0, 0));
  EXPECT_EQ(Render(&led).pixelColor(0, 15), QColor(255, 0, 0));  // the ellipse spans the control
  led.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOff);
  EXPECT_EQ(Centre(&led), QColor(0, 0x80, 0));
  // A key that differs in any one value changes nothing.
  const int32_t keys[4][4] = {{0, 65, 3, 2}, {1, 66, 3, 2}, {1, 65, 4, 2}, {1, 65, 3, 1}};
  for (const auto& k : keys) {
    led.SetStatus(k[0], k[1], k[2], TKanalArt(k[3]), TVisuState::vsOn);
    EXPECT_EQ(led.VisuData.Status(), TVisuState::vsOff);
  }
  // In the designer an unbound LED is fuchsia.
  TVisuRoundLED unbound;
  unbound.Design.SetShowText(false);
  unbound.SetDesigning(true);
  EXPECT_EQ(Centre(&unbound), QColor(255, 0, 255));
}

TEST_F(StatusDisplayTest, GeometryOfTheInnerArea) {
  TVisuRectLED led;  // 120 x 30
  led.Design.SetFrameStyle(TFrameStyle::fsSunken);
  EXPECT_EQ(led.GetInnerRect(), QRect(QPoint(1, 1), QPoint(118, 28)));  // (1, 1, 119, 29)
  EXPECT_EQ(led.GetInnerWidth(), 118);
  led.Design.SetBorderWidth(2);
  EXPECT_EQ(led.GetInnerHeight(), 24);
  TVisuSquareLED sq;
  sq.resize(60, 30);
  EXPECT_EQ(sq.GetSquareRect(), QRect(15, 0, 30, 30));
}

TEST_F(StatusDisplayTest, CountersCountMinutesAndCycles) {
  TVisuMinuteTimer timer;
  timer.SetBinding(0, 1, 2, TKanalArt::kaAusgang, "");
  timer.SetCount(125);
  EXPECT_EQ(timer.CountText(), "2:05");
  timer.SetStatus(0, 1, 2, TKanalArt::kaAusgang, TVisuState::vsOff);
  timer.Tick();
  EXPECT_EQ(timer.GetCount(), 125);
  timer.SetStatus(0, 1, 2, TKanalArt::kaAusgang, TVisuState::vsOn);
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(timer.CountText(), "2:07");

  TVisuCycleCounter cycles;
  EXPECT_EQ(cycles.CountText(), "0");
  cycles.SetBinding(0, 1, 2, TKanalArt::kaEingang, "");
  cycles.SetStatus(0, 1, 2, TKanalArt::kaEingang, TVisuState::vsOn);
  cycles.SetStatus(0, 1, 2, TKanalArt::kaEingang, TVisuState::vsOn);
  cycles.SetStatus(0, 1, 3, TKanalArt::kaEingang, TVisuState::vsOn);
  EXPECT_EQ(cycles.GetCount(), 2);
}

TEST_F(StatusDisplayTest, SummaryIsOnWhenAnyChannelIsOn) {
  TSummenStatus sum;
  sum.AddChannel(0, 33, 1, TKanalArt::kaAusgang, "A");
  sum.AddChannel(0, 33, 2, TKanalArt::kaAusgang, "B");
  sum.SetStatus(0, 33, 1, TKanalArt::kaAusgang, TVisuState::vsOff);
  sum.SetStatus(0, 33, 2, TKanalArt::kaAusgang, TVisuState::vsOff);
  EXPECT_EQ(sum.VisuState(), TVisuState::vsUnknown);  // all off: never vsOff
  const QPoint state(60, 38);
  EXPECT_EQ(Render(&sum).pixelColor(state.x() - 40, state.y()), QColor(0x80, 0x80, 0x80));
  sum.SetStatus(0, 33, 2, TKanalArt::kaAusgang, TVisuState::vsOn);
  EXPECT_EQ(sum.VisuState(), TVisuState::vsOn);
  EXPECT_EQ(Render(&sum).pixelColor(state.x() - 40, state.y()), QColor(255, 0, 0));
  sum.SetStatus(3, 3, 3, TKanalArt::kaUhr, TVisuState::vsOff);  // no such item: recomputed only
  EXPECT_EQ(sum.VisuState(), TVisuState::vsOn);
}

// The hints hold their lines apart with CR; the tooltips show them on lines of their own and the
// stored hints keep the CR.
TEST_F(StatusDisplayTest, DesignHintsShowTheirLinesInTheTooltip) {
  TSummenStatus sum;
  sum.SetHint("Summe");
  sum.AddChannel(0, 33, 1, TKanalArt::kaAusgang, "STM.00.OUT.01.01\rLicht Flur");
  sum.AddChannel(0, 33, 2, TKanalArt::kaAusgang, "B");
  sum.SetDesigning(true);
  EXPECT_EQ(sum.toolTip(), QStringLiteral("Summe\nSTM.00.OUT.01.01\nLicht Flur\nB"));
  EXPECT_EQ(sum.Hint(), "Summe");
  EXPECT_EQ(sum.Kanaele[0]->Hint, "STM.00.OUT.01.01\rLicht Flur");

  TVisuRoundLED led;
  led.VisuData.Hint = "STM.00.OUT.01.01\rLicht Flur";
  led.SetDesigning(true);
  EXPECT_EQ(led.toolTip(), QStringLiteral("STM.00.OUT.01.01\nLicht Flur"));
  led.SetDesigning(false);
  led.SetShowHint(true);
  led.SetHint("Erste\r\nZweite");
  EXPECT_EQ(led.toolTip(), QStringLiteral("Erste\nZweite"));
  EXPECT_EQ(led.Hint(), "Erste\r\nZweite");
}

TEST_F(StatusDisplayTest, IndexControlShowsItsIndexes) {
  TIndexControl c;
  EXPECT_EQ(c.GetIndexCount(), 2);
  EXPECT_EQ(c.GetCommand(2), -1);
  EXPECT_FALSE(c.IsKindAllowed(0, TKanalArt::kaRueckmeldung));
  EXPECT_TRUE(c.IsKindAllowed(1, TKanalArt::kaMerker));
  c.SetIndex(0, 5);
  c.SetIndex(1, 6);
  c.HandleIndex(5);
  EXPECT_EQ(Centre(&c), QColor(255, 0, 0));
  c.HandleIndex(6);
  EXPECT_EQ(Centre(&c), QColor(0, 0x80, 0));
  c.HandleIndex(9);
  EXPECT_FALSE(c.ShownOn());
  c.SetIndex(1, 5);  // both the same number: on wins
  c.HandleIndex(5);
  EXPECT_TRUE(c.ShownOn());
}

TEST_F(StatusDisplayTest, LoggerWritesLinesAndItsHistory) {
  {
    TVisuLogger off;  // Save off: nothing touches the disk
    off.LoggerData.Ident = "Kueche";
    off.LoggerData.LogTime = false;
    off.SetBinding(1, 65, 3, TKanalArt::kaAusgang, "");
    off.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOn);
    EXPECT_EQ(off.Lines(), (std::vector<std::string>{"Kanal eingeschaltet"}));
    EXPECT_FALSE(std::filesystem::exists(folder.File("Kueche.xml")));
  }
  TVisuLogger log;
  log.LoggerData.Ident = "Kueche.Licht";  // the file loses ".Licht", the section keeps it
  log.LoggerData.LogTime = false;
  log.LoggerData.Save = true;
  log.LoggerData.OffText = "%s/%m/%k aus";
  log.SetBinding(1, 65, 3, TKanalArt::kaAusgang, "");
  log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOff);
  log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOff);  // the same state: no line
  log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOn);
  log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsUnknown);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"", "Kanal eingeschaltet", "01/65/03 aus"}));
  EXPECT_EQ(log.HistoryFile(), folder.File("Kueche.xml"));
  {
    TXMLIniFile ini(folder.File("Kueche.xml"));
    EXPECT_EQ(ini.ReadInteger("Kueche.Licht", "Count", 0), 3);
    EXPECT_EQ(ini.ReadString("Kueche.Licht", "3", "x"), "");
  }
  // A new logger with the same name shows the history, newest on top; asking twice shows it once.
  TVisuLogger next;
  next.LoggerData.Ident = "Kueche.Licht";
  next.LoggerData.Save = true;
  int32_t s, m, k;
  TKanalArt kind;
  std::string name;
  next.GetBinding(s, m, k, kind, name);
  next.GetBinding(s, m, k, kind, name);
  EXPECT_EQ(next.Lines(), log.Lines());
}

// The name of the history comes from a page: whatever it holds, the file lies in the run time's
// folder, under the name with its folder delimiters made "_"; the section keeps the whole name.
TEST_F(StatusDisplayTest, ALoggersHistoryStaysInTheRunTimesFolder) {
  const std::string outside = folder.Dir().filename().string() + "_draussen";
  struct Case {
    std::string ident, file;
  };
  for (const Case& c :
       {Case{"../" + outside, ".._" + outside + ".xml"}, Case{"/tmp/" + outside, "_tmp_" + outside + ".xml"},
        Case{"a\\b.Licht", "a_b.xml"}, Case{"Keller/..", "Keller_..xml"},
        Case{std::string("K\xFC") + "che", std::string("K\xC3\xBC") + "che.xml"}}) {
    SCOPED_TRACE(c.ident);
    TVisuLogger log;
    log.LoggerData.Ident = c.ident;
    log.LoggerData.LogTime = false;
    log.LoggerData.Save = true;
    log.SetBinding(0, 33, 1, TKanalArt::kaAusgang, "");
    log.SetStatus(0, 33, 1, TKanalArt::kaAusgang, TVisuState::vsOn);
    EXPECT_EQ(log.HistoryFile(), folder.File(c.file));
    ASSERT_TRUE(std::filesystem::exists(folder.File(c.file)));
    TXMLIniFile ini(folder.File(c.file));
    EXPECT_EQ(ini.ReadInteger(c.ident, "Count", 0), 1);
  }
  for (const std::filesystem::path& escaped :
       {folder.Dir().parent_path() / (outside + ".xml"), std::filesystem::path("/tmp/" + outside + ".xml")}) {
    EXPECT_FALSE(std::filesystem::exists(escaped)) << escaped;
    std::filesystem::remove(escaped);  // what a faulty logger wrote does not stay
  }
}

// A damaged history file reaches the caller of GetBinding and SetStatus, naming the file, and is
// never rewritten: what it holds beyond the damage stays. Asking for the binding writes nothing.
TEST_F(StatusDisplayTest, ADamagedLoggerHistoryIsReportedAndKeptAsItIs) {
  // A logger "Flur" that keeps its history, bound to output 3 of module 65 on control module 1.
  const auto flur = [](TVisuLogger& log) {
    log.LoggerData.Ident = "Flur";
    log.LoggerData.LogTime = false;
    log.LoggerData.Save = true;
    log.SetBinding(1, 65, 3, TKanalArt::kaAusgang, "");
  };
  {
    TVisuLogger log;
    flur(log);
    log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOn);
    log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOff);
  }
  const std::string file = folder.File("Flur.xml");
  const std::string whole = ReadWholeFile(file);
  ASSERT_FALSE(whole.empty());
  // Asking for the binding reads the history and writes nothing.
  const auto stamp = std::filesystem::last_write_time(file);
  std::filesystem::last_write_time(file, stamp - std::chrono::hours(1));
  {
    TVisuLogger reader;
    reader.LoggerData.Ident = "Flur";
    reader.LoggerData.Save = true;
    int32_t s, m, k;
    TKanalArt kind;
    std::string name;
    reader.GetBinding(s, m, k, kind, name);
    EXPECT_EQ(reader.count(), 2);
  }
  EXPECT_EQ(std::filesystem::last_write_time(file), stamp - std::chrono::hours(1));

  const std::string damaged = whole.substr(0, whole.size() * 2 / 3);
  ASSERT_TRUE(WriteWholeFile(file, damaged));
  TVisuLogger log;
  flur(log);
  int32_t s, m, k;
  TKanalArt kind;
  std::string name;
  try {
    log.GetBinding(s, m, k, kind, name);
    ADD_FAILURE() << "a damaged history is read silently";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Flur.xml"), std::string::npos) << e.what();
  }
  EXPECT_THROW(log.SetStatus(1, 65, 3, TKanalArt::kaAusgang, TVisuState::vsOn), EReadError);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Kanal eingeschaltet"}));  // the line is in the list
  EXPECT_EQ(ReadWholeFile(file), damaged);
}

}  // namespace
}  // namespace zyn::test
