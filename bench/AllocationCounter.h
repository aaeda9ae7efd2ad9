#pragma once
// Counts the heap allocations of a benchmark program by replacing the
// global operator new. Include it in exactly one source file per program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> g_allocations{0};

// Allocations made since the program started.
inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
} // namespace bench_support

void* operator new(std::size_t size)
{
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the match;
// g++ cannot see that through the replacement and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
