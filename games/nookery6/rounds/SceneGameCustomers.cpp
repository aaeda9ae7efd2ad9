// Customers: their arrival, a clicked item, its delivery and flight, and
// the counting of served customers.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Sprite.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/RequestBubble.h"

#include <climits>

namespace nookery6 {

namespace {

// Left edge of place 0; the next places follow at kPlaceStep, so places 0, 1 and 2 lie at x 3, 163
// and 323.
constexpr float kPlaceX = 3.0f;
constexpr float kPlaceStep = 160.0f;
constexpr float kBubbleRestY = 532.0f;
constexpr float kBubbleEntryY = 601.0f;
constexpr int kBubbleEntryMs = 800;
// In a standard round the clock runs down in milliseconds, so a high value means early. Below
// kLateFindBelow, fewer than ten seconds are left.
constexpr int kEarlyFindAbove = 297000;
constexpr int kLateFindBelow = 10000;
constexpr int kCelebratedCustomers = 10;

float placeX(int place) { return kPlaceX + kPlaceStep * static_cast<float>(place); }

// The star frame and sound of the n-th customer served in a standard round.
struct StarBand {
    int from;
    int frame;
    const char* sound;
};
// Searched from the top, and the first row whose "from" is reached wins, so the rows must stay in
// falling order. Customer 14 passes 15, stops at 13 and gets frame 4; the row with 0 catches the
// rest, without a sound.
constexpr StarBand kStarBands[] = {
    {15, 5, "SFX_gold_burst"},
    {13, 4, "SFX_silver_burst"},
    {10, 3, "SFX_plain_burst"},
    {0, 2, nullptr},
};

// Adds to the time played, stopping at the largest count rather than
// wrapping after some 24.8 days.
void addTimePlayed(Nookery6Player& player, int ms)
{
    // Summed in long long, so the addition itself cannot overflow an int. A negative span adds
    // nothing; 2147483000 plus 1000 is stored as 2147483647.
    const long long total = static_cast<long long>(player.timePlayed) + std::max(ms, 0);
    player.timePlayed = static_cast<int>(std::min<long long>(total, INT_MAX));
}

} // namespace

// Returns the lowest place whose bubble asks for the item, or -1. A click asks with force false;
// an item at the end of its flight asks with force true, because it has already been handed to a
// bubble.
int SceneGame::placeRequesting(const FindableItem& item, bool force) const
{
    for (int i = 0; i < kPlaces; ++i)
        if (customerSlots[static_cast<std::size_t>(i)]
            && customerSlots[static_cast<std::size_t>(i)]->isRequesting(item, force))
            return i;
    return -1;
}

// Brings in one customer if the target leaves room, a place is free and there are items to ask
// for; otherwise it changes nothing on the counter. onCustomerServed calls it after each customer
// short of the target.
void SceneGame::addRequestBubble()
{
    if (customersArrived >= customerTarget)
        return;
    int place = -1;
    // The leftmost free place is taken. It is looked for before a request group is drawn, so a
    // full counter uses up no group.
    for (int i = 0; i < kPlaces && place < 0; ++i)
        if (!customerSlots[static_cast<std::size_t>(i)])
            place = i;
    if (place < 0)
        return;
    std::vector<Vantor::SmartPtr<FindableItem>> items = nextRequestGroup();
    if (items.empty())
        return;
    nookery_shared::RequestBubble::ItemList list;
    for (const auto& item : items)
        list.push_back(Vantor::SmartPtr<nookery_shared::FindableItemBase>(item.get()));
    // How many items are asked for depends on the mode and on the size of the group, which may
    // differ from that number.
    const int count =
        nookery_shared::requestCount(nookery_shared::kNookery6Selection, mode, static_cast<int>(items.size()));
    Vantor::SmartPtr<nookery_shared::RequestBubble> bubble = new nookery_shared::RequestBubble(count, list);
    customerSlots[static_cast<std::size_t>(place)] = bubble.get();
    addComponent(bubble, true);
    const float x = placeX(place);
    // Starts at the entry height; the line below moves it 69 units up, from 601 to 532, at an
    // unchanged x.
    bubble->setPosition(x, kBubbleEntryY);
    if (animationGroup()) {
        auto group = std::make_shared<Vantor::ModifierGroup>("AddNewRequestBubble", true);
        animationGroup()->addChild(group);
        group->addChild(
            Vantor::ModifierLocationLine::create(bubble.get(), x, kBubbleEntryY, x, kBubbleRestY, kBubbleEntryMs, 0));
    }
    // Arrivals stay silent until customersArrived has passed kPlaces, the number that fit on the
    // counter at once.
    if (customersArrived > kPlaces)
        playRoundSound("SFX_customer_appears");
}

int SceneGame::customersFilled() const { return nookery_shared::customersFilled(customersServed, customerSlots); }

// Null for an empty place as well as for a number out of range, so callers must check.
nookery_shared::RequestBubble* SceneGame::customerBubble(int place) const
{
    return place >= 0 && place < kPlaces ? customerSlots[static_cast<std::size_t>(place)] : nullptr;
}

// False means that no item was handled here: the round is over, nothing was hit, or no item was
// found for the click. An item that nobody asked for still gives true.
bool SceneGame::onItemClicked(const Vantor::MouseMessageData& at)
{
    if (roundOver || clickedItems.empty())
        return false;
    // The base takes a pocket or ambient item as a wrong click.
    SceneGameBase::onItemClicked(at);
    // While the camera flash runs, a photo copy stands for the real item.
    Vantor::SmartPtr<FindableItem> q = tools.itemUnderPhoto();
    if (!q)
        return false;
    const bool plural = q->pluralText().str() != "none";
    // Counts clicks on plural items in a row, wanted or not; one other item sets it back to 0. The
    // fifth in a row sets the flag, which is not cleared here.
    pluralStreak = plural ? pluralStreak + 1 : 0;
    if (pluralStreak > 4)
        pluralStreakFlag = true;
    switch (q->itemType) {
    case FindableItem::kNormal:
    case FindableItem::kMultiple:
        // Must come before the delivery: that may serve the last customer, and lastCustomerServed
        // reads this value.
        if (mode == kStandardMode && !tools.hints.isHintShowing())
            hintPicturesOnly = false;
        deliverFoundItem(*q);
        break;
    default: tools.onToolClicked(*q, at); break;
    }
    return true;
}

// Hands the item to the bubble at once and lets it fly there afterwards. The bubble's request is
// settled only in onFoundItemArrived, so several items can be under way together.
bool SceneGame::deliverFoundItem(FindableItem& item)
{
    const int place = placeRequesting(item, false);
    if (place < 0) {
        onWrongClick();
        return false;
    }
    nookery_shared::RequestBubble& bubble = *customerSlots[static_cast<std::size_t>(place)];
    penalty.wrongClicks = 0;
    item.shaking = false;
    item.found = true;
    if (mode == kStandardMode) {
        if (clock > kEarlyFindAbove)
            earlyFindFlag = true;
        if (clock < kLateFindBelow)
            lateFindFlag = true;
    }
    ++foundCount;
    checkQuickFinds();
    tools.onItemFound();
    bubble.deliverItem(item);
    // True once this customer has been sent the last item asked for, even if it is still flying.
    if (bubble.pendingDeliveries() < 1) {
        // Counted by the items sent, not by those arrived: with several
        // flights under way the last customer is served before the others
        // are counted.
        const int filledBefore = customersFilled() - 1;
        // With a target of 15, filledBefore is 14 for the last customer. Values 0 to 8 play the
        // low sound and 9 to 13 the middle one.
        if (filledBefore == customerTarget - 1)
            lastCustomerServed();
        else
            playRoundSound(static_cast<unsigned>(filledBefore) < static_cast<unsigned>(customerTarget - 6)
                               ? "SFX_LOWCOUNT_ITEMS_FILLED"
                               : "SFX_MIDDLECOUNT_ITEMS_FILLED");
        // The tenth customer, once a round.
        if (filledBefore + 1 == kCelebratedCustomers && !m_tenthCustomerCheered) {
            m_tenthCustomerCheered = true;
            playRoundSound("SFX_10_CUSTOMERS_SERVED");
        }
    }
    playRoundSound("SFX_item_glide");
    // If no script takes over the flight, the item counts as arrived at once; otherwise the
    // customer would go on waiting for it.
    if (!callRoundScript("animateFoundItem", static_cast<Vantor::GameNode*>(&item),
                         static_cast<Vantor::GameNode*>(&bubble), mode == kBlitzMode))
        onFoundItemArrived(item);
    stopSparkle();
    return true;
}

// Runs when the last item is sent, before it lands. roundOver blocks further clicks from here on,
// while the round's end follows later through onCustomerServed.
void SceneGame::lastCustomerServed()
{
    playRoundSound("SFX_LASTCOUNT_ITEM_FILLED");
    stopLowTimeWarning();
    playActive = false;
    roundOver = true;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (player) {
        player->replayingRound = false;
        // The standard clock runs down, so the time played is what is missing from it; the blitz
        // clock runs up and is the time itself. Other modes add nothing.
        if (mode == kStandardMode)
            addTimePlayed(*player, kStandardClock - clock);
        else if (mode == kBlitzMode)
            addTimePlayed(*player, clock);
        if (player->lastRoundOfTrip && !player->hintUsedThisTrip)
            tripWithoutHintFlag = true;
    }
    if (mode == kBlitzMode)
        blitzFinishedFlag = true;
    if (roundLocation() == 1)
        Vantor::callLuaGlobal(luaGlobal("killTheMouse"), static_cast<Vantor::GameNode*>(this));
    if (!hintPicturesOnly)
        hintPicturesFlag = false;
}

// The node leaves the scene by itself when the fade ends. Without an animation group nothing could
// run the fade, so it is marked for removal at once.
void SceneGame::fadeOutAndRemove(const char* groupName, Vantor::Sprite& node, int durationMs)
{
    if (!animationGroup()) {
        node.setObsolete(true);
        return;
    }
    auto group = std::make_shared<Vantor::ModifierGroup>(groupName, true);
    animationGroup()->addChild(group);
    auto fade = Vantor::ModifierAlpha::create(&node, 1.0f, 0.0f, durationMs);
    fade->setOptions(Vantor::Modifier::kRemoveTargetWhenDone);
    group->addChild(fade);
}

void SceneGame::onFoundItemArrived(FindableItem& item)
{
    // Keeps the item alive while the bubble and the group let go of it below.
    Vantor::SmartPtr<FindableItem> hold(&item);
    const int place = placeRequesting(item, true);
    if (place < 0)
        return;
    // An owning pointer, because the bubble is still handed to the star script after its place has
    // been cleared.
    Vantor::SmartPtr<nookery_shared::RequestBubble> bubble = customerSlots[static_cast<std::size_t>(place)];
    bubble->removeRequestedItem(item);
    removeFromGroup(item);
    fadeOutAndRemove("Fade and remove FoundItem", item, mode == kBlitzMode ? 250 : 500);
    if (bubble->remainingRequests() > 0) {
        playRoundSound("SFX_item_accepted");
        bubble->startJiggle();
        return;
    }
    playRoundSound("SFX_item_cash");
    const int n = ++customersServed;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Stored after each customer, so the score holds even if the round is left early.
    if (mode == kStandardMode && player)
        player->setRoundScore(player->currentContainer, player->currentRound, n);
    fadeOutAndRemove("Fade and remove RequestBubble", *bubble, mode == kBlitzMode ? 100 : 250);
    // Must be cleared before onCustomerServed runs, which looks for a free place for the next
    // customer.
    customerSlots[static_cast<std::size_t>(place)] = nullptr;
    if (mode == kStandardMode && n >= kCelebratedCustomers && n <= Nookery6Player::kPositions) {
        // Noted before the script starts, since without a script onStarDone follows immediately.
        // Customer 12 then reports "animateStarDone_12"; customer 9, below the limit, goes
        // straight to onCustomerServed.
        m_starsAwaited.insert(n);
        if (!Vantor::callLuaGlobalIfPresent(luaGlobal("animateStar"), static_cast<Vantor::GameNode*>(bubble.get()), n))
            onStarDone("animateStarDone_" + std::to_string(n));
    } else {
        onCustomerServed(n);
    }
    // Checked after the score is stored, so that this customer's round can count among those done.
    if (player && player->countDoneRounds() >= Nookery6Player::kAllRounds && !player->seenEndgameVignette) {
        player->completedEntireGame = true;
        player->highestTrip = Nookery6Player::kTrips;
    }
}

// Shows the new count, then either calls the next customer or, at the target, ends the round.
void SceneGame::onCustomerServed(int n)
{
    if (mode == kStandardMode) {
        // Customer n has star n - 1; a number beyond the stars of this scene changes none.
        if (n >= 1 && n <= static_cast<int>(stars.size()))
            for (const StarBand& band : kStarBands)
                if (n >= band.from) {
                    stars[static_cast<std::size_t>(n - 1)]->setFrame(band.frame);
                    if (band.sound)
                        playRoundSound(band.sound);
                    break;
                }
    } else if (blitzFoundLabel) {
        blitzFoundLabel->setText(Vantor::UTF8String(std::to_string(n)));
    }
    if (n < customerTarget)
        addRequestBubble();
    else
        onRoundOver();
}

// Puts the effect at the centre of the star: bounds from 100 to 140 give 120. A node that is not a
// sprite is ignored.
void SceneGame::highlightStar(Vantor::GameNode* star)
{
    auto* sprite = dynamic_cast<Vantor::Sprite*>(star);
    if (!sprite)
        return;
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    starHighlight = new Vantor::ParticleEffect(
        resources ? resources->getParticleLibrary("scenegame", "PARTICLE_HIGHLIGHT") : nullptr);
    const Vantor::BoundsRect bounds = sprite->worldBounds(false);
    starHighlight->setPosition(bounds.left + (bounds.right - bounds.left) * 0.5f,
                               bounds.top + (bounds.bottom - bounds.top) * 0.5f);
    starHighlight->becomeChildOf(this);
    starHighlight->chooseEmitter(0);
    Vantor::callLuaGlobal(luaGlobal("hideParticle"), static_cast<Vantor::GameNode*>(starHighlight.get()), 2000);
}

} // namespace nookery6
