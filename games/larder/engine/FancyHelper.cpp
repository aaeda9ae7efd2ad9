/*
 * Composites a source image onto a pixel target in software, by blending it, adding its light or
 * darkening what lies under it. The loops here go through window::blitPixels with a function per
 * pixel, which multiplies the source's alpha by the helper's into a weight k and leaves the
 * destination alone where k is too small to show. Blending and adding tint the source by the
 * colour balances first, while the shadow takes only its alpha. The source is state apart from the
 * balances: setSource must come before a blit, and reset, copy and set leave it as it was.
 */
#include "games/larder/engine/FancyHelper.h"

#include "games/larder/engine/Image.h"
#include "oldengine/window/FancyHelper.h"

#include <algorithm>

namespace larder {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// Above this, sA x alpha is fully opaque; below kHidden nothing shows.
constexpr int kFull = 32639;
constexpr int kHidden = 128;

int channelOf(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// The results are shifted into place unmasked, so f has to answer 0 to 255; anything else would
// spill into the neighbouring channels.
template <class Channel>
uint32_t perChannel(Channel&& f)
{
    return kOpaque | uint32_t(f(16)) << 16 | uint32_t(f(8)) << 8 | uint32_t(f(0));
}

} // namespace

bool FancyHelper::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FancyHelper") || Object::isInstanceOf(className);
}

void FancyHelper::reset()
{
    redBalance = greenBalance = blueBalance = alpha = 128;
    shadow = false;
    shadowDx = shadowDy = 0;
}

void FancyHelper::copy(const FancyHelper& other)
{
    redBalance = other.redBalance;
    greenBalance = other.greenBalance;
    blueBalance = other.blueBalance;
    alpha = other.alpha;
    shadow = other.shadow;
    shadowDx = other.shadowDx;
    shadowDy = other.shadowDy;
}

bool FancyHelper::set(int32_t alphaValue, int32_t red, int32_t green, int32_t blue)
{
    const bool changed = alphaValue != alpha || red != redBalance || green != greenBalance || blue != blueBalance;
    alpha = alphaValue;
    redBalance = red;
    greenBalance = green;
    blueBalance = blue;
    return changed;
}

void FancyHelper::setSource(Image* image)
{
    // Only the pointer is kept, so the image's pixels have to last until the blit is done. A null
    // image, or one with no pixels, gives an empty source.
    const uint32_t* pixels = image ? image->pixels() : nullptr;
    source = pixels ? window::BlitSource{pixels, image->width, image->height, image->width, image->hasAlpha}
                    : window::BlitSource{};
}

int FancyHelper::tint(int channel, int balance) { return std::min(255, channel * balance / 128); }

uint32_t FancyHelper::tinted(uint32_t pixel) const
{
    if (isNeutral())
        return pixel;
    // Indexed by shift / 8, hence blue first. The pixel keeps its own alpha; a red of 100 at
    // balance 192 becomes 150, and one of 200 stops at 255.
    const int balance[] = {blueBalance, greenBalance, redBalance};
    return (pixel & kOpaque)
        | (perChannel([&](int shift) { return tint(channelOf(pixel, shift), balance[shift / 8]); }) & ~kOpaque);
}

void FancyHelper::blendBlit(const platform::gdi::Rect& clip, const window::PixelTarget& dest, int x, int y,
                            bool destAlpha) const
{
    if (alpha == 0)
        return;
    // A neutral balance at another alpha than 128 blends as the older
    // engine's routine does: d + ((a x (s - d)) >> 8) with a = k >> 7.
    if (isNeutral() && alpha != 128) {
        window::FancyHelper older;
        older.alpha = alpha;
        older.sourcePixels = source.pixels;
        older.sourceWidth = source.width;
        older.sourceHeight = source.height;
        older.sourceRowLength = source.rowLength;
        older.sourceHasAlpha = source.hasAlpha;
        older.blendBlit(clip, dest, x, y, destAlpha);
        return;
    }
    window::blitPixels(clip, dest, source, x, y, [&](uint32_t s, uint32_t& d) {
        const int k = int(s >> 24) * alpha;
        if (k < kHidden)
            return;
        // At source alpha 255 and alpha 128, k is 32640 and the colour is copied: the blend below
        // would turn 255 over 0 into 254. The copy also keeps f at 254 or less, so a blend can't
        // overshoot.
        if (k > kFull || (destAlpha && (d >> 24) == 0)) {
            d = k > kFull ? tinted(s) : s;
            return;
        }
        // Source alpha 128 at alpha 128 gives k = 16384 and f = 128, so 200 over 100 becomes 150.
        const int f = k >> 7;
        const uint32_t t = tinted(s);
        d = perChannel([&](int shift) {
            const int dc = channelOf(d, shift);
            return dc + ((f * (channelOf(t, shift) - dc)) >> 8);
        });
    });
}

void FancyHelper::addBlit(const platform::gdi::Rect& clip, const window::PixelTarget& dest, int x, int y,
                          bool destAlpha) const
{
    if (alpha == 0)
        return;
    window::blitPixels(clip, dest, source, x, y, [&](uint32_t s, uint32_t& d) {
        const int k = int(s >> 24) * alpha;
        if (k < kHidden)
            return;
        if (destAlpha && (d >> 24) == 0) {
            d = s;
            return;
        }
        // Here f may pass 255, which brightens: 80 added to 100 gives 179 at f = 255, but at f =
        // 510 the sum of 259 is cut to 255.
        const int f = k >> 7;
        const uint32_t t = tinted(s);
        d = perChannel([&](int shift) { return std::min(255, channelOf(d, shift) + channelOf(t, shift) * f / 256); });
    });
}

void FancyHelper::shadowBlit(const platform::gdi::Rect& clip, const window::PixelTarget& dest, int x, int y) const
{
    window::blitPixels(clip, dest, source, x, y, [&](uint32_t s, uint32_t& d) {
        const int k = int(s >> 24) * alpha;
        if (k < 256)
            return;
        // A solid source pixel at alpha 128 gives m = 127, which takes a channel of 200 down to
        // 101, about half.
        const int m = k >> 8;
        d = perChannel([&](int shift) {
            const int dc = channelOf(d, shift);
            return dc - dc * m / 256;
        });
    });
}

} // namespace larder
