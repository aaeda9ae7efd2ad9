#pragma once

namespace Vantor {

class Sprite;

// Gives the sprite's table the class "vtx.Sprite" (made on first use from
// "vtx.GameNode", the class script "engine/Sprite.lua" and the sprite's
// native functions).
void bindSpriteLuaClass(Sprite& sprite);

} // namespace Vantor
