#include "engine/frame/lua/LuaSandbox.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FilePaths.h"
#include "platform/lua/ScriptSandbox.h"
#include "platform/system/Folders.h"

namespace Vantor {
namespace {

// The data folder is the working directory; isSafeDataPath logs a refusal.
// Scripts name files of the data folder only (not saved data, not even
// their own game's), and a link there leads nowhere else.
class DataFolderScripts : public platform::ScriptFolder {
public:
    std::optional<std::filesystem::path> resolve(const std::string& name) const override
    {
        if (!isSafeDataPath(name))
            return std::nullopt;
        std::error_code error;
        std::optional<std::filesystem::path> real;
        if (!std::filesystem::path(name).is_absolute())
            real = platform::realPathInside(std::filesystem::current_path(error), name);
        if (!real)
            log("Refused the script path '%s': it leaves the data folder.\n", name.c_str());
        return real;
    }
};

const DataFolderScripts dataFolderScripts;

} // namespace

int loadChunkBuffer(lua_State* L, const char* data, size_t size, const char* chunkName)
{
    return platform::loadChunkBuffer(L, data, size, chunkName);
}

int loadChunkFile(lua_State* L, const std::string& fileName)
{
    return platform::loadChunkFile(L, dataFolderScripts, fileName);
}

void openSandboxedLibraries(lua_State* L) { platform::openSandboxedLibraries(L, dataFolderScripts); }

} // namespace Vantor
