// A serial device that is something other than a character device (a file, a pipe, a socket) is
// named as no serial port, whatever the open answered: not a missing adapter, not group rights.
// The text is the one the bus pages show after a failed open.

#include "bus/ZYNComm.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyn {
namespace {

namespace fs = std::filesystem;

// The text of a failed open of the device, as a user without rights to it meets it: when the test
// runs as root (who may open anything), in a child that runs as the user "nobody".
std::string OpenErrorTextAsUser(const std::string& device) {
  const auto text = [&device] {
    TZYNComm comm;
    comm.SetP_DevicePath(device);
    comm.OpenLink();
    return comm.Active() ? std::string("(opened)") : comm.OpenErrorText();
  };
  if (::geteuid() != 0) return text();
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string said = "(no user nobody)";
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) said = text();
    const ssize_t written = ::write(pipeEnds[1], said.data(), said.size());
    ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

TEST(ZYNComm, AFileAPipeOrASocketIsNoSerialPortWhateverTheOpenAnswers) {
  const test::TempFolder folder("device_kind");
  // Others may reach the folder, but not open what lies in it.
  fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string file = folder.File("geraet");
  ASSERT_TRUE(test::WriteWholeFile(file, "kein Port"));
  ::chmod(file.c_str(), 0600);
  const std::string pipe = folder.File("rohr");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string socketFile = folder.File("buchse");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketFile.size(), sizeof address.sun_path);
  socketFile.copy(address.sun_path, socketFile.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::chmod(socketFile.c_str(), 0600);

  for (const std::string& device : {file, pipe, socketFile}) {
    SCOPED_TRACE(device);
    const std::string said = OpenErrorTextAsUser(device);
    EXPECT_EQ(said.rfind(device + " ist keine serielle Schnittstelle.", 0), 0u) << said;
    EXPECT_EQ(said.find("Gruppe"), std::string::npos) << said;
    EXPECT_EQ(said.find("Adapter"), std::string::npos) << said;
  }
  ::close(sock);
}

}  // namespace
}  // namespace zyn
