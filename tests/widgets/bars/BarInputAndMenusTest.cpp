// On the demo form: the end of a toolbar drag, the keys while the mouse is held, an edit reached by
// its accelerator, the drop-down list of a combo (its font and its first key), the selection a menu
// hands back while customizing, the moves of an unfolding menu and the close of a drop-down
// button's menu by its arrow.

#include "BarDemoWindow.h"
#include "model/base/Cp1252.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarExtItems.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::BarDemoWindow;
using Names = std::vector<std::string>;

class BarInputAndMenus : public ::testing::Test, public BarDemoWindow {
 protected:
  static bool ChainClosed() { return TCustomzbBarControl::ActiveBarControl() == nullptr; }
};

// A toolbar being dragged lets go only when the left button that holds it comes up: the right or
// the middle button pressed and released on the way leaves it on the pointer.
TEST_F(BarInputAndMenus, OnlyTheLeftButtonsReleaseEndsAToolbarDrag) {
  TzbBar* hilfe = Toolbars[3];
  const QPoint middle = Client->mapToGlobal(QPoint(250, 150));
  Drag(GripOf(hilfe), middle);
  ASSERT_TRUE(Screen->Moving());
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    Press(middle, button);
    Release(middle, button);
    EXPECT_TRUE(Screen->Moving()) << button;
  }
  const QPoint further = middle + QPoint(40, 30);
  Move(further);
  EXPECT_TRUE(PtInRect(WindowOf(hilfe)->WindowRect(), FromQPoint(further)));  // still on the pointer
  Release(further);
  EXPECT_FALSE(Screen->Moving());
  EXPECT_EQ(hilfe->DockingStyle(), dsNone);
}

// While a mouse button is held down on the form the keys go their normal way: Ctrl+S starts no
// command and Alt alone no menu mode; once the button is up they do again.
TEST_F(BarInputAndMenus, WhileAMouseButtonIsHeldTheKeysStartNothingOnTheBars) {
  Item("Speichern1")->SetEnabled(true);
  const QPoint onForm = Client->mapToGlobal(QPoint(300, 200));
  Press(onForm);
  Events.clear();
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Events, Names{});
  KeyPress(Qt::Key_Alt);
  KeyRelease(Qt::Key_Alt);
  EXPECT_TRUE(ChainClosed());
  Release(onForm);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Events, (Names{"OnClickItem:Speichern1", "OnClick:Speichern1"}));
}

