/*
 * Adds pointer reports and two drawing effects to a sprite. A mouse move is compared with the
 * remembered hover state, and only a change is passed to the current attic, together with the
 * index its owner gave. Drawing makes a plain or tinted pass first, then a highlight pass on top
 * when selected.
 */
#include "games/nookery5/attic/Keepsake.h"

#include "engine/frame/runtime/Message.h"
#include "engine/media/Graphics.h"
#include "engine/media/VertexBufferSlice.h"
#include "engine/scenes/Scene.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery_shared/DialogSupport.h"

#include <array>

namespace nookery5 {

Keepsake::Keepsake(float x, float y, std::shared_ptr<Vantor::Image> image) : Vantor::Sprite(x, y, std::move(image)) {}

void Keepsake::readLua(const Vantor::LuaVar& table)
{
    Vantor::Sprite::readLua(table);
    iInputListener::readLua(table);
}

void Keepsake::writeLua(Vantor::LuaVar& table) const
{
    Vantor::Sprite::writeLua(table);
    iInputListener::writeLua(table);
}

// Selection, tint and hover state are not touched here; the owner sets them back itself.
void Keepsake::reset()
{
    Vantor::Sprite::reset();
    initInputFlags();
}

bool Keepsake::onMouseMove(const Vantor::MouseMessageData& at)
{
    // While switched off, the hover state keeps its last value: switched on again with the pointer
    // still inside, it reports nothing.
    if (!hoverEnabled)
        return false;
    const bool inside = isInside(at);
    if (inside == hovered)
        return false;
    hovered = inside;
    if (iKeepsakeOwner* attic = SceneAttic::current())
        attic->rolloverKeepsake(!attic->isScrapbookButtonShown(), hovered, index);
    return false;
}

void Keepsake::draw(Vantor::Graphics& graphics)
{
    if (tinted)
        drawTinted(graphics);
    else
        Vantor::Sprite::draw(graphics);
    if (!selected)
        return;
    // Only colour and blend mode change, so this pass repeats what the draw before it left set in
    // the graphics.
    graphics.setColorRGB(Vantor::Color(kHighlightColour));
    graphics.setBlendMode(Vantor::kBlendAdditive);
    graphics.draw();
}

void Keepsake::drawTinted(Vantor::Graphics& graphics)
{
    // The corners carry the tint in place of the sprite's colour (its alpha
    // stays); they get their own colours back after the draw.
    Vantor::Quad& quad = *geometry();
    std::array<Vantor::Color, 4> own;
    for (int i = 0; i < 4; ++i) {
        own[static_cast<std::size_t>(i)] = quad.corner(i).color;
        const Vantor::Color tint(i < 2 ? kTintEdgeColour : kTintColour);
        quad.editCorner(i).color.setRedGreenBlue(tint.red(), tint.green(), tint.blue());
    }
    graphics.copyFrom(*this);
    // White replaces the sprite's colour after the copy, so that it does not mix with the corner
    // tints.
    graphics.setColorRGB(Vantor::Color(0xFFFFFFu));
    graphics.setQuad(geometry());
    graphics.draw();
    // The quad is the sprite's own, so tints left in it would show in later untinted draws.
    for (int i = 0; i < 4; ++i)
        quad.editCorner(i).color = own[static_cast<std::size_t>(i)];
}

} // namespace nookery5
