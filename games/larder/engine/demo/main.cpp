// larder_scene: shows Larder's engine layer on its demo data in an 800 x
// 600 window, stepping the scene every 40 ms.
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/demo/SceneCanvas.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/window/EventPump.h"
#include "platform/window/VideoSystem.h"

int main()
{
    platform::VideoSystem video;
    if (!video.ok())
        return 1;
    try {
        lang::ResourceFile::open("Larder.bin");
    } catch (lang::Exception* e) {
        platform::debugLog(e->getMessage().c_str());
        e->release();
        return 1;
    }
    larder::AudioClip::initSound(nullptr, -1, false);
    larder::Cursor::initCursors();

    auto* frame = new larder::Frame();
    frame->clientWidth = 800;
    frame->clientHeight = 600;
    if (!frame->create(nullptr, util::RectangleNM(0, 0, 800, 600))) {
        frame->release();
        return 1;
    }
    frame->getFrameWindow()->setTitle("Larder");
    auto* canvas = new larder::SceneCanvas();
    canvas->create(frame, util::RectangleNM(0, 0, 800, 600));
    canvas->requestFocus();
    frame->setVisible(true);

    platform::EventPump pump;
    uint64_t next = platform::nowMs();
    while (frame->getFrameWindow()) {
        pump.pump();
        const uint64_t now = platform::nowMs();
        if (now >= next) {
            canvas->step();
            // A late frame starts the schedule again rather than catching up.
            next = now - next > 200 ? now + 40 : next + 40;
        }
        pump.wait(uint32_t(next > now ? next - now : 0));
    }

    canvas->release();
    frame->release();
    larder::Cursor::releaseCursors();
    larder::AudioClip::closeSoundSystem();
    lang::ResourceFile::releaseGlobal();
    return 0;
}
