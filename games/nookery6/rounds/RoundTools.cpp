/*
 * Turns a clicked tool item into its effect on the round. onToolClicked marks the item through
 * takeTool, which keeps it in toolItem; the effect then runs at once or, when a tutorial opens,
 * after handleMessage gets the continue message and continueAfterTutorial picks toolItem up again.
 * Most of the animation is left to the game scripts, and messages such as "showStamp" re-enter
 * through handleMessage; several steps have a fallback here for a script function that is absent.
 * toolItem is the state these paths share: the thermometer, camera and suitcase effects do nothing
 * once it is null, so it is released last.
 */
#include "games/nookery6/rounds/RoundTools.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"
#include "engine/media/Renderer.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/ToolSupport.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery_shared/HeatLevel.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/ToolRules.h"

namespace nookery6 {

namespace {

using nookery_shared::kNookery6Tools;
using nookery_shared::RequestBubble;

constexpr const char* kTutorialContinue = "TUTORIAL_CONTINUE_";
constexpr float kFlashStartScale = 0.1f;
constexpr float kFlashEndScale = 1.6f;
constexpr int kFlashBurstMs = 250;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The current location, 1-16; 0 (logged) for any other.
int currentLocation(const char* user)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player)
        return 0;
    if (player->currentContainer < 1 || player->currentContainer > Nookery6Player::kLocations) {
        Vantor::log("%s: location %d is none of 1-16", user, player->currentContainer);
        return 0;
    }
    return player->currentContainer;
}

} // namespace

// SceneGame creates this object as a member from *this, before its own later members exist, so the
// body here calls nothing on round or places.
RoundTools::RoundTools(SceneGameBase& round, const iCustomerPlaces& places)
    : hints(round, places), proximity(round, places), m_round(round), m_places(places), m_flash(kNookery6Tools)
{
}

RoundTools::~RoundTools() = default;

void RoundTools::setUpFlash()
{
    const std::shared_ptr<Vantor::Renderer> renderer =
        Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    // One opaque white pixel is enough for the overlay: with auto size off, setSize below
    // stretches it over the scene. A round that has no positive size gets 800 by 600.
    std::shared_ptr<Vantor::Image> white = renderer ? renderer->createImage("Scenegame White BG", 1, 1, true) : nullptr;
    if (std::shared_ptr<Vantor::ImageFrame> frame = white ? white->frame(0) : nullptr)
        Vantor::ImageFrame::fillPixels(*frame, 0, 0, 1, 1, kOpaqueWhite);
    whiteOverlay = new Vantor::Sprite(0.0f, 0.0f, white);
    whiteOverlay->setAutoSize(false);
    whiteOverlay->setSize(m_round.width() > 0 ? m_round.width() : 800.0f,
                          m_round.height() > 0 ? m_round.height() : 600.0f);
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    flashSprite =
        new Vantor::Sprite(0.0f, 0.0f, resources ? resources->getImage("scenegame", "iCameraFlash") : nullptr);
    flashSprite->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    flashSprite->setPivotPoint(Vantor::AnchorPoint::kCenter);
    Vantor::GameNode* bar = m_round.child("UIBAR", true);
    if (bar && bar->parent())
        whiteOverlay->moveBehind(bar);
    else
        whiteOverlay->becomeChildOf(&m_round);
    // The overlay needs its place in the tree first, because the flash picture is placed relative
    // to it. From back to front the order is flash picture, overlay, tool bar.
    flashSprite->moveBehind(whiteOverlay.get());
    whiteOverlay->setVisible(false);
    flashSprite->setVisible(false);
}

