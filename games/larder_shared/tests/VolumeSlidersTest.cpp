// The options dialog's volume sliders: knob places for stored volumes, and
// a drag that keeps the knob on its slider wherever the pointer goes.
#include "games/larder_shared/rules/VolumeSliders.h"

#include <gtest/gtest.h>

namespace {

using larder_shared::VolumeSliders;
using Knob = VolumeSliders::Knob;

TEST(VolumeSliders, OriginsComeFromFourDataNumbers)
{
    VolumeSliders sliders;
    const int32_t three[] = {30, 120, 40};
    EXPECT_FALSE(sliders.readOrigins(three, 3));
    EXPECT_EQ(sliders.musicOriginX, 0);
    const int32_t four[] = {30, 120, 40, 200};
    ASSERT_TRUE(sliders.readOrigins(four, 4));
    EXPECT_EQ(sliders.knobY(Knob::fx), 120);
    EXPECT_EQ(sliders.knobY(Knob::music), 200);
    // A stored volume outside 0-255 still puts the knob on its slider.
    for (const auto& [volume, x] : {std::pair{120, 160}, {0, 40}, {-5, 40}, {255, 295}, {900, 295}})
        EXPECT_EQ(sliders.knobX(Knob::music, volume), x) << volume;
}

TEST(VolumeSliders, ADraggedKnobKeepsItsGripAndStaysOnItsSlider)
{
    VolumeSliders sliders;
    const int32_t numbers[] = {30, 120, 40, 200};
    ASSERT_TRUE(sliders.readOrigins(numbers, 4));
    // Grabbed 6 pixels right of the knob standing at volume 100.
    sliders.startDrag(Knob::fx, 136, 130);
    ASSERT_EQ(sliders.dragged(), Knob::fx);
    struct Case {
        int32_t pointer, x, volume;
    };
    for (const Case& c : {Case{136, 130, 100}, Case{146, 140, 110}, Case{0, 30, 0}, Case{-400, 30, 0},
                          Case{291, 285, 255}, Case{2000, 285, 255}}) {
        EXPECT_EQ(sliders.dragX(c.pointer), c.x) << c.pointer;
        EXPECT_EQ(sliders.dragVolume(c.pointer), c.volume) << c.pointer;
    }
    EXPECT_EQ(sliders.endDrag(), Knob::fx);
    EXPECT_EQ(sliders.dragged(), Knob::none);
    EXPECT_EQ(sliders.volumeAt(Knob::music, 100), 60);
}

} // namespace
