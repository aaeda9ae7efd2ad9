/*
 * Brings up the particle kit and hands out effect files made by it. The manager is first put under
 * shared ownership and then sets up its device and kit library, because the device is given a weak
 * pointer back to the manager. Both game forms end in the same state: m_library is set, or it is
 * null and loading gives nothing. The destructor takes the parts down in a fixed order.
 */
#include "engine/scene/ParticleManager.h"

#include "engine/frame/core/Log.h"
#include "engine/media/ParticleDevice.h"

namespace Vantor {

using platform::particlekit::KitModule;

std::shared_ptr<ParticleManager> ParticleManager::create(std::weak_ptr<Renderer> renderer, EngineVariant variant)
{
    auto manager = std::make_shared<ParticleManager>();
    manager->createLibrary(std::move(renderer), variant);
    return manager;
}

// The library goes before the device it draws on, and the module last.
ParticleManager::~ParticleManager()
{
    if (m_library) {
        m_library->shutdown();
        // A library from the module is ended by the module's own function; m_destroyLibrary stays
        // null in the built-in form.
        if (m_destroyLibrary)
            m_destroyLibrary(m_library);
        else
            DestroyParticleLibrary(m_library);
    }
    // Left to member destruction, the module would go before the device, since it is declared
    // later; these resets turn that order round.
    m_device.reset();
    m_module.reset();
}

void ParticleManager::createLibrary(std::weak_ptr<Renderer> renderer, EngineVariant variant)
{
    m_device = std::make_unique<ParticleDevice>(std::move(renderer), weak_from_this());
    if (variant == EngineVariant::Nookery5) {
        m_module = KitModule::load();
        auto create = m_module
            ? reinterpret_cast<KitModule::CreateFunction>(m_module->findFunction("CreateParticleLibrary"))
            : nullptr;
        m_destroyLibrary = m_module
            ? reinterpret_cast<KitModule::DestroyFunction>(m_module->findFunction("DestroyParticleLibrary"))
            : nullptr;
        // Both functions must be found before anything is made: without the module's destroy
        // function, the destructor would hand the library to the built-in one.
        m_library = create && m_destroyLibrary ? create(PyroParticles::kInterfaceVersion) : nullptr;
    } else {
        m_library = CreateParticleLibrary(PyroParticles::kInterfaceVersion);
    }
    if (!m_library) {
        // Not fatal: the manager and its device stay usable, and hasLibrary tells callers that
        // there is no kit.
        log("ParticleManager: no particle kit; effects will not play\n");
        return;
    }
    m_library->init(m_device.get());
}

std::shared_ptr<PyroParticles::IPyroFile> ParticleManager::loadFile(const MemoryBuffer_t& bytes,
                                                                    const std::string& name)
{
    if (!m_library)
        return nullptr;
    PyroParticles::IPyroFile* file = m_library->loadFileFromMemory(bytes.data.data(), bytes.size(), name.c_str());
    if (!file) {
        log("ParticleManager: \"%s\" gives no effects: %s\n", name.c_str(), m_library->lastError());
        return nullptr;
    }
    // The deleter calls destroy in place of delete, and it keeps neither manager nor library
    // alive.
    return std::shared_ptr<PyroParticles::IPyroFile>(file, [](PyroParticles::IPyroFile* f) { f->destroy(); });
}

} // namespace Vantor
