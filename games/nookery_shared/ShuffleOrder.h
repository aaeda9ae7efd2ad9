#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace nookery_shared {

// A source of 15-bit random draws in the manner of the C library's rand();
// the rounds' shuffles use rand() itself.
using RandomDraw = std::function<int()>;
int cRandomDraw();

// The slot that entry k (k >= 1) of a shuffle swaps with: a draw widened
// by further draws, 15 bits at a time, until it covers k + 1 values, taken
// modulo k + 1.
std::size_t shuffleSlot(std::size_t k, const RandomDraw& draw);

// Shuffles the entries in place: for k = 1 to n - 1, entry k swaps with
// entry shuffleSlot(k).
template <class T>
void shuffleEntries(std::vector<T>& entries, const RandomDraw& draw = cRandomDraw)
{
    for (std::size_t k = 1; k < entries.size(); ++k) {
        const std::size_t slot = shuffleSlot(k, draw);
        if (slot != k)
            std::swap(entries[k], entries[slot]);
    }
}

} // namespace nookery_shared
