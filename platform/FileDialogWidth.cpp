#include "platform/FileDialogWidth.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

// Keeps the columns after the name of one dialog's file list as wide as their titles and the
// widest entry of the folder shown (the sizes, the types, the dates), as the folder's entries come
// in; the dialog grows with them, within the screen. Only the entries that come or change are
// measured, so a large folder costs each entry once.
class TFileColumnFitter : public QObject {
 public:
  static constexpr const char* kName = "FileColumnFitter";
  TFileColumnFitter(QFileDialog& dialog, QTreeView& files) : QObject(&dialog), fDialog(dialog), fFiles(files) {
    setObjectName(QLatin1String(kName));
    fLater.setSingleShot(true);
    fLater.setInterval(0);
    connect(&fLater, &QTimer::timeout, this, [this] { Apply(); });
    QAbstractItemModel* model = files.model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { Measure(parent, first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
      Measure(from.parent(), from.row(), to.row());
    });
    connect(&dialog, &QFileDialog::directoryEntered, this, [this] { Fit(); });
  }

  // Every entry of the folder shown measured, the columns widened at once.
  void Fit() {
    Measure(fFiles.rootIndex(), 0, fFiles.model()->rowCount(fFiles.rootIndex()) - 1);
    Apply();
  }

 private:
  // The entries of the folder shown from row first to row last measured; the columns follow soon.
  void Measure(const QModelIndex& parent, int first, int last) {
    if (parent != fFiles.rootIndex() || first > last) return;
    const QAbstractItemModel* model = fFiles.model();
    const QFontMetrics metrics(fFiles.font());
    const int textMargin = fFiles.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &fFiles) + 1;
    const int columns = model->columnCount(parent);
    if (static_cast<int>(fNeeded.size()) < columns) fNeeded.resize(static_cast<size_t>(columns), 0);
    for (int r = first; r <= last; ++r)
      for (int c = 1; c < columns; ++c) {
        int& needed = fNeeded[static_cast<size_t>(c)];
        needed = std::max(needed, metrics.horizontalAdvance(model->index(r, c, parent).data().toString()) + 2 * textMargin);
      }
    fLater.start();
  }

  void Apply() {
    QHeaderView* header = fFiles.header();
    for (int c = 1; c < header->count(); ++c) {
      if (header->isSectionHidden(c)) continue;
      const int entries = c < static_cast<int>(fNeeded.size()) ? fNeeded[static_cast<size_t>(c)] : 0;
      const int needed = std::max(TitleWidth(*header, c), entries);
      if (needed > header->sectionSize(c)) header->resizeSection(c, needed);
    }
    GrowToColumns(fDialog, fFiles);
  }

  // The room a column's title takes in the header, with the sort mark where it shows.
  static int TitleWidth(const QHeaderView& header, int column) {
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int mark = header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
    const QString title = header.model()->headerData(column, Qt::Horizontal).toString();
    const bool sorted = header.isSortIndicatorShown() && header.sortIndicatorSection() == column;
    return header.fontMetrics().horizontalAdvance(title) + 2 * margin + (sorted ? mark + margin : 0);
  }

  // The dialog as wide as the columns beside its side bar, within the screen.
  static void GrowToColumns(QFileDialog& dialog, QTreeView& files) {
    const QHeaderView* header = files.header();
    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
      if (!header->isSectionHidden(i)) columns += header->sectionSize(i);
    const int more = columns + files.verticalScrollBar()->sizeHint().width() + 2 * files.frameWidth() - files.viewport()->width();
    int width = dialog.width() + std::max(0, more);
    if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
    if (width > dialog.width()) dialog.resize(width, dialog.height());
  }

  QFileDialog& fDialog;
  QTreeView& fFiles;
  QTimer fLater;
  std::vector<int> fNeeded;  // by column: the widest entry measured, with its margins
};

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
    // One fitter a dialog: a dialog shown again keeps its own.
    auto* fitter = static_cast<TFileColumnFitter*>(
        dialog.findChild<QObject*>(QLatin1String(TFileColumnFitter::kName), Qt::FindDirectChildrenOnly));
    if (!fitter) fitter = new TFileColumnFitter(dialog, *files);
    fitter->Fit();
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