bool RoundTools::onToolClicked(FindableItem& item, const Vantor::MouseMessageData& at)
{
    switch (item.itemType) {
    case FindableItem::kHint:
        m_round.penalty.wrongClicks = 0;
        if (takeTool(item, kHintTutorial)) {
            // A hint is not kept as the current tool while it runs: toolItem is cleared first, so
            // a later continue message finds no tool to use a second time.
            toolItem = nullptr;
            hints.useHintItem(item);
        }
        m_round.stopSparkle();
        return true;
    case FindableItem::kThermometer:
        m_round.penalty.wrongClicks = 0;
        if (takeTool(item, kThermometerTutorial))
            useThermometer();
        m_round.stopSparkle();
        return true;
    case FindableItem::kCamera:
        m_round.penalty.wrongClicks = 0;
        // A camera clicked during a running flash counts as handled but is not taken: it stays
        // unfound and can be clicked again later.
        if (m_flash.isActive())
            return true;
        if (takeTool(item, kCameraTutorial))
            useCamera();
        m_round.stopSparkle();
        return true;
    case FindableItem::kSuitcase:
        m_round.penalty.wrongClicks = 0;
        if (takeTool(item, kSuitcaseTutorial))
            useSuitcase();
        return true;
    case FindableItem::kStamp:
        m_round.penalty.wrongClicks = 0;
        if (takeTool(item, kStampTutorial)) {
            useStamp(item);
            // useStamp works on the item it is given and leaves toolItem alone, so its callers
            // consume the tool; useThermometer and useCamera do that themselves.
            consumeToolItem();
        }
        return true;
    case FindableItem::kPointer:
    case FindableItem::kSpinner:
    case FindableItem::kAnimator:
    // These four kinds bypass takeTool, so no tutorial, toolItem or profile entry is involved at
    // this point.
    case FindableItem::kProximitySensor: proximity.onToolFound(item, at); return true;
    case FindableItem::kCellphone:
        m_round.penalty.wrongClicks = 0;
        hints.onCellphoneFound(item);
        return true;
    default: return false;
    }
}

bool RoundTools::takeTool(FindableItem& item, int tutorial)
{
    item.shaking = false;
    item.found = true;
    toolItem = &item;
    // Outside a standard round, or without a player below, there is neither a profile entry nor a
    // tutorial, and the effect runs at once.
    if (m_round.mode != SceneGameBase::kStandardMode)
        return true;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player)
        return true;
    player->addSpecialItemFound(player->currentContainer, item.name());
    // showTutorial is reached only for an unseen tutorial. If number 4 is unseen and opens, the
    // result is false and the camera waits for "TUTORIAL_CONTINUE_4"; if it does not open, the
    // effect runs now.
    return player->seenTutorial[static_cast<std::size_t>(tutorial)]
        || !SceneGameBase::showTutorial(m_round, tutorial, false);
}

void RoundTools::consumeToolItem()
{
    if (toolItem)
        toolItem->setObsolete(true);
    toolItem = nullptr;
}

FindableItem* RoundTools::itemUnderPhoto()
{
    auto& clicked = m_round.clickedItems;
    if (clicked.empty())
        return nullptr;
    // The counted pointer keeps the item alive while it is erased from the list below.
    Vantor::SmartPtr<FindableItem> q = clicked.front();
    if (!m_flash.isActive() || !FindableItem::isWanted(q->itemType) || !m_flash.isCopy(q.get()))
        return q.get();
    q->setVisible(false);
    sendHome(*q);
    clicked.erase(clicked.begin());
    // The real item is recognised by its image name among the other clicked items. With the
    // clicked items copy A, B, A, the copy is erased, the real A is taken out and put in front,
    // and the list ends as A, B. Without a match the copy itself returns to the front.
    auto real = std::find_if(clicked.begin(), clicked.end(), [&q](const Vantor::SmartPtr<FindableItem>& other) {
        return other->getImageName() == q->getImageName();
    });
    if (real != clicked.end()) {
        q = *real;
        clicked.erase(real);
    }
    clicked.insert(clicked.begin(), q);
    // With a target of 15 this holds from the 14th served customer on, when the item in the photo
    // can be the last customer's.
    if (m_round.customersServed >= m_round.customerTarget - 1)
        m_round.lastCustomerPhotoFlag = true;
    return q.get();
}

void RoundTools::update(int elapsedMs) { m_flash.update(elapsedMs, m_round.inputPaused); }

void RoundTools::onMouseMove(float x, float y)
{
    if (m_round.inputPaused)
        return;
    // The position is stored before the thermometers are updated, since their heat is measured
    // from it through mouse(). Fractions of a unit are cut off.
    m_round.mouseX = static_cast<int>(x);
    m_round.mouseY = static_cast<int>(y);
    updateThermometers();
    proximity.onMouseMoved();
}

