#include "oldengine/io/LooseFile.h"

#include "platform/system/Folders.h"

#include <algorithm>
#include <string>

namespace io {

std::optional<std::filesystem::path> looseFilePath(const lang::String& name)
{
    std::string text(name.c_str(), size_t(name.length()));
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::filesystem::path path(text);
    if (path.empty() || std::find(path.begin(), path.end(), "..") != path.end())
        return std::nullopt;

    // Inside, links followed: a link in the program's folder leads nowhere
    // else.
    return platform::realPathInside(platform::programFolder(), path.lexically_normal());
}

} // namespace io
