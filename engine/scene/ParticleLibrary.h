#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/MemoryBuffer.h"
#include "engine/frame/core/ToStringable.h"
#include "platform/particlekit/Pyro.h"

#include <memory>
#include <string>

namespace Vantor {

class ParticleManager;

// One loaded effect file: the object of a particle resource, from which
// particle effects make their emitters. It holds its manager weakly: once
// the manager is gone it loads nothing and makes no emitters.
class ParticleLibrary : public BaseObject, public ToStringable {
public:
    // Results of load.
    enum LoadResult : int { kLoaded = 0, kAlreadyLoaded = -1, kNoManager = -2, kNoFile = -3 };

    explicit ParticleLibrary(std::weak_ptr<ParticleManager> manager);
    // Releases the kit file while the manager (and its device) still lives.
    ~ParticleLibrary() override;
    ParticleLibrary(const ParticleLibrary&) = delete;
    ParticleLibrary& operator=(const ParticleLibrary&) = delete;

    // Reads the file through the engine's file loading by its archive mode
    // (1 for the engine-wide default), loose or from the archive alike.
    int load(const std::string& fileName, int archiveMode);
    // The same from a file's bytes; name tells the file in messages.
    int loadBytes(const MemoryBuffer_t& bytes, const std::string& name);

    // A new instance of the named emitter; empty without a kit file, without
    // the manager, or when the file has no emitter of that name.
    std::shared_ptr<PyroParticles::IPyroParticleEmitter> createEmitter(const std::string& name) const;
    bool hasEmitter(const std::string& name) const;
    int emitterCount() const;
    // Empty outside 0 .. count - 1.
    std::string emitterName(int index) const;

    const std::weak_ptr<ParticleManager>& manager() const { return m_manager; }
    bool isLoaded() const { return m_file != nullptr; }

private:
    std::weak_ptr<ParticleManager> m_manager;
    std::shared_ptr<PyroParticles::IPyroFile> m_file;
};

} // namespace Vantor
