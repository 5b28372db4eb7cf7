/*
 * Builds and runs a modal folder picker: a QFileSystemModel shown in a one-column QTreeView, plus
 * the static helpers it uses for start folders, path shortening and window placement. Execute
 * creates the dialog on the stack and its widgets as the dialog's children, and keeps raw pointers
 * to them in the component's fields. It selects the preselected folder, places the window and runs
 * exec(); helpers such as SelectPath and CurrentPath return early while those fields are null.
 * Tree selection changes go through SelectionChanged to the buttons, the status line and
 * OnSelectionChanged. OK goes through TryAccept, which may pass typed text to OnValidate, and
 * handlers called inside the loop go through CallHandler.
 */
#include "widgets/controls/ZCLBrowseDlg.h"

#include "platform/LibraryTexts.h"
#include "widgets/controls/ZCLApplication.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zyn {
namespace {

// Entry i is the flag BrowseFlags adds when option bit i is set; the two zero entries add nothing.
constexpr std::array<std::uint16_t, 12> kOptionFlags = {0x1000, 0x2000, 0x0002, 0x0008, 0x0001, 0x0004,
                                                        0x4000, 0x0010, 0x0000, 0x0000, 0x0040, 0x0200};

// Indexed by the TZCLSystemFolders ordinal, so its 38 entries must stay in step with that enum's
// order.
constexpr std::array<std::int32_t, 38> kFolderIds = {0,  65278, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16,
                                                     17, 18,    19, 1,  20, 21, 22, 23, 24, 25, 26, 27, 29,
                                                     30, 31,    32, 33, 34, 40, 49, 53, 54, 55, 59, 62};

// Leading and trailing blanks and control characters removed.
QString TrimPath(const QString& path) {
  // Characters with a code of 32 or less count as blank. For example, "  C:\x\t\n" becomes "C:\x",
  // and an all-blank path becomes empty.
  int a = 0, b = static_cast<int>(path.size());
  while (a < b && path[a].unicode() <= 32) ++a;
  while (b > a && path[b - 1].unicode() <= 32) --b;
  return path.mid(a, b - a);
}

// Takes the first folder off a directory part that was already shortened or not.
QString CutFirstDirectory(QString d) {
  // A bare root separator has no folder left to cut, so it becomes empty and ShortenPath moves on
  // to dropping the drive.
  if (d == QLatin1String("\\")) return QString();
  bool lead = false;
  if (d.startsWith(QLatin1Char('\\'))) {
    lead = true;
    d.remove(0, 1);
  }
  // A part already shortened starts with the 4-character marker "...\", which is dropped here so
  // the next real folder is the one removed.
  if (d.startsWith(QLatin1Char('.'))) d.remove(0, 4);
  // With no further separator, the last folder is gone and the part becomes empty rather than a
  // lone marker.
  const int slash = static_cast<int>(d.indexOf(QLatin1Char('\\')));
  if (slash >= 0)
    d = QStringLiteral("...\\") + d.mid(slash + 1);
  else
    d.clear();
  // The leading separator taken off above is put back, so "\Users\a\" becomes "\...\a\".
  if (lead) d.prepend(QLatin1Char('\\'));
  return d;
}

}  // namespace

TZCLBrowseDlg::TZCLBrowseDlg(QObject* owner) : TZCLCustomComponent(owner) {}

TZCLBrowseDlg::~TZCLBrowseDlg() = default;

QDialog* TZCLBrowseDlg::DialogHandle() const { return FDialog.data(); }

// Maps bit i of FOptions to kOptionFlags[i], one entry per option ordinal 0 to 11.
std::uint32_t TZCLBrowseDlg::BrowseFlags() const {
  std::uint32_t flags = 0;
  for (int i = 0; i < 12; ++i)
    if (FOptions & (1u << i)) flags |= kOptionFlags[i];
  // The edit-box option adds one more flag on top of its own table entry.
  if (HasOption(doAllowEdit)) flags |= 0x0020;
  return flags;
}

