/*
 * Sets or flips a node's visibility once, in finish(); a target that is gone by then is skipped.
 */
#include "engine/scene/ModifierVisible.h"

namespace Vantor {

std::shared_ptr<ModifierVisible> ModifierVisible::create(GameNode* node)
{
    auto modifier = std::make_shared<ModifierVisible>(kShow);
    modifier->setTarget(node);
    return modifier;
}

void ModifierVisible::finish()
{
    if (hasFinishedBit())
        return;
    Modifier::finish();
    SmartPtr<GameNode> node = target();
    if (!node)
        return;
    // Any action other than kHide and kShow flips, so an int outside the enum acts like kFlip, and
    // toString() names it the same way.
    if (m_action == kHide || m_action == kShow)
        node->setVisible(m_action == kShow);
    else
        node->setVisible(!node->isVisible());
}

std::string ModifierVisible::toString() const
{
    const char* word = m_action == kHide ? "hide" : m_action == kShow ? "show" : "flip";
    return Modifier::toString() + word + "; ";
}

} // namespace Vantor
