// Frame time of a game tree of rotating sprites of one image drawn through
// the whole path: render task, drawing context, OpenGL renderer and the
// swap, with vsync off. Needs an X display (run it under xvfb-run).
#include "engine/media/ImageManager.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One display, window and renderer for every run: making the context
// again after the display was closed is slow and not what a game does.
struct Screen {
    platform::VideoSystem video;
    std::unique_ptr<platform::Window> window;
    std::shared_ptr<Vantor::RendererOpenGL> renderer;

    Screen()
    {
        platform::WindowOptions options;
        options.title = "bench";
        options.width = kWidth;
        options.height = kHeight;
        if (video.ok())
            window = platform::Window::create(options);
        if (!window)
            return;
        renderer = std::make_shared<Vantor::RendererOpenGL>(
            std::make_shared<Vantor::ImageManager>(), [this] { return window.get(); }, kWidth, kHeight);
        renderer->setVertexBudget(Vantor::Renderer::kMaxVertexBudget);
        if (renderer->init() != Vantor::Renderer::kNone)
            renderer.reset();
        else
            renderer->setVsync(false);
    }
};

void rotatingSprites(benchmark::State& state)
{
    static Screen screen;
    const std::shared_ptr<Vantor::RendererOpenGL>& renderer = screen.renderer;
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer on a display");
        return;
    }
    auto image = renderer->createImage("sprite", 32, 32, false);
    Vantor::ImageFrame::fillPixels(*image->frame(0), 0, 0, 32, 32, 0xC0FF8040u);

    const int count = static_cast<int>(state.range(0));
    Vantor::SmartPtr<Vantor::GameTree> root(new Vantor::GameTree());
    std::vector<Vantor::Sprite*> sprites;
    std::srand(7);
    for (int i = 0; i < count; ++i) {
        auto* sprite = new Vantor::Sprite(static_cast<float>(std::rand() % kWidth),
                                          static_cast<float>(std::rand() % kHeight), image);
        sprite->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        sprite->becomeChildOf(root.get());
        sprites.push_back(sprite);
    }
    Vantor::TaskRender render(renderer, root);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        for (Vantor::Sprite* sprite : sprites)
            sprite->setRotation(angle);
        render.update(16);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(rotatingSprites)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
