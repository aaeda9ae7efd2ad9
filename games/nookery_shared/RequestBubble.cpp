/*
 * Shows what a customer still wants, as text or as a picture, and keeps two separate counts:
 * deliverItem lowers the pending deliveries at the click, while removeRequestedItem lowers the
 * remaining requests and shrinks the list on arrival. Both look the item up by image. update
 * drives the picture timer, the thermometer timer and the jiggle. The round is reached through the
 * scene that was current at construction, so a bubble has to be created while its own scene is
 * current.
 */
#include "games/nookery_shared/RequestBubble.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scenes/Scene.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/FindableItemBase.h"
#include "games/nookery_shared/RandomInt.h"
#include "games/nookery_shared/iItemRound.h"

#include <algorithm>
#include <cmath>

namespace nookery_shared {
namespace {

constexpr float kLineHeight = 17.0f;
// A jiggle step comes once more than this many ms have passed.
constexpr int kJiggleStepGap = 70;

void playLoseHint()
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("scenegame", "SFX_UI_lose_hint"))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

// A picture scale held to [0.01, 1]; a picture without a size gets the least.
float pictureScale(float room, float size)
{
    // A room of 60 for a picture of 120 gives 0.5; for a picture of 30 it would give 2 and is held
    // to 1. A bubble smaller than its margin makes the room negative, which ends at 0.01.
    const float scale = room / size;
    if (!(scale > 0.01f))
        return 0.01f;
    return std::min(scale, 1.0f);
}

} // namespace

RequestBubble::RequestBubble(int count, const ItemList& items)
    : m_requestedItems(items), m_pendingDeliveries(count), m_remainingRequests(count),
      m_scene(static_cast<Vantor::GameNode*>(currentScene()))
{
    const std::shared_ptr<Vantor::ResourceManager> manager = Vantor::applicationResourceManager();
    if (manager)
        setImage(manager->getImage("default", "iRequestBubble"));
    setFrame(kTextFrame);

    m_pictureSprite = new Vantor::Sprite();
    m_pictureSprite->becomeChildOf(this);
    m_pictureSprite->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    m_pictureSprite->setPosition(0.5f * width(), 0.5f * height());

    m_label = new Vantor::Label(std::floor(0.5f * width()), std::floor(0.5f * height()) - 2.0f, width() - 10.0f,
                                height() - 20.0f, Vantor::Label::kWordWrap,
                                manager ? Vantor::getFont(*manager, "default", "FontRequest") : nullptr);
    m_label->becomeChildOf(this);
    m_label->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    m_label->setAlignH(Vantor::Label::kCenter);
    if (m_label->effectiveLineHeight() != kLineHeight)
        m_label->setLineHeight(kLineHeight);

    // These calls write to the label and the picture sprite, so both must exist by now.
    setLabelText();
    fitPicture();
    showText();
}

RequestBubble::~RequestBubble() = default;

int RequestBubble::findByImage(const FindableItemBase& item) const
{
    for (std::size_t i = 0; i < m_requestedItems.size(); ++i)
        if (m_requestedItems[i]->image() == item.image())
            return static_cast<int>(i);
    return -1;
}

bool RequestBubble::isRequesting(const FindableItemBase& item, bool force) const
{
    if (!force && m_pendingDeliveries <= 0)
        return false;
    return findByImage(item) >= 0;
}

void RequestBubble::deliverItem(const FindableItemBase& item)
{
    if (findByImage(item) < 0)
        return;
    // The decrement stands left of the &&, so it happens in either mode. With 1 pending the count
    // reaches 0 and thermometer mode ends; with 3 it drops to 2 and the mode runs on.
    if (--m_pendingDeliveries < 1 && m_thermometerMode)
        endThermometerMode();
    // A delivery ends the picture silently.
    if (m_pictureMode)
        showText();
}

void RequestBubble::removeRequestedItem(const FindableItemBase& item)
{
    if (m_remainingRequests < 1)
        return;
    const int index = findByImage(item);
    if (index < 0)
        return;
    --m_remainingRequests;
    // The text is made while the item is still listed: the last one names it.
    setLabelText();
    // Only the first match goes; further entries with the same image stay listed for later
    // arrivals.
    m_requestedItems.erase(m_requestedItems.begin() + index);
    // Runs after the erase so that the picture is that of the new first item. With an empty list
    // the old picture stays set.
    fitPicture();
}

FindableItemBase* RequestBubble::firstRequestedItem() const
{
    return m_requestedItems.empty() ? nullptr : m_requestedItems[0].get();
}

void RequestBubble::startPictureMode()
{
    m_pictureMode = true;
    m_pictureTimeLeft = kModeTime;
    m_label->setVisible(false);
    m_pictureSprite->setVisible(true);
    setFrame(kPictureFrame);
}

