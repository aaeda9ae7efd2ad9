#pragma once
#include "games/larder_shared/SpriteRec.h"
#include "oldengine/lang/Object.h"

#include <cstdint>
#include <vector>

namespace larder_shared {

// One distinct item text of a shop level: every copy of it in the scene,
// its category 1-4 and whether a customer of this level asked for it.
class ShopItem : public lang::Object {
public:
    explicit ShopItem(int32_t itemCategory) : category(itemCategory) {}
    ~ShopItem() override
    {
        for (SpriteRec* rec : sprites)
            rec->release();
    }

    const char* getClassName() const override { return "ShopItem"; }

    void add(ShopItemSprite* sprite, int32_t index) { sprites.push_back(new SpriteRec(sprite, index)); }
    SpriteRec* rec(int32_t i) const { return sprites[size_t(i)]; }
    int32_t copyCount() const { return int32_t(sprites.size()); }

    std::vector<SpriteRec*> sprites;
    int32_t category;
    bool requested = false;
};

} // namespace larder_shared
