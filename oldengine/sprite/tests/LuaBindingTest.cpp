/*
 * Checks how sprites and canvases are tied to Lua: which script entries and native methods an
 * object answers to, how arguments are checked, when per-frame functions run and how errors are
 * shown. A test typically makes an object, which sets up its class in the shared Lua state on
 * first use, puts the object's table into a global and drives it with chunks of Lua. Results are
 * read back from C++, from Lua or from the recorded message boxes. Class scripts have to be
 * written before the first object of their class is made, and the state is replaced around every
 * test.
 */
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/LuaAnimatedQueue.h"
#include "oldengine/sprite/LuaCanvas.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/TransitionMask.h"
#include "oldengine/sprite/TransitionMosaic.h"
#include "oldengine/sprite/TransitionWipe.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/sprite/tests/TextFixtures.h"
#include "oldengine/util/tests/RectangleExpect.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/tests/ImageFixtures.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using sprite::LuaHost;
using sprite_test::FixedSprite;

namespace {

// The class scripts store their tables inside qm, so this one has to run before them. Several
// tests replace it to watch or break the set-up.
const char* const utilityScript = "qm = {}\n";

// A fresh Lua state with the binding on, its scripts in a folder beside the
// program, and message boxes recorded.
class LuaBinding : public ::testing::Test {
protected:
    // The scripts are just written here; they run when the first object of a class is made, so a
    // test can still replace one at the start of its body. The switch goes on last, once the new
    // state knows its folder.
    void SetUp() override
    {
        write("Utility.lua", utilityScript);
        // Each class script makes its (empty) class table.
        const std::pair<const char*, const char*> scripts[] = {
            {"Sprite.lua", "SpriteBase"},
            {"AnimateSprite.lua", "AnimateSprite"},
            {"ButtonSprite.lua", "ButtonSprite"},
            {"DialogSprite.lua", "DialogSprite"},
            {"NewFontSprite.lua", "NewFontSprite"},
            {"RectButtonSprite.lua", "RectButtonSprite"},
            {"Canvas.lua", "Canvas"},
        };
        for (const auto& [file, table] : scripts)
            write(file, std::string("qm.") + table + " = {}\n");
        LuaHost::restart();
        LuaHost::instance().setScriptFolder(lang::String(folder.name().c_str()));
        sprite::luaDisabled = false;
    }
    // With the switch off, objects made after this test get no Lua table, and the restart drops
    // the class tables and globals the test has left.
    void TearDown() override
    {
        sprite::luaDisabled = true;
        LuaHost::restart();
    }

    void write(const std::string& name, const std::string& text) const { folder.write(name, text); }
    // The state is asked for anew at each use, because LuaHost::restart replaces it, in one test
    // halfway through.
    lua_State* L() const { return LuaHost::instance().state(); }

    // The sprite's table as the global of that name.
    void expose(const char* global, sprite::SpriteBase& sprite) const
    {
        // push leaves the sprite's table on the stack and lua_setglobal takes it off again. The
        // global keeps the table alive after its sprite has gone, which the lifetime tests count
        // on.
        sprite::luaobject::push(L(), sprite.luaRef);
        lua_setglobal(L(), global);
    }
    // Runs the chunk; "" when it ran, else the error text.
    std::string run(const std::string& chunk) const
    {
        // A failed compile and a failed call both leave one error value on the stack, popped here
        // so that tests can expect an empty stack afterwards. The call asks for 0 results, so
        // whatever a chunk returns is dropped.
        if (luaL_loadstring(L(), chunk.c_str()) != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
            std::string error = lua_tostring(L(), -1);
            lua_pop(L(), 1);
            return error;
        }
        return "";
    }
    // The chunk's one result as a string.
    std::string eval(const std::string& expression) const
    {
        // tostring makes nil, booleans and numbers comparable as text: a sprite that is not found
        // reads as "nil". A failure comes back with "error: " in front, which sets it apart from
        // the values the tests expect.
        const std::string chunk = "return tostring(" + expression + ")";
        if (luaL_loadstring(L(), chunk.c_str()) != 0 || lua_pcall(L(), 0, 1, 0) != 0) {
            std::string error = "error: " + std::string(lua_tostring(L(), -1));
            lua_pop(L(), 1);
            return error;
        }
        std::string value = lua_tostring(L(), -1);
        lua_pop(L(), 1);
        return value;
    }
    bool registered(const char* metatable) const
    {
        // luaL_getmetatable pushes the registry entry of that name, or nil if there is none, so
        // there is one value to pop in both cases.
        luaL_getmetatable(L(), metatable);
        const bool found = lua_istable(L(), -1);
        lua_pop(L(), 1);
        return found;
    }

