/*
 * Builds a test form that copies the main window's bar setup and offers helpers that drive it
 * through real window input. The constructor does the setup in order: it makes the items with
 * Button and SubItem, links them into the menus, the main menu bar and five toolbars, then adds
 * the side bar and the user dock, and only then creates the screen and lays out the form. The Add*
 * methods extend the finished form, and most end with processEvents and LayoutForm so tests can
 * find the new controls at once. Item callbacks append to Events in the order they fire. The query
 * helpers turn items into controls and screen points, and the input helpers send mouse events to
 * the window under a point.
 */
#include "BarDemoWindow.h"

#include <gtest/gtest.h>

#include "model/base/Cp1252.h"
#include "widgets/bars/BarColorItems.h"
#include "widgets/bars/BarContainerItems.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarListItem.h"
#include "widgets/bars/BarMRUListItem.h"
#include "widgets/bars/BarSpinEdit.h"
#include "widgets/bars/BarTreeItems.h"
#include "platform/QtText.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/BarCategories.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarStoredItem.h"
#include "widgets/bars/ThemeManager.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace zyn::test {

namespace {
// Converts a UTF-8 literal with Utf8ToAnsi, so captions with umlauts reach the items in the
// single-byte encoding; pure ASCII captions are passed as they are.
std::string A(const char* utf8) { return Utf8ToAnsi(utf8); }
}  // namespace

