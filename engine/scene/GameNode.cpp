/*
 * Implements the scene graph's nodes: loading them from property or Lua descriptions, linking
 * them, mapping coordinates, and running and clearing them frame by frame. The public link methods
 * first ask refusesParent, then call unlink and insertAfter, which together keep one reference per
 * linked node. Coordinate queries walk up the parents through chainMatrix, while bounds, name
 * searches, ticks and purging recurse down the child lists. Removal can be deferred: a node marked
 * obsolete is skipped by searches and child ticks until purgeObsolete detaches and releases it.
 */
#include "engine/scene/GameNode.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTablePath.h"
#include "engine/scene/AnimTree.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

GameNode::GameNode(const std::string& name, std::shared_ptr<LuaState> lua) : m_name(name) { bindLua(std::move(lua)); }

GameNode::GameNode(const GameNode& other)
    : ToStringable(other), iRefCountImpl(other), LuaObject(other), m_x(other.m_x), m_y(other.m_y),
      m_userData(other.m_userData), m_suspended(other.m_suspended), m_visible(other.m_visible), m_name(other.m_name)
{
    // A source without a table gives a copy without one, since calling bindLua with no state would
    // fall back to the application's. The new table has no "__doOften" of its own, so m_hasDoOften
    // stays false.
    if (other.m_luaTable.interpreter())
        bindLua(other.m_luaTable.state());
}

GameNode::~GameNode()
{
    retireHandle();
    // Children that someone else also holds outlive this node, so their parent and sibling links
    // must be cleared before its memory goes.
    removeAllChildren();
    // The animation tree is handed this node's address, so its modifiers have to go while the node
    // still exists.
    cancelAnimations();
    m_luaTable.release();
}

// Keys that are absent leave the current values alone. Position, tag and visibility go through the
// virtual setters, so subclass overrides take part.
void GameNode::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (const AbstractProperty* item = node->getPropertyPtr("name"))
        m_name = propertyToString(item);
    if (const AbstractProperty* item = node->getPropertyPtr("tag"))
        setUserData(stringToInt(propertyToString(item)));
    if (const AbstractProperty* item = node->getPropertyPtr("x"))
        setX(propertyToFloat(item));
    if (const AbstractProperty* item = node->getPropertyPtr("y"))
        setY(propertyToFloat(item));
    if (const AbstractProperty* item = node->getPropertyPtr("suspended"))
        m_suspended = propertyToBoolean(item);
    if (const AbstractProperty* item = node->getPropertyPtr("visible"))
        setVisible(propertyToBoolean(item));
    std::shared_ptr<PropertyVector> children = node->getVector("children");
    if (!children)
        return;
    // A "children" list replaces the present children, even when it is empty; without the key they
    // stay. This happens before the factory is looked up, so they are gone even if there is none.
    removeAllChildren();
    std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    if (!factory)
        return;
    // The smart pointer gives up its own reference at the end of each pass; the child lives on
    // through the one that unlink takes for the tree. A child whose link is refused is therefore
    // dropped here.
    for (const PropertyPtr& element : children->elements())
        if (SmartPtr<GameNode> child = factory->create(element))
            child->becomeChildOf(this);
}

void GameNode::readLua(const LuaVar& table)
{
    // A setup that is (or names, through its own setups) a table on the way
    // here is not read again.
    LuaVar setup = table.getAltField("setup");
    // The setup is read first so that the table's own keys override it: with x = 5 in the setup
    // and x = 8 in the table, the node ends at 8. Children add up instead, the setup's coming
    // first in drawing order.
    if (setup.isTable())
        if (LuaTablePath step(setup); step.entered())
            readLua(setup);
    table.readField("name", m_name);
    float value = 0;
    if (table.readField("x", value))
        setX(value);
    if (table.readField("y", value))
        setY(value);
    table.readField("suspended", m_suspended);
    bool visible = false;
    if (table.readField("visible", visible))
        setVisible(visible);
    LuaVar tag = table.getAltField("tag");
    if (tag.isNumber())
        setUserData(saturatedInt(tag.toNumber()));
    LuaVar children = table.getAltField("children");
    if (!children.isTable())
        return;
    std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    if (!factory)
        return;
    // Unlike readProperties, this appends to the children already there. Entries that are not
    // tables are passed over.
    for (const LuaVar& value : children.values()) {
        if (!value.isTable())
            continue;
        if (SmartPtr<GameNode> node = factory->createFromLua(value))
            node->becomeChildOf(this);
    }
}

