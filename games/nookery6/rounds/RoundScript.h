#pragma once
#include "engine/frame/lua/LuaGlobalCall.h"
#include "games/nookery6/screens/ScreenServices.h"

#include <string>

namespace nookery6 {

// Calls the game script's global function with the arguments. False when
// the scripts have no such function (reported once per name): a caller that
// waits for the script's answer then takes the awaited step itself.
template <class... A>
bool callRoundScript(const std::string& name, const A&... args)
{
    return Vantor::callLuaGlobalIfPresent(luaGlobal(name), args...);
}

} // namespace nookery6
