#include "bus/SelfTestRun.h"

#include "bus/ClockService.h"
#include "bus/Fcs16.h"
#include "model/base/Cp1252.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zyn {

namespace {

constexpr char kMagic[] = "ZYNSTMBK";
constexpr size_t kMagicLength = 8;
constexpr uint8_t kFileVersion = 2;  // 1: without the only-good-copy byte and the checksum
constexpr size_t kResultColumn = 49;  // the result word starts in column 50
const char kDashes[] = "---------------------------------------------------------";

std::string Hex2(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v & 0xFF);
  return text;
}

void PutShortString(TProductionRecord& r, size_t offset, size_t field, const std::string& text) {
  const size_t n = std::min(text.size(), field - 1);
  r[offset] = static_cast<uint8_t>(n);
  std::memcpy(r.data() + offset + 1, text.data(), n);
}

// A German message (UTF-8 pattern with one %s) naming a file, in Windows-1252.
std::string FileMessage(const std::string& pattern, const std::string& path) {
  std::string text = Ansi(pattern);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, Utf8ToAnsi(path));
  return text;
}

}  // namespace

TProductionRecord BuildProductionRecord(const TSelfTestOptions& options, const TZYNDateTime& stamp, bool passed) {
  TProductionRecord r{};
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", stamp.Day, stamp.Month, stamp.Year, stamp.Hour,
                stamp.Minute, stamp.Second);
  PutShortString(r, 0, 20, options.Hersteller);
  PutShortString(r, 20, 20, text);
  PutShortString(r, 40, 14, options.SerienNummer);
  PutShortString(r, 54, 14, options.Software);
  r[68] = passed ? 1 : 0;
  std::fill(r.begin() + 69, r.end(), 0xFF);
  return r;
}

// FE 00 restarts a module of firmware 78 and below only; a newer one is restarted with FC 00 (the
// command set's restart rule). FE 00 alone would leave a newer module halted after a restore.
bool SwitchModuleOn(TZYNCommandSet& comm) {
  return comm.GetFirmwareNumber() > 78 ? comm.RestartModule() : comm.LeaveServiceMode();
}

