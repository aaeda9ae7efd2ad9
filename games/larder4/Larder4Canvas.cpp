#include "games/larder4/Larder4Canvas.h"

#include "games/larder4/AmbientAnimManager.h"
#include "games/larder4/Customer.h"
#include "games/larder4/Larder4BlitzProgress.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MainMenu.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder4/TrophyRules.h"
#include "games/larder_shared/BlitzRow.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/SharedClasses.h"
#include "games/larder_shared/ShopTable.h"
#include "games/larder_shared/StoryBoard.h"
#include "games/larder_shared/rules/CommandMatcher.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/ShopCommand.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace larder4 {

using larder_shared::ProfileInputPrompt;
using larder_shared::ProfileStore;
using larder_shared::StoryBoard;

namespace {

// What the shared dialogs play and show in this game.
constexpr larder_shared::BlitzTable kBlitzTable{
    .shops = 16,
    .fallbackShop = 2,
    .clickSound = 55,
    .shopPictures = true,
    .pictureSound = 63,
    .roadSound = 64,
    .menuUpdatesShopFlags = true,
    .checksEntryLevel = false,
    .tokenTag = "LRD4",
};

constexpr larder_shared::GameTable kGameTable{
    .gameName = "Larder4",
    .instructionsCloseSound = 55,
    .instructionsNextSound = 54,
    .instructionsBackSound = 53,
    .version = "1.0.0.66",
    .storyNeedsNextButton = false,
    .storyPageSound = 54,
    .optionsPreviewSound = 59,
    .clickSound = 55,
    .profileListToFront = false,
    .profileChosenExactCase = true,
    .shop = &larder_shared::kLarder4Shop,
    .blitz = &kBlitzTable,
};

Larder4Canvas* gCanvas = nullptr;

} // namespace

// The shared dialogs' class records, with this game's table.
larder_shared::SharedClasses sharedClasses{kGameTable};

Larder4Canvas::Larder4Canvas()
    : m_record(std::make_unique<ProgressRecord>()), m_blitzProgress(std::make_unique<Larder4BlitzProgress>())
{
    gCanvas = this;
    larder_shared::SharedGame::setCanvas(this);
}

Larder4Canvas::~Larder4Canvas()
{
    if (gCanvas == this) {
        gCanvas = nullptr;
        larder_shared::SharedGame::setCanvas(nullptr);
        // The customers' templates are this canvas's sprites.
        Customer::setTemplates(nullptr, nullptr, nullptr);
    }
    lang::release(introMusicA);
    lang::release(introMusicB);
    lang::release(menuMusic);
}

bool Larder4Canvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder4Canvas") || LarderCanvas::isInstanceOf(className);
}

Larder4Canvas* Larder4Canvas::instance() { return gCanvas; }

ProgressRecord& Larder4Canvas::record() { return *gCanvas->m_record; }

bool Larder4Canvas::initSound()
{
    window::AudioClip::setSfxMasterVolume(effectsVolume());
    const int32_t volume = musicVolume();
    auto intro = [volume](const char* item) {
        auto* clip = new window::AudioClip;
        clip->load(window::AudioClip::kStream, item);
        clip->setVolume(volume);
        clip->play();
        return clip;
    };
    introMusicA = intro("+Music_menu_01");
    introMusicB = intro("+Music_L18");
    screen = loading;
    return true;
}

