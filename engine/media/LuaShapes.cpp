/*
 * Converts between Lua values and the engine's rectangles and anchor points. Reading is lenient:
 * what is missing or of the wrong type leaves the caller's rectangle or the default anchor as it
 * was, and no error is raised. Rectangles and explicit anchors share one helper that tries a named
 * key before an array element.
 */
#include "engine/media/LuaShapes.h"

#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

#include <cstdint>
#include <string>

namespace Vantor {

namespace {
// The named key, else the array element, when it holds a number.
bool readNumber(const LuaVar& table, const char* key, int element, float& out)
{
    LuaVar named = table.getAltField(key);
    if (named.isNumber()) {
        out = named.toFloat();
        return true;
    }
    LuaVar indexed = table.field(element).get();
    if (indexed.isNumber()) {
        out = indexed.toFloat();
        return true;
    }
    return false;
}
} // namespace

void readRectLua(const LuaVar& table, RectF& rect)
{
    if (!table.isTable())
        return;
    readNumber(table, "x", 1, rect.x);
    readNumber(table, "y", 2, rect.y);
    readNumber(table, "w|width", 3, rect.w);
    readNumber(table, "h|height", 4, rect.h);
    // The edges move the rectangle and keep its size, so they need the final w and h. With w =
    // -10, minx = 5 gives x = 15, and the span is 5 to 15. When both minx and maxx are given, maxx
    // is applied last and decides.
    float edge = 0.0f;
    if (table.readField("minx", edge))
        rect.x = rect.w >= 0.0f ? edge : edge - rect.w;
    if (table.readField("miny", edge))
        rect.y = rect.h >= 0.0f ? edge : edge - rect.h;
    if (table.readField("maxx", edge))
        rect.x = rect.w >= 0.0f ? edge - rect.w : edge;
    if (table.readField("maxy", edge))
        rect.y = rect.h >= 0.0f ? edge - rect.h : edge;
}

AnchorPoint readAnchorLua(const LuaVar& value)
{
    AnchorPoint anchor;
    if (value.isTable()) {
        float x = 0.0f, y = 0.0f;
        // Both coordinates must be numbers; with only one, the table is searched for a type name
        // instead. The locals keep a half-read pair out of the anchor.
        if (readNumber(value, "x", 1, x) && readNumber(value, "y", 2, y)) {
            anchor.kind = AnchorPoint::kExplicit;
            anchor.x = x;
            anchor.y = y;
        } else {
            std::string type;
            if (value.readField("type", type) && AnchorPoint::kindOf(type) >= 0)
                anchor.kind = static_cast<std::uint32_t>(AnchorPoint::kindOf(type));
        }
        value.readField("rounddown|roundDown", anchor.roundDown);
    } else if (value.isString()) {
        const int kind = AnchorPoint::kindOf(value.toStdString());
        if (kind >= 0)
            anchor.kind = static_cast<std::uint32_t>(kind);
    } else if (value.isNumber() && value.toNumber() >= 0.0) {
        // Every kind past the names behaves alike, so a number beyond the
        // kind's range is held at its top rather than wrapped onto a name.
        const double kind = value.toNumber();
        // A fraction is cut off, so 2.7 becomes kind 2.
        anchor.kind = kind < 4294967295.0 ? static_cast<std::uint32_t>(kind) : UINT32_MAX;
    }
    return anchor;
}

void writeAnchorLua(const AnchorPoint& anchor, LuaVar& out)
{
    const bool named = anchor.kind < AnchorPoint::kExplicit;
    if (named && anchor.roundDown) {
        out = LuaVar::fromString(out.state(), std::string(AnchorPoint::nameOf(anchor.kind)));
        return;
    }
    out.createTable();
    if (named) {
        out.getField("type").set(std::string(AnchorPoint::nameOf(anchor.kind)));
    } else {
        out.getField("x").set(anchor.x);
        out.getField("y").set(anchor.y);
    }
    if (!anchor.roundDown)
        out.getField("roundDown").set(false);
}

} // namespace Vantor
