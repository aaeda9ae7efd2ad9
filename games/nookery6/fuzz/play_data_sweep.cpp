// Nookery6 played on damaged data (testing/PlayDataSweep.h): a new player
// walks from the name dialog over the map into the first round, closes its
// tutorial and plays it for a few hundred frames of clicks, keys, hints and
// pauses picked from a seed, then goes back to the map.
//   xvfb-run is started by the program itself; for example
//   build/test/games/nookery6/nookery6_play_data_sweep --list
//   build/test/games/nookery6/nookery6_play_data_sweep --from 0 --to 200 --ids findableItemType
//   build/test/games/nookery6/nookery6_play_data_sweep --repeat 64,1024 --from 0 --to 40
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDataSweep.h"

using namespace nookery6_test;
using testing_support::PlayDriver;
using testing_support::play_walk::WalkStep;
using testing_support::play_walk::settled;

int main(int argc, char** argv)
{
    testing_support::PlayDataSweep sweep(NOOKERY6_RUN_DIR, NOOKERY6_ITEMS_DIR,
                                         {"properties/rounds.xml", "properties/scenes.xml", "properties/dialogs.xml",
                                          "properties/bonusscene.xml", "properties/resources.xml",
                                          "properties/screenresources.xml", "properties/roundresources.xml", "script/"},
                                         {"1_Harbour", "scenegame_1_Harbour", "scenegame", "SCENE_MAP", "scenemap", "DIALOG_MEDIUM"});
    return sweep.main(argc, argv, [](const std::filesystem::path& folder, std::uint32_t seed, int frames) {
        std::vector<WalkStep> steps = newPlayerToTheMapSteps();
        steps.push_back({"the map", settled(mapReady, 5), [](PlayDriver& play) { play.click("Button_PlayGame"); }});
        steps.push_back({"the round's tutorial", settled([] { return playingRound() && dialogWith("BUTTON_CENTER"); }),
                         [](PlayDriver& play) {
                             clickNode(play, dialogWith("BUTTON_CENTER")->child("BUTTON_CENTER", true));
                         }});
        testing_support::playCase<nookery6::Nookery6App>(folder, seed, frames, std::move(steps),
                                                         {"BUTTON_HINT", "BUTTON_MENU", "BUTTON_CONTINUE",
                                                          "BUTTON_CENTER", "BUTTON_MAP", "BUTTON_LEFT", "BUTTON_RIGHT"});
    });
}
