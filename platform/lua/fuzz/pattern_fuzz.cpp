// Feeds (function, subject, pattern, replacement, init, plain flag or count)
// to string.find, match, gmatch and gsub twice: on PatternMatcher, in a
// state with a small instruction budget, and on Lua's own string library.
// The init position and the count are now and then any int at all.
// Any difference in results or error messages aborts. Subject and pattern
// are kept short, so that Lua's own finishes; an input on which ours runs
// past its budget is not compared (Lua's own would take as long). Patterns
// stay far below the matcher's nesting bound.
#include "platform/lua/PatternFunctions.h"
#include "platform/lua/ScriptLimits.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kMaxSubject = 48;
constexpr std::size_t kMaxPattern = 40;

// Calls the function under test with the arguments in the globals the input
// set, gathers what it answers, or its error, as text.
const char* const kHarness = R"(
local function show(out, ...)
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[#out + 1] = type(v) .. ' ' .. tostring(v)
  end
end
local replies = {
  function(...) local n = select('#', ...) if n > 1 then return (...) .. n end end,
  { a = 'A', b = false, [''] = 'E', ab = 7 },
}
function run(kind, s, p, r, init, flag)
  local out = {}
  if kind == 0 then
    show(out, string.find(s, p, init, flag))
  elseif kind == 1 then
    show(out, string.match(s, p, init))
  elseif kind == 2 then
    local n = 0
    for a, b, c in string.gmatch(s, p) do
      show(out, a, b, c)
      n = n + 1
      if n > 200 then break end
    end
  else
    local reply = replies[kind - 2] or r
    show(out, string.gsub(s, p, reply, flag))
  end
  return table.concat(out, '|')
end
)";

lua_State* newState(bool ours)
{
    lua_State* L = ours ? platform::newLimitedState() : luaL_newstate();
    luaL_openlibs(L);
    if (ours) {
        platform::openPatternFunctions(L);
        platform::setScriptLimits(L, 64 << 20, 200'000);
    }
    if (luaL_dostring(L, kHarness) != 0)
        std::abort();
    return L;
}

struct Call {
    int kind;
    std::string subject;
    std::string pattern;
    std::string replacement;
    int init;   // 0: none
    int flag;   // find's plain flag, gsub's count; -3: none
};

// The reply of run() with the call's arguments, "error: " and the message
// when it fails.
std::string reply(lua_State* L, const Call& call, bool ours)
{
    lua_getglobal(L, "run");
    lua_pushinteger(L, call.kind);
    lua_pushlstring(L, call.subject.data(), call.subject.size());
    lua_pushlstring(L, call.pattern.data(), call.pattern.size());
    lua_pushlstring(L, call.replacement.data(), call.replacement.size());
    if (call.init == 0)
        lua_pushnil(L);
    else
        lua_pushinteger(L, call.init);
    if (call.flag == -3)
        lua_pushnil(L);
    else
        lua_pushinteger(L, call.flag);
    const int status = ours ? platform::protectedCall(L, 6, 1, 0) : lua_pcall(L, 6, 1, 0);
    std::string text = (status == 0 ? "" : "error: ") + std::string(lua_tostring(L, -1));
    lua_pop(L, 1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lua_State* ours = newState(true);
    static lua_State* theirs = newState(false);
    FuzzedDataProvider input(data, size);
    Call call;
    call.kind = input.ConsumeIntegralInRange(0, 5);
    // Mostly positions near the subject's ends; now and then any int, so
    // that the bounds of both libraries meet the extremes too.
    const bool extreme = input.ConsumeIntegralInRange(0, 7) == 0;
    call.init = extreme ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(-60, 60);
    call.flag = extreme ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(-3, 5);
    call.pattern = input.ConsumeRandomLengthString(kMaxPattern);
    call.replacement = input.ConsumeRandomLengthString(16);
    call.subject = input.ConsumeRandomLengthString(kMaxSubject);
    const std::string mine = reply(ours, call, true);
    lua_gc(ours, LUA_GCCOLLECT, 0);
    if (mine.find("script stopped") != std::string::npos)
        return 0;
    const std::string expected = reply(theirs, call, false);
    lua_gc(theirs, LUA_GCCOLLECT, 0);
    if (mine != expected) {
        std::fprintf(stderr, "kind %d init %d flag %d\nours:   %s\nLua's:  %s\n", call.kind, call.init, call.flag,
                     mine.c_str(), expected.c_str());
        std::abort();
    }
    return 0;
}
