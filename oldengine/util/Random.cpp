/*
 * Produces repeatable pseudo-random integers from a 256-word state. Seeding fills the state and
 * makes the first block of results. Draws then take indexes from the top of the block down, and
 * the draw that finds it used up makes the next block under the object's monitor. Other draws take
 * no lock, which is why the counter and the results are atomics.
 */
#include "oldengine/util/Random.h"

#include "oldengine/lang/ObjectLock.h"
#include "platform/system/Clock.h"
#include "platform/system/MsvcRand.h"

#include <algorithm>
#include <bit>

namespace util {
namespace {

uint32_t rotr(uint32_t v, int k) { return std::rotr(v, k); }

// ISAAC's mix of eight words, with rotations where ISAAC shifts right.
void mix(uint32_t (&p)[8])
{
    // The order of these lines is part of the sequence: later lines read words that earlier ones
    // have changed.
    p[0] ^= p[1] << 11;
    p[3] += p[0];
    p[1] += p[2];
    p[1] ^= rotr(p[2], 2);
    p[4] += p[1];
    p[2] += p[3];
    p[2] ^= p[3] << 8;
    p[5] += p[2];
    p[3] += p[4];
    p[3] ^= rotr(p[4], 16);
    p[6] += p[3];
    p[4] += p[5];
    p[4] ^= p[5] << 10;
    p[7] += p[4];
    p[5] += p[6];
    p[5] ^= rotr(p[6], 4);
    p[0] += p[5];
    p[6] += p[7];
    p[6] ^= p[7] << 8;
    p[1] += p[6];
    p[7] += p[0];
    p[7] ^= rotr(p[0], 9);
    p[2] += p[7];
    p[0] += p[1];
}

} // namespace

Random::Random() { setSeed(platform::timeGetTime()); }

void Random::setSeed(uint32_t seed)
{
    lang::ObjectLock hold(this, true);
    m_a = m_b = m_c = 0;

    // The seed words come from the C run-time generator, after skipping a
    // seed-dependent number of its values.
    platform::msvcSrand(seed);
    const int skip = platform::msvcRand() % 10000;
    for (int i = 0; i < skip; ++i)
        platform::msvcRand();
    uint32_t seedWords[256];
    for (uint32_t& word : seedWords)
        word = static_cast<uint32_t>(platform::msvcRand());

    uint32_t p[8];
    for (uint32_t& word : p)
        word = 0x9E3779B9u;
    for (int i = 0; i < 4; ++i)
        mix(p);
    // The first pass overwrites the whole state, so nothing from an earlier seed survives. The
    // second reads that state back, so the last seed words also reach the first state words.
    for (const uint32_t* source :
         {static_cast<const uint32_t*>(seedWords), static_cast<const uint32_t*>(m_memory.data())}) {
        for (int i = 0; i < 256; i += 8) {
            for (int j = 0; j < 8; ++j)
                p[j] += source[i + j];
            mix(p);
            for (int j = 0; j < 8; ++j)
                m_memory[i + j] = p[j];
        }
    }
    generate();
    m_remaining = 256;
}

void Random::generate()
{
    m_c += 1;
    m_b += m_c;
    for (int i = 0; i < 256; ++i) {
        // The old word is kept because it is still added to m_b after its cell has been
        // overwritten.
        const uint32_t x = m_memory[i];
        switch (i % 4) {
        case 0: m_a ^= m_a << 13; break;
        case 1: m_a ^= rotr(m_a, 6); break;
        case 2: m_a ^= m_a << 2; break;
        default: m_a ^= rotr(m_a, 16); break;
        }
        m_a += m_memory[(i + 128) % 256];
        const uint32_t y = m_memory[(x >> 2) % 256] + m_a + m_b;
        m_memory[i] = y;
        m_b = m_memory[(y >> 10) % 256] + x;
        m_results[i].store(m_b, std::memory_order_relaxed);
    }
}

int32_t Random::nextIndex()
{
    // fetch_sub returns the old count: 256 gives index 255, 1 gives 0, and 0 gives -1, which leads
    // to the refill.
    int32_t index = m_remaining.fetch_sub(1) - 1;
    if (index >= 0)
        return index;
    lang::ObjectLock hold(this, true);
    // Another thread may have refilled while this one waited for the monitor.
    index = m_remaining.fetch_sub(1) - 1;
    if (index < 0) {
        generate();
        // This caller takes index 255 itself, leaving 0 to 254. The store also wipes out the
        // decrements of draws that came up empty.
        index = 255;
        m_remaining = 255;
    }
    return index;
}

int32_t Random::nextInt(int32_t max)
{
    if (max <= 0)
        return 0;
    // For max 9 the top 4 bits give 0 to 15, and 10 to 15 are drawn again, which keeps the spread
    // even. A call may therefore use several words.
    const int bits = std::bit_width(static_cast<uint32_t>(max));
    const uint32_t mask = bits == 32 ? ~0u : (1u << bits) - 1;
    for (;;) {
        const uint32_t word = m_results[nextIndex()].load(std::memory_order_relaxed);
        const auto value = static_cast<int32_t>((word >> (32 - bits)) & mask);
        if (value <= max)
            return value;
    }
}

int32_t Random::nextInt(int32_t low, int32_t high)
{
    if (low == high)
        return low;
    // The distance can need 33 bits. INT32_MIN to INT32_MAX is cut to INT32_MAX, so the sum ends
    // at -1 at most.
    const int64_t distance = high > low ? int64_t{high} - low : int64_t{low} - high;
    const int32_t from = low < high ? low : high;
    return static_cast<int32_t>(from + nextInt(static_cast<int32_t>(std::min<int64_t>(distance, INT32_MAX))));
}

double randomUnit()
{
    // The flag is separate from setSeed: a thread's first call here reseeds from the clock even if
    // setSeed ran before.
    thread_local bool seeded = false;
    if (!seeded) {
        platform::msvcSrand(platform::timeGetTime());
        seeded = true;
    }
    return platform::msvcRand() / 32768.0;
}

} // namespace util
