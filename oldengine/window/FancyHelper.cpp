#include "oldengine/window/FancyHelper.h"

#include "oldengine/window/ImageBase.h"
#include "oldengine/window/PixelBlit.h"
#include "oldengine/window/PlainBlendLanes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

// The routines work on four pixels at a time with SSE2, which every x86-64
// processor has. A pixel's channels are split into two 16-bit lanes of its
// 32-bit lane: "rb" holds blue and red, "ag" green and alpha. Every formula
// keeps each lane within 16 bits, so no lane spills into the next, and a
// value that belongs to the whole pixel (its alpha, a blend factor) stands
// in both halves of the pixel's lane. The results are exactly those of the
// per-channel integer formulas the comments give.
namespace window {
namespace {

using platform::gdi::Rect;

constexpr uint32_t opaqueAlpha = 0xFF000000u;

int clamp255(int v) { return std::min(v, 255); }
int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// The clip rectangle cut to the destination.
Rect clipToTarget(const Rect& clip, const PixelTarget& dest)
{
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, dest.rowLength),
            std::min(clip.bottom, dest.height)};
}

__m128i splat(uint32_t v) { return _mm_set1_epi32(int(v)); }
__m128i splat16(int v) { return _mm_set1_epi16(short(v)); }

struct Lanes {
    __m128i rb;
    __m128i ag;
};

Lanes split(__m128i p) { return {_mm_and_si128(p, splat(0x00FF00FFu)), _mm_srli_epi16(p, 8)}; }

// Every lane must hold 0..255.
__m128i join(const Lanes& c) { return _mm_or_si128(c.rb, _mm_slli_epi16(c.ag, 8)); }

Lanes minLanes(const Lanes& c, __m128i limit) { return {_mm_min_epi16(c.rb, limit), _mm_min_epi16(c.ag, limit)}; }

// A per-pixel value below 65536, from the low half of each 32-bit lane into both.
__m128i spread(__m128i v) { return _mm_or_si128(v, _mm_slli_epi32(v, 16)); }

__m128i alphaOf(__m128i p) { return _mm_srli_epi32(p, 24); }

// mask ? a : b, bit by bit.
__m128i select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

bool all(__m128i mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }

// (x * y) >> 8, floored, of signed lanes whose result fits 16 bits.
__m128i mulShr8(__m128i x, __m128i y)
{
    return _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(x, y), 8), _mm_slli_epi16(_mm_mulhi_epi16(x, y), 8));
}

// x / 255 of unsigned lanes: the multiplier is 2^23 / 255 rounded up, whose
// error stays below 1/255 over all 16-bit values.
__m128i div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, splat16(0x8081)), 7); }

// x / y of per-pixel values with x below 65536 and y at least 1: the
// quotient's distance from the next whole number is at least 1/x of it,
// far above a float's rounding, so truncating the float quotient is exact.
__m128i divide(__m128i x, __m128i y) { return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(x), _mm_cvtepi32_ps(y))); }

__m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four pixels in a 128-bit register, for the code shared with wider units.
struct Sse2Lanes {
    using Register = __m128i;
    static constexpr int kPixels = 4;
    static Register load(const uint32_t* p) { return window::load(p); }
    static void store(uint32_t* p, Register v) { window::store(p, v); }
    static Register splat(uint32_t v) { return window::splat(v); }
    static bool all(Register mask) { return window::all(mask); }
    static Register bitOr(Register a, Register b) { return _mm_or_si128(a, b); }
    static Register bitAnd(Register a, Register b) { return _mm_and_si128(a, b); }
    static Register andNot(Register mask, Register b) { return _mm_andnot_si128(mask, b); }
    static Register cmpeq32(Register a, Register b) { return _mm_cmpeq_epi32(a, b); }
    static Register sub32(Register a, Register b) { return _mm_sub_epi32(a, b); }
    static Register srli32(Register a, int n) { return _mm_srli_epi32(a, n); }
    static Register slli32(Register a, int n) { return _mm_slli_epi32(a, n); }
    static Register add16(Register a, Register b) { return _mm_add_epi16(a, b); }
    static Register sub16(Register a, Register b) { return _mm_sub_epi16(a, b); }
    static Register mullo16(Register a, Register b) { return _mm_mullo_epi16(a, b); }
    static Register srai16(Register a, int n) { return _mm_srai_epi16(a, n); }
    static Register srli16(Register a, int n) { return _mm_srli_epi16(a, n); }
    static Register slli16(Register a, int n) { return _mm_slli_epi16(a, n); }
};

