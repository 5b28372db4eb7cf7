// The logic pages as an installer uses them: a link whose command needs a duration, the choices of
// "Übergreifend" gone when a project without tabs is opened next, a tool renamed on the template
// page, a tool with a logic conflict marked when an existing project is opened, the browser page
// on a local server, and the group page refusing a dimmer channel in a switching group. The
// projects are made through the window (a new project, its modules added on the module page); the
// project with the conflict and the two-module projects are the committed fixtures
// "Logikhaus.zpf", "Zweihaus.zpf" and "Getrennthaus.zpf", opened through "Öffnen". The ends are
// read from the saved project file (the tests' own reader of its records), its bytes, and what the
// window shows.

#include "frames/FrGruppen.h"
#include "frames/browser/FrBrowser.h"
#include "logic/FrFunktion.h"
#include "logic/LinkListView.h"
#include "logic/LogicDialogs.h"
#include "logic/TemplatePage.h"
#include "shell/FrameManager.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/common/ZsStatusBar.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <map>
#include <string>
#include <vector>

namespace zyn::test {
namespace {

// The display names of the project file's records of a kind.
std::vector<std::string> LogicRecordNames(const std::string& file, const std::string& kind) {
  std::vector<std::string> names;
  for (const TNamedRecord& r : ReadProjectFileNames(file))
    if (r.Kind == kind) names.push_back(r.DisplayName);
  return names;
}

class Logic : public TJourney {
 protected:
  // A new project made through the window: "Datei" > "Neu" with the project number (each journey
  // its own, so that journeys run one after the other in one home do not meet), then on the module
  // page a module of each base class with its channels named. Returns the project file.
  std::string NewProjectWithModules(const QString& number, const QStringList& baseClasses) {
    StartProgram();
    const std::string file = NewProject(number, QStringLiteral("Logik"));
    SideBarClick("FrModulBearb");
    EXPECT_TRUE(WaitForPage("FrModulBearb")) << "shown instead: " << CurrentPage();
    [&] { ASSERT_NO_FATAL_FAILURE(AddModulesWithDefaultNames(baseClasses)); }();
    return file;
  }
  template <class T>
  T* Page(const char* key) const {
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  // Clicks the row of a grid in its first column.
  void ClickRow(QTableWidget* grid, int row) {
    ASSERT_TRUE(grid && row < grid->rowCount());
    grid->scrollToItem(grid->item(row, 0));
    Click(grid->viewport(), grid->visualRect(grid->model()->index(row, 0)).center());
    ASSERT_TRUE(WaitFor([&] { return grid->currentRow() == row; }));
  }
  QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0) == text) return *it;
    return nullptr;
  }
};

// --- "Funktionsprogrammierung": the duration of "Treppenlicht" ---

