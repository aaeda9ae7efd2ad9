#pragma once
// The game as its dialogs see it: Nookery6's application made from a small
// manifest in a temporary data folder (texts, dialog templates, a resource
// section "default", players and settings in a temporary home), a window
// without a display, and one active scene, the main menu stand-in.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery_shared/iPlayerMenu.h"
#include "testing/DataFolder.h"
#include "testing/FakeGameWindow.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nookery6_test {

// The main menu as the player dialogs use it.
class MenuScene : public Vantor::Scene, public nookery_shared::iPlayerMenu {
public:
    void updateWelcomeLabels() override { ++welcomes; }
    bool entryChoreographyStarted() const override { return started > 0; }
    void startEntryChoreography() override { ++started; }
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override
    {
        messages += command + ";";
        Vantor::Scene::handleMessage(command, sender);
    }

    int welcomes = 0;
    int started = 0;
    std::string messages;
};

// A window that counts its switches of the display mode.
class CountingWindow : public Vantor::input_test::FakeWindow {
public:
    void setFullscreen(bool on) override
    {
        ++switches;
        FakeWindow::setFullscreen(on);
    }
    int switches = 0;
};

// A button of the dialog's templates: 120 x 40 at (x, y).
inline std::string button(const std::string& type, const std::string& name, int x, int y, const std::string& extra = "")
{
    return "<" + type + "><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x)
        + "</Float><Float id='y'>" + std::to_string(y)
        + "</Float><Float id='width'>120</Float><Float id='height'>40</Float>" + extra + "</" + type + ">";
}
inline std::string label(const std::string& name, int x, int y, int width = 300)
{
    return "<Label><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x) + "</Float><Float id='y'>"
        + std::to_string(y) + "</Float><Float id='width'>" + std::to_string(width)
        + "</Float><Float id='height'>30</Float></Label>";
}
// A dialog template of 600 x 400 with the given components.
inline std::string dialog(const std::string& type, const std::string& id, const std::string& components,
                          const std::string& extra = "")
{
    return "<" + type + " id='" + id + "'><Float id='width'>600</Float><Float id='height'>400</Float>" + extra
        + "<Vector id='components'>" + components + "</Vector></" + type + ">";
}

const char* const kYesNo = "DIALOG_YESNO";

inline std::string yesNoTemplate()
{
    return dialog("DialogYesNo", kYesNo,
                  label("HEADER", 20, 20) + label("MESSAGE", 20, 80) + button("Button", "BUTTON_YES", 100, 300)
                      + button("Button", "BUTTON_NO", 300, 300));
}

class GameDialogTest : public ::testing::Test {
protected:
    // Starts the game with these dialog templates and texts (XML elements
    // of the "properties" node).
    void start(const std::string& dialogs, const std::string& texts = "")
    {
        startWithFiles(
            {{"templates.xml",
              "<root><Node id='properties'>" + texts + "</Node><Node id='dialogs'>" + dialogs + "</Node></root>"}});
    }
    // Starts the game with these data files (name, content), in this order.
    void startWithFiles(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::string list;
        for (const auto& [name, content] : files) {
            data.write(name, content);
            list += "<Node><String id='file'>" + name + "</String></Node>";
        }
        data.write("properties/application.xml",
                   R"(<root><Vector id='commands'>
  <Node><String id='name'>application</String><String id='gameid'>Nookery6Test</String></Node>
  <Node><String id='name'>lua</String></Node>
  <Node><String id='name'>basicproperties</String></Node>
  <Node><String id='name'>settingsmanager</String></Node>
  <Node><String id='name'>datamanager</String><Vector id='files'>)"
                       + list + R"(</Vector></Node>
  <Node><String id='name'>gametree</String></Node>
  <Node><String id='name'>animtree</String></Node>
  <Node><String id='name'>resourcemanager</String>
    <Vector id='files'><Node><String id='file'>resources.xml</String></Node></Vector></Node>
  <Node><String id='name'>scenemanager</String></Node>
  <Node><String id='name'>highscoremanager</String></Node>
  <Node><String id='name'>playermanager</String></Node>
  <Node><String id='name'>highscoremanager</String></Node>
  <Node><String id='name'>soundmanager</String></Node>
</Vector></root>)");
        data.write("resources.xml",
                   "<Properties><Vector id='Sections'><Section><String id='name' value='default'/>"
                   "</Section></Vector></Properties>");
        data.write("engine/config.lua", "");
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = vtx.GameNode or {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        app = std::make_shared<nookery6::Nookery6App>();
        Vantor::gApplication = app;
        app->createObjectFactory();
        ASSERT_TRUE(app->runCommands());
        window = std::make_shared<CountingWindow>();
        app->setGameWindow(window);
        scenes = app->sceneManager();
        ASSERT_TRUE(scenes);
        menu = new MenuScene();
        scenes->addScene(menu, "SCENE_SELECTION");
        scenes->gotoScene("SCENE_SELECTION");
        frame();
    }
    void TearDown() override
    {
        menu = nullptr;
        if (app)
            app->shutdown();
        Vantor::gApplication.reset();
    }

    // One frame of the tasks the dialogs depend on.
    void frame(int ms = 16)
    {
        scenes->update(ms);
        app->animTree()->advance(ms);
        Vantor::GameNode::purgeObsolete(app->gameTree().get());
        Vantor::AnimTree::purge(app->animTree());
    }
    void frames(int ms, int count)
    {
        for (int i = 0; i < count; ++i)
            frame(ms);
    }

    template <class T = Vantor::Button>
    T* childOf(Vantor::GameNode* parent, const std::string& name)
    {
        return dynamic_cast<T*>(parent ? parent->child(name, true) : nullptr);
    }
    // A click as the widget reports it: its command with itself as sender.
    static void click(Vantor::Button* button)
    {
        ASSERT_NE(button, nullptr);
        button->call(button);
    }

    testing_support::TempHome home;
    testing_support::DataFolder data;
    std::shared_ptr<nookery6::Nookery6App> app;
    std::shared_ptr<CountingWindow> window;
    std::shared_ptr<Vantor::SceneManager> scenes;
    Vantor::SmartPtr<MenuScene> menu;
};

} // namespace nookery6_test