void Larder4Canvas::loaded(sprite::DataLoader* loader)
{
    mainMenu = dialogNamed<MainMenu>("MainMenuDlg");
    miniMenu = dialogNamed<sprite::DialogSprite>("MiniMenuDlg");
    howToPlayDialog = dialogNamed<sprite::DialogSprite>("HowToPlayDlg");
    bonusRoundDialog = dialogNamed<sprite::DialogSprite>("BonusRoundDlg");
    hintsDialog = dialogNamed<sprite::DialogSprite>("HintsDlg");
    roundCompleteDialog = dialogNamed<sprite::DialogSprite>("RoundCompleteDlg");
    roundFailDialog = dialogNamed<sprite::DialogSprite>("RoundFailDlg");
    shopUnlockDialog = dialogNamed<sprite::DialogSprite>("ShopUnlockDlg");
    blitzMenu = dialogNamed<sprite::DialogSprite>("BlitzMode");
    if (auto* menu = dynamic_cast<larder_shared::BlitzMenu*>(blitzMenu)) {
        menu->progress = m_blitzProgress.get();
        menu->howToPlay = howToPlayDialog;
    }
    blitzTimes = blitzMenu ? dynamic_cast<larder_shared::BlitzTimes*>(blitzMenu->sprite("BlitzTimes")) : nullptr;
    if (blitzTimes)
        blitzTimes->setProgress(m_blitzProgress.get());
    trophyRoom = dialogNamed<TrophyRoom>("TrophyRoom");
    roadMap = dialogNamed<RoadMap>("RoadMap");

    connectSharedDialogs(blitzTimes);

    ambientAnimations = std::make_unique<AmbientAnimManager>(*this);
    setShown("thoughtbubble", false);
    setShown("binoculars", false);
    auto* bubble = dynamic_cast<sprite::AnimateSprite*>(named("thoughtbubble"));
    auto* label = dynamic_cast<sprite::NewFontSprite*>(named("itemname"));
    auto* binoculars = dynamic_cast<sprite::AnimateSprite*>(named("binoculars"));
    Customer::setTemplates(bubble, label, binoculars);
    if (miniMenu && miniMenu->isShowing())
        miniMenu->fadeOut();
    for (sprite::DialogSprite* d :
         {howToPlayDialog, hintsDialog, roundCompleteDialog, roundFailDialog, shopUnlockDialog})
        if (d)
            d->setVisible(false);

    for (int32_t i = 0; i < 16; ++i)
        positionShops[i] = i < loader->numbers.length() ? loader->numbers[i] : 0;
    newRecord();
    GameCanvas3::loaded(loader);

    menuMusic = new window::AudioClip;
    menuMusic->load(window::AudioClip::kStream, "+Music_MainMenuStinger");
    menuMusic->setVolume(musicVolume());
    if (optionsDialog)
        optionsDialog->addMusicClip(menuMusic);

    profileName = user ? user->getString("MRUHSNAME", "") : lang::String();
    if (profileName.isEmpty()) {
        if (mainMenu) {
            mainMenu->setAlphaBalance(0);
            mainMenu->setAlphaDestination(128, 12, false);
            mainMenu->setVisible(true);
        }
        setShown("blackdrop", true);
        showProfilePrompt(0);
        fadeMenuMusicIn(35);
    } else {
        loadCurrentProfile();
        welcome();
    }
    showCompletion(false);
}

void Larder4Canvas::useProfile(const lang::String& profile)
{
    chooseProfile(profile);
    welcome();
}

void Larder4Canvas::welcome()
{
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(child(mainMenu, "welcomemessage")))
        text->setText(lang::getResourceString("welcomemessage") + " " + profileName);
    switchScreen(mainMenuScreen);
}

void Larder4Canvas::nextFrame()
{
    lang::ObjectLock lock(this, true);
    if (introMusicA && !introMusicA->isPlaying()) {
        stopIntroMusic();
        scheduleAction(1, "startMenuMusic", 0, nullptr, nullptr);
    }
    if (deactivated) {
        if (screen == level)
            switchScreen(paused);
        else
            fadeMenuMusicOut(20, true);
        deactivated = false;
    }
    GameCanvas3::nextFrame();
}

void Larder4Canvas::stopIntroMusic()
{
    for (window::AudioClip** clip : {&introMusicA, &introMusicB})
        if (*clip) {
            (*clip)->stop();
            lang::release(*clip);
        }
}

void Larder4Canvas::resumeMusic()
{
    deactivated = false;
    if (!menuMusic)
        return;
    if (screen == mainMenuScreen || screen == roadMapScreen || screen == blitzMenuScreen || screen == bestTimesScreen) {
        fadeClip(menuMusic, musicVolume(), 8, 0);
        loopClip(menuMusic);
    }
}

void Larder4Canvas::fadeMenuMusicIn(int32_t frames)
{
    if (!menuMusic)
        return;
    menuMusic->setVolume(0);
    fadeClip(menuMusic, musicVolume(), frames, 0);
    loopClip(menuMusic);
}

