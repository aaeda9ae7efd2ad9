#include "platform/lua/ScriptSandbox.h"
#include "platform/lua/ScriptLimits.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Names inside one folder; ".." and absolute names are refused.
class TestScriptFolder : public platform::ScriptFolder {
public:
    explicit TestScriptFolder(fs::path root) : m_root(std::move(root)) {}
    std::optional<fs::path> resolve(const std::string& name) const override
    {
        const fs::path path(name);
        if (path.is_absolute() || std::find(path.begin(), path.end(), "..") != path.end())
            return std::nullopt;
        return m_root / path;
    }

private:
    fs::path m_root;
};

std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script's result through tostring, or "error: " and its message.
std::string evalInSandbox(lua_State* L, const std::string& code)
{
    const std::string chunk = "return tostring((function() " + code + " end)())";
    int status = platform::loadChunkBuffer(L, chunk.data(), chunk.size(), "=test");
    if (status == 0)
        status = lua_pcall(L, 0, 1, 0);
    std::string result = (status == 0 ? "" : "error: ") + std::string(lua_tostring(L, -1));
    lua_pop(L, 1);
    return result;
}

// A sandbox over the folder whose calls may run 2 million instructions and
// hold memoryCap bytes; null when out of memory.
lua_State* newLimitedSandbox(const platform::ScriptFolder& folder, std::size_t memoryCap)
{
    lua_State* L = platform::newLimitedState();
    if (L) {
        platform::setScriptLimits(L, memoryCap, 2'000'000);
        platform::openSandboxedLibraries(L, folder);
    }
    return L;
}

// A limited sandbox with a cap of 8 MB over a folder of its own, closed
// at the end.
struct SmallSandbox {
    testing_support::TempFolder temp;
    const TestScriptFolder folder{temp.path()};
    lua_State* L = newLimitedSandbox(folder, std::size_t(8) << 20);
    ~SmallSandbox() { platform::closeLimitedState(L); }
};

// The code's result through the host's protected call ("nil" for none), or
// "error: " and its message.
std::string callLimited(lua_State* L, const std::string& code)
{
    std::string result;
    if (platform::loadChunkBuffer(L, code.data(), code.size(), "=test") == 0
        && platform::protectedCall(L, 0, 1, 0) == 0)
        result = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
    else
        result = "error: " + std::string(lua_tostring(L, -1));
    lua_pop(L, 1);
    return result;
}

} // namespace

