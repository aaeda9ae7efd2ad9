#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/sprite/LuaCanvas.h"
#include "oldengine/util/RectangleNM.h"

#include <cstdint>
#include <vector>

namespace window {
class Graphics;
class ImageBase;
} // namespace window

namespace sprite {
class ImageSprite;
class TransitionBase;
} // namespace sprite

namespace transitiondemo {

// Shows every transition code twice, first hiding a card sprite through
// it, then changing the whole screen through it, in fixed logic frames like
// the game canvas. A ball sprite moves by its Lua "nextFrame" when the
// binding is on and the script "Demo.lua" is found; the demo answers the
// script's canvas calls.
class TransitionDemo : public lang::Object, public sprite::iLuaCanvas {
public:
    static constexpr int32_t screenWidth = 800;
    static constexpr int32_t screenHeight = 600;
    // Logic frames between two stages.
    static constexpr int32_t pauseFrames = 8;

    // Every transition code, in the order shown.
    static const std::vector<int32_t>& codes();

    TransitionDemo();
    ~TransitionDemo() override;
    TransitionDemo(const TransitionDemo&) = delete;
    TransitionDemo& operator=(const TransitionDemo&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GameCanvas3"; }

    // Starts the stage: 2k shows codes()[k] on the card, 2k + 1 on the
    // screen.
    void startStage(int32_t stage);
    int32_t stage() const { return m_stage; }
    int32_t stageCount() const { return int32_t(codes().size()) * 2; }
    // After the last stage.
    bool finished() const { return m_stage >= stageCount(); }
    // One logic frame of 40 ms.
    void step();
    // One picture of the screen.
    void paint(window::Graphics* g);
    // Runs "Demo.lua" from the script folder; false when it failed.
    bool runScript();

    sprite::ImageSprite* card() const { return m_card; }
    sprite::ImageSprite* ball() const { return m_ball; }
    sprite::TransitionBase* screenTransition() const { return m_screenTransition; }

    void bringToFront(const lang::String&, sprite::SpriteBase*, int32_t) override {}
    void playSound(int32_t) override {}
    void loopSound(int32_t) override {}
    void stopSound(int32_t) override {}
    void bendSound(int32_t, float, int32_t) override {}
    void fadeSound(int32_t, int32_t, int32_t, int32_t) override {}
    void handleAction(lang::Object*, const lang::String&) override {}
    lang::String codeBase() override { return lang::String(); }
    void getCanvasSize(int32_t& width, int32_t& height) override;
    sprite::SpriteBase* spriteNamed(const lang::String& spriteName) override;
    void startScreenTransition(sprite::TransitionBase* transition) override;

private:
    // The factory's transition over the rectangle; the mask codes get a
    // disc at a quarter of the rectangle.
    sprite::TransitionBase* makeTransition(int32_t code, const util::RectangleNM& bounds);
    bool stageRunning();

    std::vector<window::ImageBase*> m_backgrounds;
    window::ImageBase* m_disc = nullptr;
    int32_t m_background = 0;
    sprite::ImageSprite* m_card = nullptr;
    sprite::ImageSprite* m_ball = nullptr;
    sprite::TransitionBase* m_screenTransition = nullptr;
    // The screen changes to the other background once its picture is taken.
    bool m_switchAfterCapture = false;
    int32_t m_stage = -1;
    int32_t m_frame = 0;
    int32_t m_pause = 0;
};

} // namespace transitiondemo
