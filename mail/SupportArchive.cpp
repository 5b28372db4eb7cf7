/*
 * Packs the project file into a zip archive in a fresh temporary folder through libzip and reports
 * progress while the file is written. Pack checks that the file can be read, makes the folder,
 * opens the archive, adds one entry whose data come from a callback source over the file, and
 * closes the archive; only then are the file read and progress reported. The callback's state is
 * made per source and freed by libzip's FREE command. Any failure discards the archive, removes
 * the folder and rethrows, so fZipPath is set only after success.
 */
#include "mail/SupportArchive.h"

#include "mail/SupportMail.h"
#include "model/base/Cp1252.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace zyn {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the six X's and creates the folder; it needs a writable NUL-terminated buffer,
// hence the vector. /tmp is used when the system temp path cannot be found.
std::string NewTempFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "zyn-support-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    throw ESupportMailError(Ansi("Es konnte kein temporärer Ordner für den Anhang angelegt werden."));
  return std::string(buffer.data());
}

// The project file as the archive's source: libzip reads it while it writes the archive, and each
// piece read tells the listener how far the packing is.
struct TProjectSource {
  std::string Path;
  zip_uint64_t Size = 0;
  time_t Mtime = 0;
  zip_uint64_t Done = 0;
  // The last percent sent, -1 at the start, so the same percent is not passed on twice in a row.
  int Reported = -1;
  FILE* File = nullptr;
  zip_error_t Error{};
  // Points at the caller's callback, which must outlive zip_close; Pack calls zip_close while the
  // callback is still in scope.
  const std::function<void(int)>* Progress = nullptr;

  void Report(int percent) {
    if (!Progress || !*Progress || percent == Reported) return;
    Reported = percent;
    (*Progress)(percent);
  }
};

zip_int64_t ProjectSourceCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<TProjectSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      source->File = std::fopen(source->Path.c_str(), "rb");
      if (!source->File) {
        zip_error_set(&source->Error, ZIP_ER_OPEN, errno);
        return -1;
      }
      source->Done = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const size_t n = std::fread(data, 1, static_cast<size_t>(length), source->File);
      // A short read without a stream error is the end of the file; returning fewer bytes, 0 at
      // the end, tells libzip so.
      if (n < length && std::ferror(source->File)) {
        zip_error_set(&source->Error, ZIP_ER_READ, errno);
        return -1;
      }
      source->Done += n;
      // A size of 0 skips the report and so avoids dividing by zero; 512 of 2048 bytes gives 25,
      // and min keeps a file that grew since its stat at 100.
      if (source->Size > 0) source->Report(static_cast<int>(std::min<zip_uint64_t>(source->Done * 100 / source->Size, 100)));
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      if (source->File) std::fclose(source->File);
      source->File = nullptr;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = source->Size;
      st->mtime = source->Mtime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      // STAT answers with the size of the filled structure.
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&source->Error, data, length);
    case ZIP_SOURCE_FREE:
      if (source->File) std::fclose(source->File);
      zip_error_fini(&source->Error);
      // libzip owns the state from zip_source_function on and releases it here.
      delete source;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&source->Error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// A source of the project file for the archive; null (the error in the archive) when it cannot be
// made.
zip_source_t* ProjectSource(zip_t* archive, const std::string& path, const std::function<void(int)>& progress) {
  struct stat info {};
  // A failed stat creates nothing; Pack then throws with the archive's error text.
  if (::stat(path.c_str(), &info) != 0) return nullptr;
  auto* state = new TProjectSource;
  state->Path = path;
  state->Size = static_cast<zip_uint64_t>(info.st_size);
  state->Mtime = info.st_mtime;
  state->Progress = &progress;
  zip_error_init(&state->Error);
  zip_source_t* source = zip_source_function(archive, ProjectSourceCommand, state);
  // zip_source_function took no ownership on failure, so the state is freed here.
  if (!source) {
    zip_error_fini(&state->Error);
    delete state;
  }
  return source;
}

[[noreturn]] void Fail(const std::string& what) { throw ESupportMailError(what); }

}  // namespace

TSupportArchive::~TSupportArchive() { Remove(); }

void TSupportArchive::Remove() {
  // Nothing to do when there is no folder, so calling it twice or before any Pack is allowed;
  // errors from remove_all are ignored.
  if (fFolder.empty()) return;
  std::error_code ec;
  fs::remove_all(fFolder, ec);
  fFolder.clear();
  fZipPath.clear();
}

const std::string& TSupportArchive::Pack(const std::string& projectFile, const std::function<void(int)>& progress) {
  // The previous folder is deleted first, so a path returned by an earlier Pack no longer exists.
  Remove();
  const std::string shown = Utf8ToAnsi(projectFile);
  {
    // Readability is checked before a folder is made, so a missing file or a directory fails with
    // nothing to remove.
    std::ifstream probe(projectFile, std::ios::binary);
    std::error_code ec;
    if (!probe || fs::is_directory(projectFile, ec))
      Fail(Ansi("Die Projektdatei \"") + shown + Ansi("\" konnte nicht gelesen werden."));
  }
  fFolder = NewTempFolder();
  const std::string zipPath = (fs::path(fFolder) / "Support.zip").string();
  try {
    int error = 0;
    // ZIP_EXCL makes the open fail if Support.zip already exists.
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, error);
      const std::string reason = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      Fail(Ansi("Das Archiv für den Anhang konnte nicht angelegt werden (") + reason + ").");
    }
    if (progress) progress(0);
    // The archive's error text is read before zip_discard frees it; the throw then reaches the
    // catch below, which removes the folder.
    const auto failWith = [&](const std::string& text) {
      const std::string reason = zip_strerror(archive);
      zip_discard(archive);
      Fail(text + " (" + reason + ").");
    };
    zip_source_t* source = ProjectSource(archive, projectFile, progress);
    if (!source) failWith(Ansi("Die Projektdatei \"") + shown + Ansi("\" konnte nicht gelesen werden"));
    const std::string entry = fs::path(projectFile).filename().string();
    if (zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add did not take the source on failure, so it is freed here, which also deletes
      // its state.
      zip_source_free(source);
      failWith(Ansi("Die Projektdatei \"") + shown + Ansi("\" konnte nicht in das Archiv aufgenommen werden"));
    }
    // zip_close writes the archive, reading the project file through the source and so driving the
    // progress calls.
    if (zip_close(archive) < 0) failWith(Ansi("Das Archiv für den Anhang konnte nicht geschrieben werden"));
  } catch (...) {
    Remove();
    throw;
  }
  // Set only after success, so ZipPath stays empty after a failed Pack.
  fZipPath = zipPath;
  if (progress) progress(100);
  return fZipPath;
}

}  // namespace zyn
