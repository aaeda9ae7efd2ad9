/*
 * Turns the end of a modifier into one call of a bound method. The argument handed over is at
 * first the modifier itself, and cancelling for the node that serves as argument clears it.
 */
#include "engine/scene/ModifierGuiMethod.h"

#include "engine/frame/ApplicationCore.h"

#include <cstdint>
#include <cstdio>

namespace Vantor {

ModifierGuiMethod::ModifierGuiMethod(ToStringable* target, Callback callback_)
    : iGuiMethod(target, callback_), m_argument(this)
{
}

std::shared_ptr<ModifierGuiMethod> ModifierGuiMethod::create(ToStringable* target, Callback callback)
{
    return std::make_shared<ModifierGuiMethod>(target, callback);
}

void ModifierGuiMethod::finish()
{
    // Keeps the method from being called again by a second finish(), including one made from
    // within the call, as the base finishes before fire().
    if (hasFinishedBit())
        return;
    Modifier::finish();
    fire(m_argument);
}

void ModifierGuiMethod::cancelFor(const GameNode* node, std::size_t* visited)
{
    // The check for null keeps a null node from matching an argument already cleared.
    if (node && static_cast<const ToStringable*>(node) == m_argument) {
        m_argument = nullptr;
        setCancelled(true);
    }
    Modifier::cancelFor(node, visited);
}

std::string ModifierGuiMethod::toString() const
{
    std::string text = Modifier::toString();
    // Other variants get the base text alone, without address and target.
    if (engineVariant() != EngineVariant::Nookery5)
        return text;
    char address[32];
    std::snprintf(address, sizeof address, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(callback)));
    appendText(text, {"[", address, "] "});
    if (ToStringable* current = target())
        appendText(text, {"on <", current->toShortString(), "> "});
    return text;
}

} // namespace Vantor
