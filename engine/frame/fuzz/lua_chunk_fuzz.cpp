// Feeds arbitrary bytes to the sandbox's chunk loader and runs what loads in
// the engine's sandboxed state: precompiled chunks must be refused, and the
// script loaders (load, loadstring, loadfile, dofile, require) and the
// read-only files (io.open, io.lines, io.input) must hold against any
// script. The data folder is a temporary one with a script, a module and a
// text to find. A script may loop and may build strings of any size, so it
// runs on an instruction budget and a memory budget; os.exit, which would
// end the fuzzer, and debug.sethook, which would lift the budget, are taken
// away. Built with QM_FUZZ_LUA_SOURCE, Lua itself
// is instrumented, so its parser and interpreter guide the fuzzer too.
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaState.h"
#include "testing/DataFolder.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void outOfBudget(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget spent"); }

// Lua's allocator with a cap: a request beyond it fails, which Lua raises
// as a memory error inside the protected call.
constexpr std::size_t kMemoryBudget = 64 << 20;
std::size_t memoryInUse = 0;

void* budgetedAlloc(void*, void* block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        memoryInUse -= block ? oldSize : 0;
        return nullptr;
    }
    const std::size_t held = block ? oldSize : 0;
    if (newSize > held && memoryInUse + (newSize - held) > kMemoryBudget)
        return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved)
        memoryInUse = memoryInUse - held + newSize;
    return moved;
}

struct Sandbox {
    Sandbox()
    {
        data.write("script/ok.lua", "return 'plain'");
        data.write("module/part.lua", "return { value = 42 }");
        data.write("notes.txt", "first\nsecond\n");
        // Scripts may read the standard input; here it is empty.
        if (!std::freopen("/dev/null", "r", stdin))
            std::abort();
        lua_State* L = state.interpreter();
        memoryInUse = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024
                      + static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
        lua_setallocf(L, budgetedAlloc, nullptr);
        for (const auto& [table, field] : {std::pair{"os", "exit"}, std::pair{"debug", "sethook"}}) {
            lua_getglobal(L, table);
            lua_pushnil(L);
            lua_setfield(L, -2, field);
            lua_pop(L, 1);
        }
    }

    testing_support::DataFolder data;
    Vantor::LuaState state;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Sandbox sandbox;
    lua_State* L = sandbox.state.interpreter();
    const int top = lua_gettop(L);
    if (Vantor::loadChunkBuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
        lua_sethook(L, outOfBudget, LUA_MASKCOUNT, 20000);
        lua_pcall(L, 0, 0, 0);
        lua_sethook(L, nullptr, 0, 0);
    }
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
