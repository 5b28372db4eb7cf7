/* A stand-in for the keyboard-monitor library: it remembers the windows registered with it,
   answers each with its own message number, and on request tells the last one that a lock key
   changed, the way the library does when the user presses one. */
#include <stdint.h>

struct ZSKbWindow {
  void (*Post)(uintptr_t window, int message, uintptr_t wparam, intptr_t lparam);
};

static int registered = 0;
static uintptr_t last_window = 0;
static int last_message = 0;

int RegisterKeyboardHook(int index, uintptr_t window) {
  ++registered;
  last_window = window;
  last_message = 0xC000 + index;
  return last_message;
}

void DeregisterKeyboardHook(int index, uintptr_t window) {
  (void)index;
  if (window == last_window) last_window = 0;
  --registered;
}

int FakeRegisteredCount(void) { return registered; }

/* A lock key changed: the key's virtual key and its new toggle state. */
int FakeLockKeyChanged(int key, int on) {
  if (!last_window) return 0;
  const struct ZSKbWindow* w = (const struct ZSKbWindow*)last_window;
  w->Post(last_window, last_message, (uintptr_t)key, on ? 1 : 0);
  return 1;
}
