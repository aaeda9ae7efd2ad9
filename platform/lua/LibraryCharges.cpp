#include "platform/lua/LibraryCharges.h"

#include "platform/lua/ScriptLimits.h"

#include <cstring>

namespace platform {
namespace {

// What a byte costs, in eighths of an instruction, by how the library goes
// through it: a copy of a whole block, a byte at a time, a byte at a time
// through the C library's case tables. Measured against the instructions of
// a plain loop.
constexpr std::uint64_t kBlockCopy = 1;
constexpr std::uint64_t kByteByByte = 8;
constexpr std::uint64_t kCaseMapped = 64;
// A call of a C function from C, in the time of the instructions a script
// runs meanwhile.
constexpr std::uint64_t kInstructionsPerCall = 10;
// Calls that go to the C library's formatting or to the system (files, the
// clock, the time zone, the random seed), as measured.
constexpr std::uint64_t kFormattingCall = 100;
constexpr std::uint64_t kSystemCall = 1000;
// What rep's loop costs per copy, the copy's bytes aside.
constexpr std::uint64_t kRepeatCost = 8;

// Every function here stands in front of the library's own, its first
// up-value, and runs it in its own call, so that an argument error still
// names the function the script called.
lua_CFunction libraryFunction(lua_State* L) { return lua_tocfunction(L, lua_upvalueindex(1)); }

// Bytes at a cost per byte (in eighths), in instructions.
std::uint64_t costOf(std::uint64_t bytes, std::uint64_t eighths) { return bytes * eighths / 8; }

// The bytes of the strings at stack places first..last.
std::uint64_t bytesOfText(lua_State* L, int first, int last)
{
    std::uint64_t bytes = 0;
    for (int i = first; i <= last; ++i) {
        if (lua_type(L, i) == LUA_TSTRING)
            bytes += lua_objlen(L, i);
    }
    return bytes;
}

// A call for `call` instructions and the bytes it answers, or is given, at
// `eighths` each.
template <std::uint64_t call, std::uint64_t eighths>
int chargedByResults(lua_State* L)
{
    const int results = libraryFunction(L)(L);
    const int top = lua_gettop(L);
    chargeScript(L, call + costOf(bytesOfText(L, top - results + 1, top), eighths));
    return results;
}

template <std::uint64_t call, std::uint64_t eighths>
int chargedByArguments(lua_State* L)
{
    chargeScript(L, call + costOf(bytesOfText(L, 1, lua_gettop(L)), eighths));
    return libraryFunction(L)(L);
}

// The integer at a stack place as the library reads it, or a default when
// it is none or nil; 0 when it is something else, for which the library
// raises its own error.
lua_Integer integerAt(lua_State* L, int index, lua_Integer absent)
{
    return lua_isnoneornil(L, index) ? absent : lua_tointeger(L, index);
}

std::uint64_t positive(lua_Integer count) { return count > 0 ? static_cast<std::uint64_t>(count) : 0; }

int rep(lua_State* L)
{
    // The library takes the count as an int.
    const auto count = positive(static_cast<int>(lua_tointeger(L, 2)));
    const std::uint64_t bytes = lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER ? lua_objlen(L, 1) : 0;
    chargeScript(L, count * kRepeatCost + costOf(count * bytes, kByteByByte));
    return libraryFunction(L)(L);
}

// table.concat(t [, sep [, first [, last]]]), charging each element: the
// library's own goes on to the first missing element with nothing to charge
// the elements to.
int concat(lua_State* L)
{
    std::size_t separatorSize = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorSize);
    luaL_checktype(L, 1, LUA_TTABLE);
    int first = luaL_optint(L, 3, 1);
    const int last = luaL_opt(L, luaL_checkint, 4, static_cast<int>(lua_objlen(L, 1)));
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (; first <= last; ++first) {
        lua_rawgeti(L, 1, first);
        if (!lua_isstring(L, -1))
            luaL_error(L, "invalid value (%s) at index %d in table for 'concat'", luaL_typename(L, -1), first);
        chargeScript(L, 1 + costOf(lua_objlen(L, -1) + separatorSize, kByteByByte));
        luaL_addvalue(&buffer);
        if (first == last)
            break;
        luaL_addlstring(&buffer, separator, separatorSize);
    }
    luaL_pushresult(&buffer);
    return 1;
}

// insert(t, pos, value) moves the elements from pos to the end up by one,
// through every index down to pos when it lies before 1; remove(t [, pos])
// those after pos down by one, for a pos from 1 to the end.
int insert(lua_State* L)
{
    if (lua_istable(L, 1) && lua_gettop(L) == 3) {
        const lua_Integer end = static_cast<lua_Integer>(lua_objlen(L, 1)) + 1;
        chargeScript(L, positive(end - static_cast<int>(lua_tointeger(L, 2))));
    }
    return libraryFunction(L)(L);
}

int remove(lua_State* L)
{
    if (lua_istable(L, 1)) {
        const auto size = static_cast<lua_Integer>(lua_objlen(L, 1));
        const lua_Integer place = static_cast<int>(integerAt(L, 2, size));
        if (place >= 1)
            chargeScript(L, positive(size - place));
    }
    return libraryFunction(L)(L);
}

// Calls the function of its up-value with its arguments, for
// kInstructionsPerCall: stands for a C function the library calls in a loop.
int chargedCall(lua_State* L)
{
    chargeScript(L, kInstructionsPerCall);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int lessThan(lua_State* L)
{
    lua_pushboolean(L, lua_lessthan(L, 1, 2));
    return 1;
}

// Puts chargedCall in front of the C function at a stack place.
void chargeCallsOf(lua_State* L, int index)
{
    lua_pushvalue(L, index);
    lua_pushcclosure(L, chargedCall, 1);
    lua_replace(L, index);
}

int sort(lua_State* L)
{
    if (lua_isnoneornil(L, 2)) {
        lua_settop(L, 2);
        lua_pushcfunction(L, lessThan);
        lua_replace(L, 2);
    }
    if (lua_iscfunction(L, 2))
        chargeCallsOf(L, 2);
    return libraryFunction(L)(L);
}

int forEach(lua_State* L)
{
    if (lua_iscfunction(L, 2))
        chargeCallsOf(L, 2);
    return libraryFunction(L)(L);
}

// The largest positive number key; the library's own goes through the keys
// with nothing to charge them to.
int maxn(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number largest = 0;
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        chargeScript(L, kInstructionsPerCall);
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) > largest)
            largest = lua_tonumber(L, -1);
    }
    lua_pushnumber(L, largest);
    return 1;
}

