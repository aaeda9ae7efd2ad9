#pragma once
#include "engine/frame/core/BaseObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

// Streamed music as its resource describes it; the sound manager opens,
// plays and fades it.
class SoundStream : public BaseObject {
public:
    int channel = 0;
    float baseVolume = 1.0f;
    float panning = 0.0f;
    float fadeVolume = 1.0f;
    float targetVolume = 1.0f;
    // Volume per millisecond.
    float fadeSpeed = 0.0f;
    std::string file;
    int archiveMode = 1;
    // Set only when that file exists.
    std::string syncPointsFile;
    // Sample offsets, in file order.
    std::vector<std::uint32_t> syncPoints;
};

} // namespace Vantor