bool RunSelfTest(TZYNComm& comm, std::vector<std::string>& log, const TSelfTestOptions& options,
                 const TSelfTestProgress& progress) {
  if (!comm.GetModuleStatus()) return false;
  auto tr = [&comm](const char* text) { return comm.TranslateText(Ansi(text)); };
  // The bar counts the steps that run: the wait for the reset test's end follows the reset test
  // only, so "wait" alone adds no step (a bar that cannot reach its end would say the test stopped
  // short).
  const int max = 10 + (options.ResetTest ? 1 : 0) + (options.ResetTest && options.WarteReset ? 1 : 0);
  // The longest a step may wait: its telegrams at the link's time-out and those with a fixed wait
  // of their own, each with every repetition.
  const int sends = 1 + comm.P_SendRepeat();
  auto bound = [&](int ordinary, int fixedMs = 0, int fixedSends = 0) {
    return sends * (ordinary * comm.P_RecTimeout() + (fixedSends > 0 ? fixedSends : 0) * fixedMs);
  };
  auto step = [&](const char* action, int position, int longestWaitMs = 0) {
    if (progress.OnStep) progress.OnStep(action ? tr(action) : std::string(), position, max, longestWaitMs);
  };
  // "Abbruch": the step under way ended at once; the test ends here.
  auto called = [&] {
    if (!comm.Cancel()) return false;
    log.push_back(tr("Test abgebrochen"));
    step(nullptr, 0);
    return true;
  };
  log.clear();
  const std::string address = Hex2(comm.A_Steuermodul());
  log.push_back(tr("Steuermodul Adresse $") + address + " " + tr("wird getestet"));
  step("Steuermodul Adresse", 1, bound(3));
  const std::string version = comm.ReadFirmwareVersion();
  const std::string date = comm.ReadModuleDate();
  const std::string time = comm.ReadModuleTime();
  log.push_back("---------------------- INFO -----------------------------");
  log.push_back(tr("Steuermodul Softwareversion:") + " " + version);
  log.push_back(tr("Steuermodul Datum..........:") + " " + date);
  log.push_back(tr("Steuermodul Uhrzeit........:") + " " + time);
  log.push_back(kDashes);

  if (called()) return false;

  int errors = 0;
  auto result = [&](const char* name, bool ok, const char* failWord = "FEHLER") {
    // A step called off has no result: the test ends with its line (called).
    if (comm.Cancel()) return false;
    std::string line = tr(name);
    if (line.size() < kResultColumn) line.append(kResultColumn - line.size(), ' ');
    line += ok ? tr("OK") : tr(failWord);
    log.push_back(line);
    if (!ok) ++errors;
    return ok;
  };

  step("Selbsttest des Uhrenbausteins", 2, bound(1));
  result("Selbsttest Uhrenbaustein", comm.TestClockChip());
  if (called()) return false;
  step("Setze Datum und Uhrzeit", 3, bound(1));
  result("Datum und Uhrzeit setzen", comm.SetModuleDateTime(TZYNDateTime{1999, 12, 31, 23, 59, 0}));
  if (called()) return false;
  step("Überprüfe paralleles EEProm", 4, bound(1, TZYNCommandSet::kEepromTimeout, 1));
  if (!result("Teste parallelels EEProm", comm.TestParallelEeprom())) {
    if (called()) return false;
    step(nullptr, 0);
    return false;
  }
  step("Überprüfe paralleles EEProm auf Dateninhalt $00", 5, bound(0, TZYNCommandSet::kLongTimeout, 1));
  result("Teste parallelels EEProm auf Dateninhalt $00", comm.TestParallelEepromErased(), "Fehler");
  if (called()) return false;
  step("Überprüfe serielles EEProm", 6, bound(1, TZYNCommandSet::kLongTimeout, 1));
  if (!result("Teste serielles EEProm", comm.TestSerialEeprom())) {
    if (called()) return false;
    step(nullptr, 0);
    return false;
  }
  step("Überprüfe serielles EEProm auf Dateninhalt $00", 7, bound(0, TZYNCommandSet::kLongTimeout, 1));
  result("Teste serielles EEProm auf Dateninhalt $00", comm.TestSerialEepromErased());
  if (called()) return false;
  step("Lösche paralleles EEProm", 8, bound(1, TZYNCommandSet::kLongTimeout, 1));
  result("Paralleles EEprom löschen", comm.EraseProgramMemory());
  if (called()) return false;
  // The status request and the record's five blocks.
  step("Produktionsinformationen in das EEProm schreiben", 9, bound(6));
  {
    TProductionRecord record =
        BuildProductionRecord(options, LocalDateTime(std::chrono::system_clock::now()), errors == 0);
    const bool shown = comm.V_UseComponents;
    comm.V_UseComponents = false;
    const bool ok = comm.WriteProductionData(record);
    comm.V_UseComponents = shown;
    result("Produktionsdaten in das Steuermodul schreiben", ok);
  }
  if (called()) return false;
  if (options.ResetTest) {
    step("Test der Resetleitung Uhrenbaustein", 10, bound(2));
    result("Test Resetleitung Uhrenbaustein gestartet", comm.StartResetLineTest());
    if (called()) return false;
    if (options.WarteReset) {
      step("Warten auf Ende des Reset- Test (max 180 Sek.)", 11,
           (TZYNCommandSet::kResetTestRepeats + 1) * TZYNCommandSet::kLongTimeout);
      result("Test Resetleitung Uhrenbaustein beendet", comm.WaitForResetTestEnd());
      if (called()) return false;
    }
  }
  log.push_back(kDashes);
  if (errors > 0)
    log.push_back(tr("Test Steuermodul Adresse $") + address + " " + tr("mit") + " " + std::to_string(errors) + " " +
                  tr("Fehler beendet"));
  else
    log.push_back(tr("Test Steuermodul Adresse $") + address + " " + tr("ohne Fehler beendet"));
  step(nullptr, 0);
  return errors == 0;
}

