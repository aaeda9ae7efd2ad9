// The game's frame without a window: its loading screen drawn into a
// picture, the focus events as the system window would deliver them, and an
// exit while the loader thread still greets the last profile.
#include "games/larder/LarderCanvas.h"
#include "games/larder/MyFrame.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder_shared/rules/tests/HeldRecordRead.h"
#include "oldengine/window/WindowProcess.h"
#include "testing/ArchiveFixture.h"
#include "testing/TempHome.h"
#include "platform/window/WindowEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// The back buffer's first pixel after one paint of the loading screen.
uint32_t paintedCorner(larder::MyFrame* frame)
{
    auto* window = new larder::Image(800, 600, 1, false);
    larder::Graphics* g = window->getGraphics();
    frame->paintLoading(g);
    g->dispose();
    g->release();
    window->release();
    return frame->backBuffer->pixels()[0];
}

TEST(LarderFrame, ALoadingPictureThatDidNotLoadDrawsNothingAndOnlyNoPictureFillsTheColour)
{
    auto* frame = new larder::MyFrame;
    frame->backBuffer = new larder::Image(800, 600, 1, false);
    frame->loadingPicture = new larder::Image(lang::String());
    ASSERT_FALSE(frame->loadingPicture->hasPixels());
    EXPECT_EQ(paintedCorner(frame), 0u);
    lang::release(frame->loadingPicture);
    EXPECT_NE(paintedCorner(frame), 0u);
    frame->release();
}

// The bar stands at (248, 437), cut to the share of the items loaded.
TEST(LarderFrame, TheLoadingBarShowsTheLoadedShareOfItsWidth)
{
    auto* frame = new larder::MyFrame;
    frame->backBuffer = new larder::Image(800, 600, 1, false);
    frame->barPicture = new larder::Image(100, 10, 1, false);
    std::fill_n(frame->barPicture->pixels(), 100 * 10, 0xFFFFFFFFu);
    frame->canvas = new larder::LarderCanvas;
    frame->canvas->itemCount = 4;
    frame->canvas->loadedItems = 2;
    paintedCorner(frame);
    const uint32_t* painted = frame->backBuffer->pixels();
    auto at = [painted](int32_t x, int32_t y) { return painted[size_t(y) * 800 + size_t(x)]; };
    EXPECT_EQ(at(larder::MyFrame::kBarX, larder::MyFrame::kBarY), 0xFFFFFFFFu);
    EXPECT_EQ(at(larder::MyFrame::kBarX + 49, larder::MyFrame::kBarY + 9), 0xFFFFFFFFu);
    EXPECT_NE(at(larder::MyFrame::kBarX + 50, larder::MyFrame::kBarY), 0xFFFFFFFFu);
    EXPECT_NE(at(larder::MyFrame::kBarX - 1, larder::MyFrame::kBarY), 0xFFFFFFFFu);
    frame->release();
}

TEST(LarderFrame, AFullScreenGameLeavesFullScreenWhenTheFocusGoesUntilItIsRestored)
{
    auto* frame = new larder::MyFrame;
    frame->setModeSource([] { return std::vector<window::FullScreenMode>{{{800, 600, 32}}}; });
    auto deliver = [frame](WindowEventType type) {
        WindowEvent event;
        event.type = type;
        frame->windowProc(event);
    };
    frame->setFullScreen(true, false);
    ASSERT_TRUE(frame->isFullScreen());
    deliver(WindowEventType::Deactivated);
    EXPECT_FALSE(frame->isFullScreen());
    deliver(WindowEventType::Activated);
    EXPECT_FALSE(frame->isFullScreen());
    deliver(WindowEventType::Restored);
    EXPECT_TRUE(frame->isFullScreen());

    // A windowed game stays windowed through the same events.
    frame->setFullScreen(false, true);
    deliver(WindowEventType::Deactivated);
    deliver(WindowEventType::Restored);
    EXPECT_FALSE(frame->isFullScreen());
    frame->release();
}

// The frame leaves the last profile's stored record alone when it closes
// while the loader thread stands between taking that profile's name and
// reading its record.
TEST(LarderFrame, ClosingWhileTheLastProfileIsBeingReadKeepsItsStoredRecord)
{
    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    archive.open({{"datfile", "<sprites> <end>"}});

    larder::ProgressRecord ann;
    ann.bestServed[0][0] = 21;
    auto* user = larder_shared::storeWithLastProfile("Larder", ann);

    auto* frame = new larder::MyFrame;
    auto* canvas = new larder::LarderCanvas;
    canvas->setup(folder.path().string().c_str(), user, "+datfile");
    frame->canvas = canvas;

    // The exit stops the canvas, which waits for the loader's step.
    const bool held = larder_shared::exitWhileTheRecordIsRead(
        *user, [canvas] { canvas->load(); }, [frame] { frame->exit(); });
    window::process::setShuttingDown(false);
    ASSERT_TRUE(held) << "the loader thread never read the record";

    larder::ProgressRecord stored;
    ASSERT_TRUE(larder_shared::ProfileStore(user).load("Ann", stored));
    EXPECT_EQ(stored.best(1, 1), 21);
    EXPECT_EQ(canvas->record().best(1, 1), 21);

    frame->release();
    user->release();
}

} // namespace
