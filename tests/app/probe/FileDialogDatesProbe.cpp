// A small programme that starts as the programme's entry point does (the new start with German
// dates, the process settings, German Qt) and prints the date column of Qt's file dialog for one file:
//   zyn_file_dialog_dates_probe <folder> <file name>
// prints "date: <text>" and ends with 0, or ends with 1 when the dialog did not list the file.

#include "app/ProgramStart.h"
#include "platform/GermanQt.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTreeView>

#include <cstdio>

// The web engine's library keeps objects to the end of the process by design.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  zyn::RestartWithGermanDates(argv);
  zyn::PrepareProgramProcess();
  QApplication app(argc, argv);
  zyn::InstallGermanQtTranslations(app);
  const QString file = QString::fromLocal8Bit(argv[2]);
  QFileDialog dialog(nullptr, QStringLiteral("Öffnen"), QString::fromLocal8Bit(argv[1]));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return 1;
  QString shown;
  const QDeadlineTimer deadline(20000);
  while (shown.isEmpty() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
      if (model->index(row, 0, view->rootIndex()).data().toString() == file)
        shown = model->index(row, 3, view->rootIndex()).data().toString();
  }
  if (shown.isEmpty()) return 1;
  std::printf("date: %s\n", shown.toUtf8().constData());
  return 0;
}
