#pragma once
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/frame/runtime/iMessageListener.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery_shared/RoundRules.h"
#include "games/nookery_shared/iItemRound.h"

#include <functional>
#include <string>
#include <vector>

namespace Vantor {
class Button;
class Label;
class Sprite;
class SoundNode;
} // namespace Vantor

namespace nookery6 {

class FindableItem;
class ProximitySensor;

// The base of the game's two rounds, the hidden-object round and the bonus
// round: the clock with its timer label and ten-second warning, the pause
// and the in-round menu, the wrong-click penalty, the items pressed since
// the last click, the first-time tutorials, the trophies, the hint
// sparkle, the proximity tool and the ways out of a round. A round scene
// is made from its template, given its mode before its first show, and
// leaves the scene manager when it is hidden.
class SceneGameBase : public SceneNookery6, public Vantor::iMessageListener, public nookery_shared::iItemRound {
public:
    // 0 blitz (counts up), 1 standard (counts down from 300000 ms), 2 bonus,
    // 255 a location round of another map code.
    static constexpr int kBlitzMode = 0;
    static constexpr int kStandardMode = 1;
    static constexpr int kBonusMode = 2;

    SceneGameBase();
    ~SceneGameBase() override;

    // The dialog's keys; the grab cursors; a node named like a location's
    // display name makes that location the player's current one.
    void readProperties(const Vantor::PropertyNode* node) override;
    // The messages every round knows (the menu, the exits, the credits).
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // Opens a requested pause or menu, runs the clock and the idle countdown.
    void update(int elapsedMs) override;
    // The sparkle, the timer, the low-time bar, the stamps, then the round's
    // items (setUpItems).
    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    void onActivated() override;
    // 518 (the window lost the focus) and 1537 (the pause key) ask for the
    // pause.
    void onMessage(const Vantor::Message& message) override;
    // A press on the scene: the first pressed item, or a wrong click.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // Keeps the mode and the round (the bonus round: its trip) and starts
    // the clock.
    virtual void setMode(int mode, int round) = 0;
    // The first pressed item, not yet found: false when the round is over;
    // a pocket or ambient item is a wrong click.
    virtual bool onItemClicked(const Vantor::MouseMessageData& at);
    virtual void setUpItems() = 0;
    virtual void resetIdleDelay(bool shortDelay) = 0;
    virtual void onIdle(int value) = 0;
    virtual void onWrongClick();
    // The round is over (the clock ran out or the round was won).
    virtual void onRoundOver() = 0;
    // The round ends after its trophies.
    virtual void endRound() = 0;
    // Named delayed steps; the wrong-click penalty's here.
    virtual void onStep(const std::string& name);
    // Leaves the round for the map (0), the selection (1), the blitz menu
    // (2) or the best times (kBestTimesExit).
    static constexpr int kBestTimesExit = 3;
    virtual void exitToScene(int target);
    virtual void replayRound();

    // An item was pressed (before the scene's own press handler runs).
    void onItemPressed(FindableItem* item, Vantor::Scene* scene);
    // The items' view of the round: a press on one of the game's items,
    // the pause, the location and the mode.
    void onItemPressed(nookery_shared::FindableItemBase& item) override;
    bool isRoundPaused() const override { return inputPaused; }
    int roundLocation() const override;
    int roundMode() const override { return mode; }
    void updateTimer(int elapsedMs);
    void checkQuickFinds();
    void stopLowTimeWarning();
    // Music and effects back after a dialog (the trophy's).
    void resumeSounds();
    // Removes "CTEXT_MENU_STOP" and "DIALOG_MENU".
    void closeMenuDialogs();
    // The pause dialog's close action: the current round runs on.
    static void onPauseDialogClosed(Vantor::ToStringable* target, Vantor::ToStringable* sender);
    // The pause or the menu has closed: the round runs on, the lockout
    // cursor shown again while clicks are locked out (while the bonus round
    // is due only when `evenWhenBonusDue`).
    void resumeAfterPause(bool evenWhenBonusDue);

    // The tutorial that opens this round, -1 for none.
    int nextTutorial() const;
    // The tutorial that introduces the bonus round.
    static constexpr int kBonusIntroTutorial = 7;
    // Opens tutorial n on the scene; first: it opens the round (its button
    // starts play). True when a dialog opened.
    static bool showTutorial(SceneGameBase& scene, int n, bool first);
    // Awards and shows at most one trophy, or ends the round.
    void awardTrophy();
    // The end of a round's clock: play stops, and the trophy step follows
    // after a short delay.
    void stopClockAndAwardTrophy();
    void showSparkleOnItem(Vantor::Sprite* item, Vantor::Scene* scene);
    void showSparkleAt(Vantor::Scene* scene, float x, float y);
    void stopSparkle();
    void goToVignette();

