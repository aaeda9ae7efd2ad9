#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// A dialog of a shared screen (the calendar, the main menu) over a game's
// sprite layer, for the steps both layers take through members of the same
// names: children shown and enabled by name, and the canvas's sounds.
//
// Layer gives the types Dialog (the dialog class), Sprite (its children),
// Animate (an animated child), Canvas (the game's canvas: instance(),
// scheduleAction, playSound, fadeInEffect, fadeOutSound), Record (the
// progress record) and Event, and the functions button (a child's button
// part, or null) and completionText (a completion notice's command, or
// null).
template <class Layer>
class LayerDialog : public Layer::Dialog {
public:
    using Sprite = typename Layer::Sprite;
    using Event = typename Layer::Event;

    template <class... DialogArgs>
    explicit LayerDialog(DialogArgs... dialogArgs) : Layer::Dialog(dialogArgs...)
    {
    }

protected:
    void showNamed(const char* childName, bool shown)
    {
        if (Sprite* child = this->sprite(childName))
            child->setVisible(shown);
    }
    void enableNamed(const char* childName, bool on)
    {
        if (auto* b = Layer::button(this->sprite(childName)))
            b->enable(on);
    }
    void playCanvasSound(int32_t index)
    {
        if (auto* canvas = Layer::Canvas::instance())
            canvas->playSound(index);
    }
};

} // namespace larder_shared
