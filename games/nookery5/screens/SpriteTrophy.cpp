/*
 * Runs one trophy place of the trophy room. readProperties sets the index that the mouse handlers
 * and setZoomed test first, so a place without a valid index ignores them. A click does not zoom
 * by itself: it is passed to the room, and the animation starts only through setZoomed, which gets
 * the cover to grow in front of.
 */
#include "games/nookery5/screens/SpriteTrophy.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scene/Easing.h"
#include "games/nookery5/screens/SceneTrophy.h"
#include "games/nookery_shared/DialogSupport.h"

#include <charconv>

namespace nookery5 {

namespace {

constexpr nookery_shared::TrophyZoomRow kZoom{Vantor::Easing::kEaseInOut, true};

SceneTrophy* room() { return dynamic_cast<SceneTrophy*>(nookery_shared::currentScene()); }

} // namespace

const std::array<float, SpriteTrophy::kTrophies> SpriteTrophy::TROPHY_ZOOM_SCALE_X = {
    1.0f, 0.9f, 0.98f, 0.9f, 0.94f, 0.98f, 0.9f, 1.0f, 1.0f, 1.0f, 0.9f, 1.0f};
const std::array<float, SpriteTrophy::kTrophies> SpriteTrophy::TROPHY_ZOOM_SKEW_X = {
    0.0f, 0.05f, -0.025f, 0.05f, -0.05f, 0.01f, -0.04f, 0.02f, -0.013f, 0.045f, -0.04f, 0.0f};

int SpriteTrophy::indexFromName(const std::string& name)
{
    std::string digits = name;
    Vantor::replaceAll("Trophy_", digits, "");
    int value = -1;
    // "Trophy_7" leaves "7" and gives 7. "Trophy_7b" stops before the end of the text and
    // "Trophy_12" is past the last index, so both give -1.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0 || value >= kTrophies)
        return -1;
    return value;
}

void SpriteTrophy::readProperties(const Vantor::PropertyNode* node)
{
    MaskedSprite::readProperties(node);
    index = indexFromName(name());
    if (index < 0)
        Vantor::log("SpriteTrophy \"%s\": the name gives no trophy 0..11; the place stays inert", name().c_str());
    // Taken after the base class has read its properties; shrinking returns the sprite to this
    // position.
    homeX = x();
    homeY = y();
}

bool SpriteTrophy::onMouseMove(const Vantor::MouseMessageData& at)
{
    if (index < 0)
        return false;
    const bool inside = isInside(at);
    // The room hears only of changes, not of every move within the place.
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
    if (grow == zoomed || index < 0 || !room())
        return;
    const auto i = static_cast<std::size_t>(index);
    // The targets are x, y, x scale, y scale and skew. Index 2 grows to (0, -15) with x scale 0.98
    // and skew -0.025; shrinking ends at home at half scale without skew.
    const bool started = grow
        ? growTo(cover, {0.0f, -15.0f, TROPHY_ZOOM_SCALE_X[i], 1.0f, TROPHY_ZOOM_SKEW_X[i]}, kZoom)
        : shrinkTo(cover, {homeX, homeY, 0.5f, 0.5f, 0.0f}, kZoom);
    // Changed only when the animation has started, so a request that was turned down can be made
    // again.
    if (started)
        zoomed = grow;
}

} // namespace nookery5
