#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/SpriteBase.h"

namespace sprite {

// A sprite with a size of its own and no image: the base of containers,
// dialogs, text, rectangles and rectangle buttons. Its anchor is the
// top-left corner. Manifest numbers: x, y, width, height.
class BoundsSprite : public SpriteBase {
public:
    class BoundsSpriteClass : public lang::ClassOf<BoundsSprite> {
    public:
        BoundsSpriteClass() : ClassOf("BoundsSprite") {}
    };

    // The rectangle's top-left corner and size.
    BoundsSprite(int32_t px = 0, int32_t py = 0, int32_t w = 0, int32_t h = 0);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BoundsSprite"; }
    // False with fewer than four numbers.
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    int32_t width() override { return boundsWidth; }
    int32_t height() override { return boundsHeight; }

    // Keeps the anchor point in place.
    void setSize(int32_t w, int32_t h);
    void copyStateTo(BoundsSprite* other);

    int32_t boundsWidth;
    int32_t boundsHeight;
};

} // namespace sprite
