#pragma once
// The journey harness: the programme's real main window, with every page registered as the
// programme registers them at start, on a private X server with a window manager, driven as a user
// drives it: the real pointer clicks menus, side-bar items and buttons, real keys go to the focused
// widget, modal dialogs are answered through their buttons. Each journey starts the window anew in
// an empty home (several journeys run one after the other in one process); the programme's folder
// is "Programm/" in that home (writable, as an installation below the home is), and its options,
// data and project folders, which lie in the home's XDG folders, start empty as on a fresh install.
//
// Every modal dialog that shows up is looked at: a dialog the journey expects (OnDialog) is handed
// to its handler; any other dialog fails the journey, is recorded with its text and closed, so the
// journey goes on and says what else went wrong. A failing check leaves a screenshot in
// <build>/journeys/.

#include "shell/FormMain.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QTabBar;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;
class QTabWidget;

namespace zyn {
class TzbBarItemControl;
class TzbSideBarItem;
class TFrFunktion;
class TFrGruppenKanal;
class TFrVisuEntwurf;
class TNavigationButton;
class TVisuDesignFrame;
}  // namespace zyn

namespace zyn::test {

class TJourney : public ::testing::Test {
 public:
  // Saves a screenshot of the whole screen under name in <build>/journeys/ and returns its path.
  static std::string Screenshot(const std::string& name);
  // What the X server shows of a widget's rectangle.
  static QImage ShownOnScreen(const QWidget& widget);

 protected:
  void SetUp() override;
  void TearDown() override;

  // --- the programme ---
  // The programme's folder ("<home>/Programm/"); the programme writes nothing there.
  static std::string ProgramFolder();
  // Installs the converter of version-1.x projects ("libzynconvert.so", the test converter the
  // build places beside the journeys' binary) in the programme's folder, before the start.
  static void InstallConverter();
  // The options file "zyn.xml" in the user's configuration folder.
  static std::string OptionsFile();
  // The folder of the default data folders ("system/", "projects/", "database/", ...) in the
  // user's data folder, with a trailing "/".
  static std::string DataFolder();
  // The text of the first element of that name in the options file, read by xmllint.
  static std::string StoredOption(const std::string& key);
  // The folder of the default system data the programme was installed with: the built one, unless a
  // journey installs its own before the start.
  std::string InstalledSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  // The programme's globals as at start (language file, options, system data, pages); a journey
  // that makes a project file before the start calls it first, StartProgram otherwise.
  void StartGlobals();
  // Starts the programme as its entry point does (language file, globals, pages, main window with
  // the project named, shown and active). wizardDone: the options record the set-up wizard as
  // completed and the one-time notice of the trash as seen, as after earlier use.
  TMainForm& StartProgram(const std::string& projectFile = {}, bool wizardDone = true);
  TMainForm& Main() const { return *fMain; }
  bool Running() const { return fMain != nullptr; }
  // Ends the programme through "Projekt" > "Beenden"; saveAnswer answers the save question that
  // must come ("Ja", "Nein"; empty: no question expected).
  void EndProgram(const QString& saveAnswer = {});

