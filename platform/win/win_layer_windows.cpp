// Windows: the wide command line, a named mutex per session, the parent's console, and the DWM
// dark-mode attribute read from the user's "AppsUseLightTheme".
#include <windows.h>
#include <dwmapi.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "win_layer.h"

namespace nvwin {

namespace {

constexpr DWORD kDwmUseImmersiveDarkMode = 20;

// Called twice on purpose: the first call only measures, the second fills. The byte count is
// passed explicitly, so no terminator is counted; the two UTF-8 bytes of "é" give n = 1. A failed
// measurement gives an empty string.
std::wstring widen(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

void openDebugConsole() {
  // Fails when the process already has a console, and the streams then stay as they are.
  if (!AllocConsole()) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
}

}  // namespace

std::vector<std::string> commandLineArgumentsUtf8(int, char**) {
  int count = 0;
  // Splits the process's own UTF-16 command line, so the parameters stay unnamed. Element 0 is the
  // program name, hence the loop from 1.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return {};
  std::vector<std::string> out;
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  for (int i = 1; i < count; ++i) {
    const auto* w = reinterpret_cast<const char16_t*>(argv[i]);
    out.push_back(w ? utf16ToUtf8(std::u16string_view(w)) : std::string());
  }
  // One block holds the pointer array and its strings, so this must follow the last conversion.
  LocalFree(argv);
  return out;
}

std::string instanceKey() {
  if (const char* k = std::getenv("NORVANE_INSTANCE"); k && *k) return k;
  return "norvane";
}

std::string instanceSocketName(const std::string& key) { return key; }

InstanceLock::InstanceLock(const std::string& key) {
  const std::wstring name = L"Local\\" + widen(key);
  HANDLE h = CreateMutexW(nullptr, TRUE, name.c_str());
  if (!h) return;
  // A taken name still yields a valid handle; only the last error tells the two apart, so no other
  // API call may come in between.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(h);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  acquired_ = true;
}

InstanceLock::~InstanceLock() {
  if (acquired_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

void allowForegroundHandOver() { AllowSetForegroundWindow(ASFW_ANY); }

void attachConsole() {
  // Attaching fails when the parent has no console; a new one is opened only under a debugger.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) openDebugConsole();
}

bool systemUsesLightTheme(bool& light) {
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG rc = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  // The caller's value stays untouched unless the setting was read.
  if (rc != ERROR_SUCCESS) return false;
  light = value != 0;
  return true;
}

void applyTitleBarTheme(void* nativeWindow) {
  bool light = true;
  if (!nativeWindow || !systemUsesLightTheme(light)) return;
  // The attribute is read as a four-byte BOOL, so the one-byte bool cannot be passed directly.
  const BOOL dark = light ? FALSE : TRUE;
  DwmSetWindowAttribute(static_cast<HWND>(nativeWindow), kDwmUseImmersiveDarkMode, &dark, sizeof dark);
}

bool isThemeChangeMessage(unsigned message, std::uintptr_t, std::intptr_t lParam) {
  if (message == WM_DWMCOLORIZATIONCOLORCHANGED) return true;
  // A switch of the light/dark setting arrives as this broadcast.
  if (message == WM_SETTINGCHANGE && lParam)
    return lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"ImmersiveColorSet") == 0;
  return false;
}

}  // namespace nvwin
