// TransitionDemo: every transition code on a card sprite and then on the
// whole screen, in 40 ms logic frames, in an 800 x 600 window; a ball moves
// by its Lua script. Ends after the last code or when the window closes.
#include "oldengine/lang/String.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/demo/TransitionDemo.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/Clock.h"
#include "platform/window/EventPump.h"
#include "platform/window/VideoSystem.h"

#include <cstdio>

int main()
{
    // The demo has its scripts: the binding goes on before any sprite.
    sprite::luaDisabled = false;
    sprite::LuaHost::instance().setScriptFolder(lang::String("scripts"));

    platform::VideoSystem video;
    if (!video.ok()) {
        std::fprintf(stderr, "TransitionDemo: no display\n");
        return 1;
    }
    window::Cursor::initCursors();
    auto* frame = new window::Frame;
    frame->m_clientWidth = transitiondemo::TransitionDemo::screenWidth;
    frame->m_clientHeight = transitiondemo::TransitionDemo::screenHeight;
    if (!frame->create(nullptr, util::RectangleNM(0, 0, frame->m_clientWidth, frame->m_clientHeight))) {
        std::fprintf(stderr, "TransitionDemo: no window\n");
        frame->release();
        return 1;
    }
    frame->setVisible(true);

    auto* demo = new transitiondemo::TransitionDemo;
    demo->runScript();
    demo->startStage(0);
    platform::EventPump events;
    window::Graphics* graphics = frame->getGraphics();
    uint64_t next = platform::nowMs();
    while (!demo->finished() && frame->isVisible() && !window::process::isShuttingDown()) {
        events.pump();
        if (window::Graphics* context = graphics->create()) {
            demo->paint(context);
            context->dispose();
            context->release();
        }
        demo->step();
        next += 40;
        const uint64_t now = platform::nowMs();
        if (next > now)
            platform::sleepMs(next - now);
    }
    graphics->release();
    demo->release();
    frame->close();
    frame->release();
    return 0;
}
