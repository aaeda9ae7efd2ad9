/*
 * Checks what Lua scripts can do to scene nodes: results, error texts, sibling order, the cost of
 * calls, and class scripts that replace node functions or fail. Snippets run through runWith and
 * errorOf, where "node" means the node passed in, whatever its own name, and "gameTree" is the
 * root. The tests change nodes from Lua and read them back from C++, or the other way round, so
 * both sides must agree on one state.
 */
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

struct GameNodeLuaTest : scene_test::SceneTest {
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<GameNode> node = new GameNode("node");
    SmartPtr<GameNode> other = new GameNode("other");

    GameNodeLuaTest()
    {
        node->becomeChildOf(root.get());
        other->becomeChildOf(root.get());
        lua->getGlobals().field("other").set(other.get());
    }
};

// Its class script counts its own runs and supplies two functions for GameNode: x, which replaces
// the native one, and set, which does not take effect.
struct SceneClassScriptTest : scene_test::SceneTest {
    SceneClassScriptTest()
        : SceneTest("runs = (runs or 0) + 1\n"
                    "vtx = { GameNode = { x = function(self) return 'script x' end,"
                    " set = function() return 'script set' end } }\n")
    {
    }
};

struct FailingClassScriptTest : scene_test::SceneTest {
    FailingClassScriptTest() : SceneTest("error('broken class')") {}
};

TEST_F(GameNodeLuaTest, WrongArgumentsRaiseTheCheckedErrors)
{
    struct Case {
        const char* call;
        const char* error;
    };
    // With a dot the table is argument 1; with a colon self is not counted, so 'far' in
    // node:setX('far') is argument 1 as well.
    const Case cases[] = {
        {"node.x({})", "bad argument #1 to 'x' (not a C++ object)"},
        {"node.x(5)", "bad argument #1 to 'x' (table expected, got number)"},
        {"node.x()", "bad argument #1 to 'x' (table expected, got no value)"},
        {"node.x({ __cpp = null })", "not a C++ object"},
        {"node:becomeChildOf(other, 1)", "bad argument #2 to 'becomeChildOf' (too many arguments)"},
        {"node:becomeChildOf({})", "bad argument #1 to 'becomeChildOf' (not a C++ object)"},
        {"node:doOften()", "bad argument #2 to 'doOften' (too many arguments)"},
        {"node:parent(1)", "bad argument #1 to 'parent' (too many arguments)"},
        {"node:bringToFront(1)", "bad argument #1 to 'bringToFront' (too many arguments)"},
        {"node:child('a', true, 1)", "bad argument #3 to 'child' (too many arguments)"},
        {"node:child()", "bad argument #1 to 'child' (string expected, got no value)"},
        {"node:child({})", "bad argument #1 to 'child' (string expected, got table)"},
        {"node:setX('far')", "bad argument #1 to 'setX' (number expected, got string)"},
        {"node:setName()", "bad argument #1 to 'setName' (value expected)"},
        {"node:setVisible()", "bad argument #1 to 'setVisible' (value expected)"},
        {"node.reset({})", "not a C++ object"},
    };
    // Only part of the message is compared, so text before it does not matter. A failed check runs
    // the snippet a second time to print its error.
    for (const Case& c : cases)
        EXPECT_NE(errorOf(node.get(), c.call).find(c.error), std::string::npos)
            << c.call << " gave " << errorOf(node.get(), c.call);
}

TEST_F(GameNodeLuaTest, ATableOfADestroyedNodeIsRefused)
{
    {
        SmartPtr<GameNode> gone(new GameNode("gone"));
        // The global holds the Lua table and does not keep the node alive: the node dies with
        // "gone" at the closing brace and the table stays behind.
        lua->getGlobals().field("gone").set(gone.get());
    }
    EXPECT_NE(errorOf(node.get(), "gone:x()").find("not a C++ object"), std::string::npos);
}

