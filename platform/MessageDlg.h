#pragma once
// The one message box of the program: German buttons that pass the translation table, the
// platform's button sets and results.

#include <QString>

#include <functional>

class QFontMetrics;
class QSize;
class QWidget;

namespace zyn {

enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_CANCEL = 0x8,  // the single button "Abbrechen" (an error that ends what was asked for)
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,  // the second button is the default one (Enter), not the first
  MB_DEFBUTTON3 = 0x200
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The text as a box shows it: each line break of whatever kind ("\r\n", "\n\r", a lone "\r" or
// "\n") becomes one "\n", so a break written in either order never shows as an empty line; two
// breaks in a row (an empty line between paragraphs) stay two.
QString MessageText(const QString& text);

// The text as the box shows it in room (the label's width and the height left to it on the
// screen): a word wider than the room (a path) gets invisible break marks after its folders and
// a piece still wider is shortened in the middle; a text still taller keeps its first and last
// lines around a line "…" (shortened then true).
QString FittedMessageText(const QString& text, const QFontMetrics& metrics, const QSize& room, bool* shortened);
// The text of a shown box without FittedMessageText's break marks.
QString WithoutBreakMarks(QString text);

// Shows text (as MessageText makes it and FittedMessageText fits it to the screen) modally over parent (may be null) and returns IDOK,
// IDCANCEL, IDYES or IDNO. Closing the box without a button answers IDCANCEL where a cancel button
// exists, else IDNO or IDOK.
// buttonText, when given, turns each German button caption ("OK", "Ja", "Nein", "Abbrechen") into
// the one shown; without it the captions are translated by the table.
int MessageDlg(QWidget* parent, const QString& text, const QString& caption, unsigned type,
               const std::function<QString(const QString&)>& buttonText = {});

// Scripted answers: while a hook is installed, MessageDlg shows nothing and returns what the hook
// answers for the box, given the text as the box would show it (the tests use it to answer 6, 7
// or 2). Returns the previous hook.
using TMessageDlgHook = std::function<int(const QString& text, const QString& caption, unsigned type)>;
TMessageDlgHook SetMessageDlgHook(TMessageDlgHook hook);

}  // namespace zyn