// at() throws std::out_of_range for a value outside the table instead of reading past it.
std::int32_t TZCLBrowseDlg::ShellFolderId(TZCLSystemFolders folder) { return kFolderIds.at(folder); }

QString TZCLBrowseDlg::StartPath(TZCLSystemFolders folder) {
  // Uses the first of the platform's standard locations, or an empty string when the platform
  // lists none.
  auto first = [](QStandardPaths::StandardLocation l) {
    const QStringList all = QStandardPaths::standardLocations(l);
    return all.isEmpty() ? QString() : all.first();
  };
  switch (folder) {
    case bfoPersonal:
      return first(QStandardPaths::DocumentsLocation);
    case bfoDesktopDirectory:
    case bfoCommonDesktopDirectory:
      return first(QStandardPaths::DesktopLocation);
    case bfoAppData:
      return first(QStandardPaths::AppDataLocation);
    case bfoFonts:
      return first(QStandardPaths::FontsLocation);
    case bfoProfile:
    case bfpProfiles:
      return QDir::homePath();
    case bfoCommonMusic:
      return first(QStandardPaths::MusicLocation);
    case bfoCommonPictures:
      return first(QStandardPaths::PicturesLocation);
    case bfoCommonVideos:
      return first(QStandardPaths::MoviesLocation);
    // Every other start folder has no local equivalent here; the empty result makes Execute root
    // the tree at the file-system root.
    default:
      return QString();
  }
}

// Worked example with limit 20: "C:\Users\a\Docs\file.txt" (24 characters) splits into drive "C:",
// part "\Users\a\Docs\" and file "file.txt". The first pass gives "C:\...\a\Docs\file.txt" (22
// characters) and the second "C:\...\Docs\file.txt" (20 characters), where the loop stops. The
// file name itself is never cut, so the result can stay longer than limit.
QString TZCLBrowseDlg::ShortenPath(const QString& source, int limit) {
  // Paths with forward slashes (the local file system here) are shortened the same way.
  if (!source.contains(QLatin1Char('\\')) && source.contains(QLatin1Char('/'))) {
    QString converted = source;
    converted.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The recursion goes to the backslash branch, because the converted path contains no forward
    // slash any more.
    return ShortenPath(converted, limit).replace(QLatin1Char('\\'), QLatin1Char('/'));
  }
  const QString& path = source;
  QString result = path;
  // The split point is the last separator or drive colon. With neither, cut is -1, so d is empty,
  // f is the whole path, and the loop never runs.
  const int cut = static_cast<int>(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))));
  QString d = path.left(cut + 1);
  const QString f = path.mid(cut + 1);
  QString v;
  // A leading drive such as "C:" is kept apart, so it survives folder cuts and is only dropped
  // once no folder is left.
  if (d.size() >= 2 && d[1] == QLatin1Char(':')) {
    v = d.left(2);
    d.remove(0, 2);
  }
  while ((!d.isEmpty() || !v.isEmpty()) && result.size() > limit) {
    // Once only the marker between separators is left, the drive goes and the part becomes "...\".
    // The next cut empties it, which ends the loop.
    if (d == QLatin1String("\\...\\")) {
      v.clear();
      d = QStringLiteral("...\\");
    } else if (!d.isEmpty()) {
      d = CutFirstDirectory(d);
    } else {
      v.clear();
    }
    result = v + d + f;
  }
  return result;
}

