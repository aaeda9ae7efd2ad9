#pragma once
#include "engine/frame/resources/iSoundDecoder.h"

namespace Vantor {

// Makes a Sound of a sound resource's bytes, on the resource's loader thread.
class SoundDecoder : public iSoundDecoder {
public:
    std::shared_ptr<BaseObject> makeSound(const std::shared_ptr<const MemoryBuffer_t>& bytes, float volume,
                                          float panning, float pitch, bool& sampleMade) override;
    int lengthMs(const BaseObject& sound) const override;
    std::int64_t decodedBytes(const BaseObject& sound) const override;
};

} // namespace Vantor
