#pragma once

namespace nookery6 {

// The collection tray along the bottom of the bonus round: its items are
// scaled to fit a 77-unit square, never enlarged, stand on the line y 590
// and are spaced evenly across 650 units.
struct TrayLayout {
    static constexpr float kFit = 77.0f;
    static constexpr float kLine = 590.0f;
    static constexpr int kWidth = 650;
    static constexpr int kShift = 28;

    // The scale for an item whose quad bounds end at (right, bottom).
    static float scaleFor(float right, float bottom);
    // The spacing of n items.
    static int spacing(int count) { return kWidth / (count + 1); }
    // The x of item i (from 0) of n.
    static int slotX(int index, int count) { return spacing(count) * (index + 1) - kShift; }
};

} // namespace nookery6
