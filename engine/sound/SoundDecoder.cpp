/*
 * Lets the resource code make and measure sounds through plain BaseObject pointers, without
 * knowing the Sound class. makeSound() builds the object that the two query methods later cast
 * back.
 */
#include "engine/sound/SoundDecoder.h"

#include "engine/sound/Sound.h"

namespace Vantor {

std::shared_ptr<BaseObject> SoundDecoder::makeSound(const std::shared_ptr<const MemoryBuffer_t>& bytes, float volume,
                                                    float panning, float pitch, bool& sampleMade)
{
    auto sound = std::make_shared<Sound>(volume, panning, pitch);
    // The object is returned even when decoding failed; only this flag tells the caller that it is
    // silent.
    sampleMade = sound->loadBytes(bytes) == 0;
    return sound;
}

int SoundDecoder::lengthMs(const BaseObject& sound) const
{
    // An object of another class counts as length 0 instead of being an error.
    const auto* own = dynamic_cast<const Sound*>(&sound);
    return own ? own->length() : 0;
}

std::int64_t SoundDecoder::decodedBytes(const BaseObject& sound) const
{
    const auto* own = dynamic_cast<const Sound*>(&sound);
    return own ? own->decodedBytes() : 0;
}

} // namespace Vantor
