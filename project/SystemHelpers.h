#pragma once
// Small services of the whole programme: moving a file to the user's trash, the programme's
// version text and a wait that keeps the user interface alive.

#include <functional>
#include <string>

namespace zyn {

// Moves the file to the freedesktop trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash:
// files/ and info/<name>.trashinfo). Every failure is swallowed; the result tells whether the
// file went to the trash.
bool DeleteToRecycleBin(const std::string& fileName);
// Puts the file's present contents into the trash and leaves the file itself where it is; false on
// failure. Where the trash lies on the file's file system it gets a second name (hard link) of the
// same data, so a file that is only ever replaced by renaming a new one over it (as every save
// does) leaves its old version there whole; elsewhere a copy is made.
// The trash keeps at most kTrashCopiesPerFile copies of one file: the oldest give way. When the
// newest copy there already holds the file's present contents, none is added (true): saving the
// same version again never pushes the older versions out.
bool CopyToRecycleBin(const std::string& fileName);
constexpr int kTrashCopiesPerFile = 10;
// The trash folder the two functions above use ("" without a home folder).
std::string RecycleBinFolder();

// Removes what an interrupted save left beside a project file: the temporary files of a process
// that no longer runs, and the copy ".~zyn" with its temporary files that earlier builds wrote.
// Answers how many files went.
int RemoveLeftSaveCopies(const std::string& projectFile);

// "%d.%d" of the major and minor part of the programme's version.
std::string GetProgramVersion();

// Called repeatedly while WaitMilliseconds waits; the GUI installs the processing of its pending
// events here. Empty: the wait just sleeps.
using TProcessEventsHook = std::function<void()>;
void SetProcessEventsHook(TProcessEventsHook hook);
// Runs the work on a second thread and, until it has ended, the hook above between short waits
// (at least once), so that a long computation (packing a project) never holds the user
// interface. The work must touch nothing that the hook's event handlers may use: it gets its input
// and leaves its result in variables of its own. An exception of the work reaches the caller.
// The caller locks whatever would start other work while it waits.
void RunBeside(const std::function<void()>& work);
// Waits the given time in milliseconds (fractions count; none, a negative time or not a number: no
// wait) on the monotonic clock, running the hook between short sleeps.
void WaitMilliseconds(double milliseconds);

}  // namespace zyn