TEST_F(GameNodeLuaTest, FunctionsReadAndChangeTheNode)
{
    struct Case {
        const char* code;
        const char* expected;
    };
    // The cases share one node and run in order. Visible starts true, so two flips return to true;
    // an unknown word such as 'other' leaves it alone, and a table as a name keeps 'kept'. String
    // results are printed in quotes, so "12" shows that the number became text. The coroutine case
    // calls set from a Lua thread other than the main one.
    const Case cases[] = {
        {"node:setX(3) node:setY(4) return node:x() + node:y()", "7"},
        {"node:setName(12) return node:name()", "\"12\""},
        {"node:setName('kept') node:setName({}) return node:name()", "\"kept\""},
        {"node:setVisible('flip') node:setVisible('flip') return node:visible()", "true"},
        {"node:setVisible(1) return node:isVisible()", "true"},
        {"node:setVisible('other') return node:visible()", "true"},
        {"node:setSuspended('flip') return node:suspended()", "true"},
        {"return node:parent() == gameTree", "true"},
        {"return other:child('node') == nil", "true"},
        {"node:setName('found') return gameTree:child('found') == node", "true"},
        {"node:set({ name = 'renamed' }) return node:name()", "\"renamed\""},
        {"coroutine.wrap(function() node:set({ name = 'co' }) end)() return node:name()", "\"co\""},
        {"node:setName('n') node:reset() return node:name()", "\"\""},
        {"return node.set(node)", "<nil>"}, // a member without result returns nothing
        {"return vtx_meta.__tostring(vtx_meta)", "\"GameNode metatable?\""},
        {"return tostring(node):find('GameNode: 0x') ~= nil", "true"},
    };
    // Needed by the __tostring case, which passes the metatable itself, a table with no node
    // behind it.
    lua->runString("vtx_meta = getmetatable(gameTree)");
    for (const Case& c : cases)
        EXPECT_EQ(runWith(node.get(), c.code).toDebugString(), c.expected) << c.code;
}

TEST_F(GameNodeLuaTest, SiblingOrderAndThePerFrameFunctionFromScripts)
{
    SmartPtr<GameNode> third(new GameNode("third"));
    third->becomeChildOf(root.get());
    lua->getGlobals().field("third").set(third.get());
    // Lists the children from back to front, each name followed by a space; bringToFront makes a
    // node the last.
    auto order = [this] {
        std::string names;
        for (GameNode* child = root->firstChild(); child; child = child->nextSibling())
            names += child->name() + " ";
        return names;
    };
    struct Case {
        const char* code;
        const char* order;
    };
    // Each case starts from the order the one before it left: node, other, third at first, and the
    // second case restores exactly that for the third.
    const Case cases[] = {
        {"node:bringToFront()", "other third node "},
        {"node:moveBehind(other)", "node other third "},
        {"node:moveInFrontOf(third)", "other third node "},
    };
    for (const Case& c : cases) {
        runWith(node.get(), c.code);
        EXPECT_EQ(order(), c.order) << c.code;
    }

    runWith(node.get(), "ticks = 0 node:doOften(function(self, ms) ticks = ticks + ms end)");
    GameNode::tickTree(root.get(), 16);
    EXPECT_EQ(lua->getGlobal("ticks").toNumber(), 16);
    runWith(node.get(), "node:doOften(nil)");
    // The sum would be 32 if the function were still called.
    GameNode::tickTree(root.get(), 16);
    EXPECT_EQ(lua->getGlobal("ticks").toNumber(), 16) << "nil removes the function";
}

TEST_F(GameNodeLuaTest, ChildSearchIsDeepUnlessTheFlagIsNilOrFalse)
{
    SmartPtr<GameNode> deep(new GameNode("deep"));
    deep->becomeChildOf(node.get());
    EXPECT_TRUE(runWith(node.get(), "return gameTree:child('deep') == nil").toBool() == false);
    // An explicit nil is not the same as no argument: leaving the flag out searches all levels,
    // passing nil looks at the direct children only.
    EXPECT_TRUE(runWith(node.get(), "return gameTree:child('deep', nil) == nil").toBool());
    EXPECT_TRUE(runWith(node.get(), "return gameTree:child('deep', false) == nil").toBool());
    EXPECT_FALSE(runWith(node.get(), "return gameTree:child('deep', 1) == nil").toBool());
}

