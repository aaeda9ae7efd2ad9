/*
 * Checks how window-system events and cursor requests turn into engine messages. A fake window or
 * a GameWindowWin32 shares a message bus with a collecting listener, so a test feeds events in and
 * then compares the ordered list of message types, and in places their data. The window's scale
 * and offset shape the positions in those messages. Some tests set the global gApplication and
 * clear it again at their end, and the marks for a dirty frame and a lost picture are shared too,
 * so tests take them once before they measure.
 */
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/frame/runtime/MessageSender.h"
#include "testing/FakeGameWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vantor {
namespace {

using input_test::FakeWindow;
using platform::WindowEvent;
using platform::WindowEventType;

// Keeps every message the window sends.
class Collector : public iMessageListener {
public:
    void onMessage(const Message& message) override { messages.push_back(message); }
    // Reduces the messages to their type numbers, so that one comparison checks which messages
    // came, how many and in what order.
    std::vector<int> types() const
    {
        std::vector<int> all;
        for (const Message& message : messages)
            all.push_back(message.type());
        return all;
    }
    // Oldest first. Tests index into it to read the data of a message, so an extra message early
    // on shifts all later positions.
    std::vector<Message> messages;
};

// The listener joins the bus in this constructor. A derived fixture builds its window only
// afterwards, so the collector is already listening when that window appears.
struct WindowTest : ::testing::Test {
    std::shared_ptr<MessageSender> bus = std::make_shared<MessageSender>();
    std::shared_ptr<Collector> sent = std::make_shared<Collector>();

