#pragma once
// A serial device's own speed: any rate in bits per second, beyond the standard POSIX speeds,
// where the driver takes one. Kept apart because the kernel's terminal structure it needs cannot
// stand beside <termios.h>.

namespace zyn {

// Sets input and output speed of the open device; the speed it holds afterwards, -1 when the
// device takes no own speed.
int SetSerialDeviceSpeed(int fd, int bitsPerSecond);
// The output speed the device holds in bits per second, -1 when it cannot tell.
int SerialDeviceSpeed(int fd);

}  // namespace zyn
