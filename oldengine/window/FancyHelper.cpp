#include "oldengine/window/FancyHelper.h"

#include "oldengine/window/ImageBase.h"

#include <algorithm>

namespace window {
namespace {

using platform::gdi::Rect;

constexpr uint32_t opaqueAlpha = 0xFF000000u;

int clamp255(int v) { return std::min(v, 255); }
int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Applies fn(source channel, destination channel, balance) to red, green and
// blue; the result is opaque.
template <class Fn>
uint32_t perChannel(uint32_t s, uint32_t d, const int (&balance)[3], Fn&& fn)
{
    return opaqueAlpha | uint32_t(fn(channel(s, 16), channel(d, 16), balance[0])) << 16
        | uint32_t(fn(channel(s, 8), channel(d, 8), balance[1])) << 8
        | uint32_t(fn(channel(s, 0), channel(d, 0), balance[2]));
}

// The clip rectangle cut to the destination.
Rect clipToTarget(const Rect& clip, const PixelTarget& dest)
{
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, dest.rowLength),
            std::min(clip.bottom, dest.height)};
}

// d + (s - d) x k / 128 for all four channels at once, each in a 16-bit lane
// of a 64-bit word: (s x k + d x (128 - k)) >> 7 equals it exactly and never
// goes below 0 or above 255, so no lane spills into the next.
uint32_t blendLanes(uint32_t s, uint32_t d, uint32_t k)
{
    auto spread = [](uint32_t p) { return uint64_t(p & 0x00FF00FFu) | uint64_t(p & 0xFF00FF00u) << 24; };
    const uint64_t mixed = ((spread(s) * k + spread(d) * (128 - k)) >> 7) & 0x00FF00FF00FF00FFull;
    return uint32_t(mixed & 0x00FF00FFu) | uint32_t(mixed >> 24 & 0xFF00FF00u) | opaqueAlpha;
}

} // namespace

bool FancyHelper::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FancyHelper") || Object::isInstanceOf(className);
}

void FancyHelper::setBalance(uint32_t balance)
{
    balanceRed = channel(balance, 16);
    balanceGreen = channel(balance, 8);
    balanceBlue = channel(balance, 0);
    alpha = channel(balance, 24);
}

void FancyHelper::setSource(ImageBase* image)
{
    sourcePixels = image->getData();
    sourceWidth = sourcePixels ? image->width : 0;
    sourceHeight = sourcePixels ? image->height : 0;
    sourceRowLength = image->bytesPerRow() / 4;
    sourceHasAlpha = image->hasAlpha;
}

uint32_t FancyHelper::balanceColour(int r, int g, int b) const
{
    return opaqueAlpha | uint32_t(clamp255(r * balanceRed >> 7)) << 16 | uint32_t(clamp255(g * balanceGreen >> 7)) << 8
        | uint32_t(clamp255(b * balanceBlue >> 7));
}

void FancyHelper::fillPixels(const Rect& clip, const PixelTarget& dest, uint32_t colour)
{
    const Rect r = clipToTarget(clip, dest);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(dest.pixels + size_t(y) * dest.rowLength + r.left, dest.pixels + size_t(y) * dest.rowLength + r.right,
                  colour);
}

void FancyHelper::blendFill(const Rect& clip, const PixelTarget& dest, uint32_t colour)
{
    const int ca = int(colour >> 24);
    if (ca == 0)
        return;
    const int none[3] = {0, 0, 0};
    const Rect r = clipToTarget(clip, dest);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = dest.pixels + size_t(y) * dest.rowLength;
        for (int x = r.left; x < r.right; ++x)
            row[x] = perChannel(colour, row[x], none, [ca](int c, int d, int) { return d + ((ca * (c - d)) >> 8); });
    }
}

template <class PixelFn>
void FancyHelper::blit(const Rect& clip, const PixelTarget& dest, int x, int y, PixelFn&& fn) const
{
    if (!sourcePixels)
        return;
    const Rect r = clipToTarget(clip, dest).intersected(Rect::fromSize(x, y, sourceWidth, sourceHeight));
    for (int row = r.top; row < r.bottom; ++row) {
        const uint32_t* s = sourcePixels + size_t(row - y) * sourceRowLength + (r.left - x);
        uint32_t* d = dest.pixels + size_t(row) * dest.rowLength + r.left;
        for (int i = 0, n = r.width(); i < n; ++i)
            d[i] = fn(sourceHasAlpha ? s[i] : s[i] | opaqueAlpha, d[i]);
    }
}