// Writes the fields directly, past the virtual setters, and marks the frame dirty once whatever
// the old values were. Links, children, the Lua table and m_hasDoOften are left as they are.
void GameNode::reset()
{
    m_name.clear();
    m_x = m_y = 0;
    m_obsolete = false;
    m_suspended = false;
    m_visible = true;
    m_userData = 0;
    markFrameDirty();
}

// Writes just the values that differ from the defaults reset sets, so a plain node adds no keys.
// Children are not written, and a key already in a table passed in is not removed when its value
// is the default.
void GameNode::writeLua(LuaVar& table) const
{
    if (!table.isTable())
        table.createTable();
    if (!m_name.empty())
        table.field("name").set(m_name);
    if (m_x != 0)
        table.field("x").set(m_x);
    if (m_y != 0)
        table.field("y").set(m_y);
    if (m_suspended)
        table.field("suspended").set(true);
    if (!m_visible)
        table.field("visible").set(false);
    if (m_userData != 0)
        table.field("tag").set(static_cast<double>(m_userData));
}

void GameNode::setPosition(float x, float y)
{
    setX(x);
    setY(y);
}

void GameNode::handleMessage(const std::string&, GameNode*) {}

void GameNode::update(int) {}

std::string GameNode::toString() const
{
    std::string text = ToStringable::toString();
    return m_name.empty() ? text : text + "\"" + m_name + "\"; ";
}

std::string GameNode::toShortString() const
{
    std::string text = ToStringable::toShortString();
    return m_name.empty() ? text : text + " \"" + m_name + "\"";
}

// Joins the neighbours to each other, or moves the parent's first or last pointer when there is no
// neighbour on that side. The reference count is untouched: the caller now owns the reference the
// tree held.
void GameNode::detachFromParent()
{
    if (m_parent) {
        (m_previousSibling ? m_previousSibling->m_nextSibling : m_parent->m_firstChild) = m_nextSibling;
        (m_nextSibling ? m_nextSibling->m_previousSibling : m_parent->m_lastChild) = m_previousSibling;
    }
    m_parent = nullptr;
    m_nextSibling = nullptr;
    m_previousSibling = nullptr;
}

// First half of a move, to be followed by insertAfter. Either way the node leaves here with one
// reference set aside for the tree: a linked node keeps the one it had, a parentless one gains a
// new one.
void GameNode::unlink()
{
    m_obsolete = false;
    if (!m_parent) {
        retain(); // the tree's reference, about to be linked
        return;
    }
    detachFromParent();
    markFrameDirty();
}

// Links the (unlinked) node after `previous` under parent; first when
// previous is null.
void GameNode::insertAfter(GameNode* previous, GameNode* parent)
{
    m_parent = parent;
    m_previousSibling = previous;
    // An alias for the pointer that leads to the new place, so the first child and a later one are
    // handled alike. Putting B after A in the list A, C reads C through it, stores B, then points
    // C back at B.
    GameNode*& forward = previous ? previous->m_nextSibling : parent->m_firstChild;
    m_nextSibling = forward;
    forward = this;
    (m_nextSibling ? m_nextSibling->m_previousSibling : parent->m_lastChild) = this;
    m_obsolete = false;
    markFrameDirty();
}

// Climbs from the given node instead of searching downwards, so the cost is that node's depth. A
// null node is in no subtree.
bool GameNode::isInSubtree(const GameNode* node) const
{
    for (; node; node = node->m_parent)
        if (node == this)
            return true;
    return false;
}

int GameNode::subtreeHeight() const
{
    // Walked without recursion: the subtree may be as deep as anything.
    int height = 0, depth = 0;
    const GameNode* node = this;
    while (true) {
        if (node->m_firstChild) {
            node = node->m_firstChild;
            height = std::max(height, ++depth);
            continue;
        }
        // Climbs until a node has a sibling still to visit or the start is reached. The start's
        // own siblings are never followed, as they lie outside the subtree.
        while (node != this && !node->m_nextSibling) {
            node = node->m_parent;
            --depth;
        }
        if (node == this)
            return height;
        node = node->m_nextSibling;
    }
}