int collectGarbage(lua_State* L)
{
    const char* option = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : "collect";
    if (std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0) {
        const std::uint64_t bytes = static_cast<std::uint64_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024;
        chargeScript(L, 1 + costOf(bytes, kBlockCopy));
    }
    return libraryFunction(L)(L);
}

// Puts `charged` in front of the C function table[name], the table at the
// absolute stack place `table`; it keeps the library function's
// environment, where the io library keeps its files. A function with
// up-values of its own (not the library's) is left as it is: run in the
// charging function's call it would find that one's.
void chargeFunction(lua_State* L, int table, const char* name, lua_CFunction charged)
{
    lua_getfield(L, table, name);
    const bool hasUpvalues = lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1);
    if (hasUpvalues)
        lua_pop(L, 1);
    if (lua_iscfunction(L, -1) && !hasUpvalues) {
        lua_getfenv(L, -1);
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, charged, 1);
        lua_insert(L, -2);
        lua_setfenv(L, -2);
        lua_setfield(L, table, name);
    }
    lua_pop(L, 1);
}

} // namespace

void openLibraryCharges(lua_State* L)
{
    const struct {
        const char* table;
        const char* name;
        lua_CFunction charged;
    } charges[] = {
        {"string", "rep", rep},
        {"string", "sub", chargedByResults<1, kBlockCopy>},
        {"string", "upper", chargedByResults<1, kCaseMapped>},
        {"string", "lower", chargedByResults<1, kCaseMapped>},
        {"string", "reverse", chargedByResults<1, kByteByByte>},
        {"string", "format", chargedByResults<kFormattingCall, kByteByByte>},
        {"string", "char", chargedByResults<1, kByteByByte>},
        {"table", "insert", insert},
        {"table", "remove", remove},
        {"table", "sort", sort},
        {"table", "foreach", forEach},
        {"table", "foreachi", forEach},
        {"io", "read", chargedByResults<kSystemCall, kByteByByte>},
        {"io", "write", chargedByArguments<kSystemCall, kBlockCopy>},
        {"os", "date", chargedByResults<kSystemCall, kByteByByte>},
        {"os", "clock", chargedByResults<kSystemCall, 0>},
        {"os", "time", chargedByResults<kSystemCall, 0>},
        {"math", "randomseed", chargedByResults<kSystemCall, 0>},
        {nullptr, "tonumber", chargedByArguments<1, kByteByByte>},
        {nullptr, "tostring", chargedByResults<kFormattingCall, kBlockCopy>},
        {nullptr, "print", chargedByArguments<kSystemCall, kBlockCopy>},
        {nullptr, "loadstring", chargedByArguments<kFormattingCall, kByteByByte>},
        {nullptr, "collectgarbage", collectGarbage},
    };
    for (const auto& charge : charges) {
        if (charge.table)
            lua_getglobal(L, charge.table);
        else
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        if (lua_istable(L, -1))
            chargeFunction(L, lua_gettop(L), charge.name, charge.charged);
        lua_pop(L, 1);
    }
    lua_getglobal(L, "table");
    if (lua_istable(L, -1)) {
        const luaL_Reg replaced[] = {{"concat", concat}, {"maxn", maxn}};
        for (const luaL_Reg& function : replaced) {
            lua_pushcfunction(L, function.func);
            lua_setfield(L, -2, function.name);
        }
    }
    lua_pop(L, 1);
    // A file's methods are in the metatable of its handles.
    luaL_getmetatable(L, LUA_FILEHANDLE);
    if (lua_istable(L, -1)) {
        chargeFunction(L, lua_gettop(L), "read", chargedByResults<kSystemCall, kByteByByte>);
        chargeFunction(L, lua_gettop(L), "write", chargedByArguments<kSystemCall, kBlockCopy>);
    }
    lua_pop(L, 1);
}

} // namespace platform
