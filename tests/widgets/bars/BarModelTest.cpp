/*
 * Tests the bar model held by the fixture's manager: the item registry, enabling and hints,
 * categories, personalized recent-use lists, check groups, click handling, items bound to a
 * QAction, bar captions and locks, accelerators, the unit's registry of item kinds, and the list
 * and recent-files items. BarModel tests build bars with AddToolbar and Link. A bar made visible
 * appears as a FakeBarWindow in the fixture's windows list, and the tests read its Repaints and
 * Recalculations counters. ListItemTest and MRUTest derive from BarModel and create their item in
 * SetUp. The two BarUnitEnd tests run in a child process through EXPECT_EXIT, because they delete
 * the application object or end the unit, and they report their checks through the exit code.
 */
#include "BarTestSupport.h"
#include "model/base/Cp1252.h"
#include "platform/MainForm.h"
#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemRegistry.h"
#include "widgets/bars/BarListItem.h"
#include "widgets/bars/BarMRUListItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarUnit.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/LookAndFeels.h"
#include "widgets/bars/ThemeManager.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace zyn {
namespace {

using test::BarsFixture;
using test::FakeBarWindow;

class BarModel : public ::testing::Test, public BarsFixture {
 protected:
  // Adds a bar to the manager's collection, captions it and docks it at the top. It stays hidden
  // until the test calls SetVisible(true). A caption another bar already holds is refused, so
  // callers pass distinct captions.
  TzbBar* AddToolbar(const std::string& caption) {
    TzbBar* bar = manager->Bars().Add();
    bar->SetCaption(caption);
    bar->SetDockingStyle(dsTop);
    return bar;
  }
  // Appends a new link at the end of the bar's links and points it at the item, so the links
  // appear in the order of the calls.
  TzbBarItemLink* Link(TzbBar* bar, TzbBarItem* item) {
    TzbBarItemLink* l = bar->ItemLinks().Add();
    l->SetItem(item);
    return l;
  }
};

// GetItem answers by creation index and gives nullptr for -1 and for the count. Freeing b moves c
// from index 2 down to 1, and ExchangeItems(0, 1) then swaps a and c. GetItemByName ignores case,
// so "ZBOPEN" finds "zbOpen".
TEST_F(BarModel, RegistryKeepsCreationOrderAndAnswersNilOutsideIt) {
  auto* a = manager->CreateItem<TzbBarButton>();
  auto* b = manager->CreateItem<TzbBarSubItem>();
  auto* c = manager->CreateItem<TzbBarButton>();
  a->Name = "zbOpen";
  ASSERT_EQ(manager->GetItemCount(), 3);
  EXPECT_EQ(manager->GetItem(0), a);
  EXPECT_EQ(manager->GetItem(1), b);
  EXPECT_EQ(manager->GetItem(2), c);
  EXPECT_EQ(manager->GetItem(-1), nullptr);
  EXPECT_EQ(manager->GetItem(3), nullptr);
  EXPECT_EQ(manager->GetItemByName("ZBOPEN"), a);
  EXPECT_EQ(c->GetIndex(), 2);
  manager->FreeItem(b);
  EXPECT_EQ(manager->GetItem(1), c);
  manager->ExchangeItems(0, 1);
  EXPECT_EQ(manager->GetItem(0), c);
}

// Four buttons sit on one visible bar. Each real change of SetEnabled costs the bar window exactly
// one repaint: disabling all four adds 4, enabling them again reaches 8, and a repeated value adds
// none. With ShowHintForDisabledItems false, CanShowHint refuses every disabled item.
TEST_F(BarModel, DisablingAndEnablingEveryItemRepaintsAndSuppressesHints) {
  manager->ShowHintForDisabledItems = false;
  TzbBar* bar = AddToolbar("Dateimen\xFC");
  std::vector<TzbBarItem*> items;
  for (int i = 0; i < 4; ++i) {
    auto* b = manager->CreateItem<TzbBarButton>();
    b->SetCaption("Knopf " + std::to_string(i));
    items.push_back(b);
    Link(bar, b);
  }
  bar->SetVisible(true);
  ASSERT_EQ(windows.size(), 1u);
  FakeBarWindow* w = windows[0];
  ASSERT_NE(items[0]->GetLink(0)->Control(), nullptr);
  // Repaints are counted from here, so the repaints caused by showing the bar are left out.
  const int repaintsBefore = w->Repaints;

  // What the main window does to lock its user interface.
  for (int i = 0; i < manager->GetItemCount(); ++i) manager->GetItem(i)->SetEnabled(false);
  EXPECT_EQ(w->Repaints - repaintsBefore, 4);
  for (TzbBarItem* item : items) {
    EXPECT_FALSE(item->GetEnabled());
    EXPECT_FALSE(manager->CanShowHint(*item));
  }
  for (int i = 0; i < manager->GetItemCount(); ++i) manager->GetItem(i)->SetEnabled(true);
  EXPECT_EQ(w->Repaints - repaintsBefore, 8);
  ASSERT_EQ(manager->GetItemCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(manager->GetItem(i), items[i]);
    EXPECT_TRUE(manager->CanShowHint(*items[i]));
  }
  // Setting the same value again changes nothing on screen.
  items[0]->SetEnabled(true);
  EXPECT_EQ(w->Repaints - repaintsBefore, 8);
}

// While customizing, GetEnabled reads true for own, whose category was set, even though it was
// disabled. library never had its category set and stays false. Ending customizing brings back
// own's stored false.
TEST_F(BarModel, CustomizingReadsItemsOfRealCategoriesAsEnabled) {
  auto* own = manager->CreateItem<TzbBarButton>();
  auto* library = manager->CreateItem<TzbBarButton>();
  own->SetCategory(0);
  own->SetEnabled(false);
  library->SetEnabled(false);
  manager->SetCustomizing(true);
  EXPECT_TRUE(own->GetEnabled());
  EXPECT_FALSE(library->GetEnabled());
  manager->SetCustomizing(false);
  EXPECT_FALSE(own->GetEnabled());
}

// A second manager on the same form throws with this message, and so does one made on a child
// widget of the form. A manager made for nullptr throws when there is no main form, and it
// attaches to the application's main form when one is set. The main form is reset to nullptr at
// the end, so later tests see none.
TEST_F(BarModel, OneManagerPerFormAndAWindowAsOwner) {
  EXPECT_THROW(
      {
        try {
          // This object is made only to throw. The inner catch compares the message and rethrows,
          // so EXPECT_THROW still sees the exception.
          TzbBarManager second(&form);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "A Form should contain only a single TzbBarManager");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(TzbBarManagerList::FindBarManager(&form), manager.get());
  QWidget child(&form);
  EXPECT_THROW(TzbBarManager m(&child), std::runtime_error);
  SetApplicationMainForm(nullptr);
  EXPECT_THROW(TzbBarManager m(nullptr), std::runtime_error);
  QWidget mainForm;
  SetApplicationMainForm(&mainForm);
  TzbBarManager attached(nullptr);
  EXPECT_EQ(attached.Form(), &mainForm);
  SetApplicationMainForm(nullptr);
}

// Each call passes a value below or above the allowed range. The getters then answer 11, 13, 21
// and 100, never the value that was passed.
TEST_F(BarModel, ManagerSettingsIgnoreOutOfRangeValues) {
  manager->SetButtonArrowWidth(1);
  EXPECT_EQ(manager->ButtonArrowWidth(), 11);
  manager->SetLargeButtonArrowWidth(0);
  EXPECT_EQ(manager->LargeButtonArrowWidth(), 13);
  manager->SetWaitForDockingTime(-5);
  EXPECT_EQ(manager->WaitForDockingTime(), 21);
  manager->SetMostRecentItemsPercents(150);
  EXPECT_EQ(manager->MostRecentItemsPercents(), 100);
}

// StartUseCount turns MostRecentItemsPercents into the use count that every new link starts with:
// 100 gives 0, 99 gives 100, 95 gives 20, 90 gives 10, 50 gives 2 and 0 gives 1. Percentages
// between these points are not checked.
TEST_F(BarModel, StartUseCountTable) {
  const struct { int percents, start; } cases[] = {{100, 0}, {95, 20}, {50, 2}, {99, 100}, {0, 1}, {90, 10}};
  for (const auto& c : cases) {
    manager->SetMostRecentItemsPercents(c.percents);
    EXPECT_EQ(manager->StartUseCount(), c.start) << c.percents;
  }
}

// With auto-hiding on, setting category 1 to ivNever hides both of full's items. That leaves full
// with no visible link, so it is hidden and flagged AutoHidden, and ivAlways brings it back. empty
// never had links and stays visible either way. Category 7 does not exist and reads ivNever, and
// index -1 reads as not visible.
TEST_F(BarModel, AutoHideEmptyBarsFollowsCategoryVisibility) {
  manager->SetAutoHideEmptyBars(true);
  manager->Categories().Add("Projekt");
  TzbBar* full = AddToolbar("Projekt");
  TzbBar* empty = AddToolbar("Leer");
  auto* a = manager->CreateItem<TzbBarButton>();
  auto* b = manager->CreateItem<TzbBarButton>();
  a->SetCategory(1);
  b->SetCategory(1);
  Link(full, a);
  Link(full, b);
  full->SetVisible(true);
  empty->SetVisible(true);
  manager->SetCategoryItemsVisible(1, ivNever);
  EXPECT_EQ(a->Visible(), ivNever);
  EXPECT_FALSE(full->Visible());
  EXPECT_TRUE(full->AutoHidden());
  EXPECT_TRUE(empty->Visible());  // it was empty before
  manager->SetCategoryItemsVisible(1, ivAlways);
  EXPECT_TRUE(full->Visible());
  EXPECT_FALSE(full->AutoHidden());
  EXPECT_TRUE(empty->Visible());
  EXPECT_EQ(manager->GetCategoryItemsVisible(1), ivAlways);
  EXPECT_EQ(manager->GetCategoryItemsVisible(7), ivNever);
  EXPECT_FALSE(manager->GetCategoryVisible(-1));
}

// Categories starts with "Default" at index 0, so byCat[c] lies in category c. Deleting index 2
// frees B's item and moves C and D down to 2 and 3. Move(0, 2) turns the list into A, C, Default,
// D, which renumbers A to 0, C to 1 and Default's item to 2.
TEST_F(BarModel, CategoryDeletionAndMovingRenumberItems) {
  auto& cats = manager->Categories();
  for (const char* name : {"A", "B", "C", "D"}) cats.Add(name);  // 5 with "Default"
  std::vector<TzbBarItem*> byCat;
  for (int c = 0; c < 5; ++c) {
    auto* item = manager->CreateItem<TzbBarButton>();
    item->SetCategory(c);
    byCat.push_back(item);
  }
  cats.Delete(2);
  EXPECT_EQ(manager->GetItemCount(), 4);
  EXPECT_EQ(manager->IndexOfItem(byCat[2]), -1);
  EXPECT_EQ(byCat[3]->Category(), 2);
  EXPECT_EQ(byCat[4]->Category(), 3);

  cats.Move(0, 2);
  EXPECT_EQ(byCat[1]->Category(), 0);
  EXPECT_EQ(byCat[3]->Category(), 1);
  EXPECT_EQ(byCat[0]->Category(), 2);
  EXPECT_EQ(cats.Strings(2), "Default");

  while (cats.Count() > 1) cats.Delete(0);
  cats.Delete(0);
  ASSERT_EQ(cats.Count(), 1);
  EXPECT_EQ(cats.Strings(0), "Default");
  EXPECT_EQ(manager->GetItemCount(), 0);
}

// All four links start at StartUseCount with equal counts, so CalcRecentCount answers -1 and no
// link counts as non-recent.
TEST_F(BarModel, RecentUseListOfPersonalizedMenus) {
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  std::vector<TzbBarItemLink*> links;
  for (int i = 0; i < 4; ++i) {
    TzbBarItemLink* l = sub->ItemLinks().Add();
    l->SetItem(manager->CreateItem<TzbBarButton>());
    links.push_back(l);
  }
  TzbBarItemLinks& ll = sub->ItemLinks();
  // Every link starts with the same use count: all are recent.
  EXPECT_EQ(ll.CalcRecentCount(), -1);
  EXPECT_EQ(links[0]->UseCount, manager->StartUseCount());

  // Hiding a link moves it to the end of RecentList and out of VisibleLinks. Showing it again puts
  // it at the front without changing its use count.
  links[1]->SetVisible(false);
  EXPECT_EQ(ll.RecentList().back(), links[1]);
  EXPECT_EQ(ll.VisibleLinks().size(), 3u);
  const int count = links[1]->UseCount;
  links[1]->SetVisible(true);
  EXPECT_EQ(ll.RecentList().front(), links[1]);
  EXPECT_EQ(links[1]->UseCount, count);

  // Links used much more often than the others make the rest non-recent.
  for (int k = 0; k < 100; ++k) links[2]->UseLink(true);
  // A hundred uses put links[2] at the front and make CalcRecentCount 1. A limit of that count
  // shows links[2] alone, at ShownIndex 0, and a limit of -1 shows all four again.
  EXPECT_EQ(ll.RecentList().front(), links[2]);
  EXPECT_EQ(ll.CalcRecentCount(), 1);
  ll.SetRecentLimit(ll.CalcRecentCount());
  ASSERT_EQ(ll.ShownLinks().size(), 1u);
  EXPECT_EQ(ll.ShownLinks()[0], links[2]);
  EXPECT_EQ(links[2]->ShownIndex(), 0);
  ll.SetRecentLimit(-1);
  EXPECT_EQ(ll.ShownLinks().size(), 4u);

  // The Standard style has no personalized menus.
  manager->SetStyle(bmsStandard);
  // The answer is -1 again, although links[2] still has the hundred extra uses.
  EXPECT_EQ(ll.CalcRecentCount(), -1);
}

// links[0] is the first shown link, so its BeginGroup reads false even after it was set. After
// fifty uses each of links[0] and links[2], a recent limit of 2 hides links[1]. Its group start
// then reads on links[2], the next shown link, so the separator stays where the hidden link was.
TEST_F(BarModel, BeginGroupOfLinksHiddenByTheRecentFilter) {
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  std::vector<TzbBarItemLink*> links;
  for (int i = 0; i < 3; ++i) {
    TzbBarItemLink* l = sub->ItemLinks().Add();
    l->SetItem(manager->CreateItem<TzbBarButton>());
    links.push_back(l);
  }
  links[0]->SetBeginGroup(true);
  links[1]->SetBeginGroup(true);
  EXPECT_FALSE(links[0]->GetBeginGroup());  // the first shown link never begins a group
  EXPECT_TRUE(links[1]->GetBeginGroup());
  for (int k = 0; k < 50; ++k) {
    links[0]->UseLink(true);
    links[2]->UseLink(true);
  }
  sub->ItemLinks().SetRecentLimit(2);
  ASSERT_EQ(sub->ItemLinks().ShownLinks().size(), 2u);
  EXPECT_TRUE(links[2]->GetBeginGroup());  // the hidden link between carried the separator
}

// Three checked buttons share group 1, so putting one down lifts the one that was down before.
// Without AllowAllUp, the group's last down button cannot be lifted.
TEST_F(BarModel, CheckGroupsReleaseAndRefuse) {
  std::vector<TzbBarButton*> b;
  for (int i = 0; i < 3; ++i) {
    auto* button = manager->CreateItem<TzbBarButton>();
    button->SetButtonStyle(bsChecked);
    button->SetGroupIndex(1);
    b.push_back(button);
  }
  b[0]->SetDown(true);
  b[1]->SetDown(true);
  EXPECT_FALSE(b[0]->Down());
  EXPECT_TRUE(b[1]->Down());
  b[1]->SetDown(false);
  EXPECT_TRUE(b[1]->Down());  // the only down button of the group stays down
  // AllowAllUp set on b[2] reads on every member of group 1, after which b[1] may go up.
  b[2]->SetAllowAllUp(true);
  EXPECT_TRUE(b[0]->AllowAllUp());
  EXPECT_TRUE(b[1]->AllowAllUp());
  b[1]->SetDown(false);
  EXPECT_FALSE(b[1]->Down());

  // plain keeps the default button style. It takes no group index, which reads 0, and it cannot be
  // put down.
  auto* plain = manager->CreateItem<TzbBarButton>();
  plain->SetGroupIndex(2);
  EXPECT_EQ(plain->GroupIndex(), 0);
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());

  int clicks = 0;
  b[0]->OnClick = [&](TzbBarItem&) { ++clicks; };
  // A disabled button's Click neither toggles it nor runs OnClick. Enabled again, one Click does
  // both.
  b[0]->SetEnabled(false);
  b[0]->Click();
  EXPECT_FALSE(b[0]->Down());
  EXPECT_EQ(clicks, 0);
  b[0]->SetEnabled(true);
  b[0]->Click();
  EXPECT_TRUE(b[0]->Down());
  EXPECT_EQ(clicks, 1);
}

// Click runs the manager's OnClickItem before the item's OnClick. The exception thrown by the
// item's handler does not leave Click; it reaches the manager's OnException with its message.
TEST_F(BarModel, ClickChainFiresManagerFirstAndKeepsExceptionsInside) {
  auto* b = manager->CreateItem<TzbBarButton>();
  std::vector<std::string> order;
  manager->OnClickItem = [&](TzbBarManager&, TzbBarItem&) { order.push_back("manager"); };
  b->OnClick = [&](TzbBarItem&) {
    order.push_back("item");
    throw std::runtime_error("Fehler");
  };
  std::string reported;
  manager->OnException = [&](const std::exception& e) { reported = e.what(); };
  EXPECT_NO_THROW(b->Click());
  EXPECT_EQ(order, (std::vector<std::string>{"manager", "item"}));
  EXPECT_EQ(reported, "Fehler");
}

// An item with an action takes the action's text, check state, enabled state, tool tip and
// visibility, follows its changes, triggers it when clicked without a handler of its own, and lets
// go of it when the action goes; AssignTo gives an action the item's values and click.
TEST_F(BarModel, AnItemFollowsItsActionAndGivesItsValuesToOne) {
  auto* b = manager->CreateItem<TzbBarButton>();
  b->SetButtonStyle(bsChecked);
  // The caption holds a non-ASCII letter. Item captions are compared against Utf8ToAnsi of the
  // same text, that is, in the ANSI code page.
  auto action = std::make_unique<QAction>(QString::fromUtf8("&Öffnen"));
  action->setCheckable(true);
  action->setChecked(true);
  action->setEnabled(false);
  action->setToolTip(QStringLiteral("Ein Projekt laden"));
  int triggered = 0;
  QObject::connect(action.get(), &QAction::triggered, [&]() { ++triggered; });
  // SetAction takes the action's text, checked state, enabled state and tool tip at once. Later
  // changes to text, enabled state and visibility reach the item as they happen.
  b->SetAction(action.get());
  EXPECT_EQ(b->Action(), action.get());
  EXPECT_EQ(b->Caption(), Utf8ToAnsi("&Öffnen"));
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_EQ(b->Hint(), "Ein Projekt laden");
  action->setText(QStringLiteral("&Laden"));
  action->setEnabled(true);
  EXPECT_EQ(b->Caption(), "&Laden");
  EXPECT_TRUE(b->GetEnabled());
  action->setVisible(false);
  // An invisible action maps to ivNever.
  EXPECT_EQ(b->Visible(), ivNever);
  action->setVisible(true);
  // The item has no OnClick of its own yet, so Click triggers the action once.
  b->Click();
  EXPECT_EQ(triggered, 1);
  // A handler of the item's own runs instead of the action.
  int own = 0;
  b->OnClick = [&](TzbBarItem&) { ++own; };
  b->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(triggered, 1);
  // Destroying the action clears the item's pointer to it.
  action.reset();
  EXPECT_EQ(b->Action(), nullptr);

  QAction target;
  b->SetCaption("&Speichern");
  b->SetVisible(ivAlways);
  // AssignTo writes the item's caption, its checkable state (from bsChecked) and its enabled state
  // into target. It also connects the target's trigger to the item's click, which runs the OnClick
  // set above.
  b->AssignTo(target);
  EXPECT_EQ(target.text(), QStringLiteral("&Speichern"));
  EXPECT_TRUE(target.isCheckable());
  EXPECT_TRUE(target.isEnabled());
  target.trigger();
  EXPECT_EQ(own, 2);
  // Assigning a second time leaves one connection, so one trigger raises own by one, from 2 to 3.
  b->AssignTo(target);  // assigned again: the click replaces the one given before
  target.trigger();
  EXPECT_EQ(own, 3);
  // Once the item is freed, the target's trigger reaches nothing, so own stays 3.
  manager->FreeItem(b);
  target.trigger();  // the item is gone: nothing runs
  EXPECT_EQ(own, 3);
}

// An action's later changes reach only the properties the item still shares with it; a value the
// item was given itself stays. The shortcut and help context come and go with the other values.
TEST_F(BarModel, AnActionsChangesOverwriteNoValueTheItemWasGivenItself) {
  auto* b = manager->CreateItem<TzbBarButton>();
  b->SetButtonStyle(bsChecked);
  QAction action(QStringLiteral("&Drucken"));
  action.setCheckable(true);
  action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  action.setProperty("HelpContext", 120);
  action.setProperty("ImageIndex", 2);
  b->SetAction(&action);
  // The Ctrl+P key sequence becomes scCtrl | 'P', and the HelpContext property becomes the item's
  // field. The action has no tool tip, so Hint stays empty.
  EXPECT_EQ(b->ShortCut(), scCtrl | 'P');
  EXPECT_EQ(b->HelpContext, 120);
  EXPECT_EQ(b->Hint(), "");
  // The item's own values.
  b->SetCaption("&Ausgabe");
  b->SetHint("Gibt das Projekt aus");
  b->SetShortCut(scCtrl | 'A');
  b->HelpContext = 7;
  b->SetEnabled(false);
  b->SetImageIndex(4);
  b->SetVisible(ivInCustomizing);
  b->SetDown(true);
  // Caption, hint, shortcut, help context, enabled state, image index, visibility and down state
  // were all given to b above. None of these action changes may replace them.
  action.setText(QStringLiteral("&Seite drucken"));
  action.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  action.setProperty("HelpContext", 121);
  action.setProperty("ImageIndex", 3);
  action.setVisible(false);
  EXPECT_EQ(b->Caption(), "&Ausgabe");
  EXPECT_EQ(b->Hint(), "Gibt das Projekt aus");
  EXPECT_EQ(b->ShortCut(), scCtrl | 'A');
  EXPECT_EQ(b->HelpContext, 7);
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_EQ(b->ImageIndex(), 4);
  EXPECT_EQ(b->Visible(), ivInCustomizing);
  EXPECT_TRUE(b->Down());

  // Values still shared follow the action.
  auto* c = manager->CreateItem<TzbBarButton>();
  QAction other(QStringLiteral("&Neu"));
  other.setToolTip(QStringLiteral("Legt an"));
  other.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  other.setProperty("HelpContext", 30);
  c->SetAction(&other);
  // c was given no values of its own, so every change made after SetAction reaches it, the help
  // context and shortcut included.
  other.setProperty("HelpContext", 31);
  other.setText(QStringLiteral("&Neues Projekt"));
  other.setToolTip(QStringLiteral("Legt ein Projekt an"));
  other.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
  other.setEnabled(false);
  other.setVisible(false);
  EXPECT_EQ(c->Caption(), "&Neues Projekt");
  EXPECT_EQ(c->Hint(), "Legt ein Projekt an");
  EXPECT_EQ(c->ShortCut(), scCtrl | scAlt | 'N');
  EXPECT_EQ(c->HelpContext, 31);
  EXPECT_FALSE(c->GetEnabled());
  EXPECT_EQ(c->Visible(), ivNever);
  // A tool tip that is only the text is no hint: the item's own hint stays.
  c->SetHint("Eigener Hinweis");
  other.setToolTip(QString());
  other.setText(QStringLiteral("Neu"));
  EXPECT_EQ(c->Hint(), "Eigener Hinweis");

  // An action made from the item carries its shortcut and help context.
  QAction copy;
  // AssignTo carries the shortcut back as a QKeySequence and the help context as the action
  // property of that name.
  c->AssignTo(copy);
  EXPECT_EQ(copy.shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
  EXPECT_EQ(copy.property("HelpContext").toInt(), 31);
  // Both items let go of their actions before the action objects on the stack are destroyed at the
  // end of the test.
  c->SetAction(nullptr);
  b->SetAction(nullptr);
}

// A checked action puts only the check state on its item: a check button goes down, a plain
// button keeps its style and stays up.
TEST_F(BarModel, ACheckedActionSetsTheDownStateOnlyAndKeepsTheButtonStyle) {
  QAction action(QStringLiteral("&Raster"));
  action.setCheckable(true);
  action.setChecked(true);
  const struct {
    TzbBarButtonStyle style;
    bool down;
  } cases[] = {{bsDefault, false}, {bsChecked, true}, {bsDropDown, false}};
  // Each case makes a fresh button, binds the same checked action and unbinds it, then frees the
  // button, so no case leaves a link to the action behind.
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.style));
    auto* b = manager->CreateItem<TzbBarButton>();
    b->SetButtonStyle(k.style);
    b->SetAction(&action);
    EXPECT_EQ(b->ButtonStyle(), k.style);
    EXPECT_EQ(b->Down(), k.down);
    b->SetAction(nullptr);
    manager->FreeItem(b);
  }
}