// Rows for a wider unit: none here, so every pixel goes through the kernel.
int noWideRow(const uint32_t*, uint32_t*, int, uint32_t) { return 0; }

// The plain blend takes eight pixels at a time where the processor has AVX2;
// measured, it nearly doubles the rate of four.
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Runs a four-pixel kernel on fewer pixels through a small buffer.
template <class Kernel>
void throughBuffer(const uint32_t* s, uint32_t* d, int count, __m128i fill, Kernel& kernel)
{
    alignas(16) uint32_t sourceLanes[4] = {}, destLanes[4] = {};
    std::copy_n(s, count, sourceLanes);
    std::copy_n(d, count, destLanes);
    store(destLanes, kernel(_mm_or_si128(load(sourceLanes), fill), load(destLanes)));
    std::copy_n(destLanes, count, d);
}

template <class Kernel>
void fillRows(const Rect& clip, const PixelTarget& dest, Kernel&& kernel)
{
    const Rect r = clipToTarget(clip, dest);
    for (int row = r.top; row < r.bottom; ++row) {
        uint32_t* d = dest.pixels + size_t(row) * dest.rowLength + r.left;
        const int n = r.width();
        int i = 0;
        for (; i + 4 <= n; i += 4)
            store(d + i, kernel(load(d + i)));
        if (i < n) {
            auto withSource = [&](__m128i, __m128i dv) { return kernel(dv); };
            throughBuffer(d + i, d + i, n - i, _mm_setzero_si128(), withSource);
        }
    }
}

} // namespace

Rect blitArea(const Rect& clip, const PixelTarget& dest, int x, int y, int width, int height)
{
    return clipToTarget(clip, dest).intersected(Rect::fromSize(x, y, width, height));
}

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
    const __m128i c = splat(colour);
    fillRows(clip, dest, [c](__m128i) { return c; });
}

void FancyHelper::blendFill(const Rect& clip, const PixelTarget& dest, uint32_t colour)
{
    const int ca = int(colour >> 24);
    if (ca == 0)
        return;
    // d + ((ca x (c - d)) >> 8)
    const Lanes c = split(splat(colour));
    const __m128i factor = splat16(ca);
    fillRows(clip, dest, [c, factor](__m128i d) {
        const Lanes dl = split(d);
        return _mm_or_si128(join({_mm_add_epi16(dl.rb, mulShr8(_mm_sub_epi16(c.rb, dl.rb), factor)),
                                  _mm_add_epi16(dl.ag, mulShr8(_mm_sub_epi16(c.ag, dl.ag), factor))}),
                            splat(opaqueAlpha));
    });
}

template <class Kernel, class WideRow>
void FancyHelper::blit(const Rect& clip, const PixelTarget& dest, int x, int y, Kernel&& kernel,
                       WideRow&& wideRow) const
{
    if (!sourcePixels)
        return;
    const Rect r = blitArea(clip, dest, x, y, sourceWidth, sourceHeight);
    // Without meaningful alpha every source pixel counts as opaque.
    const uint32_t fillValue = sourceHasAlpha ? 0 : opaqueAlpha;
    const __m128i fill = splat(fillValue);
    const int n = r.width();
    for (int row = r.top; row < r.bottom; ++row) {
        const uint32_t* s = sourcePixels + size_t(row - y) * sourceRowLength + (r.left - x);
        uint32_t* d = dest.pixels + size_t(row) * dest.rowLength + r.left;
        // An image drawn onto itself a few pixels to the right reads pixels
        // it has just written: closer than a register holds, those go one
        // at a time, in order, as they would one by one.
        const uintptr_t gap = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s);
        const int step = gap > 0 && gap < 4 * sizeof(uint32_t) ? 1 : 4;
        int i = gap == 0 || gap >= 8 * sizeof(uint32_t) ? wideRow(s, d, n, fillValue) : 0;
        if (step == 4)
            for (; i + 4 <= n; i += 4)
                store(d + i, kernel(_mm_or_si128(load(s + i), fill), load(d + i)));
        for (; i < n; i += step)
            throughBuffer(s + i, d + i, std::min(step, n - i), fill, kernel);
    }
}

