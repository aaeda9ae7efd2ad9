/*
 * Runs the game's top level: it finds the dialogs once the data is loaded, changes screens and
 * turns command strings into actions. initSound starts the music for the loading screen, loaded()
 * fills the dialog pointers and opens the main menu, and from then on handleAction drives most
 * changes through setScreen. The members shop and day say what a shop day opens, so they are set
 * before that screen is asked for. Commands, logic steps and the end of a day take the same lock.
 * A sprite missing from the data is logged and its step skipped.
 */
#include "games/larder/LarderCanvas.h"

#include "games/larder/BlitzMenu.h"
#include "games/larder/Calendar.h"
#include "games/larder/Customer.h"
#include "games/larder/LarderShop.h"
#include "games/larder/MainMenu.h"
#include "games/larder/OptionsSprite.h"
#include "games/larder/ProfileInputPrompt.h"
#include "games/larder/ProfileList.h"
#include "games/larder/ShopEntry.h"
#include "games/larder/StoryBoard.h"
#include "games/larder/UpgradeMyShop.h"
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder_shared/rules/CommandMatcher.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/ShopCommand.h"
#include "games/larder_shared/rules/TypedProfile.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/User.h"

#include <cstdio>

template class larder_shared::CalendarGameCanvas<larder::CanvasLayer>;

namespace larder {

using larder_shared::ProfileStore;

void CanvasLayer::showRecord(Calendar& calendar, Record* record) { calendar.setRecord(record); }

namespace {

// Atomic, so that instance() can be called on one thread while a canvas is created or destroyed on
// another.
std::atomic<LarderCanvas*> gCanvas{nullptr};

} // namespace

LarderCanvas::LarderCanvas() : CalendarGameCanvas(larder_shared::kLarderCanvas) { gCanvas = this; }

LarderCanvas::~LarderCanvas()
{
    // The threads call this canvas's own steps: they end before it goes.
    stop();
    // The global is cleared only if it still points at this canvas, so destroying an older one
    // doesn't unset a newer one. The local is needed because a failed exchange writes the value it
    // found into it.
    LarderCanvas* self = this;
    gCanvas.compare_exchange_strong(self, nullptr);
    lang::release(music);
}

bool LarderCanvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LarderCanvas") || GameCanvas2::isInstanceOf(className);
}

LarderCanvas* LarderCanvas::instance() { return gCanvas.load(); }

void LarderCanvas::setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest)
{
    // An empty manifest name stands for the default one, built from the GAMENAME resource with
    // ".dat" added.
    GameCanvas2::setup(dataFolder, store, manifest.isEmpty() ? lang::getResourceString("GAMENAME") + ".dat" : manifest);
}

int32_t LarderCanvas::musicVolume()
{
    // Without a settings store the default volume answers, so the sound can be started before
    // there is one.
    return settings ? settings->getInt("VOLUMEMUSIC", kDefaultMusicVolume) : kDefaultMusicVolume;
}

int32_t LarderCanvas::effectsVolume()
{
    return settings ? settings->getInt("VOLUMEFX", kDefaultEffectsVolume) : kDefaultEffectsVolume;
}

bool LarderCanvas::initSound()
{
    // The volumes are set before the clip plays, so the first sound already has the stored level.
    AudioClip::setGlobalSoundValue(effectsVolume());
    music = new AudioClip;
    music->setSource("+Music_menu_01", AudioClip::kStream);
    music->setVolume(musicVolume());
    music->play();
    // The field is set directly, not through setScreen; showMainMenuScreen later tests for loading
    // as the previous screen to tell the first menu from a return.
    screen = loading;
    return true;
}

