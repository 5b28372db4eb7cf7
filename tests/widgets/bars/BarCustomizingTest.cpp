// The run-time customizing mode on the demo form: entering and leaving it, the customizing form
// with its pages, dragging commands from the form onto bars and links out of menus, the drop
// places and the insertion mark, the popup of a link with its editors, the toolbar commands of the
// form, and a customized layout kept over a restart of the form.

#include "widgets/bars/BarCustomizing.h"

#include "BarDemoWindow.h"
#include "model/base/Cp1252.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "widgets/bars/BarCustomizingEditors.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarCustomizingFormPainters.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarExtItems.h"
#include "widgets/bars/BarItemLinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarCustomizingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    ASSERT_TRUE(fDir.isValid());
    Build();
  }
  void TearDown() override {
    SetMessageDlgHook({});
    fDemo.reset();
    QApplication::processEvents();
  }
  std::string LayoutFile() const { return (fDir.path() + QStringLiteral("/bars.ini")).toStdString(); }
  // The demo form with customizing allowed, storing its layout in the temporary folder.
  void Build() {
    fDemo.reset();
    fDemo = std::make_unique<BarDemoWindow>(LayoutFile(), true);
  }
  BarDemoWindow& D() { return *fDemo; }
  // Customizing with the form's commands page showing the item selected in its category: the
  // commands list (nil without form).
  TzbCommandsListBox* ShowCommand(const std::string& itemName) {
    TzbBarCustomizingForm* form = Start();
    if (!form) return nullptr;
    form->Pages->setCurrentIndex(1);
    form->SelectItem(D().Item(itemName));
    QApplication::processEvents();
    return form->Commands;
  }
  TzbBarManager& M() { return *fDemo->Manager; }
  TzbBar* Hilfe() { return fDemo->Toolbars[3]; }

  // Enters customizing; the form goes to the lower right, off the bars.
  TzbBarCustomizingForm* Start() {
    M().SetCustomizing(true);
    TzbBarCustomizingForm* form = CustomizingForm();
    if (form) form->move(430, 280);
    QApplication::processEvents();
    return form;
  }
  // A right click on the item's control in the bar's window: the popup of its link.
  TzbBarItemLinks* RightClick(TzbBar* bar, const char* itemName) {
    const QPoint at = D().CenterOf(*D().ControlIn(D().WindowOf(bar), itemName));
    D().Press(at, Qt::RightButton);
    D().Release(at, Qt::RightButton);
    return CustomizingPopupLinks();
  }
  static void SendPress(QWidget* w, const QPoint& local, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(w->window()->windowHandle(), b, Qt::NoModifier, w->mapTo(w->window(), local));
  }
  static void SendMove(QWidget* w, const QPoint& local) {
    QTest::mouseMove(w->window()->windowHandle(), w->mapTo(w->window(), local));
  }
  // Selects the category and the command in the form and drags it from the list to the screen
  // point, where it is dropped.
  void DragCommand(const std::string& itemName, const QPoint& to, const std::function<void()>& whileOver = {}) {
    TzbBarCustomizingForm* form = CustomizingForm();
    ASSERT_NE(form, nullptr);
    form->Pages->setCurrentIndex(1);
    form->SelectItem(D().Item(itemName));
    QApplication::processEvents();
    TzbCommandsListBox* list = form->Commands;
    ASSERT_EQ(list->ItemAt(list->currentRow()), D().Item(itemName));
    const QPoint start = list->visualItemRect(list->currentItem()).center();
    SendPress(list->viewport(), start);
    SendMove(list->viewport(), start + QPoint(12, 0));
    ASSERT_NE(TzbBarDragAndDrop::Current(), nullptr);
    D().Move(to);
    if (whileOver) whileOver();
    D().Release(to);
  }
  // A point at a fraction of a control's width (0.25: its front half, 0.75: its back half).
  QPoint At(const TzbBarItemControl& c, double fx, double fy = 0.5) const {
    const TRect r = fDemo->ScreenRectOf(c);
    return QPoint(r.Left + static_cast<int>(r.Width() * fx), r.Top + static_cast<int>(r.Height() * fy));
  }
  // Types a new name into the customizing popup's "&Name:" edit of the first toolbar's second
  // link and leaves the edit by Tab or by losing the focus: the link takes the name and the popup
  // closes, customizing goes on.
  void RenameByLeavingTheNameEdit(bool byTab) {
    ASSERT_NE(Start(), nullptr);
    M().AlwaysSaveText = !byTab;
    TzbBar* datei = D().Toolbars[0];
    TzbBarItemLinks* popup = RightClick(datei, "ffnen1");
    ASSERT_NE(popup, nullptr);
    auto* nameControl = dynamic_cast<TzbBarEditControl*>(popup->Items(ccName)->Control());
    ASSERT_NE(nameControl, nullptr);
    D().ClickControl(*nameControl);
    QLineEdit* line = nameControl->Editor();
    ASSERT_TRUE(line && line->isVisible());
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Holen"));
    if (byTab) {
      QTest::keyClick(line, Qt::Key_Tab);
    } else {
      // The user turns to another window: the edit window loses the focus.
      QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(line, &out);
    }
    QApplication::processEvents();
    EXPECT_EQ(datei->ItemLinks().Items(1)->RealCaption(), "Holen");
    EXPECT_EQ(CustomizingPopupLinks(), nullptr);
    EXPECT_TRUE(M().Customizing());
  }
  std::vector<std::string> Names(const TzbBarItemLinks& links) const {
    std::vector<std::string> out;
    for (int i = 0; i < links.Count(); ++i)
      out.push_back(links.Items(i)->Item() ? links.Items(i)->Item()->Name : std::string("<ohne Befehl>"));
    return out;
  }
  TzbBarItemLinks& ProjektLinks() { return *SubItemLinksOf(*D().Item("Datei1")); }
  // Opens the menu of a main-menu entry while customizing (a click on the entry).
  TzbBarSubMenuControl* OpenMenu(const std::string& subItem) {
    D().ClickControl(*D().MenuBarEntry(subItem));
    return D().MenuOf(subItem);
  }
  // A point on the top dock right of the last toolbar.
  QPoint EmptyDockPoint() const {
    int right = 0, top = 0;
    for (TzbBar* bar : fDemo->Toolbars) {
      const TRect w = fDemo->WindowOf(bar)->WindowRect();
      if (w.Right > right) right = w.Right, top = w.Top;
    }
    return QPoint(right + 10, top + 4);
  }
  QPoint OffTheBars() const { return fDemo->Client->mapToGlobal(QPoint(250, 250)); }

  QTemporaryDir fDir;
  std::unique_ptr<BarDemoWindow> fDemo;
};

// ---------------------------------------------------------------- entering and leaving

TEST_F(BarCustomizingTest, TheToolbarsPopupOffersCustomizeOnlyWhereTheManagerAllowsIt) {
  // Allowed: the popup ends with "&Customize...", which opens the form.
  const TRect w = D().WindowOf(Hilfe())->WindowRect();
  const QPoint grip(w.Left + 3, w.Top + w.Height() / 2);
  D().Press(grip, Qt::RightButton);
  D().Release(grip, Qt::RightButton);
  TzbBarItemLinks* popup = D().Screen->ToolbarsPopupLinks();
  ASSERT_NE(popup, nullptr);
  TzbBarItemLink* last = popup->Items(popup->Count() - 1);
  EXPECT_EQ(last->Item()->Caption(), "&Customize...");
  D().ClickControl(*last->Control());
  EXPECT_TRUE(M().Customizing());
  TzbBarCustomizingForm* form = CustomizingForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Customize"));
  ASSERT_EQ(form->Pages->count(), 3);
  EXPECT_EQ(form->Pages->tabText(0), QStringLiteral(" Toolbars "));
  EXPECT_EQ(form->Pages->tabText(1), QStringLiteral(" Commands "));
  EXPECT_EQ(form->Pages->tabText(2), QStringLiteral(" Options "));
  // The work area of the form waits while the form is open.
  EXPECT_FALSE(D().Client->isEnabled());
  // A second request makes no second form.
  M().SetCustomizing(true);
  EXPECT_EQ(CustomizingForm(), form);
  // The form's close button ends the customizing mode.
  form->Close->click();
  QApplication::processEvents();
  EXPECT_FALSE(M().Customizing());
  EXPECT_EQ(CustomizingForm(), nullptr);
  EXPECT_TRUE(D().Client->isEnabled());

  // Not allowed: no entry and a double click on a dock does nothing.
  fDemo.reset();
  fDemo = std::make_unique<BarDemoWindow>();
  D().Press(grip, Qt::RightButton);
  D().Release(grip, Qt::RightButton);
  popup = D().Screen->ToolbarsPopupLinks();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < popup->Count(); ++i) EXPECT_NE(popup->Items(i)->Item()->Caption(), "&Customize...");
  D().Key(Qt::Key_Escape);
  D().DoubleClick(EmptyDockPoint());
  EXPECT_FALSE(M().Customizing());
}

TEST_F(BarCustomizingTest, WhileAnotherFormIsCustomizedTheCustomizeEntryIsGrey) {
  // A second form that allows customizing too.
  BarDemoWindow other({}, true);
  other.Screen->ShowToolbarsPopup(Point(100, 100));
  TzbBarItemLinks* popup = other.Screen->ToolbarsPopupLinks();
  ASSERT_NE(popup, nullptr);
  TzbBarItem* customize = popup->Items(popup->Count() - 1)->Item();
  ASSERT_EQ(customize->Caption(), "&Customize...");
  EXPECT_TRUE(customize->GetEnabled());
  other.Key(Qt::Key_Escape);

  // The first form is being customized: the one customizing form of the process is taken.
  M().SetCustomizing(true);
  ASSERT_NE(CustomizingForm(), nullptr);
  other.Screen->ShowToolbarsPopup(Point(100, 100));
  popup = other.Screen->ToolbarsPopupLinks();
  ASSERT_NE(popup, nullptr);
  customize = popup->Items(popup->Count() - 1)->Item();
  ASSERT_EQ(customize->Caption(), "&Customize...");
  EXPECT_FALSE(customize->GetEnabled());
  other.Key(Qt::Key_Escape);
  M().SetCustomizing(false);
}

TEST_F(BarCustomizingTest, TheMarkWindowEndsWithCustomize) {
  TzbBar* datei = D().Toolbars[0];
  datei->ShowMark = true;
  D().WindowOf(datei)->RebuildLayout();
  QApplication::processEvents();
  TzbBarControl* window = D().WindowOf(datei);
  ASSERT_TRUE(window->MarkExists());
  const TRect m = window->MarkRect();
  const TRect w = window->WindowRect();
  D().Click(QPoint(w.Left + (m.Left + m.Right) / 2, w.Top + (m.Top + m.Bottom) / 2));
  TzbBarItemLinks* quick = window->QuickLinks();
  ASSERT_NE(quick, nullptr);
  D().ClickControl(*quick->Items(quick->Count() - 1)->Control());  // "&Add or Remove Buttons"
  TzbBarItemLinks& entries = window->AddRemoveItem()->ItemLinks();
  TzbBarItemLink* last = entries.Items(entries.Count() - 1);
  EXPECT_EQ(last->Item()->Caption(), "&Customize...");
  ASSERT_NE(last->Control(), nullptr);
  D().ClickControl(*last->Control());
  EXPECT_TRUE(M().Customizing());
  EXPECT_NE(CustomizingForm(), nullptr);
}

TEST_F(BarCustomizingTest, ADoubleClickOnAnEmptyDockEntersAndLeavingByCodeClosesTheForm) {
  int shown = 0, hidden = 0;
  M().OnShowCustomizingForm = [&](TzbBarManager&) { ++shown; };
  M().OnHideCustomizingForm = [&](TzbBarManager&) {
    ++hidden;
    EXPECT_EQ(CustomizingForm(), nullptr);  // the form is gone first
  };
  D().DoubleClick(EmptyDockPoint());
  EXPECT_TRUE(M().Customizing());
  EXPECT_NE(CustomizingForm(), nullptr);
  EXPECT_EQ(shown, 1);
  // Commands disabled by the form count as enabled while customizing.
  EXPECT_TRUE(D().Item("Speichern1")->GetEnabled());
  M().SetCustomizing(false);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(D().Item("Speichern1")->GetEnabled());
}

// ---------------------------------------------------------------- the acceptance path

