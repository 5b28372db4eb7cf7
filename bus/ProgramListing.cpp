/*
 * Reads a control module's program area into a 32768-byte buffer, writes a checked image back, and
 * loads and saves program files of that size. ImageLengthOf is the gate both for writing back and
 * for matching an image against a project's program file. TListingRun holds the link and the
 * serial settings; Read and WriteBack open the link through Reach and close it by a scope guard on
 * every exit path, exceptions included.
 */
#include "bus/ProgramListing.h"

#include "bus/TransferRun.h"
#include "bus/ZYNComm.h"
#include "compiler/ImageBuffers.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"

#include <algorithm>
#include <cstdio>

namespace zyn {

std::string ListingResultText(TListingResult result) {
  const char* text = "";
  switch (result) {
    case TListingResult::Done:
      // Done returns an empty string directly, with nothing translated.
      return {};
    case TListingResult::NoModule:
      text = "Das Steuermodul konnte nicht angesprochen werden!";
      break;
    case TListingResult::Incomplete:
      text = "Das Steuermodulprogramm konnte nicht vollständig ausgelesen werden.";
      break;
    case TListingResult::InvalidImage:
      text =
          "Die Datei enthält kein gültiges Steuermodulprogramm: Länge und Ende im Programmkopf passen nicht zusammen.";
      break;
    case TListingResult::WriteFailed:
      text = "Das Steuermodulprogramm konnte nicht übertragen werden. Das Steuermodul bleibt abgeschaltet.";
      break;
    case TListingResult::VerifyFailed:
      text =
          "Das Programm im Steuermodul stimmt nicht mit dem übertragenen überein. Das Steuermodul bleibt abgeschaltet.";
      break;
    case TListingResult::SwitchOnFailed:
      text = "Das Steuermodul hat das Einschalten nicht bestätigt.";
      break;
  }
  return TranslateText(Ansi(text));
}

std::optional<uint32_t> ImageLengthOf(const std::vector<uint8_t>& program) {
  if (program.size() < kProgramAreaSize) return std::nullopt;
  // Big-endian word at offsets 0 and 1: bytes 0x12 0x34 give a length of 0x1234, 4660.
  const uint32_t length = program[0] * 256u + program[1];
  if (length < kHeaderSize || length > kImageContentLimit) return std::nullopt;
  // The end word of the header (offset 6) is the module address behind the contents.
  const uint32_t end = program[6] * 256u + program[7];
  // A length of 0x1234 needs the end word kModuleBase + 0x1234; any other pairing means the header
  // is not a valid image.
  if (end != kModuleBase + length) return std::nullopt;
  return length;
}

int FindImageInProgramFile(const std::vector<uint8_t>& program, const std::vector<uint8_t>& programFile) {
  const std::optional<uint32_t> length = ImageLengthOf(program);
  if (!length) return -1;
  // The compared span is the image plus the one byte after it, which its checksum covers: a length
  // of 100 compares bytes 0 to 100.
  const size_t used = *length + 1;
  // Only whole 32768-byte slices are searched: in a file of 70000 bytes slices 0 and 1 are
  // compared and the trailing 4464 bytes are ignored.
  for (size_t i = 0; (i + 1) * kProgramAreaSize <= programFile.size(); ++i) {
    const auto image = programFile.begin() + static_cast<std::ptrdiff_t>(i * kProgramAreaSize);
    if (std::equal(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(used), image))
      return static_cast<int>(i);
  }
  return -1;
}

std::vector<uint8_t> LoadProgramFile(const std::string& fileName, std::vector<uint8_t>& program) {
  // resize keeps the buffer's earlier contents, so a shorter file leaves them behind its bytes; a
  // longer file is cut here but returned whole.
  program.resize(kProgramAreaSize);
  std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  std::copy_n(bytes.begin(), std::min(bytes.size(), program.size()), program.begin());
  return bytes;
}

void SaveProgramFile(const std::string& fileName, const std::vector<uint8_t>& program) {
  // A longer buffer is cut to the area size and a shorter one padded with zeros, so the file
  // always holds exactly 32768 bytes.
  std::vector<uint8_t> bytes(program.begin(), program.begin() + std::min<size_t>(program.size(), kProgramAreaSize));
  bytes.resize(kProgramAreaSize, 0);
  WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

TListingRun::TListingRun(TZYNComm& comm, const TBusSerialSettings& settings) : fComm(comm), fSettings(settings) {}

bool TListingRun::Reach(int adresse) {
  // The port of the options; the time-out and repetitions stay the page link's own.
  fComm.ApplySerialPort(fSettings);
  fComm.SetA_Steuermodul(static_cast<uint8_t>(adresse));
  fComm.OpenLink();
  return fComm.GetModuleStatus();
}

void TListingRun::Close() { fComm.CloseLink(); }

TListingResult TListingRun::Read(int adresse, std::vector<uint8_t>& program, bool reached) {
  // Zero-filled first, so the blocks that the GoOn read leaves unanswered show as zeros.
  program.assign(kProgramAreaSize, 0);
  struct TClose {
    TListingRun& run;
    ~TClose() { run.Close(); }
  } close{*this};
  // With reached set, Reach is skipped but the guard still closes the link that the earlier Reach
  // opened.
  if (!reached && !Reach(adresse)) return TListingResult::NoModule;
  // One read over the whole area under one progress; a block that is not answered leaves zeros
  // and the others still come.
  const bool complete = fComm.ReadModuleMemory(program.data(), kProgramAreaAddress, kProgramAreaSize,
                                               TZYNComm::TLostBlock::GoOn);
  return complete ? TListingResult::Done : TListingResult::Incomplete;
}

TListingResult TListingRun::WriteBack(int adresse, const std::vector<uint8_t>& program) {
  const std::optional<uint32_t> length = ImageLengthOf(program);
  // The header is checked before the link is opened, so an invalid image sends nothing.
  if (!length) return TListingResult::InvalidImage;
  struct TClose {
    TListingRun& run;
    ~TClose() { run.Close(); }
  } close{*this};
  if (!Reach(adresse)) return TListingResult::NoModule;
  // The module is stopped before the write; every failure return below leaves it stopped.
  fComm.EnterServiceMode();
  const uint32_t count = *length + 1;
  if (!fComm.WriteModuleMemory(program.data(), kProgramAreaAddress, count, 0)) return TListingResult::WriteFailed;
  if (VerifyModuleMemory(fComm, program.data(), kProgramAreaAddress, count) != TVerifyResult::Equal)
    return TListingResult::VerifyFailed;
  // The switch-on comes only after the read-back compared equal.
  if (!SwitchOnByFirmware(fComm)) return TListingResult::SwitchOnFailed;
  fComm.SendPowerOnRelease();
  return TListingResult::Done;
}

}  // namespace zyn
