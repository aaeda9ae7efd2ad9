/*
 * Sets up and tears down what the round scenes share: cursor requests, the message subscription,
 * music, and the sprites for hints, low time and stamps. onFirstShow builds the sprites and then
 * hands over to the derived class through setUpItems; onShow subscribes and opens play, and onHide
 * undoes this before it leaves the scene manager. The flags set here, inputPaused, playActive and
 * clockStopped, are the ones the clock and the press handling test. Delayed steps wait in the
 * scene's animation group and come back by name through onStep. The remaining helpers look up the
 * trip's bonus mode and search a sprite for a usable point.
 */
#include "games/nookery6/rounds/SceneGameBase.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/BonusModeKind.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PauseSound.h"
#include "games/nookery_shared/StreamMode.h"

namespace nookery6 {

namespace {

using nookery_shared::kLoopedStream;
constexpr int kCursorFrameMs = 150;
constexpr int kFreePointTries = 500;

} // namespace

const std::vector<std::string>& SceneGameBase::bonusModeNames()
{
    // Stays empty while the application or its basic properties do not exist yet, and a later call
    // tries again. Once filled it is not rebuilt. The keys count from 1 but the list from 0, so
    // BONUSMODETYPE_1 is names[0].
    static std::vector<std::string> names;
    if (names.empty() && Vantor::gApplication && Vantor::gApplication->basicProperties())
        for (int n = 1; n <= Nookery6Player::kTrips; ++n)
            names.push_back(Vantor::gameText("BONUSMODETYPE_" + std::to_string(n)));
    return names;
}

SceneGameBase::SceneGameBase()
{
    lockoutCursor.setRequester(this);
    grabHandCursor.requester = this;
    grabbedCursor.requester = this;
    locationDisplayNames();
    bonusModeNames();
}

SceneGameBase::~SceneGameBase()
{
    // Repeats part of onHide for a scene destroyed without being hidden. After a normal onHide,
    // listen(false) finds m_listening already false and does nothing.
    lockoutCursor.withdraw();
    grabHandCursor.withdraw();
    grabbedCursor.withdraw();
    listen(false);
}

void SceneGameBase::listen(bool on)
{
    // m_listening keeps addListener and removeListener strictly paired however often this is
    // called. When there is no message sender the flag stays as it was, so a later call can still
    // subscribe.
    if (on == m_listening || !Vantor::gApplication || !Vantor::gApplication->messageSender())
        return;
    m_listening = on;
    if (on)
        Vantor::gApplication->messageSender()->addListener(static_cast<Vantor::iMessageListener*>(this));
    else
        Vantor::gApplication->messageSender()->removeListener(static_cast<Vantor::iMessageListener*>(this));
}

void SceneGameBase::defineGrabCursor(int id, const char* image)
{
    const auto& window = Vantor::gApplication ? Vantor::gApplication->gameWindow() : nullptr;
    if (window)
        window->defineCursor(id, 0, 0, kCursorFrameMs, gameImage("default", image));
}

void SceneGameBase::readProperties(const Vantor::PropertyNode* node)
{
    if (node)
        SceneNookery6::readProperties(node);
    // From here to the null check the code runs without a node too, so cursors 1003 and 1004 are
    // defined even when there are no properties to read.
    lockoutCursor.setRequester(this);
    defineGrabCursor(1003, "CURSOR_GRABHAND");
    grabHandCursor.setRequester(this);
    defineGrabCursor(1004, "CURSOR_GRABBED");
    grabbedCursor.setRequester(this);
    if (!node)
        return;
    const std::vector<std::string>& names = locationDisplayNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != node->name())
            continue;
        // Locations are numbered from 1: a match at index 4 makes currentContainer 5. The search
        // ends at the first match, so of two equal display names the lower number wins. Without a
        // player nothing is stored.
        if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
            player->currentContainer = static_cast<int>(i) + 1;
        break;
    }
}

void SceneGameBase::onFirstShow()
{
    SceneNookery6::onFirstShow();
    hintSparkle = newSprite("default", "HINT_SPARKLE");
    hintSparkle->becomeChildOf(this);
    hintSparkle->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    hintSparkle->setPivotPoint(Vantor::AnchorPoint::kCenter);
    hintSparkle->setAlpha(0.0f);
    timerLabel = dynamic_cast<Vantor::Label*>(required("LABEL_TIMER"));
    lowTimeBar = newSprite("scenegame", "UIBAR_lowtime");
    // The bar becomes a sibling of the timer label and goes behind it, so that the digits stay on
    // top while the bar blinks.
    if (timerLabel && timerLabel->parent()) {
        lowTimeBar->becomeChildOf(timerLabel->parent());
        lowTimeBar->moveBehind(timerLabel.get());
    }
    lowTimeBar->setAlpha(0.0f);
    stampPassport = newSprite("scenegame", "STAMP_PASSPORT");
    stampPassport->setPosition(21.0f, -stampPassport->width());
    stampPassport->becomeChildOf(this);
    stamps = newSprite("scenegame", "STAMPS");
    stamps->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    stamps->setPosition(400.0f, 300.0f);
    // Unlike stampPassport, the stamps and the stamper get no parent here and start hidden.
    stamps->setVisible(false);
    stamper = newSprite("scenegame", "STAMPER");
    stamper->setPosition(400.0f, 300.0f);
    stamper->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    stamper->setVisible(false);
    // Comes last, so the derived round's setup can rely on the sparkle, the timer and the stamps
    // existing.
    setUpItems();
}

