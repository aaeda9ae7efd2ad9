// Text on screen: a frame of 200 labels of 40 characters drawn by the
// render task (unchanged, and with every text changed each frame, which
// lays them out again), word wrap of 2 kB of text, and a double click that
// selects a word in a text field holding a long text. Counts the heap
// allocations of a frame (the goal for unchanged labels is none).
#include "bench/AllocationCounter.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/Label.h"
#include "engine/gui/LabelInput.h"
#include "engine/media/font/BitmapFont.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/TaskRender.h"
#include "testing/FontFixture.h"
#include "testing/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using testing_support::RecordingRenderer;

// The fixed-cell font over an alpha-only glyph image, with a fill layer and
// an outline layer of its own padded image when asked for two.
std::shared_ptr<Vantor::BitmapFont> benchFont(RecordingRenderer& renderer, int layers)
{
    auto glyphs = renderer.solidImage("glyphs", 256, 128);
    glyphs->frame(0)->imageData()->setAlphaOnly(true);
    auto font = testing_support::monoFont("", glyphs);
    font->addLayer(std::make_shared<Vantor::FontLayer>(0.0f, Vantor::Color(0xFFFFFFFFu), nullptr));
    if (layers > 1) {
        auto outline = renderer.solidImage("outline", 256, 128);
        outline->frame(0)->imageData()->setAlphaOnly(true);
        font->addLayer(std::make_shared<Vantor::FontLayer>(1.0f, Vantor::Color(0xFF000000u), outline));
    }
    return font;
}

std::string textOf(int i, int length)
{
    std::string text;
    for (int k = 0; text.size() < static_cast<std::size_t>(length); ++k)
        text += (k + i) % 7 == 0 ? ' ' : static_cast<char>('A' + (k * 5 + i) % 26);
    return text;
}

void drawLabels(benchmark::State& state, bool changing)
{
    const int layers = static_cast<int>(state.range(0));
    auto renderer = RecordingRenderer::create(800, 600, Vantor::Renderer::kMaxVertexBudget);
    auto font = benchFont(*renderer, layers);
    Vantor::SmartPtr<Vantor::GameTree> root(new Vantor::GameTree());
    std::vector<Vantor::Label*> labels;
    std::vector<Vantor::UTF8String> texts[2];
    for (int i = 0; i < 200; ++i) {
        auto* label = new Vantor::Label(static_cast<float>(i % 2 * 400), static_cast<float>(i / 2 * 6), 0.0f, 0.0f,
                                        Vantor::Label::kAutoWidth, font);
        texts[0].push_back(textOf(i, 40));
        texts[1].push_back(textOf(i + 1, 40));
        label->setText(texts[0].back());
        label->becomeChildOf(root.get());
        labels.push_back(label);
    }
    Vantor::TaskRender render(renderer, root);
    int frames = 0;
    auto frame = [&] {
        if (changing) {
            for (std::size_t i = 0; i < labels.size(); ++i)
                labels[i]->setText(texts[frames % 2][i]);
        }
        ++frames;
        renderer->clearRecording();
        render.update(16);
    };
    frame();
    frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        frame();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["glyphs/frame"] = 200.0 * 40.0 * 6.0 / 7.0 * layers;
}

void drawUnchangedLabels(benchmark::State& state) { drawLabels(state, false); }
void drawChangedLabels(benchmark::State& state) { drawLabels(state, true); }

// 2 kB of words wrapped to 300 units, laid out again on every pass.
void wrapText(benchmark::State& state)
{
    auto renderer = RecordingRenderer::create();
    auto font = benchFont(*renderer, 1);
    Vantor::SmartPtr<Vantor::Label> label(new Vantor::Label(0.0f, 0.0f, 300.0f, 0.0f, Vantor::Label::kWordWrap, font));
    const Vantor::UTF8String texts[2] = {textOf(0, static_cast<int>(state.range(0))),
                                         textOf(3, static_cast<int>(state.range(0)))};
    int pass = 0;
    for (auto _ : state) {
        label->setText(texts[pass++ % 2]);
        benchmark::DoNotOptimize(label->lines().lines().size());
    }
    state.counters["lines"] = static_cast<double>(label->lines().lines().size());
}

// A double click in the middle of a text field whose text is one word of
// the given length: the word under the point is found and selected.
void selectWordInLongText(benchmark::State& state)
{
    if (!Vantor::gApplication) {
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createObjectFactory();
        Vantor::gApplication->createLuaState();
    }
    auto renderer = RecordingRenderer::create();
    const int length = static_cast<int>(state.range(0));
    Vantor::SmartPtr<Vantor::LabelInput> field(new Vantor::LabelInput(0.0f, 0.0f, 200.0f, 20.0f));
    field->setLabel(Vantor::SmartPtr<Vantor::Label>(
        new Vantor::Label(0.0f, 0.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth, benchFont(*renderer, 1))));
    field->setText(std::string(static_cast<std::size_t>(length), 'x'));
    // Characters advance 10: the middle of the word.
    const Vantor::MouseMessageData press(5.0f * static_cast<float>(length), 5.0f, Vantor::MouseMessageData::kLeft, true);
    for (auto _ : state) {
        field->onLeftDown(press);
        benchmark::DoNotOptimize(field->caret());
    }
    state.counters["selected"] = static_cast<double>(field->caret());
}

} // namespace

BENCHMARK(drawUnchangedLabels)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawChangedLabels)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(wrapText)->Arg(2048)->Arg(8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(selectWordInLongText)->Arg(2048)->Arg(32768)->Unit(benchmark::kMicrosecond);
