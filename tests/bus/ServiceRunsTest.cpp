// The listing read-back and write-back, the erase operations and the control-module information
// over a pseudo-terminal against the simulator.

#include "bus/MemoryErase.h"
#include "bus/ProgramListing.h"
#include "bus/StmInfo.h"
#include "bus/ZYNComm.h"
#include "compiler/ImageCrc.h"
#include "model/base/Errors.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "tools/zynsim/core/SimPort.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zyn::test {
namespace {

class ServiceRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run functions take the pseudo-terminal from settings.DevicePath, not from comm; the
    // short time-out, single repetition and zero pause keep the silent cases quick. The link
    // itself is not opened here.
    settings.DevicePath = port.OpenPty();
    settings.MaxTimeout = 200;
    settings.MaxRepeat = 1;
    settings.MinPause = 0;
    // Start follows OpenPty so that the port has a terminal to serve.
    port.Start();
    comm.SetCloseDelay(0);
  }
  template <typename F>
  void Sim(F&& f) {
    // The port started in SetUp answers through this same simulator, so every read or change of it
    // in a test goes through its lock.
    auto lock = sim.Lock();
    f(sim);
  }
  std::vector<std::vector<uint8_t>> Received() {
    auto lock = sim.Lock();
    return sim.Received();
  }
  // An image: its header's length, checksum and end address, contents behind them.
  static std::vector<uint8_t> Image(uint32_t length) {
    std::vector<uint8_t> image(kProgramAreaSize, 0xFF);
    // Contents run from index 8 up to length-1 as i*7 modulo 256. Index length itself stays 0xFF
    // but is still covered by the checksum, and everything after it stays 0xFF.
    for (uint32_t i = 8; i < length; ++i) image[i] = static_cast<uint8_t>(i * 7);
    image[0] = static_cast<uint8_t>(length >> 8), image[1] = static_cast<uint8_t>(length);
    // The checksum spans length+1 bytes and is taken while bytes 2 and 3 still hold 0xFF, so it
    // covers the header with its own slot erased. WriteBack later writes exactly these length+1
    // bytes.
    const uint16_t crc = ImageCrc16(image.data(), length + 1);
    image[2] = static_cast<uint8_t>(crc >> 8), image[3] = static_cast<uint8_t>(crc);
    // Bytes 6 and 7 hold 0x4000+length big-endian, and the low byte can be length's own because
    // 0x4000 has none. For 3000 (0x0BB8), bytes 0-1 are 0B B8 and bytes 6-7 are 4B B8.
    image[6] = static_cast<uint8_t>((0x4000 + length) >> 8), image[7] = static_cast<uint8_t>(length);
    return image;
  }

  // Declared before the port that refers to it, so the port is destroyed first.
  sim::TSTMSimulator sim;
  sim::TSimPort port{sim};
  TBusSerialSettings settings;
  TZYNComm comm;
  TempFolder folder{"listing"};
};

TEST_F(ServiceRuns, ReadGivesTheWholeProgramAreaAndZerosWhereABlockIsLost) {
  Sim([](sim::TSTMSimulator& s) {
    // i % 251 + 1 is never zero, so a zero in the read-back can only come from a lost block.
    for (size_t i = 0x4000; i < 0xC000; ++i) s.ControlModule(1).Memory[i] = static_cast<uint8_t>(i % 251 + 1);
  });
  // The read takes the link's own repetitions (here one), not the options'.
  comm.SetP_SendRepeat(1);
  TListingRun listing(comm, settings);
  std::vector<uint8_t> program;
  ASSERT_EQ(listing.Read(1, program), TListingResult::Done);
  Sim([&](sim::TSTMSimulator& s) {
    // The whole read-back must match module memory from 0x4000 on.
    EXPECT_TRUE(std::equal(program.begin(), program.end(), s.ControlModule(1).Memory.begin() + 0x4000));
    // The third block is never answered, neither sent nor repeated.
    s.Faults().After = 3;
    s.Faults().Silent = 2;
  });
  // Incomplete still hands back a full buffer; the lost third block, bytes 512 to 767, reads as
  // zeros.
  EXPECT_EQ(listing.Read(1, program), TListingResult::Incomplete);
  EXPECT_EQ(program[2 * 256], 0);
  EXPECT_EQ(program[3 * 256 - 1], 0);
  // 0x4000 + 768 is 17152, and 17152 % 251 is 84, so 85 is expected here.
  EXPECT_EQ(program[3 * 256], static_cast<uint8_t>((0x4000 + 3 * 256) % 251 + 1));  // the read went on
  // The run closes the link again even after a lost block.
  EXPECT_FALSE(comm.Active());

  Sim([](sim::TSTMSimulator& s) { s.ControlModule(2).Present = false; });
  // An absent module gives NoModule rather than Incomplete.
  EXPECT_EQ(listing.Read(2, program), TListingResult::NoModule);
  EXPECT_NE(ListingResultText(TListingResult::NoModule).find("angesprochen"), std::string::npos);
}

