#include "games/nookery6/rounds/BonusModeKind.h"

#include "games/nookery6/bonus/BonusTripData.h"

namespace nookery6 {

std::string bonusModeKindOf(Vantor::LuaVar bonusTripData, int trip)
{
    return BonusTripData(std::move(bonusTripData), trip).mode();
}

} // namespace nookery6
