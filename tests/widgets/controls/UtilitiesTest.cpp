/*
 * Tests the control library's helpers: change notification bracketed by an update lock, docking
 * error text, text encoding and scrambling, string and rectangle routines, the pass-driven timer
 * pool and the global timers built on it, application settings, and the component that hooks an
 * owner window's events. The timer tests call ProcessPass directly rather than waiting on a real
 * clock, so every pass is counted exactly. Tests that change a setting or handler of the shared
 * application object put it back before they end.
 */
#include "TestSupport.h"
#include "platform/ExceptionHandler.h"
#include "platform/QtText.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLBase.h"
#include "widgets/controls/ZCLObject.h"
#include "widgets/controls/ZCLProcs.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

using namespace zyn::test;

TEST(ZCLObject, UpdateLockGivesOneChangeAndDoesNotNest) {
  TZCLObject o;
  int changes = 0;
  o.OnChange = [&](QObject*) { ++changes; };
  o.BeginUpdate();
  o.Changed();
  o.Changed();
  // The two calls inside the bracket are held back and EndUpdate(true) reports them as a single
  // change.
  o.EndUpdate(true);
  EXPECT_EQ(changes, 1);
  o.BeginUpdate();
  o.Changed();
  // EndUpdate(false) drops whatever was held, so the count stays at 1.
  o.EndUpdate(false);
  EXPECT_EQ(changes, 1);
  o.BeginUpdate();
  o.BeginUpdate();
  o.EndUpdate(false);  // one EndUpdate closes the bracket
  o.Changed();
  EXPECT_EQ(changes, 2);
}

// A sub-object's change names the sub-object itself as the sender, owned or not: a handler that
// hears two of them tells them apart.
TEST(ZCLObject, ChangeNamesTheObjectAsTheSender) {
  QObject owner;
  TZCLObject first, second;
  second.SetOwner(&owner);
  std::vector<QObject*> senders;
  for (TZCLObject* o : {&first, &second}) o->OnChange = [&](QObject* sender) { senders.push_back(sender); };
  first.Changed();
  second.Changed();
  second.BeginUpdate();
  // EndUpdate(true) reports a change even though nothing called Changed inside the bracket.
  second.EndUpdate(true);
  EXPECT_EQ(senders, (std::vector<QObject*>{&first, &second, &second}));
}

TEST(ZCLBase, DockingErrorNamesBothComponents) {
  QObject a, e;
  a.setObjectName(QStringLiteral("A"));
  e.setObjectName(QStringLiteral("E"));
  const QString text = DockingErrorText(&a, &e);
  // The message lines are separated by a bare carriage return.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Component A:\r")));
  EXPECT_TRUE(text.contains(QStringLiteral("attached to the component: E\r")));
  // A null component gives an empty name, so the text goes straight from "Component " to the
  // colon.
  EXPECT_EQ(DockingErrorText(nullptr, &e).left(11), QStringLiteral("Component :"));
  EXPECT_THROW(RaiseDockingError(&a, &e), std::runtime_error);
}

TEST(ZCLProcs, TextEncodingAndScrambling) {
  EXPECT_EQ(TextEncode("abc"), QByteArray("3:HF9S"));
  EXPECT_EQ(TextDecode("3:HF9S"), QByteArray("abc"));
  EXPECT_EQ(TextEncode(QByteArray()), QByteArray("0:8200"));
  EXPECT_EQ(TextDecode("0:8200"), QByteArray());
  // The third sample holds a zero byte and a 0xff byte, so the round trip is checked beyond
  // printable text.
  const QByteArray samples[] = {QByteArray("Projekt"), QByteArray("x"), QByteArray("\x00\xff\x10", 3)};
  for (const QByteArray& s : samples) {
    EXPECT_EQ(TextDecode(TextEncode(s)), s);
    const QByteArray scrambled = Scramble(s, 48261);
    EXPECT_NE(scrambled, s);
    EXPECT_EQ(Unscramble(scrambled, 48261), s);
  }
}