    WindowTest() { bus->addListener(sent); }
};

// A game position is pixel times scale minus offset, for each axis. Pixel (60, 40) gives 60 * 2 -
// 100 = 20 and 40 * 0.5 - 10 = 10. Results below zero become -1, and results past the far side are
// held at the width or height: 500 * 2 - 100 = 900 becomes 800.
TEST(GameWindow, PixelsBecomeGameUnitsScaledThenOffset)
{
    FakeWindow window;
    window.width = 800;
    window.height = 600;
    window.scaleX = 2.0f;
    window.scaleY = 0.5f;
    window.offsetX = 100.0f;
    window.offsetY = 10.0f;
    struct Case {
        float px, py;
        Point_t<float> game;
    };
    const Case cases[] = {
        {60, 40, {20, 10}}, // inside
        {40, 10, {-1, -1}}, // left of and above the game area
        {500, 2000, {800, 600}}, // past the far edges: the edges
        {65535, 30, {-1, 5}}, // beyond 60000 (a wrapped negative pixel)
    };
    for (const Case& c : cases) {
        Point_t<float> game = window.pixelToGame(c.px, c.py);
        EXPECT_EQ(game, c.game) << c.px << "," << c.py;
    }
}

// Cursor requests are kept per id and owner, and the highest id wins. With custom cursors off,
// 1003 is passed over although its request still stands, and 2 is next. Four calls to updateCursor
// give three messages, because the one after the removals for owner a finds 2 still chosen through
// owner b.
TEST_F(WindowTest, HighestRaisedCursorIdIsShown)
{
    auto window = std::make_shared<FakeWindow>(bus);
    // Only the addresses of these variables matter: they tell the owners of the requests apart.
    int a = 0, b = 0, scene = 0;
    window->addCursorRequest(2, &a);
    window->addCursorRequest(2, &b);
    window->addCursorRequest(1003, &scene);
    window->updateCursor();
    EXPECT_EQ(window->cursorId, 1003);
    EXPECT_FALSE(window->systemCursor()); // the renderer draws the image
    window->customCursorsEnabled = false;
    window->updateCursor();
    EXPECT_EQ(window->cursorId, 2);
    EXPECT_EQ(window->systemCursor(), platform::SystemCursor::Hand);
    window->removeCursorRequest(2, &a);
    window->removeCursorRequest(2, &a); // not there any more: nothing changes
    window->updateCursor();
    EXPECT_EQ(window->cursorId, 2);
    // With this the last request for 2 is gone. The one for 1003 remains but does not count while
    // custom cursors are off, so the hidden cursor raised next becomes the choice.
    window->removeCursorRequest(2, &b);
    window->addCursorRequest(GameWindow::kHiddenCursor, &a);
    window->updateCursor();
    EXPECT_FALSE(window->systemCursor());
    EXPECT_EQ(sent->types(), (std::vector<int>{kMsgCursorChanged, kMsgCursorChanged, kMsgCursorChanged}));
}

// Ids 1 and 2 both show the hand and 8 shows nothing. Ids without a cursor of their own, such as
// -3, 9 and 999, fall back to the arrow.
TEST_F(WindowTest, EachCursorIdBelowTheCustomOnesShowsItsSystemCursor)
{
    using platform::SystemCursor;
    struct Case {
        int id;
        std::optional<SystemCursor> shown;
    };
    const Case cases[] = {
        {-3, SystemCursor::Arrow}, {0, SystemCursor::Arrow}, {1, SystemCursor::Hand},        {2, SystemCursor::Hand},
        {3, SystemCursor::IBeam},  {4, SystemCursor::Wait},  {5, SystemCursor::AppStarting}, {6, SystemCursor::Help},
        {7, SystemCursor::No},     {8, std::nullopt},        {9, SystemCursor::Arrow},       {999, SystemCursor::Arrow},
    };
    for (const Case& c : cases) {
        // A new window for each case, since a higher id left over from an earlier case would win
        // over the one under test.
        auto window = std::make_shared<FakeWindow>(bus);
        int owner = 0;
        window->addCursorRequest(c.id, &owner);
        window->updateCursor();
        EXPECT_EQ(window->systemCursor(), c.shown) << c.id;
    }
}

// What is shown and what is chosen are separate. Outside the game area the system arrow appears,
// yet cursorId stays 8, so the hidden cursor comes back on re-entry without a new request. Three
// updates give only two messages.
TEST_F(WindowTest, LeavingTheGameAreaShowsTheArrowAndKeepsTheChoice)
{
    auto window = std::make_shared<FakeWindow>(bus);
    int button = 0;
    window->addCursorRequest(8, &button);
    window->updateCursor();
    // A negative x puts the pointer to the left of the game area.
    window->pointer = {-5, 10};
    window->updateCursor();
    EXPECT_EQ(window->systemCursor(), platform::SystemCursor::Arrow);
    EXPECT_EQ(window->cursorId, 8);
    window->pointer = {5, 10};
    window->updateCursor();
    EXPECT_FALSE(window->systemCursor()); // hidden again
    EXPECT_EQ(sent->types(), (std::vector<int>{kMsgCursorChanged, kMsgCursorChanged}));
}

// An id in the custom range with no image behind it is still the chosen id. Neither a custom nor a
// system cursor is shown then, and the choice is applied once.
TEST_F(WindowTest, UndefinedCustomCursorHidesThePointer)
{
    auto window = std::make_shared<FakeWindow>(bus);
    int scene = 0;
    window->addCursorRequest(1200, &scene);
    window->updateCursor();
    EXPECT_EQ(window->cursorId, 1200);
    EXPECT_FALSE(window->isCustomCursorShowing());
    EXPECT_FALSE(window->systemCursor());
    EXPECT_EQ(window->cursorsApplied, 1);
}

// A MouseCursorCounter finds its window through gApplication, so it can exist before there is an
// application. Each push adds one request and each pop takes one away: two pushes and one pop
// leave 2 chosen, and the second pop brings the choice back to 0, the value without requests.
TEST(MouseCursorCounter, RequestsReachTheApplicationWindow)
{
    MouseCursorCounter orphan(4, nullptr);
    orphan.raise(); // no application: nothing happens
    gApplication = std::make_shared<ApplicationCore>();
    auto window = std::make_shared<FakeWindow>();
    gApplication->setGameWindow(window);
    {
        int owner = 0;
        MouseCursorCounter request(2, &owner);
        request.push();
        request.push(); // twice in the list
        request.pop();
        EXPECT_EQ(window->chooseCursorId(), 2);
        request.pop();
        EXPECT_EQ(window->chooseCursorId(), 0);
        request.raise();
        // Shares its owner address with the request for 2, but the ids differ, so both stand side
        // by side and the higher one, 5, is chosen.
        MouseCursorCounter busy(5, &owner);
        busy.raise();
        EXPECT_EQ(window->chooseCursorId(), 5);
    } // raised requests are withdrawn with their owners
    EXPECT_EQ(window->chooseCursorId(), 0);
    // Later tests in this process must not find this application and its window.
    gApplication.reset();
}

// Events of the window system, given to the window procedure of a window
// that has no system window behind it.
struct WindowEventsTest : WindowTest {
    std::shared_ptr<GameWindowWin32> window = std::make_shared<GameWindowWin32>(true, bus);

