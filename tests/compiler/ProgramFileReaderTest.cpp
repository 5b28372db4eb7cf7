// The tests' own reader of program files checks each image's header as the control module does:
// a built file passes, and every change of a byte the header stamps makes it refuse the file.

#include "compiler/CompileDriver.h"
#include "tests/compiler/CompilerFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace zyn::test {
namespace {

// Binary mode keeps every byte as stored, so the vector holds the file exactly as the export wrote
// it.
std::vector<uint8_t> ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation makes each write replace the whole file, so no bytes of an earlier, longer write
// remain.
void WriteAll(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The driver is declared after the builder because it is constructed from the builder's project,
// and members are initialised in declaration order.
class ProgramFileReader : public ::testing::Test {
 protected:
  TProjectBuilder b;
  TCompileDriver driver{b.Projekt};
  const TempFolder folder{"prg"};
  std::string file = folder.File("Haus.prg");

  // Two control modules: control module 0 with the radio clock, a jump into control module 1's
  // lists, a flag whose list an input continues into, a clock and a text; control module 1 the
  // output module.
  void SetUp() override {
    driver.ProgramTitle = "ZYN";
    TSteuermodul& s0 = b.AddStm(0, true);
    TSteuermodul& s1 = b.AddStm(1, false);
    TModul& in = b.AddModul(s0, 0, 1, "INP", 3, 0, 0, {1, 2}, {});
    TModul& near = b.AddModul(s0, 2, 4, "OUT", 0, 5, 3, {}, {1});
    TModul& far = b.AddModul(s1, 2, 5, "OUT", 0, 5, 3, {}, {3});
    // Input 2 on control module 0 drives the output module on control module 1, which puts the
    // jump into the other image's lists.
    SetModuleEndpoint(LinkFromInput(*in.FindEingang(2), in, 0, 1).Target(), far, 1, 3, 5, 2);
    TMerker& flag = b.AddMerker(s0, 7);
    SetModuleEndpoint(LinkFromObject(flag, kObjMerker, "MRK", 0, 1).Target(), near, 0, 1, 5, 2);
    // Input 1 is linked to flag 7, whose own list is then continued by the input.
    SetObjectEndpoint(LinkFromInput(*in.FindEingang(1), in, 0, 1).Target(), kObjMerker, 0, "MRK", 7, 1);
    TUhr& clock = b.AddUhr(s0, 1, 127, 6, 30, 127, 8, 0);
    SetModuleEndpoint(LinkFromObject(clock, kObjUhr, "UHR", 0, 1).Target(), near, 0, 1, 5, 1);
    b.AddText(s0, 2, "Guten Tag", 0, "", 0);
    driver.CompileProject(false);
    // Export happens in SetUp, so every test starts from a freshly built file.
    driver.ExportPrograms(file);
  }
};

TEST_F(ProgramFileReader, ABuiltFileWithJumpsFlagsAndTheRadioClockPasses) {
  std::vector<TProgramImage> images;
  // The reader throws when it refuses a file; one image per control module gives two.
  ASSERT_NO_THROW(images = TProgramImage::ReadProgramFile(file));
  ASSERT_EQ(images.size(), 2u);
  // The transfer's words differ from the stamped image: the jump, the continuation, word 30.
  EXPECT_EQ(images[0].Word(30), 0xFFFD);
  EXPECT_NE(images[0].Events().size(), 0u);
}

TEST(ProgramFileReaderCrc, CheckValue) {
  const std::string text = "123456789";
  // For CRC-16/X-25, 0x906E is the standard check value for the input "123456789".
  EXPECT_EQ(TProgramImage::Crc16X25(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0x906E);
}

TEST_F(ProgramFileReader, EveryChangeTheHeaderStampsIsRefused) {
  const std::vector<uint8_t> built = ReadAll(file);
  // Each image takes kSize bytes of the file, so the second image starts at offset kSize.
  const TProgramImage first(std::vector<uint8_t>(built.begin(), built.begin() + TProgramImage::kSize));
  // Word 0 is the header's length, so `length - 1` is the last byte of the contents and `length`
  // is the first byte after them.
  const size_t length = first.Word(0);
  const size_t events = first.EventListsOffset();
  const size_t second = TProgramImage::kSize;
  const TProgramImage other(std::vector<uint8_t>(built.begin() + second, built.end()));
  const size_t otherEvents = other.EventListsOffset();
  // Named is a piece of text the refusal message must contain, which ties each change to the check
  // that should catch it.
  struct TCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Change;
    const char* Named;
  };
  const std::vector<TCase> cases = {
      {"a command of the event lists", [&](std::vector<uint8_t>& f) { f[events + 3] ^= 0x01; }, "checksum"},
      {"a command of the second image's lists",
       [&](std::vector<uint8_t>& f) { f[second + otherEvents + 3] ^= 0x01; }, "checksum"},
      {"the checksum word", [&](std::vector<uint8_t>& f) { f[3] ^= 0x01; }, "checksum"},
      {"the last byte of the contents", [&](std::vector<uint8_t>& f) { f[length - 1] ^= 0x01; }, "checksum"},
      {"the byte behind the contents", [&](std::vector<uint8_t>& f) { f[length] = 0x00; }, "behind the length"},
      {"a byte at the image's end", [&](std::vector<uint8_t>& f) { f[second - 1] = 0x00; }, "behind the length"},
      {"the length one shorter",
       [&](std::vector<uint8_t>& f) {
         // Lowering the low bytes of the length and the end address together keeps the two
         // consistent, so only the checksum can catch the change.
         f[1] = static_cast<uint8_t>(f[1] - 1);
         f[7] = static_cast<uint8_t>(f[7] - 1);
       },
       "checksum"},
      {"the length without the end address", [&](std::vector<uint8_t>& f) { f[1] ^= 0x10; }, "end address"},
      {"the end address", [&](std::vector<uint8_t>& f) { f[7] ^= 0x01; }, "end address"},
      {"the length beyond the image",
       [&](std::vector<uint8_t>& f) {
         // The high bytes of the length and the end address are raised together so they stay
         // consistent and only the bounds check fires.
         f[0] = 0x80;
         f[6] = 0xC0;
       },
       "outside the image"},
  };
  for (const TCase& c : cases) {
    // Every case starts from a fresh copy of the built bytes, so the changes never add up.
    std::vector<uint8_t> changed = built;
    c.Change(changed);
    WriteAll(file, changed);
    try {
      TProgramImage::ReadProgramFile(file);
      // If reading succeeds, the case fails, but the loop still goes on to the remaining cases.
      ADD_FAILURE() << c.What << ": the file was read";
    } catch (const std::runtime_error& e) {
      // Matching on the message shows the refusal came from the expected check and not from an
      // earlier one.
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << c.What << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace zyn::test
