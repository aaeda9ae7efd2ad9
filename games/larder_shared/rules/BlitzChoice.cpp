/*
 * Turns a served count into a star frame and a button's command into a shop number.
 */
#include "games/larder_shared/rules/BlitzChoice.h"

#include "oldengine/lang/TextFunctions.h"

#include <cstdio>
#include <cstdlib>

namespace larder_shared {

int32_t BlitzChoice::starFrame(int32_t served)
{
    if (served > 15)
        return -1;
    if (served == 15)
        return 3;
    if (served >= 13)
        return 2;
    return served >= 10 ? 1 : 0;
}

int32_t BlitzChoice::shopOf(const lang::String& command, int32_t shops, const char* gameName)
{
    static constexpr char kPrefix[] = "blitz_";
    if (!command.startsWith(kPrefix))
        return 0;
    // sizeof counts the closing zero, so the offset is 6 and "blitz_12" reads as 12; text without
    // a number gives 0 and is refused below.
    const int32_t n = lang::parseLong(command.c_str() + sizeof kPrefix - 1);
    if (n < 1 || n > shops) {
        std::fprintf(stderr, "%s: %s names no blitz shop; ignored\n", gameName, command.c_str());
        return 0;
    }
    return n;
}

} // namespace larder_shared
