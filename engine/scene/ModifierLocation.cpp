/*
 * Moves a node along a straight line by writing a new position at each update. The factories fix
 * the end point, the flagged axes and the options. start() replaces the start point with the
 * node's own position when kStartFromCurrent is set, and update() and finish() then pass
 * coordinates to apply(), which writes the flagged axes only.
 */
#include "engine/scene/ModifierLocation.h"

#include <cmath>

namespace Vantor {

void ModifierLocation::start()
{
    SmartPtr<GameNode> node = target();
    if (!node || !hasOption(kStartFromCurrent))
        return;
    m_fromX = node->x();
    m_fromY = node->y();
}

void ModifierLocation::apply(float x, float y)
{
    SmartPtr<GameNode> node = target();
    if (!node)
        return;
    if (m_moveX)
        node->setX(x);
    if (m_moveY)
        node->setY(y);
}

std::shared_ptr<ModifierLocationLine> ModifierLocationLine::create(GameNode* node, float fromX, float fromY, float toX,
                                                                   float toY, int duration, int style)
{
    auto modifier = std::make_shared<ModifierLocationLine>(fromX, fromY, toX, toY, duration, Easing(style));
    modifier->setTarget(node);
    // From (10, 5) to (90, 5) only x is flagged: the node's y is left alone, even if it is not 5.
    modifier->setAxes(fromX != toX, fromY != toY);
    return modifier;
}

std::shared_ptr<ModifierLocationLine> ModifierLocationLine::create(GameNode* node, float fromX, float toX, int duration)
{
    auto modifier = std::make_shared<ModifierLocationLine>(fromX, 0.0f, toX, 0.0f, duration, Easing());
    modifier->setTarget(node);
    modifier->setAxes(true, false);
    return modifier;
}

std::shared_ptr<ModifierLocationLine> ModifierLocationLine::create(GameNode* node, float toX)
{
    // The start value 0 gives way to the node's x in start(), because of kStartFromCurrent.
    auto modifier = create(node, 0.0f, toX, 2700);
    modifier->setOptions(kStartFromCurrent);
    return modifier;
}

std::shared_ptr<ModifierLocationLine> ModifierLocationLine::create(GameNode* node, float toX, float toY, int duration,
                                                                   bool relative, int style)
{
    auto modifier = std::make_shared<ModifierLocationLine>(0.0f, 0.0f, toX, toY, duration, Easing(style));
    modifier->setTarget(node);
    modifier->setOptions(fromCurrentOptions(relative));
    return modifier;
}

void ModifierLocationLine::update(int ms)
{
    ModifierFraction::update(ms);
    // The pass that ends the move writes no interpolated position; the end position comes from
    // finish().
    if (hasJustEnded())
        return;
    apply(interpolate(m_fromX, m_toX), interpolate(m_fromY, m_toY));
}

void ModifierLocationLine::finish()
{
    ModifierFraction::finish();
    apply(endValue(m_fromX, m_toX), endValue(m_fromY, m_toY));
}

float ModifierLocationLine::length() const
{
    // An unflagged axis adds nothing: from (0, 0) to (3, 4) the length is 5, but 3 when only x
    // moves.
    const float dx = moveX() ? endValue(m_fromX, m_toX) - m_fromX : 0.0f;
    const float dy = moveY() ? endValue(m_fromY, m_toY) - m_fromY : 0.0f;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace Vantor
