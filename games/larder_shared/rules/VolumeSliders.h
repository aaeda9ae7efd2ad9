#pragma once
#include <cstdint>

namespace larder_shared {

// The options dialog's two volume sliders, whichever sprite layer draws
// them: a volume (0-255) is its knob's distance in pixels from the slider's
// origin, and a dragged knob stays on its slider.
class VolumeSliders {
public:
    static constexpr int32_t kDefaultMusicVolume = 120;
    static constexpr int32_t kDefaultFxVolume = 255;
    static constexpr int32_t kMaxVolume = 255;

    enum class Knob { none, fx, music };

    // The dialog's data numbers: effects origin x and knob y, then music
    // origin x and knob y. False, nothing read, with fewer than four.
    bool readOrigins(const int32_t* numbers, int32_t count);

    int32_t originX(Knob knob) const { return knob == Knob::music ? musicOriginX : fxOriginX; }
    int32_t knobY(Knob knob) const { return knob == Knob::music ? musicY : fxY; }
    // Where a knob stands for a stored volume (kept to 0-255).
    int32_t knobX(Knob knob, int32_t volume) const;
    // The volume a knob standing at x gives.
    int32_t volumeAt(Knob knob, int32_t x) const;

    // A press at pointer x on a knob standing at knobX.
    void startDrag(Knob knob, int32_t pointerX, int32_t knobX);
    Knob dragged() const { return m_dragged; }
    // The dragged knob's x for the pointer, kept on its slider.
    int32_t dragX(int32_t pointerX) const;
    int32_t dragVolume(int32_t pointerX) const { return dragX(pointerX) - originX(m_dragged); }
    // Ends the drag; the knob that was dragged.
    Knob endDrag();

    int32_t fxOriginX = 0;
    int32_t fxY = 0;
    int32_t musicOriginX = 0;
    int32_t musicY = 0;

private:
    Knob m_dragged = Knob::none;
    int32_t m_dragOffset = 0;
};

} // namespace larder_shared
