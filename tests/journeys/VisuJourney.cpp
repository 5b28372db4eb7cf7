// A visualisation made through the page designer as an installer makes it, from a new project:
// two output modules added on the module page, a page with two LEDs placed from the palette and
// bound to an output of each module by dragging the output onto them, the LEDs' properties set
// (a resize taken back with Escape), a second page named, the start page set, the two modules' addresses swapped on the module page (the LEDs' hints
// follow at once), a user added, the project saved and the run-time folder exported; the
// programme is ended and started again with the project, and every page, control and user is
// found again. Checked by reading the exported page files and the saved project's bytes.

#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/FrameVisuPages.h"
#include "visu/ui/UserAdminFrame.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuPageFrame.h"
#include "visu/ui/VisuPropertyDialogs.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QTest>
#include <QWindow>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

// The string values of the user records in a user file, read as the value stream lays them out:
// a list begin (1), per user its values (strings: 6 with a length byte, 12 or 20 with four length
// bytes; Booleans 8 and 9), the list end (0). Nothing of the programme's reader is used.
std::vector<std::vector<std::string>> ReadUserRecords(const std::string& bytes) {
  std::vector<std::vector<std::string>> users;
  size_t at = 0;
  if (bytes.empty() || bytes[at++] != 1) return users;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes.at(i)); };
  while (at < bytes.size() && byte(at) != 0) {
    std::vector<std::string> values;
    for (int value = 0; value < 5; ++value) {
      const uint8_t tag = byte(at++);
      if (tag == 8 || tag == 9) continue;
      size_t length = 0;
      if (tag == 6) {
        length = byte(at++);
      } else if (tag == 12 || tag == 20) {
        length = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | static_cast<size_t>(byte(at + 3)) << 24;
        at += 4;
      } else {
        ADD_FAILURE() << "value tag " << int(tag) << " at byte " << at - 1 << " of the user file";
        return users;
      }
      values.push_back(bytes.substr(at, length));
      at += length;
    }
    users.push_back(values);
  }
  EXPECT_LT(at, bytes.size()) << "the user file has no list end";
  EXPECT_EQ(at + 1, bytes.size()) << "bytes after the list end";
  return users;
}

// The value of a key in an XML options file (its items: an "Ident" and a "Value" element), read
// by Qt's XML reader.
std::string IniValue(const std::string& xml, const std::string& ident) {
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  QString last;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == QStringLiteral("Ident")) last = reader.readElementText();
    if (reader.name() == QStringLiteral("Value") && last == QString::fromStdString(ident))
      return reader.readElementText().toStdString();
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return {};
}

class VisuDesign : public TJourney {
 protected:
  // Drags with the real pointer: pressed at from, moved in steps, released at to.
  void Drag(const QPoint& from, const QPoint& to) {
    const auto at = [](const QPoint& p) {
      return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())};
    };
    QStringList args = at(from);
    args << "mousedown"
         << "1";
    for (int step = 1; step <= 8; ++step)
      args << at(from + (to - from) * step / 8) << "sleep"
           << "0.05";
    args << "mouseup"
         << "1";
    // Run beside the event loop: the drag starts and drops while the pointer moves.
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(WaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(tool.exitCode(), 0);
  }
  // The page designer shown from the side bar and a new page made with its button.
  void NewDesignPage(TFrVisuEntwurf*& designer, TVisuDesignFrame*& page) {
    SideBarClick("FrVisuEntwurf");
    ASSERT_TRUE(WaitForPage("FrVisuEntwurf"));
    designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
    ASSERT_NE(designer, nullptr);
    Click(designer->BtnNewPage);
    ASSERT_TRUE(WaitFor([&] { return designer->CurrentPage() != nullptr; }));
    page = designer->CurrentPage();
  }
  static QPoint Centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
};

