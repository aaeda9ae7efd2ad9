#pragma once
#include "games/larder/engine/Image.h"
#include "games/larder/engine/Receiver.h"
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/Region.h"

#include <cstdint>

namespace larder {

class Graphics;

// The root of Larder's sprites: a named object the canvas updates once per
// logic frame and paints. Never made by name.
class SpriteBase : public lang::Object, public Receiver {
public:
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "SpriteBase"; }
    bool receive(Event*) override { return false; }

    // Manifest set-up from the entry's images and numbers.
    virtual bool init(ImageArray& images, lang::IntArray& numbers) = 0;
    virtual void paint(Graphics* g) = 0;
    virtual void drawOutline(Graphics* g, uint32_t colour) = 0;
    virtual void handleAction(lang::Object*, const lang::String&) {}
    // One logic frame: hands the pending dirty rectangle to dirtyOut and
    // region; answers whether there was one.
    virtual bool update(int32_t, util::RectangleNM&, util::Region&) { return false; }
    virtual void setPosition(int32_t x, int32_t y) = 0;
    virtual void setPositionQuiet(int32_t x, int32_t y) = 0;
    virtual void movePosition(int32_t dx, int32_t dy) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool hittest(int32_t x, int32_t y) = 0;
    virtual util::RectangleNM& getBounds() = 0;
    virtual bool isVisible() = 0;
    virtual bool isShowing() = 0;

    lang::String name;
};

} // namespace larder
