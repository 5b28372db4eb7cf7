// The simulator as a program: it prints the terminal to use, answers the link there and logs
// every frame with a time stamp.

#include "bus/ZYNComm.h"
#include "tools/zynsim/core/STMSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <regex>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace zyn {
namespace {

TEST(SimulatorProgram, PrintsItsTerminalAndAnswersThere) {
  // Three pipes hand the child's stdin, stdout and stderr to the test.
  int in[2], out[2], err[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // In the child, the pipe ends go to 0, 1 and 2, the unused ends are closed, and the simulator
  // binary starts with modules 01 and version 20.
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(in[1]), close(out[0]), close(err[0]);
    const std::string program = std::string(ZYN_BINARY_DIR) + "/tools/zynsim/zyn-stm-sim";
    execl(program.c_str(), program.c_str(), "--modules", "01", "--version", "20", nullptr);
    // Reached only if execl fails; _exit keeps the child from running the rest of the test.
    _exit(127);
  }
  // The parent closes the child's ends, so reads on stdout and stderr hit end-of-file once the
  // child exits.
  close(in[0]), close(out[1]), close(err[1]);
  FILE* stdoutFile = fdopen(out[0], "r");
  char line[256] = {};
  // The first stdout line names the terminal after the "zyn-stm-sim: " prefix.
  ASSERT_NE(fgets(line, sizeof line, stdoutFile), nullptr);
  std::string text = line;
  const std::string prefix = "zyn-stm-sim: ";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  // The path is the rest of that line up to the newline.
  const std::string path = text.substr(prefix.size(), text.find('\n') - prefix.size());
  // These four bytes are written at 0x4000 and looked for in the dump.
  const uint8_t program[] = {0x12, 0x34, 0xC0, 0xDB};
  {
    TZYNComm comm;
    comm.SetCloseDelay(0);
    comm.SetP_DevicePath(path);
    comm.SetP_RecTimeout(300);
    comm.OpenLink();
    ASSERT_TRUE(comm.Active()) << comm.OpenError();
    // "V2.20" follows from --version 20.
    EXPECT_EQ(comm.ReadFirmwareVersion(), "V2.20");
    // Module 0 stopped, with a clock and four bytes of program: the simulator tells so on request.
    EXPECT_TRUE(comm.EnterServiceMode());
    EXPECT_TRUE(comm.SetModuleDateTime(TZYNDateTime{2025, 6, 15, 8, 15, 0}));
    EXPECT_TRUE(comm.WriteModuleMemory(program, 0x4000, sizeof program, 1));
    comm.SendPowerOnRelease();
    // No repetitions for the unanswered status request to module 2, so it costs one time-out only.
    comm.SetP_SendRepeat(0);
    comm.SetA_Steuermodul(2);
    EXPECT_FALSE(comm.GetModuleStatus());  // not simulated
    comm.CloseLink();
  }
  // The dump goes to gtest's temporary folder and is removed once read.
  const std::string dump = ::testing::TempDir() + "zyn-stm-sim-dump.bin";
  // The clock with its weekday (15 June 2025 was a Sunday) and the power-on releases; a clock set
  // on the command line; the curve of a bus module that received none.
  const std::string commands = "show 0\nshow 2\ndump 0 " + dump +
                               "\nclock 0\nsetclock 1 3 31 12 25 23 59\nclock 1\ncurve 0 A2 0\n";
  // All commands go to stdin in one write, and each produces one stdout line, six in all.
  ASSERT_EQ(write(in[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  std::vector<std::string> answers;
  while (answers.size() < 6 && fgets(line, sizeof line, stdoutFile)) answers.emplace_back(line);
  ASSERT_EQ(answers.size(), 6u);
  // Module 0 shows the stop and the clock set over the link.
  EXPECT_EQ(answers[0], "zyn-stm-sim: stm 0 present stopped 15.06.25 08:15\n");
  EXPECT_EQ(answers[1], "zyn-stm-sim: stm 2 absent running 10.12.26 12:00\n");
  EXPECT_EQ(answers[2], "zyn-stm-sim: dump 0 " + dump + "\n");
  // Weekday 0 for the Sunday, with the one release sent over the link.
  EXPECT_EQ(answers[3], "zyn-stm-sim: clock 0 weekday 0 15.06.25 08:15 releases 1\n");
  // setclock gives module 1 weekday 3 and the given time, and that module got no release.
  EXPECT_EQ(answers[4], "zyn-stm-sim: clock 1 weekday 3 31.12.25 23:59 releases 0\n");
  EXPECT_EQ(answers[5], "zyn-stm-sim: curve 0 A2 0 none\n");
  {
    FILE* file = fopen(dump.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // One byte more than 0x10000, so a longer dump would fail the size check; exactly 64 KiB is
    // required.
    std::vector<uint8_t> memory(0x10001);
    memory.resize(fread(memory.data(), 1, memory.size(), file));
    fclose(file);
    std::remove(dump.c_str());
    ASSERT_EQ(memory.size(), 0x10000u);
    EXPECT_TRUE(std::equal(std::begin(program), std::end(program), memory.begin() + 0x4000));
    // The byte after the four written stays 0xFF.
    EXPECT_EQ(memory[0x4004], 0xFF);
  }
  // Closing stdin ends the command input, SIGTERM then stops the child, and it must exit with
  // status 0.
  close(in[1]);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Stderr is read only after the child is gone, so the whole log is there.
  FILE* stderrFile = fdopen(err[0], "r");
  std::string log;
  while (fgets(line, sizeof line, stderrFile)) log += line;
  fclose(stdoutFile);
  fclose(stderrFile);
  // A request line has a time stamp, "PC" and a frame from C0 to C1.
  const std::regex request(R"(\d\d:\d\d:\d\d\.\d\d\d PC   C0 FE 00 05 [0-9A-F ]+ C1)");
  // The answer line, marked "BUS", must carry 32 30, the ASCII digits of the version given on the
  // command line.
  const std::regex answer(R"(\d\d:\d\d:\d\d\.\d\d\d BUS  C0 00 FE 05 00 [0-9A-F ]+ 32 30 [0-9A-F ]+ C1)");
  EXPECT_TRUE(std::regex_search(log, request)) << log;
  EXPECT_TRUE(std::regex_search(log, answer)) << log;
  // The status telegram with 02 in its second place must appear in the log even though nothing
  // answered it.
  EXPECT_NE(log.find("FE 02 05 00"), std::string::npos) << log;
}

TEST(Simulator, WithoutFaultsItAnswersEveryTelegramOfTheCommandSet) {
  sim::TSTMSimulator simulator;
  // Module 0 is stopped before the commands run.
  simulator.ControlModule(0).Running = false;
  // Each telegram starts with 0xFE and an addressee; the answer must come back with those two
  // swapped.
  const std::vector<std::vector<uint8_t>> telegrams = {{0xFE, 0, 0x05, 0},
                                                       {0xFE, 0, 0xFF, 0},
                                                       {0xFE, 0, 0xFE, 0},
                                                       {0xFE, 0, 0xFC, 0},
                                                       {0xFE, 0, 0xFD, 0},
                                                       {0xFE, 0, 0x04, 1, 2, 3, 4, 5, 6},
                                                       {0xFE, 0, 0x0F, 0},
                                                       {0xFE, 0, 0x02, 0, 0x40, 0, 0, 16},
                                                       {0xFE, 0, 0x01, 0, 0x40, 0, 1},
                                                       {0xFE, 0, 0x06, 0, 0x20, 1, 1},
                                                       {0xFE, 0, 0x09, 0},
                                                       {0xFE, 0, 0x15, 0, 0, 0},
                                                       {0xFE, 0, 0x15, 0, 1},
                                                       {0xFE, 0, 0x16, 0, 1, 2, 3, 4, 5, 6, 7},
                                                       {0xFE, 0, 0x17, 0, 'a'},
                                                       {0xFE, 0, 0x19, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8},
                                                       {0xFE, 0, 0x10, 0},
                                                       {0xFE, 0, 0x0D, 0},
                                                       {0xFE, 0, 0x0E, 0},
                                                       {0xFE, 0, 0x0A, 0},
                                                       {0xFE, 0, 0x0B, 0},
                                                       {0xFE, 0, 0x11, 0},
                                                       {0xFE, 7, 0x02, 0},
                                                       {0xFE, 7, 0x04, 0}};
  for (const auto& t : telegrams) {
    sim::TSimFrameDecoder decoder;
    std::optional<sim::TSimFrame> frame;
    // The last Feed result is kept, since only the frame's final byte completes it.
    for (uint8_t b : sim::EncodeFrame(t)) frame = decoder.Feed(b);
    ASSERT_TRUE(frame && frame->FcsOk);
    // delay is an out-parameter of HandleFrame; its value is not checked.
    int delay = -1;
    const auto wire = simulator.HandleFrame(*frame, delay);
    // Every command must get some bytes back.
    ASSERT_FALSE(wire.empty()) << int(t[2]);
    std::optional<sim::TSimFrame> answer;
    sim::TSimFrameDecoder back;
    // Keeps the first frame decoded from the reply and ignores any bytes after it.
    for (uint8_t b : wire) answer = answer ? answer : back.Feed(b);
    ASSERT_TRUE(answer && answer->FcsOk) << int(t[2]);
    EXPECT_EQ(answer->Telegram[0], t[1]);
    EXPECT_EQ(answer->Telegram[1], 0xFE);
    // The test treats 0xFE in the third place as the reply to an unknown command.
    EXPECT_NE(answer->Telegram[2], 0xFE) << "unknown command " << int(t[2]);
  }
}

}  // namespace
}  // namespace zyn