// An item read from a form takes its action's values in its Loaded step where the form left the
// defaults; its own values stay, and an invisible action keeps the item hidden after the
// manager's loading step applied the visibility.
TEST_F(BarModel, AnItemReadFromAFormTakesItsActionsValuesWhenLoaded) {
  QAction action(QStringLiteral("&Raster"));
  action.setCheckable(true);
  action.setChecked(true);
  action.setToolTip(QStringLiteral("Zeigt das Raster"));
  action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  action.setVisible(false);
  // While the manager loads, the item also loads, and taking the action's values waits for
  // manager->Loaded().
  manager->BeginLoading();
  auto* b = manager->CreateItem<TzbBarButton>();
  b->BeginLoading();
  b->SetButtonStyle(bsChecked);
  b->SetCaption("Eigener Text");
  b->SetAction(&action);
  // The action was set while the item loads, before the form's values were all read: they are
  // the defaults again for the Loaded step (as a form read after the action leaves them).
  b->SetDown(false);
  b->SetHint("");
  b->SetShortCut(0);
  b->SetVisible(ivAlways);
  // Loaded takes the down state, hint and shortcut from the action, because the item holds their
  // defaults. It keeps "Eigener Text", which differs from the default, and it leaves the item at
  // ivNever, because the action is invisible.
  manager->Loaded();
  EXPECT_FALSE(b->IsLoading());
  EXPECT_EQ(b->Caption(), "Eigener Text");
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(b->Hint(), "Zeigt das Raster");
  EXPECT_EQ(b->ShortCut(), scCtrl | 'R');
  EXPECT_EQ(b->Visible(), ivNever);
  b->SetAction(nullptr);
}

