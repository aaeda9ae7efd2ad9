/*
 * Runs scripts, calls Lua functions and turns Lua values into C++ ones, all on the interpreter
 * held by the shared state. Both script loaders end in runLoaded, which shows a box on failure,
 * while the callFunction family meets in call, which logs an error raised by the function and
 * returns an empty result. Script runs, calls and field reads hold a stack guard, so their early
 * returns pop nothing themselves.
 */
#include "games/nookery5/engine/Lua.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaObject.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaStackGuard.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/scene/GameNode.h"
#include "platform/lua/RawFields.h"

#include <cstdlib>

namespace Vantor {
namespace {

// Each kind pushes exactly one value, because call passes the number of arguments, not the number
// of pushed values, to the protected call. Text goes in with its length, so embedded zero bytes
// survive.
void pushArgument(lua_State* L, const LuaArgument& argument)
{
    switch (argument.kind) {
    case LuaArgument::kBoolean: lua_pushboolean(L, argument.booleanValue); break;
    case LuaArgument::kNumber: lua_pushnumber(L, argument.numberValue); break;
    case LuaArgument::kString: lua_pushlstring(L, argument.text.data(), argument.text.size()); break;
    case LuaArgument::kTable: lua_rawgeti(L, LUA_REGISTRYINDEX, argument.reference); break;
    // Any other kind still takes its place among the arguments.
    default: lua_pushnil(L); break;
    }
}

} // namespace

Lua::Lua(std::shared_ptr<LuaState> state) : m_state(std::move(state)) {}

bool Lua::init() { return interpreter() != nullptr; }

lua_State* Lua::interpreter() const { return m_state ? m_state->interpreter() : nullptr; }

// Takes the status of a load that left either the chunk or an error message on top of the stack. A
// failed load skips the run, and both kinds of failure then reach reportError with their message
// on top. The callers check the interpreter and hold the guard, since a chunk may leave any number
// of results.
bool Lua::runLoaded(int status, const std::string& caption)
{
    lua_State* L = interpreter();
    if (status == 0)
        status = Vantor::protectedCall(L, 0, LUA_MULTRET, 0);
    if (status == 0)
        return true;
    reportError(caption.c_str());
    return false;
}

bool Lua::runScript(const std::string& path)
{
    return defaultArchiveMode() != 0 ? runScriptFromArchive(path) : runScriptFile(path);
}

bool Lua::runScriptFromArchive(const std::string& path)
{
    lua_State* L = interpreter();
    if (!L)
        return false;
    LuaStackGuard guard(L);
    MemoryBuffer_t buffer;
    // Starting from an error status sends an unreadable file down the same path as a chunk that
    // does not compile; the message pushed below stands in for the one the loader would have left.
    int status = LUA_ERRFILE;
    if (loadFile(path, buffer, ModeDefault))
        status = loadChunkBuffer(L, reinterpret_cast<const char*>(buffer.data.data()), buffer.size(), path.c_str());
    else
        lua_pushfstring(L, "cannot open %s", path.c_str());
    return runLoaded(status, "Script Error");
}

bool Lua::runScriptFile(const std::string& path)
{
    lua_State* L = interpreter();
    if (!L)
        return false;
    LuaStackGuard guard(L);
    return runLoaded(loadChunkFile(L, path), "Script Error in " + path);
}

void Lua::reportError(const char* caption)
{
    lua_State* L = interpreter();
    // An error value that is neither text nor a number has no string form and gives a box with
    // empty text.
    const char* text = L ? lua_tostring(L, -1) : nullptr;
    showMessageBox(text ? text : "", caption ? caption : "Script Error");
}

LuaResult Lua::callFunction0(const std::string& name) { return call(name, {}); }

LuaResult Lua::callFunction1(const std::string& name, const LuaArgument& a1) { return call(name, {&a1}); }

LuaResult Lua::callFunction2(const std::string& name, const LuaArgument& a1, const LuaArgument& a2)
{
    return call(name, {&a1, &a2});
}

LuaResult Lua::callFunction3(const std::string& name, const LuaArgument& a1, const LuaArgument& a2,
                             const LuaArgument& a3)
{
    return call(name, {&a1, &a2, &a3});
}

LuaResult Lua::callFunction4(const std::string& name, const LuaArgument& a1, const LuaArgument& a2,
                             const LuaArgument& a3, const LuaArgument& a4)
{
    return call(name, {&a1, &a2, &a3, &a4});
}

LuaResult Lua::callFunction5(const std::string& name, const LuaArgument& a1, const LuaArgument& a2,
                             const LuaArgument& a3, const LuaArgument& a4, const LuaArgument& a5)
{
    return call(name, {&a1, &a2, &a3, &a4, &a5});
}

// Leaves the traceback handler, the tables walked through, the function and its arguments on the
// stack in that order. The result is empty, with ran false, when there is no interpreter, no
// traceback function or an error.
LuaResult Lua::call(const std::string& name, std::initializer_list<const LuaArgument*> arguments)
{
    lua_State* L = interpreter();
    if (!L)
        return {};
    LuaStackGuard guard(L);
    // Without debug.traceback nothing is called, silently.
    platform::pushRawGlobal(L, "debug");
    if (!lua_istable(L, -1))
        return {};
    platform::pushRawField(L, -1, "traceback");
    if (!lua_isfunction(L, -1))
        return {};
    // An absolute index, because everything pushed from here on would shift a relative one.
    const int handler = lua_gettop(L);

    // Walks the dotted name from the globals table, each step reading from the table the last one
    // pushed. For "a.bc" the dot is at 1, so "a" is fetched and start becomes 2; no further dot is
    // found, "bc" is fetched and the loop ends with the function on top.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    while (lua_istable(L, -1)) {
        const std::size_t dot = name.find('.', start);
        platform::pushRawField(L, -1,
                               name.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    for (const LuaArgument* argument : arguments)
        pushArgument(L, *argument);
    // Exactly one result is asked for, so a function that returns nothing yields nil: ran is true
    // and the other fields keep their defaults.
    if (Vantor::protectedCall(L, static_cast<int>(arguments.size()), 1, handler) != 0) {
        const char* error = lua_tostring(L, -1);
        log("Error in Lua function%s%s: %s\n", name.empty() ? "" : " ", name.c_str(), error ? error : "");
        return {};
    }
    LuaResult result;
    result.ran = true;
    switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN: result.boolean = lua_toboolean(L, -1) != 0; break;
    case LUA_TNUMBER: result.number = lua_tonumber(L, -1); break;
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        result.text.assign(text, length);
        result.isText = true;
        break;
    }
    case LUA_TTABLE: result.object = toObject(L); break;
    default: break;
    }
    return result;
}

