/*
 * Holds a list of member modifiers beside the followers kept by the base class, and carries the
 * tree operations into both. Removing and inserting try the members first and turn to the base if
 * the place is not found there; filtering and handing down the root cover both lists. Updating
 * serves one list at a time, members before followers.
 */
#include "engine/scene/ModifierGroup.h"

namespace Vantor {

ModifierGroup::ModifierGroup(const std::string& name, bool removeWhenEmpty) : m_removeWhenEmpty(removeWhenEmpty)
{
    setName(name);
    finishQuietly();
}

void ModifierGroup::updateChildren(int ms, int tick)
{
    // Tested before the members run, so followers begin on the pass after the one that emptied the
    // group.
    if (!m_members.empty())
        updateList(m_members, ms, tick);
    else
        Modifier::updateChildren(ms, tick);
}

void ModifierGroup::cancelFor(const GameNode* node, std::size_t* visited)
{
    Modifier::cancelFor(node, visited);
    // The base call may have cancelled the group itself; the members are then not asked.
    if (isCancelled())
        return;
    for (const ModifierPtr& member : m_members)
        member->cancelFor(node, visited);
}

ModifierPtr ModifierGroup::find(const std::string& name, std::size_t* visited)
{
    // A cancelled group hides itself and its members from the search, but the base is still
    // searched. The group's own name is tested before those of its members, so the outer one wins.
    if (!isCancelled()) {
        if (this->name() == name)
            return self();
        for (const ModifierPtr& member : m_members)
            if (ModifierPtr found = member->find(name, visited))
                return found;
    }
    return Modifier::find(name, visited);
}

bool ModifierGroup::removeChild(const Modifier* child)
{
    return spliceOut(child, m_members) || Modifier::removeChild(child);
}

void ModifierGroup::insertChild(const Modifier* after, const ModifierPtr& modifier)
{
    if (!insertBehind(after, modifier, m_members))
        Modifier::insertChild(after, modifier);
}

void ModifierGroup::removeChildrenIf(LeavesTest leaves)
{
    removeFromListIf(m_members, leaves);
    Modifier::removeChildrenIf(leaves);
}

std::shared_ptr<ModifierGroup> ModifierGroup::addPermanentGroup(const std::string& name)
{
    // The false keeps isFinished() from ever becoming true, even with no members.
    auto group = std::make_shared<ModifierGroup>(name, false);
    addChild(group);
    return group;
}

void ModifierGroup::setRootBelow(const std::weak_ptr<Modifier>& root)
{
    Modifier::setRootBelow(root);
    // The base does not know this list, so members would otherwise miss the new root.
    for (const ModifierPtr& member : m_members)
        member->setRoot(root);
}

std::string ModifierGroup::toString() const
{
    std::string text = Modifier::toString();
    if (m_removeWhenEmpty)
        text += "Remove when empty";
    return text;
}

} // namespace Vantor
