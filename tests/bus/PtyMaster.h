#pragma once
// The master side of a new pseudo-terminal for the serial port's tests.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace zyn::test {

// The master side of a new pseudo-terminal (its slave named by ptsname), -1 when none can be had.
inline int OpenPtyMaster() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master >= 0 && (grantpt(master) != 0 || unlockpt(master) != 0)) {
    close(master);
    return -1;
  }
  return master;
}

}  // namespace zyn::test
