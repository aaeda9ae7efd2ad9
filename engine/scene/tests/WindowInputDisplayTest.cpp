// Needs an X server: the window is made on the display and events are put
// into the system's queue.
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/runtime/MessageSender.h"
#include "platform/window/EventPump.h"
#include "testing/InputTestSupport.h"
#include "testing/SharedDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Vantor {
namespace {

using input_test::ListenerNode;
using input_test::Log;

// A real window joined to a message bus. It is made in SetUp() and not in a constructor, because
// GTEST_SKIP() there keeps the test body from running; the window is then still null.
struct GameWindowDisplay : ::testing::Test {
    std::shared_ptr<MessageSender> bus = std::make_shared<MessageSender>();
    std::shared_ptr<GameWindowWin32> window;

    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        window = GameWindowWin32::createFromManifest("Quillmarch test", 320, 240, true, bus);
        ASSERT_TRUE(window->window());
    }
    // Sends the event through SDL's queue and drains it at once, so the window has handled it when
    // this returns. SDL copies the event, so the local one may go.
    void push(SDL_Event event)
    {
        SDL_PushEvent(&event);
        platform::EventPump().pump();
    }
    SDL_Event mouseButton(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        // The event carries the window's id so that it can be matched to this window; the
        // remaining fields start out as zero.
        event.button.windowID = window->window()->id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
};

TEST_F(GameWindowDisplay, OpensCentredOnThePrimaryScreen)
{
    platform::Rect screen = platform::displayBounds(0);
    platform::Rect outer = window->getWindowRect();
    // A difference of one pixel is allowed, since halving an odd remainder has to round.
    EXPECT_NEAR(outer.x, (screen.width - outer.width) / 2, 1);
    EXPECT_NEAR(outer.y, (screen.height - outer.height) / 2, 1);
    EXPECT_EQ(window->getClientRect().width, 320);
    EXPECT_TRUE(window->window()->isVisible());
}

TEST_F(GameWindowDisplay, MouseEventsReachAListenerInGameUnits)
{
    SmartPtr<GameTree> tree = new GameTree();
    Log log;
    SmartPtr<ListenerNode> node(new ListenerNode("node", log));
    node->becomeChildOf(tree.get());
    auto handler = std::make_shared<InputHandler>(window, tree);
    bus->addListener(handler);
    // The renderer draws a 640 x 480 game into the 320 x 240 window.
    window->width = 640;
    window->height = 480;
    window->scaleX = 2.0f;
    window->scaleY = 2.0f;
    // Window points are scaled first and then moved by the offset: x is 50 * 2 - 10 = 90, and y is
    // 60 * 2 = 120 with no vertical offset set.
    window->offsetX = 10.0f;

    push(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 60));
    push(mouseButton(SDL_MOUSEBUTTONUP, 51, 61));
    EXPECT_TRUE(log.empty()); // delivered in the next frame
    handler->update(16);
    // The real pointer may move over the new window too.
    std::erase_if(log, [](const std::string& entry) { return entry.starts_with("node:move"); });
    EXPECT_EQ(log, (Log{"node:down@90,120", "node:up"}));
}

TEST_F(GameWindowDisplay, HiddenCursorRequestHidesThePointerOverTheGame)
{
    // The pointer has to be over the game for the request to matter, so its place is asserted
    // before going on.
    window->window()->moveMouse(20, 20);
    ASSERT_EQ(window->cursorPosition(), (Point_t<int>{20, 20}));
    // The variable's address serves as the requester's identity; removing the request takes the
    // same cursor and address as adding it.
    int requester = 0;
    window->addCursorRequest(GameWindow::kHiddenCursor, &requester);
    window->updateCursor();
    // SDL_QUERY asks for the state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window->removeCursorRequest(GameWindow::kHiddenCursor, &requester);
    window->updateCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(GameWindowDisplay, EscapeLeavesFullScreenOnlyWhenAWindowFits)
{
    std::vector<bool> modes;
    struct ModeListener : iMessageListener {
        std::vector<bool>* modes;
        void onMessage(const Message& m) override
        {
            if (m.type() == kMsgFullScreenChanged)
                modes->push_back(Message::boolData(m)->value);
        }
    };
    auto listener = std::make_shared<ModeListener>();
    // A local struct cannot use the test's local variables, so it gets a pointer to the list.
    listener->modes = &modes;
    bus->addListener(listener);
    platform::WindowEvent escape;
    escape.type = platform::WindowEventType::KeyDown;
    escape.virtualKey = 27;

    // Switching through this call sends no message, as the list checked at the end holds a single
    // entry.
    window->setFullscreenFlag(true);
    window->windowedPossible = false;
    // With no room for a window the key is ignored: the mode stays and no message is sent.
    window->onEvent(escape);
    EXPECT_TRUE(window->fullscreen);
    window->windowedPossible = true;
    window->onEvent(escape);
    EXPECT_FALSE(window->fullscreen);
    EXPECT_TRUE(window->window()); // made again, framed
    EXPECT_EQ(modes, std::vector<bool>{false});
}

} // namespace
} // namespace Vantor