void FancyHelper::blendBlit(const Rect& clip, const PixelTarget& dest, int x, int y, bool destAlpha) const
{
    if (alpha == 0)
        return;
    const __m128i opaque = splat(opaqueAlpha);
    const __m128i full = splat(255);
    const __m128i none = _mm_setzero_si128();
    if (isNeutral() && alpha == 128 && !destAlpha) {
        blit(clip, dest, x, y, plainBlend<Sse2Lanes>, hasAvx2() ? plainBlendRowAvx2 : noWideRow);
        return;
    }
    if (isNeutral() && alpha == 128) {
        blit(
            clip, dest, x, y,
            [=](__m128i s, __m128i d) {
                const __m128i sA = alphaOf(s), dA = alphaOf(d);
                const __m128i sourceMissing = _mm_cmpeq_epi32(sA, none);
                if (all(sourceMissing))
                    return d;
                const Lanes sl = split(s), dl = split(d);
                // Over an opaque destination: d + ((sA x (s - d)) >> 8).
                const __m128i factor = spread(sA);
                const Lanes over{_mm_add_epi16(dl.rb, mulShr8(_mm_sub_epi16(sl.rb, dl.rb), factor)),
                                 _mm_add_epi16(dl.ag, mulShr8(_mm_sub_epi16(sl.ag, dl.ag), factor))};
                // Over a partly transparent one: outA = sA + (255 - sA) x dA / 255,
                // E = sA x 255 / outA, each channel (s x E + d x (255 - E)) / 255.
                const __m128i outA = _mm_add_epi32(sA, div255(_mm_mullo_epi16(_mm_sub_epi32(full, sA), dA)));
                const __m128i e = divide(_mm_mullo_epi16(sA, full), _mm_max_epi16(outA, splat(1)));
                const __m128i e2 = spread(e), rest = spread(_mm_sub_epi32(full, e));
                const Lanes merged{div255(_mm_add_epi16(_mm_mullo_epi16(sl.rb, e2), _mm_mullo_epi16(dl.rb, rest))),
                                   div255(_mm_add_epi16(_mm_mullo_epi16(sl.ag, e2), _mm_mullo_epi16(dl.ag, rest)))};
                __m128i r = _mm_or_si128(_mm_andnot_si128(opaque, join(merged)), _mm_slli_epi32(outA, 24));
                r = select(_mm_cmpeq_epi32(dA, full), _mm_or_si128(join(over), opaque), r);
                r = select(_mm_cmpeq_epi32(dA, none), s, r);
                r = select(sourceMissing, d, r);
                return select(_mm_cmpeq_epi32(sA, full), s, r);
            },
            noWideRow);
        return;
    }
    const bool neutral = isNeutral();
    const __m128i al = splat(uint32_t(alpha));
    const Lanes balance{_mm_set1_epi32(balanceRed << 16 | balanceBlue), splat(uint32_t(balanceGreen))};
    const __m128i limit = splat16(255);
    blit(
        clip, dest, x, y,
        [=](__m128i s, __m128i d) {
            // A = sA x alpha, a = A >> 7: a = 0 leaves the destination, a >= 255
            // (A > 32639) copies the source, tinted by the balance when there is one.
            const __m128i a = _mm_srli_epi32(_mm_mullo_epi16(alphaOf(s), al), 7);
            const __m128i hidden = _mm_cmpeq_epi32(a, none);
            if (all(hidden))
                return d;
            const Lanes sl = split(s), dl = split(d);
            const __m128i factor = spread(a);
            __m128i r;
            if (!destAlpha && !neutral) {
                // The source tinted first: clamp(d + ((a x (b x s / 128 - d)) >> 8)).
                const Lanes tinted{_mm_srli_epi16(_mm_mullo_epi16(sl.rb, balance.rb), 7),
                                   _mm_srli_epi16(_mm_mullo_epi16(sl.ag, balance.ag), 7)};
                r = join(minLanes({_mm_add_epi16(dl.rb, mulShr8(_mm_sub_epi16(tinted.rb, dl.rb), factor)),
                                   _mm_add_epi16(dl.ag, mulShr8(_mm_sub_epi16(tinted.ag, dl.ag), factor))},
                                  limit));
            } else {
                // d + ((a x (s - d)) >> 8), then with a balance the result tinted:
                // clamp(b x that >> 7).
                Lanes mixed{_mm_add_epi16(dl.rb, mulShr8(_mm_sub_epi16(sl.rb, dl.rb), factor)),
                            _mm_add_epi16(dl.ag, mulShr8(_mm_sub_epi16(sl.ag, dl.ag), factor))};
                if (!neutral)
                    mixed = minLanes({_mm_srli_epi16(_mm_mullo_epi16(mixed.rb, balance.rb), 7),
                                      _mm_srli_epi16(_mm_mullo_epi16(mixed.ag, balance.ag), 7)},
                                     limit);
                r = join(mixed);
            }
            r = _mm_or_si128(r, opaque);
            if (destAlpha)
                r = select(_mm_cmpeq_epi32(alphaOf(d), none), s, r);
            const __m128i copied = neutral
                ? s
                : _mm_or_si128(join(minLanes({_mm_srli_epi16(_mm_mullo_epi16(sl.rb, balance.rb), 7),
                                              _mm_srli_epi16(_mm_mullo_epi16(sl.ag, balance.ag), 7)},
                                             limit)),
                               opaque);
            r = select(_mm_cmpgt_epi32(a, splat(254)), copied, r);
            return select(hidden, d, r);
        },
        noWideRow);
}

