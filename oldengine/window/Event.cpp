#include "oldengine/window/Event.h"

namespace window {

Event::Event(lang::Object* eventSource, lang::Object* eventTarget, int32_t eventId)
    : id(eventId), source(eventSource), target(eventTarget)
{
    if (source)
        source->addRef();
    if (target)
        target->addRef();
}

Event::Event(lang::Object* eventTarget, int32_t eventId, lang::Object* eventSource)
    : Event(eventSource, eventTarget, eventId)
{
}

Event::~Event()
{
    lang::release(source);
    lang::release(target);
}

bool Event::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Event") || Object::isInstanceOf(className);
}

} // namespace window