void SceneGameBase::onShow()
{
    SceneNookery6::onShow();
    if (Vantor::SoundManager* sound = nookery_shared::roundSoundManager()) {
        const auto& resources = Vantor::gApplication->resourceManager();
        std::shared_ptr<Vantor::SoundStream> music =
            resources ? resources->getSoundStream("music", "MUSIC_MAP_LOOP") : nullptr;
        // Music that is already the current stream plays on; entering another round does not start
        // it again from the beginning.
        if (music && sound->currentStream() != music)
            sound->playStream(music, false, kLoopedStream);
    }
    listen(true);
    inputPaused = false;
    playActive = true;
    clockStopped = false;
    // Each show of a blitz round refills the hints to 4. With no player the button is disabled,
    // since there is no hint count to draw on.
    if (mode == kBlitzMode) {
        std::shared_ptr<Nookery6Player> player = currentNookery6Player();
        if (player)
            player->numHintsLeftToFind = 4;
        if (auto* more = dynamic_cast<Vantor::Button*>(required("BUTTON_MOREHINTS")))
            more->setEnabled(player && player->numHintsLeftToFind > 0);
    }
}

void SceneGameBase::onActivated()
{
    inputPaused = false;
    dropLockoutCursor();
}

void SceneGameBase::onHide()
{
    // Keeps the scene alive to the end of the method, because leaving the scene manager could
    // release the last other reference to it.
    Vantor::SmartPtr<SceneGameBase> hold(this);
    SceneNookery6::onHide();
    dropLockoutCursor();
    grabHandCursor.withdraw();
    grabbedCursor.withdraw();
    if (proximitySensor && proximitySensor->beepSound)
        proximitySensor->beepSound->stop(false);
    if (clockSound)
        clockSound->stop(false);
    closeMenuDialogs();
    listen(false);
    leaveSceneManager();
}

void SceneGameBase::closeMenuDialogs()
{
    for (const char* name : {"CTEXT_MENU_STOP", "DIALOG_MENU"})
        if (Vantor::Dialog* dialog = getDialog(name))
            removeDialog(dialog);
}

void SceneGameBase::raiseLockoutCursor() { lockoutCursor.raise(); }

void SceneGameBase::dropLockoutCursor() { lockoutCursor.withdraw(); }

int SceneGameBase::roundLocation() const
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Location numbers start at 1, so 0 stands for no player.
    return player ? player->currentContainer : 0;
}

bool SceneGameBase::bonusRoundDue()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    return player && player->isBonusRoundDue();
}

void SceneGameBase::playRoundSound(const std::string& name)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("scenegame", name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

void SceneGameBase::scheduleStep(int delayMs, const std::string& name)
{
    // Without an animation group the step is dropped silently, and onStep will not be called for
    // it.
    if (!animationGroup())
        return;
    auto delay = Vantor::ModifierDelay::create(delayMs);
    delay->addChild(
        Vantor::createMethodModifier<SceneGameBase, const std::string&>(this, &SceneGameBase::onStep, name));
    animationGroup()->addChild(delay);
}

std::string SceneGameBase::bonusModeKind() const
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    return player ? bonusModeKindOf(luaGlobal("bonusTripData").get(), player->currentTrip) : std::string();
}

int SceneGameBase::bonusModeIndex() const
{
    return bonusModeIndexOf(bonusModeNames(), bonusModeKind());
}

bool SceneGameBase::isPointClear(const Vantor::GameNode& node, const Vantor::Point_t<float>& point)
{
    // Only visible direct children block the point; hidden ones are passed over.
    for (Vantor::GameNode* child = node.firstChild(); child; child = child->nextSibling())
        if (child->isVisible() && child->isInside(point))
            return false;
    return true;
}

bool SceneGameBase::findFreePoint(const Vantor::Sprite& node, Vantor::Point_t<float>& point)
{
    // The candidates come from the quad's whole rectangle, so the sprite's own isInside must also
    // accept the point before its children are checked.
    return findPointWhere(node, point, [&node](const Vantor::Point_t<float>& at) {
        return node.isInside(at) && isPointClear(node, at);
    });
}

bool SceneGameBase::findPointWhere(const Vantor::Sprite& node, Vantor::Point_t<float>& point,
                                   const std::function<bool(const Vantor::Point_t<float>&)>& accept)
{
    // The quad's own rectangle, in the node's coordinates.
    const Vantor::RectF quad = node.geometry()->bounds();
    // Tries the centre first, converted to global coordinates: a quad at 0, 0 of size 80 by 40
    // gives local 40, 20. Only when `accept` refuses it do random points follow.
    point = node.localToGlobal({quad.x + quad.w / 2.0f, quad.y + quad.h / 2.0f});
    Vantor::Rand* random = Vantor::gApplication ? Vantor::gApplication->random().get() : nullptr;
    int tries = 0;
    while (!accept(point)) {
        ++tries;
        const float y = random ? random->nextFloat(0.0f, quad.h) : 0.0f;
        const float x = random ? random->nextFloat(0.0f, quad.w) : 0.0f;
        point = node.localToGlobal({quad.x + x, quad.y + y});
        // Bounds the loop when nothing is acceptable, or when there is no random source and each
        // try gives the same corner. On false, `point` still holds the last candidate, which
        // showSparkleOnItem uses without looking at the result.
        if (tries >= kFreePointTries)
            return false;
    }
    return true;
}

} // namespace nookery6