BarDemoWindow::BarDemoWindow(const std::string& layoutFile, bool allowCustomizing) {
  // The built-in theme engine is switched on before the manager and any bar exist.
  static_cast<TBuiltInThemeEngine*>(GetThemeEngine())->SetActive(true);
  Form.setObjectName(QStringLiteral("BarDemoForm"));
  Form.setGeometry(40, 40, 640, 400);
  Client = new QWidget(&Form);
  // The manager is attached to the form; the form must exist before any item or bar is made.
  Manager = std::make_unique<TzbBarManager>(&Form);
  TzbBarManager& m = *Manager;
  SetupDemoManager(m);
  // NotDocking is a set, so both edges are combined; bars cannot dock at the left or right edge.
  m.NotDocking = DockingSet(dsLeft) | DockingSet(dsRight);
  // An empty layoutFile means nothing is stored. This flag also decides when Loaded runs further
  // down.
  m.StoreInIniFile = !layoutFile.empty();
  m.IniFileName = layoutFile;
  // Manager-level click hook; a button click can also log "OnClick:<name>" from the item's own
  // OnClick set in Button.
  m.OnClickItem = [this](TzbBarManager&, TzbBarItem& item) { Events.push_back("OnClickItem:" + item.Name); };
  // The form shows the help of an entry as a tip below it (the program has no help viewer).
  m.OnHelp = [this](TzbBarManager&, const TzbBarHelpRequest& r) {
    // For example, help context 101 requested from a popup logs "OnHelp:101:popup".
    Events.push_back("OnHelp:" + std::to_string(r.HelpContext) + (r.Popup ? ":popup" : ""));
    LastHelp = r;
    QToolTip::showText(r.Position, QStringLiteral("Hilfe, Thema %1").arg(r.HelpContext));
  };

  // Menus.
  auto* projekt = SubItem("Datei1", "&Projekt");
  // Sub-items are made first so that buttons can be linked into them; the first argument is the
  // Name that Item() looks up.
  auto* info = SubItem("Informationen1", "Informationen...");
  auto* nopen = SubItem("NOpen", A("Neu öffnen"));
  auto* komponenten = SubItem("Bearbeiten1", "&Komponenten");
  auto* system = SubItem("Steuermodul1", "&System");
  auto* datenbanken = SubItem("Datenbanken1", "&Datenbanken");
  auto* einstellungen = SubItem("Einstellungen1", "&Einstellungen");
  auto* hilfe = SubItem("Hilfe1", "&Hilfe");

  // The third argument true gives the button the test glyph.
  auto* neu = Button("Neu1", "&Neu...", true);
  // The character ORed with scCtrl makes the shortcut Ctrl+N.
  neu->SetShortCut(static_cast<TShortCut>('N' | scCtrl));
  auto* oeffnen = Button("ffnen1", A("Ö&ffnen..."), true);
  auto* speichern = Button("Speichern1", "&Speichern", true);
  speichern->SetShortCut(static_cast<TShortCut>('S' | scCtrl));
  auto* speichernUnter = Button("Speichernunter1", "Speichern &unter...");
  auto* schliessen = Button("Schlieen1", A("S&chließen"));
  auto* transfer = Button("Transfer", A("Übertragen"), true);
  auto* kunde = Button("Kundendaten1", "Kunde...", true);
  auto* drucken = Button("Drucken1", "Projektdokumentation");
  auto* beenden = Button("Beenden1", "&Beenden");
  auto* zuletzt = Button("Zuletzt1", "projekt.zpf");
  // The third argument begins a new group at that link.
  Add(projekt->ItemLinks(), neu);
  Add(projekt->ItemLinks(), oeffnen, true);
  Add(projekt->ItemLinks(), nopen);
  Add(projekt->ItemLinks(), speichern, true);
  Add(projekt->ItemLinks(), speichernUnter);
  Add(projekt->ItemLinks(), schliessen);
  Add(projekt->ItemLinks(), transfer, true);
  Add(projekt->ItemLinks(), info, true);
  Add(projekt->ItemLinks(), drucken, true);
  Add(projekt->ItemLinks(), beenden, true);
  // "Informationen..." is itself a sub-item inside "&Projekt", so "Kunde..." sits one level
  // deeper.
  Add(info->ItemLinks(), kunde);
  // The recent-files item is made directly, not through Button, so it has no glyph and gets its
  // own OnClick, which logs under the Name "MRU".
  auto* mru = Manager->CreateItem<TzbBarMRUListItem>();
  mru->Name = "MRU";
  mru->SetItems({"C:\\Projekte\\Schule.zpf", "C:\\Projekte\\Halle.zpf"});
  mru->OnClick = [this](TzbBarItem& item) { Events.push_back("OnClick:" + item.Name); };
  // The "Neu öffnen" menu holds the MRU entries, then "projekt.zpf" in a group of its own.
  Add(nopen->ItemLinks(), mru);
  Add(nopen->ItemLinks(), zuletzt, true);

  auto* steuermodule = Button("Steuermodule1", "Steuermodule...", true);
  auto* displays = Button("Displaybearbeiten", "Displays...", true);
  auto* module = Button("Module1", "Module..,", true);
  auto* uhren1 = Button("Uhren1", "Tagesuhren...", true);
  auto* uhren2 = Button("Uhren2", "Wochenuhren...", true);
  auto* uhren3 = Button("Uhren3", "JRM Uhren...", true);
  auto* texte = Button("Texte1", "Anzeigetexte...", true);
  auto* merker = Button("Merker1", "Merker...", true);
  auto* gruppen = Button("Gruppen1", "Gruppen.-.", true);
  auto* por = Button("POR1", "Einschaltbedingungen...", true);
  // The first three components go in without separators; the clocks, texts and "POR1" each begin a
  // group.
  for (TzbBarItem* item : std::initializer_list<TzbBarItem*>{steuermodule, displays, module})
    Add(komponenten->ItemLinks(), item);
  Add(komponenten->ItemLinks(), uhren1, true);
  Add(komponenten->ItemLinks(), uhren2);
  Add(komponenten->ItemLinks(), uhren3);
  Add(komponenten->ItemLinks(), texte, true);
  Add(komponenten->ItemLinks(), merker);
  Add(komponenten->ItemLinks(), gruppen);
  Add(komponenten->ItemLinks(), por, true);

  auto* stmInfo = Button("STMInfo", A("&Informationen über Programm im Steuermodul..."), true);
  auto* auslesen = Button("Auslesen1", "Steuermodul &auslesen...");
  Add(system->ItemLinks(), stmInfo);
  Add(system->ItemLinks(), auslesen);
  // Buttons used only once are made inline and kept in no variable.
  Add(datenbanken->ItemLinks(), Button("Kundendaten2", "&Kundendaten"));
  Add(einstellungen->ItemLinks(), Button("Allgemein1", "&Allgemein..."));
  Add(einstellungen->ItemLinks(), Button("Basisdaten1", "Firmendaten"));
  auto* inhalt = Button("Inhalt1", "&Inhalt", true);
  // The hint has two parts separated by '|'.
  inhalt->SetHint("Inhalt der Hilfe|Zeigt den Inhalt der Hilfe");
  Add(hilfe->ItemLinks(), inhalt);
  Add(hilfe->ItemLinks(), Button("berZYN1", "I&nfo über ZYN..."), true);

  // These five buttons are linked into no menu, only into toolbars. SortIntoCategories therefore
  // gives them the "Programmierung" category.
  auto* projektdaten = Button("Projektdaten1", "Projekt...", true);
  auto* erstellen = Button("Erstellen", "Projekt erstellen", true);
  auto* basis = Button("Basis", "Basisprogrammierung", true);
  auto* funktion = Button("Funktion", "Funktionsprogrammierung", true);
  auto* display = Button("BtnDisplayProg", "Display", true);

  // Help contexts of a few entries.
  projekt->HelpContext = 100;
  // Only these three items get help contexts; the customizing branch below sets the manager's own
  // context.
  neu->HelpContext = 101;
  inhalt->HelpContext = 301;

  // Design states of the program: the group "Speichern" (saving and closing the project) starts
  // disabled.
  TzbBarGroup* saving = m.CreateGroup();
  // The group is named so it can be found by its name.
  saving->SetName("Speichern");
  for (TzbBarItem* item : std::initializer_list<TzbBarItem*>{speichern, speichernUnter, schliessen}) saving->Add(item);
  // Disabling the group disables all three save and close items at once, in the menus and on the
  // toolbar.
  saving->SetEnabled(false);

  // Bars.
  MainMenu = AddDemoMainMenu(m);
  // The main menu takes five menus without separators; "&Hilfe" begins a group.
  for (TzbBarItem* item : std::initializer_list<TzbBarItem*>{projekt, komponenten, system, datenbanken, einstellungen})
    Add(MainMenu->ItemLinks(), item);
  Add(MainMenu->ItemLinks(), hilfe, true);

  // A toolbar recipe: its caption, plus each item paired with whether it begins a group.
  struct TToolbarLayout {
    const char* Caption;
    std::vector<std::pair<TzbBarItem*, bool>> Items;
  };
  // The toolbars reuse the same items as the menus, so one item has several links and a change to
  // the item shows in both places.
  const std::vector<TToolbarLayout> layouts = {
      {"Dateimenü", {{neu, false}, {oeffnen, false}, {speichern, false}, {projektdaten, true}, {kunde, false}}},
      {"Bearbeiten",
       {{steuermodule, false},
        {displays, false},
        {module, false},
        {uhren1, true},
        {uhren2, false},
        {uhren3, false},
        {merker, true},
        {texte, false},
        {gruppen, true}}},
      {"VADAzivu", {{stmInfo, false}, {erstellen, false}, {transfer, false}}},
      {"Hilfe", {{inhalt, false}}},
      {"Programmiermenü", {{basis, false}, {funktion, false}, {display, false}, {por, true}}},
  };
  // Each bar's docked-left offset grows by 120, so the five bars start at 0, 120, 240, 360 and 480
  // in row 1.
  int left = 0;
  for (const TToolbarLayout& layout : layouts) {
    TzbBar* bar = m.Bars().Add();
    bar->SetCaption(A(layout.Caption));
    // The last toolbar shows its mark (quick customization); the others end at their last button.
    bar->ShowMark = std::string(layout.Caption) == "Programmiermenü";
    bar->SetRow(1);
    bar->SetDockedLeft(left);
    left += 120;
    bar->SetDockingStyle(dsTop);
    // The bool of each pair is passed on as the begin-group flag.
    for (const auto& [item, group] : layout.Items) Add(bar->ItemLinks(), item, group);
    // Toolbars keeps the order of layouts, so Toolbars[4] is "Programmiermenü".
    Toolbars.push_back(bar);
  }
  if (allowCustomizing) {
    m.CanCustomize = true;
    // The customizing form's help button (with ShowHelpButton) shows help 900, as a tip as F1 help.
    m.HelpContext = 900;
    neu->SetDescription(A("Legt ein neues Projekt an."));
    // This runs after every menu has its links, so the recursive sort sees the whole menu tree.
    SortIntoCategories({projekt, komponenten, system, datenbanken, einstellungen, hilfe});
  }
  // A stored layout is read in the Loaded step, so with one the bars get their place first.
  if (!m.StoreInIniFile) m.Loaded();
  // The side bar creates the client's horizontal layout, which AddUserDock then extends. Calling
  // these two in the other order would leave AddUserDock without a layout.
  AddSideBar();
  AddUserDock();
  // The screen is created after the client holds the side bar and the dock, and it is told which
  // widget is the client area.
  Screen = std::make_unique<TzbBarScreen>(m);
  Screen->SetClientWidget(Client);
  // Bars become visible only once the screen exists.
  MainMenu->SetVisible(true);
  for (TzbBar* bar : Toolbars) bar->SetVisible(true);
  // Loaded runs exactly once: here when a layout is stored, otherwise before the side bar.
  if (m.StoreInIniFile) m.Loaded();
  // Showing the form and handling events first gives it a native window, which LayoutForm and the
  // input helpers need.
  Form.show();
  QApplication::processEvents();
  Screen->LayoutForm();
}