void LarderCanvas::loaded(DataLoader* loader)
{
    // A dialog absent from the data leaves its pointer null, which is why the uses below and in
    // the other methods test it first.
    optionsDialog = dialogNamed<OptionsSprite>("Options");
    instructionsDialog = dialogNamed<DialogSprite>("Instructions");
    mainMenu = dialogNamed<MainMenu>("MainMenuDlg");
    miniMenu = dialogNamed<DialogSprite>("MiniMenuDlg");
    shopUnlockDialog = dialogNamed<DialogSprite>("ShopUnlockDlg");
    blitzMenu = dialogNamed<BlitzMenu>("BlitzMode");
    gameOver = dialogNamed<DialogSprite>("GameOverMan");
    profileList = dialogNamed<ProfileList>("ProfileList");
    calendar = dialogNamed<Calendar>("Calendar");
    upgrades = dialogNamed<UpgradeMyShop>("UpgradeMyShop");

    if (optionsDialog) {
        optionsDialog->setStore(settings);
        optionsDialog->addMusicClip(music);
        optionsDialog->previewSound = kOptionsPreviewSound;
        optionsDialog->readSettings();
    }
    if (profileList)
        profileList->setStore(settings);
    if (settings) {
        lastProfile = settings->getString("LASTPROFILE", "Player");
        ProfileStore::followLastProfile(settings);
    }
    // Customers show clones of the bubble, the faces and the label, so the originals themselves
    // are kept off the screen.
    for (const char* shared : {"thoughtbubble", "money", "custfaces", "itemname"})
        setShown(shared, false);
    Customer::setTemplates(dynamic_cast<AnimateSprite*>(named("thoughtbubble")),
                           dynamic_cast<AnimateSprite*>(named("custfaces")),
                           dynamic_cast<NewFontSprite*>(named("itemname")));
    for (const char* hidden :
         {"MiniMenuDlg", "HowToPlayDlg", "HintsDlg", "RoundCompleteDlg", "RoundFailDlg", "ShopUnlockDlg"})
        setShown(hidden, false);

    // The record is created before the first screen is set, since showing the main menu saves
    // progress and chooses a profile.
    newProgress();
    GameCanvas2::loaded(loader);
    setScreen(mainMenuScreen);
}

// Profiles and the record.

void LarderCanvas::askFirstProfile()
{
    // The menu shows beneath the prompt: a greeting never set would show its
    // sprite name there.
    if (auto* text = dynamic_cast<NewFontSprite*>(child(mainMenu, "welcomemessage")))
        text->setText(lang::String());
    showProfilePrompt(0);
    setShown("blackdrop", true);
}

void LarderCanvas::showWelcome()
{
    if (auto* text = dynamic_cast<NewFontSprite*>(child(mainMenu, "welcomemessage")))
        text->setText(lang::getResourceString("welcomemessage") + "\n" + profileName);
    showMainMenu();
}

void LarderCanvas::showProfilePrompt(int32_t mode)
{
    auto* prompt = dialogNamed<ProfileInputPrompt>("ProfilePrompt");
    if (!prompt)
        return;
    // The mode is 0 when a first profile is asked for and 1 when one is added to others; it is set
    // before the prompt appears.
    prompt->addMode = mode;
    prompt->setVisible(true);
}

// Sounds.

void LarderCanvas::playComboSound(int32_t index, int32_t n)
{
    if (AudioClip* clip = soundAt(index)) {
        // The pitch rises by 2 percent for each step of n, so n = 5 plays at 1.1 times the normal
        // pitch.
        clip->setPitch(1.0f + 0.02f * float(n));
        playClip(clip);
    }
}

void LarderCanvas::fadeInSound(int32_t index, int32_t steps)
{
    if (AudioClip* clip = soundAt(index)) {
        // Volume goes to 0 before the loop starts, so the sound rises from silence up to the music
        // level.
        clip->setVolume(0);
        fadeClip(clip, musicVolume(), steps, false);
        loopClip(clip);
    }
}

// The same fade as fadeInSound, but it ends at the effects volume, so the other slider governs it.
void LarderCanvas::fadeInEffect(int32_t index, int32_t steps)
{
    if (AudioClip* clip = soundAt(index)) {
        clip->setVolume(0);
        fadeClip(clip, effectsVolume(), steps, false);
        loopClip(clip);
    }
}

