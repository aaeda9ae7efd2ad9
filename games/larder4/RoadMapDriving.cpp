// Driving the car to a stop, and closing the shops' pictures behind it.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadMap.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/window/Cursor.h"

namespace larder4 {

namespace {

using lang::withNumber;
using larder_shared::setCompletion;

} // namespace

void RoadMap::driveTo(int32_t shop, bool moveCar)
{
    // travelFrames is 0 or more while a drive is under way, so a second drive cannot start on top
    // of it.
    if (travelFrames >= 0)
        return;
    const bool tripDialog = showing(sprite("tripcomplete_dialog"));
    if (!tripDialog)
        blockInput();
    markVisit(shop);
    if (tripDialog) {
        // The drive waits for the dialog to go: "Activate city" calls back here after 25 frames,
        // and again until it is closed.
        schedule(25, "Activate city");
        return;
    }
    const Larder4Canvas* c = canvas();
    if (c && c->currentShop >= 17) {
        setPlayEnabled(true);
        return;
    }
    if (shop >= 17 || shop < 1)
        return;
    sprite::AnimateSprite* road = animated(withNumber("animCommonRoad", shop));
    sprite::AnimateSprite* picture = animated(withNumber("RoadShop", shop));
    // The car is already here or its road has already played past frame 15, so nothing is
    // replayed. Input was blocked above, and setPlayEnabled(true) releases it.
    if ((shop == carShop && road && !road->isVisible()) || (road && road->currentFrame > 15)) {
        setPlayEnabled(true);
        return;
    }
    sound(63);
    if (moveCar) {
        // carShop has to change first, because closeShopPictures(false) spares the picture of
        // whichever shop it names.
        carShop = shop;
        closeShopPictures(false);
    }
    updateChecklist(carShop);
    if (picture) {
        picture->playAnimation(0, 25, 0, 1, false, 1);
        picture->setVisible(true);
    }
    if (road) {
        road->playAnimation(1, 27, 0, 1, false, 1);
        road->setVisible(true);
        // receive() gets this text when the road reaches frame 27 and starts the driving loop.
        setCompletion(road, this, "Start loopCar");
    }
    const ProgressRecord& r = record();
    // update() counts this down and enables the play button at the end.
    travelFrames = RoadRules::driveFrames(r.position, r.visit);
    setCursor(window::Cursor::waitCursor);
    schedule(0, "PreloadAll");
    sprite::SpriteBase* anchor = sprite("tripcomplete_dialog");
    if (road)
        insertSpriteBelow(road, anchor);
    if (picture)
        insertSpriteBelow(picture, anchor);
}

void RoadMap::closeShopPictures(bool all)
{
    for (int32_t i = 1; i <= 16; ++i) {
        if (!all && i == carShop)
            continue;
        sprite::AnimateSprite* picture = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("RoadShop", i)));
        // Only a fully open picture, at frame 25, is started on its way back. This covers the
        // first leg; update() plays the rest from frame 15 for shops other than carShop.
        if (picture && picture->currentFrame == 25)
            playDown(picture, 25, 15);
    }
}

} // namespace larder4
