#pragma once
// File names chosen in the programme's dialogs (UTF-8 paths). No Qt.

#include <string>

namespace zyn {

// A file chosen in a save dialog with the dialog's default extension ("prg", without the dot)
// added when its file name has none. Only the name after the last '/' is looked at: a folder with
// a dot (".local") does not count as an extension. Every save dialog with a default extension
// goes through here.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace zyn