TEST_F(Logic, ADurationOutOfRangeIsRefusedAndEscapeDoesNotCloseTheDialog) {
  const std::string file = NewProjectWithModules(QStringLiteral("L-DAUER"),
                                                 {QStringLiteral("Eingangsmodule"), QStringLiteral("Ausgangsmodule")});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* page = Page<TFrFunktion>("FrFunktion");
  ASSERT_TRUE(page);

  // The first push button onto the first output of the switching module, with "Treppenlicht".
  ASSERT_TRUE(WaitFor([&] { return !page->EGrid->Cells(1, 1).isEmpty() && page->OAusgang->count() > 0; }));
  QString switching;
  for (int i = 0; i < page->OAusgang->count(); ++i)
    if (page->OAusgang->itemText(i).contains(QStringLiteral("Schaltmodul"))) switching = page->OAusgang->itemText(i);
  ASSERT_FALSE(switching.isEmpty()) << "no switching module on the output side";
  if (page->OAusgang->currentText() != switching) Choose(page->OAusgang, switching);
  ClickRow(page->EGrid, 1);  // the first object, below the titles
  ClickRow(page->AGrid, 1);
  Choose(page->BAusgang, QStringLiteral("Treppenlicht"));
  const int linksBefore = page->LVerbindungen->count();

  // 70000 seconds typed, then Escape: the dialog has OK only and stays open with the value. OK
  // then refuses the 70000 with a message naming the range, and the dialog stays open with what
  // was typed; 600 typed over it is taken, and the link is made with 600.
  QString prompt, unit, refusal, keptAfterRefusal;
  QStringList buttons;
  int largest = -1;
  bool openAfterEscape = false, openAfterRefusal = false;
  OnDialog(QStringLiteral("Parameter für Ausgangsbefehl"), [&](QWidget* dialog) {
    auto* form = qobject_cast<TFrmParameter*>(dialog);
    ASSERT_TRUE(form);
    prompt = form->Label1->text() + QLatin1Char(' ') + form->Label2->text();
    unit = form->Label3->text();
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->isVisible()) buttons << b->text();
    TZCLSpinEdit* value = form->SpinEdit[1];
    ASSERT_TRUE(value && value->isVisible());
    largest = value->MaxValue();
    Click(value);
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("70000"));
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Escape));
    openAfterEscape = dialog->isVisible();
    OnDialog(QStringLiteral("70000"), [&](QWidget* message) {
      refusal = DialogText(message);
      ClickButton(message, QStringLiteral("OK"));
    });
    ClickButton(dialog, QStringLiteral("OK"));
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == dialog; }));
    openAfterRefusal = dialog->isVisible();
    keptAfterRefusal = value->Text();
    Click(value);
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("600"));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(page->BtnVerbinde);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(prompt.contains(QStringLiteral("Dauer"))) << prompt.toStdString();
  EXPECT_FALSE(prompt.contains(QLatin1Char(';'))) << prompt.toStdString();
  EXPECT_EQ(unit, QStringLiteral("Sekunden"));
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
  EXPECT_TRUE(openAfterEscape) << "Escape closed the parameter dialog";
  ASSERT_GT(largest, 0);
  EXPECT_TRUE(refusal.contains(QStringLiteral("1 bis %1").arg(largest))) << refusal.toStdString();
  EXPECT_TRUE(openAfterRefusal) << "the refused value closed the parameter dialog";
  EXPECT_EQ(keptAfterRefusal, QStringLiteral("70000"));
  ASSERT_TRUE(WaitFor([&] { return page->LVerbindungen->count() == linksBefore + 1; })) << "no link was made";
  // The link's details show the duration it holds.
  QString stored;
  OnDialog(QStringLiteral("Verbindungsdetails"), [&](QWidget* dialog) {
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit13"))) stored = edit->text();
    Dismiss(dialog);
  });
  QListWidgetItem* made = page->LVerbindungen->item(page->LVerbindungen->count() - 1);
  ASSERT_TRUE(made);
  const QRect row = page->LVerbindungen->visualItemRect(made);
  DoubleClick(page->LVerbindungen->viewport()->mapToGlobal(row.center()));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(stored.trimmed(), QStringLiteral("600")) << "the link does not hold the duration typed";
  EndProgram(QStringLiteral("Nein"));  // the new link makes the save question come
}

// --- "Basisprogrammierung": a tool renamed ---

// --- "Funktionsprogrammierung": "Übergreifend" and the next project ---