void FancyHelper::addBlit(const Rect& clip, const PixelTarget& dest, int x, int y, bool destAlpha) const
{
    if (alpha == 0)
        return;
    const __m128i opaque = splat(opaqueAlpha);
    const __m128i none = _mm_setzero_si128();
    const __m128i full = splat(255);
    const bool plain = isNeutral() && alpha == 128;
    const __m128i al = splat(uint32_t(alpha));
    const Lanes balance{_mm_set1_epi32(balanceRed << 16 | balanceBlue), splat(uint32_t(balanceGreen))};
    const __m128i limit = splat16(255);
    blit(
        clip, dest, x, y,
        [=](__m128i s, __m128i d) {
            const __m128i sA = alphaOf(s);
            // a = sA x alpha >> 7; a = 0 (also sA = 0) leaves the destination.
            const __m128i a = _mm_srli_epi32(_mm_mullo_epi16(sA, al), 7);
            const __m128i hidden = _mm_cmpeq_epi32(a, none);
            if (all(hidden))
                return d;
            const Lanes sl = split(s);
            __m128i r;
            if (plain) {
                // clamp(d + s x sA / 256), and clamp(d + s) for sA = 255.
                const __m128i factor = spread(sA);
                const __m128i part = join({_mm_srli_epi16(_mm_mullo_epi16(sl.rb, factor), 8),
                                           _mm_srli_epi16(_mm_mullo_epi16(sl.ag, factor), 8)});
                r = _mm_adds_epu8(d, select(_mm_cmpeq_epi32(sA, full), s, part));
            } else {
                // y = (a x s) >> 8, or s itself for a >= 255 (A > 32639);
                // then clamp(d + b x y / 128).
                const __m128i copies = _mm_cmpgt_epi32(a, splat(254));
                const __m128i factor = spread(a);
                const Lanes part{select(copies, sl.rb, _mm_srli_epi16(_mm_mullo_epi16(sl.rb, factor), 8)),
                                 select(copies, sl.ag, _mm_srli_epi16(_mm_mullo_epi16(sl.ag, factor), 8))};
                const Lanes dl = split(d);
                r = join(minLanes({_mm_add_epi16(dl.rb, _mm_srli_epi16(_mm_mullo_epi16(part.rb, balance.rb), 7)),
                                   _mm_add_epi16(dl.ag, _mm_srli_epi16(_mm_mullo_epi16(part.ag, balance.ag), 7))},
                                  limit));
            }
            r = _mm_or_si128(r, opaque);
            if (destAlpha)
                r = select(_mm_cmpeq_epi32(alphaOf(d), none), s, r);
            return select(hidden, d, r);
        },
        noWideRow);
}

void FancyHelper::shadowBlit(const Rect& clip, const PixelTarget& dest, int x, int y) const
{
    if (alpha == 0)
        return;
    const __m128i al = splat(uint32_t(alpha));
    const __m128i none = _mm_setzero_si128();
    const __m128i round = splat16(255);
    blit(
        clip, dest, x, y,
        [=](__m128i s, __m128i d) {
            // o = sA x alpha >> 8; where o > 0 each channel d - (o x d + 255) / 256.
            const __m128i o = _mm_srli_epi32(_mm_mullo_epi16(alphaOf(s), al), 8);
            const __m128i unshaded = _mm_cmpeq_epi32(o, none);
            if (all(unshaded))
                return d;
            const __m128i factor = spread(o);
            const Lanes dl = split(d);
            const Lanes dark{
                _mm_sub_epi16(dl.rb, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dl.rb, factor), round), 8)),
                _mm_sub_epi16(dl.ag, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dl.ag, factor), round), 8))};
            return select(unshaded, d, _mm_or_si128(join(dark), splat(opaqueAlpha)));
        },
        noWideRow);
}

} // namespace window
