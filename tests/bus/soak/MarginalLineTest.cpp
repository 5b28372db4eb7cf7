// A marginal line: two per cent of the answers damaged at random (a wrong FCS, a wrong sender, a
// frame cut off), with the repetitions of the options. At least nineteen of
// twenty transfers of a project with two control modules and a display succeed, and every success
// leaves each module and the display holding its image byte for byte.

#include "tests/bus/TransferFixture.h"

#include <cstdio>
#include <cstdlib>

namespace zyn::test {
namespace {

TEST(MarginalLine, NineteenOfTwentyTwoModuleTransfersSucceedByteExact) {
  int successes = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // The options' repetitions (3); a wait that a pseudo-terminal never needs to the full.
    TTransferSetup t(0, 200, 3, 2);
    t.Sim([&](sim::TSTMSimulator& s) {
      s.Seed(seed);
      auto& c = s.Faults().Chances;  // per thousand answers
      c.BadFcs = 7;
      c.WrongStation = 7;
      c.Truncate = 6;
    });
    t.Snapshot();
    const bool ok = t.run->Run(-1);
    if (std::getenv("ZYN_SOAK_TRACE")) {
      const TZYNExchange::TWaits waited = t.comm.Exchange().Waited();
      std::fprintf(stderr, "seed %u: %s after %d time-outs and %d pauses\n", seed, ok ? "done" : "failed",
                   waited.Timeouts, waited.Settles);
    }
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
  EXPECT_GE(successes, 19);
}

}  // namespace
}  // namespace zyn::test
