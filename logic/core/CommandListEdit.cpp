/*
 * Keeps the command-list editor's working container of function lists together with the file it
 * came from. Open loads a collection into a separate container and swaps it in only when the file
 * was read whole, so a failed open leaves the lists and the file name as they were. SaveAs and
 * Save write the container back, and the list and command methods change it in place or move
 * single lists in and out. ExportNameList merges every command's texts into an initialisation file
 * through a small parser that keeps each line, and the spin and field helpers bound the values the
 * editor shows and reads.
 */
#include "logic/core/CommandListEdit.h"

#include "logic/core/LogicText.h"
#include "model/ModelText.h"
#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Streams.h"
#include "model/base/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace zyn {

namespace {

// Translates the format and fills its one placeholder with the file name after Utf8ToAnsi has
// converted it from UTF-8.
std::string Named(const char* format, const std::string& utf8File) {
  return FormatText(ModelTranslate(format), {Utf8ToAnsi(utf8File)});
}

// An initialisation file as sections of keys, in the order they appear.
struct TIniText {
  // A key whose value is the one-character NUL string stands for a line kept whole, such as a
  // comment, a blank line or a line without '='. Write never matches such a key, and Text writes
  // it back without '='.
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;  // key, value; other lines kept as key
  };
  std::vector<TSection> Sections;  // the first has no name: lines before any section

  // Splits on LF and drops one trailing CR from each line, so CRLF and LF files both parse, and a
  // last line without LF is still read. Empty text leaves only the unnamed section. A trimmed line
  // in brackets opens a section, for example "  [Main]  " gives "Main".
  void Parse(const std::string& text) {
    // Write and Text both start at index 1, so they rely on the unnamed section always coming
    // first.
    Sections.push_back({});
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      at = end + 1;
      const std::string trimmed = Trim(line);
      if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        Sections.push_back({trimmed.substr(1, trimmed.size() - 2), {}});
        continue;
      }
      // Only the key is trimmed and the value keeps its spaces, so " A = b " is stored as key "A"
      // with value " b ".
      const size_t eq = line.find('=');
      if (eq == std::string::npos || trimmed.empty() || trimmed[0] == ';')
        Sections.back().Keys.push_back({line, std::string(1, '\0')});  // kept as it stands
      else
        Sections.back().Keys.push_back({Trim(line.substr(0, eq)), line.substr(eq + 1)});
    }
  }

  // Compares case-insensitively through unsigned char, so bytes above 127 never reach tolower as
  // negative values. For example, "Deu_Text" matches "DEU_TEXT".
  static bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  }

  // Searches only the named sections and appends a missing section at the end. The first real key
  // that matches takes the new value; otherwise the key is appended, so all other lines keep their
  // order.
  void Write(const std::string& section, const std::string& key, const std::string& value) {
    auto s = std::find_if(Sections.begin() + 1, Sections.end(),
                          [&](const TSection& x) { return SameName(x.Name, section); });
    if (s == Sections.end()) {
      Sections.push_back({section, {}});
      s = Sections.end() - 1;
    }
    for (auto& [k, v] : s->Keys)
      if (SameName(k, key) && v != std::string(1, '\0')) {
        v = value;
        return;
      }
    s->Keys.push_back({key, value});
  }

  // Rebuilds the text with CRLF line ends. The unnamed section gets no header, and spaces outside
  // the brackets of a header are not kept.
  std::string Text() const {
    std::string out;
    for (size_t i = 0; i < Sections.size(); ++i) {
      if (i > 0) out += "[" + Sections[i].Name + "]\r\n";
      for (const auto& [k, v] : Sections[i].Keys) out += (v == std::string(1, '\0') ? k : k + "=" + v) + "\r\n";
    }
    return out;
  }
};

// An initialisation value stays on its line.
std::string OneLine(const std::string& text) {
  // A value of two words joined by CR LF comes back with two spaces between them, so the value
  // cannot break its line and be read back as another line.
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

}  // namespace

bool TCommandListDocument::Open(const std::string& chosenName, std::string& error) {
  // The collection is read from the chosen name with the extension ".xml".
  const std::string xml = ChangeFileExt(chosenName, ".xml");
  const std::string folder = ExtractFilePath(xml);
  // Looks up the file part in its folder, ignoring case. An empty result counts as a missing file,
  // and then no load is tried.
  const std::string name = FindFileNoCase(folder, xml.substr(folder.size()));
  auto fresh = std::make_unique<TEAFunktionsContainer>();
  // Cleared on every call, so DamagedFile names a file only when this call found that file
  // damaged.
  fDamagedFile.clear();
  // The whole file must be a command-list collection: its element opened and closed.
  const TXMLCollection::TFileState state =
      name.empty() ? TXMLCollection::TFileState::Missing : fresh->LoadCheckedFile(name);
  if (state == TXMLCollection::TFileState::Damaged) {
    // The message also counts the lists that the partial read produced; the container holding them
    // is then discarded.
    fDamagedFile = name;
    error =
        Named("Die Funktionslisten aus \"%s\" sind beschädigt", name) + "; " +
        FormatText(ModelTranslate("nur %s Funktionslisten konnten gelesen werden."), {std::to_string(fresh->Count())});
    return false;
  }
  if (state != TXMLCollection::TFileState::Whole) {
    error = Named("Die Funktionslisten aus \"%s\" konnten nicht gelesen werden.", name.empty() ? chosenName : name);
    return false;
  }
  fContainer = std::move(fresh);
  fFileName = name;
  return true;
}

