#include "platform/MessageDlg.h"

#include "model/base/Translator.h"
#include "platform/QtText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace zyn {

namespace {
TMessageDlgHook& Hook() {
  static TMessageDlgHook hook;
  return hook;
}

// Where a long word may break in the box: after each folder of a path. The mark is invisible and
// takes no width; WithoutBreakMarks takes it out again where the box's text is read.
constexpr char16_t kBreakHere = u'\u200B';

// A word wider than maxWidth becomes breakable after each "/" or backslash; a piece of it that is still
// wider is shortened in the middle ("/home/…/Projekte"), so that no line runs off the screen.
QString BreakableWord(const QString& word, const QFontMetrics& metrics, int maxWidth) {
  if (metrics.horizontalAdvance(word) <= maxWidth) return word;
  QString out, piece;
  const auto flush = [&] {
    if (metrics.horizontalAdvance(piece) > maxWidth) piece = metrics.elidedText(piece, Qt::ElideMiddle, maxWidth);
    out += piece;
    piece.clear();
  };
  for (const QChar c : word) {
    piece += c;
    if (c == u'/' || c == u'\\') {
      flush();
      out += QChar(kBreakHere);
    }
  }
  flush();
  return out;
}

// A button's German caption as the translation table gives it: every box of the programme, also
// one whose text and caption its caller translated, shows "Ja", "Nein", "OK" and "Abbrechen" in
// the language of the table.
QString TranslatedButton(const QString& label) { return ToQString(TranslateText(FromQString(label))); }

}  // namespace

QString FittedMessageText(const QString& text, const QFontMetrics& metrics, const QSize& room, bool* shortened) {
  if (shortened) *shortened = false;
  const int width = std::max(room.width(), 1);
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    QStringList words = line.split(u' ');
    for (QString& word : words) word = BreakableWord(word, metrics, width);
    line = words.join(u' ');
  }
  const auto height = [&](const QStringList& part) {
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, part.join(u'\n')).height();
  };
  if (height(lines) <= room.height() || lines.size() < 3) return lines.join(u'\n');
  // Too tall for the screen: the first and the last lines stay (what happened, and the question),
  // the lines between give way to one "…"; the whole text goes under "Details".
  if (shortened) *shortened = true;
  QStringList head, tail;
  const QString gap = QStringLiteral("\u2026");
  qsizetype first = 0, last = lines.size() - 1;
  bool fromEnd = true;
  while (first <= last) {
    QStringList trial = head;
    if (fromEnd)
      trial << gap << lines.at(last) << tail;
    else
      trial << lines.at(first) << gap << tail;
    if (height(trial) > room.height()) break;
    if (fromEnd)
      tail.prepend(lines.at(last--));
    else
      head.append(lines.at(first++));
    fromEnd = !fromEnd;
  }
  return (head << gap << tail).join(u'\n');
}

QString WithoutBreakMarks(QString text) { return text.remove(QChar(kBreakHere)); }

TMessageDlgHook SetMessageDlgHook(TMessageDlgHook hook) {
  TMessageDlgHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

QString MessageText(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') {
      shown += c;
      continue;
    }
    // "\r\n" and "\n\r" are one break each.
    if (i + 1 < text.size()) {
      const QChar next = text.at(i + 1);
      if ((next == u'\r' || next == u'\n') && next != c) ++i;
    }
    shown += u'\n';
  }
  return shown;
}

int MessageDlg(QWidget* parent, const QString& rawText, const QString& caption, unsigned type,
               const std::function<QString(const QString&)>& buttonText) {
  const QString text = MessageText(rawText);
  if (Hook()) return Hook()(text, caption, type);
  QMessageBox box(parent);
  box.setWindowTitle(caption);
  // The box fits the screen it opens on: a long path wraps at its folders (a folder name wider than
  // the box is shortened in the middle), and a text taller than the screen keeps its first and last
  // lines with the whole text under "Details", so that the buttons are always in reach.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize available = screen ? screen->availableGeometry().size() : QSize(640, 480);
  // QMessageBox wraps its text at half the screen's width (at most 500 pixels); the icon, the
  // margins, the title bar and the buttons take the rest.
  const QSize room(std::max(160, std::min(available.width() / 2, 500) - 90), std::max(60, available.height() - 170));
  bool shortened = false;
  box.setText(FittedMessageText(text, box.fontMetrics(), room, &shortened));
  if (shortened) box.setDetailedText(text);
  switch (type & 0xF0) {
    case MB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  struct Entry {
    const char* label;
    QMessageBox::ButtonRole role;
    int result;
  };
  std::vector<Entry> entries;
  int closeResult = IDOK;
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      entries = {{"OK", QMessageBox::AcceptRole, IDOK}, {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
      closeResult = IDCANCEL;
      break;
    case MB_YESNOCANCEL:
      entries = {{"Ja", QMessageBox::YesRole, IDYES},
                 {"Nein", QMessageBox::NoRole, IDNO},
                 {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
      closeResult = IDCANCEL;
      break;
    case MB_YESNO:
      entries = {{"Ja", QMessageBox::YesRole, IDYES}, {"Nein", QMessageBox::NoRole, IDNO}};
      closeResult = IDNO;
      break;
    case MB_CANCEL:
      entries = {{"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
      closeResult = IDCANCEL;
      break;
    default:
      entries = {{"OK", QMessageBox::AcceptRole, IDOK}};
      break;
  }
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const Entry& e : entries) {
    const QString label = QString::fromUtf8(e.label);
    QPushButton* b = box.addButton(buttonText ? buttonText(label) : TranslatedButton(label), e.role);
    buttons.emplace_back(b, e.result);
    if (e.result == closeResult) box.setEscapeButton(b);
  }
  const std::size_t defaultIndex = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  box.setDefaultButton(static_cast<QPushButton*>(buttons[std::min(defaultIndex, buttons.size() - 1)].first));
  box.exec();
  for (const auto& [button, result] : buttons)
    if (box.clickedButton() == button) return result;
  return closeResult;
}

}  // namespace zyn