void LarderCanvas::fadeOutSound(int32_t index, int32_t steps)
{
    if (AudioClip* clip = soundAt(index))
        fadeClip(clip, 0, steps, true);
}

void LarderCanvas::loopMenuMusic(int32_t steps)
{
    if (!music)
        return;
    // The volume isn't set to 0 first, unlike in fadeInSound: music that is still fading out rises
    // again from its present level.
    fadeClip(music, musicVolume(), steps, false);
    loopClip(music);
}

void LarderCanvas::fadeOutPlayingMenuMusic(int32_t steps)
{
    // Music that isn't playing is left alone, its volume included.
    if (music && music->isPlaying())
        fadeClip(music, 0, steps, true);
}

// The logic step.

void LarderCanvas::nextFrame()
{
    // Held for the whole step, so a command or the end of a day arriving on another thread waits
    // until the frame's logic is done.
    lang::ObjectLock lock(this, true);
    takeAudioPause();
    larder_shared::showWaitingNotice<DialogSprite, NewFontSprite>(*this, saveNotice);
    GameCanvas2::nextFrame();
}

// Screens.

void LarderCanvas::logMissing(const char* spriteName)
{
    std::fprintf(stderr, "Larder: no sprite %s in the data; step skipped\n", spriteName);
}

SpriteBase* LarderCanvas::named(const char* spriteName)
{
    SpriteBase* found = sprite(spriteName);
    if (!found)
        logMissing(spriteName);
    return found;
}

void LarderCanvas::setShown(const char* spriteName, bool shown)
{
    if (SpriteBase* s = named(spriteName))
        s->setVisible(shown);
}

Sprite* LarderCanvas::child(DialogSprite* dialog, const char* childName)
{
    // A missing dialog is logged under the child's name, the same as a missing child.
    Sprite* found = dialog ? dialog->sprite(childName) : nullptr;
    if (!found)
        logMissing(childName);
    return found;
}

void LarderCanvas::setChildShown(DialogSprite* dialog, const char* childName, bool shown)
{
    if (Sprite* s = child(dialog, childName))
        s->setVisible(shown);
}

void LarderCanvas::hideMenus()
{
    for (const char* menu : {"Instructions", "Options", "MainMenuDlg", "BlitzMode", "Dim"})
        setShown(menu, false);
}

void LarderCanvas::startShopDay()
{
    // Shop 3 uses the dialog "Shop3" on all its days, while shop 12 has one for each day, such as
    // "Shop12_5" on day 5.
    lang::String dialogName = lang::String("Shop") + shop;
    if (shop == 12)
        dialogName = dialogName + "_" + day;
    auto* dialog = dynamic_cast<LarderShop*>(sprite(dialogName));
    if (!dialog) {
        logMissing(dialogName.c_str());
        return;
    }
    // The record and the shop number are in place before startDay, and the dialog shows only once
    // the day is set up. currentShop changes only when the dialog was found.
    dialog->setRecord(m_record.get());
    dialog->setShopNumber(shop);
    dialog->startDay(day);
    dialog->setVisible(true);
    currentShop = dialog;
}

void LarderCanvas::openShopDay()
{
    // The upgrades screen takes a calendar place like a shop but opens its own dialog, and the
    // menu music plays on; a real shop day fades it out.
    if (shop == kUpgradesShop) {
        if (upgrades) {
            upgrades->open(day);
            upgrades->setVisible(true);
        }
    } else {
        if (music)
            fadeClip(music, 0, 12, true);
        startShopDay();
    }
}

void LarderCanvas::showMainMenuScreen()
{
    hideShop();
    // Saving comes before the choice of profile, so progress is written before another profile can
    // be taken up.
    saveProgress();
    chooseProfile();
    showMainMenu();
    if (previousScreen == loading) {
        if (music) {
            // Only the first menu after loading swaps the clip for the second piece: it is
            // stopped, given its new source and volume, then looped. Later returns go through
            // musicBack.
            stopClip(music);
            music->setSource("+Music_menu_02", AudioClip::kStream);
            music->setVolume(musicVolume());
            loopClip(music);
        }
    } else {
        musicBack();
    }
}

