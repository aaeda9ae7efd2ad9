#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace larder {

class Sprite;

// One item picture of a shop scene ("item_small_" + n + "_1") and its item
// slot n - 1 in the record's per-shop tables.
class SpriteRec : public lang::Object {
public:
    SpriteRec(Sprite* picture, int32_t slot) : sprite(picture), index(slot) {}

    const char* getClassName() const override { return "SpriteRec"; }
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "SpriteRec") || Object::isInstanceOf(className);
    }

    // The shop dialog owns the picture.
    Sprite* sprite;
    int32_t index;
};

} // namespace larder
