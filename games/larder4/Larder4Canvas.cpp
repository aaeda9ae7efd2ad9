/*
 * Ties the game together: it starts the intro music, connects the loaded dialogs, owns the
 * progress record and moves between screens. loaded() prepares dialogs, templates and the position
 * table before it restores a profile or asks for one, and welcome() then opens the main menu.
 * nextFrame handles the end of the intro music and the loss of activation. Other classes reach the
 * record through the static record(), so it relies on the one current canvas.
 */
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
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/SharedClasses.h"
#include "games/larder_shared/ShopTable.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Event.h"

namespace larder4 {

using larder_shared::ProfileInputPrompt;
using larder_shared::ProfileStore;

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

// Set by the constructor and cleared by the destructor; record() dereferences it without a test.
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
    // Just the current canvas clears the globals, so destroying an older one after a new one was
    // made leaves the new one connected.
    if (gCanvas == this) {
        gCanvas = nullptr;
        larder_shared::SharedGame::setCanvas(nullptr);
        // The customers' templates are this canvas's sprites.
        Customer::setTemplates(nullptr, nullptr, nullptr);
    }
    lang::release(introMusicA);
    lang::release(introMusicB);
}

bool Larder4Canvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder4Canvas") || LarderCanvas::isInstanceOf(className);
}

Larder4Canvas* Larder4Canvas::instance() { return gCanvas; }

// Needs a live canvas. newRecord replaces the object, so a reference must not be kept across a
// change of profile.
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
    // Both clips start here, but nextFrame watches the first alone and stops the pair when it
    // ends.
    introMusicA = intro("+Music_menu_01");
    introMusicB = intro("+Music_L18");
    screen = loading;
    return true;
}

void Larder4Canvas::loaded(sprite::DataLoader* loader)
{
    mainMenu = dialogNamed<MainMenu>("MainMenuDlg");
    findShopDialogs(m_blitzProgress.get());
    bonusRoundDialog = dialogNamed<sprite::DialogSprite>("BonusRoundDlg");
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
    hideDayDialogs();

    // Each position's shop; a number that names no shop reads 0, none.
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t shop = i < loader->numbers.length() ? loader->numbers[i] : 0;
        positionShops[i] = shop >= 1 && shop <= ProgressRecord::kLevels ? shop : 0;
    }
    // Gives the game an empty record before a profile is read, so that one exists even when no
    // profile is known yet.
    newRecord();
    GameCanvas3::loaded(loader);

    loadMenuMusic("+Music_MainMenuStinger");

    profileName = user ? user->getString("MRUHSNAME", "") : lang::String();
    // Without a remembered name the main menu fades in behind the prompt, and welcome() has to
    // wait until useProfile brings a name.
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

// Needs profileName set beforehand, as the greeting is built from it. The screen switches even
// when the text sprite is missing.
void Larder4Canvas::welcome()
{
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(child(mainMenu, "welcomemessage")))
        text->setText(lang::getResourceString("welcomemessage") + " " + profileName);
    switchScreen(mainMenuScreen);
}

void Larder4Canvas::nextFrame()
{
    lang::ObjectLock lock(this, true);
    // Once stopIntroMusic has run, this branch is not meant to run again; the menu music follows
    // as a scheduled action.
    if (introMusicA && !introMusicA->isPlaying()) {
        stopIntroMusic();
        scheduleAction(1, "startMenuMusic", 0, nullptr, nullptr);
    }
    // The flag is used up by one frame: a running level goes to the pause screen, and any other
    // screen fades its menu music.
    if (deactivated) {
        if (screen == level)
            switchScreen(paused);
        else
            fadeMenuMusicOut(20, true);
        deactivated = false;
    }
    LarderCanvas::nextFrame();
}

void Larder4Canvas::stopIntroMusic()
{
    for (window::AudioClip** clip : {&introMusicA, &introMusicB})
        if (*clip) {
            (*clip)->stop();
            lang::release(*clip);
        }
}

// Clearing the flag first means that a return before the next frame neither pauses the level nor
// fades the music. The four menu screens get their loop back.
void Larder4Canvas::resumeMusic()
{
    deactivated = false;
    if (screen == mainMenuScreen || screen == roadMapScreen || screen == blitzMenuScreen || screen == bestTimesScreen)
        loopMenuMusic(8);
}

bool Larder4Canvas::mousePressed(window::Event* e, lang::Object*& sender, lang::String& command)
{
    // The base class handles the press first, and its result is returned whatever happens below.
    // The sprites are looked up afterwards, so the tests see the dialogs as that press left them.
    const bool result = GameCanvas3::mousePressed(e, sender, command);
    sprite::SpriteBase* hints = sprite("HintsDlg");
    sprite::SpriteBase* congratulations = sprite("congratulationsdialog");
    sprite::SpriteBase* next = sprite("nextbtnfmgamecomplete");
    // After the game is completed, a press closes the hints dialog; otherwise a press on the
    // congratulations page returns to the main menu. One press does at most one of these.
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
    // Numbers above 17 are shops already. 17 also comes out as 17, whether or not the table lists
    // it.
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
    // The furthest point moves forward only, and its visit moves with it. From furthest position
    // 5, a value of 3 changes just the position, 7 also becomes the furthest, and 20 does not
    // count as a road position.
    if (m_record->furthestPosition < value && value <= 16) {
        m_record->furthestPosition = value;
        m_record->furthestVisit = m_record->visit;
    }
}

int32_t Larder4Canvas::stopShop(int32_t stop) { return roadMap ? roadMap->shopForStop(stop) : 0; }

bool Larder4Canvas::positionWon() const
{
    const int32_t p = positionIndex();
    // The index can still be a shop number when the table has no match, so the range is tested
    // before the array is read.
    return p >= 1 && p <= ProgressRecord::kLevels && m_record->positionDone[p - 1];
}

bool Larder4Canvas::lastPositionDone() const { return m_record->positionDone[15] != 0; }

bool Larder4Canvas::allHintsFound() const { return TrophyRules::allHintsFound(*m_record); }

// True only when the time takes first place. A time that makes the row lower down is stored and
// announced but gives false.
bool Larder4Canvas::insertBlitzTime(int32_t shop, int32_t time)
{
    if (shop < 1 || shop > ProgressRecord::kLevels)
        return false;
    int32_t* row = m_record->blitzTimes[shop - 1];
    // A first entry of -1 means the shop had no time yet. This must be read before insert changes
    // the row.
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
    // Fewer seconds are better and a tie keeps the old value: with a best of 40, 40 gives false
    // and 39 is stored.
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

// currentShop on the canvas repeats the record's value and is renewed after a successful load;
// without a user or after a failure it stays as it was.
bool Larder4Canvas::loadCurrentProfile()
{
    if (!user || !ProfileStore(user).loadOrKeepAside(profileName, *m_record))
        return false;
    currentShop = m_record->currentShop;
    return true;
}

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
    // The name changes only after the save above, or the old progress would be written under the
    // new name.
    profileName = profile;
    if (!user)
        return;
    // Starting from an empty record keeps the previous profile's progress out of the new one when
    // makeCurrent fails. Without a user the name changes but the record stays.
    newRecord();
    if (ProfileStore(user).makeCurrent(profile, *m_record))
        currentShop = m_record->currentShop;
}

void Larder4Canvas::showProfilePrompt(int32_t mode)
{
    if (ProfileInputPrompt* prompt = readyProfilePrompt(mode))
        prompt->setVisible(true);
}

} // namespace larder4
