#include "games/larder_shared/GameProgram.h"

#include "games/larder_shared/LarderFrame.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/window/Cursor.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/RunUntilClosed.h"
#include "platform/window/VideoSystem.h"

#include <cstdio>

namespace larder_shared {

int runGameProgram(const char* gameName, const char* archive, LarderFrame* (*makeFrame)())
{
    // The games use no script: the binding goes off before anything else.
    sprite::luaDisabled = true;
    // One copy per user: a second start brings the first forward and ends
    // before it has read or written anything.
    platform::SingleInstance instance(gameName);
    if (!instance.acquire()) {
        std::fprintf(stderr, "%s: another copy runs; it was asked to come forward\n", gameName);
        return 0;
    }
    platform::VideoSystem video;
    if (!video.ok()) {
        std::fprintf(stderr, "%s: no display\n", gameName);
        return 1;
    }
    window::Cursor::initCursors();
    try {
        lang::ResourceFile::open(archive);
    } catch (lang::Exception* error) {
        std::fprintf(stderr, "%s: %s\n", gameName, error->getMessage().c_str());
        error->release();
        return 1;
    }

    LarderFrame* frame = makeFrame();
    if (frame->init(nullptr, util::RectangleNM(0, 0, 800, 600)))
        platform::runUntilClosed([frame] { return frame->getFrameWindow(); }, instance);
    frame->release();
    lang::ResourceFile::releaseGlobal();
    return 0;
}

} // namespace larder_shared
