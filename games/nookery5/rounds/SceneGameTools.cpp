// The round's special items: hints, thermometers, cameras, explodables and
// the collectable, and the idle sparkle.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/HeatLevel.h"
#include "games/nookery_shared/RandomInt.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/ShuffleOrder.h"

#include <algorithm>

namespace nookery5 {

namespace {

// The idle sparkle's waits in milliseconds. A random part of up to kSpreadMs is added, so a soon
// wait lasts about 13 to 18 seconds and a later one about 39 to 44.
constexpr int kSoonMs = 13000;
constexpr int kLaterMs = 39000;
constexpr int kSpreadMs = 5000;
constexpr int kFlashGrowMs = 250;

template <std::size_t N>
bool allSet(const std::array<bool, N>& flags)
{
    return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

// For a table with one row of flags per location: true only when every flag of every location is
// set.
template <std::size_t N, std::size_t M>
bool allSet(const std::array<std::array<bool, N>, M>& table)
{
    return std::all_of(table.begin(), table.end(), [](const auto& row) { return allSet(row); });
}

// A copy of the item, as the next sibling after `after` (drawn right after
// it), not obsolete.
Vantor::SmartPtr<FindableItem> copyAfter(const FindableItem& item, Vantor::GameNode& after)
{
    Vantor::SmartPtr<FindableItem> copy(new FindableItem(item));
    copy->setObsolete(false);
    copy->becomeChildOf(after.parent());
    copy->moveInFrontOf(&after);
    return copy;
}

} // namespace

// Story hints belong to the player and outlast the round, while blitz hints are kept in the scene.
// Without a player the story count is 0.
int SceneGame::hintsHeld() const
{
    if (!isStory())
        return blitzHints;
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    return player ? player->numHints : 0;
}

// The common road of the special items: mark the item found, record it for the story player, park
// it in pendingTool, then either show the tutorial or use the tool at once.
void SceneGame::takeSpecial(FindableItem& item, int tutorial)
{
    item.found = true;
    if (isStory()) {
        if (std::shared_ptr<Nookery5Player> player = storyPlayer()) {
            const auto l = static_cast<std::size_t>(location - 1);
            const int id = item.itemId;
            // The item's id indexes its kind's flags; another id is refused.
            auto setFlag = [&](auto& flags, int trophy) {
                // Ids count from 1 and flags from 0, so id 2 sets the flag at index 1.
                if (id < 1 || id > static_cast<int>(flags[l].size())) {
                    Vantor::log("%s: \"%s\" has no found flag; nothing recorded", name().c_str(), item.name().c_str());
                    return;
                }
                flags[l][static_cast<std::size_t>(id - 1)] = true;
                // The sound plays when this find completes the flags of every location and the
                // trophy is not yet held.
                if (!trophyFound(trophy) && allSet(flags))
                    playTrophySound();
            };
            switch (item.itemType) {
            case 3: setFlag(player->hintsFound, 0); break;
            case 4: setFlag(player->thermometersFound, 3); break;
            case 6: setFlag(player->camerasFound, 4); break;
            case 7: setFlag(player->explodablesFound, 2); break;
            case 8:
                // The collectable has one flag per location, so its id is not needed.
                player->collectablesFound[l] = true;
                if (!trophyFound(1) && allSet(player->collectablesFound))
                    playTrophySound();
                break;
            default: break;
            }
        }
    }
    // Must be set before the tutorial opens, because the tutorial's continue message comes back
    // through runPendingTool and finds the item here.
    pendingTool = &item;
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    // The first item of a kind in story mode waits for its tutorial. If the tutorial has been seen
    // or cannot be shown, the tool runs right away.
    if (isStory() && player && !player->seenTutorial[static_cast<std::size_t>(tutorial)]
        && showTutorial(tutorial, false))
        return;
    runPendingTool(tutorial);
}

void SceneGame::runPendingTool(int kind)
{
    // Nothing may be waiting, for instance when a tutorial was opened by "DoMoreHints" and not by
    // an item.
    if (!pendingTool)
        return;
    switch (kind) {
    case 1: collectHint(); break;
    case 2: useThermometer(); break;
    case 3: useCamera(); break;
    case 4: openSpecial(); break;
    default: break;
    }
}

void SceneGame::takeHint(FindableItem& item)
{
    takeSpecial(item, 1);
    hideHintSparkle();
}

void SceneGame::takeThermometer(FindableItem& item)
{
    // A new thermometer starts the trophy streak again, so the five customers are counted from the
    // latest one.
    thermometerStreak = 0;
    takeSpecial(item, 2);
    hideHintSparkle();
}

void SceneGame::takeCamera(FindableItem& item)
{
    // While a flash runs, the camera is not taken: it stays in the scene, unrecorded, and can be
    // clicked later.
    if (flash.isActive())
        return;
    takeSpecial(item, 3);
    hideHintSparkle();
}

void SceneGame::takeExplodable(FindableItem& item) { takeSpecial(item, 4); }

// Shares tutorial 4 with the explodables; openSpecial tells the two apart by item type.
void SceneGame::takeCollectable(FindableItem& item) { takeSpecial(item, 4); }

void SceneGame::collectHint()
{
    Vantor::SmartPtr<FindableItem> item = pendingTool;
    // The member is cleared before the hint is used, so a repeated continue message finds nothing
    // to run. The local pointer keeps the item. The other tools do the same.
    pendingTool = nullptr;
    playRoundSound("SFX_UI_get_hint");
    // Counts the hint items still lying in the scene, not the hints held. It must drop before
    // "animateFoundHintDone", whose handler sets the more-hints button by it.
    --hintItemsLeft;
    // When the script does not run, its two duties are done here: retiring the item and sending
    // the message that adds the hint.
    if (!callLuaWith("animateFoundHint", {nodeArgument(item.get())})) {
        Vantor::log("%s: \"animateFoundHint\" did not run; the hint counts at once", name().c_str());
        item->setObsolete(true);
        handleMessage("animateFoundHintDone", item.get());
    }
}

// Adds to the hints of the current mode and brings the label and the button in line. The result
// stays between 0 and the largest int: 0 with -1 stays 0, and adding 1 to the largest int leaves
// it unchanged, because the sum is made in double.
void SceneGame::changeHints(int delta)
{
    // The story count comes from the saved progress, any int: sums saturate.
    auto changed = [delta](int held) { return std::max(0, Vantor::saturatedInt(static_cast<double>(held) + delta)); };
    if (isStory()) {
        if (std::shared_ptr<Nookery5Player> player = currentPlayer())
            player->numHints = changed(player->numHints);
    } else {
        blitzHints = changed(blitzHints);
    }
    const int held = hintsHeld();
    if (hintCountLabel)
        hintCountLabel->setText(Vantor::UTF8String(std::to_string(held)));
    if (hintButton)
        hintButton->setEnabled(held > 0);
}

void SceneGame::doHint()
{
    if (roundOver)
        return;
    // If a bubble already shows its pictures, the request is dropped before a hint is spent.
    for (const auto& bubble : bubbles)
        if (bubble && bubble->pictureMode())
            return;
    playRoundSound("SFX_UI_button_hint");
    // The trophy streak counts deliveries since the latest hint, so it starts over here.
    hintStreak = 0;
    changeHints(-1);
    showHintOnBubbles();
}

void SceneGame::showHintOnBubbles()
{
    // Reaches the customers present now; one who arrives later is not covered by this hint.
    for (const auto& bubble : bubbles)
        if (bubble)
            bubble->startPictureMode();
}

void SceneGame::updateMoreHintsButton()
{
    if (auto* more = dynamic_cast<Vantor::Button*>(requiredChild(*this, "BUTTON_MOREHINTS")))
        more->setEnabled(hintItemsLeft > 0);
}

// Hides what the story player took in earlier rounds. The magnet is hidden in any case, even
// without a player, which is why it comes before the check.
void SceneGame::hideFoundSpecials()
{
    std::shared_ptr<Nookery5Player> player = storyPlayer();
    if (FindableItem* magnet = specialItem("magnet"))
        magnet->setVisible(false);
    if (!player)
        return;
    auto hideIf = [&](const std::string& nodeName, bool found) {
        FindableItem* item = specialItem(nodeName);
        if (item && found)
            item->setVisible(false);
        return item && found;
    };
    hideIf("collectable", player->wasFound(Nookery5Player::kCollectable, location, 1));
    // Each hint already taken also lowers the number left in the scene. hintItemsLeft must hold
    // its full count before this runs, and a second run would subtract the same hints again.
    for (int i = 1; i <= kSpecialHints; ++i)
        if (player->wasFound(Nookery5Player::kHint, location, i))
            hideIf("hint_" + std::to_string(i), true), --hintItemsLeft;
    for (int j = 1; j <= 2; ++j) {
        hideIf("thermometer_" + std::to_string(j), player->wasFound(Nookery5Player::kThermometer, location, j));
        hideIf("camera_" + std::to_string(j), player->wasFound(Nookery5Player::kCamera, location, j));
    }
    for (int l = 1; l <= 3; ++l)
        hideIf("explodable_" + std::to_string(l), player->wasFound(Nookery5Player::kExplodable, location, l));
}

// Sends one copy of the thermometer to each customer present and then retires the original.
void SceneGame::useThermometer()
{
    Vantor::SmartPtr<FindableItem> thermometer = pendingTool;
    pendingTool = nullptr;
    playRoundSound("SFX_get_thermometer");
    for (const auto& bubble : bubbles) {
        if (!bubble)
            continue;
        Vantor::SmartPtr<FindableItem> copy = copyAfter(*thermometer, *thermometer);
        if (!callLuaWith("animateThermToBubble", {nodeArgument(copy.get()), nodeArgument(bubble.get())})) {
            Vantor::log("%s: \"animateThermToBubble\" did not run; the thermometer starts at once", name().c_str());
            copy->setObsolete(true);
            // Does what the missing flight would have led to: the bubble switches to thermometer
            // mode at once.
            bubble->handleMessage("setThermModeTrue", copy.get());
        }
    }
    // Comes after the loop because each copy is made from the original and placed next to it in
    // the scene.
    thermometer->setObsolete(true);
}

bool SceneGame::onMouseMove(const Vantor::MouseMessageData& at)
{
    // A pause also freezes the stored cursor, so the thermometers keep their last reading until
    // the next move after it.
    if (roundPaused)
        return false;
    cursor = Vantor::Point_t<float>{at.x, at.y};
    for (const auto& bubble : bubbles)
        if (bubble && bubble->thermometerMode())
            updateBubbleThermometer(*bubble);
    return false;
}

// Sets the bubble's frame by how near the cursor is to the first item the customer still wants.
// With nothing left to ask for, it shows the on-item frame, as there is no item to measure
// against.
void SceneGame::updateBubbleThermometer(nookery_shared::RequestBubble& bubble)
{
    if (bubble.remainingRequests() == 0) {
        bubble.setFrame(nookery_shared::kOnItem);
        return;
    }
    if (auto* item = dynamic_cast<FindableItem*>(bubble.firstRequestedItem()))
        bubble.setFrame(thermometerLevel(*item, cursor));
}

int SceneGame::thermometerLevel(const FindableItem& item, const Vantor::Point_t<float>& point) const
{
    return nookery_shared::heatLevel(nookery_shared::kNookery5Tools, item, point);
}

void SceneGame::useCamera()
{
    Vantor::SmartPtr<FindableItem> camera = pendingTool;
    pendingTool = nullptr;
    playRoundSound("SFX_camera_flash");
    if (flashSprite && animationGroup()) {
        flashSprite->setPosition(camera->x(), camera->y());
        flashSprite->setScale(0.1f);
        flashSprite->setVisible(true);
        auto group = std::make_shared<Vantor::ModifierGroup>("AnimateClickedOnCamera", true);
        group->addChild(Vantor::ModifierScale::create(flashSprite.get(), 0.1f, 1.6f, kFlashGrowMs));
        group->addChild(Vantor::ModifierAlpha::create(flashSprite.get(), 1.0f, 0.0f, kFlashGrowMs));
        auto delay = Vantor::ModifierDelay::create(nookery_shared::kNookery5Tools.flashDelayMs);
        // As a child of the delay, the call runs when the delay is over, not together with the
        // burst.
        delay->addChild(Vantor::createMethodModifier(this, &SceneGame::startCameraFlash));
        group->addChild(delay);
        animationGroup()->addChild(group);
    } else {
        // Without the sprite or the animation group there is no burst to wait for, so the flash
        // starts at once.
        startCameraFlash();
    }
    camera->setObsolete(true);
}

// Starts the flash and lifts a copy of each customer's first wanted item in front of the white
// overlay. Items already found are skipped, as they are on their way to a bubble.
void SceneGame::startCameraFlash()
{
    flash.start(whiteOverlay);
    for (const auto& bubble : bubbles) {
        auto* item = bubble ? dynamic_cast<FindableItem*>(bubble->firstRequestedItem()) : nullptr;
        if (!item || item->found || !whiteOverlay)
            continue;
        // The name must be settled before the copy is made, so that the copy carries it too.
        if (item->difficulty == -1)
            item->resolveName();
        Vantor::SmartPtr<FindableItem> copy = copyAfter(*item, *whiteOverlay);
        flash.addCopy(Vantor::SmartPtr<Vantor::Sprite>(copy.get()));
    }
}

void SceneGame::openSpecial()
{
    Vantor::SmartPtr<FindableItem> item = pendingTool;
    pendingTool = nullptr;
    // Only the collectable is retired here; the explodable is handed to its script.
    if (item->itemType == 7) {
        openExplodable(*item);
    } else if (item->itemType == 8) {
        showCollectablePhoto(*item);
        item->setObsolete(true);
    }
}

void SceneGame::openExplodable(FindableItem& item)
{
    playRoundSound("SFX_can_o_snakes");
    callLuaWith("animateCanOSnakes", {nodeArgument(&item)});
}

void SceneGame::showCollectablePhoto(FindableItem& item)
{
    // Blocks clicks while the photo is on show. Either "animatePictureFrameDone" or the fallback
    // at the end must open them again.
    clicksAccepted = false;
    playRoundSound("SFX_instant_photo");
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    const std::string imageName = "COLLECTABLE_" + locationCode();
    std::shared_ptr<Vantor::Image> image =
        manager && manager->findResource("default", imageName) ? manager->getImage("default", imageName) : nullptr;
    // A missing image is logged and the photo goes on without it, so the animation still runs and
    // the clicks still come back.
    if (!image)
        Vantor::log("Round: no image \"%s\" in section \"default\"", imageName.c_str());
    Vantor::SmartPtr<Vantor::Sprite> photo(new Vantor::Sprite(item.x(), item.y(), image));
    photo->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    photo->becomeChildOf(this);
    std::shared_ptr<Vantor::Renderer> renderer = Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    // One opaque black pixel is enough, since the backing sprite is stretched to 247 by 255 below.
    std::shared_ptr<Vantor::Image> black = renderer ? renderer->createImage("black", 1, 1, true) : nullptr;
    if (black && black->frame(0))
        Vantor::ImageFrame::fillPixels(*black->frame(0), 0, 0, 1, 1, 0xFF000000u);
    Vantor::SmartPtr<Vantor::Sprite> backing(new Vantor::Sprite(-4.0f, -29.0f, black));
    backing->setSize(247.0f, 255.0f);
    backing->becomeChildOf(photo.get());
    backing->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    if (!callLuaWith("animatePictureFrame", {nodeArgument(photo.get()), nodeArgument(backing.get())})) {
        Vantor::log("%s: \"animatePictureFrame\" did not run; clicks go on at once", name().c_str());
        photo->setObsolete(true);
        clicksAccepted = true;
    }
}

void SceneGame::restartHintCountdown(bool soon)
{
    hintCountdownMs = (soon ? kSoonMs : kLaterMs) + nookery_shared::randomInt(0, kSpreadMs);
}

void SceneGame::onHintCountdownExpired()
{
    // The next wait is set first, so the countdown goes on even when this turn returns early or
    // finds nothing to sparkle.
    restartHintCountdown(true);
    if (hintSparkle)
        hintSparkle->setScale(1.0f);
    // From ten served customers on, a story round gives no more idle help.
    if (isStory() && doneCount >= 10)
        return;
    // The draw is tested first, so items are searched only when it hits. Each kind has its own
    // draw, and a hit with no visible item falls through to the next kind and at last to a
    // customer's item.
    bool sparkled = nookery_shared::randomInt(0, 10) == 9 && sparkleToolItem("hint_", kSpecialHints);
    if (!sparkled)
        sparkled = nookery_shared::randomInt(0, 10) == 9 && sparkleToolItem("thermometer_", 2);
    if (!sparkled)
        sparkled = nookery_shared::randomInt(0, 10) == 9 && sparkleToolItem("camera_", 2);
    if (!sparkled)
        sparkleCustomerItem();
}

// Sparkles one random visible item out of prefix1 to prefix<count>. False means that none was
// visible, which lets the caller try something else.
bool SceneGame::sparkleToolItem(const std::string& prefix, int count)
{
    std::vector<FindableItem*> visible;
    for (int n = 1; n <= count; ++n)
        if (FindableItem* item = specialItem(prefix + std::to_string(n)); item && item->isVisible())
            visible.push_back(item);
    if (visible.empty())
        return false;
    // Shuffling the list and taking its front picks one entry at random.
    nookery_shared::shuffleEntries(visible);
    showHintSparkle(*visible.front());
    return true;
}

void SceneGame::sparkleCustomerItem()
{
    std::vector<nookery_shared::RequestBubble*> present;
    for (const auto& bubble : bubbles)
        if (bubble)
            present.push_back(bubble.get());
    if (present.empty())
        return;
    nookery_shared::shuffleEntries(present);
    // Picks a random customer and shows the first item they want. If that customer has no item to
    // show, this turn passes without a sparkle.
    if (auto* item = dynamic_cast<Vantor::Sprite*>(present.front()->firstRequestedItem()))
        showHintSparkle(*item);
}

} // namespace nookery5
