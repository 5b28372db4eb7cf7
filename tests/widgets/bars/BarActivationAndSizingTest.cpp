// The manager's activation rules (floating bars and other forms), the keys of a form without a
// manager, key-ups of open menus, the dock sizes a form gives its docks, the relayout after the
// arrow widths and the faded images, and the toolbar sizes with window buttons and split groups.

#include "BarDemoWindow.h"
#include "platform/MainForm.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarItemLinks.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>

namespace zyn {
namespace {

using test::BarDemoWindow;

bool ActivateAndWait(QWidget& w) {
  w.activateWindow();
  const bool ok = QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; });
  if (!ok) {
    QWidget* a = QApplication::activeWindow();
    std::fprintf(stderr, "active: %s %s modal %p\n", a ? a->metaObject()->className() : "-",
                 a ? qPrintable(a->objectName()) : "", static_cast<void*>(QApplication::activeModalWidget()));
  }
  return ok;
}

class BarActivation : public ::testing::Test, public BarDemoWindow {
 protected:
  // Floats the "Hilfe" toolbar (a double click on its grip) and answers its window.
  TzbBarControl* FloatHilfe() {
    DoubleClick(GripOf(Toolbars[3]));
    TzbBarControl* w = WindowOf(Toolbars[3]);
    return w && w->IsFloating() ? w : nullptr;
  }
  bool ChainClosed() const { return TCustomzbBarControl::ActiveBarControl() == nullptr; }
};

TEST_F(BarActivation, FormActivatedHidesFloatingBarsForAnotherFormButNotForAMessageBox) {
  TzbBarControl* floating = FloatHilfe();
  ASSERT_NE(floating, nullptr);
  ASSERT_TRUE(ActivateAndWait(Form));
  EXPECT_TRUE(Manager->FormActive());
  ASSERT_TRUE(floating->Widget()->isVisible());
  // A message box of the programme is no form: the floating bar stays.
  {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Gespeichert."),
                    QMessageBox::Ok, &Form);
    box.open();
    ASSERT_TRUE(ActivateAndWait(box));
    EXPECT_FALSE(Manager->FormActive());
    EXPECT_TRUE(floating->Widget()->isVisible());
  }
  ASSERT_TRUE(ActivateAndWait(Form));
  // A modal dialog is another form: the floating bar hides and comes back with the form.
  {
    QDialog dialog(&Form);
    dialog.setWindowTitle(QStringLiteral("Einstellungen"));
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(ActivateAndWait(dialog));
    EXPECT_FALSE(floating->Widget()->isVisible());
    // Switching the rule off while the form is inactive shows the bars at once; on again hides them.
    Manager->SetHideFloatingBarsWhenInactive(false);
    EXPECT_TRUE(floating->Widget()->isVisible());
    Manager->SetHideFloatingBarsWhenInactive(true);
    EXPECT_FALSE(floating->Widget()->isVisible());
    dialog.accept();
  }
  // (The test platform gives the activation to every window it shows: the floating bar may take it
  // from the form when it comes back, which leaves it shown as a window that is no form.)
  Form.activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return floating->Widget()->isVisible(); }));
  // Without the rule another form leaves the floating bars where they are.
  Manager->SetHideFloatingBarsWhenInactive(false);
  QDialog other(&Form);
  other.show();
  ASSERT_TRUE(ActivateAndWait(other));
  EXPECT_TRUE(floating->Widget()->isVisible());
  other.hide();
}

// A progress window of the programme (the print preview's) is a form like any other dialog: the
// floating bars hide while it is in front.
TEST_F(BarActivation, AProgressWindowIsAFormThatHidesTheFloatingBars) {
  TzbBarControl* floating = FloatHilfe();
  ASSERT_NE(floating, nullptr);
  ASSERT_TRUE(ActivateAndWait(Form));
  ASSERT_TRUE(floating->Widget()->isVisible());
  QProgressDialog progress(QStringLiteral("Seiten werden erstellt"), QString(), 0, 10, &Form);
  progress.setMinimumDuration(0);
  progress.show();
  ASSERT_TRUE(ActivateAndWait(progress));
  EXPECT_FALSE(floating->Widget()->isVisible());
}

// A floating bar that stays shown while another form is in front brings its form back with a
// press; with the rule that hides floating bars of an inactive form the press changes nothing.
TEST_F(BarActivation, APressOnAFloatingBarActivatesItsForm) {
  TzbBarControl* floating = FloatHilfe();
  ASSERT_NE(floating, nullptr);
  Manager->SetHideFloatingBarsWhenInactive(false);
  QWidget* other = AddFormWithoutManager(false);
  ASSERT_TRUE(ActivateAndWait(*other));
  ASSERT_TRUE(floating->Widget()->isVisible());
  const QPoint caption = CaptionOf(Toolbars[3]);
  Press(caption);
  Release(caption);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form.isActiveWindow(); }));
  EXPECT_TRUE(floating->IsFloating());
}

