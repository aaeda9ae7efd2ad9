// Larder4 played on its demo data with one field of its text data damaged
// (testing/OlderPlayDataFuzz.h): a new player, the story, the first open stop of
// the road map and its shop day, then the input's moves, and back through
// the pause menu.
#include "games/larder4/Larder4Canvas.h"
#include "testing/OlderPlayDataFuzz.h"

namespace {

const testing_support::PlayDataClick kRoute[] = {{"MainMenuDlg/buttonstartNEW"}, {"StoryBoard/nextbutton"},
                                               {"StoryBoard/nextbutton"},      {"StoryBoard/nextbutton"},
                                               {"RoadMap/RoadShop2", 2, 100}, {"HowToPlayDlg/GSHTPPlay"},
                                               {"HintsDlg/HContinue"}};
const char* const kBack[] = {"Shop2/buttonmenu", "MiniMenuDlg/MMmainmenu", "RoundCompleteDlg/MMRoadmap",
                             "RoundFailDlg/MMRoadmapfail", "RoadMap/btnback"};
const char* const kButtons[] = {"Shop2/buttonmenu",       "Shop2/buttonhint",        "MiniMenuDlg/MMmainmenu",
                                "HintsDlg/HContinue",     "ShopUnlockDlg/SUContinue", "RoundCompleteDlg/RCContinue",
                                "RoundCompleteDlg/MMRoadmap", "RoadMap/btnplay",     "RoadMap/btn_right",
                                "MainMenuDlg/bBlitz",     "BlitzMode/blitz_2",       "BlitzMode/BlitzMainMenu_btn",
                                "MainMenuDlg/btn_trophy1", "TrophyRoom/TrophyMainMenu_btn", "MainMenuDlg/instructions_btn",
                                "MainMenuDlg/bchangeprofile", "ProfileList/accept",  "BonusRoundDlg/BonusDialogPlayGame"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testing_support::runOlderPlayData<larder4::Larder4Canvas>(data, size, {"Larder4.bin", "Larder4", kRoute, "Shop2", kBack, kButtons});
    return 0;
}
