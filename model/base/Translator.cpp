/*
 * Holds the one global translation table and maps German texts to their translations through it.
 * LoadLanguageFile loads a TLanguageFile from its XML collection file and installs it in
 * GLanguageFile only after the load succeeds. Every lookup function reads that shared pointer.
 * Each falls back to the given text when the pointer is null, when no entry matches exactly, or
 * when the entry's translation is blank.
 */
#include "model/base/Translator.h"

#include "model/base/ProgramPaths.h"
#include "model/base/TextUtils.h"

namespace zyn {

std::unique_ptr<TLanguageFile> GLanguageFile;

const TXMLItemClass& TLanguageEntry::Class() {
  // Built once, on the first call. The builder sorts these properties by name, so the file lists
  // them alphabetically, not in this order.
  static const TXMLItemClass cls = TXMLClassBuilder<TLanguageEntry>("TLanguageEntry")
                                       .Text("Native", &TLanguageEntry::Native)
                                       .Text("Translated", &TLanguageEntry::Translated)
                                       .Text("Identifier", &TLanguageEntry::Identifier)
                                       .Text("Section", &TLanguageEntry::Section)
                                       .Enumeration("SourceType", {"stUnit", "stForm"}, &TLanguageEntry::SourceType)
                                       .Boolean("DontTranslate", &TLanguageEntry::DontTranslate)
                                       .Boolean("IsTranslated", &TLanguageEntry::IsTranslated)
                                       .Build();
  return cls;
}

TLanguageContainer::TLanguageContainer() : TXMLCollectionOf<TLanguageEntry>("TLanguageContainer") {
  SetComment("ZYN Sprachwerkzeug - Translation file V1.0");
}

TLanguageFile::TLanguageFile(std::string fileName) : fFileName(std::move(fileName)) {}

void TLanguageFile::Clear() { fContainer.Clear(); }

bool TLanguageFile::Load() {
  // Clearing first means the container never mixes entries from an earlier load with new ones.
  Clear();
  const bool ok = fContainer.LoadFromFile(fFileName);
  fModified = false;
  return ok;
}

TLanguageEntry* TLanguageFile::GetEntry(int index) const { return fContainer.Items(index); }

int TLanguageFile::IndexOfNative(std::string_view text) const {
  for (int i = 0; i < fContainer.Count(); ++i) {
    if (fContainer.Items(i)->Native == text) return i;
  }
  return -1;
}

void LoadLanguageFile(const std::string& fileName) {
  // Freed before the new file is tried, so a failed load leaves no table rather than the previous
  // one.
  GLanguageFile.reset();
  try {
    // The default name is found whatever the case of its letters, as the other system files are.
    const std::string name = fileName.empty() ? FindFileNoCase(SystemDataFolder(), "LANGUAGE.TXML") : fileName;
    if (name.empty()) return;
    auto file = std::make_unique<TLanguageFile>(name);
    // A file that exists but fails to parse is dropped together with its partial entries.
    if (file->Load()) GLanguageFile = std::move(file);
  } catch (...) {
    GLanguageFile.reset();
  }
}

std::string TranslateText(std::string_view text) {
  if (!GLanguageFile) return std::string(text);
  const int index = GLanguageFile->IndexOfNative(text);
  if (index < 0) return std::string(text);
  const TLanguageEntry* entry = GLanguageFile->GetEntry(index);
  // A blank translation counts as none: a Translated of "  " gives back the German text.
  if (Trim(entry->Translated).empty()) return std::string(text);
  return entry->Translated;
}

void TranslateStrings(std::vector<std::string>& lines) {
  for (auto& line : lines) line = TranslateText(line);
}

std::string TranslateFramed(std::string_view text) {
  // An exact entry wins even for a framed text. Otherwise the trimmed core is looked up, so "
  // Moduldaten " gives the translation of "Moduldaten", or "Moduldaten" itself.
  if (!GLanguageFile || GLanguageFile->IndexOfNative(text) >= 0) return TranslateText(text);
  const std::string core = Trim(text);
  return core.empty() ? std::string(text) : TranslateText(core);
}

bool IsTranslation(std::string_view text) {
  if (!GLanguageFile) return false;
  for (int i = 0; i < GLanguageFile->Count(); ++i) {
    const TLanguageEntry* entry = GLanguageFile->GetEntry(i);
    // Blank translations are skipped, because TranslateText never shows them.
    if (entry->Translated == text && !Trim(entry->Translated).empty()) return true;
  }
  return false;
}

}  // namespace zyn