TEST_F(BarActivation, FormActivatedClosesTheFormsOpenMenusWhenADialogComesToTheFront) {
  ASSERT_TRUE(ActivateAndWait(Form));
  ClickControl(*MenuBarEntry("Datei1"));
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  const QPoint pointer = QCursor::pos();
  QCursor::setPos(Form.mapToGlobal(QPoint(600, 380)));  // the pointer is not on the menu
  QDialog dialog(&Form);
  dialog.show();
  const bool activated = ActivateAndWait(dialog);
  const bool closed = ChainClosed();
  dialog.hide();
  QCursor::setPos(pointer);  // the later tests find the pointer where it was
  ASSERT_TRUE(activated);
  EXPECT_TRUE(closed);
}

// Sends Alt + a key and Ctrl + a key to the focused widget of another window as the platform does.
void KeyIn(QWidget& window, int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

TEST_F(BarActivation, AFormWithoutManagerPassesKeysToTheMainFormsManagerOnlyWithAllowCallFromAnotherForm) {
  SetApplicationMainForm(&Form);
  QWidget* other = AddFormWithoutManager(false);
  ASSERT_EQ(QApplication::activeWindow(), other);
  Events.clear();
  KeyIn(*other, Qt::Key_P, Qt::AltModifier);
  KeyIn(*other, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(Events.empty());
  // With AllowCallFromAnotherForm: Alt + the menu's letter opens it, a shortcut runs its item.
  Manager->AllowCallFromAnotherForm = true;
  KeyIn(*other, Qt::Key_P, Qt::AltModifier);
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  MenuOf("Datei1")->HideAll();
  ASSERT_TRUE(ChainClosed());
  Events.clear();
  KeyIn(*other, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
  // A key the focused edit takes for itself stays its own.
  other->findChild<QLineEdit*>(QStringLiteral("Notiz"))->clear();
  KeyIn(*other, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(other->findChild<QLineEdit*>(QStringLiteral("Notiz"))->text(), QStringLiteral("a"));
  // While a modal window is up the main form takes no keys of other forms.
  QDialog modal(&Form);
  modal.setModal(true);
  modal.show();
  Events.clear();
  KeyIn(*other, Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(Events.empty());
  modal.hide();
  SetApplicationMainForm(nullptr);
}

TEST_F(BarActivation, AKeyUpWhileAMenuIsOpenGoesToTheMenuWindow) {
  ASSERT_TRUE(ActivateAndWait(Form));
  Key(Qt::Key_P, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  struct TReleases : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyRelease) ++Count;
      return false;
    }
  } onMenu, onForm;
  menu->Widget()->installEventFilter(&onMenu);
  Form.installEventFilter(&onForm);
  KeyPress(Qt::Key_Down);
  KeyRelease(Qt::Key_Down);
  EXPECT_EQ(onMenu.Count, 1);
  EXPECT_EQ(onForm.Count, 0);
  ASSERT_EQ(MenuOf("Datei1"), menu);
  menu->Widget()->removeEventFilter(&onMenu);
  Form.removeEventFilter(&onForm);
  menu->HideAll();
}

// The arrow keys of a menu reach a disabled entry (it is highlighted, its hint is shown), but Enter
// on it runs nothing and leaves the menu open; the mouse highlights it too, a click runs nothing.
TEST_F(BarActivation, ArrowKeysAndTheMouseHighlightADisabledMenuEntryThatRunsNothing) {
  Item("ffnen1")->SetEnabled(false);
  ASSERT_TRUE(ActivateAndWait(Form));
  Key(Qt::Key_P, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> opened = Events;  // the menu's own click
  Key(Qt::Key_Home);
  ASSERT_NE(menu->SelectedControl(), nullptr);
  EXPECT_EQ(menu->SelectedControl()->Item().Name, "Neu1");
  Key(Qt::Key_Down);
  ASSERT_NE(menu->SelectedControl(), nullptr);
  EXPECT_EQ(menu->SelectedControl()->Item().Name, "ffnen1");
  Key(Qt::Key_Return);
  EXPECT_EQ(MenuOf("Datei1"), menu);
  EXPECT_EQ(Events, opened);
  Key(Qt::Key_Up);
  EXPECT_EQ(menu->SelectedControl()->Item().Name, "Neu1");
  Key(Qt::Key_Up);  // round to the last entry
  EXPECT_EQ(menu->SelectedControl()->Item().Name, "Beenden1");
  TzbBarItemControl* oeffnen = ControlIn(menu, "ffnen1");
  ASSERT_NE(oeffnen, nullptr);
  MoveToControl(*oeffnen);
  EXPECT_EQ(menu->SelectedControl(), oeffnen);
  EXPECT_FALSE(oeffnen->IsDrawnSelected());  // reached by the mouse: drawn without the selected look
  ClickControl(*oeffnen);
  EXPECT_EQ(MenuOf("Datei1"), menu);
  EXPECT_EQ(Events, opened);
  menu->HideAll();
}

TEST(BarDockControlHeights, TheFormsDockSizesStandUntilBarsComeIntoTheDocks) {
  test::EnsureApplication();
  QWidget form;
  form.resize(400, 300);
  TzbBarManager m(&form);
  test::SetupDemoManager(m);
  m.SetDockControlHeights({0, 0, 49, 0});
  EXPECT_EQ(m.DockControlHeights(), (std::array<int, 4>{0, 0, 49, 0}));
  TzbBar* menuBar = test::AddDemoMainMenu(m);
  auto* entry = m.CreateItem<TzbBarButton>();
  entry->SetCaption("&Projekt");
  test::AddLink(menuBar->ItemLinks(), entry);
  m.Loaded();
  TzbBarScreen screen(m);
  form.show();
  screen.LayoutForm();
  // The form opens with its top dock at the size it gave it.
  EXPECT_EQ(screen.Dock(dsTop)->Widget()->height(), 49);
  EXPECT_EQ(m.DockControlHeights(), (std::array<int, 4>{0, 0, 49, 0}));
  // Its bars then decide.
  menuBar->SetVisible(true);
  screen.LayoutForm();
  const int rows = screen.Dock(dsTop)->GetRowsSize();
  ASSERT_GT(rows, 0);
  EXPECT_EQ(screen.Dock(dsTop)->Widget()->height(), rows);
  EXPECT_EQ(m.DockControlHeights(), (std::array<int, 4>{0, 0, rows, 0}));
}

class BarRelayout : public ::testing::Test, public test::BarsFixture {};

TEST_F(BarRelayout, ArrowWidthsAndFadedImagesLayTheBarWindowsOutAgain) {
  TzbBar* bar = manager->Bars().Add();
  bar->SetCaption("Datei");
  test::AddLink(bar->ItemLinks(), manager->CreateItem<TzbBarButton>());
  bar->SetVisible(true);
  ASSERT_EQ(windows.size(), 1U);
  test::FakeBarWindow& w = *windows[0];
  const struct {
    const char* what;
    std::function<void()> change;
    int rebuilds;
  } cases[] = {
      {"ButtonArrowWidth 15", [&] { manager->SetButtonArrowWidth(15); }, 1},
      {"ButtonArrowWidth 15 again", [&] { manager->SetButtonArrowWidth(15); }, 0},
      {"ButtonArrowWidth 1 (ignored)", [&] { manager->SetButtonArrowWidth(1); }, 0},
      {"LargeButtonArrowWidth 20", [&] { manager->SetLargeButtonArrowWidth(20); }, 1},
      {"LargeButtonArrowWidth 1 (ignored)", [&] { manager->SetLargeButtonArrowWidth(1); }, 0},
      {"MakeDisabledImagesFaded on", [&] { manager->SetMakeDisabledImagesFaded(true); }, 1},
      {"MakeDisabledImagesFaded on again", [&] { manager->SetMakeDisabledImagesFaded(true); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = w.Rebuilds;
    c.change();
    EXPECT_EQ(w.Rebuilds - before, c.rebuilds);
  }
  EXPECT_EQ(manager->ButtonArrowWidth(), 15);
  EXPECT_EQ(manager->LargeButtonArrowWidth(), 20);
  EXPECT_TRUE(manager->MakeDisabledImagesFaded());
}

class BarSizing : public ::testing::Test, public BarDemoWindow {};

TEST_F(BarSizing, GetMaxWidthAndGetMaxHeightIncludeTheWindowButtons) {
  TzbBarControl* w = WindowOf(MainMenu);
  ASSERT_NE(w, nullptr);
  const int width = w->GetMaxWidth(dsTop), height = w->GetMaxHeight(dsLeft);
  const int floatingWidth = w->GetMaxWidth(dsNone);
  Manager->ShowCloseButton = true;  // the close button alone
  ASSERT_TRUE(w->WindowButtonsShown());
  EXPECT_EQ(w->GetMaxWidth(dsTop), width + TzbBarControl::WindowButtonWidth);
  EXPECT_EQ(w->GetMaxWidth(dsNone), floatingWidth + TzbBarControl::WindowButtonWidth);
  EXPECT_EQ(w->GetMaxHeight(dsLeft), height + TzbBarControl::WindowButtonHeight);
  Manager->ShowCloseButton = false;
}

// Asked for its size the window lays its links out as well, and its window size leaves the
// recent limit as it found it.
TEST_F(BarSizing, SizingLaysTheLinksOut) {
  TzbBar* bar = Toolbars[4];
  DoubleClick(GripOf(bar));
  TzbBarControl* w = WindowOf(bar);
  ASSERT_TRUE(w && w->IsFloating());
  TzbBarItemLinks& links = bar->ItemLinks();
  auto laidOut = [&] {
    for (TzbBarItemLink* l : links.ShownLinks())
      if (IsRectEmpty(l->ItemRect)) return false;
    return !links.ShownLinks().empty();
  };
  links.ClearItemRects();
  w->GetSizeForWidth(dsNone, w->ClientRect().Width());
  EXPECT_TRUE(laidOut());
  links.ClearItemRects();
  TzbSize size{w->GetMinWidth(dsNone), w->GetMinHeight(dsNone)};
  w->CalcWrappedSize(dsNone, w->ClientRect().Width(), size);
  EXPECT_TRUE(laidOut());
  links.ClearItemRects();
  const int limit = links.RecentLimit();
  w->GetWindowSize(dsNone);
  EXPECT_TRUE(laidOut());
  EXPECT_EQ(links.RecentLimit(), limit);
}

// The size a wrapped toolbar with a mark asks for holds the mark zone after its items: a floating
// bar sized to its own answer keeps its size and its lines.
TEST_F(BarSizing, AWrappedBarWithAMarkKeepsTheMarkZoneInItsSize) {
  TzbBar* bar = Toolbars[4];  // "Programmiermenü", with its mark
  DoubleClick(GripOf(bar));
  TzbBarControl* w = WindowOf(bar);
  ASSERT_TRUE(w && w->IsFloating());
  ASSERT_TRUE(w->MarkExists());
  // The first group (three buttons) in one line, the last group in the next.
  int group = 0;
  for (int i = 0; i < 3; ++i) group += bar->ItemLinks().Items(i)->Control()->GetWidth();
  const TzbSize first = w->GetSizeForWidth(dsNone, group + 11);
  EXPECT_EQ(first.Width, group + 11);
  TzbSize size = first;
  for (int i = 0; i < 3; ++i) size = w->GetSizeForWidth(dsNone, size.Width);
  EXPECT_EQ(size.Width, first.Width);
  EXPECT_EQ(size.Height, first.Height);
}

TEST_F(BarSizing, CalcWrappedSizeStartsTheGroupAfterASplitGroupOnANewLine) {
  // "Programmiermenü": the group of three buttons, then the group of "Einschaltbedingungen".
  TzbBar* bar = Toolbars[4];
  bar->ShowMark = false;  // the lines hold the buttons alone
  DoubleClick(GripOf(bar));
  TzbBarControl* w = WindowOf(bar);
  ASSERT_TRUE(w && w->IsFloating());
  TzbBarItemLinks& links = bar->ItemLinks();
  ASSERT_EQ(links.Count(), 4);
  ASSERT_TRUE(links.Items(3)->GetBeginGroup());
  TzbBarItemControl* c[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = links.Items(i)->Control();
    ASSERT_NE(c[i], nullptr);
  }
  const int sep = Manager->PainterClass().GetToolbarSeparatorSize();
  // Two buttons fit in a line, and so would the third with the last group after it; three not.
  const int length = std::max(c[0]->GetWidth() + c[1]->GetWidth(), c[2]->GetWidth() + sep + c[3]->GetWidth());
  ASSERT_GT(c[0]->GetWidth() + c[1]->GetWidth() + c[2]->GetWidth(), length);
  const TzbSize size = w->GetSizeForWidth(dsNone, length);
  // The first group is split over two lines; the next group does not join its last line.
  EXPECT_FALSE(c[1]->StartsLine);
  EXPECT_TRUE(c[2]->StartsLine);
  EXPECT_TRUE(c[3]->StartsLine);
  const int lines = c[0]->GetHeight() + c[2]->GetHeight() + sep + c[3]->GetHeight();
  EXPECT_EQ(size.Height, lines);
  // A line wide enough for the whole first group keeps the second group beside it when it fits,
  // else moves it to the next line as a whole.
  const int whole = c[0]->GetWidth() + c[1]->GetWidth() + c[2]->GetWidth();
  w->GetSizeForWidth(dsNone, whole);
  EXPECT_FALSE(c[1]->StartsLine);
  EXPECT_FALSE(c[2]->StartsLine);
  EXPECT_TRUE(c[3]->StartsLine);
}

}  // namespace
}  // namespace zyn
