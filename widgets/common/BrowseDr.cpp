#include "widgets/common/BrowseDr.h"

#include "platform/MessageDlg.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace zyn {

TBrowseFlags NormalizeBrowseOptions(TBrowseFlags o) {
  if (o & bfIncludeURLs) o |= bfIncludeFiles | bfUseNewUI;
  if (o & bfShareable) o |= bfUseNewUI;
  if (o & bfUseNewUI) o |= bfEditBox | bfNewDialogStyle;
  return o;
}

unsigned ShellBrowseFlags(TBrowseFlags o, bool hasStatusText, bool showSelectionInStatus) {
  struct Map {
    TBrowseFlag flag;
    unsigned value;
  } const map[] = {{bfDirectoriesOnly, 0x1}, {bfDomainOnly, 0x2},      {bfAncestors, 0x8}, {bfComputers, 0x1000},
                   {bfPrinters, 0x2000},     {bfIncludeFiles, 0x4000}, {bfEditBox, 0x10},  {bfIncludeURLs, 0x80},
                   {bfNewDialogStyle, 0x40}, {bfShareable, 0x8000},    {bfUseNewUI, 0x50}};
  unsigned flags = 0;
  for (const Map& m : map)
    if (o & m.flag) flags |= m.value;
  if (o & bfEditBox) flags |= 0x20;
  if (hasStatusText || showSelectionInStatus) flags |= 0x4;
  return flags;
}

QString RootFolder(TRootID root) {
  using SP = QStandardPaths;
  switch (root) {
    case idDesktop:
    case idDesktopDirectory:
    case idDesktopExpanded:
    case idCommonDesktopDirectory:
      return SP::writableLocation(SP::DesktopLocation);
    case idPersonal:
      return SP::writableLocation(SP::DocumentsLocation);
    case idPrograms:
    case idCommonPrograms:
      return SP::writableLocation(SP::ApplicationsLocation);
    case idFonts:
      return SP::writableLocation(SP::FontsLocation);
    case idAppData:
      return SP::writableLocation(SP::GenericDataLocation);
    case idDrives:
      return QDir::rootPath();
    default:
      return QDir::homePath();
  }
}

QString FitStatusText(const QString& text, int width, const QFontMetrics& fm) {
  if (fm.horizontalAdvance(text) <= width) return text;
  const QFileInfo info(text);
  if (info.exists() && info.isDir()) {
    const QChar sep = text.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    QStringList parts = text.split(sep);
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    const QString ellipsis = QStringLiteral("...");
    // keep the first element (the drive or the root) and the last folder
    while (parts.size() > 2) {
      int i = 1;
      while (i < parts.size() - 1 && parts[i] == ellipsis) ++i;
      if (i >= parts.size() - 1) break;
      parts[i] = ellipsis;
      // two neighbouring markers become one
      for (int k = parts.size() - 2; k > 0; --k)
        if (parts[k] == ellipsis && parts[k - 1] == ellipsis) parts.removeAt(k);
      const QString shortened = parts.join(sep);
      if (fm.horizontalAdvance(shortened) <= width) return shortened;
    }
    if (parts.size() == 3 && parts[1] == ellipsis) {
      // already reduced to the first element, "..." and the last folder: drop the first element
      const QString shortened = sep + ellipsis + sep + parts.last();
      if (fm.horizontalAdvance(shortened) <= width) return shortened;
    }
  }
  QString cut = text;
  while (!cut.isEmpty() && fm.horizontalAdvance(cut + QStringLiteral("...")) > width) cut.chop(1);
  return cut + QStringLiteral("...");
}

