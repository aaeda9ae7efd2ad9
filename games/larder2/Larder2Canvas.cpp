/*
 * Runs the game's screens, sounds and commands around one current record. Commands arrive in
 * handleAction, which sets day and shop and then calls setScreen; the screen methods here read
 * those two fields to decide what to open. Loading finds the dialogs by name first and picks a
 * profile last, and since the data may lack a dialog, the pointers are tested before use. The
 * logic step, the command table and the end of a day take the same object lock, because more than
 * one thread drives the canvas.
 */
#include "games/larder2/Larder2Canvas.h"

#include "games/larder2/Calendar.h"
#include "games/larder2/Larder2BlitzProgress.h"
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/Larder2Sounds.h"
#include "games/larder2/MainMenu.h"
#include "games/larder2/UpgradeMyShop.h"
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/BlitzRow.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/SharedClasses.h"
#include "games/larder_shared/StoryBoard.h"
#include "games/larder_shared/rules/CommandMatcher.h"
#include "games/larder_shared/rules/ShopCommand.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Frame.h"

#include <cstdio>

template class larder_shared::CalendarGameCanvas<larder2::CanvasLayer>;

namespace larder2 {

// Defined here because the header only forward declares Calendar, and the call needs the complete
// class.
void CanvasLayer::showRecord(Calendar& calendar, Record* record) { calendar.refresh(record); }

using larder_shared::ProfileInputPrompt;
using larder_shared::StoryBoard;

namespace {

// The tag of this game's score token: the best-times server checks it.
constexpr const char* kScoreTokenTag = "LRD2";

// What the shared dialogs play and show in this game.
constexpr larder_shared::BlitzTable kBlitzTable{
    .shops = 12,
    .fallbackShop = 11,
    .clickSound = 51,
    .shopPictures = false,
    .pictureSound = -1,
    .roadSound = -1,
    .menuUpdatesShopFlags = false,
    .checksEntryLevel = true,
    .tokenTag = kScoreTokenTag,
};

constexpr larder_shared::GameTable kGameTable{
    .gameName = "Larder2",
    .instructionsCloseSound = 51,
    .instructionsNextSound = 49,
    .instructionsBackSound = 48,
    .version = "2.0.0.49",
    .storyNeedsNextButton = true,
    .storyPageSound = 49,
    .optionsPreviewSound = 56,
    .clickSound = 51,
    .profileListToFront = true,
    .profileChosenExactCase = false,
    .shop = &larder_shared::kLarder2Shop,
    .blitz = &kBlitzTable,
};

constexpr int32_t kGameWonSound = 19;
constexpr int32_t kComboSound = 22;

// Set by the constructor and cleared by the destructor; atomic because instance() may be called
// from several threads.
std::atomic<Larder2Canvas*> gCanvas{nullptr};

} // namespace

// The shared dialogs' class records, with this game's table.
larder_shared::SharedClasses sharedClasses{kGameTable};

Larder2Canvas::Larder2Canvas()
    : CalendarGameCanvas(larder_shared::kLarder2Canvas, Drive::threads),
      m_blitzProgress(std::make_unique<Larder2BlitzProgress>())
{
    // The newest canvas takes over both this pointer and the shared one.
    gCanvas = this;
    larder_shared::SharedGame::setCanvas(this);
}

Larder2Canvas::~Larder2Canvas()
{
    // The threads call this canvas's own steps: they end before it goes.
    stop();
    // A canvas that a newer one has already replaced must leave the pointers and the customer
    // templates alone, since they now serve the newer one.
    if (gCanvas == this) {
        gCanvas = nullptr;
        larder_shared::SharedGame::setCanvas(nullptr);
        // The customers' templates are this canvas's sprites.
        larder_shared::Customer::setTemplates(nullptr, nullptr, nullptr);
    }
    lang::release(introMusic);
}

bool Larder2Canvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder2Canvas") || LarderCanvas::isInstanceOf(className);
}