// Example: a 340 x 380 window centred in (0,0,1024,768) gets x = (1024-340)/2 = 342 and y =
// (768-380)/2 = 194.
TPoint TZCLBrowseDlg::PlaceInRect(TZCLDlgPosition position, const TRect& r, int w, int h, int desktopWidth,
                                  int desktopHeight) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // Integer division rounds the centre offsets toward zero; a window larger than r gives a
  // negative offset, which the clamping below corrects.
  const int cx = L + (R - L - w) / 2, cy = T + (B - T - h) / 2;
  int x = L, y = T;
  switch (position) {
    case bpCustom:
    case bpTopLeft:
      x = L;
      y = T;
      break;
    case bpTopCenter:
      x = cx;
      y = T;
      break;
    case bpTopRight:
      x = R - w;
      y = T;
      break;
    case bpCenterLeft:
      x = L;
      y = cy;
      break;
    case bpCenter:
      x = cx;
      y = cy;
      break;
    case bpCenterRight:
      x = R - w;
      y = cy;
      break;
    case bpBottomLeft:
      x = L;
      y = B - h;
      break;
    case bpBottomCenter:
      x = cx;
      y = B - h;
      break;
    case bpBottomRight:
      x = R - w;
      y = B - h;
      break;
  }
  // Overflow past the right or bottom edge is corrected first and negatives last. A window larger
  // than the desktop therefore ends at 0 instead of off the left or top.
  if (y + h > desktopHeight) y = desktopHeight - h;
  if (x + w > desktopWidth) x = desktopWidth - w;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  return {x, y};
}

TRect TZCLBrowseDlg::RelationRect() const {
  QScreen* screen = QApplication::primaryScreen();
  // Without a primary screen, a 1024 x 768 rectangle at the origin stands in as the whole screen.
  const TRect whole = screen ? FromQRect(screen->geometry()) : Rect(0, 0, 1024, 768);
  switch (FRelatePos) {
    case brScreen:
      return whole;
    case brScreenWorkArea:
      return screen ? FromQRect(screen->availableGeometry()) : whole;
    case brMainForm: {
      QWidget* main = ZCLApplication().MainForm();
      return main ? FromQRect(main->frameGeometry()) : whole;
    }
    case brActiveWindow: {
      QWidget* active = QApplication::activeWindow();
      // The browse dialog itself is usually the active window while it is open, so it is skipped
      // in favour of the whole screen.
      if (active && active != FDialog) return FromQRect(active->frameGeometry());
      return whole;
    }
  }
  return whole;
}

void TZCLBrowseDlg::SetSelectedFolder(const QString& value) {
  if (value == FSelectedFolder) return;
  FSelectedFolder = value;
  if (FDialog) {
    // The new folder is the one to keep selected while the folders load, not the first one.
    FPendingFolder = value;
    // Done after FPendingFolder is set, so the selection this raises does not clear the pending
    // folder.
    SelectPath(value);
  }
}

void TZCLBrowseDlg::SetStatusText(const QString& value) {
  if (value == FStatusText) return;
  FStatusText = value;
  if (FDialog && FStatus) FStatus->setText(value);
}

void TZCLBrowseDlg::SelectPath(const QString& path) {
  // Outside Execute the widgets do not exist; the value set by SetSelectedFolder is applied when
  // the next Execute starts.
  if (!FTree || !FModel) return;
  // A folder written with a closing separator is the same folder.
  const QModelIndex index = FModel->index(QDir::cleanPath(QDir::fromNativeSeparators(path)));
  // A folder the model has not loaded yet has no index. The directoryLoaded handler in Execute
  // retries it while it is still pending.
  if (!index.isValid()) return;
  // setCurrentIndex emits currentChanged synchronously, so SelectionChanged sees this flag and
  // leaves the pending preselection in place.
  fSelecting = true;
  FTree->setCurrentIndex(index);
  fSelecting = false;
  FTree->scrollTo(index);
}

QString TZCLBrowseDlg::CurrentPath() const {
  if (!FTree || !FModel) return QString();
  const QModelIndex index = FTree->currentIndex();
  if (!index.isValid()) return QString();
  // Always native separators and trimmed, so callers can compare it with a cleaned FPendingFolder
  // or show it to the user.
  return TrimPath(QDir::toNativeSeparators(FModel->filePath(index)));
}

