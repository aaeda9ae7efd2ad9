#pragma once
#include "oldengine/util/Random.h"

#include <vector>

namespace sprite {
class GameCanvas3;
}

namespace larder4 {

class AmbientButterfly;

// Makes the shop scenes' butterflies from the canvas's "Butterfly_1" to
// "Butterfly_5" sprites. The canvas keeps one after loading; the
// butterflies belong to the dialogs that show them.
class AmbientAnimManager {
public:
    explicit AmbientAnimManager(sprite::GameCanvas3& canvas);
    virtual ~AmbientAnimManager();
    AmbientAnimManager(const AmbientAnimManager&) = delete;
    AmbientAnimManager& operator=(const AmbientAnimManager&) = delete;

    // A new butterfly (the caller's reference) from a random template, or
    // null when the data has no "Butterfly_" sprite at all.
    AmbientButterfly* spawnButterfly();

    std::vector<AmbientButterfly*> made;

private:
    sprite::GameCanvas3& m_canvas;
    util::Random* m_random;
};

} // namespace larder4
