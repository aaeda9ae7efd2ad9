#pragma once
#include "oldengine/window/AudioClip.h"

namespace larder {

// Larder's sound clip: the older engine's clip logic (one sound lock, a
// fade from an unset volume starting at full, the pitch set only while the
// kit runs), loaded when its source is set.
class AudioClip : public window::AudioClip {
public:
    // Loads the named sound ("+item" from the archive, else a file inside
    // the data folder) as the kind; true when a sound was made. The source
    // is kept either way, so a clip made before the sound system started
    // loads when first asked.
    bool setSource(const lang::String& name, int32_t kind)
    {
        // What plays now is stopped as the kind it is: once the new kind is
        // kept, a looping sample would play on out of the clip's reach.
        stop();
        window::AudioClip::setSource(name, kind);
        return load(kind, name);
    }
    // 0-255 for every effect.
    static void setGlobalSoundValue(int32_t value) { setSfxMasterVolume(value); }
};

} // namespace larder
