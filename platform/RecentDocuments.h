#pragma once
// The desktop's list of recently used documents: the freedesktop bookmark file "recently-used.xbel"
// in the user's data folder (XDG_DATA_HOME, else ~/.local/share), which the desktop's file choosers
// and launchers show as "Zuletzt verwendet".

#include <string>

namespace zyn {

// The list's file (UTF-8).
std::string RecentDocsFile();

// Adds the file (UTF-8; made absolute) to the list, or renews its entry (times, this program's use
// count); every other entry and every other program's record stays as it was. The list is replaced
// as a whole (written beside it, then renamed), so that a failed write leaves the old list. A list
// that cannot be read as a bookmark file (damaged, or no such file) is left untouched rather than
// rewritten without the entries it holds. False on any failure, with a German text naming the file
// in `error` (model text, Windows-1252).
bool AddToRecentDocs(const std::string& fileName, std::string* error = nullptr);

}  // namespace zyn
