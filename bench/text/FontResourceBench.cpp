// Loading a section of font resources that all name one long description
// (30,000 glyphs, about 3 MB) on the loader thread: what a player waits for
// when a resource file lists one font under many names.
#include "bench/SectionLoading.h"
#include "testing/DataFolder.h"
#include "testing/FontFixture.h"
#include "testing/ResourceEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void BM_SectionOfFontsNamingOneDescription(benchmark::State& state)
{
    const int fonts = static_cast<int>(state.range(0));
    testing_support::DataFolder data;
    std::string glyphs;
    char code[16];
    for (int c = 0x100; c < 0x100 + 30000; ++c) {
        std::snprintf(code, sizeof code, "#%x", c);
        glyphs += testing_support::glyphXml(code, 10, 8, 12, 1, 2);
    }
    data.write("fonts/long.xml",
               "<Properties><Node id=\"font\"><Vector id=\"chars\">" + glyphs + "</Vector></Node></Properties>");
    std::string entries;
    for (int i = 0; i < fonts; ++i)
        entries += "<Font id=\"font" + std::to_string(i) + "\" file=\"fonts/long.xml\"/>";
    data.write("resources.xml", "<Properties><Vector id=\"Sections\"><Section><String id=\"name\" value=\"bench\"/>"
                                    + entries + "</Section></Vector></Properties>");
    testing_support::ResourceEngine engine;
    bench_support::loadSectionEachRound(state, *engine.manager, "resources.xml", "bench", "font0");
    state.counters["fonts"] = fonts;
}

} // namespace

BENCHMARK(BM_SectionOfFontsNamingOneDescription)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
