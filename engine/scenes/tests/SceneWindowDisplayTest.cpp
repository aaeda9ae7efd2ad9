// Needs an X server: a scene made from a data file only takes clicks and
// keys that go through the game window's event path, and its Lua handlers
// run.
#include "engine/frame/data/DataManager.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/gui/GuiFactories.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "platform/window/EventPump.h"
#include "testing/SceneTestSupport.h"
#include "testing/SdlEvents.h"
#include "testing/SharedDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// The scene "options": a button "apply" (command "accept", fired by Return),
// a check box "sound", a radio group "easy"/"hard" and a label; the dialog
// "DIALOG_INNER" with a button "close" fired by X.
const char* const kTemplates = R"(<root><Node id='scenes'><Scene id='options'><Vector id='scenecomponents'>
  <Button><String id='name' value='apply'/><String id='command' value='accept'/><String id='firekey' value='#0d'/>
    <Float id='x' value='20'/><Float id='y' value='20'/><Float id='width' value='40'/><Float id='height' value='20'/></Button>
  <Switch><String id='name' value='sound'/>
    <Float id='x' value='20'/><Float id='y' value='60'/><Float id='width' value='10'/><Float id='height' value='10'/></Switch>
  <Switch><String id='name' value='easy'/><String id='groupid' value='3'/>
    <Float id='x' value='20'/><Float id='y' value='80'/><Float id='width' value='10'/><Float id='height' value='10'/></Switch>
  <Switch><String id='name' value='hard'/><String id='groupid' value='3'/><Boolean id='checked' value='true'/>
    <Float id='x' value='40'/><Float id='y' value='80'/><Float id='width' value='10'/><Float id='height' value='10'/></Switch>
  <Label><String id='name' value='caption'/><Float id='x' value='80'/><Float id='y' value='20'/></Label>
</Vector></Scene></Node>
<Node id='dialogs'><Dialog id='DIALOG_INNER'><Float id='x' value='100'/><Float id='y' value='100'/>
  <Float id='width' value='100'/><Float id='height' value='60'/><Vector id='components'>
  <Button><String id='name' value='close'/><String id='firekey' value='x'/>
    <Float id='x' value='10'/><Float id='y' value='10'/><Float id='width' value='20'/><Float id='height' value='20'/></Button>
</Vector></Dialog></Node></root>)";

// Fixture that builds a real 320 by 240 game window and feeds it SDL events, so a test covers the
// whole way from the system queue through the window, the bus and the input handler to a Lua
// handler. Each test calls click() or deliver() and then compares heard(), the running log that
// the scene's Lua handler writes.
struct SceneWindowDisplay : scene_test::SceneTest {
    std::shared_ptr<MessageSender> bus = std::make_shared<MessageSender>();
    std::shared_ptr<GameWindowWin32> window;
    SmartPtr<GameTree> root = new GameTree(lua);
    std::shared_ptr<InputHandler> handler;
    std::shared_ptr<SceneManager> manager;
    // Plain pointer taken from what createScene() returns; the fixture keeps no reference of its
    // own, so it must not be used once the manager has been reset.
    Scene* scene = nullptr;

    // The order matters: the window needs the bus, the handler needs the window, and the scene
    // needs the factories and the loaded templates. A skip or a failed ASSERT leaves the later
    // members empty, and TearDown() still runs then, which is harmless because resetting an empty
    // pointer does nothing.
    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        window = GameWindowWin32::createFromManifest("Dialogs", 320, 240, true, bus);
        ASSERT_TRUE(window->window());
        handler = std::make_shared<InputHandler>(window, root);
        // Window messages travel over the bus, so the handler has to listen there before the first
        // event is delivered.
        bus->addListener(handler);
        ObjectFactory& factory = *gApplication->objectFactory();
        registerGuiFactories(factory);
        factory.registerFactory("Scene", std::make_shared<Scene::_Factory>());
        gApplication->createDataManager();
        m_folder.write("templates.xml", kTemplates);
        gApplication->dataManager()->files().push_back("templates.xml");
        gApplication->dataManager()->load();
        manager =
            std::make_shared<SceneManager>(lua, gApplication->dataManager(), gApplication->objectFactory(), root.get());
        // This factory takes the manager, so it can only be registered after the manager exists,
        // but it must be there before a test calls createDialog().
        factory.registerFactory("Dialog", std::make_shared<Dialog::_Factory>(manager));
        scene = manager->createScene("options", "").get();
        ASSERT_NE(scene, nullptr);
        manager->gotoScene("options");
        // One frame is run after the scene change, and only then is the scene expected to be
        // active.
        manager->update(16);
        ASSERT_EQ(scene->state(), Scene::kActive);
        // The handler appends each command with a comma, so the string shows order and repeats: a
        // button that fired twice would give "accept,accept,". Setting heard to empty here starts
        // each test with a clean log.
        lua->runString("heard = ''\n"
                       "local scene = vtx.getScene('options')\n"
                       "scene.handleCommand = function(self, command, sender)\n"
                       "  heard = heard .. command .. ','\n"
                       "end");
    }
    void TearDown() override
    {
        manager.reset();
        handler.reset();
    }

    // Puts the events into the system's queue, lets the window take them
    // and runs one input frame.
    void deliver(std::vector<SDL_Event> events)
    {
        // SDL copies the event into its queue, so the local vector may go away after the call. The
        // events keep the order of the list.
        for (SDL_Event& event : events)
            SDL_PushEvent(&event);
        // Pumping has to come before the handler's update, which works on what the window has
        // already passed on.
        platform::EventPump().pump();
        handler->update(16);
    }
    SDL_Event mouseButton(Uint32 type, int x, int y)
    {
        return testing_support::sdlMouseButton(window->window()->id(), type, x, y);
    }
    // Press and release arrive within one input frame, at the same point.
    void click(int x, int y)
    {
        deliver({mouseButton(SDL_MOUSEBUTTONDOWN, x, y), mouseButton(SDL_MOUSEBUTTONUP, x, y)});
    }
    SDL_Event key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym)
    {
        return testing_support::sdlKey(window->window()->id(), type, scancode, sym);
    }
    SDL_Event text(const char* typed) { return testing_support::sdlText(window->window()->id(), typed); }
    std::string heard() { return lua->getGlobal("heard").toStdString(); }
};