TEST_F(ServiceRuns, WriteBackWritesTheImagesOwnLengthVerifiesAndSwitchesOnByFirmware) {
  // Image(3000) makes WriteBack send 3001 bytes, header included.
  const std::vector<uint8_t> image = Image(3000);
  Sim([](sim::TSTMSimulator& s) {
    s.ControlModule(0).Version = {'2', '0'};
    s.ControlModule(0).Memory[0x4000 + 3001] = 0x33;  // beyond the image: left alone
  });
  TListingRun listing(comm, settings);
  ASSERT_EQ(listing.WriteBack(0, image), TListingResult::Done);
  Sim([&](sim::TSTMSimulator& s) {
    const auto& m = s.ControlModule(0);
    // Only the first length+1 bytes must match; the marker right after them must survive.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 3001, m.Memory.begin() + 0x4000));
    EXPECT_EQ(m.Memory[0x4000 + 3001], 0x33);
    // One restart and one power-on release follow the verified write.
    EXPECT_EQ(m.Restarts, 1);
    EXPECT_EQ(m.PowerOnReleases, 1);
  });
  std::vector<uint8_t> heads;
  // Received is the simulator's raw list, so any repetition would be counted too.
  for (const auto& t : Received()) heads.push_back(t[2]);
  // One 0x01 telegram per 16 bytes, rounded up: (3001 + 15) / 16 = 188.
  EXPECT_EQ(std::count(heads.begin(), heads.end(), 0x01), (3001 + 15) / 16);
  EXPECT_EQ(std::count(heads.begin(), heads.end(), 0xFC), 1);  // second generation: restart
  EXPECT_EQ(std::count(heads.begin(), heads.end(), 0xFE), 0);
}

TEST_F(ServiceRuns, WriteBackRefusesWhatIsNoImageAndKeepsABadlyWrittenModuleStopped) {
  TListingRun listing(comm, settings);
  std::vector<uint8_t> erased(kProgramAreaSize, 0xFF);  // the listing of an empty module
  // All 0xFF, as an erased module lists, is refused as InvalidImage.
  EXPECT_EQ(listing.WriteBack(0, erased), TListingResult::InvalidImage);
  std::vector<uint8_t> damaged = Image(500);
  damaged[1] ^= 0x10;  // a length that does not end where the header says
  // 500 is 0x01F4; flipping 0x10 in the low byte gives 0x01E4, which is 484, while bytes 6-7 still
  // say 0x41F4.
  EXPECT_EQ(listing.WriteBack(0, damaged), TListingResult::InvalidImage);
  // Both refusals happen before anything is sent.
  EXPECT_TRUE(Received().empty());

  const std::vector<uint8_t> image = Image(500);
  // The stuck cell holds the inverse of image[77] (77*7 % 256 = 0x1B, so 0xE4), and verification
  // has to catch it.
  Sim([&](sim::TSTMSimulator& s) { s.ControlModule(0).StuckCells[0x4000 + 77] = static_cast<uint8_t>(~image[77]); });
  EXPECT_EQ(listing.WriteBack(0, image), TListingResult::VerifyFailed);
  Sim([](sim::TSTMSimulator& s) {
    // After VerifyFailed there is no restart and no power-on release, and the module stays
    // stopped.
    EXPECT_EQ(s.ControlModule(0).Restarts, 0);
    EXPECT_FALSE(s.ControlModule(0).Running);
    EXPECT_EQ(s.ControlModule(0).PowerOnReleases, 0);
  });
}

