// The collection tray: picked junk flies into it as a copy, lines up, goes
// back into the drawer one item at a time after a wrong answer, and drops
// out of view when the round is won. The script animates; the scene
// computes targets and times.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/gui/Button.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/bonus/TrayLayout.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <algorithm>
#include <cmath>

namespace nookery6 {

namespace {

// A flight's time follows its distance: 300 across and 400 down is 500 units, so 350 ms. The
// arrival message then waits kArrivalExtraMs longer, until 400 ms.
constexpr float kFlightMsPerUnit = 0.7f;
constexpr int kArrivalExtraMs = 50;
constexpr int kLongestFlightMs = 60000;
constexpr int kCleanUpExtraMs = 150;
constexpr float kTrayShadowOffset = 1.0f;
constexpr float kTrayShadowAlpha = 0.7f;
constexpr float kReturnThreshold = 0.9f;
constexpr float kPutBackGap = 5.0f;
constexpr float kPutBackLowest = 595.0f;
constexpr int kReturnTries = 501;
constexpr int kBounceHopTries = 250;
constexpr int kBounceTries = 500;
constexpr int kFirstDropDelayMs = 100;
constexpr int kDropStepMs = 300;
constexpr float kDropDepth = 300.0f;

// The right and bottom edges of the node's quad bounds.
Vantor::Point_t<float> quadEdges(const Vantor::Sprite& sprite)
{
    const Vantor::RectF quad = sprite.geometry()->bounds();
    return {quad.x + quad.w, quad.y + quad.h};
}

// A flight from a place that data put beyond any screen is held to a
// minute, so that the waits counted on from it stay in range.
int flightMs(const Vantor::GameNode& node, float x, float y)
{
    return std::min(Vantor::saturatedInt(kFlightMsPerUnit * std::hypot(x - node.x(), y - node.y())), kLongestFlightMs);
}

} // namespace

// A copy makes the flight while the drawer's own item is hidden and taken out of drawerItems. The
// copy sits in travellingItem until "arrivedAtCollectionTray" puts it into trayItems, so the
// tray's size here does not yet include it.
void SceneGameBonus::moveToCollectionTray(FindableItem& item)
{
    travellingItem = new FindableItem(item);
    FindableItem& copy = *travellingItem;
    copy.becomeChildOf(this);
    copy.setPosition(item.x(), item.y());
    copy.homeX = item.x();
    copy.homeY = item.y();
    copy.inCollectionTray = true;
    copy.updateCoinValueSprite();
    copy.setRotation(0.0f);
    copy.buildShadowImage();
    copy.shadowOffset = kTrayShadowOffset;
    copy.shadowAlpha = kTrayShadowAlpha;
    copy.setVisible(true);
    const float scale = TrayLayout::scaleFor(quadEdges(copy).x, quadEdges(copy).y);
    // Puts the lower edge of the scaled item on the tray's line. With a bottom edge at 40 and a
    // scale of 0.5, the item's position is 20 above the line.
    const float targetY = TrayLayout::kLine - quadEdges(copy).y * scale;
    copy.setScale(scale);
    float targetX = 0.0f;
    const int count = static_cast<int>(trayItems.size());
    // With blanks, the next item belongs to the blank whose index equals the number already in the
    // tray, and is centred by half its scaled right edge.
    if (hasBlankLayout()) {
        const bool placeLeft = count < static_cast<int>(m_ValueBlanks.size()) && m_ValueBlanks[count];
        if (placeLeft)
            targetX = m_ValueBlanks[count]->x() - quadEdges(item).x * scale * 0.5f;
        // At this point the original is still visible and still in drawerItems, so freeing the
        // travelling slot and resetting two flags undoes the pick. No message has been booked yet.
        if (!placeLeft || isSetComplete() || targetX <= 0.0f) {
            // The equation has no place for it: the pick is called off.
            copy.setVisible(false);
            travellingItem = nullptr;
            item.selectable = true;
            item.found = false;
            return;
        }
    } else {
        // Spacing is worked out for the tray with the new item in it. With two items there and a
        // spacing of s, they move to s and 2s, each less kShift, and the new one flies to 3s less
        // kShift.
        const int spacing = TrayLayout::spacing(count + 1);
        int x = spacing - TrayLayout::kShift;
        for (const auto& trayItem : trayItems) {
            callRoundScript("pushOver", static_cast<Vantor::GameNode*>(trayItem.get()), x);
            x += spacing;
        }
        targetX = static_cast<float>(x);
    }
    // Hidden during the flight, since the last tray item is about to change. updatePutBackButton
    // brings it back on arrival.
    if (m_PutBackButton) {
        m_PutBackButton->setEnabled(false);
        m_PutBackButton->setVisible(false);
    }
    playBonusSound("SFX_BONUS_MOVETOCOLLECTIONTRAY");
    const int ms = flightMs(copy, targetX, targetY);
    // If the script does not take the call, the copy jumps to its place; the arrival message is
    // booked either way, so the round still moves on.
    if (!callRoundScript("moveToCollectionTray", static_cast<Vantor::GameNode*>(&copy), targetX, targetY, ms))
        copy.setPosition(targetX, targetY);
    awaitScript("arrivedAtCollectionTray", "arrivedAtCollectionTray", ms + kArrivalExtraMs,
                static_cast<Vantor::GameNode*>(this), ms + kArrivalExtraMs);
    item.setVisible(false);
    // Comes last because it may drop a reference to the item. The pointers held in onItemClicked
    // and update keep the caller's item valid until they return.
    drawerItems.erase(std::remove(drawerItems.begin(), drawerItems.end(), Vantor::SmartPtr<FindableItem>(&item)),
                      drawerItems.end());
}

// Closes or opens gaps after the tray's size has changed. Blanks have fixed places, so nothing is
// moved in that layout.
void SceneGameBonus::respaceTray()
{
    if (hasBlankLayout())
        return;
    const int count = static_cast<int>(trayItems.size());
    for (int i = 0; i < count; ++i)
        callRoundScript("pushOver", static_cast<Vantor::GameNode*>(trayItems[static_cast<std::size_t>(i)].get()),
                        TrayLayout::slotX(i, count));
}

// Ties the button to the newest tray item, the one sendTrayItemBack would take. It fades away with
// an empty tray and is not offered in PICKING mode.
void SceneGameBonus::updatePutBackButton()
{
    if (!m_PutBackButton)
        return;
    if (isBonusMode("PICKING")) {
        m_PutBackButton->setVisible(false);
        return;
    }
    if (trayItems.empty()) {
        m_PutBackButton->setEnabled(false);
        if (!callRoundScript("fadeOutPutBackArrow", static_cast<Vantor::GameNode*>(m_PutBackButton.get())))
            m_PutBackButton->setVisible(false);
        return;
    }
    FindableItem& last = *trayItems.back();
    const Vantor::Point_t<float> edges = quadEdges(last);
    const float buttonBottom = quadEdges(*m_PutBackButton).y;
    const float x = last.x() + edges.x * 0.5f + kPutBackGap;
    float y = last.y() + edges.y * 0.5f + 1.0f;
    // Keeps the button's lower edge at 595 or above. With a bottom edge of 40, a y of 590 would
    // reach 610, so y becomes 575.
    if (y + buttonBottom * 0.5f > kPutBackLowest)
        y = kPutBackLowest - buttonBottom * 0.5f;
    m_PutBackButton->setPosition(x, y);
    m_PutBackButton->becomeChildOf(this);
    last.becomeChildOf(this);
    m_PutBackButton->setEnabled(true);
    if (!callRoundScript("fadeInPutBackArrow", static_cast<Vantor::GameNode*>(m_PutBackButton.get())))
        m_PutBackButton->setVisible(true);
}

// Takes the newest item, and one at a time: with a flight under way the call does nothing. As in
// the flight to the tray, a copy travels and the tray's own item is hidden.
void SceneGameBonus::sendTrayItemBack()
{
    if (travellingItem)
        return;
    clickedItems.clear();
    if (trayItems.empty())
        return;
    if (m_PutBackButton) {
        m_PutBackButton->setEnabled(false);
        m_PutBackButton->setVisible(false);
    }
    Vantor::SmartPtr<FindableItem> leaving = trayItems.back();
    travellingItem = new FindableItem(*leaving);
    FindableItem& copy = *travellingItem;
    copy.buildShadowImage();
    copy.inCollectionTray = false;
    copy.updateCoinValueSprite();
    copy.found = false;
    copy.setThreshold(kReturnThreshold);
    copy.setPosition(leaving->x(), leaving->y());
    copy.homeX = leaving->x();
    copy.homeY = leaving->y();
    copy.becomeChildOf(this);
    copy.setVisible(true);
    // Needs travellingItem to be set already, because the target is tested against the size of the
    // item in flight.
    const Vantor::Point_t<float> target = findReturnTarget();
    const int ms = flightMs(copy, target.x, target.y);
    if (!callRoundScript("sendToContainer", static_cast<Vantor::GameNode*>(&copy), target.x, target.y, ms))
        copy.setPosition(target.x, target.y);
    // The bounce is due when the flight ends and the clean-up 150 ms after that, so a flight of
    // 350 ms gives 350 and 500. The clean-up must come second: it records where the item came to
    // rest.
    awaitScript("bounceJunk", "bounceJunk", ms, static_cast<Vantor::GameNode*>(this), ms);
    awaitScript("cleanupReturnedJunk", "cleanUpReturnedJunk", ms + kCleanUpExtraMs,
                static_cast<Vantor::GameNode*>(this), ms + kCleanUpExtraMs);
    leaving->setVisible(false);
    // Removed before respaceTray, so the remaining items are spaced for the smaller count.
    trayItems.pop_back();
    respaceTray();
}

// Larger y is further down, so the point must lie under the bar's lower edge; a point exactly on
// it fails. Without a bar nothing is ruled out.
bool SceneGameBonus::isBelowBar(float y) const
{
    const auto* bar = dynamic_cast<const Vantor::Sprite*>(uiBar());
    return !bar || bar->y() + quadEdges(*bar).y < y;
}

// Tries random points until one fits the box and lies under the bar. The limit on tries keeps a
// full or narrow box from holding up the game.
Vantor::Point_t<float> SceneGameBonus::findReturnTarget()
{
    Vantor::Rand& random = drawerRandom();
    for (int tries = 0; travellingItem && tries < kReturnTries; ++tries) {
        const auto x = static_cast<float>(random.nextInt(50, 750));
        const auto y = static_cast<float>(random.nextInt(0, 500));
        if (fitsBox(x, y, *travellingItem) && isBelowBar(y))
            return {x, y};
    }
    // No place below the bar: the middle of the box.
    return {(m_BoxCorners[0].x + m_BoxCorners[3].x) / 2.0f, (m_BoxCorners[0].y + m_BoxCorners[3].y) / 2.0f};
}

// Finds a nearby resting place. The first 250 tries hop up and sideways by the full distance, the
// rest go down by half of it. From (300, 300) with dx 40 and dy 50 that means (340, 250) or (260,
// 250), later (280, 325) or (320, 325). If none fits, the item stays where it landed.
void SceneGameBonus::bounceReturnedJunk()
{
    if (!travellingItem)
        return;
    FindableItem& item = *travellingItem;
    playBonusSound("SFX_BONUS_RETURNTOJUNKDRAWER");
    Vantor::Rand& random = drawerRandom();
    const auto dx = static_cast<float>(random.nextInt(35, 60));
    const auto dy = static_cast<float>(random.nextInt(35, 60));
    float x = item.x();
    float y = item.y();
    bool found = false;
    for (int failed = 0; failed <= kBounceTries && !found; ++failed) {
        const int side = random.nextInt(0, 2);
        float tryX = 0.0f;
        float tryY = 0.0f;
        if (failed < kBounceHopTries) {
            tryX = side == 0 ? item.x() + dx : item.x() - dx;
            tryY = item.y() - dy;
        } else {
            tryX = side == 0 ? item.x() - dx / 2.0f : item.x() + dx / 2.0f;
            tryY = item.y() + dy / 2.0f;
        }
        if (fitsBox(tryX, tryY, item) && isBelowBar(tryY)) {
            x = tryX;
            y = tryY;
            found = true;
        }
    }
    item.tiltLarge();
    item.randomizeScale();
    if (!callRoundScript("bounceItem", static_cast<Vantor::GameNode*>(&item), x, y))
        item.setPosition(x, y);
    if (item.isDice())
        item.rollDice();
}

// The travelling copy itself becomes the drawer's item, with its resting place as its new home. It
// is in drawerItems before the message empties travellingItem, so it is held throughout.
void SceneGameBonus::cleanUpReturnedJunk()
{
    if (!travellingItem)
        return;
    FindableItem& item = *travellingItem;
    item.inCollectionTray = false;
    item.updateCoinValueSprite();
    item.homeX = item.x();
    item.homeY = item.y();
    drawerItems.push_back(travellingItem);
    awaitScript("delayEmptyingMovingJunk", "EmptyMovingJunkVarNow", 0, static_cast<Vantor::GameNode*>(this));
    updatePutBackButton();
}

// The items fall one after another, with delays of 100, 400, 700 ms and so on. They stay in
// trayItems, as the script still animates them; clearCollectionTray lets go of them later.
void SceneGameBonus::dropJunkOutOfTray()
{
    playBonusSound("SFX_DROPOUTOFCOLLECTIONTRAY");
    int delay = kFirstDropDelayMs;
    for (const auto& item : trayItems) {
        if (!callRoundScript("dropCollectionJunk", static_cast<Vantor::GameNode*>(item.get()), item->x(),
                             item->y() + kDropDepth, delay))
            item->setVisible(false);
        delay += kDropStepMs;
    }
    if (m_PutBackButton) {
        m_PutBackButton->setVisible(false);
        m_PutBackButton->setEnabled(false);
    }
}

// Hides the items and marks them obsolete before the list lets go, since emptying the list alone
// would not take them off the screen.
void SceneGameBonus::clearCollectionTray()
{
    for (const auto& item : trayItems) {
        item->setVisible(false);
        item->setObsolete(true);
    }
    trayItems.clear();
}

// The same for the drawer, but an item in flight belongs to neither list and is left alone.
void SceneGameBonus::removeAllJunk()
{
    for (const auto& item : drawerItems) {
        item->setVisible(false);
        item->setObsolete(true);
    }
    drawerItems.clear();
}

} // namespace nookery6