BarDemoWindow::~BarDemoWindow() {
  // The pointer is left as the next test expects to find it: a button a test pressed without
  // releasing it would turn the next test's moves into drags, and a pointer left where the next test
  // moves it first would send no move at all (an unmoved pointer sends none).
  if (QWindow* window = Form.windowHandle()) {
    // Each of the three buttons that is still down is released.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
      if (QGuiApplication::mouseButtons() & button) QTest::mouseRelease(window, button);
    // (-20, -20) lies outside the form, above and to the left of its window.
    QTest::mouseMove(window, QPoint(-20, -20));
  }
  // Owned objects go first in this order: the other form, the popup menus, the side-bar store and
  // the action, then the screen, then the manager.
  OtherForm.reset();
  UndoMenu.reset();
  ContextMenu.reset();
  SideStore.reset();
  OpenAction.reset();
  Screen.reset();
  // UserDock is not reset here; as a member it is destroyed after this body, and so after the
  // manager.
  Manager.reset();
  // Events posted during the teardown are handled while the form itself still exists.
  QApplication::processEvents();
}

// Gives every item a category: the menus go to "Menüs", each menu's entries, including those of
// nested sub-items, go to a category named after its caption, and the rest go to "Programmierung".
// Existing categories are cleared first.
void BarDemoWindow::SortIntoCategories(const std::vector<TzbBarSubItem*>& menus) {
  TzbBarManagerCategories& categories = Manager->Categories();
  categories.Clear();
  const int menuCategory = categories.Add(A("Menüs"));
  // The lambda is held in a std::function so that it can call itself for nested menus.
  std::function<void(TzbBarItemLinks&, int)> sort = [&sort](TzbBarItemLinks& links, int category) {
    for (int i = 0; i < links.Count(); ++i) {
      TzbBarItem* item = links.Items(i)->Item();
      // Links without an item are skipped, and so is any item whose category is already set (not
      // negative). An item that sits in several menus keeps the category of the first menu sorted.
      if (!item || item->Category() >= 0) continue;
      item->SetCategory(category);
      // Nested sub-items ("Informationen...", "Neu öffnen") and their entries take the category of
      // the outer menu, not "Menüs".
      if (TzbBarItemLinks* sub = SubItemLinksOf(*item)) sort(*sub, category);
    }
  };
  for (TzbBarSubItem* menu : menus) {
    std::string name;
    // Ampersands are dropped from the caption, so "&Projekt" names the category "Projekt".
    for (char c : menu->Caption())
      if (c != '&') name += c;
    // Each top-level menu is put in "Menüs" before its entries are sorted.
    menu->SetCategory(menuCategory);
    sort(menu->ItemLinks(), categories.Add(name));
  }
  // What is still uncategorized here is linked only in toolbars, for example "Projekt..." or
  // "Basisprogrammierung".
  const int toolbarOnly = categories.Add("Programmierung");
  for (int i = 0; i < Manager->GetItemCount(); ++i)
    if (Manager->GetItem(i)->Category() < 0) Manager->GetItem(i)->SetCategory(toolbarOnly);
}

