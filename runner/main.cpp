#include <cstdio>
#include <vector>

#include "app_loader.h"

int main(int argc, char** argv) {
  const runner::LoadedApp app = runner::loadApp(runner::executableDir());
  if (!app.entry) {
    std::fprintf(stderr, "norvane: %s\n", app.error.c_str());
    return 1;
  }
  // On Linux the arguments already are the bytes the user typed; pass those after the program name.
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  return app.entry(argc - 1, args.data());
}
