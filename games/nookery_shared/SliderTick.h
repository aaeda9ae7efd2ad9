#pragma once
#include <cstdint>

namespace Vantor {
class Slider;
}

namespace nookery_shared {

// The pause between two sample sounds of a held volume knob, in ms.
constexpr std::uint64_t kSliderTickPause = 500;

// "SOUND_SLIDER_" and this number: 1 at the left end, rising with the value
// to floor(5 * value / (maximum + 1)) + 1; a range that divides by zero
// gives 1 for 0 / 0 and a number past every sound for the infinities.
int sliderSoundNumber(float value, float maximum);

// The sample sound of a volume slider while its knob is held: when the knob
// is pressed and more than kSliderTickPause ms have passed since lastTick,
// plays "SOUND_SLIDER_" + sliderSoundNumber of the section "default" at
// full volume (so at the effects volume just chosen), sets lastTick to now
// and answers true. The 64-bit clock never wraps, so the pause is a plain
// difference.
bool playSliderTick(const Vantor::Slider& slider, std::uint64_t now, std::uint64_t& lastTick);

} // namespace nookery_shared
