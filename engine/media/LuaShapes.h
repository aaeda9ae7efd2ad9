#pragma once
#include "engine/media/AnchorPoint.h"
#include "engine/media/RectF.h"

namespace Vantor {

class LuaVar;

// Rectangles and anchor values as scripts write them.

// "x", "y", "w|width", "h|height" (else elements 1 to 4), each kept when
// absent; then "minx", "miny", "maxx", "maxy" move the rectangle by an edge.
void readRectLua(const LuaVar& table, RectF& rect);
// A name, a kind number, a table of "x" and "y" (else elements 1 and 2) or a
// table with a "type" name; "rounddown|roundDown" in a table.
AnchorPoint readAnchorLua(const LuaVar& value);
// A named point rounding down as its name; anything else as a table.
void writeAnchorLua(const AnchorPoint& anchor, LuaVar& out);

} // namespace Vantor
