/*
 * Gives the games' canvases their common sound fades, menu music, dialog lookup and command
 * handling. The connect and find methods fetch dialogs by name into members that the later methods
 * use, and most steps check for null, so a dialog absent from a game's data skips its step.
 * Commands pass through handlers that return true when they took one and false to let the caller
 * try elsewhere. Volumes and the last profile come from the user store, with defaults when there
 * is none.
 */
#include "games/larder_shared/LarderCanvas.h"

#include "games/larder_shared/BestTimesDialog.h"
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/rules/CommandMatcher.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/ScreenFlow.h"
#include "games/larder_shared/rules/TypedProfile.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Frame.h"

#include <cstdio>

namespace larder_shared {

LarderCanvas::LarderCanvas(Drive drive) : GameCanvas3(drive) {}

// Drops the reference taken when loadMenuMusic created the clip.
LarderCanvas::~LarderCanvas() { lang::release(menuMusic); }

bool LarderCanvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LarderCanvas") || GameCanvas3::isInstanceOf(className);
}

void LarderCanvas::setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest,
                         int32_t unused)
{
    // Without a manifest name the file is named after the REGISTRYNAME resource string: a string
    // of "Shop" gives "Shop.dat".
    lang::String name = manifest;
    if (name.isEmpty())
        name = lang::getResourceString("REGISTRYNAME") + ".dat";
    GameCanvas3::setup(dataFolder, store, name, unused);
}

int32_t LarderCanvas::musicVolume()
{
    return user ? user->getInt("VOLUMEMUSIC", kDefaultMusicVolume) : kDefaultMusicVolume;
}

int32_t LarderCanvas::effectsVolume()
{
    return user ? user->getInt("VOLUMEFX", kDefaultEffectsVolume) : kDefaultEffectsVolume;
}

void LarderCanvas::preloadSound(int32_t index)
{
    if (window::AudioClip* clip = soundAt(index))
        clip->ensureLoaded();
}

// The two fades differ only in the user setting they rise to: music here, effects in fadeInEffect.
void LarderCanvas::fadeInSound(int32_t index, int32_t steps) { fadeInLoop(index, steps, musicVolume()); }

void LarderCanvas::fadeInEffect(int32_t index, int32_t steps) { fadeInLoop(index, steps, effectsVolume()); }

void LarderCanvas::fadeInLoop(int32_t index, int32_t steps, int32_t volume)
{
    if (window::AudioClip* clip = soundAt(index)) {
        // Silenced before the fade is set up and the loop started, so the clip cannot begin at an
        // earlier volume.
        clip->setVolume(0);
        fadeClip(clip, volume, steps, 0);
        loopClip(clip);
    }
}

void LarderCanvas::fadeOutSound(int32_t index, int32_t steps)
{
    // The last argument 1 stops the clip when the fade ends; fadeMenuMusicOut passes the same
    // value for its stop flag.
    if (window::AudioClip* clip = soundAt(index))
        fadeClip(clip, 0, steps, 1);
}

void LarderCanvas::loopMenuMusic(int32_t steps)
{
    if (!menuMusic)
        return;
    // Fades from whatever volume the clip has now, so music that was turned down without stopping
    // rises smoothly. fadeMenuMusicIn sets it to 0 first for a start from silence.
    fadeClip(menuMusic, musicVolume(), steps, 0);
    loopClip(menuMusic);
}

void LarderCanvas::fadeMenuMusicIn(int32_t steps)
{
    if (!menuMusic)
        return;
    menuMusic->setVolume(0);
    loopMenuMusic(steps);
}

void LarderCanvas::fadeMenuMusicOut(int32_t steps, bool stop)
{
    if (menuMusic)
        fadeClip(menuMusic, 0, steps, stop ? 1 : 0);
}

