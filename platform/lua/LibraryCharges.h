#pragma once
#include <lua.hpp>

namespace platform {

// Puts the library functions whose work in C grows with their input, or
// with a count they are given, behind charges to the script's instruction
// budget (chargeScript), so that no single call and no loop of calls runs
// on out of the budget's reach; the pattern functions come from
// openPatternFunctions. A byte copied or scanned costs an eighth of an
// instruction, an element or a comparison one, a call of a C function ten:
// - string.rep: its count and the bytes it makes, before it runs;
// - string.sub, upper, lower, reverse, format and char, io.read and a
//   file's read: the bytes they answer;
// - table.concat: each element and its bytes;
// - tonumber, print, io.write, a file's write, loadstring: the bytes given;
// - table.insert and table.remove: the elements they move;
// - table.sort without an order function, or with one of C, and
//   table.foreach and foreachi with a function of C: each call of it;
// - table.maxn: each key it goes through;
// - collectgarbage "collect" and "step": the bytes the state holds.
// The rest of the kept libraries do a bounded amount of work per call, or
// run script code that the count hook counts. Needs the libraries open.
void openLibraryCharges(lua_State* L);

} // namespace platform
