/*
 * Opens or wraps a Lua interpreter and runs script text and files in it. An owning state creates
 * the interpreter and closes it at the end; a wrapping one only borrows its handle. To run a
 * chunk, the message handler goes on the stack first, the chunk is loaded above it and called
 * protected, and the first result becomes a LuaVar while a stack guard drops the rest. Native
 * operations that may reach metamethods get the same protection through callProtected.
 */
#include "engine/frame/lua/LuaState.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaStackGuard.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "platform/lua/RawFields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Vantor {
namespace {

// Registry key of the interpreter's main thread, set when the state opens.
constexpr const char* kMainThreadKey = "vantor.mainthread";

// debug.traceback(message, 2) when the debug library is still there. Read
// raw and called only as a C function: this runs as the error handler, for
// the instruction budget's stop with hooks off, where script code (a
// replaced traceback, a metamethod of the globals) would never be stopped.
std::string buildTraceback(lua_State* L, const char* message)
{
    LuaStackGuard guard(L);
    platform::pushRawGlobal(L, "debug");
    if (!lua_istable(L, -1))
        return {};
    platform::pushRawField(L, -1, "traceback");
    if (!lua_iscfunction(L, -1))
        return {};
    lua_pushstring(L, message);
    // Level 1 would be the native function that asked for the trace, so level 2 starts at its
    // caller.
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    const char* text = lua_tostring(L, -1);
    // The text is copied into the returned string before the guard pops the Lua value it points
    // into.
    return text ? text : "";
}

// Text of an error value: strings and numbers as themselves, anything else
// by its type, since a script may raise any value.
const char* errorText(lua_State* L, int index)
{
    const char* text = lua_tostring(L, index);
    return text ? text : lua_typename(L, lua_type(L, index));
}

} // namespace

LuaState::LuaState() : m_owner(true) { init(); }

LuaState::LuaState(lua_State* interpreter) : m_L(interpreter), m_owner(false) {}

LuaState::~LuaState()
{
    if (m_owner && m_L)
        closeLimitedState(m_L);
}

bool LuaState::init()
{
    if (!m_owner)
        return true;
    m_L = newLimitedState();
    if (!m_L)
        return false;
    lua_pushthread(m_L);
    lua_setfield(m_L, LUA_REGISTRYINDEX, kMainThreadKey);
    lua_register(m_L, "_ALERT", onAlert);
    lua_atpanic(m_L, onPanic);
    openSandboxedLibraries(m_L);
    // Comes after the libraries, since the base library would put its own print over this one.
    lua_register(m_L, "print", print);
    // A light user data with a null address is a value of its own, unlike nil, so a script can
    // store it in a table field without removing the field.
    lua_pushlightuserdata(m_L, nullptr);
    lua_setglobal(m_L, "null");
    return true;
}

std::shared_ptr<LuaState> LuaState::onMainThread(std::shared_ptr<LuaState> state)
{
    if (!state || state->m_owner || state->m_mainThread || !state->m_L)
        return state;
    if (state->m_main)
        return state->m_main;
    lua_State* L = state->m_L;
    lua_getfield(L, LUA_REGISTRYINDEX, kMainThreadKey);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    // An interpreter this engine did not open has no key: its handle stays.
    if (!main || main == L) {
        state->m_mainThread = true;
        return state;
    }
    // The new state is marked as the main thread's, so a lookup on it ends at once, and is cached,
    // so values taken through this wrapper share it.
    state->m_main = std::make_shared<LuaState>(main);
    state->m_main->m_mainThread = true;
    return state->m_main;
}

int LuaState::loadChunk(const std::string& text, eLoadSource kind)
{
    switch (kind) {
    case LoadFile: return loadChunkFile(m_L, text);
    case LoadString:
        // Like a C string: the chunk ends at the first zero byte.
        return loadChunkBuffer(m_L, text.c_str(), std::strlen(text.c_str()), text.c_str());
    case LoadArchiveFile: {
        MemoryBuffer_t buffer;
        if (!loadFile(text, buffer, ModeDefault)) {
            // Leaves a message on the stack as a failing Lua loader does, because run reads the
            // error from there.
            lua_pushfstring(m_L, "cannot open %s", text.c_str());
            return LUA_ERRFILE;
        }
        return loadChunkBuffer(m_L, reinterpret_cast<const char*>(buffer.data.data()), buffer.size(), text.c_str());
    }
    }
    lua_pushliteral(m_L, "unknown chunk source");
    return LUA_ERRFILE;
}

LuaVar LuaState::run(const std::string& text, eLoadSource kind)
{
    // Holding a reference here keeps the state, and an interpreter it owns, open until the script
    // has returned.
    auto self = shared();
    if (!m_L)
        return LuaVar(self);
    LuaStackGuard guard(m_L);
    lua_pushcfunction(m_L, onError);
    int handler = lua_gettop(m_L);
    if (loadChunk(text, kind) != 0) {
        log("Lua: cannot load chunk: %s", errorText(m_L, -1));
        return LuaVar::nilOn(self);
    }
    if (protectedCall(m_L, 0, LUA_MULTRET, handler) != 0)
        return LuaVar::nilOn(self);
    if (lua_gettop(m_L) == handler)
        return LuaVar::nilOn(self);
    // Keeps the first result only: with the handler at 1 and three results at 2 to 4, the height
    // becomes 2 and the first result is on top.
    lua_settop(m_L, handler + 1);
    return LuaVar(self, -1);
}

