/*
 * Turns a type code or a Lua table into a transition that is set up and waiting for its picture.
 * The code-based calls all end in create, which has makeKind build and configure the object and
 * then calls begin. createFromLua first reads and checks the whole table, then goes through the
 * same path with the base code of the kind and overwrites the settings with the table's values.
 * The name lists and the arrays beside them are tied together by position, so they have to be
 * changed together.
 */
#include "oldengine/sprite/TransitionFactory.h"

#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/TransitionBarnDoor.h"
#include "oldengine/sprite/TransitionMask.h"
#include "oldengine/sprite/TransitionMosaic.h"
#include "oldengine/sprite/TransitionWipe.h"

namespace sprite {

namespace {
TransitionFactory::TransitionFactoryClass transitionFactoryClass;

// The same size as the default TransitionBase constructor uses; createFullScreen covers this area
// from (0, 0).
constexpr int32_t screenWidth = 800;
constexpr int32_t screenHeight = 600;

// Directions of the wipe codes 100-107.
constexpr int32_t wipeDirections[] = {1, 2, 4, 8, 3, 6, 9, 12};

// Style, removal and direction of the mosaic codes 300-311.
struct MosaicCode {
    int32_t style, removal, direction;
};
// Indexed by code - 300, so the order is part of the code's meaning: 307 picks entry 7, a
// checkerboard wiped in direction 2.
constexpr MosaicCode mosaicCodes[] = {
    {TransitionMosaic::disappear, TransitionMosaic::wipe, 1},
    {TransitionMosaic::disappearEffect, TransitionMosaic::wipe, 1},
    {TransitionMosaic::disappearEffect, TransitionMosaic::wipe, 2},
    {TransitionMosaic::disappearEffect, TransitionMosaic::shrink, 1},
    {TransitionMosaic::explode, TransitionMosaic::wipe, 1},
    {TransitionMosaic::flyAway, TransitionMosaic::wipe, 1},
    {TransitionMosaic::checkerboard, TransitionMosaic::wipe, 1},
    {TransitionMosaic::checkerboard, TransitionMosaic::wipe, 2},
    {TransitionMosaic::checkerboard, TransitionMosaic::shrink, 1},
    {TransitionMosaic::louver, TransitionMosaic::wipe, 1},
    {TransitionMosaic::louver, TransitionMosaic::wipe, 2},
    {TransitionMosaic::louver, TransitionMosaic::shrink, 1},
};

TransitionBase* makeKind(int32_t code, int32_t x, int32_t y, int32_t width, int32_t height,
                         const lang::String& maskName, int32_t frames)
{
    // The range check also guards the array index: code 105 reads entry 5, which is 6, up and
    // right.
    if (code >= 100 && code <= 107)
        return new TransitionWipe(wipeDirections[code - 100], frames, x, y, width, height, false);
    if (code >= 200 && code <= 203) {
        auto* door =
            new TransitionBarnDoor(code <= 201 ? TransitionBarnDoor::sideBySide : TransitionBarnDoor::aboveEachOther,
                                   frames, x, y, width, height, false);
        // The odd code of each pair is the closing one.
        door->reverse = code == 201 || code == 203;
        return door;
    }
    if (code >= 300 && code <= 311) {
        const MosaicCode& settings = mosaicCodes[code - 300];
        auto* mosaic = new TransitionMosaic(frames, x, y, width, height, false);
        mosaic->setStyle(settings.style);
        mosaic->setRemoval(settings.removal);
        mosaic->direction = settings.direction;
        mosaic->setGrid(10, 6);
        mosaic->setTilesPerRender(2);
        return mosaic;
    }
    if (code == 400 || code == 401) {
        auto* mask = new TransitionMask(frames, x, y, width, height, false);
        // Without a name the mask list stays empty, and a caller can add pictures later, as
        // createFromLua does.
        if (!maskName.isEmpty()) {
            const int32_t index = mask->addMaskImage(maskName);
            // Puts the mask's upper left corner a quarter of the way in: (200, 150) for the full
            // 800 x 600 screen.
            mask->setMaskPosition(index, x + width / 4, y + height / 4);
        }
        if (code == 400) {
            mask->setMaskScales(0.5f, 10.0f);
        } else {
            mask->setMaskScales(10.0f, 0.5f);
            mask->reverse = true;
        }
        return mask;
    }
    return nullptr;
}

// Reading a field of the table at that stack index; each helper leaves the
// stack as it found it.
float floatField(lua_State* L, int table, const char* key, float fallback)
{
    // The pushed value shifts negative indices, so table must be an absolute one. lua_isnumber
    // also accepts a string that reads as a number; anything else gives the fallback.
    lua_getfield(L, table, key);
    const float value = lua_isnumber(L, -1) ? float(luaobject::clampScale(lua_tonumber(L, -1))) : fallback;
    lua_pop(L, 1);
    return value;
}

bool booleanField(lua_State* L, int table, const char* key)
{
    lua_getfield(L, table, key);
    // Only a real true counts: a missing key, 1 or "true" all read as false.
    const bool value = lua_isboolean(L, -1) && lua_toboolean(L, -1);
    lua_pop(L, 1);
    return value;
}

// The position of a string (or number) in the list; an option of the list
// is required only when the value is a string or a number.
int32_t optionField(lua_State* L, int table, const char* key, const char* const options[])
{
    lua_getfield(L, table, key);
    // luaL_checkoption answers the zero-based position and raises an error for a string outside
    // the list. A missing key, or a value that is neither string nor number, gives 0, the first
    // option.
    const int32_t value = lua_isstring(L, -1) ? luaL_checkoption(L, -1, nullptr, options) : 0;
    lua_pop(L, 1);
    return value;
}

// The position times 100 is the type code, so "mosaic" at 3 becomes 300. The closing null ends the
// search in luaL_checkoption and has to stay last.
constexpr const char* kinds[] = {"none", "wipe", "barnDoor", "mosaic", "mask", nullptr};
constexpr const char* directions[] = {"none",    "left",     "up",        "right",      "down",     "upLeft",
                                      "upRight", "downLeft", "downRight", "horizontal", "vertical", nullptr};
// Parallel to the names above: "downLeft" is at position 7 and gives 9, which is down 8 plus left
// 1. "horizontal" and "vertical" share the bits of left and up.
constexpr int32_t directionBits[] = {0, 1, 2, 4, 8, 3, 6, 9, 12, 1, 2};
// The position goes straight to setStyle, so the order has to match the style constants of
// TransitionMosaic; the removals below are tied to setRemoval in the same way.
constexpr const char* mosaicStyles[] = {"disappear",    "disappeareffect", "explode", "flyaway",
                                        "checkerboard", "louver",          nullptr};
constexpr const char* mosaicRemovals[] = {"wipe", "shrink", nullptr};

} // namespace

bool TransitionFactory::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionFactory") || Object::isInstanceOf(className);
}