// The control-module choices of "Übergreifend" in "Zweihaus" do not stay behind when "Getrennthaus"
// is opened, whose inputs and outputs lie in different control modules: the page offers no tab,
// no choice and no "Verbinden".
TEST_F(Logic, TheCrossModuleChoicesStayWithTheirProject) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* page = Page<TFrFunktion>("FrFunktion");
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([&] { return page->TC->count() == 3; })) << "tabs: " << page->TC->count();
  Click(page->TC, page->TC->tabRect(2).center());  // "Übergreifend"
  ASSERT_TRUE(WaitFor([&] { return page->CSTMEin->isVisible() && page->CSTMAus->count() == 2; }));
  ASSERT_TRUE(page->BtnVerbinde->isEnabled());

  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); })) << "the project stayed open";
  OpenFixtureProject("Getrennthaus.zpf");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  EXPECT_EQ(page->TC->count(), 0);
  EXPECT_FALSE(page->CSTMEin->isVisible());
  EXPECT_FALSE(page->CSTMAus->isVisible());
  EXPECT_FALSE(page->BtnVerbinde->isEnabled());
  EXPECT_FALSE(page->BtnLogisch->isEnabled());
  // A choice left on the page would be taken, as a user takes it.
  if (page->CSTMEin->isVisible()) Choose(page->CSTMEin, QStringLiteral("Steuermodul 1"));
  EXPECT_EQ(page->OEingang->count(), 0);
  EndProgram();
}

TEST_F(Logic, AToolIsRenamedThroughTheRenameDialogAndKeepsItsName) {
  const std::string file = NewProjectWithModules(QStringLiteral("L-NAME"),
                                                 {QStringLiteral("Eingangsmodule"), QStringLiteral("Ausgangsmodule")});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Basis"); })) << "the template page stayed disabled";
  SideBarClick("FrBasis");
  ASSERT_TRUE(WaitForPage("FrBasis"));
  auto* page = Page<TFrBasis>("FrBasis");
  ASSERT_TRUE(page);
  // The tool of the library placed and named "Flur Taster" as it is dropped.
  ASSERT_NO_FATAL_FAILURE(PlaceLibraryTool(QStringLiteral("Taster schaltet Licht"), QStringLiteral("Flur Taster")));
  QTreeWidgetItem* tool = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (tool = Node(page->PTV, QStringLiteral("Flur Taster"))) != nullptr; }))
      << "the tool is not on the template page";
  ClickTreeItem(page->PTV, tool);

  QString oldName;
  bool oldNameLocked = false;
  OnDialog(QStringLiteral("Funktionsbezeichnung ändern"), [&](QWidget* dialog) {
    auto* current = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* next = dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    ASSERT_TRUE(current && next);
    oldName = current->text();
    oldNameLocked = !current->isEnabled() || current->isReadOnly();
    Click(next);
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("Treppenhaus"));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  OnMenu(QStringLiteral("Umbenennen"));
  RightClick(page->PTV->viewport(), page->PTV->visualItemRect(tool).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(oldName, QStringLiteral("Flur Taster"));
  EXPECT_TRUE(oldNameLocked) << "the current name can be edited";
  EXPECT_TRUE(WaitFor([&] { return Node(page->PTV, QStringLiteral("Treppenhaus")) != nullptr; }))
      << "the tree does not show the new name";
  SaveAnew(file);
  EndProgram();
  // The saved file holds the tool under its new name only.
  std::vector<std::string> tools;
  ASSERT_NO_THROW(tools = LogicRecordNames(file, "Tool"));
  EXPECT_EQ(tools, std::vector<std::string>{"Treppenhaus"});

  // Started again with the project on the command line.
  StartProgram(file);
  SideBarClick("FrBasis");
  ASSERT_TRUE(WaitForPage("FrBasis"));
  page = Page<TFrBasis>("FrBasis");
  EXPECT_TRUE(WaitFor([&] { return Node(page->PTV, QStringLiteral("Treppenhaus")) != nullptr; }))
      << "the new name was not kept";
  EXPECT_EQ(Node(page->PTV, QStringLiteral("Flur Taster")), nullptr);
  EndProgram();
}

// --- "Basisprogrammierung": the conflict mark after reopening ---

// The colour of a tree node's picture as the window paints it, inside its rounded square, beside
// its letter.
QColor LogicPictureColour(QTreeWidgetItem* node) {
  const QImage picture = node->icon(0).pixmap(16, 16).toImage();
  return picture.isNull() ? QColor() : picture.pixelColor(3, 8);
}

TEST_F(Logic, AToolWithALogicConflictIsMarkedWhenTheProjectIsOpenedAgain) {
  StartProgram();
  // The installer's options: pictures in the program tree and the automatic logic test, ticked on
  // "Einstellungen" > "Allgemein" and taken.
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen"));
  QWidget* options = Main().FM->GetFrame(QStringLiteral("FrOptionen"));
  ClickTab(Find<QTabWidget>(QStringLiteral("PageControl1"), options), QStringLiteral("Allgemein"));
  for (const char* name : {"GFX", "AutoLogic"}) {
    auto* box = Find<QCheckBox>(QString::fromLatin1(name), options);
    ASSERT_TRUE(box) << name;
    if (!box->isChecked()) Toggle(box);
    ASSERT_TRUE(box->isChecked()) << name;
  }
  Click(Find<QToolButton>(QStringLiteral("ToolButton4"), options));  // "Übernehmen"
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrOptionen"; })) << "the options were not taken";

  OpenFixtureProject("Logikhaus.zpf");
  SideBarClick("FrBasis");
  ASSERT_TRUE(WaitForPage("FrBasis"));
  auto* page = Page<TFrBasis>("FrBasis");
  ASSERT_TRUE(page);
  int across = -1;
  for (int i = 0; i < page->TC->count(); ++i)
    if (page->TC->tabText(i) == QStringLiteral("Übergreifend")) across = i;
  ASSERT_GE(across, 0) << "no project-wide tab";
  Click(page->TC, page->TC->tabRect(across).center());
  ASSERT_TRUE(WaitFor([&] { return page->TC->currentIndex() == across; }));
  QTreeWidgetItem *conflict = nullptr, *clean = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    conflict = Node(page->PTV, QStringLiteral("Konflikt"));
    clean = Node(page->PTV, QStringLiteral("Ohne Konflikt"));
    return conflict && clean;
  })) << "the project-wide tools are not shown";
  // A tool shows a green picture; the one with the conflict a red one.
  EXPECT_EQ(LogicPictureColour(clean), QColor(0, 128, 0)) << LogicPictureColour(clean).name().toStdString();
  EXPECT_EQ(LogicPictureColour(conflict), QColor(200, 0, 0))
      << "the conflict is not marked: " << LogicPictureColour(conflict).name().toStdString();
  EndProgram();
}

