#pragma once

#include <string>
#include <vector>

namespace runner {

// Signature of the application's entry point inside data/app.so: the arguments after the
// program name, as UTF-8.
using AppEntry = int (*)(int argc, const char* const* argv);
inline constexpr const char* kAppEntryName = "norvane_app_main";

// The folder holding the running executable (never the working directory).
std::string executableDir();

struct LoadedApp {
  AppEntry entry = nullptr;
  std::string error;  // set when entry is null
};

// Loads DIR/data/app.so and resolves the entry point.
LoadedApp loadApp(const std::string& exeDir);

}  // namespace runner
