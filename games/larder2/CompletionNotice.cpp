/*
 * Wraps a plain command in a counted string, sets it as the sprite's completion action and gives
 * up its own reference.
 */
#include "games/larder2/CompletionNotice.h"

#include "oldengine/lang/String.h"
#include "oldengine/sprite/SpriteBase.h"

namespace larder2 {

void notifyOnCompletion(sprite::SpriteBase* sprite, window::Receiver* listener, const char* command)
{
    auto* text = new lang::String(command);
    sprite->setCompletionAction(listener, text);
    text->release();
}

} // namespace larder2
