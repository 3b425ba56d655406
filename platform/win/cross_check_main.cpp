// Links the Windows half into a console program, so a missing library or symbol fails the cross build.
#include "win_layer.h"

int main(int argc, char** argv) {
  nvwin::InstanceLock lock(nvwin::instanceKey());
  nvwin::allowForegroundHandOver();
  nvwin::attachConsole();
  bool light = true;
  nvwin::systemUsesLightTheme(light);
  nvwin::applyTitleBarTheme(nullptr);
  return static_cast<int>(nvwin::commandLineArgumentsUtf8(argc, argv).size()) + (lock.acquired() ? 0 : 1) +
         (nvwin::isThemeChangeMessage(0, 0, 0) ? 1 : 0) + int(nvwin::instanceSocketName("k").size());
}
