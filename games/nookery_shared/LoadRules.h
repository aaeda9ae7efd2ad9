#pragma once

namespace nookery_shared {

// What differs between the games' loading screens. Each game keeps one row
// (see games/<game>/screens/SceneLoad.h).
struct LoadRules {
    // How the progress is shown: an airplane flying along a track, or a bar
    // uncovered from its left edge.
    enum Indicator { kAirplaneOnTrack, kBarUncovered };

    // The least time on screen before the main menu follows.
    int minimumStayMs;
    // While sections load, each update sleeps this long so the loader
    // thread gets the processor.
    int yieldMs;
    // The looped music of the section "music", started at once.
    const char* musicStream;
    Indicator indicator;
    // The scene's node that shows the progress.
    const char* indicatorName;
    // The airplane's track: where it starts, how long it is, its height.
    float trackStartX = 0.0f;
    float trackLength = 0.0f;
    float trackY = 0.0f;
};

} // namespace nookery_shared