  // --- input: the real pointer and keyboard of the X server ---
  // The main window moved (when at is given) and resized through the window manager, as a user
  // drags its frame; waits until the window has the size.
  void ResizeWindow(const QSize& size, const QPoint& at = QPoint(-1, -1));
  void MoveTo(const QPoint& global);  // the pointer, without a click
  // The pointer moved from `away` onto a point, as a hand comes to rest over something to see its
  // hint: again, if the window there took no move at that point (moves that reach the X server
  // before a drag just ended lets the pointer go are the drag's, and no window sees them). False
  // when no move was taken after three tries.
  bool HoverAt(const QPoint& global, const QPoint& away);
  void Click(const QPoint& global);
  void DoubleClick(const QPoint& global);
  // Two clicks in quick succession, as a hasty user clicks: the second is on its way while the
  // programme still handles the first.
  void ClickQuickly(const QPoint& first, const QPoint& second);
  // At its centre; a check box or radio button at the centre of its box and text, where a click
  // toggles it (the centre of a stretched one lies beyond its text).
  void Click(QWidget* widget);
  void Click(QWidget* widget, const QPoint& local);
  // A point of a widget in a scrolled area that lies outside the area's view is first brought into
  // sight by the arrows of the area's scroll bars, as a user scrolls to it (Click does so).
  void ScrollIntoSight(QWidget* widget, const QPoint& local);
  // Clicks a check box or radio button on its indicator (a box laid out wider than its text
  // takes no click at its centre) and waits until its state changed.
  void Toggle(QAbstractButton* box);
  // The right button at a point of the widget (a context menu).
  void RightClick(QWidget* widget, const QPoint& local);
  // The middle button at a point of the widget (pastes the text selected elsewhere).
  void MiddleClick(QWidget* widget, const QPoint& local);
  // Opens the combo box's list with a click and takes the entry with the text.
  void Choose(QComboBox* box, const QString& text);
  // Drags with the left button held from one point to another, as a user drags: pressed, moved a
  // little (a drag starts), then, once the drag runs, moved to the target and released there.
  // With heldAtTarget, the button stays down at the target until it holds (a look shown while the
  // drag rests there, seen as a user sees it before letting go; 5 s at most).
  void Drag(const QPoint& from, const QPoint& to, const std::function<bool()>& heldAtTarget = {});
  void Drag(QWidget* from, const QPoint& fromLocal, QWidget* to, const QPoint& toLocal,
            const std::function<bool()>& heldAtTarget = {});
  // Presses the left button at from, moves to to and releases it there (drawing, a rubber band).
  void Stroke(const QPoint& from, const QPoint& to);
  // A condition that holds once a drag and drop started from now on runs (its own event loop waits
  // for the pointer meanwhile). An earlier drag does not count: its drag object outlives its drop
  // until the toolkit deletes it later, which may come long after.
  static std::function<bool()> DragStarts();
  // Keys by their X names ("Tab", "Down", "ctrl+s", "Return") to the window with the focus.
  void Keys(const QStringList& keys);
  void Key(const QString& key) { Keys({key}); }
  // Clicks the tab with the text (accelerator marks ignored).
  void ClickTab(QTabWidget* tabs, const QString& text);
  void ClickTab(QTabBar* bar, const QString& text);
  // Clicks the tab whose page is or holds the widget, until the widget is visible.
  void ClickTabOf(QTabWidget* tabs, QWidget* widget);
  // Types text into the focused widget.
  void Type(const QString& text);
  // Waits until the programme has taken the release of the key (a Qt key code, Qt::Key_Escape,
  // Qt::Key_Y) since the last Keys or Type began: the keys sent before it have been handled.
  bool WaitForKeyHandled(int qtKey, int timeoutMs = 10000);

  // --- the main window ---
  // Opens the menu of a window's own menu bar (a tool window's "Datei") with a click and chooses
  // the entry in it.
  void MenuBarCommand(QMenuBar* bar, const QString& menu, const QString& entry);
  // Opens the menu of the main menu bar's entry and clicks the command (item names as in the bar
  // manager, "Datei1" > "Neu1"); a sub-menu on the way is opened by its name in between, the
  // pointer resting on its entry. A path that ends on a menu leaves the menus open.
  void MenuCommand(const std::vector<std::string>& path);
  // Clicks the command's button on the visible tool bar that shows it (item name as in the bar
  // manager, "Erstellen").
  void ToolbarCommand(const std::string& itemName);
  // Rests the pointer on that button; the hint the bars show then (empty when none within 5 s).
  std::string ToolbarHint(const std::string& itemName);
  bool ItemEnabled(const std::string& itemName) const;
  // Opens the side bar's group (when not open) and clicks the item that shows the page key.
  void SideBarClick(const std::string& frameKey);
  TzbSideBarItem* SideBarItemOf(const std::string& frameKey) const;
  // The global centre of the page's entry in the side bar's open group; a null point (and a
  // failure) when it is not in sight there.
  QPoint SideBarItemCenter(const std::string& frameKey) const;
  // The page shown, by its key ("" for none), and the side bar's highlighted item's page key.
  std::string CurrentPage() const;
  std::string HighlightedPage() const;
  // Waits until the page is shown.
  bool WaitForPage(const std::string& frameKey, int timeoutMs = 10000);

