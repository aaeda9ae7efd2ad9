/*
 * Builds small scene trees and checks linking, reordering, searching, ticking, purging, Lua
 * reading and writing, and the sums of positions along the parent chain. The fixture holds a fresh
 * GameTree, and add() hangs nodes under it. The tree and the SmartPtr in a test each hold a
 * reference, so tests about destruction let their own pointers go first and watch through a
 * WeakPtr. Removal takes two steps: setObsolete() marks a node, and purgeObsolete() on the root
 * then drops it.
 */
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/scene/GameNode.h"
#include "testing/LogCapture.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantor;

namespace {

// Follows the sibling links, so the result is in list order and still names a marked node until a
// purge drops it.
std::vector<std::string> childNames(const GameNode* parent)
{
    std::vector<std::string> names;
    for (GameNode* child = parent->firstChild(); child; child = child->nextSibling())
        names.push_back(child->name());
    return names;
}

// Counts its updates, to watch the tick walk.
class CountingNode : public GameNode {
public:
    using GameNode::GameNode;
    void update(int elapsedMs) override
    {
        ++updates;
        lastElapsed = elapsedMs;
    }
    int updates = 0;
    int lastElapsed = 0;
};

// The base class supplies the Lua state, so it exists before root is built from it. The result of
// add() may be ignored: the reference taken by linking keeps the node alive.
struct GameTreeTest : scene_test::SceneTest {
    SmartPtr<GameTree> root = new GameTree(lua);

    SmartPtr<GameNode> add(const std::string& name, GameNode* parent)
    {
        SmartPtr<GameNode> node(new GameNode(name));
        node->becomeChildOf(parent);
        return node;
    }
};

TEST_F(GameTreeTest, PurgingAnObsoleteNodeDestroysItsSubtreeAndDropsIt)
{
    // The strong pointers live in the inner block only. If one outlasted it, lock() would still
    // succeed after the purge and the test would fail.
    WeakPtr<GameNode> child, grandChild;
    {
        SmartPtr<GameNode> a = add("a", root.get());
        SmartPtr<GameNode> b = add("b", root.get());
        SmartPtr<GameNode> c = add("c", a.get());
        child = a;
        grandChild = c;
        a->setObsolete(true);
    }
    // Marked only: still listed, but no longer found.
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root->child("c", true), nullptr);

    // Dropping the tree's reference to a destroys it, and c goes with it because nothing but its
    // place under a still held it.
    GameNode::purgeObsolete(root.get());
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(child.lock());
    EXPECT_FALSE(grandChild.lock());
}

TEST_F(GameTreeTest, TreeHoldsOneReferencePerLinkedNode)
{
    SmartPtr<GameNode> a = add("a", root.get());
    SmartPtr<GameNode> other = add("other", root.get());
    // One reference is the local a, the other belongs to the tree.
    EXPECT_EQ(static_cast<iRefCountImpl*>(a.get())->referenceCount(), 2);
    a->becomeChildOf(other.get()); // a move keeps the count
    EXPECT_EQ(static_cast<iRefCountImpl*>(a.get())->referenceCount(), 2);
    // The mark is set while a sits under other. Linking it to root clears the mark, so the purge
    // finds nothing to remove.
    a->setObsolete(true);
    a->becomeChildOf(root.get()); // linking again before the purge keeps it
    GameNode::purgeObsolete(root.get());
    EXPECT_EQ(a->parent(), root.get());
    EXPECT_FALSE(a->isObsolete());
}

