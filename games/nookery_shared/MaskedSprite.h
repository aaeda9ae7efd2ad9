#pragma once
#include "engine/frame/input/iInputListener.h"
#include "engine/media/image/iHitMask.h"
#include "engine/scene/Sprite.h"

namespace nookery_shared {

// A sprite that listens for input and is hit on the solid pixels of its
// picture's first frame (hitsSolidPixel): the threshold comes with its
// property data or Lua table. What the presses do is the subclass's.
class MaskedSprite : public Vantor::Sprite, public Vantor::iInputListener, public Vantor::iHitMask {
public:
    using Vantor::Sprite::Sprite;

    void readProperties(const Vantor::PropertyNode* node) override;
    void readLua(const Vantor::LuaVar& table) override;
    void writeLua(Vantor::LuaVar& table) const override;
    void reset() override;
    bool isInside(const Vantor::Point_t<float>& world) const override;
    bool isInputListener() const override { return true; }
    std::shared_ptr<Vantor::ImageFrame> maskSourceFrame() const override;
};

} // namespace nookery_shared
