/*
 * Reads and writes table fields with raw access, fixing the table's position before anything is
 * pushed.
 */
#include "platform/lua/RawFields.h"

namespace platform {
namespace {

// A position that stays right while values are pushed above the top.
int absolute(lua_State* L, int index)
{
    // With five values on the stack, -2 becomes 4; pseudo-indexes lie at or below
    // LUA_REGISTRYINDEX and pass unchanged.
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

} // namespace

void pushRawField(lua_State* L, int table, const char* key)
{
    table = absolute(L, table);
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

void setRawField(lua_State* L, int table, const char* key)
{
    table = absolute(L, table);
    lua_pushstring(L, key);
    // lua_rawset wants the key below the value, which was already on the stack.
    lua_insert(L, -2);
    lua_rawset(L, table);
}

void setRawFunctions(lua_State* L, int table, const luaL_Reg* functions)
{
    table = absolute(L, table);
    for (; functions && functions->name; ++functions) {
        lua_pushcfunction(L, functions->func);
        setRawField(L, table, functions->name);
    }
}

} // namespace platform
