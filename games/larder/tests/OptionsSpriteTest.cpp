// Larder's options dialog: the full-screen mark answers a click and the
// pointer as the button beside it does.
#include "games/larder/OptionsSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"

#include <gtest/gtest.h>

namespace {

using larder::DialogSprite;
using larder::Event;
using larder_test::initSprite;

// The dialog at (100, 100), modal; the full-screen button at (60, 160) and
// the 30 x 30 mark beside it at (265, 165), shown.
class LarderOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options = new larder::OptionsSprite();
        // The children's places count from the dialog's corner, while events carry screen places.
        // The mark therefore covers x 365 to 395 and y 265 to 295 on the screen.
        initSprite(options, nullptr, {100, 100, 500, 360, 0, 1, 1});
        options->modal = true;
        add("fullscreenhotspot", new larder::ButtonSprite(), 180, 40, {60, 160, 1, 1, 1, 0, 2, 1});
        add("bFullScreen", new larder::Sprite(), 30, 30, {265, 165});
        larder_test::step(options);
        // Borrowed from the dialog, which is released in TearDown, so it gets no release of its
        // own.
        mark = options->sprite("bFullScreen");
        ASSERT_NE(mark, nullptr);
    }
    void TearDown() override { options->release(); }

    void add(const char* name, larder::Sprite* child, int32_t w, int32_t h, std::initializer_list<int32_t> numbers)
    {
        auto* image = new larder::Image(w, h, 1, false);
        initSprite(child, image, numbers);
        // Picture and child are each released once handed over. The dialog then keeps the child
        // alive.
        image->release();
        const lang::String childName(name);
        options->addNamedSprite(&childName, child);
        child->release();
    }
    int32_t send(int32_t type, int32_t x, int32_t y)
    {
        auto* e = new Event(nullptr, nullptr, type);
        e->x = x;
        e->y = y;
        // A press returns the dialog's own number, and a move gives 1 or 0 for taken or not.
        const int32_t r = type == Event::pressed ? options->mousePressed(e) : options->mouseMoved(e) ? 1 : 0;
        e->release();
        return r;
    }

    larder::OptionsSprite* options = nullptr;
    larder::Sprite* mark = nullptr;
};

TEST_F(LarderOptionsTest, TheMarkAndTheButtonEachSwitchFullScreen)
{
    struct Case {
        const char* where;
        int32_t x, y;
    };
    // The mark's middle, then the button's.
    for (const Case& c : {Case{"mark", 380, 280}, Case{"button", 250, 280}}) {
        ASSERT_TRUE(mark->isVisible()) << c.where;
        send(Event::pressed, c.x, c.y);
        EXPECT_FALSE(mark->isVisible()) << c.where;
        // The mark is hidden now but still answers a click in its place. The second click also
        // restores the state the next case starts from.
        send(Event::pressed, c.x, c.y);
        EXPECT_TRUE(mark->isVisible()) << c.where;
    }
}

TEST_F(LarderOptionsTest, TheShownMarkTakesThePointer)
{
    EXPECT_TRUE(send(Event::moved, 380, 280));
    // (500, 400) lies inside the dialog but on neither the button nor the mark.
    EXPECT_FALSE(send(Event::moved, 500, 400));
    mark->setVisible(false);
    // A hidden mark no longer takes the pointer, and the button ends at x = 340, too far left to
    // take it instead.
    EXPECT_FALSE(send(Event::moved, 380, 280));
}

} // namespace
