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

    std::filesystem::path root = platform::programFolder().lexically_normal();
    if (root.has_relative_path() && root.filename().empty())
        root = root.parent_path(); // no trailing separator
    if (!path.is_absolute())
        return (root / path).lexically_normal();
    const std::filesystem::path normal = path.lexically_normal();
    // Inside: the path begins with every part of the root.
    if (std::mismatch(root.begin(), root.end(), normal.begin(), normal.end()).first != root.end())
        return std::nullopt;
    return normal;
}

} // namespace io
