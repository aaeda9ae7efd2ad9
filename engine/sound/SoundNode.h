#pragma once
#include "engine/frame/data/ObjectFactory.h"
#include "engine/scene/GameNode.h"

#include <memory>
#include <string>

namespace Vantor {

class Sound;

// A node of the game tree that plays one sound with its own volume, pan and
// pitch. It counts play requests (users) so that several game objects can
// share one playing sound, refuses restarts within a minimum interval, can
// pan with its parent's place on the screen, and lets a one-shot sound go
// once its length has run out. A node without a sound does nothing.
class SoundNode : public GameNode {
public:
    class _Factory : public NodeFactory<SoundNode> {};

    SoundNode();
    explicit SoundNode(std::shared_ptr<Sound> sound);
    ~SoundNode() override;

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void update(int elapsedMs) override;

    // A looped argument of false means the node's own looped value. Counts
    // a user whether or not the sound starts; answers the node's channel.
    int play(float volume, float pan, float pitch, bool looped);
    int playWithDefaults(bool looped);
    // Releases one user (all with forced; a forced argument of false means
    // the node's forced-stop value) and stops the channel when none is left.
    bool stop(bool forced);
    void setVolume(float volume);
    void setPanning(float panning);
    void setPitch(float pitch);

    float volume() const { return m_volume; }
    float panning() const { return m_panning; }
    float pitch() const { return m_pitch; }
    int channel() const { return m_channel; }
    int users() const { return m_users; }
    bool isLooped() const { return m_looped; }
    // The sound's length in milliseconds; 0 without sound or output.
    int soundLength() const;
    const std::shared_ptr<Sound>& sound() const { return m_sound; }

    int maxUsers = 1;
    int minStartInterval = 200;
    bool forcedRestart = false;
    bool forcedStop = false;
    bool screenPosPanning = false;
    // Kept with the node; the screen mapping uses the pan values below.
    int panMinX = -1;
    int panMaxX = -1;
    float panMinValue = -1.0f;
    float panMaxValue = 1.0f;

private:
    void lookUpSound();

    std::shared_ptr<Sound> m_sound;
    std::string m_soundName;
    std::string m_section;
    int m_channel = -1;
    bool m_looped = false;
    int m_users = 0;
    float m_volume = 1.0f;
    float m_panning = 0.0f;
    float m_pitch = 1.0f;
    int m_remaining = 0;
};

} // namespace Vantor
