#pragma once
// A Vantor game's screens without the window: the application's services
// that scenes reach through gApplication (object factory, Lua, data
// templates, resources, animation tree, scene manager, an 800 x 600 game
// window that is never opened, a recording renderer), in a data folder that
// is the current folder. step() runs one frame in the engine's task order.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/GameSettings.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/gui/GuiFactories.h"
#include "engine/media/image/ResourceLookup.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/SceneFactories.h"
#include "engine/scenes/SceneManager.h"
#include "testing/DataFolder.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

class ScreenApplication : public Vantor::ApplicationCore {
public:
    void setRenderer(std::shared_ptr<Vantor::Renderer> renderer) { m_renderer = std::move(renderer); }
    void setSceneManager(std::shared_ptr<Vantor::SceneManager> manager) { m_sceneManager = std::move(manager); }
    void setPlayerManager(std::shared_ptr<Vantor::PlayerManager> manager) { m_playerManager = std::move(manager); }
    void setGameSettings(std::shared_ptr<Vantor::GameSettings> settings) { m_gameSettings = std::move(settings); }
    void setHighScoreManager(std::shared_ptr<Vantor::HighScoreManager> manager)
    {
        m_highScoreManager = std::move(manager);
    }
};

class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest()
    {
        using namespace Vantor;
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        app = std::make_shared<ScreenApplication>();
        gApplication = app;
        app->createObjectFactory();
        app->createLuaState();
        lua = app->luaState();
        ObjectFactory& factory = *app->objectFactory();
        registerResourceTypes(factory, lua);
        registerImageResourceTypes(factory, renderer);
        registerMaskResourceType(factory);
        registerSceneFactories(factory);
        registerGuiFactories(factory);
        app->setRenderer(renderer);
        resources = std::make_shared<ResourceManager>(lua);
        app->setResourceManager(resources);
        tree = AnimTree::create(lua);
        app->setAnimTree(tree);
        auto window = std::make_shared<GameWindowWin32>(true, nullptr);
        window->width = 800;
        window->height = 600;
        app->setGameWindow(window);
        app->createDataManager();
        root = new GameTree(lua);
        scenes = std::make_shared<SceneManager>(lua, app->dataManager(), app->objectFactory(), root.get(), tree);
        app->setSceneManager(scenes);
        factory.registerFactory("Dialog", std::make_shared<Dialog::_Factory>(scenes));
    }
    ~GameScreenTest() override
    {
        scenes.reset();
        app->setSceneManager(nullptr);
        root = nullptr;
        app->setResourceManager(nullptr);
        resources.reset();
        app->setAnimTree(nullptr);
        tree.reset();
        app->setGameWindow(nullptr);
        lua.reset();
        app.reset();
        Vantor::gApplication.reset();
    }

    // The data templates of the file written with this text, read into the
    // application's data manager.
    void loadTemplates(const std::string& xml)
    {
        data.write("templates.xml", xml);
        app->dataManager()->files().push_back("templates.xml");
        app->dataManager()->load();
    }
    // The resource sections of the file written with this text.
    void loadResources(const std::string& xml)
    {
        data.write("resources.xml", xml);
        resources->addResourceFile("resources.xml");
        resources->loadResourceFiles();
    }

    // One frame: the scene manager, the node ticks, the animations.
    void step(int ms)
    {
        scenes->update(ms);
        Vantor::GameNode::tickTree(root.get(), ms);
        tree->advance(ms);
        Vantor::AnimTree::purge(tree);
    }
    // Frames of `frame` ms until `ms` have passed.
    void run(int ms, int frame = 10)
    {
        for (int done = 0; done < ms; done += frame)
            step(frame);
    }

    DataFolder data;
    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create();
    std::shared_ptr<ScreenApplication> app;
    std::shared_ptr<Vantor::LuaState> lua;
    std::shared_ptr<Vantor::ResourceManager> resources;
    std::shared_ptr<Vantor::AnimTree> tree;
    Vantor::SmartPtr<Vantor::GameTree> root;
    std::shared_ptr<Vantor::SceneManager> scenes;
};

} // namespace testing_support
