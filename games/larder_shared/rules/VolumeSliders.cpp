/*
 * Converts between volumes and knob positions at one pixel per volume step, and remembers during a
 * drag which knob is held and where it was gripped. startDrag must precede dragX, which relies on
 * both.
 */
#include "games/larder_shared/rules/VolumeSliders.h"
#include "oldengine/util/RectangleNM.h"

#include <algorithm>

namespace larder_shared {

bool VolumeSliders::readOrigins(const int32_t* numbers, int32_t count)
{
    if (!numbers || count < 4)
        return false;
    // Places on the screen, kept on the plane.
    fxOriginX = util::keptOnPlane(numbers[0]);
    fxY = util::keptOnPlane(numbers[1]);
    musicOriginX = util::keptOnPlane(numbers[2]);
    musicY = util::keptOnPlane(numbers[3]);
    return true;
}

int32_t VolumeSliders::knobX(Knob knob, int32_t volume) const
{
    return originX(knob) + std::clamp(volume, 0, kMaxVolume);
}

int32_t VolumeSliders::volumeAt(Knob knob, int32_t x) const { return std::clamp(x - originX(knob), 0, kMaxVolume); }

void VolumeSliders::startDrag(Knob knob, int32_t pointerX, int32_t knobX)
{
    m_dragged = knob;
    // Keeps the knob from jumping to the pointer: gripped at 105 with the knob at 100, a pointer
    // at 130 puts it at 125, if within the slider.
    m_dragOffset = pointerX - knobX;
}

int32_t VolumeSliders::dragX(int32_t pointerX) const
{
    const int32_t origin = originX(m_dragged);
    return std::clamp(pointerX - m_dragOffset, origin, origin + kMaxVolume);
}

VolumeSliders::Knob VolumeSliders::endDrag()
{
    const Knob knob = m_dragged;
    m_dragged = Knob::none;
    m_dragOffset = 0;
    return knob;
}

} // namespace larder_shared
