// Alpha blending and the stencil mask that shapes are written into and
// drawn through.
#include "oldengine/window/GraphicsWWinDX.h"

namespace window {

using namespace platform::d3d9;

// Writes shapes into the stencil buffer and then lets them decide where later drawing shows.
// beginMask clears the stencil and starts writing, useMask switches between writing and drawing,
// and endMask turns the test off. m_maskMode is 0 outside a mask, 1 while drawing through it and 2
// while writing it, and useMask returns early when the wanted mode is already set. setAlphaBlend
// sets the normal blending that drawing through the mask and the end of the mask go back to.
void GraphicsWWinDX::setAlphaBlend(bool on)
{
    if (!m_device)
        return;
    if (on) {
        m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
        m_device->setRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
        m_device->setRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    } else {
        // One and zero make the source replace the target, which looks the same as no blending
        // although the enable state is left as it was.
        m_device->setRenderState(RenderState::SrcBlend, kBlendOne);
        m_device->setRenderState(RenderState::DestBlend, kBlendZero);
    }
}

void GraphicsWWinDX::beginMask()
{
    if (!m_device)
        return;
    // A held quad carries its scissor and blending but no stencil state. Drawn later, the quads
    // from before the mask would be written into it or cut by it.
    drawNow();
    beginScene();
    writeMaskStates();
    m_device->clear(kClearStencil, 0xFF000000u, 1.0f, 0);
}

void GraphicsWWinDX::writeMaskStates()
{
    m_device->setRenderState(RenderState::StencilEnable, 1);
    m_device->setRenderState(RenderState::StencilFunc, kCmpAlways);
    m_device->setRenderState(RenderState::StencilRef, 1);
    m_device->setRenderState(RenderState::StencilMask, 1);
    m_device->setRenderState(RenderState::StencilZFail, kStencilKeep);
    m_device->setRenderState(RenderState::StencilFail, kStencilKeep);
    m_device->setRenderState(RenderState::StencilPass, kStencilReplace);
    // Zero for the source and one for the target leave the colours as they are, so a shape changes
    // only the stencil, where it puts the reference value 1.
    m_device->setRenderState(RenderState::SrcBlend, kBlendZero);
    m_device->setRenderState(RenderState::DestBlend, kBlendOne);
    if (m_alphaTestSupported) {
        // Only pixels with alpha write the mask.
        m_device->setRenderState(RenderState::AlphaRef, 0);
        m_device->setRenderState(RenderState::AlphaTestEnable, 1);
        m_device->setRenderState(RenderState::AlphaFunc, kCmpNotEqual);
    }
    m_maskMode = 2;
}

void GraphicsWWinDX::useMask(bool writing)
{
    // Outside beginMask/endMask there is no mask to write or draw through:
    // writing would leave every later draw invisible.
    if (!m_device || m_maskMode == 0 || (m_maskMode == 2 && writing) || (m_maskMode == 1 && !writing))
        return;
    if (writing) {
        // Going back to writing does not clear the stencil, so new shapes add to those already in
        // the mask.
        writeMaskStates();
        return;
    }
    // The reference is still 1, so Equal draws where a shape wrote 1 and NotEqual where the clear
    // left 0.
    m_device->setRenderState(RenderState::StencilFunc, m_maskInverted ? kCmpEqual : kCmpNotEqual);
    // Drawing through the mask must not change it, so a passing pixel keeps its stencil value.
    m_device->setRenderState(RenderState::StencilPass, kStencilKeep);
    m_device->setRenderState(RenderState::AlphaTestEnable, 0);
    setAlphaBlend(true);
    m_maskMode = 1;
}

void GraphicsWWinDX::endMask()
{
    if (!m_device)
        return;
    setAlphaBlend(true);
    m_device->setRenderState(RenderState::StencilEnable, 0);
    m_device->setRenderState(RenderState::AlphaTestEnable, 0);
    m_maskMode = 0;
}

} // namespace window
