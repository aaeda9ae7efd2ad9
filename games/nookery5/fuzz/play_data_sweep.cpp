// Nookery5 played on damaged data (testing/PlayDataSweep.h): a new player
// walks from the main menu through the opening pictures into the attic,
// closes its tutorial, starts the first container's first round from the
// console and plays it for a few hundred frames of clicks, keys, hints and
// pauses picked from a seed, the round's tutorials among them.
//   xvfb-run is started by the program itself; for example
//   build/test/games/nookery5/nookery5_play_data_sweep --list
//   build/test/games/nookery5/nookery5_play_data_sweep --from 0 --to 200 --ids findableItemType
//   build/test/games/nookery5/nookery5_play_data_sweep --repeat 64,1024 --from 0 --to 40
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/PlayDataSweep.h"

using namespace nookery5_walk;
using testing_support::PlayDriver;
using testing_support::play_walk::WalkStep;
using testing_support::play_walk::settled;

int main(int argc, char** argv)
{
    testing_support::PlayDataSweep sweep(NOOKERY5_RUN_DIR, NOOKERY5_ITEMS_DIR,
                                         {"properties/rounds.xml", "properties/scenes.xml", "properties/dialogs.xml",
                                          "properties/resources.xml", "properties/roundresources.xml", "script/"},
                                         {"LEM", "scenegame_1_LEM", "scenegame", "SCENE_ATTIC", "sceneattic", "DIALOG_MEDIUM"});
    return sweep.main(argc, argv, [](const std::filesystem::path& folder, std::uint32_t seed, int frames) {
        std::vector<WalkStep> steps = newPlayer("Ann");
        append(steps, toTheAttic());
        steps.push_back({"the attic's tutorial", settled([] { return attic() && tutorialOnScreen(); }),
                         [](PlayDriver& play) { clickIn(play, tutorialOnScreen(), "BUTTON_CENTER"); }});
        append(steps, startRoundBy("LEM", 1));
        testing_support::playCase<nookery5::Nookery5Main>(
            folder, seed, frames, std::move(steps),
            {"BUTTON_HINT", "BUTTON_MENU", "BUTTON_MOREHINTS", "BUTTON_CENTER", "BUTTON_CONTINUE", "BUTTON_ATTIC",
             "BUTTON_LEFT", "BUTTON_RIGHT"});
    });
}