TEST_F(BarCustomizingTest, ACommandDraggedToAToolbarAndALinkDraggedOutOfAMenuAreKeptOverARestartUntilReset) {
  ASSERT_NE(Start(), nullptr);
  // "Beenden" from the form onto the back half of "Inhalt" on the "Hilfe" toolbar.
  TzbBarItemControl* inhalt = D().ControlIn(D().WindowOf(Hilfe()), "Inhalt1");
  ASSERT_NE(inhalt, nullptr);
  DragCommand("Beenden1", At(*inhalt, 0.75), [&] {
    TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Current();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Cursor(), crzbBarDragCopy);
    EXPECT_TRUE(drag->MarkShown());
    EXPECT_FALSE(drag->Mark().Before);
  });
  EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));
  // The new link is the selected one.
  ASSERT_NE(CustomizingSelectedLink(), nullptr);
  EXPECT_EQ(CustomizingSelectedLink()->Item()->Name, "Beenden1");

  // "Projektdokumentation" out of the open "Projekt" menu onto the work area: it goes.
  TzbBarSubMenuControl* menu = OpenMenu("Datei1");
  ASSERT_NE(menu, nullptr);
  TzbBarItemControl* drucken = D().ControlIn(menu, "Drucken1");
  ASSERT_NE(drucken, nullptr);
  D().Press(D().CenterOf(*drucken));
  D().Move(D().CenterOf(*drucken) + QPoint(0, 20));
  ASSERT_NE(TzbBarDragAndDrop::Current(), nullptr);
  D().Move(OffTheBars());
  EXPECT_EQ(TzbBarDragAndDrop::Current()->Cursor(), crzbBarDragNoDrop);
  D().Release(OffTheBars());
  const std::vector<std::string> projekt = {"Neu1",      "ffnen1",   "NOpen",          "Speichern1", "Speichernunter1",
                                            "Schlieen1", "Transfer", "Informationen1", "Beenden1"};
  EXPECT_EQ(Names(ProjektLinks()), projekt);

  // Restart: the form is built anew and reads its stored layout.
  M().SetCustomizing(false);
  Build();
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));
  EXPECT_EQ(Names(ProjektLinks()), projekt);
  ASSERT_NE(D().ControlIn(D().WindowOf(Hilfe()), "Beenden1"), nullptr);

  // Reset brings back what the form defined.
  Hilfe()->Reset();
  D().MainMenu->Reset();
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), std::vector<std::string>{"Inhalt1"});
  EXPECT_EQ(Names(ProjektLinks()),
            (std::vector<std::string>{"Neu1", "ffnen1", "NOpen", "Speichern1", "Speichernunter1", "Schlieen1",
                                      "Transfer", "Informationen1", "Drucken1", "Beenden1"}));
  // And the reset layout is what the next start shows.
  Build();
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), std::vector<std::string>{"Inhalt1"});
}

TEST_F(BarCustomizingTest, WhileCustomizingTheDragHandleOfAMovableToolbarShowsTheMoveCursor) {
  TzbBarControl* window = D().WindowOf(Hilfe());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsDocked());
  QWidget* widget = window->Widget();
  const auto shape = [&] {
    return widget->testAttribute(Qt::WA_SetCursor) ? widget->cursor().shape() : Qt::ArrowCursor;
  };
  // The zone lies before the client area: left of it on a horizontal dock.
  const TRect zone = window->GetDragHandleZone();
  EXPECT_FALSE(IsRectEmpty(zone));
  EXPECT_FALSE(PtInRect(zone, Point(0, 0)));
  EXPECT_TRUE(PtInRect(zone, Point(-1, 0)));
  const QPoint grip = D().GripOf(Hilfe());
  const QPoint button = D().CenterOf(*window->ControlAt(Point(2, window->ClientRect().Height() / 2)));
  // A move to the point the mouse is at already is not heard: come from one pixel below.
  const auto moveTo = [&](const QPoint& to) {
    D().Move(to + QPoint(0, 1));
    D().Move(to);
  };

  // Not customizing: the grip shows the move cursor as well.
  moveTo(grip);
  EXPECT_EQ(shape(), Qt::SizeAllCursor);
  moveTo(button);
  EXPECT_EQ(shape(), Qt::ArrowCursor);

  ASSERT_NE(Start(), nullptr);
  moveTo(grip);
  EXPECT_EQ(shape(), Qt::SizeAllCursor);
  moveTo(button);
  EXPECT_EQ(shape(), Qt::ArrowCursor);

  // A bar that may not leave its place shows no move cursor.
  Hilfe()->NotDocking =
      DockingSet(dsNone) | DockingSet(dsLeft) | DockingSet(dsTop) | DockingSet(dsRight) | DockingSet(dsBottom);
  moveTo(grip);
  EXPECT_EQ(shape(), Qt::ArrowCursor);
  Hilfe()->NotDocking = 0;
  moveTo(grip);
  EXPECT_EQ(shape(), Qt::SizeAllCursor);

  // A floating bar has no drag handle zone; leaving customizing gives the default cursor back.
  M().SetCustomizing(false);
  QApplication::processEvents();
  EXPECT_EQ(shape(), Qt::ArrowCursor);
  Hilfe()->SetDockingStyle(dsNone);
  QApplication::processEvents();
  EXPECT_TRUE(IsRectEmpty(D().WindowOf(Hilfe())->GetDragHandleZone()));
}

TEST_F(BarCustomizingTest, ClicksWhileCustomizingSelectAndFrameLinksInsteadOfRunningThem) {
  ASSERT_NE(Start(), nullptr);
  TzbBarItemControl* neu = D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1");
  ASSERT_NE(neu, nullptr);
  D().ClickControl(*neu);
  EXPECT_TRUE(D().Events.empty());
  EXPECT_EQ(CustomizingSelectedLink(), &neu->Link());
  // A press and a move that stays in the drag rectangle start no drag.
  const int half = QApplication::startDragDistance() / 2;
  D().Press(D().CenterOf(*neu));
  D().Move(D().CenterOf(*neu) + QPoint(half, 0));
  EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
  D().Release(D().CenterOf(*neu) + QPoint(half, 0));
  // A click on an empty place of a bar drops the selection.
  const TRect menuBar = D().WindowOf(D().MainMenu)->WindowRect();
  D().Click(QPoint(menuBar.Right - 20, menuBar.Top + menuBar.Height() / 2));
  EXPECT_EQ(CustomizingSelectedLink(), nullptr);
  // Leaving the customizing mode leaves the commands working again.
  M().SetCustomizing(false);
  D().ClickControl(*D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1"));
  EXPECT_EQ(D().Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
}

// While customizing, a press on a docked bar (a part of the waiting form) brings the customizing
// form to the front; a mere move over the bar does not.
TEST_F(BarCustomizingTest, APressOnADockedBarBringsTheCustomizingFormToTheFront) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  D().Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &D().Form; }));
  TzbBarItemControl* neu = D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1");
  ASSERT_NE(neu, nullptr);
  D().MoveToControl(*neu);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &D().Form);
  D().ClickControl(*neu);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }));
  EXPECT_EQ(CustomizingSelectedLink(), &neu->Link());
}

// A command chosen in the form's list takes the selection from the bars: no link stays framed and
// the manager keeps no selected control.
TEST_F(BarCustomizingTest, ChoosingACommandClearsTheSelectionOnTheBars) {
  TzbCommandsListBox* list = ShowCommand("Neu1");
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->count(), 2);
  TzbBarItemControl* neu = D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1");
  ASSERT_NE(neu, nullptr);
  D().ClickControl(*neu);
  ASSERT_EQ(M().SelectedItem(), neu);
  ASSERT_EQ(CustomizingSelectedLink(), &neu->Link());
  const int other = (std::max(list->currentRow(), 0) + 1) % list->count();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(other)).center());
  QApplication::processEvents();
  ASSERT_EQ(list->currentRow(), other);
  EXPECT_EQ(CustomizingSelectedLink(), nullptr);
  EXPECT_EQ(M().SelectedItem(), nullptr);
}

// The drag rectangle is the system drag size centred on the press: a move to its edge on any side
// starts no drag, one pixel beyond that edge starts the drag of the pressed link.
TEST_F(BarCustomizingTest, APressedLinkIsDraggedOnceTheMouseLeavesTheDragRectangleCentredOnThePress) {
  ASSERT_NE(Start(), nullptr);
  const int half = QApplication::startDragDistance() / 2;
  for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
    SCOPED_TRACE(testing::Message() << "step " << step.x() << "," << step.y());
    TzbBarItemControl* neu = D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1");
    ASSERT_NE(neu, nullptr);
    const QPoint down = D().CenterOf(*neu);
    D().Press(down);
    D().Move(down + step * half);
    EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
    D().Move(down + step * (half + 1));
    ASSERT_NE(TzbBarDragAndDrop::Current(), nullptr);
    EXPECT_EQ(TzbBarDragAndDrop::Current()->Link(), &neu->Link());
    D().KeyPress(Qt::Key_Escape);
    EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
    D().KeyRelease(Qt::Key_Escape);
    D().Release(down + step * (half + 1));
  }
  EXPECT_EQ(Names(D().Toolbars[0]->ItemLinks()),
            (std::vector<std::string>{"Neu1", "ffnen1", "Speichern1", "Projektdaten1", "Kundendaten1"}));
}

// While customizing, a press on a bar that is not in menu mode puts it into menu mode with the
// pressed entry selected; a press on another bar takes the menu mode over and clears the first
// bar's selection.
TEST_F(BarCustomizingTest, APressWhileCustomizingPutsTheBarIntoMenuModeWithTheEntry) {
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* dateimenu = D().WindowOf(D().Toolbars[0]);
  TzbBarItemControl* neu = D().ControlIn(dateimenu, "Neu1");
  ASSERT_NE(neu, nullptr);
  ASSERT_FALSE(dateimenu->IsActive());
  D().ClickControl(*neu);
  EXPECT_TRUE(dateimenu->IsActive());
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), dateimenu);
  EXPECT_EQ(dateimenu->SelectedControl(), neu);
  EXPECT_EQ(CustomizingSelectedLink(), &neu->Link());
  EXPECT_TRUE(D().Events.empty());

  TzbBarControl* hilfe = D().WindowOf(Hilfe());
  TzbBarItemControl* other = hilfe->ItemLinks().ShownLinks().front()->Control();
  ASSERT_NE(other, nullptr);
  D().ClickControl(*other);
  EXPECT_TRUE(hilfe->IsActive());
  EXPECT_EQ(hilfe->SelectedControl(), other);
  EXPECT_FALSE(dateimenu->IsActive());
  EXPECT_EQ(dateimenu->SelectedControl(), nullptr);
  EXPECT_EQ(CustomizingSelectedLink(), &other->Link());

  // A sub-item of the menu bar opens its menu with the press as before, and closes it with the next.
  TzbBarItemControl* datei = D().MenuBarEntry("Datei1");
  D().ClickControl(*datei);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl() ? TCustomzbBarControl::ActiveBarControl()->ParentBar : nullptr,
            D().WindowOf(D().MainMenu));
  EXPECT_NE(D().MenuOf("Datei1"), nullptr);
  D().ClickControl(*D().MenuBarEntry("Datei1"));
  EXPECT_EQ(D().MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(D().WindowOf(D().MainMenu)->IsActive());
}

// While customizing, the frame and the caption's close button of a floating bar do nothing; its
// caption still moves it.
TEST_F(BarCustomizingTest, WhileCustomizingTheFrameAndTheCloseButtonOfAFloatingBarDoNothing) {
  D().DoubleClick(D().GripOf(Hilfe()));
  ASSERT_TRUE(D().WindowOf(Hilfe()) && D().WindowOf(Hilfe())->IsFloating());
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* window = D().WindowOf(Hilfe());
  const TRect w = window->WindowRect();
  const TRect c = window->CloseButtonRect();
  const QPoint close(w.Left + c.Left + c.Width() / 2, w.Top + c.Top + c.Height() / 2);
  D().Press(close);
  EXPECT_NE(window->CaptionButtonState(), 2);
  D().Release(close);
  ASSERT_TRUE(Hilfe()->Visible());
  ASSERT_EQ(D().WindowOf(Hilfe()), window);
  const int frame = M().PainterClass().GetFloatingFrameWidth();
  const QPoint edge(w.Left + frame / 2, w.Top + w.Height() / 2 + 3);
  ASSERT_EQ(window->HitTest(Point(edge.x() - w.Left, edge.y() - w.Top)), htLeft);
  D().Press(edge);
  EXPECT_FALSE(D().Screen->Sizing());
  D().Release(edge);
  const QPoint caption = D().CaptionOf(Hilfe());
  D().Press(caption);
  EXPECT_EQ(D().Screen->MovingWindow(), window);
  D().Release(caption);
  EXPECT_EQ(D().Screen->MovingWindow(), nullptr);
}

