// Styled text from any bytes: the first byte picks the wrap style,
// alignment and width, the rest (up to kMaxText bytes) is the text with its
// mark-up, laid out in fonts and with pictures of a small data set
// (testing/StyledTextData.h: lines 16 and 0 high, pictures beside the
// text), then once more with the state its tags left, and drawn. A loop
// that does not end shows as a time-out. The data set is made once; an
// input leaves nothing behind.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/MarkupScanner.h"
#include "engine/media/Graphics.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/TaskRender.h"
#include "testing/DataFolder.h"
#include "testing/ResourceEngine.h"
#include "testing/StyledTextData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A label holds a few lines: longer texts would only repeat what these
// reach, at a cost that grows with their length.
constexpr std::size_t kMaxText = 1024;

struct Game {
    Game()
    {
        testing_support::loadStyledTextData(data, *engine.manager);
        font = Vantor::getFont(*engine.manager, "fonts", "mono");
        data.leave();
    }

    testing_support::DataFolder data;
    testing_support::ResourceEngine engine;
    std::shared_ptr<Vantor::Font> font;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Game game;
    if (size == 0)
        return 0;
    const std::uint8_t settings = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, std::min(size - 1, kMaxText));
    game.data.enter();
    {
        Vantor::SmartPtr<Vantor::LabelStyle> style(new Vantor::LabelStyle(
            game.font, 0.0f, 0.0f, static_cast<float>((settings >> 4) * 16), 0.0f, settings % 3));
        style->state().alignH = (settings >> 2) % 3;
        style->setAutoFitHeight((settings & 0x80) != 0);
        style->setText(text);
        style->setText(text + "\n");
        const std::shared_ptr<Vantor::Graphics> graphics = game.engine.renderer->mainGraphics();
        graphics->beginFrame();
        Vantor::TaskRender::drawNode(*style, *graphics);
        graphics->endFrame();
        game.engine.renderer->clearRecording();
    }
    Vantor::escapeMarkup(text);
    // The label's Lua tables go now rather than in some later input: an input
    // that keeps memory makes libFuzzer look for a leak, which scans the heap.
    Vantor::gApplication->luaState()->collectGarbage();
    game.data.leave();
    return 0;
}
