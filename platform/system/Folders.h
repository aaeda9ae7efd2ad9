#pragma once
#include <filesystem>
#include <optional>

namespace platform {

// Where a program and its user's files live. The user folders follow the XDG
// base-directory rules and are created (mode 0700) on first use.
std::filesystem::path programFolder(); // folder of the running executable
std::filesystem::path userDataFolder(); // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path userConfigFolder(); // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path runtimeFolder(); // $XDG_RUNTIME_DIR, else a private folder in the user's cache
std::filesystem::path systemConfigFolder(); // first of $XDG_CONFIG_DIRS, else /etc/xdg (read-only)

// The path (relative to root, or absolute) with every link on its way
// followed, when that real place lies inside root's real place; nothing when
// it leads out, so that a link planted in a data folder opens nothing
// outside it. A path whose end does not exist yet is resolved as far as it
// exists.
std::optional<std::filesystem::path> realPathInside(const std::filesystem::path& root,
                                                    const std::filesystem::path& path);

} // namespace platform
