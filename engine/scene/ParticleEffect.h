#pragma once
#include "engine/scene/Sprite.h"
#include "engine/scene/iGuiMethod.h"
#include "platform/particlekit/Pyro.h"

#include <memory>
#include <string>

namespace Vantor {

class ParticleLibrary;
class ParticleManager;

// A node that plays one emitter of a particle library at its position:
// advanced by the tree's per-frame update, drawn with the tree, its
// particles in the node's own coordinates. An effect whose emitter has
// stopped being active for more than 100 ms finishes: it stops, fires its
// command method (the callback bound to it) with itself and, unless told otherwise, leaves the tree. Main thread
// only.
class ParticleEffect : public Sprite, public iGuiMethod {
public:
    class _Factory : public NodeFactory<ParticleEffect> {};

    // The time after the emitter's last active moment at which it finishes.
    static constexpr int kFinishDelayMs = 100;
    // addInitialTime simulates in steps of at most this.
    static constexpr int kInitialStepMs = 20;
    // The most time one call plays ahead: a script's count beyond it would
    // hold the frame for as many emitter steps.
    static constexpr int kMaxInitialMs = 60000;

    // With a library, its first emitter is chosen.
    explicit ParticleEffect(std::shared_ptr<ParticleLibrary> library = nullptr);
    // A playing emitter is not shared between nodes.
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;
    ~ParticleEffect() override;

    // Sprite keys; "library" in "section", and the emitter "default".
    void readProperties(const PropertyNode* node) override;
    // Sprite keys; "section" and "library", "emitter" or "default" (a name
    // or an index), "removeWhenFinished", then "play" or "start".
    void readLua(const LuaVar& table) override;
    void draw(Graphics& graphics) override;
    void update(int elapsedMs) override;

    // Keep the current choice when the index or name is not in the library.
    void chooseEmitter(int index);
    void chooseEmitter(const std::string& name);
    // Starts the chosen emitter afresh; stays idle when the library has none of that name.
    void play();
    void stop();
    // Plays ahead by ms at once, as if the effect had started that long ago.
    void addInitialTime(int ms);

    void setRemoveWhenFinished(bool remove) { m_removeWhenFinished = remove; }
    bool removeWhenFinished() const { return m_removeWhenFinished; }
    void setLibrary(std::shared_ptr<ParticleLibrary> library);
    const std::shared_ptr<ParticleLibrary>& library() const { return m_library; }
    const std::string& emitterName() const { return m_emitterName; }
    const std::shared_ptr<PyroParticles::IPyroParticleEmitter>& emitter() const { return m_emitter; }
    bool isPlaying() const { return m_playing; }
    float initialTime() const { return m_initialTime; }
    float playTime() const { return m_playTime; }
    float lastActive() const { return m_lastActive; }

private:
    // One step of the emitter: advance, emit at the origin, note activity.
    void advance(float step);
    void findLibrary(const std::string& section, const std::string& name);

    std::shared_ptr<PyroParticles::IPyroParticleEmitter> m_emitter;
    std::shared_ptr<ParticleLibrary> m_library;
    std::weak_ptr<ParticleManager> m_manager;
    std::string m_emitterName;
    bool m_playing = false;
    bool m_removeWhenFinished = true;
    float m_initialTime = 0.0f;
    float m_playTime = 0.0f;
    // The kit time of the emitter's last active step; -1: never active.
    float m_lastActive = -1.0f;
};

} // namespace Vantor
