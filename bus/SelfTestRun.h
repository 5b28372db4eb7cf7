#pragma once
// The hardware self test of a control module with the backup and restore of its program:
// the program area from 0x4000 (its length stands in the area's first word) and the 138-byte
// project-information block are copied out before the test, which erases the module, and are
// written back after it. No Qt; the self-test page drives these pieces.

#include "bus/ProjektInfo.h"
#include "bus/ZYNComm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zyn {

// The production data and options of the test.
struct TSelfTestOptions {
  std::string Hersteller;
  std::string SerienNummer;
  std::string Software;
  bool ResetTest = false;
  bool WarteReset = false;
};

// Steps, texts and results of one run; Action shows each step's name and number. A step starts
// with its name, its number (1 to max; 0 with an empty name when the test is over) and the longest
// it may wait for the module (ms, every repetition counted), so that a page can show it moving.
struct TSelfTestProgress {
  std::function<void(const std::string& action, int position, int max, int longestWaitMs)> OnStep;
};

// The production record written at 0xBEA0: Hersteller (20 bytes), date and time "dd.mm.yyyy
// hh:mm:ss" (20), SerienNummer (14) and Software (14) as length-prefixed texts, at offset 68
// the 1 of a test without failed steps (else 0); bytes 69 to 79 are 0xFF.
TProductionRecord BuildProductionRecord(const TSelfTestOptions& options, const TZYNDateTime& stamp, bool passed);

// The self test on an open link (A_Steuermodul chosen). Log lines are appended to log, which is
// cleared first; false when the module does not answer, a step stops the test or a step failed.
// A cancel of the link (its Cancel, "Abbruch") ends the step under way at once and the test with
// the line "Test abgebrochen"; the cancel stays set for the caller to clear.
bool RunSelfTest(TZYNComm& comm, std::vector<std::string>& log, const TSelfTestOptions& options,
                 const TSelfTestProgress& progress = {});

// Switches a control module on as its firmware asks: firmware above 78 restarts (FC 00), older
// ones leave the service mode (FE 00).
bool SwitchModuleOn(TZYNCommandSet& comm);

// The copy of a control module's program.
struct TSelfTestBackup {
  static constexpr uint32_t kMaxLength = 0x8000;
  static constexpr uint16_t kProgramAddress = 0x4000;

  uint16_t Length = 0;         // program bytes from 0x4000; 0: the module holds no program
  std::vector<uint8_t> Image;  // Length bytes
  TProjektInfoBlock Info{};
  bool HasInfo = false;
  // The checksum taken when the copy was made (Fcs16 over the length word, the image, the flag
  // and the information block): a copy is written back only while its content still gives it.
  uint16_t Checksum = 0;
  // The only good copy: the test erased the module and this copy has not been written back yet.
  // Such a file is never written over.
  bool OnlyGoodCopy = false;

  bool Empty() const { return Length == 0; }
  uint16_t ContentChecksum() const;
  // Empty when the copy may be written back: its image is Length bytes long, begins with its own
  // length word (as every program does) and gives its checksum; else why not (German).
  std::string Check() const;
  // The backup file: "ZYNSTMBK", version byte 2, length (16-bit big-endian), the image, a flag
  // byte for the information block and its 138 bytes, a byte 1 for the only good copy (else 0)
  // and the checksum of the content written (big-endian). Files of version 1 (without the last three bytes) are read
  // too. Empty string on success, else a German message naming the file. keepPrevious: a file
  // already there is kept under PreviousBackupPath.
  std::string SaveToFile(const std::string& path, bool keepPrevious = false) const;
  std::string LoadFromFile(const std::string& path);
};

// Where a test keeps the backup its new one replaces: "…-Sicherung-vorher.zsb" beside
// "…-Sicherung.zsb".
std::string PreviousBackupPath(const std::string& path);
// Whether the file is a backup that is the only good copy of a module's program.
bool IsOnlyGoodCopy(const std::string& path);
// Marks the file as written back (no longer the only good copy); empty or a German message.
std::string MarkWrittenBack(const std::string& path);

enum class TBackupResult {
  Ok,          // program and information block copied
  NoProgram,   // length 0 or 0xFFFF: nothing to copy
  BadLength,   // the length word claims more than 0x8000 bytes
  ReadFailed,  // a block did not come back
  NoAnswer,    // the module does not answer
};

// Copies the program and the information block out of the module (open link).
TBackupResult BackupProgram(TZYNComm& comm, TSelfTestBackup& backup);
// Writes a backup back: service mode, image at 0x4000 (block numbering from 1), the information
// block, the module text, then switches the module on. True only when every part was written;
// a backup that fails its Check is not written at all.
bool RestoreProgram(TZYNComm& comm, const TSelfTestBackup& backup, const std::string& moduleText);

// The whole run of the self-test page on an open link: status, backup (saved to BackupPath
// when given, marked as the only good copy until it is written back, the file it replaces kept
// under PreviousBackupPath), the test, the module text, restore and switching on. A BackupPath
// that holds the only good copy is never written over: the test is not started. The log holds the backup
// before the test's lines and the restore after them; a failed restore is its last line. OnPhase tells the progress
// window which part runs ("sichern" / "restaurieren"), OnPhaseEnd hides it.
struct TSelfTestSession {
  std::string BackupPath;
  std::string ProgramTag;   // module text after the test
  std::string RestoreText;  // module text written with the restored program
  std::function<void(bool restoring)> OnPhase;
  std::function<void()> OnPhaseEnd;
  // The log grew or changed after the test's own steps (restore, clock, the countdown line): the
  // page shows it at once, not only when the run has ended.
  std::function<void()> OnLogChanged;
  // While the module clock waits for the full minute: the seconds left; false stops the wait.
  std::function<bool(int secondsLeft)> OnClockWait;
};

struct TSelfTestReport {
  bool Started = false;  // false: nothing was changed in the module
  bool Passed = false;   // every step passed
  bool BackupMade = false;
  bool Restored = false;  // the backup is back in the module
  bool ClockRestored = false;  // the module clock is at the PC's time again
  // The power-on release may be offered: the test ran and the module holds its program again (or
  // held none before).
  bool OfferPowerOnRelease = false;
  // The test was not started: the backup file is the only good copy of the module's program.
  bool OnlyGoodCopyKept = false;
  std::string Message;    // German message for the user when something went wrong
};

TSelfTestReport RunSelfTestWithBackup(TZYNComm& comm, std::vector<std::string>& log, const TSelfTestOptions& options,
                                      const TSelfTestSession& session, const TSelfTestProgress& progress = {});

}  // namespace zyn
