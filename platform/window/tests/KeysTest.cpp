/*
 * Checks the mapping from SDL scancodes to virtual key codes with their extended flag, and the
 * reading of modifier keys by such codes.
 */
#include "platform/window/Keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(Keys, ScancodesMapToTheVirtualKeysOfTheEngines)
{
    // The cases take the ends of the ranges, where an offset would slip: SDL places 0 after 9, on
    // the keypad too, and F13 to F24 apart from F12. The two Shift keys share code 16 and differ
    // in the extended flag, as do Enter and keypad Enter with 13. A key without a mapping gives
    // code 0.
    const struct {
        SDL_Scancode scancode;
        int code;
        bool extended;
    } cases[] = {
        {SDL_SCANCODE_A, 'A', false},      {SDL_SCANCODE_Z, 'Z', false},         {SDL_SCANCODE_1, '1', false},
        {SDL_SCANCODE_9, '9', false},      {SDL_SCANCODE_0, '0', false},         {SDL_SCANCODE_KP_0, 96, false},
        {SDL_SCANCODE_KP_9, 105, false},   {SDL_SCANCODE_F1, 112, false},        {SDL_SCANCODE_F12, 123, false},
        {SDL_SCANCODE_F13, 124, false},    {SDL_SCANCODE_F24, 135, false},       {SDL_SCANCODE_ESCAPE, 27, false},
        {SDL_SCANCODE_DELETE, 46, true},   {SDL_SCANCODE_LEFT, 37, true},        {SDL_SCANCODE_DOWN, 40, true},
        {SDL_SCANCODE_LSHIFT, 16, false},  {SDL_SCANCODE_RSHIFT, 16, true},      {SDL_SCANCODE_LGUI, 91, true},
        {SDL_SCANCODE_RGUI, 92, true},     {SDL_SCANCODE_KP_ENTER, 13, true},    {SDL_SCANCODE_EQUALS, 187, false},
        {SDL_SCANCODE_PERIOD, 190, false}, {SDL_SCANCODE_KP_PERIOD, 110, false}, {SDL_SCANCODE_MUTE, 0, false},
    };
    for (const auto& c : cases) {
        platform::VirtualKey key = platform::virtualKeyOfScancode(c.scancode);
        EXPECT_EQ(key.code, c.code) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(key.extended, c.extended) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(Keys, ModifierKeysAreDownOnEitherSideOrTheAskedSide)
{
    // Sets SDL's modifier state in place of a real key press. Code 16 asks for either Shift, 160
    // for the left and 161 for the right.
    SDL_SetModState(KMOD_RSHIFT);
    EXPECT_TRUE(platform::isKeyDown(16));
    EXPECT_FALSE(platform::isKeyDown(160));
    EXPECT_TRUE(platform::isKeyDown(161));
    EXPECT_FALSE(platform::isKeyDown(17));
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(platform::isKeyDown(16));
}
