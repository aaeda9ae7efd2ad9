#pragma once
#include "engine/frame/resources/iParticleDecoder.h"

namespace Vantor {

// Makes the particle resources' libraries, bound to the application's
// particle manager at the time the resource loads (none before the
// manifest's "particlemanager": such a library loads nothing).
class ParticleDecoder : public iParticleDecoder {
public:
    std::shared_ptr<BaseObject> makeLibrary(const MemoryBuffer_t& bytes, const std::string& file,
                                            bool& loaded) override;
};

} // namespace Vantor
