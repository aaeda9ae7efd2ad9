#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/ToStringable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/scene/GameNode.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace Vantor {

class Modifier;
using ModifierPtr = std::shared_ptr<Modifier>;

// One timed change of the scene graph (a fade, a move, a delay, a call).
// Modifiers form one tree under the application's AnimTree: each may carry
// followers, which start once it has finished. A modifier holds its node
// weakly: once the node is released the modifier runs out its time applying
// nothing, so its followers still start when they would have. Main thread only.
class Modifier : public BaseObject, public ToStringable {
public:
    enum Option : std::uint32_t {
        kRemoveTargetWhenDone = 1,
        kCancelEnclosingGroup = 2,
        kStartFromCurrent = 4,
        kRelativeEnd = 8,
    };
    enum State : std::uint32_t { kStarted = 1, kFinished = 2 };
    // The most levels of modifiers, a top one included, that are linked: the
    // walks over the tree (update, purge, completion, search, cancelling,
    // destruction) go down a level per call, so a script that chains steps
    // without end would overflow the stack. A link below is refused.
    static constexpr int kMaxDepth = 1000;

    Modifier() = default;
    Modifier(const Modifier&) = delete;
    Modifier& operator=(const Modifier&) = delete;
    ~Modifier() override = default;

    // One step of the modifier's own work.
    virtual void update(int ms) = 0;
    // The list update over the followers.
    virtual void updateChildren(int ms, int tick);
    virtual void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    virtual void setTarget(GameNode* node);
    virtual void clearTarget() { m_target.reset(); }
    // Marks the target obsolete when it still exists.
    virtual void removeTarget();
    // Runs once, before the first update.
    virtual void start() {}
    // Jumps to the end state; kinds act first, then call this.
    virtual void finish() { m_state |= kFinished; }
    virtual bool isFinished() const { return (m_state & kFinished) != 0; }
    // Stops every modifier below this one that works on the node; the
    // modifiers looked at are added to visited, when given.
    virtual void cancelFor(const GameNode* node, std::size_t* visited = nullptr);
    virtual void addChild(const ModifierPtr& child);
    // The first group of that name below this modifier; the modifiers
    // looked at are added to visited, when given.
    virtual ModifierPtr find(const std::string& name, std::size_t* visited = nullptr);
    // Removes a follower; its own followers take its place.
    virtual bool removeChild(const Modifier* child);
    // Puts the modifier directly behind `after`; nothing when after is absent.
    virtual void insertChild(const Modifier* after, const ModifierPtr& modifier);
    // Asks `leaves` about each modifier of each list below this one (a
    // group's members, then the followers), over a snapshot of the list, and
    // takes those it answers yes for out together, each one's followers
    // spliced into its place and the order of the rest kept: one pass per
    // list, where taking them out one by one would cost a search and a
    // shift of the list each.
    using LeavesTest = bool (*)(const ModifierPtr&);
    virtual void removeChildrenIf(LeavesTest leaves) { removeFromListIf(m_followers, leaves); }

    std::string toString() const override;

    void setRoot(const std::weak_ptr<Modifier>& root);
    // Leaves the parent's list and drops the followers.
    void detach();
    ModifierPtr parent() const { return m_parent.lock(); }
    ModifierPtr root() const { return m_root.lock(); }
    // Places the modifier directly behind `existing`, under existing's parent.
    static void addBeside(const ModifierPtr& existing, const ModifierPtr& modifier);
    ModifierPtr self() { return std::static_pointer_cast<Modifier>(shared_from_this()); }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    SmartPtr<GameNode> target() const { return m_target.lock(); }
    std::uint32_t options() const { return m_options; }
    void setOptions(std::uint32_t options) { m_options = options; }
    bool hasOption(std::uint32_t option) const { return (m_options & option) != 0; }
    // Start from the target's value; with relative, the end is an offset.
    static std::uint32_t fromCurrentOptions(bool relative)
    {
        return kStartFromCurrent | (relative ? std::uint32_t(kRelativeEnd) : 0u);
    }
    std::uint32_t state() const { return m_state; }
    bool isStarted() const { return (m_state & kStarted) != 0; }
    bool hasFinishedBit() const { return (m_state & kFinished) != 0; }
    bool isCancelled() const { return m_cancelled; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    int updateStamp() const { return m_updateStamp; }
    const VtVector<ModifierPtr>& followers() const { return m_followers; }

    // The list update of one pass: each modifier of a snapshot of the list
    // that is not cancelled, paused or added in this pass is started and
    // updated, or, once finished, passes the pass on to its followers.
    static void updateList(const VtVector<ModifierPtr>& list, int ms, int tick);

protected:
    // Appends the parts of a debug text one by one (g++ 12 warns falsely
    // about "literal" + string in optimised builds).
    static void appendText(std::string& text, std::initializer_list<std::string> parts)
    {
        for (const std::string& part : parts)
            text += part;
    }
    // For kinds that act once: their update only finishes them.
    void finishOnUpdate() { finish(); }
    // Sets the finished bit without the kind's end actions, for a modifier
    // whose node is gone: it leaves at the next purge and its followers go on.
    void finishQuietly() { m_state |= kFinished; }
    bool targetIs(const GameNode* node) const { return m_target.refersTo(node); }
    // Whether a modifier linked below this one stays within kMaxDepth
    // levels; the first refusal of a run is logged.
    bool canHoldChild() const;
    // Appends the child to the list and links it in (parent, root, stamp);
    // nothing when it would lie deeper than kMaxDepth.
    void linkChild(const ModifierPtr& child, VtVector<ModifierPtr>& list);
    // Takes a child out of the list, splicing its followers into its place.
    bool spliceOut(const Modifier* child, VtVector<ModifierPtr>& list);
    // removeChildrenIf over one list.
    void removeFromListIf(VtVector<ModifierPtr>& list, LeavesTest leaves);
    static bool insertBehind(const Modifier* after, const ModifierPtr& modifier, VtVector<ModifierPtr>& list);
    // Gives both modifiers the root that one of them has.
    static void joinRoots(Modifier& a, Modifier& b);
    // The tick of the tree this modifier belongs to, else the application's.
    int currentTick() const;
    void setUpdateStamp(int stamp) { m_updateStamp = stamp; }
    void setParentLink(const ModifierPtr& parent) { m_parent = parent; }
    // The walk of setRoot below this modifier.
    virtual void setRootBelow(const std::weak_ptr<Modifier>& root);
    VtVector<ModifierPtr>& followerList() { return m_followers; }

private:
    std::string m_name;
    WeakPtr<GameNode> m_target;
    std::uint32_t m_options = 0;
    std::uint32_t m_state = 0;
    int m_updateStamp = -1;
    bool m_cancelled = false;
    bool m_paused = false;
    // Set while removeFromListIf takes the modifier out of its list.
    bool m_leaving = false;
    std::weak_ptr<Modifier> m_root;
    std::weak_ptr<Modifier> m_parent;
    VtVector<ModifierPtr> m_followers;

    friend class ModifierSnapshot;
};

// A copy of a modifier list for one walk, so that modifiers may change the
// lists while they run. Copies reuse buffers kept per nesting depth, so
// a steady animation allocates nothing per frame.
class ModifierSnapshot {
public:
    explicit ModifierSnapshot(const VtVector<ModifierPtr>& list);
    ~ModifierSnapshot();
    ModifierSnapshot(const ModifierSnapshot&) = delete;
    ModifierSnapshot& operator=(const ModifierSnapshot&) = delete;

    const std::vector<ModifierPtr>& items() const { return *m_items; }

private:
    std::vector<ModifierPtr>* m_items;
};

} // namespace Vantor
