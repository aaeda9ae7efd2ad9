#pragma once
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/Point.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/ToStringable.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/input/iInputNode.h"
#include "engine/frame/lua/LuaObject.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/media/Matrix3x3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class FrameReport;
struct ReportBox;
} // namespace platform

namespace Vantor {

class Graphics;
class LuaState;
class PropertyNode;
class Quad;

// A rectangle by its edges. The empty one has left and top at the largest
// float and right and bottom at its negative, so merging starts from it.
struct BoundsRect {
    float left = 3.4028235e38f;
    float top = 3.4028235e38f;
    float right = -3.4028235e38f;
    float bottom = -3.4028235e38f;

    bool isEmpty() const { return left > right || top > bottom; }
    // Keeps the smaller left and top and the larger right and bottom.
    void merge(const BoundsRect& other);
    platform::ReportBox reportBox() const;
    // The box around the rectangle's corners under the matrix.
    BoundsRect transformed(const Matrix3x3& matrix) const;
    bool operator==(const BoundsRect&) const = default;
};

// A node of the retained scene graph. Nodes form one tree under the
// GameTree; the tree holds one reference for each linked node. Child order
// is drawing order: the first child is drawn first (furthest back). Children
// are linked both ways and the parent knows its last child, so linking and
// unlinking a child take the same time however many siblings it has. Every
// node owns a Lua table of the class "vtx.GameNode" (or a derived one)
// through which scripts see it. Main thread only.
class GameNode : public ToStringable, public iRefCountImpl, public LuaObject, public iInputNode {
public:
    class _Factory : public NodeFactory<GameNode> {};

    explicit GameNode(const std::string& name = "", std::shared_ptr<LuaState> lua = {});
    // Name, position, user data and the suspended and visible flags; no
    // links, no obsolete mark, no per-frame function; a new table in the
    // source table's state.
    GameNode(const GameNode& other);
    GameNode& operator=(const GameNode&) = delete;
    ~GameNode() override;

    // Reads the node's keys; null reads nothing.
    virtual void readProperties(const PropertyNode* node);
    virtual void readLua(const LuaVar& table);
    // Name cleared, at (0, 0), not obsolete, not suspended, visible, tag 0.
    virtual void reset();
    virtual void writeLua(LuaVar& table) const;
    // The shape children are clipped to; plain nodes share one empty holder.
    virtual const std::shared_ptr<Quad>& clipShape() const;
    virtual void draw(Graphics& graphics);
    // Tells the gallery's frame report what draw drew, right after it: by
    // default the node is decoration, which the report calls moving when
    // its box changes; texts and widgets say what they are.
    virtual void reportDrawn(platform::FrameReport& report, const Graphics& graphics) const;
    virtual float x() const { return m_x; }
    virtual void setX(float x) { assignDrawn(m_x, x); }
    virtual float y() const { return m_y; }
    virtual void setY(float y) { assignDrawn(m_y, y); }
    virtual void setPosition(float x, float y);
    virtual Point_t<float> position() const { return {x(), y()}; }
    virtual Point_t<float> globalToLocal(const Point_t<float>& world) const;
    // Translation by (-x, -y); false (matrix untouched) when both are within
    // 0.001 of 0, so untranslated nodes add no matrix work.
    virtual bool parentToLocalMatrix(Matrix3x3& matrix) const;
    virtual Point_t<float> localToGlobal(const Point_t<float>& local) const;
    virtual bool localToParentMatrix(Matrix3x3& matrix) const;
    // The box around what the node draws, in its parent's coordinates taken
    // under the matrix (the transform of the parents): empty for a node that
    // draws nothing.
    virtual BoundsRect localBounds(const Matrix3x3&) const { return {}; }
    BoundsRect localBounds() const { return localBounds(Matrix3x3()); }
    virtual bool isInside(const Point_t<float>& world) const;
    virtual std::intptr_t userData() const { return m_userData; }
    virtual void setUserData(std::intptr_t data) { m_userData = data; }
    virtual void setObsolete(bool obsolete) { assignDrawn(m_obsolete, obsolete); }
    virtual void setVisible(bool visible) { assignDrawn(m_visible, visible); }
    virtual bool hasTooltip() const { return false; }
    // Dialogs (and the scenes built on them) answer true: a visible dialog
    // hides the tooltips of everything drawn before it.
    virtual bool isDialog() const { return false; }
    virtual bool isInputListener() const { return false; }
    // Named commands for the games' scenes and dialogs, with the node that
    // sent them (the widget clicked, the sprite whose animation ended);
    // null when unknown.
    virtual void handleMessage(const std::string& command, GameNode* sender);
    // The per-frame hook of subclasses.
    virtual void update(int elapsedMs);

