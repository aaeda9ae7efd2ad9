#pragma once
#include "engine/frame/core/Point.h"

#include <optional>
#include <string>

namespace nookery5 {

// The scrapbook's fixed rules, apart from its nodes.

// The delay handed to the fade scripts for an element at x inside the
// book: the half the last flip uncovered first fades sooner. -1 for a
// flip direction other than 0 (forwards) and 1 (backwards or none).
int scrapbookFadeDelay(int flipDirection, float x);

// The page a tab's or tab icon's command names: after a leading "t" the
// characters from the fifth on ("tab_12" is 12), else the last character
// ("x7" is 7). 0 when that is no page 1-13.
int scrapbookTabPage(const std::string& command);

// How each close message leaves the book: whether a round is taken to be
// started from it (the attic then keeps its selection) and whether the
// attic updates its scrapbook button. Nothing for any other message.
inline constexpr const char* kCloseViaCloseButton = "CLOSE_SCRAPBOOK_VIA_CLOSE_BUTTON";
struct ScrapbookClose {
    bool roundFromScrapbook;
    bool updateButton;
};
std::optional<ScrapbookClose> scrapbookCloseOf(const std::string& message);

// The frame of "COMPLETION_STARS" for a round score: 0 at 10-12, 1 at 13 or
// 14, 2 from 15; -1 (no star) below 10.
int completionStarFrame(int score);

// Collectable button n (1-12) of the appendix, in rows of four.
Vantor::Point_t<float> collectablePosition(int n);

// Where the tab icon of a page goes (before the 4 pixels down that every
// icon gets), from its own size and its tabs.
struct TabIconPlace {
    int page;
    int currentPage;
    float iconWidth, iconHeight;
    float leftTabX, leftTabY, leftTabWidth, leftTabHeight;
    float rightTabX, rightTabY;
};
Vantor::Point_t<float> tabIconPosition(const TabIconPlace& place);

} // namespace nookery5
