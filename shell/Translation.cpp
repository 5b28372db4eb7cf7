#include "shell/Translation.h"

#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Projekt.h"
#include "project/SystemHelpers.h"
#include "shell/MessageHandler.h"
#include "widgets/common/WidgetText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWizard>

#include <set>

namespace zyn {
namespace {

// Texts are trimmed of blanks and control characters (everything up to the blank).
QString TrimmedText(const QString& text) {
  int b = 0, e = int(text.size());
  while (b < e && text[b].unicode() <= 32) ++b;
  while (e > b && text[e - 1].unicode() <= 32) --e;
  return text.mid(b, e - b);
}

QString Lookup(const QString& text) { return ToQString(TranslateText(FromQString(text))); }

// A component's text as the translation of its form or frame looks it up. The builders of the
// windows have already passed their texts through the table, so a text that is the translation of
// an entry is not looked up a second time: a translation that is itself a German key ("Modul" gives
// "Module", "Module" gives "Modules") would change once more.
QString FormLookup(const QString& text) {
  const std::string model = FromQString(text);
  if (!GLanguageFile || GLanguageFile->IndexOfNative(model) < 0 || IsTranslation(model)) return text;
  return ToQString(TranslateText(model));
}

// The text properties that carry user-visible words. Names, file names, style sheets, masks and
// formats are never looked up.
constexpr const char* kTextProperties[] = {"windowTitle", "text",      "title",           "subTitle", "toolTip",
                                           "statusTip",   "whatsThis", "placeholderText", "prefix",   "suffix"};

void TranslateProperty(QObject* object, const char* name) {
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty(name);
  if (index < 0) return;
  const QMetaProperty p = meta->property(index);
  if (!p.isWritable() || p.metaType().id() != QMetaType::QString) return;
  const QString trimmed = TrimmedText(p.read(object).toString());
  if (trimmed.isEmpty()) return;
  const QString shown = FormLookup(trimmed);
  if (shown != p.read(object).toString()) p.write(object, shown);
}

// Property names whose values are never looked up, whatever class declares them.
bool TranslatableName(const char* name) {
  const QByteArray upper = QByteArray(name).toUpper();
  for (const char* never : {"NAME", "FILENAME", "INIFILE", "FILEPATH", "TABLENAME", "SCREEN", "VIEWCURSOR"})
    if (upper == never) return false;
  return true;
}

// The text properties the programme's own components declare (the DIP switches' "ON" and "OFF"):
// every one with a translatable name, as for any component's caption. Qt's own classes are left
// to the list above.
void TranslateOwnProperties(QObject* object) {
  for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
    if (qstrncmp(meta->className(), "zyn::", 5) != 0) break;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const char* name = meta->property(i).name();
      if (TranslatableName(name)) TranslateProperty(object, name);
    }
  }
}

void TranslateLists(QObject* object) {
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, FormLookup(combo->itemText(i)));
  } else if (auto* list = qobject_cast<QListWidget*>(object)) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setText(FormLookup(list->item(i)->text()));
  } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
    for (int i = 0; i < tabs->count(); ++i) {
      const QString t = TrimmedText(tabs->tabText(i));
      if (!t.isEmpty()) tabs->setTabText(i, FormLookup(t));
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
    QTreeWidgetItem* header = tree->headerItem();
    for (int c = 0; header && c < header->columnCount(); ++c) {
      const QString t = TrimmedText(header->text(c));
      if (!t.isEmpty()) header->setText(c, FormLookup(t));
    }
  } else if (auto* wizard = qobject_cast<QWizard*>(object)) {
    // The wizard puts its own texts back on its buttons at every page change: they are translated
    // where it keeps them.
    for (int i = 0; i < QWizard::NButtons; ++i) {
      const auto which = static_cast<QWizard::WizardButton>(i);
      const QString t = TrimmedText(wizard->buttonText(which));
      const QString shown = t.isEmpty() ? t : FormLookup(t);
      if (!shown.isEmpty() && shown != wizard->buttonText(which)) wizard->setButtonText(which, shown);
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(object)) {
    if (memo->toPlainText().isEmpty()) return;
    QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines) line = FormLookup(line);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
  }
}

