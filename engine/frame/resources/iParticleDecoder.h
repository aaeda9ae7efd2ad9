#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/MemoryBuffer.h"

#include <memory>
#include <string>

namespace Vantor {

// Turns a particle resource's file into the particle library that effects
// play from. The scene layer provides it when it registers the "Particle"
// resource type; it runs on whichever thread loads the resource.
class iParticleDecoder {
public:
    virtual ~iParticleDecoder() = default;
    // The library made from the file's bytes (file names it in messages);
    // loaded is false when no effect came out of them or the game has no
    // particle manager. The library is made either way.
    virtual std::shared_ptr<BaseObject> makeLibrary(const MemoryBuffer_t& bytes, const std::string& file,
                                                    bool& loaded) = 0;
};

} // namespace Vantor
