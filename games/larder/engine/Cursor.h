#pragma once
#include "oldengine/window/Cursor.h"

namespace larder {

// A pointer picture with the eight process-wide cursors; the older engine's
// cursor serves both layers, so both share one set once initCursors ran.
using Cursor = window::Cursor;

} // namespace larder
