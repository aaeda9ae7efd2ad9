#pragma once
#include "engine/frame/lua/LuaTableRef.h"

namespace Vantor {

// Calls the Lua function a reference points at (usually a global of the
// application's state, from LuaState::getGlobal) with the arguments in the
// order given: engine objects as their tables, a null object as nil,
// numbers, texts and booleans as Lua values. Counted objects stay alive
// until the call returns. The call is protected: a script error, or a
// global that is no function, is logged with its traceback and gives nil,
// so a broken scene script never ends the game. No result gives nil, one
// the value, several an array table 1..n.
template <class... A>
LuaVar callLuaGlobal(const LuaTableRef& function, const A&... args)
{
    return function.call(args...);
}

} // namespace Vantor