void FancyHelper::blendBlit(const Rect& clip, const PixelTarget& dest, int x, int y, bool destAlpha) const
{
    if (alpha == 0)
        return;
    const int balance[3] = {balanceRed, balanceGreen, balanceBlue};
    const int al = alpha;
    if (isNeutral() && al == 128) {
        blit(clip, dest, x, y, [&](uint32_t s, uint32_t d) -> uint32_t {
            const int sA = int(s >> 24);
            if (sA == 255)
                return s;
            if (sA == 0)
                return d;
            if (!destAlpha)
                return blendLanes(s, d, uint32_t(sA >> 1));
            const int dA = int(d >> 24);
            if (dA == 0)
                return s;
            if (dA == 255)
                return perChannel(s, d, balance, [sA](int sc, int dc, int) { return dc + ((sA * (sc - dc)) >> 8); });
            const int outA = sA + (255 - sA) * dA / 255;
            const int e = outA > 0 ? sA * 255 / outA : 0;
            return (perChannel(s, d, balance, [e](int sc, int dc, int) { return (sc * e + dc * (255 - e)) / 255; })
                    & 0x00FFFFFFu)
                | uint32_t(outA) << 24;
        });
        return;
    }
    const bool neutral = isNeutral();
    blit(clip, dest, x, y, [&](uint32_t s, uint32_t d) -> uint32_t {
        const int big = int(s >> 24) * al;
        if (big < 128)
            return d;
        if (big > 32639)
            return neutral ? s : perChannel(s, d, balance, [](int sc, int, int b) { return clamp255(b * sc >> 7); });
        const int a = big >> 7;
        if (destAlpha && (d >> 24) == 0)
            return s;
        if (neutral)
            return perChannel(s, d, balance, [a](int sc, int dc, int) { return dc + ((a * (sc - dc)) >> 8); });
        if (destAlpha)
            return perChannel(s, d, balance,
                              [a](int sc, int dc, int b) { return clamp255(b * (dc + ((a * (sc - dc)) >> 8)) >> 7); });
        return perChannel(s, d, balance,
                          [a](int sc, int dc, int b) { return clamp255(dc + ((a * (b * sc / 128 - dc)) >> 8)); });
    });
}

void FancyHelper::addBlit(const Rect& clip, const PixelTarget& dest, int x, int y, bool destAlpha) const
{
    if (alpha == 0)
        return;
    const int balance[3] = {balanceRed, balanceGreen, balanceBlue};
    const int al = alpha;
    const bool neutral = isNeutral();
    blit(clip, dest, x, y, [&](uint32_t s, uint32_t d) -> uint32_t {
        const int sA = int(s >> 24);
        const int big = sA * al;
        if (sA == 0 || big < 128)
            return d;
        if (destAlpha && (d >> 24) == 0)
            return s;
        if (neutral && al == 128) {
            if (sA == 255)
                return perChannel(s, d, balance, [](int sc, int dc, int) { return clamp255(dc + sc); });
            return perChannel(s, d, balance, [sA](int sc, int dc, int) { return clamp255(dc + sc * sA / 256); });
        }
        if (big > 32639)
            return perChannel(s, d, balance, [](int sc, int dc, int b) { return clamp255(dc + b * sc / 128); });
        const int a = big >> 7;
        return perChannel(s, d, balance,
                          [a](int sc, int dc, int b) { return clamp255(dc + b * ((a * sc) >> 8) / 128); });
    });
}

void FancyHelper::shadowBlit(const Rect& clip, const PixelTarget& dest, int x, int y) const
{
    if (alpha == 0)
        return;
    const int balance[3] = {0, 0, 0};
    const int al = alpha;
    blit(clip, dest, x, y, [&](uint32_t s, uint32_t d) -> uint32_t {
        const int big = int(s >> 24) * al;
        if (big < 256)
            return d;
        const int o = big >> 8;
        return perChannel(s, d, balance, [o](int, int dc, int) { return dc - (o * dc + 255) / 256; });
    });
}

} // namespace window
