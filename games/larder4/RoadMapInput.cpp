// The map's input: clicks on stops, arrows, buttons and the trailer, and
// the hover over stops.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"

namespace larder4 {

namespace {

using lang::withNumber;
// Gives -1 for a null or unanimated sprite, so a test such as "at least frame 3" simply fails for
// it.
int32_t frameOf(sprite::SpriteBase* s)
{
    auto* a = dynamic_cast<sprite::AnimateSprite*>(s);
    return a ? a->currentFrame : -1;
}

} // namespace

bool RoadMap::childHit(const char* childName, int32_t lx, int32_t ly)
{
    sprite::SpriteBase* s = sprite(childName);
    if (!s)
        return false;
    // A button answers only while enabled: a disabled arrow must not page
    // past the furthest trip. The play area over the road and the hidden
    // items' tip area are rectangle buttons, which are never drawn.
    if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(s))
        return button->hittestAndEnabled(lx, ly);
    return showing(s) && s->hittest(lx, ly);
}

// A stop is hit through its picture or its road, whichever is visible, and by the image test
// rather than the plain hittest() that childHit() uses.
bool RoadMap::stopHit(int32_t shop, int32_t lx, int32_t ly)
{
    for (const char* prefix : {"RoadShop", "animCommonRoad"}) {
        auto* s = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber(prefix, shop)));
        if (s && s->isVisible() && s->hittestImage(lx, ly))
            return true;
    }
    return false;
}

// The text is left in command for the canvas, and the returned 1 is what mousePressed() passes on
// for a press that leaves the map.
int32_t RoadMap::enterCommand(const lang::String& entered)
{
    command = entered;
    armedName = "";
    return 1;
}

int32_t RoadMap::mousePressed(window::Event* event)
{
    if (!isVisible() || !hittest(event->x, event->y))
        return 3;
    // The base class sees the press even while input is blocked, and its result is returned
    // whenever the press does not leave the map.
    int32_t result = DialogSprite::mousePressed(event);
    if (inputBlocked)
        return result;
    // The hit tests below work in the map's own coordinates, so the event's position is shifted by
    // the map's corner.
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    ProgressRecord& r = record();
    Larder4Canvas* c = canvas();
    // While the prompt is up, a click anywhere on the map goes to the trip-complete sequence and
    // reaches no button or stop.
    if (showing(sprite("clicktocontinue"))) {
        continueStep();
        return result;
    }
    if (childHit("Trailer", lx, ly)) {
        schedule(0, "Update entire map", 8);
        setCursor(window::Cursor::waitCursor);
        sound(65);
        // A record position above 17 is already a bonus round's level number and is used as it is.
        // Otherwise the level is looked up from the trip on display.
        const int32_t w = r.position > 17 ? r.position : (c ? c->positionShop(positionIndex()) : 0);
        r.bonusShop = w;
        return enterCommand(lang::String("EnterShop") + w + "_1");
    }
    const bool right = childHit("btn_right", lx, ly);
    if (right || childHit("btn_left", lx, ly)) {
        pageBy(right ? 1 : -1);
        return result;
    }
    if (childHit("btnback", lx, ly)) {
        sound(66);
        return enterCommand("RoadMapBackButton");
    }
    if (childHit("btnplay", lx, ly) || childHit("tripstarter", lx, ly)) {
        setCursor(window::Cursor::waitCursor);
        pagingLeft = pagingRight = false;
        if (c)
            c->scheduleAction(8, "startStinger", 0, c, nullptr);
        sound(67);
        for (int32_t n = 1; n <= 16; ++n) {
            sprite::SpriteBase* picture = sprite(withNumber("RoadShop", n));
            // Play enters the first shop whose picture has opened to at least frame 3 and is at
            // full alpha. The bonus round below is considered only when no picture qualifies.
            if (picture && frameOf(picture) >= 3 && picture->alphaBalance() == 128) {
                r.visit = m_rules.visitOf(r, positionIndex(), n);
                return enterCommand(lang::String("EnterShop") + n + "_" + r.visit);
            }
        }
        const int32_t p = positionIndex();
        // Offered once all stops are done and only until the trip is marked done; after that the
        // trailer is the way to replay it.
        if (m_rules.positionComplete(r, p) && !r.positionDone[p - 1] && c) {
            r.bonusShop = c->currentShop;
            r.currentShop = 1;
            return enterCommand(lang::String("EnterShop") + c->positionShop(r.position) + "_1");
        }
        return result;
    }
    for (int32_t i = 1; i <= 16; ++i) {
        sprite::SpriteBase* pin = sprite(withNumber("pushpin_", i));
        // A stop whose pushpin is visible does not answer clicks.
        if ((pin && pin->isVisible()) || !stopHit(i, lx, ly))
            continue;
        // During a drive a click on a stop gives only a sound, a double click included, since this
        // test comes before the entry below.
        if (travelFrames >= 0) {
            sound(58);
            return result;
        }
        setCursor(window::Cursor::arrowCursor);
        // A single click on the stop where the car stands enters it. On another stop a single
        // click only sends the car there, and a double click enters at once.
        if (event->count >= 2 || i == carShop) {
            setCursor(window::Cursor::waitCursor);
            pagingLeft = pagingRight = false;
            // Cleared so that code handling the same event later does not take it for a double
            // click again.
            event->count = 0;
            sound(67);
            r.currentShop = i;
            r.visit = m_rules.visitOf(r, positionIndex(), i);
            return enterCommand(lang::String("EnterShop") + i + "_" + r.visit);
        }
        driveTo(i, true);
        event->count = 0;
        return result;
    }
    return result;
}

