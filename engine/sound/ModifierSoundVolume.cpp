/*
 * Fades a sound node's volume over a set time, with the timing and interpolation left to
 * ModifierFraction. start() picks the volume to begin from, update() writes the values in between
 * and finish() writes the end value and may stop the node.
 */
#include "engine/sound/ModifierSoundVolume.h"

#include "engine/sound/SoundNode.h"

namespace Vantor {

ModifierSoundVolume::ModifierSoundVolume(float to, int duration, bool stopAtEnd, bool relative)
    : ModifierFraction(duration), m_to(to), m_stopAtEnd(stopAtEnd)
{
    setOptions(fromCurrentOptions(relative));
}

// Only this function attaches the node; a step built directly runs its time without changing a
// volume.
std::shared_ptr<ModifierSoundVolume> ModifierSoundVolume::create(SoundNode* node, float to, int duration,
                                                                 bool stopAtEnd, bool relative)
{
    auto modifier = std::make_shared<ModifierSoundVolume>(to, duration, stopAtEnd, relative);
    modifier->m_soundNode = SmartPtr<SoundNode>(node);
    modifier->setTarget(node);
    return modifier;
}

void ModifierSoundVolume::start()
{
    // The volume is read when the step starts, not when it is made, so a fade that follows another
    // continues from where that one left off. Without the option the fade begins at 0.
    if (hasOption(kStartFromCurrent) && m_soundNode)
        m_from = m_soundNode->volume();
}

void ModifierSoundVolume::update(int ms)
{
    ModifierFraction::update(ms);
    // Once the step has just ended, no value in between is written over the end volume.
    if (m_soundNode && !hasJustEnded())
        m_soundNode->setVolume(interpolate(m_from, m_to));
}

void ModifierSoundVolume::finish()
{
    ModifierFraction::finish();
    if (!m_soundNode)
        return;
    m_soundNode->setVolume(endValue(m_from, m_to));
    if (m_stopAtEnd)
        m_soundNode->stop(false);
}

} // namespace Vantor
