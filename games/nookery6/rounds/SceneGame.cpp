#include "games/nookery6/rounds/SceneGame.h"

#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

void SceneGame::recordWin()
{
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
        player->setRoundScore(player->currentContainer, player->currentRound, 15);
}

} // namespace nookery6
