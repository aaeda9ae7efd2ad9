#pragma once
// A fixture game for the application's tests: a manifest written on the
// spot, a recording renderer and a fake clock.
#include "engine/app/Application.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/media/Renderer.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "platform/window/Display.h"
#include "platform/window/VideoSystem.h"
#include "testing/FakeClock.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/RecordingRenderer.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

using namespace Vantor;
namespace fs = std::filesystem;

const char* const kEmptyManifest = "<root><Vector id='commands'/></root>";

// A manifest whose commands are given as (name, extra XML) pairs.
inline std::string manifest(const std::vector<std::pair<std::string, std::string>>& commands)
{
    std::string xml = "<root><Vector id='commands'>";
    for (const auto& [name, extra] : commands)
        xml += "<Node><String id='name'>" + name + "</String>" + extra + "</Node>";
    return xml + "</Vector></root>";
}

const char* const kOnlyEditor = "<Boolean id='onlyeditor'>true</Boolean>";

// A renderer that starts with the given result.
class StartingRenderer : public testing_support::RecordingRenderer {
public:
    StartingRenderer(std::shared_ptr<ImageManager> images, int result)
        : RecordingRenderer(std::move(images), 800, 600), m_result(result)
    {
    }
    int init() override { return m_result == 0 ? RecordingRenderer::init() : m_result; }

private:
    int m_result;
};

// A scene that asks for the next screen, or for the end, after a few frames.
class TimedScene : public Scene {
public:
    class _Factory : public NodeFactory<TimedScene> {};
    TimedScene()
    {
        setSize(800, 600);
        setDrawKind(kDrawColor);
    }
    void update(int) override
    {
        if (++frames != 3)
            return;
        if (name() == "first")
            gApplication->sceneManager()->gotoScene("second");
        else
            gApplication->setRunning(false);
    }
    int frames = 0;
};

// The application as a game would derive it: its own types, a renderer
// that draws into memory, and a look at the services before they go.
class TestApplication : public Application {
public:
    using Application::Application;

    void registerFactories() override
    {
        Application::registerFactories();
        objectFactory()->registerFactory("TimedScene", std::make_shared<TimedScene::_Factory>());
    }
    void loadGameScripts() override
    {
        savedDataDirFromLua = luaState()->runString("return vtx.getSavedDataDir()").toStdString();
    }
    void shutdown() override
    {
        servicesAtShutdown = {objectFactory() != nullptr, luaState() != nullptr, dataManager() != nullptr,
                              taskManager() != nullptr, sceneManager() != nullptr};
        if (auto drawn = std::dynamic_pointer_cast<testing_support::RecordingRenderer>(renderer()))
            presented = drawn->presents;
        rendererAtShutdown = renderer();
        Application::shutdown();
    }

    void setClassPropertyFiles(const std::shared_ptr<PropertyVector>& files) override { classPropertyFiles = files; }

    int rendererResult = 0;
    std::shared_ptr<PropertyVector> classPropertyFiles;
    std::vector<bool> servicesAtShutdown;
    std::string savedDataDirFromLua;
    int presented = 0;
    std::shared_ptr<Renderer> rendererAtShutdown;

protected:
    std::shared_ptr<Renderer> makeRenderer(const PropertyNode&) override
    {
        return std::make_shared<StartingRenderer>(imageManager(), rendererResult);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { app.setProgramFolder(program); }
    ~ApplicationTest() override
    {
        std::error_code ignored;
        fs::current_path(m_previous, ignored);
    }

    // Writes the manifest into the program's "data" folder and finds it.
    void useManifest(const std::string& xml)
    {
        files.write("game/data/properties/application.xml", xml);
        ASSERT_TRUE(app.findManifest());
    }
    bool savedAnything() const
    {
        fs::path root = home.dataHome() / "Quillmarch";
        return fs::exists(root) && fs::recursive_directory_iterator(root) != fs::recursive_directory_iterator();
    }

    testing_support::TempHome home;
    testing_support::TempFolder files;
    testing_support::FakeClock clock;
    testing_support::LogCapture log;
    testing_support::MessageBoxRecorder boxes;
    fs::path program = files.path() / "game";
    TestApplication app;
    fs::path m_previous = fs::current_path();
};

} // namespace app_test
