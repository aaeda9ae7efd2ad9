/*
 * Feeds hand-built SDL events to an EventTranslator and compares the WindowEvents that come out,
 * without opening a window or a display. The small builder functions fill in just the fields a
 * test needs, and translate() returns the result of one call in a fresh list. One input may give
 * no event, one or two. The translator remembers held buttons and the files of an unfinished drop
 * between calls, so the order of calls within a test matters. Modifier keys and the mouse capture
 * are process-wide state, which the fixture resets after each test.
 */
#include "platform/window/EventTranslator.h"
#include "platform/window/WindowRegistry.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::EventTranslator;
using platform::MouseButton;
using platform::WindowEvent;
using platform::WindowEventType;
namespace State = platform::InputState;

namespace {

// Not zero, because window id 0 marks an event that belongs to no window, and the registry uses 0
// for no capture.
constexpr Uint32 kWindow = 7;

SDL_Event button(Uint32 type, Uint8 which, Uint8 clicks, Sint32 x = 10, Sint32 y = 20)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = kWindow;
    event.button.button = which;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The modifiers travel in the event itself here, while the button tests set them through
// SDL_SetModState.
SDL_Event key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.windowID = kWindow;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event windowEvent(Uint8 what, Uint32 id = kWindow)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = what;
    return event;
}

// The name is passed without a copy and may be a literal, so the translator has to copy it and
// must not free it.
SDL_Event drop(Uint32 type, const char* file = nullptr)
{
    SDL_Event event{};
    event.type = type;
    event.drop.windowID = kWindow;
    event.drop.file = const_cast<char*>(file);
    return event;
}

class EventTranslatorTest : public ::testing::Test {
protected:
    // Both settings outlive the translator; a modifier or capture left behind would change the
    // results of the tests that follow.
    ~EventTranslatorTest() override
    {
        SDL_SetModState(KMOD_NONE);
        platform::window_registry::setCaptureId(0);
    }

    std::vector<WindowEvent> translate(const SDL_Event& event)
    {
        std::vector<WindowEvent> out;
        translator.translate(event, out);
        return out;
    }

    // Made anew for each test, so no held button or half-finished drop carries over.
    EventTranslator translator;
};

TEST_F(EventTranslatorTest, EverySecondPressOfARunIsADoubleClick)
{
    // SDL keeps counting the presses of a quick run, so the even counts are the double clicks:
    // four quick presses make two double clicks, not three.
    const struct {
        Uint8 clicks;
        bool doubleClick;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}};
    for (const auto& c : cases) {
        auto out = translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.clicks));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].doubleClick, c.doubleClick) << int(c.clicks);
        // The release keeps the button from counting as held when the next case presses it.
        translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.clicks));
    }
}

TEST_F(EventTranslatorTest, ButtonsCarryTheHeldButtonsAndModifiers)
{
    // One left and one right modifier: the translated state has a single flag for each kind,
    // whichever side is held.
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
    auto down = translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 3, 4));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, WindowEventType::MouseDown);
    EXPECT_EQ(down[0].windowId, kWindow);
    EXPECT_EQ(down[0].button, MouseButton::Right);
    // The state includes the button that has just gone down.
    EXPECT_EQ(down[0].state, State::Right | State::Shift | State::Control);
    EXPECT_EQ(down[0].x, 3);
    EXPECT_EQ(down[0].y, 4);

    SDL_SetModState(KMOD_NONE);
    // The right button is still held from above. With the middle one added, releasing the right
    // must leave the middle flag alone.
    translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1));
    auto up = translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, WindowEventType::MouseUp);
    EXPECT_EQ(up[0].button, MouseButton::Right);
    EXPECT_EQ(up[0].state, State::Middle); // the released button is no longer held

    // Side buttons have no message of their own.
    EXPECT_TRUE(translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1)).empty());
}

TEST_F(EventTranslatorTest, ACapturedDragReportsPositionsOutsideTheWindow)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = kWindow;
    // No press came before, so the held button can be learned only from the mask in the motion
    // event.
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = -5;
    motion.motion.y = 900;
    auto out = translate(motion);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEventType::MouseMove);
    // Positions are passed on unclamped, negative ones too, so that a drag can be followed beyond
    // the window's edges.
    EXPECT_EQ(out[0].x, -5);
    EXPECT_EQ(out[0].y, 900);
    EXPECT_EQ(out[0].state, State::Left);
}

TEST_F(EventTranslatorTest, WheelStepsAreNotchesAwayFromTheUser)
{
    // A flipped wheel reports its steps with the opposite sign, so 2 becomes -2; half a notch
    // stays a fraction and is not rounded away.
    const struct {
        float preciseY;
        Uint32 direction;
        float expected;
    } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1}, {-0.5f, SDL_MOUSEWHEEL_NORMAL, -0.5f}, {2, SDL_MOUSEWHEEL_FLIPPED, -2}};
    for (const auto& c : cases) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = kWindow;
        // The whole-number step field stays 0, so the result must come from the precise one.
        wheel.wheel.preciseY = c.preciseY;
        wheel.wheel.direction = c.direction;
        wheel.wheel.mouseX = 30;
        auto out = translate(wheel);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_FLOAT_EQ(out[0].wheel, c.expected);
        EXPECT_EQ(out[0].x, 30);
    }
    // A purely horizontal turn has no vertical step and gives no event, rather than one with a
    // step of 0.
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.preciseX = 1;
    EXPECT_TRUE(translate(sideways).empty());
}

