#pragma once
#include "engine/scene/Modifier.h"

struct lua_State;

namespace Vantor {

class AnimTree;
class Sprite;

// Turns one animation description (the Lua table at descriptionIndex) into
// modifiers for the sprite, one per property it names, in a fixed order of
// keys; each joins the tree with addAnimation. Returns the last one made,
// empty when the description names none. A word outside its list for
// "style", "direction" or "type", or a "target" that is no engine object,
// raises a Lua argument error.
ModifierPtr buildAnimationSteps(Sprite& sprite, lua_State* L, int descriptionIndex, AnimTree& tree, int duration);

} // namespace Vantor
