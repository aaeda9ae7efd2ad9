#pragma once
// A game of the older engine played on its demo data with one field of its
// text data changed, for the games' play-data fuzz targets: the damaged
// number or name must not crash, hang or overflow anywhere it reaches in
// play (a logic step, a paint, a hit test, input, a script, a timer), not
// only in the reader that takes it in.
//
// The input's first four bytes pick a field among all fields of the demo
// archive's text items (manifests, dialog lists, string tables, shop
// tables); a field is a run of characters between spaces, line ends, quotes
// and the marks that join a manifest's words. The fifth byte picks its
// replacement: an extreme from kPlayDataExtremes, another field of the data
// (a name of a sprite of another class, a name of another item), or the
// input's own bytes; or, as kPlayDataRepeat, the field's entry (its line: a
// sprite, a sound, a row of a table) standing the times the next four bytes
// give, the copies under names of their own. The rest is play: the game's route from the menu to a
// shop day, then moves, presses, double clicks, keys and steps at points
// from the input, a paint after each, and the way back through the pause
// menu. A run stays within several hundred logic steps.
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/User.h"
#include "platform/system/Folders.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/OlderGameDriver.h"
#include "testing/OlderPlayData.h"
#include "testing/SoftwareScreenGraphics.h"
#include "testing/TempHome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace testing_support {

// What a game gives the harness: its canvas, the names its data go by, and
// the sprites a player clicks from the menu to a shop day, in order.
struct PlayDataGame {
    const char* archive;      // beside the program, e.g. "Larder4.bin"
    const char* registryName; // the profile store's name
    std::span<const PlayDataClick> route;
    const char* day; // the shop day the route ends in
    std::span<const char* const> back; // from a shop day to the menu
    std::span<const char* const> buttons;
};

// The canvas paints into a software screen, as its window would.
template <class Canvas>
class PaintedCanvas : public Canvas {
public:
    PaintedCanvas() : m_screen(new SoftwareScreenGraphics(800, 600)) {}
    ~PaintedCanvas() override { m_screen->release(); }
    window::Graphics* getGraphics() override
    {
        m_screen->addRef();
        return m_screen;
    }

private:
    SoftwareScreenGraphics* m_screen;
};

// One run: see the header. Loading a damaged archive may fail, as the game
// then reports; the run ends there.
template <class Canvas>
void runOlderPlayData(const uint8_t* data, size_t size, const PlayDataGame& game)
{
    static const PlayDataArchive archive(platform::programFolder() / game.archive);
    listPlayDataFieldsWhenAsked(archive);
    if (archive.fields.empty() || size < 5)
        return;
    PlayDataInput in(data, size);
    const PlayDataChange change = playDataChange(archive, in);

    TempHome home;
    // A load error the damaged data causes is shown in a message box, which
    // no one here would close; it is answered as a player would.
    MessageBoxRecorder messages;
    const std::filesystem::path changed = home.root() / game.archive;
    std::ofstream(changed, std::ios::binary) << archive.changed(change);
    lang::ResourceFile::open(changed.string().c_str());
    auto* user = new sprite::User;
    user->open(game.registryName);
    auto* canvas = new PaintedCanvas<Canvas>;
    canvas->setup(archive.path().parent_path().string().c_str(), user, "+datfile", -1);
    if (!canvas->load()) {
        reportPlayDataRoute(change, "not loaded", 0);
    } else {
        // The canvas steps on this thread: its queue takes input as once
        // started, without the threads or the timer of a window.
        canvas->running = true;
        canvas->stopped = false;
        OlderGameDriver play(canvas);
        constexpr int32_t kMoveSteps = 400;
        play.steps(2);
        play.type("Ann");
        play.key(13);
        // The menus fade in and out over a few dozen steps.
        play.steps(100);
        playDataRoute(play, game.route);
        reportPlayDataRoute(change, play.showing(game.day) ? "shop day" : "no shop day",
                            canvas->frameNumber);
        playDataMoves(play, game.buttons, in, kMoveSteps, [&] { canvas->paint(); });
        for (const char* path : game.back)
            play.click(path, 8, 1);
        canvas->paint();
        canvas->stop();
    }
    canvas->release();
    user->release();
    lang::ResourceFile::releaseGlobal();
}

} // namespace testing_support
