/*
 * Checks a Lua function before it is called: any value but nil passes, and a missing one is logged
 * only the first time its key is seen.
 */
#include "engine/frame/lua/LuaGlobalCall.h"

#include "engine/frame/core/Log.h"

#include <set>
#include <string>

namespace Vantor {

bool isLuaFunctionPresent(const LuaTableRef& function)
{
    if (!function.isNil())
        return true;
    // Lua runs on the main thread only.
    static std::set<std::string> reported;
    const std::string name = function.key().toStdString();
    if (reported.insert(name).second)
        log("callLuaGlobal: no Lua function \"%s\"; its calls are skipped", name.c_str());
    return false;
}

} // namespace Vantor
