/*
 * Runs an animation step whose work is to start one sound, either one looked up by name or one
 * played through a sound node. The first update() starts it and the mode then decides whether the
 * step ends at once, counts down the sound's length or stays until cancelled. Both update() and
 * finish() go through startSound(), which the m_played flag limits to one start.
 */
#include "engine/sound/ModifierSound.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundNode.h"

namespace Vantor {

ModifierSound::ModifierSound(const std::string& section, const std::string& name, int mode)
    : m_sound(getSound(section, name)), m_mode(mode)
{
}

std::shared_ptr<ModifierSound> ModifierSound::create(const std::string& section, const std::string& name, int mode)
{
    return std::make_shared<ModifierSound>(section, name, mode);
}

// Dropping the step ends an endless node loop just as cancelling it does.
ModifierSound::~ModifierSound() { stopLoopingNode(); }

void ModifierSound::stopLoopingNode()
{
    if (m_mode == kLoopedUntilCancelled && m_soundNode)
        m_soundNode->stop(true);
}

void ModifierSound::setSoundNode(SoundNode* node)
{
    m_soundNode = SmartPtr<SoundNode>(node);
    setTarget(node);
}

bool ModifierSound::startSound()
{
    if (m_played)
        return true;
    const bool looped = m_mode == kLooped || m_mode == kLoopedUntilCancelled;
    // The looked-up sound is tried first and the node only when there is none. The length is
    // fetched right after the start for the countdown in update().
    if (m_sound) {
        m_sound->play(1.0f, 0.0f, 1.0f, looped);
        m_remaining = m_sound->length();
    } else if (m_soundNode) {
        m_soundNode->play(1.0f, 0.0f, 1.0f, looped);
        m_remaining = m_soundNode->soundLength();
    } else {
        finish();
        return false;
    }
    m_played = true;
    return true;
}

void ModifierSound::update(int ms)
{
    if (!startSound() || m_mode == kLoopedUntilCancelled)
        return;
    // The frame that starts the sound already counts: 40 ms of sound at 16 ms a frame leaves 24, 8
    // and then -8, so the third update ends the step.
    if (m_mode == kOnceAndWait) {
        m_remaining -= ms;
        if (m_remaining > 0)
            return;
    }
    finish();
}

void ModifierSound::finish()
{
    if (isFinished())
        return;
    // The step is marked finished before the sound is tried. With nothing to play, startSound()
    // calls finish() again, and the check above ends that second call.
    Modifier::finish();
    startSound();
}

void ModifierSound::setCancelled(bool cancelled)
{
    if (cancelled)
        stopLoopingNode();
    Modifier::setCancelled(cancelled);
}

std::string ModifierSound::toString() const
{
    std::string text = Modifier::toString();
    if (!isCancelled())
        appendText(text, {"Sound: <", m_soundNode ? m_soundNode->toShortString() : std::string("NULL"), ">"});
    return text;
}

} // namespace Vantor
