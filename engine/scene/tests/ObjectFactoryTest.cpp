/*
 * Checks how scene nodes are made from XML properties, Lua tables and blueprints, and how unknown
 * types, cycles and excessive nesting are handled. A test feeds text to a PropertyStore, the Lua
 * state or a DataManager, has the nodes built from it, then walks firstChild and nextSibling to
 * judge the tree. Trouble shows as a null result, a recorded message box or a log entry, and
 * several tests also check that harmless input raises no box.
 */
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaTablePath.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantor;

namespace {

struct ObjectFactoryTest : scene_test::SceneTest {
    // The base class is constructed before this member, so gApplication and its object factory
    // must be ready by then.
    ObjectFactory& factory = *gApplication->objectFactory();
    testing_support::MessageBoxRecorder boxes;

    // Puts "return " before the code, so the code must be a Lua expression; tables that need
    // statements are built in a function called on the spot.
    LuaVar table(const std::string& code) { return lua->runString("return " + code); }
    // Gives the texts in the order shown. Comparing the whole vector also proves that no further
    // box appeared.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown())
            texts.push_back(box.text);
        return texts;
    }
};

// Makes nodes of its own type, to see which factory a name is bound to.
class MarkedNode : public GameNode {};

TEST_F(ObjectFactoryTest, PropertyNodeIsCreatedWithItsKeysAndChildren)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><GameNode id='panel'><String id='name'>panel</String>"
                                  "<String id='tag'>#1f</String><Float id='x'>2.5</Float>"
                                  "<Boolean id='visible'>false</Boolean><String id='suspended'>0</String>"
                                  "<Vector id='children'><GameNode><String id='name'>a</String></GameNode>"
                                  "<Dialog id='box'/></Vector></GameNode></root>"));
    SmartPtr<GameNode> node = factory.create(store.getProperty("panel"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name(), "panel");
    // The tag is read as hexadecimal after the "#": 1f is 1 x 16 + 15 = 31.
    EXPECT_EQ(node->userData(), 31);
    EXPECT_EQ(node->x(), 2.5f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->isSuspended()); // any text but "false" is true
    ASSERT_NE(node->firstChild(), nullptr);
    EXPECT_EQ(node->firstChild()->name(), "a");
    // The unknown Dialog child adds no node, while the sibling before it is kept.
    EXPECT_EQ(node->firstChild()->nextSibling(), nullptr);
    // The box names the type and the id of the failing entry. A single text means that the two
    // GameNodes raised none.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Type not found: Dialog in box (Check: Dialog)\n"});
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MessageBoxIcon::Warning);
}

TEST_F(ObjectFactoryTest, PropertyChildrenReplaceExistingOnes)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><GameNode id='n'><Vector id='children'>"
                                  "<GameNode><String id='name'>new</String></GameNode></Vector></GameNode></root>"));
    SmartPtr<GameNode> node(new GameNode("n"));
    // Held by its own pointer, so the node outlives its removal from the tree and can still be
    // asked for its parent below.
    SmartPtr<GameNode> old(new GameNode("old"));
    old->becomeChildOf(node.get());
    node->readProperties(store.getNode("n").get());
    ASSERT_NE(node->firstChild(), nullptr);
    EXPECT_EQ(node->firstChild()->name(), "new");
    EXPECT_EQ(node->firstChild()->nextSibling(), nullptr);
    EXPECT_EQ(old->parent(), nullptr);
}

TEST_F(ObjectFactoryTest, LuaTableWithoutStringClassMakesASprite)
{
    // A table with no class and one whose class is a number both fall back to Sprite without a
    // warning: the vector below holds just the texts of the two failed lookups.
    for (const char* code : {"{ name = 'x' }", "{ class = 5 }"})
        EXPECT_TRUE(factory.createFromLua(table(code)).cast<Sprite>()) << code;
    EXPECT_FALSE(factory.createFromLua(table("{ class = 'Nothing' }")));
    // An empty text is a class name like any other, and no type bears it.
    EXPECT_FALSE(factory.createFromLua(table("{ class = '' }")));
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Type not found: Nothing in Lua {\n\t\"class\" = \"Nothing\"\n}\n",
                                        "Type not found:  in Lua {\n\t\"class\" = \"\"\n}\n"}));
}

