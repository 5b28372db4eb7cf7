// A whole transfer of a full control-module image (31999 bytes of contents: the image written
// in 16-byte blocks, read back in 256-byte blocks and compared, the information block written
// and read back, text, characters, switch-on) over a simulated line of 19200 baud, beside the
// time its telegrams and answers need on the wire (10 bits per byte). "host_per_wire" is the
// measured time divided by that wire time: near 1, the link loses no time to waits or
// repetitions.

#include "bus/TransferRun.h"
#include "bus/ZYNComm.h"
#include "compiler/ImageBuffers.h"
#include "tools/zynsim/core/SimFrameCodec.h"
#include "tools/zynsim/core/SimPort.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One control module with a full image of random contents.
class TFullImageSource : public zyn::ITransferSource {
 public:
  TFullImageSource() {
    std::mt19937 random(7);
    fImage.Bytes.resize(zyn::kImageSize, 0xFF);
    fImage.Length = zyn::kImageContentLimit;
    for (uint32_t i = 0; i < fImage.Length; ++i) fImage.Bytes[i] = static_cast<uint8_t>(random());
  }
  std::vector<zyn::TTransferTarget> Targets() const override {
    return {{zyn::TTransferTarget::TKind::Steuermodul, 0, "STM 0"}};
  }
  int ControlModuleCount() const override { return 1; }
  bool Modified() const override { return false; }
  zyn::TOwnFileSave Save() override { return zyn::TOwnFileSave::Saved; }
  bool Compile(std::string&) override { return true; }
  zyn::TModuleImage ModuleImage(int) const override { return fImage; }
  zyn::TDisplayImage DisplayImage(int) const override { return {}; }
  zyn::TProjektInfo ProjectInfo() const override { return {}; }
  std::vector<zyn::TInputModuleRef> InputModules(int) override { return {}; }

 private:
  zyn::TModuleImage fImage;
};

class TNoView : public zyn::ITransferView {
 public:
  void AddLog(const std::string&, int, bool) override {}
  void ClearLog() override {}
  void SetField(zyn::TTransferField, const std::string&) override {}
  void SetProgress(int, int, const std::string&) override {}
  int AskSave(const std::string&) override { return 7; }
  void Warn(const std::string&) override {}
};

// The wire bytes of the telegrams the simulator received and of the answers a fresh simulator
// gives to them.
size_t WireBytes(const std::vector<std::vector<uint8_t>>& telegrams) {
  zyn::sim::TSTMSimulator mirror;
  size_t bytes = 0;
  for (const auto& t : telegrams) {
    zyn::sim::TSimFrame frame;
    frame.Telegram = t;
    frame.Wire = zyn::sim::EncodeFrame(t);
    frame.FcsOk = true;
    int delay = 0;
    bytes += frame.Wire.size() + mirror.HandleFrame(frame, delay).size();
  }
  return bytes;
}

// One transfer of the full image at 19200 baud with the options' defaults; every n-th answer of
// the simulator damaged (0: none): whether it succeeded, the milliseconds it took and the frames the
// simulator received, and the time-outs the link waited out.
struct TTimedTransfer {
  bool Ok = false;
  double Ms = 0;
  std::vector<std::vector<uint8_t>> Received;
  int Timeouts = 0;
};

TTimedTransfer TimedTransfer(int everyBadAnswer) {
  zyn::sim::TSTMSimulator sim;
  zyn::sim::TSimPort port{sim};
  zyn::TZYNComm comm;
  TFullImageSource source;
  TNoView view;
  zyn::TTransferRun run(comm, source, view);
  run.Settings.Serial.DevicePath = port.OpenPty();
  run.Settings.Serial.MaxTimeout = 100;
  run.Settings.Serial.MaxRepeat = 3;
  run.Settings.Serial.MinPause = 0;
  run.Settings.PauseMs = 0;
  run.Settings.LongPauseMs = 0;
  run.Settings.TickMs = 0;
  comm.SetCloseDelay(0);
  sim.Faults().EveryBadFcs = everyBadAnswer;
  port.SetLineRate(19200);
  port.Start();
  TTimedTransfer result;
  const auto started = Clock::now();
  result.Ok = run.Run(0);
  result.Ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  result.Timeouts = comm.Exchange().Waited().Timeouts;
  {
    auto lock = sim.Lock();
    result.Received = sim.Received();
  }
  port.Stop();
  return result;
}

// The same transfer clean and with one damaged answer in seven, in the same run: the damaged
// answers should cost little more than their repetitions ("bad_per_clean" near 1.2 on an idle
// machine, the share of telegrams repeated). Reported, not judged: the tests count the waits
// (a damaged answer costs no time-out), the figure here is for a person to compare between runs.
void BM_TransferWithOneBadAnswerInSeven(benchmark::State& state) {
  double clean = 0, bad = 0, cleanTimeouts = 0, badTimeouts = 0;
  for (auto _ : state) {
    const TTimedTransfer c = TimedTransfer(0), b = TimedTransfer(7);
    if (!c.Ok || !b.Ok) state.SkipWithError("transfer failed");
    clean += c.Ms;
    bad += b.Ms;
    cleanTimeouts += c.Timeouts;
    badTimeouts += b.Timeouts;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["clean_ms"] = clean / n;
  state.counters["bad_ms"] = bad / n;
  state.counters["bad_per_clean"] = clean > 0 ? bad / clean : 0;
  state.counters["clean_timeouts"] = cleanTimeouts / n;
  state.counters["bad_timeouts"] = badTimeouts / n;
}
BENCHMARK(BM_TransferWithOneBadAnswerInSeven)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TransferFullImageAt19200(benchmark::State& state) {
  double hostMs = 0, wireMs = 0;
  for (auto _ : state) {
    const TTimedTransfer t = TimedTransfer(0);
    if (!t.Ok) state.SkipWithError("transfer failed");
    hostMs += t.Ms;
    wireMs += WireBytes(t.Received) * 10.0 / 19200.0 * 1000.0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wireMs / n;
  state.counters["host_ms"] = hostMs / n;
  state.counters["host_per_wire"] = hostMs / wireMs;
}
BENCHMARK(BM_TransferFullImageAt19200)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
