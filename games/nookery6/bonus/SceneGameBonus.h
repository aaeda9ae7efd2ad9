#pragma once
#include "engine/frame/core/Point.h"
#include "engine/media/Quad.h"
#include "games/nookery6/bonus/BonusPuzzle.h"
#include "games/nookery6/bonus/DrawerMotion.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/rounds/SceneGameBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nookery6 {

// The bonus round after a trip: junk lies loose in a drawer that the player
// drags about or nudges, and picked junk flies into the collection tray
// along the bottom, where the trip's puzzle judges it set by set. Wherever
// the round waits for an animation it calls a function of the bonus script
// and goes on when the script sends the awaited message back; a function
// the scripts lack is logged once and its message delivered at once (after
// its delay). Items fly one at a time; presses on junk made meanwhile are
// queued and replayed one a frame.
class SceneGameBonus : public SceneGameBase, public BonusPuzzle {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBonus> {};
    using ShakeStruct = nookery6::ShakeStruct;

    SceneGameBonus();
    ~SceneGameBonus() override;

    // The drawer's tunables, the round base's set-up (which makes the junk),
    // then the sparkles, the console, the checkmarks, the legend, the
    // put-back button, the equation's places and the counters.
    void onFirstShow() override;
    // The drawer of the trip's container, then the first set.
    void onActivated() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // The base's update, the drawer, then one queued press.
    void update(int elapsedMs) override;
    // Mode 2 for the trip: the clock counts up from 0.
    void setMode(int mode, int trip) override;
    // The trip's junk (JunkDrawerData), appended to the drawer.
    void setUpItems() override;
    // "Replay bonus round": the same set again on a refilled drawer.
    void replayRound() override;
    // "StartMusicLoop" switches to the bonus music.
    void onStep(const std::string& name) override;
    // Routes the first pressed junk item of the press to the puzzle.
    bool onItemClicked(const Vantor::MouseMessageData& at) override;
    void onRoundOver() override;
    // The win dialog, or the lose dialog while the clock stands at 0.
    void endRound() override;
    void resetIdleDelay(bool soon) override;
    // Points at a junk item that would be a good pick, else at the nudge
    // button.
    void onIdle(int value) override;
    // The bonus round has no request bubbles.
    void updateBubbleHeat(nookery_shared::RequestBubble&) override {}

    // The drawer: the rim grabs it, a drag moves it (and the junk after it).
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    bool onLeftDown(const Vantor::MouseMessageData& at) override;
    bool onLeftUp(const Vantor::MouseMessageData& at) override;
    // Every key counts as handled.
    bool onKeyDown(const Vantor::KeyboardMessageData&) override { return true; }

    // The flow.
    void beginRound();
    void beginNextSet();
    void refreshConsole();
    void winBonusRound();
    void stampGoodJob();
    void showSetCheckmark();
    void markWrongAnswer();
    void onConsoleSparkleDone();
    void clearBonusRound();
    void judgeTray();

    // The drawer.
    void setUpDrawer();
    void updateBoxCorners();
    void fillDrawer();
    void rejumbleJunk();
    void placeJunkItem(FindableItem& item);
    void shuffleJunkLayers();
    void shadeJunkByLayer();
    void hideAllJunk();
    void moveJunk(int elapsedMs);
    void liftJunkItem(FindableItem& item);
    void nudgeContainer();
    void kickJunk();
    void hintNudgeButton();

    // The tray.
    void moveToCollectionTray(FindableItem& item) override;
    void respaceTray();
    void updatePutBackButton();
    void sendTrayItemBack();
    Vantor::Point_t<float> findReturnTarget();
    void bounceReturnedJunk();
    void cleanUpReturnedJunk();
    void dropJunkOutOfTray();
    void clearCollectionTray();
    void removeAllJunk();

    // The first point of the item that no visible node drawn after it
    // covers (junk above it, the bars, the console); false after 500 tries.
    bool findVisiblePoint(const FindableItem& item, Vantor::Point_t<float>& point) const;
    // Whether the point is such a point of the item.
    bool isVisibleAt(const FindableItem& item, const Vantor::Point_t<float>& at) const;

    // Drawer state.
    DrawerTunables m_Tunables;
    int m_ContainerNumber = 1;
    Vantor::SmartPtr<Vantor::GameNode> m_Container;
    Vantor::Point_t<float> m_ContainerOrigin{0.0f, 0.0f};
    float m_ContainerFloor = 600.0f;
    Vantor::RectF m_BoxRect;
    std::array<Vantor::Point_t<float>, 4> m_BoxCorners{};
    Vantor::Quad m_BoxQuad;
    bool m_DrawerHeld = false;
    bool m_Nudging = false;
    Vantor::Point_t<float> m_GrabOffset{0.0f, 0.0f};
    Vantor::Point_t<int> m_ContainerPos{0, 0};
    Vantor::Point_t<int> m_PrevContainerPos{0, 0};
    int m_DrawerIdleMs = 0;
    bool m_DrawerMoving = true;
    std::vector<ShakeStruct> m_ShakeStructs;
    Vantor::SmartPtr<Vantor::SoundNode> m_ShakeSound;
    std::uint64_t m_NextShakeSoundTime = 0;
    Vantor::Point_t<float> m_PressPos{0.0f, 0.0f};

    // Calls the bonus script's function; when the scripts lack it (logged
    // once), the awaited message comes to the scene after the delay all the
    // same, so the round never waits for ever.
    template <class... A>
    void awaitScript(const std::string& function, const std::string& awaited, int delayMs, const A&... args);

protected:
    void deliverLater(const std::string& message, int delayMs);
    void deliverMessage(std::string message) { handleMessage(message, nullptr); }
    void scheduleMusicStep();
    Vantor::GameNode* nudgeButtonNode() const;
    void enableNudgeButton(bool on);
    Vantor::GameNode* uiBar() const;
    bool isInsideBox(const Vantor::Point_t<float>& at) const;
    bool fitsBox(float x, float y, const FindableItem& item) const;
    // False while the item is larger than the box (or the box has no area):
    // then it fits nowhere.
    bool couldFitBox(const FindableItem& item) const;
    static Vantor::RectF placedRect(float x, float y, const FindableItem& item);
    bool isBelowBar(float y) const;
    void playBonusSound(const std::string& name) const;
    // The drawer's part of a frame: the held drawer's pull on the junk,
    // then the junk's motion.
    void updateDrawer(int elapsedMs);
    // Marks the goal item obsolete and lets it go.
    void dropGoalItem();
    void returnToMap();
    // A junk item the idle hint may point at.
    bool isHintCandidate(const FindableItem& item);
    // The three console sparkles run along the goal text and fade one by one.
    void sparkleConsole();
};

// The engine's generator (a generator of its own without an application).
Vantor::Rand& drawerRandom();

template <class... A>
void SceneGameBonus::awaitScript(const std::string& function, const std::string& awaited, int delayMs, const A&... args)
{
    if (!callRoundScript(function, args...))
        deliverLater(awaited, delayMs);
}

} // namespace nookery6
