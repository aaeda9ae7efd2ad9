#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/VtVector.h"
#include "games/nookery5/rounds/BonusItemPair.h"
#include "games/nookery5/rounds/SceneGameBase.h"

#include <array>
#include <string>

namespace Vantor {
class Label;
}

namespace nookery5 {

class FindableItem;

// The bonus game of a bonus location (13-16), one of four by its mode: 1
// BUILD and 4 MOVE (carry each first half onto its second half, by clicks
// or by a drag), 2 MATCH (select one half, then its partner), 3 COMBINE
// (each half flies, shrunk, onto its row of the board). The scene's items
// "item_" + n come in pairs (display names ending in " a" and " b"); its
// pockets "pocket_" + n are the board ("screen"), the finished picture
// ("final image") and the prize ("prize"). Only the items and pockets of
// the mode's game take part. Every finished pair lights a star; all done,
// the prize flies to the centre, the win is recorded and the win dialog
// shows it. When the 3:00 clock runs out the lose dialog offers a replay.
class SceneGameBonus : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBonus> {};

    static constexpr int kBonusClockMs = 180000;
    static constexpr int kCombineRows = 5;
    // Pairs a game takes, at most. Each item is matched against every pair
    // before it, so without a bound a scene of many items, each naming a
    // pair of its own, took time growing with the square of their count. A
    // game shows fifteen stars; items past the bound join no pair (logged),
    // as an item of no half does.
    static constexpr std::size_t kMaxPairs = 256;

    SceneGameBonus();
    ~SceneGameBonus() override;

    // "BONUS_REPLAY", "BONUS_ATTIC", "BONUS_INSTRUCTIONS_PLAY"; the others
    // go to the frame.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // Every activation opens the instructions.
    void onActivated() override;
    void onInitialize() override;
    void setMode(int newMode, int newRound) override;
    void onPenaltyExpired(const std::string& step) override;
    void onItemsClicked(const Vantor::MouseMessageData& at) override;
    void setUpItems() override;
    void restartHintCountdown(bool soon) override;
    void onHintCountdownExpired() override;
    void onWrongClick() override;
    // Stops the clock and the clicks; the end follows 500 ms later.
    void onTimeUp() override;
    // BUILD and MOVE: the held copy follows the mouse, and a drag ends on
    // release; never consumed.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    bool onLeftUp(const Vantor::MouseMessageData& at) override;

    void showInstructions();
    void startGame();
    // Play begins: the round runs, takes clicks, the clock goes.
    void beginPlay();
    void showPrize();
    // Records nothing twice: runs once per round, won or lost.
    void endBonusRound();
    void deliverFoundItem(FindableItem& item, const Vantor::MouseMessageData& at);

    // The games.
    // The pair whose halves' names hold the item's key; null when none.
    BonusItemPair* pairOf(FindableItem& item) const;
    // The item joins its pair, or starts one; an item of neither half
    // joins none (logged).
    void addToPairs(FindableItem& item);
    void removeCopies();
    void setSecondHalvesVisible(bool visible);
    bool allPairsDone() const;
    void buildOrMoveClick(FindableItem& item, const Vantor::MouseMessageData& at);
    void matchClick(FindableItem& item);
    void combineClick(FindableItem& item);
    void dragHeldItem(const Vantor::MouseMessageData& at);
    void releaseHeldItem(const Vantor::MouseMessageData& at);
    void dropHeldItem();
    // The first half of a held pair is put down on its second half.
    void putDown(BonusItemPair& pair);
    // The next star; a pair beyond the mode's stars lights none (logged).
    void lightStar(int index);
    // The scale of the prize at the location in the mode; 1 outside the
    // bonus locations and games.
    static float prizeScale(int location, int mode);

    Vantor::VtVector<Vantor::SmartPtr<BonusItemPair>> pairs;
    Vantor::SmartPtr<FindableItem> heldItem;
    Vantor::SmartPtr<FindableItem> prize;
    Vantor::SmartPtr<FindableItem> board;
    Vantor::SmartPtr<FindableItem> finalImage;
    std::array<Vantor::SmartPtr<Vantor::Label>, kCombineRows> combineLabels;
    Vantor::SmartPtr<Vantor::Label> titleLabel;
    bool dragged = false;
    Vantor::Point_t<float> pressPoint{0.0f, 0.0f};
    // How often the end ran (once per round).
    int endCount = 0;

private:
    void setUpScreen();
    void placeStars();
    void makeCombineLabels();
    // The copy of the item's half over it, highlighted.
    FindableItem* showCopyOf(BonusItemPair& pair, const FindableItem& item);
    void sendToRow(FindableItem& copy, bool firstHalf);
    void matchMade(BonusItemPair& pair);
    void finishMatch(const Vantor::SmartPtr<BonusItemPair>& pair);
    void showPrizeWhenAllDone();
    void recordWin();
    void openEndDialog(bool won);
    // Lowers the board by its height, then the step.
    void lowerBoard(void (SceneGameBonus::*then)());
    void revealBuild();
    float sceneWidth() const;
    float sceneHeight() const;

    bool m_ended = false;
};

} // namespace nookery5
