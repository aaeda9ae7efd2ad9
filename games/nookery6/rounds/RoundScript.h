#pragma once
#include "engine/frame/lua/LuaGlobalCall.h"
#include "games/nookery6/screens/ScreenServices.h"

#include <string>

namespace nookery6 {

// Logs, once per name in the process, that the game's scripts lack a
// function the round calls.
void reportMissingScript(const std::string& name);

// Calls the game script's global function with the arguments. False when
// the scripts have no such function (reported once per name): a caller that
// waits for the script's answer then takes the awaited step itself.
template <class... A>
bool callRoundScript(const std::string& name, const A&... args)
{
    const Vantor::LuaTableRef function = luaGlobal(name);
    if (!function.isFunction()) {
        reportMissingScript(name);
        return false;
    }
    Vantor::callLuaGlobal(function, args...);
    return true;
}

} // namespace nookery6
