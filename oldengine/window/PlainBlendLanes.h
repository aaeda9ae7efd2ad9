#pragma once
// The plain blend of the pixel routines (neutral balance, full alpha, no
// destination alpha) for registers of any width: d + (((s - d) x (sA >> 1))
// >> 7) per channel, opaque; sA = 255 copies the source, which the factor
// 128 gives too, and sA = 0 leaves the destination, which the factor 0 gives
// in every lane, its alpha included. L names a register and its operations
// on 16- and 32-bit lanes: SSE2 in FancyHelper.cpp, AVX2 in
// FancyHelperAvx2.cpp, each file built for its own processor. Hence the
// unnamed namespace: each file keeps its own copy of this code.
#include <cstdint>

namespace window {
namespace {

template <class L>
typename L::Register plainBlend(typename L::Register s, typename L::Register d)
{
    using R = typename L::Register;
    const R sA = L::srli32(s, 24);
    const R transparent = L::cmpeq32(sA, L::splat(0));
    if (L::all(transparent))
        return d;
    const R solid = L::cmpeq32(sA, L::splat(255));
    if (L::all(solid))
        return s;
    // The pixel's factor in both of its 16-bit lanes; blue and red stand in
    // one lane pair, green and alpha in the other.
    const R k32 = L::srli32(L::sub32(sA, solid), 1);
    const R k = L::bitOr(k32, L::slli32(k32, 16));
    const R low = L::splat(0x00FF00FFu);
    const R sRB = L::bitAnd(s, low), dRB = L::bitAnd(d, low);
    const R sAG = L::srli16(s, 8), dAG = L::srli16(d, 8);
    const R rb = L::add16(dRB, L::srai16(L::mullo16(L::sub16(sRB, dRB), k), 7));
    const R ag = L::add16(dAG, L::srai16(L::mullo16(L::sub16(sAG, dAG), k), 7));
    return L::bitOr(L::bitOr(rb, L::slli16(ag, 8)), L::andNot(transparent, L::splat(0xFF000000u)));
}

// Blends whole registers of pixels from the start of a row; answers how many
// pixels it did (the rest are fewer than a register holds). fill is ORed into
// each source pixel (opaque alpha for a source without alpha).
template <class L>
int plainBlendRow(const uint32_t* s, uint32_t* d, int n, uint32_t fill)
{
    const typename L::Register sourceFill = L::splat(fill);
    int i = 0;
    for (; i + L::kPixels <= n; i += L::kPixels)
        L::store(d + i, plainBlend<L>(L::bitOr(L::load(s + i), sourceFill), L::load(d + i)));
    return i;
}

} // namespace

// The AVX2 form of plainBlendRow, for processors that have it.
int plainBlendRowAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t fill);

} // namespace window
