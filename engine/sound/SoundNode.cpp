/*
 * Plays one sound on one kit channel for a node of the game tree. The sound comes from the
 * constructor or from a lookup by section and name after a property node or Lua table has been
 * read. play counts a user and keeps the channel it gets; stop and the setters then act on that
 * channel. update runs the sound's time down and releases a user of a one-shot sound through stop.
 * The kit is asked for at the moment of use, never stored, so sound output may go away while nodes
 * live on.
 */
#include "engine/sound/SoundNode.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundSystem.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/SoundKit.h"

#include <algorithm>

namespace Vantor {
namespace {

// An absent key leaves out as it was, so the member defaults stand. The conversion is chosen at
// compile time from the member's type; anything but bool, int and float is read as text.
template <class T>
void readKey(const PropertyNode* node, const char* key, T& out)
{
    const AbstractProperty* item = node->getPropertyPtr(key);
    if (!item)
        return;
    if constexpr (std::is_same_v<T, bool>)
        out = propertyToBoolean(item);
    else if constexpr (std::is_same_v<T, int>)
        out = propertyToInteger(item);
    else if constexpr (std::is_same_v<T, float>)
        out = propertyToFloat(item);
    else
        out = propertyToString(item);
}

} // namespace

SoundNode::SoundNode() = default;

SoundNode::SoundNode(std::shared_ptr<Sound> sound) : m_sound(std::move(sound)) {}

SoundNode::~SoundNode()
{
    // The channel stops with the node, however many users are still counted.
    if (auto kit = soundKit())
        kit->stop(m_channel);
}

void SoundNode::readProperties(const PropertyNode* node)
{
    GameNode::readProperties(node);
    if (!node)
        return;
    readKey(node, "sound", m_soundName);
    readKey(node, "section", m_section);
    readKey(node, "looped", m_looped);
    readKey(node, "volume", m_volume);
    readKey(node, "panning", m_panning);
    readKey(node, "pitch", m_pitch);
    readKey(node, "screenpospanning", screenPosPanning);
    readKey(node, "panminx", panMinX);
    readKey(node, "panmaxx", panMaxX);
    readKey(node, "panminvalue", panMinValue);
    readKey(node, "panmaxvalue", panMaxValue);
    readKey(node, "forcedrestart", forcedRestart);
    readKey(node, "forcedstop", forcedStop);
    readKey(node, "maxusers", maxUsers);
    readKey(node, "minstartinterval", minStartInterval);
    lookUpSound();
}

void SoundNode::readLua(const LuaVar& table)
{
    // A table gives the sound keys only, unlike a property node.
    table.readField("sound", m_soundName);
    table.readField("section", m_section);
    table.readField("looped", m_looped);
    table.readField("volume", m_volume);
    table.readField("panning", m_panning);
    table.readField("pitch", m_pitch);
    table.readField("screenpospanning|screenPosPanning", screenPosPanning);
    table.readField("panminx|panMinX", panMinX);
    table.readField("panmaxx|panMaxX", panMaxX);
    table.readField("panminvalue|panMinValue", panMinValue);
    table.readField("panmaxvalue|panMaxValue", panMaxValue);
    table.readField("forcedrestart|forcedRestart", forcedRestart);
    table.readField("forcedstop|forcedStop", forcedStop);
    table.readField("maxusers|maxUsers", maxUsers);
    table.readField("minstartinterval|minStartInterval", minStartInterval);
    lookUpSound();
}

void SoundNode::lookUpSound()
{
    // With either part missing, a sound given to the constructor stays in place.
    if (!m_soundName.empty() && !m_section.empty())
        m_sound = getSound(m_section, m_soundName);
}

int SoundNode::soundLength() const { return m_sound ? m_sound->length() : 0; }

// Volume, pan and pitch hold for this start only and leave the stored values alone;
// playWithDefaults passes the stored ones.
int SoundNode::play(float volume, float pan, float pitch, bool looped)
{
    std::shared_ptr<platform::SoundKit> kit = soundKit();
    if (!kit || !m_sound)
        return -1;
    if (!looped)
        looped = m_looped;
    bool allowed = forcedRestart || m_users < maxUsers;
    // Length less remaining time is the time played so far. With a 1000 ms sound, a full user
    // count and the default interval of 200, a request at 850 remaining (150 played) is refused
    // and one at 800 is let through.
    if (!allowed && !looped)
        allowed = m_sound->length() - m_remaining >= minStartInterval;
    if (allowed) {
        m_channel = m_sound->play(volume, pan, pitch, looped);
        m_looped = looped;
        m_remaining = m_sound->length();
    }
    // A refused request still shares the sound: after two plays, one unforced stop only brings the
    // count from 2 to 1 and the channel plays on.
    ++m_users;
    return m_channel;
}

int SoundNode::playWithDefaults(bool looped) { return play(m_volume, m_panning, m_pitch, looped); }

bool SoundNode::stop(bool forced)
{
    std::shared_ptr<platform::SoundKit> kit = soundKit();
    if (!kit || !m_sound)
        return false;
    if (!forced)
        forced = forcedStop;
    if (m_users > 0)
        m_users = forced ? 0 : std::max(m_users - 1, 0);
    else if (!forced)
        return false;
    if (m_users > 0)
        return false;
    const bool stopped = kit->stop(m_channel);
    // The kit can give a freed channel to another sound, so the number must not be kept.
    m_channel = -1;
    return stopped;
}

void SoundNode::setVolume(float volume)
{
    // The stored volume is the node's own; the sound's default is multiplied in on the way to the
    // kit, so 0.5 on a default of 0.8 plays at 0.4.
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    std::shared_ptr<platform::SoundKit> kit = soundKit();
    if (kit && m_sound)
        kit->setVolume(m_channel, platform::Mixer::volumeOf(double(m_volume) * m_sound->defaultVolume()));
}

void SoundNode::setPanning(float panning)
{
    // The minimum wins when the limits cross.
    m_panning = std::max(std::min(panning, panMaxValue), panMinValue);
    std::shared_ptr<platform::SoundKit> kit = soundKit();
    if (kit && m_sound)
        kit->setPan(m_channel, platform::Mixer::panOf(double(m_panning) * m_sound->defaultPan()));
}

void SoundNode::setPitch(float pitch)
{
    m_pitch = std::clamp(pitch, 0.0001f, 7056.0f);
    std::shared_ptr<platform::SoundKit> kit = soundKit();
    if (kit && m_sound)
        kit->setFrequency(m_channel, m_sound->frequencyFor(m_sound->defaultPitch() * m_pitch));
}

void SoundNode::update(int elapsedMs)
{
    GameNode::update(elapsedMs);
    if (!soundKit() || !m_sound)
        return;
    if (m_remaining > 0) {
        m_remaining -= elapsedMs;
        // Runs once for each start, because m_remaining is no longer above zero afterwards. At 16
        // ms a frame, a 1000 ms sound gets here on the 63rd update. The user check passes over a
        // sound that was already stopped.
        if (!m_looped && m_remaining <= 0 && m_users > 0)
            stop(false);
    }
    if (screenPosPanning && parent() && gApplication && gApplication->gameWindow()
        && gApplication->gameWindow()->width > 0) {
        // The parent's place across the window, left edge to right edge,
        // spread over the pan range: the centre of the screen pans centre.
        const float across =
            std::clamp(parent()->localToGlobal({0.0f, 0.0f}).x / static_cast<float>(gApplication->gameWindow()->width),
                       0.0f, 1.0f);
        // With the default range and a window 800 wide, a parent at x 600 gives across 0.75 and a
        // pan of 0.5. This replaces any panning set by hand on the next update.
        setPanning(panMinValue + across * (panMaxValue - panMinValue));
    }
}

} // namespace Vantor