// Later in the list means further in front: a->moveInFrontOf(c) turns a, b, c into b, c, a, and
// c->moveBehind(a) gives c, a, b. becomeChildOf() appends even when the parent stays the same.
TEST_F(GameTreeTest, LinkOperationsReorderChildren)
{
    struct Case {
        const char* what;
        void (*operation)(GameNode* a, GameNode* b, GameNode* c);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"becomeChildOf own parent moves to the front",
         [](GameNode* a, GameNode*, GameNode*) { a->becomeChildOf(a->parent()); },
         {"b", "c", "a"}},
        {"becomeFirstChildOf",
         [](GameNode*, GameNode*, GameNode* c) { c->becomeFirstChildOf(c->parent()); },
         {"c", "a", "b"}},
        {"moveInFrontOf", [](GameNode* a, GameNode*, GameNode* c) { a->moveInFrontOf(c); }, {"b", "c", "a"}},
        {"moveInFrontOf the one it follows",
         [](GameNode*, GameNode* b, GameNode* c) { c->moveInFrontOf(b); },
         {"a", "b", "c"}},
        {"moveBehind the first", [](GameNode* a, GameNode*, GameNode* c) { c->moveBehind(a); }, {"c", "a", "b"}},
        {"moveBehind the one that follows",
         [](GameNode* a, GameNode* b, GameNode*) { a->moveBehind(b); },
         {"a", "b", "c"}},
        {"moveBehind the last", [](GameNode* a, GameNode*, GameNode* c) { a->moveBehind(c); }, {"b", "a", "c"}},
        {"the last moved away",
         [](GameNode*, GameNode*, GameNode* c) { c->becomeChildOf(c->parent()->parent()); },
         {"a", "b"}},
        {"the first moved away",
         [](GameNode* a, GameNode*, GameNode*) { a->becomeChildOf(a->parent()->parent()); },
         {"b", "c"}},
        {"the middle moved away",
         [](GameNode*, GameNode* b, GameNode*) { b->becomeChildOf(b->parent()->parent()); },
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        SmartPtr<GameNode> parent = add("parent", root.get());
        SmartPtr<GameNode> a = add("a", parent.get()), b = add("b", parent.get()), last = add("c", parent.get());
        c.operation(a.get(), b.get(), last.get());
        // A child linked afterwards goes to the end of the list as it now is.
        add("d", parent.get());
        // With c moved away, for instance, d must follow b. A list that still took c for its last
        // child would lose d or put it in the wrong place.
        std::vector<std::string> expected = c.expected;
        expected.push_back("d");
        EXPECT_EQ(childNames(parent.get()), expected) << c.what;
        // A node that was moved up to root is out of reach of the mark on parent, so it needs its
        // own. Otherwise it would stay under root in the rounds that follow.
        for (GameNode* moved : {a.get(), b.get(), last.get()})
            if (moved->parent() == root.get())
                moved->setObsolete(true);
        parent->setObsolete(true);
        GameNode::purgeObsolete(root.get());
    }
}

// A sibling without a parent offers no list to join, so both calls must give up before they unlink
// a from root.
TEST_F(GameTreeTest, MovingNextToAnUnlinkedSiblingLeavesTheNodeAlone)
{
    SmartPtr<GameNode> a = add("a", root.get());
    SmartPtr<GameNode> loose(new GameNode("loose"));
    a->moveBehind(loose.get());
    a->moveInFrontOf(loose.get());
    EXPECT_EQ(a->parent(), root.get());
}

