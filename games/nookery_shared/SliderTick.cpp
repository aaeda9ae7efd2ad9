#include "games/nookery_shared/SliderTick.h"

#include "engine/gui/Button.h"
#include "engine/gui/Slider.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nookery_shared {

int sliderSoundNumber(float value, float maximum)
{
    // A slider's range comes from data: a maximum of -1 divides by zero. The
    // step is held within an int before it becomes one (NaN: the left end).
    const double step = std::floor(static_cast<double>(value) * 5.0 / (static_cast<double>(maximum) + 1.0));
    if (std::isnan(step))
        return 1;
    return static_cast<int>(std::clamp(step, -1.0e9, 1.0e9)) + 1;
}

bool playSliderTick(const Vantor::Slider& slider, std::uint64_t now, std::uint64_t& lastTick)
{
    if (!slider.knob() || !slider.knob()->hasFlag(Vantor::Button::kPressed))
        return false;
    if (now - lastTick <= kSliderTickPause)
        return false;
    lastTick = now;
    playDefaultSound("SOUND_SLIDER_" + std::to_string(sliderSoundNumber(slider.value(), slider.maximum())));
    return true;
}

} // namespace nookery_shared
