#include "platform/MessageDlg.h"

#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::EnsureApp;

// Presses the button with the given label of the box that opens next and reports the labels seen.
void PressLater(const QString& label, QStringList* seen) {
  QTimer::singleShot(0, [label, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) {
      seen->append(b->text());
      if (b->text() == label) b->click();
    }
  });
}

TEST(MessageDlg, GermanButtonsGiveThePlatformResults) {
  EnsureApp();
  struct Case {
    unsigned type;
    const char* press;
    int result;
    QStringList labels;
  };
  const Case cases[] = {
      {MB_YESNOCANCEL, "Nein", IDNO, {"Ja", "Nein", "Abbrechen"}},
      {MB_YESNOCANCEL, "Ja", IDYES, {"Ja", "Nein", "Abbrechen"}},
      {MB_YESNO, "Ja", IDYES, {"Ja", "Nein"}},
      {MB_OKCANCEL, "Abbrechen", IDCANCEL, {"OK", "Abbrechen"}},
      {MB_OK, "OK", IDOK, {"OK"}},
      {MB_CANCEL, "Abbrechen", IDCANCEL, {"Abbrechen"}},
  };
  for (const Case& c : cases) {
    QStringList seen;
    PressLater(QString::fromUtf8(c.press), &seen);
    EXPECT_EQ(MessageDlg(nullptr, QStringLiteral("Frage?"), QStringLiteral("ZYN"), c.type | MB_ICONQUESTION), c.result);
    seen.sort();
    QStringList expected = c.labels;
    expected.sort();
    EXPECT_EQ(seen, expected);
  }
}

TEST(MessageDlg, ButtonCaptionsCanBeReplaced) {
  EnsureApp();
  QStringList seen;
  PressLater(QStringLiteral("Yes"), &seen);
  const auto english = [](const QString& l) { return l == "Ja" ? QString("Yes") : l == "Nein" ? QString("No") : l; };
  EXPECT_EQ(MessageDlg(nullptr, "Frage?", "ZYN", MB_YESNO, english), IDYES);
  seen.sort();
  EXPECT_EQ(seen, (QStringList{"No", "Yes"}));
}

TEST(MessageDlg, HookAnswersWithoutShowingABox) {
  EnsureApp();
  std::vector<std::pair<QString, unsigned>> asked;
  const TMessageDlgHook before = SetMessageDlgHook([&](const QString& text, const QString&, unsigned type) {
    asked.emplace_back(text, type);
    return IDNO;
  });
  EXPECT_FALSE(before);
  EXPECT_EQ(MessageDlg(nullptr, "Speichern?", "ZYN", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].second, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_TRUE(SetMessageDlgHook({}));  // the previous hook comes back
}

// A line break written as "\n\r", "\r\n", a lone "\r" or "\n" is one line break in the box; an
// empty line between two paragraphs stays.
TEST(MessageDlg, EveryKindOfLineBreakShowsOnce) {
  EnsureApp();
  const std::pair<const char*, const char*> cases[] = {
      {"Achtung:\n\rDamit\n\rdie Programme", "Achtung:\nDamit\ndie Programme"},
      {"eins\r\nzwei", "eins\nzwei"},
      {"eins\rzwei\ndrei", "eins\nzwei\ndrei"},
      {"Frage?\n\nFolge.", "Frage?\n\nFolge."},
      {"Frage?\r\n\r\nFolge.", "Frage?\n\nFolge."},
      {"Frage?\n\r\n\rFolge.", "Frage?\n\nFolge."},
      {"Ende\r", "Ende\n"},
      {"ohne Umbruch", "ohne Umbruch"},
  };
  for (const auto& [written, shown] : cases)
    EXPECT_EQ(MessageText(QString::fromUtf8(written)), QString::fromUtf8(shown)) << written;

  // The box itself and a scripted answer both get the text as shown.
  QString inBox;
  QTimer::singleShot(0, [&inBox] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    inBox = box->text();
    box->buttons().front()->click();
  });
  MessageDlg(nullptr, QStringLiteral("Achtung:\n\rZeile 2"), QStringLiteral("ZYN"), MB_OK | MB_ICONWARNING);
  EXPECT_EQ(inBox, QStringLiteral("Achtung:\nZeile 2"));
  QString hooked;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    hooked = text;
    return IDOK;
  });
  MessageDlg(nullptr, QStringLiteral("eins\rzwei"), QStringLiteral("ZYN"), MB_OK);
  SetMessageDlgHook({});
  EXPECT_EQ(hooked, QStringLiteral("eins\nzwei"));
}

