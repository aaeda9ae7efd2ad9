#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/media/image/iHitMask.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <span>
#include <string>

namespace nookery_shared {

class iItemRound;

// The hit-mask threshold that one kind of item selects.
struct TypeThreshold {
    int type;
    float threshold;
};

// The core of the clickable objects of both games' rounds: a sprite that
// tests a press against the solid pixels of its image's first frame and
// hands a hit to its round without consuming the press, so that items lying
// beneath it, and the scene, get the same press. Each game's item adds its
// own data and says which round a press goes to. Main thread only.
class FindableItemBase : public Vantor::Sprite, public Vantor::iInputListener, public Vantor::iHitMask {
public:
    // The threshold of every kind the game's table has no row for.
    static constexpr float kDefaultThreshold = 0.01f;
    static float thresholdFor(int type, std::span<const TypeThreshold> table);

    FindableItemBase() = default;
    FindableItemBase(float x, float y, std::shared_ptr<Vantor::Image> image);
    // The sprite, the threshold and the mask built so far (shared); the
    // input flags start anew.
    FindableItemBase(const FindableItemBase& other);

    // Items are made from property data or by the rounds: a Lua table
    // gives them nothing.
    void readLua(const Vantor::LuaVar&) override {}
    bool isInputListener() const override { return true; }
    // The games' mask hit test (hitsSolidPixel).
    bool isInside(const Vantor::Point_t<float>& world) const override;
    std::shared_ptr<Vantor::ImageFrame> maskSourceFrame() const override;
    // A hit goes to the round; never consumed.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;
    // The sprite's text, then the item's name in quotes and "; ".
    std::string toString() const override;
    std::string toShortString() const override;

    // A mask built from the image at another threshold is built anew at
    // the next test.
    void setThreshold(float threshold);

    // What a request bubble names for one of these items, and for several.
    virtual Vantor::UTF8String requestName() = 0;
    virtual Vantor::UTF8String requestPluralName() = 0;

protected:
    // The round a hit goes to; null drops the press.
    virtual iItemRound* pressRound() = 0;
    // False lets every press pass by untested.
    virtual bool takesPresses() const { return true; }
    // The name the text form quotes.
    virtual std::string textName() const = 0;
};

} // namespace nookery_shared