TEST(ScriptSandbox, ScriptsReadFilesOfTheirFolderAndNothingElse)
{
    testing_support::TempFolder temp;
    const fs::path data = temp.write("data/data.txt", "first\nsecond\n").parent_path();
    const fs::path outside = temp.write("outside.txt", "secret\n");
    const TestScriptFolder folder(data);
    lua_State* L = luaL_newstate();
    platform::openSandboxedLibraries(L, folder);

    struct Case {
        std::string code;
        const char* expected;
    };
    const Case cases[] = {
        // Reading inside the folder.
        {"return io.open('data.txt'):read('*a')", "first\nsecond\n"},
        {"return io.open('data.txt', 'rb'):read(5)", "first"},
        {"local n = 0 for line in io.lines('data.txt') do n = n + 1 end return n", "2"},
        {"io.input('data.txt') return io.read('*l')", "first"},
        {"local f = io.open('data.txt') f:close() return io.type(f)", "closed file"},
        {"return io.open('data.txt'):write('x')", "nil"},
        {"return io.open('missing.txt')", "nil"},
        // Writing, and reading outside it.
        {"return select(2, io.open('data.txt', 'w'))", "data.txt: scripts open files for reading only"},
        {"return io.open('new.txt', 'w')", "nil"},
        {"return io.open('data.txt', 'a')", "nil"},
        {"return io.open('data.txt', 'r+')", "nil"},
        {"return io.open('data.txt', 'rb+')", "nil"},
        {"return select(2, io.open('../outside.txt'))", "../outside.txt: outside the data folder"},
        {"return io.open('" + outside.string() + "')", "nil"},
        {"return select(2, pcall(io.lines, '../outside.txt'))", "../outside.txt: outside the data folder"},
        {"return pcall(io.input, '../outside.txt')", "false"},
        {"return io.output", "nil"},
        {"return io.tmpfile", "nil"},
        {"return os.remove", "nil"},
        {"return os.rename", "nil"},
        {"return os.tmpname", "nil"},
        // No ending the program, reading its environment or changing its
        // locale, and no taking the instruction budget's hook away.
        {"return os.exit", "nil"},
        {"return os.getenv", "nil"},
        {"return os.setlocale", "nil"},
        {"return debug.sethook", "nil"},
        // Nor reaching the registry, native up-values and locals, or the
        // metatables and environments the host set; tracebacks stay.
        {"return debug.getregistry", "nil"},
        {"return debug.getupvalue", "nil"},
        {"return debug.setupvalue", "nil"},
        {"return debug.setlocal", "nil"},
        {"return debug.setmetatable", "nil"},
        {"return debug.setfenv", "nil"},
        {"return type(debug.traceback)", "function"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evalInSandbox(L, c.code), c.expected) << c.code;

    lua_close(L); // the handles left open close without trouble
    EXPECT_EQ(contentsOf(data / "data.txt"), "first\nsecond\n");
    EXPECT_FALSE(fs::exists(data / "new.txt"));
}

// A script that loops for ever or allocates without end is stopped with an
// error, and the next call from the host runs as usual.
TEST(ScriptLimits, ARunawayScriptIsStoppedAndTheStateGoesOn)
{
    const SmallSandbox sandbox;
    lua_State* L = sandbox.L;
    ASSERT_NE(L, nullptr);
    auto call = [L](const std::string& code) { return callLimited(L, code); };
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"while true do end", "error: script stopped: it ran more than 2 million instructions"},
        {"local n = 0 for i = 1, 100000 do n = n + i end return tostring(n)", "5000050000"},
        // A coroutine has the same budget.
        {"local c = coroutine.create(function() while true do end end) "
         "local ok, e = coroutine.resume(c) return ok and 'went on' or e",
         "script stopped: it ran more than 2 million instructions"},
        // Catching the stop in a loop does not keep the script going.
        {"while true do pcall(function() while true do end end) end",
         "error: script stopped: it ran more than 2 million instructions"},
        {"while true do xpcall(function() while true do end end, function() while true do end end) end",
         "error: script stopped: it ran more than 2 million instructions"},
        {"while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
         "error: script stopped: it ran more than 2 million instructions"},
        {"return select(2, xpcall(function() error('x', 0) end, function(m) return m .. '!' end))", "x!"},
        {"return tostring(select(2, xpcall(function() error('x') end, function() error('y') end)))",
         "error in error handling"},
        {"return tostring(newproxy)", "nil"},
        {"local t = {} for i = 1, 1e9 do t[i] = {i, i, i, i} end", "error: not enough memory"},
        {"collectgarbage() return string.rep('y', 3)", "yyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(c.code), c.expected) << c.code;

    // The host's handler, which a script may have replaced with one that
    // loops, is not run for the stop (Lua would run it with hooks off); it
    // still handles other errors, and is back in its place afterwards.
    const std::string looping = "return function(m) if m:find('stopped') then while true do end end return 'handled' end";
    ASSERT_EQ(platform::loadChunkBuffer(L, looping.data(), looping.size(), "=handler"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    const int handler = lua_gettop(L);
    for (auto [code, expected] : {std::pair{"while true do end", "script stopped: it ran more than 2 million instructions"},
                                  std::pair{"error('x')", "handled"}}) {
        ASSERT_EQ(platform::loadChunkBuffer(L, code, std::strlen(code), "=test"), 0);
        EXPECT_NE(platform::protectedCall(L, 0, 0, handler), 0);
        EXPECT_STREQ(lua_tostring(L, -1), expected) << code;
        lua_pop(L, 1);
        EXPECT_EQ(lua_gettop(L), handler);
        EXPECT_TRUE(lua_isfunction(L, handler) && !lua_iscfunction(L, handler));
    }
    // A C handler such as debug.traceback still runs for the stop.
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_replace(L, handler);
    lua_pop(L, 1);
    ASSERT_EQ(platform::loadChunkBuffer(L, "while true do end", 17, "=test"), 0);
    EXPECT_NE(platform::protectedCall(L, 0, 0, handler), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("stack traceback"), std::string::npos);
}

// Between its calls the host does small work of its own outside any
// protected call (it pushes a function, takes a registry slot), where a
// failed allocation ends the process through the panic handler. A script
// that keeps all the memory it can get must leave room for that work.
namespace {
int hostWork(lua_State* L)
{
    int references[200];
    for (int& reference : references) {
        lua_pushcfunction(L, hostWork);
        reference = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    for (int reference : references)
        luaL_unref(L, LUA_REGISTRYINDEX, reference);
    return 0;
}
} // namespace

TEST(ScriptLimits, AScriptHoldingAllItCanLeavesTheHostRoomBetweenCalls)
{
    const SmallSandbox sandbox;
    lua_State* L = sandbox.L;
    ASSERT_NE(L, nullptr);
    // Small tables chained until the cap refuses one, twice across a full
    // collection: what is left is what the script holds.
    const std::string fill = "hog = {} local function grow() while true do hog = { next = hog } end end "
                             "pcall(grow) collectgarbage() pcall(grow)";
    EXPECT_EQ(callLimited(L, fill), "nil");
    EXPECT_EQ(lua_cpcall(L, hostWork, nullptr), 0);
    // The script still gets no more, and goes on once it lets go.
    EXPECT_EQ(callLimited(L, "hog.more = string.rep('x', 100000)"), "error: not enough memory");
    EXPECT_EQ(callLimited(L, "hog = nil collectgarbage() return string.rep('y', 3)"), "yyy");
}

namespace {
// An engine function that makes its argument's bytes to outlast the call.
int makeLasting(lua_State* L)
{
    platform::chargeScriptMemory(L, static_cast<std::size_t>(luaL_checknumber(L, 1)));
    return 0;
}
int makeOutsideACall(lua_State* L)
{
    platform::chargeScriptMemory(L, std::size_t(1) << 40);
    return 0;
}
} // namespace

// What engine functions make for a script counts against the memory cap of
// the host call that runs it, with what the state holds, and no longer than
// that call; the host's own making outside a call is not charged.
TEST(ScriptLimits, WhatTheEngineMakesForACallCountsAgainstItsCap)
{
    const SmallSandbox sandbox;
    lua_State* L = sandbox.L;
    ASSERT_NE(L, nullptr);
    lua_register(L, "make", makeLasting);
    struct Case {
        const char* code;
        const char* result;
    };
    const Case cases[] = {
        {"make(3e6) make(3e6) return 'made'", "made"},
        // The next call starts again from what the state holds.
        {"make(3e6) make(3e6) return 'again'", "again"},
        {"for i = 1, 3 do make(3e6) end", "error: test:1: not enough memory"},
        {"make(1e18)", "error: test:1: not enough memory"},
        // The state's own allocations and the engine's share the cap.
        {"make(7e6) local t = {} for i = 1, 1e5 do t[i] = i end", "error: not enough memory"},
        {"local s, t = string.rep('x', 1e5), {} for i = 1, 60 do t[i] = s .. i end make(2e6)",
         "error: test:1: not enough memory"},
        // A script that catches the refusal is refused again.
        {"pcall(make, 7e6) make(7e6)", "error: test:1: not enough memory"},
        {"pcall(make, 7e6) return 'caught'", "caught"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callLimited(L, c.code), c.result) << c.code;
    EXPECT_EQ(lua_cpcall(L, makeOutsideACall, nullptr), 0);
}

// The work of a library function in C counts toward the instruction budget:
// a pattern that backtracks for ever, or a call told to go round billions of
// times, is stopped as a loop is, also when the script catches the stop, and
// the state goes on.
TEST(LibraryCharges, RunawayLibraryCallsAreStoppedAndTheStateGoesOn)
{
    testing_support::TempFolder temp;
    const TestScriptFolder folder(temp.path());
    lua_State* L = newLimitedSandbox(folder, std::size_t(64) << 20);
    ASSERT_NE(L, nullptr);
    const std::string stopped = "script stopped: it ran more than 2 million instructions";
    const char* const runaways[] = {
        "string.rep('a', 5000):find('a-a-a-a-a-a-b')",
        "string.rep('a', 5000):match('.-.-.-.-.-b')",
        "string.rep('a', 5000):gsub('a*a*a*a*b', '')",
        "for m in string.rep('a', 5000):gmatch('a-a-a-a-b') do end",
        "for i = 1, 100 do pcall(string.find, string.rep('a', 5000), 'a-a-a-a-a-a-b') end",
        "string.rep('', 2^31 - 1)",
        "table.insert({}, -2^31 + 2, 1)",
        "local s = string.rep('x', 1e6) while true do s:upper() end",
        "local t = {} for i = 1, 1e5 do t[i] = '' end while true do table.concat(t) end",
        "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.maxn(t) end",
        "local t = {} for i = 1, 1e5 do t[i] = -i end while true do table.sort(t) end",
        "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.foreachi(t, math.randomseed) end",
        "local t = {} for i = 1, 1e5 do t[i] = {} end while true do collectgarbage() end",
    };
    for (const char* code : runaways) {
        const std::string result = callLimited(L, code);
        EXPECT_NE(result.find(stopped), std::string::npos) << code << ": " << result;
        EXPECT_EQ(callLimited(L, "return table.concat({('hello'):find('l+')}, ' ') .. string.rep('!', 2)"), "3 4!!") << code;
    }
    platform::closeLimitedState(L);
}
