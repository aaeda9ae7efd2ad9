/*
 * Writes a rotation into drawing attributes, either eased from one angle to another or turning
 * steadily without end. Both kinds share m_elapsed, which update() advances after applying the
 * angle, so the first update shows the state at time 0. The meaning of m_to depends on
 * m_continuous: an end angle, or a direction.
 */
#include "engine/scene/ModifierRotation.h"

#include "engine/frame/core/TextUtils.h"

namespace Vantor {

namespace {
constexpr float kFullTurn = 6.2831855f;
}

ModifierRotation::ModifierRotation(GraphicsSettings* attributes, float from, float to, int duration, bool continuous)
    : m_from(from), m_to(to), m_duration(duration), m_continuous(continuous)
{
    bindAttributes(attributes);
}

std::shared_ptr<ModifierRotation> ModifierRotation::create(GraphicsSettings* attributes, float angle, int duration,
                                                           bool relative)
{
    auto modifier = std::make_shared<ModifierRotation>(attributes, 0.0f, angle, duration, false);
    modifier->setOptions(fromCurrentOptions(relative));
    return modifier;
}

std::shared_ptr<ModifierRotation> ModifierRotation::create(GraphicsSettings* attributes, int period, bool clockwise,
                                                           float startAngle)
{
    // The direction goes into m_to, which update() uses as a factor on the speed.
    return std::make_shared<ModifierRotation>(attributes, startAngle, clockwise ? 1.0f : -1.0f, period, true);
}

void ModifierRotation::start()
{
    if (hasOption(kStartFromCurrent))
        if (GraphicsSettings* settings = attributes())
            m_from = settings->rotation();
}

void ModifierRotation::apply(float angle)
{
    if (GraphicsSettings* settings = attributes())
        settings->setRotation(angle);
}

void ModifierRotation::update(int ms)
{
    if (m_continuous) {
        // A period of 0 (or below) has no speed: the start angle stays.
        if (m_duration <= 0) {
            apply(m_from);
            return;
        }
        // With a period of 2000, 500 ms elapsed, direction +1 and start angle 0, this gives 500 *
        // 6.2831855 / 2000, about 1.57, a quarter turn.
        apply(static_cast<float>(m_elapsed) * kFullTurn * m_to / static_cast<float>(m_duration) + m_from);
        // Whole turns dropped: the same angle, and no overflow in a long run.
        m_elapsed = (m_elapsed + ms) % m_duration;
        return;
    }
    // A duration of 0 also ends here at the first update, before the division below.
    if (m_elapsed >= m_duration) {
        finish();
        return;
    }
    const float fraction = m_easing(static_cast<float>(m_elapsed) / static_cast<float>(m_duration));
    apply(m_from + (endAngle() - m_from) * fraction);
    m_elapsed += ms;
}

void ModifierRotation::finish()
{
    m_elapsed = m_duration;
    // A continuous turn has no end angle, so it goes back to its start angle. Otherwise a relative
    // step from 1.0 with m_to 0.5 ends at 1.5.
    apply(m_continuous ? m_from : endAngle());
    Modifier::finish();
}

std::string ModifierRotation::toString() const
{
    std::string text = Modifier::toString();
    if (m_continuous)
        text += "Continuously rotating";
    else
        appendText(text, {"[", doubleToString(m_from, 2), " -> ", doubleToString(m_to, 2), "]"});
    appendText(text, {" in ", std::to_string(m_duration), "ms; "});
    return text;
}

} // namespace Vantor
