/*
 * Keeps the number of hints, spends and earns them, and makes something sparkle when the idle
 * countdown runs out. The number changes through changeHints, which also refreshes the label and
 * the hint button. Hints earned from a hint item or the phone pass through flyHint and are added
 * in onHintArrived, which may come later than the click. The phone flags and blitzHints are kept
 * here, while the widgets, the mode and the countdown belong to the round.
 */
#include "games/nookery6/rounds/RoundHints.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/ToolSupport.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/ShuffleOrder.h"

#include <limits>
#include <vector>

namespace nookery6 {

namespace {

constexpr int kShortIdleDelay = 13000;
constexpr int kLongIdleDelay = 39000;
constexpr int kIdleSpread = 5000;
// No idle help once this many customers of a standard round are served.
constexpr int kLateServed = 10;
// Hint items a location holds.
constexpr int kHintItemsPerLocation = 4;
constexpr int kHintKind = FindableItem::kHint;

} // namespace

// Both arguments are kept as references, so the round and the places must outlive this object.
RoundHints::RoundHints(SceneGameBase& round, const iCustomerPlaces& places) : m_round(round), m_places(places) {}

// Defined here, where FindableItem is a complete type; the header only forward-declares it for
// phoneItem.
RoundHints::~RoundHints() = default;

void RoundHints::startRound()
{
    // A phone that rang while the opening tutorial showed still rings and
    // can be answered.
    phoneRang = false;
    // Adding nothing still clamps the stored number and refreshes the label and button: a saved -5
    // becomes 0.
    changeHints(0);
}

// A standard round without a current player falls back to blitzHints. changeHints chooses by the
// same test, so both must change together or a number would be read from one place and written to
// the other.
int RoundHints::hintsHeld() const
{
    if (m_round.mode == SceneGameBase::kStandardMode)
        if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
            return player->numberHints;
    return blitzHints;
}

// The sum is formed in double because the largest int plus 1 would overflow as an int. At 0 a
// delta of -1 leaves 0.
void RoundHints::changeHints(int delta)
{
    // The count comes from the saved profile, any int: the sum saturates.
    const int held = std::max(0, Vantor::saturatedInt(static_cast<double>(hintsHeld()) + delta));
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (m_round.mode == SceneGameBase::kStandardMode && player)
        player->numberHints = held;
    else
        blitzHints = held;
    if (m_round.hintCountLabel)
        m_round.hintCountLabel->setText(std::to_string(held));
    if (m_round.hintButton)
        m_round.hintButton->setEnabled(held > 0);
}

bool RoundHints::isHintShowing() const
{
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place)
        if (nookery_shared::RequestBubble* bubble = m_places.customerBubble(place); bubble && bubble->pictureMode())
            return true;
    return false;
}

// The number held is not tested here; that rests on changeHints disabling the button at 0.
void RoundHints::useHint()
{
    if (m_round.roundOver || isHintShowing())
        return;
    playToolSound("SFX_UI_button_hint");
    changeHints(-1);
    showHintPictures();
}

void RoundHints::showHintPictures()
{
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place)
        if (nookery_shared::RequestBubble* bubble = m_places.customerBubble(place))
            bubble->startPictureMode();
}

void RoundHints::updateMoreHintsButton()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player || player->isBonusRoundDue())
        return;
    auto* button = dynamic_cast<Vantor::Button*>(m_round.child("BUTTON_MOREHINTS", true));
    if (!button)
        return;
    // A blitz goes by the profile's running count. Other modes subtract the finds in the current
    // container from 4, so 3 found leaves the button enabled and 4 disables it.
    if (m_round.mode == SceneGameBase::kBlitzMode)
        button->setEnabled(player->numHintsLeftToFind > 0);
    else
        button->setEnabled(kHintItemsPerLocation - player->countSpecialItemsFound(player->currentContainer, kHintKind)
                           > 0);
}

// Lowers the count of hints left to find in every mode, though the button reads it in a blitz
// alone. The button itself is refreshed later, in onHintArrived.
void RoundHints::useHintItem(FindableItem& item)
{
    playToolSound("SFX_UI_get_hint");
    // The count comes from the saved profile, any int: it stops at the least.
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
        if (player->numHintsLeftToFind > std::numeric_limits<int>::min())
            --player->numHintsLeftToFind;
    flyHint(item);
}