// inner already contains outer. Putting outer into itself, directly or through inner, throws, and
// a refused link stays without an item.
TEST_F(BarModel, SubItemsCannotContainThemselves) {
  auto* outer = manager->CreateItem<TzbBarSubItem>();
  auto* inner = manager->CreateItem<TzbBarSubItem>();
  inner->ItemLinks().Add()->SetItem(outer);
  TzbBarItemLink* self = outer->ItemLinks().Add();
  EXPECT_THROW(self->SetItem(outer), std::runtime_error);
  EXPECT_EQ(self->Item(), nullptr);
  TzbBarItemLink* nested = outer->ItemLinks().Add();
  // A try/catch is used here instead of EXPECT_THROW, so the message can be compared.
  try {
    nested->SetItem(inner);
    FAIL() << "a sub-item inside itself was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "You cannot create recursive subitems");
  }
}

// Without a hint of its own, the item's hint is its caption without '&' and without the trailing
// "...". With a "short|long" hint, a new caption replaces the part before '|' and keeps the long
// part. A hint without '|' is the item's own and survives caption changes. A sub-item takes no
// hint from its caption.
TEST_F(BarModel, CaptionCarriesTheShortHint) {
  auto* b = manager->CreateItem<TzbBarButton>();
  b->SetCaption(Ansi("Ö&ffnen..."));
  EXPECT_EQ(b->GetPlainCaption(), Ansi("Öffnen"));
  EXPECT_EQ(b->Hint(), Ansi("Öffnen"));
  b->SetHint(Ansi("Öffnen|Öffnet ein Projekt"));
  b->SetCaption("&Laden");
  EXPECT_EQ(b->Hint(), Ansi("Laden|Öffnet ein Projekt"));
  b->SetHint("Anders");
  b->SetCaption("Neu");
  EXPECT_EQ(b->Hint(), "Anders");
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  sub->SetCaption("&Projekt");
  EXPECT_EQ(sub->Hint(), "");
}

