// Larder played on its demo data with one field of its text data changed
// (testing/OlderPlayData.h): a new profile, the menu's start, the story and
// the first shop day's opening page, then a few hundred steps of presses,
// moves and keys. Larder's canvas always runs its own render and input
// threads, so the case runs as its play test does, in a window on a fake
// clock (games/larder/tests/LarderPlay.h); it needs an X server of its own.
// The input is a file as a fuzz target's: four bytes of field, one of
// replacement (or of repeat, and four of times), then the moves. testing/fuzz/play_data_sweep.py runs one
// program per case, for example
//   testing/fuzz/play_data_sweep.py build/test/games/larder/larder_play_data_sweep OUT
//       --under testing/own-x-server.sh --items datfile --numbers --every 7
// A crash, a sanitizer's report, an exception out of a canvas thread or a
// hang ends the program; a route the damaged data cut short does not, nor a
// load the game refuses with its message.
#include "games/larder/tests/LarderPlay.h"
#include "oldengine/lang/ResourceFile.h"
#include "platform/system/Folders.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/OlderPlayData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::string g_input;

constexpr testing_support::PlayDataClick kRoute[] = {
    {"MainMenuDlg/buttonstartNEW"}, {"StoryBoard/nextbutton"}, {"StoryBoard/nextbutton"},
    {"StoryBoard/nextbutton"},      {"HowToPlayDlg/GSHTPPlay"},
};
constexpr const char* kButtons[] = {"Shop1/buttonmenu", "Shop1/hint_7",          "Shop1/pauseScreen",
                                    "MiniMenuDlg/MMContinue", "HintsDlg/HContinue", "RoundFailDlg/RFReplay",
                                    "RoundCompleteDlg/RCContinue", "MiniMenuDlg/MMCalendar"};

class LarderPlayData : public larder_test::LarderPlay {
protected:
    void SetUp() override
    {
        archive.emplace(platform::programFolder() / "Larder.bin");
        testing_support::listPlayDataFieldsWhenAsked(*archive);
        LarderPlay::SetUp();
        // The play test opens the demo archive; the case plays the
        // changed one in its place.
        lang::ResourceFile::releaseGlobal();
    }

    std::optional<testing_support::PlayDataArchive> archive;
    // A load error the damaged data causes is shown in a message box,
    // which no one here would close.
    testing_support::MessageBoxRecorder messages;
};

TEST_F(LarderPlayData, PlaysTheDamagedField)
{
    if (archive->fields.empty() || g_input.size() < 5)
        GTEST_SKIP() << "no fields or no input";
    testing_support::PlayDataInput in(reinterpret_cast<const uint8_t*>(g_input.data()), g_input.size());
    const testing_support::PlayDataChange change = testing_support::playDataChange(*archive, in);
    const std::filesystem::path changed = home.root() / "Larder.bin";
    std::ofstream(changed, std::ios::binary) << archive->changed(change);
    lang::ResourceFile::open(changed.string().c_str());

    // A damaged field may keep the menu from ever showing: the case ends
    // there, as the game stays on its loading screen.
    start();
    if (canvas->screen != larder::LarderCanvas::mainMenuScreen) {
        testing_support::reportPlayDataRoute(change, "no menu", canvas->getFrameNumber());
        for (const platform::MessageBoxRequest& shown : messages.shown())
            std::fprintf(stderr, "play data: message \"%s\"\n", shown.text.c_str());
        return;
    }
    finishLoadingScreen();
    stepUntil([&] { return visible("ProfilePrompt"); }, 30);
    play->type("Ann");
    play->key(13);
    testing_support::playDataRoute(*play, kRoute);
    testing_support::reportPlayDataRoute(change, visible("Shop1") ? "shop day" : "no shop day",
                                         play->stepsTaken());
    // The input's moves, over again until a few hundred steps are played.
    const std::string moves = in.bytes(g_input.size());
    constexpr int32_t kMoveSteps = 400;
    const int32_t end = play->stepsTaken() + kMoveSteps;
    for (int32_t before = -1; play->stepsTaken() < end && play->stepsTaken() > before;) {
        before = play->stepsTaken();
        testing_support::PlayDataInput round(reinterpret_cast<const uint8_t*>(moves.data()), moves.size());
        testing_support::playDataMoves(*play, kButtons, round, end - before);
    }
    std::fprintf(stderr, "play data: played to step %d\n", int(play->stepsTaken()));
}

} // namespace

// The sweep names the case's input file last; libFuzzer's flags it passes
// (a leading '-') mean nothing here.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') {
            std::ifstream file(argv[i], std::ios::binary);
            g_input.assign(std::istreambuf_iterator<char>(file), {});
        }
    // A route cut short by the damaged data fails the play test's own
    // checks; the case still counts as played. Crashes, reports and hangs
    // end the program before this.
    if (RUN_ALL_TESTS() != 0)
        std::fprintf(stderr, "play data: the play test's checks failed on this data\n");
    return 0;
}
