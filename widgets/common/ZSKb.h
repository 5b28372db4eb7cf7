#pragma once
// Link to the optional keyboard-monitor library "ZSKbMon": it watches the lock keys system-wide
// and tells registered windows when Caps Lock, Num Lock or Scroll Lock change. The library is
// looked for only when a status bar asks for it; without it nothing fails and the status bar uses
// its own keyboard watch.

#include <QString>

#include <cstdint>

namespace zyn {

// What a registered window's handle points to: the library tells the window that a lock key
// changed by calling Post with the handle it was given, the message number it answered at the
// registration, the key's virtual key in the low byte of wparam and its toggle state in bit 0 of
// lparam. Post may be called on any thread; it only queues the message for the window.
extern "C" {
struct ZSKbWindow {
  void (*Post)(std::uintptr_t window, int message, std::uintptr_t wparam, std::intptr_t lparam);
};
}

// The library's name as the programme knows it.
QString ZSKbLibraryName();
// Sets the file the loader looks for (the tests point it at a library of their own).
void ZSKbSetLibraryName(const QString& fileName);

// Loads the library (freeing one loaded before) and looks up its two entry points; true when the
// library was found.
bool ZSKbLoad();
// Deregisters every registered window, last first, and frees the library. A library without the
// deregister entry gets its windows taken off the list untold, and a German warning names it.
void ZSKbUnload();
bool ZSKbLoaded();
// The users of the library in the whole process (the status bars that watch the lock keys through
// it): the first loads it when it is not loaded, the last unloads it, whichever bar that is.
// ZSKbAddUser answers whether the library is loaded.
bool ZSKbAddUser();
void ZSKbRemoveUser();
int ZSKbUserCount();
// Registers a window with the library and returns the message number it answers (0 without the
// library).
int ZSKbRegisterWindow(std::uintptr_t window);
// Takes the window off the list and tells the library (when it has the deregister entry).
void ZSKbDeregisterWindow(std::uintptr_t window);
int ZSKbRegisteredCount();

}  // namespace zyn