void BarDemoWindow::AddSideBar() {
  // The layout has no margins, so the side bar starts at the client's left edge.
  auto* layout = new QHBoxLayout(Client);
  layout->setContentsMargins(0, 0, 0, 0);
  SideBar = new TzbSideBar(Client);
  // The fixed width of 150 is what AddContextMenu uses to place its panel to the right of the side
  // bar.
  SideBar->setFixedWidth(SideBarWidth);
  // The store (empty until AddStoredSideItem) is set first: setting a store clears the groups.
  SideStore = std::make_unique<TzbSideBarStore>();
  // The store is set before the sample groups are built, so setting it clears nothing.
  SideBar->SetStore(SideStore.get());
  BuildSampleSideBar(*SideBar, SideImages);
  SideBar->OnItemClick = [this](TzbSideBar&, TzbSideBarItem& item) {
    // The frame key in CustomData is logged, for example "OnItemClick:FrOeffnen" for the item
    // AddStoredSideItem adds.
    Events.push_back("OnItemClick:" + item.CustomData);
  };
  layout->addWidget(SideBar);
}

void BarDemoWindow::AddUserDock() {
  // The middle column holds a stretch above and below the dock, which puts the dock half way down
  // the client area.
  auto* middle = new QWidget(Client);
  middle->setObjectName(QStringLiteral("Middle"));
  auto* column = new QVBoxLayout(middle);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch(1);
  // The dock control is named "UserDock", lives in the middle column and is tied to the manager.
  UserDock = std::make_unique<TzbBarDockControl>(middle, "UserDock", Manager.get());
  column->addWidget(UserDock->Widget());
  column->addStretch(1);
  // This relies on AddSideBar having set a box layout on the client. Stretch factor 1 gives the
  // middle column all the width left beside the side bar.
  static_cast<QBoxLayout*>(Client->layout())->addWidget(middle, 1);
}

QPoint BarDemoWindow::SideBarItemPoint(const TzbSideBarItem& item) const {
  // The item centre comes in side-bar coordinates and is mapped to a screen point.
  return SideBar->mapToGlobal(ItemCentre(*SideBar, item));
}

QPoint BarDemoWindow::SideBarGroupPoint(const TzbSideGroup& group) const {
  return SideBar->mapToGlobal(GroupCentre(*SideBar, group));
}

// Makes a manager-owned button with the given Name and caption. Its OnClick logs "OnClick:<Name>"
// to Events.
TzbBarButton* BarDemoWindow::Button(const std::string& name, const std::string& caption, bool glyph) {
  auto* b = Manager->CreateItem<TzbBarButton>();
  b->Name = name;
  b->SetCaption(caption);
  if (glyph) b->SetGlyph(TestGlyph());
  // Callers such as AddLookItems replace this OnClick with their own.
  b->OnClick = [this](TzbBarItem& item) { Events.push_back("OnClick:" + item.Name); };
  return b;
}

// Sub-items get no OnClick and no glyph.
TzbBarSubItem* BarDemoWindow::SubItem(const std::string& name, const std::string& caption) {
  auto* s = Manager->CreateItem<TzbBarSubItem>();
  s->Name = name;
  s->SetCaption(caption);
  return s;
}

void BarDemoWindow::Add(TzbBarItemLinks& links, TzbBarItem* item, bool beginGroup) { AddLink(links, item, beginGroup); }

// Adds a bottom toolbar that fills its whole row. Events are handled again after LayoutForm, so
// the new layout has taken effect before the bar is returned.
TzbBar* BarDemoWindow::AddStatusBar() {
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Status");
  bar->ShowMark = false;
  bar->BorderStyle = bbsNone;
  bar->SetWholeRow(true);
  bar->SetDockingStyle(dsBottom);
  auto* ready = Manager->CreateItem<TzbBarButton>();
  ready->SetCaption("Bereit");
  // With psCaption, "Bereit" shows as text only.
  ready->SetPaintStyle(psCaption);
  AddLink(bar->ItemLinks(), ready);
  bar->SetVisible(true);
  QApplication::processEvents();
  Screen->LayoutForm();
  QApplication::processEvents();
  return bar;
}

// Sets up personalized menus. subItemName must name a sub-item whose menu has at least two
// entries. MenusExpanded is called on the class, so the collapsed state holds for every bar
// control.
void BarDemoWindow::UseFirstTwoEntriesOf(const std::string& subItemName) {
  Manager->MenusShowRecentItemsFirst = true;
  TCustomzbBarControl::MenusExpanded() = false;
  TzbBarItemLinks& links = static_cast<TzbBarSubItem*>(Item(subItemName))->ItemLinks();
  // Every use count is zeroed first, so earlier use cannot make other entries count as recent.
  for (int i = 0; i < links.Count(); ++i) links.Items(i)->UseCount = 0;
  // The first two links are each used ten times, and all the others stay at zero.
  for (int n = 0; n < 10; ++n) {
    links.Items(0)->UseLink(true);
    links.Items(1)->UseLink(true);
  }
}