// While customizing, a right press on a menu title leaves the menu mode of the menu bar and opens
// the customizing popup for the title: the title's menu closes when it was open and stays closed
// when it was not.
TEST_F(BarCustomizingTest, ARightPressWhileCustomizingLeavesTheMenuModeAndOnlyOpensThePopup) {
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* menuBar = D().WindowOf(D().MainMenu);
  for (const bool menuOpen : {true, false}) {
    SCOPED_TRACE(menuOpen ? "menu open" : "menu closed");
    D().ClickControl(*D().MenuBarEntry("Datei1"));  // opens the menu
    if (!menuOpen) D().ClickControl(*D().MenuBarEntry("Datei1"));  // and closes it again
    ASSERT_EQ(D().MenuOf("Datei1") != nullptr, menuOpen);
    ASSERT_TRUE(menuBar->IsActive());
    ASSERT_EQ(menuBar->SelectedControl(), D().MenuBarEntry("Datei1"));

    TzbBarItemLinks* popup = RightClick(D().MainMenu, "Datei1");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(D().MenuOf("Datei1"), nullptr);
    EXPECT_FALSE(menuBar->IsActive());
    EXPECT_EQ(menuBar->SelectedControl(), nullptr);
    EXPECT_EQ(CustomizingSelectedLink(), &D().MenuBarEntry("Datei1")->Link());
    CloseCustomizingPopup();
    QApplication::processEvents();
  }
}

TEST_F(BarCustomizingTest, ACommandDraggedOverAMenuEntryOpensTheMenuAndDropsIntoIt) {
  TzbCommandsListBox* list = ShowCommand("Beenden1");
  ASSERT_NE(list, nullptr);
  const QPoint start = list->visualItemRect(list->currentItem()).center();
  SendPress(list->viewport(), start);
  SendMove(list->viewport(), start + QPoint(12, 0));
  ASSERT_NE(TzbBarDragAndDrop::Current(), nullptr);
  D().Move(D().CenterOf(*D().MenuBarEntry("Hilfe1")));
  TzbBarSubMenuControl* menu = D().MenuOf("Hilfe1");
  ASSERT_NE(menu, nullptr);
  TzbBarItemControl* inhalt = D().ControlIn(menu, "Inhalt1");
  ASSERT_NE(inhalt, nullptr);
  const QPoint drop = At(*inhalt, 0.5, 0.8);  // the lower half of "Inhalt": after it
  D().Move(drop);
  EXPECT_EQ(TzbBarDragAndDrop::Current()->Target(), menu);
  D().Release(drop);
  EXPECT_EQ(Names(*SubItemLinksOf(*D().Item("Hilfe1"))), (std::vector<std::string>{"Inhalt1", "Beenden1", "berZYN1"}));
}

TEST_F(BarCustomizingTest, ADropOnAToolbarClosesTheOpenMenuAndSelectsTheNewLinkThere) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_NE(OpenMenu("Datei1"), nullptr);
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Beenden1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  const QPoint q = At(*D().ControlIn(D().WindowOf(Hilfe()), "Inhalt1"), 0.75);
  drag->MoveTo(Point(q.x(), q.y()));
  drag->Drop();
  ASSERT_EQ(Names(Hilfe()->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));
  EXPECT_EQ(D().MenuOf("Datei1"), nullptr);
  TzbBarControl* toolbar = D().WindowOf(Hilfe());
  EXPECT_EQ(TzbBarControl::MenuModeBar(), toolbar);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), toolbar);
  EXPECT_EQ(toolbar->SelectedControl(), Hilfe()->ItemLinks().Items(1)->Control());
  // Still customizing, no key runs the selected command: Return, Space and the accelerator go on
  // to the form, Escape is swallowed.
  D().Events.clear();
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_B), int(Qt::Key_Escape)}) {
    D().Key(key);
    EXPECT_EQ(D().Events, std::vector<std::string>{}) << key;
    EXPECT_TRUE(M().IsCustomizing());
  }
}

TEST_F(BarCustomizingTest, ADragRestingOnTheArrowOfALongMenuScrollsItWithoutAMark) {
  D().AddLongMenu();
  ASSERT_NE(Start(), nullptr);
  TzbBarSubMenuControl* menu = OpenMenu("Lang");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->DownArrowShown());
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Beenden1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  const TRect down = menu->DownArrowRect();
  drag->MoveTo(menu->ClientToScreen(Point(down.Left + 20, down.Top + down.Height() / 2)));
  EXPECT_EQ(drag->Target(), menu);
  EXPECT_EQ(drag->Mark().Control, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->TopIndex() >= 2; }));
  EXPECT_TRUE(menu->UpArrowShown());
  // Onto an entry: the scrolling stops and the mark shows there; the drop lands behind it.
  TzbBarItemControl* entry = D().ControlIn(menu, "Eintrag5");
  ASSERT_FALSE(IsRectEmpty(entry->Link().ItemRect));
  const QPoint q = At(*entry, 0.5, 0.8);
  drag->MoveTo(Point(q.x(), q.y()));
  EXPECT_EQ(drag->Mark().Control, entry);
  EXPECT_FALSE(menu->Scrolling());
  drag->Drop();
  const TzbBarItemLinks& links = *SubItemLinksOf(*D().Item("Lang"));
  EXPECT_EQ(links.Items(6)->Item(), D().Item("Beenden1"));
}

// A drop that takes no place (off every bar, or on a menu's scroll arrow) leaves no link
// selected: the frame the drag left on a link it passed goes.
TEST_F(BarCustomizingTest, ADropThatTakesNoPlaceClearsTheSelection) {
  D().AddLongMenu();
  ASSERT_NE(Start(), nullptr);
  TzbBarItemControl* neu = D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1");
  ASSERT_NE(neu, nullptr);
  const QPoint offBars = D().Client->mapToGlobal(QPoint(10, D().Client->height() - 10));
  DragCommand("Beenden1", offBars, [&] {
    D().Move(At(*neu, 0.75));
    ASSERT_EQ(CustomizingSelectedLink(), &neu->Link());
    D().Move(offBars);
  });
  EXPECT_EQ(CustomizingSelectedLink(), nullptr);
  EXPECT_EQ(M().SelectedItem(), nullptr);

  TzbBarSubMenuControl* menu = OpenMenu("Lang");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->DownArrowShown());
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Beenden1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  TzbBarItemControl* first = D().ControlIn(menu, "Eintrag0");
  ASSERT_NE(first, nullptr);
  const QPoint q = At(*first, 0.5, 0.8);
  drag->MoveTo(Point(q.x(), q.y()));
  ASSERT_EQ(CustomizingSelectedLink(), &first->Link());
  const TRect down = menu->DownArrowRect();
  drag->MoveTo(menu->ClientToScreen(Point(down.Left + 20, down.Top + down.Height() / 2)));
  ASSERT_EQ(drag->Mark().Control, nullptr);
  drag->Drop();
  EXPECT_EQ(CustomizingSelectedLink(), nullptr);
  EXPECT_EQ(SubItemLinksOf(*D().Item("Lang"))->Count(), 60);
}

// A floating bar lying over a docked one takes the drop there.
TEST_F(BarCustomizingTest, AFloatingBarOverADockedOneTakesTheDrop) {
  ASSERT_NE(Start(), nullptr);
  Hilfe()->SetDockingStyle(dsNone);
  QApplication::processEvents();
  TzbBarControl* floating = D().WindowOf(Hilfe());
  ASSERT_TRUE(floating && floating->IsFloating());
  const QPoint over = D().CenterOf(*D().ControlIn(D().WindowOf(D().Toolbars[0]), "Neu1"));
  const QPoint inhalt = At(*D().ControlIn(floating, "Inhalt1"), 0.75);
  floating->Widget()->move(floating->Widget()->pos() + over - inhalt);
  QApplication::processEvents();
  const QPoint drop = At(*D().ControlIn(floating, "Inhalt1"), 0.75);
  ASSERT_EQ(TCustomzbBarControl::FromWidget(D().Form.childAt(D().Form.mapFromGlobal(drop))), D().WindowOf(D().Toolbars[0]));
  DragCommand("Beenden1", drop, [&] { EXPECT_EQ(TzbBarDragAndDrop::Current()->Target(), floating); });
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), (std::vector<std::string>{"Inhalt1", "Beenden1"}));
}

// At design time a command dragged from the form onto the third entry of its category list goes
// into that category, right behind the category's last item in the manager's list of items. Over
// the list the entry under the cursor is selected (the move cursor); off the list the command's
// own category shows again. A drop below the entries changes nothing.
TEST_F(BarCustomizingTest, AtDesignTimeACommandDroppedOnACategoryEntryMovesIntoThatCategory) {
  M().Designing = true;
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  TzbBarItem* neu = D().Item("Neu1");
  ASSERT_EQ(neu->Category(), 1);
  std::vector<TzbBarItem*> komponenten;
  M().GetItemsByCategory(2, komponenten);
  ASSERT_FALSE(komponenten.empty());
  TzbBarItem* last = komponenten.back();
  // "Neu" stands in front of the category's items, and an item of another category behind them.
  ASSERT_LT(M().IndexOfItem(neu), M().IndexOfItem(last));
  ASSERT_NE(M().GetItem(M().IndexOfItem(last) + 1), nullptr);
  ASSERT_NE(M().GetItem(M().IndexOfItem(last) + 1)->Category(), 2);
  QListWidget* categories = form->Categories;
  ASSERT_EQ(categories->item(2)->data(Qt::UserRole).toInt(), 2);
  const QPoint third = categories->viewport()->mapToGlobal(categories->visualItemRect(categories->item(2)).center());
  DragCommand("Neu1", third, [&] {
    TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Current();
    EXPECT_EQ(drag->Cursor(), crzbBarDrag);
    EXPECT_EQ(categories->currentRow(), 2);
    D().Move(OffTheBars());
    EXPECT_EQ(categories->currentRow(), 1);
    D().Move(third);
    EXPECT_EQ(categories->currentRow(), 2);
  });
  EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
  EXPECT_EQ(neu->Category(), 2);
  EXPECT_EQ(M().GetItem(M().IndexOfItem(neu) - 1), last);
  EXPECT_EQ(form->Commands->ItemAt(form->Commands->currentRow()), neu);

  // Below the entries: the no-drop cursor, the command's own category, and nothing changes.
  const QRect lastEntry = categories->visualItemRect(categories->item(categories->count() - 1));
  ASSERT_LT(lastEntry.bottom() + 4, categories->viewport()->height());
  const QPoint below = categories->viewport()->mapToGlobal(QPoint(lastEntry.center().x(), lastEntry.bottom() + 3));
  const int index = M().IndexOfItem(neu);
  DragCommand("Neu1", below, [&] {
    EXPECT_EQ(TzbBarDragAndDrop::Current()->Cursor(), crzbBarDragNoDrop);
    EXPECT_EQ(categories->currentRow(), 2);
  });
  EXPECT_EQ(neu->Category(), 2);
  EXPECT_EQ(M().IndexOfItem(neu), index);
}

TEST_F(BarCustomizingTest, ABarThatDoesNotAllowCustomizingTakesNoDrop) {
  ASSERT_NE(Start(), nullptr);
  Hilfe()->AllowCustomizing = false;
  TzbBarItemControl* inhalt = D().ControlIn(D().WindowOf(Hilfe()), "Inhalt1");
  DragCommand("Beenden1", At(*inhalt, 0.75),
              [] { EXPECT_EQ(TzbBarDragAndDrop::Current()->Cursor(), crzbBarDragNoDrop); });
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), std::vector<std::string>{"Inhalt1"});
}

TEST_F(BarCustomizingTest, AMenuDroppedIntoItsOwnMenuChangesNothing) {
  ASSERT_NE(Start(), nullptr);
  TzbBarSubMenuControl* menu = OpenMenu("Datei1");
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> before = Names(ProjektLinks());
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Datei1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  const QPoint q = At(*D().ControlIn(menu, "Neu1"), 0.5, 0.8);
  drag->MoveTo(Point(q.x(), q.y()));
  EXPECT_EQ(drag->Target(), menu);
  drag->Drop();
  // No link without item is left behind.
  EXPECT_EQ(Names(ProjektLinks()), before);
}

