#include "tests/support/AppFixture.h"
#include "tests/support/XvfbRun.h"
#include "widgets/common/ZSKb.h"
#include "widgets/common/ZsStatusBar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace zyn {
namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApp();
    bar = std::make_unique<TzsStatusBar>();
    bar->resize(600, 20);
    bar->Clock = [this] { return now; };
  }
  QImage PanelPicture(int index) {
    const QImage all = bar->grab().toImage();
    TRect r = bar->PanelRect(index);
    InflateRect(r, -1, -1);
    return all.copy(ToQRect(r));
  }
  QDateTime now{QDate(2024, 3, 9), QTime(23, 59, 30)};
  std::unique_ptr<TzsStatusBar> bar;
};

TEST_F(StatusBarTest, TimerIntervalFollowsThePanels) {
  TzsStatusPanel* date = bar->AddPanel();
  date->SetPanelType(sptDate);
  EXPECT_EQ(bar->TimerInterval(), 60000);
  TzsStatusPanel* time = bar->AddPanel();
  time->SetPanelType(sptTime);
  EXPECT_EQ(bar->TimerInterval(), 1000);
  TzsStatusPanel* gauge = bar->AddPanel();
  gauge->GaugeAttrs().SetStyle(gsIndeterminate2);
  gauge->SetPanelType(sptGauge);
  EXPECT_FALSE(gauge->Enabled());  // an animated gauge starts disabled
  EXPECT_EQ(bar->TimerInterval(), 1000);
  gauge->SetEnabled(true);
  EXPECT_EQ(bar->TimerInterval(), 50);
  gauge->SetEnabled(false);
  EXPECT_EQ(bar->TimerInterval(), 1000);
  bar->DeletePanel(1);
  EXPECT_EQ(bar->TimerInterval(), 60000);
  date->SetEnabled(false);
  EXPECT_EQ(bar->TimerInterval(), 0);
}

TEST_F(StatusBarTest, ClockPanelsWithInjectedClock) {
  TzsStatusPanel* date = bar->AddPanel();
  date->SetDateFormat("dd.mm.yyyy");
  date->SetPanelType(sptDate);
  TzsStatusPanel* time = bar->AddPanel();
  time->SetTimeFormat("hh:nn:ss");
  time->SetPanelType(sptTime);
  TzsStatusPanel* both = bar->AddPanel();
  both->SetDateFormat("dd.mm.yyyy");
  both->SetTimeFormat("hh:nn");
  both->SetPanelType(sptTimeDate);
  EXPECT_EQ(date->Text(), "09.03.2024");
  EXPECT_EQ(time->Text(), "23:59:30");
  EXPECT_EQ(both->Text(), "23:59 09.03.2024");
  now = now.addSecs(20);
  bar->TimerTick();
  EXPECT_EQ(time->Text(), "23:59:50");
  EXPECT_EQ(date->Text(), "09.03.2024");
  // the date panel follows at the first tick after midnight, not before
  date->SetText("stale");
  now = now.addSecs(5);
  bar->TimerTick();
  EXPECT_EQ(date->Text(), "stale");
  now = QDateTime(QDate(2024, 3, 10), QTime(0, 0, 2));
  bar->TimerTick();
  EXPECT_EQ(date->Text(), "10.03.2024");
  EXPECT_EQ(both->Text(), "00:00 10.03.2024");
}

// A time panel without a format shows the locale's long time format as the platform's has it:
// hours to seconds, no zone name.
TEST_F(StatusBarTest, ATimePanelWithoutAFormatShowsNoZoneName) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TzsStatusPanel* time = bar->AddPanel();
  time->SetPanelType(sptTime);
  EXPECT_EQ(time->Text(), "23:59:30");
  QLocale::setDefault(before);
}