TzbBar* BarDemoWindow::AddImageBar() {
  // Each picture is 16 x 16 and transparent, with a 12 x 12 filled square from pixel 2 to pixel
  // 13.
  auto square = [](QRgb colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 2; y < 14; ++y)
      for (int x = 2; x < 14; ++x) image.setPixel(x, y, colour);
    return image;
  };
  // The lists are cleared first, so calling this again does not append more pictures.
  BarImages.Clear();
  BarImages.Add(square(ImageBlue));
  BarImages.Add(square(ImageGreen));
  DisabledBarImages.Clear();
  DisabledBarImages.Add(square(ImageGrey));
  DisabledBarImages.Add(square(ImageGrey));
  Manager->SetImages(&BarImages);
  Manager->SetDisabledImages(&DisabledBarImages);
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Bilder");
  bar->ShowMark = false;
  bar->SetRow(2);
  bar->SetDockingStyle(dsTop);
  const char* names[] = {"BildBlau", "BildGruen", "BildOhne"};
  // Index 5 lies beyond both two-picture lists.
  const int indexes[] = {0, 1, 5};
  for (int i = 0; i < 3; ++i) {
    TzbBarButton* b = Button(names[i], names[i]);
    b->SetImageIndex(indexes[i]);
    Add(bar->ItemLinks(), b);
  }
  // "BildGruen" is disabled after linking, so it draws from index 1 of the disabled list.
  Item("BildGruen")->SetEnabled(false);
  bar->SetVisible(true);
  QApplication::processEvents();
  Screen->LayoutForm();
  return bar;
}

TzbBar* BarDemoWindow::AddEditBar() {
  auto* edit = Manager->CreateItem<TzbBarEdit>();
  edit->Name = "Suche";
  edit->SetCaption("Suche");
  edit->SetShowCaption(true);
  edit->SetWidth(120);
  auto* combo = Manager->CreateItem<TzbBarCombo>();
  combo->Name = "Ansicht";
  combo->SetCaption("Ansicht");
  combo->SetItems({"Liste", "Baum", "Details", "Symbole"});
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Suchen");
  bar->ShowMark = false;
  bar->SetRow(2);
  bar->SetDockingStyle(dsTop);
  Add(bar->ItemLinks(), edit);
  // The combo begins a group after the edit; the bar shares row 2 with the other bars placed
  // there.
  Add(bar->ItemLinks(), combo, true);
  bar->SetVisible(true);
  QApplication::processEvents();
  Screen->LayoutForm();
  return bar;
}

namespace {

// Kind 0 is a red antialiased circle, kind 1 a green square and any other value a blue triangle,
// in that order in FieldImages.
QImage FieldPicture(int kind) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  if (kind == 0) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  } else if (kind == 1) {
    p.fillRect(2, 2, 12, 12, QColor(0, 140, 0));
  } else {
    p.setBrush(QColor(0, 0, 200));
    const QPoint triangle[3] = {QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)};
    p.drawPolygon(triangle, 3);
  }
  return image;
}

}  // namespace

TzbBar* BarDemoWindow::AddMoreFieldsBar() {
  // The pictures are added only while the list is empty, so repeated calls keep three of them.
  if (FieldImages.Count() == 0)
    for (int kind = 0; kind < 3; ++kind) FieldImages.Add(FieldPicture(kind));
  auto* color = Manager->CreateItem<TzbBarColorCombo>();
  color->Name = "Farbe";
  color->SetCaption("Farbe");
  color->SetWidth(120);
  color->SetShowCustomColorButton(true);
  color->SetColor(clRed);
  auto* font = Manager->CreateItem<TzbBarFontNameCombo>();
  font->Name = "Schrift";
  font->SetCaption("Schrift");
  font->SetWidth(130);
  font->SetText("DejaVu Sans");
  auto* image = Manager->CreateItem<TzbBarImageCombo>();
  image->Name = "Symbol";
  image->SetCaption("Symbol");
  image->SetWidth(100);
  image->SetItems({"Kreis", "Quadrat", "Dreieck"});
  image->SetImages(&FieldImages);
  // Entry i shows picture i, so "Kreis" shows the circle.
  for (int i = 0; i < 3; ++i) image->SetImageIndexes(i, i);
  // Entry 1, "Quadrat", starts selected.
  image->SetItemIndex(1);
  auto* tree = Manager->CreateItem<TzbBarTreeViewCombo>();
  tree->Name = "Raum";
  tree->SetCaption("Raum");
  tree->SetWidth(110);
  tree->SetImages(&FieldImages);
  // A null parent makes a root node, and the last argument is the picture index: buildings 1
  // (square), floors 2 (triangle), rooms 0 (circle).
  TTreeNode* house = tree->AddNode(nullptr, "Haus", 1);
  TTreeNode* ground = tree->AddNode(house, "Erdgeschoss", 2);
  tree->AddNode(ground, "Flur", 0);
  tree->AddNode(ground, A("Küche"), 0);
  TTreeNode* upper = tree->AddNode(house, "Obergeschoss", 2);
  tree->AddNode(upper, "Bad", 0);
  tree->AddNode(upper, "Schlafzimmer", 0);
  tree->AddNode(nullptr, "Garage", 1);
  tree->SetText("Flur");
  auto* spin = Manager->CreateItem<TzbBarSpinEdit>();
  spin->Name = "Anzahl";
  spin->SetCaption("Anzahl");
  spin->SetWidth(60);
  spin->SetMaxValue(99);
  spin->SetValue(5);
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Weitere Felder");
  bar->ShowMark = false;
  bar->SetRow(3);
  bar->SetDockingStyle(dsTop);
  for (TzbBarItem* item : std::initializer_list<TzbBarItem*>{color, font, image, tree, spin})
    Add(bar->ItemLinks(), item);
  bar->SetVisible(true);
  QApplication::processEvents();
  Screen->LayoutForm();
  return bar;
}