// A menu dragged over its own entry on the main menu bar selects the entry but leaves its menu
// closed (it cannot go into itself); over another menu's entry that menu opens.
TEST_F(BarCustomizingTest, AMenuDraggedOverItsOwnEntrySelectsItWithoutOpeningIt) {
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* menuBar = D().WindowOf(D().MainMenu);
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Datei1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  TzbBarItemControl* projekt = D().MenuBarEntry("Datei1");
  QPoint q = At(*projekt, 0.25);
  drag->MoveTo(Point(q.x(), q.y()));
  EXPECT_EQ(menuBar->SelectedControl(), projekt);
  EXPECT_EQ(drag->Mark().Control, projekt);
  EXPECT_EQ(D().MenuOf("Datei1"), nullptr);
  TzbBarItemControl* komponenten = D().MenuBarEntry("Bearbeiten1");
  q = At(*komponenten, 0.25);
  drag->MoveTo(Point(q.x(), q.y()));
  EXPECT_EQ(menuBar->SelectedControl(), komponenten);
  EXPECT_NE(D().MenuOf("Bearbeiten1"), nullptr);
  drag->Cancel();
}

TEST_F(BarCustomizingTest, ANewToolbarWithACommandIsKeptOverARestart) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  QTimer::singleShot(0, [] {
    auto* ed = dynamic_cast<TzbBarNameEd*>(QApplication::activeModalWidget());
    ASSERT_NE(ed, nullptr);
    ed->BOK->click();  // the proposed name
  });
  form->NewToolbar();
  TzbBar* bar = M().BarByCaption("Custom 1");
  ASSERT_NE(bar, nullptr);
  QApplication::processEvents();
  TzbBarControl* w = D().WindowOf(bar);
  ASSERT_NE(w, nullptr);
  const TRect c = w->ClientRect();
  const TPoint p = w->ClientToScreen(Point(c.Left + c.Width() / 2, c.Top + c.Height() / 2));
  DragCommand("Drucken1", QPoint(p.X, p.Y));
  EXPECT_EQ(Names(bar->ItemLinks()), std::vector<std::string>{"Drucken1"});
  M().SetCustomizing(false);
  Build();
  bar = M().BarByCaption("Custom 1");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(Names(bar->ItemLinks()), std::vector<std::string>{"Drucken1"});
  // It is the user's: it may be renamed and deleted, not reset.
  form = Start();
  for (int row = 0; row < form->BarList->count(); ++row)
    if (form->BarList->item(row)->text() == QStringLiteral("Custom 1")) form->BarList->setCurrentRow(row);
  EXPECT_EQ(form->SelectedBar(), bar);
  EXPECT_TRUE(form->BarRename->isEnabled());
  EXPECT_TRUE(form->BarDelete->isEnabled());
  EXPECT_FALSE(form->BarReset->isEnabled());
}

TEST_F(BarCustomizingTest, TheSubMenuEditorHoldsAMenuOpenForDrops) {
  TzbBarItemLinks& hilfe = *SubItemLinksOf(*D().Item("Hilfe1"));
  ShowSubMenuEditor(&hilfe);
  EXPECT_TRUE(M().Customizing());
  ASSERT_NE(CustomizingForm(), nullptr);
  CustomizingForm()->move(430, 280);
  EXPECT_EQ(CustomizingForm()->Pages->currentIndex(), 1);  // the commands page
  TzbBarSubMenuEditor* editor = SubMenuEditor();
  ASSERT_NE(editor, nullptr);
  // A window of its own beside the customizing form: both belong to the form the bars are on.
  EXPECT_EQ(editor->parentWidget(), CustomizingForm()->parentWidget());
  EXPECT_EQ(editor->parentWidget(), M().Form());
  editor->move(200, 470);
  QApplication::processEvents();
  TzbBarSubMenuControl* menu = editor->Menu();
  ASSERT_NE(menu, nullptr);
  // The menu stands below the editor, as wide as it; it follows the editor.
  EXPECT_EQ(menu->WindowRect().Left, editor->frameGeometry().left());
  EXPECT_EQ(menu->WindowRect().Top, editor->frameGeometry().bottom() + 1);
  EXPECT_EQ(editor->width(), menu->WindowRect().Width());
  editor->move(220, 460);
  QApplication::processEvents();
  EXPECT_EQ(menu->WindowRect().Left, editor->frameGeometry().left());
  EXPECT_EQ(menu->WindowRect().Top, editor->frameGeometry().bottom() + 1);
  // A command dragged from the form (the press closes the menu), over the editor (it opens the
  // menu again) and into the menu.
  const QPoint onEditor(editor->frameGeometry().left() + 10, editor->frameGeometry().top());
  DragCommand("Beenden1", onEditor, [&] {
    TzbBarSubMenuControl* reopened = editor->Menu();
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(reopened->Widget()->isVisible());
    const QPoint into = At(*D().ControlIn(reopened, "Inhalt1"), 0.5, 0.8);
    D().Move(into);
    D().Release(into);
  });
  EXPECT_EQ(Names(hilfe), (std::vector<std::string>{"Inhalt1", "Beenden1", "berZYN1"}));
  // The editor goes with the sub-item, and with the customizing mode.
  M().FreeItem(D().Item("Hilfe1"));
  EXPECT_EQ(SubMenuEditor(), nullptr);
  ShowSubMenuEditor(&ProjektLinks());
  ASSERT_NE(SubMenuEditor(), nullptr);
  M().SetCustomizing(false);
  EXPECT_EQ(SubMenuEditor(), nullptr);
  EXPECT_EQ(ProjektLinks().BarControl(), nullptr);
}

// ---------------------------------------------------------------- drop places

TEST_F(BarCustomizingTest, DropPlacesDecideWhereTheNewLinkGoes) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];  // Neu, Öffnen, Speichern, |Projekt..., Kunde
  struct TCase {
    const char* Name;
    const char* Over;
    double Fx;
    std::vector<std::string> Expected;
    bool GroupOnNew;
  };
  const std::vector<TCase> cases = {
      {"front half",
       "ffnen1",
       0.25,
       {"Neu1", "Beenden1", "ffnen1", "Speichern1", "Projektdaten1", "Kundendaten1"},
       false},
      {"back half",
       "ffnen1",
       0.75,
       {"Neu1", "ffnen1", "Beenden1", "Speichern1", "Projektdaten1", "Kundendaten1"},
       false},
      {"behind the last",
       "Kundendaten1",
       0.9,
       {"Neu1", "ffnen1", "Speichern1", "Projektdaten1", "Kundendaten1", "Beenden1"},
       false},
      // Before a grouped link the new link takes over the group start.
      {"front of a grouped link",
       "Projektdaten1",
       0.2,
       {"Neu1", "ffnen1", "Speichern1", "Beenden1", "Projektdaten1", "Kundendaten1"},
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    datei->Reset();
    QApplication::processEvents();
    TzbBarItemControl* over = D().ControlIn(D().WindowOf(datei), c.Over);
    ASSERT_NE(over, nullptr);
    DragCommand("Beenden1", At(*over, c.Fx));
    EXPECT_EQ(Names(datei->ItemLinks()), c.Expected);
    const int index =
        static_cast<int>(std::find(c.Expected.begin(), c.Expected.end(), "Beenden1") - c.Expected.begin());
    EXPECT_EQ(datei->ItemLinks().Items(index)->StoredBeginGroup(), c.GroupOnNew);
    if (c.GroupOnNew) {
      EXPECT_FALSE(datei->ItemLinks().Items(index + 1)->StoredBeginGroup());
    }
  }
}

// The link that gives up its group start tells the manager, while its window paints nothing.
TEST_F(BarCustomizingTest, TheLinkGivingUpItsGroupStartChangesWhileItsWindowIsClosing) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];
  TCustomzbBarControl* window = D().WindowOf(datei);
  TzbBarItemControl* over = D().ControlIn(window, "Projektdaten1");
  ASSERT_NE(over, nullptr);
  TzbBarItemLink* grouped = &over->Link();
  ASSERT_TRUE(grouped->StoredBeginGroup());
  std::vector<bool> closingAtChange;
  M().OnItemLinkChange = [&](TzbBarManager&, TzbBarItemLink& link) {
    if (&link == grouped) closingAtChange.push_back(window->IsClosing());
  };
  DragCommand("Beenden1", At(*over, 0.2));
  M().OnItemLinkChange = nullptr;
  EXPECT_FALSE(grouped->StoredBeginGroup());
  EXPECT_EQ(closingAtChange, std::vector<bool>{true});
  EXPECT_FALSE(window->IsClosing());
}

TEST_F(BarCustomizingTest, MovingCopyingDeletingAndCancellingLinks) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];
  auto window = [&] { return D().WindowOf(datei); };
  auto begin = [&](const char* name) {
    TzbBarItemControl* c = D().ControlIn(window(), name);
    const TRect r = D().ScreenRectOf(*c);
    return TzbBarDragAndDrop::Begin(M(), &c->Item(), &c->Link(), Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
  };
  auto screenAt = [&](const char* name, double fx) {
    const QPoint q = At(*D().ControlIn(window(), name), fx);
    return Point(q.x(), q.y());
  };
  // A move within the bar leaves one link.
  TzbBarDragAndDrop* drag = begin("Neu1");
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->Cursor(), crzbBarDrag);
  drag->MoveTo(screenAt("Speichern1", 0.75));
  drag->Drop();
  EXPECT_EQ(Names(datei->ItemLinks()),
            (std::vector<std::string>{"ffnen1", "Speichern1", "Neu1", "Projektdaten1", "Kundendaten1"}));
  // Ctrl copies: two links; the Ctrl key switches the cursor at once, without a move.
  drag = begin("Neu1");
  drag->MoveTo(screenAt("ffnen1", 0.25));
  EXPECT_EQ(drag->Cursor(), crzbBarDrag);
  D().KeyPress(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(drag->Cursor(), crzbBarDragCopy);
  EXPECT_TRUE(drag->CopyMode());
  drag->Drop();
  D().KeyRelease(Qt::Key_Control);
  EXPECT_EQ(Names(datei->ItemLinks()),
            (std::vector<std::string>{"Neu1", "ffnen1", "Speichern1", "Neu1", "Projektdaten1", "Kundendaten1"}));
  // Dropping just behind the link in front of it changes nothing.
  drag = begin("Speichern1");
  drag->MoveTo(screenAt("ffnen1", 0.75));
  EXPECT_FALSE(drag->CanDropAtMark());
  EXPECT_FALSE(drag->MarkShown());
  drag->Drop();
  EXPECT_EQ(datei->ItemLinks().Count(), 6);
  // Off every bar with Ctrl held: nothing is created and nothing goes.
  drag = begin("Speichern1");
  drag->SetCopyMode(true);
  const QPoint off = OffTheBars();
  drag->MoveTo(Point(off.x(), off.y()));
  EXPECT_EQ(drag->Cursor(), crzbBarDragNoDrop);
  drag->Drop();
  EXPECT_EQ(datei->ItemLinks().Count(), 6);
  // Esc cancels through the keyboard.
  drag = begin("Speichern1");
  drag->MoveTo(Point(off.x(), off.y()));
  D().KeyPress(Qt::Key_Escape);
  EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
  EXPECT_EQ(datei->ItemLinks().Count(), 6);
  // ... and so does its release alone (the press went elsewhere before the drag began).
  drag = begin("Speichern1");
  drag->MoveTo(Point(off.x(), off.y()));
  D().KeyRelease(Qt::Key_Escape);
  EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
  EXPECT_EQ(datei->ItemLinks().Count(), 6);
  // Without Ctrl off every bar: the link goes.
  drag = begin("Speichern1");
  drag->MoveTo(Point(off.x(), off.y()));
  drag->Drop();
  EXPECT_EQ(Names(datei->ItemLinks()),
            (std::vector<std::string>{"Neu1", "ffnen1", "Neu1", "Projektdaten1", "Kundendaten1"}));
  // To another bar: the link moves there with its own settings, and its old bar shows it no more.
  datei->ItemLinks().Items(1)->SetUserCaption("Laden");
  drag = begin("ffnen1");
  const QPoint onInhalt = At(*D().ControlIn(D().WindowOf(Hilfe()), "Inhalt1"), 0.25);
  drag->MoveTo(Point(onInhalt.x(), onInhalt.y()));
  drag->Drop();
  EXPECT_EQ(Names(datei->ItemLinks()), (std::vector<std::string>{"Neu1", "Neu1", "Projektdaten1", "Kundendaten1"}));
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), (std::vector<std::string>{"ffnen1", "Inhalt1"}));
  EXPECT_EQ(Hilfe()->ItemLinks().Items(0)->RealCaption(), "Laden");
  EXPECT_EQ(D().ControlIn(window(), "ffnen1"), nullptr);
  EXPECT_NE(D().ControlIn(D().WindowOf(Hilfe()), "ffnen1"), nullptr);

  // The form's reset button asks and brings the bar back.
  TzbBarCustomizingForm* form = CustomizingForm();
  form->BarList->setCurrentRow(1);
  ASSERT_EQ(form->SelectedBar(), datei);
  SetMessageDlgHook([](const QString&, const QString&, unsigned) { return IDOK; });
  form->BarReset->click();
  EXPECT_EQ(Names(datei->ItemLinks()),
            (std::vector<std::string>{"Neu1", "ffnen1", "Speichern1", "Projektdaten1", "Kundendaten1"}));
}