    // The folder must last as long as the test, since class scripts are read from it late, when an
    // object first needs them.
    window_test::FolderBesideProgram folder;
    testing_support::MessageBoxRecorder boxes;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(LuaBinding, SwitchedOffNoObjectGetsATableAndNoScriptRuns)
{
    // The scripts leave marks in globals, so reading nil from those globals below shows that they
    // did not run.
    write("Utility.lua", "utilityRan = true\nqm = {}\n");
    write("Sprite.lua", "spriteRan = true\n");
    write("Canvas.lua", "canvasRan = true\nqm.Canvas = {}\n");
    sprite::luaDisabled = true;
    {
        FixedSprite plain(0, 0, 4, 4);
        sprite::AnimateSprite animated;
        sprite::DialogSprite dialog;
        auto* canvas = new sprite_test::RecordingCanvas;
        // -2 is LUA_NOREF, the value Lua's auxiliary library uses for no reference: the object has
        // no table.
        EXPECT_EQ(plain.luaRef, -2);
        EXPECT_EQ(animated.luaRef, -2);
        EXPECT_EQ(dialog.luaRef, -2);
        EXPECT_EQ(canvas->luaRef, -2);
        canvas->nextFrame();
        canvas->release();
    }
    EXPECT_EQ(eval("utilityRan"), "nil");
    EXPECT_EQ(eval("spriteRan"), "nil");
    EXPECT_EQ(eval("canvasRan"), "nil");
    EXPECT_EQ(eval("canvas"), "nil");
    EXPECT_FALSE(registered("qm.SpriteBase"));
    EXPECT_FALSE(registered("qm.GameCanvas3"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LuaBinding, ClassesAreSetUpOnceFromBaseScriptAndNatives)
{
    // x exists both as a native method and in this script, and getFrame likewise in the next one,
    // so the checks further down show which of the two wins.
    write("Sprite.lua",
          "qm.SpriteBase = { x = function() return 'script x' end, greet = function() return 'hi' end }\n");
    write("AnimateSprite.lua",
          "qm.AnimateSprite = { getFrame = function() return 'script' end,"
          " wave = function() return 'wave' end }\n");
    sprite::AnimateSprite first;
    ASSERT_NE(first.luaRef, -2);
    EXPECT_TRUE(registered("qm.SpriteBase"));
    EXPECT_TRUE(registered("qm.AnimateSprite"));
    sprite::AnimateSprite second;
    // Three values go on the stack: the registered class table, the second sprite's table and that
    // table's metatable. Index -3 is therefore the first of them, and lua_settop clears the three
    // together.
    luaL_getmetatable(L(), "qm.AnimateSprite");
    sprite::luaobject::push(L(), second.luaRef);
    ASSERT_TRUE(lua_getmetatable(L(), -1));
    EXPECT_TRUE(lua_rawequal(L(), -1, -3)); // the one class table, reused
    lua_settop(L(), 0);

    expose("a", first);
    // 0 is the sprite's current frame, from C++; the class script's version would give the text
    // "script".
    EXPECT_EQ(eval("a:getFrame()"), "0"); // natives win over the class script
    EXPECT_EQ(eval("a:wave()"), "wave");
    EXPECT_EQ(eval("a:greet()"), "hi"); // the base's entries come first
    EXPECT_EQ(eval("a:x()"), "script x"); // in the root class the script wins
    FixedSprite plain(0, 0, 2, 2);
    expose("p", plain);
    EXPECT_EQ(eval("p:x()"), "script x");
    // A derived class table looks its methods up in its class; the root
    // class table stays as its script made it.
    EXPECT_EQ(eval("getmetatable(qm.AnimateSprite) == getmetatable(a)"), "true");
    EXPECT_EQ(eval("qm.AnimateSprite.setFrame == getmetatable(a).setFrame"), "true");
    EXPECT_EQ(eval("getmetatable(qm.SpriteBase)"), "nil");
    // The natives of the root class are not copied into the script's own table, so width is
    // missing from it although sprites answer to it.
    EXPECT_EQ(eval("qm.SpriteBase.width"), "nil");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LuaBinding, SpriteMethodsReachTheSprite)
{
    FixedSprite sprite(100, 100, 20, 10);
    sprite.name = lang::String("hero");
    expose("s", sprite);
    EXPECT_EQ(run("s:setPosition(50, 60); s:setAlphaBalance(0.5); s:setScale(2); s:setMouseOverCursor('HAND')"), "");
    EXPECT_EQ(sprite.x(), 50);
    EXPECT_EQ(sprite.alphaBalance(), 64);
    EXPECT_DOUBLE_EQ(sprite.scaleX, 2.0);
    EXPECT_EQ(sprite.mouseOverCursor, 1);
    // A stored 64 reads back as exactly 0.5, so 128 stands for 1.0. The upper end, 2.0, is stored
    // below as 255 and not as 256.
    EXPECT_EQ(eval("s:alpha()"), "0.5");
    EXPECT_EQ(eval("s:getName()"), "hero");
    // In the table form a missing key leaves its coordinate alone: x becomes 7 while y stays 60,
    // and dy = 3 then makes it 63.
    EXPECT_EQ(run("s:setAlphaBalance(2.0); s:setPosition{x = 7}; s:movePosition{dy = 3}"), "");
    EXPECT_EQ(sprite.alphaBalance(), 255);
    EXPECT_EQ(sprite.x(), 7);
    EXPECT_EQ(sprite.y(), 63);
    EXPECT_TRUE(contains(eval("s"), "SpriteBase: 0x"));
    EXPECT_TRUE(contains(eval("s"), "\"hero\""));
    EXPECT_EQ(eval("s:hittest(7, 63)"), "true");
    // Script numbers far beyond any screen are held within reach.
    EXPECT_EQ(run("s:setScale(1e300, 2); s:rotateBy(1e300); s:setPosition(1e300, -1e300)"), "");
    // The scale stops at 1000 and the coordinate at 1 << 24, which is 16777216 and leaves an
    // int32_t room for sums with it.
    EXPECT_DOUBLE_EQ(sprite.scaleX, 1000.0);
    EXPECT_GE(sprite.rotation, 0.0);
    EXPECT_LE(sprite.rotation, 360.0);
    EXPECT_EQ(sprite.x(), 1 << 24);
}

TEST_F(LuaBinding, DialogMethodsReachTheDialogAndItsChildren)
{
    // A child dialog that keeps the commands offered to it.
    struct Listener : sprite::DialogSprite {
        int32_t dialogAction(const lang::String& pending) override
        {
            // The command is copied into a std::string, so the check does not depend on how long
            // the string passed in lives.
            offered.push_back(pending.c_str());
            return 0;
        }
        std::vector<std::string> offered;
    };
    sprite::DialogSprite dialog;
    auto* hero = new FixedSprite(0, 0, 4, 4);
    auto* other = new FixedSprite(0, 0, 4, 4);
    auto* listener = new Listener;
    dialog.addNamedSprite("hero", hero);
    dialog.addNamedSprite("other", other);
    dialog.addNamedSprite("listener", listener);
    dialog.command = lang::String("OK");
    FixedSprite plain(0, 0, 4, 4);
    expose("d", dialog);
    expose("h", *hero);
    expose("p", plain);

    EXPECT_EQ(eval("getmetatable(d) == getmetatable(p)"), "false");
    EXPECT_EQ(eval("d:lastCommand()"), "OK");
    EXPECT_EQ(eval("d:sprite('hero') == h"), "true");
    EXPECT_EQ(eval("d:sprite('nobody')"), "nil");
    EXPECT_EQ(run("d:bringToFront(h); d:dialogAction('next')"), "");
    // bringToFront moves a child that is already there instead of adding it again: the count stays
    // 3, and hero goes from index 0 to index 2, the front end of the list.
    EXPECT_EQ(dialog.childCount(), 3);
    EXPECT_EQ(static_cast<sprite::SpriteBase*>(dialog.children.get(2)), hero);
    EXPECT_EQ(listener->offered, (std::vector<std::string>{"next"}));

    // Called with a dot, a method gets its object as a plain argument. p is a real sprite of the
    // wrong class and {} is no sprite, and the messages tell the two apart. The colon calls have
    // the right object and fail on the arguments after it.
    const struct {
        const char* chunk;
        const char* error;
    } errors[] = {
        {"d.lastCommand(p)", "not a DialogSprite"},
        {"d.lastCommand({})", "not a Sprite object"},
        {"d:dialogAction('next', 1)", "too many arguments"},
        {"d:sprite()", "string expected, got no value"},
    };
    // The text after << is evaluated on failure alone, so a chunk that gives the expected error
    // runs once.
    for (const auto& c : errors)
        EXPECT_TRUE(contains(run(c.chunk), c.error)) << c.chunk << " -> " << run(c.chunk);
    // These calls give up the references that came from new; the dialog is still there at this
    // point and is destroyed later, at the end of the test.
    for (sprite::SpriteBase* child : std::initializer_list<sprite::SpriteBase*>{hero, other, listener})
        child->release();
}

// Containers scale what their children draw, and their scales multiply: a
// script may scale each by up to 1000 and place a child at the edge of the
// plane. The clip a child is drawn in is still where the child lies: empty
// off the screen, the whole screen under a child that spans it.
TEST_F(LuaBinding, ChildrenOfScaledContainersAreClippedWhereTheyLie)
{
    // Keeps the clip its children were drawn in.
    class ClipKeeper : public sprite::FancyContainer {
    public:
        using FancyContainer::FancyContainer;
        void paint(window::Graphics* g) override
        {
            FancyContainer::paint(g);
            clip = g->getClipBounds();
        }
        // No case expects these values, so a child that was not painted at all cannot be mistaken
        // for one with an empty clip.
        util::RectangleNM clip{-1, -1, -1, -1};
    };
    // Scaling works about the container's centre, here (32, 16), so a child's corner placed there
    // stays put. In the third case the two scales make 1000000: a child 9968 pixels to the right
    // of the centre lands 9968000000 pixels away, more than an int32_t holds. In the first, a
    // coordinate held at 16777216 and scaled by 1000 is out of that range too.
    const struct Case {
        const char* chunk;
        int32_t x, y, width, height;
    } cases[] = {
        {"outer:setScale(1000); child:setPosition(1e300, 0)", 0, 0, 0, 0},
        {"outer:setScale(1000); child:setPosition(-1e300, 1e300)", 0, 0, 0, 0},
        {"outer:setScale(1000); middle:setScale(1000); child:setPosition(10000, -10000)", 0, 0, 0, 0},
        // The child's corner lands in the middle of the screen.
        {"outer:setScale(1000); child:setPosition(32, 16)", 32, 16, 32, 16},
        // Scaled, the child reaches 4e7 pixels past the screen on every side.
        {"outer:setScale(1000); child:setPosition(-39968, -39984)", 0, 0, 64, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        auto* outer = new sprite::FancyContainer(64, 32);
        auto* middle = new sprite::FancyContainer(64, 32);
        auto* child = new ClipKeeper(80000, 80000);
        outer->setPosition(0, 0);
        middle->setPosition(0, 0);
        // middle sits inside outer and child inside middle. Where the chunk does not scale middle,
        // outer's scale is the one that counts.
        outer->bringToFront(middle);
        middle->bringToFront(child);
        expose("outer", *outer);
        expose("middle", *middle);
        expose("child", *child);
        ASSERT_EQ(run(c.chunk), "");
        testing_support::SoftwareScreenGraphics target(64, 32);
        outer->draw(&target);
        util_test::expectRect(child->clip, c.x, c.y, c.width, c.height);
        child->release();
        middle->release();
        outer->release();
    }
}

TEST_F(LuaBinding, BadArgumentsRaiseLuaErrors)
{
    FixedSprite sprite(0, 0, 4, 4);
    sprite::AnimateSprite animated;
    expose("s", sprite);
    expose("a", animated);
    // Where there is a limit the values lie beyond it: 30 by 19 tiles make 570 against a maximum
    // of 540, and a balance of 2.5 is above 2.0. 0/0 and 1/0 are ordinary Lua numbers, NaN and
    // infinity, so the methods themselves have to refuse them. A direction given as 5 is read as
    // text and then not found among the options.
    struct Case {
        const char* chunk;
        const char* error;
    } cases[] = {
        {"s.x({})", "not a Sprite object"},
        {"a.getFrame(s)", "not a AnimateSprite"},
        {"s:setAlphaBalance(2.5)", "invalid argument (must be 0.0 - 2.0)"},
        {"s:setScale(0/0)", "not a finite number"},
        {"s:rotateBy(1/0)", "not a finite number"},
        {"s:getName(1)", "too many arguments"},
        {"a:setFrame(1, 2)", "too many arguments"},
        {"s:setFlipType('sideways')", "invalid option 'sideways'"},
        {"s:show{}", "string expected, got nil"},
        {"s:show{transition = 'none'}", "Illegal transition type specified"},
        {"s:show{transition = 'wipe', direction = 5}", "invalid option '5'"},
        {"s:show{transition = 'wipe', frames = 1}", "at least 2 frames"},
        {"s:show{transition = 'mosaic', mosaicGridX = 30, mosaicGridY = 19}", "1 to 540 tiles"},
        {"s:show{transition = 'mosaic', mosaicGridX = 0}", "1 to 540 tiles"},
        {"s:show{transition = 'mask'}", "string expected, got nil"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(contains(run(c.chunk), c.error)) << c.chunk << " -> " << run(c.chunk);
    EXPECT_EQ(sprite.transition, nullptr); // nothing was made
}

// Cells 0 and 1 of the strip are opaque, 2 and 3 clear.
TEST_F(LuaBinding, AnimationButtonAndTextMethodsReachTheirSprites)
{
    // 40 pixels in 4 cells make each cell 10 wide, so the opaque part, x from 0 to 19, covers two
    // of them.
    window::ImageBase* strip =
        sprite_test::makeImage(40, 8, [](int32_t x, int32_t) { return x < 20 ? 0xFF000000u : 0u; });
    sprite::AnimateSprite animated(strip, 4, 1);
    sprite::ButtonSprite button;
    button.setImageGrid(strip, 4, 1);
    button.setPosition(100, 0);
    // The test's own reference goes here although the animation and the button use the strip to
    // the end, so they must hold references of their own.
    strip->release();
    sprite_test::BitmapFont font;
    sprite::NewFontSprite text;
    text.setImages(font.strip, font.table);
    expose("a", animated);
    expose("b", button);
    expose("t", text);

    EXPECT_EQ(eval("a:getNumFrames()"), "4");
    // With loops = 2 the repeat flag goes on; the plays further down, where loops is 0, leave it
    // off.
    EXPECT_EQ(run("a:playAnimation{startFrame = 1, endFrame = 2, loops = 2, frameRate = 3}"), "");
    EXPECT_EQ(eval("a:getFrame()"), "1");
    EXPECT_EQ(animated.lastFrame, 2);
    EXPECT_EQ(animated.loopsLeft, 2);
    EXPECT_EQ(animated.frameRate, 3);
    EXPECT_TRUE(animated.repeat);
    EXPECT_EQ(eval("a:animating()"), "true");
    // Four numbers, or none, or any other count: the defaults 0, last, 0, 1.
    const struct {
        const char* chunk;
        int32_t frame, lastFrame, frameRate;
    } plays[] = {{"a:playAnimation(2, -1, 0, 5)", 2, 3, 5},
                 {"a:playAnimation()", 0, 3, 1},
                 {"a:playAnimation(3, 3)", 0, 3, 1}};
    // In the first play a last frame of -1 becomes 3, the end of the four-cell strip. In the
    // third, two numbers are not the four expected, so the 3 given as the start is ignored and the
    // animation begins at 0.
    for (const auto& c : plays) {
        SCOPED_TRACE(c.chunk);
        // None of the plays starts at frame 1, so a call that did nothing would be noticed.
        animated.setFrame(1);
        EXPECT_EQ(run(c.chunk), "");
        EXPECT_EQ(animated.currentFrame, c.frame);
        EXPECT_EQ(animated.lastFrame, c.lastFrame);
        EXPECT_EQ(animated.frameRate, c.frameRate);
        EXPECT_FALSE(animated.repeat);
        EXPECT_EQ(animated.step, 1);
    }
    EXPECT_EQ(run("a:setFrameRate(5, 7)"), "");
    EXPECT_EQ(animated.startDelay, 7);
    // Without a second number the delay goes back to 0 instead of keeping the 7 from the call
    // before.
    EXPECT_EQ(run("a:setFrameRate(4)"), "");
    EXPECT_EQ(animated.frameRate, 4);
    EXPECT_EQ(animated.startDelay, 0);
    EXPECT_EQ(run("a:setFrame(1)"), "");
    // The point (5, 4) lies in the middle of a 10 by 8 cell. The answer depends on the pixel of
    // the current frame: cell 1 is opaque and gives a hit, cell 2 is clear and gives none.
    EXPECT_EQ(eval("a:hittestImage(5, 4)"), "true");
    EXPECT_EQ(run("a:setFrame(2)"), "");
    EXPECT_EQ(eval("a:hittestImage(5, 4)"), "false");

    EXPECT_EQ(eval("b:isEnabled()"), "false");
    // The point is inside the button, whose cell covers x from 100 to 109. It is refused because a
    // new button is disabled until enable(true); 95 further down is refused for its place.
    EXPECT_EQ(eval("b:hittestAndEnabled(105, 4)"), "false");
    EXPECT_EQ(run("b:enable(true)"), "");
    EXPECT_EQ(button.state, sprite::ButtonMixin::up);
    EXPECT_EQ(eval("b:isEnabled()"), "true");
    EXPECT_EQ(eval("b:hittestAndEnabled(105, 4)"), "true");
    EXPECT_EQ(eval("b:hittestAndEnabled(95, 4)"), "false");
    EXPECT_EQ(run("b:enable(false)"), "");
    EXPECT_EQ(button.state, sprite::ButtonMixin::disabled);

    EXPECT_EQ(run("t:setText('aa bb cc'); t:setWrapToWidth(30)"), "");
    EXPECT_STREQ(text.getText().c_str(), "aa bb\ncc");
    // Scripts give the angle in radians and the sprite keeps degrees: pi / 2 becomes 90, compared
    // with a tolerance because of the conversion.
    EXPECT_EQ(run("t:setKerning(1); t:setLeading(2); t:rotateText(math.pi / 2)"), "");
    EXPECT_EQ(text.kerning, 1);
    EXPECT_EQ(text.leading, 2);
    EXPECT_NEAR(text.rotation, 90.0, 1e-9);

    // a is a live sprite, so the button and text methods refuse it for its class, with a message
    // that names the class they belong to. A bare table already fails the check for being a
    // sprite.
    const struct {
        const char* chunk;
        const char* error;
    } errors[] = {
        {"a:animating(1)", "too many arguments"},
        {"b.enable(a, true)", "not a ButtonSprite"},
        {"b:hittestAndEnabled(1, 2, 3)", "too many arguments"},
        {"t.setText(a, 'x')", "not a NewFontSprite"},
        {"t.setText({}, 'x')", "not a Sprite object"},
        {"t:setKerning(1, 2)", "too many arguments"},
        {"t:setText()", "string expected, got no value"},
    };
    for (const auto& c : errors)
        EXPECT_TRUE(contains(run(c.chunk), c.error)) << c.chunk << " -> " << run(c.chunk);
}

TEST_F(LuaBinding, TheNamespaceReadsResourceStringsAndAlertsAreShown)
{
    lang_test::ArchiveFixture archive;
    // Length 6 takes in the zero byte after the five letters; the script has to get the text
    // without it.
    archive.open({{"GREETING", std::string("Hello", 6)}});
    FixedSprite sprite(0, 0, 4, 4); // runs "Utility.lua", which makes "qm"
    EXPECT_EQ(eval("qm.getResourceString('GREETING')"), "Hello");
    EXPECT_EQ(eval("qm.getResourceString('NOTHING') == ''"), "true");
    EXPECT_TRUE(contains(run("qm.getResourceString()"), "string expected"));
    EXPECT_TRUE(boxes.shown().empty());
    // _ALERT opens a box rather than raising an error, so the chunk itself runs to its end.
    EXPECT_EQ(run("_ALERT('careful')"), "");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Lua Alert");
    EXPECT_EQ(boxes.shown()[0].text, "careful");
    // A value left behind by a native method or by the helpers would show here as a count above 0.
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaBinding, ATableOutlivingItsSpriteRaisesAnError)
{
    auto* sprite = new FixedSprite(0, 0, 4, 4);
    expose("gone", *sprite);
    EXPECT_EQ(eval("gone:width()"), "4");
    // The sprite goes while the global still holds its table. The method call must then end in a
    // Lua error instead of reaching the freed object.
    sprite->release();
    EXPECT_TRUE(contains(run("return gone:width()"), "not a Sprite object"));
}

TEST_F(LuaBinding, OnlyALiveObjectsOwnAddressStandsForIt)
{
    auto* sprite = new FixedSprite(0, 0, 4, 4);
    expose("gone", *sprite);
    // A copy of the field works while its sprite lives, like the table.
    ASSERT_EQ(run("copy = setmetatable({['__c++'] = gone['__c++']}, getmetatable(gone))"), "");
    EXPECT_EQ(eval("copy:width()"), "4");
    sprite->release();
    // io.stdin and io.stderr are full userdata, so it is not enough that the field holds a
    // userdata: the address must be that of a live object. The last chunk already stops at
    // debug.getregistry, which scripts do not have, so its error names that function.
    const std::pair<const char*, const char*> forged[] = {
        {"return copy:width()", "not a Sprite object"}, // the sprite is gone
        {"return gone.width({['__c++'] = io.stdin})", "not a Sprite object"}, // a userdata of Lua's own
        {"return gone.width({['__c++'] = io.stderr})", "not a Sprite object"},
        // Nor can a script put the address back in the registry's set.
        {"debug.getregistry()['qm.liveObjects'][copy['__c++']] = true; return copy:width()", "getregistry"},
    };
    for (const auto& [chunk, error] : forged)
        EXPECT_TRUE(contains(run(chunk), error)) << chunk << " -> " << run(chunk);
}

TEST_F(LuaBinding, ShowBuildsTransitionsFromTables)
{
    FixedSprite sprite(150, 110, 200, 100);
    expose("s", sprite);
    EXPECT_EQ(run("s:show{transition = 'mosaic', direction = true, srcMoves = 'yes'}"), ""); // both ignored
    auto* mosaic = dynamic_cast<sprite::TransitionMosaic*>(sprite.transition);
    ASSERT_NE(mosaic, nullptr);
    EXPECT_EQ(sprite.showMode, sprite::SpriteBase::hidingInTransition); // the opposite of visible
    EXPECT_EQ(mosaic->style, sprite::TransitionMosaic::disappear);
    EXPECT_EQ(mosaic->removal, sprite::TransitionMosaic::wipe);
    EXPECT_EQ(mosaic->direction, 0);
    // One number checks both counts: the default grid of 10 by 6 gives 10 * 100 + 6 = 1006.
    EXPECT_EQ(mosaic->gridX * 100 + mosaic->gridY, 1006);
    EXPECT_EQ(mosaic->tilesPerRender, 1);
    // The sprite's position is its centre, so the left edge of its 200 pixels is at 150 - 100 =
    // 50.
    EXPECT_EQ(mosaic->layers[0].pos.x, 50);

    // This show replaces the sprite's transition, so the mosaic pointer above is not to be used
    // from here on.
    EXPECT_EQ(run("s:show{transition = 'wipe', frames = 12, direction = 'downLeft', srcMoves = true,"
                  " fade = 1, visible = true}"),
              "");
    auto* wipe = dynamic_cast<sprite::TransitionWipe*>(sprite.transition);
    ASSERT_NE(wipe, nullptr);
    EXPECT_EQ(wipe->frames, 12);
    EXPECT_EQ(wipe->direction, 9);
    EXPECT_TRUE(wipe->srcMoves);
    EXPECT_FALSE(wipe->fade); // not a boolean: ignored
    // The visible key settles the direction, although the sprite was on its way to being hidden.
    EXPECT_EQ(sprite.showMode, sprite::SpriteBase::showingInTransition);

    window_test::FolderBesideProgram pictures;
    pictures.write("m.png", testing_support::makePng(8, 8, std::vector<uint32_t>(64, 0xFF000000u)));
    EXPECT_EQ(run("s:show{transition = 'mask', mask = '" + pictures.name() + "/m.png'}"), "");
    auto* mask = dynamic_cast<sprite::TransitionMask*>(sprite.transition);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->masks.size(), 1u);
    EXPECT_EQ(mask->masks[0]->pos.x, 150); // the sprite's centre
    EXPECT_EQ(mask->masks[0]->pos.y, 110);
    EXPECT_FLOAT_EQ(mask->maskScaleStart, 1.0f);
    EXPECT_FLOAT_EQ(mask->maskScaleEnd, 1.0f);
}

// The keys after "mask" may run a script of the table's own (__index) that
// drops the name from the table and collects it, and a number given as the
// name lives only as the converted copy read from the stack: the name must
// still be there when the mask is made.
TEST_F(LuaBinding, AMaskNameSurvivesScriptsRunWhileTheTableIsRead)
{
    FixedSprite sprite(150, 110, 200, 100);
    expose("s", sprite);
    // __index runs only for keys the table lacks. On maskX it removes mask with rawset and forces
    // a full collection, then returns nothing, so maskX reads as nil.
    const char* const collector =
        "{__index = function(t, k) if k == 'maskX' then rawset(t, 'mask', nil); collectgarbage() end end}";
    // string.rep builds the 44-character name at run time; a literal would be held by the chunk's
    // constants and survive the collection. The number 12345 becomes text on the stack, in a copy
    // that the table does not hold.
    const struct Case {
        std::string maskValue;
        const char* name;
    } cases[] = {
        {"string.rep('m', 40) .. '.png'", "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.png"},
        {"12345", "12345"},
    };
    for (const Case& c : cases) {
        const std::string chunk = "s:show(setmetatable({transition = 'mask', mask = " + c.maskValue + "}, " +
                                  collector + "))";
        ASSERT_EQ(run(chunk), "") << chunk;
        auto* mask = dynamic_cast<sprite::TransitionMask*>(sprite.transition);
        ASSERT_NE(mask, nullptr) << chunk;
        ASSERT_EQ(mask->masks.size(), 1u) << chunk;
        EXPECT_STREQ(mask->masks[0]->name.c_str(), c.name) << chunk;
        EXPECT_EQ(mask->masks[0]->pos.x, 150) << chunk; // maskX read through __index: the default
    }
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaBinding, NextFrameRunsForQueuedSpritesAndErrorsAreReported)
{
    FixedSprite sprite(0, 0, 4, 4);
    expose("s", sprite);
    // The function is stored in this sprite's own table, not in its class.
    // setHasLuaAnimations(true) is what makes the step below queue the sprite.
    EXPECT_EQ(run("seen = {}\nfunction s:nextFrame(f) seen[#seen + 1] = f end\ns:setHasLuaAnimations(true)"), "");
    sprite_test::step(sprite, 7);
    // This call runs the queued sprite and empties the queue, so seen holds the single entry 7 and
    // the result reads "1:7".
    sprite::runLuaAnimated(7);
    sprite::runLuaAnimated(8); // nothing queued
    EXPECT_EQ(eval("#seen .. ':' .. seen[1]"), "1:7");

    EXPECT_EQ(run("function s:nextFrame(f) error('broken at ' .. f) end"), "");
    // An error in a frame function must not get out to the caller: it ends in one box with the
    // script's message and a traceback, and the stack is empty again.
    sprite_test::step(sprite, 9);
    sprite::runLuaAnimated(9);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Script Error");
    EXPECT_TRUE(contains(boxes.shown()[0].text, "broken at 9"));
    EXPECT_TRUE(contains(boxes.shown()[0].text, "stack traceback"));
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaBinding, SpritesShowingOrHidingThroughATransitionKeepTheirScriptFrames)
{
    // One sprite on the canvas and one inside a container, both hiding
    // through a transition that has its picture.
    auto* canvas = new sprite_test::RecordingCanvas;
    auto* top = new FixedSprite(100, 100, 40, 40);
    auto* box = new sprite::FancyContainer(200, 200);
    auto* inner = new FixedSprite(50, 50, 20, 20);
    box->bringToFront(inner);
    canvas->bringToFront("top", top, -1);
    canvas->bringToFront("box", box, -1);
    expose("top", *top);
    expose("inner", *inner);
    EXPECT_EQ(run("seen = ''\n"
                  "function top:nextFrame(f) seen = seen .. 't' .. f end\n"
                  "function inner:nextFrame(f) seen = seen .. 'i' .. f end\n"
                  "top:setHasLuaAnimations(true); inner:setHasLuaAnimations(true)"),
              "");
    for (sprite::SpriteBase* hiding : {static_cast<sprite::SpriteBase*>(top), static_cast<sprite::SpriteBase*>(inner)}) {
        auto* transition = new sprite::TransitionBase;
        hiding->show(false, transition);
        // No paint takes place in this test, so the transition is moved past its capture by hand.
        // The release after that gives up the test's reference; the sprite goes on using the
        // transition in the steps below.
        transition->nextCapture();
        transition->reset();
        transition->release();
    }
    canvas->nextFrame();
    canvas->nextFrame();
    EXPECT_EQ(top->showMode, sprite::SpriteBase::hidingInTransition);
    EXPECT_EQ(inner->showMode, sprite::SpriteBase::hidingInTransition);
    // The two steps are numbered 0 and 1, and in both the canvas's own sprite runs before the one
    // in the box. A hiding sprite left out of the step would be missing its letter here.
    EXPECT_EQ(eval("seen"), "t0i0t1i1");
    inner->release();
    box->release();
    top->release();
    canvas->release();
}

TEST_F(LuaBinding, SetUpFailuresAreReportedAndPlayGoesOn)
{
    // The text does not compile, yet the button still gets its table and the class its metatable;
    // the failure shows in the box.
    write("ButtonSprite.lua", "this is not Lua");
    sprite::ButtonSprite button;
    EXPECT_NE(button.luaRef, -2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "setupMetatableForClass");
    EXPECT_TRUE(registered("qm.ButtonSprite")); // as far as it got

    // A "qm" whose lookups fail would end the process outside a protected
    // call; the sprite is made without a table instead.
    LuaHost::restart();
    LuaHost::instance().setScriptFolder(lang::String(folder.name().c_str()));
    // Both metamethods raise an error, so reading a class that is missing and storing a new one
    // fail alike.
    write("Utility.lua",
          "local function refuse() error('no such class') end\n"
          "qm = setmetatable({}, {__index = refuse, __newindex = refuse})\n");
    FixedSprite sprite(0, 0, 4, 4);
    EXPECT_EQ(sprite.luaRef, -2);
    // The recorder still has the box from the first half, so the new one is at index 1.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(contains(boxes.shown()[1].text, "no such class"));
}

// A script may raise a value that is no text; what reaches the error output
// still says there was an error.
TEST_F(LuaBinding, AnErrorThatIsNoTextIsReportedAsSuch)
{
    // The value raised is a table, for which lua_tostring returns null, so the report needs a text
    // of its own. The script runs when the sprite below is made, hence the capture starts before
    // that.
    write("Utility.lua", "error({})");
    ::testing::internal::CaptureStderr();
    FixedSprite sprite(0, 0, 4, 4);
    EXPECT_TRUE(contains(::testing::internal::GetCapturedStderr(), "(no error text)"));
}

TEST_F(LuaBinding, ScriptsStayInsideTheSandbox)
{
    // The escape byte followed by "Lua" is how a precompiled chunk begins. It must be refused and
    // not run, which is why qm is still nil at the end of the test.
    write("Utility.lua", "\x1bLuaQ fake byte code");
    FixedSprite sprite(0, 0, 4, 4); // the refusal goes to the error output
    // Reading a field that a library table does not have gives nil, not an error, so these checks
    // show that the functions are absent.
    EXPECT_EQ(eval("os.execute"), "nil");
    EXPECT_EQ(eval("io.popen"), "nil");
    EXPECT_EQ(eval("package.loadlib"), "nil");
    EXPECT_TRUE(contains(run("dofile('../../etc/passwd')"), "cannot open"));
    // A plain name in the script folder is found, whereas the path leading out of it above ends as
    // if the file could not be opened.
    write("helper.lua", "return 42");
    EXPECT_EQ(eval("dofile('helper.lua')"), "42");
    EXPECT_EQ(eval("qm"), "nil");
}

// A canvas that records what its Lua methods ask of it.
class LuaCallCanvas : public lang::Object, public sprite::iLuaCanvas {
public:
    // Answers to the class name of the game's canvas, since the Lua methods refuse an object that
    // is not a GameCanvas3.
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "GameCanvas3") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "GameCanvas3"; }

    // The sprite and the position are left out of the record. The name is enough to tell add,
    // which passes the name from the script, from bringToFront, which passes the sprite's own.
    void bringToFront(const lang::String& spriteName, sprite::SpriteBase*, int32_t) override
    {
        calls.push_back(std::string("front ") + spriteName.c_str());
    }
    void playSound(int32_t index) override { calls.push_back("play " + std::to_string(index)); }
    void loopSound(int32_t index) override { calls.push_back("loop " + std::to_string(index)); }
    void stopSound(int32_t index) override { calls.push_back("stop " + std::to_string(index)); }
    void bendSound(int32_t index, float pitch, int32_t frames) override
    {
        // The pitch is cut to a whole number so that the record does not depend on how a float is
        // printed.
        calls.push_back("bend " + std::to_string(index) + " " + std::to_string(int(pitch)) + " "
                        + std::to_string(frames));
    }
    void fadeSound(int32_t index, int32_t volume, int32_t frames, int32_t pause) override
    {
        // A true from the script arrives as 1 and is recorded as a word.
        calls.push_back("fade " + std::to_string(index) + " " + std::to_string(volume) + " " + std::to_string(frames)
                        + (pause == 1 ? " pause" : ""));
    }
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
        calls.push_back(std::string("action ") + command.c_str() + (sender ? " from sprite" : ""));
    }
    lang::String codeBase() override { return lang::String("data"); }
    void getCanvasSize(int32_t& width, int32_t& height) override
    {
        width = 800;
        height = 600;
    }
    sprite::SpriteBase* spriteNamed(const lang::String& spriteName) override
    {
        // The pointer is borrowed, with no reference added; null for an unknown name reaches the
        // script as nil.
        return spriteName.equals("hero") ? hero : nullptr;
    }
    void startScreenTransition(sprite::TransitionBase* transition) override
    {
        // The reference added here lets the transition outlive the Lua call that made it. An
        // earlier one is given up first, and the last one is released by the test.
        lang::release(screenTransition);
        transition->addRef();
        screenTransition = transition;
    }

    std::vector<std::string> calls;
    sprite::SpriteBase* hero = nullptr;
    sprite::TransitionBase* screenTransition = nullptr;
};

TEST_F(LuaBinding, CanvasMethodsReachTheCanvas)
{
    FixedSprite hero(10, 10, 4, 4);
    hero.name = lang::String("hero");
    LuaCallCanvas canvas;
    canvas.hero = &hero;
    // Binding makes the global canvas that the chunks use. The canvas is a local object, so
    // unbindLuaCanvas has to come before the end of this test.
    sprite::bindLuaCanvas(&canvas, &canvas);
    ASSERT_NE(canvas.luaRef, -2);
    expose("s", hero);
    EXPECT_EQ(run("canvas:playSound(2); canvas:bendSound(1, 3, 4); canvas:fadeSound(0, 50, 10, true);"
                  "canvas:add('extra', s); canvas:bringToFront(s); canvas:handleAction(s, 'go')"),
              "");
    EXPECT_EQ(canvas.calls,
              (std::vector<std::string>{"play 2", "bend 1 3 4", "fade 0 50 10 pause", "front extra", "front hero",
                                        "action go from sprite"}));
    EXPECT_EQ(eval("canvas:size().width .. 'x' .. canvas:size().height"), "800x600");
    EXPECT_EQ(eval("canvas:codeBase()"), "data");
    EXPECT_EQ(eval("canvas:sprite('hero') == s"), "true");
    EXPECT_EQ(eval("canvas:sprite('nobody')"), "nil");

    // A number in place of a table is accepted without an error; the transition checked below
    // comes from the second call.
    EXPECT_EQ(run("canvas:doTransition(5); canvas:doTransition{transition = 'barnDoor', frames = 10}"), "");
    ASSERT_NE(canvas.screenTransition, nullptr);
    EXPECT_STREQ(canvas.screenTransition->getClassName(), "TransitionBarnDoor");
    // The width of 800 is the one getCanvasSize gives: a screen transition covers the whole
    // canvas.
    EXPECT_EQ(canvas.screenTransition->layers[0].srcRect.width, 800);
    EXPECT_TRUE(canvas.screenTransition->needsCapture());

    EXPECT_TRUE(contains(run("canvas.size({})"), "not a Canvas object"));
    // s is a live object of another class, so it fails on its class, unlike the bare table above,
    // which is no object at all.
    EXPECT_TRUE(contains(run("canvas.size(s)"), "not a GameCanvas3"));
    EXPECT_TRUE(contains(run("canvas:playSound(1, 2)"), "too many arguments"));
    EXPECT_TRUE(contains(run("canvas:setHasLuaAnimations()"), "wrong number of arguments"));

    EXPECT_EQ(run("ticks = ''\nfunction canvas:nextFrame(f) ticks = ticks .. 'c' .. f end\n"
                  "function s:nextFrame(f) ticks = ticks .. 's' .. f end\n"
                  "canvas:setHasLuaAnimations(true); s:setHasLuaAnimations(true)"),
              "");
    // The step queues hero. runCanvasLuaFrame then calls the canvas's function before that of the
    // queued sprite, hence "c3s3".
    sprite_test::step(hero, 3);
    sprite::runCanvasLuaFrame(&canvas, 3);
    EXPECT_EQ(eval("ticks"), "c3s3");
    sprite::unbindLuaCanvas(&canvas);
    lang::release(canvas.screenTransition);
}

// A sound that counts its starts.
class CountingClip : public window::AudioClip {
public:
    // Counts instead of starting a sound, so the test can tell how often the script's call got
    // through.
    void play() override { ++plays; }
    int plays = 0;
};

TEST_F(LuaBinding, TheGameCanvasRunsItsScriptInTheLogicStep)
{
    // The class script gives the canvas its per-frame work: it moves a
    // sprite it looks up by name and plays the first sound.
    write("Canvas.lua",
          "qm.Canvas = {}\n"
          "function qm.Canvas:nextFrame(f)\n"
          "  self:sprite('hero'):setPosition(f, 2 * f)\n"
          "  self:playSound(0)\n"
          "  ticks = ticks .. 'c' .. f\n"
          "end\n");
    auto* canvas = new sprite_test::RecordingCanvas;
    ASSERT_NE(canvas->luaRef, -2);
    auto* hero = new FixedSprite(0, 0, 4, 4);
    canvas->bringToFront("hero", hero, -1);
    // The canvas keeps hero alive from here on, so the pointer may be used until the canvas is
    // released.
    hero->release();
    auto* clip = new CountingClip;
    // The script plays sound 0, so the list is made one entry long before the clip is put in.
    canvas->sounds.setLength(1);
    canvas->sounds[0] = clip;
    canvas->setup(lang::String("data"), nullptr, lang::String("manifest"), -1);

    EXPECT_TRUE(contains(eval("canvas"), "GameCanvas3: 0x"));
    EXPECT_EQ(eval("canvas:size().width .. 'x' .. canvas:size().height .. ' ' .. canvas:codeBase()"), "800x600 data");
    expose("hero", *hero);
    EXPECT_EQ(run("ticks = ''\nfunction hero:nextFrame(f) ticks = ticks .. 's' .. f end\n"
                  "hero:setHasLuaAnimations(true)"),
              "");
    canvas->nextFrame(); // the canvas has not asked for its own frames yet
    EXPECT_EQ(run("canvas:setHasLuaAnimations(true)"), "");
    canvas->nextFrame();
    canvas->nextFrame();
    // In frame 0 the sprite ran alone. In frames 1 and 2 the canvas's function comes first, so
    // hero ends at (2, 2 * 2) and the clip has started twice.
    EXPECT_EQ(eval("ticks"), "s0c1s1c2s2");
    EXPECT_EQ(hero->x(), 2);
    EXPECT_EQ(hero->y(), 4);
    EXPECT_EQ(clip->plays, 2);
    canvas->setSoundOn(false);
    // The script calls playSound in this step as well, but with the sound off the count stays at
    // 2.
    canvas->nextFrame();
    EXPECT_EQ(clip->plays, 2);

    // Commands reach the game's handler; a transition waits for the next
    // paint's picture.
    EXPECT_EQ(run("canvas:handleAction(hero, 'go'); canvas:doTransition{transition = 'wipe'}"), "");
    EXPECT_EQ(canvas->commands, std::vector<std::string>{"go"});
    EXPECT_EQ(canvas->senders, std::vector<lang::Object*>{hero});
    ASSERT_NE(canvas->screenTransition, nullptr);
    EXPECT_TRUE(canvas->screenTransition->needsCapture());
    // The transition can get its picture only from a paint, and dirty marks the canvas as needing
    // one.
    EXPECT_TRUE(canvas->dirty);
    EXPECT_TRUE(boxes.shown().empty());

    canvas->release();
    // The global still holds the table after the canvas has gone, and its methods must answer with
    // an error, as those of a released sprite do.
    EXPECT_TRUE(contains(run("canvas:size()"), "not a Canvas object"));
}

} // namespace
