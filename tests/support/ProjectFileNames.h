#pragma once
// The named objects of a plain project file (".zpf"), read by a small reader of the tests' own that
// walks the project stream record by record as the file lays it out: the control modules with their
// modules, channels, flags, clocks, display texts, groups, group members and tools (with the
// sub-tool references in their variables), then the project-wide tools. It shares no code with the
// programme's reader, so a test that reads a saved file with it checks what was written.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zyn::test {

struct TNamedRecord {
  std::string Kind;  // "Steuermodul", "Modul", "Eingang", "Ausgang", "Rueckmeldung", "Merker", "Uhr",
                     // "Anzeigetext", "Gruppe", "Gruppenobjekt", "Tool", "Untertool"
  std::string InternalName;
  std::string DisplayName;  // as stored (Windows-1252 or UTF-8 text values as they stand)
  int Stm = -1;             // the address of the control module that holds the record; -1 project-wide
  // The values that follow the names: of a channel (input, output, feedback, flag, clock) its
  // address and power-on state, of a clock then its off days, hour and minute, on days, hour and
  // minute and its kind; the texts of a display text's record.
  std::vector<int64_t> Numbers;
  std::vector<std::string> Texts;
};

// Throws std::runtime_error naming the byte offset where the file does not read.
std::vector<TNamedRecord> ReadProjectFileNames(const std::string& file);

// The internal names that more than one record carries, compared without regard to case, each
// with the kinds of its records ("Tool 0123..._3 (Tool, Tool)").
std::vector<std::string> RepeatedInternalNames(const std::vector<TNamedRecord>& records);

}  // namespace zyn::test
