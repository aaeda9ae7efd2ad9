#pragma once
#include <cstdint>

namespace larder_shared {

struct ShopTable;

// How one game's blitz menu and best-times dialog differ.
struct BlitzTable {
    // Blitz shops are 1..shops.
    int32_t shops;
    // Selected when the shop asked for cannot be.
    int32_t fallbackShop;
    int32_t clickSound;
    // The shops' road pictures of the best-times dialog, with their start
    // and road sounds; none in a game without pictures.
    bool shopPictures;
    int32_t pictureSound;
    int32_t roadSound;
    // The menu marks shops reached and completed from the visits' results.
    bool menuUpdatesShopFlags;
    // An online entry whose level lies outside 1..shops is dropped.
    bool checksEntryLevel;
    // The game's four letters in the score token the server checks.
    const char* tokenTag;
};

// What the shared dialogs and canvas steps do differently from one older
// game to the next: the sound numbers they play (entries of the game's
// sound list), the version text of the instructions, how the story board
// turns its pages and how the profile commands are taken.
struct GameTable {
    // Names the game in log lines.
    const char* gameName;
    int32_t instructionsCloseSound;
    int32_t instructionsNextSound;
    int32_t instructionsBackSound;
    // Shown as "v" + version on the instructions.
    const char* version;
    // True: only a press on "nextbutton" turns the story's page; false: any
    // press inside the story board while the button shows.
    bool storyNeedsNextButton;
    int32_t storyPageSound;
    // The effect heard while the options' effects knob is dragged.
    int32_t optionsPreviewSound;
    // The canvas's button click.
    int32_t clickSound;
    // The profile list comes to the front when it opens.
    bool profileListToFront;
    // "profilechosen" is recognised in exactly its letters.
    bool profileChosenExactCase;
    // The shop day's rules; none in a game without shops of this kind.
    const ShopTable* shop = nullptr;
    // The blitz screens' rules; none in a game without them.
    const BlitzTable* blitz = nullptr;
};

} // namespace larder_shared