// Shortcuts take any key and accelerators any character of the keyboard: Strg++ and Pause run
// their commands, Alt+Ü opens the menu of "&Übersicht", Alt+Shift+1 that of "Hilfe &!"; the menus
// name those keys.
TEST_F(BarInputAndMenus, ShortcutsAndAcceleratorsOfPunctuationPauseAndUmlauts) {
  Item("Speichern1")->SetEnabled(true);
  struct TCase {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TShortCut ShortCut;
    const char* Text;
  } cases[] = {{Qt::Key_Plus, Qt::ControlModifier, static_cast<TShortCut>(0xBB | scCtrl), "Strg++"},
               {Qt::Key_Minus, Qt::ControlModifier, static_cast<TShortCut>(0xBD | scCtrl), "Strg+-"},
               {Qt::Key_Pause, Qt::NoModifier, static_cast<TShortCut>(0x13), "Pause"},
               {Qt::Key_Asterisk, Qt::ShiftModifier, static_cast<TShortCut>(0xBB | scShift), "Umschalt++"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Item("Speichern1")->SetShortCut(c.ShortCut);
    EXPECT_EQ(ShortCutToText(c.ShortCut), QString::fromUtf8(c.Text));
    Events.clear();
    Key(c.Key, c.Modifiers);
    EXPECT_EQ(Events, (Names{"OnClickItem:Speichern1", "OnClick:Speichern1"}));
  }
  // A shifted character's accelerator takes Shift: "Hilfe &!" opens by Alt+Shift+1, not by Alt+1.
  struct TAccelerator {
    const char* Caption;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    bool Opens;
  } accelerators[] = {{"&Übersicht", Qt::Key_Udiaeresis, Qt::AltModifier, true},
                      {"Hilfe &!", Qt::Key_1, Qt::AltModifier, false},
                      {"Hilfe &!", Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, true}};
  for (const TAccelerator& a : accelerators) {
    SCOPED_TRACE(a.Caption);
    Item("Hilfe1")->SetCaption(Ansi(a.Caption));
    QApplication::processEvents();
    Key(a.Key, a.Modifiers);
    QApplication::processEvents();
    EXPECT_EQ(MenuOf("Hilfe1") != nullptr, a.Opens) << a.Key;
    if (a.Opens) {
      Key(Qt::Key_Escape);
      Key(Qt::Key_Escape);
      QApplication::processEvents();
    }
    EXPECT_TRUE(ChainClosed());
  }
}

// An edit reached by Alt and its accelerator does not start editing at once: its toolbar enters the
// keyboard mode with the edit selected, and Enter starts the editing there.
TEST_F(BarInputAndMenus, AnEditReachedByItsAcceleratorIsSelectedInTheKeyboardMode) {
  TzbBar* bar = AddEditBar();
  Item("Suche")->SetCaption("Su&che");
  QApplication::processEvents();
  auto* edit = dynamic_cast<TzbBarEditControl*>(ControlIn(WindowOf(bar), "Suche"));
  ASSERT_NE(edit, nullptr);
  Key(Qt::Key_C, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_FALSE(edit->Focused());
  EXPECT_EQ(TzbBarControl::MenuModeBar(), WindowOf(bar));
  EXPECT_EQ(WindowOf(bar)->SelectedControl(), edit);
  Key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(edit->Focused());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(ChainClosed());
}

// With a menu of the bar open (menu mode by a click), the mouse moved on to the bar's edit selects it;
// a press on it then starts the editing instead of leaving the menu mode.
TEST_F(BarInputAndMenus, APressOnTheSelectedEditOfABarWhoseMenuWasOpenStartsEditing) {
  TzbBar* bar = AddEditBar();
  bar->ItemLinks().Insert(0)->SetItem(Item("Datei1"));
  QApplication::processEvents();
  TzbBarControl* window = WindowOf(bar);
  TzbBarItemControl* projekt = ControlIn(window, "Datei1");
  auto* edit = dynamic_cast<TzbBarEditControl*>(ControlIn(window, "Suche"));
  ASSERT_TRUE(projekt && edit);
  ClickControl(*projekt);
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  MoveToControl(*edit);
  ASSERT_EQ(window->SelectedControl(), edit);
  ASSERT_FALSE(edit->Focused());
  ASSERT_EQ(TzbBarControl::MenuModeBar(), window);
  ClickControl(*edit);
  QApplication::processEvents();
  EXPECT_EQ(TzbBarControl::MenuModeBar(), window);
  EXPECT_TRUE(edit->Focused());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(ChainClosed());
}

// A floating toolbar whose window is hidden (its form minimized or inactive) answers neither its
// shortcuts nor its accelerators; shown again it does.
TEST_F(BarInputAndMenus, AHiddenFloatingToolbarAnswersNoKeys) {
  TzbBar* bar = Toolbars[4];
  Item("Funktion")->SetShortCut(static_cast<TShortCut>(scCtrl | 'K'));
  Item("Funktion")->SetCaption("Funktionsprogrammierun&g");
  static_cast<TzbBarButton*>(Item("Funktion"))->SetPaintStyle(psCaptionGlyph);  // the caption shows
  bar->SetDockingStyle(dsNone);
  QApplication::processEvents();
  ASSERT_NE(WindowOf(bar), nullptr);
  Screen->ShowFloatingBars(false);
  QApplication::processEvents();
  ASSERT_TRUE(bar->Visible());
  Events.clear();
  Key(Qt::Key_K, Qt::ControlModifier);
  Key(Qt::Key_G, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(Events, Names{});
  EXPECT_TRUE(ChainClosed());

  Screen->ShowFloatingBars(true);
  QApplication::processEvents();
  Key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Events, (Names{"OnClickItem:Funktion", "OnClick:Funktion"}));
  Events.clear();
  Key(Qt::Key_G, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(Events, (Names{"OnClickItem:Funktion", "OnClick:Funktion"}));
}

// A press off the open menus closes them; when the window it aims at went with them, the press
// reaches nothing, while a window that stays gets it.
TEST_F(BarInputAndMenus, APressOnAWindowThatClosesWithTheMenusReachesNothing) {
  struct TPressCounter : QWidget {
    int Presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
  } aside;
  aside.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  aside.setGeometry(Form.geometry().right() + 40, Form.geometry().top() + 40, 80, 80);
  aside.show();
  QApplication::processEvents();
  const QPoint onAside = aside.mapToGlobal(QPoint(40, 40));
  auto* projekt = static_cast<TzbBarSubItem*>(Item("Datei1"));

  for (const bool closesWithMenu : {false, true}) {
    SCOPED_TRACE(closesWithMenu ? "goes with the menu" : "stays");
    projekt->OnCloseUp = [&](TzbBarItem&) {
      if (closesWithMenu) aside.hide();
    };
    aside.Presses = 0;
    ClickControl(*MenuBarEntry("Datei1"));
    QApplication::processEvents();
    ASSERT_NE(MenuOf("Datei1"), nullptr);
    Press(onAside);
    QApplication::processEvents();
    EXPECT_EQ(MenuOf("Datei1"), nullptr);
    EXPECT_TRUE(ChainClosed());
    EXPECT_EQ(aside.isVisible(), !closesWithMenu);
    EXPECT_EQ(aside.Presses, closesWithMenu ? 0 : 1);
    Release(onAside);
    QApplication::processEvents();
  }
  projekt->OnCloseUp = nullptr;
}

// A bar entering menu mode first closes the menu open on another bar. When that menu's close-up
// code hides the bar or takes away the link about to be selected, the bar enters nothing.
TEST_F(BarInputAndMenus, AMenuClosingOnTheWayIntoAnotherBarsMenuModeMayTakeThatBarAway) {
  auto* projekt = static_cast<TzbBarSubItem*>(Item("Datei1"));
  TzbBar* bar = Toolbars[1];
  for (const bool hidesBar : {false, true}) {
    SCOPED_TRACE(hidesBar ? "the bar is hidden" : "the link goes");
    TzbBarControl* window = WindowOf(bar);
    ASSERT_NE(window, nullptr);
    TzbBarItemControl* target = ControlIn(window, hidesBar ? "Module1" : "Steuermodule1");
    ASSERT_NE(target, nullptr);
    TzbBarItemLink* link = &target->Link();
    int closeUps = 0;
    projekt->OnCloseUp = [&](TzbBarItem&) {
      ++closeUps;
      if (hidesBar)
        bar->SetVisible(false);
      else
        bar->ItemLinks().Delete(link);
    };
    ClickControl(*MenuBarEntry("Datei1"));
    QApplication::processEvents();
    ASSERT_NE(MenuOf("Datei1"), nullptr);
    window->EnterMenuMode(target);
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(MenuOf("Datei1"), nullptr);
    EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
    EXPECT_EQ(Manager->KeyboardModeBar(), nullptr);
    EXPECT_TRUE(ChainClosed());
    EXPECT_EQ(WindowOf(bar) != nullptr, !hidesBar);
    projekt->OnCloseUp = nullptr;
    QApplication::processEvents();
  }
}

class BarComboList : public BarInputAndMenus {
 protected:
  BarComboList() {
    bar = AddEditBar();
    combo = static_cast<TzbBarCombo*>(Item("Ansicht"));
  }
  TzbBarComboControl* Control() { return dynamic_cast<TzbBarComboControl*>(ControlIn(WindowOf(bar), "Ansicht")); }
  // A click on the combo's button: the list drops down.
  QListWidget* DropDown() {
    TzbBarComboControl* c = Control();
    if (!c) return nullptr;
    const TPoint p = WindowOf(bar)->ClientToScreen(
        Point((c->ButtonRect.Left + c->ButtonRect.Right) / 2, (c->ButtonRect.Top + c->ButtonRect.Bottom) / 2));
    Click(QPoint(p.X, p.Y));
    QApplication::processEvents();
    return c->DroppedDown() ? combo->ListBox() : nullptr;
  }
  TzbBar* bar = nullptr;
  TzbBarCombo* combo = nullptr;
};

// The list writes in the font of the combo's bar window: a toolbar with a font of its own passes it
// on, and its rows are measured in it.
TEST_F(BarComboList, TheListTakesTheFontOfTheCombosToolbar) {
  QFont own = Manager->BarFont();
  own.setPixelSize(Manager->BarFont().pixelSize() + 9);
  bar->SetFont(own);
  QApplication::processEvents();
  QListWidget* list = DropDown();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->font().pixelSize(), own.pixelSize());
  EXPECT_EQ(list->font(), WindowOf(bar)->GetFontHandle());
  EXPECT_GE(list->visualItemRect(list->item(0)).height(), QFontMetrics(own).height());
  Key(Qt::Key_Escape);
}

// With no entry selected (the text names none exactly: the list shows the nearest one), a key
// starts from the top row in view, not from the first entry far above it.
TEST_F(BarComboList, AKeyWithNoSelectionStartsFromTheTopRowInView) {
  std::vector<std::string> entries;
  for (int i = 0; i < 30; ++i) entries.push_back("Eintrag " + std::to_string(100 + i));
  combo->SetItems(entries);
  combo->SetText("Eintrag 120x");
  QListWidget* list = DropDown();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->currentRow(), -1);
  const QListWidgetItem* topItem = list->itemAt(QPoint(1, 1));
  ASSERT_NE(topItem, nullptr);
  const int top = list->row(topItem);
  ASSERT_GT(top, 1);  // scrolled down to the nearest entry
  Key(Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), top + 1);
  EXPECT_EQ(Control()->GetText(), entries[top + 1]);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// While customizing, a menu that closes hands the selection back to the main menu entry that opened
// it: the entry is the link being customized again, drawn closed.
TEST(BarCustomizingMenus, AMenuThatClosesHandsTheSelectionBackToItsEntry) {
  BarDemoWindow demo({}, true);
  demo.Manager->SetCustomizing(true);
  if (TzbBarCustomizingForm* form = CustomizingForm()) form->move(430, 280);
  QApplication::processEvents();
  demo.ClickControl(*demo.MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = demo.MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  TzbBarItemControl* neu = demo.ControlIn(menu, "Neu1");
  ASSERT_NE(neu, nullptr);
  demo.ClickControl(*neu);
  ASSERT_EQ(CustomizingSelectedLink(), &neu->Link());
  ASSERT_NE(demo.MenuOf("Datei1"), nullptr);
  demo.Click(demo.Client->mapToGlobal(QPoint(200, 250)));  // off the bars
  QApplication::processEvents();
  ASSERT_EQ(demo.MenuOf("Datei1"), nullptr);
  TzbBarItemControl* entry = demo.MenuBarEntry("Datei1");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(CustomizingSelectedLink(), &entry->Link());
  EXPECT_EQ(demo.Manager->SelectedItem(), entry);
  EXPECT_FALSE(entry->Active);
  demo.Manager->SetCustomizing(false);
  QApplication::processEvents();
}

// A move to the point where the unfolding menu saw the pointer last changes nothing and leaves the
// animation running; a move elsewhere waits for its end, and the menu is shown whole.
TEST_F(BarInputAndMenus, AMoveToTheSamePointLeavesTheUnfoldingMenuAnimating) {
  using M = TzbBarSubMenuControl;
  struct TInterval {
    TInterval() { M::AnimationInterval = 60000; }  // the frames wait for the test
    ~TInterval() { M::AnimationInterval = 10; }
  } interval;
  Manager->MenusShowRecentItemsFirst = true;
  TCustomzbBarControl::MenusExpanded() = false;
  TzbBarItemLinks& links = *SubItemLinksOf(*Item("Datei1"));
  for (int i = 0; i < links.Count(); ++i) links.Items(i)->UseCount = 0;
  for (int n = 0; n < 10; ++n) links.Items(0)->UseLink(true);  // only the first entry is used
  ClickControl(*MenuBarEntry("Datei1"));
  M* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->ShowsExpandButton());
  const QPoint onNeu = CenterOf(*ControlIn(menu, "Neu1"));
  Move(onNeu);
  ASSERT_EQ(menu->SelectedControl(), ControlIn(menu, "Neu1"));
  Manager->MenuAnimations = maUnfold;
  menu->Expand();  // the menu unfolds again under the resting pointer
  ASSERT_TRUE(menu->Animating());
  auto moveTo = [&](const QPoint& screen) {
    QMouseEvent move(QEvent::MouseMove, menu->Widget()->mapFromGlobal(QPointF(screen)), QPointF(screen), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu->Widget(), &move);
  };
  moveTo(onNeu);
  EXPECT_TRUE(menu->Animating());
  moveTo(onNeu + QPoint(0, 1));
  EXPECT_FALSE(menu->Animating());
  EXPECT_TRUE(menu->IsShadowVisible());
  Manager->MenuAnimations = maNone;
  menu->HideAll();
  QApplication::processEvents();
}

// A second click on the arrow of a drop-down button closes its menu and opens nothing again; the
// toolbar leaves the menu mode.
TEST_F(BarInputAndMenus, ASecondClickOnTheArrowClosesTheDropDownMenu) {
  AddLookItems();
  Toolbars[3]->ItemLinks().Insert(0)->SetItem(Item("Rueckgaengig"));
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(Toolbars[3]);
  auto* button = dynamic_cast<TzbBarButtonControl*>(ControlIn(bar, "Rueckgaengig"));
  ASSERT_NE(button, nullptr);
  const QPoint arrow(ScreenRectOf(*button).Right - 4, CenterOf(*button).y());
  Move(arrow);
  Click(arrow);
  QApplication::processEvents();
  ASSERT_NE(UndoMenu->GetMenuWindow(), nullptr);
  ASSERT_TRUE(button->DroppedDown());
  Press(arrow);
  QApplication::processEvents();
  EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
  Release(arrow);
  QApplication::processEvents();
  EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
  EXPECT_FALSE(button->DroppedDown());
  EXPECT_FALSE(bar->IgnoreNextButtonUp);
  EXPECT_TRUE(ChainClosed());
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
  // The next click opens it again.
  Click(arrow);
  QApplication::processEvents();
  EXPECT_NE(UndoMenu->GetMenuWindow(), nullptr);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// A widget of the form that counts the Enter keys going up to it.
class EnterReleases : public QWidget {
 public:
  using QWidget::QWidget;
  int Count = 0;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return) ++Count;
    QWidget::keyReleaseEvent(e);
  }
};

