#pragma once
#include "engine/frame/lua/LuaTableRef.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/MessageNumber.h"

#include <memory>
#include <string>

namespace Vantor {
class SoundManager;
}

namespace nookery6 {

class Nookery6Player;
class Nookery6GameSettings;

// The current profile; empty when there is none.
std::shared_ptr<Nookery6Player> currentNookery6Player();
// The game's settings; empty before the "settingsmanager" command.
std::shared_ptr<Nookery6GameSettings> gameSettings();

// The running game's sound manager; empty without one (tests, no
// "soundmanager" command).
std::shared_ptr<Vantor::SoundManager> gameSoundManager();

// A uniform integer in [low, high) from the application's generator.
int randomInt(int low, int high);

using nookery_shared::messageNumber;

using nookery_shared::luaGlobal;

} // namespace nookery6
