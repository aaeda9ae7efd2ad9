#include "games/nookery5/screens/SpriteTrophy.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierRelinkNode.h"
#include "games/nookery5/screens/SceneTrophy.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/MaskHitTest.h"

#include <charconv>

namespace nookery5 {

namespace {

constexpr int kZoomMs = 300;
const Vantor::Easing kSmooth(Vantor::Easing::kEaseInOut);

SceneTrophy* room() { return dynamic_cast<SceneTrophy*>(nookery_shared::currentScene()); }

} // namespace

const std::array<float, SpriteTrophy::kTrophies> SpriteTrophy::TROPHY_ZOOM_SCALE_X = {
    1.0f, 0.9f, 0.98f, 0.9f, 0.94f, 0.98f, 0.9f, 1.0f, 1.0f, 1.0f, 0.9f, 1.0f};
const std::array<float, SpriteTrophy::kTrophies> SpriteTrophy::TROPHY_ZOOM_SKEW_X = {
    0.0f, 0.05f, -0.025f, 0.05f, -0.05f, 0.01f, -0.04f, 0.02f, -0.013f, 0.045f, -0.04f, 0.0f};

int SpriteTrophy::indexFromName(const std::string& name)
{
    std::string digits = name;
    for (std::size_t at = digits.find("Trophy_"); at != std::string::npos; at = digits.find("Trophy_"))
        digits.erase(at, 7);
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0 || value >= kTrophies)
        return -1;
    return value;
}

void SpriteTrophy::readProperties(const Vantor::PropertyNode* node)
{
    Vantor::Sprite::readProperties(node);
    iHitMask::readProperties(node);
    index = indexFromName(name());
    if (index < 0)
        Vantor::log("SpriteTrophy \"%s\": the name gives no trophy 0..11; the place stays inert", name().c_str());
    homeX = x();
    homeY = y();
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
    // The findable items' test; the mask is built on first use, so the test
    // is not const.
    return nookery_shared::hitsSolidPixel(*this, const_cast<SpriteTrophy&>(*this), world);
}

bool SpriteTrophy::onMouseMove(const Vantor::MouseMessageData& at)
{
    if (index < 0)
        return false;
    const bool inside = isInside(at);
    if (inside != hovered) {
        hovered = inside;
        if (SceneTrophy* scene = room())
            scene->onTrophyHover(index, hovered);
    }
    return false;
}

bool SpriteTrophy::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (index < 0 || color().alpha() != 1.0f || !isInside(at))
        return false;
    if (SceneTrophy* scene = room())
        scene->toggleZoom(index);
    return true;
}

void SpriteTrophy::setZoomed(bool grow, Vantor::GameNode* cover)
{
    if (grow == zoomed || index < 0)
        return;
    SceneTrophy* scene = room();
    if (!scene || !scene->animationGroup())
        return;
    auto group = std::make_shared<Vantor::ModifierGroup>("Grow Trophy", true);
    scene->animationGroup()->addChild(group);
    auto scaleTo = [&](float toX, float toY) {
        auto scale = std::make_shared<Vantor::ModifierScale>(this, scaleX(), scaleY(), toX, toY, kZoomMs, kSmooth);
        return scale;
    };
    if (grow) {
        cancelAnimations();
        auto relink = std::make_shared<Vantor::ModifierRelinkNode>(Vantor::ModifierRelinkNode::kInFrontOf, cover, true);
        relink->setTarget(this);
        group->addChild(relink);
        auto move = std::make_shared<Vantor::ModifierLocationLine>(x(), y(), scene->width() / 2,
                                                                   scene->height() / 2 - 15, kZoomMs, kSmooth);
        move->setTarget(this);
        group->addChild(move);
        group->addChild(std::make_shared<Vantor::ModifierSkew>(this, 0.0f, 0.0f, TROPHY_ZOOM_SKEW_X[index], 0.0f,
                                                               kZoomMs, kSmooth));
        group->addChild(scaleTo(TROPHY_ZOOM_SCALE_X[index], 1.0f));
    } else {
        auto move = std::make_shared<Vantor::ModifierLocationLine>(x(), y(), homeX, homeY, kZoomMs, kSmooth);
        move->setTarget(this);
        group->addChild(move);
        group->addChild(std::make_shared<Vantor::ModifierSkew>(this, skewX(), 0.0f, 0.0f, 0.0f, kZoomMs, kSmooth));
        auto scale = scaleTo(0.5f, 0.5f);
        auto relink = std::make_shared<Vantor::ModifierRelinkNode>(Vantor::ModifierRelinkNode::kBehind, cover, true);
        relink->setTarget(this);
        scale->addChild(relink);
        group->addChild(scale);
    }
    zoomed = grow;
}

} // namespace nookery5
