/*
 * Drives a button by calling its mouse, key and Lua entry points directly, then checks the frame
 * it shows, whether it consumed each event, the sounds it started and the clicks it reported. The
 * fixture makes a new button for each test, and its callback adds to a list that the test body
 * counts. Tests of descriptions and fire keys build further buttons from property text or Lua
 * tables, some writing them to a table and reading that into a fresh button. The mouse tests
 * depend on the fixture's geometry: (15, 15) lies inside the button and (50, 50) outside.
 */
#include "engine/gui/Button.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/media/Image.h"
#include "engine/media/image/Mask.h"
#include "engine/scene/AnimTree.h"

#include <functional>
#include <map>

using namespace Vantor;

namespace {

// The callback is a plain function and cannot carry the fixture with it, so it finds the running
// test's list here. Set only between SetUp and TearDown.
std::vector<std::string>* gClicks = nullptr;
void recordClick(ToStringable*, ToStringable* argument)
{
    // The second argument must be a scene node. Its name is stored, though the tests look only at
    // how many entries there are.
    gClicks->push_back(dynamic_cast<GameNode*>(argument)->name());
}

// A 20 x 20 button at (10, 10) whose image has four frames, counting its
// clicks through its command callback. "half" is solid in its left half and
// clear in its right.
class ButtonTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        std::vector<std::uint32_t> half;
        // Pixels run row by row, so i % 20 is the column: i = 25 is row 1, column 5, and solid.
        // Both halves have the same grey and differ only in the top byte, the alpha, so only an
        // alpha test can tell them apart.
        for (int i = 0; i < 20 * 20; ++i)
            half.push_back(i % 20 < 10 ? 0xFF808080u : 0x00808080u);
        // 80 / 4 and 40 / 2 both give frames 20 wide, so changing the picture does not change the
        // button's rectangle.
        loadPictures({{"four", 80, 20, {0xFF808080u}, 4}, {"two", 40, 20, {0xFF808080u}, 2}, {"half", 20, 20, half}});
        gClicks = &clicks;
        // No width or height is given: the 20 x 20 size comes from a frame of the picture, so the
        // button covers 10 to 30 on both axes.
        button = fromProperties<Button>("<Button><String id='name' value='ok'/><Float id='x' value='10'/>"
                                        "<Float id='y' value='10'/><String id='image' value='four'/>"
                                        "<String id='section' value='gui'/></Button>");
        // A failed assertion here ends SetUp and keeps the test body from running, so neither
        // meets a null button.
        ASSERT_TRUE(button);
        button->callback = &recordClick;
    }
    void TearDown() override
    {
        // The fixture's members outlive TearDown, so the button is let go by hand while what the
        // base class set up is still there.
        button = nullptr;
        gClicks = nullptr;
        GuiTest::TearDown();
    }

    // The held flag tells a drag from a plain move: it reports the left button as down during the
    // event.
    static MouseMessageData at(float x, float y, bool held = false)
    {
        return MouseMessageData(x, y, held ? MouseMessageData::kLeft : 0);
    }

    std::vector<std::string> clicks;
    SmartPtr<Button> button;
};

TEST_F(ButtonTest, TheFrameShowsTheState)
{
    struct Case {
        std::uint32_t flags;
        int fourFrames;
        int twoFrames;
    };
    // With four frames, over or pressed alone gives 1, both together give 2, and disabled gives 3
    // whatever else is set. With two frames, any flag at all gives 1.
    const Case cases[] = {
        {0, 0, 0},
        {Button::kOver, 1, 1},
        {Button::kPressed, 1, 1},
        {Button::kOver | Button::kPressed, 2, 1},
        {Button::kDisabled, 3, 1},
        {Button::kDisabled | Button::kOver | Button::kPressed, 3, 1},
    };
    for (const char* image : {"four", "two"}) {
        button->setImage(manager->getImage("gui", image));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(image) + " " + std::to_string(c.flags));
            // Every flag is set or cleared, so nothing stays from the case before. The second
            // picture starts with all three flags still on from the first, and its first case must
            // bring the frame back to 0.
            for (std::uint32_t flag : {Button::kOver, Button::kPressed, Button::kDisabled})
                button->setFlag(flag, (c.flags & flag) != 0);
            EXPECT_EQ(button->currentFrame(), std::string(image) == "four" ? c.fourFrames : c.twoFrames);
        }
    }
}

