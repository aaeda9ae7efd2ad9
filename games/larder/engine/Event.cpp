#include "games/larder/engine/Event.h"

namespace larder {

Event::Event(lang::Object* eventSource, lang::Object* eventTarget, int32_t eventType)
    : type(eventType), source(eventSource), target(eventTarget)
{
    if (source)
        source->addRef();
    if (target)
        target->addRef();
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

} // namespace larder
