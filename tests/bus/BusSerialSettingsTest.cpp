// The serial settings of the options and what they make of the link.

#include "bus/BusSerialSettings.h"

#include "bus/VaComm.h"
#include "bus/ZYNComm.h"
#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyn {
namespace {

TEST(BusSerialSettings, OptionsSetUpTheLink) {
  TZYNComm comm;
  TBusSerialSettings s;  // the defaults of the options
  comm.ApplySerialSettings(s);
  EXPECT_EQ(comm.P_Port(), 2);
  EXPECT_EQ(comm.Port()->DeviceName(), "COM2");
  EXPECT_EQ(TVaComm::DevicePath(comm.Port()->DeviceName()), "/dev/ttyS1");
  EXPECT_EQ(comm.P_RecTimeout(), 100);
  EXPECT_EQ(comm.CurrentTimeout(), 100);
  EXPECT_EQ(comm.P_SendRepeat(), 3);
  EXPECT_EQ(comm.P_TIFDelay(), 5);
  EXPECT_FALSE(comm.P_TimeoutFix());  // direct to a control module: no pause
  s.Target = 1;
  s.Source = 0;
  s.DevicePath = "/dev/ttyUSB0";
  comm.ApplySerialSettings(s);
  EXPECT_TRUE(comm.P_TimeoutFix());
  EXPECT_EQ(comm.P_Port(), 1);
  EXPECT_EQ(comm.Port()->DeviceName(), "/dev/ttyUSB0");
  s.MinPause = 0;
  comm.ApplySerialSettings(s);
  EXPECT_FALSE(comm.P_TimeoutFix());
}

// The requests on a port that never opened fail at once (no answer is waited for), not in success.
TEST(BusSerialSettings, LinkToAMissingPortFailsAtOnceNotInSuccess) {
  TZYNComm comm;
  comm.SetCloseDelay(0);
  comm.SetP_DevicePath("/dev/zyn-no-such-port");
  comm.SetP_RecTimeout(5);
  comm.SetP_SendRepeat(1);
  comm.OpenLink();
  EXPECT_FALSE(comm.Active());
  EXPECT_EQ(comm.OpenError(), "Specified device not found (/dev/zyn-no-such-port).");
  // What to do about it: the adapter, and where the device is chosen.
  EXPECT_EQ(AnsiToUtf8(comm.OpenErrorText()),
            "Die Schnittstelle /dev/zyn-no-such-port wurde nicht gefunden. Prüfen Sie, ob der Adapter angeschlossen "
            "ist, und wählen Sie die Schnittstelle unter \"Einstellungen\" > \"Allgemein\" > \"Übertragung\".");
  EXPECT_FALSE(comm.GetModuleStatus());
  EXPECT_EQ(comm.E_TransError(), errNoPort);
  // A telegram that asks no answer is not sent either.
  const uint8_t raw[] = {0x06, 0x00, 0x21, 0x01, 0xFF};
  EXPECT_FALSE(comm.SendRawTelegram(raw, sizeof raw));
  comm.CloseLink();
}

// A pseudo-terminal whose other end stays open while the object lives.
class TTestTerminal {
 public:
  TTestTerminal() {
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fMaster >= 0 && ::grantpt(fMaster) == 0 && ::unlockpt(fMaster) == 0) Path = ::ptsname(fMaster);
  }
  ~TTestTerminal() {
    if (fMaster >= 0) ::close(fMaster);
  }
  std::string Path;

 private:
  int fMaster = -1;
};

// The German message of opening device: by this process, or, when it runs as root, by a child
// that dropped to the user "nobody" (uid and gid 65534, no groups), as an installer's account
// that is not in the group "dialout" opens it.
std::string OpenMessageAsUser(const std::string& device) {
  const auto open = [&device] {
    TZYNComm comm;
    comm.SetCloseDelay(0);
    comm.SetP_DevicePath(device);
    comm.OpenLink();
    const std::string text = comm.Active() ? "open" : AnsiToUtf8(comm.OpenErrorText());
    comm.CloseLink();
    return text;
  };
  if (::getuid() != 0) return open();
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string text = "could not become nobody";
    if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0)
      text = open();
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  ::waitpid(child, nullptr, 0);
  return text;
}

