#pragma once
#include <memory>

namespace Vantor {

class LuaState;
class ObjectFactory;

// Registers "Section", "Script", "Sound", "Stream" and "Particle". Image,
// font and mask resources need the renderer and register with it.
void registerResourceTypes(ObjectFactory& factory, std::weak_ptr<LuaState> lua);
// Binds "Script" to a new Lua state, leaving the other types as they are
// (the sound layer may have replaced "Sound").
void registerScriptResourceType(ObjectFactory& factory, std::weak_ptr<LuaState> lua);

} // namespace Vantor