void Larder4Canvas::fadeMenuMusicOut(int32_t frames, bool stop)
{
    if (menuMusic)
        fadeClip(menuMusic, 0, frames, stop ? 1 : 0);
}

bool Larder4Canvas::mousePressed(window::Event* e, lang::Object*& sender, lang::String& command)
{
    const bool result = GameCanvas3::mousePressed(e, sender, command);
    sprite::SpriteBase* hints = sprite("HintsDlg");
    sprite::SpriteBase* congratulations = sprite("congratulationsdialog");
    sprite::SpriteBase* next = sprite("nextbtnfmgamecomplete");
    if (hints && hints->isShowing() && m_record->gameCompleted) {
        setChildShown(hintsDialog, "blitzmodetitle", false);
        setChildShown(hintsDialog, "HContinue", false);
        setChildShown(hintsDialog, "TutorialTextFont", false);
        setShown("blackdrop", false);
        hints->setVisible(false);
    } else if (next && congratulations && next->isShowing() && congratulations->isShowing()) {
        showCompletion(false);
        setShown("RoadMap", false);
        switchScreen(mainMenuScreen);
    }
    return result;
}

// Road positions.

int32_t Larder4Canvas::positionIndex() const
{
    const int32_t position = m_record->position;
    if (position <= 16)
        return position;
    for (int32_t p = 1; p <= 16; ++p)
        if (positionShops[p - 1] == position)
            return p;
    return position;
}

int32_t Larder4Canvas::currentPositionShop() const
{
    if (m_record->position > 17)
        return m_record->position;
    return positionShop(positionIndex());
}

int32_t Larder4Canvas::positionShop(int32_t position) const
{
    // The table covers positions 1-16 only; anything else is a shop already.
    if (position < 1 || position > 16)
        return position;
    return positionShops[position - 1];
}

void Larder4Canvas::setPosition(int32_t value)
{
    m_record->position = int16_t(value);
    if (m_record->furthestPosition < value && value <= 16) {
        m_record->furthestPosition = value;
        m_record->furthestVisit = m_record->visit;
    }
}

int32_t Larder4Canvas::stopShop(int32_t stop) { return roadMap ? roadMap->shopForStop(stop) : 0; }

bool Larder4Canvas::positionWon() const
{
    const int32_t p = positionIndex();
    return p >= 1 && p <= ProgressRecord::kLevels && m_record->positionDone[p - 1];
}

bool Larder4Canvas::lastPositionDone() const { return m_record->positionDone[15] != 0; }

bool Larder4Canvas::allHintsFound() const { return TrophyRules::allHintsFound(*m_record); }

bool Larder4Canvas::insertBlitzTime(int32_t shop, int32_t time)
{
    if (shop < 1 || shop > ProgressRecord::kLevels)
        return false;
    int32_t* row = m_record->blitzTimes[shop - 1];
    replayedWin = row[0] != -1;
    const int32_t place = larder_shared::BlitzRow::insert(m_record->blitzTimes[shop - 1], time);
    if (place < 0)
        return false;
    if (blitzTimes)
        blitzTimes->setNewestTime(time);
    return place == 0;
}

bool Larder4Canvas::keepBestBonusSeconds(int32_t level, int32_t seconds)
{
    if (level < 1 || level > ProgressRecord::kLevels || seconds >= m_record->bonusBestSeconds[level - 1])
        return false;
    m_record->bonusBestSeconds[level - 1] = seconds;
    return true;
}

// Sounds.

void Larder4Canvas::stopRadio()
{
    fadeOutSound(52, 12);
    stopSound(45);
    stopSound(46);
    for (const char* stinger : {"Play Radio Stinger 1", "Play Radio Stinger 2", "Play Radio Stinger 3"})
        scheduleAction(0, stinger, cancel, nullptr, nullptr);
}

int32_t Larder4Canvas::spriteBottom(sprite::SpriteBase* s) { return s->y() + s->height() / 2; }

// The record and profiles.

void Larder4Canvas::newRecord() { m_record = std::make_unique<ProgressRecord>(); }

