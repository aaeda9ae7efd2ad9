#pragma once
#include <lua.hpp>

namespace Vantor {

// Replaces the table and the key on top of the stack with t[key]. A plain
// table is read raw; a value with a metatable is indexed protected, so that
// a failing "__index" is logged and reads as nil instead of raising past
// native code; a value that cannot be indexed gives nil.
void indexProtected(lua_State* L);
// Pushes t[key] that way, t being the value at the index.
void pushFieldProtected(lua_State* L, int index, const char* key);

} // namespace Vantor
