#include "TestSupport.h"
#include "platform/ThemeEngine.h"
#include "tests/support/PaintCounter.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLSpeedButton.h"
#include "widgets/controls/ZCLSysIn.h"
#include "widgets/controls/ZCLWndProcComponent.h"

#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

using namespace zyn::test;

TEST(SystemInfo, LocaleSelectorsAskTheirLocaleTypes) {
  const int types[] = {0x1009, 25, 27, 17, 0x100C, 0x100D, 18, 13, 28, 0x1010, 35, 40, 41, 20,
                       29,     14, 16, 12, 32,     22,     24, 23, 81, 80,     31, 15, 30, 0x1003};
  for (int i = 0; i < 28; ++i) EXPECT_EQ(LocaleTypeOfSelector(i), types[i]) << i;
  EXPECT_EQ(LocaleTypeOfSelector(28), 0);
  EXPECT_EQ(LocaleTypeOfSelector(-1), 0);
}

TEST(SystemInfo, LocaleStringsOfTheGermanLocale) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const struct {
    int selector;
    const char* expected;
  } cases[] = {{0, "1"},  {2, "3"}, {4, "0"},  {5, "2"},  {7, "0"},  {8, "8"},  {9, "1"},
               {10, "1"}, {11, ""}, {13, "€"}, {14, "."}, {15, ","}, {17, ";"}, {21, "."},
               {22, "-"}, {23, ""}, {25, "."}, {26, ":"}, {28, ""},  {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(LocaleString(c.selector, german), QString::fromUtf8(c.expected)) << c.selector;
  EXPECT_TRUE(LocaleString(24, german).startsWith(QStringLiteral("dd.MM.")));
  EXPECT_TRUE(LocaleString(27, german).startsWith(QStringLiteral("HH:mm")));
  // a locale with the symbol in front and a 12-hour clock
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(LocaleString(2, us), QStringLiteral("0"));
  EXPECT_EQ(LocaleString(4, us), QStringLiteral("6"));  // Sunday
  EXPECT_EQ(LocaleString(7, us), QStringLiteral("1"));
  EXPECT_EQ(LocaleString(10, us), QStringLiteral("0"));
  EXPECT_EQ(LocaleString(11, us), QStringLiteral("AM"));
  EXPECT_EQ(LocaleString(17, us), QStringLiteral(","));
}

TEST(SystemInfo, VersionSelectors) {
  EXPECT_GT(OsVersionValue(0), 0);  // the kernel's major version
  EXPECT_EQ(OsVersionValue(2), 2);
  EXPECT_EQ(OsVersionValue(6), 0);
  EXPECT_EQ(OsVersionValue(7), 1);
  EXPECT_EQ(OsVersionValue(8), 0);
  EXPECT_EQ(OsVersionValue(-1), 0);
}

// A widget that counts the theme changes it hears.
class ThemeListener : public QWidget {
 public:
  using QWidget::QWidget;
  int Changes = 0;

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ThemeChange) ++Changes;
    QWidget::changeEvent(event);
  }
};

class VisualStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    fStyle = QApplication::style()->name();
    ZCLApplication().SetVisualStyles(true);
  }
  void TearDown() override {
    if (auto* engine = dynamic_cast<TBuiltInThemeEngine*>(GetThemeEngine())) engine->SetActive(true);
    ZCLApplication().SetStylesOnly(false);
    ZCLApplication().SetVisualStyleSupport(true);
    ZCLApplication().SetVisualStyles(false);
    if (QApplication::style()->name() != fStyle) QApplication::setStyle(fStyle);
  }
  QString fStyle;
};

