// A custom cursor made of an image's frames, on a window without a display.
#include "engine/frame/runtime/MessageSender.h"
#include "engine/media/Image.h"
#include "testing/FakeGameWindow.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

using input_test::FakeWindow;

// Counts the cursor changes the window announces.
class CursorChanges : public iMessageListener {
public:
    void onMessage(const Message& message) override { count += message.type() == kMsgCursorChanged; }
    int count = 0;
};

TEST(CustomCursor, AnimatedCursorAdvancesWhileShowing)
{
    auto bus = std::make_shared<MessageSender>();
    auto changes = std::make_shared<CursorChanges>();
    bus->addListener(changes);

    auto window = std::make_shared<FakeWindow>(bus);
    auto image = std::make_shared<Image>(std::vector<std::shared_ptr<ImageFrame>>(3));
    window->defineCursor(1003, 4, 4, 150, image);
    int scene = 0;
    window->addCursorRequest(1003, &scene);
    window->updateCursor();
    ASSERT_TRUE(window->isCustomCursorShowing());
    window->advanceCustomCursor(400);
    EXPECT_EQ(window->getCustomCursor()->frame, 2);
    EXPECT_EQ(window->getCustomCursor()->elapsed, 100);
    window->advanceCustomCursor(50); // wraps to the first frame
    EXPECT_EQ(window->getCustomCursor()->frame, 0);
    window->pointer = {900, 10};
    window->advanceCustomCursor(150); // outside: not showing, not advanced
    EXPECT_EQ(window->getCustomCursor()->frame, 0);
    EXPECT_EQ(changes->count, 4);
}

} // namespace
} // namespace Vantor
