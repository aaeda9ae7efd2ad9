#pragma once
#include <lua.hpp>

namespace platform {

// Puts string.find, string.match, string.gmatch (and its old name
// string.gfind, where the library has it) and string.gsub on PatternMatcher
// in place of Lua's own, with Lua 5.1's arguments, results and errors, so
// that their work is charged to the script's instruction budget. Needs the
// string library open.
void openPatternFunctions(lua_State* L);

} // namespace platform
