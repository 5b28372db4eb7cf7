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

// One end of a link as its 448-byte header holds it: the object type (0 to 7 a module's base class,
// 25 flag, 26 clock, 253 display text, 254 group), the control module's address, the module's
// address and the channel or object number.
struct TLinkEnd {
  int ObjType = 0, Stm = 0, ModulAdresse = 0, Kanal = 0;
  bool operator==(const TLinkEnd&) const = default;
};
// A link of the file: the control module and the channel (or flag, clock) it is stored below, its
// kind (0 plain, 1 and 2 logical) and its three ends.
struct TLinkRecord {
  int Stm = -1;
  std::string Owner;  // the internal name of the channel that holds it
  int Kind = 0;
  TLinkEnd Source, Target, Else;
  // The source end's command number and the command text stored with it (Windows-1252, as the
  // header's short string holds it).
  int SourceCommand = 0;
  std::string SourceText;
};
// The links of a plain project file, in file order, read by the same walk.
std::vector<TLinkRecord> ReadProjectFileLinks(const std::string& file);

// The internal names that more than one record carries, compared without regard to case, each
// with the kinds of its records ("Tool 0123..._3 (Tool, Tool)").
std::vector<std::string> RepeatedInternalNames(const std::vector<TNamedRecord>& records);

}  // namespace zyn::test
