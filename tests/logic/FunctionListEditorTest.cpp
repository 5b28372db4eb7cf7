// "Funktionslisten" as the installer uses it: open a file, edit through the fields, add and
// delete entries, save, and the program's own reader sees the edit.

#include "logic/FunctionListEditor.h"

#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/Types.h"
#include "project/Global.h"
#include "tests/logic/LinkPageFixture.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "widgets/common/ZsSplitter.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zyn {
namespace {

class FunctionListEditor : public test::AppTest {
 protected:
  void SetUp() override {
    TEAFunktionsContainer c;
    for (int l = 0; l < 2; ++l) {
      TEAFunctionList* list = c.Add();
      list->ListName = "Liste " + std::to_string(l);
      list->ListNumber = 70000;  // more than the spin field shows
      for (int f = 0; f < 2; ++f) {
        TEABaseFunction* cmd = list->AddFunction();
        cmd->DisplayName = "Befehl " + std::to_string(l) + std::to_string(f);
        cmd->Command = 99;
      }
    }
    c.TXMLCollection::SaveToFile(folder.File("Befehle.xml"));
    page.OnChooseOpenFile = [this](const std::string&) { return chosen; };
    page.OnChooseSaveFile = [this](const std::string& preset) {
      offered = preset;
      return chosen;
    };
    SetMessageDlgHook([this](const QString& text, const QString&, unsigned) {
      messages.push_back(text.toStdString());
      return answer;
    });
    page.show();
  }
  void TearDown() override { SetMessageDlgHook({}); }
  QTreeWidgetItem* Node(int list, int command = -1) {
    QTreeWidgetItem* n = page.TreeView1->topLevelItem(list);
    return command < 0 ? n : n->child(command);
  }

