/*
 * Builds events from either of two argument orders; the second constructor only reorders its
 * arguments and delegates, so both take their references in EventBase.
 */
#include "oldengine/window/Event.h"

namespace window {

Event::Event(lang::Object* eventSource, lang::Object* eventTarget, int32_t eventId)
    : EventBase(eventSource, eventTarget), id(eventId)
{
}

Event::Event(lang::Object* eventTarget, int32_t eventId, lang::Object* eventSource)
    : Event(eventSource, eventTarget, eventId)
{
}

bool Event::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Event") || Object::isInstanceOf(className);
}

} // namespace window
