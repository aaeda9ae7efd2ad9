// The older engine's sprite core at game load: a container of 2,000 image
// sprites whose position tweens keep running (each one turns round when it
// lands), some also fading, stepped and painted through the software screen
// graphics at 800 x 600. The plain blit of the same images at the same
// places, without sprites, shows what the paint costs beyond the pixels.
// Loading a container's sub-manifest hands it thousands of fresh sprites at
// once: the time per sprite should not grow with their number. A console
// named by the manifest picks its font size and makes its empty rows; the
// largest font size and a tiny one are what a manifest can ask for at worst.
#include "bench/AllocationCounter.h"
#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/RichTTYSprite.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWin32.h"
#include "testing/SoftwareScreenGraphics.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t spriteCount = 2000;
constexpr int32_t screenWidth = 800;
constexpr int32_t screenHeight = 600;

// Sends every sprite whose tween landed back the other way.
class Turner : public lang::Object, public window::Receiver {
public:
    bool receive(window::Event* event) override
    {
        auto* sprite = static_cast<sprite::SpriteBase*>(event->target);
        sprite->setDestination(screenWidth - 32 - sprite->x(), screenHeight - 32 - sprite->y(), 100);
        return true;
    }
};

// 32 x 32 discs of four colours with soft edges.
window::ImageBase* discImage(uint32_t colour)
{
    auto* image = new window::ImageWin32(32, 32, 1, false);
    uint32_t* pixels = image->getData();
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t dx = 2 * x - 31, dy = 2 * y - 31, d = dx * dx + dy * dy;
            const uint32_t alpha = d < 700 ? 255u : d < 1024 ? 128u : 0u;
            pixels[y * 32 + x] = alpha << 24 | colour;
        }
    image->hasAlpha = true;
    return image;
}

class Scene {
public:
    Scene() : container(screenWidth, screenHeight)
    {
        const uint32_t colours[] = {0xE04040, 0x40E040, 0x4040E0, 0xE0E040};
        for (uint32_t colour : colours)
            images.push_back(discImage(colour));
        auto* command = new lang::String("turn");
        std::mt19937 random(27);
        for (int32_t i = 0; i < spriteCount; ++i) {
            auto* sprite = new sprite::ImageSprite;
            sprite->setImage(images[size_t(i) % images.size()]);
            sprite->setPosition(int32_t(random() % (screenWidth - 32)), int32_t(random() % (screenHeight - 32)));
            sprite->setDestination(int32_t(random() % (screenWidth - 32)), int32_t(random() % (screenHeight - 32)),
                                   50 + i % 100);
            if (i % 4 == 0)
                sprite->setAlphaDestination(32, 1000000, false);
            sprite->setCompletionAction(&turner, command);
            container.bringToFront(sprite);
            sprite->release();
        }
        command->release();
    }
    ~Scene()
    {
        container.children.removeAllElements();
        for (window::ImageBase* image : images)
            image->release();
    }

    bool step()
    {
        util::RectangleNM dirtyRect;
        return container.update(++frame, dirtyRect, nullptr);
    }

    Turner turner;
    sprite::FancyContainer container;
    std::vector<window::ImageBase*> images;
    int32_t frame = 0;
};

void BM_LogicStep2000Sprites(benchmark::State& state)
{
    Scene scene;
    const long before = bench_support::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.step());
    state.counters["allocs/step"] =
        double(bench_support::allocationCount() - before) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_LogicStep2000Sprites)->Unit(benchmark::kMicrosecond);

void BM_Paint2000Sprites(benchmark::State& state)
{
    Scene scene;
    for (int32_t i = 0; i < 30; ++i)
        scene.step();
    testing_support::SoftwareScreenGraphics screen(screenWidth, screenHeight);
    const long before = bench_support::allocationCount();
    for (auto _ : state) {
        scene.container.draw(&screen);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
    state.counters["allocs/paint"] =
        double(bench_support::allocationCount() - before) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_Paint2000Sprites)->Unit(benchmark::kMicrosecond);

// The same images at the same places and alphas, blitted straight through
// the graphics.
void BM_Blit2000ImagesWithoutSprites(benchmark::State& state)
{
    Scene scene;
    for (int32_t i = 0; i < 30; ++i)
        scene.step();
    struct Place {
        window::ImageBase* image;
        int32_t x, y;
        uint32_t balance;
    };
    std::vector<Place> places;
    for (int32_t i = 0; i < spriteCount; ++i) {
        auto* sprite = static_cast<sprite::ImageSprite*>(scene.container.children.get(i));
        places.push_back({sprite->image, sprite->left(), sprite->top(), sprite->colorBalance.argb});
    }
    testing_support::SoftwareScreenGraphics screen(screenWidth, screenHeight);
    for (auto _ : state) {
        for (const Place& place : places) {
            screen.colorBalance.argb = place.balance;
            screen.drawImage(place.image, place.x, place.y);
        }
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
BENCHMARK(BM_Blit2000ImagesWithoutSprites)->Unit(benchmark::kMicrosecond);

// A loaded sub-manifest's sprites put into a new container, as the data
// loader does.
void BM_FillContainerWithFreshSprites(benchmark::State& state)
{
    util::Vector sprites(int32_t(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* sprite = new sprite::ImageSprite;
        sprites.addElement(sprite);
        sprite->release();
    }
    for (auto _ : state) {
        sprite::FancyContainer container(screenWidth, screenHeight);
        container.bringAllToFront(sprites);
        benchmark::DoNotOptimize(container.childCount());
        container.children.removeAllElements();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillContainerWithFreshSprites)
    ->RangeMultiplier(4)
    ->Range(500, 32000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// One console of the largest side set up from its manifest numbers at a font
// size.
void BM_ConsoleSetUpFromTheManifest(benchmark::State& state)
{
    lang::IntArray numbers(6);
    numbers[2] = screenWidth;
    numbers[3] = sprite::RichTTYSprite::maxSide;
    numbers[4] = int32_t(state.range(0));
    for (auto _ : state) {
        sprite::RichTTYSprite console;
        benchmark::DoNotOptimize(console.init(nullptr, &numbers));
    }
}
BENCHMARK(BM_ConsoleSetUpFromTheManifest)->Arg(2)->Arg(14)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace
