// Closing the window while the loader thread still greets the last profile:
// the frame leaves that profile's stored record alone.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/MyFrame.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/WindowProcess.h"
#include "testing/ArchiveFixture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A settings store whose first read of a profile's record waits until the
// test lets it go: the loader thread stands between taking the profile's
// name and reading its record.
class HeldRecordRead : public sprite::User {
public:
    bool getLargeBinary(const lang::String& name, lang::ByteArray& bytes) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (std::this_thread::get_id() == loaderThread && name.endsWith("\\userdata")) {
            reading = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        lock.unlock();
        return sprite::User::getLargeBinary(name, bytes);
    }

    // Set by the loader thread itself before it loads.
    std::thread::id loaderThread;
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool released = false;
};

TEST(FrameExit, ClosingWhileTheLastProfileIsBeingReadKeepsItsStoredRecord)
{
    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    archive.open({{"datfile", "<data> 2 <sprites> <end>"}});

    auto* user = new HeldRecordRead;
    user->open("Larder4");
    user->setString("MRUHSNAME", "Ann");
    larder_shared::ProfileStore store(user);
    store.add("Ann");
    larder4::ProgressRecord ann;
    ann.odometerMiles = 77;
    ASSERT_TRUE(store.save("Ann", ann));

    auto* frame = new larder4::MyFrame;
    auto* canvas = new larder4::Larder4Canvas;
    canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
    frame->canvas = canvas;

    std::thread loader([canvas, user] {
        {
            std::unique_lock<std::mutex> lock(user->mutex);
            user->loaderThread = std::this_thread::get_id();
        }
        canvas->load();
    });
    bool held = false;
    {
        std::unique_lock<std::mutex> lock(user->mutex);
        held = user->changed.wait_for(lock, std::chrono::seconds(10), [user] { return user->reading; });
    }
    frame->exit();
    {
        std::unique_lock<std::mutex> lock(user->mutex);
        user->released = true;
        user->changed.notify_all();
    }
    loader.join();
    window::process::setShuttingDown(false);
    ASSERT_TRUE(held) << "the loader thread never read the record";

    larder4::ProgressRecord stored;
    ASSERT_TRUE(store.load("Ann", stored));
    EXPECT_EQ(stored.odometerMiles, 77);
    EXPECT_EQ(larder4::Larder4Canvas::record().odometerMiles, 77);

    frame->release();
    user->release();
}

} // namespace
