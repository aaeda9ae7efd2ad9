// Larder4Canvas's screens: switching between them, starting and finishing
// a shop level, the completion screen and the menus hidden for a level.
#include "games/larder4/Larder4Canvas.h"

#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MainMenu.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/rules/ShopCommand.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/AudioClip.h"

namespace larder4 {

// Carries the game from screen to screen and keeps the progress record in step. switchScreen runs
// the step of the new screen and only then stores it, so the steps can still ask where the player
// came from. A level starts when an EnterShop command reaches enterShop, which sets the visit and
// the shop and calls switchScreen, which calls startLevelNamed. finishRound is the way back: it
// saves and picks the next screen. The record's visit (0 for blitz) and bonusShop (-1 for none)
// steer nearly every choice, so they must be set before a switch.
void Larder4Canvas::closeLevel()
{
    if (currentLevel && currentLevel->isShowing())
        currentLevel->setVisible(false);
    // The level is only let go of, not deleted; startLevelNamed finds it again by name.
    currentLevel = nullptr;
}

void Larder4Canvas::hideMenus()
{
    hideMenuDialogs(mainMenu);
    m_record->visit = 1;
}

// Leaves the shared dialogs blank, so that the next one to open need only show its own title.
// startLevel calls this before the level's intro; done later, it would close the intro.
void Larder4Canvas::hideLevelTitles()
{
    for (const char* title : {"gamehintstitle", "thermometertitle", "blitzmodetitle", "squirrelsandlicencestitle",
                              "magnetstitle", "firefliestitle", "TutorialTextFont"})
        setChildShown(hintsDialog, title, false);
    setChildShown(howToPlayDialog, "blitzmodetitle", false);
    for (const char* title : {"newrecordtitle", "goodjobtitle", "perfecttitle", "RCSubmit", "RCContinue", "Star",
                              "RCReplay", "MMRoadmap", "MMRoadmapgoodjob"})
        setChildShown(roundCompleteDialog, title, false);
    for (sprite::DialogSprite* d : {howToPlayDialog, hintsDialog, roundCompleteDialog})
        if (d)
            d->setVisible(false);
}

void Larder4Canvas::showCompletion(bool show)
{
    // The completion screen is shown once per record, and only after gameCompleted is set. Hiding
    // is never refused.
    if (show && (!m_record->gameCompleted || m_record->completionShown))
        return;
    setShown("congratulationsdialog", show);
    setShown("nextbtnfmgamecomplete", show);
    sprite::SpriteBase* story = named("endgame_storytext");
    if (show) {
        m_record->completionShown = 1;
        if (story) {
            // Starts at 0 so that the text fades up to 128 instead of appearing at once.
            story->setAlphaBalance(0);
            story->setAlphaDestination(128, 240, false);
        }
    }
    if (story)
        story->setVisible(show);
    if (show)
        playSound(74);
    else
        stopSound(74);
}

void Larder4Canvas::startLevelNamed(const lang::String& levelName, int32_t visit, bool restart)
{
    // The cast gives null both for a missing sprite and for one that is not a shop level.
    auto* shop = dynamic_cast<Larder4Shop*>(sprite(levelName));
    if (!shop) {
        std::fprintf(stderr, "Larder4: no level %s in the data; step skipped\n", levelName.c_str());
        return;
    }
    // The number comes from currentShop and not from the name, so callers must have set
    // currentShop to the same shop.
    shop->setLevelNumber(currentShop);
    currentLevel = shop;
    // A time of an earlier game is not this round's to send.
    if (visit == 0 && blitzTimes)
        blitzTimes->setNewestTime(-1);
    shop->startLevel(visit);
    // Asked after startLevel, since its intro may have opened one of these dialogs. In that case
    // the level is not set going here.
    const bool tutorial =
        (howToPlayDialog && howToPlayDialog->isShowing()) || (hintsDialog && hintsDialog->isShowing());
    if (!tutorial)
        shop->setPaused(false, false);
    setShown("blackdrop", false);
    shop->setVisible(true);
    // Levels above 16 are the bonus levels; they are reached from these dialogs, which fade out
    // over the new level.
    if (currentShop > 16) {
        for (sprite::DialogSprite* d : {roundCompleteDialog, bonusRoundDialog}) {
            if (d)
                d->setAlphaDestination(0, 15, true);
            if (!restart && d == roundCompleteDialog)
                click();
        }
    }
    // The menu button goes back to its normal look unless it is being pressed at this moment.
    if (sprite::SpriteBase* menuButton = shop->sprite("buttonmenu"))
        if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(menuButton))
            if (button->state != sprite::ButtonMixin::down && button->state != sprite::ButtonMixin::downHover)
                button->setState(sprite::ButtonMixin::up);
    setCursor(window::Cursor::arrowCursor);
}

