/*
 * Reads a round object's kind and numbers from its node, and later looks up its names and its
 * round through its place in the scene tree. The lookup is put off until a name or a press needs
 * it, because the item must already hang two levels below its round. Later calls use the stored
 * results, and copies take them over from their original.
 */
#include "games/nookery5/rounds/FindableItem.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "games/nookery5/rounds/ItemText.h"
#include "games/nookery_shared/iItemRound.h"

namespace nookery5 {
namespace {

// Scene spots need a nearly opaque pixel; everything else the default.
constexpr nookery_shared::TypeThreshold kThresholds[] = {{0, 0.75f}, {1, 0.75f}};

// The kinds that take a number from their node's name.
bool isNumberedType(int type) { return (type >= 0 && type <= 4) || type == 6 || type == 7; }

// The bonus game whose word the image name holds first in this order.
int bonusKindOfImage(const Vantor::UTF8String& imageName, int current)
{
    // Order decides when an image name holds several words: one with both "MATCH" and "MOVE" gives
    // 2. With none of them the current kind stays.
    static constexpr const char* kWords[] = {"BUILD", "MATCH", "COMBINE", "MOVE"};
    for (int i = 0; i < 4; ++i)
        if (imageName.indexOf(kWords[i]) >= 0)
            return i + 1;
    return current;
}

} // namespace

float FindableItem::thresholdOfType(int type) { return thresholdFor(type, kThresholds); }

FindableItem::PairHalf FindableItem::pairHalfOf(const Vantor::UTF8String& displayName)
{
    // Names under two characters have no tail and so no half; "lamp a" has length 6 and the tail
    // from position 4.
    const int length = displayName.length();
    const std::string tail = length >= 2 ? displayName.substr(length - 2, 2).str() : std::string();
    return tail == " a" ? kFirstHalf : tail == " b" ? kSecondHalf : kNoHalf;
}

// Members are listed by hand, so a new one must be added here or copies will lose it. Only isCopy
// differs from the original.
FindableItem::FindableItem(const FindableItem& other)
    : FindableItemBase(other), itemType(other.itemType), isCopy(true), found(other.found), itemId(other.itemId),
      groupId(other.groupId), difficulty(other.difficulty), bonusKind(other.bonusKind), highlighted(other.highlighted),
      isPairA(other.isPairA), ignoresClicks(other.ignoresClicks), m_imageName(other.m_imageName),
      m_itemText(other.m_itemText), m_displayName(other.m_displayName), m_pluralName(other.m_pluralName),
      m_scene(other.m_scene)
{
}

void FindableItem::readProperties(const Vantor::PropertyNode* node)
{
    Vantor::Sprite::readProperties(node);
    Vantor::iHitMask::readProperties(node);
    // The kind comes first, since the group id, the threshold and the item number below all depend
    // on it.
    if (node && node->hasProperty("findableItemType"))
        itemType = Vantor::stringToInt(node->getText("findableItemType"));
    if (node && itemType == kRequestedType && node->hasProperty("groupIDnum"))
        groupId = Vantor::stringToInt(node->getText("groupIDnum"));
    setThreshold(thresholdOfType(itemType));
    if (isNumberedType(itemType)) {
        const Vantor::UTF8String nodeName(name());
        // "item_12" gives 12. At most three characters are read, and without an underscore (-1)
        // reading starts at the name's first character.
        const int underscore = nodeName.indexOf("_");
        itemId = Vantor::stringToInt(nodeName.substr(underscore + 1, 3).str());
    }
    m_imageName = node ? node->getText("image") : std::string();
}

void FindableItem::draw(Vantor::Graphics& graphics)
{
    Vantor::Sprite::draw(graphics);
    if (!highlighted)
        return;
    // Saved and put back around the second pass, so the highlight does not tint the next frame's
    // normal drawing.
    const Vantor::Color colour = color();
    const int blend = blendMode();
    setColorRGB(Vantor::Color(0xFF505050u));
    setBlendMode(1);
    Vantor::Sprite::draw(graphics);
    setBlendMode(blend);
    setColor(colour);
}

void FindableItem::resolveName()
{
    Vantor::GameNode* owner = parent() ? parent()->parent() : nullptr;
    m_scene = owner;
    nookery_shared::iItemRound* round = nookery_shared::asItemRound(owner);
    if (itemType == kRequestedType) {
        const int location = round ? round->roundLocation() : 0;
        // Location 3 and group 7 read "ITEMNAME_3_7"; without a round the location is 0.
        m_itemText = Vantor::gameText("ITEMNAME_" + std::to_string(location) + "_" + std::to_string(groupId));
        ItemText parts = ItemText::parse(m_itemText);
        difficulty = parts.difficulty;
        if (parts.pluralName)
            m_pluralName = *parts.pluralName;
        m_displayName = parts.displayName;
    }
    // Only modes 1 to 4 are bonus games; in others the bonus kind and pair half keep their values.
    const int mode = round ? round->roundMode() : 0;
    if (mode < 1 || mode > 4)
        return;
    bonusKind = bonusKindOfImage(m_imageName, bonusKind);
    if (itemType != kRequestedType)
        return;
    if (const PairHalf half = pairHalfOf(m_displayName); half != kNoHalf)
        isPairA = half == kFirstHalf;
}

Vantor::UTF8String FindableItem::getDisplayName()
{
    // Only requested items ever receive a name, so for other kinds each call resolves again.
    if (m_displayName.empty())
        resolveName();
    return m_displayName;
}

Vantor::UTF8String FindableItem::requestPluralName()
{
    // Called for its side effect: resolving fills the plural too.
    getDisplayName();
    return m_pluralName;
}

nookery_shared::iItemRound* FindableItem::pressRound()
{
    // The round is held weakly, so a press looks it up again when it was never resolved or is
    // gone.
    if (!m_scene.lock())
        resolveName();
    return nookery_shared::asItemRound(m_scene.lock().get());
}

} // namespace nookery5