// --- the browser page on a local server ---

// A small web server standing for the internet (asked as a proxy): "/" and "/zwei" are pages whose whole body is a
// link to the next page; "/langsam" is taken and never answered.
class TLocalWeb : public QObject {
 public:
  TLocalWeb() {
    EXPECT_TRUE(fServer.listen(QHostAddress::LocalHost));
    QObject::connect(&fServer, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = fServer.nextPendingConnection()) {
        s->setParent(this);
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Answer(s); });
      }
    });
  }
  quint16 Port() const { return fServer.serverPort(); }
  int SlowRequests() const { return fSlow; }

 private:
  static QByteArray PageOf(const char* title, const char* next) {
    return QByteArray("<html><head><title>") + title +
           "</title></head><body style=\"margin:0\"><a href=\"" + next +
           "\" style=\"display:block;width:100%;height:100vh;font-size:40px\">weiter</a></body></html>";
  }
  void Answer(QTcpSocket* s) {
    QByteArray& request = fRequests[s];
    request += s->readAll();
    if (!request.contains("\r\n\r\n")) return;
    if (request.startsWith("CONNECT")) {  // an encrypted address: not served here
      s->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      s->disconnectFromHost();
      return;
    }
    // Asked as a proxy: the request names the whole address.
    const QUrl url(QString::fromLatin1(request.split(' ').value(1)));
    const QByteArray path = url.path().isEmpty() ? QByteArray("/") : url.path().toLatin1();
    QByteArray body;
    if (path == "/langsam") {
      ++fSlow;
      return;  // held open, never answered
    }
    if (path == "/zwei")
      body = PageOf("Zweite Seite", "/langsam");
    else if (path == "/")
      body = PageOf("Startseite", "/zwei");
    QByteArray head = body.isEmpty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n";
    s->write(head + body);
    s->disconnectFromHost();
  }
  QTcpServer fServer;
  std::map<QTcpSocket*, QByteArray> fRequests;
  int fSlow = 0;
};

