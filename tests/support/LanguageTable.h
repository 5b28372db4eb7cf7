#pragma once
// A language table for a test: (German, translation) rows written as the translation file in a
// folder and loaded; the table is dropped again when the object goes.

#include "model/base/Translator.h"

#include <string>
#include <utility>
#include <vector>

namespace zyn::test {

// Writes (German, translation) rows of model text as a language file, as the translation tool
// writes it.
inline void WriteLanguageFile(const std::string& fileName,
                              const std::vector<std::pair<std::string, std::string>>& rows) {
  TLanguageContainer table;
  for (const auto& [native, translated] : rows) {
    TLanguageEntry* e = table.Add();
    e->Native = native;
    e->Translated = translated;
    e->SourceType = stForm;
    e->IsTranslated = !translated.empty();
  }
  table.SaveToFile(fileName);
}

class TLanguageTable {
 public:
  TLanguageTable(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& rows) {
    WriteLanguageFile(fileName, rows);
    LoadLanguageFile(fileName);
  }
  ~TLanguageTable() { GLanguageFile.reset(); }
  TLanguageTable(const TLanguageTable&) = delete;
  TLanguageTable& operator=(const TLanguageTable&) = delete;
};

}  // namespace zyn::test
