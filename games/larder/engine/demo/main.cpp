// larder_scene: shows Larder's engine layer on its demo data in an 800 x
// 600 window, run by the game canvas's render and input threads.
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/demo/SceneCanvas.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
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

    // The canvas's own threads step, paint and take input; this thread
    // only runs the window.
    canvas->start();
    platform::EventPump pump;
    while (frame->getFrameWindow()) {
        pump.pump();
        pump.wait(40);
    }

    canvas->stopAll();
    canvas->release();
    frame->release();
    larder::Cursor::releaseCursors();
    larder::AudioClip::closeSoundSystem();
    lang::ResourceFile::releaseGlobal();
    return 0;
}
