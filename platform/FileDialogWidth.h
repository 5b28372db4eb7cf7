#pragma once
// Qt's own file dialog opens narrow: its name column cuts a project's name and its date column the
// German date. Every file dialog of the application is made wide enough for both when it shows.

class QApplication;

namespace zyn {

// The name column of every file dialog shown from now on holds a name of 50 characters whole, the
// date column a date with its time; the other columns hold their titles and the sizes, types and
// dates of the folder shown whole, following the folder's entries as they come in; the dialog
// grows to show every column, within the screen.
void WidenFileDialogs(QApplication& app);

}  // namespace zyn
