// Built with AVX2 (see CMakeLists.txt); called only on processors that have it.
#include "oldengine/window/PlainBlendLanes.h"

#include <immintrin.h>

namespace window {
namespace {

// Eight pixels in a 256-bit register.
struct Avx2Lanes {
    using Register = __m256i;
    static constexpr int kPixels = 8;
    // The unaligned forms of load and store are used, so a row may start at any pixel address, not
    // just on a 32-byte boundary.
    static Register load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(uint32_t* p, Register v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Register splat(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    // The byte mask has one bit for each of the 32 bytes, so it equals -1 only when the top bit of
    // every byte is set, as it is when a 32-bit compare matched in all eight pixels.
    static bool all(Register mask) { return _mm256_movemask_epi8(mask) == -1; }
    static Register bitOr(Register a, Register b) { return _mm256_or_si256(a, b); }
    static Register bitAnd(Register a, Register b) { return _mm256_and_si256(a, b); }
    // The first operand is the one inverted: the result is ~mask & b, so swapping the arguments
    // changes the meaning.
    static Register andNot(Register mask, Register b) { return _mm256_andnot_si256(mask, b); }
    static Register cmpeq32(Register a, Register b) { return _mm256_cmpeq_epi32(a, b); }
    static Register sub32(Register a, Register b) { return _mm256_sub_epi32(a, b); }
    static Register srli32(Register a, int n) { return _mm256_srli_epi32(a, n); }
    static Register slli32(Register a, int n) { return _mm256_slli_epi32(a, n); }
    static Register add16(Register a, Register b) { return _mm256_add_epi16(a, b); }
    static Register sub16(Register a, Register b) { return _mm256_sub_epi16(a, b); }
    static Register mullo16(Register a, Register b) { return _mm256_mullo_epi16(a, b); }
    // Copies the sign bit in, so a negative 16-bit difference stays negative; srli16 shifts in
    // zeros and suits unsigned values.
    static Register srai16(Register a, int n) { return _mm256_srai_epi16(a, n); }
    static Register srli16(Register a, int n) { return _mm256_srli_epi16(a, n); }
    static Register slli16(Register a, int n) { return _mm256_slli_epi16(a, n); }
};

} // namespace

int plainBlendRowAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t fill)
{
    return plainBlendRow<Avx2Lanes>(s, d, n, fill);
}

} // namespace window
