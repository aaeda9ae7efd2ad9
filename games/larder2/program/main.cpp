// Larder2: opens the game's resource archive beside the program, creates the
// game's frame and runs the window's events until the frame has closed.
#include "games/larder2/MyFrame.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/window/Cursor.h"
#include "platform/window/EventPump.h"
#include "platform/window/VideoSystem.h"

#include <cstdio>

int main()
{
    // The game uses no script: the binding goes off before anything else.
    sprite::luaDisabled = true;
    platform::VideoSystem video;
    if (!video.ok()) {
        std::fprintf(stderr, "Larder2: no display\n");
        return 1;
    }
    window::Cursor::initCursors();
    try {
        lang::ResourceFile::open("Larder2.bin");
    } catch (lang::Exception* error) {
        std::fprintf(stderr, "Larder2: %s\n", error->getMessage().c_str());
        error->release();
        return 1;
    }

    auto* frame = new larder2::MyFrame;
    if (frame->init(nullptr, util::RectangleNM(0, 0, 800, 600))) {
        platform::EventPump events;
        while (frame->getFrameWindow()) {
            events.pump();
            events.wait(5);
        }
    }
    frame->release();
    lang::ResourceFile::releaseGlobal();
    return 0;
}
