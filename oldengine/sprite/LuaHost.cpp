/*
 * Runs the one Lua state that sprite and canvas bindings share, fills class metatables in its
 * registry and turns script failures into messages. A class is set up by copying its base's
 * entries, running its script and merging the table that script left in "qm" with the native
 * methods. The utility script has to run before class scripts that rely on "qm". Methods put the
 * Lua stack back to its earlier height, since callers keep their own values below.
 */
#include "oldengine/sprite/LuaHost.h"

#include "oldengine/io/LooseFile.h"
#include "oldengine/lang/ResourceString.h"
#include "platform/lua/RawFields.h"
#include "platform/lua/ScriptLimits.h"
#include "platform/system/MessageBox.h"

#include <cstdio>
#include <string>

namespace sprite {

bool luaDisabled = true;

namespace {

LuaHost* current = nullptr;

// The text of the error value on top of the stack; a script may raise a
// value that is no text (error({})).
const char* errorText(lua_State* L)
{
    const char* text = lua_tostring(L, -1);
    return text ? text : "(no error text)";
}

int alert(lua_State* L)
{
    LuaHost::instance().reportError("Lua Alert");
    lua_settop(L, 0);
    return 0;
}

int panic(lua_State*)
{
    LuaHost::instance().reportError("Lua Panic");
    return 0;
}

int resourceString(lua_State* L)
{
    // An argument error leaves the function here, before any String has been built.
    const char* key = luaL_checklstring(L, 1, nullptr);
    const lang::String text = lang::getResourceString(lang::String(key));
    lua_pushstring(L, text.c_str());
    return 1;
}

// Copies every entry of the table at from into the table at to (both
// absolute indices).
void copyEntries(lua_State* L, int from, int to)
{
    lua_pushnil(L);
    while (lua_next(L, from) != 0) {
        // lua_next needs the key back for its next step, while lua_settable consumes a key and a
        // value. The stack goes from key, value to key, key, value, and one key remains after the
        // store.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_settable(L, to);
    }
}

} // namespace

LuaHost& LuaHost::instance()
{
    // Made at the first use and kept to the end of the process.
    if (!current)
        current = new LuaHost;
    return *current;
}

void LuaHost::restart()
{
    // References and lua_State pointers taken from the old host dangle after this.
    delete current;
    current = new LuaHost;
}

LuaHost::LuaHost() : m_L(platform::newLimitedState())
{
    lua_pushcfunction(m_L, alert);
    lua_setglobal(m_L, "_ALERT");
    lua_atpanic(m_L, panic);
    platform::openSandboxedLibraries(m_L, m_folder);
}

LuaHost::~LuaHost() { platform::closeLimitedState(m_L); }

std::optional<std::filesystem::path> LuaHost::Folder::resolve(const std::string& name) const
{
    if (prefix.isEmpty())
        return io::looseFilePath(lang::String(name.c_str()));
    return io::looseFilePath(lang::String((std::string(prefix.c_str()) + "/" + name).c_str()));
}

void LuaHost::setScriptFolder(const lang::String& folder) { m_folder.prefix = folder; }

int LuaHost::loadScript(const char* name) { return platform::loadChunkFile(m_L, m_folder, name); }

void LuaHost::reportError(const char* title)
{
    // The text belongs to the Lua value, so that value has to stay on the stack until the message
    // box has closed.
    const char* text = errorText(m_L);
    std::fprintf(stderr, "%s%s%s\n", title ? title : "", title ? ": " : "", text);
    platform::MessageBoxRequest box;
    box.title = title ? title : "Script Error";
    box.text = text;
    platform::messageBox(box);
}

int LuaHost::setupMetatableForClass(const LuaClassBinding& binding)
{
    lua_State* L = m_L;
    const int top = lua_gettop(L);
    luaL_getmetatable(L, binding.metatable);
    const bool made = !lua_isnil(L, -1);
    lua_settop(L, top);
    if (made)
        return 0;

    luaL_newmetatable(L, binding.metatable);
    const int metatable = lua_gettop(L);
    if (binding.base) {
        // The base is looked up, not set up, so its class has to be bound earlier for its entries
        // to be inherited. They are copied once: methods added to the base later do not reach this
        // class.
        luaL_getmetatable(L, binding.base);
        if (lua_istable(L, -1))
            copyEntries(L, lua_gettop(L), metatable);
        lua_pop(L, 1);
    }
    auto registerNatives = [&] {
        // The metatable is its own "__index", so methods are found in it directly. This also
        // replaces the "__index" copied from the base, which would lead lookups to the base's
        // methods.
        lua_pushvalue(L, metatable);
        lua_setfield(L, metatable, "__index");
        lua_pushvalue(L, metatable);
        luaL_register(L, nullptr, binding.functions);
        lua_pop(L, 1);
    };
    // Whoever writes last wins. Here the natives go in first and the script's functions overwrite
    // them; for other classes the natives are registered after the merge.
    if (binding.scriptOverridesNatives)
        registerNatives();
    // A failed load and a failed run both leave one error value on top, so one branch handles
    // both.
    if (loadScript(binding.script) != 0 || platform::protectedCall(L, 0, 0, 0) != 0) {
        if (binding.scriptOverridesNatives) {
            std::fprintf(stderr, "%s\n", errorText(L));
        } else {
            reportError("setupMetatableForClass");
            lua_settop(L, top);
            return 1;
        }
        lua_pop(L, 1);
    }
    lua_getglobal(L, "qm");
    const int qm = lua_gettop(L);
    if (lua_istable(L, qm)) {
        lua_getfield(L, qm, binding.className);
        if (lua_istable(L, -1)) {
            copyEntries(L, lua_gettop(L), metatable);
            // A derived class table finds its class's methods; the root
            // class table stays as its script made it.
            if (!binding.scriptOverridesNatives) {
                lua_pushvalue(L, metatable);
                lua_setmetatable(L, -2);
            }
        }
    }
    if (!binding.scriptOverridesNatives)
        registerNatives();
    lua_settop(L, top);
    return 0;
}

void LuaHost::protectedCall(int argumentCount, int resultCount)
{
    lua_State* L = m_L;
    // With 2 arguments and a stack height of 5, the function sits at index 3.
    const int function = lua_gettop(L) - argumentCount;
    // The handler is looked up before the call protects anything: round
    // the tables' metamethods.
    platform::pushRawGlobal(L, "debug");
    if (lua_istable(L, -1)) {
        platform::pushRawField(L, -1, "traceback");
        if (lua_isfunction(L, -1)) {
            lua_remove(L, -2); // debug
            // The handler goes below the function because the call removes the function and its
            // arguments but leaves the handler. On success it is taken out from under the results.
            lua_insert(L, function);
            if (platform::protectedCall(L, argumentCount, resultCount, function) != 0) {
                reportError(nullptr);
                lua_pop(L, 2); // the error and the traceback
            } else {
                lua_remove(L, function);
            }
            return;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Without a usable traceback the function is not called at all; it is dropped with its
    // arguments, and no results are pushed.
    lua_settop(L, function - 1);
}

void LuaHost::loadUtilityScript()
{
    if (m_utilityLoaded)
        return;
    // Set before the script runs, so a failing script is tried once and not again for each new
    // object.
    m_utilityLoaded = true;
    lua_State* L = m_L;
    const int top = lua_gettop(L);
    if (loadScript("Utility.lua") != 0 || platform::protectedCall(L, 0, 0, 0) != 0) {
        std::fprintf(stderr, "%s\n", errorText(L));
    } else {
        lua_getglobal(L, "qm");
        if (lua_istable(L, -1)) {
            const luaL_Reg functions[] = {{"getResourceString", resourceString}, {nullptr, nullptr}};
            luaL_register(L, nullptr, functions);
        }
    }
    lua_settop(L, top);
}

} // namespace sprite