Larder2Canvas* Larder2Canvas::instance() { return gCanvas.load(); }

bool Larder2Canvas::initSound()
{
    window::AudioClip::setSfxMasterVolume(effectsVolume());
    introMusic = new window::AudioClip;
    introMusic->load(window::AudioClip::kStream, "+Music_menu_01");
    introMusic->setVolume(musicVolume());
    introMusic->play();
    // Assigned directly rather than through setScreen, so no screen change runs here.
    // showMainMenuScreen later looks for this value in previousScreen to know that it follows
    // loading.
    screen = loading;
    return true;
}

void Larder2Canvas::loaded(sprite::DataLoader* loader)
{
    mainMenu = dialogNamed<MainMenu>("MainMenuDlg");
    // Runs before blitzTimes is tested and handed to connectSharedDialogs, both of which need the
    // shop dialogs to have been looked up.
    findShopDialogs(m_blitzProgress.get());
    if (!blitzTimes)
        std::fprintf(stderr, "Larder2: no dialog BlitzTimes in BlitzMode\n");
    calendar = dialogNamed<Calendar>("Calendar");
    upgrades = dialogNamed<UpgradeMyShop>("UpgradeMyShop");

    connectSharedDialogs(blitzTimes);

    // These pictures are not to be seen on the canvas itself. The bubble and the faces serve as
    // customer templates just below.
    for (const char* shared : {"thoughtbubble", "money", "custfaces"})
        setShown(shared, false);
    // A sprite that is missing or of another type casts to null, so the customers are given a null
    // template in its place.
    larder_shared::Customer::setTemplates(dynamic_cast<sprite::AnimateSprite*>(sprite("thoughtbubble")),
                                          dynamic_cast<sprite::NewFontSprite*>(sprite("itemname")),
                                          dynamic_cast<sprite::AnimateSprite*>(sprite("custfaces")));
    // The mini menu hides at once here (Larder4 fades it out).
    if (miniMenu)
        miniMenu->setVisible(false);
    hideDayDialogs();

    newProgress();
    GameCanvas3::loaded(loader);

    loadMenuMusic("+Music_menu_02");

    // Saving and choosing a profile come last: the choice can lead straight to the prompt or the
    // main menu, which use the dialogs found above.
    saveProgress();
    chooseProfile();
}

void Larder2Canvas::askFirstProfile()
{
    setShown("blackdrop", true);
    showProfilePrompt(0);
}

void Larder2Canvas::showProfilePrompt(int32_t mode)
{
    ProfileInputPrompt* prompt = readyProfilePrompt(mode);
    if (!prompt)
        return;
    // The drop is raised before the prompt, so the prompt ends up above it. In the other order the
    // drop would cover the prompt.
    if (sprite::SpriteBase* drop = sprite("blackdrop"))
        bringToFront("blackdrop", drop, -1);
    bringToFront("ProfilePrompt", prompt, -1);
    prompt->setVisible(true);
}

void Larder2Canvas::showWelcome()
{
    // The greeting is the resource text, a space and the profile name, so the name has to be set
    // before this runs.
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(child(mainMenu, "welcomemessage")))
        text->setText(lang::getResourceString("welcomemessage") + " " + profileName);
    showMainMenu();
    // A new profile's best times start at the tutorial shop.
    if (blitzTimes)
        blitzTimes->selectShop(11, false);
    setScreen(mainMenuScreen);
}

// Music and sounds.

void Larder2Canvas::playComboSound(int32_t n)
{
    // A missing sound is skipped. Otherwise each combo step raises the pitch by 0.02, so n = 5
    // plays at 1.10 and n = 0 at the normal pitch.
    if (window::AudioClip* clip = soundAt(kComboSound)) {
        clip->setPitch(1.0f + 0.02f * float(n));
        playClip(clip);
    }
}

// The track follows the current day, here and in stopShopMusic. The music must be stopped before
// day changes between a blitz and an ordinary day, or the stop would go to the other track.
void Larder2Canvas::loopShopMusic() { loopSound(day == kBlitzDay ? kBlitzMusic : kShopMusic); }