bool Larder4Canvas::loadRecord(ProgressRecord& into, const lang::String& profile)
{
    if (!user || !ProfileStore(user).load(profile, into))
        return false;
    if (&into == m_record.get())
        currentShop = into.currentShop;
    return true;
}

bool Larder4Canvas::loadCurrentProfile() { return loadRecord(*m_record, profileName); }

void Larder4Canvas::saveRecord()
{
    if (user)
        ProfileStore(user).save(profileName, *m_record);
}

void Larder4Canvas::chooseProfile(const lang::String& profile)
{
    // What the profile left behind earned since its last save (a trophy of
    // the trip just completed, trophies the room revealed) stays with it.
    saveRecord();
    profileName = profile;
    if (!user)
        return;
    newRecord();
    if (ProfileStore(user).makeCurrent(profile, *m_record))
        currentShop = m_record->currentShop;
}

void Larder4Canvas::showProfilePrompt(int32_t mode)
{
    auto* prompt = dynamic_cast<ProfileInputPrompt*>(named("ProfilePrompt"));
    if (!prompt)
        return;
    prompt->addMode = mode;
    prompt->setVisible(false);
    prompt->setVisible(true);
}

// Screens.

void Larder4Canvas::closeLevel()
{
    if (currentLevel && currentLevel->isShowing())
        currentLevel->setVisible(false);
    currentLevel = nullptr;
}

void Larder4Canvas::hideMenus()
{
    for (sprite::SpriteBase* s :
         {static_cast<sprite::SpriteBase*>(instructionsDialog), static_cast<sprite::SpriteBase*>(optionsDialog),
          static_cast<sprite::SpriteBase*>(mainMenu), static_cast<sprite::SpriteBase*>(blitzMenu)})
        if (s)
            s->setVisible(false);
    setShown("Dim", false);
    m_record->visit = 1;
}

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
    if (show && (!m_record->gameCompleted || m_record->completionShown))
        return;
    setShown("congratulationsdialog", show);
    setShown("nextbtnfmgamecomplete", show);
    sprite::SpriteBase* story = named("endgame_storytext");
    if (show) {
        m_record->completionShown = 1;
        if (story) {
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
    auto* shop = dynamic_cast<Larder4Shop*>(sprite(levelName));
    if (!shop) {
        std::fprintf(stderr, "Larder4: no level %s in the data; step skipped\n", levelName.c_str());
        return;
    }
    shop->setLevelNumber(currentShop);
    currentLevel = shop;
    // A time of an earlier game is not this round's to send.
    if (visit == 0 && blitzTimes)
        blitzTimes->setNewestTime(-1);
    shop->startLevel(visit);
    const bool tutorial =
        (howToPlayDialog && howToPlayDialog->isShowing()) || (hintsDialog && hintsDialog->isShowing());
    if (!tutorial)
        shop->setPaused(false, false);
    setShown("blackdrop", false);
    shop->setVisible(true);
    if (currentShop > 16) {
        for (sprite::DialogSprite* d : {roundCompleteDialog, bonusRoundDialog}) {
            if (d)
                d->setAlphaDestination(0, 15, true);
            if (!restart && d == roundCompleteDialog)
                click();
        }
    }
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
        if (mainMenu) {
            mainMenu->setAlphaBalance(30);
            mainMenu->setAlphaDestination(128, 12, false);
            mainMenu->enableButtons(true);
        }
    }
    if (from == loading || from == level || from == roadMapScreen || from == trophyRoomScreen)
        fadeMenuMusicIn(35);
    if (from == trophyRoomScreen)
        fadeOutSound(52, 12);
    if (m_record->position > 16)
        stopRadio();
    m_record->bonusShop = -1;
    if (!m_record->gameCompleted || m_record->endCongratsShown)
        return;
    if (from == roadMapScreen) {
        setShown("RoadMap", false);
        fadeMenuMusicOut(20, false);
    }
    m_record->endCongratsShown = 1;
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
    auto startTrip = [&] {
        r.tripStartPosition = r.position;
        if (roadMap)
            roadMap->settlePosition();
        r.visit = 1;
        takeShop(stopShop(1));
        r.bonusShop = -1;
    };
    const bool stopsDone = roadMap && roadMap->allStopsDone();
    const bool won = positionWon();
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
            r.bonusShop = -1;
            r.stopIndex = roadMap ? roadMap->nextStop() : 1;
            takeShop(stopShop(r.stopIndex));
        } else if (!won) {
            const int32_t shop = currentPositionShop();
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
        if (r.bonusShop == -1) {
            if (r.visit != 0)
                r.visit = 1;
            startLevelNamed(lang::String("Shop") + currentShop, r.visit, false);
        } else {
            startLevelNamed(lang::String("Shop") + r.bonusShop, r.visit, false);
        }
        break;
    case restartLevel:
        closeLevel();
        fadeMenuMusicOut(35, true);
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
        if (blitzTimes) {
            blitzTimes->selectShop(currentShop, false);
            blitzTimes->setMode(true);
        }
        // The menu hides its best-times child when it shows: the child comes
        // after it.
        if (blitzMenu)
            blitzMenu->setVisible(true);
        if (blitzTimes)
            blitzTimes->setVisible(true);
        if (from == level)
            fadeMenuMusicIn(35);
        break;
    case trophyRoomScreen:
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
    screen = n == restartLevel ? level : n;
}

