/*
 * Gives LP_NUM_THREADS a value for this process only when the environment holds none or an empty
 * one.
 */
#include "platform/gl/RasterThreads.h"

#include <cstdlib>
#include <string>

namespace platform {

void chooseSoftwareRasterThreads()
{
    const char* chosen = std::getenv("LP_NUM_THREADS");
    if (chosen && *chosen)
        return;
    ::setenv("LP_NUM_THREADS", std::to_string(kSoftwareRasterThreads).c_str(), 1);
}

} // namespace platform
