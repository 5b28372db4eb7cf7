/*
 * Resolves the folder paths of the options and creates any that are missing. Each problem is
 * collected as a translated message instead of stopping, and the messages are joined for one
 * dialog.
 */
#include "model/base/OptionFolders.h"

#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zyn {

namespace fs = std::filesystem;

namespace {

// Why a folder could not be made, in German (model text).
std::string Reason(const std::error_code& ec) {
  // The common errno values get their own translated wording; ErrnoReason covers all others.
  switch (ec.value()) {
    case EACCES:
    case EPERM:
      return TranslateText("keine Berechtigung");
    case EROFS:
      return TranslateText(Ansi("schreibgeschütztes Laufwerk"));
    case ENOTDIR:
    case EEXIST:
      return TranslateText(Ansi("eine Datei gleichen Namens ist im Weg"));
    case ENOSPC:
      return TranslateText(Ansi("kein Platz auf dem Laufwerk"));
    default:
      return ErrnoReason(ec.value());
  }
}

}  // namespace

// An empty option means no folder. A relative option is taken from the options file's folder, so
// "data/x/" next to "/h/.config/Z/zyn.xml" gives "/h/.config/Z/data/x" after the trailing '/' is
// stripped; a lone "/" is kept.
std::string OptionFolderPath(const std::string& option, const std::string& optionFileName) {
  if (option.empty()) return {};
  fs::path folder(option);
  if (folder.is_relative()) folder = fs::path(ExtractFilePath(optionFileName)) / folder;
  std::string result = folder.lexically_normal().string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::vector<TFolderProblem> EnsureOptionFolders(const TPathItem& paths, const std::string& optionFileName) {
  std::vector<TFolderProblem> problems;
  for (int index = poSystemPath; index <= poGfxPath; ++index) {
    const std::string folder = OptionFolderPath(paths.GetPath(index), optionFileName);
    if (folder.empty()) continue;
    std::error_code ec;
    // ec is cleared because is_directory may have set it for a missing folder, and
    // create_directories must start without an error.
    if (fs::is_directory(folder, ec)) continue;
    ec.clear();
    fs::create_directories(folder, ec);
    std::error_code probe;
    // Success is checked again because create_directories can report no error while a non-folder
    // stands at the path.
    if (!ec && fs::is_directory(folder, probe)) continue;
    // Without this, the reason would come from an empty error code; not_a_directory selects the
    // "file in the way" wording.
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    std::string text = TranslateText("Der Ordner \"%s\" konnte nicht angelegt werden");
    const size_t at = text.find("%s");
    // The path is UTF-8 and the message is model text, so it is converted before insertion.
    if (at != std::string::npos) text.replace(at, 2, Utf8ToAnsi(folder));
    problems.push_back({folder, text + " (" + Reason(ec) + ")."});
  }
  return problems;
}

std::string FolderProblemsText(const std::vector<TFolderProblem>& problems) {
  std::string text;
  // Messages are separated by "\r", with none before the first.
  for (const TFolderProblem& p : problems) text += (text.empty() ? "" : "\r") + p.Message;
  return text;
}

}  // namespace zyn
