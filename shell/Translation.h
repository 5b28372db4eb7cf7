#pragma once
// The translation of whole forms and frames, the translated message box and the input dialog.
// Every message box of the programme goes through TranslatedMessageDlg.

#include <QString>

#include <string>

class QObject;
class QWidget;

namespace zyn {

class TZYNProjekt;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// mbDefaultNo: "Nein" is the default button (Enter), for questions before destructive steps.
enum : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbDefaultNo = 16 };
using TMsgDlgButtons = unsigned;

// Translates the texts of one object (captions, titles, hints, list entries); not its children.
// A text is trimmed of blanks and control characters before it is looked up, so it is stored
// trimmed even when the table has no entry. List lines are translated as they are.
void TranslateObject(QObject* object);
// A caption-like model text as a form's translation treats it: trimmed of blanks and control
// characters, then looked up when it is not empty.
std::string TranslateTrimmed(const std::string& text);
// With a loaded language file: the form itself and every object it holds.
void TranslateForm(QWidget* form);
// With a loaded language file: every object of the frame, named or not; not the frame itself.
// The frame manager does it for every page it registers. A text that is already the translation
// of an entry (the page's builder passed it through the table) is not looked up again.
void TranslateFrame(QWidget* frame);

// The window a message box or small dialog belongs to and is centred on: the modal dialog that is
// running, else the main window (also right after a file dialog closed). A box raised from inside
// a modal dialog is centred on that dialog, not on the main window behind it: the window manager
// keeps it above the dialog the user works in, where a box centred on the main window could open
// behind the dialog or away from it.
QWidget* DialogParent();
// The translated text (model text) in a box of that kind with those buttons, centred on
// DialogParent(); caption and buttons pass the translation table too. Answers 6 (Yes), 7 (No),
// 2 (Cancel) or 1 (OK).
int TranslatedMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// The project's question (overwriting a file): a warning with Yes, No and Cancel.
int AskProjectQuestion(const std::string& text);
// Tells that a character model text cannot hold (an emoji) was refused in an entry, naming it.
void TellRefusedCharacter(const QString& character);
// The question before a save writes over a file another programme changed: "Überschreiben" (6),
// "Speichern unter..." (7) or "Abbrechen" (2).
int AskOverwriteChangedFile(const std::string& text);
// Said once, at the first save that moved the previous version of a project file (UTF-8 name) to
// the trash: where it went and how many versions stay there. The options record that it was said.
void TellOldVersionTrashed(const std::string& fileName);
// Warns that a save could not put the previous version of the file into the trash (once per run
// and file).
void TellOldVersionNotKept(const std::string& fileName);
// Connects the project's questions and its notice of a trashed version to the boxes above.
void ConnectProjectDialogs(TZYNProjekt& projekt);
// A warning with three buttons: yesText (answers 6), noText (answers 7) and "Abbrechen" (2); the
// texts are model texts and pass the translation table.
int TranslatedChoiceDlg(const std::string& text, const std::string& yesText, const std::string& noText,
                        unsigned defaultButton = 0);

// A small dialog with a prompt and an edit of at most 255 characters holding value; true and the
// entered text on "OK", false and value unchanged on "Abbruch".
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The entered text, or defaultValue when cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);

}  // namespace zyn
