// Characters that model text cannot hold are refused at the entries, once per input, with the
// character named; everything Windows-1252 holds is typed as before.

#include "platform/ModelTextGuard.h"

#include "platform/QtText.h"
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace zyn {
namespace {

TEST(ModelTextGuard, FindsTheFirstCharacterOutsideWindows1252) {
  struct Case {
    QString Text;
    QString Refused;
  } cases[] = {
      {QStringLiteral("Flur EG"), QString()},
      {QString::fromUtf8("Grüße € „x“ ½"), QString()},
      {QString::fromUtf8("Küche \xF0\x9F\x98\x80 hell"), QString::fromUtf8("\xF0\x9F\x98\x80")},
      {QString::fromUtf8("Büro 中 \xF0\x9F\x98\x80"), QString::fromUtf8("中")},
      {QString(QChar(0xD83D)), QString(QChar(0xD83D))},  // a lone half of a pair
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterOutsideModelText(c.Text), c.Refused) << c.Text.toStdString();
}

struct GuardFixture : ::testing::Test {
  void SetUp() override {
    auto* layout = new QVBoxLayout(&form);
    edit = new QLineEdit(&form);
    memo = new QPlainTextEdit(&form);
    tree = new QTreeWidget(&form);
    layout->addWidget(edit);
    layout->addWidget(memo);
    layout->addWidget(tree);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    InstallModelTextGuard([this](const QString& c) { refused.push_back(c); });
    QApplication::processEvents();
  }
  void TearDown() override { InstallModelTextGuard({}); }
  void Type(QWidget* into, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(into, &press);
    QApplication::processEvents();
  }
  bool app = (test::EnsureApp(), true);
  QWidget form;
  QLineEdit* edit = nullptr;
  QPlainTextEdit* memo = nullptr;
  QTreeWidget* tree = nullptr;
  std::vector<QString> refused;
};

TEST_F(GuardFixture, TypedComposedAndPastedCharactersOutsideTheCodePageAreRefusedWithAMessage) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  Type(edit, QStringLiteral("Kü"));
  Type(edit, emoji);
  Type(edit, QStringLiteral("e"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("Küe"));
  ASSERT_EQ(refused, std::vector<QString>{emoji});
  EXPECT_EQ(FromQString(edit->text()), "K\xFC" "e");

  // Composed by an input method, and typed into a text edit.
  QInputMethodEvent composed;
  composed.setCommitString(emoji);
  QApplication::sendEvent(edit, &composed);
  QApplication::processEvents();
  Type(memo, QString::fromUtf8("中"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("Küe"));
  EXPECT_EQ(memo->toPlainText(), QString());
  EXPECT_EQ(refused.size(), 3u);

  // Pasted: nothing of the text goes in; a clean text is pasted as before.
  QApplication::clipboard()->setText(QStringLiteral("Flur ") + emoji);
  edit->setFocus();
  QTest::keySequence(edit, QKeySequence::Paste);
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), QString::fromUtf8("Küe"));
  EXPECT_EQ(refused.size(), 4u);
  QApplication::clipboard()->setText(QStringLiteral(" Flur"));
  QTest::keySequence(edit, QKeySequence::Paste);
  EXPECT_EQ(edit->text(), QString::fromUtf8("Küe Flur"));
  EXPECT_EQ(refused.size(), 4u);

  // A list's type-ahead search is no entry: nothing to refuse there.
  Type(tree, emoji);
  EXPECT_EQ(refused.size(), 4u);
}

// "Einfügen" of the entry's own context menu, chosen with the pointer: the menu the entry opens for
// a right click (at target, the viewport of a text edit), its paste entry clicked.
void PasteThroughContextMenu(QWidget* target) {
  const QPoint local(5, 5);
  QContextMenuEvent right(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
  QApplication::sendEvent(target, &right);
  QMenu* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith(QStringLiteral("&Paste")) || a->text().startsWith(QString::fromUtf8("&Einfügen")))
      paste = a;
  ASSERT_TRUE(paste) << "the context menu has no paste entry";
  ASSERT_TRUE(paste->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  QApplication::processEvents();
}

TEST_F(GuardFixture, PastingThroughTheEntrysContextMenuIsRefusedLikeCtrlV) {
  auto* rich = new QTextEdit(&form);
  form.layout()->addWidget(rich);
  rich->show();
  edit->setText(QStringLiteral("Flur"));
  memo->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
  rich->setPlainText(QStringLiteral("Notiz"));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  QApplication::clipboard()->setText(QStringLiteral("Bad ") + emoji);
  struct Entry {
    QWidget* Target;
    std::function<QString()> Text;
  } entries[] = {
      {edit, [&] { return edit->text(); }},
      {memo->viewport(), [&] { return memo->toPlainText(); }},
      {rich->viewport(), [&] { return rich->toPlainText(); }},
  };
  for (const Entry& entry : entries) {
    const QString before = entry.Text();
    refused.clear();
    ASSERT_NO_FATAL_FAILURE(PasteThroughContextMenu(entry.Target));
    EXPECT_EQ(entry.Text(), before);
    EXPECT_EQ(refused, std::vector<QString>{emoji}) << before.toStdString();
  }

  // A text the project can hold is pasted through the same entry as before.
  QApplication::clipboard()->setText(QString::fromUtf8(" Küche"));
  refused.clear();
  edit->setCursorPosition(edit->text().size());
  ASSERT_NO_FATAL_FAILURE(PasteThroughContextMenu(edit));
  EXPECT_EQ(edit->text(), QString::fromUtf8("Flur Küche"));
  // Pasted once: the entry's own paste no longer runs beside the guard's.
  ASSERT_NO_FATAL_FAILURE(PasteThroughContextMenu(memo->viewport()));
  EXPECT_EQ(memo->toPlainText().count(QString::fromUtf8(" Küche")), 1) << memo->toPlainText().toStdString();
  ASSERT_NO_FATAL_FAILURE(PasteThroughContextMenu(rich->viewport()));
  EXPECT_EQ(rich->toPlainText().count(QString::fromUtf8(" Küche")), 1) << rich->toPlainText().toStdString();
  EXPECT_TRUE(refused.empty());
}

}  // namespace
}  // namespace zyn
