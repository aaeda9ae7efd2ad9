#pragma once
#include <cstdint>

namespace larder_shared {

struct ShopTable;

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
};

} // namespace larder_shared
