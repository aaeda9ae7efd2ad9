/*
 * Reads the number behind a label's prefix and checks such numbers against a range.
 */
#include "games/larder4/LabelNumber.h"

#include "oldengine/lang/TextFunctions.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace larder4 {

int32_t labelNumber(const lang::String& label, int32_t prefixLength)
{
    return label.length() > prefixLength ? lang::parseLong(label.c_str() + prefixLength) : 0;
}

bool labelNumberInRange(int32_t n, int32_t first, int32_t last, const char* what)
{
    if (n >= first && n <= last)
        return true;
    // One flag serves all callers, and the atomic exchange lets a single message through even with
    // several threads.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
        std::fprintf(stderr, "Larder4: %s %d out of range; ignored\n", what, n);
    return false;
}

} // namespace larder4
