// Larder2 played on its demo data with one field of its text data damaged
// (testing/OlderPlayDataFuzz.h): a new player, the story, the first shop day
// and its hint, then the input's moves, the calendar and the menus, and
// back through the pause menu.
#include "games/larder2/Calendar.h"
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/MainMenu.h"
#include "testing/OlderPlayDataFuzz.h"

namespace {

const testing_support::PlayDataClick kRoute[] = {{"MainMenuDlg/buttonstartNEW"}, {"StoryBoard/nextbutton"},
                                               {"StoryBoard/nextbutton"},      {"StoryBoard/nextbutton"},
                                               {"HowToPlayDlg/GSHTPPlay"},     {"Shop11/hint_7"},
                                               {"HintsDlg/HContinue"}};
const char* const kBack[] = {"Shop11/buttonmenu", "MiniMenuDlg/MMmainmenu", "RoundCompleteDlg/RCContinue",
                             "Calendar/menu_button"};
const char* const kButtons[] = {"Shop11/buttonmenu",     "Shop11/buttonhint",     "Shop11/hint_1",
                                "HintsDlg/HContinue",    "ShopUnlockDlg/SUContinue", "RoundCompleteDlg/RCContinue",
                                "RoundFailDlg/RFReplay", "Calendar/play_button", "Calendar/upgradebtn",
                                "Calendar/menu_button",  "UpgradeMyShop/nextbutton", "MainMenuDlg/bBlitz",
                                "BlitzMode/blitz_11",    "BlitzMode/btn_besttimes", "BlitzMode/BlitzMainMenu_btn",
                                "MainMenuDlg/bchangeprofile", "ProfileList/accept", "MiniMenuDlg/MMmainmenu"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testing_support::runOlderPlayData<larder2::Larder2Canvas>(data, size, {"Larder2.bin", "Larder2", kRoute, "Shop11", kBack, kButtons});
    return 0;
}