// A clock panel with AutoFit takes the width of each new text: the refresh sets the text as any
// caller does.
TEST_F(StatusBarTest, AnAutoFitClockPanelFollowsTheLengthOfItsText) {
  struct TCase {
    TzsStatusPanelType type;
    const char* format;
    QDateTime before, after;
    const char *shortText, *longText;
  };
  const TCase cases[] = {
      {sptDate, "d.m.yyyy", QDateTime(QDate(2024, 3, 9), QTime(23, 59)), QDateTime(QDate(2024, 3, 10), QTime(0, 1)),
       "9.3.2024", "10.3.2024"},
      {sptTime, "h:nn:ss", QDateTime(QDate(2024, 3, 9), QTime(9, 59, 59)),
       QDateTime(QDate(2024, 3, 9), QTime(10, 0, 1)), "9:59:59", "10:00:01"},
  };
  const QFontMetrics fm(bar->font());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.longText);
    now = c.before;
    TzsStatusPanel* p = bar->AddPanel();
    if (c.type == sptDate)
      p->SetDateFormat(c.format);
    else
      p->SetTimeFormat(c.format);
    p->SetPanelType(c.type);
    p->SetAutoFit(true);
    ASSERT_EQ(p->Text(), c.shortText);
    EXPECT_EQ(p->Width(), fm.horizontalAdvance(c.shortText) + 6);
    now = c.after;
    bar->TimerTick();
    ASSERT_EQ(p->Text(), c.longText);
    EXPECT_EQ(p->Width(), fm.horizontalAdvance(c.longText) + 6);
    bar->DeletePanel(0);
  }
}

// A drawing handler run by a tick of the refresh timer may free panels: the one it draws, another
// one of the timer, or every panel, which takes the timer away. The tick reads no freed panel (the
// tests run under the address sanitizer), and the timer goes only after its tick (deleteLater).
TEST_F(StatusBarTest, ADrawingHandlerMayFreePanelsDuringATick) {
  enum TFree { fThis, fOther, fAll };
  for (const TFree what : {fThis, fOther, fAll}) {
    SCOPED_TRACE(int(what));
    bar = std::make_unique<TzsStatusBar>();
    bar->resize(600, 20);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    for (int i = 0; i < 2; ++i) {
      TzsStatusPanel* gauge = bar->AddPanel();
      gauge->SetWidth(150);
      gauge->GaugeAttrs().SetStyle(gsIndeterminate);
      gauge->SetPanelType(sptGauge);
      gauge->SetEnabled(true);
    }
    ASSERT_EQ(bar->TimerInterval(), 50);
    const QPointer<QTimer> timer = bar->findChild<QTimer*>();
    ASSERT_FALSE(timer.isNull()) << "the refresh timer is a child of the bar";
    QApplication::processEvents();
    bool armed = true;
    int calls = 0;
    bar->OnDrawPanel = [&](TzsStatusBar* b, TzsStatusPanel* p, const TRect&) {
      if (!armed) return;
      armed = false;
      ++calls;
      if (what == fThis) b->DeletePanel(b->IndexOf(p));
      if (what == fOther) b->DeletePanel(b->IndexOf(p) == 0 ? 1 : 0);
      if (what == fAll)
        while (b->PanelCount() > 0) b->DeletePanel(0);
    };
    bar->TimerTick();
    bar->OnDrawPanel = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar->PanelCount(), what == fAll ? 0 : 1);
    if (what == fAll) {
      EXPECT_EQ(bar->TimerInterval(), 0);
      ASSERT_FALSE(timer.isNull()) << "not freed inside a tick";
      EXPECT_FALSE(timer->isActive());
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(timer.isNull());
    } else {
      EXPECT_EQ(bar->TimerInterval(), 50);
      bar->TimerTick();  // the panel left goes on
    }
  }
}

