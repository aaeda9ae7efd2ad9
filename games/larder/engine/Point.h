#pragma once
#include "oldengine/util/Point.h"

namespace larder {

// A position in pixels; the older engine's point serves both layers.
using Point = util::Point;

} // namespace larder
