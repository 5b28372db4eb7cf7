#include "platform/ModelTextGuard.h"

#include "model/base/Cp1252.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace zyn {

QString CharacterOutsideModelText(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      return text.mid(i, 2);  // outside the basic plane: never in Windows-1252
    if (c.isSurrogate() || CodePointToAnsi(c.unicode()) < 0) return QString(c);
  }
  return {};
}

namespace {

// Whether the widget takes text from the keyboard; the editor of a cell is a line edit too.
bool IsTextEntry(const QObject* object) {
  const auto* w = qobject_cast<const QWidget*>(object);
  if (!w) return false;
  if (qobject_cast<const QLineEdit*>(w)) return !static_cast<const QLineEdit*>(w)->isReadOnly();
  if (const auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->isReadOnly();
  if (const auto* box = qobject_cast<const QComboBox*>(w)) return box->isEditable();
  if (qobject_cast<const QAbstractSpinBox*>(w)) return true;
  // The viewport of a text edit receives the drops.
  return w->parentWidget() && (qobject_cast<const QTextEdit*>(w->parentWidget()) ||
                               qobject_cast<const QPlainTextEdit*>(w->parentWidget()));
}

class TModelTextGuard : public QObject {
 public:
  explicit TModelTextGuard(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("zynModelTextGuard")); }
  std::function<void(const QString&)> Refuse;

  bool eventFilter(QObject* watched, QEvent* event) override {
    QString text;
    switch (event->type()) {
      case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && IsTextEntry(menu->parentWidget()))
          GuardPasteAction(menu);
        return false;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
          text = QGuiApplication::clipboard()->text();
        else
          text = key->text();
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        // The middle button pastes the text selected in any window (X11's primary selection).
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection())
          text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        break;
      case QEvent::InputMethod:
        text = static_cast<QInputMethodEvent*>(event)->commitString();
        break;
      case QEvent::DragMove:
      case QEvent::Drop: {
        const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
        if (data && data->hasText()) text = data->text();
        break;
      }
      default:
        return false;
    }
    if (text.isEmpty() || !IsTextEntry(watched)) return false;
    const QString refused = CharacterOutsideModelText(text);
    if (refused.isEmpty()) return false;
    if (event->type() == QEvent::DragMove) {
      static_cast<QDropEvent*>(event)->ignore();  // the pointer shows that it cannot drop here
      return true;
    }
    if (event->type() != QEvent::MouseButtonPress) Tell(refused);  // a click is told at its release
    return true;
  }

 private:
  bool fPending = false;

  // Told from the event loop, once the input is dropped; one input is told once.
  void Tell(const QString& refused) {
    if (fPending) return;
    fPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, refused] {
          fPending = false;
          if (Refuse) Refuse(refused);
        },
        Qt::QueuedConnection);
  }

  // The entry's own context menu pastes through its paste action, past every key: the action's
  // link to the entry (or to the text edit's document control) is cut, and the action pastes
  // through the guard, which looks at the clipboard first. The menu itself stays as it is.
  void GuardPasteAction(QMenu* menu) {
    QWidget* owner = menu->parentWidget();
    // The text edit's menu belongs to its viewport.
    QWidget* entry = PasteOf(owner) ? owner : owner->parentWidget();
    const std::function<void()> paste = PasteOf(entry);
    if (!paste) return;
    QObjectList receivers = {owner, entry};
    for (QObject* child : entry->children())
      if (!child->isWidgetType()) receivers.push_back(child);
    for (QAction* action : menu->actions()) {
      if (!IsPasteAction(action)) continue;
      bool cut = false;
      for (QObject* receiver : receivers) cut = QObject::disconnect(action, &QAction::triggered, receiver, nullptr) || cut;
      if (!cut) continue;  // linked elsewhere: left as it is
      action->setProperty(kGuardedPaste, true);
      connect(action, &QAction::triggered, entry, [this, paste] {
        const QString refused = CharacterOutsideModelText(QGuiApplication::clipboard()->text());
        if (!refused.isEmpty())
          Tell(refused);
        else
          paste();
      });
    }
  }

  // The entry's own paste; none for a widget that is no text entry of these kinds.
  static std::function<void()> PasteOf(QWidget* entry) {
    if (auto* line = qobject_cast<QLineEdit*>(entry)) return [line] { line->paste(); };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(entry)) return [plain] { plain->paste(); };
    if (auto* rich = qobject_cast<QTextEdit*>(entry)) return [rich] { rich->paste(); };
    return {};
  }

  static bool IsPasteAction(const QAction* action) {
    if (action->property(kGuardedPaste).toBool() || action->isSeparator() || action->menu()) return false;
    if (action->objectName() == QLatin1String("edit-paste")) return true;
    // The entry's menu names the action's key after a tab ("&Einfügen\tStrg+V").
    const QString shown = action->text().section(QLatin1Char('\t'), 1);
    for (const QKeySequence& paste : QKeySequence::keyBindings(QKeySequence::Paste))
      if ((!shown.isEmpty() && shown == paste.toString(QKeySequence::NativeText)) || action->shortcut() == paste)
        return true;
    return false;
  }

  static constexpr const char* kGuardedPaste = "zynGuardedPaste";
};

}  // namespace

void InstallModelTextGuard(std::function<void(const QString& character)> refuse) {
  static QPointer<TModelTextGuard> guard;
  if (!guard) {
    guard = new TModelTextGuard(qApp);
    qApp->installEventFilter(guard);
  }
  guard->Refuse = std::move(refuse);
}

}  // namespace zyn
