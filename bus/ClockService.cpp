/*
 * Parses, formats and shifts the date and time fields of TZYNDateTime, finds and sets the clocks
 * of the control modules 0 to 3, runs the edge test that sets a module one minute before a
 * switching time, and decodes state telegrams. SetModuleClocksAtFullMinute is the timed path: it
 * waits in slices through a TPcClock until a full minute begins, then calls SetModuleClocks.
 * RestoreModuleClock wraps that wait with a lost-port check and a countdown. The bus steps here
 * open the link for their telegrams and close it afterwards, except where the caller already held
 * it open.
 */
#include "bus/ClockService.h"

#include "bus/BusWait.h"
#include "bus/Fcs16.h"
#include "model/base/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace zyn {

namespace {

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year, 1900 is not. month must be 1..12; IsValidDate checks that
  // before it calls here.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Splits "a<sep>b<sep>c" into numbers of at most maxDigits digits each (blanks around them
// allowed); nothing when a part is empty or not a number.
std::optional<std::vector<int>> SplitNumbers(const std::string& text, char sep, size_t minParts, size_t maxParts) {
  std::vector<int> parts;
  std::string current;
  // Trims the blanks around the collected part and accepts only one to four digits; any refusal
  // makes the whole split give nothing.
  auto flush = [&]() -> bool {
    size_t b = current.find_first_not_of(' '), e = current.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    const std::string digits = current.substr(b, e - b + 1);
    if (digits.size() > 4) return false;
    for (char c : digits)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    parts.push_back(std::stoi(digits));
    current.clear();
    return true;
  };
  for (char c : text) {
    if (c == sep) {
      if (!flush()) return std::nullopt;
    } else {
      current += c;
    }
  }
  // The part after the last separator is flushed here, so a trailing separator leaves an empty
  // part and fails. Example: "1.2.25" gives {1, 2, 25}.
  if (!flush() || parts.size() < minParts || parts.size() > maxParts) return std::nullopt;
  return parts;
}

std::string Printf2(const char* pattern, int a, int b, int c) {
  char text[32];
  // The text is cut to the 31 characters the buffer holds.
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

TZYNDateTime FromTm(const std::tm& tm) {
  TZYNDateTime dt;
  dt.Year = tm.tm_year + 1900, dt.Month = tm.tm_mon + 1, dt.Day = tm.tm_mday;
  dt.Hour = tm.tm_hour, dt.Minute = tm.tm_min, dt.Second = tm.tm_sec;
  return dt;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1900 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::optional<TZYNDateTime> ParseClockDate(const std::string& text) {
  const auto parts = SplitNumbers(text, '.', 3, 3);
  if (!parts) return std::nullopt;
  TZYNDateTime dt;
  dt.Day = (*parts)[0];
  dt.Month = (*parts)[1];
  // Example: a year part of 25 becomes 2025; a year of 100 or more is taken as written and must
  // lie in 1900..2099.
  dt.Year = (*parts)[2] < 100 ? 2000 + (*parts)[2] : (*parts)[2];
  if (!IsValidDate(dt.Year, dt.Month, dt.Day)) return std::nullopt;
  return dt;
}

bool ParseClockTime(const std::string& text, TZYNDateTime& dt) {
  // The time field's mask requires both digits of the minutes and seconds and the last digit of
  // the hour: a position left blank there ("12:3 :00") is an incomplete time, not 12:03 (its
  // blank must not become a digit the user never typed). Only the hour may stand after blanks.
  const size_t firstSep = text.find(':');
  if (firstSep == std::string::npos) return false;
  const std::string hour = text.substr(0, firstSep);
  // The hour's last character must sit right before the first colon, and no blank may follow that
  // colon. An empty hour passes this test but fails in SplitNumbers.
  if (hour.find_last_not_of(' ') != hour.size() - 1 || text.find(' ', firstSep) != std::string::npos) return false;
  const auto parts = SplitNumbers(text, ':', 2, 3);
  if (!parts) return false;
  // Seconds are optional and default to 0: "7:30" gives 07:30:00. No value can be negative, as
  // SplitNumbers accepts digits only.
  const int h = (*parts)[0], m = (*parts)[1], s = parts->size() > 2 ? (*parts)[2] : 0;
  if (h > 23 || m > 59 || s > 59) return false;
  dt.Hour = h, dt.Minute = m, dt.Second = s;
  return true;
}

std::string FormatClockDate(const TZYNDateTime& dt) {
  // Only the last two digits of the year are written.
  return Printf2("%02d.%02d.%02d", dt.Day, dt.Month, dt.Year % 100);
}

std::string FormatClockTime(const TZYNDateTime& dt) { return Printf2("%02d:%02d:%02d", dt.Hour, dt.Minute, dt.Second); }

TZYNDateTime LocalDateTime(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // POSIX localtime_r applies the local time zone and daylight saving time.
  localtime_r(&tt, &tm);
  return FromTm(tm);
}

TZYNDateTime AddMinutes(const TZYNDateTime& dt, int minutes) {
  // Calendar arithmetic on a UTC day count, independent of the local time zone.
  std::tm tm{};
  tm.tm_year = dt.Year - 1900, tm.tm_mon = dt.Month - 1, tm.tm_mday = dt.Day;
  tm.tm_hour = dt.Hour, tm.tm_min = dt.Minute + minutes, tm.tm_sec = dt.Second;
  // timegm carries a minute count outside 0..59 into hours, days, months and years. Example: 00:00
  // on the first of a month minus 1 minute gives 23:59 on the last day of the month before.
  const std::time_t t = timegm(&tm);
  std::tm out{};
  gmtime_r(&t, &out);
  return FromTm(out);
}

// Example: at second 45 the result is 15100 ms, 15 s to the full minute plus 100 ms.
int MillisecondsToFullMinute(int second) { return 60100 - 1000 * second; }

std::array<bool, 4> SearchControlModules(TZYNComm& comm, std::string* problem) {
  std::array<bool, 4> found{};
  if (problem) problem->clear();
  const uint16_t timeout = comm.P_RecTimeout(), repeats = comm.P_SendRepeat();
  // Restores the caller's time-out and repetition count and closes the link when the function
  // leaves, also when it leaves by an exception.
  struct TRestore {
    TZYNComm& c;
    uint16_t timeout, repeats;
    ~TRestore() {
      c.SetP_RecTimeout(timeout);
      c.SetP_SendRepeat(repeats);
      c.CloseLink();
    }
  } restore{comm, timeout, repeats};
  comm.OpenLink();
  comm.SetP_RecTimeout(75);
  comm.SetP_SendRepeat(1);
  for (uint8_t a = 0; a < 4; ++a) found[a] = comm.ProbeModule(a);
  if (problem) {
    // A port that could not be opened is reported in preference to one that was lost during the
    // probes.
    if (!comm.Active() && !comm.OpenErrorText().empty())
      *problem = comm.OpenErrorText();
    else if (comm.Exchange().Lost())
      *problem = comm.Exchange().LostText();
  }
  return found;
}

std::array<bool, 4> SetModuleClocks(TZYNComm& comm, const std::array<bool, 4>& chosen, const TZYNDateTime& dt) {
  std::array<bool, 4> done{};
  // Seconds are not checked. The date, hour and minute are checked before any module is addressed.
  if (!IsValidDate(dt.Year, dt.Month, dt.Day) || dt.Hour < 0 || dt.Hour > 23 || dt.Minute < 0 || dt.Minute > 59)
    return done;
  // A link the caller holds open (the self test's) stays open.
  const bool wasOpen = comm.Active();
  for (uint8_t a = 0; a < 4; ++a) {
    if (!chosen[a]) continue;
    // The control-module address is set before the link is opened for that module.
    comm.SetA_Steuermodul(a);
    comm.OpenLink();
    try {
      done[a] = comm.SetModuleDateTime(dt);
    } catch (...) {
      if (!wasOpen) comm.CloseLink();
      throw;
    }
    if (!wasOpen) comm.CloseLink();
  }
  return done;
}

TPcClock SystemPcClock() {
  return {[] { return std::chrono::system_clock::now(); },
          [](int ms) {
            TBusWait::Delay(ms);
            // The wait itself runs its full time; only afterwards does cancellation of all links
            // turn it into a stop.
            return !TZYNComm::AllLinksCancelled();
          }};
}

TPcClock& PcClock() {
  // Returned by reference, so a test can replace the clock for every later caller.
  static TPcClock clock = SystemPcClock();
  return clock;
}

std::chrono::system_clock::time_point NextFullMinute(std::chrono::system_clock::time_point t) {
  // A t exactly on a full minute still gives the minute after it: 12:00:00.000 yields 12:01.
  return std::chrono::floor<std::chrono::minutes>(t) + std::chrono::minutes(1);
}

std::optional<std::array<bool, 4>> SetModuleClocksAtFullMinute(TZYNComm& comm, const std::array<bool, 4>& chosen,
                                                               const TPcClock& clock,
                                                               std::chrono::system_clock::time_point fullMinute,
                                                               TZYNDateTime* sent) {
  // In short slices, so that a stop is heard; a timer that ends early is waited again.
  for (auto left = fullMinute - clock.Now(); left > std::chrono::milliseconds(0); left = fullMinute - clock.Now()) {
    // Rounding up keeps a remainder below one millisecond from becoming a wait of 0 ms. Example:
    // 1730 ms left is waited as six slices of 250 ms and one of 230 ms, and the clock is read
    // again after each slice.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    if (!clock.Wait(static_cast<int>(std::min<long long>(ms, 250)))) return std::nullopt;
  }
  // The time sent is the local time of the minute that has just begun, with 0 seconds, not the PC
  // time read after the wait.
  TZYNDateTime dt = LocalDateTime(std::chrono::floor<std::chrono::minutes>(fullMinute));
  dt.Second = 0;
  if (sent) *sent = dt;
  return SetModuleClocks(comm, chosen, dt);
}

std::optional<TZYNDateTime> ClockEdgeStart(const TZYNDateTime& today, const std::string& edgeTime) {
  TZYNDateTime t = today;
  if (!ParseClockTime(edgeTime, t)) return std::nullopt;
  t.Second = 0;
  // Example: an edge at "00:00" gives 23:59 of the day before today.
  return AddMinutes(t, -1);
}

bool TClockTestRun::TestEdge(const TClockTestClock& clock, const std::string& time, const char* label,
                             const TZYNDateTime& today) {
  fLog(clock.Name + " " + fComm.TranslateText(Ansi(label)));
  const auto start = ClockEdgeStart(today, time);
  // Also an unconfirmed setting may have reached the module.
  if (start) fChanged = true;
  bool set = false;
  if (start) {
    fComm.OpenLink();
    set = fComm.SetModuleDateTime(*start);
    fComm.CloseLink();
  }
  // Also counted as a failure when the edge time could not be parsed and nothing was sent.
  if (!set) {
    ++fFailures;
    fLog(fComm.TranslateText(Ansi("Die Uhrzeit konnte nicht gesetzt werden")));
  }
  fLog(fComm.TranslateText(Ansi("60 Sekunden warten")));
  // The 60-second wait follows every edge, failed ones included; a false from it stops TestClock
  // before the next edge.
  if (!fWait()) fAborted = true;
  return !fAborted;
}

bool TClockTestRun::TestClock(const TClockTestClock& clock, TClockEdges edges, const TZYNDateTime& today) {
  // Both runs the switch-on edge and then the switch-off edge; On runs only the first, Off only
  // the second.
  if (!fAborted && edges != TClockEdges::Off) TestEdge(clock, clock.OnTime, ": Einschalten", today);
  if (!fAborted && edges != TClockEdges::On) TestEdge(clock, clock.OffTime, ": Ausschalten", today);
  return !fAborted;
}

std::string SetClockHint(TZYNComm& comm) {
  return comm.TranslateText(Ansi("Bitte stellen Sie sie unter \"Übertragen\" > \"Uhrzeit übertragen\"."));
}

bool RestoreModuleClock(TZYNComm& comm, const std::function<void(const std::string&)>& log,
                        const std::function<bool(int secondsLeft)>& countdown) {
  const TPcClock& base = PcClock();
  const uint8_t module = comm.A_Steuermodul();
  std::array<bool, 4> chosen{};
  // Only the link's own module is chosen; an address of 4 or more chooses none, and the result is
  // then false.
  if (module < 4) chosen[module] = true;
  const auto notSet = [&comm] {
    return comm.TranslateText(Ansi("Die Uhr des Steuermoduls konnte nicht auf die Zeit des PCs gestellt werden.")) +
           " " + SetClockHint(comm);
  };
  // The port went away: no minute is waited for that could not be sent.
  if (comm.Exchange().Lost()) {
    if (log) log(notSet() + " " + comm.Exchange().LostText());
    return false;
  }
  if (log) log(comm.TranslateText(Ansi("Die Uhr des Steuermoduls wird zur nächsten vollen Minute auf die Zeit des PCs "
                                       "gestellt.")));
  const auto fullMinute = NextFullMinute(base.Now());
  bool stopped = false;
  TPcClock clock = base;
  // The copy keeps base.Now but wraps Wait: a lost port ends the wait at once, and the countdown
  // hears the whole seconds left, rounded up and never below 0, once per slice of at most 250 ms.
  // stopped records that the countdown ended the wait.
  clock.Wait = [&](int ms) {
    if (comm.Exchange().Lost()) return false;
    if (countdown) {
      const auto left = std::chrono::ceil<std::chrono::seconds>(fullMinute - base.Now()).count();
      if (!countdown(static_cast<int>(std::max<long long>(left, 0)))) {
        stopped = true;
        return false;
      }
    }
    return base.Wait(ms);
  };
  TZYNDateTime pc;
  const auto done = SetModuleClocksAtFullMinute(comm, chosen, clock, fullMinute, &pc);
  // done is empty when the wait was stopped, so nothing was sent and ok is false.
  const bool ok = done && module < 4 && (*done)[module];
  std::string text =
      ok ? comm.TranslateText(Ansi("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt: %s")) : notSet();
  // A stop by the countdown is reported in preference to a lost port, which is then not named.
  if (!ok && stopped)
    text = comm.TranslateText(Ansi("Das Warten auf die volle Minute wurde abgebrochen.")) + " " + text;
  else if (!ok && comm.Exchange().Lost())
    text += " " + comm.Exchange().LostText();
  const size_t at = text.find("%s");
  // The success text carries %s, which gets the minute sent as dd.mm.yy hh:mm.
  if (at != std::string::npos) text.replace(at, 2, FormatClockDate(pc) + " " + FormatClockTime(pc).substr(0, 5));
  if (log) log(text);
  return ok;
}

std::optional<TStateTelegram> DecodeStateTelegram(const uint8_t* bytes, int count) {
  // Requires at least 11 bytes and the command byte 0x20 at index 2.
  if (!bytes || count < 11 || bytes[2] != 0x20) return std::nullopt;
  // The FCS runs over the whole frame, its two FCS bytes included; a good frame leaves the fixed
  // residue after the complement.
  const auto residue = static_cast<uint16_t>(Fcs16Update(kFcs16Init, bytes, static_cast<size_t>(count)) ^ 0xFFFF);
  if (residue != kFcs16GoodResidue) return std::nullopt;
  TStateTelegram t;
  t.Sender = bytes[0];
  t.ModuleKey = bytes[4];
  // Byte 5 is the high byte, so bytes 0x01 and 0x02 give 0x0102.
  t.Outputs = static_cast<uint16_t>(bytes[5] << 8 | bytes[6]);
  t.Inputs = static_cast<uint16_t>(bytes[7] << 8 | bytes[8]);
  return t;
}

}  // namespace zyn
