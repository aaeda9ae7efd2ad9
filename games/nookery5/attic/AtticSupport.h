#pragma once
#include "engine/frame/core/RefCountable.h"
#include "games/nookery5/engine/LuaArgument.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace Vantor {
class GameNode;
class Image;
class Sprite;
class SoundNode;
} // namespace Vantor

namespace nookery5::attic_support {

// The attic's section of pictures, fonts and sounds.
inline constexpr const char* kSection = "sceneattic";

std::string text(const std::string& key);
bool hasText(const std::string& key);
int integerOf(const std::string& key);
float floatOf(const std::string& key);

// The picture of that name, or empty (logged by name) when the section
// lacks it: the step that needs it is skipped.
std::shared_ptr<Vantor::Image> picture(const std::string& section, const std::string& name);
// A sound node of the section's sound; empty (logged) when missing.
Vantor::SmartPtr<Vantor::SoundNode> soundNode(const std::string& section, const std::string& name);
// Plays the section's sound once at full volume; nothing (logged) when missing.
void playSound(const std::string& section, const std::string& name);

// Lua arguments: a node's own table (nil for null) and a number.
Vantor::LuaArgument node(Vantor::GameNode* node);
Vantor::LuaArgument number(double value);
// Calls the game's Lua function; a missing one is logged by the host.
void call(const std::string& function, std::initializer_list<Vantor::LuaArgument> arguments);

// Polls `done`, sleeping `stepMs` through `sleep` between the polls, until
// it holds or the sleeps add up to `limitMs`; false when the limit ended
// the wait.
bool waitAtMost(const std::function<bool()>& done, int stepMs, int limitMs, const std::function<void(int)>& sleep);

} // namespace nookery5::attic_support
