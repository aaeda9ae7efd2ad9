/*
 * Defines the dialog's class object and passes names it doesn't match to BestTimesDialog.
 */
#include "games/larder2/BlitzTimes.h"

namespace larder2 {

BlitzTimes::BlitzTimesClass blitzTimesClass;

bool BlitzTimes::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzTimes") || BestTimesDialog::isInstanceOf(className);
}

} // namespace larder2
