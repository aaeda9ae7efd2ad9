/*
 * Wipes a picture in or out by having update() advance an edge and ramp() rewrite alpha around it.
 * Two images of the same size are involved: the source, which is only read, and the working copy
 * the base class shows. Alpha is computed from the source on each pass, so repeated passes over a
 * column don't compound. Without a source no wipe runs.
 */
#include "games/larder/FaderSprite.h"

#include <algorithm>

namespace larder {

FaderSprite::FaderSpriteClass faderSpriteClass;

FaderSprite::~FaderSprite() { lang::release(source); }

bool FaderSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FaderSprite") || Sprite::isInstanceOf(className);
}

bool FaderSprite::init(ImageArray& images, lang::IntArray& numbers)
{
    Image* first = images.length() > 0 ? images.get(0) : nullptr;
    // The new image is held before the old source is let go, so a second init with the same image
    // can't free it in between.
    if (first)
        first->addRef();
    lang::release(source);
    source = first;
    position = -1;
    if (numbers.length() >= 2)
        setPosition(numbers[0], numbers[1]);
    return true;
}

void FaderSprite::unloadImage()
{
    if (source)
        source->unload();
    Sprite::unloadImage();
}

void FaderSprite::reloadImage()
{
    if (!source)
        return;
    source->load();
    if (!image || !image->hasPixels()) {
        auto* copy = new Image(source->width, source->height, 1, false);
        // The wipe lives in the copy's alpha: drawn as a picture without
        // alpha, the blank copy would cover the scene as a black box.
        copy->setAlphaFlag(true);
        setImage(copy);
        copy->release();
    }
}

int64_t FaderSprite::ownCopyPixels() const
{
    // The width is widened before multiplying, so a large picture doesn't overflow 32 bits;
    // negative sizes count as 0.
    return source ? int64_t(std::max(source->width, 0)) * std::max(source->height, 0) : 0;
}

void FaderSprite::goWithoutOwnCopy()
{
    lang::release(source);
    source = nullptr;
}

bool FaderSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    if (visible && position >= 0 && source) {
        // The wipe is over only when the soft band too has left the picture: at width 100 and band
        // 20, once position passes 120. A reveal with hideAtEnd then turns into a hiding wipe from
        // column 0.
        if (position > source->width + edgeWidth) {
            if (!revealing) {
                setVisible(false);
            } else if (hideAtEnd) {
                revealing = false;
                position = 0;
            }
        }
        position += step;
        if (!image || !image->hasPixels())
            reloadImage();
        ramp();
        invalidate();
    } else if (!visible && source && source->hasPixels()) {
        source->unload();
    }
    return Sprite::update(frameNumber, dirtyOut, region);
}

void FaderSprite::ramp()
{
    const uint32_t* from = source->pixels();
    uint32_t* to = image ? image->pixels() : nullptr;
    if (!from || !to || image->width != source->width || image->height != source->height)
        return;
    const int32_t width = source->width, height = source->height;
    const int32_t edge = std::max(edgeWidth, 0);
    // With position 50, step 5 and band 20, columns 25 to 29 left the band this frame and take
    // their final alpha, while 30 to 50 form the band.
    const int32_t behindEnd = std::min(position - edge, width);
    const int32_t behindStart = std::max(position - step - edge, 0);
    auto column = [&](int32_t i, auto&& pixel) {
        if (i < 0 || i >= width)
            return;
        for (int32_t row = 0; row < height; ++row) {
            const size_t at = size_t(row) * size_t(width) + size_t(i);
            to[at] = pixel(from[at]);
        }
    };
    auto withAlpha = [](uint32_t p, int64_t alpha) {
        return (p & 0x00FFFFFFu) | uint32_t(std::clamp<int64_t>(alpha, 0, 255)) << 24;
    };
    for (int32_t i = behindStart; i < behindEnd; ++i)
        column(i, [&](uint32_t p) { return revealing ? p : p & 0x00FFFFFFu; });
    // With no band the edge is hard: only the columns behind it change.
    if (edge == 0)
        return;
    const int32_t bandEnd = revealing ? std::min(position, width - 1) : std::min(position, width);
    for (int32_t i = std::max(behindEnd, 0); i <= bandEnd; ++i) {
        // The share runs from 0 to the band's width. With the edge at 50 and a band of 20, column
        // 40 has share 10, so a source alpha of 200 becomes 100.
        const int64_t share = revealing ? position - i : edge + i - position;
        column(i, [&](uint32_t p) { return withAlpha(p, int64_t(p >> 24) * share / edge); });
    }
}

} // namespace larder