TEST_F(Logic, TheBrowserPageGoesBackAndForwardAndStopsALoad) {
  TLocalWeb web;
  RouteWebTo(web.Port());
  // This site's homepage is a page of the local server (set for the installation, as a site may).
  ::setenv("ZYN_HOMEPAGE", "http://zyn.test/", 1);
  StartProgram();
  MenuCommand({"Hilfe1", "zbBarButton2"});
  ASSERT_TRUE(WaitForPage("FrBrowser"));
  auto* page = Page<TFrBrowser>("FrBrowser");
  ASSERT_TRUE(page && page->WB);
  constexpr int kLoad = 60000;
  const auto title = [page] { return page->SP->Panel(0)->Text(); };
  const auto still = [page] { return !page->WB->Busy() && !page->BS->isEnabled() && !page->SP->Panel(1)->Enabled(); };
  ASSERT_TRUE(WaitFor([&] { return title().endsWith(QStringLiteral("Startseite")) && still(); }, kLoad))
      << title().toStdString();
  EXPECT_FALSE(page->BN->isEnabled());
  // The web engine takes no input on a page before it has shown the page's first frame (a user
  // clicks what is seen): the link's blue "weiter" is waited for before each click on it.
  const auto linkDrawn = [page] {
    const QImage shot = page->WB->grab().toImage();
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) {
        const QColor c = shot.pixelColor(x, y);
        if (c.blue() > 150 && c.red() < 100 && c.green() < 100) return true;
      }
    return false;
  };

  // The link to the second page.
  ASSERT_TRUE(WaitFor(linkDrawn, kLoad)) << "the start page was not drawn";
  Click(page->WB);
  ASSERT_TRUE(WaitFor([&] { return title().endsWith(QStringLiteral("Zweite Seite")) && still(); }, kLoad))
      << title().toStdString();
  ASSERT_TRUE(WaitFor([&] { return page->BP->isEnabled(); }));
  EXPECT_FALSE(page->BN->isEnabled());
  Click(page->BP);
  ASSERT_TRUE(WaitFor([&] { return title().endsWith(QStringLiteral("Startseite")) && still(); }, kLoad))
      << title().toStdString();
  ASSERT_TRUE(WaitFor([&] { return page->BN->isEnabled(); }));
  Click(page->BN);
  ASSERT_TRUE(WaitFor([&] { return title().endsWith(QStringLiteral("Zweite Seite")) && still(); }, kLoad))
      << title().toStdString();
  EXPECT_TRUE(WaitFor([&] { return !page->BN->isEnabled(); }));
  // The homepage command goes home from there too, and back goes to the second page again.
  MenuCommand({"Hilfe1", "zbBarButton2"});
  ASSERT_TRUE(WaitFor([&] { return title().endsWith(QStringLiteral("Startseite")) && still(); }, kLoad))
      << "the homepage command did not go home again: " << title().toStdString();
  ASSERT_TRUE(WaitFor([&] { return page->BP->isEnabled(); }));
  Click(page->BP);
  ASSERT_TRUE(WaitFor([&] { return title().endsWith(QStringLiteral("Zweite Seite")) && still(); }, kLoad))
      << title().toStdString();

  // The link to a page that never comes: stop and gauge run until the stop button ends the load.
  ASSERT_TRUE(WaitFor(linkDrawn, kLoad)) << "the second page was not drawn";
  Click(page->WB);
  ASSERT_TRUE(WaitFor([&] { return web.SlowRequests() > 0 && page->WB->Busy(); }, kLoad));
  EXPECT_TRUE(page->BS->isEnabled());
  EXPECT_TRUE(page->SP->Panel(1)->Enabled());
  Click(page->BS);
  EXPECT_TRUE(WaitFor(still, kLoad)) << "the stop button did not end the load";
  EndProgram();
}

