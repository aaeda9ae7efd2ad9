/*
 * Plays one named emitter of a particle library as a sprite. The library is set first, then an
 * emitter name is chosen from it, and play() creates the emitter itself. Each update() advances
 * the clock and the emitter, notes when it was last active, and ends the effect once it has been
 * quiet long enough; draw() lends the Graphics to the particle device for one call. A non-null
 * m_emitter is what update() and draw() go by.
 */
#include "engine/scene/ParticleEffect.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Graphics.h"
#include "engine/media/ParticleDevice.h"
#include "engine/scene/ParticleEffectLua.h"
#include "engine/scene/ParticleLibrary.h"
#include "engine/scene/ParticleManager.h"

#include <algorithm>

namespace Vantor {

ParticleEffect::ParticleEffect(std::shared_ptr<ParticleLibrary> library)
{
    bindParticleEffectLuaClass(*this);
    if (library) {
        setLibrary(std::move(library));
        chooseEmitter(0);
    }
}

// The emitter goes before the library that made it.
ParticleEffect::~ParticleEffect() { stop(); }

void ParticleEffect::setLibrary(std::shared_ptr<ParticleLibrary> library)
{
    m_library = std::move(library);
    // The manager is held weakly and follows the library, so draw() stops drawing once the manager
    // is gone.
    m_manager = m_library ? m_library->manager() : std::weak_ptr<ParticleManager>();
}

void ParticleEffect::findLibrary(const std::string& section, const std::string& name)
{
    const std::shared_ptr<ResourceManager> resources = gApplication ? gApplication->resourceManager() : nullptr;
    setLibrary(resources ? resources->getParticleLibrary(section, name) : nullptr);
    // An empty name is not reported, because readLua() comes here even for a table without
    // "library".
    if (!m_library && !name.empty())
        log("ParticleEffect: no particle library \"%s:%s\"\n", section.c_str(), name.c_str());
}

void ParticleEffect::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    if (!node)
        return;
    if (node->hasProperty("library"))
        findLibrary(node->getText("section"), node->getText("library"));
    // The library has to be set by now: chooseEmitter() checks the choice against it and ignores
    // what it does not find.
    if (node->hasProperty("default"))
        chooseEmitter(node->getText("default"));
    else
        chooseEmitter(0);
}

void ParticleEffect::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    std::string section;
    std::string name;
    table.readField("section", section);
    table.readField("library", name);
    findLibrary(section, name);
    const LuaVar emitter = table.getAltField("emitter|default");
    if (emitter.isString())
        chooseEmitter(emitter.toStdString());
    else if (emitter.isNumber())
        chooseEmitter(saturatedInt(emitter.toNumber()));
    else
        chooseEmitter(0);
    table.readField("removeWhenFinished", m_removeWhenFinished);
    // Only a boolean true plays: "false" as a text or a number is not one.
    bool playNow = false;
    // Read last, since play() needs the library and the emitter chosen above.
    table.readField("play|start", playNow);
    if (playNow)
        play();
}

void ParticleEffect::chooseEmitter(int index)
{
    if (m_library && index >= 0 && index < m_library->emitterCount())
        m_emitterName = m_library->emitterName(index);
}

void ParticleEffect::chooseEmitter(const std::string& name)
{
    if (m_library && m_library->hasEmitter(name))
        m_emitterName = name;
}

void ParticleEffect::play()
{
    // Drops a running emitter and sets the clocks back to 0, so a second play() starts over.
    stop();
    if (!m_library || !m_library->hasEmitter(m_emitterName))
        return;
    m_emitter = m_library->createEmitter(m_emitterName);
    m_playing = m_emitter != nullptr;
}

void ParticleEffect::stop()
{
    m_initialTime = 0.0f;
    m_playTime = 0.0f;
    m_lastActive = -1.0f;
    m_playing = false;
    m_emitter.reset();
}

void ParticleEffect::advance(float step)
{
    // The emitter's clock is the time played plus the time skipped ahead, in seconds.
    const float kitTime = m_playTime + m_initialTime;
    m_emitter->advance(kitTime, step);
    m_emitter->emit(kitTime, step, 0.0f, 0.0f, 0.0f, true);
    if (m_emitter->isActive())
        m_lastActive = kitTime;
    // Particles move at every step while the effect plays.
    markFrameDirty();
}

void ParticleEffect::addInitialTime(int ms)
{
    ms = std::min(ms, kMaxInitialMs);
    if (!m_emitter) {
        m_initialTime += static_cast<float>(ms) / 1000.0f;
        return;
    }
    // With an emitter, 45 ms are played as steps of 20, 20 and 5; a count of 0 or less does
    // nothing.
    for (int left = ms; left > 0; left -= kInitialStepMs) {
        const float step = static_cast<float>(std::min(left, kInitialStepMs)) / 1000.0f;
        m_initialTime += step;
        advance(step);
    }
}

void ParticleEffect::update(int elapsedMs)
{
    if (!m_emitter)
        return;
    const float step = static_cast<float>(elapsedMs) / 1000.0f;
    m_playTime += step;
    advance(step);
    if (m_emitter->isActive())
        return;
    // An emitter that has never been active is not ended, so one that begins late can still start.
    // Without initial time, a last activity at 1.5 s keeps the effect alive at 1.55 s (50 ms) and
    // ends it at 1.7 s (200 ms).
    if (m_lastActive < 0.0f || static_cast<int>((m_playTime - m_lastActive) * 1000.0f) <= kFinishDelayMs)
        return;
    // Stopped before the callback runs, so a callback that calls play() keeps its new emitter.
    // m_removeWhenFinished is read after the callback, which may therefore still change it.
    stop();
    fire(this);
    if (m_removeWhenFinished)
        setObsolete(true);
}

void ParticleEffect::draw(Graphics& graphics)
{
    const std::shared_ptr<ParticleManager> manager = m_manager.lock();
    if (!m_emitter || !manager || !manager->device())
        return;
    graphics.copyFrom(*this);
    ParticleDevice& device = *manager->device();
    device.setGraphics(&graphics);
    m_emitter->draw();
    // The device must not keep a pointer to the caller's Graphics beyond this draw.
    device.setGraphics(nullptr);
}

} // namespace Vantor
