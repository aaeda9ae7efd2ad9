/*
 * Small helpers for the bonus games that keep their null checks, name building and modifier set-up
 * in one place, holding no state of their own.
 */
#include "games/nookery5/rounds/SceneGameBonusTools.h"

#include "engine/gui/Button.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBase.h"

namespace nookery5::bonus_tools {

bool isGame(int mode) { return mode >= kBuild && mode <= kMove; }

bool isFirstHalf(const FindableItem& item)
{
    // The half is read from the display name, so changing that text can change the answer.
    return FindableItem::pairHalfOf(item.displayName()) == FindableItem::kFirstHalf;
}

std::string numbered(const std::string& key, int location, int mode)
{
    // For example, key "ROW_", location 13 and mode 2 give "ROW_13_2".
    return key + std::to_string(location) + "_" + std::to_string(mode);
}

void setButtonImage(Vantor::Button* button, const char* image)
{
    // A null button or a missing image leaves the button's picture as it was.
    if (button)
        if (std::shared_ptr<Vantor::Image> picture = SceneGameBase::roundImage("default", image))
            button->setImage(picture);
}

std::shared_ptr<Vantor::ModifierGroup> namedGroup(const char* name)
{
    return std::make_shared<Vantor::ModifierGroup>(name, true);
}

std::shared_ptr<Vantor::Modifier> glide(Vantor::GameNode& node, float toX, float toY, int ms, int easing)
{
    // The start point is read now, at creation, so the node must already stand where the glide
    // should begin.
    return Vantor::ModifierLocationLine::create(&node, node.x(), node.y(), toX, toY, ms, easing);
}

} // namespace nookery5::bonus_tools
