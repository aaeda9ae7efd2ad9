#pragma once
#include <filesystem>

namespace platform {

// Where a program and its user's files live. The user folders follow the XDG
// base-directory rules and are created (mode 0700) on first use.
std::filesystem::path programFolder(); // folder of the running executable
std::filesystem::path userDataFolder(); // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path userConfigFolder(); // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path runtimeFolder(); // $XDG_RUNTIME_DIR, else a private folder in the user's cache
std::filesystem::path systemConfigFolder(); // first of $XDG_CONFIG_DIRS, else /etc/xdg (read-only)

} // namespace platform
