// What a player waits for when a game starts: from the application's run to
// its first presented frame, over a small game's data (a manifest, the
// engine scripts and a property file of scene templates). The renderer
// draws into memory, so the figure is the engine's own start-up.
#include "engine/app/Application.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "testing/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace Vantor;

namespace {

constexpr int kScenes = 40;

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The game's data folder, made once for the whole run.
struct GameData {
    GameData()
    {
        std::string pattern = (fs::temp_directory_path() / "app-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        write(folder / "properties/application.xml",
              "<root><Vector id='commands'>"
              "<Node><String id='name'>application</String><String id='gameid'>StartupBench</String></Node>"
              "<Node><String id='name'>basicproperties</String></Node>"
              "<Node><String id='name'>lua</String></Node>"
              "<Node><String id='name'>datamanager</String><Vector id='files'>"
              "<Node><String id='file'>properties/scenes.xml</String></Node></Vector></Node>"
              "<Node><String id='name'>gametree</String></Node>"
              "<Node><String id='name'>animtree</String></Node>"
              "<Node><String id='name'>taskmanager</String><Integer id='max_fps'>2000</Integer></Node>"
              "<Node><String id='name'>imagemanager</String></Node>"
              "<Node><String id='name'>renderer</String></Node>"
              "<Node><String id='name'>scenemanager</String></Node>"
              "<Node><String id='name'>createscenes</String></Node>"
              "<Node><String id='name'>activatescene</String><String id='scene'>scene0</String></Node>"
              "</Vector></root>");
        std::string scenes = "<root><Node id='scenes'>";
        for (int i = 0; i < kScenes; ++i)
            scenes += "<Scene id='scene" + std::to_string(i)
                + "'><Integer id='width'>800</Integer>"
                  "<Integer id='height'>600</Integer><Vector id='scenecomponents'>"
                  "<Sprite id='a'><Integer id='width'>100</Integer><Integer id='height'>50</Integer></Sprite>"
                  "</Vector></Scene>";
        write(folder / "properties/scenes.xml", scenes + "</Node></root>");
        write(folder / "engine/config.lua", "config = { volume = 1 }\n");
        write(folder / "engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        write(folder / "engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = {}\n");
    }
    ~GameData()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

// Ends the run as soon as a frame has been presented.
class FirstFrame : public iTask {
public:
    explicit FirstFrame(std::shared_ptr<testing_support::RecordingRenderer> renderer) : m_renderer(std::move(renderer))
    {
    }
    void update(int) override
    {
        if (m_renderer->presents > 0)
            gApplication->setRunning(false);
    }

private:
    std::shared_ptr<testing_support::RecordingRenderer> m_renderer;
};

// A screen filled with its colour, so the first frame has something to show.
class Screen : public Scene {
public:
    class _Factory : public NodeFactory<Screen> {};
    Screen() { setDrawKind(kDrawColor); }
};

class BenchGame : public Application {
public:
    void registerFactories() override
    {
        Application::registerFactories();
        objectFactory()->registerFactory("Scene", std::make_shared<Screen::_Factory>());
    }
    void createScenes() override
    {
        for (int i = 0; i < kScenes; ++i)
            sceneManager()->createScene("scene" + std::to_string(i), "");
    }
    void onStarted() override { taskManager()->addTask(std::make_shared<FirstFrame>(m_renderer)); }

protected:
    std::shared_ptr<Renderer> makeRenderer(const PropertyNode&) override
    {
        m_renderer = std::make_shared<testing_support::RecordingRenderer>(imageManager(), 800, 600);
        return m_renderer;
    }

private:
    std::shared_ptr<testing_support::RecordingRenderer> m_renderer;
};

void BM_StartupToFirstFrame(benchmark::State& state)
{
    static GameData data;
    fs::path previous = fs::current_path();
    for (auto _ : state) {
        auto game = std::make_shared<BenchGame>();
        game->setProgramFolder(data.folder);
        gApplication = game;
        game->run();
        gApplication.reset();
    }
    fs::current_path(previous);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
