#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/VtVector.h"
#include "games/nookery5/rounds/ItemGroup.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery_shared/CameraFlash.h"
#include "games/nookery_shared/SelectionRules.h"
#include "games/nookery_shared/ToolRules.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
class Button;
class Label;
class Sprite;
} // namespace Vantor

namespace nookery_shared {
class RequestBubble;
}

namespace nookery5 {

class FindableItem;
class Nookery5Player;

// The hidden-object round of a location: a story round (mode 5: 15
// customers against a 300 s countdown) or a blitz round (mode 0: every item
// group of the scene is a customer, the clock counts up). Customers stand
// in five places along the bottom, each with a request bubble for one item
// group; a clicked item that a customer wants flies to it (a script
// animation), a customer whose list is empty pays and the next one comes.
// The round ends when every customer has been served or the clock runs
// out: trophies, then the result dialog. Special items (hints,
// thermometers, cameras, explodables, the collectable) are the round's
// tools; each is found once per player and location in the story.
class SceneGame : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};

    static constexpr int kPlaces = 5;
    static constexpr int kStoryClockMs = 300000;
    static constexpr int kSpecialHints = 4;

    SceneGame();
    ~SceneGame() override;

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // The frame's update, then the camera's flash.
    void update(int elapsedMs) override;
    // A tutorial, or play at once.
    void onActivated() override;
    void onInitialize() override;
    void setMode(int newMode, int newRound) override;
    void onPenaltyExpired(const std::string& step) override;
    void onItemsClicked(const Vantor::MouseMessageData& at) override;
    void setUpItems() override;
    void restartHintCountdown(bool soon) override;
    void onHintCountdownExpired() override;
    void onTimeUp() override;
    void endRound() override;
    virtual void deliverFoundItem(FindableItem& item);
    // The thermometer's frames follow the cursor; never consumed.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    void updateBubbleHeat(nookery_shared::RequestBubble& bubble) override { updateBubbleThermometer(bubble); }

    // Set-up and customers.
    void startPlay();
    void addRequestBubble();
    // The 15 groups of a fresh story round, chosen from customerQueue and
    // stored in the player.
    void selectItems();
    int pendingTutorial() const;
    bool showTutorial(int kind, bool atStart);

    // Play and result.
    void foundItemArrived(FindableItem& item);
    void customerServed(int count);
    void submitBlitzTime(bool share);
    void askToShareBlitzTime();

    // Tools and hints.
    void takeHint(FindableItem& item);
    void takeThermometer(FindableItem& item);
    void takeCamera(FindableItem& item);
    void takeExplodable(FindableItem& item);
    void takeCollectable(FindableItem& item);
    void collectHint();
    void useThermometer();
    void useCamera();
    void startCameraFlash();
    void openSpecial();
    void openExplodable(FindableItem& item);
    void showCollectablePhoto(FindableItem& item);
    void changeHints(int delta);
    void doHint();
    void showHintOnBubbles();
    void updateMoreHintsButton();
    void hideFoundSpecials();
    bool sparkleToolItem(const std::string& prefix, int count);
    void sparkleCustomerItem();
    void updateBubbleThermometer(nookery_shared::RequestBubble& bubble);
    int thermometerLevel(const FindableItem& item, const Vantor::Point_t<float>& point) const;
    // The hints held: the player's in a story round, the round's in blitz.
    int hintsHeld() const;
    // Runs the effect of the pending tool by the tutorial's number.
    void runPendingTool(int kind);

    // Trophies.
    static void playTrophySound();
    void checkRoundTrophies();
    // The first trophy this round has won and not shown; -1 for none.
    int chooseTrophy() const;
    bool trophyCondition(int trophy) const;
    // Whether the current player has won the trophy (true without one, so
    // that nothing is awarded).
    bool trophyFound(int trophy) const;

    // The round's group of that id; null when it has none.
    ItemGroup* groupOf(int groupId) const;
    // Whether the round has a group of that id with an item still to find.
    bool hasItemsLeft(int groupId) const;
    // The place whose customer asks for the item; -1 for none.
    int placeRequesting(const FindableItem& item, bool force) const;
    bool isStory() const { return mode == kStoryMode; }
    // The node of that name below the scene as an item; null when absent.
    FindableItem* specialItem(const std::string& name) const;

    std::array<int, 5> quota{};
    int customersCreated = 0;
    int hintItemsLeft = 0;
    int blitzHints = 0;
    int hintStreak = 0;
    int thermometerStreak = 0;
    Vantor::Point_t<float> cursor{0.0f, 0.0f};
    std::array<Vantor::SmartPtr<nookery_shared::RequestBubble>, kPlaces> bubbles;
    Vantor::SmartPtr<Vantor::Label> hintCountLabel;
    Vantor::SmartPtr<Vantor::Button> hintButton;
    Vantor::SmartPtr<Vantor::Sprite> itemCountBox;
    Vantor::SmartPtr<Vantor::Label> foundCountLabel;
    Vantor::SmartPtr<Vantor::Label> totalCountLabel;
    Vantor::VtVector<Vantor::SmartPtr<ItemGroup>> groups;
    // The same groups by id: a scene may hold many items, and a search of the
    // list for each of them grows with the square of their number.
    std::unordered_map<int, ItemGroup*> groupById;
    std::vector<unsigned int> customerQueue;
    // The flash's time, overlay and item copies.
    nookery_shared::CameraFlash flash{nookery_shared::kNookery5Tools};
    Vantor::SmartPtr<Vantor::Sprite> flashSprite;
    Vantor::SmartPtr<Vantor::Sprite> whiteOverlay;
    Vantor::SmartPtr<FindableItem> pendingTool;
    // Served customers whose star animation is awaited (counts 10-15).
    std::array<bool, 16> starAwaited{};

private:
    std::shared_ptr<Nookery5Player> storyPlayer() const;
    void placeStars();
    void placeBlitzCounter();
    void makeFlashSprites();
    // Takes the special item: found, its flag in the story, its trophy
    // sound, pending, then its tutorial or its effect.
    void takeSpecial(FindableItem& item, int tutorial);
    void awaitStar(int count, nookery_shared::RequestBubble& bubble);
    void showResult(const std::string& sound, const std::string& header, const std::string& message, bool twoButtons,
                    const std::string& command, int starFrame);
    void startMusicLoop();

    bool m_playStarted = false;
};

} // namespace nookery5
