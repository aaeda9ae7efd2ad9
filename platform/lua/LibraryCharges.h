#pragma once
#include <lua.hpp>

namespace platform {

// Puts the library functions whose work in C grows with their input, or
// with a count they are given, behind charges to the script's instruction
// budget (chargeScript), so that no single call and no loop of calls runs
// on out of the budget's reach; the pattern functions come from
// openPatternFunctions. Costs are in the time of the instructions of a plain
// loop, as measured: a byte an eighth of an instruction where it is copied
// as a block, one where the library goes through it byte by byte, eight
// where it also maps its case; a key or element one; a call the library
// makes of a C function (sort's comparison among them) ten, a formatting
// call a hundred, a call to the system (files, the clock, the time zone,
// the random seed) a thousand.
// - string.rep: eight a copy and the bytes it makes, before it runs;
// - string.sub, upper, lower, reverse, format and char, tostring, os.date,
//   io.read and a file's read: the call and the bytes they answer; os.clock,
//   os.time and math.randomseed: the call;
// - table.concat: each element and its bytes;
// - tonumber, print, io.write, a file's write, loadstring: the call and the
//   bytes given;
// - table.insert and table.remove: the elements they move;
// - table.sort without an order function, or with one of C, and
//   table.foreach and foreachi with a function of C: each call of it;
// - table.maxn: each key it goes through, as a call;
// - collectgarbage "collect" and "step": the bytes the state holds.
// The rest of the kept libraries do a bounded amount of work per call, or
// run script code that the count hook counts. Needs the libraries open.
void openLibraryCharges(lua_State* L);

} // namespace platform
