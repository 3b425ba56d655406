// The executable: one instance per user, the console, the arguments as UTF-8, then the application
// library data/app.so beside the executable, which owns the window and the event loop.
//
// What the Windows build of the old engine registered as native plug-ins comes from here instead:
// Bluetooth LE central: QtBluetooth (platform/ble); screen information and window manager: Qt's
// QScreen and QWidget (platform/desktop/window_control); system tray: QSystemTrayIcon
// (platform/desktop/tray); URL launcher: QDesktopServices (platform/desktop/url_opener); file
// selector: QFileDialog (platform/desktop/file_dialogs). Drag-and-drop, the emoji picker's native
// part and the permission handler were never called and have no counterpart. Per-monitor DPI
// scaling is Qt's own (the application asks for unrounded factors).
#include <cstdio>
#include <string>
#include <vector>

#include "app_loader.h"
#include "desktop/instance_channel.h"
#include "win/win_layer.h"

namespace {

constexpr int kExitRefused = 1;
// How long a second start waits for the first one to answer (it may still be loading).
constexpr int kShowRequestTimeoutMs = 10000;

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: exactly one of several simultaneous starts gets the lock.
  const std::string key = nvwin::instanceKey();
  nvwin::InstanceLock lock(key);
  if (!lock.acquired()) {
    nvwin::allowForegroundHandOver();
    if (!requestShow(QString::fromStdString(nvwin::instanceSocketName(key)), kShowRequestTimeoutMs))
      std::fprintf(stderr, "norvane: another instance is running but did not answer\n");
    return kExitRefused;
  }

  nvwin::attachConsole();
  const std::vector<std::string> args = nvwin::commandLineArgumentsUtf8(argc, argv);

  const runner::LoadedApp app = runner::loadApp(runner::executableDir());
  if (!app.entry) {
    std::fprintf(stderr, "norvane: %s\n", app.error.c_str());
    return kExitRefused;
  }
  std::vector<const char*> argp;
  for (const auto& a : args) argp.push_back(a.c_str());
  argp.push_back(nullptr);
  return app.entry(static_cast<int>(args.size()), argp.data());
}
