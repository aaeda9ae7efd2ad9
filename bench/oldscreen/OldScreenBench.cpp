// One 800 x 600 frame of the older engine with 1,000 image sprites (soft
// alpha edges, every fifth one rotated, every fourth half faded), painted
// through the Direct3D screen graphics of a frame window and through the
// software stand-in of that graphics. The Direct3D figure includes the
// present; it needs an X display.
#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "platform/window/VideoSystem.h"
#include "testing/SoftwareScreenGraphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Both benchmarks build the same kind of Scene and time its paint method, so the graphics object
// handed in is what sets their figures apart. The sprites are stepped while the scene is built and
// not in the timed loops, which therefore measure drawing without logic. The fixed random seed
// gives both runs the same layout.
constexpr int32_t screenWidth = 800;
constexpr int32_t screenHeight = 600;

window::ImageBase* discImage(uint32_t colour)
{
    auto* image = new window::ImageWinDX(48, 48, 1, false);
    uint32_t* pixels = image->getData();
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            // Doubled coordinates put the centre between pixels 23 and 24, so the limits 1600 and
            // 2304 are radii of 20 and 24 pixels. Pixel (4, 23) gives 39 * 39 + 1 = 1522 and is
            // opaque, (0, 23) gives 2210 and is half transparent, the corner gives 4418 and is
            // clear.
            const int32_t dx = 2 * x - 47, dy = 2 * y - 47, d = dx * dx + dy * dy;
            const uint32_t alpha = d < 1600 ? 255u : d < 2304 ? 128u : 0u;
            pixels[y * 48 + x] = alpha << 24 | colour;
        }
    image->hasAlpha = true;
    return image;
}

class Scene {
public:
    explicit Scene(int32_t spriteCount) : container(screenWidth, screenHeight)
    {
        for (uint32_t colour : {0xE04040u, 0x40E040u, 0x4040E0u, 0xE0E040u})
            images.push_back(discImage(colour));
        std::mt19937 random(25);
        for (int32_t i = 0; i < spriteCount; ++i) {
            auto* sprite = new sprite::ImageSprite;
            sprite->setImage(images[size_t(i) % images.size()]);
            // Keeps an unrotated sprite wholly on screen: x runs from 0 to 751, y from 0 to 551.
            sprite->setPosition(int32_t(random() % (screenWidth - 48)), int32_t(random() % (screenHeight - 48)));
            if (i % 5 == 0)
                sprite->rotation = double(random() % 360);
            // The images also go round in fours, so the faded sprites all show the first one.
            // Every twentieth sprite is both faded and rotated.
            if (i % 4 == 0)
                sprite->setAlphaDestination(64, 1, false);
            container.bringToFront(sprite);
            sprite->release();
        }
        util::RectangleNM dirtyRect;
        for (int32_t frame = 1; frame < 4; ++frame)
            container.update(frame, dirtyRect, nullptr);
    }
    ~Scene()
    {
        // The sprites leave the container before the images they show lose the reference held
        // here.
        container.children.removeAllElements();
        for (window::ImageBase* image : images)
            image->release();
    }

    void paint(window::Graphics* graphics)
    {
        if (window::Graphics* context = graphics->create()) {
            // The opaque fill hides the previous frame, which would otherwise show through the
            // soft and faded sprites.
            context->fillRect(0, 0, screenWidth, screenHeight, 0xFF203040u);
            container.draw(context);
            context->dispose();
            context->release();
        }
    }

    sprite::FancyContainer container;
    std::vector<window::ImageBase*> images;
};

void BM_FrameSpritesDirect3D(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return;
    }
    platform::VideoSystem video;
    auto* frame = new window::Frame;
    frame->m_clientWidth = screenWidth;
    frame->m_clientHeight = screenHeight;
    if (!frame->create(nullptr, util::RectangleNM(0, 0, screenWidth, screenHeight))) {
        state.SkipWithError("no frame window");
        frame->release();
        return;
    }
    frame->setVisible(true);
    {
        // The inner block destroys the scene, and releases its images, while the window is still
        // open.
        Scene scene(int32_t(state.range(0)));
        window::Graphics* graphics = frame->getGraphics();
        for (auto _ : state)
            scene.paint(graphics);
        // The last frame is really drawn before the clock stops.
        uint32_t pixel = 0;
        graphics->getBackBuffer(0, 0, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
        graphics->release();
    }
    frame->close();
    frame->release();
}
// With 0 sprites: the cost of a frame's fill and present alone.
BENCHMARK(BM_FrameSpritesDirect3D)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FrameSpritesSoftware(benchmark::State& state)
{
    Scene scene(int32_t(state.range(0)));
    testing_support::SoftwareScreenGraphics screen(screenWidth, screenHeight);
    for (auto _ : state) {
        scene.paint(&screen);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
// The difference between the two runs, divided by 1,000, is the cost of one sprite.
BENCHMARK(BM_FrameSpritesSoftware)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