void Larder2Canvas::stopShopMusic() { stopSound(day == kBlitzDay ? kBlitzMusic : kShopMusic); }

// The logic step.

void Larder2Canvas::nextFrame()
{
    // Held for the whole step, so that a command or the end of a day, which take the same lock on
    // other threads, cannot change the screens halfway through it.
    lang::ObjectLock lock(this, true);
    // The intro is not looped. Once it has played out it is released and the menu music is started
    // by a scheduled action.
    if (introMusic && !introMusic->isPlaying()) {
        introMusic->stop();
        lang::release(introMusic);
        scheduleAction(1, "startMenuMusic", 0, nullptr, nullptr);
    }
    takeAudioPause();
    LarderCanvas::nextFrame();
}

void Larder2Canvas::fadeOutPlayingMenuMusic(int32_t steps)
{
    // A clip that is not playing is left alone, so no fade is started on silence.
    if (menuMusic && menuMusic->isPlaying())
        fadeMenuMusicOut(steps, true);
}

// Screens.

void Larder2Canvas::hideCalendarForDay()
{
    if (!calendar)
        return;
    calendar->setVisible(false);
    // The children's pause and the drop are cleared together with the hiding, so that neither is
    // left over when the calendar is next shown.
    calendar->setChildrenPaused(false);
    setChildShown(calendar, "blackdrop", false);
}

void Larder2Canvas::startShopDay(int32_t shopNumber, bool upgradeMode)
{
    // The dialog is found by its number, so shop 4 needs a Larder2Shop named Shop4. If there is
    // none, or it is of another type, the day is not started and currentShop keeps its value.
    auto* dialog = dynamic_cast<Larder2Shop*>(sprite(lang::String("Shop") + shopNumber));
    if (!dialog) {
        std::fprintf(stderr, "Larder2: no shop Shop%d in the data; step skipped\n", shopNumber);
        return;
    }
    // A time of an earlier game is not this day's to send.
    if (day == kBlitzDay && blitzTimes)
        blitzTimes->setNewestTime(-1);
    // startDay is passed only the day and the mode, so the record and the shop number have to be
    // in place before it.
    dialog->setRecord(m_record.get());
    dialog->setShopNumber(shopNumber);
    dialog->startDay(day, upgradeMode);
    dialog->setVisible(true);
    currentShop = dialog;
}

void Larder2Canvas::openShopDay()
{
    // Three cases share this screen. Shop 13 opens the upgrades page, with day as its stage; shop
    // 14 opens the dialog of shop 12 in upgrade mode; any other number opens its own dialog, so 5
    // opens Shop5.
    if (shop == kUpgradesShop) {
        hideCalendarForDay();
        if (upgrades) {
            upgrades->open(day, m_record.get());
            upgrades->setVisible(true);
        }
    } else if (shop == kUpgradeModeShop) {
        hideCalendarForDay();
        startShopDay(12, true);
    } else {
        // Only an ordinary or blitz day fades the menu music out; the two upgrade cases above
        // leave it as it is.
        fadeMenuMusicOut(12, true);
        hideCalendarForDay();
        startShopDay(shop, false);
    }
}

void Larder2Canvas::showMainMenuScreen()
{
    // The menu gets the record before it is shown, since the profile may have changed since the
    // last time.
    if (mainMenu)
        mainMenu->setRecord(m_record.get());
    hideShop();
    if (previousScreen == blitzMenuScreen && blitzMenu)
        blitzMenu->setVisible(false);
    if (mainMenu)
        mainMenu->setVisible(true);
    // Straight after loading, the menu appears beneath the fake loading picture, so its buttons
    // stay off until that picture has faded.
    if (previousScreen == loading) {
        if (mainMenu)
            mainMenu->enableButtons(false);
        for (const char* fake : {"fakeLoading", "fakeLoadBar"}) {
            sprite::SpriteBase* s = named(fake);
            if (!s)
                continue;
            // Both sprites wait and fade alike, with the same 25 and 75, but only the bar carries
            // the completion command. That way enableMenu is sent once, not twice.
            s->pauseFor(25);
            s->setAlphaDestination(0, 75, true);
            if (lang::String(fake).equals("fakeLoadBar"))
                larder_shared::setCompletion(s, this, "enableMenu");
        }
    }
    musicBack();
}