// A script pays for what the engine keeps for it and for the nodes a search
// goes through: a loop of such calls stops at the memory cap or the
// instruction budget long before the engine holds or does much more than
// the script could itself. The loops count their rounds in "n".
TEST_F(GameNodeLuaTest, ScriptsPayForWhatTheEngineKeepsAndSearches)
{
    SmartPtr<Sprite> sprite(new Sprite());
    sprite->becomeChildOf(root.get());
    lua->getGlobals().field("sprite").set(sprite.get());
    const std::shared_ptr<AnimTree> tree = AnimTree::create(lua);
    // The vtx animation calls name no tree, so the 2,000 groups go into the one the application
    // holds.
    gApplication->setAnimTree(tree);
    for (int i = 0; i < 2000; ++i) {
        (new GameNode("leaf"))->becomeChildOf(node.get());
        tree->addGroup(tree, "group");
    }
    struct Case {
        const char* loop;
        // Highest round count allowed. 4 MB is 4,194,304 bytes: 4,096 nodes of 1,024, 16,384
        // groups of 256, or 41 names of 100,000, less one for the script's own string. 2,000,000
        // instructions at 2,000 per search give 1,000.
        double atMost;
    };
    // Under a cap of 4 MB, a node costs a kilobyte, an animation group a
    // quarter of one and a name of 100 kB its bytes; under a budget of two
    // million instructions, a search of 2,000 nodes or animations costs
    // 2,000 of them, and so does a walk of the whole animation tree.
    const Case cases[] = {
        {"sprite:newChildSprite({})", 4096},
        {"sprite:beginAnimation('a')", 16384},
        {"node:setName(big)", 40},
        {"node:child('none')", 1000},
        {"vtx.pauseAnimation('none')", 1000},
        {"node:cancelAnimations()", 1000},
        {"vtx.completeAnimations()", 1000},
    };
    for (const Case& c : cases) {
        setScriptLimits(L, std::size_t(4) << 20, 2'000'000);
        // The loop has no exit of its own and runs until a limit stops it. n is a global raised
        // before the call, so it can be read afterwards and includes the round that failed. A
        // round costs the script itself few instructions, so an uncharged call would let n run far
        // past the bound.
        runWith(node.get(), std::string("big = string.rep('x', 1e5) n = 0 while true do n = n + 1 ") + c.loop + " end");
        EXPECT_LE(lua->getGlobals().field("n").get().toNumber(), c.atMost) << c.loop;
    }
}

TEST_F(GameNodeLuaTest, BecomeChildOfKeepsTheWorldPositionAndRemoveOnlyMarks)
{
    node->setPosition(10, 20);
    other->setPosition(3, 4);
    // From a script the node keeps its place in the world: 10-3 = 7 and 20-4 = 16. The C++ call of
    // the same name leaves x and y as they are.
    runWith(node.get(), "node:becomeChildOf(other)");
    EXPECT_EQ(node->parent(), other.get());
    EXPECT_EQ(node->x(), 7);
    EXPECT_EQ(node->y(), 16);
    EXPECT_EQ(runWith(node.get(), "return node:parentX()").toNumber(), 3);

    runWith(node.get(), "node:removeFromParent()");
    EXPECT_TRUE(node->isObsolete());
    EXPECT_EQ(node->parent(), other.get());
}

// The root has no parent whose reference the purge could drop: marking it
// leaves it where it is, held by its owner.
TEST_F(GameNodeLuaTest, RemovingTheRootLeavesItInPlace)
{
    runWith(node.get(), "gameTree:removeFromParent()");
    // The purge starts at the marked root itself, which has to keep its children too.
    GameNode::purgeObsolete(root.get());
    EXPECT_EQ(node->parent(), root.get());
    EXPECT_EQ(runWith(node.get(), "return gameTree:child('node') == node").toBool(), true);
}

TEST_F(SceneClassScriptTest, ClassScriptRunsOnceAndItsFunctionsWin)
{
    SmartPtr<GameNode> first(new GameNode("first"));
    SmartPtr<GameNode> second(new GameNode("second"));
    // Read after two nodes were made, so a script run per node would give 2.
    EXPECT_EQ(lua->getGlobal("runs").toNumber(), 1);
    EXPECT_EQ(runWith(second.get(), "return node:x()").toStdString(), "script x");
    // "set" and "reset" are the node's own closures, whatever the script says.
    EXPECT_TRUE(runWith(second.get(), "return node:set({ name = 'n' })").isNil());
    EXPECT_EQ(second->name(), "n");
}

TEST_F(FailingClassScriptTest, FirstNodeStaysWithoutTableLaterNodesGetNativeFunctions)
{
    // The order matters: the first node meets the failing script and stays without a table. The
    // second gets one with native functions, so the failure does not carry over to it.
    SmartPtr<GameNode> first(new GameNode("first"));
    SmartPtr<GameNode> second(new GameNode("second"));
    EXPECT_FALSE(first->luaTable().isTable());
    ASSERT_TRUE(second->luaTable().isTable());
    EXPECT_EQ(runWith(second.get(), "return node:name()").toStdString(), "second");
}

} // namespace
