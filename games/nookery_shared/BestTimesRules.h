#pragma once
#include <cstdint>

namespace nookery_shared {

// What differs between the games' best-time lists; each game fills its own
// row (kNookery6BestTimes, kNookery5BestTimes).
struct BestTimesRules {
    // How the row of a time just set, or of the player's own online entry,
    // is marked: drawn above everything else, or blinking.
    enum class Highlight { Raise, Blink };

    // Location switches of the screen (locations 1..locations).
    int locations;
    // Rows of a page, and where row r lies: y = rowTop + rowStep * r.
    int rows;
    float rowTop;
    float rowStep;
    // Right edge of the rank, left edge of the name, right edge of the time.
    float rankX;
    float nameX;
    float timeX;
    // The scroll buttons move the first row by this many entries.
    int pageStep;
    // The rows' font in the section "blitz".
    const char* font;
    // The rows take the message colour too.
    bool colouredRows;
    // A location without a time: the text of this key when set, else
    // noTimeText as it stands.
    const char* noTimeKey;
    const char* noTimeText;
    // A row whose entry holds no valid time shows this.
    const char* badTimeText;
    Highlight highlight;
    // The blink's alphas and phases (Blink only): held at high, faded to
    // low, held at low, faded back.
    float blinkHigh;
    float blinkLow;
    int blinkHoldHighMs;
    int blinkFadeMs;
    int blinkHoldLowMs;
};

// The colour of the status text (and of Nookery5's rows): red 217, green
// 185, blue 95.
constexpr std::uint32_t kBestTimesTextColour = 0xFFD9B95Fu;
// Player names in the rows are cut to this many characters.
constexpr int kBestTimesNameLength = 20;

constexpr BestTimesRules kNookery6BestTimes{16,    12,   185.0f, 25.0f, 510.0f, 520.0f, 734.0f, 12,
                                            "FONT_hiscorelist",       false, "BUNCH_OF_ZEROS",
                                            "",    "-",  BestTimesRules::Highlight::Raise,
                                            1.0f,  1.0f, 0,      0,     0};
constexpr BestTimesRules kNookery5BestTimes{12,    12,   185.0f, 25.0f, 465.0f, 470.0f, 690.0f, 10,
                                            "FONT_BLITZ_ROWS",        true,  nullptr,
                                            "--:--", "--:--", BestTimesRules::Highlight::Blink,
                                            1.0f,  0.5f, 500,    500,   200};

} // namespace nookery_shared