TEST_F(ServiceRuns, ProgramFilesLoadTheirFirstImageAndKeepTheRestOfAShortOne) {
  // Each Image fills a whole program area, so the file holds two areas back to back.
  std::vector<uint8_t> two = Image(200);
  const std::vector<uint8_t> second = Image(300);
  two.insert(two.end(), second.begin(), second.end());
  ASSERT_TRUE(WriteWholeFile(folder.File("zwei.prg"), std::string(two.begin(), two.end())));
  std::vector<uint8_t> program;
  LoadProgramFile(folder.File("zwei.prg"), program);
  // Only the first area is loaded.
  EXPECT_EQ(program, Image(200));

  ASSERT_TRUE(WriteWholeFile(folder.File("kurz.prg"), std::string(10, 'A')));
  // The same buffer is reused: the 10-byte file replaces bytes 0 to 9, and byte 10 onward keeps
  // what the earlier load left there.
  LoadProgramFile(folder.File("kurz.prg"), program);
  EXPECT_EQ(program[9], 'A');
  EXPECT_EQ(program[10], Image(200)[10]);
  // A missing file throws EReadError.
  EXPECT_THROW(LoadProgramFile(folder.File("fehlt.prg"), program), EReadError);

  SaveProgramFile(folder.File("neu.prg"), program);
  // SaveProgramFile writes the buffer byte for byte.
  EXPECT_EQ(FileBytes(folder.File("neu.prg")), program);
}

TEST_F(ServiceRuns, EraseOnlyTheSelectedModulesThatAnswer) {
  Sim([](sim::TSTMSimulator& s) {
    for (int m = 0; m < 4; ++m) s.ControlModule(m).Memory[0x5000] = 0x12;
    // Module 2 is selected in the second run but does not answer.
    s.ControlModule(2).Present = false;
  });
  std::vector<std::string> steps;
  auto onStep = [&](const std::string& text, int) {
    // Empty texts are dropped, so steps holds only shown texts.
    if (!text.empty()) steps.push_back(text);
  };
  // With nothing selected, nothing is erased, only the probes go out, and the link ends closed.
  TEraseResult none = EraseControlModules(comm, settings, {false, false, false, false}, onStep);
  EXPECT_EQ(none.Erased, (std::array<bool, 4>{}));
  for (const auto& t : Received()) EXPECT_EQ(t[2], 0x05);  // nothing but the probes
  EXPECT_FALSE(comm.Active());

  TEraseResult r = EraseControlModules(comm, settings, {true, false, true, true}, onStep);
  // Module 2 was selected but gives false because it is absent; unselected module 1 keeps 0x12.
  EXPECT_EQ(r.Erased, (std::array<bool, 4>{true, false, false, true}));
  Sim([](sim::TSTMSimulator& s) {
    EXPECT_EQ(s.ControlModule(0).Memory[0x5000], 0xFF);
    EXPECT_EQ(s.ControlModule(1).Memory[0x5000], 0x12);
    EXPECT_EQ(s.ControlModule(3).Memory[0x5000], 0xFF);
    EXPECT_FALSE(s.ControlModule(3).Running);  // left stopped
  });
  // The last step names the last selected module.
  EXPECT_EQ(steps.back(), "Speicher von STM.03 l\xF6schen");
  // Each step is one text of the translation table, not pieces of one.
  const TLanguageTable table(folder.File("LANGUAGE.TXML"), {{"Speicher von STM.03 l\xF6schen", "Erase STM.03"}});
  // With the table in scope, the same step comes out translated as a whole.
  steps.clear();
  EraseControlModules(comm, settings, {false, false, false, true}, onStep);
  EXPECT_EQ(steps.back(), "Erase STM.03");
}

