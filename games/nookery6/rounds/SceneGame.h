#pragma once
#include "games/nookery6/rounds/RoundTools.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery_shared/SelectionRules.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
class Label;
class ParticleEffect;
class Sprite;
} // namespace Vantor

namespace nookery_shared {
class RequestBubble;
}

namespace nookery6 {

class FindableItem;
class ItemGroup;

// The hidden-object round: a painted scene of findable items and up to
// five customers at the bottom, each asking through a request bubble for
// items of one group of alike items. A standard round (mode 1) counts five
// minutes down and is won by serving customers (15 for gold); a blitz round
// (mode 0) counts up and is over when every group has been served. The
// game's scripts fly found items and stars and report back by message. The
// hints, the tools and the proximity cursor are its RoundTools.
class SceneGame : public SceneGameBase, public iCustomerPlaces {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};

    static constexpr int kStandardClock = 300000;
    static constexpr int kMusicLoopDelay = 6000;

    SceneGame();
    ~SceneGame() override;

    // Every message of the round; others go to the base.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // The round base's frame, then the tools' (the camera's flash).
    void update(int elapsedMs) override;
    // The base's set-up (with setUpItems), then the round's own parts.
    void onFirstShow() override;
    // The opening tutorial, or at once the start of play.
    void onActivated() override;
    // Stores mode and round, sets the clock and the quota, saves the
    // players. Mode 1 counts down from 300000 ms; every other mode counts up.
    void setMode(int mode, int round) override;
    // "StartMusicLoop"; any other name goes to the base.
    void onStep(const std::string& name) override;
    // The first pressed item: a wanted item goes to its customer, a tool
    // does its work.
    bool onItemClicked(const Vantor::MouseMessageData& at) override;
    // The groups, the order customers ask for them, the customer target.
    void setUpItems() override;
    void resetIdleDelay(bool shortDelay) override;
    void onIdle(int value) override;
    // Stops the clock once; the trophies follow after a short pause.
    void onRoundOver() override;
    // The end dialog by the result, or the trip's end.
    void endRound() override;
    void updateBubbleHeat(nookery_shared::RequestBubble& bubble) override;

    // Input: the gag key at location 9 (never consumed), the mouse for the
    // tools, the passport at location 15.
    bool onKeyDown(const Vantor::KeyboardMessageData& key) override;
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // Music and the first five customers.
    void startRound();

    // Item groups.
    std::shared_ptr<ItemGroup> findGroup(const Vantor::UTF8String& name) const;
    // Whether the scene has a group of that name with an item still to find.
    bool hasItemsLeft(const Vantor::UTF8String& name) const;
    void selectItems();
    void hideFoundSpecialItems();
    // The items of the group of the next customer; empty when the queue is
    // empty, or the name has no group or no item left.
    std::vector<Vantor::SmartPtr<FindableItem>> nextRequestGroup();
    void removeFromGroup(FindableItem& item);

    // Customers.
    void addRequestBubble();
    // Sends a found item to the customer who wants it; false (a wrong
    // click) when nobody does.
    virtual bool deliverFoundItem(FindableItem& item);
    void onFoundItemArrived(FindableItem& item);
    void onCustomerServed(int n);
    void highlightStar(Vantor::GameNode* star);
    nookery_shared::RequestBubble* customerBubble(int place) const override;

    // The blitz result: the time stored, uploaded when asked, then the best
    // times.
    void submitBlitzTime(bool upload);

    std::array<int, 5> itemQuota{};
    int customersArrived = 0;
    bool gagRunning = false;
    // The node tree owns the bubbles.
    std::array<nookery_shared::RequestBubble*, kPlaces> customerSlots{};
    Vantor::SmartPtr<Vantor::Sprite> blitzCountBox;
    Vantor::SmartPtr<Vantor::Label> blitzFoundLabel;
    Vantor::SmartPtr<Vantor::Label> blitzTargetLabel;
    std::vector<std::shared_ptr<ItemGroup>> itemGroups;
    // The same groups by name: a scene may hold many items, and a search of
    // the list for each of them grows with the square of their number.
    std::unordered_map<std::string, std::shared_ptr<ItemGroup>> groupByName;
    std::vector<Vantor::UTF8String> requestQueue;
    Vantor::SmartPtr<Vantor::ParticleEffect> starHighlight;
    // The hints, the tools and the proximity cursor.
    RoundTools tools{*this, *this};

private:
    // The location's number, 1-16; 0 (logged) outside it.
    int location() const;
    // The customer place whose bubble wants the item; -1.
    int placeRequesting(const FindableItem& item, bool force) const;
    // Customers counted so far, and those whose last item is still on its
    // way to them.
    int customersFilled() const;
    void buildStars();
    void buildBlitzCounter();
    // The serving of the last customer: the round is over at once.
    void lastCustomerServed();
    void fadeOutAndRemove(const char* groupName, Vantor::Sprite& node, int durationMs);
    void onStarDone(const std::string& command);
    void resumeRound();
    void endBlitzRound();
    void answerShareQuestion(Vantor::GameNode* sender);
    // The end dialog on the scene, input paused.
    void showEndDialog(Vantor::Dialog& dialog);

    // The customers whose star the script is animating (1-15).
    std::set<int> m_starsAwaited;
    bool m_tenthCustomerCheered = false;
};

} // namespace nookery6