TEST_F(EventTranslatorTest, KeysCarryTheirVirtualKeyAndControlKeysTypeTheirCharacter)
{
    // SDL sends no text input for Return, so the translator adds the carriage return itself, after
    // the key event. The key has no printable character, hence keyCharacter 0.
    auto enter = translate(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN));
    ASSERT_EQ(enter.size(), 2u);
    EXPECT_EQ(enter[0].type, WindowEventType::KeyDown);
    EXPECT_EQ(enter[0].virtualKey, 13);
    EXPECT_EQ(enter[0].keyCharacter, 0u);
    EXPECT_EQ(enter[1].type, WindowEventType::Text);
    EXPECT_EQ(enter[1].text, "\r");
    // The release gives the key event alone; the character is typed once, on the press.
    EXPECT_EQ(translate(key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN)).size(), 1u);

    // A held C with Control: the virtual key is the capital letter, keyCharacter the plain one
    // from the keysym, and the repeat flag is carried over.
    auto letter = translate(key(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, 1, KMOD_LCTRL));
    ASSERT_EQ(letter.size(), 1u); // its text comes from the system's text input
    EXPECT_EQ(letter[0].virtualKey, 'C');
    EXPECT_EQ(letter[0].keyCharacter, U'c');
    EXPECT_TRUE(letter[0].repeat);
    EXPECT_EQ(letter[0].state, State::Control);

    auto rightCtrl = translate(key(SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL));
    ASSERT_EQ(rightCtrl.size(), 1u);
    EXPECT_EQ(rightCtrl[0].type, WindowEventType::KeyUp);
    // Both Control keys share code 17; the extended flag marks the right one.
    EXPECT_EQ(rightCtrl[0].virtualKey, 17);
    EXPECT_TRUE(rightCtrl[0].extended);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = kWindow;
    // The event holds its text in a fixed array, so the copy is bounded by the array's size.
    SDL_strlcpy(text.text.text, "\xc3\xa4", sizeof text.text.text);
    auto typed = translate(text);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].text, "\xc3\xa4");
}

TEST_F(EventTranslatorTest, WindowStateChangesBecomeTheirEvents)
{
    const struct {
        Uint8 sdl;
        WindowEventType type;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, WindowEventType::Activated},
        {SDL_WINDOWEVENT_FOCUS_LOST, WindowEventType::Deactivated},
        {SDL_WINDOWEVENT_MINIMIZED, WindowEventType::Minimised},
        {SDL_WINDOWEVENT_RESTORED, WindowEventType::Restored},
        {SDL_WINDOWEVENT_MAXIMIZED, WindowEventType::Maximised},
        {SDL_WINDOWEVENT_LEAVE, WindowEventType::MouseLeave},
        {SDL_WINDOWEVENT_CLOSE, WindowEventType::CloseRequested},
        {SDL_WINDOWEVENT_EXPOSED, WindowEventType::Exposed},
        {SDL_WINDOWEVENT_DISPLAY_CHANGED, WindowEventType::DisplayChanged},
    };
    for (const auto& c : cases) {
        auto out = translate(windowEvent(c.sdl));
        // Nothing is captured in this test, so losing the focus gives one event here; with a
        // capture it gives two.
        ASSERT_EQ(out.size(), 1u) << int(c.sdl);
        EXPECT_EQ(out[0].type, c.type) << int(c.sdl);
        EXPECT_EQ(out[0].windowId, kWindow);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto out = translate(quit);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEventType::Quit);
    // A quit names no window, which lets the pump hand it to every one.
    EXPECT_EQ(out[0].windowId, 0u);
}

TEST_F(EventTranslatorTest, LosingTheFocusWhileCapturingLosesTheCaptureFirst)
{
    // The loss of focus by another window, id 8, must leave the capture of window 7 in place.
    platform::window_registry::setCaptureId(kWindow);
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, kWindow + 1)).size(), 1u);

    auto out = translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The capture's end is reported before the deactivation, so a handler can drop its drag before
    // it learns that the window is inactive.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, WindowEventType::CaptureLost);
    EXPECT_EQ(out[1].type, WindowEventType::Deactivated);
    EXPECT_EQ(platform::window_registry::captureId(), 0u);
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_MINIMIZED)).size(), 1u); // lost only once
}

TEST_F(EventTranslatorTest, TheFilesOfOneDropArriveTogether)
{
    // Between begin and complete the files are only collected; the complete event releases them as
    // one list, in the order they came.
    EXPECT_TRUE(translate(drop(SDL_DROPBEGIN)).empty());
    EXPECT_TRUE(translate(drop(SDL_DROPFILE, "/tmp/a level.txt")).empty());
    EXPECT_TRUE(translate(drop(SDL_DROPFILE, "/tmp/b.txt")).empty());
    auto out = translate(drop(SDL_DROPCOMPLETE));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEventType::FilesDropped);
    EXPECT_EQ(out[0].windowId, kWindow);
    EXPECT_EQ(out[0].files, (std::vector<std::string>{"/tmp/a level.txt", "/tmp/b.txt"}));

    // A system that sends no begin and end: each file is a drop of its own.
    auto single = translate(drop(SDL_DROPFILE, "/tmp/c.txt"));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].files, std::vector<std::string>{"/tmp/c.txt"});
    // The list was emptied when it was handed out, so a stray complete event reports no files a
    // second time.
    EXPECT_TRUE(translate(drop(SDL_DROPCOMPLETE)).empty());
}

} // namespace