TEST_F(VisuDesign, PagesBoundReaddressedSavedAndFoundAgain) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Visu-1"), QStringLiteral("Visualisierung Haus"));
  // The designer and the users page want room: the window is made large, as an installer does.
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 960)));

  // --- two output modules, their outputs named, applied ---
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  QWidget* modulePage = Main().FM->GetFrame(QStringLiteral("FrModulBearb"));
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(AddModule(QStringLiteral("Ausgangsmodule")));
    ClickTab(Find<QTabWidget>(QStringLiteral("TCModulDaten"), modulePage), QStringLiteral("Ausgänge"));
    Click(Find<QPushButton>(QStringLiteral("Auto1"), modulePage));
  }
  auto* moduleOk = Find<QToolButton>(QStringLiteral("BtnOK"), modulePage);
  ASSERT_TRUE(WaitFor([&] { return moduleOk->isEnabled(); }));
  Click(moduleOk);
  ASSERT_TRUE(WaitFor([&] { return !moduleOk->isEnabled(); })) << "the modules were not applied";
  QTreeWidget* moduleTree = Find<QTreeWidget>(QStringLiteral("MTV"), modulePage);
  ASSERT_NE(moduleTree, nullptr);
  const auto moduleNodes = [&] {
    QStringList codes;  // "OUT.00", as the nodes start
    for (QTreeWidgetItemIterator it(moduleTree); *it; ++it)
      if ((*it)->text(0).startsWith(QStringLiteral("OUT."))) codes << (*it)->text(0).left(6);
    return codes;
  };
  const QStringList codes = moduleNodes();
  ASSERT_EQ(codes.size(), 2) << codes.join(QStringLiteral(", ")).toStdString();
  const QString codeA = codes[0], codeB = codes[1];

  // --- a page with two LEDs, each bound to an output of one module ---
  TFrVisuEntwurf* designer = nullptr;
  TVisuDesignFrame* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(NewDesignPage(designer, page));
  QAbstractButton* round = nullptr;
  for (QAbstractButton* b : designer->findChildren<QAbstractButton*>())
    if (b->toolTip() == QStringLiteral("Rundes Objekt einfügen")) round = b;
  ASSERT_NE(round, nullptr);
  for (const QPoint at : {QPoint(120, 90), QPoint(260, 90)}) {
    const size_t before = page->Controls().size();
    Click(round);
    ASSERT_TRUE(WaitFor([&] { return page->InsertComponent == 1; }));
    Click(page, at);
    ASSERT_TRUE(WaitFor([&] { return page->Controls().size() == before + 1; }));
  }
  auto* ledA = dynamic_cast<TVisuRoundLED*>(page->Controls()[0]->Self());
  auto* ledB = dynamic_cast<TVisuRoundLED*>(page->Controls()[1]->Self());
  ASSERT_TRUE(ledA && ledB);

  QTreeWidget* outputs = designer->TVOutputs;
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, outputs));
  ASSERT_NO_FATAL_FAILURE(ExpandTree(outputs));
  // The second output of the module whose node starts with the code.
  const auto outputOf = [&](const QString& code) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(outputs); *it; ++it)
      if ((*it)->text(0).startsWith(code + QLatin1Char('-')) && (*it)->childCount() >= 2) return (*it)->child(1);
    return nullptr;
  };
  const auto bind = [&](const QString& code, TVisuRoundLED* led) {
    QTreeWidgetItem* output = outputOf(code);
    ASSERT_NE(output, nullptr) << "no outputs of " << code.toStdString();
    outputs->scrollToItem(output);
    const QPoint item = outputs->viewport()->mapToGlobal(outputs->visualItemRect(output).center());
    Click(item);
    ASSERT_TRUE(WaitFor([&] { return outputs->currentItem() == output; }));
    Drag(item, Centre(led));
    ASSERT_TRUE(WaitFor([&] { return led->VisuData.Steuermodul == 0; })) << "the drop bound nothing";
  };
  ASSERT_NO_FATAL_FAILURE(bind(codeA, ledA));
  ASSERT_NO_FATAL_FAILURE(bind(codeB, ledB));
  // The hint the user sees over the LED, as the pointer rests on it.
  const auto hintOver = [&](QWidget* led, const QString& holding) {
    MoveTo(Main().mapToGlobal(QPoint(5, Main().height() - 5)));
    WaitFor([] { return !QToolTip::isVisible(); }, 3000);
    MoveTo(Centre(led));
    WaitFor([&] { return QToolTip::isVisible() && QToolTip::text().contains(holding); }, 5000);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  const QString hintA = hintOver(ledA, QStringLiteral(".") + codeA + QStringLiteral("."));
  const QString hintB = hintOver(ledB, QStringLiteral(".") + codeB + QStringLiteral("."));
  ASSERT_TRUE(hintA.contains(QStringLiteral(".") + codeA + QStringLiteral("."))) << hintA.toStdString();
  ASSERT_TRUE(hintB.contains(QStringLiteral(".") + codeB + QStringLiteral("."))) << hintB.toStdString();

  // --- properties: a wider LED taken back with Escape, then the on-text set with OK ---
  const QRect placed = ledA->geometry();
  OnDialog(QStringLiteral("Eigenschaften"), [this, ledA, placed](QWidget* dialog) {
    auto* d = dynamic_cast<TVisuPropertyDialog*>(dialog);
    ASSERT_NE(d, nullptr);
    Click(d->Spin[2]);
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("60"));
    ASSERT_TRUE(WaitFor([&] { return ledA->width() == 60; }));
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(ledA->geometry(), placed) << "Escape kept the resize";
  });
  OpenControlMenu(ledA, QStringLiteral("Eigenschaften"));
  ASSERT_TRUE(WaitForDialogsHandled());
  OnDialog(QStringLiteral("Eigenschaften"), [this](QWidget* dialog) {
    auto* d = dynamic_cast<TFrmDesign*>(dialog);
    ASSERT_NE(d, nullptr);
    Click(d->Fields.OnText);
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("AN"));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  OpenControlMenu(ledA, QStringLiteral("Eigenschaften"));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(ledA->Design.OnText(), "AN");

  // --- the start page: the page list's menu ---
  QListWidget* pages = designer->PageList;
  // The page's item clicked with the right button, the entry chosen in its menu; done is the
  // entry's effect.
  const auto pageMenu = [&](int row, const QString& entry, const std::function<bool()>& done) {
    ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, pages));
    ASSERT_TRUE(WaitFor([&] { return pages->isVisible() && pages->count() > row; }));
    OnMenu(entry);
    RightClick(pages->viewport(), pages->visualItemRect(pages->item(row)).center());
    ASSERT_TRUE(WaitForDialogsHandled()) << "no page menu with " << entry.toStdString();
    ASSERT_TRUE(WaitFor(done)) << entry.toStdString() << " did nothing";
  };
  // As the user sees the page: its free area in the colour.
  const auto seen = [](QWidget* w) { return w->grab().toImage().pixelColor(4, w->height() - 4); };
  ASSERT_NO_FATAL_FAILURE(pageMenu(0, QStringLiteral("Als Startseite festlegen"),
                                   [&] { return pages->item(0)->text().startsWith(QStringLiteral("->")); }));

  // --- a second page, white, named in the page list ---
  Click(designer->BtnNewPage);
  ASSERT_TRUE(WaitFor([&] { return pages->count() == 2 && designer->CurrentPage() != page; }));
  TVisuDesignFrame* cellar = designer->CurrentPage();
  EXPECT_EQ(seen(cellar), QColor(Qt::white));
  DoubleClick(pages->viewport()->mapToGlobal(pages->visualItemRect(pages->item(1)).center()));
  ASSERT_TRUE(WaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }))
      << "the page's name did not open for editing";
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("Keller"));
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return pages->item(1)->text() == QStringLiteral("Keller"); }));

  // --- the two modules swap their addresses on the module page (through a free one) ---
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  auto* address = Find<QComboBox>(QStringLiteral("CAdresse"), modulePage);
  ASSERT_NE(address, nullptr);
  const auto readdress = [&](const QString& from, const QString& to) {
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(moduleTree); *it && !node; ++it)
      if ((*it)->text(0).startsWith(from + QLatin1Char('-'))) node = *it;
    ASSERT_NE(node, nullptr) << "no module " << from.toStdString();
    moduleTree->scrollToItem(node);
    // A click on the module already shown would start renaming it once the double-click time is
    // over; the installer goes straight to its address then.
    if (moduleTree->currentItem() != node) Click(moduleTree->viewport(), moduleTree->visualItemRect(node).center());
    ASSERT_TRUE(WaitFor([&] { return moduleTree->currentItem() == node && address->isEnabled(); }));
    // The address chosen in its list (the steps on the way are free addresses).
    ASSERT_NO_FATAL_FAILURE(Choose(address, to));
    ASSERT_TRUE(WaitFor([&] { return node->text(0).startsWith(to + QLatin1Char('-')); }))
        << from.toStdString() << " did not move to " << to.toStdString();
  };
  // A free address near the two, in the list's first lines.
  QString parked;
  for (int a = 0; parked.isEmpty(); ++a) {
    const QString code = QStringLiteral("OUT.%1").arg(a, 2, 10, QLatin1Char('0'));
    if (!codes.contains(code)) parked = code;
  }
  ASSERT_NO_FATAL_FAILURE(readdress(codeA, parked));
  ASSERT_NO_FATAL_FAILURE(readdress(codeB, codeA));
  ASSERT_NO_FATAL_FAILURE(readdress(parked, codeB));
  ASSERT_TRUE(WaitFor([&] { return moduleOk->isEnabled(); }));
  Click(moduleOk);
  ASSERT_TRUE(WaitFor([&] { return !moduleOk->isEnabled(); })) << "the addresses were not applied";

  // The hints name the new addresses at once.
  SideBarClick("FrVisuEntwurf");
  ASSERT_TRUE(WaitForPage("FrVisuEntwurf"));
  Click(pages->viewport(), pages->visualItemRect(pages->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return designer->CurrentPage() == page; }));
  const auto moved = [](QString hint, const QString& from, const QString& to) {
    return hint.replace(QStringLiteral(".") + from + QStringLiteral("."), QStringLiteral(".") + to + QStringLiteral("."));
  };
  const QString swappedA = moved(hintA, codeA, codeB), swappedB = moved(hintB, codeB, codeA);
  EXPECT_EQ(hintOver(ledA, swappedA), swappedA) << "the hint of the LED on the first module";
  EXPECT_EQ(hintOver(ledB, swappedB), swappedB) << "the hint of the LED on the second module";

  // --- a user added on the users page ---
  SideBarClick("FrVisuCreateRT");
  ASSERT_TRUE(WaitForPage("FrVisuCreateRT"));
  auto* users = Find<TFrVisuCreateRT>(QStringLiteral("FrVisuCreateRT"));
  ASSERT_NE(users, nullptr);
  TVisuUserAdminFrame& admin = *users->VUAFrame;
  const int usersBefore = admin.UserList->topLevelItemCount();
  Click(admin.BtnNew);
  Click(admin.EDUser);
  Type(QStringLiteral("Hausmeister"));
  Click(admin.EDPwd1);
  Type(QStringLiteral("1234"));
  Click(admin.EDPwd2);
  Type(QStringLiteral("1234"));
  Choose(admin.CBLevel, QStringLiteral("3"));  // a new user has no level until one is chosen
  Click(admin.BtnCommit);
  ASSERT_TRUE(WaitFor([&] { return admin.UserList->topLevelItemCount() == usersBefore + 1; }));

  // --- saved ---
  const auto savedAt = fs::last_write_time(file);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(file) != savedAt; })) << "the project was not saved";

  // --- the run-time folder, chosen in the folder dialog, below a folder whose name holds an umlaut ---
  const fs::path folder = fs::path(TestHome()) / "M\xc3\xbcller Haus" / "Laufzeit";
  fs::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(ExportVisuRunTime(folder.string()));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "VisuUserData.udf"); }));

  // --- the programme ended and started again with the project ---
  EndProgram();
  StartProgram(file);
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 960)));
  SideBarClick("FrVisuEntwurf");
  ASSERT_TRUE(WaitForPage("FrVisuEntwurf"));
  designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
  pages = designer->PageList;
  ASSERT_TRUE(WaitFor([&] { return pages->count() == 2; })) << "the pages were not found again";
  EXPECT_EQ(pages->item(0)->text(), QStringLiteral("->Neue Seite<-"));
  EXPECT_EQ(pages->item(1)->text(), QStringLiteral("Keller"));
  Click(pages->viewport(), pages->visualItemRect(pages->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return designer->CurrentPage() && designer->CurrentPage()->Controls().size() == 2; }))
      << "the LEDs were not found again";
  page = designer->CurrentPage();
  EXPECT_TRUE(WaitFor([&] { return seen(page) == QColor(Qt::white); })) << "the page lost its colour";
  QWidget* backA = page->Controls()[0]->Self();
  QWidget* backB = page->Controls()[1]->Self();
  EXPECT_EQ(hintOver(backA, swappedA), swappedA);
  EXPECT_EQ(hintOver(backB, swappedB), swappedB);
  EXPECT_EQ(backA->geometry(), placed);
  Click(pages->viewport(), pages->visualItemRect(pages->item(1)).center());
  ASSERT_TRUE(WaitFor([&] { return designer->CurrentPage() && designer->CurrentPage() != page; }));
  EXPECT_EQ(seen(designer->CurrentPage()), QColor(Qt::white)) << "the white page did not stay white";
  SideBarClick("FrVisuCreateRT");
  ASSERT_TRUE(WaitForPage("FrVisuCreateRT"));
  QTreeWidget* userList = Find<TFrVisuCreateRT>(QStringLiteral("FrVisuCreateRT"))->VUAFrame->UserList;
  EXPECT_TRUE(WaitFor([&] {
    return !userList->findItems(QStringLiteral("Hausmeister"), Qt::MatchExactly | Qt::MatchRecursive, 0).isEmpty();
  })) << "the user was not found again";
  EndProgram();

  // --- read back from the files, byte by byte: the exported pages and the saved project ---
  const std::string projectBytes = ReadWholeFile(file);
  // The page's name, and the LED's text typed in its dialog as the value of its property (name as a
  // short string, then a string value: 0x06, its length, its characters).
  const std::string onText = std::string("OnText") + "\x06\x02" + "AN";
  for (const std::string& text : {std::string("Keller"), onText})
    EXPECT_NE(projectBytes.find(text), std::string::npos) << text << " is not in the project file";
  std::vector<std::string> pageFiles;
  for (const auto& entry : fs::directory_iterator(folder / "Pages")) pageFiles.push_back(ReadWholeFile(entry.path()));
  ASSERT_EQ(pageFiles.size(), 2u);
  const size_t cellarAt = pageFiles[0].find("Keller") == std::string::npos ? 1 : 0;
  const std::string& first = pageFiles[1 - cellarAt];
  const std::string& second = pageFiles[cellarAt];
  // A property: its name as a short string, then its value (int32 0x04 little endian, ident 0x07).
  const std::string whiteValue = std::string("\x05") + "Color" + "\x07\x07" + "clWhite";
  EXPECT_NE(first.find(whiteValue), std::string::npos) << "the first page is not white";
  EXPECT_NE(second.find(whiteValue), std::string::npos) << "the cellar is not white";
  EXPECT_NE(second.find("Keller"), std::string::npos);
  for (const QString& hint : {swappedA, swappedB}) {
    const std::string line = hint.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0).toStdString();
    EXPECT_NE(first.find(line), std::string::npos) << line << " is not in the exported page";
  }
  // The options file names the start page's file: the first page, not the cellar.
  std::string startFile, cellarFile;
  for (const auto& entry : fs::directory_iterator(folder / "Pages"))
    (ReadWholeFile(entry.path()).find("Keller") == std::string::npos ? startFile : cellarFile) =
        entry.path().filename().string();
  const std::string firstPage = IniValue(ReadWholeFile(folder / "ZYNVisu.ini"), "FirstPage");
  EXPECT_EQ(firstPage, startFile) << "the start page is not the first one (the cellar is " << cellarFile << ")";
  // The user file: a list of user records, each its scrambled name and password (as long as the
  // name and password typed), level, key and whether enabled.
  const std::vector<std::vector<std::string>> userRecords = ReadUserRecords(ReadWholeFile(folder / "VisuUserData.udf"));
  const auto characters = [](const std::string& text) {  // UTF-8 text values count their characters
    return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; });
  };
  EXPECT_TRUE(std::any_of(userRecords.begin(), userRecords.end(), [&](const std::vector<std::string>& user) {
    return user.size() == 4 && characters(user[0]) == 11 && characters(user[1]) == 4;
  })) << "the user file has no user with a name of 11 and a password of 4 characters";
  EXPECT_EQ(userRecords.size(), 2u) << "the built-in user and the new one";
  EXPECT_TRUE(Unexpected().empty());
  // What the journey made goes, so that it can run again in the same home.
  fs::remove_all(folder);
  fs::remove(file);
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// The four colours of the authored background picture, one per quarter.
const QColor kPictureTopLeft(0xe0, 0x20, 0x20), kPictureTopRight(0x20, 0xc0, 0x20);
const QColor kPictureBottomLeft(0x20, 0x40, 0xe0), kPictureBottomRight(0xf0, 0xd0, 0x10);

