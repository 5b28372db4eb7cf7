/*
 * Reads one control module's project information for the information page: the link is opened on
 * the given port and address, the module must answer, then the information block is read. When
 * that block is erased, the program length word at 0x4000 is read instead. The ID text is read
 * last in both filled-in cases, and a local guard closes the link on every return.
 */
#include "bus/StmInfo.h"

#include <algorithm>

#include "bus/ProjektInfo.h"
#include "bus/ZYNComm.h"

#include <cstdio>

namespace zyn {

namespace {

std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "$%04X", value);
  return text;
}

void ReadId(TZYNComm& comm, TStmInfoValues& values) {
  const std::optional<std::string> id = comm.ReadImageGuid();
  // An unanswered request leaves ProjektID empty and marks it unknown, not absent.
  values.Values[8] = id.value_or(std::string());
  values.IdUnanswered = !id.has_value();
}

}  // namespace

TStmInfoResult ReadStmInfo(TZYNComm& comm, const TBusSerialSettings& settings, int adresse, TStmInfoValues& values) {
  // Cleared first so every early return leaves empty texts.
  values = TStmInfoValues{};
  struct TClose {
    TZYNComm& comm;
    ~TClose() { comm.CloseLink(); }
  } close{comm};
  // The port of the options; the time-out and repetitions stay the page link's own.
  comm.ApplySerialPort(settings);
  comm.SetP_TIFDelay(0);
  comm.SetA_Steuermodul(static_cast<uint8_t>(adresse));
  comm.OpenLink();
  if (!comm.GetModuleStatus()) return TStmInfoResult::NoModule;
  TProjektInfoBlock block{};
  if (!comm.ReadProjectInfo(block)) return TStmInfoResult::ReadFailed;
  if (std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0xFF; })) {
    uint16_t length = 0;
    if (!comm.ReadMemoryWordAt(static_cast<uint8_t>(adresse), 0x4000, length)) return TStmInfoResult::ReadFailed;
    // Both 0 and 0xFFFF mean no program, the latter being erased memory.
    if (length == 0 || length == 0xFFFF) return TStmInfoResult::Empty;
    // Only "Programmgröße:" is filled, e.g. a length word of 4660 shows as "$1234".
    values.Values[7] = Hex4(length);
    ReadId(comm, values);
    return TStmInfoResult::ProgramWithoutInfo;
  }
  const TProjektInfo info = TProjektInfo::FromBlock(block);
  values.Values = {info.ProjektName,
                   info.Datum,
                   info.Zeit,
                   info.Ausfuehrung,
                   info.Planung,
                   info.ProgramTitle,
                   Hex4(info.ImageChecksum),
                   Hex4(info.ImageLength),
                   std::string()};
  ReadId(comm, values);
  return TStmInfoResult::Done;
}

}  // namespace zyn
