/*
 * Wraps one particle file loaded through the particle manager and hands out its emitters. A
 * non-null m_file marks the library as loaded: it is set once by loadBytes(), which load() also
 * ends in, and the queries answer with empty results until then. The manager is held weakly, so
 * its end has to be checked before the file is used to make emitters or is released.
 */
#include "engine/scene/ParticleLibrary.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/ParticleManager.h"

namespace Vantor {

ParticleLibrary::ParticleLibrary(std::weak_ptr<ParticleManager> manager) : m_manager(std::move(manager)) {}

ParticleLibrary::~ParticleLibrary()
{
    // The file came from the manager, so it is released only while the manager still exists.
    if (m_file && !m_manager.expired())
        m_file->release();
}

int ParticleLibrary::load(const std::string& fileName, int archiveMode)
{
    if (m_file)
        return kAlreadyLoaded;
    // Checked before the file is read, so no reading is done for a library that could not load it.
    if (m_manager.expired())
        return kNoManager;
    MemoryBuffer_t bytes;
    if (!loadFile(fileName, bytes, archiveMode)) {
        log("ParticleLibrary: cannot read \"%s\"\n", fileName.c_str());
        return kNoFile;
    }
    return loadBytes(bytes, fileName);
}

int ParticleLibrary::loadBytes(const MemoryBuffer_t& bytes, const std::string& name)
{
    if (m_file)
        return kAlreadyLoaded;
    const std::shared_ptr<ParticleManager> manager = m_manager.lock();
    if (!manager)
        return kNoManager;
    m_file = manager->loadFile(bytes, name);
    // m_file stays null after a failure, so a later load may try again.
    if (!m_file)
        return kNoFile;
    m_file->prepare();
    return kLoaded;
}

std::shared_ptr<PyroParticles::IPyroParticleEmitter> ParticleLibrary::createEmitter(const std::string& name) const
{
    if (!m_file || m_manager.expired())
        return nullptr;
    PyroParticles::IPyroParticleEmitter* emitter = m_file->createEmitter(name.c_str());
    if (!emitter)
        return nullptr;
    // Emitters are given back through destroy(), not delete. The pointer does not keep the library
    // alive, so its holder has to drop it first, as ParticleEffect does.
    return std::shared_ptr<PyroParticles::IPyroParticleEmitter>(
        emitter, [](PyroParticles::IPyroParticleEmitter* e) { e->destroy(); });
}

bool ParticleLibrary::hasEmitter(const std::string& name) const { return m_file && m_file->findEmitter(name.c_str()); }

int ParticleLibrary::emitterCount() const { return m_file ? m_file->emitterCount() : 0; }

std::string ParticleLibrary::emitterName(int index) const
{
    const char* name = m_file ? m_file->emitterName(index) : nullptr;
    // A null name becomes an empty string, since a std::string must not be built from a null
    // pointer.
    return name ? name : std::string();
}

std::shared_ptr<ParticleLibrary> ResourceManager::getParticleLibrary(const std::string& section,
                                                                     const std::string& name)
{
    return getObjectAs<ParticleLibrary>(section, name);
}

} // namespace Vantor