TzbBar* BarDemoWindow::AddHostingItems() {
  // The hosted edit is a child of the form; the container item shows it on the bar.
  HostedEdit = new QLineEdit(&Form);
  HostedEdit->setObjectName(QStringLiteral("Suchtext"));
  HostedEdit->setText(QStringLiteral("Schule"));
  HostedEdit->resize(120, 20);
  auto* container = Manager->CreateItem<TzbBarControlContainerItem>();
  container->Name = "Suchfeld";
  container->SetCaption("Suchfeld");
  container->SetControl(HostedEdit);
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Suchfeld");
  bar->ShowMark = false;
  bar->SetRow(2);
  bar->SetDockingStyle(dsTop);
  Add(bar->ItemLinks(), Button("Suchen1", "Suchen", true));
  Add(bar->ItemLinks(), container, true);

  auto* ansicht = Manager->CreateItem<TzbBarInPlaceSubItem>();
  ansicht->Name = "Ansicht";
  ansicht->SetCaption("&Ansicht");
  Add(ansicht->ItemLinks(), Button("KleineSymbole1", "&Kleine Symbole"));
  Add(ansicht->ItemLinks(), Button("Liste1", "&Liste"));
  Add(ansicht->ItemLinks(), Button("Details1", "&Details"));
  auto* toolbars = Manager->CreateItem<TzbBarToolbarsListItem>();
  toolbars->Name = "Symbolleisten";
  toolbars->SetCaption("&Symbolleisten");
  // The constructor's "Einstellungen1" must exist; both new items go at the end of its menu, each
  // beginning a group.
  auto& einstellungen = static_cast<TzbBarSubItem&>(*Item("Einstellungen1"));
  Add(einstellungen.ItemLinks(), ansicht, true);
  Add(einstellungen.ItemLinks(), toolbars, true);
  bar->SetVisible(true);
  QApplication::processEvents();
  Screen->LayoutForm();
  return bar;
}

TzbBarSubItem* BarDemoWindow::AddLongMenu() {
  auto* lang = SubItem("Lang", "&Lang");
  // Sixty buttons with Names "Eintrag0" to "Eintrag59" and captions with a space, all without a
  // glyph.
  for (int i = 0; i < 60; ++i)
    Add(lang->ItemLinks(), Button("Eintrag" + std::to_string(i), "Eintrag " + std::to_string(i)));
  // "Lang" goes after "&Hilfe" on the main menu bar.
  Add(MainMenu->ItemLinks(), lang);
  QApplication::processEvents();  // the menu bar lays its new entry out
  return lang;
}

TzbBarSubItem* BarDemoWindow::AddLookItems() {
  TzbBarManager& m = *Manager;
  // The look category is added after any existing categories.
  const int category = m.Categories().Add(LookCategory);
  auto* looks = SubItem("Darstellung1", "&Darstellung");
  // Its menu has a side strip, painted in the active caption colour.
  looks->SetBarSize(18);
  // The side strip is filled with the active caption colour over the whole rectangle given.
  looks->OnPaintBar = [](TzbBarItem&, TCanvas& canvas, const TRect& r) {
    canvas.Brush.Color = clActiveCaption;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
  };
  auto* undo = Button("Rueckgaengig", A("Rückgängig"), true);
  undo->SetButtonStyle(bsDropDown);
  // The undo popup is owned here and parented to the form; the destructor resets it before the
  // manager.
  UndoMenu = std::make_unique<TzbBarPopupMenu>(&Form);
  Add(UndoMenu->ItemLinks(), Button("UndoTyping", A("Eingabe rückgängig")));
  Add(UndoMenu->ItemLinks(), Button("UndoDelete", A("Löschen rückgängig")));
  undo->SetDropDownMenu(UndoMenu.get());
  struct TLook {
    const char* Name;
    const char* Caption;
    TzbBarManagerStyle Style;
  };
  const TLook kinds[] = {{"LookStandard", "Standard", bmsStandard},
                         {"LookEnhanced", "Erweitert", bmsEnhanced},
                         {"LookFlat", "Flach", bmsFlat},
                         {"LookXP", "XP", bmsXP},
                         {"LookOffice11", "Office 2003", bmsOffice11}};
  std::vector<TzbBarItem*> items = {looks, undo};
  for (const TLook& look : kinds) {
    TzbBarButton* button = Button(look.Name, look.Caption, look.Style == bmsXP);
    button->SetButtonStyle(bsChecked);
    // All five buttons share group index 1, so checking one releases the others; the one matching
    // the manager's current style starts down.
    button->SetGroupIndex(1);
    button->SetDown(m.Style() == look.Style);
    // The style is copied into each lambda, so each button sets its own style.
    const TzbBarManagerStyle style = look.Style;
    button->OnClick = [this, style](TzbBarItem& item) {
      Events.push_back("OnClick:" + item.Name);
      Manager->SetStyle(style);
    };
    Add(looks->ItemLinks(), button);
    items.push_back(button);
  }
  auto* windows = Manager->CreateItem<TzbBarListItem>();
  windows->Name = "Fenster";
  windows->SetCaption("Fenster");
  windows->SetItems({"Fenster 1", "Fenster 2"});
  auto* name = Manager->CreateItem<TzbBarEdit>();
  name->Name = "Name";
  name->SetCaption("Name");
  auto* style = Manager->CreateItem<TzbBarCombo>();
  style->Name = "Stil";
  style->SetCaption("Stil");
  style->SetItems({"Hell", "Dunkel"});
  // Only "Darstellung" is linked into a menu; the drop-down button, the list, the edit and the
  // combo are reachable only through the category.
  items.insert(items.end(), {windows, name, style});
  for (TzbBarItem* item : items) item->SetCategory(category);
  Add(static_cast<TzbBarSubItem*>(Item("Einstellungen1"))->ItemLinks(), looks, true);
  return looks;
}