    // Sets the size of the game area, which is also the limit for mouse positions: a y of 700
    // arrives as 600.
    WindowEventsTest()
    {
        window->width = 800;
        window->height = 600;
    }
    // Fills in only the type and the position; all other fields keep the defaults of WindowEvent,
    // and a test sets those it needs.
    static WindowEvent event(WindowEventType type, int x = 0, int y = 0)
    {
        WindowEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        return e;
    }
    // A button event at pixel (20, 30). The left button and Alt are marked as held whichever
    // button is pressed, so a test can see which state flags get through to the message.
    static WindowEvent press(WindowEventType type, platform::MouseButton button, bool doubleClick = false)
    {
        WindowEvent e = event(type, 20, 30);
        e.button = button;
        e.doubleClick = doubleClick;
        e.state = platform::InputState::Left | platform::InputState::Alt;
        return e;
    }
    // Reads the mouse data of the message at this index. at() throws when fewer messages came,
    // where plain indexing would read past the end.
    std::shared_ptr<MouseMessageData> mouse(std::size_t index) const
    {
        return sent->messages.at(index).dataAs<MouseMessageData>();
    }
};

// Pixel x 20 becomes 20 * 0.5 - 4 = 6, while y stays 30. The move to (-3, 700) gives x = -5.5,
// reported as -1, and y held at the height, 600. A double click has no message type of its own: it
// is a second button-down with a flag set.
TEST_F(WindowEventsTest, MouseEventsBecomeMouseMessagesInGameUnits)
{
    window->scaleX = 0.5f;
    window->offsetX = 4.0f;
    using platform::MouseButton;
    window->onEvent(press(WindowEventType::MouseDown, MouseButton::Left));
    window->onEvent(press(WindowEventType::MouseDown, MouseButton::Left, true));
    window->onEvent(press(WindowEventType::MouseUp, MouseButton::Left));
    window->onEvent(press(WindowEventType::MouseDown, MouseButton::Middle));
    window->onEvent(press(WindowEventType::MouseUp, MouseButton::Middle));
    window->onEvent(press(WindowEventType::MouseDown, MouseButton::Right));
    window->onEvent(press(WindowEventType::MouseUp, MouseButton::Right));
    window->onEvent(event(WindowEventType::MouseMove, -3, 700)); // dragged outside
    WindowEvent wheel = event(WindowEventType::MouseWheel);
    // The wheel amount reaches the message as it is, without the scale that positions go through.
    wheel.wheel = 0.5f;
    window->onEvent(wheel);
    window->onEvent(event(WindowEventType::MouseLeave));
    EXPECT_EQ(sent->types(),
              (std::vector<int>{kMsgLeftButtonDown, kMsgLeftButtonDown, kMsgLeftButtonUp, kMsgMiddleButtonDown,
                                kMsgMiddleButtonUp, kMsgRightButtonDown, kMsgRightButtonUp, kMsgMouseMove,
                                kMsgMouseWheel, kMsgMouseLeave}));
    EXPECT_EQ(mouse(0)->x, 6.0f);
    EXPECT_EQ(mouse(0)->y, 30.0f);
    EXPECT_EQ(mouse(0)->buttons, MouseMessageData::kLeft); // Alt is not a mouse flag
    EXPECT_FALSE(mouse(0)->doubleClick);
    EXPECT_TRUE(mouse(1)->doubleClick);
    // Index 7 is the mouse move, after three left, two middle and two right button messages.
    EXPECT_EQ(mouse(7)->x, -1.0f);
    EXPECT_EQ(mouse(7)->y, 600.0f);
    EXPECT_EQ(sent->messages[8].dataAs<ScrollMessageData>()->delta, 0.5f);
}

// A close request goes out as a message that carries a CancelMessage, and the window reads the
// cancel flag once the listeners have had it. With veto set the application keeps running; without
// it the run ends. Both attempts send kMsgCloseRequested.
TEST_F(WindowEventsTest, CloseRequestMayBeCancelledTheSessionsEndNot)
{
    gApplication = std::make_shared<ApplicationCore>();
    bool veto = true;
    struct Vetoer : iMessageListener {
        // A pointer to the test's own variable, so that the answer can be changed after the
        // listener has joined the bus.
        bool* veto;
        void onMessage(const Message& m) override
        {
            // The data is null for a message of another kind, which is then left alone.
            if (auto request = m.dataAs<CancelMessage>())
                request->cancel = *veto;
        }
    };
    auto vetoer = std::make_shared<Vetoer>();
    vetoer->veto = &veto;
    bus->addListener(vetoer);
    window->onEvent(event(WindowEventType::CloseRequested));
    EXPECT_TRUE(gApplication->isRunning());
    veto = false;
    window->onEvent(event(WindowEventType::CloseRequested));
    EXPECT_FALSE(gApplication->isRunning());
    EXPECT_EQ(sent->types(), (std::vector<int>{kMsgCloseRequested, kMsgCloseRequested}));

    // The session ending (SIGTERM, a log-out) asks no one and cannot be
    // cancelled: the run stops, saves and exits.
    gApplication->setRunning(true);
    // The listener would refuse again, so a stopped run shows that it was not asked.
    veto = true;
    window->onEvent(event(WindowEventType::Quit));
    EXPECT_FALSE(gApplication->isRunning());
    EXPECT_EQ(sent->types(), (std::vector<int>{kMsgCloseRequested, kMsgCloseRequested}));
    gApplication.reset();
}

// Messages tell of changes, so the second Deactivated sends nothing. Restored sends two: the
// minimised state going back to false, then kMsgWindowRestored. That is why five effective events
// give six messages, with the full-screen state at index 5.
TEST_F(WindowEventsTest, WindowStatesBecomeMessages)
{
    window->onEvent(event(WindowEventType::Deactivated));
    window->onEvent(event(WindowEventType::Deactivated)); // no change
    window->onEvent(event(WindowEventType::Activated));
    window->onEvent(event(WindowEventType::Minimised));
    window->onEvent(event(WindowEventType::Restored));
    window->onEvent(event(WindowEventType::DisplayChanged));
    EXPECT_EQ(sent->types(),
              (std::vector<int>{kMsgActivationChanged, kMsgActivationChanged, kMsgMinimizedChanged,
                                kMsgMinimizedChanged, kMsgWindowRestored, kMsgFullScreenChanged}));
    EXPECT_FALSE(Message::boolData(sent->messages[0])->value);
    EXPECT_TRUE(Message::boolData(sent->messages[2])->value);
    EXPECT_FALSE(Message::boolData(sent->messages[5])->value);
    EXPECT_FALSE(window->minimised);

    // A window made again (back from full screen, after a display change)
    // comes back at the place it was given, not where it was dragged.
    window->x = 100;
    window->y = 50;
    window->onEvent(event(WindowEventType::Moved, 300, 200));
    EXPECT_EQ(window->x, 100);
    EXPECT_EQ(window->y, 50);
}

// The cases share one window and run in order. Each starts with a cleared mark, so a mark left by
// the case before cannot make it pass.
TEST_F(WindowEventsTest, EveryWindowEventAndWindowMessageAsksForTheNextFrameToBeDrawn)
{
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"exposed", [&] { window->onEvent(event(WindowEventType::Exposed)); }},
        {"resized", [&] { window->onEvent(event(WindowEventType::Resized, 1024, 768)); }},
        {"a mouse move", [&] { window->onEvent(event(WindowEventType::MouseMove, 5, 5)); }},
        {"a key", [&] { window->onEvent(event(WindowEventType::KeyDown)); }},
        {"focus", [&] { window->onEvent(event(WindowEventType::Activated)); }},
        {"a display change", [&] { window->onEvent(event(WindowEventType::DisplayChanged)); }},
        {"restored", [&] { window->onEvent(event(WindowEventType::Restored)); }},
        {"a cursor change",
         [&] {
             // No event reaches this window. The mark has to come from the message it sends on the
             // bus when its cursor changes.
             auto other = std::make_shared<FakeWindow>(bus);
             other->addCursorRequest(2, this);
             other->updateCursor();
         }},
    };
    for (const Case& c : cases) {
        // Taking the mark also clears it; the result is of no interest here.
        takeFrameDirty();
        c.apply();
        EXPECT_TRUE(takeFrameDirty()) << c.what;
    }
    // The last round of the loop has taken the mark and nothing has happened since.
    EXPECT_FALSE(takeFrameDirty()) << "taking the mark clears it";
}