// Callers ask this before changing anything, so a refused move leaves links and references as they
// were. The parent must not be null.
bool GameNode::refusesParent(const GameNode* parent) const
{
    if (isInSubtree(parent))
        return true;
    // Counts this node, the levels below it, then the parent and everything above. A leaf under a
    // parent at level 255 makes 256 and is accepted; a leaf with one child there makes 257 and is
    // refused.
    int levels = 1 + subtreeHeight();
    for (const GameNode* node = parent; node && levels <= kMaxDepth; node = node->m_parent)
        ++levels;
    if (levels <= kMaxDepth)
        return false;
    log("GameNode: linking \"%s\" under \"%s\" would nest the tree deeper than %d levels; left as it was",
        m_name.c_str(), parent->m_name.c_str(), kMaxDepth);
    return true;
}

void GameNode::becomeChildOf(GameNode* parent)
{
    if (refusesParent(parent))
        return;
    unlink();
    // The last child is read after unlink because it may have been this very node. Linking a node
    // again under its own parent thus moves it to the end, in front of its siblings.
    insertAfter(parent->m_lastChild, parent);
}

void GameNode::becomeFirstChildOf(GameNode* parent)
{
    if (refusesParent(parent))
        return;
    unlink();
    insertAfter(nullptr, parent);
}

// In front means drawn later, so the node goes directly after the sibling in the list. If it is
// already there, nothing changes and the frame is not marked dirty.
void GameNode::moveInFrontOf(GameNode* sibling)
{
    if (sibling->m_nextSibling == this || sibling == this)
        return;
    GameNode* parent = sibling->m_parent;
    if (!parent || refusesParent(parent))
        return; // no list to move into
    unlink();
    insertAfter(sibling, parent);
}

// The counterpart of moveInFrontOf: the node goes directly before the sibling and is drawn just
// before it. With no previous sibling it becomes the first child.
void GameNode::moveBehind(GameNode* sibling)
{
    if (m_nextSibling == sibling)
        return;
    GameNode* parent = sibling->m_parent;
    if (!parent || sibling == this || refusesParent(parent))
        return; // no list to move into
    unlink();
    insertAfter(sibling->m_previousSibling, parent);
}

void GameNode::becomeChildOfKeepPosition(GameNode* parent)
{
    if (refusesParent(parent))
        return;
    // Both positions are taken while the node still hangs under its old parent. A node at world
    // (50, 20) moving under a parent at (30, 5) gets the position (20, 15).
    Point_t<float> world = worldPosition();
    Point_t<float> parentWorld = parent->worldPosition();
    setX(world.x - parentWorld.x);
    setY(world.y - parentWorld.y);
    becomeChildOf(parent);
}

namespace {

// Offsets closer to zero than this are left out of matrix chains.
bool isTranslated(float x, float y) { return std::fabs(x) > 0.001f || std::fabs(y) > 0.001f; }

Point_t<float> applied(const Matrix3x3& matrix, Point_t<float> point)
{
    matrix.apply(point.x, point.y);
    return point;
}

} // namespace

// For rectangles that are not empty: the empty one's extreme edges overflow a float when
// subtracted. The callers here check isEmpty first.
platform::ReportBox BoundsRect::reportBox() const { return {left, top, right - left, bottom - top}; }

