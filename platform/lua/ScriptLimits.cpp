#include "platform/lua/ScriptLimits.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The share of the cap kept for the host's own work between its calls: a
// sixteenth (16 MB of the default cap).
constexpr std::size_t kHostShare = 16;

// The allocator's user data: what the state holds and may hold, what the
// engine made for the running host call, and the instructions that call
// has run.
struct Limits {
    std::size_t used = 0;
    std::size_t made = 0;
    std::size_t memoryCap = 0;
    std::uint64_t spent = 0;
    std::uint64_t budget = 0;
    int depth = 0;
};

void* cappedAllocate(void* data, void* block, std::size_t oldSize, std::size_t newSize);

std::size_t capInForce(const Limits& limits)
{
    return limits.depth > 0 ? limits.memoryCap - limits.memoryCap / kHostShare : limits.memoryCap;
}
void countHook(lua_State* L, lua_Debug*);

// The limits of a state made by newLimitedState; null for another state.
Limits* limitsOf(lua_State* L)
{
    void* data = nullptr;
    return lua_getallocf(L, &data) == cappedAllocate ? static_cast<Limits*>(data) : nullptr;
}

// Lua 5.1's allocator contract: osize is 0 for a new block, and shrinking
// never fails. Inside the host's calls (script code and what it calls) the
// last kHostShare-th of the cap stays free: between its calls the host does
// small work outside any protected call (pushes a function, takes a
// registry slot, loads the next chunk), where a failed allocation would
// end the process through the panic handler.
void* cappedAllocate(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* limits = static_cast<Limits*>(data);
    if (newSize == 0) {
        std::free(block);
        limits->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && limits->used + limits->made - oldSize + newSize > capInForce(*limits))
        return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved)
        limits->used = limits->used - oldSize + newSize;
    return moved;
}

// Past the budget the stop comes at every instruction: a script that
// catches it (pcall, xpcall, a coroutine) is stopped again at its next
// instruction outside that protection, and so on out to the host's call.
[[noreturn]] void stop(lua_State* L, const Limits& limits)
{
    if (lua_gethookcount(L) != 1)
        lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "script stopped: it ran more than %d million instructions",
               static_cast<int>(limits.budget / 1'000'000));
    std::abort(); // luaL_error does not return
}

void countHook(lua_State* L, lua_Debug*)
{
    Limits* limits = limitsOf(L);
    const int period = lua_gethookcount(L);
    limits->spent += static_cast<std::uint64_t>(period);
    if (limits->spent <= limits->budget) {
        if (period != kScriptHookPeriod) // a thread a stopped call left counting single steps
            lua_sethook(L, countHook, LUA_MASKCOUNT, kScriptHookPeriod);
        return;
    }
    stop(L, *limits);
}

// Stands in for the host's error handler (the first up-value) during a
// call: Lua runs the handler where the error was raised, and for the
// budget's stop that is inside the count hook, with hooks off, where a Lua
// function (a script may put one in debug.traceback) would never be
// stopped. So for the stop only a C handler runs; past a Lua one the stop
// reaches the host as its plain message.
int guardedHandler(lua_State* L)
{
    const Limits* limits = limitsOf(L);
    if (limits && limits->spent > limits->budget && !lua_iscfunction(L, lua_upvalueindex(1)))
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int panic(lua_State* L)
{
    const char* text = lua_tostring(L, -1);
    std::fprintf(stderr, "Lua panic: %s\n", text ? text : "(no message)");
    return 0;
}

} // namespace

lua_State* newLimitedState()
{
    auto* limits = new Limits;
    limits->memoryCap = kScriptMemoryCap;
    limits->budget = kScriptInstructionBudget;
    lua_State* L = lua_newstate(cappedAllocate, limits);
    if (!L) {
        delete limits;
        return nullptr;
    }
    lua_atpanic(L, panic);
    lua_sethook(L, countHook, LUA_MASKCOUNT, kScriptHookPeriod);
    return L;
}

void setScriptLimits(lua_State* L, std::size_t memoryCap, std::uint64_t instructionBudget)
{
    if (Limits* limits = limitsOf(L)) {
        limits->memoryCap = memoryCap;
        limits->budget = instructionBudget;
    }
}

void closeLimitedState(lua_State* L)
{
    if (!L)
        return;
    Limits* limits = limitsOf(L);
    lua_close(L);
    delete limits;
}

int protectedCall(lua_State* L, int nargs, int nresults, int errfunc)
{
    Limits* limits = limitsOf(L);
    if (!limits)
        return lua_pcall(L, nargs, nresults, errfunc);
    // The handler in its place is wrapped for the call and put back after;
    // the wrapping is the caller's work, made before the call's share of
    // memory applies.
    if (errfunc < 0)
        errfunc = lua_gettop(L) + errfunc + 1;
    if (errfunc != 0) {
        lua_pushvalue(L, errfunc);
        lua_pushcclosure(L, guardedHandler, 1);
        lua_replace(L, errfunc);
    }
    if (limits->depth++ == 0)
        limits->spent = 0;
    const int status = lua_pcall(L, nargs, nresults, errfunc);
    if (--limits->depth == 0)
        limits->made = 0;
    if (errfunc != 0) {
        lua_checkstack(L, 1);
        lua_getupvalue(L, errfunc, 1);
        lua_replace(L, errfunc);
    }
    // Lua 5.1 collects no garbage when an allocation fails: what the
    // stopped script left goes now, or the next call would fail too.
    if (status == LUA_ERRMEM)
        lua_gc(L, LUA_GCCOLLECT, 0);
    return status;
}

void chargeScript(lua_State* L, std::uint64_t instructions)
{
    Limits* limits = limitsOf(L);
    if (!limits)
        return;
    limits->spent = instructions > UINT64_MAX - limits->spent ? UINT64_MAX : limits->spent + instructions;
    if (limits->spent > limits->budget)
        stop(L, *limits);
}

void chargeScriptMemory(lua_State* L, std::size_t bytes)
{
    Limits* limits = limitsOf(L);
    if (!limits || limits->depth == 0)
        return;
    const std::size_t cap = capInForce(*limits);
    const std::size_t held = limits->used + limits->made;
    if (held > cap || bytes > cap - held)
        luaL_error(L, "not enough memory");
    chargeScript(L, bytes / 8);
    limits->made += bytes;
}

} // namespace platform