bool RoundTools::handleMessage(const std::string& command)
{
    if (command == "DoHint") {
        if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
            player->hintUsedThisTrip = true;
        hints.useHint();
    } else if (command == "DoMoreHints") {
        // With no tool held, the continue message that follows this tutorial only unpauses the
        // round.
        SceneGameBase::showTutorial(m_round, kHintTutorial, false);
    } else if (command == "animateFoundHintDone") {
        hints.onHintArrived();
    } else if (command == "ringCellphone") {
        // Once the phone has rung, further ring messages are accepted but have no effect.
        if (!hints.phoneRang)
            hints.ringCellphone();
    } else if (command == "MakeSuitcaseObsolete") {
        dropSuitcase();
    } else if (command == "showStamp") {
        showStamp();
    } else if (command == "reverseStamper") {
        reverseStamper();
    } else if (command.find(kTutorialContinue) != std::string::npos) {
        // Removing the prefix leaves the number: "TUTORIAL_CONTINUE_3" becomes "3", which selects
        // the stamp.
        std::string number = command;
        Vantor::replaceAll(kTutorialContinue, number, "");
        continueAfterTutorial(Vantor::stringToInt(number));
    } else {
        return false;
    }
    return true;
}

void RoundTools::continueAfterTutorial(int n)
{
    if (toolItem) {
        switch (n) {
        case kHintTutorial: {
            // toolItem may hold the last reference, so this local pointer keeps the item alive
            // while the hint uses it.
            Vantor::SmartPtr<FindableItem> item = toolItem;
            toolItem = nullptr;
            hints.useHintItem(*item);
            break;
        }
        case kThermometerTutorial: useThermometer(); break;
        case kStampTutorial:
            useStamp(*toolItem);
            consumeToolItem();
            break;
        case kCameraTutorial: useCamera(); break;
        case kSuitcaseTutorial: useSuitcase(); break;
        default: break;
        }
    }
    // Reached with or without a tool and also for an unknown number, so a continue message
    // releases the input in each case.
    m_round.inputPaused = false;
}

Vantor::Point_t<float> RoundTools::mouse() const
{
    return {static_cast<float>(m_round.mouseX), static_cast<float>(m_round.mouseY)};
}

void RoundTools::updateBubbleHeat(RequestBubble& bubble)
{
    if (bubble.remainingRequests() == 0) {
        bubble.setFrame(nookery_shared::kOnItem);
        return;
    }
    // If the bubble still counts requests but names no item, its present frame stays.
    if (nookery_shared::FindableItemBase* wanted = bubble.firstRequestedItem())
        bubble.setFrame(nookery_shared::heatLevel(kNookery6Tools, *wanted, mouse()));
}

void RoundTools::updateThermometers()
{
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place)
        if (RequestBubble* bubble = m_places.customerBubble(place); bubble && bubble->thermometerMode())
            updateBubbleHeat(*bubble);
}

void RoundTools::useThermometer()
{
    if (!toolItem)
        return;
    playToolSound(kNookery6Tools.thermometerSound);
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place) {
        RequestBubble* bubble = m_places.customerBubble(place);
        if (!bubble)
            continue;
        // Each customer's bubble gets its own copy, placed in front of the original. The original
        // must therefore stay in toolItem until the loop is done.
        Vantor::SmartPtr<FindableItem> copy(new FindableItem(*toolItem));
        copy->moveInFrontOf(toolItem.get());
        copy->setObsolete(false);
        if (!callRoundScript("animateThermToBubble", copy.get(), bubble)) {
            // Without the flight the bubble turns into a thermometer at once.
            copy->setObsolete(true);
            bubble->handleMessage("setThermModeTrue", copy.get());
        }
    }
    consumeToolItem();
}

void RoundTools::useCamera()
{
    if (!toolItem)
        return;
    for (const char* sound : kNookery6Tools.cameraSounds)
        playToolSound(sound);
    if (flashSprite) {
        flashSprite->setPosition(toolItem->x(), toolItem->y());
        flashSprite->setScale(kFlashStartScale);
        flashSprite->setVisible(true);
    }
    if (const auto& scenes = m_round.animationGroup()) {
        auto group = std::make_shared<Vantor::ModifierGroup>("AnimateClickedOnCamera", true);
        scenes->addChild(group);
        if (flashSprite) {
            // The picture grows from 0.1 to 1.6 of its size while it fades from opaque to clear,
            // both within the same 250 ms. The white-out waits for its own delay in the same
            // group.
            group->addChild(
                Vantor::ModifierScale::create(flashSprite.get(), kFlashStartScale, kFlashEndScale, kFlashBurstMs));
            group->addChild(Vantor::ModifierAlpha::create(flashSprite.get(), 1.0f, 0.0f, kFlashBurstMs));
        }
        // The step lives in the scene's animations, which the scene cancels
        // as it goes, so it never outlives these tools.
        auto delay = Vantor::ModifierDelay::create(kNookery6Tools.flashDelayMs);
        delay->addChild(Vantor::createMethodModifier(this, &RoundTools::startCameraFlash));
        group->addChild(delay);
    } else {
        // With no animation group nothing could run the delay, so the white-out starts
        // immediately.
        startCameraFlash();
    }
    // The delayed startCameraFlash does not read toolItem, so the camera can be used up before the
    // white-out begins.
    consumeToolItem();
}

