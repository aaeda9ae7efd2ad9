// The Lua methods of rectangle buttons ("qm.RectButtonSprite").
#include "oldengine/sprite/ButtonMixinLua.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/RectButtonSprite.h"

namespace sprite {

// This explicit specialisation stands ahead of the binding below, because C++ wants it declared
// before any use that would instantiate className for rectangle buttons.
template <>
const char* const ButtonMixinLua<RectButtonSprite>::className = "RectButtonSprite";

const LuaClassBinding RectButtonSprite::luaClass{"qm.RectButtonSprite", "qm.SpriteBase", "RectButtonSprite.lua",
                                                 "RectButtonSprite", ButtonMixinLua<RectButtonSprite>::functions};

} // namespace sprite
