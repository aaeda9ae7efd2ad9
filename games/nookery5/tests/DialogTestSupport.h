#pragma once
// The game as its dialogs see it: Nookery5's application made from a small
// manifest in a temporary data folder (texts, dialog templates, a resource
// section "default", players in a temporary home, settings in the registry
// stand-in), a window without a display, and one active scene, the main
// menu stand-in.
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/image/ResourceLookup.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/iPlayerMenu.h"
#include "testing/DataFolder.h"
#include "testing/FakeGameWindow.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/RecordingRenderer.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace nookery5_test {

// The main menu as the dialogs use it: it records the commands it gets.
class MenuScene : public nookery5::SceneNookery5, public nookery_shared::iPlayerMenu {
public:
    void updateWelcomeLabels() override { ++welcomes; }
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override
    {
        messages += command + ";";
        Vantor::Scene::handleMessage(command, sender);
    }
    int welcomes = 0;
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

// The texts entry that gives dialogs a fade of 250 ms.
inline constexpr const char* kFadeTime = "<Integer id='DIALOG_FADE_TIME'>250</Integer>";

// Template pieces: a widget of 120 x 40 at (x, y).
inline std::string widget(const std::string& type, const std::string& name, int x, int y, const std::string& extra = "")
{
    return "<" + type + "><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x)
        + "</Float><Float id='y'>" + std::to_string(y)
        + "</Float><Float id='width'>120</Float><Float id='height'>40</Float>" + extra + "</" + type + ">";
}
inline std::string button(const std::string& name, int x = 0, int y = 0) { return widget("Button", name, x, y); }
inline std::string label(const std::string& name, int x = 0, int y = 0) { return widget("Label", name, x, y); }
// A dialog template of 600 x 400 with the given components.
inline std::string dialog(const std::string& type, const std::string& id, const std::string& components,
                          const std::string& extra = "")
{
    return "<" + type + " id='" + id + "'><Float id='width'>600</Float><Float id='height'>400</Float>" + extra
        + "<Vector id='components'>" + components + "</Vector></" + type + ">";
}
// The message dialog's template: header, message, three buttons and their holders.
inline std::string mediumTemplate(const std::string& id)
{
    return dialog("DialogMedium", id,
                  label("HEADER") + label("MESSAGE", 0, 100) + button("BUTTON_LEFT") + button("BUTTON_RIGHT")
                      + button("BUTTON_CENTER") + widget("Sprite", "BUTTONHOLDER_LEFT", 0, 0)
                      + widget("Sprite", "BUTTONHOLDER_RIGHT", 0, 0) + widget("Sprite", "BUTTONHOLDER_CENTER", 0, 0));
}

class DialogTest : public ::testing::Test {
protected:
    // Starts the game with these dialog templates, texts (XML elements of
    // the "properties" node), scene templates, resource sections besides
    // "default" and the entries of "default".
    void start(const std::string& dialogs, const std::string& texts = "", const std::string& sceneTemplates = "",
               const std::string& sections = "", const std::string& defaultEntries = "")
    {
        data.write("templates.xml",
                   "<root><Node id='properties'>" + texts + "</Node><Node id='dialogs'>" + dialogs
                       + "</Node><Node id='scenes'>" + sceneTemplates + "</Node></root>");
        data.write("properties/application.xml",
                   R"(<root><Vector id='commands'>
  <Node><String id='name'>application</String><String id='gameid'>Nookery5Test</String></Node>
  <Node><String id='name'>basicproperties</String></Node>
  <Node><String id='name'>lua</String></Node>
  <Node><String id='name'>settingsmanager</String></Node>
  <Node><String id='name'>datamanager</String><Vector id='files'>
    <Node><String id='file'>templates.xml</String></Node></Vector></Node>
  <Node><String id='name'>gametree</String></Node>
  <Node><String id='name'>animtree</String></Node>
  <Node><String id='name'>resourcemanager</String>
    <Vector id='files'><Node><String id='file'>resources.xml</String></Node></Vector></Node>
  <Node><String id='name'>scenemanager</String></Node>
  <Node><String id='name'>playermanager</String></Node>
  <Node><String id='name'>soundmanager</String></Node>
</Vector></root>)");
        data.write("resources.xml",
                   "<Properties><Vector id='Sections'><Section><String id='name' value='default'/>" + defaultEntries
                       + "</Section>" + sections + "</Vector></Properties>");
        // The class tables of the game's own class scripts.
        data.write("script/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = vtx.GameNode or {}\n");
        data.write("script/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        app = makeApplication();
        Vantor::gApplication = app;
        app->createObjectFactory();
        beforeCommands();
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
    // The game object, and what a test adds to it before the manifest runs.
    virtual std::shared_ptr<nookery5::Nookery5Main> makeApplication()
    {
        return std::make_shared<nookery5::Nookery5Main>();
    }
    virtual void beforeCommands() {}

    void TearDown() override
    {
        menu = nullptr;
        if (app)
            app->shutdown();
        Vantor::gApplication.reset();
        app.reset();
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
    // Opens a dialog from its template on the menu, as a scene opens it by name.
    template <class T>
    Vantor::SmartPtr<T> open(const std::string& templateName)
    {
        Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog(templateName);
        Vantor::SmartPtr<T> dialog(dynamic_cast<T*>(made.get()));
        EXPECT_TRUE(dialog) << templateName;
        if (dialog)
            menu->openDialog(dialog.get());
        return dialog;
    }
    template <class T = Vantor::Button>
    static T* childOf(Vantor::GameNode* parent, const std::string& name)
    {
        return dynamic_cast<T*>(parent ? parent->child(name, true) : nullptr);
    }
    // A click as the widget reports it: its command with itself as sender.
    static void click(Vantor::Button* button)
    {
        ASSERT_NE(button, nullptr);
        button->call(button);
    }
    static bool takesInput(const Vantor::Dialog& dialog)
    {
        return dialog.selfInputActive && dialog.childrenInputActive;
    }

    testing_support::TempHome home;
    testing_support::DataFolder data;
    // A warning box would wait for a click: recorded instead.
    testing_support::MessageBoxRecorder boxes;
    std::shared_ptr<nookery5::Nookery5Main> app;
    std::shared_ptr<CountingWindow> window;
    std::shared_ptr<Vantor::SceneManager> scenes;
    Vantor::SmartPtr<MenuScene> menu;
};

// The game of a test with a recording renderer, so that its pictures load.
template <class Test>
class WithPictures : public Test {
protected:
    class PicturesGame : public nookery5::Nookery5Main {
    public:
        explicit PicturesGame(std::shared_ptr<testing_support::RecordingRenderer> renderer)
        {
            m_renderer = std::move(renderer);
        }
    };
    std::shared_ptr<nookery5::Nookery5Main> makeApplication() override
    {
        return std::make_shared<PicturesGame>(renderer);
    }
    void beforeCommands() override { Vantor::registerImageResourceTypes(*this->app->objectFactory(), renderer); }

    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
};

} // namespace nookery5_test
