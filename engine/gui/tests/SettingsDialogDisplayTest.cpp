// A settings dialog (volume slider, music check box, name field and a web
// link) on a real X display: mouse and keyboard go through the game
// window's event path and the input handler, and the dialog is drawn
// through the OpenGL renderer.
#include "engine/frame/core/SystemText.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/gui/ButtonURL.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/LabelInput.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/scene/TaskRender.h"
#include "platform/system/UrlOpener.h"
#include "platform/window/EventPump.h"
#include "testing/OpenGLRendererFixture.h"
#include "testing/SdlEvents.h"

#include <SDL.h>

#include <filesystem>

using namespace Vantor;
using testing_support::RendererOpenGLTest;

namespace {

// The colours are opaque ARGB values, far enough apart that a tolerance of 8 per channel cannot
// take one for another.
constexpr std::uint32_t kTrack = 0xFF505050u;
constexpr std::uint32_t kKnob = 0xFFE03020u;
constexpr std::uint32_t kChecked = 0xFF20C040u;
constexpr std::uint32_t kField = 0xFF202060u;

std::vector<gui_test::Picture> settingsPictures()
{
    // The strips hold their frames side by side: "check" is 8 frames of 8 x 8 in 64 x 8, "link" 4
    // frames of 20 x 10 in 80 x 10. Three neighbouring frames of "check" share the checked colour,
    // so a test can look for it without knowing which of the three is shown.
    return {
        {"track", 40, 8, {kTrack}},
        {"knob", 6, 8, {kKnob}},
        {"check", 64, 8,
         gui_test::framesOf(
             8, 8, {0xFFFFFFFFu, 0xFFFFFF80u, 0xFFC0C0C0u, 0xFF808080u, kChecked, kChecked, kChecked, 0xFF604040u}),
         8},
        {"field", 60, 18, {kField}},
        {"link", 80, 10, gui_test::framesOf(20, 10, {0xFF3060C0u, 0xFF4080E0u, 0xFF204080u, 0xFF909090u}), 4},
    };
}

// The pictures and the generated font "sans" in one section "gui".
void writeSection(const testing_support::DataFolder& data)
{
    // This has to come first, because the font entry is added below to the resources.xml that it
    // writes.
    gui_test::writePictureSection(data, settingsPictures());
    std::filesystem::create_directories(data.path() / "fonts");
    for (const auto& entry : std::filesystem::directory_iterator(QM_TEST_FONT_DIR))
        std::filesystem::copy_file(entry.path(), data.path() / "fonts" / entry.path().filename());
    std::string xml = data.read("resources.xml");
    // The entry goes in front of the first closing section tag, which puts the font in the same
    // section as the pictures. Without such a tag find() gives npos and insert() throws.
    xml.insert(xml.find("</Section>"), "<Font id=\"sans\" file=\"fonts/sans.xml\"/>");
    data.write("resources.xml", xml);
}

// The tests click and sample by this layout, in window pixels: the slider covers x 2 to 42 and y 2
// to 10, the switch x 46 to 54 and y 2 to 10, the field x 2 to 62 and y 14 to 32, the link x 2 to
// 22 and y 40 to 50. Moving a widget or resizing its picture means changing those coordinates too.
const char* const kDialog = R"(<root><Dialog id='settings'><Vector id='components'>
  <Slider><String id='name' value='volume'/><String id='image' value='track'/><String id='section' value='gui'/>
    <Float id='x' value='2'/><Float id='y' value='2'/><Float id='maxvalue' value='100'/>
    <Button id='button'><String id='image' value='knob'/><String id='section' value='gui'/>
      <String id='anchorpoint' value='center'/></Button></Slider>
  <Switch><String id='name' value='music'/><String id='image' value='check'/><String id='section' value='gui'/>
    <Float id='x' value='46'/><Float id='y' value='2'/></Switch>
  <LabelInput><String id='name' value='player'/><String id='image' value='field'/><String id='section' value='gui'/>
    <Float id='x' value='2'/><Float id='y' value='14'/><Integer id='maxlength' value='6'/>
    <Label id='label'><String id='section' value='gui'/><String id='font' value='sans'/>
      <Float id='x' value='2'/><Float id='y' value='1'/></Label></LabelInput>
  <ButtonURL><String id='name' value='site'/><String id='image' value='link'/><String id='section' value='gui'/>
    <Float id='x' value='2'/><Float id='y' value='40'/><String id='url' value='https://example.org/'/></ButtonURL>
</Vector></Dialog></root>)";