QWidget* BarDemoWindow::AddContextMenu() {
  NotePanel = new QWidget(Client);
  NotePanel->setObjectName("Notizfeld");
  // The panel is not in the client's layout; setGeometry alone places it at (160, 10) in client
  // coordinates, 10 pixels right of the side bar.
  NotePanel->setGeometry(SideBarWidth + 10, 10, 160, 60);
  NoteEdit = new QLineEdit(NotePanel);
  NoteEdit->setObjectName("Notiztext");
  NoteEdit->setGeometry(10, 10, 120, 24);
  NotePanel->show();
  ContextMenu = std::make_unique<TzbBarPopupMenu>(&Form);
  struct TEntry {
    const char* Name;
    const char* Caption;
    char Key;
  };
  for (const TEntry& e : {TEntry{"Ausschneiden", "Aus&schneiden", 'X'}, TEntry{"Kopieren", "&Kopieren", 'C'},
                          TEntry{"Einfuegen", "&Einfügen", 'V'}}) {
    TzbBarButton* b = Button(e.Name, A(e.Caption));
    // Each key ORed with scCtrl gives Ctrl+X, Ctrl+C and Ctrl+V.
    b->SetShortCut(static_cast<TShortCut>(e.Key | scCtrl));
    Add(ContextMenu->ItemLinks(), b);
  }
  // The popup-menu link binds the context menu to the panel.
  ContextMenuLink = Manager->PopupMenuLinks().Add();
  ContextMenuLink->SetControl(NotePanel);
  ContextMenuLink->SetPopupMenu(ContextMenu.get());
  return NotePanel;
}

void BarDemoWindow::AddBackgrounds() {
  QImage bar(8, 8, QImage::Format_RGB32);
  bar.fill(BarTileColor);
  QImage menu(8, 8, QImage::Format_RGB32);
  menu.fill(MenuTileColor);
  // Both tiles are single-colour 8 x 8 pictures.
  Manager->Backgrounds().SetBar(bar);
  Manager->Backgrounds().SetSubMenu(menu);
  QApplication::processEvents();
}

TzbBar* BarDemoWindow::AddRecentFilesBar() {
  // This requires the "MRU" item from the constructor, which now also gets a second link on this
  // bar.
  auto* mru = static_cast<TzbBarMRUListItem*>(Item("MRU"));
  mru->OnGetData = [this](TzbBarItem&) { ++MRUDataRequests; };
  auto* mark = Manager->CreateItem<TzbBarCombo>();
  mark->Name = "Markierung";
  mark->SetCaption("Markierung");
  mark->SetItems({"Rot", A("Grün"), "Blau"});
  mark->SetItemIndex(0);
  // The lambda captures the combo pointer and draws on its item canvas; it returns when that
  // canvas is null or the index is negative.
  mark->OnDrawItem = [mark](TzbBarItem&, int index, const TRect& rect, bool selected) {
    TCanvas* canvas = mark->GetItemCanvas();
    if (!canvas || index < 0) return;
    static const TColor colors[] = {0x0000FF, 0x00C000, 0xFF0000};  // $00BBGGRR
    canvas->Brush.Color = selected ? clHighlight : clWindow;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(rect);
    // The square is the row height less 4, at least 1 pixel: an 18-pixel row gives a 14-pixel
    // square at (left+2, top+2) and text from left+20.
    const int side = std::max(1, rect.Height() - 4);
    // The colour is chosen by index % 3.
    canvas->Brush.Color = colors[index % 3];
    canvas->FillRect(Rect(rect.Left + 2, rect.Top + 2, rect.Left + 2 + side, rect.Top + 2 + side));
    canvas->Brush.Style = bsClear;
    canvas->Font.Color = selected ? clHighlightText : clWindowText;
    canvas->TextOut(rect.Left + side + 6, rect.Top + 1, ToQString(mark->Items()[index]));
  };
  TzbBar* bar = Manager->Bars().Add();
  bar->SetCaption("Zuletzt");
  bar->ShowMark = false;
  bar->SetRow(4);
  bar->SetDockingStyle(dsTop);
  Add(bar->ItemLinks(), mru);
  Add(bar->ItemLinks(), mark, true);
  bar->SetVisible(true);
  QApplication::processEvents();
  Screen->LayoutForm();
  return bar;
}

TzbSideBarItem* BarDemoWindow::AddStoredSideItem() {
  // The action has no parent; the unique_ptr owns it.
  OpenAction = std::make_unique<QAction>(QString::fromUtf8("Projekt öffnen"));
  QObject::connect(OpenAction.get(), &QAction::triggered, [this] { ++OpenActionRuns; });
  TzbStoredSideItem* stored = SideStore->CreateItem();
  stored->Name = "Oeffnen";
  stored->SetLargeImage(0);
  stored->SetAction(OpenAction.get());
  // The side bar needs at least one group; the new item goes at the end of the first.
  TzbSideGroup* group = SideBar->Groups().GetItem(0);
  TzbSideBarItem* item = group->Items().Add();
  // A click on this item logs "OnItemClick:FrOeffnen".
  item->CustomData = "FrOeffnen";
  item->SetStoredItem(stored);
  QApplication::processEvents();
  return item;
}