// A caption another bar already holds is refused: b keeps "Bearbeiten" and d keeps "". Only one
// bar is the main menu, so making b the main menu clears a. The main menu stays multi-line, and
// negative Row and DockedLeft values read 0.
TEST_F(BarModel, BarsKeepCaptionsUniqueAndOneMainMenu) {
  TzbBar* a = AddToolbar("Dateimen\xFC");
  TzbBar* b = AddToolbar("Bearbeiten");
  b->SetCaption("Dateimen\xFC");
  EXPECT_EQ(b->Caption(), "Bearbeiten");
  a->SetIsMainMenu(true);
  EXPECT_EQ(manager->MainMenuBar(), a);
  b->SetIsMainMenu(true);
  EXPECT_FALSE(a->IsMainMenu());
  EXPECT_EQ(manager->MainMenuBar(), b);
  b->SetMultiLine(false);
  EXPECT_TRUE(b->MultiLine());
  b->SetRow(-3);
  EXPECT_EQ(b->Row(), 0);
  b->SetDockedLeft(-1);
  EXPECT_EQ(b->DockedLeft(), 0);
  TzbBar* c = manager->Bars().Add();
  c->SetCaption("Bearbeiten1");
  TzbBar* d = manager->Bars().Add();
  d->SetCaption("Bearbeiten");  // refused: b has it
  EXPECT_EQ(d->Caption(), "");
  EXPECT_EQ(manager->BarByName("Dateimen\xFC"), a);

  auto* item = manager->CreateItem<TzbBarButton>();
  TzbBarItemLink* l = Link(a, item);
  // A user width below the minimum reads 20. A user caption shows as RealCaption, and
  // SetUserDefine(0) drops the user caption again.
  l->SetUserWidth(5);
  EXPECT_EQ(l->UserWidth(), 20);
  l->SetUserCaption("Anders");
  EXPECT_EQ(l->RealCaption(), "Anders");
  l->SetUserDefine(0);
  EXPECT_EQ(l->UserCaption(), "");
}

// Each visible link has a control while its bar shows. An ivNever item loses its control and gets
// a new one when it is shown again. Hiding the bar frees the bar control, which is the fake
// window, along with every link control.
TEST_F(BarModel, HidingABarFreesItsWindowAndControls) {
  TzbBar* bar = AddToolbar("Hilfe");
  auto* item = manager->CreateItem<TzbBarButton>();
  TzbBarItemLink* l = Link(bar, item);
  bar->SetVisible(true);
  EXPECT_NE(bar->GetBarControl(), nullptr);
  EXPECT_NE(l->Control(), nullptr);
  item->SetVisible(ivNever);
  EXPECT_EQ(l->Control(), nullptr);
  item->SetVisible(ivAlways);
  EXPECT_NE(l->Control(), nullptr);
  bar->SetVisible(false);
  EXPECT_EQ(bar->GetBarControl(), nullptr);
  EXPECT_EQ(l->Control(), nullptr);
  // windows still points at the fake window that was freed with the bar control, so the list is
  // emptied. Freeing the item then removes its link from the bar.
  windows.clear();
  manager->FreeItem(item);
  EXPECT_EQ(bar->ItemLinks().Count(), 0);
}