TEST_F(StatusBarTest, GaugePercentTextAndColours) {
  bar->show();
  TzsStatusPanel* gauge = bar->AddPanel();
  gauge->SetWidth(200);
  gauge->SetPanelType(sptGauge);
  bar->AddPanel();
  EXPECT_EQ(gauge->Alignment(), TTextAlignment::taCenter);
  gauge->GaugeAttrs().SetColor(clBlue);
  gauge->GaugeAttrs().SetPosition(37);
  const QImage img = PanelPicture(0);
  const int filled = MulDiv(img.width(), 37, 100);
  EXPECT_EQ(FromQColor(img.pixelColor(2, 1)), RGB(0, 0, 255));
  EXPECT_EQ(FromQColor(img.pixelColor(filled + 2, 1)), ColorToRGB(clBtnFace));
  EXPECT_EQ(FromQColor(img.pixelColor(img.width() - 2, 1)), ColorToRGB(clBtnFace));
  // "37%" is drawn centred: some pixels of the text lie in the unfilled part
  bool textRight = false;
  for (int x = filled + 1; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (FromQColor(img.pixelColor(x, y)) != ColorToRGB(clBtnFace)) textRight = true;
  EXPECT_TRUE(textRight);
}

TEST_F(StatusBarTest, DisabledPanelIsEmpty) {
  bar->show();
  TzsStatusPanel* p = bar->AddPanel();
  p->SetWidth(150);
  p->SetText("Hallo Welt");
  bar->AddPanel();
  p->SetEnabled(false);
  const QImage img = PanelPicture(0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(FromQColor(img.pixelColor(x, y)), ColorToRGB(clBtnFace));
  p->SetEnabled(true);
  const QImage shown = PanelPicture(0);
  EXPECT_NE(shown, img);
}

TEST_F(StatusBarTest, AnimatedGaugeStartsAtZeroMovingRight) {
  bar->show();
  TzsStatusPanel* gauge = bar->AddPanel();
  gauge->SetWidth(150);
  gauge->GaugeAttrs().SetStyle(gsIndeterminate);
  gauge->SetPanelType(sptGauge);
  bar->AddPanel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
  gauge->SetEnabled(true);
  const int start = gauge->GaugePosition();
  EXPECT_GT(gauge->GaugeStep(), 0);
  bar->TimerTick();
  EXPECT_GT(gauge->GaugePosition(), start);
  // it turns at the right end and comes back
  for (int i = 0; i < 100; ++i) bar->TimerTick();
  bool turned = gauge->GaugeStep() < 0;
  for (int i = 0; i < 100 && !turned; ++i) {
    bar->TimerTick();
    turned = gauge->GaugeStep() < 0;
  }
  EXPECT_TRUE(turned);
  gauge->SetEnabled(false);
  EXPECT_EQ(gauge->GaugePosition(), 0);
  EXPECT_EQ(gauge->GaugeStep(), gauge->GaugeAttrs().Speed());
  gauge->GaugeAttrs().SetSpeed(0);  // refused: it would stop the animation for good
  EXPECT_EQ(gauge->GaugeAttrs().Speed(), 4);
}

TEST_F(StatusBarTest, AutoFitOfKeyPanelAndWidthWhileAutoFit) {
  TzsStatusPanel* caps = bar->AddPanel();
  caps->SetPanelType(sptCapsLock);
  EXPECT_EQ(caps->Text(), " CAPS ");
  EXPECT_TRUE(caps->AutoFit());
  const int expected = QFontMetrics(bar->font()).horizontalAdvance(" CAPS ") + 6;
  EXPECT_EQ(caps->Width(), expected);
  caps->SetBorderWidth(2);
  EXPECT_EQ(caps->Width(), expected + 2);
  caps->SetWidth(300);
  EXPECT_EQ(caps->Width(), expected + 2);
  TzsStatusPanel* num = bar->AddPanel();
  num->SetPanelType(sptNumLock);
  EXPECT_EQ(num->Text(), " NUM ");
  TzsStatusPanel* scroll = bar->AddPanel();
  scroll->SetPanelType(sptScrollLock);
  EXPECT_EQ(scroll->Text(), " SCROLL ");
}

TEST_F(StatusBarTest, HintsOfEllipsisPanels) {
  TzsStatusPanel* ellipsis = bar->AddPanel();
  ellipsis->SetPanelType(sptEllipsisPath);
  ellipsis->SetText("/home/installateur/Projekte/Haus.zpf");
  EXPECT_EQ(ellipsis->Hint(), "...");
  EXPECT_EQ(ellipsis->ShownHint(), "/home/installateur/Projekte/Haus.zpf");
  TzsStatusPanel* normal = bar->AddPanel();
  normal->SetHint("...");
  EXPECT_EQ(normal->ShownHint(), "...");
  normal->OnHintText = [](TzsStatusBar*, TzsStatusPanel*, QString& hint) { hint = "geändert"; };
  bar->show();
  const TRect r = bar->PanelRect(1);
  QHelpEvent help(QEvent::ToolTip, QPoint(r.Left + 5, 8), bar->mapToGlobal(QPoint(r.Left + 5, 8)));
  QApplication::sendEvent(bar.get(), &help);
  EXPECT_EQ(QToolTip::text(), "geändert");
}

// Between panels without a hint the bar's own hint is shown, bound to the space up to the nearest
// panels that have one; over a panel with a hint, to that panel.
TEST_F(StatusBarTest, HintAreaNarrowedToTheNearestPanelsWithAHint) {
  const char* hints[] = {"links", "", "", "rechts", ""};
  for (const char* h : hints) {
    TzsStatusPanel* p = bar->AddPanel();
    p->SetWidth(100);
    p->SetHint(QString::fromUtf8(h));
  }
  bar->setToolTip("Leiste");
  bar->show();
  const auto at = [&](int panel) { return QPoint(bar->PanelRect(panel).Left + 5, 8); };
  EXPECT_EQ(bar->HintArea(at(0)), bar->PanelRect(0));
  const TRect between = Rect(bar->PanelRect(0).Right, 0, bar->PanelRect(3).Left, bar->height());
  EXPECT_EQ(bar->HintArea(at(1)), between);
  EXPECT_EQ(bar->HintArea(at(2)), between);
  EXPECT_EQ(bar->HintArea(at(4)), Rect(bar->PanelRect(3).Right, 0, bar->width(), bar->height()));
  QHelpEvent help(QEvent::ToolTip, at(2), bar->mapToGlobal(at(2)));
  QApplication::sendEvent(bar.get(), &help);
  EXPECT_EQ(QToolTip::text(), "Leiste");
  QHelpEvent over(QEvent::ToolTip, at(3), bar->mapToGlobal(at(3)));
  QApplication::sendEvent(bar.get(), &over);
  EXPECT_EQ(QToolTip::text(), "rechts");
  QToolTip::hideText();
}

// A panel follows the bar's layout direction until it gets a mode of its own; right to left
// paints a left-aligned text at the panel's right end.
TEST_F(StatusBarTest, ReadingOrderFollowsTheBarUntilSetOnThePanel) {
  TzsStatusPanel* p = bar->AddPanel();
  p->SetWidth(300);
  p->SetText("Text");
  bar->AddPanel();
  bar->show();
  const auto inkLeftHalf = [&] {
    const QImage img = PanelPicture(0);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width() / 2; ++x)
        if (FromQColor(img.pixelColor(x, y)) == ColorToRGB(clBtnText)) return true;
    return false;
  };
  EXPECT_TRUE(p->ParentBiDiMode());
  EXPECT_EQ(p->BiDiMode(), bdLeftToRight);
  EXPECT_TRUE(inkLeftHalf());
  bar->setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(p->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(p->ShownAlignment(), TTextAlignment::taRightJustify);
  EXPECT_FALSE(inkLeftHalf());
  p->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(p->ParentBiDiMode());
  EXPECT_TRUE(inkLeftHalf());
  p->SetBiDiMode(bdRightToLeftNoAlign);  // reads right to left, keeps its alignment
  EXPECT_EQ(p->ShownAlignment(), TTextAlignment::taLeftJustify);
  TzsStatusBar copy;
  copy.AssignPanels(*bar);
  EXPECT_FALSE(copy.Panel(0)->ParentBiDiMode());
  EXPECT_EQ(copy.Panel(0)->BiDiMode(), bdRightToLeftNoAlign);
  p->SetParentBiDiMode(true);
  EXPECT_EQ(p->BiDiMode(), bdRightToLeft);
}

TEST_F(StatusBarTest, OwnerDrawPanel) {
  bar->show();
  TzsStatusPanel* od = bar->AddPanel();
  od->SetWidth(100);
  od->SetText("unsichtbar");
  od->SetPanelType(sptOwnerDraw);
  bar->AddPanel();
  const QImage img = PanelPicture(0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(FromQColor(img.pixelColor(x, y)), ColorToRGB(clBtnFace));
  int calls = 0;
  od->OnDrawPanel = [&](TzsStatusBar* b, TzsStatusPanel* p, const TRect& rect) {
    EXPECT_EQ(p, od);
    EXPECT_EQ(rect, bar->PanelRect(0));
    ++calls;
    // The handler draws on the bar's canvas.
    ASSERT_NE(b->Canvas(), nullptr);
    b->Canvas()->Brush.Color = clRed;
    b->Canvas()->FillRect(rect);
  };
  const QImage drawn = PanelPicture(0);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(FromQColor(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2)), ColorToRGB(clRed));
  EXPECT_EQ(bar->Canvas(), nullptr) << "a canvas outside the painting";
}

TEST_F(StatusBarTest, WithoutTheMonitorLibraryTheBarKeepsItsOwnWatch) {
  ZSKbSetLibraryName("ZSKbMon_not_installed");
  TzsStatusPanel* caps = bar->AddPanel();
  caps->SetPanelType(sptCapsLock);
  bar->SetUseMonitorDLL(true);
  EXPECT_FALSE(bar->UseMonitorDLL());
  EXPECT_FALSE(ZSKbLoaded());
  EXPECT_EQ(ZSKbRegisterWindow(1), 0);
  EXPECT_FALSE(bar->MonitorMessage(0, VK_CAPITAL, 1));
  // the key state is read without failing
  (void)caps->LockKeyState();
}

// Paint events of a widget: the rectangles it was asked to paint.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
  bool Painted(const QRect& r) const {
    return std::any_of(fRegions.begin(), fRegions.end(), [&](const QRegion& g) { return g.contains(r); });
  }
  void Clear() { fRegions.clear(); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) fRegions.push_back(static_cast<QPaintEvent*>(e)->region());
    return QObject::eventFilter(o, e);
  }

 private:
  std::vector<QRegion> fRegions;
};