// Taking itself or a descendant as parent would close a ring cut off from root. The two move calls
// would do so indirectly: their new parent would be the parent of grandchild, which lies under
// node.
TEST_F(GameTreeTest, LinkingUnderItsOwnSubtreeLeavesTheNodeAlone)
{
    using Operation = void (*)(GameNode * node, GameNode * grandchild);
    const std::pair<const char*, Operation> cases[] = {
        {"becomeChildOf", [](GameNode* node, GameNode* grandchild) { node->becomeChildOf(grandchild); }},
        {"becomeChildOf itself", [](GameNode* node, GameNode*) { node->becomeChildOf(node); }},
        {"becomeFirstChildOf", [](GameNode* node, GameNode* grandchild) { node->becomeFirstChildOf(grandchild); }},
        {"becomeChildOfKeepPosition",
         [](GameNode* node, GameNode* grandchild) { node->becomeChildOfKeepPosition(grandchild); }},
        {"moveInFrontOf", [](GameNode* node, GameNode* grandchild) { node->moveInFrontOf(grandchild); }},
        {"moveBehind", [](GameNode* node, GameNode* grandchild) { node->moveBehind(grandchild); }},
    };
    for (const auto& [what, operation] : cases) {
        SmartPtr<GameNode> node = add("node", root.get());
        // A position other than 0 shows whether a refused becomeChildOfKeepPosition() had already
        // recomputed the coordinates.
        node->setX(5);
        SmartPtr<GameNode> child = add("child", node.get());
        SmartPtr<GameNode> grandchild = add("grandchild", child.get());
        operation(node.get(), grandchild.get());
        EXPECT_EQ(node->parent(), root.get()) << what;
        EXPECT_EQ(node->x(), 5) << what;
        EXPECT_EQ(grandchild->parent(), child.get()) << what;
        node->setObsolete(true);
        GameNode::purgeObsolete(root.get());
    }
}

// However a script builds it, top down or bottom up, the tree stays within
// the depth its walks take on the stack: the link that would go deeper
// leaves the node where it was, and the walks of the tree still work.
TEST_F(GameTreeTest, LinkingDeeperThanTheLimitLeavesTheNodeAlone)
{
    // Ten nodes more than the limit, so the loop below has to end at a refused link and not by
    // running out of nodes.
    std::vector<SmartPtr<GameNode>> chain;
    for (int i = 0; i < GameNode::kMaxDepth + 10; ++i)
        chain.push_back(new GameNode("n" + std::to_string(i)));
    // Bottom up: each node takes the chain built so far as its child.
    int linked = 0;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i - 1]->becomeChildOf(chain[i].get());
        if (chain[i - 1]->parent() != chain[i].get())
            break;
        ++linked;
    }
    // A chain of n nodes has n - 1 links. Were the limit 3, two links would join n0, n1 and n2,
    // and putting n2 under n3 would be refused, leaving n2 without a parent.
    EXPECT_EQ(linked, GameNode::kMaxDepth - 1);
    EXPECT_EQ(chain[GameNode::kMaxDepth - 1]->parent(), nullptr);
    // Top down, under a tree root: one level goes to the root itself.
    SmartPtr<GameNode> below = add("top", root.get());
    // Counts the levels below root, starting with top. Were the limit 3, root and top would leave
    // room for a single d, and depth would end at 2.
    int depth = 1;
    for (int i = 0; i < GameNode::kMaxDepth + 10; ++i) {
        SmartPtr<GameNode> next(new GameNode("d"));
        next->becomeChildOf(below.get());
        if (next->parent() != below.get())
            break;
        below = next;
        ++depth;
    }
    EXPECT_EQ(depth, GameNode::kMaxDepth - 1);
    root->tickTree(root.get(), 16);
    EXPECT_EQ(root->child("d", true)->name(), "d");
}

// With false the search looks at direct children only and misses the node under a. Case counts, so
// Deep does not find deep.
TEST_F(GameTreeTest, ChildSearchesByExactNameAndOptionallyDeep)
{
    SmartPtr<GameNode> a = add("a", root.get());
    SmartPtr<GameNode> deep = add("deep", a.get());
    add("x", root.get());
    EXPECT_EQ(root->child("deep", true), deep.get());
    EXPECT_EQ(root->child("deep", false), nullptr);
    EXPECT_EQ(root->child("Deep", true), nullptr);
}

