#pragma once
#include "engine/frame/lua/LuaTableRef.h"

namespace Vantor {

// Whether the reference holds something to call. A missing (nil) function
// is reported once per name, so a script that lacks it does not flood the
// log.
bool isLuaFunctionPresent(const LuaTableRef& function);

// Calls the Lua function a reference points at (usually a global of the
// application's state, from LuaState::getGlobal) with the arguments in the
// order given: engine objects as their tables, a null object as nil,
// numbers, texts and booleans as Lua values. Counted objects stay alive
// until the call returns. The call is protected: a script error, or a
// global that is no function, is logged with its traceback and gives nil,
// so a broken scene script never ends the game. A missing function is
// skipped (see isLuaFunctionPresent). No result gives nil, one the value,
// several an array table 1..n.
template <class... A>
LuaVar callLuaGlobal(const LuaTableRef& function, const A&... args)
{
    if (!isLuaFunctionPresent(function))
        return LuaVar();
    return function.call(args...);
}

// The same call for a caller that waits for the function's answer: false
// when the function is missing, so that the caller does the awaited step
// itself.
template <class... A>
bool callLuaGlobalIfPresent(const LuaTableRef& function, const A&... args)
{
    if (!isLuaFunctionPresent(function))
        return false;
    function.call(args...);
    return true;
}

} // namespace Vantor
