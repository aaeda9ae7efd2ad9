#pragma once
#include "oldengine/window/MouseButtons.h"

#include <cstdint>
#include <initializer_list>

namespace window {

// What a component gets when its mouse capture goes while buttons are
// held: a release event for each of them, left first, at the pointer.
// newRelease makes a release event of the component's layer (one
// reference), deliver hands it to the component's hook.
template <class NewRelease, class Deliver>
void releaseHeldButtons(int32_t held, int32_t x, int32_t y, NewRelease newRelease, Deliver deliver)
{
    for (int32_t bit : {MouseButtons::left, MouseButtons::right}) {
        if (!(held & bit))
            continue;
        auto* e = newRelease();
        e->x = x;
        e->y = y;
        e->modifiers = MouseButtons::releaseModifiers(bit);
        deliver(e);
        e->release();
    }
}

} // namespace window
