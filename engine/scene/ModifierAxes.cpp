/*
 * Moves an x and y pair of attribute values over time, while subclasses supply the reading and
 * writing of the pair through virtual functions. Updating and finishing both go through apply(),
 * which differs only in the function that works out the value. Start values given at creation hold
 * unless start() replaces them with the current ones.
 */
#include "engine/scene/ModifierAxes.h"

#include "engine/frame/core/TextUtils.h"

namespace Vantor {

ModifierAxes::ModifierAxes(GraphicsSettings* attributes, float fromX, float fromY, float toX, float toY, int duration,
                           Easing easing)
    : WithAttributes(duration, 1, easing), m_fromX(fromX), m_fromY(fromY), m_toX(toX), m_toY(toY)
{
    bindAttributes(attributes);
}

void ModifierAxes::start()
{
    GraphicsSettings* settings = attributes();
    // Without attributes the start values from creation stay in force.
    if (!settings || !hasOption(kStartFromCurrent))
        return;
    // Both axes are read whatever the axis flags say. With kRelativeEnd this also moves the end,
    // because endValue() adds the start to the target.
    m_fromX = currentX(*settings);
    m_fromY = currentY(*settings);
}

// The argument is called with the start and target of one axis and returns the value to write. An
// axis that is switched off is not touched, so its attribute keeps what others set.
template <class Value>
void ModifierAxes::apply(Value value)
{
    GraphicsSettings* settings = attributes();
    if (!settings)
        return;
    if (m_axisX)
        applyX(*settings, value(m_fromX, m_toX));
    if (m_axisY)
        applyY(*settings, value(m_fromY, m_toY));
}

void ModifierAxes::update(int ms)
{
    ModifierFraction::update(ms);
    // On the last step the base has already called finish(), and with it apply() for the end
    // values.
    if (hasJustEnded())
        return;
    apply([this](float from, float to) { return interpolate(from, to); });
}

void ModifierAxes::finish()
{
    ModifierFraction::finish();
    // A start of 1 and a target of 0.5 end at 0.5, or at 1.5 with kRelativeEnd.
    apply([this](float from, float to) { return endValue(from, to); });
}

std::string ModifierAxes::toString() const
{
    std::string result = ModifierFraction::toString();
    auto add = [&result](std::initializer_list<std::string> parts) { appendText(result, parts); };
    auto text = [](float value) { return doubleToString(value, 2); };
    if (m_axisX && m_axisY)
        add({"[", text(m_fromX), ",", text(m_fromY), " -> ", text(m_toX), ",", text(m_toY), "] "});
    else if (m_axisX)
        add({"[", text(m_fromX), ", -> ", text(m_toX), ",] "});
    else if (m_axisY)
        add({"[,", text(m_fromY), " -> ,", text(m_toY), "] "});
    return result;
}

std::shared_ptr<ModifierScale> ModifierScale::create(GraphicsSettings* attributes, float from, float to, int duration)
{
    return std::make_shared<ModifierScale>(attributes, from, from, to, to, duration, Easing());
}

std::shared_ptr<ModifierScale> ModifierScale::create(Easing easing, float toX, float toY, int duration)
{
    // No attributes are bound yet; the scale of 1 is the start only if there are still none when
    // start() runs.
    auto modifier = std::make_shared<ModifierScale>(nullptr, 1.0f, 1.0f, toX, toY, duration, easing);
    modifier->setOptions(kStartFromCurrent);
    return modifier;
}

std::shared_ptr<ModifierScale> ModifierScale::create(Easing easing, float fromX, float fromY, float toX, float toY)
{
    return std::make_shared<ModifierScale>(nullptr, fromX, fromY, toX, toY, 300, easing);
}

std::shared_ptr<ModifierSkew> ModifierSkew::create(Easing easing, float toX, float toY, int duration)
{
    auto modifier = std::make_shared<ModifierSkew>(nullptr, 0.0f, 0.0f, toX, toY, duration, easing);
    // As with the scale, start() overwrites the zeros once attributes are bound.
    modifier->setOptions(kStartFromCurrent);
    return modifier;
}

} // namespace Vantor
