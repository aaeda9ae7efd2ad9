#pragma once
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder_shared/rules/CalendarGameCanvas.h"
#include "games/larder_shared/rules/SaveNotice.h"
#include "games/larder_shared/rules/TypedProfile.h"
#include "oldengine/lang/String.h"

#include <memory>

namespace larder {

class AudioClip;
class BlitzMenu;
class Calendar;
class DialogSprite;
class LarderShop;
class MainMenu;
class OptionsSprite;
class ProfileList;
class Sprite;
class UpgradeMyShop;
class LarderCanvas;

// The canvas's sprite layer: Larder's own engine.
struct CanvasLayer {
    using Base = GameCanvas2;
    using Canvas = LarderCanvas;
    using Record = ProgressRecord;
    using MainMenu = larder::MainMenu;
    using Calendar = larder::Calendar;
    using Shop = LarderShop;
    static sprite::User* store(GameCanvas2& canvas) { return canvas.settings; }
    static void showRecord(Calendar& calendar, Record* record);
};

} // namespace larder

// Made in the canvas's source, where the layer's classes are complete.
extern template class larder_shared::CalendarGameCanvas<larder::CanvasLayer>;

namespace larder {

// The game's canvas, run by its render and input threads: owns the current
// profile's record, finds the screens once loading ends, switches them
// (setScreen), runs the command table (handleAction) and plays the menu
// music. There is one canvas; instance() is how the screens reach it.
//
// Named sprites come from the data: each is looked up before use, and a
// missing one is logged and its step skipped.
class LarderCanvas : public larder_shared::CalendarGameCanvas<CanvasLayer> {
public:
    static constexpr int32_t kDefaultMusicVolume = 128;
    static constexpr int32_t kDefaultEffectsVolume = 255;
    // The sounds the canvas plays itself.
    static constexpr int32_t kGameWonSound = 13;
    static constexpr int32_t kClickSound = 44;
    static constexpr int32_t kOptionsPreviewSound = 49;
    static constexpr int32_t kShopMusic = 53;

    LarderCanvas();
    ~LarderCanvas() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "LarderCanvas"; }

    // The one canvas, or null.
    static LarderCanvas* instance();

    void pauseAudio() override { audioPaused = true; }
    // An empty manifest name becomes "GAMENAME" + ".dat".
    void setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest) override;
    bool initSound() override;
    void loaded(DataLoader* loader) override;
    void nextFrame() override;
    void handleAction(lang::Object* sender, const lang::String& command) override;

    void showWelcome() override;

    void endShopDay(bool keepScreen);

    int32_t musicVolume();
    int32_t effectsVolume();
    void playComboSound(int32_t index, int32_t n);
    void fadeInSound(int32_t index, int32_t steps);
    void fadeInEffect(int32_t index, int32_t steps);
    void fadeOutSound(int32_t index, int32_t steps);

    lang::String profileName;
    lang::String lastProfile;
    // Where the settings store tells of a failed save; its dialog comes
    // last in the data, in front of every other.
    larder_shared::SaveNotice saveNotice;
    AudioClip* music = nullptr;

    OptionsSprite* optionsDialog = nullptr;
    DialogSprite* instructionsDialog = nullptr;
    DialogSprite* miniMenu = nullptr;
    DialogSprite* shopUnlockDialog = nullptr;
    BlitzMenu* blitzMenu = nullptr;
    DialogSprite* gameOver = nullptr;
    ProfileList* profileList = nullptr;
    UpgradeMyShop* upgrades = nullptr;

private:
    friend class larder_shared::CalendarGameCanvas<CanvasLayer>;
    template <class Canvas, class Prompt>
    friend void larder_shared::takeTypedProfile(Canvas&, Prompt&, const lang::String&);
    template <class Dialog, class Text, class Canvas>
    friend Dialog* larder_shared::showWaitingNotice(Canvas&, larder_shared::SaveNotice&);

    // The dialog of that class, or null after a log line naming it.
    template <class T>
    T* dialogNamed(const char* dialogName)
    {
        T* found = dynamic_cast<T*>(sprite(dialogName));
        if (!found)
            logMissing(dialogName);
        return found;
    }
    void logMissing(const char* spriteName);
    SpriteBase* named(const char* spriteName);
    void setShown(const char* spriteName, bool shown);
    Sprite* child(DialogSprite* dialog, const char* childName);
    void setChildShown(DialogSprite* dialog, const char* childName, bool shown);
    void click() { playSound(kClickSound); }

    void loopMenuMusic(int32_t steps) override;
    void fadeOutPlayingMenuMusic(int32_t steps) override;
    void openShopDay() override;
    void showMainMenuScreen() override;
    void hideMenus() override;
    void showBlitzMenu() override;
    // Larder has no best-times screen.
    void showBestTimesScreen() override {}
    void winGame() override;
    void startShopDay();
    void showBlitzMessage(const char* text);
    void showProfilePrompt(int32_t mode);
    // Larder blanks the greeting beneath the prompt (Larder2 shows the drop first).
    void askFirstProfile() override;
    void enterShop(const lang::String& command);
    // The profile dialogs' commands.
    void takeProfileCommand(lang::Object* sender, larder_shared::ProfileCommand profile);
};

} // namespace larder
