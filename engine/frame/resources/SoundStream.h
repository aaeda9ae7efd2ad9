#pragma once
#include "engine/frame/core/BaseObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class KitStream;
} // namespace platform

namespace Vantor {

// Streamed music as its resource describes it; the sound manager opens,
// plays and fades it. Dropping the open kit stream (with this object)
// closes it.
class SoundStream : public BaseObject {
public:
    bool isOpen() const { return handle != nullptr; }
    // Starts a fade from one volume to another over ms (at least 1).
    void fade(float from, float to, int ms)
    {
        fadeVolume = from;
        targetVolume = to;
        fadeSpeed = std::fabs(to - from) / static_cast<float>(std::max(ms, 1));
    }
    bool reachedTarget() const { return fadeVolume == targetVolume; }

    // The kit's stream while open, else null.
    std::shared_ptr<platform::KitStream> handle;
    int channel = -1;
    float baseVolume = 1.0f;
    float panning = 0.0f;
    float fadeVolume = 1.0f;
    float targetVolume = 1.0f;
    // Volume per millisecond.
    float fadeSpeed = 0.0f;
    // Kit stream position to resume from; 0 when none.
    std::uint64_t savedPosition = 0;
    std::string file;
    int archiveMode = 1;
    // Set only when that file exists.
    std::string syncPointsFile;
    // Sample offsets, in file order; null without a sync-points file. Every
    // stream of one sync-points file shares them (ResourceManager::sharedReading).
    std::shared_ptr<const std::vector<std::uint32_t>> syncPoints;
};

} // namespace Vantor