// A dirty frame and a lost picture are two marks. A move or a resize asks for a new frame, but
// only the exposure also says that the old picture is gone.
TEST_F(WindowEventsTest, OnlyAnExposureTellsThatTheWindowLostItsPicture)
{
    // Clears a mark that an earlier test may have left, since the mark does not belong to this
    // window.
    takePictureLost();
    window->onEvent(event(WindowEventType::MouseMove, 5, 5));
    window->onEvent(event(WindowEventType::Resized, 1024, 768));
    EXPECT_FALSE(takePictureLost());
    window->onEvent(event(WindowEventType::Exposed));
    EXPECT_TRUE(takePictureLost());
}

// In full screen, losing the focus also minimises the window and gaining it undoes that. Each time
// the minimised message comes before the activation message. The display change between them adds
// nothing to the list.
TEST_F(WindowEventsTest, FullScreenWindowMinimisesWhenItLosesTheFocus)
{
    window->setFullscreenFlag(true);
    window->onEvent(event(WindowEventType::Deactivated));
    EXPECT_TRUE(window->minimised);
    window->onEvent(event(WindowEventType::DisplayChanged)); // ignored in full screen
    window->onEvent(event(WindowEventType::Activated));
    EXPECT_FALSE(window->minimised);
    EXPECT_EQ(
        sent->types(),
        (std::vector<int>{kMsgMinimizedChanged, kMsgActivationChanged, kMsgMinimizedChanged, kMsgActivationChanged}));
}