LuaVar LuaState::runFile(const std::string& fileName, bool remember)
{
    if (remember) {
        std::pair<std::string, eLoadSource> entry(fileName, LoadFile);
        // A name is listed once however often it runs, and before the run, so a script that fails
        // is listed too.
        if (std::find(m_scriptList.begin(), m_scriptList.end(), entry) == m_scriptList.end())
            m_scriptList.push_back(entry);
    }
    return run(fileName, LoadFile);
}

LuaVar LuaState::runString(const std::string& code) { return run(code, LoadString); }

// Hands the object over through the global _this, since chunk text cannot carry a native value.
// The chunk moves it to a local and clears the global before the body runs, so a nested
// runMethodCode does not disturb it. The code "return self.x" becomes the body of _wrapper_func,
// whose result the chunk returns.
LuaVar LuaState::runMethodCode(const LuaVar& object, const std::string& code)
{
    {
        LuaStackGuard guard(m_L);
        object.pushOn(m_L);
        platform::setRawGlobal(m_L, "_this");
    }
    return runString("local _wrapper_func = function(self)\t" + code
                     + "\t\t\t\t\t\t\tend\t\t\t\t\t\t\t\t\tlocal _this = _G._this;\t\t\t\t_G._this = nil;"
                       "\t\t\t\t\t\treturn _wrapper_func(_this)\t\t\t");
}

LuaVar LuaState::getGlobals()
{
    LuaStackGuard guard(m_L);
    lua_pushvalue(m_L, LUA_GLOBALSINDEX);
    return LuaVar(shared(), -1);
}

LuaTableRef LuaState::getGlobal(const std::string& name)
{
    return LuaTableRef(getGlobals(), LuaVar::fromString(shared(), name));
}

LuaTableRef LuaState::vtxTable()
{
    LuaTableRef vtx = getGlobal("vtx");
    if (!vtx.isTable())
        vtx.createTable();
    return vtx;
}

void LuaState::unbindVtxFunctions(std::span<const char* const> names, const void* object)
{
    endLuaBindings(object);
    LuaTableRef vtx = getGlobal("vtx");
    // Tested first because getField on a missing table would create one just to clear names in it.
    if (vtx.isTable())
        for (const char* name : names)
            vtx.getField(name).setNil();
}

LuaVar LuaState::newTable()
{
    LuaVar table(shared());
    table.createTable();
    return table;
}

int LuaState::collectGarbage()
{
    int before = lua_gc(m_L, LUA_GCCOUNT, 0);
    lua_gc(m_L, LUA_GCCOLLECT, 0);
    // A drop from 900 to 640 kilobytes gives 260.
    return before - lua_gc(m_L, LUA_GCCOUNT, 0);
}

std::string LuaState::traceback(const std::string& message)
{
    std::string text = buildTraceback(m_L, message.c_str());
    if (!text.empty())
        std::printf("%s\n", text.c_str());
    return text;
}

std::string LuaState::typeName(int type)
{
    static const char* const names[] = {"nil",   "boolean",  "light user data", "number", "string",
                                        "table", "function", "user data",       "thread"};
    // Lua's type codes run from 0 for nil to 8 for a thread; LUA_TNONE is -1 and falls outside the
    // array.
    if (type < 0 || type > 8)
        return "none";
    return names[type];
}

void LuaState::luaGetNumberField(lua_State* L, const char* field, double& out)
{
    if (!lua_istable(L, 2))
        return;
    LuaStackGuard guard(L);
    lua_getfield(L, 2, field);
    if (lua_isnumber(L, -1))
        out = lua_tonumber(L, -1);
}

int LuaState::onError(lua_State* L)
{
    std::string text = buildTraceback(L, errorText(L, 1));
    log("Lua error: %s", text.empty() ? errorText(L, 1) : text.c_str());
    lua_pushnil(L);
    return 1;
}

// With two arguments the stack goes from t, k to onError, function, t, k, and handler is the
// position of onError. A failure leaves one error value, which gives way to nresults nils, so the
// stack ends at the same height whether or not the call worked. This needs a fixed nresults, not
// LUA_MULTRET.
void LuaState::callProtected(lua_State* L, int (*function)(lua_State*), int nargs, int nresults)
{
    lua_pushcfunction(L, onError);
    lua_insert(L, -nargs - 1);
    lua_pushcfunction(L, function);
    lua_insert(L, -nargs - 1);
    int handler = lua_gettop(L) - nargs - 1;
    if (protectedCall(L, nargs, nresults, handler) != 0) {
        lua_pop(L, 1);
        for (int i = 0; i < nresults; ++i)
            lua_pushnil(L);
    }
    lua_remove(L, handler);
}

int LuaState::onAlert(lua_State* L)
{
    std::string text = buildTraceback(L, lua_gettop(L) > 0 ? errorText(L, 1) : "");
    log("Lua alert: %s", text.c_str());
    return 0;
}

// A panic is an error outside every protected call; Lua ends the process
// once this returns, so the message must be out before that.
int LuaState::onPanic(lua_State* L)
{
    log("Lua panic: %s", errorText(L, -1));
    return 0;
}

// Scripts may call print freely: it converts its arguments as Lua's own does
// but writes nothing anywhere.
int LuaState::print(lua_State* L)
{
    int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            return luaL_error(L, "'tostring' must return a string to 'print'");
        lua_pop(L, 1);
    }
    return 0;
}

} // namespace Vantor
