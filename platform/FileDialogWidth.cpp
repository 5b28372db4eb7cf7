#include "platform/FileDialogWidth.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace zyn {
namespace {

class TFileDialogWidener : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) Widen(*dialog);
    return QObject::eventFilter(watched, event);
  }

 private:
  static void Widen(QFileDialog& dialog) {
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files) return;
    QHeaderView* header = files->header();
    const QFontMetrics metrics(files->font());
    const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    const int name = 50 * metrics.averageCharWidth() + files->iconSize().width() + padding;
    header->resizeSection(0, std::max(header->sectionSize(0), name));
    // The model writes the dates by the system's locale.
    const QString date = QLocale::system().toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat);
    header->resizeSection(3, std::max(header->sectionSize(3), metrics.horizontalAdvance(date) + padding));
    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
      if (!header->isSectionHidden(i)) columns += header->sectionSize(i);
    // The dialog as wide as the columns beside its side bar, within the screen.
    const int more = columns + files->verticalScrollBar()->sizeHint().width() + 2 * files->frameWidth() - files->viewport()->width();
    int width = dialog.width() + std::max(0, more);
    if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
    if (width > dialog.width()) dialog.resize(width, dialog.height());
  }
};

}  // namespace

void WidenFileDialogs(QApplication& app) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  app.installEventFilter(new TFileDialogWidener(&app));
}

}  // namespace zyn