// --- backup ---

uint16_t TSelfTestBackup::ContentChecksum() const {
  const uint8_t length[2] = {static_cast<uint8_t>(Length >> 8), static_cast<uint8_t>(Length & 0xFF)};
  const uint8_t flag = HasInfo ? 1 : 0;
  uint16_t fcs = Fcs16Update(kFcs16Init, length, 2);
  fcs = Fcs16Update(fcs, Image.data(), Image.size());
  fcs = Fcs16Update(fcs, &flag, 1);
  return static_cast<uint16_t>(~Fcs16Update(fcs, Info.data(), Info.size()));
}

std::string TSelfTestBackup::Check() const {
  if (Length > kMaxLength) return Ansi("Die Sicherung gibt mehr als 32768 Bytes an.");
  if (Image.size() != Length) return Ansi("Die Sicherung ist kürzer oder länger, als ihre Länge angibt.");
  // Every program begins with its own length: a copy whose first word says otherwise is not one.
  if (Length >= 2 && (Image[0] << 8 | Image[1]) != Length)
    return Ansi("Die Länge am Anfang des gesicherten Programms ist nicht die Länge der Sicherung.");
  if (ContentChecksum() != Checksum) return Ansi("Die Prüfsumme der Sicherung stimmt nicht mit ihrem Inhalt überein.");
  return {};
}

std::string PreviousBackupPath(const std::string& path) {
  const std::string extension = ".zsb";
  if (path.size() > extension.size() && path.ends_with(extension))
    return path.substr(0, path.size() - extension.size()) + "-vorher" + extension;
  return path + "-vorher";
}

std::string TSelfTestBackup::SaveToFile(const std::string& path, bool keepPrevious) const {
  std::vector<uint8_t> bytes(kMagic, kMagic + kMagicLength);
  bytes.push_back(kFileVersion);
  bytes.push_back(static_cast<uint8_t>(Length >> 8));
  bytes.push_back(static_cast<uint8_t>(Length & 0xFF));
  bytes.insert(bytes.end(), Image.begin(), Image.end());
  bytes.push_back(HasInfo ? 1 : 0);
  bytes.insert(bytes.end(), Info.begin(), Info.end());
  bytes.push_back(OnlyGoodCopy ? 1 : 0);
  // The file guards what it holds: a byte changed on the disk is found when it is read.
  const uint16_t checksum = ContentChecksum();
  bytes.push_back(static_cast<uint8_t>(checksum >> 8));
  bytes.push_back(static_cast<uint8_t>(checksum & 0xFF));
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return FileMessage("Die Sicherungsdatei \"%s\" konnte nicht geschrieben werden.", path);
    }
  }
  if (keepPrevious) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      const std::string previous = PreviousBackupPath(path);
      std::filesystem::rename(path, previous, error);
      if (error) {
        std::remove(temp.c_str());
        return FileMessage("Die bisherige Sicherung \"%s\" konnte nicht aufbewahrt werden; sie wurde nicht ersetzt.",
                           path);
      }
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return FileMessage("Die Sicherungsdatei \"%s\" konnte nicht geschrieben werden.", path);
  }
  return {};
}