TEST(ZCLProcs, StringsAndBackslashes) {
  EXPECT_TRUE(IsBlank(QString()));
  EXPECT_TRUE(IsBlank(QStringLiteral("   ")));
  // Only spaces count as blank; a tab makes the string non-blank.
  EXPECT_FALSE(IsBlank(QStringLiteral(" \t")));
  EXPECT_EQ(AddBackslash(QStringLiteral("C:\\Daten")), QStringLiteral("C:\\Daten\\"));
  EXPECT_EQ(AddBackslash(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
  // A blank path is treated as empty and becomes a lone backslash.
  EXPECT_EQ(AddBackslash(QStringLiteral("  ")), QStringLiteral("\\"));
  EXPECT_EQ(RemoveBackslash(QStringLiteral("C:\\Daten\\")), QStringLiteral("C:\\Daten"));
  EXPECT_EQ(StringOfChar(QLatin1Char('-'), 3), QStringLiteral("---"));
}

TEST(ZCLProcs, RectanglesAndHitTest) {
  // Rect takes left, top, right, bottom. A 100:50 shape fitted into the 50-wide box is 25 high, so
  // the bottom is 10 + 25 = 35.
  EXPECT_EQ(FitRect(100, 50, Rect(10, 10, 60, 60)), Rect(10, 10, 60, 35));
  EXPECT_EQ(RotatedBounds(Rect(0, 0, 10, 20), 0), Rect(0, 0, 10, 20));
  // A quarter turn swaps width and height about the same origin.
  EXPECT_EQ(RotatedBounds(Rect(0, 0, 10, 20), 90), Rect(0, 0, 20, 10));
  const TRect r = Rect(0, 0, 100, 50);
  // With a grip width of 3, x = 98 lies within 3 of the right edge at 100; at y = 49 it is also
  // near the bottom, which gives the corner code on the next line.
  EXPECT_EQ(SizingGripHitTest(Point(98, 25), r, 3), HTRIGHT);
  EXPECT_EQ(SizingGripHitTest(Point(98, 49), r, 3), HTBOTTOMRIGHT);
  EXPECT_EQ(SizingGripHitTest(Point(1, 1), r, 3), HTTOPLEFT);
  EXPECT_EQ(SizingGripHitTest(Point(50, 25), r, 3), HTNOWHERE);
  EXPECT_EQ(MaxOf({3, 9, 2}), 9);
  EXPECT_EQ(MinOf(std::vector<int>{3, 9, 2}), 2);
}

TEST(TimerPool, ItemsFireInPhaseWithThePassCounter) {
  EnsureApp();
  TZCLTimerPool pool(nullptr, 50);
  std::vector<std::pair<int, int>> fired;
  // Each firing records the pass counter at that moment together with the item's ident.
  pool.OnTimer = [&](QObject*, std::uint16_t ident, int) { fired.emplace_back(pool.PassCounter(), ident); };
  pool.AddItem(1, 100, nullptr);
  pool.AddItem(2, 150, nullptr);
  EXPECT_TRUE(pool.Running());
  for (int i = 0; i < 6; ++i) pool.ProcessPass();
  // With a base of 50, item 1 fires every 2 passes and item 2 every 3 passes. The six passes see
  // counters 1 to 6, so item 1 fires at 2, 4 and 6 and item 2 at 3 and 6. At 6 they fire in the
  // order they were added.
  const std::vector<std::pair<int, int>> expected = {{2, 1}, {3, 2}, {4, 1}, {6, 1}, {6, 2}};
  EXPECT_EQ(fired, expected);
  // 75 is not a multiple of the base of 50, so the pool refuses it.
  EXPECT_THROW(pool.AddItem(3, 75, nullptr), std::runtime_error);
  try {
    pool.AddItem(1, 150, nullptr);
    ADD_FAILURE() << "a second item under ident 1";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Die Timer-Kennung 1 ist bereits vergeben");
  }
  EXPECT_EQ(pool.FindItem(1)->Interval(), 100);
  // A new interval that is not a multiple of the base is ignored rather than rejected.
  pool.FindItem(1)->SetInterval(75);  // not a multiple: unchanged
  EXPECT_EQ(pool.FindItem(1)->Interval(), 100);
  pool.RemoveItem(1);
  pool.RemoveItem(2);
  EXPECT_FALSE(pool.Running());
}

TEST(TimerPool, CallCountDisablesTheItem) {
  EnsureApp();
  TZCLTimerPool pool(nullptr, 50);
  int calls = 0;
  // An interval of 50 equals the base, so the item fires on every pass.
  pool.AddItem(7, 50, [&](QObject*) { ++calls; });
  pool.FindItem(7)->SetCallCount(3);
  for (int i = 0; i < 5; ++i) pool.ProcessPass();
  EXPECT_EQ(calls, 3);
  // After its third call the item switches itself off, so passes 4 and 5 do not call it.
  EXPECT_FALSE(pool.FindItem(7)->Enabled());
  pool.FindItem(7)->SetEnabled(true);
  for (int i = 0; i < 5; ++i) pool.ProcessPass();
  // Enabling the item again starts a fresh count of three calls.
  EXPECT_EQ(calls, 6);
}

TEST(TimerPool, ARaisingHandlerIsShownAndTheOtherItemsAndThePassesGoOn) {
  EnsureApp();
  std::vector<std::string> shown;
  const TApplicationExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::string& message) { shown.push_back(message); });
  TZCLTimerPool pool(nullptr, 50);
  std::vector<int> laterPasses;
  pool.AddItem(1, 50, [](QObject*) { throw std::runtime_error("Fehler im Timer"); });
  pool.AddItem(2, 100, [&](QObject*) { laterPasses.push_back(pool.PassCounter()); });
  for (int i = 0; i < 4; ++i) pool.ProcessPass();
  SetApplicationExceptionHandler(previous);
  // The raising item fires on every one of the four passes, and each exception reaches the
  // installed handler instead of stopping the pass.
  EXPECT_EQ(shown, std::vector<std::string>(4, "Fehler im Timer"));
  // The item after the raising one fires on its passes, and every pass is counted once.
  EXPECT_EQ(laterPasses, (std::vector<int>{2, 4}));
  // The counter starts at 1 and goes up once per pass, so four passes leave it at 5.
  EXPECT_EQ(pool.PassCounter(), 5);
}

