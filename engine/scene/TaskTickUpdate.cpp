/*
 * Passes the same elapsed milliseconds to each tree that was given, so both advance in step.
 */
#include "engine/scene/TaskTickUpdate.h"

#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"

namespace Vantor {

void TaskTickUpdate::update(int milliseconds)
{
    if (m_gameTree)
        GameNode::tickTree(m_gameTree.get(), milliseconds);
    if (m_animTree)
        m_animTree->advance(milliseconds);
}

} // namespace Vantor