std::string TSelfTestBackup::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileMessage("Die Sicherungsdatei \"%s\" konnte nicht geöffnet werden.", path);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t head = kMagicLength + 3;
  const std::string damaged = FileMessage("Die Sicherungsdatei \"%s\" ist beschädigt.", path);
  if (bytes.size() < head || std::memcmp(bytes.data(), kMagic, kMagicLength) != 0 ||
      (bytes[kMagicLength] != 1 && bytes[kMagicLength] != kFileVersion))
    return FileMessage("Die Datei \"%s\" ist keine Programmsicherung eines Steuermoduls.", path);
  const bool withChecksum = bytes[kMagicLength] >= 2;
  const uint32_t length = static_cast<uint32_t>(bytes[kMagicLength + 1] << 8 | bytes[kMagicLength + 2]);
  if (length > kMaxLength)
    return FileMessage("Die Sicherungsdatei \"%s\" gibt " + std::to_string(length) +
                           " Bytes an; ein Programm hat höchstens 32768 Bytes.",
                       path);
  const size_t tail = withChecksum ? 3 : 0;
  if (bytes.size() != head + length + 1 + Info.size() + tail) return damaged;
  TSelfTestBackup b;
  b.Length = static_cast<uint16_t>(length);
  b.Image.assign(bytes.begin() + head, bytes.begin() + head + length);
  b.HasInfo = bytes[head + length] != 0;
  const auto info = bytes.begin() + static_cast<std::ptrdiff_t>(head + length + 1);
  std::copy(info, info + static_cast<std::ptrdiff_t>(b.Info.size()), b.Info.begin());
  if (withChecksum) {
    const size_t at = head + length + 1 + b.Info.size();
    b.OnlyGoodCopy = bytes[at] == 1;
    b.Checksum = static_cast<uint16_t>(bytes[at + 1] << 8 | bytes[at + 2]);
    // A file whose content no longer gives the checksum taken with the copy is never written back.
    if (b.ContentChecksum() != b.Checksum)
      return FileMessage("Die Sicherungsdatei \"%s\" ist beschädigt: ihre Prüfsumme stimmt nicht mit ihrem Inhalt "
                         "überein.",
                         path);
  } else {
    // A file of the first version carries no checksum: its length is all that can be checked.
    b.Checksum = b.ContentChecksum();
  }
  *this = std::move(b);
  return {};
}

bool IsOnlyGoodCopy(const std::string& path) {
  TSelfTestBackup backup;
  return backup.LoadFromFile(path).empty() && backup.OnlyGoodCopy;
}

std::string MarkWrittenBack(const std::string& path) {
  TSelfTestBackup backup;
  if (std::string error = backup.LoadFromFile(path); !error.empty()) return error;
  if (!backup.OnlyGoodCopy) return {};
  backup.OnlyGoodCopy = false;
  return backup.SaveToFile(path);
}

TBackupResult BackupProgram(TZYNComm& comm, TSelfTestBackup& backup) {
  backup = TSelfTestBackup{};
  uint16_t length = 0;
  if (!comm.ReadMemoryWordAt(comm.A_Steuermodul(), TSelfTestBackup::kProgramAddress, length))
    return TBackupResult::NoAnswer;
  if (length == 0 || length == 0xFFFF) return TBackupResult::NoProgram;
  // The length comes from the module; a damaged word must not reach beyond the program area.
  if (length > TSelfTestBackup::kMaxLength) return TBackupResult::BadLength;
  std::vector<uint8_t> image(length, 0);
  if (!comm.ReadModuleMemory(image.data(), TSelfTestBackup::kProgramAddress, length)) return TBackupResult::ReadFailed;
  TProjektInfoBlock info{};
  if (!comm.ReadProjectInfo(info)) return TBackupResult::ReadFailed;
  backup.Length = length;
  backup.Image = std::move(image);
  backup.Info = info;
  backup.HasInfo = true;
  backup.Checksum = backup.ContentChecksum();
  return TBackupResult::Ok;
}

bool RestoreProgram(TZYNComm& comm, const TSelfTestBackup& backup, const std::string& moduleText) {
  if (backup.Empty() || !backup.Check().empty()) return false;
  if (!comm.EnterServiceMode()) return false;
  bool ok = comm.WriteModuleMemory(backup.Image.data(), TSelfTestBackup::kProgramAddress, backup.Length, 1);
  if (ok && backup.HasInfo) ok = comm.WriteProjectInfo(backup.Info);
  // The module text follows also a failed write, as the switch-on does: the module then tells
  // that its program is not the test's.
  const bool text = comm.WriteModuleText(moduleText, false);
  const bool on = SwitchModuleOn(comm);
  return ok && text && on;
}

