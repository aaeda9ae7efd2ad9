/*
 * Runs the Lua host against a real interpreter: scripts define functions and tables, the host
 * calls or loads them, and the tests look at the result, the log, the message boxes and the stack
 * height. Errors inside called functions are expected in the log, while failing script files and
 * class set-ups are expected as message boxes. The fixture makes the application first, then its
 * Lua state, then the host over that state, and takes them down in the reverse order.
 */
#include "games/nookery5/engine/Lua.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/GameNode.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace Vantor {
namespace {

// The host over the engine's interpreter, in the game's form, working in a
// temporary data folder that holds the class scripts.
struct LuaTest : ::testing::Test {
    // Declared first and so destroyed last, after the destructor's body has moved the working
    // directory back out of it.
    testing_support::TempFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();
    testing_support::LogCapture log;
    testing_support::MessageBoxRecorder boxes;
    std::shared_ptr<LuaState> state;
    std::unique_ptr<Lua> host;
    lua_State* L = nullptr;

    LuaTest()
    {
        // The scripts are opened by relative paths such as "script/Good.lua", so the working
        // directory has to change before the Lua state is made.
        std::filesystem::current_path(folder.path());
        folder.write("script/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        gApplication = std::make_shared<ApplicationCore>();
        gApplication->setVariant(EngineVariant::Nookery5);
        gApplication->createLuaState();
        state = gApplication->luaState();
        host = std::make_unique<Lua>(state);
        L = host->interpreter();
    }
    ~LuaTest() override
    {
        // The host goes before the state it works on, and both go before the application that made
        // the state.
        host.reset();
        state.reset();
        gApplication.reset();
        std::filesystem::current_path(previous);
    }
    // The added "return true" gives a chunk that succeeds a result other than nil, so nil means it
    // failed. Code passed in must not end in a return of its own, as Lua allows return only at the
    // end of a block. The assertion leaves this helper only, and the calling test goes on.
    void run(const std::string& code) { ASSERT_FALSE(state->runString(code + "\nreturn true").isNil()) << code; }
};

TEST_F(LuaTest, CallsByDottedNameGiveTheFirstResultAndLeaveTheStackAsItWas)
{
    run("game = {round = {}}\n"
        "function game.round.score(a, b) return a * 10 + b, 'x' end\n"
        "function both(flag, text) return flag and text end\n"
        "function nothing() end\n"
        "function fails() error('broken') end");
    const int top = lua_gettop(L);

    // 3 * 10 + 4 gives 34; the second result, 'x', is dropped and must not be left on the stack.
    LuaResult score = host->callFunction2("game.round.score", LuaArgument::number(3), LuaArgument::number(4));
    EXPECT_EQ(score.number, 34);
    EXPECT_FALSE(score.isText);
    LuaResult text = host->callFunction2("both", LuaArgument::boolean(true), LuaArgument::string("yes"));
    EXPECT_TRUE(text.isText);
    EXPECT_EQ(text.text, "yes");
    EXPECT_FALSE(host->callFunction0("nothing").isText);
    EXPECT_EQ(lua_gettop(L), top);

    // Nothing callable at the end of the name, or an error inside: one log
    // line each, an empty result, the stack untouched.
    for (const char* name : {"missing.part", "game.missing", "fails"}) {
        LuaResult empty = host->callFunction1(name, LuaArgument::number(1));
        EXPECT_EQ(empty.number, 0) << name;
        EXPECT_FALSE(empty.isText || empty.boolean || empty.object) << name;
        EXPECT_TRUE(log.contains(std::string("Error in Lua function ") + name + ": ")) << name;
        EXPECT_EQ(lua_gettop(L), top) << name;
    }
    EXPECT_TRUE(log.contains("broken"));
}

TEST_F(LuaTest, OnlyALiveEngineNodeComesBackAsAnObject)
{
    SmartPtr<GameNode> node(new GameNode());
    node->bindLua(state);
    state->getGlobals().field("theNode").set(node.get());
    // "copied" returns a plain new table that shares only the node's "__c++" address, so it shows
    // that the address decides and not the table's identity.
    run("function node() return theNode end\n"
        "function plain() return {x = 1} end\n"
        "function copied() return {['__c++'] = theNode['__c++']} end");
    EXPECT_EQ(host->callFunction0("node").object, node.get());
    EXPECT_EQ(host->callFunction0("plain").object, nullptr);

    // A table that carries an address no live object has.
    int stranger = 0;
    // lua_setfield pops the value it stores, which leaves the table itself on top, where isObject
    // and toObject look.
    lua_newtable(L);
    lua_pushlightuserdata(L, &stranger);
    lua_setfield(L, -2, "__c++");
    EXPECT_FALSE(Lua::isObject(L));
    lua_pop(L, 1);
    lua_newtable(L);
    // Light userdata keeps no type, so the address must be that of the LuaObject part; with
    // several bases it can differ from the node's own address.
    lua_pushlightuserdata(L, static_cast<LuaObject*>(node.get()));
    lua_setfield(L, -2, "__c++");
    EXPECT_EQ(Lua::toObject(L), node.get());
    lua_pop(L, 1);

    // A copied address stops counting once its object has gone.
    LuaResult live = host->callFunction0("copied");
    EXPECT_EQ(live.object, node.get());
    // This drops the test's reference, and the node goes with it. The script's table still holds
    // the old address, which must no longer give an object.
    node = nullptr;
    EXPECT_EQ(host->callFunction0("copied").object, nullptr);
}

// A result's object field is looked up past its metatable only protected:
// an "__index" that fails is logged and gives no object, where it ended the
// process; one that leads to an object still gives it.
TEST_F(LuaTest, AResultWhoseLookupFailsIsNoObject)
{
    SmartPtr<GameNode> node(new GameNode());
    node->bindLua(state);
    state->getGlobals().field("theNode").set(node.get());
    run("function failing() return setmetatable({}, {__index = function() error('lookup refused') end}) end\n"
        "function derived() return setmetatable({}, {__index = theNode}) end");
    const int top = lua_gettop(L);
    LuaResult failing = host->callFunction0("failing");
    // The call itself succeeded; only the later look-up of the object field in its result failed,
    // so "ran" stays true.
    EXPECT_TRUE(failing.ran);
    EXPECT_EQ(failing.object, nullptr);
    EXPECT_TRUE(log.contains("lookup refused"));
    // The derived table has no "__c++" of its own and finds the node's through "__index".
    EXPECT_EQ(host->callFunction0("derived").object, node.get());
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaTest, WithoutTheDebugLibraryNothingIsCalledAndNothingReported)
{
    // The function would return 1 and set "called", so a 0 together with an unchanged flag proves
    // that its body never ran.
    run("called = false\nfunction mark() called = true return 1 end\ndebug = nil");
    const int top = lua_gettop(L);
    EXPECT_EQ(host->callFunction0("mark").number, 0);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_TRUE(log.lines().empty());
    run("assert(called == false)");
}

TEST_F(LuaTest, NumberFieldsTakeNumbersAndFullyNumericTextOnly)
{
    run("t = {a = 2.5, b = '7', c = '7px', d = true}");
    lua_getglobal(L, "t");
    struct Case {
        const char* key;
        double expected;
    };
    // The output starts at -1 and keeps that value when the field is refused: '7' converts to 7,
    // while '7px', a boolean and a missing field leave it alone.
    for (const Case c : {Case{"a", 2.5}, Case{"b", 7}, Case{"c", -1}, Case{"d", -1}, Case{"missing", -1}}) {
        double out = -1;
        Lua::getNumberField(L, -1, c.key, out);
        EXPECT_EQ(out, c.expected) << c.key;
    }
    lua_pop(L, 1);
}

TEST_F(LuaTest, AFailingScriptIsReportedAndTheNextOneStillRuns)
{
    folder.write("script/Broken.lua", "this is not lua");
    folder.write("script/Good.lua", "good = 1");
    EXPECT_FALSE(host->runScript("script/Broken.lua"));
    EXPECT_FALSE(host->runScript("script/Missing.lua"));
    EXPECT_TRUE(host->runScript("script/Good.lua"));
    run("assert(good == 1)");
    // One box for the script that does not parse and one for the file that does not exist; the
    // good script adds none.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Script Error in script/Broken.lua");
}

TEST_F(LuaTest, ChunksOfByteCodeAreRefused)
{
    // An escape byte followed by "Lua" is how a precompiled chunk begins. The zeros are added as a
    // counted string, since a zero would end an ordinary literal.
    folder.write("script/Compiled.lua", std::string("\x1bLua\x51") + std::string(40, '\0'));
    EXPECT_FALSE(host->runScript("script/Compiled.lua"));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(LuaTest, AClassIsSetUpOnceItsScriptRunOnce)
{
    folder.write("script/Counted.lua", "setups = (setups or 0) + 1\nvtx = vtx or {}\nvtx.Counted = {size = 3}");
    // The method list ends at an entry of null pointers, so this one registers no methods.
    static const luaL_Reg kNone[] = {{nullptr, nullptr}};
    EXPECT_EQ(host->setupMetatableForClass(nullptr, "vtx.Counted", "script/Counted.lua", "Counted", kNone), 0);
    EXPECT_EQ(host->setupMetatableForClass(nullptr, "vtx.Counted", "script/Counted.lua", "Counted", kNone), 0);
    // The counter stays at 1 because the second set-up finds the class in place, and the size
    // given by the script is reached through the metatable of vtx.Counted.
    run("assert(setups == 1)\nassert(getmetatable(vtx.Counted).size == 3)");

    folder.write("script/Failing.lua", "error('no class')");
    // A set-up whose script fails returns 1, where success returns 0, and shows one box titled
    // after the method.
    EXPECT_EQ(host->setupMetatableForClass(nullptr, "vtx.Failing", "script/Failing.lua", "Failing", kNone), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "setupMetatableForClass");
}

} // namespace
} // namespace Vantor
