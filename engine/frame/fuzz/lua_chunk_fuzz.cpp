// Feeds arbitrary bytes to the sandbox's chunk loader and runs what loads in
// the engine's sandboxed state, with an instruction budget (a fuzzed script
// may loop): precompiled chunks must be refused, and the sandbox's loaders
// (load, loadstring, loadfile, dofile, require) must hold against any script.
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaState.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace {

void outOfBudget(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget spent"); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Vantor::LuaState state;
    lua_State* L = state.interpreter();
    const int top = lua_gettop(L);
    if (Vantor::loadChunkBuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
        lua_sethook(L, outOfBudget, LUA_MASKCOUNT, 20000);
        lua_pcall(L, 0, 0, 0);
        lua_sethook(L, nullptr, 0, 0);
    }
    lua_settop(L, top);
    return 0;
}
