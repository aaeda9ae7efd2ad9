/*
 * Rewrites a label from the stored base text plus the current number of dots whenever a loop of
 * the base modifier ends. The label is held weakly, so one that is gone is skipped.
 */
#include "engine/gui/ModifierTextDots.h"

namespace Vantor {

ModifierTextDots::ModifierTextDots(const UTF8String& baseText)
    : ModifierFraction(1000, -1, Easing(Easing::kLinear)), m_baseText(baseText)
{
}

void ModifierTextDots::showText()
{
    SmartPtr<Label> label = m_label.lock();
    if (!label)
        return;
    UTF8String text = m_baseText;
    for (int i = 0; i < m_count; ++i)
        text.append(m_dot);
    label->setText(text);
}

void ModifierTextDots::loopEnded(bool last)
{
    if (last)
        return;
    // With a maximum of 3 the count goes 1, 2, 3 and then (3 + 1) % 4 = 0.
    m_count = (m_count + 1) % (m_maximum + 1);
    showText();
}

void ModifierTextDots::finish()
{
    ModifierFraction::finish();
    m_count = 0;
    showText();
}

void ModifierTextDots::setTarget(GameNode* node)
{
    setLabel(dynamic_cast<Label*>(node));
    Modifier::setTarget(node);
}

void ModifierTextDots::clearTarget()
{
    m_label.reset();
    Modifier::clearTarget();
}

void ModifierTextDots::setLabel(Label* label) { m_label = label; }

} // namespace Vantor
