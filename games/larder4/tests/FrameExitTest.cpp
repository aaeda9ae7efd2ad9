// Closing the window while the loader thread still greets the last profile:
// the frame leaves that profile's stored record alone.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/MyFrame.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/HeldRecordRead.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/WindowProcess.h"
#include "testing/ArchiveFixture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

namespace {

// Stores a record with 77 miles as the last profile's, then calls exit() while load() is still
// reading that record. A save at that moment would write a record not yet filled over the stored
// one, so the 77 must survive in the store.
TEST(FrameExit, ClosingWhileTheLastProfileIsBeingReadKeepsItsStoredRecord)
{
    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    archive.open({{"datfile", "<data> 2 <sprites> <end>"}});

    larder4::ProgressRecord ann;
    ann.odometerMiles = 77;
    auto* user = larder_shared::storeWithLastProfile("Larder4", ann);

    auto* frame = new larder4::MyFrame;
    auto* canvas = new larder4::Larder4Canvas;
    canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
    frame->canvas = canvas;

    const bool held = larder_shared::exitWhileTheRecordIsRead(
        *user, [canvas] { canvas->load(); }, [frame] { frame->exit(); });
    // Closing leaves a process-wide flag behind. It is cleared before the assertion, which returns
    // on failure and would leave it set for later tests.
    window::process::setShuttingDown(false);
    ASSERT_TRUE(held) << "the loader thread never read the record";

    larder4::ProgressRecord stored;
    ASSERT_TRUE(larder_shared::ProfileStore(user).load("Ann", stored));
    EXPECT_EQ(stored.odometerMiles, 77);
    // The interrupted read still finishes, so the record in memory holds the stored miles too.
    EXPECT_EQ(larder4::Larder4Canvas::record().odometerMiles, 77);

    frame->release();
    user->release();
}

} // namespace