// Releasing a bar's lock relayouts its window, docked or floating; the manager's redraw lock
// relayouts every window once when it is released (a floating one through its bar's lock, a
// docked one after the docks realigned).
TEST_F(BarModel, ReleasedLocksRecalculateEveryBarWindowOnce) {
  TzbBar* docked = AddToolbar("Angedockt");
  TzbBar* floating = AddToolbar("Schwebend");
  floating->SetDockingStyle(dsNone);
  Link(docked, manager->CreateItem<TzbBarButton>());
  Link(floating, manager->CreateItem<TzbBarButton>());
  docked->SetVisible(true);
  floating->SetVisible(true);
  auto* dockedWindow = static_cast<FakeBarWindow*>(docked->GetBarControl());
  auto* floatingWindow = static_cast<FakeBarWindow*>(floating->GetBarControl());
  ASSERT_NE(dockedWindow, nullptr);
  ASSERT_NE(floatingWindow, nullptr);
  const struct {
    const char* name;
    bool managerLock;
    TzbBar* bar;
    FakeBarWindow* window;
  } cases[] = {{"bar lock, docked", false, docked, dockedWindow},
               {"bar lock, floating", false, floating, floatingWindow},
               {"redraw lock, docked", true, docked, dockedWindow},
               {"redraw lock, floating", true, floating, floatingWindow}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const int before = k.window->Recalculations;
    // While either lock is held, the window is not relayouted. The manager's redraw lock also sets
    // each bar's BarLock. Releasing either lock relayouts the window exactly once.
    if (k.managerLock) {
      manager->SetLockUpdate(true);
      EXPECT_TRUE(k.bar->BarLock());
      EXPECT_EQ(k.window->Recalculations, before);
      manager->SetLockUpdate(false);
    } else {
      k.bar->SetBarLock(true);
      EXPECT_EQ(k.window->Recalculations, before);
      k.bar->SetBarLock(false);
    }
    EXPECT_FALSE(k.bar->BarLock());
    EXPECT_EQ(k.window->Recalculations, before + 1);
  }
}

TEST_F(BarModel, AcceleratorsAndShortcuts) {
  TzbBar* bar = AddToolbar("Men\xFC");
  bar->SetIsMainMenu(true);
  auto* file = manager->CreateItem<TzbBarSubItem>();
  file->SetCaption("&Datei");
  auto* amp = manager->CreateItem<TzbBarSubItem>();
  amp->SetCaption("A&&B");
  TzbBarItemLink* fl = Link(bar, file);
  TzbBarItemLink* al = Link(bar, amp);
  // "&Datei" answers D only without modifiers. In "A&&B" the doubled ampersand is a literal '&',
  // so that caption has no accelerator at all.
  EXPECT_TRUE(fl->IsAccelerator('D', 0));
  EXPECT_FALSE(fl->IsAccelerator('D', ssCtrl));
  EXPECT_FALSE(al->IsAccelerator('B', 0));
  EXPECT_FALSE(al->IsAccelerator('A', 0));
  // The character's key with the modifiers that type it on the keyboard layout: Shift for a
  // shifted character, Ctrl+Alt for one typed with AltGr; an upper-case letter takes either.
  struct TCase {
    const char* Caption;
    int Key;
    unsigned Shift;
    bool Matches;
  } cases[] = {{"&!", '1', ssShift, true},
               {"&!", '1', 0, false},
               {"&1", '1', 0, true},
               {"&1", '1', ssShift, false},
               {"&@", 'Q', ssCtrl | ssAlt, true},
               {"&@", 'Q', 0, false},
               {"&D", 'D', ssShift, true},
               {"&d", 'D', ssShift, false},
               {"&\xDC", 0xBA, ssShift, true},
               {"&?", 0xDB, ssShift, true},
               {"&?", 0xDB, 0, false},
               {"&\\", 0xDB, ssCtrl | ssAlt, true}};
  // Each case gives amp a new caption, and al's accelerator follows the caption set last.
  for (const TCase& c : cases) {
    amp->SetCaption(c.Caption);
    EXPECT_EQ(al->IsAccelerator(c.Key, c.Shift), c.Matches) << c.Caption << " " << c.Shift;
  }

  auto* save = manager->CreateItem<TzbBarButton>();
  save->SetShortCut(scCtrl | 'S');
  int saved = 0;
  save->OnClick = [&](TzbBarItem&) { ++saved; };
  file->ItemLinks().Add()->SetItem(save);
  // IsShortCut searches the bar's links down into file's menu. It finds save's Ctrl+S and runs its
  // click, so saved becomes 1. Once save is disabled the same key is not taken, and 0 matches
  // nothing.
  EXPECT_TRUE(bar->ItemLinks().IsShortCut(scCtrl | 'S'));
  EXPECT_EQ(saved, 1);
  save->SetEnabled(false);
  EXPECT_FALSE(bar->ItemLinks().IsShortCut(scCtrl | 'S'));
  EXPECT_FALSE(bar->ItemLinks().IsShortCut(0));
}

// At design time every stored value of a bar that changes tells the designer, and a value set
// again unchanged does not: the docked and floating positions and sizes, and Hidden.
TEST_F(BarModel, EveryStoredValueOfABarThatChangesTellsTheDesigner) {
  TzbBar* bar = AddToolbar("Datei");
  manager->Designing = true;
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"DockedLeft", [&] { bar->SetDockedLeft(bar->DockedLeft() + 5); }},
      {"DockedTop", [&] { bar->SetDockedTop(bar->DockedTop() + 5); }},
      {"FloatLeft", [&] { bar->FloatLeft = bar->FloatLeft + 7; }},
      {"FloatTop", [&] { bar->FloatTop = bar->FloatTop + 7; }},
      {"FloatClientWidth", [&] { bar->FloatClientWidth = bar->FloatClientWidth + 7; }},
      {"FloatClientHeight", [&] { bar->FloatClientHeight = bar->FloatClientHeight + 7; }},
      {"Hidden", [&] { bar->Hidden = !bar->Hidden; }},
  };
  // Each change raises DesignerModifiedCount by exactly one. The self-assignments below raise it
  // by none.
  for (const auto& c : cases) {
    const int before = manager->DesignerModifiedCount;
    c.change();
    EXPECT_EQ(manager->DesignerModifiedCount, before + 1) << c.name;
  }
  const int before = manager->DesignerModifiedCount;
  bar->SetDockedLeft(bar->DockedLeft());
  bar->FloatLeft = bar->FloatLeft;
  bar->Hidden = bar->Hidden;
  EXPECT_EQ(manager->DesignerModifiedCount, before) << "a value set again unchanged";
  manager->Designing = false;
}

// A copied bar takes the source's own font also when it equals the font this bar draws with.
TEST_F(BarModel, AssignCopiesTheOwnFontFlagAlsoForAnEqualFont) {
  TzbBar* source = AddToolbar("Datei");
  source->SetUseOwnFont(true);
  TzbBar* target = AddToolbar("Kopie");
  ASSERT_FALSE(target->UseOwnFont());
  // The two bars draw with equal fonts, so only the UseOwnFont flag shows whether Assign copied
  // the source's font setting. Assigning from plain clears the flag again.
  ASSERT_EQ(target->Font(), source->Font());
  target->Assign(*source);
  EXPECT_TRUE(target->UseOwnFont());
  TzbBar* plain = AddToolbar("Ohne");
  target->Assign(*plain);
  EXPECT_FALSE(target->UseOwnFont());
}