  test::TempFolder folder;
  TFrFunctionEdit page;
  std::string chosen, offered;
  std::vector<std::string> messages;
  int answer = 6;
};

TEST_F(FunctionListEditor, OpenEditSaveAndReopenGivesTheEdit) {
  EXPECT_FALSE(page.PG->isEnabled());
  // Nothing open: nothing happens, and the installer is told why.
  page.NewListClick();
  page.SaveClick();
  EXPECT_EQ(page.TreeView1->topLevelItemCount(), 0);
  ASSERT_EQ(messages.size(), 2u);
  for (const std::string& m : messages)
    EXPECT_NE(m.find("Es ist keine Datei mit Funktionslisten ge\xC3\xB6"
                     "ffnet"),
              std::string::npos)
        << m;
  messages.clear();

  chosen = folder.File("Befehle.zfl");
  page.OpenClick();
  page.OpenClick();  // a second open shows the file once
  ASSERT_EQ(page.TreeView1->topLevelItemCount(), 2);
  EXPECT_EQ(Node(1, 1)->text(0), QStringLiteral("Befehl 11"));
  EXPECT_FALSE(page.PG->isEnabled());

  // A command: its page, typed fields write at once; the node follows the shown name.
  page.TreeView1->setCurrentItem(Node(0, 1));
  EXPECT_TRUE(page.PG->isEnabled());
  EXPECT_EQ(page.PG->currentIndex(), 1);
  EXPECT_EQ(page.ECommand->Value(), 30);  // shown clamped
  page.EDisplayName->selectAll();
  QTest::keyClicks(page.EDisplayName, QStringLiteral("Einschalten "));
  QTest::sendKeyEvent(QTest::Click, page.EDisplayName, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
  QTest::keyClicks(page.EDisplayName, QStringLiteral("ber Taster"));
  EXPECT_EQ(Node(0, 1)->text(0), QStringLiteral("Einschalten über Taster"));
  QTest::keyClicks(page.EGerman, QStringLiteral("Ein"));
  page.EMemo->setPlainText(QStringLiteral("Schaltet ein"));

  // The list's page shows a number it cannot hold without changing it.
  page.TreeView1->setCurrentItem(Node(0));
  EXPECT_EQ(page.PG->currentIndex(), 0);
  EXPECT_EQ(page.EListNumber->Value(), 65535);

  // A new command below the selected command's list, a deleted list.
  page.TreeView1->setCurrentItem(Node(0, 0));
  page.NewFuncClick();
  ASSERT_EQ(Node(0)->childCount(), 3);
  EXPECT_EQ(page.TreeView1->currentItem(), Node(0, 2));
  EXPECT_EQ(page.EDisplayName->text(), QStringLiteral("neue Funktion"));
  page.TreeView1->setCurrentItem(Node(1));
  answer = 7;
  page.DeleteClick();
  EXPECT_EQ(page.TreeView1->topLevelItemCount(), 2);
  answer = 6;
  page.DeleteClick();
  EXPECT_EQ(page.TreeView1->topLevelItemCount(), 1);

  // Saved: the dialog starts in the system path, not at the file that was opened.
  chosen = folder.File("Neu.zfl");
  page.SaveClick();
  EXPECT_EQ(offered, GetSystemPathByIndex());
  EXPECT_TRUE(messages.size() == 2u) << messages.size();  // the two delete questions only

  TEAFunktionsContainer model;
  model.TXMLCollection::LoadFromFile(folder.File("Neu.zfl"));
  ASSERT_EQ(model.Count(), 1);
  ASSERT_EQ(model.GetList(0)->Count(), 3);
  EXPECT_EQ(model.GetList(0)->ListNumber, 70000);
  EXPECT_EQ(model.GetList(0)->GetFunction(0)->Command, 99);
  EXPECT_EQ(model.GetList(0)->GetFunction(1)->DisplayName, Ansi("Einschalten über Taster"));
  EXPECT_EQ(model.GetList(0)->GetFunction(1)->GermanFunc, "Ein");
  EXPECT_EQ(model.GetList(0)->GetFunction(1)->FunctionHint, "Schaltet ein");
  EXPECT_EQ(model.GetList(0)->GetFunction(2)->DisplayName, "neue Funktion");

  // Reopened in a fresh page, whose open dialog starts in the system path too: choosing Neu.zfl
  // reads Neu.xml, and the edit is there.
  std::filesystem::rename(folder.File("Neu.zfl"), folder.File("Neu.xml"));
  TFrFunctionEdit again;
  std::string openedAt;
  again.OnChooseOpenFile = [this, &openedAt](const std::string& start) {
    openedAt = start;
    return folder.File("Neu.zfl");
  };
  again.OpenClick();
  EXPECT_EQ(openedAt, GetSystemPathByIndex());
  ASSERT_EQ(again.TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(again.TreeView1->topLevelItem(0)->child(1)->text(0), QStringLiteral("Einschalten über Taster"));
}

// A file saved under a name without an extension gets "xml" and opens again by that name.
TEST_F(FunctionListEditor, AFileSavedWithoutAnExtensionTakesXmlAndOpensAgain) {
  chosen = folder.File("Befehle.zfl");
  page.OpenClick();
  chosen = folder.File("Neu");
  page.SaveClick();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.File("Neu.xml")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("Neu")));
  TFrFunctionEdit again;
  again.OnChooseOpenFile = [this](const std::string&) { return folder.File("Neu"); };
  again.OpenClick();
  EXPECT_EQ(again.TreeView1->topLevelItemCount(), 2);
}

// A spin field whose text is no number stores its minimum, -1; a number beyond its range is
// stored as the nearest limit.
TEST_F(FunctionListEditor, SpinFieldsStoreTheirMinimumForNoNumberAndNeverAValueOutOfRange) {
  chosen = folder.File("Befehle.zfl");
  page.OpenClick();
  page.TreeView1->setCurrentItem(Node(0, 0));
  TEABaseFunction* command = page.Document().Container()->GetList(0)->GetFunction(0);
  TEAFunctionList* list = page.Document().Container()->GetList(0);
  struct Case {
    TZCLSpinEdit* spin;
    QTreeWidgetItem* node;
    std::function<long long()> stored;
    int maximum;
  };
  for (const Case& c : {Case{page.ECommand, Node(0, 0), [&] { return (long long)command->Command; }, 30},
                        Case{page.EDialog, Node(0, 0), [&] { return (long long)command->Dialog; }, 100},
                        Case{page.EListNumber, Node(0), [&] { return (long long)list->ListNumber; }, 65535}}) {
    SCOPED_TRACE(c.spin->objectName().toStdString());
    page.TreeView1->setCurrentItem(c.node);
    c.spin->setFocus();
    QTest::keyClick(c.spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(c.spin, Qt::Key_Backspace);
    EXPECT_EQ(c.stored(), -1);
    QTest::keyClicks(c.spin, QStringLiteral("7"));
    EXPECT_EQ(c.stored(), 7);
    QTest::keyClicks(c.spin, QStringLiteral("99999"));
    EXPECT_EQ(c.stored(), c.maximum);
  }
}

// With Insert switched to overwrite, "-" in front of the number puts the sign there and keeps the digit.
TEST_F(FunctionListEditor, AMinusTypedInOverwriteModeKeepsTheDigit) {
  chosen = folder.File("Befehle.zfl");
  page.OpenClick();
  page.TreeView1->setCurrentItem(Node(0, 0));
  TEABaseFunction* command = page.Document().Container()->GetList(0)->GetFunction(0);
  ZCLApplication().SetInsertMode(true);
  page.ECommand->setFocus();
  QTest::keyClick(page.ECommand, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(page.ECommand, QStringLiteral("1"));
  QTest::keyClick(page.ECommand, Qt::Key_Insert);
  EXPECT_FALSE(ZCLApplication().InsertMode());
  QTest::keyClick(page.ECommand, Qt::Key_Home);
  QTest::keyClicks(page.ECommand, QStringLiteral("-"));
  ZCLApplication().SetInsertMode(true);
  EXPECT_EQ(page.ECommand->Text(), QStringLiteral("-1"));
  EXPECT_EQ(command->Command, -1);
  page.EDialog->setFocus();  // leaving keeps the number
  EXPECT_EQ(page.ECommand->Text(), QStringLiteral("-1"));
  EXPECT_EQ(command->Command, -1);
}

// A click or a key released in the tree shows the node's page filled from it, also after the
// installer switched the page by hand.
TEST_F(FunctionListEditor, AClickOrKeyInTheTreeShowsTheNodesPageAgain) {
  chosen = folder.File("Befehle.zfl");
  page.OpenClick();
  page.TreeView1->setCurrentItem(Node(0, 1));
  ASSERT_EQ(page.PG->currentIndex(), 1);
  page.PG->setCurrentIndex(0);
  Node(0)->setExpanded(true);
  const QRect r = page.TreeView1->visualItemRect(Node(0, 1));
  ASSERT_TRUE(r.isValid());
  QTest::mouseClick(page.TreeView1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(page.PG->currentIndex(), 1);
  EXPECT_EQ(page.EDisplayName->text(), QStringLiteral("Befehl 01"));
  page.PG->setCurrentIndex(0);
  QTest::keyRelease(page.TreeView1, Qt::Key_Shift);
  EXPECT_EQ(page.PG->currentIndex(), 1);
}

TEST_F(FunctionListEditor, FileThatCannotBeReadIsNamedAndTheTreeStays) {
  chosen = folder.File("Befehle.xml");
  page.OpenClick();
  chosen = folder.File("fehlt.xml");
  page.OpenClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("fehlt.xml"), std::string::npos);
  EXPECT_EQ(page.TreeView1->topLevelItemCount(), 2);
  EXPECT_EQ(page.Document().FileName(), folder.File("Befehle.xml"));
}

// The system's own command lists, cut short: opening them offers the installed lists in their
// place, naming the file and its copy; "Nein" is the default answer and writes nothing, "Ja" puts
// the installed lists there and opens them. A damaged file elsewhere is only named.
TEST_F(FunctionListEditor, DamagedSystemListsAreReplacedByTheInstalledOnesOnlyOnYes) {
  const std::string whole = test::ReadWholeFile(folder.File("Befehle.xml"));
  ASSERT_TRUE(test::WriteWholeFile(folder.File("Befehle.xml"), whole.substr(0, whole.size() / 2)));
  chosen = folder.File("Befehle.xml");
  page.OpenClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Befehle.xml\" sind besch"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("mitgelieferte"), std::string::npos) << messages[0];
  EXPECT_FALSE(std::filesystem::exists(folder.File("Befehle.xml.beschädigt")));

  // The programme's globals of this test process, with the built default system data installed;
  // their command-list file is put back whole at the end.
  test::EnsureLinkGlobals();
  const std::string lists = GetSystemPath() + "EAFUNCS.XML";
  const std::string installed = test::ReadWholeFile(std::string(ZYN_BINARY_DIR) + "/data/system/EAFUNCS.XML");
  struct PutBack {
    std::string File, Bytes;
    ~PutBack() {
      test::WriteWholeFile(File, Bytes);
      std::filesystem::remove(File + ".beschädigt");
    }
  } putBack{lists, installed};
  const std::string cut = installed.substr(0, installed.size() * 2 / 5);
  ASSERT_TRUE(test::WriteWholeFile(lists, cut));
  const std::string copy = lists + ".beschädigt";
  unsigned flags = 0;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned type) {
    messages.push_back(text.toStdString());
    flags = type;
    return answer;
  });
  TFrFunctionEdit fresh;
  fresh.OnChooseOpenFile = [&](const std::string&) { return lists; };
  messages.clear();
  answer = IDNO;
  fresh.OpenClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(lists + "\" sind besch"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(copy), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("mitgelieferte Fassung"), std::string::npos) << messages[0];
  EXPECT_TRUE(flags & MB_DEFBUTTON2) << "the default answer writes over the file";
  EXPECT_EQ(test::ReadWholeFile(lists), cut);
  EXPECT_EQ(test::ReadWholeFile(copy), cut);
  EXPECT_EQ(fresh.TreeView1->topLevelItemCount(), 0);

