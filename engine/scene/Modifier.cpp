/*
 * Steps a tree of timed modifiers through time and keeps its links consistent while modifiers
 * join, move and leave. A pass enters at updateList, which starts and updates the modifiers of one
 * list and goes down into the followers of a finished one through updateChildren. Lists own their
 * modifiers through shared pointers, while parent and root links are weak. Linking sets parent,
 * root and update stamp together, and the stamp holds a newcomer back until the next pass. Walks
 * that call out to modifiers iterate a snapshot, whose buffers are shared file-wide and handed out
 * by depth.
 */
#include "engine/scene/Modifier.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"

namespace Vantor {

namespace {

// Buffers of the snapshots, one per nesting depth of walks in progress.
// Walks nest strictly (a walk started inside another ends first), so a
// depth counter is enough to hand each walk its own buffer.
std::vector<std::unique_ptr<std::vector<ModifierPtr>>> gSnapshotBuffers;
// Counts the live snapshots and so is also the index of the next free buffer: with two walks
// running it is 2, and a third walk takes buffer 2.
std::size_t gSnapshotDepth = 0;

} // namespace

ModifierSnapshot::ModifierSnapshot(const VtVector<ModifierPtr>& list)
{
    // The outer vector holds pointers, so growing it for a deeper walk moves no buffer that an
    // outer walk is still iterating.
    if (gSnapshotDepth == gSnapshotBuffers.size())
        gSnapshotBuffers.push_back(std::make_unique<std::vector<ModifierPtr>>());
    m_items = gSnapshotBuffers[gSnapshotDepth++].get();
    m_items->assign(list.begin(), list.end());
}

ModifierSnapshot::~ModifierSnapshot()
{
    // This may drop the last reference to a modifier. The depth still counts this buffer
    // meanwhile, so a snapshot taken during that destruction gets a different one.
    m_items->clear();
    --gSnapshotDepth;
}

void Modifier::updateList(const VtVector<ModifierPtr>& list, int ms, int tick)
{
    if (list.empty())
        return;
    ModifierSnapshot snapshot(list);
    for (const ModifierPtr& modifier : snapshot.items()) {
        if (modifier->m_cancelled || modifier->m_paused || modifier->m_updateStamp == tick)
            continue;
        // A modifier that finishes inside update() below is seen here in a later pass at the
        // earliest, so this walk does not reach its followers in the same pass.
        if (modifier->hasFinishedBit()) {
            modifier->updateChildren(ms, tick);
            continue;
        }
        if (!modifier->isStarted()) {
            modifier->start();
            modifier->m_state |= kStarted;
        }
        modifier->update(ms);
    }
}

void Modifier::updateChildren(int ms, int tick) { updateList(m_followers, ms, tick); }

void Modifier::setTarget(GameNode* node) { m_target = WeakPtr<GameNode>(node); }

void Modifier::removeTarget()
{
    if (SmartPtr<GameNode> node = m_target.lock())
        node->setObsolete(true);
}

void Modifier::cancelFor(const GameNode* node, std::size_t* visited)
{
    if (visited)
        ++*visited;
    // A match does not end the walk: the followers are searched too. The count includes the
    // modifier itself, so one with three leaf followers adds 4.
    if (targetIs(node)) {
        clearTarget();
        setCancelled(true);
    }
    for (const ModifierPtr& follower : m_followers)
        follower->cancelFor(node, visited);
}

void Modifier::addChild(const ModifierPtr& child) { linkChild(child, m_followers); }

bool Modifier::canHoldChild() const
{
    // This modifier and the child, then each ancestor.
    int levels = 2;
    // With 998 ancestors the count ends at 1000 and the child fits; with 999 it reaches 1001 and
    // is refused. The limit in the condition also bounds the climb.
    for (ModifierPtr up = parent(); up && levels <= kMaxDepth; up = up->parent())
        ++levels;
    if (levels <= kMaxDepth)
        return true;
    static bool told = false;
    if (!told) {
        told = true;
        log("Warning: an animation step nested deeper than %d levels is not linked; later ones are dropped "
            "without a word\n",
            kMaxDepth);
    }
    return false;
}

void Modifier::linkChild(const ModifierPtr& child, VtVector<ModifierPtr>& list)
{
    // Checked before the child leaves its old parent, so a refused child stays where it was.
    if (!canHoldChild())
        return;
    if (ModifierPtr oldParent = child->parent())
        oldParent->removeChild(child.get());
    child->m_parent = self();
    list.push_back(child);
    joinRoots(*this, *child);
    // Stamped after joinRoots, because currentTick reads the tree from the root, which this
    // modifier may only just have received.
    child->m_updateStamp = currentTick();
}

ModifierPtr Modifier::find(const std::string& name, std::size_t* visited)
{
    if (visited)
        ++*visited;
    // Depth first, in list order. This version never matches the modifier itself; a hit has to
    // come from an override further down.
    for (const ModifierPtr& follower : m_followers)
        if (ModifierPtr found = follower->find(name, visited))
            return found;
    return {};
}

bool Modifier::removeChild(const Modifier* child) { return spliceOut(child, m_followers); }

bool Modifier::spliceOut(const Modifier* child, VtVector<ModifierPtr>& list)
{
    std::size_t index = 0;
    while (index < list.size() && list[index].get() != child)
        ++index;
    if (index == list.size())
        return false;
    // Holds the child across the erase, since its followers are read afterwards. Taking B with
    // followers X and Y out of A, B, C gives A, X, Y, C.
    ModifierPtr removed = list[index];
    list.erase(index);
    std::size_t place = index;
    for (const ModifierPtr& follower : removed->m_followers) {
        follower->m_parent = self();
        list.insert(place++, follower);
    }
    return true;
}

void Modifier::removeFromListIf(VtVector<ModifierPtr>& list, LeavesTest leaves)
{
    if (list.empty())
        return;
    // The questions are all asked before the list is touched, so they may change it themselves;
    // leaving modifiers are only marked here.
    ModifierSnapshot snapshot(list);
    bool anyLeaves = false;
    for (const ModifierPtr& item : snapshot.items()) {
        if (leaves(item)) {
            item->m_leaving = true;
            anyLeaves = true;
        }
    }
    if (!anyLeaves)
        return;
    // The old list keeps the leaving modifiers alive until the new one is
    // complete.
    VtVector<ModifierPtr> old;
    std::swap(old, list);
    for (ModifierPtr& item : old) {
        if (!item->m_leaving) {
            list.push_back(item);
            continue;
        }
        item->m_leaving = false;
        // Followers moved up here were not in the snapshot, so this call keeps them without asking
        // about them.
        for (const ModifierPtr& follower : item->m_followers) {
            follower->m_parent = self();
            list.push_back(follower);
        }
        item->m_parent.reset();
        item->m_followers.clear();
    }
    // One that the questions moved to another list leaves from there.
    for (const ModifierPtr& item : snapshot.items()) {
        if (item->m_leaving) {
            item->m_leaving = false;
            item->detach();
        }
    }
}

void Modifier::insertChild(const Modifier* after, const ModifierPtr& modifier)
{
    insertBehind(after, modifier, m_followers);
}

bool Modifier::insertBehind(const Modifier* after, const ModifierPtr& modifier, VtVector<ModifierPtr>& list)
{
    // From the back: steps played together are each put behind the one
    // added just before, the last of the list, so a script adding thousands
    // of them costs no scan of the whole list each time. A modifier is in a
    // list once, so the place is the same either way.
    for (std::size_t index = list.size(); index-- > 0;) {
        if (list[index].get() == after) {
            list.insert(index + 1, modifier);
            return true;
        }
    }
    return false;
}

void Modifier::addBeside(const ModifierPtr& existing, const ModifierPtr& modifier)
{
    if (ModifierPtr place = existing->parent(); place && !place->canHoldChild())
        return;
    if (ModifierPtr oldParent = modifier->parent())
        oldParent->removeChild(modifier.get());
    // Read again because the removal above can change it: if existing was a follower of modifier,
    // the splice has just moved it up to the old parent.
    ModifierPtr parent = existing->parent();
    modifier->m_parent = parent;
    // Without a parent nothing is inserted into a list; the modifier only gets its root and stamp.
    if (parent)
        parent->insertChild(existing.get(), modifier);
    joinRoots(*existing, *modifier);
    modifier->m_updateStamp = existing->currentTick();
}

void Modifier::joinRoots(Modifier& a, Modifier& b)
{
    // Nothing changes when both have a root or neither has.
    ModifierPtr rootA = a.root();
    ModifierPtr rootB = b.root();
    if (!rootA && rootB)
        a.setRoot(rootB);
    else if (rootA && !rootB)
        b.setRoot(rootA);
}

int Modifier::currentTick() const
{
    ModifierPtr rootModifier = root();
    auto* tree = dynamic_cast<AnimTree*>(rootModifier.get());
    // Also reached when the root is not an AnimTree. With no application tree either, the tick is
    // 0.
    if (!tree && gApplication)
        tree = gApplication->animTree().get();
    return tree ? tree->tick() : 0;
}

void Modifier::setRoot(const std::weak_ptr<Modifier>& root)
{
    m_root = root;
    // Together with setRootBelow this recurses through the whole subtree, so followers attached
    // earlier get the root too.
    setRootBelow(root);
}

void Modifier::setRootBelow(const std::weak_ptr<Modifier>& root)
{
    for (const ModifierPtr& follower : m_followers)
        follower->setRoot(root);
}

void Modifier::detach()
{
    // The list entry that holds this modifier may be its last owner.
    ModifierPtr keep = self();
    // Has to come before the followers are cleared: the splice moves them into the parent's list.
    // Without a parent they are simply released.
    if (ModifierPtr parent = m_parent.lock())
        parent->removeChild(this);
    m_parent.reset();
    m_followers.clear();
}

std::string Modifier::toString() const
{
    std::string text = ToStringable::toString();
    if (!m_name.empty())
        text += "\"" + m_name + "\"; ";
    if (SmartPtr<GameNode> node = m_target.lock())
        text += "Client: <" + node->toShortString() + "> ";
    return text;
}

} // namespace Vantor