// What the X server shows of a widget, grabbed from the screen (not painted by the widget).
QImage OnScreen(QWidget* w) {
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// A background picture put on a page through the tool bar's file dialog, shown stretched over the
// whole page and, switched in the page's menu, unscaled at its corner; saved, and found again
// after a restart. Checked by the pixels on the screen and the saved project's bytes.
TEST_F(VisuDesign, BackgroundPictureFillsThePageOrStaysUnscaledAndIsFoundAgain) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Visu-2"), QStringLiteral("Hintergrund"));
  // The whole page in view: the window as large as the screen.
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1275, 1000), QPoint(0, 0)));

  // --- pages of 800 x 600, chosen on the settings page before the first page ---
  SideBarClick("FrVisuProjekt");
  ASSERT_TRUE(WaitForPage("FrVisuProjekt"));
  auto* small = Find<QRadioButton>(QStringLiteral("RB800"));
  ASSERT_NE(small, nullptr);
  Click(small);
  ASSERT_TRUE(WaitFor([&] { return small->isChecked(); }));
  auto* apply = Find<QToolButton>(QStringLiteral("BtnOK"), Find<QWidget>(QStringLiteral("FrVisuProjekt")));
  ASSERT_TRUE(WaitFor([&] { return apply->isEnabled(); }));
  Click(apply);

  // --- a new page, the picture inserted from the tool bar ---
  TFrVisuEntwurf* designer = nullptr;
  TVisuDesignFrame* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(NewDesignPage(designer, page));
  const fs::path pictureFile = fs::path(TestHome()) / "Grundriss.bmp";
  {
    QImage picture(40, 30, QImage::Format_RGB32);
    const QColor quarters[2][2] = {{kPictureTopLeft, kPictureTopRight}, {kPictureBottomLeft, kPictureBottomRight}};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) picture.setPixelColor(x, y, quarters[y / 15][x / 20]);
    ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile.string()), "BMP"));
  }
  AnswerFileDialog(QStringLiteral("Grafik einfügen"), pictureFile.string());
  Click(designer->BtnPicture);
  ASSERT_TRUE(WaitForDialogsHandled());

  // The page as the screen shows it, 800 x 600: the picture stretched over all of it, to its
  // last pixels, or unscaled (40 x 30) at its upper-left corner with white around it.
  const auto stretched = [&](const QImage& s) {
    const int w = s.width() - 1, h = s.height() - 1;
    return s.width() == 800 && s.height() == 600 && s.pixelColor(0, 0) == kPictureTopLeft &&
           s.pixelColor(w, 0) == kPictureTopRight && s.pixelColor(0, h) == kPictureBottomLeft &&
           s.pixelColor(w, h) == kPictureBottomRight && s.pixelColor(w / 2 - 8, h / 2 - 8) == kPictureTopLeft &&
           s.pixelColor(w / 2 + 8, h / 2 + 8) == kPictureBottomRight;
  };
  const auto unscaled = [&](const QImage& s) {
    const QColor white(Qt::white);
    return s.width() == 800 && s.height() == 600 && s.pixelColor(0, 0) == kPictureTopLeft &&
           s.pixelColor(39, 0) == kPictureTopRight && s.pixelColor(0, 29) == kPictureBottomLeft &&
           s.pixelColor(39, 29) == kPictureBottomRight && s.pixelColor(40, 0) == white &&
           s.pixelColor(0, 30) == white && s.pixelColor(799, 599) == white && s.pixelColor(799, 0) == white &&
           s.pixelColor(0, 599) == white;
  };
  ASSERT_TRUE(WaitFor([&] { return stretched(OnScreen(page)); })) << Screenshot("VisuDesign.BackgroundStretched");

  // --- "Hintergrundgrafik skalieren" in the page's menu: off ---
  QListWidget* pages = designer->PageList;
  OnMenu(QStringLiteral("Hintergrundgrafik skalieren"));
  RightClick(pages->viewport(), pages->visualItemRect(pages->item(0)).center());
  ASSERT_TRUE(WaitForDialogsHandled()) << "no page menu";
  ASSERT_TRUE(WaitFor([&] { return unscaled(OnScreen(page)); })) << Screenshot("VisuDesign.BackgroundUnscaled");

  // --- saved, ended, started again: the page shows its picture unscaled ---
  const auto savedAt = fs::last_write_time(file);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(file) != savedAt; })) << "the project was not saved";
  EndProgram();
  StartProgram(file);
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1275, 1000), QPoint(0, 0)));
  SideBarClick("FrVisuEntwurf");
  ASSERT_TRUE(WaitForPage("FrVisuEntwurf"));
  designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
  pages = designer->PageList;
  ASSERT_TRUE(WaitFor([&] { return pages->count() == 1; })) << "the page was not found again";
  Click(pages->viewport(), pages->visualItemRect(pages->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return designer->CurrentPage() != nullptr; }));
  page = designer->CurrentPage();
  EXPECT_TRUE(WaitFor([&] { return unscaled(OnScreen(page)); })) << Screenshot("VisuDesign.BackgroundReopened");

  // --- and stretched again from the menu ---
  OnMenu(QStringLiteral("Hintergrundgrafik skalieren"));
  RightClick(pages->viewport(), pages->visualItemRect(pages->item(0)).center());
  ASSERT_TRUE(WaitForDialogsHandled()) << "no page menu";
  EXPECT_TRUE(WaitFor([&] { return stretched(OnScreen(page)); })) << Screenshot("VisuDesign.BackgroundStretchedAgain");
  EndProgram(QStringLiteral("Nein"));

  // The project file holds the page's picture as a BMP (its 40 x 30 pixels, bottom row first)
  // and the setting as it was saved: not stretched.
  const std::string bytes = ReadWholeFile(file);
  const std::string stretchOff = std::string("\x0d") + "StretchBitmap" + "\x08";
  EXPECT_NE(bytes.find(stretchOff), std::string::npos) << "the saved page is not unscaled";
  const size_t data = bytes.find(std::string("\x0b") + "Bitmap.Data");
  ASSERT_NE(data, std::string::npos) << "the saved page has no picture";
  const size_t bmp = bytes.find("BM", data);
  ASSERT_NE(bmp, std::string::npos);
  const auto le32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(le32(bmp + 18), 40u) << "picture width";
  EXPECT_EQ(le32(bmp + 22), 30u) << "picture height";
  const uint32_t pixels = le32(bmp + 10);
  const int bitsPerPixel = uint8_t(bytes[bmp + 28]);
  ASSERT_TRUE(bitsPerPixel == 24 || bitsPerPixel == 32) << bitsPerPixel;
  const size_t rowBytes = (40 * size_t(bitsPerPixel) / 8 + 3) / 4 * 4;
  // The first stored row is the picture's bottom row: blue on the left, yellow on the right
  // (stored blue, green, red).
  const auto pixelAt = [&](size_t row, size_t x) {
    const size_t at = bmp + pixels + row * rowBytes + x * size_t(bitsPerPixel / 8);
    return QColor(uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]), uint8_t(bytes[at]));
  };
  EXPECT_EQ(pixelAt(0, 0), kPictureBottomLeft);
  EXPECT_EQ(pixelAt(0, 39), kPictureBottomRight);
  EXPECT_EQ(pixelAt(29, 0), kPictureTopLeft);
  EXPECT_EQ(pixelAt(29, 39), kPictureTopRight);
  EXPECT_TRUE(Unexpected().empty());
  fs::remove(file);
}

}  // namespace
}  // namespace zyn::test
