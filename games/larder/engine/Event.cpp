/*
 * Builds an event by handing source and target to the base and keeping only its kind here.
 */
#include "games/larder/engine/Event.h"

namespace larder {

Event::Event(lang::Object* eventSource, lang::Object* eventTarget, int32_t eventType)
    : EventBase(eventSource, eventTarget), type(eventType)
{
}

bool Event::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Event") || Object::isInstanceOf(className);
}

} // namespace larder