void TZCLBrowseDlg::SelectionChanged() {
  if (!fSelecting) FPendingFolder.clear();  // the user chose: the preselection is done with
  const QString path = CurrentPath();
  const QFileInfo info(QDir::fromNativeSeparators(path));
  // OK needs a folder, or any entry when files are shown; with nothing selected it stays disabled.
  if (FOk) FOk->setEnabled(!path.isEmpty() && (info.isDir() || HasOption(doShowFiles)));
  // New folders can only go below a writable folder; a selected file leaves the button disabled.
  if (FNewFolder) FNewFolder->setEnabled(info.isDir() && info.isWritable());
  if (!HasOption(doShowPath) && !OnSelectionChanged) return;
  // The status line shows the path cut to 40 characters with ShortenPath.
  if (HasOption(doShowPath)) SetStatusText(ShortenPath(path, 40));
  if (OnSelectionChanged) CallHandler([&] { OnSelectionChanged(this, FDialog, path); });
}

void TZCLBrowseDlg::CallHandler(const std::function<void()>& call) {
  // Outside exec(), for example when SelectPath runs from SetSelectedFolder or from Execute's
  // set-up, an exception goes straight to the caller.
  if (!FInLoop) {
    call();
    return;
  }
  try {
    call();
  } catch (...) {
    // Only the first exception is kept; later ones are swallowed, because the dialog is already
    // closing.
    if (!FHandlerFailure) FHandlerFailure = std::current_exception();
    if (FDialog) FDialog->reject();
  }
}

// Counts up from 2 until the name is free: with "Neuer Ordner" and "Neuer Ordner (2)" present, the
// result is "Neuer Ordner (3)".
QString TZCLBrowseDlg::NewFolderName(const QString& parent) {
  const QDir dir(QDir::fromNativeSeparators(parent));
  QString name = QStringLiteral("Neuer Ordner");
  for (int n = 2; dir.exists(name); ++n) name = QStringLiteral("Neuer Ordner (%1)").arg(n);
  return name;
}

bool TZCLBrowseDlg::MakeNewFolder() {
  const QString parent = CurrentPath();
  // Also refuses when the selection is a file, which the tree can hold when files are shown.
  if (!FModel || !FTree || parent.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(parent)).isDir()) return false;
  const QString name = NewFolderName(parent);
  // Created through the model, so the new row appears in the tree at once and its index can be
  // selected.
  const QModelIndex created = FModel->mkdir(FTree->currentIndex(), name);
  if (!created.isValid()) {
    // The message names the full native path of the folder that failed.
    QMessageBox::warning(FDialog, FDialog ? FDialog->windowTitle() : QString(),
                         LibraryQText("The folder \"%1\" could not be created.")
                             .arg(QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(parent)).filePath(name))));
    return false;
  }
  FTree->setCurrentIndex(created);
  FTree->scrollTo(created);
  return true;
}

bool TZCLBrowseDlg::TryAccept() {
  // Typed text wins over the tree selection; an empty or blank edit box falls through to the
  // selected folder.
  if (FEdit && !FEdit->text().trimmed().isEmpty()) {
    const QString typed = FEdit->text().trimmed();
    const QString current = CurrentPath();
    // A relative entry is taken below the currently selected folder; with nothing selected it is
    // resolved against an empty base.
    QString candidate = QDir::isAbsolutePath(QDir::fromNativeSeparators(typed))
                            ? typed
                            : QDir(QDir::fromNativeSeparators(current)).filePath(typed);
    if (!QFileInfo(QDir::fromNativeSeparators(candidate)).isDir()) {
      bool cancel = false;
      // OnValidate may set cancel to keep the dialog open so the user can correct the text.
      if (OnValidate) CallHandler([&] { OnValidate(this, typed, cancel); });
      // A handler that threw has already closed the dialog through CallHandler, so it is not
      // rejected a second time.
      if (cancel || FHandlerFailure) return false;
      // Otherwise the unknown entry ends the dialog as a rejection, and Execute returns false.
      FTypedRejected = true;
      FDialog->reject();
      return false;
    }
    // If the model cannot find an index for it, the old selection stays and that folder is what
    // gets accepted.
    SelectPath(candidate);
  }
  // With no selection, OK does nothing and the dialog stays open.
  if (CurrentPath().isEmpty()) return false;
  FDialog->accept();
  return true;
}

