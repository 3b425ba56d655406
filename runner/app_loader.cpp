/*
 * Finds the folder of the running executable through /proc/self/exe and resolves the application's
 * entry point from the library below it; a failure comes back as an empty string or an error text.
 */
#include "app_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace runner {

std::string executableDir() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the returned length bounds the string.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

LoadedApp loadApp(const std::string& exeDir) {
  LoadedApp out;
  const std::string lib = exeDir + "/data/app.so";
  // RTLD_NOW: a missing symbol fails here, with a message, not later at a call.
  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    out.error = "cannot load " + lib + ": " + (why ? why : "unknown error");
    return out;
  }
  void* sym = dlsym(handle, kAppEntryName);
  if (!sym) {
    out.error = std::string("entry point ") + kAppEntryName + " not found in " + lib;
    return out;
  }
  // No dlclose: entry is valid only while the library stays loaded.
  out.entry = reinterpret_cast<AppEntry>(sym);
  return out;
}

}  // namespace runner
