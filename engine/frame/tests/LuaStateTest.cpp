/*
 * Feeds small Lua chunks to runString and checks what comes back: the first returned value, or nil
 * when the chunk returns nothing or fails. The fixture gives a test its own state, and the raw
 * interpreter pointer taken from it is used to watch the stack height. Errors must reach the log
 * and leave the state usable.
 */
#include "engine/frame/LuaState.h"
#include "engine/frame/LuaTableRef.h"
#include "engine/frame/LuaVar.h"
#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Vantor;

namespace {

struct LuaStateTest : ::testing::Test {
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();
    // Has to stay below lua: members are initialised in declaration order, and this one calls
    // through lua.
    lua_State* L = lua->interpreter();
};

// Runs with the working directory (the data folder) inside a temporary one.
struct DataFolder {
    testing_support::TempFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();
    DataFolder() { std::filesystem::current_path(folder.path()); }
    ~DataFolder() { std::filesystem::current_path(previous); }
    void write(const std::string& name, const std::string& text) { folder.write(name, text); }
};

} // namespace

TEST_F(LuaStateTest, ChunkResultIsItsFirstValueOrNil)
{
    struct Case {
        std::string code;
        const char* expected;
    };
    // The last case gives its length because a string built from the bare literal would end at the
    // zero byte and never hold the error() call.
    const Case cases[] = {
        {"return 1, 2, 3", "1"},
        {"local x = 1", "<nil>"},
        {"return 'a' ..", "<nil>"},          // syntax error
        {"error('boom')", "<nil>"},          // runtime error
        {std::string("return 'a'\0 error()", 20), "\"a\""}, // the text ends at a zero byte
    };
    for (const Case& c : cases) {
        int height = lua_gettop(L);
        LuaVar result = lua->runString(c.code);
        EXPECT_EQ(result.toDebugString(), c.expected) << c.code;
        // Checked while result is still alive, so a LuaVar that kept its value on the stack would
        // fail too.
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
