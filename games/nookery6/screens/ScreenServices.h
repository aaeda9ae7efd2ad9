#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/MessageNumber.h"

#include <memory>
#include <string>

namespace Vantor {
class Image;
class SoundManager;
class Sprite;
class UTF8String;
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

// The picture of an image resource; empty without it.
std::shared_ptr<Vantor::Image> gameImage(const std::string& section, const std::string& name);
// A picture of the section "default".
std::shared_ptr<Vantor::Image> defaultImage(const std::string& name);
// A sprite at (0, 0) showing the picture of an image resource.
Vantor::SmartPtr<Vantor::Sprite> newSprite(const std::string& section, const std::string& image);
// "prefix", the number and "suffix": the name of one of a numbered set.
std::string numbered(const char* prefix, int n, const char* suffix = "");
// Writes the player list, when there is one.
void savePlayers();

using nookery_shared::messageNumber;

using nookery_shared::labelText;
using nookery_shared::luaGlobal;

} // namespace nookery6
