/*
 * Exercises a button that opens a web address, by simulated clicks and by descriptions read from
 * Lua tables and property files. The fixture swaps the process-wide program launcher for a
 * recorder, so a click leaves an argument list to compare instead of starting a browser. A counter
 * reached through a global pointer shows whether the button's ordinary command ran as well.
 * Further tests cover leaving full screen, cutting a picture file into frames, sharing that
 * picture between links and writing the address back to Lua.
 */
#include "engine/gui/ButtonURL.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "platform/system/UrlOpener.h"
#include "testing/FakeGameWindow.h"

using namespace Vantor;

namespace {

// Keeps the argument list of each launch in call order and reports success, so the button goes on
// as if the program had started.
class RecordingLauncher final : public platform::ProgramLauncher {
public:
    bool launch(const std::vector<std::string>& arguments) override
    {
        calls.push_back(arguments);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

// The callback is a plain function pointer and carries no context, so the count goes through this
// pointer. It points at the fixture's member between SetUp and TearDown and is null otherwise;
// countCommand must not run outside that span.
int* gCommands = nullptr;
void countCommand(ToStringable*, ToStringable*) { ++*gCommands; }

class ButtonURLTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The launcher is handed over by address and remains the fixture's own, which is why
        // TearDown has to unregister it before the member is destroyed.
        platform::setProgramLauncher(&launcher);
        gCommands = &commands;
    }
    void TearDown() override
    {
        platform::setProgramLauncher(nullptr);
        gCommands = nullptr;
        GuiTest::TearDown();
    }

    SmartPtr<ButtonURL> make(const std::string& url)
    {
        SmartPtr<ButtonURL> made = fromLua<ButtonURL>("{ class = 'ButtonURL', width = 20, height = 10 }");
        made->setUrl(url);
        return made;
    }
    // A click needs both halves, press and release. The point (5, 5) lies inside the 20 x 10
    // button that make describes without a position.
    static void click(Button& button)
    {
        button.onLeftDown(MouseMessageData(5, 5));
        button.onLeftUp(MouseMessageData(5, 5));
    }

    RecordingLauncher launcher;
    int commands = 0;
};

TEST_F(ButtonURLTest, AClickOpensOnlyWebAddressesAndStillRunsTheCommand)
{
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/more-games", true},
        {"file:///home/player/.bashrc", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"readme.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The recorder and the counter belong to the fixture and outlive a row, so both start
        // again here; otherwise the sizes compared below would add up over the rows.
        launcher.calls.clear();
        commands = 0;
        SmartPtr<ButtonURL> link = make(c.url);
        link->callback = &countCommand;
        click(*link);
        EXPECT_EQ(launcher.calls.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            // The program and the address are separate arguments, and the address arrives
            // unchanged.
            EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", c.url}));
        }
        // Checked for the refused addresses too: not opening a link must not swallow the command.
        EXPECT_EQ(commands, 1);
    }
}

TEST_F(ButtonURLTest, ALuaOnClickReplacesTheOpening)
{
    SmartPtr<ButtonURL> link = make("http://example.org");
    // The address is one that a click would open, so an empty recorder can only come from the Lua
    // handler.
    runWith(link.get(), "node.onClick = function() clicked = true end");
    click(*link);
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(lua->runString("return tostring(clicked)").toStdString(), "true");
    runWith(link.get(), "node:setEnabled(false)");
    EXPECT_FALSE(link->isEnabled()) << "a vtx.Button in Lua";
}

TEST_F(ButtonURLTest, FullScreenIsLeftBeforeTheBrowserOpens)
{
    auto window = std::make_shared<input_test::FakeWindow>();
    application->setGameWindow(window);
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen);
        // One window serves both passes, so its state is set again before the click. A window that
        // is not full screen must stay as it is.
        window->fullscreen = fullscreen;
        window->minimised = false;
        click(*make("http://example.org"));
        EXPECT_EQ(window->minimised, fullscreen);
    }
    application->setGameWindow(nullptr);
}

