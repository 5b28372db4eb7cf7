/*
 * Provides file helpers for the tests: uniquely named temporary folders that TempFolder makes and
 * removes, reading and writing whole files as raw bytes, locating and listing the desktop trash,
 * and running shell commands for their output or exit code.
 */
#include "tests/support/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>

namespace zyn::test {

namespace fs = std::filesystem;

fs::path MakeUniqueFolder(const fs::path& parent, const std::string& stem) {
  std::string pattern = (parent / ("zyn_" + stem + "_XXXXXX")).string();
  // mkdtemp fills in the six X's in place, so pattern ends up holding the name of the folder it
  // created.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + parent.string());
  return fs::path(pattern);
}

void RemoveFolder(const fs::path& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Folders a test made unreadable or unwritable get the owner's rights back first, so
    // remove_all can enter and empty them; errors go into ec and are never thrown.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir, ec);
}

TempFolder::TempFolder(const std::string& stem) : fDir(MakeUniqueFolder(fs::temp_directory_path(), stem)) {}

TempFolder::~TempFolder() { RemoveFolder(fDir); }

fs::path DesktopTrashFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty XDG_DATA_HOME counts as unset.
  if (xdg && *xdg) return fs::path(xdg) / "Trash";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".local" / "share" / "Trash";
}

std::vector<std::string> TrashedContents() {
  std::vector<std::string> contents;
  std::error_code ec;
  for (fs::directory_iterator it(DesktopTrashFolder() / "files", ec), end; !ec && it != end; it.increment(ec))
    contents.push_back(ReadWholeFile(it->path()));
  return contents;
}

unsigned long long FileInode(const fs::path& path) {
  struct stat st {};
  // A path that cannot be stat'ed, such as a missing file, answers 0.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  const std::string text = ReadWholeFile(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool WriteWholeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream's state after close() reflects a failed open, write or flush.
  return static_cast<bool>(out);
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  // Standard error is merged into the captured text, and a failed popen answers "".
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool XmllintAccepts(const fs::path& path) {
  const std::string cmd = "xmllint --noout '" + path.string() + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

std::string CrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // "a\nb" becomes "a\r\nb", and an existing "\r\n" becomes "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace zyn::test
