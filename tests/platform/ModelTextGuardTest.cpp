// Characters that model text cannot hold are refused at the entries, once per input, with the
// character named; everything Windows-1252 holds is typed as before.

#include "platform/ModelTextGuard.h"

#include "platform/QtText.h"
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zyn
