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
  // The texts of a display text's record; of a group member the names it refers by, in file order:
  // its control module's, its module's and its channel's internal name, then its address text; of a
  // tool the entries of its object variables (inputs, outputs, flags, clocks, feedback channels
  // as stored, "kind%name:command" and the like; of an object list the object's name).
  std::vector<std::string> Texts;
};

// Throws std::runtime_error naming the byte offset where the file does not read.
std::vector<TNamedRecord> ReadProjectFileNames(const std::string& file);
// How many of the records are of that kind ("Modul", "Merker", ...).
int CountRecords(const std::vector<TNamedRecord>& records, const std::string& kind);

// One end of a link as its 448-byte header holds it: the object type (0 to 7 a module's base class,
// 25 flag, 26 clock, 253 display text, 254 group), the control module's address, the module's
// address and the channel or object number.
struct TLinkEnd {
  int ObjType = 0, Stm = 0, ModulAdresse = 0, Kanal = 0;
  bool operator==(const TLinkEnd&) const = default;
};
// A condition of a link's table of 51 (only those whose code is not empty): the condition's type
// (1 to 16 a channel read as an input, 17 to 24 an output, 25 flag, 26 clock), the control
// module's address, the module's address, the channel or flag or clock number, the state asked
// (1 on, 0 off), the code ("MRK", "UHR" or the module's code) and the internal name of the object
// it asks, as the 60 bytes of the entry hold them.
struct TConditionRecord {
  int Type = 0, Stm = 0, ModulAdresse = 0, Kanal = 0, State = 0;
  std::string Code, Name;
  bool operator==(const TConditionRecord&) const = default;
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
  // The else end's code as stored (empty: no else target; a reader takes a link whose else code
  // is set for a logic link with an else target, whatever its kind byte says).
  std::string ElseCode;
  // The used entries of the condition table, in table order.
  std::vector<TConditionRecord> Conditions;
};
// The links of a plain project file, in file order, read by the same walk.
std::vector<TLinkRecord> ReadProjectFileLinks(const std::string& file);

// Every reference by internal name that does not name an object of its own control module: a
// condition whose name is not that of an input or output (types 1 to 24), flag (25) or clock (26)
// of the link's control module with the condition's number, or whose control module is not the
// link's; a group member whose control module, module or output is not of the group's control
// module; an object entry of a control module's tool that names no object of that control module.
// Each as a line naming the holder, empty when every reference is live.
std::vector<std::string> ReferencesNotHeld(const std::vector<TNamedRecord>& records,
                                           const std::vector<TLinkRecord>& links);

// The internal names that more than one record carries, compared without regard to case, each
// with the kinds of its records ("Tool 0123..._3 (Tool, Tool)").
std::vector<std::string> RepeatedInternalNames(const std::vector<TNamedRecord>& records);

}  // namespace zyn::test
