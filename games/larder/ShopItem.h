#pragma once
#include "games/larder/SpriteRec.h"
#include "oldengine/util/Vector.h"

#include <cstdint>

namespace larder {

// One distinct item text of a shop day: every picture of it in the scene,
// its category 1-4 and whether a customer of this day asked for it.
class ShopItem : public lang::Object {
public:
    explicit ShopItem(int32_t itemCategory) : category(itemCategory) {}

    const char* getClassName() const override { return "ShopItem"; }
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "ShopItem") || Object::isInstanceOf(className);
    }

    // The vector holds the records.
    void add(Sprite* picture, int32_t index)
    {
        auto* rec = new SpriteRec(picture, index);
        sprites.addElement(rec);
        rec->release();
    }
    SpriteRec* rec(int32_t i) const { return static_cast<SpriteRec*>(sprites.get(i)); }
    int32_t copyCount() const { return sprites.count(); }

    util::Vector sprites{10};
    int32_t category;
    bool requested = false;
};

} // namespace larder
