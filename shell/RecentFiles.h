#pragma once
// The recent-files list of the main window: full file names, most recent first, kept in
// "MRUList.cfg" in the system data folder, one name per line. Names compare exactly: on Linux two
// names that differ only in case are two files.

#include <string>
#include <vector>

namespace zyn {

// Puts the name at the position (the top for 0): an entry equal to it moves there, otherwise it is
// inserted; then the list is trimmed to max entries.
void AddRecentFile(std::vector<std::string>& list, int position, const std::string& name, int max);
// Deletes entries from the end while there are more than max (negative counts as 0).
void TrimRecentFiles(std::vector<std::string>& list, int max);
// Deletes the entries whose file no longer exists (the option "Fehlende Ziele entfernen"); true
// when any went.
bool DropMissingRecentFiles(std::vector<std::string>& list);
// The names of the file, one per line, empty lines left out; an empty list when it does not exist.
std::vector<std::string> LoadRecentFiles(const std::string& fileName);
// Writes the names one per line, replacing the file (the main window writes no empty list).
// EWriteError (or std::exception) on failure.
void SaveRecentFiles(const std::string& fileName, const std::vector<std::string>& list);
// The list to write at the end of a run when another programme may have written the file meanwhile:
// this run's list first, then the names the file holds now that this run neither shows nor had
// read at its start (another programme added them; a name read at the start and no longer shown
// was removed here and stays away), trimmed to max entries.
std::vector<std::string> MergeRecentFiles(const std::vector<std::string>& ours, const std::vector<std::string>& atStart,
                                          const std::vector<std::string>& onDisk, int max);
// "MRUList.cfg" in the system data folder of the options.
std::string RecentFilesPath();

}  // namespace zyn