namespace {

class BrowseDialog : public QFileDialog {
 public:
  BrowseDialog(QWidget* parent, TzsBrowseDirectoryDlg* owner) : QFileDialog(parent), fOwner(owner) {}
  void accept() override {
    // With the name field empty the folder the dialog stands in would be taken, which may be the
    // one it opened on that nobody chose: the user is asked first.
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (fileMode() == QFileDialog::Directory && name && name->text().trimmed().isEmpty()) {
      const QString here = QDir::toNativeSeparators(directory().absolutePath());
      if (MessageDlg(this,
                     TranslatedText("Es ist kein Ordner ausgewählt. Soll dieser Ordner verwendet werden?") +
                         QStringLiteral("\n") + here,
                     windowTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    }
    const QStringList files = selectedFiles();
    const QString chosen = files.isEmpty() ? QString() : files.first();
    // A folder, or with the option to include files an existing file, is taken.
    const QFileInfo info(chosen);
    if (!chosen.isEmpty() && (info.isDir() || ((fOwner->Options() & bfIncludeFiles) && info.isFile()))) {
      QFileDialog::accept();
      return;
    }
    // Only a name typed in the edit box is validated; without it the dialog just stays open.
    if (!(fOwner->Options() & bfEditBox)) return;
    bool cancel = false;
    if (fOwner->OnValidateFailed) fOwner->OnValidateFailed(fOwner, chosen, cancel);
    if (cancel) reject();
  }

 private:
  TzsBrowseDirectoryDlg* fOwner;
};

// Sets the OK button's state once the dialog is shown, after the file dialog has set it up for
// the folder it opens on; from then on the dialog sets it as the user's choice changes.
class OkButtonAtShow : public QObject {
 public:
  OkButtonAtShow(QFileDialog& dialog, QPushButton* ok, bool enabled) : fOk(ok), fEnabled(enabled) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !fDone) {
      fDone = true;
      fOk->setEnabled(fEnabled);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPushButton* fOk;
  bool fEnabled;
  bool fDone = false;
};

// The dialog's status line: a line of its own below the dialog's rows, across its whole width.
// A fitted text is shortened to the line's width, again at every change of that width, and does
// not widen the dialog; an unfitted one is shown whole, the dialog as wide as it needs.
class StatusLine : public QLabel {
 public:
  StatusLine(QFileDialog& dialog, bool fit) : QLabel(&dialog), fFit(fit) {
    setObjectName(QStringLiteral("statusText"));
    if (fit) {
      setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      setMinimumWidth(0);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
      grid->addWidget(this, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  }
  void SetFullText(const QString& text) {
    fFull = text;
    Fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Fit();
  }

 private:
  void Fit() { setText(fFit ? zyn::FitStatusText(fFull, contentsRect().width(), fontMetrics()) : fFull); }

  bool fFit;
  QString fFull;
};

}  // namespace

void TzsBrowseDirectoryDlg::SetSelection(const QString& path) {
  const QFileInfo info(path);
  Selection = path;
  if (!path.isEmpty() && info.isDir() && !path.endsWith(QDir::separator()) && !path.endsWith(QLatin1Char('/')))
    Selection += QDir::separator();
  if (!fOpenDialog || path.isEmpty()) return;
  if (info.isDir()) {
    fOpenDialog->setDirectory(info.absoluteFilePath());
    fOpenDialog->selectFile(info.absoluteFilePath());
  } else {
    fOpenDialog->setDirectory(info.absolutePath());
    fOpenDialog->selectFile(info.fileName());
  }
}

bool TzsBrowseDirectoryDlg::Execute(QWidget* parent) {
  if (!parent) parent = QApplication::activeWindow();
  QHash<QString, QString> renamed;  // folders renamed in the dialog: old path to new (outlives it)
  BrowseDialog dialog(parent, this);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(fOptions & bfIncludeFiles ? QFileDialog::ExistingFile : QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, !(fOptions & bfIncludeFiles));
  dialog.setWindowTitle(Caption);
  if (!Title.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, Title);
  // The status line is there with a status text or when it shows the selection.
  StatusLine* statusLine = nullptr;
  if (!StatusText.isEmpty() || ShowSelectionInStatus) {
    statusLine = new StatusLine(dialog, FitStatusText);
    statusLine->SetFullText(ShowSelectionInStatus ? Selection : StatusText);
  }
  // The new-folder button selects the folder it made and opens its name for editing, but leaves
  // the name field as it was: "Auswählen" would take the folder named there, not the new one. The
  // field names the new folder (and the file dialog follows its rename there).
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (auto* create = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton")); create && field && tree)
    QObject::connect(create, &QToolButton::clicked, &dialog, [field, tree] {
      if (tree->currentIndex().isValid()) field->setText(tree->currentIndex().data().toString());
    });
  // A folder renamed in place is entered under its old name when the Return that ends the rename
  // also opens it: the dialog would stand in a folder that does not exist, where nothing can be
  // chosen. It goes to the folder's new name instead (or to the nearest folder that exists).
  if (auto* model = dialog.findChild<QFileSystemModel*>())
    QObject::connect(model, &QFileSystemModel::fileRenamed, &dialog,
                     [&renamed](const QString& path, const QString& oldName, const QString& newName) {
                       renamed.insert(QDir::cleanPath(QDir(path).filePath(oldName)),
                                      QDir::cleanPath(QDir(path).filePath(newName)));
                     });
  QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, &renamed](const QString& entered) {
    if (QFileInfo(entered).isDir()) return;
    // After the view's own handling of the key, which also ends the rename.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &renamed, entered] {
          QString existing = renamed.value(QDir::cleanPath(entered));
          if (existing.isEmpty() || !QFileInfo(existing).isDir()) {
            existing = QDir::cleanPath(entered);
            while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).absolutePath())
              existing = QFileInfo(existing).absolutePath();
          }
          dialog.setDirectory(existing);
        },
        Qt::QueuedConnection);
  });
  const QString start = Selection.isEmpty() ? RootFolder(Root) : Selection;
  const QFileInfo startInfo(start);
  dialog.setDirectory(startInfo.isDir() ? start : startInfo.absolutePath());
  if (startInfo.isDir() && !Selection.isEmpty()) dialog.selectFile(start);
  QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this, statusLine](const QString& path) {
    if (ShowSelectionInStatus && statusLine) statusLine->SetFullText(path);
    if (OnSelChanged) OnSelChanged(this, path);
  });
  if (Center && dialog.screen()) {
    const QRect screen = dialog.screen()->availableGeometry();
    dialog.move(screen.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  fOpenDialog = &dialog;
  struct TForget {
    QFileDialog*& Dialog;
    ~TForget() { Dialog = nullptr; }
  } forget{fOpenDialog};
  if (OnCreate) OnCreate(this);
  // The OK button's state when the dialog opens.
  std::unique_ptr<OkButtonAtShow> okState;
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Open))
      okState = std::make_unique<OkButtonAtShow>(dialog, ok, EnableOKButton);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  Selection = chosen ? QDir::toNativeSeparators(dialog.selectedFiles().first()) : QString();
  ImageIndex = -1;
  return chosen;
}

}  // namespace zyn
