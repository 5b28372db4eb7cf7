/*
 * Runs the body in a forked child and carries its verdict back through a pipe: the child drops to
 * the user "nobody" if it is root, makes its own temporary folder and calls the body there. It
 * then writes one answer: "S" and a reason when the drop fails, or "F" and the body's failure
 * text. The parent reads the pipe to its end, reaps the child and sorts the answer into Skipped or
 * Failures. The child leaves through _exit, so the parent's atexit handlers and static destructors
 * do not run a second time in it.
 */
#include "tests/support/OrdinaryUser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyn::test {

namespace {

// write may take only part of the text, so this loops on the rest, retries after a signal (EINTR)
// and stops quietly on any other error.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// In the child: becomes an ordinary user; the reason when that fails.
std::string DropToOrdinaryUser() {
  // Not root: the process already runs as an ordinary user, and the empty answer lets the body go
  // ahead.
  if (::geteuid() != 0) return {};
  const passwd* user = ::getpwnam("nobody");
  if (user == nullptr) return "no user \"nobody\" on this machine";
  // The order matters: setgroups and setgid need root's rights, which setuid gives up, so they
  // must run before it.
  if (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)
    return std::string("the user \"nobody\" cannot be taken: ") + std::strerror(errno);
  // If root can be taken back, the saved user id is still root and file permissions could be
  // bypassed again.
  if (::setuid(0) == 0) return "root could be taken back";
  return {};
}

}  // namespace

TOrdinaryUserRun RunAsOrdinaryUser(const std::function<std::string(const std::string& folder)>& body) {
  TOrdinaryUserRun run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    run.Skipped = "no pipe to the child";
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    run.Skipped = "no child process";
    return run;
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    const std::string dropped = DropToOrdinaryUser();
    if (!dropped.empty()) {
      WriteAll(pipeFds[1], "S" + dropped);
      ::_exit(0);
    }
    std::string failures;
    char pattern[] = "/tmp/zyn-ordinary-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      failures = "no temporary folder for the ordinary user";
    } else {
      ::setenv("XDG_DATA_HOME", (std::string(pattern) + "/xdg").c_str(), 1);
      try {
        failures = body(pattern);
      } catch (const std::exception& e) {
        failures = std::string("exception: ") + e.what();
      } catch (...) {
        failures = "unknown exception";
      }
      std::error_code ec;
      // The body may have taken rights away from files to test refusals; giving the owner all
      // rights back lets remove_all go down into every folder.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(pattern, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(pattern, ec);
    }
    // The "F" is written even for a body that passed, so the answer "F" differs from the empty
    // answer of a child that died first.
    WriteAll(pipeFds[1], "F" + failures);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string answer;
  char buffer[4096];
  // The loop ends at end of file, which comes only after the child's end is closed; the parent
  // closed its own write end above so it cannot hold the pipe open.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that wrote nothing, for example one killed by a signal, is reported with the raw
  // waitpid status.
  if (answer.empty()) {
    run.Failures = "the child ended without an answer (status " + std::to_string(status) + ")";
  } else if (answer[0] == 'S') {
    run.Skipped = answer.substr(1);
  } else {
    run.Failures = answer.substr(1);
  }
  return run;
}

}  // namespace zyn::test
