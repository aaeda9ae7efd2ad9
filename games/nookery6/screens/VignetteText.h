#pragma once

namespace nookery6 {

// What the vignette script's table "vignetteTripText"[story] says about a
// story: its number of text lines ("numberOfLines", L; the lines 1-L
// themselves are the script's), and in entry L + 1 where the trip's unique
// item stands ("x", "y") and when it fades in ("showat").
struct VignetteText {
    int lineCount = 0;
    float x = 0.0f;
    float y = 0.0f;
    int showAt = 0;
};

// The story's entry. Without "numberOfLines" everything stays 0: the item
// stands at (0, 0). A value that is no number, is negative for the line
// count or lies beyond any screen reads as 0 and is logged, as is a missing
// entry L + 1.
VignetteText readVignetteText(int story);

} // namespace nookery6
