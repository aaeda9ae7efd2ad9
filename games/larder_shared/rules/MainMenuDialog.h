#pragma once
#include "games/larder_shared/rules/LayerDialog.h"
#include "games/larder_shared/rules/MainMenuScreen.h"

#include <cstdint>

namespace larder_shared {

// The main menu dialog's part that both sprite layers take alike (see
// LayerDialog for what the layer gives): its buttons and children, the
// canvas's sounds and the start's schedule for the shared start sequence,
// and the record it shows. A game's menu derives from it and writes the
// sequence's animations, which its sprite layer runs its own way.
//
// A game's menu header declares the instantiation for its layer extern and
// its source defines it.
template <class Layer>
class MainMenuDialog : public LayerDialog<Layer>, private MainMenuSprites, public MainMenuScreen {
public:
    template <class... DialogArgs>
    explicit MainMenuDialog(const MainMenuGame& game, DialogArgs... dialogArgs)
        : LayerDialog<Layer>(dialogArgs...), MainMenuScreen(game, *this)
    {
    }

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "MainMenu") || Layer::Dialog::isInstanceOf(className);
    }
    const char* getClassName() const override { return "MainMenu"; }

    void setRecord(typename Layer::Record* progress) { record = progress; }

    typename Layer::Record* record = nullptr;

protected:
    void enableChild(const char* childName, bool on) override { this->enableNamed(childName, on); }
    void showChild(const char* childName, bool shown) override { this->showNamed(childName, shown); }
    void fadeInSound(int32_t index, int32_t frames) override
    {
        if (auto* canvas = Layer::Canvas::instance())
            canvas->fadeInEffect(index, frames);
    }
    void fadeOutSound(int32_t index, int32_t frames) override
    {
        if (auto* canvas = Layer::Canvas::instance())
            canvas->fadeOutSound(index, frames);
    }
    void playSound(int32_t index) override { this->playCanvasSound(index); }
    void scheduleStart(int32_t frames) override
    {
        if (auto* canvas = Layer::Canvas::instance())
            canvas->scheduleAction(frames, "buttonstart", 0, this, nullptr);
    }
};

} // namespace larder_shared
