/*
 * Sets and reads a serial device's speed through the kernel's termios2 ioctls.
 */
#include "bus/SerialSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace zyn {

int SetSerialDeviceSpeed(int fd, int bitsPerSecond) {
  struct termios2 t {};
  if (bitsPerSecond <= 0 || ::ioctl(fd, TCGETS2, &t) != 0) return -1;
  // Both speed fields drop their standard code and take BOTHER, so c_ospeed and c_ispeed count as
  // plain bits per second.
  t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ospeed = static_cast<speed_t>(bitsPerSecond);
  t.c_ispeed = static_cast<speed_t>(bitsPerSecond);
  if (::ioctl(fd, TCSETS2, &t) != 0) return -1;
  return SerialDeviceSpeed(fd);
}

int SerialDeviceSpeed(int fd) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return -1;
  return static_cast<int>(t.c_ospeed);
}

}  // namespace zyn