// Run this once the dialogs are loaded and before loadMenuMusic, which adds its clip to the
// options dialog found here.
void LarderCanvas::connectSharedDialogs(BestTimesDialog* bestTimes)
{
    optionsDialog = dialogNamed<OptionsSprite>("Options");
    instructionsDialog = dialogNamed<InstructDialog>("Instructions");
    profileList = dialogNamed<ProfileList>("ProfileList");
    if (optionsDialog) {
        optionsDialog->setStore(user);
        optionsDialog->setFxSample(soundAt(SharedGame::table().optionsPreviewSound));
        // The full-screen click is the options' own number in every game.
        optionsDialog->setClickSample(soundAt(55));
        optionsDialog->setFrame(frame);
        // The settings are read last, after the store, the samples and the frame have been handed
        // over.
        optionsDialog->readSettings();
    }
    if (profileList)
        profileList->setStore(user);
    if (bestTimes)
        bestTimes->setStore(user);

    lastProfile = user ? user->getString("LASTPROFILE", "Player") : lang::String("Player");
    if (user)
        ProfileStore::followLastProfile(user);
}

void LarderCanvas::findShopDialogs(BlitzProgress* progress)
{
    miniMenu = dialogNamed<sprite::DialogSprite>("MiniMenuDlg");
    howToPlayDialog = dialogNamed<sprite::DialogSprite>("HowToPlayDlg");
    hintsDialog = dialogNamed<sprite::DialogSprite>("HintsDlg");
    roundCompleteDialog = dialogNamed<sprite::DialogSprite>("RoundCompleteDlg");
    roundFailDialog = dialogNamed<sprite::DialogSprite>("RoundFailDlg");
    shopUnlockDialog = dialogNamed<sprite::DialogSprite>("ShopUnlockDlg");
    blitzMenu = dialogNamed<sprite::DialogSprite>("BlitzMode");
    // A menu of another class stays usable as a plain dialog in blitzMenu but gets no progress.
    // howToPlayDialog has to be looked up before this point, since its pointer is passed on here.
    if (auto* menu = dynamic_cast<BlitzMenu*>(blitzMenu)) {
        menu->progress = progress;
        menu->howToPlay = howToPlayDialog;
    }
    // The best-times panel is a child of the blitz menu, so it is looked up in the menu, and
    // without a menu there is none.
    blitzTimes = blitzMenu ? dynamic_cast<BlitzTimes*>(blitzMenu->sprite("BlitzTimes")) : nullptr;
    if (blitzTimes)
        blitzTimes->setProgress(progress);
}

void LarderCanvas::loadMenuMusic(const char* item)
{
    menuMusic = new window::AudioClip;
    menuMusic->load(window::AudioClip::kStream, item);
    menuMusic->setVolume(musicVolume());
    // Joins the clip to the options dialog's music clips; this is skipped if that dialog has not
    // been found yet.
    if (optionsDialog)
        optionsDialog->addMusicClip(menuMusic);
}

void LarderCanvas::hideMenuDialogs(sprite::SpriteBase* mainMenu)
{
    // The casts give the list one element type. Any entry may be null, including the main menu
    // passed in.
    for (sprite::SpriteBase* s :
         {static_cast<sprite::SpriteBase*>(instructionsDialog), static_cast<sprite::SpriteBase*>(optionsDialog),
          mainMenu, static_cast<sprite::SpriteBase*>(blitzMenu)})
        if (s)
            s->setVisible(false);
    setShown("Dim", false);
}

void LarderCanvas::nextFrame()
{
    // A waiting save notice is shown and raised before the base class runs the frame, so it is
    // already in place for that frame.
    if (auto* notice = showWaitingNotice<sprite::DialogSprite, sprite::NewFontSprite>(*this, saveNotice))
        bringToFront(SaveNotice::kDialog, notice, -1);
    GameCanvas3::nextFrame();
}