void Larder4Canvas::finishRound(bool stay)
{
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
    switchScreen(roadMap && roadMap->allStopsDone() && !positionWon() ? restartLevel : roadMapScreen);
}

void Larder4Canvas::enterCurrentShop()
{
    const int32_t shop = currentPositionShop();
    scheduleAction(1, lang::String("EnterShop") + shop + "_1", 0, nullptr, nullptr);
    m_record->bonusShop = shop;
}

void Larder4Canvas::startLevelMusic()
{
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
    if (!parsed || parsed->shop < 1 || parsed->shop > ProgressRecord::kLevels || parsed->day > 5) {
        std::fprintf(stderr, "Larder4: bad shop command %s ignored\n", command.c_str());
        return;
    }
    const int32_t shop = parsed->shop;
    const int32_t mode = parsed->day;
    ProgressRecord& r = *m_record;
    if (mode != 0 && ((roadMap && roadMap->allStopsDone()) || r.position > 16) && !positionWon()) {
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
    r.visit = mode;
    currentShop = shop;
    r.currentShop = shop;
    scheduleAction(8, "startStinger", 0, nullptr, nullptr);
    switchScreen(level);
}

// The command table. Commands compare without letter case unless marked;
// the first match wins.
void Larder4Canvas::handleAction(lang::Object* sender, const lang::String& command)
{
    lang::ObjectLock lock(this, true);
    ProgressRecord& r = *m_record;
    const larder_shared::CommandMatcher match(command);
    auto is = [&match](const char* name) { return match.is(name); };
    auto startsWith = [&match](const char* prefix) { return match.startsWith(prefix); };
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
            playSound(46 + n);
            GameCanvas3::handleAction(sender, command);
            return;
        }

    if (is("startStinger")) {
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
            if (screen != mainMenuScreen && screen != roadMapScreen && screen != blitzMenuScreen
                && screen != bestTimesScreen)
                scheduleAction(55, "startBackgroundMusic", 0, nullptr, nullptr);
            playSound(28 + r.currentShop);
        }
    } else if (is("startBackgroundMusic")) {
        fadeInSound(r.visit != 0 ? 25 : 26, 160);
    } else if (is("buttonstart")) {
        if (!r.gameStarted) {
            r.gameStarted = 1;
            if (auto* story = dynamic_cast<StoryBoard*>(named("StoryBoard"))) {
                story->chapter = 1;
                story->picture = 1;
                story->setVisible(true);
            }
        } else {
            if (roadMap)
                roadMap->settlePosition();
            if (roadMap && roadMap->allStopsDone() && !positionWon()) {
                scheduleAction(8, "startStinger", 0, nullptr, nullptr);
                enterCurrentShop();
            } else {
                switchScreen(roadMapScreen);
            }
        }
        if (mainMenu)
            mainMenu->fadeOut();
    } else if (is("bBlitz")) {
        click();
        switchScreen(blitzMenuScreen);
    } else if (is("btn_trophy1") || is("btn_Trophy")) {
        const bool fromMenu = is("btn_trophy1");
        setChildShown(trophyRoom, "TrophyMainMenu_btn", fromMenu);
        setChildShown(trophyRoom, "TrophyBack_btn", !fromMenu);
        click();
        switchScreen(trophyRoomScreen);
    } else if (is("btn_besttimes")) {
        click();
        if (blitzTimes)
            blitzTimes->selectShop(currentShop, true);
        switchScreen(bestTimesScreen);
    } else if (is("BlitzMainMenu_btn")) {
        click();
        if (blitzMenu)
            blitzMenu->setVisible(false);
        r.visit = 1;
        switchScreen(mainMenuScreen);
    } else if (is("TrophyMainMenu_btn") || is("TrophyBack_btn")) {
        click();
        if (trophyRoom)
            trophyRoom->setVisible(false);
        switchScreen(is("TrophyBack_btn") ? roadMapScreen : mainMenuScreen);
    } else if (is("StoryBoardDone")) {
        switchScreen(roadMapScreen);
    } else if (is("SUContinue")) {
        sprite::SpriteBase* map = sprite("RoadMap");
        if (map && map->isShowing()) {
            GameCanvas3::handleAction(sender, command);
        } else {
            click();
            setShown("ShopUnlockDlg", false);
            setShown("Dim", false);
        }
    } else if (is("RoadMapBackButton") || is("menu_button")) {
        if (is("menu_button"))
            click();
        setShown("RoadMap", false);
        stopSound(64);
        switchScreen(mainMenuScreen);
    } else if (is("BlitzMapBackButton")) {
        if (blitzMenu)
            blitzMenu->setVisible(false);
        r.visit = 1;
        switchScreen(mainMenuScreen);
    } else if (startsWith("EnterShop")) {
        enterShop(command);
    } else if (startsWith("MMRoadmap")) {
        scheduleAction(1, "startMenuMusic", 0, nullptr, nullptr);
        if (roundFailDialog && roundFailDialog->isShowing())
            roundFailDialog->setVisible(false);
        leaveLevel();
        switchScreen(roadMapScreen);
    } else if (is("MMblitzbtn")) {
        leaveLevel();
        if (menuMusic) {
            fadeClip(menuMusic, musicVolume(), 20, 0);
            loopClip(menuMusic);
        }
        switchScreen(blitzMenuScreen);
    } else if (is("RCSubmit")) {
        click();
        if (roundCompleteDialog)
            roundCompleteDialog->setVisible(false);
        switchScreen(bestTimesScreen);
        finishRound(false);
        if (blitzTimes)
            blitzTimes->showResult();
    } else if (is("MMmainmenu")) {
        leaveLevel();
        switchScreen(mainMenuScreen);
    } else if (is("bexit")) {
        click();
        if (user && frame)
            user->setInt("FULLSCREEN", frame->m_bFullScreen ? 1 : 0);
        setCursor(window::Cursor::waitCursor);
        saveRecord();
        if (frame)
            frame->exit();
    } else if (handleProfileCommand(sender, match)) {
    } else if (is("instructions_btn") || is("MMHow2Play")) {
        click();
        if (is("instructions_btn"))
            setShown("Dim", true);
        if (instructionsDialog)
            instructionsDialog->setVisible(true);
    } else if (is("options_btn") || is("MMOptions")) {
        click();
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
        if (currentLevel)
            currentLevel->showLevelResult(true);
        switchScreen(roadMapScreen);
    } else if (is("nextbtnfmgamecomplete")) {
        showCompletion(false);
        setShown("RoadMap", false);
        switchScreen(mainMenuScreen);
    } else if (is("crossCursor")) {
        setCursor(window::Cursor::crossCursor);
    } else if (is("enableMenu")) {
        if (mainMenu)
            mainMenu->enableButtons(true);
    } else if (is("startMenuMusic")) {
        fadeMenuMusicIn(75);
    } else if (is("CLOSED")) {
        setShown("Dim", false);
    } else {
        GameCanvas3::handleAction(sender, command);
    }
}

} // namespace larder4