TEST(GlobalTimer, IntervalsRoundUpAndSlotsRunOut) {
  EnsureApp();
  int ticks = 0;
  {
    TZCLTimer t120(
        120, [&](QObject*) { ++ticks; }, true, true);
    // The interval is rounded up to the next multiple of 50, so 120 becomes 150.
    EXPECT_EQ(t120.Interval(), 150);
    TZCLTimer t100(100, nullptr, true, true);
    EXPECT_EQ(t100.Interval(), 100);
    // An interval of 0 given later is raised to the base of 50 on the global item, while the
    // constructor refuses 0 outright.
    t100.SetInterval(0);
    EXPECT_EQ(ZCLApplication().GetGlobalTimerItem(t100.Ident())->Interval(), 50);
    EXPECT_THROW(TZCLTimer(0, nullptr, true, true), std::runtime_error);
    // Calling the item's handler directly runs the timer's callback once, without waiting for a
    // pass.
    ZCLApplication().GlobalPool().FindItem(t120.Ident())->Handler(nullptr);
    EXPECT_EQ(ticks, 1);
  }
  std::vector<std::unique_ptr<TZCLTimer>> timers;
  // These 250 timers take every free slot in the global pool, so the next constructor throws.
  for (int i = 0; i < 250; ++i) timers.push_back(std::make_unique<TZCLTimer>(50, nullptr, false, true));
  try {
    TZCLTimer extra(50, nullptr, false, true);
    FAIL();
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(ToQString(e.what()), QStringLiteral("Nicht genügend Timer verfügbar"));
  }
  const std::uint16_t freed = timers[10]->Ident();
  timers[10].reset();
  // The ident freed by the reset is handed out again to the next timer.
  TZCLTimer reused(50, nullptr, false, true);
  EXPECT_EQ(reused.Ident(), freed);
}

TEST(Application, PatternBitmapAndInputMode) {
  const QImage p = ZCLApplication().GetPatternBitmap(clRed);
  EXPECT_EQ(p.size(), QSize(8, 8));
  // Neighbouring pixels alternate between white and the given colour.
  EXPECT_EQ(FromQColor(p.pixelColor(0, 0)), clWhite);
  EXPECT_EQ(FromQColor(p.pixelColor(1, 0)), clRed);
  int changes = 0;
  ZCLApplication().OnInputModeChange = [&](QObject*) { ++changes; };
  ZCLApplication().SetInsertMode(true);
  ZCLApplication().ToggleInsertMode();
  EXPECT_FALSE(ZCLApplication().InsertMode());
  ZCLApplication().ToggleInsertMode();
  // Three calls are made and two changes are counted.
  EXPECT_EQ(changes, 2);
  ZCLApplication().OnInputModeChange = nullptr;
  EXPECT_EQ(ZCLApplication().GlobalOptions(), 0x36);
}

}  // namespace
}  // namespace zyn

#include "widgets/controls/ZCLWndProcComponent.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zyn {
namespace {

class Counter : public TZCLWndProcComponent {
 public:
  using TZCLWndProcComponent::TZCLWndProcComponent;
  int resizes = 0;
  int applicationEvents = 0;
  int toggles = 0;
  bool swallow = false;

