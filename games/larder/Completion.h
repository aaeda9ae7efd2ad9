#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/Event.h"
#include "oldengine/lang/String.h"

namespace larder {

// Asks the sprite to tell the receiver when its tween or animation ends,
// with the text as the notice's command.
inline void notifyOnCompletion(AnimateSprite* sprite, Receiver* receiver, const char* text)
{
    auto* command = new lang::String(text);
    sprite->setCompletionAction(receiver, command);
    command->release();
}

// The sprite tells no one when it ends.
inline void clearCompletion(AnimateSprite* sprite) { sprite->setCompletionAction(nullptr, nullptr); }

// The command text of a completion notice, or null for another event.
inline const lang::String* completionText(Event* event)
{
    return event && event->source && event->source->isInstanceOf("String")
        ? static_cast<const lang::String*>(event->source)
        : nullptr;
}

} // namespace larder