TEST_F(ButtonURLTest, AFaceFileMakesFourFramesUnlessFramesSaysOtherwise)
{
    // 10 x 40 pixels need 400 colour values. The height divides evenly by the frame counts below:
    // 4 frames are 10 pixels high, 2 are 20 and 5 are 8.
    data.write("face.png", testing_support::makePng(10, 40, std::vector<std::uint32_t>(400, 0xFF808080u)));
    // A Lua table, or the same keys in a property file.
    struct Case {
        const char* description;
        bool lua;
        int frames;
    };
    // A frame count without a file gives no picture, and neither does a file that is missing; both
    // rows expect 0 instead of a failed creation.
    const Case cases[] = {
        {"{ class = 'ButtonURL', file = 'face.png' }", true, 4},
        {"{ class = 'ButtonURL', file = 'face.png', frames = 2 }", true, 2},
        {"{ class = 'ButtonURL', frames = 2 }", true, 0},
        {"{ class = 'ButtonURL', file = 'missing.png' }", true, 0},
        {"<ButtonURL><String id='file' value='face.png'/></ButtonURL>", false, 4},
        {"<ButtonURL><String id='file' value='face.png'/><String id='frames' value='5'/></ButtonURL>", false, 5},
        {"<ButtonURL><Integer id='frames' value='2'/></ButtonURL>", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        SmartPtr<ButtonURL> link = c.lua ? fromLua<ButtonURL>(c.description) : fromProperties<ButtonURL>(c.description);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->image() ? link->image()->frameCount() : 0, c.frames);
        if (c.frames) {
            EXPECT_EQ(link->height(), 40.0f / c.frames) << "frames stacked from top to bottom";
        }
    }
}

TEST_F(ButtonURLTest, LinksNamingOneFaceShareItsPicture)
{
    // A screen may hold many links naming one picture; each decoding and
    // keeping a texture of its own took memory by the link.
    data.write("face.png", testing_support::makePng(10, 40, std::vector<std::uint32_t>(400, 0xFF808080u)));
    const char* const description = "<ButtonURL><String id='file' value='face.png'/></ButtonURL>";
    std::vector<SmartPtr<ButtonURL>> links;
    // The links stay in the vector, so the picture is in use throughout the comparisons below.
    // Comparing the pointers proves that it is shared, where equal contents would not.
    for (int i = 0; i < 50; ++i)
        links.push_back(fromProperties<ButtonURL>(description));
    ASSERT_TRUE(links.front()->image());
    for (const SmartPtr<ButtonURL>& link : links)
        EXPECT_EQ(link->image(), links.front()->image());
    SmartPtr<ButtonURL> halves = fromLua<ButtonURL>("{ class = 'ButtonURL', file = 'face.png', frames = 2 }");
    ASSERT_TRUE(halves->image());
    EXPECT_EQ(halves->image()->frameCount(), 2) << "another cut is a picture of its own";
    EXPECT_EQ(links.front()->image()->frameCount(), 4);

    // Every other cut is a texture of its own: a file may not ask for one
    // per pixel row of the picture.
    std::vector<SmartPtr<ButtonURL>> cuts;
    // As many new cuts are requested as the limit allows in total, while the cuts of 4 and 2
    // frames are still held. With a limit of 8, say, 5 to 12 frames would be requested and 6 of
    // these links would get a picture.
    for (int frames = 5; frames < 5 + ButtonURL::kMaxCutsOfOneFile; ++frames)
        cuts.push_back(
            fromLua<ButtonURL>("{ class = 'ButtonURL', file = 'face.png', frames = " + std::to_string(frames) + " }"));
    int shown = 0;
    for (const SmartPtr<ButtonURL>& link : cuts)
        shown += link->image() != nullptr;
    EXPECT_EQ(shown, ButtonURL::kMaxCutsOfOneFile - 2) << "4 and 2 frames are shown already";
    // This was the sole link showing the 2-frame cut, so dropping it frees one place under the
    // limit. The links in both vectors must stay alive, or more places would open and the check
    // would prove less.
    halves = nullptr;
    SmartPtr<ButtonURL> later = fromLua<ButtonURL>("{ class = 'ButtonURL', file = 'face.png', frames = 40 }");
    EXPECT_TRUE(later->image()) << "a cut no link shows any more leaves room";
}

TEST_F(ButtonURLTest, TheAddressIsReadByEitherKeyAndWrittenOnlyWhenSet)
{
    SmartPtr<ButtonURL> upper = fromLua<ButtonURL>("{ class = 'ButtonURL', URL = 'http://a.example' }");
    EXPECT_EQ(upper->url(), "http://a.example");
    SmartPtr<ButtonURL> fromFile =
        fromProperties<ButtonURL>("<ButtonURL><String id='url' value='https://b.example'/></ButtonURL>");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->url(), "https://b.example");
    // An empty address must leave the key out of the table, which Lua then reports as nil, instead
    // of writing an empty string.
    for (const char* url : {"", "http://a.example"}) {
        SmartPtr<ButtonURL> link = make(url);
        LuaVar written = lua->newTable();
        link->writeLua(written);
        lua->getGlobals().field("written").set(written);
        EXPECT_EQ(lua->runString("return tostring(written.URL)").toStdString(), *url ? url : "nil");
    }
}

} // namespace
