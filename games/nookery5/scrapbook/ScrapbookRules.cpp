/*
 * Turns plain values into the scrapbook's fade delays, page numbers, closing modes, star frames
 * and places. The functions keep no state and touch no nodes, so they can be called in any order;
 * where one can refuse its input, it answers with -1, 0 or an empty optional.
 */
#include "games/nookery5/scrapbook/ScrapbookRules.h"

#include "engine/frame/core/TextUtils.h"

namespace nookery5 {

namespace {

constexpr float kMiddleOfBook = 300.0f;
constexpr int kSoonerDelay = 150;
constexpr int kLaterDelay = 275;
constexpr int kLastPage = 13;

} // namespace

int scrapbookFadeDelay(int flipDirection, float x)
{
    // An x of exactly 300 belongs to the right half, so direction 1 gives 275 there.
    const bool leftHalf = x < kMiddleOfBook;
    if (flipDirection == 1)
        return leftHalf ? kSoonerDelay : kLaterDelay;
    if (flipDirection == 0)
        return leftHalf ? kLaterDelay : kSoonerDelay;
    return -1;
}

int scrapbookTabPage(const std::string& command)
{
    if (command.empty())
        return 0;
    std::string digits;
    if (command.front() == 't') {
        if (command.size() > 4)
            digits = command.substr(4, command.size() == 5 ? 6 : 7);
    } else {
        digits = command.substr(command.size() - 1);
    }
    const int page = Vantor::stringToInt(digits);
    return page >= 1 && page <= kLastPage ? page : 0;
}

std::optional<ScrapbookClose> scrapbookCloseOf(const std::string& message)
{
    if (message == kCloseViaCloseButton)
        return ScrapbookClose{false, true};
    if (message == "CloseScrapbook")
        return ScrapbookClose{true, true};
    if (message == "CloseScrapbook_NoButtonUpdate")
        return ScrapbookClose{true, false};
    return std::nullopt;
}

int completionStarFrame(int score)
{
    if (score >= 15)
        return 2;
    if (score >= 13)
        return 1;
    return score >= 10 ? 0 : -1;
}

Vantor::Point_t<float> collectablePosition(int n)
{
    // Button 6 has i = 5, so column 1 and row 1: 426, 163.
    const int i = n - 1;
    static constexpr float kRows[] = {94.0f, 163.0f, 232.0f};
    return {static_cast<float>((i % 4) * 64 + 362), kRows[(i / 4) % 3]};
}

Vantor::Point_t<float> tabIconPosition(const TabIconPlace& p)
{
    float x = 0.0f;
    float y = 0.0f;
    if (p.page < kLastPage) {
        if (p.leftTabHeight > p.iconHeight)
            y = p.leftTabY - 1.0f;
        // With a right tab at 600, a tab width of 40 and an icon width of 28, x is 607 + 4 = 611.
        if (p.page > p.currentPage)
            x = p.rightTabX + 7.0f + (p.leftTabWidth - p.iconWidth) / 3.0f;
        else if (p.leftTabWidth > p.iconWidth + 10.0f)
            x = p.leftTabX + 6.0f;
    } else if (p.currentPage < kLastPage) {
        x = p.rightTabX + 13.0f;
        y = p.rightTabY - 7.0f;
    } else {
        x = p.leftTabX + 6.0f;
        y = p.leftTabY - 7.0f;
    }
    return {x, y};
}

} // namespace nookery5