TEST_F(ObjectFactoryTest, TableHoldingItselfIsCreatedOrNamedInTheWarning)
{
    // The dump of the table is made only for the warning, and ends.
    SmartPtr<GameNode> node =
        factory.createFromLua(table("(function() local t = { name = 'me' } t.me = t return t end)()"));
    ASSERT_TRUE(node.cast<Sprite>());
    EXPECT_EQ(node->name(), "me");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(factory.createFromLua(table("(function() local t = { class = 'Nothing' } t[1] = t return t end)()")));
    EXPECT_EQ(shownTexts(),
              std::vector<std::string>{"Type not found: Nothing in Lua {\n\t1 = <cycle>\n\t\"class\" = "
                                       "\"Nothing\"\n}\n"});
}

// A setup or a child list that leads back to a table on the way there is
// not followed into it again; a nesting past the walk's depth is cut there.
TEST_F(ObjectFactoryTest, TablesLeadingBackToThemselvesAreNotFollowedAgain)
{
    struct Case {
        const char* code;
        const char* name;
        int depth; // of the node made: its first children down
    };
    // In the "twice" case both entries lead back to the parent, so neither becomes a child. With a
    // and b listing each other, a gets b, but b's list leads back to a and is cut there: depth 1.
    // The last case nests 200 tables; the top node takes one level of kMaxDepth, which leaves
    // kMaxDepth - 1 below it.
    for (const Case& c : std::vector<Case>{
             {"(function() local t = { name = 'self' } t.setup = t return t end)()", "self", 0},
             {"(function() local a, b = { name = 'a' }, { x = 3 } a.setup = b b.setup = a return a end)()", "a", 0},
             {"(function() local t = { name = 'kid' } t.children = { t } return t end)()", "kid", 0},
             {"(function() local t = { name = 'twice' } t.children = { t, t } return t end)()", "twice", 0},
             {"(function() local a, b = { name = 'a' }, { name = 'b' } a.children = { b } b.children = { a } "
              "return a end)()",
              "a", 1},
             {"(function() local top = { name = 'deep' } local t = top for i = 1, 200 do local kid = {} "
              "t.children = { kid } t = kid end return top end)()",
              "deep", int(LuaTablePath::kMaxDepth) - 1}}) {
        SmartPtr<GameNode> node = factory.createFromLua(table(c.code));
        ASSERT_TRUE(node) << c.code;
        EXPECT_EQ(node->name(), c.name);
        int depth = 0;
        for (GameNode* below = node->firstChild(); below; below = below->firstChild())
            ++depth;
        EXPECT_EQ(depth, c.depth) << c.code;
    }
    // The same through a node reading a table itself.
    SmartPtr<GameNode> node(new Sprite());
    // Reading into a node that already exists differs from the "kid" case above: the table becomes
    // a child once, and the walk stops below that child. The setup leads back through a table in
    // between.
    node->readLua(table("(function() local t = { name = 'read' } t.setup = { setup = t } t.children = { t } "
                        "return t end)()"));
    EXPECT_EQ(node->name(), "read");
    ASSERT_NE(node->firstChild(), nullptr);
    EXPECT_EQ(node->firstChild()->firstChild(), nullptr);
}

// Forty tables, each listing the next twice among its children, would make
// 2^40 nodes within the walk's depth: the walk stops at its count.
TEST_F(ObjectFactoryTest, TablesThatEachListTheNextTwiceStopAtACount)
{
    SmartPtr<GameNode> node = factory.createFromLua(
        table("(function() local top = { name = 'fork' } local t = top for i = 1, 40 do local kid = {} "
              "t.children = { kid, kid } t = kid end return top end)()"));
    ASSERT_TRUE(node);
    std::size_t made = 0;
    std::vector<GameNode*> open{node.get()};
    while (!open.empty()) {
        GameNode* at = open.back();
        open.pop_back();
        ++made;
        for (GameNode* child = at->firstChild(); child; child = child->nextSibling())
            open.push_back(child);
    }
    // The top node counts towards the limit too, so the total equals it exactly.
    EXPECT_EQ(made, LuaTablePath::kMaxSteps);
}