// Suspending a node stops the walk there, so its child gets no update although it carries no flag
// itself. The same holds for the node the walk starts from, which is why shown keeps its count of
// 1 once root is suspended.
TEST_F(GameTreeTest, TickWalksLiveNodesAndSkipsSuspendedSubtrees)
{
    SmartPtr<CountingNode> shown(new CountingNode("shown"));
    SmartPtr<CountingNode> hidden(new CountingNode("hidden"));
    SmartPtr<CountingNode> suspended(new CountingNode("suspended"));
    SmartPtr<CountingNode> underSuspended(new CountingNode("under"));
    SmartPtr<CountingNode> obsolete(new CountingNode("obsolete"));
    for (GameNode* node : {shown.get(), hidden.get(), suspended.get(), obsolete.get()})
        node->becomeChildOf(root.get());
    underSuspended->becomeChildOf(suspended.get());
    hidden->setVisible(false);
    suspended->setSuspended(true);
    obsolete->setObsolete(true);

    GameNode::tickTree(root.get(), 16);
    EXPECT_EQ(shown->updates, 1);
    EXPECT_EQ(shown->lastElapsed, 16);
    EXPECT_EQ(hidden->updates, 1); // invisible nodes are ticked
    EXPECT_EQ(suspended->updates, 0);
    EXPECT_EQ(underSuspended->updates, 0);
    EXPECT_EQ(obsolete->updates, 0);

    root->setSuspended(true);
    GameNode::tickTree(root.get(), 16);
    EXPECT_EQ(shown->updates, 1);
}

TEST_F(GameTreeTest, DoOftenRunsEachTickAndAnErrorDoesNotStopTheWalk)
{
    SmartPtr<GameNode> failing = add("failing", root.get());
    SmartPtr<GameNode> counting = add("counting", root.get());
    runWith(failing.get(), "node:doOften(function(self, ms) error('bad tick') end)");
    runWith(counting.get(),
            "total = 0 node:doOften(function(self, ms) total = total + ms + (self == node and 1000 or 0) end)");

    testing_support::LogCapture log;
    GameNode::tickTree(root.get(), 20);
    GameNode::tickTree(root.get(), 20);
    // Each of the two ticks adds 20 ms, and 1000 more if self is the node: 2 * 1020 = 2040. A
    // smaller total would mean that the error had cut a tick short or that self was wrong.
    EXPECT_EQ(lua->getGlobal("total").toNumber(), 2040);
    EXPECT_TRUE(log.contains("bad tick"));
    EXPECT_TRUE(log.contains("stack traceback"));

    runWith(counting.get(), "node:doOften(nil)");
    EXPECT_FALSE(counting->hasDoOften());
}

TEST_F(GameTreeTest, ANodeReleasedDuringItsOwnTickEndsTheWalkSafely)
{
    // Its update empties its parent's child list, dropping the tree's
    // reference, which is the only one left.
    class ClearingNode : public GameNode {
    public:
        void update(int) override { parent()->removeAllChildren(); }
    };
    SmartPtr<GameNode> parent = add("parent", root.get());
    WeakPtr<GameNode> watched;
    {
        // After the block the tree's reference is the last one, so removeAllChildren() drops it
        // while update() is still running. The walk must not read the freed node afterwards, nor
        // go on to a sibling that was removed along with it.
        SmartPtr<GameNode> clearing(new ClearingNode);
        clearing->becomeChildOf(parent.get());
        watched = clearing;
        add("after", parent.get());
    }
    GameNode::tickTree(root.get(), 10);
    EXPECT_FALSE(watched.lock());
    EXPECT_EQ(parent->firstChild(), nullptr);
}

TEST_F(GameTreeTest, GameTreeIsTheGlobalGameTree)
{
    EXPECT_TRUE(luaValuesEqual(lua->getGlobal("gameTree").get(), root->luaTable()));
}