  answer = IDYES;
  fresh.OpenClick();
  EXPECT_EQ(test::ReadWholeFile(lists), installed);
  EXPECT_EQ(test::ReadWholeFile(copy), cut);
  EXPECT_FALSE(std::filesystem::exists(copy + "1"));
  TEAFunktionsContainer model;
  model.TXMLCollection::LoadFromFile(lists);
  EXPECT_GT(model.Count(), 0);
  EXPECT_EQ(fresh.TreeView1->topLevelItemCount(), model.Count());
}

// The list tree and the sheets are parted by the splitter bar: a drag stops at the tree's minimum
// of 155 pixels, the bar's button folds the tree to it and restores the width it had.
TEST_F(FunctionListEditor, TheSplitterKeepsTheListTreeAtItsMinimumAndFoldsIt) {
  page.resize(900, 500);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_NE(page.Splitter1, nullptr);
  TzsSplitter& bar = *page.Splitter1;
  EXPECT_EQ(bar.MinSize(), 155);
  EXPECT_EQ(bar.ResizeStyle(), rsUpdate);
  EXPECT_TRUE(bar.AutoHighlightColor());
  EXPECT_EQ(bar.ButtonHighlightColor(), TzsSplitter::DerivedHighlightColor());
  EXPECT_EQ(bar.FindNeighbour(), page.TreeView1);
  const int wide = page.TreeView1->width();
  ASSERT_GT(wide, 155);
  // Dragged far to the left: the tree keeps 155 pixels, and the bar counts as folded.
  const QPoint from(bar.width() / 2, 10);
  const QPoint start = bar.mapToGlobal(from);
  QTest::mousePress(&bar, Qt::LeftButton, {}, from);
  QTest::mouseMove(&bar, bar.mapFromGlobal(start - QPoint(300, 0)));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.mapFromGlobal(start - QPoint(600, 0)));
  EXPECT_EQ(page.TreeView1->width(), 155);
  EXPECT_TRUE(bar.Maximized());
  // The button restores the width the tree had before.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ToQRect(bar.ButtonRect()).center());
  EXPECT_FALSE(bar.Maximized());
  EXPECT_EQ(page.TreeView1->width(), wide);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ToQRect(bar.ButtonRect()).center());
  EXPECT_TRUE(bar.Maximized());
  EXPECT_EQ(page.TreeView1->width(), 155);
}

}  // namespace
}  // namespace zyn
