/*
 * Gives the game's screens access to the running application that copes with null. The player, the
 * settings and the sound manager are reached through the global application pointer, whose null
 * state is handled here so that callers test only the result. The typed getters narrow an engine
 * object with a dynamic cast, so an object of another type also reads as null. The rest are short
 * helpers for random numbers, pictures, names and saving.
 */
#include "games/nookery6/screens/ScreenServices.h"

#include "engine/app/Application.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/Sprite.h"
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
    // soundManager() is called on Vantor::Application, so the pointer is cast down first; a null
    // pointer casts to null and needs no test of its own.
    auto app = std::dynamic_pointer_cast<Vantor::Application>(Vantor::gApplication);
    return app ? app->soundManager() : nullptr;
}

int randomInt(int low, int high) { return nookery_shared::randomInt(low, high); }

std::shared_ptr<Vantor::Image> gameImage(const std::string& section, const std::string& name)
{
    const std::shared_ptr<Vantor::ResourceManager> resources = Vantor::applicationResourceManager();
    return resources ? resources->getImage(section, name) : nullptr;
}

std::shared_ptr<Vantor::Image> defaultImage(const std::string& name) { return gameImage("default", name); }

Vantor::SmartPtr<Vantor::Sprite> newSprite(const std::string& section, const std::string& image)
{
    // A missing image still yields a sprite, built with a null picture, so the caller gets a node
    // either way.
    return Vantor::SmartPtr<Vantor::Sprite>(new Vantor::Sprite(0.0f, 0.0f, gameImage(section, image)));
}

std::string numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

void savePlayers()
{
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
}

} // namespace nookery6
