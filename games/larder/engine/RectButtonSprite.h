#pragma once
#include "games/larder/engine/ButtonSprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

// An invisible rectangular hot spot that behaves like a button; it never
// causes repainting.
class RectButtonSprite : public ButtonSprite {
public:
    // The record the data loader makes the class by.
    class RectButtonSpriteClass : public lang::ClassOf<RectButtonSprite> {
    public:
        RectButtonSpriteClass() : ClassOf("RectButtonSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RectButtonSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics*) override {}
    void setPosition(int32_t px, int32_t py) override;
    bool hittest(int32_t px, int32_t py) override { return inHotRect(px, py); }
    bool hittestPixel(int32_t px, int32_t py) override { return inHotRect(px, py); }
    util::RectangleNM& getBounds() override { return hotRect; }
    int32_t getX() override { return hotRect.x; }
    int32_t getY() override { return hotRect.y; }
    int32_t getWidth() override { return hotRect.width; }
    int32_t getHeight() override { return hotRect.height; }
    void addDirtyRect(const util::RectangleNM&) override {}
    virtual void setSize(int32_t w, int32_t h);

    util::RectangleNM hotRect;

private:
    bool inHotRect(int32_t px, int32_t py) const
    {
        // Summed wide: the rectangle comes from the manifest as it stands.
        return px >= hotRect.x && py >= hotRect.y && px < int64_t(hotRect.x) + hotRect.width
            && py < int64_t(hotRect.y) + hotRect.height;
    }
};

} // namespace larder
