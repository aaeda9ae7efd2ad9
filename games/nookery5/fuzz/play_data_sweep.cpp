// Nookery5 played on damaged data (testing/PlayDataSweep.h): a new player
// walks from the main menu through the opening pictures into the attic,
// closes its tutorial, starts the first container's first round from the
// console and plays it for a few hundred frames of clicks, keys, hints and
// pauses picked from a seed, the round's tutorials among them.
//   xvfb-run is started by the program itself; for example
//   build/test/games/nookery5/nookery5_play_data_sweep --list
//   build/test/games/nookery5/nookery5_play_data_sweep --from 0 --to 200 --ids findableItemType
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/PlayDataSweep.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <iostream>

using namespace nookery5_walk;
using testing_support::PlayDriver;
using testing_support::play_walk::Walk;
using testing_support::play_walk::WalkStep;
using testing_support::play_walk::settled;

int main(int argc, char** argv)
{
    testing_support::PlayDataSweep sweep(NOOKERY5_RUN_DIR, NOOKERY5_ITEMS_DIR,
                                         {"properties/rounds.xml", "properties/scenes.xml", "properties/dialogs.xml",
                                          "properties/resources.xml", "properties/roundresources.xml"});
    return sweep.main(argc, argv, [](const std::filesystem::path& folder, std::uint32_t seed) {
        testing_support::TempHome home;
        PlayDriver driver(folder);
        std::vector<WalkStep> steps = newPlayer("Ann");
        append(steps, toTheAttic());
        steps.push_back({"the attic's tutorial", settled([] { return attic() && tutorialOnScreen(); }),
                         [](PlayDriver& play) { clickIn(play, tutorialOnScreen(), "BUTTON_CENTER"); }});
        append(steps, startRoundBy("LEM", 1));
        Walk walk(std::move(steps));
        testing_support::RandomPlay random(
            seed, {"BUTTON_HINT", "BUTTON_MENU", "BUTTON_MOREHINTS", "BUTTON_CENTER", "BUTTON_CONTINUE",
                   "BUTTON_ATTIC", "BUTTON_LEFT", "BUTTON_RIGHT"});
        driver.setFrameLimit(2500);
        driver.onFrame([&](PlayDriver& play, int frame) {
            if (!walk.done())
                walk.onFrame(play, frame);
            else
                random.onFrame(play);
        });
        driver.run<nookery5::Nookery5Main>();
        std::cerr << "play_data_sweep: " << (walk.done() ? "played in the round" : "stuck at: " + walk.waitingFor())
                  << ", " << driver.frames() << " frames\n";
    });
}
