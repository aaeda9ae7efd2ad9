// Larder4Canvas's command table: every button command and scheduled
// action the canvas answers.
#include "games/larder4/Larder4Canvas.h"

#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MainMenu.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/StoryBoard.h"
#include "games/larder_shared/rules/CommandMatcher.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Frame.h"

namespace larder4 {

using larder_shared::StoryBoard;

// Answers commands, whether they come from buttons or from scheduled actions, with screen changes,
// sounds and edits of the progress record. handleAction tries its tests from top to bottom, with
// the shared menu, common and profile handlers in the middle, and passes whatever is left to
// GameCanvas3. Some branches only schedule another command, which comes back through the same
// table later: startStinger leads to startBackgroundMusic that way. The short overrides ahead of
// it are hooks for the shared canvas code, and those that change the screen go through
// switchScreen.
void Larder4Canvas::leaveProgram()
{
    if (frame)
        frame->exit();
}

void Larder4Canvas::showMenuScreen(MenuScreen which)
{
    switchScreen(which == MenuScreen::blitzMenu ? blitzMenuScreen : bestTimesScreen);
}

void Larder4Canvas::leaveBlitzMenu()
{
    // A visit of 0 stands for a blitz game, so it must be back at 1 before normal play; otherwise
    // finishRound would still take the blitz route.
    m_record->visit = 1;
    switchScreen(mainMenuScreen);
}

bool Larder4Canvas::unlockScreenShowing()
{
    sprite::SpriteBase* map = sprite("RoadMap");
    return map && map->isShowing();
}

void Larder4Canvas::submitBlitzGame()
{
    // The first switch still sees the level as the screen left, which is what fades the menu music
    // in. finishRound then saves and, with visit 0, goes to the same screen again without a second
    // fade.
    switchScreen(bestTimesScreen);
    finishRound(false);
}

void Larder4Canvas::enableMainMenu()
{
    if (mainMenu)
        mainMenu->enableButtons(true);
}

// The command table. Commands compare without letter case unless marked;
// the first match wins.
void Larder4Canvas::handleAction(lang::Object* sender, const lang::String& command)
{
    // Held for the whole command. switchScreen takes the same lock again from inside, so the lock
    // has to allow nesting.
    lang::ObjectLock lock(this, true);
    ProgressRecord& r = *m_record;
    const larder_shared::CommandMatcher match(command);
    auto is = [&match](const char* name) { return match.is(name); };
    auto startsWith = [&match](const char* prefix) { return match.startsWith(prefix); };
    // Common exit for the pause menu's commands. It needs currentLevel, so it has to run before
    // switchScreen, whose road map, blitz and main menu steps close the level and clear that
    // pointer.
    auto leaveLevel = [&] {
        if (currentLevel)
            currentLevel->hideCustomers();
        click();
        if (miniMenu && miniMenu->isShowing())
            miniMenu->fadeOut();
        if (currentLevel) {
            if (sprite::SpriteBase* pause = currentLevel->sprite("pauseScreen"))
                pause->setVisible(false);
            currentLevel->showLevelResult(true);
        }
    };

    for (int32_t n = 1; n <= 3; ++n)
        if (is((lang::String("Play Radio Stinger ") + n).c_str())) {
            // Stingers 1 to 3 are sounds 47 to 49.
            playSound(46 + n);
            GameCanvas3::handleAction(sender, command);
            return;
        }

    if (is("startStinger")) {
        // A bonusShop of -1 means that no bonus level is on. Bonus levels get a radio loop, 45 or
        // 46 by shop, with a stinger later; other levels get a jingle of their own.
        if (r.bonusShop != -1) {
            fadeInSound(52, 55);
            const int32_t shop = currentPositionShop();
            switch (shop) {
            case 17:
            case 18:
            case 20:
            case 21:
            case 22:
            case 23:
            case 24:
            case 25:
            case 28:
            case 30:
            case 32: loopSound(45); break;
            case 19:
            case 26:
            case 27:
            case 29:
            case 31: loopSound(46); break;
            default: break;
            }
            const char* stinger = random.nextInt(1) == 0 ? "Play Radio Stinger 1" : "Play Radio Stinger 2";
            scheduleAction(600 + random.nextInt(600), stinger, 0, nullptr, nullptr);
        } else {
            // The jingle sounds on every screen, but the level music follows only away from these
            // four menu screens.
            if (screen != mainMenuScreen && screen != roadMapScreen && screen != blitzMenuScreen
                && screen != bestTimesScreen)
                scheduleAction(55, "startBackgroundMusic", 0, nullptr, nullptr);
            // Each shop has its own sound: shop 5 plays 33 and shop 16 plays 44, just below the
            // two radio loops.
            playSound(28 + r.currentShop);
        }
    } else if (is("startBackgroundMusic")) {
        fadeInSound(r.visit != 0 ? 25 : 26, 160);
    } else if (is("buttonstart")) {
        if (!r.gameStarted) {
            // Set before the story opens, so that the next press of the button skips it. The
            // story's end arrives as StoryBoardDone and leads to the road map.
            r.gameStarted = 1;
            if (auto* story = dynamic_cast<StoryBoard*>(named("StoryBoard"))) {
                story->chapter = 1;
                story->picture = 1;
                story->setVisible(true);
            }
        } else {
            if (roadMap)
                roadMap->settlePosition();
            // With the trip's stops done and its bonus level not yet won, play goes straight
            // there. enterCurrentShop sets bonusShop at once, so the stinger 8 steps later already
            // takes the bonus branch.
            if (roadMap && roadMap->allStopsDone() && !positionWon()) {
                scheduleAction(8, "startStinger", 0, nullptr, nullptr);
                enterCurrentShop();
            } else {
                switchScreen(roadMapScreen);
            }
        }
        if (mainMenu)
            mainMenu->fadeOut();
    } else if (is("btn_trophy1") || is("btn_Trophy")) {
        // Both buttons open the same room. Only the matching way back is shown, and that button's
        // name later decides between main menu and road map.
        const bool fromMenu = is("btn_trophy1");
        setChildShown(trophyRoom, "TrophyMainMenu_btn", fromMenu);
        setChildShown(trophyRoom, "TrophyBack_btn", !fromMenu);
        click();
        switchScreen(trophyRoomScreen);
    } else if (is("TrophyMainMenu_btn") || is("TrophyBack_btn")) {
        click();
        if (trophyRoom)
            trophyRoom->setVisible(false);
        switchScreen(is("TrophyBack_btn") ? roadMapScreen : mainMenuScreen);
    } else if (is("StoryBoardDone")) {
        switchScreen(roadMapScreen);
    } else if (is("RoadMapBackButton") || is("menu_button")) {
        if (is("menu_button"))
            click();
        setShown("RoadMap", false);
        stopSound(64);
        switchScreen(mainMenuScreen);
    } else if (is("BlitzMapBackButton")) {
        // The main menu step hides the blitz menu only when the blitz screen is the current one,
        // so it is hidden here for the other cases.
        if (blitzMenu)
            blitzMenu->setVisible(false);
        leaveBlitzMenu();
    } else if (startsWith("EnterShop")) {
        // Only the prefix is tested here; enterShop parses and checks the numbers after it.
        enterShop(command);
    } else if (startsWith("MMRoadmap")) {
        scheduleAction(1, "startMenuMusic", 0, nullptr, nullptr);
        if (roundFailDialog && roundFailDialog->isShowing())
            roundFailDialog->setVisible(false);
        leaveLevel();
        switchScreen(roadMapScreen);
    } else if (is("MMblitzbtn")) {
        leaveLevel();
        loopMenuMusic(20);
        switchScreen(blitzMenuScreen);
    } else if (is("MMmainmenu")) {
        leaveLevel();
        // In these three branches the call in the condition does the work. Its true result just
        // ends the chain, hence the empty bodies.
        switchScreen(mainMenuScreen);
    } else if (handleMenuCommand(sender, command, match)) {
    } else if (handleCommonCommand(match)) {
    } else if (handleProfileCommand(sender, match)) {
    } else if (is("instructions_btn") || is("MMHow2Play")) {
        click();
        if (is("instructions_btn"))
            setShown("Dim", true);
        if (instructionsDialog)
            instructionsDialog->setVisible(true);
    } else if (is("options_btn") || is("MMOptions")) {
        click();
        // Whatever might be playing is silenced while the options are open; bOptionsClose starts
        // the right music again from the current screen and visit.
        stopSound(26);
        stopSound(25);
        if (menuMusic)
            stopClip(menuMusic);
        fadeOutSound(51, 30);
        setShown("Dim", true);
        if (optionsDialog) {
            optionsDialog->readSettings();
            optionsDialog->setVisible(true);
        }
    } else if (is("bOptionsClose")) {
        click();
        setShown("Dim", false);
        window::AudioClip::setSfxMasterVolume(effectsVolume());
        if (screen == level) {
            if (r.bonusShop == -1)
                loopSound(r.visit != 0 ? 25 : 26);
            else
                scheduleAction(2, "startStinger", 0, nullptr, nullptr);
        } else if (screen == mainMenuScreen || screen == roadMapScreen) {
            fadeMenuMusicIn(35);
        }
    } else if (is("EndGame") || is("OverMenu")) {
        switchScreen(endMenu);
    } else if (is("Switch to map state")) {
        // The result must be handled before the switch, because the road map step closes the
        // level.
        if (currentLevel)
            currentLevel->showLevelResult(true);
        switchScreen(roadMapScreen);
    } else if (is("nextbtnfmgamecomplete")) {
        showCompletion(false);
        setShown("RoadMap", false);
        switchScreen(mainMenuScreen);
    } else {
        GameCanvas3::handleAction(sender, command);
    }
}

} // namespace larder4