    // The kind of the current trip's bonus mode ("PICKING" for "PICKING_1");
    // empty when the trip has none.
    std::string bonusModeKind() const;
    int bonusModeIndex() const;
    static bool isPointClear(const Vantor::GameNode& node, const Vantor::Point_t<float>& point);
    static bool findFreePoint(const Vantor::Sprite& node, Vantor::Point_t<float>& point);
    // The centre of the node's quad, else the first of up to 500 random
    // points of it that `accept` takes; false when none does.
    static bool findPointWhere(const Vantor::Sprite& node, Vantor::Point_t<float>& point,
                               const std::function<bool(const Vantor::Point_t<float>&)>& accept);

    void startProximityTool(FindableItem& item, const Vantor::MouseMessageData& at);
    void endProximityTool();

    // The display names of the 16 locations and the kinds of the 16 bonus
    // modes, filled once.
    static const std::vector<std::string>& bonusModeNames();

    bool pauseRequested = false;
    bool menuRequested = false;
    bool inputPaused = false;
    bool bonusBusy = false;
    bool endDialogShown = false;
    Vantor::SmartPtr<Vantor::Label> hintCountLabel;
    Vantor::SmartPtr<Vantor::Button> hintButton;
    Vantor::SmartPtr<FindableItem> travellingItem;
    int itemMovesUnderWay = 0;
    std::vector<Vantor::SmartPtr<FindableItem>> trayItems;
    Vantor::SmartPtr<Vantor::GameNode> goodJobNode;
    Vantor::MouseCursorCounter lockoutCursor{7};
    Vantor::MouseCursorCounter grabHandCursor{1003};
    Vantor::MouseCursorCounter grabbedCursor{1004};
    bool earlyFindFlag = false;
    bool lastCustomerPhotoFlag = false;
    bool lateFindFlag = false;
    bool tripWithoutHintFlag = false;
    int foundCount = 0;
    int quickWindowStart = 0;
    bool quickFindsFlag = false;
    bool hintPicturesOnly = true;
    bool hintPicturesFlag = true;
    bool phoneAnsweredFlag = false;
    bool blitzFinishedFlag = false;
    bool pluralStreakFlag = false;
    int pluralStreak = 0;
    std::vector<std::string> specialItemNames;
    int round = 0;
    int mode = kStandardMode;
    int clock = 0;
    bool countsDown = true;
    bool lowTimeWarning = false;
    int customersServed = 0;
    int customerTarget = 0;
    bool roundOver = false;
    bool playActive = false;
    bool clockStopped = true;
    bool wrongClickMade = false;
    // The wrong-click counter and the lockout (its wrongClicks and
    // penaltyLock).
    nookery_shared::WrongClickPenalty penalty{nookery_shared::kNookery6Rounds};
    int lastClickCount = 0;
    int idleCountdown = 39000;
    std::vector<Vantor::SmartPtr<FindableItem>> drawerItems;
    std::vector<Vantor::SmartPtr<FindableItem>> clickedItems;
    std::vector<Vantor::SmartPtr<FindableItem>> itemsUnderClick;
    Vantor::SmartPtr<Vantor::Sprite> hintSparkle;
    Vantor::SmartPtr<Vantor::Label> timerLabel;
    // The standard round's stars, held so that a star a script removes
    // stays valid, off the screen.
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> stars;
    Vantor::SmartPtr<Vantor::Sprite> lowTimeBar;
    Vantor::SmartPtr<Vantor::SoundNode> clockSound;
    Vantor::SmartPtr<Vantor::Sprite> stampPassport;
    Vantor::SmartPtr<Vantor::Sprite> stamper;
    Vantor::SmartPtr<Vantor::Sprite> stamps;
    Vantor::SmartPtr<ProximitySensor> proximitySensor;
    float nearestDistance = 0.0f;
    Vantor::SmartPtr<FindableItem> proximityTarget;
    int mouseX = 0;
    int mouseY = 0;

protected:
    // Whether the current player's bonus round is due.
    static bool bonusRoundDue();
    // Plays a sound of the section "scenegame" once.
    static void playRoundSound(const std::string& name);
    // Adds a named delayed step (onStep with the name) to the scene's
    // animations.
    void scheduleStep(int delayMs, const std::string& name);

private:
    void openRequestedDialog(bool inactive);
    void listen(bool on);
    void raiseLockoutCursor();
    void dropLockoutCursor();
    void defineGrabCursor(int id, const char* image);
    int pickTrophy() const;

    bool m_listening = false;
};

} // namespace nookery6