// A link dragged away from its place leaves the group separator where it stood: the next link
// takes over its group start, or, when the link was the first, gives up its own.
TEST_F(BarCustomizingTest, ALinkDraggedAwayLeavesItsGroupSeparatorWhereItWas) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];  // Neu, Öffnen, Speichern, |Projekt..., Kunde
  auto grouped = [&] {
    std::vector<std::string> out;
    const TzbBarItemLinks& links = datei->ItemLinks();
    for (int i = 0; i < links.Count(); ++i)
      out.push_back((links.Items(i)->StoredBeginGroup() ? "|" : "") + links.Items(i)->Item()->Name);
    return out;
  };
  struct TCase {
    const char* Name;
    const char* GroupedFirst;  // a link that gets a group start before the drag (nil: none)
    const char* Dragged;
    const char* Over;  // dropped behind this link (nil: off every bar)
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> cases = {
      {"deleted", nullptr, "Projektdaten1", nullptr, {"Neu1", "ffnen1", "Speichern1", "|Kundendaten1"}},
      {"moved behind the next",
       nullptr,
       "Projektdaten1",
       "Kundendaten1",
       {"Neu1", "ffnen1", "Speichern1", "|Kundendaten1", "Projektdaten1"}},
      {"moved to the front",
       nullptr,
       "Projektdaten1",
       "Neu1",
       {"Neu1", "Projektdaten1", "ffnen1", "Speichern1", "|Kundendaten1"}},
      {"the first deleted", "ffnen1", "Neu1", nullptr,
       {"ffnen1", "Speichern1", "|Projektdaten1", "Kundendaten1"}},
      // The next link starts a group of its own: it keeps it.
      {"next grouped too", "Speichern1", "Speichern1", nullptr, {"Neu1", "ffnen1", "|Projektdaten1", "Kundendaten1"}},
      {"ungrouped deleted", nullptr, "ffnen1", nullptr, {"Neu1", "Speichern1", "|Projektdaten1", "Kundendaten1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    datei->Reset();
    QApplication::processEvents();
    TCustomzbBarControl* window = D().WindowOf(datei);
    if (c.GroupedFirst) {
      D().ControlIn(window, c.GroupedFirst)->Link().SetBeginGroup(true);
      window->RebuildLayout();
      QApplication::processEvents();
    }
    TzbBarItemControl* dragged = D().ControlIn(window, c.Dragged);
    ASSERT_NE(dragged, nullptr);
    const QPoint grab = D().CenterOf(*dragged);
    TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), &dragged->Item(), &dragged->Link(), Point(grab.x(), grab.y()));
    ASSERT_NE(drag, nullptr);
    const QPoint to = c.Over ? At(*D().ControlIn(window, c.Over), 0.75) : OffTheBars();
    drag->MoveTo(Point(to.x(), to.y()));
    drag->Drop();
    EXPECT_EQ(grouped(), c.Expected);
  }
}

TEST_F(BarCustomizingTest, NudgingALinkOverItsOwnPlaceSetsOrClearsItsGroupStart) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];
  struct TCase {
    const char* Name;
    int Dx;
    bool Expected;
  };
  // Speichern starts without group; 3 pixels change nothing, 4 to the right start a group, 4 to
  // the left end it again.
  const std::vector<TCase> cases = {
      {"3 right", 3, false}, {"4 right", 4, true}, {"3 left", -3, true}, {"4 left", -4, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TzbBarItemControl* ctrl = D().ControlIn(D().WindowOf(datei), "Speichern1");
    ASSERT_NE(ctrl, nullptr);
    const TRect r = D().ScreenRectOf(*ctrl);
    const TPoint grab = Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), &ctrl->Item(), &ctrl->Link(), grab);
    ASSERT_NE(drag, nullptr);
    drag->MoveTo(Point(grab.X + c.Dx, grab.Y));
    drag->Drop();
    EXPECT_EQ(datei->ItemLinks().Items(2)->Item()->Name, "Speichern1");
    EXPECT_EQ(datei->ItemLinks().Items(2)->StoredBeginGroup(), c.Expected);
    QApplication::processEvents();
  }
}

// A window that takes the mouse from a drag ends it without a drop: the click on a message box
// that opened meanwhile, released off the bars, does not take the dragged link away.
TEST_F(BarCustomizingTest, AModalWindowOrLeavingTheApplicationCancelsTheDrag) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];
  const int links = datei->ItemLinks().Count();
  const QPoint off = OffTheBars();
  for (bool modal : {true, false}) {
    SCOPED_TRACE(modal);
    TzbBarItemControl* c = D().ControlIn(D().WindowOf(datei), "Speichern1");
    ASSERT_NE(c, nullptr);
    const TRect r = D().ScreenRectOf(*c);
    TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), &c->Item(), &c->Link(), Point(r.Left + 3, r.Top + 3));
    ASSERT_NE(drag, nullptr);
    drag->MoveTo(Point(off.x(), off.y()));
    QWidget box;
    if (modal) {
      box.setWindowModality(Qt::ApplicationModal);
      box.resize(120, 60);
      box.show();
    } else {
      QEvent deactivate(QEvent::ApplicationDeactivate);
      QApplication::sendEvent(qApp, &deactivate);
    }
    EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
    box.close();
    QApplication::processEvents();
    D().Release(off);
    EXPECT_EQ(datei->ItemLinks().Count(), links);
    EXPECT_NE(D().ControlIn(D().WindowOf(datei), "Speichern1"), nullptr);
  }
}

// Renaming an item while the customizing form is open lists the commands anew.
TEST_F(BarCustomizingTest, RenamingAnItemRefreshesTheCommandsOfTheOpenForm) {
  TzbCommandsListBox* list = ShowCommand("Beenden1");
  ASSERT_NE(list, nullptr);
  const int row = list->currentRow();
  ASSERT_EQ(list->ItemAt(row), D().Item("Beenden1"));
  const QString shown = list->item(row)->text();
  list->item(row)->setText(QStringLiteral("veraltet"));
  D().Item("Beenden1")->SetName("Schliessen1");
  EXPECT_EQ(list->item(row)->text(), shown);
  EXPECT_EQ(list->ItemAt(list->currentRow()), D().Item("Schliessen1"));
}

// A selected button is drawn selected outside customizing only.
TEST_F(BarCustomizingTest, WhileCustomizingASelectedButtonIsNotDrawnSelected) {
  TzbBarControl* window = D().WindowOf(D().Toolbars[0]);
  TzbBarItemControl* c = D().ControlIn(window, "Speichern1");
  ASSERT_NE(c, nullptr);
  window->SelectItem(c);
  ASSERT_TRUE(c->IsSelected());
  EXPECT_TRUE(c->IsDrawnSelected());
  M().SetCustomizing(true);
  QApplication::processEvents();
  window = D().WindowOf(D().Toolbars[0]);
  c = D().ControlIn(window, "Speichern1");
  ASSERT_NE(c, nullptr);
  window->SelectItem(c);
  ASSERT_TRUE(c->IsSelected());
  EXPECT_FALSE(c->IsDrawnSelected());
  c->Pressed = true;
  EXPECT_TRUE(c->IsDrawnSelected());
  c->Pressed = false;
}

TEST_F(BarCustomizingTest, ACommandFreedWhileItIsDraggedEndsTheDrag) {
  ASSERT_NE(Start(), nullptr);
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Beenden1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  const QPoint q = At(*D().ControlIn(D().WindowOf(Hilfe()), "Inhalt1"), 0.75);
  drag->MoveTo(Point(q.x(), q.y()));
  M().FreeItem(D().Item("Beenden1"));
  EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
  D().Release(q);
  EXPECT_EQ(Names(Hilfe()->ItemLinks()), std::vector<std::string>{"Inhalt1"});
}

// A drag over a menu entry opens its menu; the menu's OnPopup frees the dragged command, which ends
// the drag inside the move or inside the Ctrl key's change to copying. Nothing of the ended drag is
// read afterwards (ASan), and nothing is dropped.
TEST_F(BarCustomizingTest, AnOnPopupThatFreesTheDraggedCommandEndsTheMoveOrCopyKey) {
  ASSERT_NE(Start(), nullptr);
  int popups = 0;
  for (const bool byCtrl : {false, true}) {
    SCOPED_TRACE(byCtrl ? "Ctrl" : "a move");
    const char* entry = byCtrl ? "Einstellungen1" : "Hilfe1";  // a menu not opened before
    static_cast<TzbBarSubItem*>(D().Item(entry))->OnPopup = [&](TzbBarItem&) {
      ++popups;
      if (TzbBarItem* dragged = D().Item("Hilfe2")) M().FreeItem(dragged);
    };
    const QPoint over = D().CenterOf(*D().MenuBarEntry(entry));
    auto* dragged = M().CreateItem<TzbBarButton>();
    dragged->Name = "Hilfe2";
    dragged->SetCaption("Hilfe zum Programm");
    popups = 0;
    const TPoint grab = byCtrl ? Point(over.x(), over.y()) : Point(0, 0);
    ASSERT_NE(TzbBarDragAndDrop::Begin(M(), dragged, nullptr, grab), nullptr);
    if (byCtrl)
      D().KeyPress(Qt::Key_Control, Qt::ControlModifier);
    else
      D().Move(over);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(TzbBarDragAndDrop::Current(), nullptr);
    EXPECT_EQ(D().Item("Hilfe2"), nullptr);
    if (byCtrl) D().KeyRelease(Qt::Key_Control);
    D().Release(over);
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
    QApplication::processEvents();
  }
}

// A toolbar without links takes its first link anywhere in its client area; one whose links are
// all hidden shows nothing to drop at there, so the drag shows the no-drop cursor and drops nothing.
TEST_F(BarCustomizingTest, AToolbarWithoutLinksTakesItsFirstLinkAnywhereInItsClientArea) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* hilfe = Hilfe();
  struct TCase {
    bool hidden;  // the link is kept, hidden; else the bar has no links
    int cursor;
    std::vector<std::string> after;
  };
  for (const TCase& t : {TCase{true, crzbBarDragNoDrop, {"Inhalt1"}}, TCase{false, crzbBarDragCopy, {"Beenden1"}}}) {
    if (t.hidden)
      hilfe->ItemLinks().Items(0)->SetVisible(false);
    else
      hilfe->ItemLinks().Clear();
    hilfe->GetBarControl()->RebuildLayout();
    QApplication::processEvents();
    TzbBarControl* w = D().WindowOf(hilfe);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ItemLinks().ShownLinks().empty());
    const TRect c = w->ClientRect();
    const TPoint p = w->ClientToScreen(Point(c.Left + c.Width() / 2, c.Top + c.Height() / 2));
    DragCommand("Beenden1", QPoint(p.X, p.Y), [&] { EXPECT_EQ(TzbBarDragAndDrop::Current()->Cursor(), t.cursor); });
    EXPECT_EQ(Names(hilfe->ItemLinks()), t.after) << t.hidden;
  }
}

TEST_F(BarCustomizingTest, TheControlUnderTheDragIsSelectedAndStaysSelectedWhenTheDragIsCancelled) {
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* w = D().WindowOf(D().Toolbars[0]);
  TzbBarItemControl* speichern = D().ControlIn(w, "Speichern1");
  TzbBarItemControl* oeffnen = D().ControlIn(w, "ffnen1");
  ASSERT_TRUE(speichern && oeffnen);
  const std::vector<std::string> before = Names(D().Toolbars[0]->ItemLinks());
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Beenden1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  for (TzbBarItemControl* c : {speichern, oeffnen}) {
    const QPoint q = At(*c, 0.2);
    drag->MoveTo(Point(q.x(), q.y()));
    EXPECT_EQ(CustomizingSelectedLink(), &c->Link());
  }
  drag->Cancel();
  EXPECT_EQ(CustomizingSelectedLink(), &oeffnen->Link());
  EXPECT_EQ(Names(D().Toolbars[0]->ItemLinks()), before);
}

