/*
 * Maps ini-style reads and writes onto a two-level collection: a section collection whose items
 * each own a data collection of ident/value pairs, described to the XML layer by the class tables
 * built in the two Class() methods. Every typed read and write goes through ReadString or
 * WriteString, which locate entries by linear search through FindSection and FindValue. Typed
 * reads fall back to the default when the stored text does not convert. The collection is loaded
 * in the constructor and saved by UpdateFile, which the destructor calls only while fWriteOnClose
 * is still true, so strict instances never write when destroyed.
 */
#include "model/base/XMLIniFile.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

namespace zyn {

// The table is built once, on the first call, as a function-local static; it names the two text
// fields stored for each key entry.
const TXMLItemClass& TDataCollectionItem::Class() {
  static const TXMLItemClass cls = TXMLClassBuilder<TDataCollectionItem>("TDataCollectionItem")
                                       .Text("Ident", &TDataCollectionItem::Ident)
                                       .Text("Value", &TDataCollectionItem::Value)
                                       .Build();
  return cls;
}

// SectionData is registered as a nested collection, so each section's keys are stored inside that
// section's own item.
const TXMLItemClass& TSectionCollectionItem::Class() {
  static const TXMLItemClass cls = TXMLClassBuilder<TSectionCollectionItem>("TSectionCollectionItem")
                                       .Text("SectionName", &TSectionCollectionItem::SectionName)
                                       .Collection("SectionData", &TSectionCollectionItem::SectionData)
                                       .Build();
  return cls;
}

// The result of LoadFromFile is not looked at here, and fWriteOnClose keeps its default of true,
// so the destructor saves the file.
TXMLIniFile::TXMLIniFile(std::string fileName) : fFileName(std::move(fileName)) { fSections.LoadFromFile(fFileName); }

TXMLIniFile::TXMLIniFile(std::string fileName, TStrict) : fFileName(std::move(fileName)), fWriteOnClose(false) {
  // Only the Damaged state throws; any other state returned by LoadCheckedFile lets construction
  // go on. The UTF-8 file name is converted to ANSI for the message.
  if (fSections.LoadCheckedFile(fFileName) == TXMLCollection::TFileState::Damaged)
    throw EReadError(Ansi("Die Datei \"") + Utf8ToAnsi(fFileName) +
                     Ansi("\" ist beschädigt und kann nicht gelesen werden. Sie bleibt unverändert."));
}

TXMLIniFile::~TXMLIniFile() {
  if (!fWriteOnClose) return;
  // Every exception from UpdateFile is swallowed, because letting it leave a destructor would
  // terminate the program.
  try {
    UpdateFile();
  } catch (...) {
    // Nothing can be reported from a destructor; see UpdateFile.
  }
}

// Exact comparison, case included; when two sections share a name, the first one (lowest index) is
// always returned.
TSectionCollectionItem* TXMLIniFile::FindSection(const std::string& name) const {
  for (int i = 0; i < fSections.Count(); ++i) {
    if (fSections.Items(i)->SectionName == name) return fSections.Items(i);
  }
  return nullptr;
}

TDataCollectionItem* TXMLIniFile::FindValue(const TSectionCollectionItem* section, const std::string& ident) const {
  // A null section yields null, so callers can write FindValue(FindSection(...)) without checking
  // for a missing section first.
  if (!section) return nullptr;
  const TDataCollection& data = *section->SectionData;
  for (int i = 0; i < data.Count(); ++i) {
    if (data.Items(i)->Ident == ident) return data.Items(i);
  }
  return nullptr;
}

std::string TXMLIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def) const {
  // A missing section and a missing key both give def; a key that exists with an empty value gives
  // the empty string, not def.
  const TDataCollectionItem* value = FindValue(FindSection(section), ident);
  return value ? value->Value : def;
}

void TXMLIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TSectionCollectionItem* s = FindSection(section);
  // A missing section is appended at the end, which keeps sections in creation order.
  if (!s) {
    s = fSections.Add();
    s->SectionName = section;
  }
  TDataCollectionItem* v = FindValue(s, ident);
  // A new key is appended to the section's data; an existing key keeps its position and only its
  // value changes.
  if (!v) v = s->SectionData->Add();
  v->Ident = ident;
  v->Value = value;
}

int32_t TXMLIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t def) const {
  // A missing key is passed on as the empty string; def comes back only through the EReadError
  // catch, and any other exception propagates.
  const std::string text = ReadString(section, ident, "");
  try {
    return XMLStrToInt(text);
  } catch (const EReadError&) {
    return def;
  }
}

void TXMLIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

bool TXMLIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  // The default is mapped to 1 or 0 so it passes through the integer read unchanged. For example,
  // a stored "2" gives true, and a stored "abc" gives def.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TXMLIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TXMLIniFile::ReadFloat(const std::string& section, const std::string& ident, double def) const {
  const std::string text = ReadString(section, ident, "");
  try {
    // Only EReadError from the conversion selects def, as in ReadInteger.
    return XMLStrToFloat(text);
  } catch (const EReadError&) {
    return def;
  }
}

void TXMLIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  WriteString(section, ident, XMLFloatToStr(value));
}

bool TXMLIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  return FindValue(FindSection(section), ident) != nullptr;
}

void TXMLIniFile::ReadSection(const std::string& section, std::vector<std::string>& idents) const {
  // The output is cleared first, so an unknown section leaves it empty.
  idents.clear();
  const TSectionCollectionItem* s = FindSection(section);
  if (!s) return;
  for (int i = 0; i < s->SectionData->Count(); ++i) idents.push_back(s->SectionData->Items(i)->Ident);
}

void TXMLIniFile::ReadSections(std::vector<std::string>& sections) const {
  sections.clear();
  for (int i = 0; i < fSections.Count(); ++i) sections.push_back(fSections.Items(i)->SectionName);
}

void TXMLIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& values) const {
  values.clear();
  const TSectionCollectionItem* s = FindSection(section);
  if (!s) return;
  for (int i = 0; i < s->SectionData->Count(); ++i) values.push_back(s->SectionData->Items(i)->Value);
}

void TXMLIniFile::EraseSection(const std::string& section) {
  // The section is deleted by its own index; with duplicate names, only the first one found is
  // removed.
  if (const TSectionCollectionItem* s = FindSection(section)) fSections.Delete(s->Index());
}

void TXMLIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  TSectionCollectionItem* s = FindSection(section);
  // When the section is missing, FindValue returns null, so s is never dereferenced and nothing is
  // deleted.
  if (const TDataCollectionItem* v = FindValue(s, ident)) s->SectionData->Delete(v->Index());
}

// Unlike the destructor, failures here propagate to the caller.
void TXMLIniFile::UpdateFile() { fSections.SaveToFile(fFileName); }

}  // namespace zyn