TransitionBase* TransitionFactory::create(int32_t code, int32_t x, int32_t y, int32_t width, int32_t height,
                                          const lang::String& maskName, int32_t frames)
{
    // Null for an unknown code is passed on to the caller. Otherwise begin sets captureState to 0,
    // so step stays idle until a picture has been captured.
    TransitionBase* transition = makeKind(code, x, y, width, height, maskName, frames);
    if (transition)
        transition->begin();
    return transition;
}

TransitionBase* TransitionFactory::createFullScreen(int32_t code, int32_t frames)
{
    return create(code, 0, 0, screenWidth, screenHeight, lang::String(), frames);
}

TransitionBase* TransitionFactory::createForBounds(int32_t code, const util::RectangleNM& bounds, int32_t frames)
{
    return createForBounds(code, bounds, lang::String(), frames);
}

TransitionBase* TransitionFactory::createForBounds(int32_t code, const util::RectangleNM& bounds,
                                                   const lang::String& maskName, int32_t frames)
{
    return create(code, bounds.x, bounds.y, bounds.width, bounds.height, maskName, frames);
}

TransitionBase* TransitionFactory::createFromLua(lua_State* L, const util::RectangleNM& bounds, bool useBounds,
                                                 int32_t defaultMaskX, int32_t defaultMaskY)
{
    // Everything is read and checked before anything is made: a Lua error
    // leaves this function without unwinding it.
    const int table = lua_gettop(L);
    // table comes from lua_gettop and is absolute, so it still names the table while fields are
    // pushed above it.
    lua_getfield(L, table, "transition");
    // With no default given, a missing or unknown "transition" raises an error here; "none" is a
    // valid option and is turned down by the test for 0.
    const int32_t code = luaL_checkoption(L, -1, nullptr, kinds) * 100;
    lua_pop(L, 1);
    if (code == 0)
        luaL_error(L, "Illegal transition type specified");
    const int32_t frames = luaobject::integerField(L, table, "frames", 24);
    if (frames < 2)
        luaL_error(L, "a transition needs at least 2 frames");
    const int32_t direction = directionBits[optionField(L, table, "direction", directions)];
    // A missing "srcMoves" reads as false and later replaces the member's default of true. A
    // missing "direction" likewise ends up as 0, not the default 1.
    const bool srcMoves = booleanField(L, table, "srcMoves");
    const bool fade = booleanField(L, table, "fade");
    const bool reverse = booleanField(L, table, "reverse");

    int32_t style = 0, removal = 0, gridX = 10, gridY = 6, tilesPerRender = 1;
    if (code == 300) {
        style = optionField(L, table, "mosaicStyle", mosaicStyles);
        removal = optionField(L, table, "mosaicRemove", mosaicRemovals);
        gridX = luaobject::integerField(L, table, "mosaicGridX", 10);
        gridY = luaobject::integerField(L, table, "mosaicGridY", 6);
        tilesPerRender = luaobject::integerField(L, table, "mosaicNumTilesPerRender", 1);
        // The product is taken in 64 bits because two large sides could wrap in 32: 65536 x 65536
        // would come out as 0 and pass the upper limit.
        if (gridX < 1 || gridY < 1 || int64_t{gridX} * gridY > TransitionMosaic::maxTiles)
            luaL_error(L, "a mosaic grid holds 1 to %d tiles", int(TransitionMosaic::maxTiles));
    }
    const char* maskName = nullptr;
    int32_t maskX = defaultMaskX, maskY = defaultMaskY;
    float scaleStart = 1.0f, scaleEnd = 1.0f;
    if (code == 400) {
        // The name stays on the stack until the mask is made: the table
        // need not keep it (reading the keys below may run the table's own
        // __index, which can take it out), and a number given as the name
        // exists as a string only in the stack's converted copy.
        lua_getfield(L, table, "mask");
        // Raises an error unless the value is a string or a number. The pointer belongs to the
        // stack entry, which the helpers below leave in place.
        maskName = luaL_checklstring(L, -1, nullptr);
        maskX = luaobject::integerField(L, table, "maskX", defaultMaskX);
        maskY = luaobject::integerField(L, table, "maskY", defaultMaskY);
        scaleStart = floatField(L, table, "maskScaleInit", 1.0f);
        scaleEnd = floatField(L, table, "maskScaleEnd", 1.0f);
    }

    // The code is 100, 200, 300 or 400 by now, and makeKind knows each of them, so the answer is
    // not null. No mask name is passed, so a mask has no picture yet.
    TransitionBase* transition = useBounds ? createForBounds(code, bounds, frames) : createFullScreen(code, frames);
    transition->direction = direction;
    transition->srcMoves = srcMoves;
    transition->fade = fade;
    // Replaces what makeKind chose, as do the direction above and the mosaic and mask settings
    // below.
    transition->reverse = reverse;
    if (code == 300) {
        // Code 300 makes a TransitionMosaic and 400 a TransitionMask, which is what both casts
        // rely on.
        auto* mosaic = static_cast<TransitionMosaic*>(transition);
        mosaic->setStyle(style);
        mosaic->setRemoval(removal);
        mosaic->setGrid(gridX, gridY);
        mosaic->setTilesPerRender(tilesPerRender);
    } else if (code == 400) {
        auto* mask = static_cast<TransitionMask*>(transition);
        const int32_t index = mask->addMaskImage(lang::String(maskName));
        mask->setMaskPosition(index, maskX, maskY);
        mask->setMaskScales(scaleStart, scaleEnd);
    }
    // Drops the mask name if it was kept and leaves the table on top, as the caller had it.
    lua_settop(L, table);
    return transition;
}

} // namespace sprite
