/*
 * Holds the state the window code shares across the process: the sleep and shutdown flags, the
 * window thread's id and two lock objects made on first use. The flags and the id are atomic, so
 * they can be read without a lock. Waiting polls the event pump for a pending quit, and a fatal
 * graphics error ends the process from here.
 */
#include "oldengine/window/WindowProcess.h"

#include "oldengine/lang/ResourceString.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Clock.h"
#include "platform/system/MessageBox.h"
#include "platform/window/EventPump.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace window {

LostDeviceFlag& LostDeviceFlag::instance()
{
    // Never deleted, so it stays usable while static objects are destroyed at exit.
    static LostDeviceFlag* const flag = new LostDeviceFlag;
    return *flag;
}

namespace process {

namespace {
std::atomic<bool> sleeping{false};
std::atomic<bool> shuttingDown{false};
// The default id matches no running thread, so onWindowThread answers false until setWindowThread
// has run.
std::atomic<std::thread::id> windowThread{};
} // namespace

lang::Object& restoreLock()
{
    static lang::Object* const lock = new lang::Object;
    return *lock;
}

void setSleepMode(bool value)
{
    platform::traceLog(std::string("setSleepMode = ") + (value ? "1" : "0"));
    sleeping = value;
}

bool isSleeping() { return sleeping; }
void setShuttingDown(bool value) { shuttingDown = value; }
bool isShuttingDown() { return shuttingDown; }
bool endPending() { return platform::EventPump::quitPending(); }

bool sleepUnlessEnding(int32_t milliseconds)
{
    // Slices short enough that a signal is answered well within a second.
    constexpr int32_t kSlice = 50;
    // For 120 ms it sleeps 50, 50 and 20. The quit check comes before the time check, so even a
    // wait of 0 notices a pending end.
    for (int32_t left = milliseconds;; left -= kSlice) {
        if (endPending())
            return false;
        if (left <= 0)
            return true;
        platform::sleepMs(static_cast<uint64_t>(std::min(left, kSlice)));
    }
}

bool onWindowThread() { return windowThread.load() == std::this_thread::get_id(); }
void setWindowThread() { windowThread = std::this_thread::get_id(); }

void fatalGraphicsError(const char* textKey)
{
    platform::MessageBoxRequest request;
    request.title = lang::getResourceString("IDS_DXERR_TITLE").c_str();
    request.text = lang::getResourceString(textKey).c_str();
    if (request.text.empty())
        request.text = textKey;
    request.icon = platform::MessageBoxIcon::Error;
    platform::messageBox(request);
    // The game cannot draw: the end is a failure, not a normal exit.
    std::exit(EXIT_FAILURE);
}

} // namespace process
} // namespace window