TEST_F(BarCustomizingTest, TheInsertionMarkIsInvertedOnTheScreenAndGoesWithTheDrag) {
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* w = D().WindowOf(D().Toolbars[0]);
  TzbBarItemControl* speichern = D().ControlIn(w, "Speichern1");
  TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Begin(M(), D().Item("Beenden1"), nullptr, Point(0, 0));
  ASSERT_NE(drag, nullptr);
  const QPoint q = At(*speichern, 0.2);
  drag->MoveTo(Point(q.x(), q.y()));
  ASSERT_TRUE(drag->MarkShown());
  const TRect mark = drag->MarkRect();
  const TRect item = w->GetItemRect(speichern);
  EXPECT_EQ(mark.Left, item.Left);  // before the control: at its start
  EXPECT_EQ(mark.Width(), 6);
  QApplication::processEvents();
  const QImage shown = w->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage buffer = w->Buffer().convertToFormat(QImage::Format_RGB32);
  const TRect in = w->ClientInsets();
  // The serif at the top and the bar in the middle are the inverse of the picture below.
  for (const QPoint p : {QPoint(mark.Left, item.Top), QPoint(mark.Left + 2, (item.Top + item.Bottom) / 2)}) {
    const QPoint at = p + QPoint(in.Left, in.Top);
    EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, ~buffer.pixel(at) & 0xFFFFFF);
  }
  drag->Cancel();
  QApplication::processEvents();
  const QImage after = w->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at(mark.Left + in.Left, item.Top + in.Top);
  EXPECT_EQ(after.pixel(at), buffer.pixel(at));
}

// ---------------------------------------------------------------- the popup of a link

// The style entries of the link popup: enabled for a plain button, not for a large button (which
// shows what its own layout says) nor for other items.
TEST_F(BarCustomizingTest, TheLinkPopupOffersPaintStylesOnlyWhereTheButtonUsesThem) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];
  auto* large = M().CreateItem<TzbBarLargeButton>();
  large->Name = "Gross";
  large->SetCaption("Gross");
  datei->ItemLinks().Add()->SetItem(large);
  QApplication::processEvents();
  for (const char* name : {"ffnen1", "Gross"}) {
    SCOPED_TRACE(name);
    TzbBarItemLinks* popup = RightClick(datei, name);
    ASSERT_NE(popup, nullptr);
    const bool styles = std::string(name) == "ffnen1";
    for (int c = ccDefaultStyle; c <= ccImageAndText; ++c)
      EXPECT_EQ(popup->Items(c)->Item()->GetEnabled(), styles) << c;
    EXPECT_TRUE(static_cast<TzbBarButton*>(popup->Items(ccDefaultStyle)->Item())->Down());
    CloseCustomizingPopup();
    QApplication::processEvents();
  }
}

TEST_F(BarCustomizingTest, TheLinkPopupEditsCaptionStyleAndGroupStart) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* datei = D().Toolbars[0];
  TzbBarItemLinks* popup = RightClick(datei, "ffnen1");
  ASSERT_NE(popup, nullptr);
  const std::vector<std::string> captions = {"&Reset",
                                             "&Delete",
                                             "&Name:",
                                             "Defa&ult style",
                                             "&Text Only (Always)",
                                             "Text &Only (in Menus)",
                                             "Image &and Text",
                                             "Begin a &Group"};
  ASSERT_EQ(popup->Count(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(ToQString(popup->Items(i)->Item()->Caption()), QString::fromStdString(captions[i]));
  EXPECT_EQ(static_cast<TzbBarEdit*>(popup->Items(2)->Item())->Text(), D().Item("ffnen1")->Caption());
  EXPECT_TRUE(static_cast<TzbBarButton*>(popup->Items(3)->Item())->Down());  // the default style
  EXPECT_FALSE(static_cast<TzbBarButton*>(popup->Items(7)->Item())->Down());
  // A click on "Begin a group" in the open popup.
  D().ClickControl(*popup->Items(7)->Control());
  TzbBarItemLink* link = datei->ItemLinks().Items(1);
  EXPECT_TRUE(link->StoredBeginGroup());
  EXPECT_EQ(CustomizingPopupLinks(), nullptr);

  // A new name typed into the popup's edit and confirmed with Enter.
  D().Press(D().CenterOf(*D().ControlIn(D().WindowOf(datei), "ffnen1")), Qt::RightButton);
  D().Release(D().CenterOf(*D().ControlIn(D().WindowOf(datei), "ffnen1")), Qt::RightButton);
  popup = CustomizingPopupLinks();
  ASSERT_NE(popup, nullptr);
  auto* nameEdit = static_cast<TzbBarEdit*>(popup->Items(ccName)->Item());
  auto* nameControl = dynamic_cast<TzbBarEditControl*>(popup->Items(ccName)->Control());
  ASSERT_NE(nameControl, nullptr);
  D().ClickControl(*nameControl);
  QLineEdit* line = nameControl->Editor();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->isVisible());
  line->selectAll();
  QTest::keyClicks(line, QStringLiteral("Holen"));
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(nameEdit->Text(), "Holen");
  EXPECT_EQ(link->RealCaption(), "Holen");

  // The other commands, run on the link.
  RunCustomizingCommand(*link, ccName, "Laden");
  EXPECT_EQ(link->RealCaption(), "Laden");
  EXPECT_EQ(D().Item("ffnen1")->Caption(), Utf8ToAnsi("Ö&ffnen..."));
  RunCustomizingCommand(*link, ccImageAndText);
  EXPECT_EQ(link->RealPaintStyle(), psCaptionGlyph);
  // The toolbar shows the caption now: the control grew.
  EXPECT_GT(D().ControlIn(D().WindowOf(datei), "ffnen1")->GetWidth(), 40);
  QString message;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    message = text;
    return IDOK;
  });
  RunCustomizingCommand(*link, ccName, "");
  EXPECT_EQ(message, CustomizingTexts::BlankName());
  EXPECT_EQ(link->RealCaption(), "Laden");
  RunCustomizingCommand(*link, ccReset);
  EXPECT_EQ(link->UserDefine(), 0u);
  EXPECT_EQ(link->RealCaption(), D().Item("ffnen1")->Caption());
  RunCustomizingCommand(*link, ccBeginGroup);
  EXPECT_FALSE(link->StoredBeginGroup());
  RunCustomizingCommand(*link, ccDelete);
  EXPECT_EQ(Names(datei->ItemLinks()),
            (std::vector<std::string>{"Neu1", "Speichern1", "Projektdaten1", "Kundendaten1"}));
  EXPECT_EQ(CustomizingSelectedLink(), nullptr);
}

// With AlwaysSaveText the popup's "&Name:" edit stores its text when it loses the focus, and always
// when the user leaves it by Tab; the new name closes the popup, whose window held the edit's control.
TEST_F(BarCustomizingTest, LeavingTheNameEditByFocusLossRenamesTheLinkAndClosesThePopup) {
  RenameByLeavingTheNameEdit(false);
}

TEST_F(BarCustomizingTest, LeavingTheNameEditByTabRenamesTheLinkAndClosesThePopup) {
  RenameByLeavingTheNameEdit(true);
}

TEST_F(BarCustomizingTest, AnEditItemIsDraggedAndOffersNoPaintStyles) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* suchen = D().AddEditBar();
  TzbBarItemControl* edit = D().ControlIn(D().WindowOf(suchen), "Suche");
  ASSERT_NE(edit, nullptr);
  // The popup of an edit: the paint styles are off, the default style is marked.
  D().Press(D().CenterOf(*edit), Qt::RightButton);
  D().Release(D().CenterOf(*edit), Qt::RightButton);
  TzbBarItemLinks* popup = CustomizingPopupLinks();
  ASSERT_NE(popup, nullptr);
  for (int i = ccDefaultStyle; i <= ccImageAndText; ++i) EXPECT_FALSE(popup->Items(i)->Item()->GetEnabled()) << i;
  EXPECT_TRUE(static_cast<TzbBarButton*>(popup->Items(ccDefaultStyle)->Item())->Down());
  CloseCustomizingPopup();
  // A press on the edit starts no editing but a drag; off the bars it goes.
  D().Press(D().CenterOf(*edit));
  D().Move(D().CenterOf(*edit) + QPoint(0, 30));
  ASSERT_NE(TzbBarDragAndDrop::Current(), nullptr);
  D().Move(OffTheBars());
  D().Release(OffTheBars());
  EXPECT_EQ(Names(suchen->ItemLinks()), std::vector<std::string>{"Ansicht"});
}

// ---------------------------------------------------------------- the form's pages

TEST_F(BarCustomizingTest, TheToolbarsPageShowsHidesCreatesRenamesAndDeletesToolbars) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->BarList->count(), 6);
  EXPECT_EQ(form->BarList->currentRow(), 0);  // the first visible bar
  // The main menu bar cannot be hidden: a beep.
  form->ToggleBar(0);
  EXPECT_EQ(form->Beeps, 1);
  EXPECT_TRUE(D().MainMenu->Visible());
  EXPECT_EQ(form->BarList->item(0)->checkState(), Qt::Checked);
  // A click on the check cell hides the toolbar, a double click on the entry shows it again.
  QListWidget* list = form->BarList;
  const QRect row = list->visualItemRect(list->item(4));
  SendPress(list->viewport(), QPoint(row.left() + 9, row.center().y()));
  QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      list->viewport()->mapTo(form, QPoint(row.left() + 9, row.center().y())));
  EXPECT_FALSE(Hilfe()->Visible());
  EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
  QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     list->viewport()->mapTo(form, QPoint(row.left() + 60, row.center().y())));
  EXPECT_TRUE(Hilfe()->Visible());
  EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);
  // A double click on the check cell is two clicks on it: hidden by the first, shown by the second.
  QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     list->viewport()->mapTo(form, QPoint(row.left() + 9, row.center().y())));
  EXPECT_TRUE(Hilfe()->Visible());
  EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);
  // A toolbar closed elsewhere is unticked in the list.
  Hilfe()->SetVisible(false);
  EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
  Hilfe()->SetVisible(true);
  // Toolbars of the form: reset, no rename, no delete.
  form->BarList->setCurrentRow(1);
  EXPECT_TRUE(form->BarReset->isEnabled());
  EXPECT_FALSE(form->BarRename->isEnabled());
  EXPECT_FALSE(form->BarDelete->isEnabled());

  // New: the name editor proposes the next free name; OK is off for an empty name.
  for (const char* name : {"Custom 1", "Custom 2"}) M().Bars().Add()->SetCaption(name);
  EXPECT_EQ(form->ProposedToolbarName(), "Custom 3");
  bool okWhileEmpty = true;
  QTimer::singleShot(0, [&] {
    auto* ed = dynamic_cast<TzbBarNameEd*>(QApplication::activeModalWidget());
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("Add Toolbar"));
    EXPECT_EQ(ed->EName->text(), QStringLiteral("Custom 3"));
    ed->EName->clear();
    okWhileEmpty = ed->BOK->isEnabled();
    QTest::keyClicks(ed->EName, QStringLiteral("Extras"));
    ed->BOK->click();
  });
  form->NewToolbar();
  EXPECT_FALSE(okWhileEmpty);
  TzbBar* extras = M().BarByCaption("Extras");
  ASSERT_NE(extras, nullptr);
  EXPECT_TRUE(extras->Visible());
  EXPECT_EQ(extras->DockingStyle(), dsNone);
  // Floating left of the form (the form is far enough from the left edge).
  EXPECT_EQ(extras->FloatLeft, form->frameGeometry().left() - 50);
  EXPECT_EQ(form->SelectedBar(), extras);
  EXPECT_TRUE(form->BarRename->isEnabled());
  EXPECT_TRUE(form->BarDelete->isEnabled());
  EXPECT_FALSE(form->BarReset->isEnabled());

  // Rename: another toolbar's caption is refused, a caption differing in case is taken.
  QString message;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    message = text;
    return IDOK;
  });
  QTimer::singleShot(0, [&] {
    auto* ed = dynamic_cast<TzbBarNameEd*>(QApplication::activeModalWidget());
    ASSERT_NE(ed, nullptr);
    ed->EName->setText(QStringLiteral("Hilfe"));
    ed->BOK->click();
    EXPECT_TRUE(ed->isVisible());  // refused, still open
    ed->EName->setText(QStringLiteral("hilfe"));
    ed->BOK->click();
  });
  form->RenameToolbar();
  EXPECT_EQ(message, CustomizingFormTexts::DuplicateToolbar(QStringLiteral("Hilfe")));
  EXPECT_EQ(extras->Caption(), "hilfe");
  EXPECT_EQ(form->BarList->currentItem()->text(), QStringLiteral("hilfe"));

  // Delete asks; Cancel keeps the bar, OK frees it.
  int answer = IDCANCEL;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    message = text;
    return answer;
  });
  const int bars = M().Bars().Count();
  form->DeleteToolbar();
  EXPECT_EQ(message, CustomizingFormTexts::DeleteToolbar(QStringLiteral("hilfe")));
  EXPECT_EQ(M().Bars().Count(), bars);
  answer = IDOK;
  form->DeleteToolbar();
  EXPECT_EQ(M().Bars().Count(), bars - 1);
  EXPECT_EQ(M().BarByCaption("hilfe"), nullptr);
  {
    // Right of the form, ten pixels off its frame, when the left would leave the work area.
    const TRect area = GetMonitorWorkArea(form->frameGeometry().topLeft());
    form->move(area.Left, form->y());
    QTimer::singleShot(0, [] {
      auto* ed = dynamic_cast<TzbBarNameEd*>(QApplication::activeModalWidget());
      ASSERT_NE(ed, nullptr);
      ed->EName->setText(QStringLiteral("Extras rechts"));
      ed->BOK->click();
    });
    form->NewToolbar();
    TzbBar* right = M().BarByCaption("Extras rechts");
    ASSERT_NE(right, nullptr);
    const QRect frame = form->frameGeometry();
    ASSERT_LT(frame.left() - 50, area.Left);
    EXPECT_EQ(right->FloatLeft, frame.left() + frame.width() + 10);
  }
}

