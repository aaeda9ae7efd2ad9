/*
 * Runs the purge of each tree that was given; a null tree is skipped.
 */
#include "engine/scene/TaskPurge.h"

#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"

namespace Vantor {

void TaskPurge::update(int)
{
    if (m_gameTree)
        GameNode::purgeObsolete(m_gameTree.get());
    if (m_animTree)
        AnimTree::purge(m_animTree);
}

} // namespace Vantor