TEST_F(ObjectFactoryTest, RegisteringANameAgainReplacesItsFactory)
{
    // The table below names no class, so the fallback has to go through the name "Sprite": once
    // that name is bound anew, the default type is a MarkedNode.
    factory.registerFactory("Sprite", std::make_shared<NodeFactory<MarkedNode>>());
    SmartPtr<GameNode> node = factory.createFromLua(table("{ name = 'm' }"));
    ASSERT_TRUE(node.cast<MarkedNode>());
    EXPECT_EQ(node->name(), "m");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ObjectFactoryTest, SharedObjectsNeedAClassAndTheirOwnMap)
{
    // Unlike createFromLua, there is no default type here: a table without a class gives null and
    // no warning.
    EXPECT_FALSE(factory.createSharedFromLua(table("{ name = 'x' }")));
    EXPECT_TRUE(boxes.shown().empty());
    // "GameNode" is bound only as a node factory.
    EXPECT_FALSE(factory.createSharedFromLua(table("{ class = 'GameNode' }")));
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(factory.createSharedFromLua(table("{ class = '' }")));
    EXPECT_EQ(boxes.shown().size(), 2u) << "an empty class is looked up, not taken for none";
}

// Blueprints that each hold a chain of setups ending in the next blueprint:
// every level is made inside the making of the level above it, far deeper
// than any file nests. The making stops at its nesting limit.
TEST_F(ObjectFactoryTest, BlueprintsEndingInTheNextStopAtTheNestingLimit)
{
    testing_support::LogCapture log;
    testing_support::DataFolder data;
    gApplication->createDataManager();
    constexpr int kBlueprints = 32, kLevels = 250;
    std::string setups, blueprints;
    for (int b = 0; b < kBlueprints; ++b) {
        const std::string chain = "s" + std::to_string(b) + "_";
        for (int i = 0; i < kLevels; ++i) {
            // With b = 0, entry s0_0 leads to s0_1 and so on up to s0_249, whose child is the
            // blueprint b1.
            const std::string next = i + 1 < kLevels
                ? "<GameNode><String id='setup'>" + chain + std::to_string(i + 1) + "</String></GameNode>"
                : "<Blueprint id='b" + std::to_string(b + 1) + "'/>";
            setups += "<Node id='" + chain + std::to_string(i) + "'><Vector id='children'>" + next + "</Vector></Node>";
        }
        // The last blueprint, b31, ends in b32, which is not defined. The limit has to stop the
        // making long before that, within 32 x 250 = 8000 chained entries.
        blueprints += "<GameNode id='b" + std::to_string(b) + "'><String id='setup'>" + chain + "0</String></GameNode>";
    }
    data.write("chains.xml",
               "<root><Node id='setups'>" + setups + "</Node><Node id='blueprints'>" + blueprints + "</Node></root>");
    DataManager& manager = *gApplication->dataManager();
    manager.files() = {"chains.xml"};
    manager.load();

    SmartPtr<GameNode> made = manager.createFrom(manager.blueprints(), "b0").cast<GameNode>();
    ASSERT_TRUE(made);
    EXPECT_TRUE(log.contains("inside more than 512 objects being made"));
    int levels = 0;
    for (GameNode* node = made.get(); node; node = node->firstChild())
        ++levels;
    // The lower bound shows that the levels made before the stop are kept; the upper one is the
    // tree's own depth limit. The count includes the top node.
    EXPECT_GT(levels, 200);
    EXPECT_LE(levels, GameNode::kMaxDepth);
}
} // namespace
