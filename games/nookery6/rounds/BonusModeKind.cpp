#include "games/nookery6/rounds/BonusModeKind.h"

#include "games/nookery6/app/Nookery6Player.h"

namespace nookery6 {

std::string bonusModeKindOf(Vantor::LuaVar bonusTripData, int trip)
{
    if (!bonusTripData.isTable())
        return {};
    for (int i = 1; i <= Nookery6Player::kTrips; ++i) {
        Vantor::LuaVar entry = bonusTripData.getField(i).get();
        Vantor::LuaVar first = entry.isTable() ? entry.getField(1).get() : Vantor::LuaVar();
        if (!first.isTable())
            continue;
        Vantor::LuaVar order = first.getField("tripOrder").get();
        if (!order.isNumber() || order.toNumber() != trip)
            continue;
        Vantor::LuaVar type = first.getField("modeType").get();
        const std::string text = type.isString() ? type.toStdString() : std::string();
        return text.size() < 2 ? std::string() : text.substr(0, text.size() - 2);
    }
    return {};
}

} // namespace nookery6