  // --- pages ---
  // On the module page: "Neues Objekt anlegen", then in the dialog the first module of the base
  // class ("Eingangsmodule", "Ausgangsmodule"), chosen with the pointer and taken with OK.
  void AddModule(const QString& baseClass);
  // On the module page: a module of each base class added in turn ("Eingangsmodule",
  // "Ausgangsmodule", "Dimmermodule"), its channels given their default names ("Auto" of its
  // inputs or outputs sheet), which puts them to use; then all applied with OK.
  void AddModulesWithDefaultNames(const QStringList& baseClasses);
  // The same for an input and an output module.
  void AddInputAndOutputModule();
  // On an object page shown by the menu command ("Bearbeiten1" > "Gruppen1"): "Neues Objekt
  // anlegen" and the new object's name typed over its default; the page's OK is left to ApplyPage.
  void AddNamedObject(const char* frameKey, const std::vector<std::string>& menu, const QString& name);
  // The object page's "Änderungen übernehmen", until it is taken.
  void ApplyPage(const char* frameKey);
  // On the group page: a new group of the name, the channels whose tree entries hold the texts
  // double-clicked into it on its members page, "Übernehmen", then applied.
  void AddGroup(const QString& name, const QStringList& members);
  // The direct-link page shown through the side bar, once it is enabled, with its object lists
  // filled; the page (nullptr, and a failure, when it did not show).
  TFrFunktion* ShowLinkPage();
  // On the direct-link page (shown): the object lists' entries that start with inputKind and
  // outputKind, the rows with the texts, the output command when one is named (none that asks for
  // a parameter), then "Verbinden"; waits for the new link in the page's list.
  void LinkRows(TFrFunktion* links, const QString& inputKind, const QString& input, const QString& outputKind,
                const QString& output, const QString& command);
  // "Datei" > "Speichern", until the file is written anew (a new file put in its place), changed or
  // not.
  void SaveAnew(const std::string& file);
  // On the group page (shown, a group selected): "Kanäle bearbeiten", until its members page shows
  // the channels, every node opened; the members page, nullptr on a failure.
  TFrGruppenKanal* OpenGroupMembers();
  // On the members page: the channels whose tree entries hold the texts double-clicked into the group.
  void DoubleClickMembers(TFrGruppenKanal& channels, const QStringList& members);
  // The side bar's visualisation designer opened; the designer, nullptr when it did not show.
  TFrVisuEntwurf* OpenVisuDesigner();
  // On the visualisation designer (shown): "Neue Seite", then the palette's round LED placed on
  // the new page at (120, 90); the page, nullptr on a failure.
  TVisuDesignFrame* PlaceRoundLedOnANewPage(TFrVisuEntwurf* designer);
  // On the designer's page: the palette's "Navigation" tab, "Navigationsschalter einfügen", the
  // page clicked at at, caption typed into the caption's dialog; the button placed (nullptr if none).
  TNavigationButton* PlaceNavigationButton(TFrVisuEntwurf* designer, TVisuDesignFrame* page, const QPoint& at,
                                           const QString& caption);
  // On the visualisation designer (shown): the page's control clicked with the right button and
  // the entry of its menu clicked.
  void OpenControlMenu(QWidget* control, const QString& item);
  // "Datei" > "Visuprojekt erzeugen": the folder typed over the name field of its file dialog and
  // taken with Return; waits for the dialogs expected before.
  void ExportVisuRunTime(const std::string& folder);
  // On the template page: the library tool dragged onto the program tree and named in the naming
  // dialog that its drop opens.
  void PlaceLibraryTool(const QString& tool, const QString& name);
  // "Datei" > "Neu": the project number and name typed, a new customer when given, "Weiter"; the
  // new project's first page (the control modules) shows. Returns the project's file, which the
  // page saves in the project folder.
  std::string NewProject(const QString& number, const QString& name, const QString& customer = {});
  // "Datei" > "Speichern unter": the compressed type chosen, the name typed, "Speichern", the
  // question for a new project identity answered "Nein"; waits until the file is in the project
  // folder and the page left. Returns the file (empty when the page did not show).
  std::string SaveAsCompressed(const QString& name);
  // A committed project file of tests/journeys/fixtures copied into the user's project folder
  // (its program file beside it removed), then opened as a user opens it: "Datei" > "Öffnen", the
  // file clicked in the list, "Weiter". Returns the file in the project folder.
  std::string OpenFixtureProject(const std::string& name);
  // The fixture copied into the user's project folder as above, not opened; returns the file.
  std::string CopyFixtureProject(const std::string& name);
  // On the open page (shown): the file of the project folder clicked in the list, "Weiter"; waits
  // until the project is open and the page left.
  void OpenOnOpenPage(const std::string& name);
  // Every node of the tree opened as a user opens it: each top node clicked and "*" of the
  // number block pressed, which opens all below it.
  void ExpandTree(QTreeWidget* tree);
  // A node of the tree clicked (scrolled into view first) until it is the current one.
  void ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* node);
  // On the control-module page: the first control module exported into file (the file dialog
  // answered with the name typed), a new control module added and the file imported into it (the
  // questions answered "Ja"), then applied. Returns the file types the import dialog offered.
  QStringList ExportAndImportControlModule(const std::string& file);
  // On the control-module page: the first control module exported into file, the file dialog
  // answered with the name typed.
  void ExportControlModule(const std::string& file);
  // The first node of the tree whose text is the text, else the first whose text holds it.
  static QTreeWidgetItem* NodeWith(QTreeWidget* tree, const QString& text);
  // The first row of the grid with a cell that holds the text; -1 for none.
  static int RowWith(QTableWidget* grid, const QString& text);
  // That row clicked (in its second column) until it is the current one.
  void ClickRowWith(QTableWidget* grid, const QString& text);
  // The combo box's entry that starts with the text chosen.
  void ChooseStarting(QComboBox* box, const QString& start);
  // On the module page: a module of the base class added (AddModule) and the names typed into the
  // channel grid of the sheet ("Eingänge", "Ausgänge"), the remaining channels given their default
  // names; returns the module's address as the grid shows it ("OUT.01.00": 1), -1 on a failure.
  int AddModuleWithNames(const QString& baseClass, const QString& sheet, const QStringList& names);

