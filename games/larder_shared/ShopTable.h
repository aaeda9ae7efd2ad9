#pragma once
#include "games/larder_shared/rules/ItemNameFormat.h"
#include "games/larder_shared/rules/ServingChain.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/window/Cursor.h"

#include <array>
#include <cstdint>

namespace larder_shared {

// How one game's customer looks and behaves where the two games differ.
struct CustomerTable {
    ItemNameFormat names;
    // The third part beside the bubble: false, Larder4's binoculars
    // animation; true, a face that shows the frame given by the look.
    bool lookIsFace;
    // Where that part stands, from the bubble's corner.
    int32_t partX;
    int32_t partY;
    // The customer sets the bubble's frames (resting, hint) and runs the
    // hot-and-cold thermometer; otherwise the bubble keeps its template's
    // frame and there is no thermometer.
    bool bubbleFrames;
    // Heard when a hint's picture starts to fade.
    int32_t hintEndSound;
    // The shop hears when a hint ends (to look whether another still shows).
    bool tellsShopHintEnded;
    // Pictures are centred on the bubble by their own size rather than by
    // their registration centre.
    bool centreBySize;
    // A find also drops the completion actions of the other pictures it
    // hides.
    bool findClearsCompletions;
};

// What the shops' hints do differently from one game to the other.
struct HintTable {
    // The scene's hint collectibles are "hint_1" to "hint_" + lastHint (a
    // tutorial's own hint past them is never pointed at).
    int32_t lastHint;
    int32_t buttonSound;
    int32_t collectSound;
    // The idle twinkle may point at a thermometer ("therm_1", "therm_2").
    bool thermometers;
};

// The rules of a shop day that differ from one game to the other; the
// shared shop scene and customer follow them.
struct ShopTable {
    // Names the game in log lines.
    const char* gameName;
    // "item_" + n is looked for with n below this.
    int32_t itemNumbers;
    // Requests that may name a copy sold before, by day 0 (blitz) to 6; the
    // category quotas are the same in both games.
    std::array<int32_t, 7> foundBudget;
    // How a customer's request is chosen.
    RequestRules requests;
    // Customers rise from below the screen to this line over these steps.
    int32_t standY;
    int32_t riseSteps;
    // Heard on every press that counts as a wrong click or meets the
    // lockout (-1: none).
    int32_t wrongClickSound;
    // The pointer while the no-go picture follows a locked-out mouse.
    window::Cursor* const* lockedMoveCursor;
    // "endLevel" follows the last served customer after these steps.
    int32_t endAfterLastSteps;
    // Heard when star 10-12, 13-14 or 15 of the bar shows (-1: none).
    std::array<int32_t, 3> bigStarSounds;
    // The serving chain; Larder4 keeps Larder2's flights of served items.
    ServingTable serving;
    // The frame of the result page's star for a new best blitz time.
    int32_t recordStarFrame;
    CustomerTable customer;
    HintTable hints;
};

inline constexpr ShopTable kLarder4Shop{
    .gameName = "Larder4",
    .itemNumbers = 200,
    .foundBudget = {0, 0, 1, 3, 4, 4, 4},
    .requests = kLarder4Requests,
    .standY = 528,
    .riseSteps = 20,
    .wrongClickSound = 58,
    .lockedMoveCursor = &window::Cursor::cursor107,
    .endAfterLastSteps = 20,
    .bigStarSounds = {10, 11, 12},
    .serving =
        {
            .day = &kLarder2Day,
            .deliveredSound = 13,
            .wishCompleteSound = 14,
            .starLandsSound = -1,
            .lockoutSound = -1,
            .tickingSound = 56,
            .copyCentred = true,
            .trailFadesIn = false,
            .starRestartsAtTop = false,
        },
    .recordStarFrame = 2,
    .customer =
        {
            .names = kLarder4Names,
            .lookIsFace = false,
            .partX = 103,
            .partY = 21,
            .bubbleFrames = true,
            .hintEndSound = 60,
            .tellsShopHintEnded = true,
            .centreBySize = false,
            .findClearsCompletions = true,
        },
    .hints = {.lastHint = 5, .buttonSound = 55, .collectSound = 59, .thermometers = true},
};

inline constexpr ShopTable kLarder2Shop{
    .gameName = "Larder2",
    .itemNumbers = 150,
    .foundBudget = kLarder2Day.foundBudget,
    .requests = kLarder2Day.requests,
    .standY = 510,
    .riseSteps = 25,
    .wrongClickSound = -1,
    .lockedMoveCursor = &window::Cursor::cursor105,
    .endAfterLastSteps = 52,
    .bigStarSounds = {-1, -1, -1},
    .serving =
        {
            .day = &kLarder2Day,
            .deliveredSound = 20,
            .wishCompleteSound = 24,
            .starLandsSound = 59,
            .lockoutSound = 55,
            .tickingSound = 53,
            .copyCentred = true,
            .trailFadesIn = true,
            .starRestartsAtTop = true,
        },
    .recordStarFrame = 0,
    .customer =
        {
            .names = kLarder2Names,
            .lookIsFace = true,
            .partX = 90,
            .partY = 27,
            .bubbleFrames = false,
            .hintEndSound = 57,
            .tellsShopHintEnded = false,
            .centreBySize = true,
            .findClearsCompletions = false,
        },
    .hints = {.lastHint = 6, .buttonSound = 50, .collectSound = 56, .thermometers = false},
};

} // namespace larder_shared
