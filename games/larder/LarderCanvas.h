#pragma once
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder_shared/rules/CalendarCanvasFlow.h"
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

// The game's canvas, run by its render and input threads: owns the current
// profile's record, finds the screens once loading ends, switches them
// (setScreen), runs the command table (handleAction) and plays the menu
// music. There is one canvas; instance() is how the screens reach it.
//
// Named sprites come from the data: each is looked up before use, and a
// missing one is logged and its step skipped.
class LarderCanvas : public GameCanvas2, public larder_shared::CalendarCanvasFlow {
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

    ProgressRecord& record() { return *m_record; }
    void newProgress();
    bool loadProgress();
    void saveProgress() override;
    void chooseProfile();
    void showWelcome();

    void setScreen(int32_t type);
    void endShopDay(bool keepScreen);

    int32_t musicVolume();
    int32_t effectsVolume();
    void playComboSound(int32_t index, int32_t n);
    void fadeInSound(int32_t index, int32_t steps);
    void fadeInEffect(int32_t index, int32_t steps);
    void fadeOutSound(int32_t index, int32_t steps);

    lang::String profileName;
    lang::String lastProfile;
    AudioClip* music = nullptr;

    OptionsSprite* optionsDialog = nullptr;
    DialogSprite* instructionsDialog = nullptr;
    MainMenu* mainMenu = nullptr;
    DialogSprite* miniMenu = nullptr;
    DialogSprite* shopUnlockDialog = nullptr;
    BlitzMenu* blitzMenu = nullptr;
    DialogSprite* gameOver = nullptr;
    ProfileList* profileList = nullptr;
    Calendar* calendar = nullptr;
    UpgradeMyShop* upgrades = nullptr;
    LarderShop* currentShop = nullptr;

private:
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
    void fadeOutLoop(int32_t index, int32_t steps) override { fadeOutSound(index, steps); }
    bool mainMenuShown() override;
    void openShopDay() override;
    void pauseShopDay() override;
    void hideShop() override;
    void showMainMenuScreen() override;
    void showMainMenu() override;
    void hideMenus() override;
    void showCalendar() override;
    void showBlitzMenu() override;
    // Larder has no best-times screen.
    void showBestTimesScreen() override {}
    int32_t bestServed(int32_t shopNumber, int32_t dayNumber) override { return m_record->best(shopNumber, dayNumber); }
    void advanceCalendar() override;
    void winGame() override;
    void startShopDay();
    void showBlitzMessage(const char* text);
    void showProfilePrompt(int32_t mode);
    void useProfile(const lang::String& profile);
    void enterShop(const lang::String& command);
    void leaveShopDay() override;
    // The profile dialogs' commands.
    void takeProfileCommand(lang::Object* sender, larder_shared::ProfileCommand profile);

    std::unique_ptr<ProgressRecord> m_record;
};

} // namespace larder
