#pragma once
// A settings store whose first read of a profile's record, on the thread
// named, waits until the test lets it go: a loader thread stands between
// taking the profile's name and reading its record. An older game's frame
// that exits then must leave the stored record alone.
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/User.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace larder_shared {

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

    // Called by the loader thread itself before it loads.
    void holdOnThisThread()
    {
        std::unique_lock<std::mutex> lock(mutex);
        loaderThread = std::this_thread::get_id();
    }
    // Whether the loader reached the read within ten seconds.
    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return reading; });
    }
    void letGo()
    {
        std::unique_lock<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::thread::id loaderThread;
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool released = false;
};

// A store of the game's settings whose last profile, "Ann", holds record.
template <class Record>
HeldRecordRead* storeWithLastProfile(const char* game, const Record& record)
{
    auto* user = new HeldRecordRead;
    user->open(game);
    user->setString("MRUHSNAME", "Ann");
    ProfileStore store(user);
    store.add("Ann");
    store.save("Ann", record);
    return user;
}

// Runs load on a thread that stands at the read of the last profile's
// record, and exit meanwhile on another (an exit may wait for the loader's
// step), given the time to save before the read goes on. False when the
// loader never reached the read.
template <class Load, class Exit>
bool exitWhileTheRecordIsRead(HeldRecordRead& user, Load load, Exit exit)
{
    std::thread loader([&] {
        user.holdOnThisThread();
        load();
    });
    const bool held = user.waitUntilHeld();
    std::thread closing(exit);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    user.letGo();
    loader.join();
    closing.join();
    return held;
}

} // namespace larder_shared