TEST_F(ButtonTest, AClickNeedsThePressAndTheReleaseInside)
{
    // The consumed list needs one entry for each event, as both are read with the same index.
    struct Case {
        const char* name;
        std::vector<std::pair<char, MouseMessageData>> events; // d down, m move, u up
        std::vector<bool> consumed;
        size_t clicks;
    };
    // Leaving does not cancel a press: coming back before the release still clicks. A release
    // outside is not consumed and gives no click, and neither does a release inside without a
    // press inside.
    const Case cases[] = {
        {"press and release", {{'d', at(15, 15)}, {'u', at(16, 16)}}, {true, true}, 1},
        {"out and back in",
         {{'d', at(15, 15)}, {'m', at(50, 50, true)}, {'m', at(15, 15, true)}, {'u', at(15, 15)}},
         {true, false, false, true},
         1},
        {"released outside", {{'d', at(15, 15)}, {'u', at(50, 50)}}, {true, false}, 0},
        {"pressed outside", {{'d', at(50, 50)}, {'u', at(15, 15)}}, {false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        for (size_t i = 0; i < c.events.size(); ++i) {
            const auto& [kind, where] = c.events[i];
            const bool consumed = kind == 'd' ? button->onLeftDown(where)
                : kind == 'm'                 ? button->onMouseMove(where)
                                              : button->onLeftUp(where);
            EXPECT_EQ(consumed, c.consumed[i]) << i;
        }
        EXPECT_EQ(clicks.size(), c.clicks);
        // Any release must end the press, even one outside; otherwise the next case would start
        // with the button already pressed.
        EXPECT_FALSE(button->hasFlag(Button::kPressed));
    }
}

// Unlike the games' items, a button refuses a press only where its mask
// answers a miss: where no mask test can be made the whole rectangle counts.
TEST_F(ButtonTest, OnlyAMaskMissRefusesAPress)
{
    const std::shared_ptr<Image> half = manager->getImage("gui", "half");
    ASSERT_TRUE(half);
    struct Case {
        const char* name;
        float threshold;
        bool colourTable;
        bool solidSide, clearSide;
    };
    // The clear side is refused only when there is a threshold and a mask that can be tested. In
    // the middle case no mask is set by hand, so the miss has to come from the picture itself.
    const Case cases[] = {
        {"no threshold: no test", -1.0f, false, true, true},
        {"threshold: the solid half only", 0.5f, false, true, false},
        {"a colour table cannot be tested", 0.5f, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->setImage(half);
        button->setMask(c.colourTable ? std::make_shared<Mask>(*half->frame(0), Mask::kColours, 0.5f) : nullptr);
        button->setHitMaskThreshold(c.threshold);
        // Local x 2.5 falls in column 2, which is solid, and 15.5 in column 15, which is clear.
        // With the button at (10, 10) these are (12.5, 20.5) and (25.5, 20.5) on the screen.
        const Point_t<float> solid = button->localToGlobal({2.5f, 10.5f});
        const Point_t<float> clear = button->localToGlobal({15.5f, 10.5f});
        EXPECT_EQ(button->onLeftDown(at(solid.x, solid.y)), c.solidSide);
        // Ends the press so that the one on the clear side starts from a released button.
        button->onLeftUp(at(solid.x, solid.y));
        EXPECT_EQ(button->onLeftDown(at(clear.x, clear.y)), c.clearSide);
        button->onLeftUp(at(clear.x, clear.y));
    }
}

TEST_F(ButtonTest, PressedButtonKeepsItsFrameWhileThePointerIsOut)
{
    // No move comes first, so the press itself must set the over state as well: frame 2 needs both
    // flags.
    button->onLeftDown(at(15, 15));
    EXPECT_EQ(button->currentFrame(), 2);
    EXPECT_TRUE(button->cursorRaised());
    button->onMouseMove(at(50, 50, true));
    EXPECT_EQ(button->currentFrame(), 1) << "pressed, not over";
    button->onMouseMove(at(15, 15, true));
    EXPECT_EQ(button->currentFrame(), 2);
    // The release clears over together with pressed, though the pointer is still inside.
    button->onLeftUp(at(15, 15));
    EXPECT_EQ(button->currentFrame(), 0) << "the over state waits for the next move";
    EXPECT_FALSE(button->cursorRaised());
}

TEST_F(ButtonTest, HeldElsewhereTheButtonIsNotHighlighted)
{
    // A drag that began elsewhere must not light up the buttons it crosses. The same point without
    // a held button does.
    button->onMouseMove(at(15, 15, true));
    EXPECT_FALSE(button->hasFlag(Button::kOver));
    button->onMouseMove(at(15, 15));
    EXPECT_TRUE(button->hasFlag(Button::kOver));
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheMouse)
{
    button->setEnabled(false);
    EXPECT_EQ(button->currentFrame(), 3);
    // False tells the caller that the event was not used, so a disabled button does not swallow
    // the press.
    EXPECT_FALSE(button->onLeftDown(at(15, 15)));
    EXPECT_FALSE(button->onLeftUp(at(15, 15)));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button->cursorRaised());
}

TEST_F(ButtonTest, TheOverClickAndDisabledSoundsPlayFromTheSoundSection)
{
    loadSounds({"click", "over", "refused"});
    button->setSound("click", "click");
    button->setSound("over", "over");
    button->setSound("disabled", "refused");
    struct Step {
        const char* what;
        int played; // sounds started by the step
    };
    // Counts the sounds started during one step by difference, so a step does not depend on the
    // total of those before it.
    auto run = [this](const Step& step, const std::function<void()>& act) {
        SCOPED_TRACE(step.what);
        const int before = soundsPlayed();
        act();
        EXPECT_EQ(soundsPlayed() - before, step.played);
    };
    // The sounds have names but no section to look them up in. The press and release still make a
    // click, the first of the three counted at the end.
    run({"no section: no sound", 0}, [this] {
        button->onMouseMove(at(20, 20));
        button->onLeftDown(at(20, 20));
        button->onLeftUp(at(20, 20));
        // Clears the state left by these events, so that the next move enters the button anew and
        // can play the over sound.
        button->resetInputState();
    });
    button->setSection("sfx");
    run({"over", 1}, [this] { button->onMouseMove(at(20, 20)); });
    run({"still over: once", 0}, [this] { button->onMouseMove(at(21, 21)); });
    run({"press: click", 1}, [this] { button->onLeftDown(at(20, 20)); });
    run({"release: none", 0}, [this] { button->onLeftUp(at(20, 20)); });
    run({"the click cleared over: over again", 1}, [this] { button->onMouseMove(at(20, 20)); });
    run({"fire keys are silent", 0}, [this] {
        button->addFireKey('k');
        button->onKeyDown(KeyboardMessageData('k', 0));
        button->onKeyUp(KeyboardMessageData('k', 0));
    });
    button->setEnabled(false);
    // The pointer goes out first, so the second move is a real entry, which would play the over
    // sound on an enabled button.
    run({"disabled: no over", 0}, [this] {
        button->onMouseMove(at(0, 0));
        button->onMouseMove(at(20, 20));
    });
    run({"disabled press inside: the refusal", 1}, [this] { EXPECT_FALSE(button->onLeftDown(at(20, 20))); });
    run({"disabled press outside: none", 0}, [this] { button->onLeftDown(at(0, 0)); });
    button->setEnabled(true);
    button->setSound("click", "nothing");
    // The press is never released, so it adds no click to the count below.
    run({"a name the section lacks: none", 0}, [this] { button->onLeftDown(at(20, 20)); });
    EXPECT_EQ(clicks.size(), 3u) << "two clicks by the mouse, one by the key";
}

// Game data names a button's sounds and state in property files and in Lua
// tables; what a button writes back reads as the same button, whichever of
// its parts is asked to write.
TEST_F(ButtonTest, SoundsAndStateAreReadFromEitherDescriptionAndWrittenBack)
{
    using Sounds = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::function<SmartPtr<Button>()> make;
        Sounds sounds;
        bool enabled;
    };
    const Case cases[] = {
        {"property file",
         [this] {
             return fromProperties<Button>(
                 "<Button><String id='soundsection' value='sfx'/><String id='clicksound' value='click'/>"
                 "<String id='oversound' value='over'/><String id='disabledsound' value='refused'/>"
                 "<Boolean id='enabled' value='false'/></Button>");
         },
         {{"section", "sfx"}, {"click", "click"}, {"over", "over"}, {"disabled", "refused"}},
         false},
        {"Lua, camelCase and an empty name that removes",
         [this] {
             SmartPtr<Button> made = fromLua<Button>(
                 "{ class = 'Button', soundSection = 'sfx', clickSound = 'click', overSound = 'over' }");
             // The second read changes the same button: the empty name removes the over sound, a
             // number is not taken as a sound name, and enabled = 0 leaves the button enabled.
             // Keys are accepted in lower case as well as in camelCase.
             made->readLua(lua->runString("return { oversound = '', disabledSound = 7, enabled = 0 }"));
             return made;
         },
         {{"section", "sfx"}, {"click", "click"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<Button> made = c.make();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->sounds(), c.sounds);
        EXPECT_EQ(made->isEnabled(), c.enabled);
        // Each cast calls writeLua through a different base class. All three must give the whole
        // button, not just the part that base knows about.
        const std::function<void(LuaVar&)> writers[] = {
            [&](LuaVar& table) { static_cast<Sprite&>(*made).writeLua(table); },
            [&](LuaVar& table) { static_cast<iHitMask&>(*made).writeLua(table); },
            [&](LuaVar& table) { static_cast<iInputListener&>(*made).writeLua(table); },
        };
        for (const auto& write : writers) {
            LuaVar written = lua->newTable();
            write(written);
            // A fresh button is read each time, so sounds that match can only have come from the
            // written table.
            SmartPtr<Button> again = fromLua<Button>("{ class = 'Button' }");
            again->readLua(written);
            EXPECT_EQ(again->sounds(), c.sounds);
            EXPECT_EQ(again->isEnabled(), c.enabled);
        }
    }
}

TEST_F(ButtonTest, FireKeysMatchCharactersWithoutCase)
{
    struct Stroke {
        int type; // kMsgKeyDown, kMsgKeyUp, kMsgCharacter
        int character;
        int keyCode;
    };
    struct Case {
        const char* name;
        const char* fireKey;
        std::vector<Stroke> strokes;
        size_t clicks;
    };
    // Passed as the key code only. The fire keys here are found by character, 13 for Return, so
    // this value must not affect the result.
    const int kReturn = 5;
    // The click comes with the key up, so a key down alone gives none, and the character message
    // in between must not add a second one. "#0d" is a character code in hexadecimal, 13; "#0a" is
    // 10 and so does not match Return.
    const Case cases[] = {
        {"letter with Shift: key down, character, key up",
         "a",
         {{kMsgKeyDown, 'A', 0}, {kMsgCharacter, 'A', 0}, {kMsgKeyUp, 'A', 0}},
         1},
        {"letter without its character", "a", {{kMsgKeyDown, 'A', 0}, {kMsgKeyUp, 'A', 0}}, 1},
        {"key down alone", "a", {{kMsgKeyDown, 'A', 0}}, 0},
        {"Return by its character",
         "#0d",
         {{kMsgKeyDown, 13, kReturn}, {kMsgCharacter, 13, 0}, {kMsgKeyUp, 13, kReturn}},
         1},
        {"line feed never comes from the keyboard",
         "#0a",
         {{kMsgKeyDown, 13, kReturn}, {kMsgCharacter, 13, 0}, {kMsgKeyUp, 13, kReturn}},
         0},
        {"another letter", "a", {{kMsgKeyDown, 'B', 0}, {kMsgCharacter, 'b', 0}, {kMsgKeyUp, 'B', 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        // A new button for each case, so a key left down in one, as in "key down alone", cannot
        // complete a click in the next.
        SmartPtr<Button> keyed = fromProperties<Button>(std::string("<Button><String id='name' value='k'/>")
                                                        + "<String id='firekey' value='" + c.fireKey + "'/></Button>");
        keyed->callback = &recordClick;
        for (const Stroke& s : c.strokes) {
            KeyboardMessageData key(s.character, s.keyCode);
            if (s.type == kMsgKeyDown)
                keyed->onKeyDown(key);
            else if (s.type == kMsgKeyUp)
                keyed->onKeyUp(key);
            else
                keyed->onChar(key);
        }
        EXPECT_EQ(clicks.size(), c.clicks);
    }
}

TEST_F(ButtonTest, FireKeyListsAreReadAndWrittenBack)
{
    // The list is split at commas, blanks around a name are dropped and empty entries skipped,
    // which leaves two keys.
    SmartPtr<Button> keyed = fromProperties<Button>("<Button><String id='firekey' value=' a , b ,,'/></Button>");
    ASSERT_EQ(keyed->fireKeys().size(), 2u);
    EXPECT_EQ(keyed->fireKeys()[0].code, 'a');
    EXPECT_EQ(keyed->fireKeys()[1].code, 'b');

    SmartPtr<Button> written = fromLua<Button>("{ class = 'Button', fireKey = { '#1b', '#0d', 'x' } }");
    written->readLua(lua->runString("return { firekey = { 'y', '' } }"));
    // Three keys from the table and 'y' from the second read make four. The assertion also guards
    // the indexing further down.
    ASSERT_EQ(written->fireKeys().size(), 4u) << "a second read adds its keys; an empty entry names none";
    LuaVar table = lua->newTable();
    written->writeLua(table);
    SmartPtr<Button> again = fromLua<Button>("{ class = 'Button' }");
    again->readLua(table);
    ASSERT_EQ(again->fireKeys().size(), 4u);
    // "#1b" is 27 and "#0d" is 13. The order must survive the round trip too, with the added key
    // last.
    const int codes[] = {27, 13, 'x', 'y'};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(again->fireKeys()[i].code, codes[i]) << table.field("fireKey").get().toDebugString();
}

TEST_F(ButtonTest, LuaOnClickIsAFunctionOrCodeThatMakesOne)
{
    // The string is run once to get the handler, which is then called with the button's table:
    // "go" is stored only if that table has a __cpp field.
    SmartPtr<Button> scripted = fromLua<Button>(
        "{ class = 'Button', name = 'go', onClick = 'return function(b) clicked = b.__cpp and [[go]] end' }");
    scripted->callback = &recordClick;
    // This button has no picture to take a size from, so it needs one before (5, 5) can hit it.
    scripted->setSize(10, 10);
    scripted->onLeftDown(at(5, 5));
    scripted->onLeftUp(at(5, 5));
    EXPECT_EQ(global("clicked"), "go");
    EXPECT_TRUE(clicks.empty()) << "the Lua handler replaces the callback";
}

TEST_F(ButtonTest, LuaMethodsReadAndSetTheEnabledState)
{
    runWith(button.get(), "node:setEnabled(false) state = tostring(node:isEnabled())");
    EXPECT_EQ(global("state"), "false");
    EXPECT_FALSE(button->isEnabled());
    runWith(button.get(), "node:setEnabled(0) state = tostring(node:enabled())");
    EXPECT_EQ(global("state"), "true") << "0 is true in Lua";
    // pcall catches the argument error and hands back its message, so the script goes on and the
    // text can be checked. The second call passes a number where the node's table belongs.
    runWith(button.get(), "ok, message = pcall(node.setEnabled, node)");
    EXPECT_NE(global("message").find("value expected"), std::string::npos);
    runWith(button.get(), "ok, message = pcall(node.setEnabled, 5, true)");
    EXPECT_NE(global("message").find("table expected, got number"), std::string::npos);
}

TEST_F(ButtonTest, SettingTheStateItHasChangesNothing)
{
    button->onMouseMove(at(15, 15));
    ASSERT_TRUE(button->cursorRaised());
    // Puts the frame out of step with the state on purpose: over would show 1. If setting the flag
    // again refreshed the frame, it would go back to 1 and the check would fail.
    button->setFrame(0);
    button->setFlag(Button::kOver, true);
    EXPECT_EQ(button->currentFrame(), 0) << "no new state, no new frame";
}

TEST_F(ButtonTest, AnAnimationStepCanEnableTheButton)
{
    auto tree = AnimTree::create(lua);
    application->setAnimTree(tree);
    button->setEnabled(false);
    lua->getGlobals().field("node").set(button.get());
    lua_State* L = lua->interpreter();
    lua->runString("description = { enabled = true }");
    lua_getglobal(L, "description");
    tree->beginAnimation("switch on", tree);
    // The description lies on top of the Lua stack and is passed by its index. Building only
    // records the step in the tree: the button stays disabled until completeAll carries it out.
    button->buildAnimation(L, lua_gettop(L), *tree, 0);
    // Takes the description off again, so the stack is as it was before the test pushed it.
    lua_pop(L, 1);
    EXPECT_FALSE(button->isEnabled());
    tree->completeAll();
    EXPECT_TRUE(button->isEnabled());
    application->setAnimTree(nullptr);
}

} // namespace
