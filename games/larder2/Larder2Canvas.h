#pragma once
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/LarderCanvas.h"
#include "games/larder_shared/rules/CalendarGameCanvas.h"
#include "oldengine/lang/String.h"

#include <memory>

namespace larder2 {

class Calendar;
class Larder2BlitzProgress;
class Larder2Shop;
class MainMenu;
class UpgradeMyShop;
class Larder2Canvas;

// The canvas's sprite layer: the older engine, under the shop games'
// shared canvas.
struct CanvasLayer {
    using Base = larder_shared::LarderCanvas;
    using Canvas = Larder2Canvas;
    using Record = ProgressRecord;
    using MainMenu = larder2::MainMenu;
    using Calendar = larder2::Calendar;
    using Shop = Larder2Shop;
    static sprite::User* store(larder_shared::LarderCanvas& canvas) { return canvas.user; }
    static void showRecord(Calendar& calendar, Record* record);
};

} // namespace larder2

// Made in the canvas's source, where the layer's classes are complete.
extern template class larder_shared::CalendarGameCanvas<larder2::CanvasLayer>;

namespace larder2 {

// The game's canvas, driven by its render and input threads: owns the
// current profile's record, finds the screens once loading ends, switches
// them (setScreen) and runs the command table (handleAction), and plays the
// menu music. There is one canvas; instance() is how the screens reach it.
//
// Named sprites come from the data: each is looked up before use, and a
// missing one is logged and its step skipped.
class Larder2Canvas : public larder_shared::CalendarGameCanvas<CanvasLayer> {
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

    void setShopPlaying() { screen = shopDay; }
    void endShopDay(bool keepScreen);
    bool addBlitzTime(int32_t shop, int32_t time);

    void playComboSound(int32_t n);

    sprite::SpriteBase* spriteByName(const lang::String& spriteName) { return sprite(spriteName); }

    window::AudioClip* introMusic = nullptr;

    UpgradeMyShop* upgrades = nullptr;

private:
    friend class larder_shared::CalendarGameCanvas<CanvasLayer>;

    void loopMenuMusic(int32_t steps) override { LarderCanvas::loopMenuMusic(steps); }
    void fadeOutPlayingMenuMusic(int32_t steps) override;
    void openShopDay() override;
    void showMainMenuScreen() override;
    void hideMenus() override;
    void showBlitzMenu() override;
    void showBestTimesScreen() override;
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
    void showWelcome() override;
    // Larder2 shows the drop before the prompt (Larder blanks the greeting).
    void askFirstProfile() override;
    void showProfilePrompt(int32_t mode) override;
    void enterShop(const lang::String& command);
    void loopShopMusic();
    void stopShopMusic();

    std::unique_ptr<Larder2BlitzProgress> m_blitzProgress;
};

} // namespace larder2
