#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ColorWin32.h"

namespace window {
class ImageBase;
}

namespace sprite {

// Up to three full-screen pictures (layers) shown stacked and peeled off
// one after the other: each layer stays framesPerLayer + 1 logic frames,
// then the next layer that holds a picture is the lowest one drawn; past
// layer 2 the sprite is finished. Options: layer 0 fades out over the
// second half of its time, and layer 1 is a colour fill instead of a
// picture.
class TransitionSprite : public SpriteBase {
public:
    class TransitionSpriteClass : public lang::ClassOf<TransitionSprite> {
    public:
        TransitionSpriteClass() : ClassOf("TransitionSprite") {}
    };
    static constexpr int32_t kLayers = 3;

    struct Layer {
        window::ImageBase* image = nullptr;
        lang::String name;
        util::RectangleNM source;
        // Kept and copied; drawing does not use it.
        util::RectangleNM target;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
    };

    TransitionSprite() : SpriteBase(0, 0) {}
    ~TransitionSprite() override;
    TransitionSprite(const TransitionSprite&) = delete;
    TransitionSprite& operator=(const TransitionSprite&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionSprite"; }
    // The manifest entry sets nothing.
    bool init(window::ImageArray*, lang::IntArray*) override { return true; }
    SpriteBase* clone() override;
    // True while the layers run; once finished or while held, only after a
    // change made to the sprite (shown, hidden, started).
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    void paint(window::Graphics* g) override;
    bool isShowing() override { return isVisible() && !finished && state != 0; }
    int32_t width() override { return layers[0].source.width; }
    int32_t height() override { return layers[0].source.height; }

    // Takes over the caller's reference; a layer outside 0-2 is ignored
    // (and the reference released).
    void setLayerImage(int32_t layer, window::ImageBase* image);
    void setLayerSourceRect(int32_t layer, int32_t x, int32_t y, int32_t w, int32_t h);
    void setLayerSourceRect(int32_t layer, const util::RectangleNM& rect);
    void setLayerTargetRect(int32_t layer, int32_t x, int32_t y, int32_t w, int32_t h);
    void setLayerTargetRect(int32_t layer, const util::RectangleNM& rect);
    void setLayerOffset(int32_t layer, int32_t x, int32_t y);
    void setLayerName(int32_t layer, const lang::String& name);
    // State 1 when state was 0 and layer 1 is a fill, else -1 (running).
    int32_t start();
    void rewind();
    // The alpha layer n is drawn with now.
    int32_t layerAlpha(int32_t layer) const;

    Layer layers[kLayers];
    // -1 while the sprite may run; any other value holds it.
    int32_t state = -1;
    bool finished = false;
    int32_t frameCount = 0;
    int32_t framesPerLayer = 24;
    int32_t currentLayer = 0;
    window::ColorWin32 fillColour{0u};
    bool fillLayer1 = false;
    bool fadeLayer0 = false;

protected:
    // A layer drawn here (true) is not drawn the usual way.
    virtual bool drawLayer(int32_t, window::Graphics*) { return false; }
    virtual void layerEnded() {}

private:
    bool holdsPicture(int32_t layer) const;
};

} // namespace sprite
