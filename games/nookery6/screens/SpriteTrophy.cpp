#include "games/nookery6/screens/SpriteTrophy.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/Image.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierRelinkNode.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/MaskHitTest.h"

namespace nookery6 {

namespace {

constexpr int kZoomMs = 300;
const Vantor::Easing kLinear(Vantor::Easing::kLinear);

SceneTrophy* room() { return dynamic_cast<SceneTrophy*>(nookery_shared::currentScene()); }

} // namespace

void SpriteTrophy::readProperties(const Vantor::PropertyNode* node)
{
    Vantor::Sprite::readProperties(node);
    iHitMask::readProperties(node);
}

void SpriteTrophy::readLua(const Vantor::LuaVar& table)
{
    Vantor::Sprite::readLua(table);
    iHitMask::readLua(table);
    iInputListener::readLua(table);
}

void SpriteTrophy::writeLua(Vantor::LuaVar& table) const
{
    Vantor::Sprite::writeLua(table);
    iHitMask::writeLua(table);
    iInputListener::writeLua(table);
}

void SpriteTrophy::reset()
{
    Vantor::Sprite::reset();
    iHitMask::reset();
    initInputFlags();
}

std::shared_ptr<Vantor::ImageFrame> SpriteTrophy::maskSourceFrame() const
{
    return image() ? image()->frame(0) : nullptr;
}

bool SpriteTrophy::isInside(const Vantor::Point_t<float>& world) const
{
    // The mask is built on first use, so the test is not const.
    return nookery_shared::hitsSolidPixel(*this, const_cast<SpriteTrophy&>(*this), world);
}

void SpriteTrophy::draw(Vantor::Graphics& graphics)
{
    // The plate's base, the trophy's own picture and the location's picture
    // at the trophy's place and size. The trophy's own frame comes back at
    // the end: left on the location's, the trophy would take that picture's
    // size (none when it is missing) for its clicks.
    if (m_baseSprite && m_locationSprite) {
        const std::shared_ptr<Vantor::ImageFrame> own = frameImage();
        setFrameImage(m_baseSprite->frameImage());
        Vantor::Sprite::draw(graphics);
        setFrameImage(own);
        Vantor::Sprite::draw(graphics);
        setFrameImage(m_locationSprite->frameImage());
        Vantor::Sprite::draw(graphics);
        setFrameImage(own);
    }
    Vantor::Sprite::draw(graphics);
}

Vantor::SmartPtr<Vantor::Sprite> SpriteTrophy::makePart(const std::string& section, const std::string& image,
                                                        bool visible)
{
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    std::shared_ptr<Vantor::Image> picture;
    if (resources)
        picture = section.empty() ? resources->getImage(image) : resources->getImage(section, image);
    Vantor::SmartPtr<Vantor::Sprite> part = new Vantor::Sprite(0.0f, 0.0f, picture);
    part->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    part->setPivotPoint(Vantor::AnchorPoint::kCenter);
    part->becomeChildOf(this);
    part->setObsolete(false);
    part->setVisible(visible);
    return part;
}

void SpriteTrophy::setup(int i, int location, float scale)
{
    for (Vantor::SmartPtr<Vantor::Sprite>* part : {&m_baseSprite, &m_trophySprite, &m_locationSprite}) {
        if (*part)
            (*part)->unlink();
        *part = nullptr;
    }
    if (i == kPlainTrophy) {
        m_trophySprite = makePart("", "iTrophy_" + std::to_string(i), true);
    } else if (location != -1) {
        const std::string n = std::to_string(location);
        m_baseSprite = makePart("default", "FRIDGE_LOCATION_BASE_" + n, false);
        m_trophySprite = makePart("", "iTrophy_" + std::to_string(i), true);
        m_locationSprite = makePart("default", "FRIDGE_LOCATION_" + n, true);
        homeRotation = rotation();
    }
    setScale(scale);
    index = i;
}

bool SpriteTrophy::onMouseMove(const Vantor::MouseMessageData& at)
{
    if (color().alpha() != 1.0f)
        return false;
    const bool inside = isInside(at);
    if (inside != pointerInside) {
        pointerInside = inside;
        if (SceneTrophy* scene = room())
            scene->rolloverTrophy(index, pointerInside);
    }
    return false;
}

bool SpriteTrophy::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (color().alpha() != 1.0f || !isInside(at))
        return false;
    if (SceneTrophy* scene = room())
        scene->selectTrophy(index);
    return true;
}

void SpriteTrophy::setGrown(bool grow, Vantor::GameNode* backdrop, float x, float y, float shelfScale)
{
    if (grow == grown)
        return;
    Vantor::Scene* scene = nookery_shared::currentScene();
    if (!scene || !scene->animationGroup())
        return;
    auto group = std::make_shared<Vantor::ModifierGroup>("Grow Trophy", true);
    scene->animationGroup()->addChild(group);
    if (grow) {
        setRotation(0.0f);
        x += scene->width() / 2.0f;
        y += scene->height() / 2.0f;
        cancelAnimations();
        if (backdrop) {
            auto relink =
                std::make_shared<Vantor::ModifierRelinkNode>(Vantor::ModifierRelinkNode::kInFrontOf, backdrop, true);
            relink->setTarget(this);
            group->addChild(relink);
        }
        group->addChild(
            Vantor::ModifierLocationLine::create(this, this->x(), this->y(), x, y, kZoomMs, Vantor::Easing::kLinear));
        group->addChild(
            std::make_shared<Vantor::ModifierScale>(this, scaleX(), scaleY(), 1.0f, 1.0f, kZoomMs, kLinear));
    } else {
        setRotation(homeRotation);
        group->addChild(Vantor::ModifierLocationLine::create(this, this->x(), this->y(), homeX, homeY, kZoomMs,
                                                             Vantor::Easing::kLinear));
        auto scale =
            std::make_shared<Vantor::ModifierScale>(this, scaleX(), scaleY(), shelfScale, shelfScale, kZoomMs, kLinear);
        if (backdrop) {
            auto relink =
                std::make_shared<Vantor::ModifierRelinkNode>(Vantor::ModifierRelinkNode::kBehind, backdrop, true);
            relink->setTarget(this);
            scale->addChild(relink);
        }
        group->addChild(scale);
    }
    grown = grow;
}

} // namespace nookery6
