#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/frame/runtime/iMessageListener.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/RoundRules.h"
#include "games/nookery_shared/iItemRound.h"

#include <array>
#include <memory>
#include <string>

namespace Vantor {
class Image;
class Label;
class Modifier;
class SoundNode;
class Sprite;
} // namespace Vantor

namespace nookery5 {

class FindableItem;

// The frame of every playing screen, the hidden-object round and the bonus
// game: the clock with its ten-second warning, the pause and the in-round
// menu, the filter of left clicks on the play field with the wrong-click
// penalty, the hint sparkle and the ways out (attic, main menu, blitz menu,
// best times, replay). The first show builds the frame, then asks the
// subclass for its items (setUpItems). The starter tells the round its mode
// and round before that first show. A round scene is used once: it leaves
// the scene manager when hidden.
class SceneGameBase : public SceneNookery5, public Vantor::iMessageListener, public nookery_shared::iItemRound {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBase> {};

    static constexpr int kBlitzMode = 0;
    static constexpr int kStoryMode = 5;
    static constexpr int kNoHint = 2147483647;
    static constexpr int kStars = 15;
    // Where exitToScene leads.
    enum Exit : int { kToAttic = 0, kToMainMenu = 1, kToBlitzMenu = 2, kToBlitzTimes = 3 };

    SceneGameBase();
    ~SceneGameBase() override;

    // The menu's commands and "MENU"; others are ignored.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // Nothing while paused; the clock, the hint countdown, then a requested
    // pause or menu.
    void update(int elapsedMs) override;
    void show() override;
    void hide() override;
    void onFirstShow() override;
    // 518 (focus lost) and 1537 (the pause key).
    void onMessage(const Vantor::Message& message) override;
    // A press on the play field: the first pressed item, or a wrong click
    // by where it was; always taken, and the pressed list emptied.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // The frame's own pieces (sparkle, timer label, warning bar), then
    // setUpItems.
    virtual void onInitialize();
    // Removes "CTEXT_MENU_STOP" and "DIALOG_MENU" when the scene has them.
    virtual void closeRoundDialogs();
    virtual void exitToScene(int kind);
    // The same location, round and mode again, through the attic's start.
    virtual void replayRound();
    // The start setting, given before the first show; the location is taken
    // from the scene's name here too.
    virtual void setMode(int newMode, int newRound);
    // The frame's named delayed steps (the wrong-click penalty's);
    // subclasses handle their own names and pass the others on.
    virtual void onPenaltyExpired(const std::string& step);
    // A click hit an item that is not found yet: a scene spot (kinds 0, 1)
    // is a wrong click unless the round is over.
    virtual void onItemsClicked(const Vantor::MouseMessageData& at);
    // The subclass's part; the bonus game's stand-in keeps these empty.
    virtual void setUpItems() {}
    virtual void restartHintCountdown(bool /*soon*/) {}
    virtual void onHintCountdownExpired() {}
    virtual void onWrongClick();
    virtual void onTimeUp() {}
    virtual void endRound() {}

    // Clicks count while no dialog holds the round, the round accepts
    // them and its clock runs: once time is up (or the round is decided)
    // nothing a script turns back on makes a click count.
    bool takesClicks() const;
    // A hit item joins the click's list while the round takes clicks.
    void addClickedItem(FindableItem* item);
    void updateTimer(int elapsedMs);
    void showHintSparkle(Vantor::Sprite& item);
    void hideHintSparkle();
    // A call of onPenaltyExpired (step) when the animation tree reaches it.
    std::shared_ptr<Vantor::Modifier> makeDelayedStep(const std::string& step);
    // A delay in the scene's animation group, then the named step.
    void scheduleStep(int delayMs, const std::string& step);
    // After the pause or the menu has closed: the round runs on.
    void resumeRound();
    // The dialogs' on-closed callback: resumeRound of the target scene; a
    // target that is no round frame is ignored.
    static void resumeRoundCallback(Vantor::ToStringable* scene, Vantor::ToStringable*);
    void showClosingVignette();
    // Stops the warning's sound and blink (the bar keeps its alpha).
    void stopLowTimeWarning();

    // The items' view of the round.
    void onItemPressed(nookery_shared::FindableItemBase& item) override;
    bool isRoundPaused() const override { return roundPaused; }
    void updateBubbleHeat(nookery_shared::RequestBubble&) override {}
    int roundLocation() const override { return location; }
    int roundMode() const override { return mode; }

    // The height of the bar at the top in this mode.
    int topBarHeight() const;
    // Whether the mode is one of the four bonus games.
    bool isBonusMode() const { return mode >= 1 && mode <= 4; }
    // The location's code; "LEM" for a location outside the table.
    std::string locationCode() const;
    // Plays a sound of the section "scenegame" once; a missing one is
    // logged by name.
    static void playRoundSound(const std::string& name, float pitch = 1.0f);
    // An image of the section; null (logged by name) when it is missing.
    static std::shared_ptr<Vantor::Image> roundImage(const std::string& section, const std::string& name);

    int round = 0;
    int location = 1;
    int mode = kStoryMode;
    int clockMs = 0;
    bool clockCountsDown = true;
    bool lowTimeWarningOn = false;
    int doneCount = 0;
    int goalCount = 0;
    bool roundOver = false;
    Vantor::MouseCursorCounter lockoutCursor{7};
    bool pauseRequested = false;
    bool menuRequested = false;
    bool roundPaused = false;
    bool clicksAccepted = false;
    bool clockStopped = true;
    // The wrong clicks (wrongClicks) and the lockout (penaltyLock).
    nookery_shared::WrongClickPenalty penalty{nookery_shared::kNookery5Rounds};
    Vantor::VtVector<Vantor::SmartPtr<FindableItem>> clickedItems;
    Vantor::SmartPtr<Vantor::Sprite> hintSparkle;
    int hintCountdownMs = kNoHint;
    Vantor::SmartPtr<Vantor::Label> timerLabel;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kStars> starSprites;
    Vantor::SmartPtr<Vantor::Sprite> lowTimeBar;
    Vantor::SmartPtr<Vantor::SoundNode> lowTimeSound;
    // How often the round was resumed.
    int resumeCount = 0;

private:
    void openRequestedDialog();
    void listen(bool on);
    void takeLocationFromName();

    bool m_listening = false;
};

} // namespace nookery5
