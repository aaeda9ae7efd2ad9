#include "games/nookery5/engine/OneFrameButton.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/Renderer.h"
#include "engine/media/VertexBufferSlice.h"
#include "games/nookery5/engine/Silhouette.h"

namespace Vantor {

OneFrameButton::OneFrameButton(float x, float y, std::shared_ptr<Image> image) : Button(x, y) { setImage(image); }

OneFrameButton::~OneFrameButton() = default;

void OneFrameButton::updateState()
{
    updateCursor();
    if (hasFlag(kDisabled)) {
        m_highlighted = false;
        setOverlay(true);
        return;
    }
    setOverlay(false);
    m_highlighted = (flags() & (kOver | kPressed)) != 0;
}

void OneFrameButton::setOverlay(bool shown)
{
    if (!m_overlay)
        m_overlay = new Sprite(x(), y(), image());
    if (!shown) {
        m_overlay->setVisible(false);
        return;
    }
    const std::shared_ptr<Renderer> renderer = gApplication ? gApplication->renderer() : nullptr;
    if (renderer) {
        const std::shared_ptr<ImageFrame> own = image() ? image()->frame(currentFrame()) : nullptr;
        // The size may come from the layout data: one no int holds gives a
        // silhouette the renderer refuses, not an undefined conversion.
        m_overlay->setImage(makeSilhouette(*renderer, own.get(), saturatedInt(width()), saturatedInt(height())));
    }
    // Laid over the button's own picture, whatever point its position names.
    m_overlay->setAnchorPoint(anchorPoint());
    m_overlay->becomeChildOf(this);
    m_overlay->setPosition(0.0f, 0.0f);
    m_overlay->setAlpha(kSilhouetteAlpha);
    m_overlay->setVisible(true);
}

void OneFrameButton::draw(Graphics& graphics)
{
    // The silhouette, a child, is drawn in the button's place.
    if (m_overlay && m_overlay->isVisible())
        return;
    Sprite::draw(graphics);
    if (!m_highlighted)
        return;
    graphics.setColorRGB(Color(kGlowColour));
    graphics.setBlendMode(kBlendAdditive);
    graphics.draw();
}

} // namespace Vantor