void TranslateGuarded(QObject* object) {
  try {
    TranslateObject(object);
  } catch (...) {
    // an object that cannot take its text keeps the German one
  }
}

QString DialogCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return TranslatedText("Warnung");
    case mtError:
      return TranslatedText("Fehler");
    case mtInformation:
      return TranslatedText("Information");
    case mtConfirmation:
      return TranslatedText("Bestätigen");
    case mtCustom:
      break;
  }
  return QApplication::applicationName();
}

}  // namespace

void TranslateObject(QObject* object) {
  if (!object) return;
  for (const char* name : kTextProperties) TranslateProperty(object, name);
  TranslateOwnProperties(object);
  TranslateLists(object);
}

std::string TranslateTrimmed(const std::string& text) {
  const std::string trimmed = Trim(text);
  return trimmed.empty() ? text : TranslateText(trimmed);
}

void TranslateForm(QWidget* form) {
  if (!form || !GLanguageFile) return;
  TranslateGuarded(form);
  for (QObject* child : form->findChildren<QObject*>()) TranslateGuarded(child);
}

void TranslateFrame(QWidget* frame) {
  if (!frame || !GLanguageFile) return;
  // Every object of the frame, named or not: the pages are built in code, and many of their
  // components (a group box with the caption " Verfügbare Kanäle ") have no name; skipping those
  // left German captions on a translated page.
  for (QObject* child : frame->findChildren<QObject*>()) TranslateGuarded(child);
}

QWidget* DialogParent() {
  // The running modal dialog first, the main window only when none runs: a box centred on the main
  // window behind a modal dialog could open behind that dialog or away from it, where the user
  // does not look; over its dialog the window manager keeps it in front.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  if (auto* main = dynamic_cast<QWidget*>(GetMessageHandler()); main && main->isVisible()) return main;
  return QApplication::activeWindow();
}

int TranslatedMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  unsigned flags = MB_OK;
  if ((buttons & mbYes) && (buttons & mbNo))
    flags = ((buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO) | ((buttons & mbDefaultNo) ? MB_DEFBUTTON2 : 0u);
  else if ((buttons & mbOK) && (buttons & mbCancel))
    flags = MB_OKCANCEL;
  else if (buttons & mbCancel)
    flags = MB_CANCEL;
  switch (type) {
    case mtWarning:
      flags |= MB_ICONWARNING;
      break;
    case mtError:
      flags |= MB_ICONERROR;
      break;
    case mtInformation:
      flags |= MB_ICONINFORMATION;
      break;
    case mtConfirmation:
      flags |= MB_ICONQUESTION;
      break;
    case mtCustom:
      break;
  }
  return MessageDlg(DialogParent(), ToQString(TranslateText(text)), DialogCaption(type), flags);
}

int AskProjectQuestion(const std::string& text) {
  // Every question of a project's save risks data (a file written over, a damaged file replaced by
  // a partly read project): Enter keeps the data.
  return TranslatedMessageDlg(text, mtWarning, mbYes | mbNo | mbCancel | mbDefaultNo);
}

void TellOldVersionTrashed(const std::string& fileName) {
  if (!GOptionFile) return;
  bool& told = GOptionFile->Optionen().Optionen->First().TrashNotice;
  if (told) return;
  told = true;
  TranslatedMessageDlg(TranslateText(Ansi("Die vorige Fassung von \"")) + Utf8ToAnsi(fileName) +
                           TranslateText(Ansi("\" liegt jetzt im Papierkorb.\rBei jedem Speichern einer Projektdatei "
                                              "(.zpf oder .zcf) kommt ihre vorige Fassung dorthin; die letzten ")) +
                           std::to_string(kTrashCopiesPerFile) +
                           TranslateText(Ansi(" Fassungen jeder Projektdatei bleiben dort erhalten.")),
                       mtInformation, mbOK);
}

