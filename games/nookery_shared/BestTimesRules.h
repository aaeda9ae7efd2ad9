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
    // An entry's time is scoreBase - its score (the games keep a shorter
    // time as a higher score).
    std::int64_t scoreBase;
    // A row whose entry holds no valid time (below 0, or 0x7FFFFFFF and
    // above) shows this.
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

constexpr BestTimesRules kNookery6BestTimes{.locations = 16,
                                            .rows = 12,
                                            .rowTop = 185.0f,
                                            .rowStep = 25.0f,
                                            .rankX = 510.0f,
                                            .nameX = 520.0f,
                                            .timeX = 734.0f,
                                            .pageStep = 12,
                                            .font = "FONT_hiscorelist",
                                            .colouredRows = false,
                                            .noTimeKey = "BUNCH_OF_ZEROS",
                                            .noTimeText = "",
                                            .scoreBase = 0x7FFFFFFF,
                                            .badTimeText = "-",
                                            .highlight = BestTimesRules::Highlight::Raise,
                                            .blinkHigh = 1.0f,
                                            .blinkLow = 1.0f,
                                            .blinkHoldHighMs = 0,
                                            .blinkFadeMs = 0,
                                            .blinkHoldLowMs = 0};
constexpr BestTimesRules kNookery5BestTimes{.locations = 12,
                                            .rows = 12,
                                            .rowTop = 185.0f,
                                            .rowStep = 25.0f,
                                            .rankX = 465.0f,
                                            .nameX = 470.0f,
                                            .timeX = 690.0f,
                                            .pageStep = 10,
                                            .font = "FONT_TiepoloMColorable",
                                            .colouredRows = true,
                                            .noTimeKey = nullptr,
                                            .noTimeText = "--:--",
                                            .scoreBase = 1048575,
                                            .badTimeText = "--:--",
                                            .highlight = BestTimesRules::Highlight::Blink,
                                            .blinkHigh = 1.0f,
                                            .blinkLow = 0.5f,
                                            .blinkHoldHighMs = 500,
                                            .blinkFadeMs = 500,
                                            .blinkHoldLowMs = 200};

} // namespace nookery_shared