void RoadMap::pageBy(int32_t step)
{
    ProgressRecord& r = record();
    Larder4Canvas* c = canvas();
    blockInput();
    if (step < 0) {
        schedule(15, "Accept user input");
        // The car is at no shop after paging back, so updateChecklist() and the hover code treat
        // no stop as the car's.
        carShop = -1;
    }
    closeShopPictures(true);
    if (c)
        c->stopSound(64);
    pagingRight = step > 0;
    pagingLeft = step < 0;
    // Must run before setPosition(): slideMarkers() reads the record's position as the trip being
    // left.
    slideMarkers(step > 0);
    const int32_t to = r.position + step;
    if (c && to >= 1 && to <= 16)
        c->setPosition(to);
    // The current shop becomes the first stop of the new trip, or shop 1 if that trip has none.
    const int32_t first = m_rules.stop(positionIndex(), 0);
    r.currentShop = first > 0 ? first : 1;
    movedLeft = step < 0;
    // The position has already moved here. The furthest trip is still being played, so its trailer
    // is hidden; an earlier one shows its trailer and takes input at once.
    if (r.position == r.furthestPosition) {
        showTrailer(false);
    } else {
        showTrailer(true);
        acceptInput();
    }
    updateArrows();
    setPlayEnabled(false);
    // The same 15 frames the markers take to slide, so the map is refreshed when they arrive.
    schedule(15, "Update entire map");
}

bool RoadMap::mouseMoved(window::Event* event)
{
    const int32_t lx = event->x - left();
    const int32_t ly = event->y - top();
    if (sprite::SpriteBase* tip = sprite("hiddenitemtip"))
        tip->setVisible(childHit("hiddenitemtiprect", lx, ly) && !showing(sprite("tripcomplete_dialog")));
    for (int32_t i = 1; i <= 16; ++i) {
        // The car's road is running its own animation, which setting a frame here would disturb.
        if (i == carShop)
            continue;
        auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("animCommonRoad", i)));
        if (stopHit(i, lx, ly)) {
            if (i != hoverShop) {
                // Frame 0 is the road under the pointer and frame 1 the road at rest. A road on
                // any other frame is in the middle of an animation and is not switched to the
                // hover frame.
                if (road && road->currentFrame == 1)
                    road->setFrame(0);
                hoverShop = i;
            }
        } else if (road) {
            road->setFrame(1);
        }
    }
    // Forgets the stop once the pointer is off it, so coming back to it counts as a new hover.
    if (hoverShop != -1 && !stopHit(hoverShop, lx, ly))
        hoverShop = -1;
    return DialogSprite::mouseMoved(event);
}

} // namespace larder4