bool TCommandListDocument::SaveAs(const std::string& fileName, std::string& error) {
  // Save passes fFileName, so before any successful Open an empty name gets the same message as
  // having no container. A save failure keeps the old file name and adds the exception text after
  // a CR.
  if (!fContainer || fileName.empty()) {
    error = ModelTranslate("Es ist keine Funktionsliste geöffnet.");
    return false;
  }
  try {
    fContainer->TXMLCollection::SaveToFile(fileName);
  } catch (const std::exception& e) {
    error = Named("Die Funktionslisten konnten nicht in \"%s\" gespeichert werden.", fileName) + "\r" + e.what();
    return false;
  }
  fFileName = fileName;
  return true;
}

TEAFunctionList* TCommandListDocument::NewList() {
  if (!fContainer) return nullptr;
  TEAFunctionList* list = fContainer->Add();
  list->ListName = ModelTranslate("neue Liste");
  list->ListInternalName = "INTERNAL_NAME";
  list->ListNumber = 0;
  list->Remarks.clear();
  return list;
}

TEABaseFunction* TCommandListDocument::NewCommand(TEAFunctionList& list) {
  TEABaseFunction* command = list.AddFunction();
  command->DisplayName = ModelTranslate("neue Funktion");
  command->Command = -1;
  command->Dialog = -1;
  command->BusParam = 0;
  return command;
}

TEAFunctionList* TCommandListDocument::ListOf(const TEABaseFunction* command) const {
  if (!fContainer || !command) return nullptr;
  for (int i = 0; i < fContainer->Count(); ++i) {
    TEAFunctionList* list = fContainer->GetList(i);
    if (list->Functions->IndexOf(command) >= 0) return list;
  }
  return nullptr;
}

bool TCommandListDocument::DeleteList(TEAFunctionList* list) {
  // An index of -1 stands for no container, a null list, or a list that is not in the container;
  // in each case false is returned and nothing is removed.
  const int index = fContainer && list ? fContainer->IndexOf(list) : -1;
  if (index < 0) return false;
  fContainer->Delete(index);
  return true;
}

bool TCommandListDocument::DeleteCommand(TEABaseFunction* command) {
  TEAFunctionList* list = ListOf(command);
  if (!list) return false;
  // ListOf has just found the command in this list, so the index is not negative here.
  list->Functions->Delete(list->Functions->IndexOf(command));
  return true;
}

TEAFunctionList* TCommandListDocument::ImportList(const std::string& fileName, std::string& error) {
  if (!fContainer) {
    error = ModelTranslate("Es ist keine Funktionsliste geöffnet.");
    return nullptr;
  }
  // Reads into a local list first, so a failed read appends nothing; only after a good read is a
  // list added and filled by CopyFrom.
  TEAFunctionList read;
  if (!read.LoadFromFile(fileName)) {
    error = Named("Die Funktionsliste aus \"%s\" konnte nicht gelesen werden.", fileName);
    return nullptr;
  }
  TEAFunctionList* list = fContainer->Add();
  list->CopyFrom(read);
  return list;
}

bool TCommandListDocument::ExportList(const TEAFunctionList& list, const std::string& fileName, std::string& error) {
  if (list.SaveToFile(fileName)) return true;
  error = Named("Die Funktionsliste konnte nicht in \"%s\" gespeichert werden.", fileName);
  return false;
}

bool TCommandListDocument::ExportNameList(const std::string& iniFileName, std::string& error) const {
  if (!fContainer) {
    error = ModelTranslate("Es ist keine Funktionsliste geöffnet.");
    return false;
  }
  TIniText ini;
  // An existing file is read as raw bytes so that its other sections and keys survive; a missing
  // file starts from the empty unnamed section alone.
  if (FileExists(iniFileName)) {
    std::ifstream in(iniFileName, std::ios::binary);
    ini.Parse(std::string(std::istreambuf_iterator<char>(in), {}));
  } else {
    ini.Parse({});
  }
  // Commands that share an internal name write to the same section, so the values of the later
  // command remain.
  for (int l = 0; l < fContainer->Count(); ++l) {
    const TEAFunctionList& list = *fContainer->GetList(l);
    for (int c = 0; c < list.Count(); ++c) {
      const TEABaseFunction& f = *list.GetFunction(c);
      ini.Write(f.InternalName, "DEU_TEXT", OneLine(f.DisplayName));
      ini.Write(f.InternalName, "DEU_FUNC", OneLine(f.GermanFunc));
      ini.Write(f.InternalName, "DEU_OLD", OneLine(f.OldName));
      ini.Write(f.InternalName, "DEU_HINT", OneLine(f.FunctionHint));
    }
  }
  try {
    WriteFileAtomic(iniFileName, ini.Text());
  } catch (const std::exception& e) {
    error = Named("Die Namensliste konnte nicht in \"%s\" gespeichert werden.", iniFileName) + "\r" + e.what();
    return false;
  }
  return true;
}

// Keeps the first 255 bytes; shorter text comes back unchanged.
std::string FieldText(const std::string& text) { return text.substr(0, 255); }

int SpinShown(long long value, int minimum, int maximum) {
  // Clamps in long long before the cast, so with range 0..255 a value of 300 shows as 255 and -5
  // shows as 0.
  return static_cast<int>(std::clamp<long long>(value, minimum, maximum));
}

int SpinValue(const std::string& text, int minimum, int maximum) {
  const std::string t = Trim(text);
  long long v = 0;
  // from_chars takes a minus sign but not a plus, and any character left after the digits makes
  // the whole text count as no number. "12a" and "+5" give the minimum, and "300" in 0..255 gives
  // 255; a number too large for long long sets ec and also gives the minimum.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return minimum;
  return SpinShown(v, minimum, maximum);
}

}  // namespace zyn
