/*
 * Holds a reference on each non-null source and target from construction until destruction, so
 * both outlive the event.
 */
#include "oldengine/window/EventBase.h"

namespace window {

EventBase::EventBase(lang::Object* eventSource, lang::Object* eventTarget) : source(eventSource), target(eventTarget)
{
    if (source)
        source->addRef();
    if (target)
        target->addRef();
}

EventBase::~EventBase()
{
    lang::release(source);
    lang::release(target);
}

} // namespace window
