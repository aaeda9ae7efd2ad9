#pragma once
#include "oldengine/lang/String.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/window/Event.h"

namespace larder_shared {

// The sprite sends the text to the listener when its tween or animation
// ends.
inline void setCompletion(sprite::SpriteBase* s, window::Receiver* listener, const lang::String& text)
{
    auto* command = new lang::String(text);
    s->setCompletionAction(listener, command);
    command->release();
}

inline void clearCompletion(sprite::SpriteBase* s) { s->setCompletionAction(nullptr, nullptr); }

// The text of a completion event, or null when its payload is no text.
inline const lang::String* completionText(window::Event* event)
{
    if (!event || !event->source || !event->source->isInstanceOf("String"))
        return nullptr;
    return static_cast<const lang::String*>(event->source);
}

} // namespace larder_shared
