#pragma once

// The operating-system calls of the runner and the window theme, in plain C++ without Qt, so that the
// Windows half compiles with the mingw-w64 cross compiler. On Linux each call does the nearest thing
// or nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nvwin {

// UTF-16 to UTF-8; text holding an unpaired surrogate gives "" (as the system's strict conversion).
std::string utf16ToUtf8(std::u16string_view text);
// The bytes unchanged when they are valid UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF), else "".
std::string utf8OrEmpty(std::string_view bytes);

// The command-line arguments after the program name as UTF-8; an argument that is not valid text
// becomes "". Windows reads the wide command line (argc/argv unused); Linux checks argv.
std::vector<std::string> commandLineArgumentsUtf8(int argc, char** argv);

// Key naming this user's instance: the lock, and the local socket a second start talks to.
// NORVANE_INSTANCE overrides it (tests run side by side).
std::string instanceKey();

// The name of the local socket a second start talks to, beside the lock so that both are scoped alike:
// the lock's folder and "<key>.socket" on Linux, the key itself (a named pipe in the session) on Windows.
std::string instanceSocketName(const std::string& key);

// One running instance per key. The lock is taken atomically and dies with its process, so a killed
// instance never blocks the next start.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& key);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool acquired() const { return acquired_; }

 private:
  bool acquired_ = false;
  std::intptr_t handle_ = -1;  // file descriptor or HANDLE
};

// Lets the running instance take the foreground when this (second) start asks it to show its window:
// Windows gives the foreground only to a process the foreground process allows.
void allowForegroundHandOver();

// Attaches the parent's console (or opens one under a debugger) so that output has somewhere to go.
void attachConsole();

// Reads "AppsUseLightTheme"; false when it is missing, not a DWORD, or not on Windows.
bool systemUsesLightTheme(bool& light);
// Makes a native window's title bar follow the system's light or dark setting; nothing elsewhere.
void applyTitleBarTheme(void* nativeWindow);
// Whether a native window message means the system's colours or theme changed.
bool isThemeChangeMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace nvwin
