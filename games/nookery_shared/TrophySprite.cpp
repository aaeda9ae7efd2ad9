/*
 * Moves a trophy between its place in the room and an enlarged pose by adding one group of timed
 * modifiers to the current scene. Growing and shrinking share a single routine and differ in how
 * the target is measured and when the trophy changes its drawing order. The animation starts from
 * the trophy's present position, scale and slant, so it can also set out from a half-finished
 * zoom.
 */
#include "games/nookery_shared/TrophySprite.h"

#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierRelinkNode.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery_shared {

bool TrophySprite::growTo(Vantor::GameNode* backdrop, const TrophyPose& to, const TrophyZoomRow& row)
{
    return zoom(true, backdrop, to, row);
}

bool TrophySprite::shrinkTo(Vantor::GameNode* backdrop, const TrophyPose& home, const TrophyZoomRow& row)
{
    return zoom(false, backdrop, home, row);
}

bool TrophySprite::zoom(bool grow, Vantor::GameNode* backdrop, const TrophyPose& to, const TrophyZoomRow& row)
{
    Vantor::Scene* scene = currentScene();
    // Checked before anything is touched, so a false result leaves the trophy and its running
    // animations as they were.
    if (!scene || !scene->animationGroup())
        return false;
    auto group = std::make_shared<Vantor::ModifierGroup>("Grow Trophy", true);
    scene->animationGroup()->addChild(group);
    float toX = to.x;
    float toY = to.y;
    // Only a growing pose is counted from the middle: on an 800 x 600 scene, (0, -20) becomes
    // (400, 280). A home pose is used as it stands.
    if (grow) {
        toX += scene->width() / 2.0f;
        toY += scene->height() / 2.0f;
        cancelAnimations();
        // This relink sits directly in the group and does not wait for the zoom, so the trophy is
        // in front of the backdrop while it grows.
        if (backdrop) {
            auto relink =
                std::make_shared<Vantor::ModifierRelinkNode>(Vantor::ModifierRelinkNode::kInFrontOf, backdrop, true);
            relink->setTarget(this);
            group->addChild(relink);
        }
    }
    const Vantor::Easing easing(row.easing);
    group->addChild(Vantor::ModifierLocationLine::create(this, x(), y(), toX, toY, kZoomMs, row.easing));
    if (row.slants)
        group->addChild(std::make_shared<Vantor::ModifierSkew>(this, skewX(), 0.0f, to.skewX, 0.0f, kZoomMs, easing));
    auto scale =
        std::make_shared<Vantor::ModifierScale>(this, scaleX(), scaleY(), to.scaleX, to.scaleY, kZoomMs, easing);
    // Back home first, then behind the backdrop.
    if (!grow && backdrop) {
        // As a child of the scale it waits for those 300 ms to end; placed in the group directly,
        // it would hide the trophy behind the backdrop while it is still shrinking.
        auto relink = std::make_shared<Vantor::ModifierRelinkNode>(Vantor::ModifierRelinkNode::kBehind, backdrop, true);
        relink->setTarget(this);
        scale->addChild(relink);
    }
    group->addChild(scale);
    return true;
}

} // namespace nookery_shared
