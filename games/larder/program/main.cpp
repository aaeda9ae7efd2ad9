// Larder: one copy per user; opens the resource archive beside the program,
// makes the game's frame and runs the window's events until it has closed.
#include "games/larder/MyFrame.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Cursor.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "platform/system/DebugLog.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/RunUntilClosed.h"
#include "platform/window/VideoSystem.h"

int main()
{
    // A second start brings the first forward and ends before it has read
    // or written anything.
    platform::SingleInstance instance("Larder");
    if (!instance.acquire()) {
        platform::debugLog("Larder: another copy runs; it was asked to come forward");
        return 0;
    }
    platform::VideoSystem video;
    if (!video.ok()) {
        platform::debugLog("Larder: no display");
        return 1;
    }
    try {
        lang::ResourceFile::open("Larder.bin");
    } catch (lang::Exception* e) {
        platform::debugLog(std::string("Larder: ") + e->getMessage().c_str());
        e->release();
        return 1;
    }
    larder::Cursor::initCursors();

    auto* frame = new larder::MyFrame;
    if (frame->init(nullptr, util::RectangleNM(0, 0, 800, 600)))
        platform::runUntilClosed([frame] { return frame->getFrameWindow(); }, instance);
    frame->release();
    larder::Cursor::releaseCursors();
    larder::AudioClip::closeSoundSystem();
    lang::ResourceFile::releaseGlobal();
    return 0;
}