void RoundTools::startCameraFlash()
{
    if (!whiteOverlay)
        return;
    // Repeats the order made in setUpFlash, so the overlay is directly beneath the bar again even
    // if other nodes have come between them since.
    if (Vantor::GameNode* bar = m_round.child("UIBAR", true); bar && bar->parent())
        whiteOverlay->moveBehind(bar);
    if (flashSprite)
        flashSprite->moveBehind(whiteOverlay.get());
    m_flash.start(whiteOverlay);
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place) {
        RequestBubble* bubble = m_places.customerBubble(place);
        auto* wanted = bubble ? dynamic_cast<FindableItem*>(bubble->firstRequestedItem()) : nullptr;
        // One copy is made per customer, of the first requested item only. An item already found
        // is left out, as is a request that is not a FindableItem.
        if (!wanted || wanted->found)
            continue;
        Vantor::SmartPtr<FindableItem> copy(new FindableItem(*wanted));
        // In front of the overlay the copy stays visible against the white; behind it the white
        // would cover it.
        copy->moveInFrontOf(whiteOverlay.get());
        copy->setObsolete(false);
        m_flash.addCopy(copy);
    }
}

void RoundTools::useSuitcase()
{
    if (!toolItem)
        return;
    // The result is ignored because the explosion is only for show; the round does not wait for
    // it.
    callRoundScript("animateSuitcaseExploding", toolItem->x(), toolItem->y());
    playToolSound("SFX_SUITCASE_EXPLODING");
    if (Vantor::GameNode* bar = m_round.child("UIBAR", true); bar && bar->parent())
        toolItem->moveBehind(bar);
    // When the script takes over, toolItem stays set until "MakeSuitcaseObsolete" arrives and
    // dropSuitcase releases it. Without the script the suitcase goes at once.
    if (!callRoundScript("delayHidingSuitcase", toolItem.get(), static_cast<Vantor::GameNode*>(&m_round)))
        dropSuitcase();
}

void RoundTools::dropSuitcase()
{
    if (!toolItem)
        return;
    toolItem->setVisible(false);
    consumeToolItem();
}

void RoundTools::useStamp(FindableItem& item)
{
    item.setVisible(false);
    sendHome(item);
    if (m_round.stamper)
        m_round.stamper->becomeChildOf(&m_round);
    // callRoundScript deduces its argument types, so this variable makes the script receive a
    // GameNode pointer rather than one to the round's class.
    Vantor::GameNode* scene = &m_round;
    if (!callRoundScript("delayStamperSound", scene))
        m_round.handleMessage("DelayStamperSound", scene);
    // Without the script, the two steps that otherwise come in as the messages "showStamp" and
    // "reverseStamper" run here back to back, in that order.
    if (!callRoundScript("stampStamper", m_round.stampPassport.get(), m_round.stamper.get(), scene)) {
        showStamp();
        reverseStamper();
    }
}

void RoundTools::showStamp()
{
    Vantor::Sprite* stamps = m_round.stamps.get();
    const int location = currentLocation("showStamp");
    if (!stamps || location == 0)
        return;
    // Locations count from 1 and frames from 0: location 16 shows frame 15. The check above keeps
    // 0 from becoming frame -1.
    stamps->setFrame(location - 1);
    if (m_round.stamper && m_round.stamper->parent())
        stamps->moveBehind(m_round.stamper.get());
    stamps->setVisible(true);
    callRoundScript("showTheStamp", stamps);
}

void RoundTools::reverseStamper()
{
    // There is no fallback: without this script function the stamper stays as it is.
    callRoundScript("reverseStamper", m_round.stamper.get(), m_round.stampPassport.get(), m_round.stamps.get());
}

} // namespace nookery6