bool TZCLBrowseDlg::Execute(QWidget* form) {
  // Parented to the form's top-level window so the modal dialog stays above it; a null form gives
  // an unparented dialog.
  QDialog dialog(form ? form->window() : nullptr);
  // FDialog is a QPointer, so it reads null if the stack dialog is gone; the other widget fields
  // are plain pointers reset by cleanup.
  FDialog = &dialog;
  FTypedRejected = false;
  FHandlerFailure = nullptr;
  dialog.setObjectName(QStringLiteral("BrowseDialog"));
  dialog.setWindowTitle(QStringLiteral("Ordner suchen"));
  dialog.resize(340, 380);
  auto* layout = new QVBoxLayout(&dialog);
  auto* caption = new QLabel(FCaption, &dialog);
  caption->setObjectName(QStringLiteral("CaptionLabel"));
  caption->setWordWrap(true);
  layout->addWidget(caption);
  FStatus = new QLabel(&dialog);
  FStatus->setObjectName(QStringLiteral("StatusLabel"));
  FStatus->setVisible(HasOption(doStatusText));
  layout->addWidget(FStatus);
  // All widgets and the model are children of the dialog and are deleted with it when Execute
  // returns.
  FModel = new QFileSystemModel(&dialog);
  // Hidden folders are listed too: the programme's own data lies below the home's ".local".
  FModel->setFilter(HasOption(doShowFiles) ? QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs | QDir::Hidden
                                           : QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
  const QString start = StartPath(FStartFolder);
  // setRootPath starts the model's background loading; rows then arrive over time and raise
  // directoryLoaded, rowsInserted and layoutChanged.
  FModel->setRootPath(start.isEmpty() ? QDir::rootPath() : start);
  FTree = new QTreeView(&dialog);
  FTree->setObjectName(QStringLiteral("FolderTree"));
  FTree->setModel(FModel);
  // Only the name column stays visible.
  for (int c = 1; c < FModel->columnCount(); ++c) FTree->hideColumn(c);
  FTree->header()->hide();
  // Without a start folder, the tree's root stays the invisible model root, so drives and the
  // file-system root show at the top.
  if (!start.isEmpty()) FTree->setRootIndex(FModel->index(start));
  layout->addWidget(FTree, 1);
  if (HasOption(doAllowEdit)) {
    FEdit = new QLineEdit(&dialog);
    FEdit->setObjectName(QStringLiteral("EditBox"));
    layout->addWidget(FEdit);
  }
  auto* buttons = new QHBoxLayout;
  // The new dialog style has a button that makes a folder below the selected one.
  if (HasOption(doNewGUI) && !HasOption(doNewGUINoNewFolderBtn)) {
    FNewFolder = new QPushButton(QStringLiteral("Neuen Ordner erstellen"), &dialog);
    FNewFolder->setObjectName(QStringLiteral("NewFolderButton"));
    FNewFolder->setEnabled(false);
    buttons->addWidget(FNewFolder);
    // The model, tree and selection exist once these widgets are built, so clicking before the
    // loop starts cannot reach null fields.
    QObject::connect(FNewFolder, &QPushButton::clicked, &dialog, [this] { MakeNewFolder(); });
  }
  buttons->addStretch(1);
  FOk = new QPushButton(QStringLiteral("OK"), &dialog);
  FOk->setObjectName(QStringLiteral("OkButton"));
  FOk->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(FOk, &QPushButton::clicked, &dialog, [this] { TryAccept(); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // Fired for user clicks and for SelectPath alike; fSelecting tells the two apart.
  QObject::connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
                   [this](const QModelIndex&, const QModelIndex&) { SelectionChanged(); });

  bool accepted = false;
  QString chosen;
  // Resets every widget field on every exit path, so setters called after Execute do not touch
  // deleted widgets.
  auto cleanup = [&] {
    FPendingFolder.clear();
    FTree = nullptr;
    FModel = nullptr;
    FStatus = nullptr;
    FEdit = nullptr;
    FOk = nullptr;
    FNewFolder = nullptr;
    FDialog = nullptr;
  };
  try {
    // Set-up once the window exists.
    if (!FCaptionTitle.isEmpty()) dialog.setWindowTitle(FCaptionTitle);
    if (!FStatusText.isEmpty()) FStatus->setText(FStatusText);
    if (!FSelectedFolder.isEmpty()) SelectPath(FSelectedFolder);
    // The folders come in while the dialog is up: until the user picks another one, the preselected
    // folder is selected again and kept in view as they do (on a slow disk its index comes late).
    FPendingFolder = FSelectedFolder;
    QObject::connect(FModel, &QFileSystemModel::directoryLoaded, &dialog, [this] {
      if (!FTree) return;
      // The comparison uses the same cleaned, native and trimmed form CurrentPath returns, so
      // "C:\a\" and "C:\a" count as the same folder.
      if (!FPendingFolder.isEmpty() && CurrentPath() != TrimPath(QDir::toNativeSeparators(QDir::cleanPath(
                                                           QDir::fromNativeSeparators(FPendingFolder))))) {
        // The preselection arriving late offers OK as one in place at the start does.
        SelectPath(FPendingFolder);
      } else if (FTree->currentIndex().isValid())
        FTree->scrollTo(FTree->currentIndex());
    });
    // A folder's rows come in after its "loaded" signal, in batches (a folder with many entries
    // above the preselected one pushes it out of view): until the user picks a folder, the
    // preselected one is brought back into view as they do, once the view has laid them out.
    const auto keepInView = [this] {
      if (FTree && !FPendingFolder.isEmpty() && FTree->currentIndex().isValid()) FTree->scrollTo(FTree->currentIndex());
    };
    // Queued, so the scroll runs after the view has handled the same signal and laid out the new
    // rows.
    QObject::connect(FModel, &QAbstractItemModel::rowsInserted, &dialog, keepInView, Qt::QueuedConnection);
    QObject::connect(FModel, &QAbstractItemModel::layoutChanged, &dialog, keepInView, Qt::QueuedConnection);
    // OK starts enabled with the option, or when a valid folder is preselected: the folder the
    // dialog opens at can be confirmed at once, without walking away from it and back (a grey OK
    // over a folder shown selected leaves the user no way to take it).
    const bool preselected = !FSelectedFolder.isEmpty() && !CurrentPath().isEmpty() &&
                             QFileInfo(QDir::fromNativeSeparators(CurrentPath())).isDir();
    // Set after SelectPath has run, because that selection may already have enabled OK through
    // SelectionChanged.
    FOk->setEnabled(HasOption(doEnableOK) || preselected);
    const TRect relation = RelationRect();
    QScreen* screen = QApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    const TPoint at =
        PlaceInRect(FPosition, relation, dialog.width(), dialog.height(), desktop.width(), desktop.height());
    dialog.move(at.X, at.Y);
    // Called before FInLoop is set, so an exception from OnInit leaves Execute directly through
    // the catch below.
    if (OnInit) OnInit(this);
    // Everything between here and the reset runs inside exec(), where handlers go through
    // CallHandler.
    FInLoop = true;
    accepted = dialog.exec() == QDialog::Accepted;
    FInLoop = false;
    // A handler's exception inside the loop comes out of Execute, as one raised before it does.
    if (FHandlerFailure) std::rethrow_exception(std::exchange(FHandlerFailure, nullptr));
    // Read before cleanup, which clears the tree that CurrentPath needs.
    if (accepted) chosen = CurrentPath();
  } catch (...) {
    // Cleared here too, because an exception thrown out of exec() would skip the reset above.
    FInLoop = false;
    cleanup();
    throw;
  }
  cleanup();
  if (!accepted) return false;
  FSelectedFolder = chosen;
  const QFileInfo info(QDir::fromNativeSeparators(chosen));
  // A root such as "C:\" or "/" has an empty file name, so the whole path is used as the display
  // name.
  FSelectedDisplayName = info.fileName().isEmpty() ? chosen : info.fileName();
  return true;
}

}  // namespace zyn
