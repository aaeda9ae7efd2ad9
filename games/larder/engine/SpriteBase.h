#pragma once
#include "games/larder/engine/Image.h"
#include "games/larder/engine/Receiver.h"
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/Region.h"

#include <cstdint>

namespace platform {
class FrameReport;
struct ReportBox;
} // namespace platform

namespace larder {

// Where a sprite stands on the canvas for the gallery's report: the corner
// of what holds it, and the clip of what holds it, in canvas pixels.
struct ReportPlace {
    int32_t x = 0;
    int32_t y = 0;
    util::RectangleNM clip;

    // A rectangle in the holder's space brought to the canvas.
    platform::ReportBox canvasBox(const util::RectangleNM& rect) const;
    platform::ReportBox clipBox() const;
};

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
    // Tells the gallery's frame report what the sprite shows: decoration by
    // default, which the report calls moving when its box changes or it
    // animates; texts, buttons and dialogs say what they are.
    virtual void reportDrawn(platform::FrameReport& report, const ReportPlace& place);
    // Whether the sprite changes on screen by itself.
    virtual bool showsMotion() { return false; }
    // Pixels of the picture the sprite will make of its own from its
    // entry's picture once shown (0: none), which the data loader counts
    // against the load's budget for copies; past the budget the loader
    // calls goWithoutOwnCopy and the sprite never makes it.
    virtual int64_t ownCopyPixels() const { return 0; }
    virtual void goWithoutOwnCopy() {}
    // The sprite as ui (a button, a dialog) under its bounds.
    void reportAsWidget(platform::FrameReport& report, const ReportPlace& place);
    // The sprite as the text shown in its bounds; key: the key it stands
    // for, if any; colour (ARGB): null where the glyphs carry their own.
    void reportAsText(platform::FrameReport& report, const ReportPlace& place, const lang::String& shown,
                      const lang::String* key, const uint32_t* colour);

    lang::String name;
};

} // namespace larder
