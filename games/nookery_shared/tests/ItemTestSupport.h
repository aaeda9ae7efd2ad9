#pragma once
// Play-field items and request bubbles on a round that is the scene
// manager's current scene, without a window: pictures made pixel by pixel,
// presses delivered through the engine's input handler (topmost listener
// first), the clock advanced by hand.
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/FindableItemBase.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/iItemRound.h"
#include "testing/FakeGameWindow.h"
#include "testing/GameScreenTest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace item_test {

// A round that notes what its items and bubbles ask of it.
class FakeRound : public Vantor::Scene, public nookery_shared::iItemRound {
public:
    void onItemPressed(nookery_shared::FindableItemBase& item) override { pressed.push_back(&item); }
    bool isRoundPaused() const override { return paused; }
    void updateBubbleHeat(nookery_shared::RequestBubble& bubble) override { heated.push_back(&bubble); }
    int roundLocation() const override { return location; }
    int roundMode() const override { return mode; }

    std::vector<nookery_shared::FindableItemBase*> pressed;
    std::vector<nookery_shared::RequestBubble*> heated;
    bool paused = false;
    int location = 1;
    int mode = 1;
};

// The least a game's item adds: names and the round a press goes to (the
// current scene).
class TestItem : public nookery_shared::FindableItemBase {
public:
    TestItem(float x, float y, std::shared_ptr<Vantor::Image> image) : FindableItemBase(x, y, std::move(image)) {}

    Vantor::UTF8String requestName() override { return "cup"; }
    Vantor::UTF8String requestPluralName() override { return "cups"; }
    bool passesPresses = false;

protected:
    nookery_shared::iItemRound* pressRound() override { return nookery_shared::currentItemRound(); }
    bool takesPresses() const override { return !passesPresses; }
    std::string textName() const override { return "cup"; }
};

class ItemRoundTest : public testing_support::GameScreenTest {
protected:
    ItemRoundTest()
    {
        round = new FakeRound();
        scenes->addScene(round, "ROUND");
        scenes->gotoScene("ROUND");
        step(10);
    }

    // A picture of one frame, width x height, pixels 0xAARRGGBB row by row.
    std::shared_ptr<Vantor::Image> picture(const std::string& name, int width, int height,
                                           const std::vector<std::uint32_t>& argb)
    {
        auto image = renderer->solidImage(name, width, height);
        auto& pixels = static_cast<testing_support::MemoryImageData&>(*image->frame(0)->imageData());
        for (int i = 0; i < width * height; ++i)
            pixels.setPixel(i % width, i / width, argb[static_cast<std::size_t>(i)]);
        return image;
    }
    // A left-button press at (x, y), offered to the whole tree in one frame.
    void press(float x, float y)
    {
        input.onMessage(Vantor::Message(Vantor::kMsgLeftButtonDown, std::make_shared<Vantor::MouseMessageData>(x, y)));
        input.update(10);
    }

    Vantor::SmartPtr<FakeRound> round;
    std::shared_ptr<Vantor::input_test::FakeWindow> window = std::make_shared<Vantor::input_test::FakeWindow>();
    Vantor::InputHandler input{window, root};
};

} // namespace item_test