    std::string toString() const override;
    std::string toShortString() const override;
    const LuaVar& luaTable() const override { return m_luaTable; }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    bool isObsolete() const { return m_obsolete; }
    bool isSuspended() const { return m_suspended; }
    void setSuspended(bool suspended) { m_suspended = suspended; }
    bool isVisible() const { return m_visible; }
    bool hasDoOften() const { return m_hasDoOften; }
    void setHasDoOften(bool has) { m_hasDoOften = has; }
    GameNode* parent() const { return m_parent; }
    GameNode* firstChild() const { return m_firstChild; }
    GameNode* nextSibling() const { return m_nextSibling; }

    iInputListener* inputListener() override;
    bool isInputReachable() const override { return !m_obsolete && m_visible; }
    iInputNode* firstInputChild() const override { return m_firstChild; }
    iInputNode* nextInputSibling() const override { return m_nextSibling; }

    // Makes the node's object table in the given state, else in the state of
    // its current table, else in the application's; none of them: no table.
    void bindLua(std::shared_ptr<LuaState> lua = {});

    // Tree operations; all keep the one-reference-per-linked-node rule. A
    // node is never linked under itself or its own subtree: that loop would
    // leave the tree and hang every walk up its parents. Nor is it linked
    // where the tree would become deeper than kMaxDepth levels, which the
    // walks down the tree (drawing, ticks, searches) go through on the stack.
    static constexpr int kMaxDepth = 256;
    void unlink();
    void becomeChildOf(GameNode* parent);
    void becomeFirstChildOf(GameNode* parent);
    void moveInFrontOf(GameNode* sibling);
    void moveBehind(GameNode* sibling);
    void removeAllChildren();
    // Keeps the node's place on screen: its position becomes relative to
    // the new parent, then it is linked as the last child.
    void becomeChildOfKeepPosition(GameNode* parent);
    static GameNode* commonAncestor(GameNode* a, GameNode* b);
    // First child of that name in list order, skipping obsolete subtrees;
    // recursive searches each child's subtree right after the child. The
    // nodes looked at are added to visited, when given.
    GameNode* child(const std::string& name, bool recursive, std::size_t* visited = nullptr) const;
    // Maps this node's coordinates (its parent's without includeSelf) to
    // those of the ancestor (null: the world). True when any node added a
    // transform.
    bool localToWorldMatrix(Matrix3x3& matrix, const GameNode* ancestor, bool includeSelf) const;
    // The inverse mapping, built from parentToLocalMatrix.
    bool worldToLocalMatrix(Matrix3x3& matrix, const GameNode* ancestor, bool includeSelf) const;
    // Where the node's origin lies in world coordinates.
    Point_t<float> worldPosition() const;
    float worldX() const { return worldPosition().x; }
    float worldY() const { return worldPosition().y; }
    BoundsRect worldBounds(bool withChildren) const;
    // Cancels the modifiers that animate this node.
    void cancelAnimations(std::size_t* visited = nullptr);

    // One frame of the node: update, then its Lua "__doOften" (protected).
    void tick(int elapsedMs);
    // The tick-update walk: the node, then each child that is neither
    // suspended nor obsolete; nothing when the root is suspended.
    static void tickTree(GameNode* root, int elapsedMs);
    // Unlinks and releases the nodes marked obsolete, children first.
    static void purgeObsolete(GameNode* node);

protected:
    // Reports the node as ui (a button, a dialog panel) under its box.
    void reportAsWidget(platform::FrameReport& report) const;
    // Stores a value that shows in the picture, marking the frame dirty
    // when it differs.
    template <typename T> static void assignDrawn(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        markFrameDirty();
    }

private:
    // Whether the node is this one or lies below it.
    bool isInSubtree(const GameNode* node) const;
    // Whether linking this node under the parent would make a loop or a
    // tree deeper than kMaxDepth; logged when it would.
    bool refusesParent(const GameNode* parent) const;
    // Levels below this node: 0 without children.
    int subtreeHeight() const;
    void detachFromParent();
    void insertAfter(GameNode* previous, GameNode* parent);
    static void walkTick(GameNode* node, int elapsedMs);
    BoundsRect boundsUnder(const Matrix3x3& matrix, bool withChildren) const;
    // Walks up from the node, combining each node's step: outer steps on
    // the left towards the world, on the right back from it.
    bool chainMatrix(Matrix3x3& matrix, const GameNode* ancestor, bool includeSelf,
                     bool (GameNode::*step)(Matrix3x3&) const, bool towardsWorld) const;

    GameNode* m_parent = nullptr;
    GameNode* m_nextSibling = nullptr;
    GameNode* m_previousSibling = nullptr;
    GameNode* m_firstChild = nullptr;
    GameNode* m_lastChild = nullptr;
    float m_x = 0;
    float m_y = 0;
    std::intptr_t m_userData = 0;
    bool m_obsolete = false;
    bool m_suspended = false;
    bool m_visible = true;
    std::string m_name;
    LuaVar m_luaTable;
    bool m_hasDoOften = false;
};

// The root of the scene graph. Created with a Lua state, it is the global
// "gameTree" there.
class GameTree : public GameNode {
public:
    explicit GameTree(std::shared_ptr<LuaState> lua = {});
};

} // namespace Vantor