void TellOldVersionNotKept(const std::string& fileName) {
  // Once per run and file: a trash that cannot take one version will not take the next either.
  static std::set<std::string> told;
  if (!told.insert(fileName).second) return;
  const std::string trash = RecycleBinFolder();
  std::string text = TranslateText(Ansi("Die vorige Fassung von \"")) + Utf8ToAnsi(fileName) +
                     TranslateText(Ansi("\" konnte nicht in den Papierkorb gelegt werden"));
  if (!trash.empty()) text += " (\"" + Utf8ToAnsi(trash) + "\")";
  text += TranslateText(Ansi(". Das Projekt wurde gespeichert; die vorige Fassung ist nicht erhalten geblieben."));
  TranslatedMessageDlg(text, mtWarning, mbOK);
}

void TellRefusedCharacter(const QString& character) {
  // The character itself is no model text: it goes into the translated text as it is.
  const QString text = ToQString(TranslateText(
      Ansi("Das Zeichen \u201E%1\u201C kann nicht verwendet werden: Namen und Texte des Projekts können nur "
           "Zeichen des westeuropäischen Zeichensatzes (Windows-1252) enthalten.")));
  MessageDlg(DialogParent(), text.arg(character), DialogCaption(mtWarning), MB_OK | MB_ICONWARNING);
}

int AskOverwriteChangedFile(const std::string& text) {
  // Asked in the middle of a save that shows the hourglass: the question gets the arrow.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // Enter keeps the other programme's work: "Abbrechen" is the default answer.
  const int answer = TranslatedChoiceDlg(text, Ansi("Überschreiben"), Ansi("Speichern unter..."), MB_DEFBUTTON3);
  QApplication::restoreOverrideCursor();
  return answer;
}

void ConnectProjectDialogs(TZYNProjekt& projekt) {
  projekt.OnQuestion = AskProjectQuestion;
  projekt.OnChangedOnDisk = AskOverwriteChangedFile;
  projekt.OnOldVersionTrashed = TellOldVersionTrashed;
  projekt.OnOldVersionNotKept = TellOldVersionNotKept;
}

int TranslatedChoiceDlg(const std::string& text, const std::string& yesText, const std::string& noText,
                        unsigned defaultButton) {
  return MessageDlg(DialogParent(), ToQString(TranslateText(text)), DialogCaption(mtWarning),
                    MB_YESNOCANCEL | MB_ICONWARNING | defaultButton,
                    [&](const QString& label) {
                      if (label == QLatin1String("Ja")) return ToQString(TranslateText(yesText));
                      if (label == QLatin1String("Nein")) return ToQString(TranslateText(noText));
                      return Lookup(label);
                    });
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle(caption);
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  const QFontMetrics fm(dialog.font());
  const int hu =
      std::max(1, fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52);
  const int vu = std::max(1, fm.height());
  const auto dx = [&](int units) { return units * hu / 4; };
  const auto dy = [&](int units) { return units * vu / 8; };
  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName(QStringLiteral("Prompt"));
  label->setWordWrap(true);
  label->setGeometry(dx(8), dy(8), dx(164), label->heightForWidth(dx(164)));
  auto* edit = new QLineEdit(value, &dialog);
  edit->setObjectName(QStringLiteral("Edit"));
  edit->setMaxLength(255);
  edit->setGeometry(dx(8), label->geometry().bottom() + 1 + 5, dx(164), edit->sizeHint().height());
  edit->selectAll();
  const int buttonTop = edit->geometry().bottom() + 1 + 15;
  auto* ok = new QPushButton(TranslatedText("OK"), &dialog);
  ok->setDefault(true);
  ok->setGeometry(dx(38), buttonTop, dx(50), dy(14));
  auto* cancel = new QPushButton(TranslatedText("Abbruch"), &dialog);
  cancel->setGeometry(dx(92), buttonTop, dx(50), dy(14));
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.setFixedSize(dx(180), buttonTop + dy(14) + 13);
  // Centred on the screen (the parent only keeps the dialog above the programme's windows).
  const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect frame(QPoint(), dialog.size());
    frame.moveCenter(screen->geometry().center());
    dialog.move(frame.topLeft());
  }
  edit->setFocus();
  if (dialog.exec() != QDialog::Accepted) return false;
  value = edit->text();
  return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue) {
  QString value = defaultValue;
  return InputQuery(caption, prompt, value) ? value : defaultValue;
}

}  // namespace zyn
