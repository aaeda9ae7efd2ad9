/*
 * Fades the alpha of bound attributes from one value to another, on the timing of
 * ModifierFraction. Starting may replace the from value with the alpha found at that moment,
 * updates write the interpolated value, and finishing writes the exact end. The attributes are
 * asked for again in each step, and without them the time runs on but nothing is written.
 */
#include "engine/scene/ModifierAlpha.h"

#include "engine/frame/core/TextUtils.h"

namespace Vantor {

ModifierAlpha::ModifierAlpha(GraphicsSettings* attributes, float from, float to, int duration)
    : WithAttributes(duration), m_from(from), m_to(to)
{
    bindAttributes(attributes);
    // Losing the node's attributes only stops the fade; the base cancels
    // it when the node is the target.
    setCancelWithAttributes(false);
}

std::shared_ptr<ModifierAlpha> ModifierAlpha::create(GraphicsSettings* attributes, float from, float to, int duration)
{
    return std::make_shared<ModifierAlpha>(attributes, from, to, duration);
}

std::shared_ptr<ModifierAlpha> ModifierAlpha::create(GraphicsSettings* attributes, float to, int duration,
                                                     bool relative)
{
    // The 0 is a stand-by start value; start() replaces it if the attributes are there and
    // kStartFromCurrent is set.
    auto modifier = create(attributes, 0.0f, to, duration);
    modifier->setOptions(fromCurrentOptions(relative));
    return modifier;
}

void ModifierAlpha::start()
{
    if (hasOption(kStartFromCurrent))
        if (GraphicsSettings* settings = attributes())
            m_from = settings->color().alpha();
}

void ModifierAlpha::update(int ms)
{
    ModifierFraction::update(ms);
    GraphicsSettings* settings = attributes();
    // The base update may already have called finish(), which wrote the end value; an interpolated
    // value must not follow it.
    if (!settings || hasJustEnded())
        return;
    settings->setAlpha(interpolate(m_from, m_to));
}

void ModifierAlpha::finish()
{
    ModifierFraction::finish();
    // With kRelativeEnd the end is an offset: from 0.2 and to 0.5 give 0.7.
    if (GraphicsSettings* settings = attributes())
        settings->setAlpha(endValue(m_from, m_to));
}

std::string ModifierAlpha::toString() const
{
    return ModifierFraction::toString() + "[" + doubleToString(m_from, 2) + " -> "
        + doubleToString(endValue(m_from, m_to), 2) + "] ";
}

} // namespace Vantor