// Enter on a menu entry whose command opens a dialog: the key goes up in the dialog, so once the
// command returned there is no key-up left to swallow, and the next Enter of the form reaches the
// focused control whole. A key forwarded to a menu that stays open, or whose key-up is still to
// come, keeps its key-up with the menu.
TEST_F(BarInputAndMenus, AKeyThatWentUpInTheCommandsDialogLeavesTheNextKeyUpAlone) {
  auto* recorder = new EnterReleases(Client);
  recorder->setFocusPolicy(Qt::StrongFocus);
  recorder->setGeometry(300, 200, 40, 20);
  recorder->show();
  int dialogs = 0;
  Item("Neu1")->OnClick = [&](TzbBarItem&) {
    ++dialogs;
    QDialog dialog(&Form);
    QTimer::singleShot(0, &dialog, [&dialog] {
      QTest::keyRelease(dialog.windowHandle(), Qt::Key_Return);  // the user lets go of Enter here
      dialog.accept();
    });
    dialog.exec();
  };
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  Key(Qt::Key_Down);
  ASSERT_EQ(menu->SelectedControl(), ControlIn(menu, "Neu1"));
  KeyPress(Qt::Key_Return);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(ChainClosed());
  Form.activateWindow();
  recorder->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), recorder);
  Key(Qt::Key_Return);
  EXPECT_EQ(recorder->Count, 1);

  // Enter still held when the command returned (the dialog closed by itself): its key-up is the
  // menu's and goes nowhere.
  Item("Neu1")->OnClick = [&](TzbBarItem&) { ++dialogs; };
  ClickControl(*MenuBarEntry("Datei1"));
  menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  Key(Qt::Key_Down);
  KeyPress(Qt::Key_Return);
  EXPECT_EQ(dialogs, 2);
  recorder->setFocus();
  KeyRelease(Qt::Key_Return);
  EXPECT_EQ(recorder->Count, 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(recorder->Count, 2);
}

// Alt enters the menu mode of the main menu bar with its first entry that can be selected: a
// static item heading the bar is passed over (it would show no selection, and neither Enter nor
// the arrows could use it).
TEST_F(BarInputAndMenus, AltPassesOverAStaticItemHeadingTheMenuBar) {
  auto* label = Manager->CreateItem<TzbBarStatic>();
  label->SetCaption("ZYN");
  MainMenu->ItemLinks().Insert(0)->SetItem(label);
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(MainMenu);
  ASSERT_NE(label->GetLink(0)->Control(), nullptr);  // shown on the bar, first
  Key(Qt::Key_Alt);
  ASSERT_EQ(Manager->KeyboardModeBar(), bar);
  EXPECT_EQ(bar->SelectedControl(), MenuBarEntry("Datei1"));
  Key(Qt::Key_Down);  // the selected entry opens its menu
  EXPECT_NE(MenuOf("Datei1"), nullptr);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  EXPECT_TRUE(ChainClosed());
}

}  // namespace
}  // namespace zyn