TEST_F(VisualStyles, SwitchingOffTakesTheClassicWidgetStyleAndOnBringsTheStyleBack) {
  ASSERT_TRUE(TZCLApplication::StylesActive());
  ASSERT_NE(fStyle, QStringLiteral("windows"));
  QWidget form;
  auto* listener = new ThemeListener(&form);
  new TZCLEdit(&form);
  ShowActive(form);
  ZCLApplication().SetVisualStyleSupport(false);
  EXPECT_FALSE(ZCLApplication().UseVisualStyles());
  EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));
  EXPECT_EQ(listener->Changes, 1);
  ZCLApplication().SetVisualStyleSupport(false);  // equal: nothing
  EXPECT_EQ(listener->Changes, 1);
  ZCLApplication().SetVisualStyleSupport(true);
  EXPECT_TRUE(ZCLApplication().UseVisualStyles());
  EXPECT_EQ(QApplication::style()->name(), fStyle);
  EXPECT_EQ(listener->Changes, 2);
  // with the styles-only flag the widget style stays, the controls still hear of it
  ZCLApplication().SetStylesOnly(true);
  ZCLApplication().SetVisualStyleSupport(false);
  EXPECT_EQ(QApplication::style()->name(), fStyle);
  EXPECT_EQ(listener->Changes, 3);
}

TEST_F(VisualStyles, OnIsRefusedWithoutStyles) {
  auto* engine = dynamic_cast<TBuiltInThemeEngine*>(GetThemeEngine());
  ASSERT_NE(engine, nullptr);
  ZCLApplication().SetVisualStyleSupport(false);
  engine->SetActive(false);
  ZCLApplication().SetVisualStyleSupport(true);
  EXPECT_FALSE(ZCLApplication().VisualStyles());
  EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));
  engine->SetActive(true);
  ZCLApplication().RefreshVisualStyles();
  EXPECT_TRUE(ZCLApplication().VisualStyles());
}

// Records the theme changes and the library's visual-style messages that one object receives.
class EventSpy : public QObject {
 public:
  explicit EventSpy(QObject* watched) : fWatched(watched) { watched->installEventFilter(this); }
  std::vector<QEvent::Type> Events;
  int Count(QEvent::Type type) const { return static_cast<int>(std::count(Events.begin(), Events.end(), type)); }

 protected:
  // (a filter of the application hears the events of every object)
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == fWatched && (event->type() == QEvent::ThemeChange || event->type() == CM_ZCLVISUALSTYLECHANGED))
      Events.push_back(event->type());
    return false;
  }

 private:
  QObject* fWatched;
};

// The platform's theme switch reaches the library's theme manager: switched off, the application
// keeps its visual-styles flag (the styles are only not there); switched on again, the manager
// switches visual styles off and on so that every visible form and its controls take the look.
TEST_F(VisualStyles, TheThemeManagerFollowsThePlatformsThemeSwitch) {
  auto* engine = dynamic_cast<TBuiltInThemeEngine*>(GetThemeEngine());
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(ZCLApplication().UseVisualStyles());
  TLMZBPThemeManager* manager = ZCLThemeManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->parent(), QCoreApplication::instance());
  QWidget form;
  auto* button = new TZCLSpeedButton(&form);
  button->setGeometry(10, 10, 22, 21);
  EventSpy formSpy(&form);
  ShowActive(form);
  const QImage themed = Render(button);

  const int before = manager->ThemeChanges();
  engine->SetActive(false);
  EXPECT_EQ(manager->ThemeChanges(), before + 1);
  EXPECT_TRUE(ZCLApplication().VisualStyles());  // the flag stays, the styles are gone
  EXPECT_FALSE(ZCLApplication().UseVisualStyles());
  EXPECT_EQ(formSpy.Count(CM_ZCLVISUALSTYLECHANGED), 0);  // nothing to switch
  EXPECT_NE(Render(button), themed);

  engine->SetActive(true);
  EXPECT_EQ(manager->ThemeChanges(), before + 2);
  EXPECT_TRUE(ZCLApplication().UseVisualStyles());
  EXPECT_EQ(QApplication::style()->name(), fStyle);
  EXPECT_EQ(formSpy.Count(CM_ZCLVISUALSTYLECHANGED), 2);  // off and on again
  EXPECT_EQ(Render(button), themed);

  // a second receiver of the platform's theme changes does not take the manager's place
  int heard = 0;
  const int receiver = AddThemeChangeReceiver([&] { ++heard; });
  BroadcastThemeChange();
  RemoveThemeChangeReceiver(receiver);
  BroadcastThemeChange();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(manager->ThemeChanges(), before + 4);
}

