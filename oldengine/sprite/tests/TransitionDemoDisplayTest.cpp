// The transition demo on the Direct3D screen graphics: chosen frames of
// chosen codes against golden pictures. Only codes without random parts are
// pictured; the others are run through in TransitionDemoTest.
#include "oldengine/sprite/demo/TransitionDemo.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using transitiondemo::TransitionDemo;

namespace {

constexpr int32_t kWidth = TransitionDemo::screenWidth;
constexpr int32_t kHeight = TransitionDemo::screenHeight;

// The window is made once and shared by the whole suite through static members, while each test
// fetches its own graphics from it and releases them in TearDown.
class TransitionDemoDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A frame that already exists is kept, so running the suite again in the same process
        // makes no second window.
        if (!testing_support::sharedDisplay() || frame)
            return;
        window::Cursor::initCursors();
        frame = new window::Frame;
        frame->m_clientWidth = kWidth;
        frame->m_clientHeight = kHeight;
        created = frame->create(nullptr, util::RectangleNM(0, 0, kWidth, kHeight));
        if (created)
            frame->setVisible(true);
    }
    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(created);
        graphics = frame->getGraphics();
    }
    // GoogleTest runs this after a skipped SetUp as well, and graphics is then still null.
    void TearDown() override { lang::release(graphics); }

    // One paint of the demo; the back buffer afterwards.
    testing_support::Picture paint(TransitionDemo& demo)
    {
        testing_support::Picture picture;
        window::Graphics* context = graphics->create();
        EXPECT_NE(nullptr, context);
        if (!context)
            return picture;
        demo.paint(context);
        picture.width = kWidth;
        picture.height = kHeight;
        picture.pixels.resize(size_t(kWidth) * kHeight);
        graphics->getBackBuffer(0, 0, kWidth, kHeight, picture.pixels.data());
        // Alpha is forced to opaque, so only the colours take part in the comparison.
        for (uint32_t& p : picture.pixels)
            p |= 0xFF000000u;
        context->dispose();
        context->release();
        return picture;
    }

    static inline window::Frame* frame = nullptr;
    static inline bool created = false;
    window::Graphics* graphics = nullptr;
};

TEST_F(TransitionDemoDisplay, ChosenFramesMatchTheirPictures)
{
    struct Case {
        int32_t code;
        bool onScreen;
        int32_t frame;
    } cases[] = {
        {100, true, 12},  {106, false, 8}, {200, true, 10}, {201, false, 12}, {203, true, 12}, {301, true, 8},
        {303, false, 10}, {306, false, 8}, {308, true, 18}, {310, true, 6},   {400, true, 12}, {401, false, 20},
    };
    const std::vector<int32_t>& codes = TransitionDemo::codes();
    for (const Case& c : cases) {
        // Stages come in pairs for each code: the code at index 3 has stage 6 on the card and
        // stage 7 on the screen. Every code in the table must be in codes(), or the index would
        // point past the last pair.
        const int32_t index = int32_t(std::find(codes.begin(), codes.end(), c.code) - codes.begin());
        auto* demo = new TransitionDemo;
        demo->startStage(2 * index + (c.onScreen ? 1 : 0));
        testing_support::Picture picture = paint(*demo); // the capture
        // The demo is painted after every step, as in a normal run, but only the last picture is
        // compared.
        for (int32_t i = 0; i < c.frame; ++i) {
            demo->step();
            picture = paint(*demo);
        }
        // The first case, for example, gives transition_100_screen_12.png.
        const std::string name =
            std::to_string(c.code) + (c.onScreen ? "_screen_" : "_card_") + std::to_string(c.frame);
        // A tolerance of 8 is passed here, unlike the exact match asked of software drawing.
        EXPECT_TRUE(testing_support::matchesGolden(picture, QM_GOLDEN_DIR "/transition_" + name + ".png", 8)) << name;
        demo->release();
    }
}

} // namespace