void RequestBubble::startJiggle()
{
    m_jiggleHomeX = x();
    m_jiggleHomeY = y();
    m_jiggleTimeLeft = m_lastJiggleStep = kJiggleTime;
}

void RequestBubble::handleMessage(const std::string& command, Vantor::GameNode*)
{
    if (command != "setThermModeTrue")
        return;
    m_thermometerMode = true;
    // A repeated message starts the full time again rather than adding to what is left.
    m_thermometerTimeLeft = kModeTime;
    if (iItemRound* owner = round())
        owner->updateBubbleHeat(*this);
}

void RequestBubble::update(int elapsedMs)
{
    // Returning here freezes both mode timers and the jiggle together. When round() gives null,
    // they keep running.
    if (iItemRound* owner = round(); owner && owner->isRoundPaused())
        return;
    if (m_pictureMode) {
        m_pictureTimeLeft -= elapsedMs;
        // A long frame may overshoot: 10 ms left minus 16 gives -6, which ends the mode, and the
        // time left is put back to 0.
        if (m_pictureTimeLeft < 1) {
            m_pictureTimeLeft = 0;
            playLoseHint();
            showText();
        }
    }
    if (m_thermometerMode) {
        m_thermometerTimeLeft -= elapsedMs;
        if (m_thermometerTimeLeft < 1) {
            m_thermometerTimeLeft = 0;
            playLoseHint();
            endThermometerMode();
        }
    }
    jiggle(elapsedMs);
}

iItemRound* RequestBubble::round() const
{
    // The weak reference does not keep the scene alive; once the scene is gone this yields null.
    Vantor::SmartPtr<Vantor::GameNode> scene = m_scene.lock();
    return asItemRound(scene.get());
}

void RequestBubble::setLabelText()
{
    FindableItemBase* item = firstRequestedItem();
    if (!item) {
        m_label->setText(Vantor::UTF8String());
        return;
    }
    // With 3 remaining the text is "3 " and the plural name; with 1 it is the name alone. Either
    // name comes from the first listed item.
    if (m_remainingRequests < 2)
        m_label->setText(item->requestName());
    else
        m_label->setText(
            Vantor::UTF8String(std::to_string(m_remainingRequests) + " " + item->requestPluralName().str()));
}

void RequestBubble::fitPicture()
{
    const FindableItemBase* first = firstRequestedItem();
    if (!first)
        return;
    m_pictureSprite->setImage(first->image());
    const float scaleY = pictureScale(height() - 20.0f, m_pictureSprite->height());
    const float scaleX = pictureScale(width() - 20.0f, m_pictureSprite->width());
    // The smaller factor keeps the proportions and fits both ways. In a bubble of 120 by 100, a
    // picture measuring 200 by 100 gets 100/200 = 0.5 across and 80/100 = 0.8 down, so 0.5 is
    // used.
    m_pictureSprite->setScale(std::min(scaleX, scaleY));
}

void RequestBubble::showText()
{
    m_pictureMode = false;
    m_label->setVisible(true);
    m_pictureSprite->setVisible(false);
    setFrame(kTextFrame);
}

void RequestBubble::endThermometerMode()
{
    m_thermometerMode = false;
    // Picture mode may still be running, so its frame has to come back rather than the text's.
    setFrame(m_pictureMode ? kPictureFrame : kTextFrame);
}

void RequestBubble::jiggle(int elapsedMs)
{
    if (m_jiggleTimeLeft <= 0)
        return;
    m_jiggleTimeLeft -= elapsedMs;
    if (m_jiggleTimeLeft <= 0) {
        m_jiggleTimeLeft = 0;
        // The last step left the bubble beside its home, so the end puts it back exactly.
        setPosition(m_jiggleHomeX, m_jiggleHomeY);
        return;
    }
    // Both values count down from kJiggleTime. With updates of 16 ms, the fourth leaves 436 (a gap
    // of 64, no step) and the fifth leaves 420 (a gap of 80), which steps and becomes the new
    // mark.
    if (m_lastJiggleStep - m_jiggleTimeLeft <= kJiggleStepGap)
        return;
    m_lastJiggleStep = m_jiggleTimeLeft;
    // The upper bound is excluded, so default stands for 3. Each step sets one axis relative to
    // home, not to the present place, so the offsets never add up beyond 1 on either axis.
    switch (randomInt(0, 4)) {
    case 0: setX(m_jiggleHomeX + 1.0f); break;
    case 1: setX(m_jiggleHomeX - 1.0f); break;
    case 2: setY(m_jiggleHomeY + 1.0f); break;
    default: setY(m_jiggleHomeY - 1.0f); break;
    }
}

} // namespace nookery_shared
