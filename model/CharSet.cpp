/*
 * Reads and writes the character-set file as a filer list of entries, each a name and seven
 * fixed-size records, and finds sets by name. LoadCharSets raises on any failure. ReadCharSets
 * turns failures into a TCharFileState and keeps the entries read whole.
 */
#include "model/CharSet.h"

#include "model/EAFunktionen.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "model/base/TextUtils.h"

namespace zyn {

void ReadCharSetEntry(TZYNCharSet& entry, TReader& reader) {
  std::string name = reader.ReadString();
  // Names are cut to 30 characters on reading as on writing, so a round trip never makes a name
  // longer.
  if (name.size() > static_cast<size_t>(kCharSetNameLength)) name.resize(kCharSetNameLength);
  entry.Name = name;
  for (auto& record : entry.Chars) reader.Read(record.data(), record.size());
}

void WriteCharSetEntry(const TZYNCharSet& entry, TWriter& writer) {
  writer.WriteString(entry.Name.substr(0, kCharSetNameLength));
  for (const auto& record : entry.Chars) writer.Write(record.data(), record.size());
}

namespace {

// List begin tag, the entries, list end tag; an entry is added only when read whole.
void ReadCharSetList(TReader& reader, std::vector<TZYNCharSet>& sets) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    TZYNCharSet entry;
    ReadCharSetEntry(entry, reader);
    // Reached only after the whole entry was read; a read error leaves the loop before this, so
    // sets holds whole entries only.
    sets.push_back(entry);
  }
  reader.ReadListEnd();
}

}  // namespace

std::vector<TZYNCharSet> LoadCharSets(const std::string& fileName) {
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  TReader reader(stream, 1024);
  std::vector<TZYNCharSet> sets;
  ReadCharSetList(reader, sets);
  return sets;
}

TCharFileState ReadCharSets(const std::string& fileName, std::vector<TZYNCharSet>& sets) {
  TMemoryStream stream;
  try {
    stream.LoadFromFile(fileName);
  } catch (const std::exception&) {
    // Any failure to load the stream counts as Missing, not only an absent file.
    return TCharFileState::Missing;
  }
  try {
    TReader reader(stream, 1024);
    // Entries are appended to whatever sets already holds.
    ReadCharSetList(reader, sets);
  } catch (const std::exception&) {
    return TCharFileState::Damaged;
  }
  return TCharFileState::Whole;
}

void SaveCharSets(const std::string& fileName, const std::vector<TZYNCharSet>& sets) {
  TMemoryStream stream;
  {
    TWriter writer(stream, 1024);
    writer.WriteListBegin();
    for (const auto& s : sets) WriteCharSetEntry(s, writer);
    writer.WriteListEnd();
  }
  stream.SaveToFile(fileName);
}

std::vector<TZYNCharSet> FindCharSets(const std::vector<TZYNCharSet>& sets, const std::string& name) {
  std::vector<TZYNCharSet> out;
  const std::string wanted = UpperCase(name);
  for (const auto& s : sets)
    if (UpperCase(s.Name) == wanted) out.push_back(s);
  return out;
}

}  // namespace zyn