void RoundHints::flyHint(FindableItem& item)
{
    // A true answer means the script has taken over the item and the hint is added when its flight
    // is done. Going on from here as well would add it twice.
    if (callRoundScript("animateFoundHint", &item))
        return;
    item.setVisible(false);
    onHintArrived();
}

void RoundHints::onHintArrived()
{
    changeHints(1);
    updateMoreHintsButton();
}

// phoneRang is recorded but not tested here, and it stays set until startRound. Without a phone
// item neither flag changes.
void RoundHints::ringCellphone()
{
    if (!phoneItem)
        return;
    callRoundScript("ringingHello", phoneItem.get());
    phoneRang = true;
    phoneRinging = true;
}

void RoundHints::stopCellphoneRing()
{
    if (!phoneItem)
        return;
    phoneRinging = false;
    callRoundScript("stopCellphoneRing", phoneItem.get());
}

void RoundHints::onCellphoneFound(FindableItem& item)
{
    if (!phoneRinging)
        return;
    m_round.phoneAnsweredFlag = true;
    m_round.stopSparkle();
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    // A separate star is made at the phone's position, so what flies, or is hidden when there is
    // no script, is the star and not the phone. Without an application it gets a null image.
    // Unlike useHintItem, this leaves the profile's count of hints left to find alone.
    Vantor::SmartPtr<FindableItem> star(new FindableItem(
        item.x(), item.y(), resources ? resources->getImage("scenegame", "CELLPHONE_HINT_STAR") : nullptr));
    star->becomeChildOf(&m_round);
    // Clears phoneRinging, so another click on the phone returns at the top and earns nothing.
    stopCellphoneRing();
    playToolSound("SFX_UI_get_hint");
    flyHint(*star);
}

void RoundHints::resetIdleDelay(bool shortDelay)
{
    m_round.idleCountdown = (shortDelay ? kShortIdleDelay : kLongIdleDelay) + randomInt(0, kIdleSpread);
}

void RoundHints::onIdle()
{
    // Restarted before anything else, since several paths below return early and the next idle
    // help would otherwise have no fresh delay.
    resetIdleDelay(true);
    if (m_round.hintSparkle)
        m_round.hintSparkle->setScale(1.0f);
    if (m_round.mode == SceneGameBase::kStandardMode && m_round.customersServed >= kLateServed)
        return;
    struct Tool {
        const char* prefix;
        int count;
    };
    // Each prefix gets its own roll and is searched only when the roll gives 9. If none of its
    // items is visible, the loop goes on to the next prefix, and a requested item is the last
    // resort.
    for (const Tool& tool : {Tool{"hint_", 4}, Tool{"thermometer_", 2}, Tool{"camera_", 3}})
        if (randomInt(0, 10) == 9 && sparkleToolItem(tool.prefix, tool.count))
            return;
    sparkleRequestedItem();
}

// With "camera_" and 3 it looks up camera_1 to camera_3. Missing nodes and nodes that are not
// sprites drop out at the cast.
bool RoundHints::sparkleToolItem(const std::string& prefix, int count)
{
    std::vector<Vantor::Sprite*> visible;
    for (int n = 1; n <= count; ++n)
        if (auto* node = dynamic_cast<Vantor::Sprite*>(m_round.child(prefix + std::to_string(n), true));
            node && node->isVisible())
            visible.push_back(node);
    if (visible.empty())
        return false;
    // Taking the front after a shuffle is the random pick; the list must not be empty, which the
    // check above ensures.
    nookery_shared::shuffleEntries(visible);
    m_round.showSparkleOnItem(visible.front(), &m_round);
    return true;
}

void RoundHints::sparkleRequestedItem()
{
    std::vector<nookery_shared::RequestBubble*> occupied;
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place)
        if (nookery_shared::RequestBubble* bubble = m_places.customerBubble(place))
            occupied.push_back(bubble);
    if (occupied.empty())
        return;
    nookery_shared::shuffleEntries(occupied);
    // One bubble is drawn, not one item. If it has no requested item nothing sparkles this time,
    // and no other bubble is tried.
    if (nookery_shared::FindableItemBase* wanted = occupied.front()->firstRequestedItem())
        m_round.showSparkleOnItem(wanted, &m_round);
}

} // namespace nookery6