void LarderCanvas::showBlitzMenu()
{
    if (blitzMenu) {
        // The pointer is borrowed from the canvas and handed over at each opening, so the menu
        // works on the record now in use.
        blitzMenu->record = m_record.get();
        blitzMenu->setVisible(true);
    }
}

void LarderCanvas::endShopDay(bool keepScreen)
{
    // Taken here because the day may end outside the logic step, and finishDay changes state that
    // step also uses.
    lang::ObjectLock lock(this, true);
    finishDay(keepScreen);
}

void LarderCanvas::winGame()
{
    // The game-over screen shows above the shop day.
    playSound(kGameWonSound);
    if (gameOver)
        gameOver->setVisible(true);
}

void LarderCanvas::showBlitzMessage(const char* text)
{
    // The argument is a resource key such as "SUText14", not the words themselves. Text, title and
    // icon are filled in before the dialog shows.
    if (auto* label = dynamic_cast<NewFontSprite*>(child(shopUnlockDialog, "SUText")))
        label->setText(lang::getResourceString(text));
    setChildShown(shopUnlockDialog, "blitzmodetitle", true);
    if (auto* icon = dynamic_cast<AnimateSprite*>(child(shopUnlockDialog, "ShopIcon")))
        icon->setFrame(12);
    if (shopUnlockDialog)
        shopUnlockDialog->setVisible(true);
}

// Commands.

void LarderCanvas::enterShop(const lang::String& command)
{
    const std::optional<ShopEntry> entry = ShopEntry::parse(command);
    // A command that doesn't parse is dropped, and shop and day keep their values.
    if (!entry)
        return;
    shop = entry->shop;
    day = entry->day;
    setScreen(shopDay);
}

void LarderCanvas::takeProfileCommand(lang::Object* sender, larder_shared::ProfileCommand profile)
{
    using larder_shared::ProfileCommand;
    switch (profile) {
    case ProfileCommand::change:
        if (profileList) {
            // The list learns the current name before it fades in.
            profileList->setCurrentName(profileName);
            setShown("blackdrop", true);
            profileList->fadeIn();
        }
        break;
    case ProfileCommand::addFirst: showProfilePrompt(0); break;
    case ProfileCommand::addNew: showProfilePrompt(1); break;
    case ProfileCommand::submit: {
        auto* prompt = dialogNamed<ProfileInputPrompt>("ProfilePrompt");
        // A missing prompt yields an empty name, so the test below also guards the use of *prompt.
        // An unusable name returns early, which leaves the prompt open for another try.
        const lang::String name = prompt ? prompt->typedName() : lang::String();
        if (name.isEmpty() || !ProfileStore::isUsableName(name))
            return;
        larder_shared::takeTypedProfile(*this, *prompt, name);
        break;
    }
    case ProfileCommand::chosen: {
        setShown("blackdrop", false);
        if (!profileList)
            return;
        // The name is copied before the list hides. If nothing was selected, the list closes and
        // the profile stays the same.
        const lang::String name = profileList->rows.selectedName;
        profileList->setVisible(false);
        if (!name.isEmpty())
            useProfile(name);
        break;
    }
    case ProfileCommand::cancelAdd:
    case ProfileCommand::noSubmit:
        // These commands come with the dialog itself as the sender, so whichever one sent it is
        // hidden.
        if (auto* dialog = dynamic_cast<SpriteBase*>(sender))
            dialog->setVisible(false);
        break;
    case ProfileCommand::cancel: setShown("blackdrop", false); break;
    case ProfileCommand::none: break;
    }
}