// A box with a path far wider than the screen, and one with more lines than the screen is tall,
// lies whole on the screen with its button; the path is all there, only broken at its folders; the
// tall text keeps its first and last lines and holds the whole text under "Details".
TEST(MessageDlg, ABoxWithALongPathOrManyLinesFitsTheScreen) {
  EnsureApp();
  QString path = QStringLiteral("/home/elektro/Kunden");
  for (int i = 0; i < 30; ++i) path += QStringLiteral("/Ordner%1_Müller_Haus").arg(i);
  path += QStringLiteral("/Projekt.zpf");
  QStringList many = {QStringLiteral("Diese Dateien fehlen:")};
  for (int i = 0; i < 120; ++i) many << QStringLiteral("Datei%1.zpf").arg(i);
  many << QStringLiteral("Soll trotzdem gespeichert werden?");
  const QString words = QStringLiteral("Ein") + QString(400, u'x') + QStringLiteral(" Wort");
  struct TCase {
    QString text;
    bool wholeInBox;  // every character of the text shown (without break marks)
  };
  const TCase cases[] = {
      {QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(path), true},
      {many.join(u'\n'), false},
      {words, false},  // a word without a folder is shortened in the middle
  };
  for (const TCase& c : cases) {
    QString inBox, details;
    QRect box, screen;
    std::vector<QRect> buttons;
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      inBox = shown->text();
      details = shown->detailedText();
      box = shown->frameGeometry();
      screen = shown->screen()->availableGeometry();
      for (QAbstractButton* b : shown->buttons())
        if (b->isVisible()) buttons.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
      QDir().mkpath(QStringLiteral(ZYN_BINARY_DIR "/screenshots"));
      shown->grab().save(QStringLiteral(ZYN_BINARY_DIR "/screenshots/MessageDlgFits%1.png").arg(&c - cases));
      shown->buttons().front()->click();
    });
    MessageDlg(nullptr, c.text, QStringLiteral("ZYN"), MB_OK | MB_ICONERROR);
    SCOPED_TRACE(c.text.left(60).toStdString());
    EXPECT_TRUE(screen.contains(box)) << box.width() << "x" << box.height() << " on " << screen.width() << "x"
                                      << screen.height();
    ASSERT_FALSE(buttons.empty());
    for (const QRect& b : buttons) EXPECT_TRUE(screen.contains(b));
    if (c.wholeInBox) {
      EXPECT_EQ(WithoutBreakMarks(inBox), c.text);
      EXPECT_NE(inBox, c.text);  // it may break at its folders
      EXPECT_TRUE(details.isEmpty());
    } else {
      EXPECT_NE(WithoutBreakMarks(inBox), c.text);
    }
  }
}

// The text fitted into a room: what is cut and what stays.
TEST(MessageDlg, AFittedTextKeepsItsFirstAndLastLines) {
  EnsureApp();
  const QFontMetrics metrics(QApplication::font());
  const QSize room(300, metrics.lineSpacing() * 6);
  QStringList lines;
  for (int i = 0; i < 40; ++i) lines << QStringLiteral("Zeile %1").arg(i);
  bool shortened = false;
  const QStringList fitted = FittedMessageText(lines.join(u'\n'), metrics, room, &shortened).split(u'\n');
  EXPECT_TRUE(shortened);
  ASSERT_GE(fitted.size(), 3);
  EXPECT_EQ(fitted.front(), QStringLiteral("Zeile 0"));
  EXPECT_EQ(fitted.back(), QStringLiteral("Zeile 39"));
  EXPECT_TRUE(fitted.contains(QStringLiteral("\u2026")));
  EXPECT_LE(fitted.size(), 7);
  // A short text stays as it is.
  EXPECT_EQ(FittedMessageText(QStringLiteral("Gespeichert.\nWeiter?"), metrics, room, &shortened),
            QStringLiteral("Gespeichert.\nWeiter?"));
  EXPECT_FALSE(shortened);
}

}  // namespace
}  // namespace zyn
