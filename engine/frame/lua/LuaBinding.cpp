/*
 * Connects engine objects and their classes to Lua. makeClassMetatable() builds one flat metatable
 * per class out of base fields, the script's class table and native functions, and bindLuaClass()
 * sets it on an object's table. luaObjectHandleAt() goes the other way, from a Lua value to the
 * engine object behind it. Closures bound to an object share a life flag kept by the object's
 * address; endLuaBindings() clears the flag and forgets the address, and the closures still
 * holding it see the change.
 */
#include "engine/frame/lua/LuaBinding.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "platform/lua/RawFields.h"

#include <unordered_map>

namespace Vantor {

const char* luaObjectField() { return engineVariant() == EngineVariant::Nookery5 ? "__c++" : "__cpp"; }

std::string classScriptPath(const char* fileName)
{
    return std::string(engineVariant() == EngineVariant::Nookery5 ? "script/" : "engine/") + fileName;
}

int loadClassScript(lua_State* L, const std::string& path)
{
    if (engineVariant() != EngineVariant::Nookery5)
        return loadChunkFile(L, path);
    MemoryBuffer_t buffer;
    if (!loadFile(path, buffer, ModeDefault)) {
        // The message stands where the chunk would be, since makeClassMetatable() reads the top of
        // the stack as the error when the result is not 0.
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return LUA_ERRFILE;
    }
    return loadChunkBuffer(L, reinterpret_cast<const char*>(buffer.data.data()), buffer.size(), path.c_str());
}

namespace {

int getObjectField(lua_State* L)
{
    lua_getfield(L, 1, luaObjectField());
    return 1;
}

} // namespace

LuaObject* luaObjectHandleAt(lua_State* L, int index)
{
    LuaStackGuard guard(L);
    lua_pushvalue(L, index);
    if (lua_istable(L, -1)) {
        // An object table holds its object itself; a field its metatable
        // would give runs script code, protected, since native code reads
        // objects also outside any call from a script, where an error
        // would end the process.
        lua_pushstring(L, luaObjectField());
        lua_rawget(L, -2);
        if (lua_isnil(L, -1) && lua_getmetatable(L, -2)) {
            // Drops the metatable and the nil, which leaves the copied table on top as the one
            // argument of getObjectField().
            lua_pop(L, 2);
            LuaState::callProtected(L, getObjectField, 1, 1);
        }
    }
    int type = lua_type(L, -1);
    if (type != LUA_TLIGHTUSERDATA && type != LUA_TUSERDATA)
        return nullptr;
    return LuaObject::fromHandle(lua_touserdata(L, -1));
}

void copyLuaFields(lua_State* L, int from, int to)
{
    // Relative indexes are made absolute because the pushes below would shift them: with five
    // values on the stack, -1 becomes 5.
    from = from < 0 ? lua_gettop(L) + from + 1 : from;
    to = to < 0 ? lua_gettop(L) + to + 1 : to;
    lua_pushnil(L);
    while (lua_next(L, from)) {
        // lua_next() needs the key for its next step, so lua_settable() is given a copy: key,
        // value becomes key, key, value, and the last two are popped.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_settable(L, to);
    }
}

void bindLuaClass(const char* registryName, const luaL_Reg* functions, const char* className, LuaObject* object,
                  const char* baseName, const char* classScript)
{
    const LuaVar& table = object->luaTable();
    lua_State* L = table.interpreter();
    if (!L || !table.isTable())
        return;
    if (makeClassMetatable(L, registryName, baseName, classScript, className, functions) != 0)
        return;
    LuaStackGuard guard(L);
    table.push();
    luaL_getmetatable(L, registryName);
    lua_setmetatable(L, -2);
}

void ensureVtxClassTable(lua_State* L, const char* className)
{
    LuaStackGuard guard(L);
    platform::pushRawGlobal(L, "vtx");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // One reference is stored as the global, the other stays on the stack for the class lookup
        // below.
        lua_pushvalue(L, -1);
        platform::setRawGlobal(L, "vtx");
    }
    platform::pushRawField(L, -1, className);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    platform::setRawField(L, -2, className);
}

int makeClassMetatable(lua_State* L, const char* registryName, const char* baseName, const char* classScript,
                       const char* className, const luaL_Reg* functions)
{
    LuaStackGuard guard(L);
    luaL_getmetatable(L, registryName);
    if (!lua_isnil(L, -1))
        return 0;
    lua_pop(L, 1);
    luaL_newmetatable(L, registryName);
    int metatable = lua_gettop(L);
    // Base fields go in first, so that the class's own script fields, and after them its native
    // functions, replace those of the same name.
    if (baseName) {
        luaL_getmetatable(L, baseName);
        if (lua_istable(L, -1))
            copyLuaFields(L, -1, metatable);
        lua_pop(L, 1);
    }
    if (classScript && (loadClassScript(L, classScript) != 0 || protectedCall(L, 0, 0, 0) != 0)) {
        const char* message = lua_tostring(L, -1);
        std::string text = message ? message : "";
        log("Lua: class script %s failed: %s", classScript, text.c_str());
        showMessageBox(text, "setupMetatableForClass");
        return 1;
    }
    platform::pushRawGlobal(L, "vtx");
    if (!lua_istable(L, -1))
        return 1;
    platform::pushRawField(L, -1, className);
    if (!lua_istable(L, -1))
        return 1;
    int classTable = lua_gettop(L);
    copyLuaFields(L, classTable, metatable);
    // Set after both copies, since an "__index" copied from the base would send lookups to the
    // base's metatable.
    lua_pushvalue(L, metatable);
    lua_setfield(L, metatable, "__index");
    lua_pushvalue(L, metatable);
    luaL_register(L, nullptr, functions);
    lua_pop(L, 1);
    // The class table gets the metatable too, so a script that looks up a native function in
    // vtx[className] finds it through "__index".
    lua_pushvalue(L, metatable);
    lua_setmetatable(L, classTable);
    return 0;
}

namespace {

// The lives of the objects that have bound closures, by address. Main thread
// only, like everything that touches Lua.
std::unordered_map<const void*, std::shared_ptr<bool>>& bindingLives()
{
    static std::unordered_map<const void*, std::shared_ptr<bool>> lives;
    return lives;
}

} // namespace

std::shared_ptr<const bool> luaBindingLife(const void* object)
{
    std::shared_ptr<bool>& life = bindingLives()[object];
    if (!life)
        life = std::make_shared<bool>(true);
    return life;
}

void endLuaBindings(const void* object)
{
    auto found = bindingLives().find(object);
    if (found == bindingLives().end())
        return;
    // An object made later at the same address gets a life of its own.
    *found->second = false;
    bindingLives().erase(found);
}

bool luaBindingEnded(const std::shared_ptr<const bool>& life)
{
    // A null life belongs to a closure that takes its object from self, so it never counts as
    // ended.
    if (!life || *life)
        return false;
    log("Lua: a function kept of an object that is gone was called; it does nothing\n");
    return true;
}

LuaVar LuaWrapperBase::getArgument(lua_State* L) const
{
    // The closure may run on a coroutine: values are then taken through a
    // wrapping state of that thread.
    std::shared_ptr<LuaState> state = m_state.lock();
    if (!state || state->interpreter() != L)
        state = std::make_shared<LuaState>(L);
    // LuaMemWrapper has already removed a self argument by now, so index 1 is the first real
    // argument for both kinds of wrapper.
    if (lua_gettop(L) < 1)
        return LuaVar::nilOn(state);
    return LuaVar(state, 1);
}

} // namespace Vantor
