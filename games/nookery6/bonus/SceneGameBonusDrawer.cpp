// The junk drawer: its box, the laying of junk into it, the per-frame
// motion of the junk, the drag of the drawer by its rim and the nudge.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/ModifierSoundVolume.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cmath>

namespace nookery6 {

namespace {

// The try loop below counts from 0 up to and including this number, so one scale gets at most
// 10001 random places.
constexpr int kShrinkAfterTries = 10000;
constexpr int kShrinkSteps = 20;
constexpr float kShrink = 0.9f;
// Widens the box on its four sides for 3D items: a box from 200 to 600 across lets their bounds
// range from 190 to 610.
constexpr float k3DMargin = 10.0f;
constexpr int kShakeFadeMs = 300;
// Used twice on release: passed to the script as its duration, and kept as the delay of the
// fallback message when the script lacks the function.
constexpr int kAllowShakeMs = 1000;

// The node's place in whole units. A place from data may lie beyond any
// screen: held within a billion units, two places can still be subtracted.
constexpr double kReach = 1e9;

// The clamp comes before the conversion. The widest difference of two results is 2,000,000,000,
// still below the 2,147,483,647 that a 32-bit int can hold.
int wholeUnits(float value) { return Vantor::saturatedInt(std::clamp<double>(value, -kReach, kReach)); }

Vantor::Point_t<int> truncated(const Vantor::GameNode& node) { return {wholeUnits(node.x()), wholeUnits(node.y())}; }

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(const Vantor::BoundsRect& a, const Vantor::BoundsRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Needs m_ContainerNumber to be chosen already, since it selects both the floor and the box
// entries. The container's place at this moment becomes the origin that item homes are measured
// from. Without properties, m_BoxRect keeps its previous value.
void SceneGameBonus::setUpDrawer()
{
    m_ContainerFloor = containerFloor(m_ContainerNumber);
    m_Container = required("BONUS_CONTAINER");
    if (m_Container)
        m_ContainerOrigin = m_Container->position();
    const std::string n = std::to_string(m_ContainerNumber);
    if (Vantor::gApplication && Vantor::gApplication->basicProperties()) {
        Vantor::BasicProperties& properties = *Vantor::gApplication->basicProperties();
        m_BoxRect = Vantor::RectF{
            properties.floatEntry("BOX_BOUNDARY_TOPLEFT_X_" + n), properties.floatEntry("BOX_BOUNDARY_TOPLEFT_Y_" + n),
            properties.floatEntry("BOX_BOUNDARY_WIDTH_" + n), properties.floatEntry("BOX_BOUNDARY_HEIGHT_" + n)};
    }
    // Comes last because the corners are computed from both the container and m_BoxRect.
    updateBoxCorners();
}

// m_BoxRect is relative to the container, while the corners and the quad hold the box at the
// container's current place. Call this after moving the container, or the junk is held in, and
// presses are tested against, the old place.
void SceneGameBonus::updateBoxCorners()
{
    const float left = m_BoxRect.x + (m_Container ? m_Container->x() : 0.0f);
    const float top = m_BoxRect.y + (m_Container ? m_Container->y() : 0.0f);
    const float right = left + m_BoxRect.w;
    const float bottom = top + m_BoxRect.h;
    // The order is top left, top right, bottom left, bottom right; other methods rely on index 0
    // being the least corner and index 3 the greatest.
    m_BoxCorners = {Vantor::Point_t<float>{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    m_BoxQuad.setRect(Vantor::RectF{left, top, right - left, bottom - top});
}

// The left and top edges belong to the box, the right and bottom edges do not.
bool SceneGameBonus::isInsideBox(const Vantor::Point_t<float>& at) const
{
    return at.x >= m_BoxCorners[0].x && at.x < m_BoxCorners[3].x && at.y >= m_BoxCorners[0].y
        && at.y < m_BoxCorners[3].y;
}

// The rectangle from (x, y) to the right and bottom edges of the item's
// quad bounds; the box is a rectangle too, so lying wholly inside it is a
// comparison of edges (touching counts, an item without a size fits).
Vantor::RectF SceneGameBonus::placedRect(float x, float y, const FindableItem& item)
{
    const Vantor::RectF quad = item.geometry()->bounds();
    // The width is the quad's right edge measured from the item's position: a quad starting at -10
    // and 50 wide gives 40, and the 10 units left of x are not counted.
    return Vantor::RectF{x, y, quad.x + quad.w, quad.y + quad.h}.normalized();
}

bool SceneGameBonus::fitsBox(float x, float y, const FindableItem& item) const
{
    return m_BoxQuad.bounds().containsRect(placedRect(x, y, item));
}

// Compares sizes alone, so the place passed to placedRect does not matter. It lets placeJunkItem
// skip thousands of draws that could not succeed.
bool SceneGameBonus::couldFitBox(const FindableItem& item) const
{
    const Vantor::RectF box = m_BoxQuad.bounds();
    const Vantor::RectF placed = placedRect(0.0f, 0.0f, item);
    return !box.isEmpty() && placed.w <= box.w && placed.h <= box.h;
}

// Lays out the whole drawer afresh, hidden items included, because placeJunkItem shows what it
// places. The reset comes first so that it cannot undo the new tilt, scale and place.
void SceneGameBonus::fillDrawer()
{
    Vantor::GameNode* bar = uiBar();
    for (const auto& item : drawerItems) {
        if (bar)
            item->moveBehind(bar);
        item->reset();
        placeJunkItem(*item);
    }
    shuffleJunkLayers();
    if (goodJobNode && stamper && goodJobNode->isVisible() && stamper->parent())
        goodJobNode->moveBehind(stamper.get());
    if (Vantor::GameNode* nudge = nudgeButtonNode(); nudge && bar)
        nudge->moveInFrontOf(bar);
    playBonusSound("SOUND_SMALL_SHAKE");
}

// Hidden items keep their place and stay hidden, but they still take part in the shuffle of
// layers.
void SceneGameBonus::rejumbleJunk()
{
    for (const auto& item : drawerItems)
        if (item->isVisible())
            placeJunkItem(*item);
    shuffleJunkLayers();
}

void SceneGameBonus::placeJunkItem(FindableItem& item)
{
    // Tilt and scale are settled before the search, since the fit is measured on the item as it
    // will lie.
    item.tiltSmall();
    item.randomizeScale();
    // A box too small for the item: it shrinks by a tenth after every
    // 10000 tries, and after 20 such steps it goes to the box's centre. While
    // the item is larger than the box no try can succeed, so none is made.
    float x = 0.0f;
    float y = 0.0f;
    bool placed = false;
    // Step 0 uses the drawn scale and steps 1 to 20 shrink it, down to about 0.12 of it at the
    // end. If the item is 300 wide and the box 200, four steps pass without a draw (270, 243,
    // 218.7, 196.8) and then the tries begin.
    for (int step = 0; step <= kShrinkSteps && !placed; ++step) {
        if (step > 0) {
            item.setScaleX(item.scaleX() * kShrink);
            item.setScaleY(item.scaleY() * kShrink);
        }
        if (!couldFitBox(item))
            continue;
        for (int tries = 0; tries <= kShrinkAfterTries && !placed; ++tries) {
            // Places are drawn over the 800 by 600 screen and misses are thrown away, so the junk
            // spreads evenly over the places that fit without working out their range.
            x = static_cast<float>(drawerRandom().nextInt(0, 800));
            y = static_cast<float>(drawerRandom().nextInt(0, 600));
            placed = fitsBox(x, y, item);
        }
    }
    if (!placed) {
        x = (m_BoxCorners[0].x + m_BoxCorners[3].x) / 2.0f;
        y = (m_BoxCorners[0].y + m_BoxCorners[3].y) / 2.0f;
    }
    item.setPosition(x, y);
    if (item.isDice())
        item.rollDice();
    // The home is relative to the container's place at set-up, not its present one: with the
    // origin at (100, 150), an item laid at (340, 400) gets the home (240, 250).
    item.homeX = x - m_ContainerOrigin.x;
    item.homeY = y - m_ContainerOrigin.y;
    item.setAlpha(1.0f);
    item.setVisible(true);
}

// Gives the items their random layers, brings the scene's drawing order in line with them, then
// lifts the 3D items above the flat ones. The shading is last because it reads the final
// orderIndex.
void SceneGameBonus::shuffleJunkLayers()
{
    const int n = static_cast<int>(drawerItems.size());
    const std::vector<int> layers = junkLayerOrder(n, drawerRandom());
    for (int i = 0; i < n; ++i)
        drawerItems[static_cast<std::size_t>(i)]->orderIndex = layers[static_cast<std::size_t>(i)];
    Vantor::GameNode* bar = uiBar();
    if (bar) {
        // Going through the layers from the lowest up, each move puts an item right behind the bar
        // and so above those moved before it. The search per layer makes this quadratic in the
        // number of items.
        for (int layer = 0; layer < n; ++layer)
            for (const auto& item : drawerItems)
                if (item->orderIndex == layer)
                    item->moveBehind(bar);
    }
    // 3D items are numbered on from n: with 5 items, two of them 3D, those two get 5 and 6, and
    // their former layers stay empty. An orderIndex can therefore exceed n - 1.
    int next = n;
    for (const auto& item : drawerItems) {
        if (!item->is3D())
            continue;
        if (bar)
            item->moveBehind(bar);
        item->orderIndex = next++;
    }
    shadeJunkByLayer();
}

void SceneGameBonus::shadeJunkByLayer()
{
    const int n = static_cast<int>(drawerItems.size());
    for (const auto& item : drawerItems) {
        const JunkShade shade = shadeForLayer(item->orderIndex, n);
        item->shadowOffset = shade.offset;
        item->shadowAlpha = shade.alpha;
        // Built after the offset and alpha are set, so that the image can take them up.
        item->buildShadowImage();
    }
}

// The items keep their places and layers; rejumbleJunk passes over them while they are hidden, and
// fillDrawer shows them again.
void SceneGameBonus::hideAllJunk()
{
    for (const auto& item : drawerItems)
        item->setVisible(false);
}

// Turns the held drawer's movement since the last frame into velocity for the junk, then moves the
// junk. The second part also runs while the drawer is not held, so junk can go on sliding after
// the release.
void SceneGameBonus::updateDrawer(int elapsedMs)
{
    if (m_Container)
        m_ContainerPos = truncated(*m_Container);
    if (m_DrawerHeld) {
        if (!grabbedCursor.raised)
            grabbedCursor.raise();
        // The difference is old minus new, so it points against the drag: a drawer moved from 100
        // to 112 gives -12, and the junk lags behind.
        const int dx = m_PrevContainerPos.x - m_ContainerPos.x;
        const int dy = m_PrevContainerPos.y - m_ContainerPos.y;
        // Drawn anew for each frame, so the items singled out below change. If it is 6, the items
        // 6, 12 and 18 are the halved ones, and item 0 is exempt.
        const int m = drawerRandom().nextInt(6, 15);
        // Items and records are paired by index; the smaller size keeps both accesses in range
        // should the lists differ in length.
        const std::size_t count = std::min(drawerItems.size(), m_ShakeStructs.size());
        for (std::size_t i = 0; i < count; ++i) {
            ShakeStruct& record = m_ShakeStructs[i];
            FindableItem& item = *drawerItems[i];
            const int index = static_cast<int>(i);
            record.velocityX += static_cast<float>(dragShare(dx, index, m));
            record.velocityY += static_cast<float>(dragShare(dy, index, m));
            const bool halved = index != 0 && index % m == 0;
            // Dice in mid-roll, or not moved since their last roll, are left alone; otherwise a
            // held drawer would restart their roll in every frame.
            if (!halved && item.isDice() && !item.isDiceRolling() && item.hasMovedSinceRoll())
                item.rollDice();
            liftJunkItem(item);
        }
        if (dx != 0 || dy != 0) {
            m_DrawerIdleMs = 0;
            m_DrawerMoving = true;
        } else {
            // A held drawer counts as moving until it has rested for idleTime. If that were 500,
            // frames of 16 ms would keep it moving through the 31st still frame (496) and end it
            // on the 32nd (512).
            m_DrawerIdleMs += elapsedMs;
            m_DrawerMoving = m_DrawerIdleMs < m_Tunables.idleTime;
        }
        m_PrevContainerPos = m_ContainerPos;
    }
    moveJunk(elapsedMs);
}

// Applies one frame of motion to the items, using the box corners as updateBoxCorners last left
// them.
void SceneGameBonus::moveJunk(int elapsedMs)
{
    const std::size_t count = std::min(drawerItems.size(), m_ShakeStructs.size());
    for (std::size_t i = 0; i < count; ++i) {
        ShakeStruct& record = m_ShakeStructs[i];
        FindableItem& item = *drawerItems[i];
        const JunkMove move = junkMove(record, m_Tunables, m_DrawerMoving, elapsedMs, drawerRandom());
        // A stopped item is not fitted to the box in this frame either; it stays exactly where it
        // lies.
        if (move.stopped)
            continue;
        const Vantor::BoundsRect bounds = item.worldBounds(true);
        const float margin = item.is3D() ? k3DMargin : 0.0f;
        const BoxEdges box{m_BoxCorners[0].x - margin, m_BoxCorners[0].y - margin, m_BoxCorners[3].x + margin,
                           m_BoxCorners[3].y + margin};
        // The box limits the item's drawn bounds, not its position, so the offset between them is
        // taken off again. An item at 100 with bounds from 90 has the offset -10; bounds placed at
        // 95 put it at 105.
        const float offsetX = bounds.left - item.x();
        const float offsetY = bounds.top - item.y();
        const Placed placed = placeInBox(record, bounds.left, bounds.top, bounds.right - bounds.left,
                                         bounds.bottom - bounds.top, move, box);
        item.setPosition(placed.x - offsetX, placed.y - offsetY);
    }
}

// Moves the item up by at most one sibling per call, and only past flat junk it does not overlap,
// so the swap does not show. 3D items are not passed, which keeps them on top. orderIndex and the
// shading stay as they were.
void SceneGameBonus::liftJunkItem(FindableItem& item)
{
    auto* above = dynamic_cast<FindableItem*>(item.nextSibling());
    if (!above || above->is3D() || above->itemType != FindableItem::kJunk)
        return;
    if (!overlaps(item.worldBounds(true), above->worldBounds(true)))
        item.moveInFrontOf(above);
}

// While the drawer is held this drags it; otherwise it just chooses the cursor. It returns false
// on every path, so a move is not reported as handled.
bool SceneGameBonus::onMouseMove(const Vantor::MouseMessageData& at)
{
    if (inputPaused || !m_Container)
        return false;
    const Vantor::Point_t<float> pointer{static_cast<float>(at.x), static_cast<float>(at.y)};
    if (m_DrawerHeld) {
        if (!grabbedCursor.raised)
            grabbedCursor.raise();
        const Vantor::BoundsRect bounds = m_Container->worldBounds(false);
        const float w = bounds.right - bounds.left;
        const float h = bounds.bottom - bounds.top;
        const std::uint64_t now = platform::nowMs();
        if (m_ShakeSound && now > m_NextShakeSoundTime) {
            // The next start waits until this one has played out: begun at 5000 with a length of
            // 800, it may start again after 5801.
            m_NextShakeSoundTime = now + static_cast<std::uint64_t>(std::max(0, m_ShakeSound->soundLength())) + 1;
            // The fade on release takes the volume down to 0, so it has to be restored before
            // playing.
            m_ShakeSound->setVolume(1.0f);
            m_ShakeSound->stop(true);
            m_ShakeSound->playWithDefaults(false);
        }
        // Subtracting the grab offset keeps the grabbed spot under the pointer: grabbed at 250
        // with the drawer at 200, a pointer at 300 asks for 250, before clampSpan limits it.
        const float x = clampSpan(pointer.x - m_GrabOffset.x, w, 0.0f, 800.0f);
        const float y = clampSpan(pointer.y - m_GrabOffset.y, h, 0.0f, m_ContainerFloor);
        m_Container->setPosition(x, y);
        if (auto* sprite = dynamic_cast<Vantor::Sprite*>(m_Container.get()))
            sprite->setAlpha(1.0f);
        m_Container->setVisible(true);
        updateBoxCorners();
        return false;
    }
    Vantor::GameNode* nudge = nudgeButtonNode();
    // The open hand shows where a press could grab: on the drawer but outside its box and off the
    // nudge button, with no item in flight, no dialog open and the round not over.
    const bool overDrawer = m_Container->isInside(pointer) && !travellingItem && dialogs().empty();
    if (overDrawer && !roundOver && !isInsideBox(pointer) && !(nudge && nudge->isInside(pointer))) {
        if (!grabHandCursor.raised)
            grabHandCursor.raise();
    } else {
        grabHandCursor.withdraw();
    }
    return false;
}

// The base gets the press first; what it leaves can grab the drawer by its rim. Presses on the
// drawer that cannot grab it are still consumed.
bool SceneGameBonus::onLeftDown(const Vantor::MouseMessageData& at)
{
    const Vantor::Point_t<float> pointer{static_cast<float>(at.x), static_cast<float>(at.y)};
    // Stored before the base handles the press, for onLeftUp to compare with the place of release.
    m_PressPos = pointer;
    if (SceneGameBase::onLeftDown(at))
        return true;
    if (!m_Container || !m_Container->isInside(pointer))
        return false;
    if (travellingItem) {
        grabHandCursor.withdraw();
        if (itemsUnderClick.empty())
            playRoundSound("SFX_UI_cursor_neg");
        return true;
    }
    auto* nudge = dynamic_cast<Vantor::Button*>(nudgeButtonNode());
    // A disabled nudge button also bars the grab. The grab disables it itself, so the drawer
    // cannot be taken again until the button is enabled.
    if (isInsideBox(pointer) || (nudge && !nudge->isEnabled()))
        return true;
    grabHandCursor.withdraw();
    // Without this the first held frame would measure from the place of an earlier drag and fling
    // the junk.
    m_PrevContainerPos = truncated(*m_Container);
    m_GrabOffset = {pointer.x - m_Container->x(), pointer.y - m_Container->y()};
    m_DrawerHeld = true;
    enableNudgeButton(false);
    if (hintSparkle)
        hintSparkle->setVisible(false);
    // Zero lets the shake sound start with the first move of this drag.
    m_NextShakeSoundTime = 0;
    grabbedCursor.raise();
    // Junk takes no input of its own during the drag, and its input state is reset so that nothing
    // half pressed remains; onLeftUp switches the input back on.
    for (const auto& item : drawerItems) {
        if (!item->selfInputActive)
            continue;
        item->setSelfInputActive(false);
        item->resetInputState();
    }
    return true;
}

// A release without a grab counts as a wrong click unless an item is in flight.
bool SceneGameBonus::onLeftUp(const Vantor::MouseMessageData& at)
{
    if (!m_DrawerHeld) {
        if (!travellingItem)
            onWrongClick();
        return false;
    }
    if (animationGroup() && m_ShakeSound) {
        auto group = std::make_shared<Vantor::ModifierGroup>("fade shake", true);
        animationGroup()->addChild(group);
        group->addChild(Vantor::ModifierSoundVolume::create(m_ShakeSound.get(), 0.0f, kShakeFadeMs, false, false));
    }
    // Cleared before the script call, so the drawer is already free when the awaited message is
    // handled.
    m_DrawerHeld = false;
    awaitScript("allowShakeButton", "AllowShakeButton", kAllowShakeMs, static_cast<Vantor::GameNode*>(this),
                kAllowShakeMs);
    grabbedCursor.withdraw();
    // Compares just the two end points: a drag that returns to the exact starting pixel counts as
    // not moved and leaves the dice alone.
    const bool moved = static_cast<float>(at.x) != m_PressPos.x || static_cast<float>(at.y) != m_PressPos.y;
    for (const auto& item : drawerItems) {
        item->setSelfInputActive(true);
        if (moved && item->isDice())
            callRoundScript("shortcircuitRollDice", static_cast<Vantor::GameNode*>(item.get()),
                            drawerRandom().nextInt(0, 6));
    }
    return true;
}

// The script animates the container and ends with the awaited message. Without that function the
// message comes in the next frame, or at once if there is no animation group.
void SceneGameBonus::nudgeContainer()
{
    resetIdleDelay(false);
    awaitScript("nudgeTheContainer", "StopNudgingContainerBottom", 0, m_Container.get(),
                static_cast<Vantor::GameNode*>(this));
}

// Throws the junk about without the drawer being dragged, by adding random velocity to whatever
// each item already has; the following calls of moveJunk carry it out.
void SceneGameBonus::kickJunk()
{
    playBonusSound("SOUND_SMALL_SHAKE");
    m_DrawerMoving = true;
    const int m = drawerRandom().nextInt(9, 15);
    const std::size_t count = std::min(drawerItems.size(), m_ShakeStructs.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        // Leaves a few items unmoved: if m is 10, the items 10, 20 and 30 get no kick, while item
        // 0 does.
        if (index != 0 && index % m == 0)
            continue;
        // The added 15 is the least strength of a kick, so no kicked item gets a push near zero on
        // either axis.
        const int a = drawerRandom().nextInt(0, 45) + 15;
        const int b = drawerRandom().nextInt(0, 45) + 15;
        const float u1 = drawerRandom().nextFloat(0.0f, 1.0f);
        const float u2 = drawerRandom().nextFloat(0.0f, 1.0f);
        // The second pair of draws picks the direction for each axis separately: u1 of 0.3 with a
        // of 20 adds -20 to velocityX.
        m_ShakeStructs[i].velocityX += static_cast<float>(u1 < 0.5f ? -a : a);
        m_ShakeStructs[i].velocityY += static_cast<float>(u2 < 0.5f ? -b : b);
        FindableItem& item = *drawerItems[i];
        if (item.isDice())
            item.rollDice();
        liftJunkItem(item);
    }
}

void SceneGameBonus::hintNudgeButton()
{
    auto* nudge = dynamic_cast<Vantor::Sprite*>(nudgeButtonNode());
    if (!nudge)
        return;
    const Vantor::RectF quad = nudge->geometry()->bounds();
    // Half the quad's size puts the sparkle at the button's middle: a button at 700 that is 60
    // wide gets it at 730. Grabbing the drawer hides it again.
    showSparkleAt(this, nudge->x() + quad.w / 2.0f, nudge->y() + quad.h / 2.0f);
    if (hintSparkle)
        hintSparkle->setVisible(true);
}

} // namespace nookery6
