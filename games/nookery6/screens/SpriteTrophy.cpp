/*
 * Draws a trophy from up to three pictures, turns pointer events into calls on the trophy room and
 * moves the trophy between its shelf and its zoomed place. setup() has to run first: it builds the
 * parts draw() takes its frames from and stores the index passed to the room. A click does not
 * zoom by itself; onLeftDown() tells the room, and setGrown() does the motion when called. The
 * room calls are skipped when the current scene is no SceneTrophy.
 */
#include "games/nookery6/screens/SpriteTrophy.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/Image.h"
#include "engine/scene/Easing.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery6 {

namespace {

constexpr nookery_shared::TrophyZoomRow kZoom{Vantor::Easing::kLinear, false};

SceneTrophy* room() { return dynamic_cast<SceneTrophy*>(nookery_shared::currentScene()); }

} // namespace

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
    // An empty section selects the lookup by name alone, as for the "iTrophy_" pictures. Without a
    // resource manager the part is still made, with a null picture.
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
    // A repeated setup replaces the earlier one: the old parts are unlinked before their pointers
    // are cleared, so they do not stay beside the new ones.
    for (Vantor::SmartPtr<Vantor::Sprite>* part : {&m_baseSprite, &m_trophySprite, &m_locationSprite}) {
        if (*part)
            (*part)->unlink();
        *part = nullptr;
    }
    // Trophy 17 gets its picture whatever the location is. Another trophy with location -1 gets no
    // parts at all, and draw() then makes its single plain draw.
    if (i == kPlainTrophy) {
        m_trophySprite = makePart("", "iTrophy_" + std::to_string(i), true);
    } else if (location != -1) {
        const std::string n = std::to_string(location);
        m_baseSprite = makePart("default", "FRIDGE_LOCATION_BASE_" + n, false);
        m_trophySprite = makePart("", "iTrophy_" + std::to_string(i), true);
        m_locationSprite = makePart("default", "FRIDGE_LOCATION_" + n, true);
        // The slant is read from the node itself, so the rotation has to be set before setup();
        // setGrown() puts it back after the zoom has zeroed it.
        homeRotation = rotation();
    }
    setScale(scale);
    index = i;
}

bool SpriteTrophy::onMouseMove(const Vantor::MouseMessageData& at)
{
    // Below full alpha the pointer is ignored, and pointerInside keeps its last value until the
    // trophy is opaque again.
    if (color().alpha() != 1.0f)
        return false;
    const bool inside = isInside(at);
    // The room hears of changes only: one move outside and then three inside give a single
    // rolloverTrophy(index, true).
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
    // When the zoom is refused, grown and the rotation stay as they were, so the same call can be
    // made again later.
    const bool zoomed = grow ? growTo(backdrop, {x, y, 1.0f, 1.0f, 0.0f}, kZoom)
                             : shrinkTo(backdrop, {homeX, homeY, shelfScale, shelfScale, 0.0f}, kZoom);
    if (!zoomed)
        return;
    // Upright while zoomed, at its shelf's slant at home.
    setRotation(grow ? 0.0f : homeRotation);
    grown = grow;
}

} // namespace nookery6