  // On the documentation page (shown): "Als PDF speichern...", the file named in its file dialog
  // (a path below the home), and the confirmation, which must name it, read and closed. Returns
  // the file's path.
  QString SaveDocumentationPdf(const QString& name);

  // --- typing ---
  // The text typed over the line edit's text (clicked, Ctrl+A), until the edit shows it.
  void TypeOver(QLineEdit* edit, const QString& text);

  // --- finding ---
  // A widget of the main window (or of parent) by object name.
  template <class T = QWidget>
  T* Find(const QString& objectName, QWidget* parent = nullptr) const {
    return (parent ? parent : static_cast<QWidget*>(fMain))->findChild<T*>(objectName);
  }
  // The visible button with the text (accelerator marks ignored) in parent.
  static QAbstractButton* Button(QWidget* parent, const QString& text);
  // Clicks the button of a dialog with the real pointer.
  void ClickButton(QWidget* dialog, const QString& text);

  // --- dialogs ---
  // The next modal dialog whose caption or text holds match goes to the handler (once).
  void OnDialog(const QString& match, std::function<void(QWidget* dialog)> handler);
  // Answers the next dialog that holds match with the button text.
  void Answer(const QString& match, const QString& buttonText);
  // The next context menu that comes up (say, after RightClick) gets its entry with the text
  // clicked (accelerator marks and the key shown beside the text ignored); WaitForDialogsHandled
  // waits for it too.
  void OnMenu(const QString& entry);
  // A dialog that holds match may come and go by itself (a progress dialog), for the rest of the
  // journey; nothing is clicked in it.
  void AllowDialog(const QString& match);
  // Answers every dialog that holds match with the button text, for the rest of the journey.
  void AlwaysAnswer(const QString& match, const QString& buttonText);
  // Every dialog that matches, each time it comes, goes to the handler.
  void AlwaysOnDialog(const QString& match, std::function<void(QWidget*)> handler);
  // Expects a file dialog whose caption holds caption and answers it with file, typed into its
  // name field and taken with Return; the file types it offered go to filters when given. A
  // fileType given is chosen from the dialog's list of file types first.
  void AnswerFileDialog(const QString& caption, const std::string& file,
                        std::shared_ptr<QStringList> filters = nullptr, const QString& fileType = QString());
  // Closes a dialog as a user does who wants nothing of it: its "Abbrechen", "Schließen" or "OK"
  // button, else Escape.
  void Dismiss(QWidget* dialog);
  // Waits until every expected dialog was handled (from within a handler: those its clicks opened).
  bool WaitForDialogsHandled(int timeoutMs = 20000);
  // The texts of the dialogs nobody expected (each also failed the journey).
  const std::vector<QString>& Unexpected() const { return fUnexpected; }
  // A dialog's caption and text (message boxes: both; other dialogs: the caption).
  static QString DialogText(QWidget* dialog);

