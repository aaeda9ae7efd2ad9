/*
 * Blinks a set of sprites by walking through four timed phases, numbered 0 to 3: hold at A, fade
 * up, hold at B, fade down. All sprites share one phase and one clock, so a sprite added later
 * joins in step with the others. Each update first moves the phase on by the time gathered so far,
 * then writes the alpha, and only then adds the new time. The targets are weak references, and
 * those that no longer lock are passed over.
 */
#include "engine/scene/ModifierBlink.h"

#include <algorithm>

namespace Vantor {

ModifierBlink::ModifierBlink(float alphaA, float alphaB, int fadeUp, int fadeDown, int holdB, int holdA)
    : m_alphaA(alphaA), m_alphaB(alphaB), m_current(alphaA), m_fadeUp(std::max(fadeUp, 0)),
      m_fadeDown(std::max(fadeDown, 0)), m_holdB(std::max(holdB, 0)), m_holdA(std::max(holdA, 0))
{
}

std::shared_ptr<ModifierBlink> ModifierBlink::create(Sprite* sprite, float alphaA, float alphaB, int fadeUp,
                                                     int fadeDown, int holdB, int holdA)
{
    auto modifier = std::make_shared<ModifierBlink>(alphaA, alphaB, fadeUp, fadeDown, holdB, holdA);
    modifier->setTarget(sprite);
    return modifier;
}

void ModifierBlink::setHoldTimes(int holdB, int holdA)
{
    m_holdB = std::max(holdB, 0);
    m_holdA = std::max(holdA, 0);
}

unsigned ModifierBlink::lengthOf(int phase) const
{
    static_assert(sizeof(unsigned) >= 4);
    // The order must match the phase numbers used in update().
    const int lengths[] = {m_holdA, m_fadeUp, m_holdB, m_fadeDown};
    return static_cast<unsigned>(lengths[phase]);
}

void ModifierBlink::update(int ms)
{
    // Once every sprite it blinked is gone it has nothing left to do.
    if (std::none_of(m_targets.begin(), m_targets.end(),
                     [](const WeakPtr<GameNode>& entry) { return bool(entry.lock()); })) {
        finishQuietly();
        return;
    }
    // With every phase empty the phase walk below would never end. Each
    // length is at least 0, so none above 0 means all are empty (a sum could
    // overflow: the lengths may come from data).
    if (std::max({m_holdA, m_fadeUp, m_holdB, m_fadeDown}) == 0) {
        finish();
        return;
    }
    // Time left over goes into the next phase: 120 ms in a 100 ms fade up leave 20 ms for the hold
    // at B. Empty phases are skipped, so the length is above 0 when the division below uses it.
    // Phase 0 begins with length 0, so the first update goes straight to a later phase without
    // holding at A.
    while (m_phaseTime >= m_phaseLength) {
        m_phaseTime -= m_phaseLength;
        m_phase = (m_phase + 1) % 4;
        m_phaseLength = lengthOf(m_phase);
        // A cycle counts when the fade down is over, so the last one ends without a hold at A.
        if (m_phase == 0)
            ++m_cycles;
    }
    if (m_maxCycles <= 0 || m_cycles < m_maxCycles) {
        const float t = static_cast<float>(m_phaseTime) / static_cast<float>(m_phaseLength);
        switch (m_phase) {
        case 0: m_current = m_alphaA; break;
        case 1: m_current = m_alphaA + (m_alphaB - m_alphaA) * t; break;
        case 2: m_current = m_alphaB; break;
        default: m_current = m_alphaB + (m_alphaA - m_alphaB) * t; break;
        }
        apply(m_current);
    } else {
        m_current = m_alphaA;
        finish();
    }
    // Added after drawing, so the first update shows its phase from the beginning. The counter is
    // unsigned, hence a negative step counts as 0.
    m_phaseTime += static_cast<unsigned>(std::max(ms, 0));
}

void ModifierBlink::finish()
{
    Modifier::finish();
    apply(m_alphaA);
}

void ModifierBlink::apply(float alpha)
{
    // The cast relies on setTarget() letting nothing but sprites into the list.
    for (const WeakPtr<GameNode>& entry : m_targets)
        if (SmartPtr<GameNode> node = entry.lock())
            static_cast<Sprite*>(node.get())->setAlpha(alpha);
}

void ModifierBlink::setTarget(GameNode* node)
{
    if (!dynamic_cast<Sprite*>(node))
        return;
    // A sprite given twice is kept once.
    for (const WeakPtr<GameNode>& entry : m_targets)
        if (entry.refersTo(node))
            return;
    m_targets.push_back(WeakPtr<GameNode>(node));
}

void ModifierBlink::cancelFor(const GameNode* node, std::size_t* visited)
{
    // Going from the back, an erase cannot make the loop skip an entry.
    for (std::size_t index = m_targets.size(); index-- > 0;)
        if (m_targets[index].refersTo(node))
            m_targets.erase(index);
    Modifier::cancelFor(node, visited);
}

} // namespace Vantor
