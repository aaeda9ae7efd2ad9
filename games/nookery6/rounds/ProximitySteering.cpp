/*
 * Turns mouse moves into a hunt for one wanted item and passes its distance and centre to the
 * proximity cursor. The state lives in the round, not here: proximitySensor, proximityTarget and
 * nearestDistance carry over from one move to the next, so a search starts from the last result. A
 * found tool starts the cursor, and later moves steer it through findTarget. A find drops the
 * target and raises a count that is tested on the next move.
 */
#include "games/nookery6/rounds/ProximitySteering.h"

#include "engine/frame/runtime/Message.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/ToolSupport.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/RequestBubble.h"

#include <cmath>

namespace nookery6 {

namespace {

// Reported by the cursor when nothing is wanted.
constexpr float kNothingWanted = 1000.0f;
// Set after a find so that the next search starts afresh.
constexpr float kFarAway = 100000.0f;
// A target nearer than this wiggles.
constexpr float kWiggleDistance = 240.0f;
// A nearer item takes over the target only when it is more than this much
// nearer, or nearer than kCloseEnough.
constexpr float kTargetStickiness = 10.0f;
constexpr float kCloseEnough = 20.0f;

} // namespace

void ProximitySteering::onItemFound()
{
    ProximitySensor* cursor = m_round.proximitySensor.get();
    if (!cursor || !cursor->isVisible())
        return;
    cursor->reset();
    ++cursor->foundCount;
    m_round.nearestDistance = kFarAway;
    // With the target gone, the next search takes the first eligible item at whatever distance and
    // lets nearer ones displace it.
    clearTarget();
}

void ProximitySteering::onToolFound(FindableItem& item, const Vantor::MouseMessageData& at)
{
    // Returns before the sound and the profile entry, so a second tool found while a cursor exists
    // stays visible and uncounted.
    if (m_round.proximitySensor)
        return;
    playToolSound("SFX_EXCLAMATION_MARK_FOUND");
    if (m_round.mode == SceneGameBase::kStandardMode)
        if (std::shared_ptr<Nookery6Player> player = currentNookery6Player()) {
            player->addSpecialItemFound(player->currentContainer, item.name());
            if (!player->seenTutorial[kTutorial])
                SceneGameBase::showTutorial(m_round, kTutorial, false);
        }
    m_round.startProximityTool(item, at);
    // Hidden after the start call, which still receives the item. Without this the tool would stay
    // in the scene while its cursor runs.
    item.setVisible(false);
    sendHome(item);
}

void ProximitySteering::onMouseMoved()
{
    ProximitySensor* cursor = m_round.proximitySensor.get();
    if (!cursor || !cursor->isVisible())
        return;
    // The fifth find does not end the tool by itself: onItemFound raises the count to 5 and the
    // next move lands here. The return keeps the cursor from being used once the tool has ended.
    if (cursor->foundCount == kFindsPerCursor) {
        m_round.endProximityTool();
        return;
    }
    cursor->followMouse(static_cast<float>(m_round.mouseX), static_cast<float>(m_round.mouseY));
    if (Vantor::GameNode* bar = m_round.child("UIBAR", true); bar && bar->parent())
        cursor->moveBehind(bar);
    findTarget();
}

void ProximitySteering::findTarget()
{
    ProximitySensor* cursor = m_round.proximitySensor.get();
    // Runs before the loop, because the loop may pick another item and the old target could then
    // no longer be reached from here.
    if (FindableItem* target = m_round.proximityTarget.get()) {
        target->setColor(Vantor::Color(1.0f, 1.0f, 1.0f, 1.0f));
        sendHome(*target);
    }
    const Vantor::Point_t<float> at{static_cast<float>(m_round.mouseX), static_cast<float>(m_round.mouseY)};
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place) {
        nookery_shared::RequestBubble* bubble = m_places.customerBubble(place);
        // A place without a bubble and a bubble without a request both end as a null item, since
        // dynamic_cast passes null through.
        auto* item = bubble ? dynamic_cast<FindableItem*>(bubble->firstRequestedItem()) : nullptr;
        if (!item || !item->isVisible() || item->found)
            continue;
        // An item under the mouse wins outright, whatever the stickiness rule says, and the
        // remaining places are not looked at.
        if (item->isInside(at)) {
            setTarget(*item);
            m_round.nearestDistance = 0.0f;
            break;
        }
        // Measured to the item's x and y, whereas the pointer further down is aimed at the item's
        // centre.
        const float d = std::hypot(at.x - item->x(), at.y - item->y());
        const float diff = m_round.nearestDistance - d;
        FindableItem* target = m_round.proximityTarget.get();
        if (diff > 0.0f) {
            // With nearestDistance 100, another item at 95 leaves the target alone (5 nearer),
            // while one at 85 takes over (15 nearer). With 18 recorded, one at 15 also takes over,
            // because it is under 20.
            if (!target || target == item || (diff <= kTargetStickiness && d >= kCloseEnough)) {
                m_round.nearestDistance = d;
            } else {
                setTarget(*item);
                m_round.nearestDistance = d;
            }
        } else if (target == item) {
            // The target is now as far away as recorded or farther; without this the recorded
            // distance could never grow while the target stays.
            m_round.nearestDistance = d;
        }
        if (!m_round.proximityTarget) {
            setTarget(*item);
            m_round.nearestDistance = d;
        }
    }
    FindableItem* target = m_round.proximityTarget.get();
    if (!target) {
        if (cursor) {
            cursor->setDistanceDirectly(kNothingWanted);
            if (cursor->cursorName() != "CURSOR_BLOWFISH" && cursor->isVisible() && cursor->beepSound)
                cursor->beepSound->stop(false);
        }
        return;
    }
    if (cursor) {
        cursor->setDistance(m_round.nearestDistance);
        const float centreX = target->x() + target->width() / 2.0f;
        const float centreY = target->y() + target->height() / 2.0f;
        switch (cursor->kind) {
        case ProximitySensor::kPointer:
            cursor->updatePointer(static_cast<float>(m_round.mouseX), static_cast<float>(m_round.mouseY), centreX,
                                  centreY);
            break;
        case ProximitySensor::kAnimator: cursor->updateAnimator(); break;
        case ProximitySensor::kSpinner: cursor->updateSpinner(); break;
        default: break;
        }
    }
    target->cursorDistance = m_round.nearestDistance;
    // The limit is exclusive: 239 sets the wiggle, 240 does not. The flag is set here and not
    // cleared.
    if (m_round.nearestDistance < kWiggleDistance)
        target->shaking = true;
}

void ProximitySteering::setTarget(FindableItem& item) { m_round.proximityTarget = &item; }

void ProximitySteering::clearTarget()
{
    if (!m_round.proximityTarget)
        return;
    // Must come before the pointer is nulled, which is the way to the item here.
    sendHome(*m_round.proximityTarget);
    m_round.proximityTarget = nullptr;
}

} // namespace nookery6
