#pragma once
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/LarderCanvas.h"
#include "games/larder_shared/rules/CalendarCanvasFlow.h"
#include "oldengine/lang/String.h"

#include <memory>

namespace larder2 {

class Calendar;
class Larder2BlitzProgress;
class Larder2Shop;
class MainMenu;
class UpgradeMyShop;

// The game's canvas, driven by its render and input threads: owns the
// current profile's record, finds the screens once loading ends, switches
// them (setScreen) and runs the command table (handleAction), and plays the
// menu music. There is one canvas; instance() is how the screens reach it.
//
// Named sprites come from the data: each is looked up before use, and a
// missing one is logged and its step skipped.
class Larder2Canvas : public larder_shared::LarderCanvas, public larder_shared::CalendarCanvasFlow {
public:
    // Shop numbers past the twelve shops.
    static constexpr int32_t kUpgradesShop = 13;
    static constexpr int32_t kUpgradeModeShop = 14;
    static constexpr int32_t kUpgradeStages = 6;
    // Day numbers besides 1-5.
    static constexpr int32_t kGameCompleted = 7;

    Larder2Canvas();
    ~Larder2Canvas() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Larder2Canvas"; }

    // The one canvas, or null.
    static Larder2Canvas* instance();

    bool initSound() override;
    void loaded(sprite::DataLoader* loader) override;
    void nextFrame() override;
    void handleAction(lang::Object* sender, const lang::String& command) override;

    // From the window thread: raised here, acted on by the next step.
    void pauseAudio() { audioPaused = true; }
    void frameActivated(bool active) override { active ? resumeAudio() : pauseAudio(); }
    void saveBeforeExit() override { saveProgress(); }

    ProgressRecord& record() { return *m_record; }
    void newProgress();
    bool loadProgress(ProgressRecord& into, const lang::String& profile);
    bool loadProgress() { return loadProgress(*m_record, profileName); }
    void saveProgress() override;

    void setScreen(int32_t type);
    void setShopPlaying() { screen = shopDay; }
    void endShopDay(bool keepScreen);
    bool addBlitzTime(int32_t shop, int32_t time);

    void playComboSound(int32_t n);

    sprite::SpriteBase* spriteByName(const lang::String& spriteName) { return sprite(spriteName); }

    window::AudioClip* introMusic = nullptr;

    MainMenu* mainMenu = nullptr;
    Calendar* calendar = nullptr;
    UpgradeMyShop* upgrades = nullptr;
    Larder2Shop* currentShop = nullptr;

private:
    void loopMenuMusic(int32_t steps) override { LarderCanvas::loopMenuMusic(steps); }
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
    void showBestTimesScreen() override;
    int32_t bestServed(int32_t shopNumber, int32_t dayNumber) override { return m_record->best(shopNumber, dayNumber); }
    void advanceCalendar() override;
    void winGame() override;
    void leaveProgram() override { quit(); }
    void showMenuScreen(MenuScreen which) override;
    int32_t blitzShop() const override { return shop; }
    void leaveBlitzMenu() override;
    bool unlockScreenShowing() override;
    void submitBlitzGame() override;
    void enableMainMenu() override;
    void hideCalendarForDay();
    void startShopDay(int32_t shopNumber, bool upgradeMode);
    void chooseProfile();
    void useProfile(const lang::String& profile) override;
    void showWelcome();
    void showProfilePrompt(int32_t mode) override;
    void enterShop(const lang::String& command);
    void leaveShopDay() override;
    void loopShopMusic();
    void stopShopMusic();

    std::unique_ptr<ProgressRecord> m_record;
    std::unique_ptr<Larder2BlitzProgress> m_blitzProgress;
};

} // namespace larder2
