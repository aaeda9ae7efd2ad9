#include "engine/scene/ModifierDelay.h"

namespace Vantor {

void ModifierDelay::update(int ms)
{
    m_remaining -= ms;
    if (m_remaining <= 0)
        finish();
}

std::string ModifierDelay::toString() const
{
    // The base text already holds the quoted name when there is one.
    return Modifier::toString() + "for " + std::to_string(m_remaining) + " ms to go; ";
}

} // namespace Vantor
