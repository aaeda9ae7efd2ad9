#pragma once
#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace platform {

// A Lua state whose scripts cannot take the program with them: its
// allocator refuses to hold more than kScriptMemoryCap bytes (the script
// gets Lua's "not enough memory" error; inside protectedCall a sixteenth of
// the cap stays free for the host's own work between calls), and a count hook stops any call
// the host makes through protectedCall once it has run kScriptInstructionBudget
// instructions (the script gets the error "script stopped: ..."). Both errors
// reach the host's error handler like any other, so the game logs them and
// goes on; after a memory error the garbage is collected at once. Coroutines inherit the hook. A script that catches
// the stop is stopped again at its next instruction, until the host's call returns.
constexpr std::size_t kScriptMemoryCap = std::size_t(256) << 20;
constexpr std::uint64_t kScriptInstructionBudget = 100'000'000;
constexpr int kScriptHookPeriod = 10'000;

// A new state with the limits above (null when out of memory); close it
// with closeLimitedState.
lua_State* newLimitedState();
void closeLimitedState(lua_State* L);
// Other limits for a state newLimitedState made (tests and fuzz targets
// make them smaller); nothing for another state.
void setScriptLimits(lua_State* L, std::size_t memoryCap, std::uint64_t instructionBudget);

// lua_pcall for the host: the outermost such call starts a fresh
// instruction budget, a call from inside a script's call shares its budget.
// A handler errfunc names that is a Lua function is not run for the budget's
// stop (Lua would run it with hooks off): the stop reaches the host as its
// plain message. A C handler must not run script code either.
int protectedCall(lua_State* L, int nargs, int nresults, int errfunc);

// Charges work that a library function does in C, where the count hook does
// not reach (a pattern search, a copy, a loop over a table), to the budget of
// the host call that runs it, as so many instructions. Once the budget is
// spent it raises the budget's "script stopped: ..." error, as the hook does,
// and the script is stopped again at its every next instruction. Nothing for
// a state newLimitedState did not make.
void chargeScript(lua_State* L, std::uint64_t instructions);

// Charges what an engine function called from a script makes to outlast the
// call (a node, a step of an animation, a copy of a text), as so many bytes,
// to the memory cap of the host call that runs it, and the making to its
// budget, a byte an eighth of an instruction. Such things live outside the
// state's own allocations, where the cap does not see them: the bytes count
// against the cap until the outermost host call returns, so what one call
// makes and what the state holds stay under the cap together. Past it the
// function raises Lua's "not enough memory" error, as a refused allocation
// does: call it before making anything. Nothing outside a host call, or for
// a state newLimitedState did not make.
void chargeScriptMemory(lua_State* L, std::size_t bytes);

} // namespace platform
