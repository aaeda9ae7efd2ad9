#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/window/PixelBlit.h"

#include <cstdint>

namespace larder {

class Image;

// The pixel helper of image graphics: colour balance and alpha (128 leaves a
// channel unchanged and is opaque; 256 doubles), a drop shadow, and the
// source image of the running blit. Its blits composite in software; fills,
// clipping and the copy and skip paths are the older engine's routines.
class FancyHelper : public lang::Object {
public:
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FancyHelper"; }

    // Balances and alpha 128, no shadow.
    void reset();
    void copy(const FancyHelper& other);
    // Answers whether anything changed.
    bool set(int32_t alphaValue, int32_t red, int32_t green, int32_t blue);
    void setSource(Image* image);

    // Draw mode 0: blends the source at (x, y); with destAlpha a destination
    // pixel of alpha 0 takes the source unblended.
    void blendBlit(const platform::gdi::Rect& clip, const window::PixelTarget& dest, int x, int y,
                   bool destAlpha) const;
    // Draw mode 1: adds the source's light.
    void addBlit(const platform::gdi::Rect& clip, const window::PixelTarget& dest, int x, int y, bool destAlpha) const;
    // Darkens the destination under the source's shape.
    void shadowBlit(const platform::gdi::Rect& clip, const window::PixelTarget& dest, int x, int y) const;

    // A channel c of a source pixel, tinted: min(255, c x balance / 128).
    static int tint(int channel, int balance);

    int32_t redBalance = 128;
    int32_t greenBalance = 128;
    int32_t blueBalance = 128;
    int32_t alpha = 128;
    bool shadow = false;
    int32_t shadowDx = 0;
    int32_t shadowDy = 0;
    window::BlitSource source;

private:
    bool isNeutral() const { return redBalance == 128 && greenBalance == 128 && blueBalance == 128; }
    uint32_t tinted(uint32_t pixel) const;
};

} // namespace larder