// The scale and offset are untouched here, so the drop point (10, 20) arrives with the same
// numbers. A path with a space in it stays one entry.
TEST_F(WindowEventsTest, DroppedFilesArriveWithTheDropPoint)
{
    WindowEvent drop = event(WindowEventType::FilesDropped, 10, 20);
    drop.files = {"/tmp/a b.txt", "/tmp/c"};
    window->onEvent(drop);
    auto data = sent->messages.at(0).dataAs<DragDropMessageData>();
    // Stops the test here if the message carries other data, as the lines below use the pointer.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->value.size(), 2u);
    EXPECT_EQ(data->value[0], "/tmp/a b.txt");
    EXPECT_EQ(data->x, 10.0f);
    EXPECT_EQ(data->y, 20.0f);
}

// One key as the window system reports it (virtualKey, extended) and the values expected in the
// message. side is 0 for a key without sides, 1 for left and 2 for right; sideKeyCode then names
// the key of that side and otherwise equals keyCode.
struct KeyCase {
    int virtualKey;
    bool extended;
    int character;
    int keyCode;
    int side;
    int sideKeyCode;
};

// Letters and digits carry only a character, with key code 0. The extended flag settles the side
// of Ctrl: key 17 with the flag is the right one, and Shift and Alt without it are the left ones.
// Numpad keys count up from 96, so 100 gives 100 - 96 = 4, both as the character '4' and as
// kKeyNumpad0 + 4.
TEST_F(WindowEventsTest, KeysBecomeKeyMessagesWithEngineCodes)
{
    const KeyCase cases[] = {
        {'A', false, 'A', 0, 0, 0},
        {'7', false, '7', 0, 0, 0},
        {13, false, 10, kKeyEnter, 0, kKeyEnter},
        {8, false, 8, kKeyBackspace, 0, kKeyBackspace},
        {46, true, 127, kKeyDelete, 0, kKeyDelete},
        {100, false, '4', kKeyNumpad0 + 4, 0, kKeyNumpad0 + 4},
        {107, false, '+', kKeyAdd, 0, kKeyAdd},
        {188, false, ',', kKeyComma, 0, kKeyComma},
        {16, false, 0, kKeyShift, 1, kKeyLeftShift},
        {17, true, 0, kKeyCtrl, 2, kKeyRightCtrl},
        {18, false, 0, kKeyAlt, 1, kKeyLeftAlt},
        {92, true, 0, kKeyWindows, 2, kKeyRightWindows},
        {119, false, 0, kKeyF8, 0, kKeyF8},
        {37, true, 0, kKeyLeft, 0, kKeyLeft},
    };
    for (const KeyCase& c : cases) {
        // Keeps the message of this case at index 0.
        sent->messages.clear();
        WindowEvent key = event(WindowEventType::KeyUp);
        key.virtualKey = c.virtualKey;
        key.extended = c.extended;
        window->onEvent(key);
        ASSERT_EQ(sent->types(), std::vector<int>{kMsgKeyUp}) << c.virtualKey;
        auto data = sent->messages[0].dataAs<KeyboardMessageData>();
        EXPECT_EQ(data->code, c.character) << c.virtualKey;
        EXPECT_EQ(data->keyCode, c.keyCode) << c.virtualKey;
        EXPECT_EQ(data->side, c.side) << c.virtualKey;
        EXPECT_EQ(data->sideKeyCode, c.sideKeyCode) << c.virtualKey;
        // Key-up messages arrive with repeat set, though the event given here says nothing about
        // it.
        EXPECT_TRUE(data->repeat);
    }
}

