#pragma once
#include "games/larder_shared/rules/CalendarScreen.h"
#include "games/larder_shared/rules/CalendarSprites.h"
#include "games/larder_shared/rules/LayerDialog.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/ActionSchedule.h"

#include <cstdint>

namespace larder_shared {

// The calendar dialog's part that both sprite layers take alike, through
// members of the same names (see LayerDialog for what the layer gives):
// children shown, placed, framed, tinted and enabled, the page's day
// buttons and stars cleared and found by name, the canvas's schedule and
// sounds, and the commands and completion notices handed to the shared
// steps. A game's calendar derives from it and writes only the steps its
// sprite layer takes its own way.
//
// A game's calendar header declares the instantiation for its layer extern
// and its source defines it: other sources see the layer's classes only
// declared.
template <class Layer>
class CalendarDialog : public LayerDialog<Layer>, private CalendarSprites, public CalendarScreen {
public:
    using typename LayerDialog<Layer>::Sprite;
    using typename LayerDialog<Layer>::Event;
    using CalendarScreen::DaySlot;
    using CalendarScreen::Point;

    template <class... DialogArgs>
    explicit CalendarDialog(const CalendarGame& game, DialogArgs... dialogArgs)
        : LayerDialog<Layer>(dialogArgs...), CalendarScreen(game, *this)
    {
    }
    ~CalendarDialog() override { clearPage(); }

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Calendar") || Layer::Dialog::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Calendar"; }

    void handleAction(lang::Object*, const lang::String& command) override { handleCommand(command); }
    bool receive(Event* event) override
    {
        const lang::String* text = Layer::completionText(event);
        if (!text)
            return false;
        completed(*text);
        return true;
    }

    typename Layer::Record* record = nullptr;
    Sprite* dayButtons[kSlots] = {};
    Sprite* stars[kSlots] = {};

protected:
    void showChild(const char* childName, bool shown) override { this->showNamed(childName, shown); }
    void enableChild(const char* childName, bool on) override { this->enableNamed(childName, on); }
    void placeChild(const char* childName, Point at) override
    {
        if (Sprite* child = this->sprite(childName))
            child->setPosition(at.x, at.y);
    }
    void showFrame(const char* childName, int32_t frame) override
    {
        if (auto* anim = dynamic_cast<typename Layer::Animate*>(this->sprite(childName)))
            anim->setFrame(frame);
    }
    void tintChild(const char* childName, int32_t alpha) override
    {
        if (Sprite* child = this->sprite(childName))
            child->setColorBalance(alpha, 128, 128, 128);
    }

    void clearPage() override
    {
        for (Sprite** list : {dayButtons, stars})
            for (int32_t i = 0; i < kSlots; ++i)
                if (list[i]) {
                    this->removeSprite(list[i]);
                    lang::release(list[i]);
                }
        m_lastDayButton = nullptr;
    }
    int32_t dayButtonSlot(const lang::String& name) override
    {
        for (int32_t slot = 0; slot < kSlots; ++slot)
            if (dayButtons[slot] && dayButtons[slot] == this->sprite(name))
                return slot;
        return -1;
    }

    void schedule(int32_t count, const char* command, bool inSeconds) override
    {
        if (auto* canvas = Layer::Canvas::instance())
            canvas->scheduleAction(count, command, inSeconds ? uint32_t(sprite::ActionSchedule::inSeconds) : 0u,
                                   this, this);
    }
    void playSound(int32_t index) override { this->playCanvasSound(index); }

    // The day button placed last on the page: the next is stacked on it.
    Sprite* m_lastDayButton = nullptr;
};

} // namespace larder_shared