// Leaving the programme and coming back each post the bar a refresh of its lock panels, while a
// panel of it follows the keys; after leaving, the first key repaints every lock panel too.
TEST_F(StatusBarTest, LeavingAndActivatingTheProgrammeRepaintTheLockPanels) {
  TzsStatusPanel* text = bar->AddPanel();
  text->SetWidth(100);
  TzsStatusPanel* caps = bar->AddPanel();
  caps->SetPanelType(sptCapsLock);
  TzsStatusPanel* num = bar->AddPanel();
  num->SetPanelType(sptNumLock);
  bar->show();
  QApplication::processEvents();
  PaintLog log(bar.get());
  const QRect capsRect = ToQRect(bar->PanelRect(1)), numRect = ToQRect(bar->PanelRect(2));
  for (const Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive}) {
    log.Clear();
    emit qGuiApp->applicationStateChanged(state);
    EXPECT_FALSE(log.Painted(capsRect)) << "posted, not painted at once";
    QApplication::processEvents();
    EXPECT_TRUE(log.Painted(capsRect)) << state;
    EXPECT_TRUE(log.Painted(numRect)) << state;
  }
  // The first key after the programme was left: every lock panel; the next one: none of them.
  QApplicationStateChangeEvent left(Qt::ApplicationInactive);
  QApplication::sendEvent(qApp, &left);
  quint64 stamp = 1000;
  const auto key = [&](int k) {
    log.Clear();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QStringLiteral("a"));
    press.setTimestamp(++stamp);
    QApplication::sendEvent(bar.get(), &press);
  };
  key(Qt::Key_A);
  EXPECT_TRUE(log.Painted(capsRect));
  EXPECT_TRUE(log.Painted(numRect));
  key(Qt::Key_A);
  EXPECT_FALSE(log.Painted(capsRect));
  // Without a panel that follows the keys the bar is no longer hooked.
  caps->SetPanelType(sptNormal);
  num->SetPanelType(sptNormal);
  QApplication::processEvents();
  log.Clear();
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  QApplication::processEvents();
  EXPECT_FALSE(log.Painted(capsRect));
}

