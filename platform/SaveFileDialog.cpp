/*
 * Runs a modal Qt save dialog with the caller's caption, start folder, filter and default suffix.
 * It answers the first selected path as UTF-8, or empty on cancel.
 */
#include "platform/SaveFileDialog.h"

#include <QFileDialog>
#include <QString>

namespace zyn {

std::string AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            const QString& suffix) {
  QFileDialog dialog(parent, caption, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace zyn
