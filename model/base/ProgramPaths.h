#pragma once
// Where the programme keeps its own files. The programme never writes into its own folder, whether
// that folder is writable or not: the options lie in the user's configuration folder
// ($XDG_CONFIG_HOME, or ~/.config) and the data folders (system data, projects, tables, plug-ins,
// downloads, pictures) in the user's data folder ($XDG_DATA_HOME, or ~/.local/share), each with
// the subfolder "ZYN Systemsoftware". All paths here are native file names (UTF-8 on Linux).

#include <string>

namespace zyn {

// The running programme's file: /proc/self/exe, else argv0 made absolute, else argv0 itself.
std::string ProgramFilePath(const char* argv0 = nullptr);

// The folder part of a path with a trailing "/" ("" for a bare file name).
std::string ExtractFilePath(const std::string& path);
// The file name with its last extension replaced (or added): ("/a/zyn", ".xml") gives "/a/zyn.xml".
std::string ChangeFileExt(const std::string& path, const std::string& extension);
// The path with a trailing "/" (unchanged when it already has one or is empty).
std::string IncludeTrailingPathDelimiter(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& folder);

// The user's configuration folder of the programme, with a trailing "/".
std::string UserConfigFolder();
// The user's data folder of the programme, with a trailing "/": the data folders of the options
// ("data/system", "data/projects", ...) lie below it.
std::string UserDataFolder();
// The options file: the programme's file name with the extension ".xml" in UserConfigFolder().
std::string OptionFilePath(const std::string& programPath);
// The default system data folder "data/system/" below UserDataFolder().
std::string SystemDataFolder();

// Path of the file of that name in the folder, matched without regard to case when no file of
// exactly that name exists; empty when none.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

}  // namespace zyn
