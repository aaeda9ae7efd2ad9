#pragma once
#include "engine/scene/Modifier.h"

#include <functional>
#include <string>

struct lua_State;

namespace Vantor {

class AnimTree;
class Sprite;

// The sound step of a description, made by the sound layer: the keys
// "play" (or "sound") and "playAndWait" carry "section:name", and "loop"
// makes the sound loop. duration is what the step lasts for the tree: the
// sound's length when the step waits for it.
struct AnimationSoundStep {
    ModifierPtr modifier;
    int duration = 0;
};
using AnimationSoundHook = std::function<AnimationSoundStep(const std::string& text, bool wait, bool loop)>;
// Without a hook the sound keys make nothing.
void setAnimationSoundHook(AnimationSoundHook hook);

// Raises the Lua argument error of a description that cannot be built: a
// word outside its list for "style", "direction" or "type", or a "target"
// that is no engine object. Call it before any C++ object with a
// destructor is alive on the native side: a Lua error unwinds past them.
void checkAnimationDescription(lua_State* L, int descriptionIndex);

// Turns one checked animation description (the Lua table at
// descriptionIndex) into modifiers for the sprite, one per property it
// names, in a fixed order of keys; each joins the tree with addAnimation.
// Returns the last one made, empty when the description names none.
ModifierPtr buildAnimationSteps(Sprite& sprite, lua_State* L, int descriptionIndex, AnimTree& tree, int duration);

} // namespace Vantor
