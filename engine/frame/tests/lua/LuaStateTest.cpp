/*
 * Checks the Lua state that runs the engine's scripts: results and errors of chunks, which files
 * and library functions scripts can reach, and the limit on scripts that never end. Most tests run
 * a short piece of code and compare the debug text of its first result, where a failure shows as
 * nil. A recurring rule is that an error is logged and leaves the state usable for the next
 * script. Tests that load files first make a temporary folder the working directory, which serves
 * as the data folder.
 */
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Vantor;

namespace {

// L is the raw interpreter behind lua, for tests that look at the stack or use the C interface
// directly.
struct LuaStateTest : ::testing::Test {
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();
    lua_State* L = lua->interpreter();
};

// Runs with the working directory (the data folder) inside a temporary one.
struct DataFolder {
    // Declared first and so destroyed last, after the destructor has moved the working directory
    // back out of it.
    testing_support::TempFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();
    DataFolder() { std::filesystem::current_path(folder.path()); }
    ~DataFolder() { std::filesystem::current_path(previous); }
    void write(const std::string& name, const std::string& text) { folder.write(name, text); }
};

TEST_F(LuaStateTest, ChunkResultIsItsFirstValueOrNil)
{
    struct Case {
        // A std::string and not a plain pointer, so that a case can carry text beyond a zero byte.
        std::string code;
        const char* expected;
    };
    const Case cases[] = {
        {"return 1, 2, 3", "1"},
        {"local x = 1", "<nil>"},
        {"return 'a' ..", "<nil>"}, // syntax error
        {"error('boom')", "<nil>"}, // runtime error
        {std::string("return 'a'\0 error()", 20), "\"a\""}, // the text ends at a zero byte
    };
    for (const Case& c : cases) {
        // A run must leave the stack at the height it found, after errors too; otherwise each
        // script would leave something behind.
        int height = lua_gettop(L);
        LuaVar result = lua->runString(c.code);
        EXPECT_EQ(result.toDebugString(), c.expected) << c.code;
        EXPECT_EQ(lua_gettop(L), height) << c.code;
    }
}

TEST_F(LuaStateTest, RuntimeErrorIsLoggedWithTracebackAndStateStaysUsable)
{
    testing_support::LogCapture log;
    EXPECT_TRUE(lua->runString("local function inner() error('broken thing') end inner()").isNil());
    EXPECT_TRUE(log.contains("broken thing"));
    EXPECT_TRUE(log.contains("stack traceback"));
    EXPECT_EQ(lua->runString("return 5").toNumber(), 5);
}

// Neither a second run that asks to be remembered nor one that does not adds another entry for the
// same name.
TEST_F(LuaStateTest, RememberedScriptIsListedOnce)
{
    DataFolder data;
    data.write("script/a.lua", "return 1");
    lua->runFile("script/a.lua", true);
    lua->runFile("script/a.lua", true);
    lua->runFile("script/a.lua", false);
    ASSERT_EQ(lua->scriptList().size(), 1u);
    EXPECT_EQ(lua->scriptList()[0].first, "script/a.lua");
}

// The same limits hold for each way to load code: dofile, loadfile, loadstring, load, require and
// the engine's own run functions. A file must lie in the data folder, and a chunk that begins with
// the escape byte and "Lua", the mark of compiled code, is refused even when load receives that
// mark in two pieces.
TEST_F(LuaStateTest, ChunksComeFromTheDataFolderOnlyAndNeverPrecompiled)
{
    DataFolder data;
    // The first line starts with "#", which the file loaders skip, as Lua does for scripts with an
    // interpreter line.
    data.write("script/ok.lua", "#!/usr/bin/lua\nreturn 'plain'");
    data.write("script/compiled.lua", "\x1bLua\x51");
    data.write("module/part.lua", "return { value = 42 }");
    // Beside the temporary folder, not in it, so it can be named by "../" and by its full path. It
    // has to be removed separately at the end.
    std::filesystem::path outside = data.folder.path().parent_path() / "outside.lua";
    std::ofstream(outside) << "return 'outside'";
    struct Case {
        std::string code;
        const char* expected;
    };
    const Case cases[] = {
        {"return dofile('script/ok.lua')", "\"plain\""},
        {"return loadfile('script/compiled.lua')", "<nil>"},
        {"return select(2, loadstring('\\27Lua'))", "\"\x1bLua: precompiled chunks are refused\""},
        {"return loadstring('return 3')()", "3"},
        {"local parts = { '\\27', 'Lua' } local i = 0 "
         "return load(function() i = i + 1 return parts[i] end) == nil",
         "true"},
        {"return load(function() return nil end)() == nil", "true"},
        {"return loadfile('../outside.lua')", "<nil>"},
        {"return pcall(dofile, 'module')", "false"}, // a folder is no script
        {"return loadfile('module')", "<nil>"},
        {"return loadfile('" + outside.string() + "')", "<nil>"},
        {"return require('module.part').value", "42"},
        {"return pcall(require, 'lfs')", "false"},
        {"return os.execute == nil and io.popen == nil and package.loadlib == nil", "true"},
        {"return #package.loaders", "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lua->runString(c.code).toDebugString(), c.expected) << c.code;
    std::filesystem::remove(outside);

    EXPECT_TRUE(lua->runFile("script/compiled.lua", false).isNil());
    EXPECT_TRUE(lua->run("script/compiled.lua", LuaState::LoadArchiveFile).isNil());
    EXPECT_EQ(lua->run("script/ok.lua", LuaState::LoadArchiveFile).toDebugString(), "<nil>"); // "#" is Lua text there
    // An archive load also finds a file that lies in the data folder.
    data.write("script/archived.lua", "return 'from data'");
    EXPECT_EQ(lua->run("script/archived.lua", LuaState::LoadArchiveFile).toStdString(), "from data");
}

// What counts is where a path ends up, not how it is written. A link to another place inside the
// data folder works, while links that lead out are refused, whether the folder or the file itself
// is the link. The rule covers io.open as well as the loaders.
TEST_F(LuaStateTest, LinksInTheDataFolderAndSavedDataAreOutOfScriptsReach)
{
    testing_support::TempHome home;
    DataFolder data;
    data.write("script/ok.lua", "return 'inside'");
    const std::filesystem::path outside = data.folder.path().parent_path() / "outside-script";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "evil.lua") << "return 'outside'";
    std::filesystem::create_directory_symlink(outside, data.folder.path() / "linked");
    std::filesystem::create_directory_symlink("/etc", data.folder.path() / "etc");
    std::filesystem::create_symlink(outside / "evil.lua", data.folder.path() / "script" / "evil.lua");
    // The one link whose target stays within the data folder.
    std::filesystem::create_directory_symlink(data.folder.path() / "script", data.folder.path() / "inside");
    // Another game's saved data.
    const std::filesystem::path saved = std::filesystem::path(getSavedDataDir("OtherGame")) / "saved.plr";
    std::ofstream(saved) << "return 'saved'";
    struct Case {
        std::string code;
        const char* expected;
    };
    const Case cases[] = {
        {"return dofile('inside/ok.lua')", "\"inside\""}, // a link that stays inside
        {"return loadfile('linked/evil.lua')", "<nil>"},   {"return loadfile('script/evil.lua')", "<nil>"},
        {"return pcall(require, 'linked.evil')", "false"}, {"return io.open('etc/passwd')", "<nil>"},
        {"return io.open('etc/hostname')", "<nil>"},       {"return io.open('" + saved.string() + "')", "<nil>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lua->runString(c.code).toDebugString(), c.expected) << c.code;
    std::filesystem::remove_all(outside);
}

// The endless loop is broken off as an error of that script: the result is nil and the log has the
// reason. Scripts have no os.exit either, so they cannot end the process that way.
TEST_F(LuaStateTest, ARunawayScriptIsStoppedAndLoggedAndTheStateGoesOn)
{
    testing_support::LogCapture log;
    EXPECT_TRUE(lua->runString("while true do end").isNil());
    EXPECT_TRUE(log.contains("script stopped"));
    EXPECT_EQ(lua->runString("return os.exit").toDebugString(), "<nil>");
    EXPECT_EQ(lua->runString("return 5").toNumber(), 5);
}

TEST_F(LuaStateTest, AStopIsLoggedEvenWhereScriptsHaveMadeTheTracebackOrTheGlobalsLoop)
{
    // The stop's handler runs with hooks off: script code there would
    // never be stopped.
    testing_support::LogCapture log;
    // Both things an error handler might use now loop forever: debug.traceback, and the lookup of
    // a global that does not exist. The test would hang here if the handler ran either of them.
    lua->runString("debug.traceback = function() while true do end end "
                   "setmetatable(_G, { __index = function() while true do end end })");
    EXPECT_TRUE(lua->runString("while true do end").isNil());
    EXPECT_TRUE(log.contains("script stopped"));
}

// The arguments still go through tostring, so a __tostring that returns something other than a
// string raises the usual error of print, although no output is made.
TEST_F(LuaStateTest, PrintConvertsButWritesNothing)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(lua->runString("print(1, 'a', nil) return true").toBool());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    LuaVar error = lua->runString("local t = setmetatable({}, { __tostring = function() return {} end })"
                                  " return select(2, pcall(print, t))");
    EXPECT_EQ(error.toStdString(), "'tostring' must return a string to 'print'");
}

// The numbers are Lua's own type codes, with -1 for no value. The global "null" is a light
// userdata, so a script that compares it with nil finds them different.
TEST_F(LuaStateTest, GlobalsAndTypeNames)
{
    EXPECT_EQ(LuaState::typeName(-1), "none");
    EXPECT_EQ(LuaState::typeName(2), "light user data");
    EXPECT_EQ(LuaState::typeName(7), "user data");
    EXPECT_EQ(lua->getGlobal("null").get().typeName(), "light user data");
    EXPECT_TRUE(lua->runString("return null ~= nil").toBool());
}

// The traceback is both returned and written to standard output. Once a script has removed the
// debug table, the result is an empty string and nothing is written.
TEST_F(LuaStateTest, TracebackIsEmptyWithoutTheDebugLibrary)
{
    testing::internal::CaptureStdout();
    EXPECT_NE(lua->traceback("here").find("here"), std::string::npos);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("here"), std::string::npos);
    lua->runString("debug = nil");
    testing::internal::CaptureStdout();
    EXPECT_EQ(lua->traceback("here"), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The object is handed to the code as self, the same table and not a copy. The global _this is nil
// again after the call, so it does not keep the object reachable.
TEST_F(LuaStateTest, MethodCodeRunsWithSelfAndClearsThis)
{
    LuaVar object = lua->newTable();
    object.getField("n").set(4);
    LuaVar result = lua->runMethodCode(object, "return self");
    EXPECT_TRUE(luaValuesEqual(result, object));
    EXPECT_TRUE(lua->getGlobal("_this").isNil());
    EXPECT_EQ(lua->runMethodCode(object, "return self.n * 2").toNumber(), 8);
}

// The field is read from the second argument, and the target changes only if a number is found.
// The string '12' counts as one; 'wide', or an argument that is no table, leaves the -1 set
// beforehand.
TEST_F(LuaStateTest, NumberFieldOfTheSecondArgument)
{
    lua_pushcfunction(L, [](lua_State* state) {
        double value = -1;
        LuaState::luaGetNumberField(state, "w", value);
        lua_pushnumber(state, value);
        return 1;
    });
    lua_setglobal(L, "width");
    EXPECT_EQ(lua->runString("return width(nil, { w = '12' })").toNumber(), 12);
    EXPECT_EQ(lua->runString("return width(nil, { w = 'wide' })").toNumber(), -1);
    EXPECT_EQ(lua->runString("return width(nil, 5)").toNumber(), -1);
}

// The failure ends the process, so it runs as a death test in a child process, whose error output
// is matched against the text.
TEST_F(LuaStateTest, PanicLogsItsMessageBeforeTheProcessEnds)
{
    // Only an error outside every protected call reaches the panic handler.
    EXPECT_DEATH(
        {
            lua_pushliteral(L, "unprotected failure");
            lua_error(L);
        },
        "Lua panic: unprotected failure");
}

} // namespace
