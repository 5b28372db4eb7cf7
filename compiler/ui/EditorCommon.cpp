/*
 * The editors' shared helpers: translated texts and error boxes, a file chooser over Qt's file
 * dialogs, the close question for unsaved changes, window sizing, tool bar buttons and a tree that
 * reports drag moves. MayCloseEditor hands the outcome to the editor's own save and keep
 * callbacks. TMoveTree leaves the reordering to its owner through OnMove.
 */
#include "compiler/ui/EditorCommon.h"

#include "model/base/Cp1252.h"
#include "platform/MessageDlg.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

namespace zyn {

QString EdText(const char* germanUtf8) { return TranslatedText(germanUtf8); }

void ShowEditorError(const std::string& ansiText) { TranslatedMessageDlg(ansiText, mtError, mbOK); }

TFileChooser DefaultFileChooser(QWidget* parent) {
  return [parent](bool save, const QString& caption, const QString& filter, const std::string& suggested) {
    const QString start = QString::fromStdString(suggested);
    const QString name = save ? QFileDialog::getSaveFileName(parent, caption, start, filter)
                              : QFileDialog::getOpenFileName(parent, caption, start, filter);
    // A cancelled dialog gives an empty QString, so the chooser returns "".
    return name.toStdString();
  };
}

bool MayCloseEditor(bool modified, const std::string& question, const std::function<bool()>& save,
                    const std::function<bool()>& keep) {
  if (!modified) return true;
  switch (TranslatedMessageDlg(question, mtConfirmation, mbYes | mbNo | mbCancel)) {
    case IDYES:
      return save();
    case IDNO:
      return !keep || keep();
    // Cancel, or closing the box without an answer, keeps the editor open.
    default:
      return false;
  }
}

void SetEditorBounds(QWidget* form, int minWidth, int minHeight) {
  form->setMinimumSize(minWidth, minHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) form->setMaximumSize(screen->availableSize());
  // Worked sizes: a minimum of 640x440 starts at 820x560, and one of 900x600 starts at 900x600,
  // within the screen limit set above.
  form->resize(std::max(minWidth, 820), std::max(minHeight, 560));
}

std::string FileText(const std::string& utf8Path) { return Utf8ToAnsi(utf8Path); }

QToolButton* EditorToolButton(QWidget* owner, const char* name, QStyle::StandardPixmap icon, const char* caption) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(owner->style()->standardIcon(icon));
  b->setText(EdText(caption));
  b->setToolTip(EdText(caption));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return b;
}

TMoveTree::TMoveTree() {
  setDragDropMode(QAbstractItemView::InternalMove);
  setDragEnabled(true);
  setAcceptDrops(true);
}

void TMoveTree::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  QTreeWidgetItem* source = currentItem();
  while (target && target->parent()) target = target->parent();
  while (source && source->parent()) source = source->parent();
  // Ignoring the drop without calling QTreeWidget::dropEvent keeps Qt from moving the items; the
  // owner refills the tree.
  event->ignore();
  if (target && source && OnMove) OnMove(indexOfTopLevelItem(source), indexOfTopLevelItem(target));
}

}  // namespace zyn