// The command table. Commands compare without letter case unless marked;
// the first match wins.
void LarderCanvas::handleAction(lang::Object* sender, const lang::String& command)
{
    // A command can change screens, dialogs and the record, so it holds the lock throughout. Names
    // that match no branch go to the base canvas at the end.
    lang::ObjectLock lock(this, true);
    const larder_shared::CommandMatcher match(command);
    auto is = [&match](const char* name) { return match.is(name); };
    if (is(larder_shared::SaveNotice::kOkCommand)) {
        click();
        setShown(larder_shared::SaveNotice::kDialog, false);
    } else if (is("buttonstart")) {
        setShown("MainMenuDlg", false);
        if (!m_record->storySeen) {
            // Marked before the story opens, so it plays once for a record; later starts go to the
            // calendar.
            m_record->storySeen = 1;
            if (auto* story = dialogNamed<StoryBoard>("StoryBoard")) {
                story->chapter = 1;
                story->picture = 1;
                story->setVisible(true);
            }
        } else {
            setScreen(calendarScreen);
        }
    } else if (is("bBlitz")) {
        setScreen(blitzMenuScreen);
    } else if (is("BlitzMainMenu_btn")) {
        setShown("BlitzMode", false);
        click();
        setScreen(mainMenuScreen);
    } else if (is("StoryBoardDone")) {
        // The story leads straight into the first day of shop 1, without passing through the
        // calendar.
        shop = 1;
        day = 1;
        setScreen(shopDay);
    } else if (is("GameOverContinue")) {
        click();
        setShown("GameOverMan", false);
        setScreen(mainMenuScreen);
        // The dimmer and the message go up after the screen change, so they lie over the main
        // menu.
        setShown("Dim", true);
        showBlitzMessage("SUText14");
    } else if (is("SUContinue")) {
        // Two dialogs share this command name. While the calendar is visible the base canvas
        // handles it; otherwise it closes the message put up by showBlitzMessage.
        if (calendar && calendar->isVisible()) {
            GameCanvas2::handleAction(sender, command);
        } else {
            click();
            setShown("ShopUnlockDlg", false);
            setShown("Dim", false);
        }
    } else if (match.startsWith(larder_shared::ShopCommand::kPrefix)) {
        enterShop(command);
    } else if (takeDayMenuCommand(match)) {
    } else if (is("menu_button")) {
        setShown("Calendar", false);
        click();
        setScreen(mainMenuScreen);
    } else if (is("bexit")) {
        // The window mode is stored for the next start, with 0 when there is no frame, and
        // progress is saved before the exit is asked for.
        Frame* owner = frame();
        if (settings)
            settings->setInt("FULLSCREEN", owner && owner->isFullScreen() ? 1 : 0);
        setCursor(Cursor::waitCursor);
        saveProgress();
        exit();
    } else if (const larder_shared::ProfileCommand profile = larder_shared::profileCommandOf(match, false);
               profile != larder_shared::ProfileCommand::none) {
        takeProfileCommand(sender, profile);
    } else if (is("instructions_btn")) {
        setShown("Dim", true);
        setShown("Instructions", true);
    } else if (is("MMHow2Play")) {
        setShown("Instructions", true);
    } else if (is("options_btn")) {
        // From a menu, opening the options stops the menu music; "MMOptions" below stops the shop
        // music instead. "bOptionsClose" then picks which of the two to restart by the current
        // screen.
        if (music)
            stopClip(music);
        setShown("Dim", true);
        setShown("Options", true);
    } else if (is("MMOptions")) {
        stopSound(kShopMusic);
        setShown("Options", true);
    } else if (is("bOptionsClose")) {
        setShown("Dim", false);
        if (screen == shopDay)
            loopSound(kShopMusic);
        else if (music)
            loopClip(music);
    } else if (is("crossCursor")) {
        setCursor(Cursor::crossCursor);
    } else if (is("CLOSED")) {
        setShown("Dim", false);
    } else {
        GameCanvas2::handleAction(sender, command);
    }
}

} // namespace larder
