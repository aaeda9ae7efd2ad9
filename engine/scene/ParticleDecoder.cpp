/*
 * Turns the bytes of a particle resource into a ParticleLibrary tied to the application's current
 * particle manager, if there is one.
 */
#include "engine/scene/ParticleDecoder.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/scene/ParticleLibrary.h"

namespace Vantor {

std::shared_ptr<BaseObject> ParticleDecoder::makeLibrary(const MemoryBuffer_t& bytes, const std::string& file,
                                                         bool& loaded)
{
    std::shared_ptr<ParticleManager> manager = gApplication ? gApplication->particleManager() : nullptr;
    auto library = std::make_shared<ParticleLibrary>(manager);
    const int result = library->loadBytes(bytes, file);
    if (result == ParticleLibrary::kNoManager)
        log("ParticleLibrary: \"%s\" not loaded: the game has no particle manager\n", file.c_str());
    // The library is returned even when loading failed, so the caller has to look at this flag and
    // not at the pointer.
    loaded = result == ParticleLibrary::kLoaded;
    return library;
}

} // namespace Vantor