void Larder2Canvas::hideMenus() { hideMenuDialogs(mainMenu); }

void Larder2Canvas::showBlitzMenu()
{
    if (blitzMenu)
        blitzMenu->setVisible(true);
}

void Larder2Canvas::showBestTimesScreen()
{
    hideShop();
    showBestTimes(shop);
    musicBack();
}

void Larder2Canvas::endShopDay(bool keepScreen)
{
    // The lock covers the test of day as well as the screen change, so no command can alter day in
    // between.
    lang::ObjectLock lock(this, true);
    // After winGame the day is 7, which is no real shop day. Without keepScreen the main menu
    // appears with the unlock dialog announcing the blitz mode, and finishDay is skipped; with
    // keepScreen only shop is changed and finishDay still runs.
    if (day == kGameCompleted) {
        shop = kUpgradesShop;
        if (!keepScreen) {
            setScreen(mainMenuScreen);
            setShown("Dim", true);
            if (auto* text = dynamic_cast<sprite::NewFontSprite*>(child(shopUnlockDialog, "SUText")))
                text->setText(lang::getResourceString("SUText14"));
            setChildShown(shopUnlockDialog, "blitzmodetitle", true);
            if (auto* icon = dynamic_cast<sprite::AnimateSprite*>(child(shopUnlockDialog, "ShopIcon")))
                icon->setFrame(12);
            if (shopUnlockDialog)
                shopUnlockDialog->setVisible(true);
            return;
        }
    }
    finishDay(keepScreen);
}

void Larder2Canvas::winGame()
{
    // The last upgrades page closes the game.
    playSound(kGameWonSound);
    // Day and shop are set before setScreen because openShopDay reads them: shop 13 with day 7
    // opens the upgrades page in its closing state.
    day = kGameCompleted;
    shop = kUpgradesShop;
    hideShop();
    setScreen(shopDay);
}

bool Larder2Canvas::addBlitzTime(int32_t shopNumber, int32_t time)
{
    // Shop numbers count from 1 and the rows from 0, so a number outside 1-12 must be turned away
    // before it is used as an index.
    if (shopNumber < 1 || shopNumber > ProgressRecord::kShops)
        return false;
    // The insert gives the place the time took in the shop's row, or a negative number if it did
    // not get in. Place 0 is the best time: a time landing at place 2 is kept and marked as the
    // newest, yet the method returns false.
    const int32_t place = larder_shared::BlitzRow::insert(m_record->blitzTimes[shopNumber - 1], time);
    if (place < 0)
        return false;
    if (blitzTimes)
        blitzTimes->setNewestTime(time);
    return place == 0;
}

// Commands.

void Larder2Canvas::showMenuScreen(MenuScreen which)
{
    setScreen(which == MenuScreen::blitzMenu ? blitzMenuScreen : bestTimesScreen);
}

void Larder2Canvas::leaveBlitzMenu() { setScreen(mainMenuScreen); }

// In this game the calendar stands in for the unlock screen.
bool Larder2Canvas::unlockScreenShowing() { return calendar && calendar->isVisible(); }

void Larder2Canvas::submitBlitzGame()
{
    setScreen(bestTimesScreen);
    endShopDay(false);
}

void Larder2Canvas::enableMainMenu()
{
    if (mainMenu)
        mainMenu->enableButtons(true);
}

