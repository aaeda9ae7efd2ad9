#pragma once
#include "games/larder/engine/Sprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

// A sprite whose image is a grid of frame cells (row-major), with frame
// playback (looping, ping-pong or once), a position tween, an alpha tween,
// a pause and a completion notice sent once nothing moves any more.
class AnimateSprite : public Sprite {
public:
    // The record the data loader makes the class by.
    class AnimateSpriteClass : public lang::ClassOf<AnimateSprite> {
    public:
        AnimateSpriteClass() : ClassOf("AnimateSprite") {}
    };

    AnimateSprite() = default;
    ~AnimateSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "AnimateSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    // Cells that step.
    bool showsMotion() override { return step != 0; }
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    void setPosition(int32_t px, int32_t py) override;
    void setPositionQuiet(int32_t px, int32_t py) override;
    void movePosition(int32_t dx, int32_t dy) override;
    Sprite* clone() override;
    bool hittestPixel(int32_t px, int32_t py) override;
    void setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue) override;

    virtual void setImageGrid(Image* picture, int32_t gridColumns, int32_t gridRows);
    virtual bool isCompletionPending() { return completionPending; }
    virtual void setPaused(bool on) { paused = on; }
    virtual void setDestination(int32_t px, int32_t py, int32_t frames);
    virtual void setAlphaDestination(int32_t alpha, int32_t frames, int32_t hide);
    virtual int32_t getTargetAlpha() { return targetAlpha; }
    virtual int32_t getTargetX() { return targetX; }
    virtual int32_t getTargetY() { return targetY; }
    virtual int32_t getNextX();
    virtual int32_t getNextY();
    virtual int32_t getMoveFramesLeft() { return moveFramesLeft; }

    void setFrameRange(int32_t first, int32_t last);
    void setFrameRate(int32_t rate, int32_t ratePhase);
    void setFrame(int32_t n);
    void setPingPong(bool on);
    int32_t getFrameCount() const { return frameCount; }
    int32_t getFrame() const { return frame; }
    void setPlaying(int32_t frameStep, bool loop);
    void pauseFor(int32_t frames);
    // The listener is not counted: the notice goes nowhere once it is gone.
    void setCompletionAction(Receiver* listener, lang::String* text);

protected:
    void copyAnimationInto(AnimateSprite* copy);
    void setGrid(int32_t gridColumns, int32_t gridRows);
    // The frame after a step, wrapped, reversed or stopped by the mode.
    void advanceFrame();

    int32_t moveFramesLeft = 0;
    int32_t alphaFramesLeft = 0;
    int32_t frameCount = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t targetAlpha = 128;
    int32_t hideAtEnd = 0;
    int32_t frame = 0;
    int32_t step = 0;
    int32_t frameRate = 0;
    int32_t phase = 0;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int32_t pauseCounter = -1;
    Receiver::Link listener;
    lang::String* command = nullptr;
    bool looping = true;
    bool pingPong = false;
    bool completionPending = false;
    bool paused = false;
    int32_t pausedFrames = 0;
};

} // namespace larder