bool LarderCanvas::handleCommonCommand(const CommandMatcher& match)
{
    if (match.is(SaveNotice::kOkCommand)) {
        click();
        setShown(SaveNotice::kDialog, false);
    } else if (match.is("bexit")) {
        click();
        // The full-screen state goes into the store before saveBeforeExit, and leaving comes last;
        // setting it any later would miss that save.
        if (user && frame)
            user->setInt("FULLSCREEN", frame->m_bFullScreen ? 1 : 0);
        setCursor(window::Cursor::waitCursor);
        saveBeforeExit();
        leaveProgram();
    } else if (match.is("crossCursor")) {
        setCursor(window::Cursor::crossCursor);
    } else if (match.is("CLOSED")) {
        setShown("Dim", false);
    } else {
        return false;
    }
    return true;
}

bool LarderCanvas::handleMenuCommand(lang::Object* sender, const lang::String& command, const CommandMatcher& match)
{
    if (match.is("bBlitz")) {
        click();
        showMenuScreen(MenuScreen::blitzMenu);
    } else if (match.is("btn_besttimes")) {
        click();
        // The shop is selected before the screen is switched, so the panel has its shop when it
        // appears.
        if (blitzTimes)
            blitzTimes->selectShop(blitzShop(), true);
        showMenuScreen(MenuScreen::bestTimes);
    } else if (match.is("BlitzMainMenu_btn")) {
        click();
        if (blitzMenu)
            blitzMenu->setVisible(false);
        leaveBlitzMenu();
    } else if (match.is("SUContinue")) {
        // One command serves two cases: while the unlock screen is showing, the base class handles
        // it; otherwise it only closes the unlock dialog and lifts the dimming.
        if (unlockScreenShowing()) {
            GameCanvas3::handleAction(sender, command);
        } else {
            click();
            setShown("ShopUnlockDlg", false);
            setShown("Dim", false);
        }
    } else if (match.is("RCSubmit")) {
        click();
        if (roundCompleteDialog)
            roundCompleteDialog->setVisible(false);
        // The game is submitted before the result is shown, so the panel can take it into account.
        submitBlitzGame();
        if (blitzTimes)
            blitzTimes->showResult();
    } else if (match.is("enableMenu")) {
        enableMainMenu();
    } else if (match.is("startMenuMusic")) {
        fadeMenuMusicIn(75);
    } else {
        return false;
    }
    return true;
}

// Shop and mode are set while the panel may still be hidden. In a game without the panel this just
// opens the blitz menu.
void LarderCanvas::showBestTimes(int32_t shop)
{
    if (blitzTimes) {
        blitzTimes->selectShop(shop, false);
        blitzTimes->setMode(true);
    }
    // The menu hides its best-times child when it shows: the child comes
    // after it.
    if (blitzMenu)
        blitzMenu->setVisible(true);
    if (blitzTimes)
        blitzTimes->setVisible(true);
}

// Sets the mode and leaves the prompt hidden; showing it is up to the caller, who must also expect
// null.
ProfileInputPrompt* LarderCanvas::readyProfilePrompt(int32_t mode)
{
    auto* prompt = dynamic_cast<ProfileInputPrompt*>(named("ProfilePrompt"));
    if (!prompt)
        return nullptr;
    prompt->addMode = mode;
    prompt->setVisible(false);
    return prompt;
}

// Covers only the dialogs of a shop day; the mini menu and the blitz menu are left alone.
void LarderCanvas::hideDayDialogs()
{
    for (sprite::DialogSprite* d :
         {howToPlayDialog, hintsDialog, roundCompleteDialog, roundFailDialog, shopUnlockDialog})
        if (d)
            d->setVisible(false);
}

void LarderCanvas::click() { playSound(SharedGame::table().clickSound); }

