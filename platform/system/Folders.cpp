#include "platform/system/Folders.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

fs::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return fs::temp_directory_path();
}

// The XDG rules ignore relative values.
fs::path fromEnvironment(const char* name, const fs::path& fallback)
{
    const char* value = std::getenv(name);
    if (value && *value == '/')
        return value;
    return fallback;
}

fs::path ensurePrivate(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    return folder;
}

} // namespace

fs::path programFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path();
    return exe.parent_path();
}

fs::path userDataFolder() { return ensurePrivate(fromEnvironment("XDG_DATA_HOME", homeFolder() / ".local/share")); }

fs::path userConfigFolder() { return ensurePrivate(fromEnvironment("XDG_CONFIG_HOME", homeFolder() / ".config")); }

fs::path runtimeFolder()
{
    // Without a session runtime folder, a private folder in the user's own
    // cache: a fixed name under /tmp could be made first by another user.
    fs::path fallback = fromEnvironment("XDG_CACHE_HOME", homeFolder() / ".cache") / "quillmarch-runtime";
    return ensurePrivate(fromEnvironment("XDG_RUNTIME_DIR", fallback));
}

fs::path systemConfigFolder()
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    if (dirs && *dirs == '/') {
        std::string first(dirs);
        return first.substr(0, first.find(':'));
    }
    return "/etc/xdg";
}

std::optional<fs::path> realPathInside(const fs::path& root, const fs::path& path)
{
    std::error_code error;
    const fs::path realRoot = fs::weakly_canonical(root, error);
    if (error)
        return std::nullopt;
    const fs::path real = fs::weakly_canonical(path.is_absolute() ? path : root / path, error);
    if (error)
        return std::nullopt;
    // Inside: the real path begins with every part of the real root.
    if (std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end()).first != realRoot.end())
        return std::nullopt;
    return real;
}

} // namespace platform
