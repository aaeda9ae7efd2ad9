/*
 * Sorts a sprite's completion text into a kind and a number, which the serving chain switches on
 * to run the next step of a flight, fade or pulse. Numbered texts are matched by prefix and the
 * rest is read as the number, while plain ones must match whole.
 */
#include "games/larder_shared/rules/ShopCompletion.h"

#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/TextFunctions.h"

#include <cstdlib>
#include <cstring>

namespace larder_shared {

namespace {

constexpr int32_t kBarStars = 15;

// The rest of the text after the prefix, or null.
const char* after(const char* text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0 ? text + length : nullptr;
}

} // namespace

ShopCompletion ShopCompletion::read(const char* text)
{
    using enum Kind;
    if (!text)
        return {};
    if (const char* rest = after(text, "showchosenitem"))
        return {showChosenItem, completionSlot(rest)};
    if (const char* rest = after(text, "itemreachedlocation"))
        return {itemReachedLocation, completionSlot(rest)};
    // Kinds without a number leave it at its default of -1.
    if (std::strcmp(text, "itemfadeoutdone") == 0)
        return {itemFadeOutDone};
    if (std::strcmp(text, "showfalse") == 0)
        return {showFalse};
    if (std::strcmp(text, "fadeOutLowtime") == 0)
        return {fadeOutLowTime};
    if (std::strcmp(text, "fadeInLowtime") == 0)
        return {fadeInLowTime};
    const char* shot = after(text, "shootstar");
    // Tried only when the first prefix failed, so at most one of the two pointers is set and shot
    // alone tells the kinds apart below.
    const char* landed = shot ? nullptr : after(text, "starreacheddest");
    if (!shot && !landed)
        return {};
    const int32_t k = lang::parseLong(shot ? shot : landed);
    // "shootstar12" gives star 12, while 0 or 16 becomes stray, which keeps the caller from
    // looking up a star the bar lacks.
    if (k < 1 || k > kBarStars)
        return {strayStar};
    return {shot ? shootStar : starReachedDest, k};
}

} // namespace larder_shared
