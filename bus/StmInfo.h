#pragma once
// The information about the project in a control module: the project-information block that the
// transfer wrote at 0xBD00 and the project GUID text of the image, as the information page shows
// them.

#include "bus/BusSerialSettings.h"

#include <array>
#include <string>

namespace zyn {

class TZYNComm;

struct TStmInfoValues {
  // "Projektname:", "Programmiert am:", "Programmiert um:", "Programmiert von:",
  // "Projektplanung:", "Software Version:", "Prüfsumme über Programm:", "Programmgröße:",
  // "ProjektID" (Windows-1252 texts).
  std::array<std::string, 9> Values;
  // The project GUID text was asked for but the module did not answer: "ProjektID" is empty
  // because it is unknown, not because the module holds none.
  bool IdUnanswered = false;
};

// Empty: the block reads as erased memory (every byte 0xFF) and so does the program's length word:
// the module holds no program. ProgramWithoutInfo: the block is erased but a program stands at
// 0x4000 (written without its information block, as the listing's write-back does); its length
// ("Programmgröße:") and project GUID text ("ProjektID") are filled in.
enum class TStmInfoResult { Done, NoModule, ReadFailed, Empty, ProgramWithoutInfo };

// Opens the link, reads and closes it again (also on an exception).
TStmInfoResult ReadStmInfo(TZYNComm& comm, const TBusSerialSettings& settings, int adresse, TStmInfoValues& values);

}  // namespace zyn
