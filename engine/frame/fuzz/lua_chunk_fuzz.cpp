// Feeds arbitrary bytes to the sandbox's chunk loader and runs what loads in
// the engine's sandboxed state: precompiled chunks must be refused, and the
// script loaders (load, loadstring, loadfile, dofile, require) and the
// read-only files (io.open, io.lines, io.input) must hold against any
// script. The data folder is a temporary one with a script, a module and a
// text to find. A script may loop and may build strings of any size: it
// runs on the engine's instruction budget and memory cap, smaller here so
// that an input takes little time (the sandbox has taken os.exit, which
// would end the fuzzer, and debug.sethook, which would lift the budget,
// away). The folder is the current one only while an input runs. Built with
// QM_FUZZ_LUA_SOURCE, Lua itself
// is instrumented, so its parser and interpreter guide the fuzzer too.
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaState.h"
#include "testing/DataFolder.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Sandbox {
    Sandbox()
    {
        data.write("script/ok.lua", "return 'plain'");
        data.write("module/part.lua", "return { value = 42 }");
        data.write("notes.txt", "first\nsecond\n");
        // Scripts may read the standard input; here it is empty.
        if (!std::freopen("/dev/null", "r", stdin))
            std::abort();
        Vantor::setScriptLimits(L, 64 << 20, 2'000'000);
        data.leave();
    }

    testing_support::DataFolder data;
    Vantor::LuaState state;
    lua_State* L = state.interpreter();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Sandbox sandbox;
    lua_State* L = sandbox.L;
    sandbox.data.enter();
    const int top = lua_gettop(L);
    if (Vantor::loadChunkBuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0)
        Vantor::protectedCall(L, 0, 0, 0);
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    sandbox.data.leave();
    return 0;
}
