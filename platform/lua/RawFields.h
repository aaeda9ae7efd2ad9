#pragma once
#include <lua.hpp>

namespace platform {

// Native code that reads or writes a table scripts can reach (the globals,
// "vtx", "qm") outside a call from a script goes round the table's
// metatable: a metamethod is script code, and an error raised where no call
// protects it ends the process.

// Pushes table[key]; the table at any stack position, pseudo-indexes
// included.
void pushRawField(lua_State* L, int table, const char* key);
// table[key] = the value on top, which is popped.
void setRawField(lua_State* L, int table, const char* key);
// Sets each function of the list (ended by an entry without a name) into
// the table at that position.
void setRawFunctions(lua_State* L, int table, const luaL_Reg* functions);

inline void pushRawGlobal(lua_State* L, const char* name) { pushRawField(L, LUA_GLOBALSINDEX, name); }
inline void setRawGlobal(lua_State* L, const char* name) { setRawField(L, LUA_GLOBALSINDEX, name); }

} // namespace platform
