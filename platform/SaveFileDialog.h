#pragma once
// The dialog that asks for a file to write.

#include <string>

class QString;
class QWidget;

namespace zyn {

// Asks for a file to write with the platform's save dialog, starting in folder (or at the file
// named there). The dialog adds the suffix to a name typed without an extension before it asks
// whether to replace an existing file, so that the question is about the file that will be
// written. Answers the chosen file's name (UTF-8), empty when the user cancelled.
std::string AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            const QString& suffix);

}  // namespace zyn
