// What a player waits for when a how-to-play dialog opens: its pages are
// counted and all but the first hidden. A template may hold many pages, and
// a search of the whole dialog per page grows with the square of their number.
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/scene/Sprite.h"
#include "games/nookery_shared/HelpPager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_HelpPagesOfALongTemplateAreCounted(benchmark::State& state)
{
    using namespace Vantor;
    SmartPtr<Dialog> dialog = new Dialog();
    SmartPtr<Button> previous = new Button();
    previous->setName("BUTTON_PREV");
    previous->becomeChildOf(dialog.get());
    for (int n = 1; n <= state.range(0); ++n) {
        SmartPtr<Sprite> page = new Sprite();
        page->setName("PAGE_" + std::to_string(n));
        page->becomeChildOf(dialog.get());
    }
    static constexpr nookery_shared::HelpRules kCounted{0, nookery_shared::HelpRules::PageFade::Alpha,
                                                        nookery_shared::HelpRules::Header::CreditsSwap};
    for (auto _ : state) {
        nookery_shared::HelpPager pager(*dialog, kCounted);
        pager.setUp();
        benchmark::DoNotOptimize(pager.pageCount());
    }
    state.SetLabel(std::to_string(state.range(0)) + " pages");
}
BENCHMARK(BM_HelpPagesOfALongTemplateAreCounted)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
