#pragma once
#include "oldengine/lang/Object.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace util {

// The games' random source: a generator of the ISAAC family (with rotations
// where ISAAC shifts) seeded through the C run-time generator, handing out a
// block of 256 results before it makes the next. Draws may come from several
// threads; only the refill takes the monitor.
class Random : public lang::Object {
public:
    // Seeded from the clock.
    Random();

    // Also reseeds the calling thread's C run-time generator.
    void setSeed(uint32_t seed);
    // Uniform in 0..max inclusive; 0 when max <= 0.
    int32_t nextInt(int32_t max);
    // Uniform between the two, inclusive, in either order.
    int32_t nextInt(int32_t low, int32_t high);

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Random") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Random"; }

private:
    void generate();
    // The index of the next result to hand out.
    int32_t nextIndex();

    std::atomic<int32_t> m_remaining{0};
    std::array<std::atomic<uint32_t>, 256> m_results{};
    std::array<uint32_t, 256> m_memory{};
    uint32_t m_a = 0;
    uint32_t m_b = 0;
    uint32_t m_c = 0;
};

// A value in [0, 1) in steps of 1/32768 from the calling thread's C run-time
// generator, which the first call on a thread seeds from the clock.
double randomUnit();

} // namespace util
