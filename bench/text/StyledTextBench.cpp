// Styled text: a help page of 2 kB with 30 tags (fonts, colours, tab stops,
// alignment, line breaks, an inline picture) laid out again on every pass,
// as a changed text makes it; and the same text set again, which the layout
// cache makes free. Runs are labels with a Lua table each, as in a game.
// And a text of n pictures flowing beside it, then n lines: a line looks
// only at the pictures beside it, so the time grows with n, not its square.
#include "engine/frame/ApplicationCore.h"
#include "engine/gui/LabelStyle.h"
#include "engine/media/font/ResourceFont.h"
#include "testing/DataFolder.h"
#include "testing/ResourceEngine.h"
#include "testing/StyledTextData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 30 tags in about 2 kB of text.
std::string helpPage(char variant)
{
    const std::string words = "Find every item on the list before the clock runs out and earn a bonus ";
    std::string page = "[alignh=center][font=flat,fonts]How to play[/font][/alignh][br][tabs=10,140][br]";
    const char* const keys[] = {"Click", "Hint", "Zoom", "Pause", "Menu"};
    for (const char* key : keys) {
        page += std::string("[tab][color=#ffcc00]") + key + "[/color][tab]" + words + words + words + words;
    }
    page += "[image=icon,ui,left,single] Trophies " + words + words + "[br]";
    page += "[alignh=right]" + words + variant;
    return page;
}

struct Game {
    Game()
    {
        testing_support::loadStyledTextData(data, *engine.manager);
        font = Vantor::getFont(*engine.manager, "fonts", "mono");
    }
    testing_support::DataFolder data;
    testing_support::ResourceEngine engine;
    std::shared_ptr<Vantor::Font> font;
};

void layOutHelpPage(benchmark::State& state)
{
    Game game;
    const bool changing = state.range(0) != 0;
    Vantor::SmartPtr<Vantor::LabelStyle> style(
        new Vantor::LabelStyle(game.font, 0.0f, 0.0f, 400.0f, 0.0f, Vantor::Label::kWordWrap));
    const Vantor::UTF8String pages[2] = {helpPage('a'), helpPage('b')};
    int pass = 0;
    style->setText(pages[1]);
    for (auto _ : state) {
        style->setText(pages[changing ? pass++ % 2 : 1]);
        benchmark::DoNotOptimize(style->lines().size());
    }
    int runs = 0;
    for (const auto& line : style->lines())
        runs += static_cast<int>(line->size());
    state.counters["bytes"] = static_cast<double>(pages[0].byteLength());
    state.counters["lines"] = static_cast<double>(style->lines().size());
    state.counters["runs"] = runs;
}

void layOutManyPictures(benchmark::State& state)
{
    Game game;
    const auto count = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[image=pic,ui,left,multi]";
    for (int i = 0; i < count; ++i)
        text += "x[br]";
    const Vantor::UTF8String texts[2] = {text + "a", text + "b"};
    Vantor::SmartPtr<Vantor::LabelStyle> style(
        new Vantor::LabelStyle(game.font, 0.0f, 0.0f, 100.0f, 0.0f, Vantor::Label::kWordWrap));
    int pass = 0;
    for (auto _ : state) {
        style->setText(texts[pass++ % 2]);
        benchmark::DoNotOptimize(style->lines().size());
    }
    state.counters["bytes"] = static_cast<double>(texts[0].byteLength());
    state.counters["looks"] = static_cast<double>(style->imagesLookedAt());
}

} // namespace

BENCHMARK(layOutManyPictures)->ArgName("pictures")->Arg(500)->Arg(1000)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(layOutHelpPage)->ArgName("changed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
