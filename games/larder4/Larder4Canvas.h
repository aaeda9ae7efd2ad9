#pragma once
#include "games/larder4/ProgressRecord.h"
#include "games/larder_shared/LarderCanvas.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/Random.h"

#include <memory>

namespace larder4 {

class AmbientAnimManager;
class Larder4Shop;
class MainMenu;
class RoadMap;
class TrophyRoom;

// The game's canvas: owns the current profile's progress record, finds the
// game's dialogs once loading ends, runs the screen flow (switchScreen) and
// the command table (handleAction), and plays the menu music. There is one
// canvas; instance() and record() are how every screen reaches it.
//
// Named sprites come from the data: each is looked up before use, and a
// missing one is logged and its step skipped.
class Larder4Canvas : public larder_shared::LarderCanvas {
public:
    enum Screen : int32_t {
        level = 0,
        restartLevel = 1,
        paused = 2,
        mainMenuScreen = 5,
        roadMapScreen = 6,
        endMenu = 7,
        loading = 8,
        blitzMenuScreen = 12,
        bestTimesScreen = 13,
        trophyRoomScreen = 14,
    };

    Larder4Canvas();
    ~Larder4Canvas() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Larder4Canvas"; }

    // The one canvas, or null; its record.
    static Larder4Canvas* instance();
    static ProgressRecord& record();

    bool initSound() override;
    void loaded(sprite::DataLoader* loader) override;
    void nextFrame() override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool mousePressed(window::Event* e, lang::Object*& sender, lang::String& command) override;
    void onMinimised() override { onDeactivate(); }

    void onDeactivate() { deactivated = true; }
    // The level on screen was paused or plays on. One paused by the loss of
    // the focus is the running level again once it plays on, so that the
    // next loss pauses it as well.
    void levelPauseChanged(bool nowPaused)
    {
        if (!nowPaused && screen == paused)
            screen = level;
    }
    void resumeMusic();
    void frameActivated(bool active) override { active ? resumeMusic() : onDeactivate(); }
    void saveBeforeExit() override { saveRecord(); }

    // Road positions and shops.
    int32_t positionIndex() const;
    int32_t currentPositionShop() const;
    int32_t positionShop(int32_t position) const;
    void setPosition(int32_t value);
    int32_t stopShop(int32_t stop);
    bool lastPositionDone() const;
    // The level of the current road position was won.
    bool positionWon() const;
    bool allHintsFound() const;
    bool insertBlitzTime(int32_t shop, int32_t time);
    bool keepBestBonusSeconds(int32_t level, int32_t seconds);

    // Sounds.
    void stopRadio();

    // The record and profiles.
    void newRecord();
    // The greeted profile's stored record; one that cannot be read is kept
    // aside and a fresh one stored in its place.
    bool loadCurrentProfile();
    void saveRecord();
    // Makes the profile current: its stored record, or a fresh one stored
    // at once (an unreadable stored one kept aside first).
    void chooseProfile(const lang::String& profile);
    void welcome();
    void useProfile(const lang::String& profile) override;

    // Screens.
    void switchScreen(int32_t n);
    void finishRound(bool stay);
    void enterCurrentShop();
    void startLevelMusic();
    void showCompletion(bool show);
    void hideLevelTitles();
    void hideMenus();
    void closeLevel();

    static int32_t spriteBottom(sprite::SpriteBase* s);
    sprite::SpriteBase* spriteByName(const lang::String& spriteName) { return sprite(spriteName); }

    util::Random random;
    bool deactivated = false;
    window::AudioClip* introMusicA = nullptr;
    window::AudioClip* introMusicB = nullptr;
    bool tripFinished = false;
    bool firstWin = true;
    bool replayedWin = false;
    // A position's bonus round was won: the road map plays its trip-complete
    // sequence each time it is shown until the player closes it.
    bool tripCompletePending = false;

    MainMenu* mainMenu = nullptr;
    sprite::DialogSprite* bonusRoundDialog = nullptr;
    TrophyRoom* trophyRoom = nullptr;
    RoadMap* roadMap = nullptr;
    Larder4Shop* currentLevel = nullptr;
    std::unique_ptr<AmbientAnimManager> ambientAnimations;

    int32_t screen = loading;
    int32_t previousScreen = loading;
    int32_t positionShops[16] = {};
    int32_t currentShop = 2;

private:
    void stopIntroMusic();
    void showProfilePrompt(int32_t mode) override;
    void leaveProgram() override;
    void showMenuScreen(MenuScreen which) override;
    int32_t blitzShop() const override { return currentShop; }
    void leaveBlitzMenu() override;
    bool unlockScreenShowing() override;
    void submitBlitzGame() override;
    void enableMainMenu() override;
    void startLevelNamed(const lang::String& levelName, int32_t visit, bool restart);
    void enterShop(const lang::String& command);
    void roadMapScreenStep();
    void mainMenuScreenStep(int32_t from);

    std::unique_ptr<ProgressRecord> m_record;
    std::unique_ptr<larder_shared::BlitzProgress> m_blitzProgress;
};

} // namespace larder4