TEST_F(ServiceRuns, DisplayEraseTwiceUsesTheOpenPort) {
  // A 0 at 0x8000 lets the erase show as 0xFF.
  Sim([](sim::TSTMSimulator& s) { s.Display(0).Memory[0x8000] = 0; });
  EXPECT_TRUE(EraseDisplayMemory(comm, settings));
  // The display erase leaves the link open, and the second call uses that open link.
  EXPECT_TRUE(comm.Active());
  EXPECT_TRUE(EraseDisplayMemory(comm, settings));
  Sim([](sim::TSTMSimulator& s) { EXPECT_EQ(s.Display(0).Memory[0x8000], 0xFF); });
  // Every telegram has 0x07 in its second byte.
  for (const auto& t : Received()) EXPECT_EQ(t[1], 0x07);
  Sim([](sim::TSTMSimulator& s) { s.Display(0).Present = false; });
  // The third argument, 30, shortens the wait for the absent display; the call then returns false.
  EXPECT_FALSE(EraseDisplayMemory(comm, settings, 30));
  // Closed here because the display erase leaves the link open.
  comm.CloseLink();
}

TEST_F(ServiceRuns, InformationShowsTheBlockAndTheProjectId) {
  TProjektInfo info;
  info.ProjektName = "Anlage";
  info.SetStamp(2026, 12, 10, 23, 30, 5);
  info.Ausfuehrung = "Elektro Muster";
  info.Planung = "Planer";
  info.ProgramTitle = "ZYN 2.8";
  info.ImageLength = 0x0BB8;
  info.ImageChecksum = 0xA1B2;
  const std::string guid = "{12345678-1234-1234-1234-123456789ABC}";
  Sim([&](sim::TSTMSimulator& s) {
    auto& m = s.ControlModule(3).Memory;
    // The information block is placed at 0xBD00.
    const auto block = info.ToBlock();
    std::copy(block.begin(), block.end(), m.begin() + 0xBD00);
    // 0x50 then 0x00 read as the big-endian address 0x5000, where the GUID text is placed.
    m[0x4022] = 0x50, m[0x4023] = 0x00;
    std::copy(guid.begin(), guid.end(), m.begin() + 0x5000);
  });
  TStmInfoValues v;
  ASSERT_EQ(ReadStmInfo(comm, settings, 3, v), TStmInfoResult::Done);
  // Nine values in order: the stamp splits into day.month.year and hh:mm:ss, and checksum and
  // length become "$" plus four hex digits (0xA1B2 gives "$A1B2", 0x0BB8 gives "$0BB8").
  EXPECT_EQ(v.Values, (std::array<std::string, 9>{"Anlage", "10.12.2026", "23:30:05", "Elektro Muster", "Planer",
                                                  "ZYN 2.8", "$A1B2", "$0BB8", guid}));
  EXPECT_FALSE(comm.Active());
  Sim([](sim::TSTMSimulator& s) {
    // 0xFFFF in place of the address means no project id.
    s.ControlModule(3).Memory[0x4022] = 0xFF, s.ControlModule(3).Memory[0x4023] = 0xFF;
  });
  ASSERT_EQ(ReadStmInfo(comm, settings, 3, v), TStmInfoResult::Done);
  EXPECT_EQ(v.Values[0], "Anlage");
  // The other values still come through; the id is empty and still counts as answered.
  EXPECT_EQ(v.Values[8], "");
  EXPECT_FALSE(v.IdUnanswered) << "no project GUID is an answer";
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(3).Present = false; });
  // A short time-out for the absent module.
  settings.MaxTimeout = 30;
  EXPECT_EQ(ReadStmInfo(comm, settings, 3, v), TStmInfoResult::NoModule);
  // NoModule clears the values left by the earlier read.
  EXPECT_EQ(v.Values[0], "");
}

}  // namespace
}  // namespace zyn::test
