#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/RectangleNM.h"

#include <lua.hpp>

namespace sprite {

class TransitionBase;

// Makes transitions by type code (what sprites and games ask for) and from
// the tables that scripts pass to "show" and "doTransition". Every
// transition it answers has begun (it wants its picture) and belongs to the
// caller with one reference.
//
// Codes: 100-107 wipe left, up, right, down, up-left, up-right, down-left,
// down-right; 200/201 barn door side by side (201 closing), 202/203 one
// above the other (203 closing); 300-311 mosaic (style, removal and
// direction by code, grid 10 x 6, two tiles a batch); 400/401 a mask growing
// from 0.5 to 10 times its size, or shrinking from 10 to 0.5 (401).
class TransitionFactory : public lang::Object {
public:
    class TransitionFactoryClass : public lang::ClassOf<TransitionFactory> {
    public:
        TransitionFactoryClass() : ClassOf("TransitionFactory") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionFactory"; }

    // Null for a code outside the table. The mask name counts for the mask
    // codes only, and only when it is not empty.
    static TransitionBase* create(int32_t code, int32_t x, int32_t y, int32_t width, int32_t height,
                                  const lang::String& maskName, int32_t frames);
    static TransitionBase* createFullScreen(int32_t code, int32_t frames);
    static TransitionBase* createForBounds(int32_t code, const util::RectangleNM& bounds, int32_t frames);
    static TransitionBase* createForBounds(int32_t code, const util::RectangleNM& bounds, const lang::String& maskName,
                                           int32_t frames);
    // From the table on top of the stack (the caller has checked that it is
    // one): over the bounds when useBounds, else over the whole screen; a
    // mask without "maskX"/"maskY" stands at the default point. Bad values
    // raise a Lua error and nothing is made; so do fewer than 2 frames and a
    // mosaic grid outside 1 x 1 .. 540 tiles, which the kinds cannot run.
    static TransitionBase* createFromLua(lua_State* L, const util::RectangleNM& bounds, bool useBounds,
                                         int32_t defaultMaskX, int32_t defaultMaskY);
};

} // namespace sprite