// Virtual key 186 has no engine code, so its key-down sends nothing and the character comes only
// with the Text event. That text is split by UTF-8 character, not by byte: four bytes make three
// messages. Enter arrives here as 13 without a key code, while the key message for Enter carries
// 10.
TEST_F(WindowEventsTest, KeysWithoutCodeSendOnlyTheirCharacters)
{
    WindowEvent semicolon = event(WindowEventType::KeyDown);
    semicolon.virtualKey = 186;
    window->onEvent(semicolon);
    WindowEvent text = event(WindowEventType::Text);
    text.text = ";\xc3\xa9\r"; // ";", "é", Enter
    window->onEvent(text);
    ASSERT_EQ(sent->types(), (std::vector<int>{kMsgCharacter, kMsgCharacter, kMsgCharacter}));
    EXPECT_EQ(sent->messages[0].dataAs<KeyboardMessageData>()->code, ';');
    EXPECT_EQ(sent->messages[1].dataAs<KeyboardMessageData>()->text.str(), "\xc3\xa9");
    EXPECT_EQ(sent->messages[2].dataAs<KeyboardMessageData>()->code, 13);
    EXPECT_EQ(sent->messages[2].dataAs<KeyboardMessageData>()->keyCode, 0);
}

// Only the press with Ctrl held adds kMsgPauseKey, and it comes ahead of the normal kMsgKeyDown.
// The plain press and the release with Ctrl send one message each.
TEST_F(WindowEventsTest, CtrlPAlsoSendsThePauseKey)
{
    WindowEvent p = event(WindowEventType::KeyDown);
    p.virtualKey = 'P';
    window->onEvent(p);
    p.state = platform::InputState::Control;
    window->onEvent(p);
    p.type = WindowEventType::KeyUp;
    window->onEvent(p);
    EXPECT_EQ(sent->types(), (std::vector<int>{kMsgKeyDown, kMsgPauseKey, kMsgKeyDown, kMsgKeyUp}));
}

// kKeyWindows is the one code that does not survive the way there and back: it maps to 91, which
// maps to kKeyLeftWindows. So the loop leaves it out. Letters have no engine key and give
// kKeyNone. The function keys are consecutive from 112, so the 24th is 112 + 23 = 135.
TEST(KeyTable, VirtualKeysAndEngineKeysMapBothWays)
{
    EXPECT_EQ(engineKeyOfVirtualKey(91), kKeyLeftWindows);
    EXPECT_EQ(virtualKeyOfEngineKey(kKeyWindows), 91);
    EXPECT_EQ(engineKeyOfVirtualKey(186), kKeyNone);
    EXPECT_EQ(engineKeyOfVirtualKey('A'), kKeyNone);
    for (int key = 1; key < kKeyCount; ++key) {
        if (key != kKeyWindows) {
            EXPECT_EQ(engineKeyOfVirtualKey(virtualKeyOfEngineKey(key)), key) << key;
        }
    }
    EXPECT_EQ(virtualKeyOfEngineKey(kKeyF1 + 23), 135);
}

} // namespace
} // namespace Vantor
