#pragma once
#include "games/larder/Completion.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/DialogSprite.h"

namespace larder {

class LarderCanvas;
class ProgressRecord;

// The sprite layer of this game's shared screens (the calendar, the main
// menu): Larder's own engine.
struct DialogLayer {
    using Dialog = DialogSprite;
    using Sprite = larder::Sprite;
    using Animate = AnimateSprite;
    using Canvas = LarderCanvas;
    using Record = ProgressRecord;
    using Event = larder::Event;
    static ButtonSprite* button(Sprite* sprite) { return dynamic_cast<ButtonSprite*>(sprite); }
    static const lang::String* completionText(Event* event) { return larder::completionText(event); }
};

} // namespace larder
