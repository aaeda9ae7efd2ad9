#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/BoundsSprite.h"

namespace sprite {

// A rectangle filled with one colour, which the colour balance scales per
// channel (alpha included; 128 leaves a channel as it is). Manifest
// numbers: x, y, width, height, colour (packed ARGB), then optionally
// visible and the flag.
class RectSprite : public BoundsSprite {
public:
    class RectSpriteClass : public lang::ClassOf<RectSprite> {
    public:
        RectSpriteClass() : ClassOf("RectSprite") {}
    };

    RectSprite(int32_t w = 0, int32_t h = 0, uint32_t colour = 0xFF000000u, bool flagOn = false);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RectSprite"; }
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    void paint(window::Graphics* g) override;

    void setColor(uint32_t colour);
    // Kept and copied for the games that set it; drawing does not read it.
    void setFlag(bool on);

    uint32_t color;
    bool flag;
};

} // namespace sprite
