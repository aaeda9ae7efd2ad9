#pragma once
#include "oldengine/sprite/ImageSprite.h"

namespace sprite {

// An image sprite whose image is a grid of equal frame cells (numbered row
// by row from 0). It shows one cell and can play a range of cells, one step
// every frameRate logic frames: once, a number of times, without end, or
// back and forth. A play that ends sends the completion event.
class AnimateSprite : public ImageSprite {
public:
    class AnimateSpriteClass : public lang::ClassOf<AnimateSprite> {
    public:
        AnimateSpriteClass() : ClassOf("AnimateSprite") {}
    };

    explicit AnimateSprite(window::ImageBase* image = nullptr, int32_t columnCount = 1, int32_t rowCount = 1);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "AnimateSprite"; }
    // Its Lua class, which the constructor gives the sprite's table.
    static const LuaClassBinding luaClass;
    // Numbers x, y, columns, rows; then optionally the start cell (-1
    // hides); with eight or more, frame rate, back and forth, step.
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    // One animation step when due, then the tweens.
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    bool isShowing() override { return currentFrame >= 0 && ImageSprite::isShowing(); }
    bool isAnimating() override { return ImageSprite::isAnimating() || isPlaying(); }
    // Cells that step, repeating ones too (which never count as playing).
    bool showsMotion() override { return isAnimating() || step != 0; }
    void setImage(window::ImageBase* newImage) override { setImageGrid(newImage, 1, 1); }

    // The pixel test of the current cell; the bounds without a cell.
    virtual bool hittestImage(int32_t px, int32_t py);
    // Counts below 1 become 1; the current cell is shown of the new grid.
    virtual void setImageGrid(window::ImageBase* newImage, int32_t columnCount, int32_t rowCount);

    // Cut to the last cell; a negative cell hides the sprite.
    void setFrame(int32_t n);
    void setFrameRange(int32_t first, int32_t last);
    void setPlaying(int32_t cellStep, bool repeating);
    void setPingPong(bool on) { pingPong = on; }
    void setFrameRate(int32_t rate, int32_t delay = 0);
    // End -1: the last cell. Loops 0 plays once; above 0 that many times;
    // below 0 repeats (until a count left from earlier runs out).
    void playAnimation(int32_t start, int32_t end, int32_t loops, int32_t rate, bool backAndForth, int32_t cellStep);
    // A repeat without a count or a back-and-forth play without a bounce
    // count plays without counting as playing.
    bool isPlaying() const;
    int32_t cellCount() const { return columns * rows; }
    void copyStateTo(AnimateSprite* other);

    int32_t columns = 1;
    int32_t rows = 1;
    int32_t tickCount = 0;
    int32_t currentFrame = 0;
    int32_t step = 0;
    int32_t frameRate = 0;
    int32_t loopsLeft = 0;
    int32_t bounceCount = 0;
    int32_t startDelay = 0;
    int32_t firstFrame = 0;
    // The last cell of the played range (SpriteBase::lastFrame is the
    // number of the last logic frame).
    int32_t lastFrame = 0;
    bool repeat = true;
    bool pingPong = false;

protected:
    bool paintsOnlyItsImage() const override;
    // The image, grid (numbers 2, 3) and top-left corner (numbers 0, 1) of
    // a manifest entry.
    void initGrid(window::ImageArray* images, lang::IntArray* numbers);

private:
    void selectCell();
    void advance();
    // The cell next wraps to after it ran past the end of the range
    // (forward) or its start; -1 when the range has no cell to wrap into.
    int32_t wrapped(int32_t next, bool forward) const;
};

} // namespace sprite