void Larder4Canvas::mainMenuScreenStep(int32_t from)
{
    closeLevel();
    if (from == blitzMenuScreen) {
        if (blitzMenu)
            blitzMenu->setVisible(false);
        m_record->visit = 1;
    }
    if (mainMenu) {
        // The start button fades the menu out; a player back before that
        // fade ends would otherwise see it hide the menu.
        if (mainMenu->isFadingOut()) {
            mainMenu->fadeBy(0);
            mainMenu->setAlphaBalance(128);
        }
        mainMenu->setVisible(true);
    }
    if (from == loading) {
        stopIntroMusic();
        // On the first showing after loading the menu fades up from 30 to 128.
        if (mainMenu) {
            mainMenu->setAlphaBalance(30);
            mainMenu->setAlphaDestination(128, 12, false);
            mainMenu->enableButtons(true);
        }
    }
    // The blitz menu and the best times are not in this list: they fade the music in themselves
    // when entered from a level.
    if (from == loading || from == level || from == roadMapScreen || from == trophyRoomScreen)
        fadeMenuMusicIn(35);
    if (from == trophyRoomScreen)
        fadeOutSound(52, 12);
    if (m_record->position > 16)
        stopRadio();
    m_record->bonusShop = -1;
    // What follows is the closing message, shown once per record on the first return to the main
    // menu after the game is completed.
    if (!m_record->gameCompleted || m_record->endCongratsShown)
        return;
    if (from == roadMapScreen) {
        setShown("RoadMap", false);
        fadeMenuMusicOut(20, false);
    }
    m_record->endCongratsShown = 1;
    // The hints dialog is borrowed for the message, so of its titles just this one is left on and
    // the text is replaced.
    setChildShown(hintsDialog, "blitzmodetitle", true);
    for (const char* title :
         {"gamehintstitle", "thermometertitle", "squirrelsandlicencestitle", "magnetstitle", "firefliestitle"})
        setChildShown(hintsDialog, title, false);
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(child(hintsDialog, "TutorialTextFont"))) {
        text->wrapWidth = 600;
        text->setText(lang::getResourceString("END_GAME_CONGRATS"));
        text->setVisible(true);
    }
    setChildShown(hintsDialog, "HContinue", true);
    if (hintsDialog) {
        hintsDialog->setColorBalance(128, 128, 128, 128);
        setShown("blackdrop", true);
        bringToFront("HintsDlg", hintsDialog, -1);
        hintsDialog->setVisible(true);
    }
}