 protected:
  // Returning true stops the event there. Only an enabled change is swallowed, and only while
  // swallow is set; every other event goes on to its target.
  bool WindowProcedure(QEvent* event) override {
    if (event->type() == QEvent::Resize) ++resizes;
    return swallow && event->type() == QEvent::EnabledChange;
  }
  bool HookApplicationMessage(QEvent* event) override {
    if (event->type() == QEvent::User) ++applicationEvents;
    return false;
  }
  // This is counted only when the hook's enabled state really changes, as the two equal calls at
  // the end of the second test show.
  void EnabledToggled() override { ++toggles; }
};

TEST(WndProcComponent, HearsTheOwnerUntilRemoved) {
  zyn::test::EnsureApp();
  QWidget owner;
  auto* hook = new Counter(&owner);
  EXPECT_TRUE(hook->InstallHook());
  owner.show();
  owner.resize(120, 80);
  QApplication::processEvents();
  const int heard = hook->resizes;
  EXPECT_GE(heard, 1);
  // After removal, resizes of the owner no longer reach WindowProcedure.
  hook->RemoveHook();
  owner.resize(140, 90);
  QApplication::processEvents();
  EXPECT_EQ(hook->resizes, heard);
  hook->SetHookEnabled(false);
  // A disabled hook refuses to install.
  EXPECT_FALSE(hook->InstallHook());
  TLMZBPThemeManager theme(&owner);
  theme.InstallHook();
  QEvent change(QEvent::StyleChange);
  QApplication::sendEvent(&owner, &change);
  // The theme manager hooked to the owner counts a style change sent to it as one theme change.
  EXPECT_EQ(theme.ThemeChanges(), 1);
}

// An MDI parent form without MDI handling is heard through its client area, with it like any
// form; an MDI child knows its kind; the application's own events reach HookApplicationMessage
// only while hooked; a component the owner lets go of hears no more.
TEST(WndProcComponent, HooksTheRightWindowAndLetsGoWhenRemoved) {
  zyn::test::EnsureApp();
  QMainWindow parent;
  auto* area = new QMdiArea(&parent);
  parent.setCentralWidget(area);
  auto* clientHook = new Counter(&parent);
  auto* formHook = new Counter(&parent);
  formHook->SetMDIHandling(true);
  // Without MDI handling, an MDI parent is hooked through the viewport of its client area, not
  // through the form itself.
  EXPECT_EQ(clientHook->FormKind(), TZCLWndProcComponent::fkMDIParent);
  ASSERT_TRUE(clientHook->InstallHook());
  ASSERT_TRUE(formHook->InstallHook());
  EXPECT_EQ(clientHook->HookedWindow(), area->viewport());
  EXPECT_EQ(formHook->HookedWindow(), &parent);
  QWidget child;
  QMdiSubWindow* sub = area->addSubWindow(&child);
  Counter childHook(&child);
  EXPECT_EQ(childHook.FormKind(), TZCLWndProcComponent::fkMDIChild);
  // Both the child widget and the sub-window that wraps it are seen as MDI children.
  EXPECT_EQ(Counter(sub).FormKind(), TZCLWndProcComponent::fkMDIChild);

  Counter appHook(&parent);
  appHook.SetHookApplication(true);
  QEvent user(QEvent::User);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &user);
  // SetHookApplication only records the wish; the application's events arrive once InstallHook has
  // run.
  EXPECT_EQ(appHook.applicationEvents, 0);
  ASSERT_TRUE(appHook.InstallHook());
  EXPECT_TRUE(appHook.ApplicationHooked());
  QCoreApplication::sendEvent(QCoreApplication::instance(), &user);
  EXPECT_EQ(appHook.applicationEvents, 1);
  appHook.RemoveHook();
  EXPECT_FALSE(appHook.ApplicationHooked());
  QCoreApplication::sendEvent(QCoreApplication::instance(), &user);
  EXPECT_EQ(appHook.applicationEvents, 1);

  QWidget owner;
  auto* hook = new Counter(&owner);
  ASSERT_TRUE(hook->InstallHook());
  // Taking the component away from its owner removes its hook at once.
  hook->setParent(nullptr);  // the owner lets go of it
  EXPECT_FALSE(hook->Installed());
  owner.resize(50, 50);
  owner.show();
  QApplication::processEvents();
  EXPECT_EQ(hook->resizes, 0);
  hook->SetHookEnabled(false);
  hook->SetHookEnabled(false);
  // The second call sets the state it already has, so the toggle count stays at 1.
  EXPECT_EQ(hook->toggles, 1);
  delete hook;
}

}  // namespace
}  // namespace zyn