// A port the user may not open names the device and the group "dialout"; a port another opener
// holds names the device and the other programme. The system's English text is never shown.
TEST(BusSerialSettings, PortsThatCannotBeOpenedAreNamedInGerman) {
  TTestTerminal terminal;
  ASSERT_FALSE(terminal.Path.empty());
  {
    // root's own, not for others; for a user that is not root, not even for its owner. Its
    // group may not use it either: joining a group cannot help, and "dialout" is not advised.
    ASSERT_EQ(::chmod(terminal.Path.c_str(), ::getuid() == 0 ? 0600 : 0000), 0);
    const std::string text = OpenMessageAsUser(terminal.Path);
    EXPECT_EQ(text.rfind("Die Schnittstelle " + terminal.Path + " konnte nicht geöffnet werden: keine Berechtigung. "
                         "Sie gehört der Gruppe \"", 0), 0u) << text;
    EXPECT_NE(text.find("\", die sie nicht lesen und schreiben darf; eine Gruppe hilft hier nicht. Lassen Sie die "
                        "Rechte der Schnittstelle vom Systemverwalter einrichten."), std::string::npos) << text;
    EXPECT_EQ(text.find("dialout"), std::string::npos) << text;
  }
  // A device of the group "dialout" that the group may use: joining it is the advice.
  if (const struct group* dialout = ::getgrnam("dialout"); dialout && ::getuid() == 0) {
    ASSERT_EQ(::chown(terminal.Path.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(terminal.Path.c_str(), 0660), 0);
    EXPECT_EQ(OpenMessageAsUser(terminal.Path),
              "Die Schnittstelle " + terminal.Path +
                  " konnte nicht geöffnet werden: keine Berechtigung. Nehmen Sie Ihren Benutzer in die Gruppe "
                  "\"dialout\" auf (sudo usermod -aG dialout Benutzername) und melden Sie sich neu an.");
  }
  ASSERT_EQ(::chmod(terminal.Path.c_str(), 0666), 0);
  TZYNComm holder;  // the other programme
  holder.SetCloseDelay(0);
  holder.SetP_DevicePath(terminal.Path);
  holder.OpenLink();
  ASSERT_TRUE(holder.Active()) << holder.OpenError();
  const std::string busy = "Die Schnittstelle " + terminal.Path +
                           " wird von einem anderen Programm benutzt. Beenden Sie das andere Programm und versuchen "
                           "Sie es erneut.";
  // A second opener in this process meets the lock; as another user, the exclusive terminal.
  TZYNComm second;
  second.SetCloseDelay(0);
  second.SetP_DevicePath(terminal.Path);
  second.OpenLink();
  EXPECT_FALSE(second.Active());
  EXPECT_EQ(AnsiToUtf8(second.OpenErrorText()), busy);
  EXPECT_EQ(OpenMessageAsUser(terminal.Path), busy);
  holder.CloseLink();
  // Free again: it opens.
  EXPECT_EQ(OpenMessageAsUser(terminal.Path), "open");
}

TEST(BusSerialSettings, ReadFromTheOptionsFile) {
  const TBusSerialSettings none = BusSerialSettingsFromOptions();
  EXPECT_EQ(none.Source, 1);
  EXPECT_EQ(none.MaxTimeout, 100);
  GOptionFile = std::make_unique<TZYNOptionFile>("/tmp/");
  GOptionFile->SetDefaults();
  auto& item = GOptionFile->Optionen().SerialPort->First();
  item.Source = 3, item.Target = 2, item.MaxRepeat = 7, item.MaxTimeout = 250, item.MinPause = 9;
  item.DevicePath = "/dev/ttyS0";
  // The device path of the options, unless the caller names another.
  EXPECT_EQ(BusSerialSettingsFromOptions().DevicePath, "/dev/ttyS0");
  const TBusSerialSettings s = BusSerialSettingsFromOptions("/dev/ttyUSB0");
  GOptionFile.reset();
  EXPECT_EQ(s.Source, 3);
  EXPECT_EQ(s.Target, 2);
  EXPECT_EQ(s.MaxRepeat, 7);
  EXPECT_EQ(s.MaxTimeout, 250);
  EXPECT_EQ(s.MinPause, 9);
  EXPECT_EQ(s.Baudrate, 19200);
  EXPECT_EQ(s.DevicePath, "/dev/ttyUSB0");
  TZYNComm comm;
  comm.ApplySerialSettings(s);
  EXPECT_EQ(comm.P_Port(), 4);
  EXPECT_EQ(comm.P_SendRepeat(), 7);
  EXPECT_TRUE(comm.P_TimeoutFix());
}

}  // namespace
}  // namespace zyn
