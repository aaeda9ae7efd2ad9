#pragma once
#include "games/larder/engine/Sprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

// A left-to-right wipe with a soft edge: instead of drawing the picture
// column by column it rewrites the alpha of a working copy of the picture,
// frame by frame, and shows that copy. Idle (position -1) until a wipe is
// set up; the game starts none.
class FaderSprite : public Sprite {
public:
    class FaderSpriteClass : public lang::ClassOf<FaderSprite> {
    public:
        FaderSpriteClass() : ClassOf("FaderSprite") {}
    };

    FaderSprite() = default;
    ~FaderSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FaderSprite"; }

    // The entry's first image is the source; the sprite stands at the
    // first two numbers.
    bool init(ImageArray& images, lang::IntArray& numbers) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    void unloadImage() override;
    // Reloads the source; a missing working copy becomes a blank one.
    void reloadImage() override;
    // The working copy is of the source's size. Without it the sprite lets
    // go of its source: it shows nothing and wipes nothing.
    int64_t ownCopyPixels() const override;
    void goWithoutOwnCopy() override;

    Image* getSource() const { return source; }

    // The wipe's edge in columns (negative: idle), columns per frame, and
    // the soft band's width (0 or less: a hard edge).
    int32_t position = -1;
    int32_t step = 0;
    int32_t edgeWidth = 0;
    bool hideAtEnd = false;
    bool revealing = false;

private:
    // Rewrites the columns the edge passed since the last frame and the band.
    void ramp();

    Image* source = nullptr;
};

} // namespace larder