// Keys are read from the nested setup table (name, x, tag) and from the outer one (y, visible,
// suspended), and tag ends up in userData(). A table among the children becomes a node appended
// after the existing one, while 42 is no table and adds nothing.
TEST_F(GameTreeTest, ReadLuaTakesSetupFirstAndAddsChildren)
{
    SmartPtr<GameNode> node = add("node", root.get());
    add("existing", node.get());
    lua->runString("data = { setup = { name = 'fromSetup', x = 5, tag = 7 }, y = 3, visible = false,"
                   " suspended = true, children = { { class = 'GameNode', name = 'made' }, 42 } }");
    node->readLua(lua->getGlobal("data").get());
    EXPECT_EQ(node->name(), "fromSetup");
    EXPECT_EQ(node->x(), 5);
    EXPECT_EQ(node->y(), 3);
    EXPECT_EQ(node->userData(), 7);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->isSuspended());
    EXPECT_EQ(childNames(node.get()), (std::vector<std::string>{"existing", "made"}));

    LuaVar written(lua);
    node->writeLua(written);
    EXPECT_EQ(written.field("name").toStdString(), "fromSetup");
    EXPECT_EQ(written.field("visible").type(), LUA_TBOOLEAN);
    EXPECT_TRUE(written.field("tag").equals(7));
}

// The copy starts without a parent and gets a Lua table of its own. That table has to lead back to
// the copy, or a script handed the copy would act on the source.
TEST_F(GameTreeTest, CopyTakesStateButNoLinks)
{
    SmartPtr<GameNode> source = add("source", root.get());
    source->setPosition(4, 5);
    source->setSuspended(true);
    SmartPtr<GameNode> copy(new GameNode(*source));
    EXPECT_EQ(copy->name(), "source");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->isSuspended());
    EXPECT_EQ(copy->x(), 4);
    ASSERT_TRUE(copy->luaTable().isTable());
    EXPECT_FALSE(luaValuesEqual(copy->luaTable(), source->luaTable()));
    EXPECT_EQ(copy->luaTable().toObject(), copy.get());
}

TEST_F(GameTreeTest, CoordinatesFollowTheParentChain)
{
    // A node whose bounds, in its parent's coordinates, are a 10 x 4 box.
    class Boxed : public GameNode {
    public:
        BoundsRect localBounds(const Matrix3x3& parents) const override { return BoundsRect{-5, -2, 5, 2}.transformed(parents); }
    };
    SmartPtr<GameNode> outer = add("outer", root.get());
    outer->setPosition(100, 50);
    SmartPtr<GameNode> box(new Boxed);
    box->becomeChildOf(outer.get());
    box->setPosition(10, 20);

    // Offsets add up along the chain: 100 + 10 and 50 + 20 give (110, 70), and the local point (1,
    // 1) lands at (111, 71). globalToLocal() goes the same way back.
    EXPECT_EQ(box->worldPosition(), (Point_t<float>{110, 70}));
    EXPECT_EQ(box->localToGlobal({1, 1}), (Point_t<float>{111, 71}));
    EXPECT_EQ(box->globalToLocal({111, 71}), (Point_t<float>{1, 1}));
    // localBounds() already speaks in the parent's coordinates, so only outer's offset is added
    // and not the box's own: -5 + 100 = 95 and -2 + 50 = 48. outer has no extent itself and
    // reports the box only when children are included.
    EXPECT_EQ(box->worldBounds(false), (BoundsRect{95, 48, 105, 52}));
    EXPECT_EQ(outer->worldBounds(false), BoundsRect{});
    EXPECT_EQ(outer->worldBounds(true), (BoundsRect{95, 48, 105, 52}));

    // Starting from a translation by 7 makes any write to the matrix visible. Offsets this small
    // count as none: the call returns false and leaves its argument alone, so a caller must not
    // expect a result in it.
    Matrix3x3 untouched = Matrix3x3::translation(7, 7);
    SmartPtr<GameNode> still(new GameNode);
    still->setPosition(0.0005f, -0.001f);
    EXPECT_FALSE(still->parentToLocalMatrix(untouched));
    EXPECT_EQ(untouched, Matrix3x3::translation(7, 7));
}

} // namespace
