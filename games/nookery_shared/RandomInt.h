#pragma once

namespace nookery_shared {

// A uniform integer in [low, high) from the application's generator; without
// one (the manifest made none), from a generator of this process that gives
// the same sequence every run.
int randomInt(int low, int high);

} // namespace nookery_shared
