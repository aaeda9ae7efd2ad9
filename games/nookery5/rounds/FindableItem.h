#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "games/nookery_shared/FindableItemBase.h"

#include <string>

namespace nookery5 {

// The clickable object of a round: a requested item, a tool, a collectable
// or a scene spot. Its kind is a number; the items of one group (type 2)
// share a text "name!plural@difficulty" keyed by the round's location and
// the group. In the bonus games it knows its game and which half of a pair
// it is; copies shown by the bonus round may glow and let presses through.
// A press on its solid pixels goes to its own round (the parent of its
// parent).
class FindableItem : public nookery_shared::FindableItemBase {
public:
    class _Factory : public Vantor::NodeFactory<FindableItem> {};

    enum BonusKind : int { kNoBonus = 0, kBuild = 1, kMatch = 2, kCombine = 3, kMove = 4 };
    static constexpr int kRequestedType = 2;

    // The threshold the kind selects.
    static float thresholdOfType(int type);
    // Which half of a bonus pair a display name names: the first when it
    // ends in " a", the second when it ends in " b", else none.
    enum PairHalf : int { kNoHalf = 0, kFirstHalf = 1, kSecondHalf = 2 };
    static PairHalf pairHalfOf(const Vantor::UTF8String& displayName);

    FindableItem() = default;
    // Every field and the mask built so far; marked as a copy.
    FindableItem(const FindableItem& other);

    // The sprite's and the hit mask's keys, "findableItemType", then
    // "groupIDnum" (type 2), the threshold by the kind, the number in the
    // node's name (types 0-4, 6, 7) and "image".
    void readProperties(const Vantor::PropertyNode* node) override;
    // Drawn once more, brightened, while highlighted.
    void draw(Vantor::Graphics& graphics) override;

    // The round, the group's names and difficulty, the bonus game and the
    // pair half; may run again.
    void resolveName();
    Vantor::UTF8String getDisplayName();
    Vantor::UTF8String requestName() override { return getDisplayName(); }
    Vantor::UTF8String requestPluralName() override;

    const Vantor::UTF8String& imageName() const { return m_imageName; }
    const Vantor::UTF8String& itemText() const { return m_itemText; }
    const Vantor::UTF8String& displayName() const { return m_displayName; }
    const Vantor::UTF8String& pluralName() const { return m_pluralName; }
    // The round the name was resolved in; null before, or once it is gone.
    Vantor::GameNode* scene() const { return m_scene.lock().get(); }

    int itemType = 0;
    bool isCopy = false;
    bool found = false;
    int itemId = -1;
    int groupId = -1;
    int difficulty = -1;
    int bonusKind = kNoBonus;
    bool highlighted = false;
    bool isPairA = false;
    bool ignoresClicks = false;

protected:
    nookery_shared::iItemRound* pressRound() override;
    bool takesPresses() const override { return !ignoresClicks; }
    std::string textName() const override { return m_displayName.str(); }

private:
    Vantor::UTF8String m_imageName;
    Vantor::UTF8String m_itemText;
    Vantor::UTF8String m_displayName;
    Vantor::UTF8String m_pluralName;
    Vantor::WeakPtr<Vantor::GameNode> m_scene;
};

} // namespace nookery5
