/*
 * Keeps the project's start page, page names and channel bookkeeping consistent. The start page is
 * identified only by FirstPage holding a page's name. It is marked in list captions as "->Name<-",
 * stripped from captions taken back as names, moved to the first remaining page when it is
 * deleted, and checked for existence. A binding name is built from a printf-like format by
 * position. Channels a control uses are recorded in the dispatcher list keyed by internal name.
 * Names of newly created pages are generated and recognised by their fixed shape.
 */
#include "visu/VisuDesignRules.h"

#include <cstdio>
#include <string_view>

namespace zyn {

std::string PageListCaption(const TVisuProject& project, const TVisuPage& page) {
  // A page with an empty name is never marked, even when FirstPage is empty too.
  if (!page.Name().empty() && page.Name() == project.FirstPage) return "->" + page.DisplayName() + "<-";
  return page.DisplayName();
}

// The start page's caption carries the marks; taken over as it stands, the page's name would keep
// them, and the list would show the name marked twice and the run time's menus the marks.
std::string PageNameFromCaption(const TVisuProject& project, const TVisuPage& page, const std::string& caption) {
  if (page.Name().empty() || page.Name() != project.FirstPage) return caption;
  std::string name = caption;
  // Strips each mark only where it actually appears. For example, "->Main<-" becomes "Main", while
  // "Main<-" loses only its trailing mark.
  if (name.rfind("->", 0) == 0) name.erase(0, 2);
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, "<-") == 0) name.erase(name.size() - 2);
  return name;
}

bool SetStartPage(TVisuProject& project, const TVisuPage& page) {
  // Returns whether anything changed, so an unchanged start page needs no update.
  if (project.FirstPage == page.Name()) return false;
  project.FirstPage = page.Name();
  return true;
}

bool HasStartPage(const TVisuProject& project) {
  if (project.FirstPage.empty()) return false;
  // A FirstPage that names no existing page counts as no start page.
  for (int32_t i = 0; i < project.PageCount(); ++i)
    if (project.GetPage(i)->Name() == project.FirstPage) return true;
  return false;
}

std::unique_ptr<TVisuPage> DeleteVisuPage(TVisuProject& project, const TVisuPage* page) {
  std::unique_ptr<TVisuPage> removed = project.RemovePage(page);
  if (!removed) return removed;
  // When the start page is deleted, the first remaining page becomes the new start page, or none
  // when the project is left empty.
  if (!project.FirstPage.empty() && project.FirstPage == removed->Name()) {
    TVisuPage* first = project.GetPage(0);
    project.FirstPage = first ? first->Name() : std::string();
  }
  return removed;
}

std::string VisuBindingName(const std::string& format, int32_t steuermodul, const std::string& modulKennung,
                            int32_t modulAdresse, int32_t kanal, const std::string& suffix,
                            const std::string& kanalName) {
  // The format holds %2.2d, %s, %2.2d, %2.2d and optionally a second %s, in this order.
  std::string out;
  int arg = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // Flag and width characters are skipped, and every %d is printed as "%02d" regardless of them.
    size_t j = i + 1;
    while (j < format.size() && (format[j] == '.' || (format[j] >= '0' && format[j] <= '9'))) ++j;
    if (j >= format.size()) {
      out += format.substr(i);
      break;
    }
    const char conv = format[j];
    if (conv == '%') {
      out += '%';
    } else if (conv == 's') {
      // Arguments go by position, not by type: the 2nd conversion gives modulKennung, and a later
      // %s gives the suffix. For example, "S%2.2d%s%2.2d.%2.2d%s" with 1, "AM", 3, 7 and "x" gives
      // "S01AM03.07x".
      out += arg == 1 ? modulKennung : suffix;
      ++arg;
    } else if (conv == 'd') {
      const int32_t v = arg == 0 ? steuermodul : arg == 2 ? modulAdresse : kanal;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
      out += buf;
      ++arg;
    } else {
      // An unknown conversion is copied literally and takes no argument.
      out += format.substr(i, j - i + 1);
    }
    i = j;
  }
  // The channel name follows after a carriage return.
  return out + "\r" + kanalName;
}

bool NoteVisuChannel(TXMLDispatcherObjectList& list, int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind,
                     const std::string& internalName, const std::string& kanalName, bool overwrite) {
  const int32_t at = list.IndexOfInternalName(internalName);
  // Returns true only when the list changed. An existing key is kept unless overwrite is set, and
  // an identical entry counts as no change.
  if (at >= 0 && !overwrite) return false;
  TXMLDispatcherObject entry;
  entry.Steuermodul = steuermodul;
  entry.Modul = modul;
  entry.Kanal = kanal;
  entry.KanalArt = static_cast<int32_t>(kind);
  entry.InternalName = internalName;
  entry.KanalName = kanalName;
  if (at >= 0) {
    if (list.Item(at) == entry) return false;
    list.Item(at) = entry;
    return true;
  }
  list.Add(std::make_unique<TXMLDispatcherObject>(entry));
  return true;
}

std::string NewVisuPageName(const std::string& uniqueName) {
  std::string name = "Page";
  for (char c : uniqueName) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // Any character other than an ASCII letter, digit or "_" becomes "_". For example, "a-b c"
    // gives "Pagea_b_c".
    name += ok ? c : '_';
  }
  return name;
}

bool IsNewVisuPageName(const std::string& name) {
  // "Page" 8 digits "_" 6 digits "_", then an optional "_" and at least one digit.
  static constexpr std::string_view kForm = "Page########_######_";
  // The name must be longer than the fixed part, so "Page12345678_123456_" alone is refused.
  if (name.size() <= kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (kForm[i] == '#' ? !digit : name[i] != kForm[i]) return false;
  }
  size_t i = kForm.size();
  if (name[i] == '_') ++i;
  // A name such as "Page12345678_123456__", with nothing after the optional "_", is refused.
  // "Page12345678_123456_7" passes.
  if (i == name.size()) return false;
  for (; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

}  // namespace zyn
