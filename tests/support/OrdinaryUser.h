#pragma once
// Runs a piece of a test as an ordinary user: file permissions hold for it as they hold for an
// installer, never bypassed as for root.

#include <functional>
#include <string>

namespace zyn::test {

struct TOrdinaryUserRun {
  // Empty when the body ran; otherwise why it could not (no ordinary user to be had).
  std::string Skipped;
  // What the body reported as failed; empty when it passed.
  std::string Failures;
};

// Runs body in a forked child. Under root the child first becomes the system user "nobody"
// (groups, group and user dropped); otherwise it keeps the caller's own ordinary user. body
// answers its failures as text ("" when it passed); an exception counts as a failure. The child
// has its own temporary folder, given to body, owned by the user it runs as and removed after.
TOrdinaryUserRun RunAsOrdinaryUser(const std::function<std::string(const std::string& folder)>& body);

}  // namespace zyn::test
