/*
 * Two one-shot steps that act on the target in finish(): one builds a child node from a Lua
 * description, the other delivers a command text.
 */
#include "engine/scene/ModifierLuaNewChild.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"

namespace Vantor {

void ModifierLuaNewChild::finish()
{
    if (hasFinishedBit())
        return;
    Modifier::finish();
    SmartPtr<GameNode> parent = target();
    if (!parent || !gApplication || !gApplication->objectFactory())
        return;
    if (SmartPtr<GameNode> child = gApplication->objectFactory()->createFromLua(m_description))
        child->becomeChildOf(parent.get());
}

void ModifierLuaSendCommand::finish()
{
    if (hasFinishedBit())
        return;
    Modifier::finish();
    if (SmartPtr<GameNode> node = target()) {
        // The sender may be gone by now; the command is still delivered, with a null sender.
        SmartPtr<GameNode> sender = m_sender.lock();
        node->handleMessage(m_command, sender.get());
    }
    // Nothing is sent twice, so both references are dropped.
    clearTarget();
    m_sender.reset();
}

std::string ModifierLuaSendCommand::toString() const { return Modifier::toString() + "cmd=" + m_command + "; "; }

} // namespace Vantor
