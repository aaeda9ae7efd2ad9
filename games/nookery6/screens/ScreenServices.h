#pragma once
#include "engine/frame/lua/LuaTableRef.h"
#include "games/nookery_shared/DialogSupport.h"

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

// The number of a message of the family `prefix` ("START_BLITZ_12"): the
// text after the prefix's first occurrence, with every other occurrence
// removed, read as an integer (what precedes the prefix is not read).
int messageNumber(const std::string& message, const std::string& prefix);

using nookery_shared::luaGlobal;

} // namespace nookery6