void Lua::getNumberField(lua_State* L, int index, const char* key, double& out)
{
    LuaStackGuard guard(L);
    if (!lua_istable(L, index))
        return;
    platform::pushRawField(L, index, key);
    // The actual type is tested because Lua's own conversion would also accept text, which is
    // parsed separately below.
    if (lua_type(L, -1) == LUA_TNUMBER) {
        out = lua_tonumber(L, -1);
        return;
    }
    if (lua_type(L, -1) != LUA_TSTRING)
        return;
    const char* text = lua_tostring(L, -1);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be a number: "12" is taken, "12px" stops at the "p" and is refused, and
    // an empty text leaves end at its start.
    if (end != text && *end == '\0')
        out = value;
}

bool Lua::isObject(lua_State* L) { return toObject(L) != nullptr; }

GameNode* Lua::toObject(lua_State* L)
{
    if (!L || !lua_istable(L, -1))
        return nullptr;
    // Only the address of a live engine object counts (the engine's handle
    // check): a script can put any user datum under the field.
    return dynamic_cast<GameNode*>(luaObjectHandleAt(L, -1));
}

// Without an interpreter it answers 1, the same as a failed class script. The base name comes
// first here but second in the engine's call.
int Lua::setupMetatableForClass(const char* baseName, const char* className, const char* scriptPath,
                                const char* tableName, const luaL_Reg* functions)
{
    lua_State* L = interpreter();
    if (!L)
        return 1;
    return makeClassMetatable(L, className, baseName, scriptPath, tableName, functions);
}

} // namespace Vantor