void BoundsRect::merge(const BoundsRect& other)
{
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

BoundsRect BoundsRect::transformed(const Matrix3x3& matrix) const
{
    // The empty rectangle's edges are markers, not coordinates; mapping its corners would turn it
    // into a huge real box.
    if (isEmpty())
        return *this;
    BoundsRect result;
    // All four corners are needed because a rotation can make any of them the outermost.
    for (Point_t<float> corner : {Point_t<float>{left, top}, Point_t<float>{right, top}, Point_t<float>{right, bottom},
                                  Point_t<float>{left, bottom}}) {
        corner = applied(matrix, corner);
        result.merge({corner.x, corner.y, corner.x, corner.y});
    }
    return result;
}

bool GameNode::parentToLocalMatrix(Matrix3x3& matrix) const
{
    if (!isTranslated(x(), y()))
        return false;
    matrix = Matrix3x3::translation(-x(), -y());
    return true;
}

bool GameNode::localToParentMatrix(Matrix3x3& matrix) const
{
    if (!isTranslated(x(), y()))
        return false;
    matrix = Matrix3x3::translation(x(), y());
    return true;
}

// Leaves the matrix untouched and returns false when no node on the way contributes. The walk
// stops before the ancestor, whose own step is not included; an ancestor that is not above the
// node is never met, so the walk runs to the root. Calls through step are virtual, so a subclass's
// override of the matrix methods is used.
bool GameNode::chainMatrix(Matrix3x3& matrix, const GameNode* ancestor, bool includeSelf,
                           bool (GameNode::*step)(Matrix3x3&) const, bool towardsWorld) const
{
    bool contributed = false;
    for (const GameNode* node = includeSelf ? this : m_parent; node && node != ancestor; node = node->m_parent) {
        Matrix3x3 own;
        if (!(node->*step)(own))
            continue;
        // The first contribution is copied, which saves a product. Going towards the world, a
        // later (outer) step must act after those gathered so far, hence on the left; going back
        // it must act first, hence on the right.
        if (!contributed)
            matrix = own;
        else
            matrix = towardsWorld ? Matrix3x3::product(own, matrix) : Matrix3x3::product(matrix, own);
        contributed = true;
    }
    return contributed;
}

bool GameNode::localToWorldMatrix(Matrix3x3& matrix, const GameNode* ancestor, bool includeSelf) const
{
    return chainMatrix(matrix, ancestor, includeSelf, &GameNode::localToParentMatrix, true);
}

bool GameNode::worldToLocalMatrix(Matrix3x3& matrix, const GameNode* ancestor, bool includeSelf) const
{
    return chainMatrix(matrix, ancestor, includeSelf, &GameNode::parentToLocalMatrix, false);
}

Point_t<float> GameNode::localToGlobal(const Point_t<float>& local) const
{
    Matrix3x3 matrix;
    return localToWorldMatrix(matrix, nullptr, true) ? applied(matrix, local) : local;
}

Point_t<float> GameNode::globalToLocal(const Point_t<float>& world) const
{
    Matrix3x3 matrix;
    return worldToLocalMatrix(matrix, nullptr, true) ? applied(matrix, world) : world;
}

Point_t<float> GameNode::worldPosition() const
{
    Matrix3x3 matrix;
    if (!localToWorldMatrix(matrix, nullptr, true))
        return {};
    // The translation column is where the matrix sends the point (0, 0).
    return {matrix.m02, matrix.m12};
}

BoundsRect GameNode::worldBounds(bool withChildren) const
{
    Matrix3x3 matrix;
    // The node's own step is left out because localBounds already answers in the parent's
    // coordinates.
    localToWorldMatrix(matrix, nullptr, false);
    return boundsUnder(matrix, withChildren);
}

// Passes the matrix down so that each node adds its own step once, instead of climbing to the root
// for every child. Empty boxes do not change the result of merge. Hidden and obsolete children are
// counted too.
BoundsRect GameNode::boundsUnder(const Matrix3x3& matrix, bool withChildren) const
{
    BoundsRect bounds = localBounds(matrix);
    if (!withChildren)
        return bounds;
    Matrix3x3 childMatrix = matrix;
    Matrix3x3 own;
    if (localToParentMatrix(own))
        childMatrix.multiply(own);
    for (const GameNode* child = m_firstChild; child; child = child->m_nextSibling)
        bounds.merge(child->boundsUnder(childMatrix, true));
    return bounds;
}

bool GameNode::isInside(const Point_t<float>&) const { return false; }

const std::shared_ptr<Quad>& GameNode::clipShape() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::shared_ptr<Quad> noClip;
    return noClip;
}

void GameNode::draw(Graphics&) {}

void GameNode::reportDrawn(platform::FrameReport& report, const Graphics&) const
{
    const BoundsRect box = worldBounds(false);
    if (!box.isEmpty())
        report.addDecoration(this, m_name, box.reportBox(), false);
}

void GameNode::reportAsWidget(platform::FrameReport& report) const
{
    const BoundsRect box = worldBounds(false);
    if (!box.isEmpty())
        report.addUi(m_name, box.reportBox());
}

void GameNode::removeAllChildren()
{
    // The last child first; each one still linked holds the tree's reference,
    // so the one before stays alive while its follower is released.
    GameNode* child = m_lastChild;
    if (child)
        markFrameDirty();
    // The list is emptied before any release, since releasing a child may destroy it and run
    // further code that must not find it here.
    m_firstChild = nullptr;
    m_lastChild = nullptr;
    while (child) {
        // Read before the release, after which the child may no longer exist.
        GameNode* previous = child->m_previousSibling;
        child->m_parent = nullptr;
        child->m_nextSibling = nullptr;
        child->m_previousSibling = nullptr;
        child->release();
        child = previous;
    }
}