TSelfTestReport RunSelfTestWithBackup(TZYNComm& comm, std::vector<std::string>& log, const TSelfTestOptions& options,
                                      const TSelfTestSession& session, const TSelfTestProgress& progress) {
  TSelfTestReport report;
  auto tr = [&comm](const char* text) { return comm.TranslateText(Ansi(text)); };
  const std::string module = "STM" + std::to_string(comm.A_Steuermodul());
  // The file is the only good copy of the program (a restore failed): the test would erase the
  // module and write its backup over that copy. Nothing is sent.
  if (!session.BackupPath.empty() && IsOnlyGoodCopy(session.BackupPath)) {
    report.OnlyGoodCopyKept = true;
    report.Message = tr("Die Sicherung in der Datei") + " \"" + Utf8ToAnsi(session.BackupPath) + "\" " +
                     tr("ist die einzige gute Kopie des Programms; der Test würde sie überschreiben.") + "\n" +
                     tr("Spielen Sie sie zuerst zurück. Der Test wurde nicht gestartet.");
    return report;
  }
  if (!comm.GetModuleStatus()) {
    report.Message = tr("Das Steuermodul konnte nicht angesprochen werden!");
    return report;
  }
  TSelfTestBackup backup;
  if (session.OnPhase) session.OnPhase(false);
  const TBackupResult saved = BackupProgram(comm, backup);
  if (session.OnPhaseEnd) session.OnPhaseEnd();
  switch (saved) {
    case TBackupResult::NoAnswer:
      report.Message = tr("Das Steuermodul konnte nicht angesprochen werden!");
      return report;
    case TBackupResult::BadLength:
      report.Message = tr("Die Programmlänge im Steuermodul ist ungültig (mehr als 32768 Bytes).") + "\n" +
                       tr("Das Programm kann nicht gesichert werden; der Test wurde nicht gestartet.");
      return report;
    case TBackupResult::ReadFailed:
      report.Message = tr("Das Programm des Steuermoduls konnte nicht vollständig gelesen werden.") + "\n" +
                       tr("Der Test wurde nicht gestartet.");
      return report;
    case TBackupResult::NoProgram:
    case TBackupResult::Ok:
      break;
  }
  report.BackupMade = saved == TBackupResult::Ok;
  if (report.BackupMade && !session.BackupPath.empty()) {
    // Until it is written back, the file is the only good copy; the backup it replaces is kept.
    backup.OnlyGoodCopy = true;
    const std::string error = backup.SaveToFile(session.BackupPath, true);
    if (!error.empty()) {
      report.BackupMade = false;
      report.Message = error + "\n" + tr("Der Test wurde nicht gestartet.");
      return report;
    }
  }
  // The backup's line stays above the test's own lines, which the test clears and refills.
  std::vector<std::string> head;
  if (report.BackupMade) {
    std::string line = tr("Programm des Steuermoduls gesichert:") + " " + std::to_string(backup.Length) + " " +
                       tr("Bytes ab $4000");
    if (!session.BackupPath.empty()) line += " (" + tr("Datei") + " \"" + Utf8ToAnsi(session.BackupPath) + "\")";
    head.push_back(line);
  } else {
    head.push_back(tr("Das Steuermodul enthält kein Programm; es wird nichts gesichert und nichts zurückgespielt."));
  }
  log = head;
  std::vector<std::string> testLog;
  TSelfTestProgress shown;
  shown.OnStep = [&](const std::string& action, int position, int max, int longestWaitMs) {
    log = head;
    log.insert(log.end(), testLog.begin(), testLog.end());
    if (progress.OnStep) progress.OnStep(action, position, max, longestWaitMs);
  };
  report.Started = true;
  report.Passed = RunSelfTest(comm, testLog, options, shown);
  // A test called off ends there; the program goes back all the same.
  comm.SetCancel(false);
  log = head;
  log.insert(log.end(), testLog.begin(), testLog.end());
  // From here on every line is shown as it comes: the restore and the clock take their time.
  const auto changed = [&session] {
    if (session.OnLogChanged) session.OnLogChanged();
  };
  const auto add = [&](const std::string& line) {
    log.push_back(line);
    changed();
  };
  changed();
  // Its result is left alone: the restore below stops the module again, writes the program and
  // the module's text and starts it, and says so when that fails.
  comm.WriteModuleText(session.ProgramTag, true);
  if (session.OnPhase) session.OnPhase(true);
  std::string restoreFailure;
  const std::string notRestored =
      tr("Das Projekt kann nicht restauriert werden!") + "\n" + tr("Sie müssen das Projekt neu übertragen!");
  if (report.BackupMade) {
    report.Restored = RestoreProgram(comm, backup, session.RestoreText);
    if (report.Restored) {
      add(tr("Programm des Steuermoduls zurückgespielt:") + " " + std::to_string(backup.Length) + " " +
          tr("Bytes ab $4000"));
      // The module holds the program again: the file is a copy like any other.
      if (!session.BackupPath.empty()) {
        backup.OnlyGoodCopy = false;
        if (const std::string error = backup.SaveToFile(session.BackupPath); !error.empty()) add(error);
      }
    } else {
      add(tr("Das Programm konnte nicht in das Steuermodul zurückgespielt werden."));
      report.Message = notRestored;
      restoreFailure = tr("Selbsttest beendet, aber das Steuermodul hat sein Programm nicht zurück:") + " " +
                       tr("Sie müssen das Projekt neu übertragen!");
      if (!session.BackupPath.empty()) {
        const std::string saved =
            tr("Die Sicherung liegt in der Datei") + " \"" + Utf8ToAnsi(session.BackupPath) + "\".";
        report.Message += "\n" + saved;
        restoreFailure += " " + saved;
      }
    }
  } else if (comm.EnterServiceMode()) {
    comm.WriteModuleText(session.RestoreText, false);
    SwitchModuleOn(comm);
  } else {
    report.Message = notRestored;
  }
  if (session.OnPhaseEnd) session.OnPhaseEnd();
  // The test set the clock to 31.12.1999 23:59: it goes back to the PC's time, or the user is told.
  // The wait for the full minute shows in the log: one line counting the seconds down, replaced by
  // the outcome.
  bool counting = false;
  int shownLeft = -1;
  report.ClockRestored = RestoreModuleClock(
      comm,
      [&](const std::string& line) {
        if (counting) log.pop_back();
        counting = false;
        add(line);
      },
      [&](int left) {
        if (left != shownLeft) {
          shownLeft = left;
          std::string line = tr("Noch %d s bis zur vollen Minute.");
          if (const size_t at = line.find("%d"); at != std::string::npos) line.replace(at, 2, std::to_string(left));
          if (counting)
            log.back() = line;
          else
            log.push_back(line);
          counting = true;
          changed();
        }
        return session.OnClockWait ? session.OnClockWait(left) : true;
      });
  if (!report.ClockRestored) {
    const std::string clock =
        tr("Die Uhr des Steuermoduls konnte nicht auf die Zeit des PCs gestellt werden.") + "\n" + SetClockHint(comm);
    report.Message = report.Message.empty() ? clock : report.Message + "\n" + clock;
  }
  // A module left without its program is not released: the log ends with the failure.
  if (!restoreFailure.empty()) add(restoreFailure);
  report.OfferPowerOnRelease = !report.BackupMade || report.Restored;
  return report;
}

}  // namespace zyn
