/*
 * Runs a Lua function as an animation step: once in finish(), or in the delay variant at each
 * update until it returns false or nil.
 */
#include "engine/scene/ModifierLuaFunction.h"

namespace Vantor {

LuaVar ModifierLuaFunction::callFunction() const
{
    if (SmartPtr<GameNode> node = target())
        return m_function.callFirst(node.get());
    return m_function.callFirst();
}

void ModifierLuaFunction::finish()
{
    if (hasFinishedBit())
        return;
    Modifier::finish();
    callFunction();
}

std::string ModifierLuaFunction::toString() const { return Modifier::toString() + m_function.toDebugString() + "; "; }

void ModifierLuaFunctionDelay::update(int)
{
    if (hasFinishedBit())
        return;
    // A true result leaves the step unfinished, so the next update calls the function again.
    if (!callFunction().toBool())
        finishQuietly();
}

} // namespace Vantor