TEST_F(SceneWindowDisplay, ClicksReachTheScenesLuaHandler)
{
    // The button covers x 20 to 60 and y 20 to 40. What is heard is its command "accept", not its
    // name "apply".
    click(30, 30);
    EXPECT_EQ(heard(), "accept,");
    // The check box has no command in the template, so its name is reported instead.
    click(25, 65);
    EXPECT_EQ(heard(), "accept,sound,");
    EXPECT_TRUE(dynamic_cast<Switch*>(scene->child("sound", true))->isChecked());
    // This hits "easy" at x 20 to 30, y 80 to 90. It shares group 3 with "hard", which the
    // template had checked; "hard" loses its check without reporting a command.
    click(25, 85);
    EXPECT_EQ(heard(), "accept,sound,easy,");
    EXPECT_FALSE(dynamic_cast<Switch*>(scene->child("hard", true))->isChecked());
    click(5, 5);
    EXPECT_EQ(heard(), "accept,sound,easy,") << "a click on nothing";
}

TEST_F(SceneWindowDisplay, FireKeysPressButtonsOnceAndAnOpenDialogTakesTheKeys)
{
    const std::vector<SDL_Event> returnKey = {key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN),
                                              key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN)};
    // A letter comes as a key press and as typed text, here even in upper case against the fire
    // key "x". The button must still fire once for the whole sequence.
    const std::vector<SDL_Event> xKey = {key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x), text("X"),
                                         key(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x)};
    deliver(returnKey);
    EXPECT_EQ(heard(), "accept,");

    SmartPtr<Dialog> inner = scene->createDialog("DIALOG_INNER");
    ASSERT_TRUE(inner);
    runWith(inner.get(),
            "node.handleCommand = function(self, command)\n"
            "  heard = heard .. 'inner:' .. command .. ','\n"
            "end");
    // Lets the button close the dialog; the callback is swapped below so that its command can be
    // heard instead.
    inner->connect("close", inner.get(), &Dialog::closeCommand);
    scene->openDialog(inner.get());
    deliver(returnKey);
    EXPECT_EQ(heard(), "accept,") << "the dialog is modal: the scene's button is cut off";
    // With dispatchCommand the press reaches the dialog's Lua handler and the dialog stays open
    // for the next steps.
    inner->setChildCallback("close", &Dialog::dispatchCommand);
    deliver(xKey);
    EXPECT_EQ(heard(), "accept,inner:close,") << "a letter fires once";
    // Component positions count from the dialog's corner: 100 + 10 puts the button at 110 to 130
    // both ways, so 115 hits it.
    click(115, 115);
    EXPECT_EQ(heard(), "accept,inner:close,inner:close,");

    inner->setChildCallback("close", &Dialog::closeCommand);
    deliver(xKey);
    // Closing only marks the dialog obsolete. The test's own reference keeps it alive to be asked,
    // while the scene no longer finds it.
    EXPECT_TRUE(inner->isObsolete());
    EXPECT_EQ(scene->getDialog("DIALOG_INNER"), nullptr);
    GameNode::purgeObsolete(root.get());
    deliver(returnKey);
    EXPECT_EQ(heard(), "accept,inner:close,inner:close,accept,") << "closed, the scene takes keys again";
}

} // namespace