// Every link a collection makes, one by one or by copying another collection, is reported to the
// manager, except while the manager is loading.
TEST_F(BarModel, EveryLinkMadeIsReportedUnlessTheManagerIsLoading) {
  TzbBar* source = AddToolbar("Datei");
  Link(source, manager->CreateItem<TzbBarButton>());
  Link(source, manager->CreateItem<TzbBarButton>());
  TzbBar* target = AddToolbar("Kopie");
  std::vector<TzbBarItemLink*> added;
  manager->OnItemLinkAdd = [&](TzbBarManager& m, TzbBarItemLink& link) {
    EXPECT_EQ(&m, manager.get());
    added.push_back(&link);
  };
  // Assign makes two links in target, and both are reported in their order. A single Add is
  // reported as well.
  target->ItemLinks().Assign(source->ItemLinks());
  ASSERT_EQ(target->ItemLinks().Count(), 2);
  EXPECT_EQ(added, (std::vector<TzbBarItemLink*>{target->ItemLinks().Items(0), target->ItemLinks().Items(1)}));
  TzbBarItemLink* one = target->ItemLinks().Add();
  EXPECT_EQ(added.back(), one);

  added.clear();
  // While the manager loads, neither Assign nor Add calls OnItemLinkAdd. The handler is cleared
  // before the locals it captures go out of scope.
  manager->BeginLoading();
  target->ItemLinks().Assign(source->ItemLinks());
  target->ItemLinks().Add();
  EXPECT_EQ(added, std::vector<TzbBarItemLink*>{});
  manager->OnItemLinkAdd = nullptr;
}

// outer holds a and inner, and inner holds b, so disabling or hiding outer reaches b through
// inner. Adding outer into inner or into itself throws, and freeing b removes it from inner's
// members.
TEST_F(BarModel, GroupsSwitchNestedMembersAndRefuseRecursion) {
  TzbBarGroup* outer = manager->CreateGroup();
  TzbBarGroup* inner = manager->CreateGroup();
  auto* a = manager->CreateItem<TzbBarButton>();
  auto* b = manager->CreateItem<TzbBarButton>();
  outer->Add(a);
  inner->Add(b);
  outer->Add(inner);
  outer->SetEnabled(false);
  EXPECT_FALSE(a->GetEnabled());
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_THROW(inner->Add(outer), std::runtime_error);
  EXPECT_THROW(outer->Add(outer), std::runtime_error);
  outer->SetVisible(ivNever);
  EXPECT_EQ(b->Visible(), ivNever);
  manager->FreeItem(b);
  EXPECT_FALSE(inner->ContainsMember(b));
}

TEST_F(BarModel, DetachingBarIndexOutsideTheBarsBecomesNone) {
  for (int i = 0; i < 3; ++i) AddToolbar("Bar" + std::to_string(i));
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  // With three bars, index 5 lies outside and reads -1. Deleting the bar at index 1 also resets
  // the sub-item to -1, although index 1 still exists afterwards.
  sub->SetDetachingBar(5);
  EXPECT_EQ(sub->DetachingBar(), -1);
  sub->SetDetachingBar(1);
  EXPECT_EQ(sub->DetachingBar(), 1);
  manager->Bars().Delete(manager->Bars().Items(1));
  EXPECT_EQ(sub->DetachingBar(), -1);
}

TEST_F(BarModel, NamesAndAmpersands) {
  manager->CreateItem<TzbBarButton>()->Name = "zbBarButton1";
  manager->CreateItem<TzbBarButton>()->Name = "ZBBARBUTTON2";
  // Taken names are compared ignoring case: "ZBBARBUTTON2" takes 2, so the next number is 3. The
  // name is the class name without its leading 'T'.
  EXPECT_EQ(GetUniqueItemName(*manager, "TzbBarButton"), "zbBarButton3");
  EXPECT_EQ(StripAmpersands("&File"), "File");
  // A doubled ampersand gives one '&', and a lone trailing '&' stays.
  EXPECT_EQ(StripAmpersands("A&&B"), "A&B");
  EXPECT_EQ(StripAmpersands("Ende&"), "Ende&");
  EXPECT_EQ(VisibleToItemVisible(true), ivAlways);
  EXPECT_EQ(VisibleToItemVisible(false), ivNever);
}

TEST_F(BarModel, ItemKindsAreRegisteredInOrder) {
  ASSERT_GE(GetListedItemClassCount(), 8);
  EXPECT_EQ(GetListedItemClass(0), "TzbBarButton");
  EXPECT_EQ(GetListedItemClass(1), "TzbBarEdit");
  EXPECT_EQ(GetListedItemClass(2), "TCustomzbBarCombo");
  EXPECT_EQ(GetListedItemClass(3), "TzbBarCombo");
  EXPECT_EQ(GetListedItemClass(4), "TzbBarSubItem");
  EXPECT_EQ(GetListedItemClass(5), "TzbBarListItem");
  EXPECT_EQ(GetListedItemClass(6), "TzbBarContainerItem");
  EXPECT_EQ(GetListedItemClass(7), "TzbBarStatic");
  // The listed kinds answer "" for any index outside their range.
  EXPECT_EQ(GetListedItemClass(-1), "");
  EXPECT_EQ(GetListedItemClass(99), "");
  // The bar unit's eleven kinds come first, its four own unlisted kinds after the seven listed
  // ones; the extra items' kinds follow.
  const std::vector<std::string> unit = {"TzbBarButton",          "TzbBarEdit",
                                         "TCustomzbBarCombo",     "TzbBarCombo",
                                         "TzbBarSubItem",         "TzbBarListItem",
                                         "TzbBarContainerItem",   "TzbBarQuickCustExtButton",
                                         "TzbBarQuickCustItem",   "TzbBarQuickSubItem",
                                         "TSystemMenuSubItem"};
  // The registered kinds are the eleven above, then TzbBarStatic at index 11, and "" at the count.
  ASSERT_GT(RegisteredItemClassCount(), static_cast<int>(unit.size()));
  for (size_t i = 0; i < unit.size(); ++i) EXPECT_EQ(GetRegisteredItemClass(static_cast<int>(i)), unit[i]) << i;
  EXPECT_EQ(GetRegisteredItemClass(static_cast<int>(unit.size())), "TzbBarStatic");
  EXPECT_EQ(GetRegisteredItemClass(RegisteredItemClassCount()), "");
  EXPECT_TRUE(static_cast<bool>(ControlClassOf("TzbBarButton")));
  EXPECT_FALSE(static_cast<bool>(ControlClassOf("TzbBarNoSuchItem")));
}