// Returns true for every recognised profile command, even when a missing sprite made its step do
// nothing; false means only that the command is not a profile command.
bool LarderCanvas::handleProfileCommand(lang::Object* sender, const CommandMatcher& match)
{
    // The sender may be something other than a sprite, in which case nothing is hidden.
    auto hideSender = [sender] {
        if (auto* s = dynamic_cast<sprite::SpriteBase*>(sender))
            s->setVisible(false);
    };
    const GameTable& game = SharedGame::table();
    switch (profileCommandOf(match, game.profileChosenExactCase)) {
    case ProfileCommand::change:
        click();
        if (profileList) {
            // The list learns the current name before it fades in, and the backdrop is shown
            // before the list is raised, so raising puts the list in front.
            profileList->setCurrentName(profileName);
            setShown("blackdrop", true);
            if (game.profileListToFront)
                bringToFront("ProfileList", profileList, -1);
            profileList->fadeIn();
        }
        break;
    // Mode 0 asks for the first profile and plays no click; mode 1, below, adds another one and
    // does.
    case ProfileCommand::addFirst: showProfilePrompt(0); break;
    case ProfileCommand::addNew:
        click();
        showProfilePrompt(1);
        break;
    case ProfileCommand::submit: {
        auto* prompt = dynamic_cast<ProfileInputPrompt*>(sprite("ProfilePrompt"));
        auto* field = prompt ? dynamic_cast<sprite::NewFontSprite*>(prompt->sprite("name")) : nullptr;
        const lang::String name = field ? field->getText() : lang::String();
        // An empty name is ignored without a click and the prompt stays as it is. A name that is
        // not empty also proves that prompt was found, which makes the dereference below valid.
        if (!name.isEmpty()) {
            click();
            takeTypedProfile(*this, *prompt, name);
        }
        break;
    }
    case ProfileCommand::chosen:
        click();
        setShown("blackdrop", false);
        if (profileList) {
            // Copied before the list is hidden, so that nothing hiding does to the rows can change
            // which profile is used.
            const lang::String name = profileList->rows.selectedName;
            profileList->setVisible(false);
            useProfile(name);
        }
        break;
    case ProfileCommand::cancelAdd:
        click();
        hideSender();
        break;
    case ProfileCommand::cancel:
        // Unlike cancelAdd, this lifts the backdrop and does not hide the sender.
        click();
        setShown("blackdrop", false);
        break;
    case ProfileCommand::noSubmit: hideSender(); break;
    case ProfileCommand::none: return false;
    }
    return true;
}

sprite::SpriteBase* LarderCanvas::named(const char* spriteName)
{
    // A missing sprite is logged and returned as null, so callers must test the result. Lookups
    // that go straight to sprite() stay silent instead.
    sprite::SpriteBase* found = sprite(spriteName);
    if (!found)
        std::fprintf(stderr, "%s: no sprite %s in the data; step skipped\n", SharedGame::table().gameName, spriteName);
    return found;
}

sprite::SpriteBase* LarderCanvas::child(sprite::DialogSprite* dialog, const char* childName)
{
    // Accepts a null dialog, which counts as a missing child; the log line then uses a fixed text
    // because there is no dialog name to read.
    sprite::SpriteBase* found = dialog ? dialog->sprite(childName) : nullptr;
    if (!found)
        std::fprintf(stderr, "%s: no child %s in %s; step skipped\n", SharedGame::table().gameName, childName,
                     dialog ? dialog->name.c_str() : "a missing dialog");
    return found;
}

void LarderCanvas::setShown(const char* spriteName, bool shown)
{
    if (sprite::SpriteBase* s = named(spriteName))
        s->setVisible(shown);
}

void LarderCanvas::setChildShown(sprite::DialogSprite* dialog, const char* childName, bool shown)
{
    if (sprite::SpriteBase* s = child(dialog, childName))
        s->setVisible(shown);
}

void LarderCanvas::logMissingDialog(const char* dialogName)
{
    std::fprintf(stderr, "%s: no dialog %s in the data\n", SharedGame::table().gameName, dialogName);
}

} // namespace larder_shared