  // --- the web engine ---
  // Every request of the web engine (the browser page) goes to the local port, as to a proxy: a
  // journey's own small server stands for the internet. Before the engine's first start only.
  // Without it the journeys' web engine reaches no host at all: they never reach the network.
  static void RouteWebTo(quint16 port);

  // Runs action once, as soon as condition holds, also while a modal dialog, a menu or a drag waits
  // in its own event loop for the user (e.g. to drop a drag that a command starts by itself).
  // A step that never ran fails the journey at its end.
  void When(std::function<bool()> condition, std::function<void()> action, const std::string& what);
  bool WaitForSteps(int timeoutMs = 20000);

  // Processes events until condition holds or the time is up.
  static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

 private:
  struct Expected {
    QString Match;
    std::function<void(QWidget*)> Handler;
    bool Persistent = false;
  };
  struct Step {
    std::function<bool()> Condition;
    std::function<void()> Action;
    std::string What;
  };
  void WatchDialogs();
  void ChooseMenuEntry(QMenu* menu, const QString& text);
  void RunSteps();
  void ExportAndImport(const std::string& file, const std::shared_ptr<QStringList>& filters);
  bool XDoTool(const QStringList& args);
  // Until the widget is shown by the X server, not only visible.
  void WaitShownByServer(QWidget* widget);
  // A click of the pointer's button (X numbers: 2 middle, 3 right) once the widget is shown.
  void ClickButtonOfPointer(QWidget* widget, const QPoint& local, int xButton);
  QPoint CenterOf(const TzbBarItemControl& control) const;
  // The button's control on the visible tool bar that shows it (nullptr when none within 5 s).
  TzbBarItemControl* ToolbarControl(const std::string& itemName);

  // Fails the journey on a dialog its handler left open with nothing to come that could close it.
  void FailADialogLeftOpen();

  TMainForm* fMain = nullptr;
  bool fStarted = false;  // the globals are up
  std::unique_ptr<TMainForm> fOwned;
  QTimer fWatch;
  // Dialog handlers waiting for their turn and running; a handler's click may open a further
  // dialog, whose handler then runs within it.
  int fHandlersScheduled = 0;
  int fHandlersRunning = 0;
  std::vector<Step> fSteps;
  std::vector<Expected> fExpected;
  std::vector<QString> fUnexpected;
  std::vector<QString> fMenuEntries;
  std::vector<QPointer<QWidget>> fHandled;
  // Dialogs whose handler was done while they stayed open, and the one of them on top with nothing
  // else going on, since when (see WatchDialogs): a dialog left so would hold the journey for ever.
  std::vector<QPointer<QWidget>> fLeftOpen;
  QPointer<QWidget> fIdleDialog;
  QElapsedTimer fIdleSince;
  // The right button is held until the context menu its press opens is up (see RightClick).
  bool fRightButtonHeld = false;
};

}  // namespace zyn::test
