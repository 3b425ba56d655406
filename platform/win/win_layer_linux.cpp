// Linux: argv is already bytes, the window manager draws no system title bar for us, and a lock
// file with flock stands in for the named mutex.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "win_layer.h"

namespace nvwin {

std::vector<std::string> commandLineArgumentsUtf8(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i) out.push_back(argv[i] ? utf8OrEmpty(argv[i]) : std::string());
  return out;
}

std::string instanceKey() {
  if (const char* k = std::getenv("NORVANE_INSTANCE"); k && *k) return k;
  return "norvane-" + std::to_string(getuid());
}

namespace {

// The session's runtime folder: the lock and the socket live there together.
std::string instanceFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return (dir && *dir) ? dir : "/tmp";
}

std::string lockPath(const std::string& key) { return instanceFolder() + "/" + key + ".lock"; }

}  // namespace

std::string instanceSocketName(const std::string& key) { return instanceFolder() + "/" + key + ".socket"; }

InstanceLock::InstanceLock(const std::string& key) {
  // O_CLOEXEC: a browser started by us must not inherit the lock and outlive us with it.
  const int fd = ::open(lockPath(key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
  acquired_ = true;
}

InstanceLock::~InstanceLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
}

void allowForegroundHandOver() {}

void attachConsole() {}

bool systemUsesLightTheme(bool&) { return false; }

void applyTitleBarTheme(void*) {}

bool isThemeChangeMessage(unsigned, std::uintptr_t, std::intptr_t) { return false; }

}  // namespace nvwin
