// Customizing on a real X server: the test runs itself again under Xvfb on the xcb platform and
// drags with the real pointer (xdotool), so that the pointer grab of the window the drag started
// in and the input filter of the drag meet the platform's own input. Skipped when Xvfb or xdotool
// are absent.

#include "BarDemoWindow.h"
#include "BarX11Support.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarToolbarControl.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::InX11Child;
using test::XDrag;

std::vector<std::string> LinkNames(const TzbBarItemLinks& links) {
  std::vector<std::string> out;
  for (int i = 0; i < links.Count(); ++i) out.push_back(links.Items(i)->Item()->Name);
  return out;
}

// Customizing on the demo form, with the customizing form right of it showing the command on its
// commands page: the commands list with the command's entry in view (nil when it does not come).
TzbCommandsListBox* ShowCommandToDrag(test::BarDemoWindow& demo, const std::string& itemName) {
  if (!QTest::qWaitForWindowExposed(&demo.Form)) return nullptr;
  demo.Manager->SetCustomizing(true);
  TzbBarCustomizingForm* form = CustomizingForm();
  if (!form) return nullptr;
  form->move(demo.Form.frameGeometry().right() + 20, 200);
  if (!QTest::qWaitForWindowExposed(form)) return nullptr;
  form->Pages->setCurrentIndex(1);
  form->SelectItem(demo.Item(itemName));
  TzbCommandsListBox* list = form->Commands;
  const bool shown = QTest::qWaitFor([&] {
    return list->isVisible() && list->currentItem() &&
           list->viewport()->rect().contains(list->visualItemRect(list->currentItem()));
  });
  return shown ? list : nullptr;
}

TEST(BarCustomizingX11, DragsWorkWithThePointerOfARealXServer) {
  if (InX11Child()) GTEST_SKIP() << "this is the run under Xvfb";
  test::RunChildTestsUnderXvfb(QStringLiteral("BarCustomizingX11Child*"), 2);
}

TEST(BarCustomizingX11Child, ACommandDraggedOntoAToolbarAndALinkDraggedOffTheBars) {
  if (!InX11Child()) GTEST_SKIP() << "runs only under Xvfb, started by BarCustomizingX11";
  test::BarDemoWindow demo({}, true);
  TzbCommandsListBox* list = ShowCommandToDrag(demo, "Beenden1");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(test::WaitForXEventsHandled());

  // From the command list onto the back half of "Inhalt" on the "Hilfe" toolbar.
  const QPoint from = list->viewport()->mapToGlobal(list->visualItemRect(list->currentItem()).center());
  TzbBar* hilfe = demo.Toolbars[3];
  const TRect inhalt = demo.ScreenRectOf(*demo.ControlIn(demo.WindowOf(hilfe), "Inhalt1"));
  ASSERT_TRUE(XDrag(from, QPoint(inhalt.Left + inhalt.Width() * 3 / 4, inhalt.Top + inhalt.Height() / 2), 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return TzbBarDragAndDrop::Current() == nullptr; }));
  EXPECT_EQ(LinkNames(hilfe->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));

  // "Neu" off the "Dateimenü" toolbar onto the work area: it goes.
  TzbBar* datei = demo.Toolbars[0];
  ASSERT_TRUE(XDrag(demo.CenterOf(*demo.ControlIn(demo.WindowOf(datei), "Neu1")),
                    demo.Client->mapToGlobal(QPoint(300, 200)), 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return TzbBarDragAndDrop::Current() == nullptr; }));
  EXPECT_EQ(LinkNames(datei->ItemLinks()),
            (std::vector<std::string>{"ffnen1", "Speichern1", "Projektdaten1", "Kundendaten1"}));
  demo.Manager->SetCustomizing(false);
}

// A floating toolbar moved over the customizing form stands above it there: where it covers the
// form it takes a command dropped onto it.
TEST(BarCustomizingX11Child, AFloatingToolbarOverTheCustomizingFormTakesDropsThere) {
  if (!InX11Child()) GTEST_SKIP() << "runs only under Xvfb, started by BarCustomizingX11";
  test::BarDemoWindow demo({}, true);
  TzbCommandsListBox* list = ShowCommandToDrag(demo, "Beenden1");
  ASSERT_NE(list, nullptr);
  TzbBarCustomizingForm* form = CustomizingForm();

  // "Hilfe" floats and lies over the top left corner of the form, above it.
  TzbBar* hilfe = demo.Toolbars[3];
  hilfe->SetDockingStyle(dsNone);
  QApplication::processEvents();
  TzbBarControl* floating = demo.WindowOf(hilfe);
  ASSERT_TRUE(floating && floating->IsFloating());
  QWidget* floatingWindow = floating->Widget()->window();
  floatingWindow->move(form->frameGeometry().topLeft() + QPoint(10, 10));
  floatingWindow->raise();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(floatingWindow));
  ASSERT_TRUE(test::WaitForXEventsHandled());
  const TRect inhalt = demo.ScreenRectOf(*demo.ControlIn(floating, "Inhalt1"));
  const QPoint to(inhalt.Left + inhalt.Width() * 3 / 4, inhalt.Top + inhalt.Height() / 2);
  ASSERT_TRUE(form->frameGeometry().contains(to));
  ASSERT_EQ(TCustomzbBarControl::FromWidget(QApplication::widgetAt(to)), floating);

  const QPoint from = list->viewport()->mapToGlobal(list->visualItemRect(list->currentItem()).center());
  ASSERT_FALSE(floatingWindow->frameGeometry().contains(from));
  ASSERT_TRUE(XDrag(from, to, 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return TzbBarDragAndDrop::Current() == nullptr; }));
  EXPECT_EQ(LinkNames(hilfe->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));

  // With the form above it again, the toolbar takes nothing there.
  form->raise();
  ASSERT_TRUE(test::WaitForXEventsHandled());
  ASSERT_NE(TCustomzbBarControl::FromWidget(QApplication::widgetAt(to)), floating);
  ASSERT_TRUE(XDrag(from, to, 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return TzbBarDragAndDrop::Current() == nullptr; }));
  EXPECT_EQ(LinkNames(hilfe->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));
  demo.Manager->SetCustomizing(false);
}

}  // namespace
}  // namespace zyn
