#include "engine/frame/lua/LuaSandbox.h"

#include "engine/frame/files/FilePaths.h"
#include "platform/lua/ScriptSandbox.h"

namespace Vantor {
namespace {

// The data folder is the working directory; isSafeDataPath logs a refusal.
class DataFolderScripts : public platform::ScriptFolder {
public:
    std::optional<std::filesystem::path> resolve(const std::string& name) const override
    {
        if (!isSafeDataPath(name))
            return std::nullopt;
        return std::filesystem::path(name);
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
