#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/scene/Modifier.h"

#include <memory>
#include <string>

namespace Vantor {

class Sound;
class SoundNode;

// An animation step that starts a sound: mode 0 plays it once and goes on,
// 1 plays it looped and goes on, 2 plays it once and waits until it has
// played, 3 plays it looped and stays until cancelled (a node's sound then
// stops with the step). A step finished early still plays its sound.
class ModifierSound : public Modifier {
public:
    enum Mode { kOnce = 0, kLooped = 1, kOnceAndWait = 2, kLoopedUntilCancelled = 3 };

    // Looks the sound up in the section; a sound that is not there leaves
    // the step without one.
    ModifierSound(const std::string& section, const std::string& name, int mode);
    static std::shared_ptr<ModifierSound> create(const std::string& section, const std::string& name, int mode);
    ~ModifierSound() override;

    void update(int ms) override;
    void setCancelled(bool cancelled) override;
    void finish() override;
    std::string toString() const override;
    // Plays through the node instead, which becomes the target.
    virtual void setSoundNode(SoundNode* node);

    const std::shared_ptr<Sound>& sound() const { return m_sound; }
    bool hasPlayed() const { return m_played; }

private:
    // False when there is nothing to play (the step then finishes).
    bool startSound();
    void stopLoopingNode();

    SmartPtr<SoundNode> m_soundNode;
    std::shared_ptr<Sound> m_sound;
    bool m_played = false;
    int m_mode;
    int m_remaining = 0;
};

} // namespace Vantor
