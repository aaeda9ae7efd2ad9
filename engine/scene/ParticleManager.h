#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/MemoryBuffer.h"
#include "platform/particlekit/KitModule.h"
#include "platform/particlekit/Pyro.h"

#include <memory>
#include <string>

namespace Vantor {

class ParticleDevice;
class Renderer;

// The particle service: it owns the particle kit's library and the
// engine's device for the kit, and loads effect files for the particle
// libraries. The Nookery6 form has the kit built in; the Nookery5 form
// loads it as a module at run time and, without it, has no kit library,
// so that no file loads and no effect plays.
class ParticleManager : public BaseObject {
public:
    // The manager with its device and kit library over the renderer, in
    // the given game's form.
    static std::shared_ptr<ParticleManager> create(std::weak_ptr<Renderer> renderer,
                                                   EngineVariant variant = engineVariant());
    ParticleManager() = default;
    ~ParticleManager() override;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Makes the device bound to the renderer and to this manager, and the
    // kit library initialised with it.
    void createLibrary(std::weak_ptr<Renderer> renderer, EngineVariant variant);
    // A kit file from a file's bytes (read through the engine's file
    // loading, so that effect files load from the archive too); empty
    // without a kit library or when the bytes give none (the reason is
    // logged). The kit file's own destroy operation ends it.
    std::shared_ptr<PyroParticles::IPyroFile> loadFile(const MemoryBuffer_t& bytes, const std::string& name);

    ParticleDevice* device() const { return m_device.get(); }
    bool hasLibrary() const { return m_library != nullptr; }

private:
    std::unique_ptr<ParticleDevice> m_device;
    PyroParticles::IPyroLibrary* m_library = nullptr;
    // The Nookery5 form's kit module and its end function.
    std::unique_ptr<platform::particlekit::KitModule> m_module;
    platform::particlekit::KitModule::DestroyFunction m_destroyLibrary = nullptr;
};

} // namespace Vantor