// The switch tells the application object, then every visible form and its own controls by the
// library's message, then every control below the form and the form itself of the theme change;
// with the styles-only flag the form itself is not told of the theme change.
TEST_F(VisualStyles, SwitchingTellsTheApplicationAndEveryVisibleForm) {
  for (const bool stylesOnly : {false, true}) {
    SCOPED_TRACE(stylesOnly ? "styles only" : "whole programme");
    ZCLApplication().SetStylesOnly(stylesOnly);
    EventSpy application(QCoreApplication::instance());
    QWidget form;
    auto* button = new TZCLSpeedButton(&form);
    auto* panel = new QWidget(&form);
    auto* edit = new TZCLEdit(panel);
    EventSpy formSpy(&form), buttonSpy(button), editSpy(edit);
    QWidget hidden;
    EventSpy hiddenSpy(&hidden);
    ShowActive(form);

    ZCLApplication().SetVisualStyleSupport(false);
    EXPECT_EQ(application.Count(QEvent::ThemeChange), 1);
    const std::vector<QEvent::Type> formEvents =
        stylesOnly ? std::vector<QEvent::Type>{CM_ZCLVISUALSTYLECHANGED}
                   : std::vector<QEvent::Type>{CM_ZCLVISUALSTYLECHANGED, QEvent::ThemeChange};
    EXPECT_EQ(formSpy.Events, formEvents);
    EXPECT_EQ(buttonSpy.Events, (std::vector<QEvent::Type>{CM_ZCLVISUALSTYLECHANGED, QEvent::ThemeChange}));
    EXPECT_EQ(editSpy.Events, (std::vector<QEvent::Type>{QEvent::ThemeChange}));
    EXPECT_TRUE(hiddenSpy.Events.empty());

    ZCLApplication().SetVisualStyleSupport(true);
    EXPECT_EQ(application.Count(QEvent::ThemeChange), 2);
    EXPECT_EQ(formSpy.Count(CM_ZCLVISUALSTYLECHANGED), 2);
    EXPECT_TRUE(ZCLApplication().UseVisualStyles());
  }
}

// A control that paints with the visual style hears the library's message and paints again with
// the look it now has; a themed button lets go of its theme data.
TEST_F(VisualStyles, StyledControlsRepaintOnTheVisualStyleMessage) {
  ASSERT_TRUE(ZCLApplication().UseVisualStyles());
  QWidget form;
  form.resize(200, 100);
  auto* button = new TZCLSpeedButton(&form);
  button->setGeometry(10, 10, 22, 21);
  auto* edit = new TZCLEdit(&form);
  edit->setGeometry(40, 10, 100, 21);
  ShowActive(form);
  const QImage themed = Render(button);
  ASSERT_NE(button->Theme(), 0);
  TPaintCounter buttonPaints, editPaints;
  button->installEventFilter(&buttonPaints);
  edit->installEventFilter(&editPaints);
  QApplication::processEvents();
  const int buttonBefore = buttonPaints.Count;
  const int editBefore = editPaints.Count;

  ZCLApplication().SetVisualStyles(false);  // the flag alone: no control has heard of it yet
  for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(edit)}) {
    QEvent changed(CM_ZCLVISUALSTYLECHANGED);
    EXPECT_TRUE(QApplication::sendEvent(control, &changed));
  }
  EXPECT_EQ(button->Theme(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return buttonPaints.Count > buttonBefore; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return editPaints.Count > editBefore; }, 5000));
  EXPECT_NE(Render(button), themed);
}

}  // namespace
}  // namespace zyn