TEST_F(StatusBarTest, PanelsOutOfRangeAndClicks) {
  EXPECT_THROW(bar->Panel(0), std::out_of_range);
  TzsStatusPanel* a = bar->AddPanel();
  a->SetWidth(100);
  bar->AddPanel();
  std::vector<std::string> log;
  a->OnClick = [&](QObject*) { log.push_back("panel"); };
  bar->OnClick = [&](QObject*) { log.push_back("bar"); };
  bar->show();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 10), QPointF(50, 10), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(bar.get(), &release);
  EXPECT_EQ(log, (std::vector<std::string>{"panel", "bar"}));
  EXPECT_EQ(bar->PanelRect(0), Rect(0, 2, 100, 20));
  EXPECT_EQ(bar->PanelRect(1), Rect(102, 2, 600, 20));
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A bitmap glyph is drawn with the colour of its bottom-left pixel transparent; a picture with a
// transparency of its own (an icon) is drawn as it is, its pixels of that colour included.
TEST_F(StatusBarTest, OnlyABitmapGlyphLosesTheColourOfItsBottomLeftPixel) {
  TzsStatusPanel* panel = bar->AddPanel();
  panel->SetPanelType(sptGlyph);
  bar->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
  const auto count = [](const QImage& picture, QColor colour) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == colour;
    return n;
  };
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    const bool icon = format == QImage::Format_ARGB32;
    SCOPED_TRACE(icon ? "icon" : "bitmap");
    QImage glyph(12, 12, format);
    glyph.fill(Qt::red);
    for (int y = 4; y < 8; ++y)
      for (int x = 4; x < 8; ++x) glyph.setPixelColor(x, y, Qt::blue);
    panel->SetGlyph(glyph);
    const QImage shown = PanelPicture(0);
    EXPECT_EQ(count(shown, Qt::blue), 16);
    EXPECT_EQ(count(shown, Qt::red), icon ? 12 * 12 - 16 : 0);
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The lock keys switched while another programme has the keyboard are shown as the X server has
// them once this programme is activated again (no LEDs of the system to read here).
TEST(StatusBarX11, TheLockKeysAreReadAgainWhenTheProgrammeIsActivated) {
  if (test::InXvfbChild()) GTEST_SKIP() << "this is the run under Xvfb";
  const QString missing = test::MissingTools({QStringLiteral("Xvfb"), QStringLiteral("xdotool")});
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
  test::EnsureApp();
  const test::TXvfbRun run = test::RunSelfUnderXvfb(QStringLiteral("StatusBarX11Child.*"), false);
  ASSERT_TRUE(run.Finished) << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
}

bool XDoTool(const QStringList& args) {
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), args);
  return tool.waitForFinished(20000) && tool.exitCode() == 0;
}

TEST(StatusBarX11Child, CapsLockSwitchedElsewhereIsShownOnActivation) {
  if (!test::InXvfbChild()) GTEST_SKIP() << "runs only under Xvfb, started by StatusBarX11";
  test::EnsureApp();
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  TzsStatusBar bar;
  bar.setAttribute(Qt::WA_ShowWithoutActivating);
  bar.resize(300, 20);
  TzsStatusPanel* caps = bar.AddPanel();
  caps->SetPanelType(sptCapsLock);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  ASSERT_FALSE(caps->LockKeyState());
  ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
  // Caps Lock pressed with the pointer on the screen's ground: the key goes to no window of ours.
  ASSERT_TRUE(XDoTool({QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("700")}));
  ASSERT_TRUE(XDoTool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
  QTest::qWait(0);
  EXPECT_FALSE(caps->LockKeyState()) << "the key reached the programme: the test shows nothing";
  bar.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
  EXPECT_TRUE(caps->LockKeyState());
  XDoTool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
}

}  // namespace
}  // namespace zyn
