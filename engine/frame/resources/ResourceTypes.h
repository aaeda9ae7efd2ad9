#pragma once
#include <memory>

namespace Vantor {

class LuaState;
class ObjectFactory;

// Registers "Section", "Sound", "Stream" and "Particle", and "Script" when
// there is a Lua state. Image and font resources need the renderer and
// register with it; masks register with the engine's other types.
void registerResourceTypes(ObjectFactory& factory, std::weak_ptr<LuaState> lua);
// Binds "Script" to a new Lua state, leaving the other types as they are
// (the sound layer may have replaced "Sound").
void registerScriptResourceType(ObjectFactory& factory, std::weak_ptr<LuaState> lua);

} // namespace Vantor
