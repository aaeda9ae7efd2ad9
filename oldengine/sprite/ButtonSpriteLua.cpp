// The Lua methods of image buttons ("qm.ButtonSprite").
#include "oldengine/sprite/ButtonMixinLua.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/LuaHost.h"

namespace sprite {

// ButtonMixinLua::self passes this name to checkSelf before casting.
template <>
const char* const ButtonMixinLua<ButtonSprite>::className = "ButtonSprite";

// The shared functions are instantiated for ButtonSprite, so each call casts to this class.
const LuaClassBinding ButtonSprite::luaClass{"qm.ButtonSprite", "qm.SpriteBase", "ButtonSprite.lua", "ButtonSprite",
                                             ButtonMixinLua<ButtonSprite>::functions};

} // namespace sprite
