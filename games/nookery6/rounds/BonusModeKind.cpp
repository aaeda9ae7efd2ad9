/*
 * Finds a trip's bonus mode kind through BonusTripData, then looks such a kind up in a caller's
 * list of names; -1 tells the caller there is none.
 */
#include "games/nookery6/rounds/BonusModeKind.h"

#include "games/nookery6/bonus/BonusTripData.h"

namespace nookery6 {

std::string bonusModeKindOf(Vantor::LuaVar bonusTripData, int trip)
{
    return BonusTripData(std::move(bonusTripData), trip).mode();
}

int bonusModeIndexOf(const std::vector<std::string>& names, const std::string& kind)
{
    if (kind.empty())
        return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == kind)
            return static_cast<int>(i);
    return -1;
}

} // namespace nookery6