QWidget* BarDemoWindow::AddFormWithoutManager(bool allowCall) {
  // The flag is set before the other form exists.
  Manager->AllowCallFromAnotherForm = allowCall;
  OtherForm = std::make_unique<QWidget>();
  OtherForm->setObjectName(QStringLiteral("NotizForm"));
  OtherForm->setWindowTitle(QStringLiteral("Notizen"));
  // The other form is 240 x 120, 20 pixels right of the demo form's right edge and at the same
  // top.
  OtherForm->setGeometry(Form.x() + Form.width() + 20, Form.y(), 240, 120);
  auto* layout = new QVBoxLayout(OtherForm.get());
  auto* edit = new QLineEdit(OtherForm.get());
  edit->setObjectName(QStringLiteral("Notiz"));
  layout->addWidget(edit);
  OtherForm->show();
  OtherForm->activateWindow();
  edit->setFocus();
  // EXPECT rather than ASSERT lets the test go on when activation times out.
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == OtherForm.get(); }))
      << "the other form did not become the active window";
  return OtherForm.get();
}

TzbBarItem* BarDemoWindow::Item(const std::string& name) const { return Manager->GetItemByName(name); }

TzbBarControl* BarDemoWindow::WindowOf(const TzbBar* bar) const {
  // Null when the bar's control is not a TzbBarControl.
  return dynamic_cast<TzbBarControl*>(bar->GetBarControl());
}

TzbBarItemControl* BarDemoWindow::ControlIn(const TCustomzbBarControl* window, const std::string& itemName) const {
  if (!window) return nullptr;
  // Only shown links are searched, and the first link with a matching item Name wins; a null
  // window gives null.
  for (TzbBarItemLink* link : window->ItemLinks().ShownLinks())
    if (link->Item() && link->Item()->Name == itemName) return link->Control();
  return nullptr;
}

TzbBarItemControl* BarDemoWindow::MenuBarEntry(const std::string& itemName) const {
  return ControlIn(WindowOf(MainMenu), itemName);
}

TzbBarSubMenuControl* BarDemoWindow::MenuOf(const std::string& subItemName) const {
  // The name must be found. A non-sub-item, or links whose control is not a sub-menu control, give
  // null.
  TzbBarItemLinks* links = SubItemLinksOf(*Item(subItemName));
  return links ? dynamic_cast<TzbBarSubMenuControl*>(links->BarControl()) : nullptr;
}

TRect BarDemoWindow::ScreenRectOf(const TzbBarItemControl& control) const {
  auto* w = dynamic_cast<TCustomzbBarControl*>(&control.Parent());
  // The item rectangle is in the window's client coordinates; its top-left is mapped to the screen
  // and the size is kept.
  const TRect r = w->GetItemRect(&control);
  const TPoint tl = w->ClientToScreen(r.TopLeft());
  return Bounds(tl.X, tl.Y, r.Width(), r.Height());
}

QPoint BarDemoWindow::CenterOf(const TzbBarItemControl& control) const {
  const TRect r = ScreenRectOf(control);
  // Halves are rounded down: left 100 and width 23 give x = 111.
  return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

// Finds the top-level window under the screen point and sets local to the point in that window's
// coordinates.
QWindow* BarDemoWindow::WindowAt(const QPoint& screen, QPoint& local) const { return BarWindowAt(Form, screen, local); }

QPoint BarDemoWindow::GripOf(const TzbBar* bar) const {
  const TRect w = WindowOf(bar)->WindowRect();
  // Takes WindowRect as screen coordinates: 3 pixels in from the bar's left edge, at its vertical
  // middle.
  return QPoint(w.Left + 3, w.Top + w.Height() / 2);
}

QPoint BarDemoWindow::CaptionOf(const TzbBar* bar) const {
  TzbBarControl* window = WindowOf(bar);
  const TRect w = window->WindowRect();
  const TRect c = window->FloatingCaptionRect();
  // The caption rectangle is relative to the window; the point is 4 pixels inside its left end.
  return QPoint(w.Left + c.Left + 4, w.Top + c.Top + c.Height() / 2);
}

void BarDemoWindow::Drag(const QPoint& from, const QPoint& to) {
  Press(from);
  // Halves are rounded down: from (10, 10) to (31, 20) moves through (20, 15). No release follows.
  Move(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
  Move(to);
}

void BarDemoWindow::Press(const QPoint& screen, Qt::MouseButton button) {
  QPoint local;
  QWindow* w = WindowAt(screen, local);
  QTest::mousePress(w, button, Qt::NoModifier, local);
}

void BarDemoWindow::Release(const QPoint& screen, Qt::MouseButton button) {
  QPoint local;
  QWindow* w = WindowAt(screen, local);
  QTest::mouseRelease(w, button, Qt::NoModifier, local);
}

void BarDemoWindow::Click(const QPoint& screen, Qt::MouseButton button) {
  Press(screen, button);
  Release(screen, button);
}

void BarDemoWindow::Move(const QPoint& screen) {
  QPoint local;
  QWindow* w = WindowAt(screen, local);
  // The pointer is where the move says, as with a real one (a widget test elsewhere may have put
  // the platform's pointer somewhere else, and the bars ask it where the pointer is).
  QCursor::setPos(screen);
  // The move goes to the window found for the point, in its local coordinates.
  QTest::mouseMove(w, local);
}

void BarDemoWindow::DoubleClick(const QPoint& screen) {
  QPoint local;
  QWindow* w = WindowAt(screen, local);
  // Double clicks use only the left button.
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, local);
}

void BarDemoWindow::Key(int key, Qt::KeyboardModifiers modifiers) {
  // Keys always go to the demo form's window, whatever window is active; the int is cast to
  // Qt::Key.
  QTest::keyClick(Form.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void BarDemoWindow::KeyPress(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyPress(Form.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void BarDemoWindow::KeyRelease(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyRelease(Form.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

}  // namespace zyn::test