// Stands in for the launching of programs: it keeps each argument list and reports success, so no
// browser is started by the test.
class RecordingLauncher final : public platform::ProgramLauncher {
public:
    bool launch(const std::vector<std::string>& arguments) override
    {
        calls.push_back(arguments);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

// Joins a real window, the input handler and a dialog tree, so that a test can push SDL events in
// at one end and read widget state or drawn pixels at the other.
class SettingsDialogDisplayTest : public RendererOpenGLTest {
protected:
    void SetUp() override
    {
        RendererOpenGLTest::SetUp();
        // The base fixture may skip or fail, and a return here only leaves SetUp. GoogleTest still
        // runs TearDown, which therefore has to cope with members that were never set.
        if (IsSkipped() || HasFatalFailure())
            return;
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        writeSection(data);
        application = std::make_shared<gui_test::GuiApplication>();
        manager = gui_test::startDisplayApplication(application, *renderer);

        // The window is given the bus and the handler listens on that same bus, which is how
        // window input reaches the node tree.
        window =
            GameWindowWin32::createFromManifest("Settings", testing_support::kSize, testing_support::kSize, true, bus);
        ASSERT_TRUE(window->window());
        root = new GameTree(application->luaState());
        handler = std::make_shared<InputHandler>(window, root);
        bus->addListener(handler);
        ASSERT_TRUE(store.parseBuffer(kDialog));
        dialog = application->objectFactory()->create<Dialog>(store.getProperty("settings"));
        ASSERT_TRUE(dialog);
        dialog->becomeChildOf(root.get());
        dialog->show();
        // Only the address of the member is handed over, so TearDown must take it back before the
        // fixture is destroyed.
        platform::setProgramLauncher(&launcher);
    }
    void TearDown() override
    {
        platform::setProgramLauncher(nullptr);
        // SDL keeps the modifier state for the whole process, so none may stay held for the next
        // test.
        SDL_SetModState(KMOD_NONE);
        // The nodes, the handler and the window go before the application they were built with.
        // The application in turn lets go of the manager and the renderer before it is released.
        dialog = nullptr;
        handler.reset();
        window.reset();
        root = nullptr;
        // The application is null when SetUp returned early.
        if (application) {
            application->setResourceManager(nullptr);
            application->setRenderer(nullptr);
        }
        manager.reset();
        application.reset();
        gApplication.reset();
    }

    template <class Widget>
    Widget& widget(const char* name)
    {
        auto* found = dynamic_cast<Widget*>(dialog->child(name, true));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void deliver(std::vector<SDL_Event> events)
    {
        // SDL copies the event into its queue, so the addresses of these local elements need not
        // outlive the call. All events are queued before the single pump and update, so a press,
        // its moves and its release are handled as one batch.
        for (SDL_Event& event : events)
            SDL_PushEvent(&event);
        platform::EventPump().pump();
        handler->update(16);
    }
    SDL_Event mouseButton(Uint32 type, int x, int y, int clicks = 1)
    {
        // The event carries the id of the test's window, as SDL events name their window by id.
        // The click count stays 1 unless given, so repeated clicks in one place are sent as single
        // ones.
        return testing_support::sdlMouseButton(window->window()->id(), type, x, y, clicks);
    }
    SDL_Event motion(int x, int y, bool held) { return testing_support::sdlMotion(window->window()->id(), x, y, held); }
    void click(int x, int y)
    {
        deliver({mouseButton(SDL_MOUSEBUTTONDOWN, x, y), mouseButton(SDL_MOUSEBUTTONUP, x, y)});
    }
    SDL_Event key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym)
    {
        return testing_support::sdlKey(window->window()->id(), type, scancode, sym);
    }
    void press(SDL_Scancode scancode, SDL_Keycode sym, SDL_Keymod modifiers = KMOD_NONE)
    {
        // key() takes no modifiers, so they are held in SDL's global state, which must be set
        // before the events are made and stay set until deliver() has handled them.
        SDL_SetModState(modifiers);
        deliver({key(SDL_KEYDOWN, scancode, sym), key(SDL_KEYUP, scancode, sym)});
        SDL_SetModState(KMOD_NONE);
    }
    // The whole string goes out as one text event, with no key events around it.
    void type(const char* text) { deliver({testing_support::sdlText(window->window()->id(), text)}); }
    testing_support::Picture draw()
    {
        // The tree is drawn afresh on each call, so a picture taken earlier does not show later
        // changes.
        drawFrame(0xFF000000u, [&](Graphics& graphics) { TaskRender::drawNode(*root, graphics); });
        return backBuffer();
    }
    // Pixels of the box whose red, green and blue are near the colour's
    // (what the back buffer keeps of alpha depends on the blending).
    static int countNear(const testing_support::Picture& picture, int x0, int y0, int x1, int y1, std::uint32_t argb,
                         int tolerance)
    {
        int count = 0;
        // The far edges are excluded, so (2, 14, 62, 32) covers exactly the 60 x 18 pixels of the
        // field.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += testing_support::near(argb, picture.at(x, y) | 0xFF000000u, tolerance) ? 1 : 0;
        return count;
    }

    testing_support::DataFolder data;
    std::shared_ptr<gui_test::GuiApplication> application;
    std::shared_ptr<ResourceManager> manager;
    std::shared_ptr<MessageSender> bus = std::make_shared<MessageSender>();
    std::shared_ptr<GameWindowWin32> window;
    SmartPtr<GameTree> root;
    std::shared_ptr<InputHandler> handler;
    PropertyStore store;
    SmartPtr<Dialog> dialog;
    RecordingLauncher launcher;
};

TEST_F(SettingsDialogDisplayTest, TheSliderAndTheSwitchFollowTheMouse)
{
    Slider& volume = widget<Slider>("volume");
    // Half the knob's 6 x 8 is kept free, so its centre runs from x = 3 to 37 on the 40-pixel
    // track.
    EXPECT_EQ(volume.trackStart(), (Point_t<float>{3.0f, 4.0f})) << "fitted to the 6-pixel knob";
    click(22, 6);
    // x = 22 in the window is 20 in the slider, and (20 - 3) / (37 - 3) = 0.5 of the maximum 100.
    EXPECT_FLOAT_EQ(volume.value(), 50.0f);
    testing_support::Picture picture = draw();
    EXPECT_TRUE(testing_support::near(kKnob, picture.at(22, 6), 8)) << "the knob under the click";
    EXPECT_TRUE(testing_support::near(kTrack, picture.at(8, 6), 8));

    // The press at 23 lands on the knob, which now covers 19 to 25. The last move and the release
    // lie outside the slider, which must still follow them, with its value held at the maximum.
    deliver({mouseButton(SDL_MOUSEBUTTONDOWN, 23, 6), motion(40, 6, true), motion(63, 7, true),
             mouseButton(SDL_MOUSEBUTTONUP, 63, 7)});
    EXPECT_FLOAT_EQ(volume.value(), 100.0f) << "dragged past the end";
    picture = draw();
    // At the end the knob's centre is at 2 + 37 = 39, and the track shows again where the knob was
    // before.
    EXPECT_TRUE(testing_support::near(kKnob, picture.at(39, 6), 8));
    EXPECT_TRUE(testing_support::near(kTrack, picture.at(22, 6), 8));

    Switch& music = widget<Switch>("music");
    click(50, 6);
    EXPECT_TRUE(music.isChecked());
    EXPECT_TRUE(testing_support::near(kChecked, draw().at(50, 6), 8));
}

TEST_F(SettingsDialogDisplayTest, TheNameFieldTakesTypingEditingKeysAndTheClipboard)
{
    LabelInput& player = widget<LabelInput>("player");
    ASSERT_NE(player.label(), nullptr);
    ASSERT_TRUE(player.label()->font());
    click(20, 22);
    ASSERT_TRUE(player.isFocused());
    type("Zo\xC3\xAB");
    type("1234");
    // The field holds 3 characters after the first text, so only three of the four digits fit. The
    // limit counts characters and not bytes: the result is 7 bytes long in UTF-8.
    EXPECT_EQ(player.text().str(),
              "Zo\xC3\xAB"
              "123")
        << "six characters at most";
    press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(player.text().str(),
              "Zo\xC3\xAB"
              "12");
    testing_support::Picture picture = draw();
    // Every pixel of the field's 1080 that is not near its plain colour is taken as drawn over.
    const int glyphPixels = 60 * 18 - countNear(picture, 2, 14, 62, 32, kField, 8);
    EXPECT_GT(glyphPixels, 20) << "the text is drawn over the field";

    // The caret is behind the last character, so Shift+Home selects all five. The positions count
    // characters too, as the text has 6 bytes.
    press(SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LSHIFT);
    EXPECT_EQ(player.selectionStart(), 0);
    EXPECT_EQ(player.selectionEnd(), 5);
    picture = draw();
    EXPECT_GT(countNear(picture, 2, 14, 62, 32, 0xFF800080u, 8), 100)
        << "half the selection colour over the opaque border colour";
    press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
    EXPECT_EQ(getClipboardText().str(),
              "Zo\xC3\xAB"
              "12");

    // The widget is made a Lua global so that the callback can be set on it and can compare its
    // self with it. The string read back below would be "nil" if the callback never ran, and
    // "false" if it got another object.
    application->luaState()->getGlobals().field("field").set(&player);
    application->luaState()->runString("field.onReturn = function(self) returned = self == field end");
    press(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_FALSE(player.isFocused());
    EXPECT_EQ(application->luaState()->runString("return tostring(returned)").toStdString(), "true");
    type("x");
    EXPECT_EQ(player.text().str(),
              "Zo\xC3\xAB"
              "12")
        << "unfocused: typing goes elsewhere";
}

TEST_F(SettingsDialogDisplayTest, TheLinkOpensItsWebAddressOnce)
{
    click(12, 45);
    // The program's name comes first in the argument list, and the address follows as an argument
    // of its own.
    EXPECT_EQ(launcher.calls, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/"}}));
    widget<ButtonURL>("site").setUrl("file:///etc/passwd");
    click(12, 45);
    // The count is still 1 after the second click, so the file address was not passed to the
    // launcher.
    EXPECT_EQ(launcher.calls.size(), 1u);
}

} // namespace
