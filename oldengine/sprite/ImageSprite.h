#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/SpriteBase.h"

namespace window {
class ImageBase;
}

namespace sprite {

// A sprite that shows one image, or a part of it, at its position with its
// scale, rotation, flip and colour balance, and hit-tests by the image's
// alpha. Its anchor is the top-left corner. Known to the data manifest as
// "Sprite": numbers x, y; images: one, or a picture and its mask.
class ImageSprite : public SpriteBase {
public:
    class ImageSpriteClass : public lang::ClassOf<ImageSprite> {
    public:
        ImageSpriteClass() : ClassOf("Sprite") {}
    };

    ImageSprite();
    ~ImageSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ImageSprite"; }
    void paint(window::Graphics* g) override;
    bool boundsOfDrawing(util::RectangleNM& area) override;
    bool opaqueArea(util::RectangleNM& area) override;
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    int32_t width() override { return sourceRect.width; }
    int32_t height() override { return sourceRect.height; }
    bool isShowing() override { return image && SpriteBase::isShowing(); }
    bool hittestMouse(int32_t px, int32_t py) override { return hittestPixel(px, py, 1); }
    // Frees the pixels of a named image (it loads again on its next use); an
    // image made in memory has no name to load from and is kept.
    void unloadImage() override;
    void reloadImage() override;

    // Keeps a reference on the image and shows all of it; the anchor point
    // stays where it was. Nothing when it is the image already shown.
    virtual void setImage(window::ImageBase* newImage);
    // Scans from an edge of the sprite for the first pixel whose alpha
    // reaches the threshold: 'L' and 'R' along row y (the column found goes
    // to x), 'T' and 'B' along column x (the row found goes to y).
    virtual bool findOpaqueEdge(int32_t& px, int32_t& py, char side, int32_t threshold);
    // Whether the image's pixel under the screen point has an alpha of at
    // least the threshold; the bounds alone without an image or with
    // rectangularHit.
    virtual bool hittestPixel(int32_t px, int32_t py, int32_t threshold);

    // Shows only this part of the image; the anchor point stays.
    void setSourceRect(const util::RectangleNM& rect);
    void copyStateTo(ImageSprite* other);

    window::ImageBase* image = nullptr;
    util::RectangleNM sourceRect;
    bool rectangularHit = false;

protected:
    // Whether the sprite's kind paints its image and nothing else, as this
    // class does: a kind that paints more says no (each kind answers for
    // itself, so that a subclass is never taken for its base).
    virtual bool paintsOnlyItsImage() const;
    // Unscaled, unturned and unmirrored: each pixel of the bounds shows one
    // pixel of the picture.
    bool drawnAsItIs() const;
    // The manifest's images: one, or a picture and its mask (applied now,
    // or named together for a deferred load). Answers the image to show
    // with a reference for the caller, or null.
    static window::ImageBase* imageFromManifest(window::ImageArray* images);
    // Sets the image from the manifest's images.
    void initImage(window::ImageArray* images);
};

} // namespace sprite
