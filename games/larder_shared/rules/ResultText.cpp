/*
 * Builds the result texts from string resources, putting the served count in place of "%" and, for
 * a passed day, the medal's name in place of "^".
 */
#include "games/larder_shared/rules/ResultText.h"

#include "games/larder_shared/rules/ShopDayRules.h"
#include "oldengine/lang/ResourceString.h"

namespace larder_shared {

lang::String servedText(const lang::String& key, int32_t served)
{
    lang::String text = lang::getResourceString(key);
    text.replace("%", lang::String(served).c_str());
    return text;
}

lang::String passedDayText(int32_t shop, int32_t served)
{
    static const char* const kMedals[] = {"IDS_BRONZE", "IDS_SILVER", "IDS_GOLD"};
    const int32_t medal = dayMedal(served);
    lang::String text = servedText(lang::String("RCText") + shop, served);
    // Medals count from 1, so 1 picks the first entry, bronze; 0 would index before the table.
    if (medal >= 1)
        text.replace("^", lang::getResourceString(kMedals[medal - 1]).c_str());
    return text;
}

} // namespace larder_shared
