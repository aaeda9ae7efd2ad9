#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/core/VtVector.h"
#include "games/nookery_shared/FindableItemBase.h"

#include <memory>
#include <string>

namespace nookery6 {

// The clickable object of every round: a listed item, a tool, a pocket or
// ambient hotspot, the cellphone or a junk item of the bonus drawer. It
// carries its kind, difficulty, name keys, image name and free-form tags;
// a press on its solid pixels goes to the current round. It can jiggle in
// place, draw a soft drop shadow of itself and show a coin-value badge, and
// offers the random scale, tilt and dice operations of the bonus round.
class FindableItem : public nookery_shared::FindableItemBase {
public:
    class _Factory : public Vantor::NodeFactory<FindableItem> {};

    // Kinds, by their index in the table of "findableItemType" names.
    enum Type : int {
        kUnknown = -1,
        kPocket = 0,
        kAmbient = 1,
        kNormal = 2,
        kMultiple = 3,
        kHint = 4,
        kThermometer = 5,
        kPointer = 6,
        kSpinner = 7,
        kAnimator = 8,
        kCamera = 9,
        kSuitcase = 10,
        kStamp = 11,
        kJunk = 12,
        kProximitySensor = 13,
        kCellphone = 14,
    };
    static constexpr int kJiggleStep = 60;

    // The kind of a "findableItemType" name (exact); kUnknown for others.
    static int typeOfName(const std::string& name);
    // The threshold the kind selects.
    static float thresholdOfType(int type);
    // A kind that customers ask for: a normal or a multiple item.
    static bool isWanted(int type) { return type == kNormal || type == kMultiple; }

    FindableItem() = default;
    FindableItem(float x, float y, std::shared_ptr<Vantor::Image> image);
    // Every field but the shadow and the badge, which start empty, and the
    // roll start, which starts at 0.
    FindableItem(const FindableItem& other);
    ~FindableItem() override;

    // The sprite's and the hit mask's keys, then "findableItemType",
    // "difficulty", "nameID", "pluralID" and "image"; the threshold by the
    // kind; the home position; an alpha above 1 taken as a percentage.
    void readProperties(const Vantor::PropertyNode* node) override;
    // Selectable, not found, not in the tray.
    void reset() override;
    // The shadow, then the item.
    void draw(Vantor::Graphics& graphics) override;
    // The jiggle.
    void update(int elapsedMs) override;

    Vantor::UTF8String nameText() const;
    // "none" when the item has no plural key.
    Vantor::UTF8String pluralText() const;
    Vantor::UTF8String requestName() override { return nameText(); }
    Vantor::UTF8String requestPluralName() override { return pluralText(); }
    Vantor::UTF8String getImageName() const { return m_imageName; }
    void setImageName(const Vantor::UTF8String& name);
    const std::string& nameID() const { return m_nameID; }
    const std::string& pluralID() const { return m_pluralID; }
    const std::shared_ptr<Vantor::Image>& itemImage() const { return m_itemImage; }

    void addTag(const std::string& tag);
    bool hasTag(const std::string& tag) const;
    // The caller keeps 0 <= index < tagCount().
    const std::string& tagAt(int index) const { return m_tags[static_cast<std::size_t>(index)]; }
    Vantor::UTF8String tagTextAt(int index) const { return tagAt(index); }
    int tagCount() const { return static_cast<int>(m_tags.size()); }
    bool hasValueTag() const;
    bool hasHoleTag() const;
    bool hasCoinTag() const;
    // The dice's face for a dice item, else the first "value_" tag's
    // number; -1 without tags or such a tag.
    int value() const;
    // The number of the first hole tag; -1 without one.
    int holeNumber() const;
    bool is3D() const { return m_is3D; }
    bool isDice() const { return m_isDice; }

    // Hands the dice to the script "rollDice" with a random face 0-5.
    void rollDice();
    bool isDiceRolling() const;
    bool hasMovedSinceRoll() const;
    void randomizeScale();
    void tiltLarge();
    void tiltSmall();
    // Shows the coin badge while a coin lies in the tray, else hides it.
    void updateCoinValueSprite();
    Vantor::Sprite* coinValueSprite() const { return m_coinValueSprite.get(); }
    // Once per item: a blurred black silhouette drawn as the shadow, shared
    // by every item of the same picture and size.
    void buildShadowImage();
    const std::shared_ptr<Vantor::Image>& shadowImage() const { return m_shadowImage; }

    // Written by the rounds.
    bool inCollectionTray = false;
    int itemType = kJunk;
    int difficulty = -1;
    bool found = false;
    bool selectable = true;
    float homeX = 0.0f;
    float homeY = 0.0f;
    bool shaking = false;
    float cursorDistance = 3.4028235e38f;
    float shadowOffset = 2.0f;
    float shadowAlpha = 1.0f;
    int orderIndex = -1;

protected:
    nookery_shared::iItemRound* pressRound() override;
    std::string textName() const override { return m_nameID; }

private:
    void tilt(int low, int high);
    void recomputeFlags();

    Vantor::VtVector<std::string> m_tags;
    bool m_is3D = false;
    bool m_isDice = false;
    std::string m_nameID;
    std::string m_pluralID;
    Vantor::UTF8String m_imageName;
    float m_rollStartX = 0.0f;
    float m_rollStartY = 0.0f;
    int m_shakeCountdown = 0;
    Vantor::SmartPtr<Vantor::Sprite> m_coinValueSprite;
    std::shared_ptr<Vantor::Image> m_shadowImage;
    std::shared_ptr<Vantor::Image> m_itemImage;
};

} // namespace nookery6
