#pragma once
// Material Icons code points the task pages use beyond the shared ones.

namespace refresh_icons {
inline constexpr char16_t swap = 0xe8d4, person = 0xe7fd, refresh = 0xe5d5, play = 0xe037,
                          batteryAlert = 0xe19c, save = 0xe161;
}
