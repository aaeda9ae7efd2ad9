#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/ImageSprite.h"

namespace larder_shared {

// An image sprite that can wipe its picture in or out from left to right
// with a soft edge: a band of edgeWidth columns whose alpha ramps between
// transparent and opaque travels step columns a logic frame across the
// image. With position 0 no wipe runs and the picture is drawn whole
// (a wipe-in draws nothing until it starts). A caller starts a wipe by
// setting position above 0 together with step, edgeWidth and the flags.
class FaderSprite : public sprite::ImageSprite {
public:
    class FaderSpriteClass : public lang::ClassOf<FaderSprite> {
    public:
        FaderSpriteClass() : ClassOf("FaderSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FaderSprite"; }
    void paint(window::Graphics* g) override;
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    sprite::SpriteBase* clone() override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    int32_t position = 0;
    int32_t step = 0;
    int32_t edgeWidth = 0;
    bool hideAtEnd = false;
    bool revealing = false;

private:
    // Columns first..end-1 of the picture at the alpha (128 opaque).
    void drawColumns(window::Graphics* g, int32_t first, int32_t end, int32_t alpha);
};

} // namespace larder_shared
