#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/core/VtVector.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace Vantor {
class Label;
}

namespace nookery_shared {

class FindableItemBase;
class iItemRound;

// The speech bubble over a customer: it names the item it wants (or the
// count and the plural name while more than one is wanted), counts
// deliveries down as the round accepts clicks and requests down as found
// items arrive, and has two timed modes the round's tools switch on: the
// picture of the wanted item instead of its name, and a thermometer whose
// frame the round drives. Items match by image: every item made from the
// same image resource satisfies the bubble. It jiggles for a moment when an
// item reaches it. Main thread only.
class RequestBubble : public Vantor::Sprite {
public:
    using ItemList = Vantor::VtVector<Vantor::SmartPtr<FindableItemBase>>;

    static constexpr int kTextFrame = 4;
    static constexpr int kPictureFrame = 9;
    static constexpr int kModeTime = 40000;
    static constexpr int kJiggleTime = 500;

    // Asks for count items of the list (one item group). The bubble
    // belongs to the scene that is current now.
    RequestBubble(int count, const ItemList& items);
    ~RequestBubble() override;

    // Whether an item of the list shows the item's image; without force,
    // only while deliveries are still expected.
    bool isRequesting(const FindableItemBase& item, bool force) const;
    // A click on the item was accepted for this bubble.
    void deliverItem(const FindableItemBase& item);
    // The item's found animation has reached the bubble.
    void removeRequestedItem(const FindableItemBase& item);
    // Null when nothing is listed any more.
    FindableItemBase* firstRequestedItem() const;

    // The picture tool: the picture instead of the text, for 40 s.
    void startPictureMode();
    // An item reached the bubble: it jiggles around where it stands now.
    void startJiggle();

    // "setThermModeTrue" starts thermometer mode; nothing else is known.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // The modes' timers and the jiggle; nothing while the round is paused.
    void update(int elapsedMs) override;

    const ItemList& requestedItems() const { return m_requestedItems; }
    int pendingDeliveries() const { return m_pendingDeliveries; }
    int remainingRequests() const { return m_remainingRequests; }
    bool pictureMode() const { return m_pictureMode; }
    int pictureTimeLeft() const { return m_pictureTimeLeft; }
    bool thermometerMode() const { return m_thermometerMode; }
    int thermometerTimeLeft() const { return m_thermometerTimeLeft; }
    int jiggleTimeLeft() const { return m_jiggleTimeLeft; }
    Vantor::Sprite* pictureSprite() const { return m_pictureSprite.get(); }
    Vantor::Label* label() const { return m_label.get(); }

private:
    // The index of the first listed item with the item's image; -1.
    int findByImage(const FindableItemBase& item) const;
    iItemRound* round() const;
    void setLabelText();
    void fitPicture();
    // Text or picture, each with its frame.
    void showText();
    void endThermometerMode();
    void jiggle(int elapsedMs);

    ItemList m_requestedItems;
    int m_pendingDeliveries = 0;
    int m_remainingRequests = 0;
    Vantor::WeakPtr<Vantor::GameNode> m_scene;
    Vantor::SmartPtr<Vantor::Sprite> m_pictureSprite;
    Vantor::SmartPtr<Vantor::Label> m_label;
    bool m_pictureMode = false;
    int m_pictureTimeLeft = 0;
    bool m_thermometerMode = false;
    int m_thermometerTimeLeft = 0;
    float m_jiggleHomeX = 0.0f;
    float m_jiggleHomeY = 0.0f;
    int m_jiggleTimeLeft = 0;
    int m_lastJiggleStep = 0;
};

// The customers whose every item has been clicked: the `served` ones whose
// items have all arrived, and those in `places` (null where no customer
// stands) whose last items are still on their way. A round counts its
// customers by this at the click, not by the arrivals, so that the last
// customer is known even while the items of others still fly.
template <class Places>
int customersFilled(int served, const Places& places)
{
    int filled = served;
    for (const auto& bubble : places)
        filled += bubble && bubble->pendingDeliveries() < 1;
    return filled;
}

} // namespace nookery_shared
