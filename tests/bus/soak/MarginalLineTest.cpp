// A marginal line: two per cent of the answers damaged at random (a wrong FCS, a wrong sender, a
// frame cut off), with the repetitions of the options. At least nineteen of twenty transfers of
// a project with two control modules and a display succeed, and every success leaves each module
// and the display holding its image byte for byte. Each block keeps to one budget of telegrams,
// as one telegram does: 1 + the repetitions, whatever faults it met; a send waits out one
// time-out at most, so no block waits longer than those time-outs and its wire time.

#include "tests/bus/TransferFixture.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

namespace zyn::test {
namespace {

// The most telegrams one block of a memory read or write was sent, over every station, and the
// block that took them.
std::pair<int, std::string> MostTelegramsOfOneBlock(const std::vector<std::vector<uint8_t>>& received) {
  std::map<std::tuple<uint8_t, uint8_t, int, int>, int> telegrams;
  for (const auto& t : received) {
    if (t.size() < 6 || (t[2] != 0x01 && t[2] != 0x02)) continue;
    // A read block is known by its address and length, a written one by its address.
    const int length = t[2] == 0x02 && t.size() >= 8 ? t[6] << 8 | t[7] : 0;
    ++telegrams[{t[1], t[2], t[4] << 8 | t[5], length}];
  }
  std::pair<int, std::string> most{0, ""};
  for (const auto& [block, n] : telegrams)
    if (n > most.first) {
      char text[64];
      std::snprintf(text, sizeof text, "%s of station %02X at $%04X", std::get<1>(block) == 0x01 ? "write" : "read",
                    std::get<0>(block), std::get<2>(block));
      most = {n, text};
    }
  return most;
}

TEST(MarginalLine, NineteenOfTwentyTwoModuleTransfersSucceedByteExactWithinEachBlocksBudget) {
  constexpr uint16_t kRepeats = 3;  // the options' repetitions
  constexpr int kRuns = 20;
  int successes = 0;
  for (uint32_t seed = 1; seed <= kRuns; ++seed) {
    // A wait that a pseudo-terminal never needs to the full.
    TTransferSetup t(0, 200, kRepeats, 2);
    t.Sim([&](sim::TSTMSimulator& s) {
      s.Seed(seed);
      s.ClearReceived();
      auto& c = s.Faults().Chances;  // per thousand answers
      c.BadFcs = 7;
      c.WrongStation = 7;
      c.Truncate = 6;
    });
    t.Snapshot();
    const TZYNExchange::TWaits before = t.comm.Exchange().Waited();
    const bool ok = t.run->Run(-1);
    const TZYNExchange::TWaits waited = t.comm.Exchange().Waited();
    std::pair<int, std::string> most;
    t.Sim([&](sim::TSTMSimulator& s) { most = MostTelegramsOfOneBlock(s.Received()); });
    if (std::getenv("ZYN_SOAK_TRACE"))
      std::fprintf(stderr, "seed %u: %s after %d time-outs and %d pauses; at most %d telegrams (%s)\n", seed,
                   ok ? "done" : "failed", waited.Timeouts - before.Timeouts, waited.Settles - before.Settles,
                   most.first, most.second.c_str());
    // No block sent more telegrams than one telegram may: its repetitions are the block's.
    EXPECT_LE(most.first, 1 + kRepeats) << "seed " << seed << ": " << most.second;
    const std::string problem = t.CheckOutcome(ok);
    EXPECT_TRUE(problem.empty()) << "seed " << seed << ": " << problem;
    if (!ok) {
      std::string log;
      for (const auto& line : t.view.Lines)
        if (line.Colour == 2) log += AnsiToUtf8(line.Text) + "\n";
      std::fprintf(stderr, "seed %u failed (one of twenty may):\n%s", seed, log.c_str());
    }
    successes += ok ? 1 : 0;
  }
  // The rate the line reaches is told in any case, so that a change of it shows.
  std::fprintf(stderr, "%d of %d transfers succeeded within each block's budget of %d telegrams\n", successes, kRuns,
               1 + kRepeats);
  EXPECT_GE(successes, 19);
}

}  // namespace
}  // namespace zyn::test