void Larder4Canvas::roadMapScreenStep()
{
    ProgressRecord& r = *m_record;
    setPosition(positionIndex());
    stopRadio();
    if (roundCompleteDialog)
        roundCompleteDialog->setVisible(false);
    if (lastPositionDone() && !r.gameCompleted && !r.completionShown) {
        // Must be set first, because showCompletion(true) does nothing while gameCompleted is 0.
        r.gameCompleted = 1;
        showCompletion(true);
    } else if (!firstWin && previousScreen != mainMenuScreen) {
        fadeMenuMusicIn(35);
    }
    auto takeShop = [&](int32_t shop) {
        // The road map answers 0 while it knows no shop: keep the current one.
        if (shop < 1 || shop > ProgressRecord::kLevels)
            return;
        r.currentShop = shop;
        currentShop = shop;
    };
    // Opens a new trip at the present position: visit 1, first stop, no bonus level.
    auto startTrip = [&] {
        r.tripStartPosition = r.position;
        if (roadMap)
            roadMap->settlePosition();
        r.visit = 1;
        takeShop(stopShop(1));
        r.bonusShop = -1;
    };
    // Both answers are taken before settlePosition or clearTripFlags can run below, so the choice
    // rests on the state in which the map was entered.
    const bool stopsDone = roadMap && roadMap->allStopsDone();
    const bool won = positionWon();
    // A finished trip starts the next one only at the furthest point reached. Replaying an earlier
    // position falls through to the ordinary choice, with tripFinished still set.
    if (tripFinished && r.position >= r.furthestPosition) {
        tripFinished = false;
        startTrip();
        if (firstWin)
            tripCompletePending = true;
    } else {
        if (roadMap)
            roadMap->settlePosition();
        if (r.gameCompleted) {
            r.bonusShop = -1;
            r.stopIndex = 5;
            takeShop(16);
        } else if (!stopsDone) {
            // Without a road map stopsDone is false, so this branch is also the fallback and uses
            // stop 1.
            r.bonusShop = -1;
            r.stopIndex = roadMap ? roadMap->nextStop() : 1;
            takeShop(stopShop(r.stopIndex));
        } else if (!won) {
            const int32_t shop = currentPositionShop();
            // The bonus level is due: position, bonusShop and currentShop all take its number. The
            // record's currentShop is left alone, unlike in takeShop.
            r.bonusShop = shop;
            setPosition(shop);
            r.visit = 1;
            currentShop = shop;
        } else if (r.currentShop > 16) {
            if (roadMap)
                roadMap->clearTripFlags();
            startTrip();
        }
    }
    setShown("RoadMap", true);
    if (tripCompletePending && roadMap)
        roadMap->showTripComplete();
    if (previousScreen == trophyRoomScreen) {
        fadeOutSound(52, 10);
        scheduleAction(1, "startMenuMusic", 0, nullptr, nullptr);
    }
    closeLevel();
}

void Larder4Canvas::switchScreen(int32_t n)
{
    lang::ObjectLock lock(this, true);
    // The screen member keeps the old value until the last line, so the steps called below may
    // read it as the screen being left.
    const int32_t from = screen;
    previousScreen = screen;
    stopSound(64);
    ProgressRecord& r = *m_record;
    switch (n) {
    case level:
        stopIntroMusic();
        stopSound(51);
        fadeMenuMusicOut(35, true);
        setShown("RoadMap", false);
        stopSound(64);
        if (roadMap) {
            roadMap->pause(false);
            setChildShown(roadMap, "blackdrop", false);
        }
        // Blitz keeps its 0. Any other visit falls back to 1, which stands only if there is no
        // road map to count the visits.
        if (r.bonusShop == -1 && r.visit != 0)
            r.visit = 1;
        // Outside blitz the level plays the visit the road map counts for
        // the shop on this trip: its results and requests go to that visit.
        if (r.visit != 0 && roadMap)
            r.visit = roadMap->visitOf(currentShop);
        // With no bonus level and currentShop 5 the name is "Shop5"; with bonusShop 20 it is
        // "Shop20".
        startLevelNamed(lang::String("Shop") + (r.bonusShop == -1 ? currentShop : r.bonusShop), r.visit, false);
        break;
    case restartLevel:
        closeLevel();
        fadeMenuMusicOut(35, true);
        // A bonus level takes over currentShop before the name is built and before startLevelNamed
        // reads the number.
        if (r.bonusShop != -1)
            currentShop = r.bonusShop;
        startLevelNamed(lang::String("Shop") + currentShop, 1, true);
        if (currentLevel)
            currentLevel->openBonusIntro();
        break;
    case paused:
        if (currentLevel)
            currentLevel->setPaused(true, false);
        break;
    case mainMenuScreen: mainMenuScreenStep(from); break;
    case roadMapScreen: roadMapScreenStep(); break;
    case endMenu:
        hideMenus();
        if (mainMenu)
            mainMenu->setVisible(true);
        break;
    case blitzMenuScreen:
        closeLevel();
        if (blitzMenu)
            blitzMenu->setVisible(true);
        if (from == level)
            fadeMenuMusicIn(30);
        break;
    case bestTimesScreen:
        closeLevel();
        showBestTimes(currentShop);
        if (from == level)
            fadeMenuMusicIn(35);
        break;
    case trophyRoomScreen:
        // Sounds 45 and 46 are the bonus levels' radio loops; the room brings in sound 52 instead.
        stopSound(45);
        stopSound(46);
        stopSound(64);
        fadeMenuMusicOut(12, true);
        fadeInSound(52, 40);
        closeLevel();
        if (mainMenu)
            mainMenu->fadeOut();
        if (trophyRoom)
            trophyRoom->setVisible(true);
        break;
    default: return;
    }
    // A restart is a request and not a state: it is stored as level, so that tests for a running
    // level hold for it too.
    screen = n == restartLevel ? level : n;
}