void Larder2Canvas::enterShop(const lang::String& command)
{
    // Shops 1-14 on days 1-5 (the upgrades screen, 13, in six stages), or a
    // blitz game (day 0) in shops 1-12.
    const std::optional<larder_shared::ShopCommand> parsed = larder_shared::ShopCommand::parse(command);
    // Day 6 is accepted for shop 13 but not for shop 5, and day 0 for shop 12 but not for 13 or
    // 14. Text that does not parse fails the first test, so the fields are not read from an empty
    // optional.
    const bool valid = parsed
        && ((parsed->shop >= 1 && parsed->shop <= kUpgradeModeShop && parsed->day >= 1
             && parsed->day <= (parsed->shop == kUpgradesShop ? kUpgradeStages : ProgressRecord::kDays))
            || (parsed->shop >= 1 && parsed->shop <= ProgressRecord::kShops && parsed->day == 0));
    if (!valid) {
        std::fprintf(stderr, "Larder2: bad shop command %s ignored\n", command.c_str());
        return;
    }
    // Changed only once the whole command is known to be good, so a bad one leaves the current
    // day, shop and screen alone.
    day = parsed->day;
    shop = parsed->shop;
    setScreen(shopDay);
}

// The command table. Commands compare without letter case unless marked;
// the first match wins.
void Larder2Canvas::handleAction(lang::Object* sender, const lang::String& command)
{
    // Held through the whole command, so the logic step does not see day, shop and screen half
    // changed.
    lang::ObjectLock lock(this, true);
    const larder_shared::CommandMatcher match(command);
    auto is = [&match](const char* name) { return match.is(name); };
    if (is("buttonstart")) {
        if (mainMenu)
            mainMenu->setVisible(false);
        // The flag is kept in the record, so each profile gets the story on its first start only;
        // later starts go straight to the calendar.
        if (!m_record->storySeen) {
            m_record->storySeen = 1;
            if (auto* story = dynamic_cast<StoryBoard*>(named("StoryBoard"))) {
                story->chapter = 1;
                story->picture = 1;
                bringToFront("StoryBoard", story, -1);
                story->setVisible(true);
            }
        } else {
            setScreen(calendarScreen);
        }
    } else if (is("StoryBoardDone")) {
        // The story leads into the tutorial, which is shop 11 on day 1, and skips the calendar.
        shop = 11;
        day = 1;
        setScreen(shopDay);
    } else if (match.startsWith(larder_shared::ShopCommand::kPrefix)) {
        enterShop(command);
    } else if (takeDayMenuCommand(match)) {
    } else if (is("menu_button")) {
        click();
        if (calendar)
            calendar->setVisible(false);
        setScreen(mainMenuScreen);
    } else if (handleMenuCommand(sender, command, match)) {
    } else if (handleCommonCommand(match)) {
    } else if (handleProfileCommand(sender, match)) {
    } else if (is("instructions_btn")) {
        click();
        setShown("Dim", true);
        if (instructionsDialog)
            instructionsDialog->setVisible(true);
    } else if (is("MMHow2Play")) {
        click();
        if (instructionsDialog)
            instructionsDialog->setVisible(true);
    } else if (is("options_btn")) {
        click();
        // This button stops the menu music, while MMOptions below stops the shop music.
        // bOptionsClose brings back whichever belongs to the screen.
        if (menuMusic)
            stopClip(menuMusic);
        setShown("Dim", true);
        if (optionsDialog)
            optionsDialog->setVisible(true);
    } else if (is("MMOptions")) {
        click();
        stopShopMusic();
        if (optionsDialog)
            optionsDialog->setVisible(true);
    } else if (is("bOptionsClose")) {
        click();
        setShown("Dim", false);
        // The screen tells which music was stopped on opening: the shop's during a day, otherwise
        // the menu's if it is loaded.
        if (screen == shopDay)
            loopShopMusic();
        else if (menuMusic)
            loopClip(menuMusic);
    } else {
        // Reached only when every test above has declined the command. The shared handlers among
        // them do their work inside the condition itself, which is why their branches are empty.
        GameCanvas3::handleAction(sender, command);
    }
}

} // namespace larder2
