#include "games/nookery6/bonus/SceneGameBonus.h"

#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/JunkDrawerData.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

void SceneGameBonus::setMode(int mode_, int trip)
{
    mode = mode_;
    round = trip;
    clock = 0;
    countsDown = false;
}

void SceneGameBonus::setUpItems()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    for (Vantor::SmartPtr<FindableItem>& item : JunkDrawerData::createJunkCopies(player ? player->currentTrip : 0))
        drawerItems.push_back(item);
}

void SceneGameBonus::moveToCollectionTray(FindableItem& item)
{
    item.inCollectionTray = true;
    trayItems.push_back(Vantor::SmartPtr<FindableItem>(&item));
}

void SceneGameBonus::onRoundOver()
{
    clockStopped = true;
    roundOver = true;
}

void SceneGameBonus::recordWin()
{
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
        player->setBonusRoundCompleted(player->currentTrip, true);
}

} // namespace nookery6
