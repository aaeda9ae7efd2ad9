#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/MemoryBuffer.h"

#include <cstdint>
#include <memory>

namespace Vantor {

// Turns a sound resource's file into the playable sound object. The sound
// layer provides it when it registers the "Sound" resource type; it runs on
// whichever thread loads the resource.
class iSoundDecoder {
public:
    virtual ~iSoundDecoder() = default;
    // The sound with the resource's default volume, panning and pitch, made
    // from the file's bytes; sampleMade is false when the bytes gave no
    // sample (damaged, or not a sound).
    virtual std::shared_ptr<BaseObject> makeSound(const std::shared_ptr<const MemoryBuffer_t>& bytes, float volume,
                                                  float panning, float pitch, bool& sampleMade) = 0;
    // The sound's length in milliseconds; 0 without sound output.
    virtual int lengthMs(const BaseObject& sound) const = 0;
    // The bytes the sound's decoded frames hold.
    virtual std::int64_t decodedBytes(const BaseObject& sound) const = 0;
};

} // namespace Vantor