void Larder4Canvas::finishRound(bool stay)
{
    // Saved before any branch, so no way out of the round loses its result.
    saveRecord();
    if (m_record->visit == 0) {
        switchScreen(stay ? blitzMenuScreen : bestTimesScreen);
        return;
    }
    if (stay)
        return;
    if (lastPositionDone() && !replayedWin) {
        showCompletion(true);
        return;
    }
    // While the trip's bonus level is still to be won, the next round is that level; otherwise the
    // player goes back to the map.
    switchScreen(roadMap && roadMap->allStopsDone() && !positionWon() ? restartLevel : roadMapScreen);
}

void Larder4Canvas::enterCurrentShop()
{
    const int32_t shop = currentPositionShop();
    // For shop 20 this schedules "EnterShop20_1", which comes back through handleAction to
    // enterShop. bonusShop is set right away, ahead of that command.
    scheduleAction(1, lang::String("EnterShop") + shop + "_1", 0, nullptr, nullptr);
    m_record->bonusShop = shop;
}

void Larder4Canvas::startLevelMusic()
{
    // Set directly, because switchScreen(level) would start the level over again.
    screen = level;
    if (m_record->bonusShop == -1)
        scheduleAction(2, "startBackgroundMusic", 0, nullptr, nullptr);
    else if (m_record->bonusShop >= 17)
        fadeInSound(52, 5);
}

void Larder4Canvas::enterShop(const lang::String& command)
{
    // "EnterShop" + level number 1-32 + "_" + one mode digit (0-5).
    const std::optional<larder_shared::ShopCommand> parsed = larder_shared::ShopCommand::parse(command);
    // "EnterShop5_2" gives shop 5 and mode 2, while "EnterShop33_1" and "EnterShop5_6" are refused
    // before the record is touched.
    if (!parsed || parsed->shop < 1 || parsed->shop > ProgressRecord::kLevels || parsed->day > 5) {
        std::fprintf(stderr, "Larder4: bad shop command %s ignored\n", command.c_str());
        return;
    }
    const int32_t shop = parsed->shop;
    const int32_t mode = parsed->day;
    ProgressRecord& r = *m_record;
    // Outside blitz, a bonus level still to be won overrides the shop that was asked for.
    if (mode != 0 && ((roadMap && roadMap->allStopsDone()) || r.position > 16) && !positionWon()) {
        // This local hides the screen constant of the same name inside the block; the switch at
        // the end of the method uses the constant.
        const int32_t level = currentPositionShop();
        setPosition(level);
        r.bonusShop = level;
        r.visit = 1;
        currentShop = level;
        switchScreen(restartLevel);
        setShown("RoadMap", false);
        return;
    }
    closeLevel();
    // The mode becomes the visit. 0 starts blitz, while for the others switchScreen replaces it
    // with the road map's own count when there is a map.
    r.visit = mode;
    currentShop = shop;
    r.currentShop = shop;
    scheduleAction(8, "startStinger", 0, nullptr, nullptr);
    switchScreen(level);
}

} // namespace larder4