// Returns the nearest common node, and a or b itself when one lies above the other. Null when
// either is null or they are in different trees.
GameNode* GameNode::commonAncestor(GameNode* a, GameNode* b)
{
    for (GameNode* candidate = a; candidate; candidate = candidate->m_parent)
        for (GameNode* up = b; up; up = up->m_parent)
            if (up == candidate)
                return candidate;
    return nullptr;
}

// Searches depth first: with children A (holding A1) and B, the order is A, A1, B. An obsolete
// node still counts as visited, but neither it nor anything below it can be found.
GameNode* GameNode::child(const std::string& name, bool recursive, std::size_t* visited) const
{
    for (GameNode* node = m_firstChild; node; node = node->m_nextSibling) {
        if (visited)
            ++*visited;
        if (node->m_obsolete)
            continue;
        if (node->m_name == name)
            return node;
        if (recursive)
            if (GameNode* found = node->child(name, true, visited))
                return found;
    }
    return nullptr;
}

// Does nothing without an application or animation tree.
void GameNode::cancelAnimations(std::size_t* visited)
{
    if (gApplication && gApplication->animTree())
        gApplication->animTree()->cancelFor(this, visited);
}

// The native update comes first, so the script sees its results.
void GameNode::tick(int elapsedMs)
{
    update(elapsedMs);
    if (!m_hasDoOften)
        return;
    lua_State* L = m_luaTable.interpreter();
    if (!L)
        return;
    // Protected, so that a script error is logged and the frame goes on.
    LuaStackGuard guard(L);
    lua_pushcfunction(L, &LuaState::onError);
    int handler = lua_gettop(L);
    m_luaTable.push();
    lua_pushliteral(L, "__doOften");
    // A raw read: the function must be in the node's own table, as metatables are not consulted.
    lua_rawget(L, -2);
    // Moves the function below the table, which then becomes the first argument. The script is
    // called with the node's table and the elapsed milliseconds, the two arguments counted below.
    lua_insert(L, -2);
    lua_pushinteger(L, elapsedMs);
    protectedCall(L, 2, 0, handler);
}

void GameNode::walkTick(GameNode* node, int elapsedMs)
{
    node->tick(elapsedMs);
    for (GameNode* child = node->m_firstChild; child;) {
        // Held until its next sibling is read, so that a script that drops
        // the node's last reference during its tick cannot break the walk.
        SmartPtr<GameNode> hold(child);
        // Checked when the child's turn comes, so a sibling suspended by an earlier tick in this
        // frame is already skipped, with its whole subtree.
        if (!child->m_suspended && !child->m_obsolete)
            walkTick(child, elapsedMs);
        // Read after the tick, so a sibling linked directly behind the child during it still gets
        // its turn in this walk.
        child = child->m_nextSibling;
    }
}

void GameNode::tickTree(GameNode* root, int elapsedMs)
{
    if (root && !root->m_suspended)
        walkTick(root, elapsedMs);
}

void GameNode::purgeObsolete(GameNode* node)
{
    for (GameNode* child = node->m_firstChild; child;) {
        // Fetched first because purging the child can unlink and destroy it.
        GameNode* next = child->m_nextSibling;
        purgeObsolete(child);
        child = next;
    }
    if (!node->m_obsolete)
        return;
    // Cleared before the release, so a node that someone else still holds can be used again. For a
    // parentless node this is all that happens.
    node->m_obsolete = false;
    // The reference dropped here is the parent's; a node without a parent
    // (the root) is held by its owner alone and stays.
    if (!node->m_parent)
        return;
    // The links go first because the release may destroy the node. Children not marked obsolete
    // stay linked to it and are let go by its destructor if it dies.
    node->detachFromParent();
    node->release();
}

GameTree::GameTree(std::shared_ptr<LuaState> lua) : GameNode("", lua)
{
    // Published only when a state was passed and the table was really made; a tree built without a
    // state sets no global, even if bindLua found one elsewhere.
    if (lua && luaTable().isTable())
        lua->getGlobals().field("gameTree").set(luaTable());
}

// The cheap virtual question comes first, so ordinary nodes do not pay for the dynamic_cast. The
// result is also null if a class answers true without deriving from iInputListener.
iInputListener* GameNode::inputListener() { return isInputListener() ? dynamic_cast<iInputListener*>(this) : nullptr; }

} // namespace Vantor
