#include "games/nookery6/screens/ScreenServices.h"

#include "engine/app/Application.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/players/PlayerManager.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery_shared/RandomInt.h"

namespace nookery6 {

std::shared_ptr<Nookery6Player> currentNookery6Player()
{
    if (!Vantor::gApplication || !Vantor::gApplication->playerManager())
        return nullptr;
    return std::dynamic_pointer_cast<Nookery6Player>(Vantor::gApplication->playerManager()->currentPlayer());
}

std::shared_ptr<Nookery6GameSettings> gameSettings()
{
    return Vantor::gApplication ? std::dynamic_pointer_cast<Nookery6GameSettings>(Vantor::gApplication->gameSettings())
                                : nullptr;
}

std::shared_ptr<Vantor::SoundManager> gameSoundManager()
{
    auto app = std::dynamic_pointer_cast<Vantor::Application>(Vantor::gApplication);
    return app ? app->soundManager() : nullptr;
}

int randomInt(int low, int high) { return nookery_shared::randomInt(low, high); }

} // namespace nookery6