// --- the group page: a dimmer channel dropped into a switching group ---

TEST_F(Logic, TheGroupPageRefusesADimmerChannelInASwitchingGroup) {
  const std::string file = NewProjectWithModules(QStringLiteral("L-GRUPPE"),
                                                 {QStringLiteral("Ausgangsmodule"), QStringLiteral("Dimmermodule")});
  ASSERT_FALSE(HasFatalFailure());
  // The switching group "Flurlicht" with the first output of the switching module ("Ausgang 1- 00",
  // its default name).
  ASSERT_NO_FATAL_FAILURE(AddGroup(QStringLiteral("Flurlicht"), {QStringLiteral("-Ausgang 1-")}));
  auto* page = Page<TFrGruppen>("FrGruppen");
  ASSERT_TRUE(page);
  QTreeWidgetItem* group = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (group = page->MTV->topLevelItemCount() > 0 ? page->MTV->topLevelItem(0) : nullptr); }));
  ClickTreeItem(page->MTV, group);
  ASSERT_TRUE(WaitFor([&] { return page->AddBtn->isEnabled(); }));
  Click(page->AddBtn);
  TFrGruppenKanal* channels = page->Kanal;
  ASSERT_TRUE(WaitFor([&] { return channels->isVisible() && channels->MTV->topLevelItemCount() > 0; }));
  ASSERT_EQ(channels->KLV->topLevelItemCount(), 1);
  QTreeWidgetItem* dimmer = nullptr;
  for (QTreeWidgetItemIterator it(channels->MTV); *it && !dimmer; ++it)
    if ((*it)->parent() && (*it)->text(0).startsWith(QStringLiteral("DSA."))) dimmer = *it;
  ASSERT_TRUE(dimmer) << "no dimmer channel offered";
  const QString address = dimmer->text(0).section(QLatin1Char('-'), 0, 0);  // its address, "DSA.00.00"
  channels->MTV->scrollToItem(dimmer);

  // Dragged, the dimmer channel is refused while it moves: the drop adds nothing.
  Drag(channels->MTV->viewport(), channels->MTV->visualItemRect(dimmer).center(), channels->KLV->viewport(),
       channels->KLV->viewport()->rect().center());
  EXPECT_EQ(channels->KLV->topLevelItemCount(), 1) << "the dragged dimmer channel joined the switching group";
  EXPECT_TRUE(Unexpected().empty()) << Unexpected().front().toStdString();

  // Taken by a double click, the page says why it refuses.
  QString message;
  OnDialog(QStringLiteral("kann nicht in diese Gruppe"), [&](QWidget* box) {
    message = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  DoubleClick(channels->MTV->viewport()->mapToGlobal(channels->MTV->visualItemRect(dimmer).center()));
  ASSERT_TRUE(WaitForDialogsHandled()) << "the dimmer channel was refused without a word";
  EXPECT_TRUE(message.contains(address)) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("Ausgangsfunktionen Dimmer"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("Ausgangsfunktionen Schalter"))) << message.toStdString();
  EXPECT_EQ(channels->KLV->topLevelItemCount(), 1) << "the dimmer channel joined the switching group";

  // Taken, applied and saved: the group in the file holds the switching output alone.
  Click(channels->BtnTake);
  ASSERT_TRUE(WaitFor([&] { return !channels->isVisible(); })) << "the members page stayed";
  if (page->BtnOK->isEnabled()) {
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrGruppen"));
  }
  SaveAnew(file);
  EndProgram();
  std::vector<std::string> members;
  ASSERT_NO_THROW(members = LogicRecordNames(file, "Gruppenobjekt"));
  EXPECT_EQ(members, std::vector<std::string>{"Ausgang 1- 00"});
  EXPECT_EQ(LogicRecordNames(file, "Gruppe"), std::vector<std::string>{"Flurlicht"});
}

}  // namespace
}  // namespace zyn::test
