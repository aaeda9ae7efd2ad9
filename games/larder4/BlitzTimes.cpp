/*
 * Answers class name checks for the blitz best-times dialog, falling back to its base.
 */
#include "games/larder4/BlitzTimes.h"

namespace larder4 {

BlitzTimes::BlitzTimesClass blitzTimesClass;

bool BlitzTimes::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzTimes") || BestTimesDialog::isInstanceOf(className);
}

} // namespace larder4