TEST_F(BarCustomizingTest, TheCommandsPageListsTheVisibleCommandsOfACategoryWithTheirDescription) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  form->SelectItem(D().Item("Neu1"));
  EXPECT_EQ(form->Categories->currentItem()->text(), QStringLiteral("Projekt"));
  EXPECT_EQ(form->Description->text(), QStringLiteral("Legt ein neues Projekt an."));
  std::vector<std::string> listed;
  for (int i = 0; i < form->Commands->count(); ++i) listed.push_back(form->Commands->ItemAt(i)->Name);
  EXPECT_EQ(listed, (std::vector<std::string>{"Informationen1", "NOpen", "Neu1", "ffnen1", "Speichern1",
                                              "Speichernunter1", "Schlieen1", "Transfer", "Kundendaten1", "Drucken1",
                                              "Beenden1", "Zuletzt1", "MRU"}));
  // A command hidden from customizing leaves the list at once; the selection stays.
  D().Item("Drucken1")->SetVisible(ivNever);
  for (int i = 0; i < form->Commands->count(); ++i) EXPECT_NE(form->Commands->ItemAt(i)->Name, "Drucken1");
  EXPECT_EQ(form->Commands->ItemAt(form->Commands->currentRow()), D().Item("Neu1"));
  // A renamed command shows its new caption at once.
  D().Item("Neu1")->SetCaption("&Neues Projekt...");
  EXPECT_EQ(form->Commands->currentItem()->text(), QStringLiteral("Neues Projekt..."));
  // A command that changes its category: the form shows that category with the command selected.
  const int hilfe = M().Categories().IndexOf("Hilfe");
  ASSERT_GE(hilfe, 0);
  D().Item("Neu1")->SetCategory(hilfe);
  EXPECT_EQ(form->Categories->currentItem()->text(), QStringLiteral("Hilfe"));
  EXPECT_EQ(form->Commands->ItemAt(form->Commands->currentRow()), D().Item("Neu1"));
}

TEST_F(BarCustomizingTest, TheOptionsPageFollowsAndSetsTheManager) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  // The XP look: the personalized-menus panel.
  ASSERT_NE(form->RecentFirst, nullptr);
  EXPECT_FALSE(form->RecentFirst->isChecked());
  EXPECT_FALSE(form->FullMenusAfterDelay->isEnabled());
  form->RecentFirst->click();
  EXPECT_TRUE(M().MenusShowRecentItemsFirst);
  EXPECT_TRUE(form->FullMenusAfterDelay->isEnabled());
  form->ShowHints->click();
  EXPECT_FALSE(M().ShowHint);
  EXPECT_FALSE(form->ShortCutsInHints->isEnabled());
  form->Animations->setCurrentIndex(3);
  EXPECT_EQ(M().MenuAnimations, maSlide);
  const int small = D().WindowOf(D().Toolbars[0])->WindowRect().Height();
  form->LargeIcons->click();
  EXPECT_TRUE(M().LargeIcons());
  // The toolbars take the large buttons at once.
  EXPECT_GT(D().WindowOf(D().Toolbars[0])->WindowRect().Height(), small);
  // Options changed elsewhere show when the form is activated again.
  M().ShowHint = true;
  form->Pages->setCurrentIndex(2);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(form, &activate);
  EXPECT_TRUE(form->ShowHints->isChecked());
  M().SetCustomizing(false);
  // The standard look: the plain panel.
  M().SetStyle(bmsStandard);
  form = Start();
  EXPECT_EQ(form->RecentFirst, nullptr);
  EXPECT_NE(form->LargeIcons, nullptr);
  EXPECT_TRUE(form->LargeIcons->isChecked());
}

// A change of the manager's style while the form is open switches the options page to the panel
// of the new style, whose controls follow and set the manager.
TEST_F(BarCustomizingTest, TheOptionsPanelFollowsAStyleChangeWhileTheFormIsOpen) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  form->Pages->setCurrentIndex(2);
  const struct {
    TzbBarManagerStyle Style;
    bool Standard;
  } styles[] = {{bmsStandard, true}, {bmsEnhanced, false}, {bmsStandard, true},
                {bmsFlat, false},    {bmsStandard, true},  {bmsOffice11, false}, {bmsXP, false}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.Style);
    M().SetStyle(s.Style);
    ASSERT_EQ(CustomizingForm(), form);
    EXPECT_EQ(form->StandardOptionsPanel->isVisible(), s.Standard);
    EXPECT_EQ(form->EnhancedOptionsPanel->isVisible(), !s.Standard);
    EXPECT_EQ(form->RecentFirst == nullptr, s.Standard);
    ASSERT_NE(form->LargeIcons, nullptr);
    EXPECT_TRUE(form->LargeIcons->isVisible());
    EXPECT_TRUE(form->Animations->isVisible());
    // The shown panel's controls show and set the manager.
    EXPECT_EQ(form->LargeIcons->isChecked(), M().LargeIcons());
    form->LargeIcons->click();
    EXPECT_EQ(form->LargeIcons->isChecked(), M().LargeIcons());
    form->Animations->setCurrentIndex(s.Standard ? 4 : 1);
    EXPECT_EQ(M().MenuAnimations, s.Standard ? maFade : maRandom);
  }
}

// The form writes in the family of the manager's font, at the size of its own font.
TEST_F(BarCustomizingTest, TheFormTakesTheFamilyOfTheManagersFontButNotItsSize) {
  QFont large(QStringLiteral("DejaVu Serif"));
  large.setPointSize(QApplication::font().pointSize() + 9);
  M().SetFont(large);
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(form->font().pointSize(), QApplication::font().pointSize());
  // The toolbar list's entries are as high as a line of that font and 2 more.
  const int line = QFontMetrics(form->BarList->font()).height() + 2;
  ASSERT_GT(form->BarList->count(), 1);
  for (int row = 0; row < form->BarList->count(); ++row)
    EXPECT_EQ(form->BarList->visualItemRect(form->BarList->item(row)).height(), line) << row;
}

// The name editor stands in the middle of the screen's work area, wherever the form is.
TEST_F(BarCustomizingTest, TheNameEditorIsCentredOnTheScreen) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  form->move(20, 20);
  QApplication::processEvents();
  QRect placed;
  QTimer::singleShot(0, [&] {
    auto* ed = dynamic_cast<TzbBarNameEd*>(QApplication::activeModalWidget());
    ASSERT_NE(ed, nullptr);
    placed = ed->frameGeometry();
    ed->reject();
  });
  form->NewToolbar();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QPoint centre = screen->availableGeometry().center();
  EXPECT_LE(std::abs(placed.center().x() - centre.x()), 1) << placed.x();
  EXPECT_LE(std::abs(placed.center().y() - centre.y()), 1) << placed.y();
}

// ---------------------------------------------------------------- pictures

TEST_F(BarCustomizingTest, GoldenCustomizingFormPages) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  form->SelectItem(D().Item("Neu1"));
  const char* names[] = {"CustomizingFormToolbars", "CustomizingFormCommands", "CustomizingFormOptions"};
  for (int page = 0; page < 3; ++page) {
    form->Pages->setCurrentIndex(page);
    QApplication::processEvents();
    const QImage image = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::CompareWithGolden(image, QString::fromLatin1(names[page]));
    if (page == 1) {
      // The selected command and an unselected one are readable.
      TzbCommandsListBox* list = form->Commands;
      for (int row : {list->currentRow(), 0}) {
        const QRect r = list->visualItemRect(list->item(row)).adjusted(26, 3, -12, -3);
        const QRect inForm(list->viewport()->mapTo(form, r.topLeft()), r.size());
        EXPECT_GE(test::TextContrast(image, inForm), 4.5) << row;
      }
    }
  }
}

TEST_F(BarCustomizingTest, GoldenCommandListInEachLook) {
  TzbBarCustomizingForm* form = Start();
  ASSERT_NE(form, nullptr);
  form->Pages->setCurrentIndex(1);
  form->SelectItem(D().Item("Neu1"));
  TzbCommandsListBox* list = form->Commands;
  const TzbBarManagerStyle looks[] = {bmsStandard, bmsFlat, bmsOffice11, bmsXP};
  QImage all(list->width() * 4, list->height(), QImage::Format_RGB32);
  QPainter p(&all);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    M().SetStyle(looks[i]);
    QApplication::processEvents();
    const QImage image = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    p.drawImage(i * list->width(), 0, image);
    // The selected command and an unselected one are readable in every look.
    for (int row : {list->currentRow(), 0}) {
      const QRect r = list->visualItemRect(list->item(row)).adjusted(30, 3, -12, -3);
      const QRect inList(list->viewport()->mapTo(list, r.topLeft()), r.size());
      EXPECT_GE(test::TextContrast(image, inList), 4.5) << row;
    }
  }
  p.end();
  test::CompareWithGolden(all, QStringLiteral("CustomizingCommandLooks"));
}

