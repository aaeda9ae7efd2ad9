// Frame time of a game tree of rotating sprites of one image through the
// whole path (render task, drawing context, renderer, present), once
// through the Direct3D renderer and once through the OpenGL renderer, side
// by side, with vsync off for both. Needs an X display (run it under
// xvfb-run).
#include "bench/SpriteScene.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/media/ImageManager.h"
#include "engine/media/d3d9/RendererD3D.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One window and renderer of each kind for every run, as a game has.
struct Screens {
    platform::VideoSystem video;
    std::unique_ptr<platform::Window> glWindow;
    std::shared_ptr<Vantor::Renderer> opengl;
    std::shared_ptr<Vantor::GameWindowWin32> d3dWindow;
    std::shared_ptr<Vantor::Renderer> d3d;

    Screens()
    {
        if (!video.ok())
            return;
        platform::WindowOptions options;
        options.title = "bench OpenGL";
        options.width = kWidth;
        options.height = kHeight;
        glWindow = platform::Window::create(options);
        if (glWindow) {
            auto renderer = std::make_shared<Vantor::RendererOpenGL>(
                std::make_shared<Vantor::ImageManager>(), [this] { return glWindow.get(); }, kWidth, kHeight);
            renderer->setVertexBudget(Vantor::Renderer::kMaxVertexBudget);
            if (renderer->init() == Vantor::Renderer::kNone) {
                renderer->setVsync(false);
                opengl = renderer;
            }
        }
        d3dWindow = Vantor::GameWindowWin32::createFromManifest("bench Direct3D", kWidth, kHeight, true, nullptr);
        auto renderer =
            std::make_shared<Vantor::RendererD3D>(std::make_shared<Vantor::ImageManager>(), d3dWindow, nullptr);
        renderer->setVertexBudget(Vantor::Renderer::kMaxVertexBudget);
        if (renderer->init() == Vantor::Renderer::kNone) {
            // The device waits for the retrace, as the renderer tells it;
            // its context is current after init: measure the work alone.
            SDL_GL_SetSwapInterval(0);
            d3d = renderer;
        }
    }
};

Screens& screens()
{
    static Screens instance;
    return instance;
}

void rotatingSprites(benchmark::State& state, bool direct3D)
{
    const std::shared_ptr<Vantor::Renderer>& renderer = direct3D ? screens().d3d : screens().opengl;
    if (!renderer) {
        state.SkipWithError("no renderer on a display");
        return;
    }
    const bench_support::SpriteScene scene =
        bench_support::makeSpriteScene(*renderer, static_cast<int>(state.range(0)), kWidth, kHeight);
    const std::vector<Vantor::Sprite*>& sprites = scene.sprites;
    Vantor::TaskRender render(renderer, scene.root);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        for (Vantor::Sprite* sprite : sprites)
            sprite->setRotation(angle);
        render.update(16);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void rotatingSpritesOpenGL(benchmark::State& state) { rotatingSprites(state, false); }
void rotatingSpritesDirect3D(benchmark::State& state) { rotatingSprites(state, true); }

} // namespace

BENCHMARK(rotatingSpritesOpenGL)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rotatingSpritesDirect3D)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
