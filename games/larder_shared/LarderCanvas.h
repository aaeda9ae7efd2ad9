#pragma once
#include "games/larder_shared/rules/SaveNotice.h"
#include "games/larder_shared/rules/TypedProfile.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/GameCanvas3.h"

#include <cstdint>

namespace sprite {
class DialogSprite;
}
namespace window {
class AudioClip;
class Frame;
} // namespace window

namespace larder_shared {

class BestTimesDialog;
class BlitzProgress;
class BlitzTimes;
class CommandMatcher;
class InstructDialog;
class OptionsSprite;
class ProfileInputPrompt;
class ProfileList;

// The steps every older game's canvas takes the same way: its manifest
// named after the game, the volume settings and looped sounds, the shared
// dialogs and the current profile, and the named sprites looked up before
// use (a missing one logged under the game's name, its step skipped). The
// frame reaches the game through the two hooks below.
class LarderCanvas : public sprite::GameCanvas3 {
public:
    static constexpr int32_t kDefaultMusicVolume = 128;
    static constexpr int32_t kDefaultEffectsVolume = 255;

    explicit LarderCanvas(Drive drive = Drive::timer);
    ~LarderCanvas() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "LarderCanvas"; }

    // An empty manifest name becomes the game's registry name + ".dat".
    void setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest,
               int32_t unused) override;

    int32_t musicVolume();
    int32_t effectsVolume();

    void preloadSound(int32_t index);
    // From silence up to the music (or effects) setting over the steps,
    // looped.
    void fadeInSound(int32_t index, int32_t steps);
    void fadeInEffect(int32_t index, int32_t steps);
    // Down to silence over the steps, then stopped.
    void fadeOutSound(int32_t index, int32_t steps);
    // The menu music up to the music setting over the steps, looped; from
    // silence, or down to it (and stopped there where asked).
    void loopMenuMusic(int32_t steps);
    void fadeMenuMusicIn(int32_t steps);
    void fadeMenuMusicOut(int32_t steps, bool stop);

    void setFrame(window::Frame* gameFrame) { frame = gameFrame; }

    // The logic step, after showing a save failure that waits.
    void nextFrame() override;

    // From the window's thread when it gains or loses the focus.
    virtual void frameActivated(bool active) = 0;
    // From the window's thread before it closes.
    virtual void saveBeforeExit() = 0;

    lang::String profileName;
    // Where the settings store tells of a failed save.
    SaveNotice saveNotice;
    lang::String lastProfile;
    OptionsSprite* optionsDialog = nullptr;
    InstructDialog* instructionsDialog = nullptr;
    ProfileList* profileList = nullptr;

    // The dialogs of the shop games' screens, found once loading ends.
    sprite::DialogSprite* miniMenu = nullptr;
    sprite::DialogSprite* howToPlayDialog = nullptr;
    sprite::DialogSprite* hintsDialog = nullptr;
    sprite::DialogSprite* roundCompleteDialog = nullptr;
    sprite::DialogSprite* roundFailDialog = nullptr;
    sprite::DialogSprite* shopUnlockDialog = nullptr;
    sprite::DialogSprite* blitzMenu = nullptr;
    BlitzTimes* blitzTimes = nullptr;
    window::AudioClip* menuMusic = nullptr;

protected:
    // Finds the dialogs above; the blitz menu and its best times read the
    // game's blitz progress, and the menu's how-to-play page is the game's.
    void findShopDialogs(BlitzProgress* progress);
    // The menus' music from the archive item, at the music setting, under
    // the options dialog's control.
    void loadMenuMusic(const char* item);
    // Hides the instructions, the options, the main menu, the blitz menu
    // and "Dim".
    void hideMenuDialogs(sprite::SpriteBase* mainMenu);
    // The commands both shop games answer alike ("bexit", "crossCursor",
    // "CLOSED"); false for any other command.
    bool handleCommonCommand(const CommandMatcher& match);
    // After "bexit" has saved: the program ends.
    virtual void leaveProgram() = 0;
    // The menu and blitz commands both shop games answer alike ("bBlitz",
    // "btn_besttimes", "BlitzMainMenu_btn", "SUContinue", "RCSubmit",
    // "enableMenu", "startMenuMusic"); false for any other command.
    bool handleMenuCommand(lang::Object* sender, const lang::String& command, const CommandMatcher& match);
    enum class MenuScreen { blitzMenu, bestTimes };
    virtual void showMenuScreen(MenuScreen screen) = 0;
    // The shop whose best times the blitz menu offers first.
    virtual int32_t blitzShop() const = 0;
    // The best times of the shop, shown on the blitz menu.
    void showBestTimes(int32_t shop);
    // The blitz menu, hidden, leaves for the main menu.
    virtual void leaveBlitzMenu() = 0;
    // The screen that announces opened shops shows: "SUContinue" is its.
    virtual bool unlockScreenShowing() = 0;
    // "RCSubmit": the best times show and the blitz game ends.
    virtual void submitBlitzGame() = 0;
    // The main menu's buttons take presses again.
    virtual void enableMainMenu() = 0;
    // Hides the dialogs a shop day shows over itself (the hints, the
    // results, the unlock notice).
    void hideDayDialogs();
    // Once loading ends: finds the shared dialogs, hands them (and the
    // game's best times, where it has them) the settings store, then reads
    // "LASTPROFILE" and follows it.
    void connectSharedDialogs(BestTimesDialog* bestTimes);
    // The profile dialogs' commands (change, add, submit, choose, cancel);
    // false for any other command.
    bool handleProfileCommand(lang::Object* sender, const CommandMatcher& match);
    // Makes the profile current and greets it on the main menu.
    virtual void useProfile(const lang::String& profile) = 0;
    // Mode 0 asks for the first profile, 1 for one more.
    virtual void showProfilePrompt(int32_t mode) = 0;
    // The profile prompt hidden, set to ask in the mode; null after a log
    // line.
    ProfileInputPrompt* readyProfilePrompt(int32_t mode);
    void click();

    // The sprite, or null after a log line naming it.
    sprite::SpriteBase* named(const char* spriteName);
    sprite::SpriteBase* child(sprite::DialogSprite* dialog, const char* childName);
    void setShown(const char* spriteName, bool shown);
    void setChildShown(sprite::DialogSprite* dialog, const char* childName, bool shown);

    // The dialog of that class, or null after a log line naming it.
    template <class T>
    T* dialogNamed(const char* dialogName)
    {
        T* found = dynamic_cast<T*>(sprite(dialogName));
        if (!found)
            logMissingDialog(dialogName);
        return found;
    }
    void logMissingDialog(const char* dialogName);

    window::Frame* frame = nullptr;

private:
    template <class Canvas, class Prompt>
    friend void takeTypedProfile(Canvas&, Prompt&, const lang::String&);
    template <class Dialog, class Text, class Canvas>
    friend Dialog* showWaitingNotice(Canvas&, SaveNotice&);

    void fadeInLoop(int32_t index, int32_t steps, int32_t volume);
};

} // namespace larder_shared