// The unit ends with the programme: when the application object goes, the item kinds are
// unregistered. A child process runs this test alone and ends its own application.
TEST(BarUnitEnd, TheUnitEndsWhenTheApplicationGoes) {
  // The threadsafe style runs the block in a fresh child process of the test binary. There,
  // deleting qApp and ending the unit cannot affect the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The manager is made and destroyed first, so the unit has started. Deleting qApp must then end
  // it and leave no listed kinds. std::_Exit skips destructors and atexit handlers, so the exit
  // code carries only the result of the checks.
  EXPECT_EXIT(
      {
        test::EnsureApplication();
        {
          QWidget form;
          TzbBarManager manager(&form);
        }
        const bool started = BarUnitInitialized() && GetListedItemClassCount() > 0;
        delete qApp;
        std::_Exit(started && !BarUnitInitialized() && GetListedItemClassCount() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The unit's end leaves nothing behind: kinds of other units still registered, the text of a
// library hint still wanted, the root look-and-feel, the theme manager's handles and receiver. What outlives it (a manager's look-and-feel, a
// controller) ends safely afterwards, and a new start makes the root again.
TEST(BarUnitEnd, TheUnitEndFreesTheRegistryTheHintTextTheRootLookAndFeelAndTheThemeHandles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 1 marks the state before FinalizeBarUnit, 2 the state after it, and 3 the state
  // after InitializeBarUnit. The controller and manager outlive the end and are used and destroyed
  // afterwards. Starting again brings back an lfUltraFlat root and active themes but not the other
  // unit's kind.
  EXPECT_EXIT(
      {
        test::EnsureApplication();
        QWidget form;
        auto manager = std::make_unique<TzbBarManager>(&form);
        auto controller = std::make_unique<TzxLookAndFeelController>();
        controller->SetKind(lfOffice11);
        RegisterBarItem("TzbBarOtherUnitItem", TzbBarItemControlFactory{}, true);
        ShowBarHintText(*manager, "More Buttons");
        const bool before = GlobalLookAndFeel() != nullptr && BarExplicitHintText() == "More Buttons" &&
                            manager->LookAndFeel().Kind() == lfOffice11;
        FinalizeBarUnit();
        const bool ended = RegisteredItemClassCount() == 0 && BarExplicitHintText().empty() &&
                           GlobalLookAndFeel() == nullptr && controller->Kind() == lfUltraFlat && !ThemesActive();
        controller->SetKind(lfFlat);  // nothing to change any more
        controller.reset();
        manager.reset();
        InitializeBarUnit();
        const bool again = GlobalLookAndFeel() != nullptr && GlobalLookAndFeel()->Kind() == lfUltraFlat &&
                           ThemesActive() &&
                           ControlClassOf("TzbBarOtherUnitItem") == nullptr && GetListedItemClassCount() > 0;
        std::_Exit(before ? (ended ? (again ? 0 : 3) : 2) : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// While the manager loads, the visibility setters of the item, the bar and the link are held back.
// The getters still read the old values and no window is made. Loaded() applies all three, and the
// bar's window appears only then.
TEST_F(BarModel, WhileLoadingVisibilityWaitsForTheLoadedStep) {
  TzbBar* bar = AddToolbar("Datei");
  auto* item = manager->CreateItem<TzbBarButton>();
  TzbBarItemLink* l = Link(bar, item);
  manager->BeginLoading();
  item->SetVisible(ivNever);
  bar->SetVisible(true);
  l->SetVisible(false);
  EXPECT_EQ(item->Visible(), ivAlways);
  EXPECT_FALSE(bar->Visible());
  EXPECT_TRUE(l->Visible());
  EXPECT_TRUE(windows.empty());
  manager->Loaded();
  EXPECT_EQ(item->Visible(), ivNever);
  EXPECT_TRUE(bar->Visible());
  EXPECT_FALSE(l->Visible());
  EXPECT_EQ(windows.size(), 1u);
}

// ---------------------------------------------------------------- list items

class ListItemTest : public BarModel {
 protected:
  TzbBarSubItem* menu = nullptr;
  TzbBarListItem* list = nullptr;
  // menu is the sub-item whose links receive the list's entries in Expand, and list is the item
  // under test. Both are made fresh for each test.
  void SetUp() override {
    menu = manager->CreateItem<TzbBarSubItem>();
    list = manager->CreateItem<TzbBarListItem>();
  }
  // The menu's links after expansion: the list item's entries in place.
  std::vector<TzbBarItemLink*> Expand() {
    // The entries go in at index 0 with no source link. menu holds nothing else, so the returned
    // links are exactly the entries.
    list->AddListedItemLinks(menu->ItemLinks(), 0, nullptr, true);
    std::vector<TzbBarItemLink*> links;
    for (int i = 0; i < menu->ItemLinks().Count(); ++i) links.push_back(menu->ItemLinks().Items(i));
    return links;
  }
};

// A "-" entry makes no button but makes the next entry begin a group, and the first entry begins a
// group as well. ItemIndex counts the separator, so clicking "Drittes" gives 2, while GetDataIndex
// skips separators and answers 1. SetDataIndex(5) lies beyond the entries and leaves ItemIndex -1.
TEST_F(ListItemTest, EntriesAreNumberedButtonsWithSeparators) {
  list->SetItems({"Erstes", "-", "Drittes"});
  const auto links = Expand();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]->Item()->Caption(), "&1 Erstes");
  EXPECT_EQ(links[1]->Item()->Caption(), "&2 Drittes");
  EXPECT_TRUE(links[0]->StoredBeginGroup());
  EXPECT_TRUE(links[1]->StoredBeginGroup());
  int clicks = 0;
  list->OnClick = [&](TzbBarItem&) { ++clicks; };
  links[1]->Item()->Click();
  EXPECT_EQ(list->ItemIndex, 2);
  EXPECT_EQ(list->GetDataIndex(), 1);
  EXPECT_EQ(clicks, 1);
  list->SetDataIndex(5);
  EXPECT_EQ(list->ItemIndex, -1);
}

// The entry numbers run 1 to 9, then the tenth entry gets A and the eleventh B.
TEST_F(ListItemTest, ElevenEntriesRunFromOneToNineThenLetters) {
  std::vector<std::string> items;
  for (int i = 0; i < 11; ++i) items.push_back("E" + std::to_string(i));
  list->SetItems(items);
  const auto links = Expand();
  ASSERT_EQ(links.size(), 11u);
  EXPECT_EQ(links[8]->Item()->Caption(), "&9 E8");
  EXPECT_EQ(links[9]->Item()->Caption(), "&A E9");
  EXPECT_EQ(links[10]->Item()->Caption(), "&B E10");
}

// With ShowNumbers off, captions have no "&n " prefix. ShowCheck would mark the entry at
// ItemIndex, and ItemIndex counts the separator.
TEST_F(ListItemTest, WithoutNumbersAndWithCheck) {
  list->ShowNumbers = false;
  list->ShowCheck = true;
  list->ItemIndex = 0;
  list->SetItems({"-", "A", "B"});
  const auto links = Expand();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]->Item()->Caption(), "A");
  EXPECT_TRUE(links[0]->StoredBeginGroup());  // a leading "-" gives no separator of its own
  EXPECT_FALSE(links[1]->StoredBeginGroup());
  // Index 0 is the separator, so no entry is checked; index 1 is.
  auto* first = static_cast<TzbBarButton*>(links[0]->Item());
  EXPECT_FALSE(first->Down());
}

TEST_F(ListItemTest, EmptyListIsInvisibleInMenus) {
  // CanBeVisible follows whether the list holds any entry.
  EXPECT_FALSE(list->CanBeVisible());
  list->SetItems({"A"});
  EXPECT_TRUE(list->CanBeVisible());
}

TEST_F(ListItemTest, EntryButtonsAreFreedAfterTheMenuClosed) {
  list->SetItems({"A", "B"});
  Expand();
  const int items = manager->GetItemCount();
  // Removing the entry links alone leaves both entry buttons registered with the manager.
  // ClearItemsData with NeedsClear set frees them, so the item count drops by two.
  list->DeleteListedItemLinks(menu->ItemLinks(), 0);
  list->NeedsClear = true;
  list->ClearItemsData();
  EXPECT_EQ(manager->GetItemCount(), items - 2);
  EXPECT_EQ(list->EntryButtonCount(), 0);
}

// The entries stand in for the list's link in the menu that shows them: when that link goes
// first they let go of it, and when they go first the link forgets them (ASan).
TEST_F(ListItemTest, EntriesLetGoOfTheirSourceLinkWhenItGoes) {
  list->SetItems({"A", "B"});
  auto* outer = manager->CreateItem<TzbBarSubItem>();
  for (bool sourceFirst : {true, false}) {
    SCOPED_TRACE(sourceFirst);
    TzbBarItemLink* source = outer->ItemLinks().Add();
    source->SetItem(list);
    // With a source link passed, each entry link records it as its SourceLink. Both rounds use the
    // same list and end with menu empty.
    list->AddListedItemLinks(menu->ItemLinks(), 0, source, false);
    ASSERT_EQ(menu->ItemLinks().Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(menu->ItemLinks().Items(i)->SourceLink, source);
    if (sourceFirst) {
      outer->ItemLinks().Delete(source);
      for (int i = 0; i < 2; ++i) EXPECT_EQ(menu->ItemLinks().Items(i)->SourceLink, nullptr);
      // Using an entry after its source link is gone must not reach the freed link.
      menu->ItemLinks().Items(0)->UseLink(true);
      list->DeleteListedItemLinks(menu->ItemLinks(), 0);
    } else {
      list->DeleteListedItemLinks(menu->ItemLinks(), 0);
      outer->ItemLinks().Delete(source);
    }
    EXPECT_EQ(menu->ItemLinks().Count(), 0);
  }
}

// ---------------------------------------------------------------- recent-files item

class MRUTest : public BarModel {
 protected:
  TzbBarMRUListItem* mru = nullptr;
  void SetUp() override { mru = manager->CreateItem<TzbBarMRUListItem>(); }
};

TEST_F(MRUTest, NewItemDefaults) {
  // A new recent-files item holds at most five entries, keeps entries when clicked and has no
  // selection.
  EXPECT_EQ(mru->MaxItemCount(), 5);
  EXPECT_FALSE(mru->RemoveItemOnClick);
  EXPECT_EQ(mru->ItemIndex, -1);
  EXPECT_TRUE(mru->Items.empty());
}

TEST_F(MRUTest, TrimmingKeepsTheFirstEntries) {
  mru->SetItems({"1", "2", "3", "4", "5", "6"});
  // SetMaxItemCount trims Items to their first entries only when the value changes. A negative
  // count reads 0, and with 0 neither SetMaxItemCount nor TrimItems removes anything, so all 15
  // entries stay.
  mru->SetMaxItemCount(4);
  EXPECT_EQ(mru->Items, (std::vector<std::string>{"1", "2", "3", "4"}));
  mru->Items.push_back("7");
  mru->SetMaxItemCount(4);  // the same value again trims nothing
  EXPECT_EQ(mru->Items.size(), 5u);
  mru->SetMaxItemCount(-3);
  EXPECT_EQ(mru->MaxItemCount(), 0);
  for (int i = 0; i < 10; ++i) mru->Items.push_back("x");
  mru->TrimItems();
  EXPECT_EQ(mru->Items.size(), 15u);
}

TEST_F(MRUTest, PathEllipsisKeepsTheFileName) {
  const std::string shortPath = "C:\\Projekte\\Haus.zyn";
  // A short path comes back unchanged. A long one keeps the drive and the file name, with "..."
  // between them, and fits in 300 pixels of the default font.
  EXPECT_EQ(ShortenMRUText(shortPath), shortPath);
  std::string longPath = "C:\\";
  for (int i = 0; i < 40; ++i) longPath += "Verzeichnis" + std::to_string(i) + "\\";
  longPath += "Einfamilienhaus Meier.zyn";
  const std::string shown = ShortenMRUText(longPath);
  EXPECT_LT(shown.size(), longPath.size());
  EXPECT_NE(shown.find("..."), std::string::npos);
  // The last 26 characters are the separator followed by the 25 characters of the file name.
  EXPECT_EQ(shown.substr(shown.size() - 26), "\\Einfamilienhaus Meier.zyn");
  EXPECT_EQ(shown.substr(0, 3), "C:\\");
  EXPECT_LE(QFontMetrics(QFont()).horizontalAdvance(ToQString(shown)), 300);
  // Any length: a path far beyond the platform's limit is shortened as well.
  std::string huge = "D:\\" + std::string(5000, 'x') + "\\" + std::string(3000, 'y') + "\\Datei.zyn";
  const std::string hugeShown = ShortenMRUText(huge);
  EXPECT_EQ(hugeShown.substr(hugeShown.size() - 10), "\\Datei.zyn");
  // A long name straight in the root: no folder to leave out, so no "..." in front of it.
  const std::string inRoot = "/" + std::string(80, 'z') + ".zpf";
  EXPECT_EQ(ShortenMRUText(inRoot), inRoot);

  mru->SetItems({longPath});
  mru->AddListedItemLinks(manager->CreateItem<TzbBarSubItem>()->ItemLinks(), 0, nullptr, true);
  ASSERT_EQ(mru->EntryButtonCount(), 1);
  // The entry button shows the number prefix followed by the shortened text, not the full path.
  EXPECT_EQ(mru->EntryButton(0)->Caption(), "&1 " + shown);
}

TEST_F(MRUTest, RemoveItemMatchesTextInEitherCaseOrWithoutTextTheAssociatedObject) {
  int first = 0, second = 0, absent = 0;
  // Three objects for four entries leave "d.zyn" without one. RemoveItem compares texts ignoring
  // case, and each object moves along with its entry.
  mru->SetItems({"c:\\a.zyn", "C:\\B.ZYN", "c:\\c.zyn", "d.zyn"}, {&first, &second, &second});
  mru->RemoveItem("C:\\A.ZYN");
  EXPECT_EQ(mru->Items, (std::vector<std::string>{"C:\\B.ZYN", "c:\\c.zyn", "d.zyn"}));
  EXPECT_EQ(mru->ItemObject(0), &second);
  // Without a text the first entry with the object goes, and the others keep theirs.
  mru->RemoveItem("", &second);
  EXPECT_EQ(mru->Items, (std::vector<std::string>{"c:\\c.zyn", "d.zyn"}));
  EXPECT_EQ(mru->ItemObject(0), &second);
  EXPECT_EQ(mru->ItemObject(1), nullptr);
  // A text that matches no entry, or an object that no entry holds, removes nothing.
  mru->RemoveItem("nicht da");
  mru->RemoveItem("", &absent);
  EXPECT_EQ(mru->Items.size(), 2u);
  // An entry without object is found by a nil object.
  mru->RemoveItem("", nullptr);
  EXPECT_EQ(mru->Items, (std::vector<std::string>{"c:\\c.zyn"}));
  EXPECT_EQ(mru->IndexOfObject(&second), 0);
}

// The entries are file names (UTF-8): accented letters and letters of other scripts match in
// either case.
TEST_F(MRUTest, RemoveItemFoldsTheCaseOfEveryLetter) {
  const struct {
    const char* Entry;
    const char* Text;
  } cases[] = {
      {"/home/nutzer/Ärger.zpf", "/home/nutzer/ärger.zpf"},
      {"/home/nutzer/ÖFFNEN.zpf", "/home/nutzer/öffnen.zpf"},
      {"/home/nutzer/ΣΧΈΔΙΟ.zpf", "/home/nutzer/σχέδιο.zpf"},
  };
  for (const auto& c : cases) {
    // The first entry differs from the removed one only by its accent, and it must stay: case
    // folding keeps accented and plain letters apart.
    mru->SetItems({"/home/nutzer/Arger.zpf", c.Entry, "/home/nutzer/Rest.zpf"});
    mru->RemoveItem(c.Text);
    EXPECT_EQ(mru->Items, (std::vector<std::string>{"/home/nutzer/Arger.zpf", "/home/nutzer/Rest.zpf"})) << c.Entry;
  }
}

TEST_F(MRUTest, RemoveItemOnClickRemovesTheClickedEntry) {
  mru->RemoveItemOnClick = true;
  mru->SetItems({"same.zyn", "other.zyn", "same.zyn"});
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  mru->AddListedItemLinks(sub->ItemLinks(), 0, nullptr, true);
  std::string seen;
  // The handler reads the clicked entry through ItemIndex while it is still there. Afterwards the
  // third entry goes, not the equal first one, and ItemIndex returns to -1.
  mru->OnClick = [&](TzbBarItem&) { seen = mru->Items[mru->ItemIndex]; };
  mru->EntryButton(2)->Click();
  EXPECT_EQ(seen, "same.zyn");
  EXPECT_EQ(mru->Items, (std::vector<std::string>{"same.zyn", "other.zyn"}));
  EXPECT_EQ(mru->ItemIndex, -1);
}

TEST_F(MRUTest, ClickHandlerThatReordersDoesNotRemoveTheWrongEntry) {
  mru->RemoveItemOnClick = true;
  mru->SetItems({"a.zyn", "b.zyn", "c.zyn"});
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  mru->AddListedItemLinks(sub->ItemLinks(), 0, nullptr, true);
  // The handler moves the opened file to the top, as the main window does.
  mru->OnClick = [&](TzbBarItem&) {
    const std::string f = mru->Items[mru->ItemIndex];
    mru->Items.erase(mru->Items.begin() + mru->ItemIndex);
    mru->Items.insert(mru->Items.begin(), f);
  };
  mru->EntryButton(2)->Click();
  EXPECT_EQ(mru->Items, (std::vector<std::string>{"a.zyn", "b.zyn"}));
}

TEST_F(MRUTest, NothingIsRemovedWhileCustomizing) {
  mru->RemoveItemOnClick = true;
  // The item is given a category, and a click made while customizing leaves its entry in place.
  mru->SetCategory(0);
  mru->SetItems({"a.zyn"});
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  mru->AddListedItemLinks(sub->ItemLinks(), 0, nullptr, true);
  manager->SetCustomizing(true);
  mru->EntryButton(0)->Click();
  EXPECT_EQ(mru->Items.size(), 1u);
  manager->SetCustomizing(false);
}

}  // namespace
}  // namespace zyn