TEST_F(BarCustomizingTest, GoldenSelectedLinkFrame) {
  ASSERT_NE(Start(), nullptr);
  TzbBarControl* menuBar = D().WindowOf(D().MainMenu);
  TzbBarItemControl* entry = D().MenuBarEntry("Datenbanken1");
  ASSERT_NE(entry, nullptr);
  SetCustomizingSelectedLink(&entry->Link());
  menuBar->Flush();
  const QImage image = menuBar->Buffer().convertToFormat(QImage::Format_RGB32);
  test::CompareWithGolden(image, QStringLiteral("CustomizingSelectedLink"));
  const TRect in = menuBar->ClientInsets();
  const TRect r = menuBar->GetItemRect(entry);
  const QRect item(r.Left + in.Left, r.Top + in.Top, r.Width(), r.Height());
  // The two-pixel frame in the text colour, and readable text inside it.
  for (const QPoint p :
       {item.topLeft(), item.topLeft() + QPoint(1, 1), item.bottomRight(), item.bottomRight() - QPoint(1, 1)})
    EXPECT_EQ(QColor(image.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
  EXPECT_GE(test::TextContrast(image, item.adjusted(3, 3, -3, -3)), 4.5);
  // Another selection takes the frame along.
  SetCustomizingSelectedLink(&D().MenuBarEntry("Hilfe1")->Link());
  menuBar->Flush();
  EXPECT_NE(QColor(menuBar->Buffer().pixel(item.topLeft() + QPoint(1, 1))), QColor(Qt::black));
}

// ---------------------------------------------------------------- command entries in each look

// The entry as the command list draws it: the current entry is selected and has the focus.
QImage CommandEntryImage(const TzbBarManager& m, const TzbBarItem& item, int width, bool current) {
  QImage image(width, TzbCommandsListBox::EntryHeight, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  {
    TCanvas canvas(&image);
    DrawCommandEntry(canvas, Rect(0, 0, width, image.height()), m, item, current, current);
  }
  return image;
}

QRgb Rgb(TColor c) { return ToQColor(ColorToRGB(c)).rgb(); }

// The rows (entry's first and last row left out: a frame may lie there) with pixels of the colour in
// the columns x - 1 .. x + 5, each with the first such column relative to x and the number of them.
struct TArrowRow {
  int Row, Start, Width;
  bool operator==(const TArrowRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TArrowRow& r) {
  return os << "{row " << r.Row << ", start " << r.Start << ", width " << r.Width << "}";
}
std::vector<TArrowRow> ArrowRows(const QImage& image, int x, QRgb color) {
  std::vector<TArrowRow> rows;
  for (int y = 1; y < image.height() - 1; ++y) {
    TArrowRow row{y, 0, 0};
    for (int c = x - 1; c <= x + 5; ++c)
      if (image.pixel(c, y) == color) {
        if (row.Width == 0) row.Start = c - x;
        ++row.Width;
      }
    if (row.Width > 0) rows.push_back(row);
  }
  return rows;
}

// The arrow of an entry that opens a menu at x, entry top + 7: the filled triangle with the corners
// (x, y), (x, y + 6) and (x + 3, y + 3).
const std::vector<TArrowRow> kMenuArrow = {{7, 0, 1},  {8, 0, 2},  {9, 0, 3}, {10, 0, 4},
                                           {11, 0, 3}, {12, 0, 2}, {13, 0, 1}};

class CommandEntries : public BarCustomizingTest {
 protected:
  // The form's command list showing the category "Darstellung".
  TzbCommandsListBox* ShowLookCategory() {
    D().AddLookItems();
    TzbBarCustomizingForm* form = Start();
    if (!form) return nullptr;
    form->Pages->setCurrentIndex(1);
    for (int row = 0; row < form->Categories->count(); ++row)
      if (form->Categories->item(row)->text() == QLatin1String(BarDemoWindow::LookCategory))
        form->Categories->setCurrentRow(row);
    QApplication::processEvents();
    return form->Commands;
  }
};

// The entries of the category "Darstellung" in the Standard, XP and Flat looks (per look a column
// of plain entries and one of current entries), and the pixels that make each look: the arrow of
// an entry that opens a menu (7 pixels high, its widest row 4 pixels at entry top + 10), the 13-pixel
// arrow part of the drop-down button, no arrow for the list item in parentheses, the text colour
// (the arrow is drawn in it), and where the focus rectangle goes.
TEST_F(CommandEntries, GoldenEntriesInTheStandardXPAndFlatLooks) {
  TzbCommandsListBox* list = ShowLookCategory();
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> names = {"Darstellung1", "Rueckgaengig", "LookStandard", "LookEnhanced", "LookFlat",
                                          "LookXP",       "LookOffice11", "Fenster",      "Name",         "Stil"};
  ASSERT_EQ(list->count(), static_cast<int>(names.size()));
  for (int row = 0; row < list->count(); ++row) ASSERT_EQ(list->ItemAt(row), D().Item(names[row])) << row;
  const int w = list->viewport()->width(), h = TzbCommandsListBox::EntryHeight;
  constexpr int kSubItem = 0, kGlyphButton = 5;
  struct TLook {
    TzbBarManagerStyle Style;
    const TzbBarCustomizingFormPainter* Painter;
    TColor Plain, PlainText, CurrentText, ArrowPartEdge;
  };
  const TLook looks[] = {
      {bmsStandard, &TzbBarCustomizingFormStandardPainter::Instance(), clBtnFace, clBtnText, clHighlightText,
       clBtnHighlight},
      {bmsXP, &TzbBarCustomizingFormXPPainter::Instance(), clBtnFace, clBtnText, clHighlightText, clBtnHighlight},
      {bmsFlat, &TzbBarCustomizingFormFlatPainter::Instance(), clWindow, clBtnText, clBtnText, clBtnShadow},
  };
  QImage all(w * 6, h * list->count(), QImage::Format_RGB32);
  QPainter sheet(&all);
  for (int i = 0; i < 3; ++i) {
    const TLook& look = looks[i];
    SCOPED_TRACE(i);
    M().SetStyle(look.Style);
    QApplication::processEvents();
    ASSERT_EQ(&CustomizingFormPainterOf(M()), look.Painter);
    // Below the last entry the list shows the look's plain background.
    EXPECT_EQ(list->palette().color(QPalette::Base).rgb(), Rgb(look.Plain));
    for (int row = 0; row < list->count(); ++row)
      for (bool current : {false, true})
        sheet.drawImage((2 * i + (current ? 1 : 0)) * w, row * h, CommandEntryImage(M(), *list->ItemAt(row), w, current));

    const int arrowX = w - 9;
    for (bool current : {false, true}) {
      SCOPED_TRACE(current ? "current" : "plain");
      const QRgb text = Rgb(current ? look.CurrentText : look.PlainText);
      // The arrow: seven rows, 4 pixels wide in the middle one, pointing right.
      const QImage sub = CommandEntryImage(M(), *D().Item("Darstellung1"), w, current);
      EXPECT_EQ(ArrowRows(sub, arrowX, text), kMenuArrow);
      // The list item shown in parentheses has no arrow.
      const QImage container = CommandEntryImage(M(), *D().Item("Fenster"), w, current);
      EXPECT_TRUE(ArrowRows(container, arrowX, text).empty());
      // The drop-down button: its arrow in the 13-pixel arrow part, framed at its left edge.
      // (Rows 0 and h - 1 are the part's frame.)
      const QImage drop = CommandEntryImage(M(), *D().Item("Rueckgaengig"), w, current);
      EXPECT_EQ(ArrowRows(drop, arrowX, text), kMenuArrow);
      if (!current) {
        EXPECT_EQ(drop.pixel(w - 13, h / 2), Rgb(look.ArrowPartEdge));
        EXPECT_EQ(drop.pixel(w - 14, h / 2), Rgb(look.Plain));
      }
    }
    // The focus rectangle: Standard 2 pixels inside the entry, XP right of the glyph area (24
    // pixels) of an entry with a glyph and around a whole entry without, Flat none.
    for (int row : {kSubItem, kGlyphButton}) {
      const TzbBarItem& item = *list->ItemAt(row);
      QImage focused(w, h, QImage::Format_RGB32), unfocused(w, h, QImage::Format_RGB32);
      for (auto [image, focus] : {std::pair{&focused, true}, std::pair{&unfocused, false}}) {
        TCanvas canvas(image);
        DrawCommandEntry(canvas, Rect(0, 0, w, h), M(), item, true, focus);
      }
      QRect differs;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (focused.pixel(x, y) != unfocused.pixel(x, y)) differs |= QRect(x, y, 1, 1);
      const QRect expected = look.Style == bmsStandard ? QRect(2, 2, w - 4, h - 4)
                             : look.Style == bmsXP     ? QRect(row == kGlyphButton ? 24 : 0, 0,
                                                               w - (row == kGlyphButton ? 24 : 0), h)
                                                       : QRect();
      EXPECT_EQ(differs, expected) << row;
    }
  }
  sheet.end();
  test::CompareWithGolden(all, QStringLiteral("CustomizingCommandEntries"));
}

// On a white button face the Flat look writes a current entry (and its arrow) in the face colour.
TEST_F(CommandEntries, FlatLookOnAWhiteFaceWritesTheCurrentEntryInTheFaceColour) {
  TzbCommandsListBox* list = ShowLookCategory();
  ASSERT_NE(list, nullptr);
  M().SetStyle(bmsFlat);
  const QPalette saved = QApplication::palette();
  QPalette white = saved;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    white.setColor(group, QPalette::Button, Qt::white);
  QApplication::setPalette(white);
  const TzbBarCustomizingFormPainter& flat = TzbBarCustomizingFormFlatPainter::Instance();
  EXPECT_EQ(flat.GetTextColor(true), clBtnFace);
  EXPECT_EQ(flat.GetTextColor(false), clBtnText);
  const int w = list->viewport()->width();
  const QImage current = CommandEntryImage(M(), *D().Item("Darstellung1"), w, true);
  const QImage plain = CommandEntryImage(M(), *D().Item("Darstellung1"), w, false);
  QApplication::setPalette(saved);
  EXPECT_EQ(ArrowRows(current, w - 9, qRgb(255, 255, 255)), kMenuArrow);
  EXPECT_EQ(ArrowRows(plain, w - 9, Rgb(clBtnText)), kMenuArrow);
  // The caption: white text, no pixel of the text colour.
  const QRect caption(current.height() + 6, 3, 60, current.height() - 6);
  bool whiteText = false, darkText = false;
  for (int y = caption.top(); y <= caption.bottom(); ++y)
    for (int x = caption.left(); x <= caption.right(); ++x) {
      whiteText = whiteText || current.pixel(x, y) == qRgb(255, 255, 255);
      darkText = darkText || current.pixel(x, y) == Rgb(clBtnText);
    }
  EXPECT_TRUE(whiteText);
  EXPECT_FALSE(darkText);
}

// The demo form's look menu: a look chosen there becomes the manager's style and stays down.
TEST_F(CommandEntries, TheDemoFormsLookMenuSetsTheStyle) {
  D().AddLookItems();
  D().ClickControl(*D().MenuBarEntry("Einstellungen1"));
  TzbBarSubMenuControl* settings = D().MenuOf("Einstellungen1");
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(D().ControlIn(settings, "Darstellung1"), nullptr);
  D().ClickControl(*D().ControlIn(settings, "Darstellung1"));
  TzbBarSubMenuControl* looks = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (looks = D().MenuOf("Darstellung1")) != nullptr; }));
  ASSERT_NE(D().ControlIn(looks, "LookFlat"), nullptr);
  D().ClickControl(*D().ControlIn(looks, "LookFlat"));
  EXPECT_EQ(M().Style(), bmsFlat);
  EXPECT_TRUE(static_cast<TzbBarButton*>(D().Item("LookFlat"))->Down());
  EXPECT_FALSE(static_cast<TzbBarButton*>(D().Item("LookXP"))->Down());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A toolbar stretched over the rest of its row with its last entry aligned to the right or centred:
// a command dropped into the gap the alignment leaves in front of that entry goes before it. With
// the entry aligned left there is no gap: a drop behind it goes after it.
TEST_F(BarCustomizingTest, ACommandDroppedInFrontOfARightAlignedLastEntryGoesBeforeIt) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* bar = D().Toolbars[4];
  bar->UseRestSpace = true;
  TzbBarItemLinks& links = bar->ItemLinks();
  TzbBarItem* last = links.Items(links.Count() - 1)->Item();
  for (const TzbBarItemAlign align : {iaRight, iaCenter}) {
    SCOPED_TRACE(static_cast<int>(align));
    bar->Reset();
    bar->UseRestSpace = true;
    last->SetAlign(align);
    QApplication::processEvents();
    std::vector<std::string> expected = Names(links);
    TzbBarItemControl* c = D().ControlIn(D().WindowOf(bar), last->Name);
    ASSERT_NE(c, nullptr);
    const TRect r = D().ScreenRectOf(*c);
    ASSERT_GT(r.Left - D().WindowOf(bar)->WindowRect().Left, 60);  // a gap in front of it
    DragCommand("Beenden1", QPoint(r.Left - 12, r.Top + r.Height() / 2));
    expected.insert(expected.end() - 1, "Beenden1");
    EXPECT_EQ(Names(links), expected);
  }
  last->SetAlign(iaLeft);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Only the last visible entry of a toolbar takes its alignment: an entry aligned to the right in
// the middle of the bar counts as left-aligned, so the gap in front of it takes no drop, while the
// same alignment on the bar's last entry leaves a gap that does.
TEST_F(BarCustomizingTest, OnlyTheLastVisibleEntryOfAToolbarTakesItsAlignment) {
  ASSERT_NE(Start(), nullptr);
  TzbBar* bar = D().Toolbars[4];
  TzbBarItemLinks& links = bar->ItemLinks();
  ASSERT_GE(links.Count(), 3);
  struct Case {
    int FromEnd;  // 1: the last entry
    bool TakesAlignment;
  };
  for (const Case& k : {Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(k.FromEnd);
    bar->Reset();
    bar->UseRestSpace = true;
    TzbBarItem* item = links.Items(links.Count() - k.FromEnd)->Item();
    item->SetAlign(iaRight);
    QApplication::processEvents();
    TzbBarControl* window = D().WindowOf(bar);
    TzbBarItemControl* c = D().ControlIn(window, item->Name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->EffectiveAlign(), k.TakesAlignment ? iaRight : iaLeft);
    const TRect r = c->Link().ItemRect;
    ASSERT_GT(r.Left, 60);  // the alignment moved it away from the entries before it
    const TzbBarDropPlace place = FindDropPlace(*window, Point(r.Left - 12, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(place.Control, k.TakesAlignment ? c : nullptr);
    item->SetAlign(iaLeft);
  }
}

}  // namespace
}  // namespace zyn
