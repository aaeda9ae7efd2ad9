#pragma once
#include "games/larder_shared/Completion.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DialogSprite.h"

namespace sprite {
class AnimateSprite;
}

namespace larder2 {

class Larder2Canvas;
class ProgressRecord;

// The sprite layer of this game's shared screens (the calendar, the main
// menu): the older engine.
struct DialogLayer {
    using Dialog = sprite::DialogSprite;
    using Sprite = sprite::SpriteBase;
    using Animate = sprite::AnimateSprite;
    using Canvas = Larder2Canvas;
    using Record = ProgressRecord;
    using Event = window::Event;
    static sprite::ButtonMixin* button(Sprite* sprite) { return sprite ? sprite::ButtonMixin::of(sprite) : nullptr; }
    static const lang::String* completionText(Event* event) { return larder_shared::completionText(event); }
};

} // namespace larder2
