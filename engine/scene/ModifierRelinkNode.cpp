/*
 * Moves a node within the tree in finish(), relative to a weakly held reference node, and does
 * nothing when either node is gone.
 */
#include "engine/scene/ModifierRelinkNode.h"

namespace Vantor {

void ModifierRelinkNode::finish()
{
    if (hasFinishedBit())
        return;
    Modifier::finish();
    SmartPtr<GameNode> reference = m_reference.lock();
    SmartPtr<GameNode> node = target();
    if (!reference || !node)
        return;
    if (m_keepPosition) {
        // World positions are read before the move changes the node's parent: a node at world x
        // 120 and a reference at 100 give x = 20.
        node->setX(node->worldX() - reference->worldX());
        node->setY(node->worldY() - reference->worldY());
    }
    switch (m_mode) {
    case kLastChildOf: node->becomeChildOf(reference.get()); break;
    case kFirstChildOf: node->becomeFirstChildOf(reference.get()); break;
    case kInFrontOf: node->moveInFrontOf(reference.get()); break;
    case kBehind: node->moveBehind(reference.get()); break;
    default: break;
    }
}

std::string ModifierRelinkNode::toString() const
{
    return (m_keepPosition ? "Maintain position [Deprecated]; " : "") + Modifier::toString();
}

} // namespace Vantor
