// Quads drawn now or held to the end of a paint, and a paint that draws
// only the parts that changed since the last one.
#include "oldengine/window/GraphicsWWinDX.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace window {

using namespace platform::d3d9;

namespace {

// While a paint is held, submitQuad copies each quad with its scissor, blending and texture
// instead of sending it to the device, and holdQuad gives the comparison in m_damage a print and a
// box for it. drawChangedParts ends the hold, asks the comparison what changed, and draws either
// all held quads or those that overlap a changed box. drawNow ends the hold early by drawing
// everything, after which quads go straight to the device. The held list and the comparison must
// stay in step, since quad i of m_heldQuads is matched with draw box i of m_damage.
constexpr RenderState kHeldBlendStates[3] = {RenderState::AlphaBlendEnable, RenderState::SrcBlend,
                                             RenderState::DestBlend};

// Boxes that lie apart or only touch give the default rectangle instead of one with negative
// sides. For 0 to 10 and 10 to 20 across, left and right both come out as 10, which counts as
// empty.
platform::d3d9::Rect scissorCommon(const platform::d3d9::Rect& a, const platform::d3d9::Rect& b)
{
    platform::d3d9::Rect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                                std::min(a.bottom, b.bottom)};
    if (common.right <= common.left || common.bottom <= common.top)
        return {};
    return common;
}

bool scissorEmpty(const platform::d3d9::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Neither box is tested for being empty: an empty one at the origin would stretch the result to
// 0,0. drawChangedParts therefore takes its first area as it is and joins only later ones.
platform::d3d9::Rect boundingBox(const platform::d3d9::Rect& a, const platform::d3d9::Rect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The whole pixels a box of the comparison takes in.
platform::d3d9::Rect pixelsOfBox(const platform::DrawBox& box)
{
    // Rounded outwards, so that a partly covered pixel is redrawn too: x 2.3 with width 1.5 ends
    // at 3.8 and gives the columns from 2 up to 4.
    return {int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.x + box.w)),
            int(std::ceil(box.y + box.h))};
}

} // namespace

platform::d3d9::Rect GraphicsWWinDX::clipScissor() const
{
    // A clip that covers the whole client area counts as no clip. Without scissor support a
    // smaller clip gives the full client area as well.
    const bool partial =
        clip.x > 0 || clip.y > 0 || clip.x + clip.width < m_clientWidth || clip.y + clip.height < m_clientHeight;
    if (partial && m_scissorSupported)
        return {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
    return {0, 0, m_clientWidth, m_clientHeight};
}

void GraphicsWWinDX::submitQuad(int index, const void* vertices, const std::shared_ptr<Texture>& texture)
{
    if (!m_device)
        return;
    if (m_holding)
        holdQuad(index, vertices, texture);
    else
        issueQuad(index, vertices, texture, clipScissor());
}

// Index 0 is a textured quad, any other a coloured one. The textured declaration is the resting
// state: the coloured path sets its own and must put the textured one back, because the textured
// path sets none.
void GraphicsWWinDX::issueQuad(int index, const void* vertices, const std::shared_ptr<Texture>& texture,
                               const platform::d3d9::Rect& scissor)
{
    if (index == 0) {
        m_device->setTexture(0, texture);
        drawQuad(0, vertices, scissor);
        return;
    }
    m_device->setTexture(0, nullptr);
    m_device->setVertexDeclaration(m_colouredDeclaration);
    drawQuad(1, vertices, scissor);
    m_device->setVertexDeclaration(m_texturedDeclaration);
}

void GraphicsWWinDX::holdQuad(int index, const void* vertices, const std::shared_ptr<Texture>& texture)
{
    HeldQuad& quad = m_heldQuads.emplace_back();
    const int stride = index == 0 ? kTexturedStride : kColouredStride;
    quad.index = index;
    // The vertices are copied because the caller's array may be gone by the time the quad is
    // drawn; fillQuad passes a local one.
    std::memcpy(quad.vertices.data(), vertices, size_t(4 * stride));
    quad.texture = index == 0 ? texture : nullptr;
    quad.scissor = clipScissor();
    // The blending is read now, as setAlphaBlend may change it before the held quad is drawn.
    for (int i = 0; i < 3; ++i)
        quad.blend[i] = m_device->renderState(kHeldBlendStates[i]);

    platform::DrawPrint print;
    print.add(uint64_t(index));
    // The texture enters the print by its address. This holds only while the previous paint's
    // textures stay alive, which m_lastQuads sees to.
    print.add(reinterpret_cast<uintptr_t>(quad.texture.get()));
    print.addBytes(&quad.scissor, sizeof quad.scissor);
    print.addBytes(quad.blend, sizeof quad.blend);
    print.addBytes(quad.vertices.data(), size_t(4 * stride));
    // The limits start inside out so that the first corner replaces them. lowest() is needed for
    // the upper ones, since min() of a float is a small positive number and would spoil negative
    // corners.
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (int i = 0; i < 4; ++i) {
        float corner[2];
        // Both vertex layouts begin with x and y as floats, so the first two floats at each stride
        // are the corner.
        std::memcpy(corner, quad.vertices.data() + i * stride, sizeof corner);
        left = std::min(left, corner[0]);
        right = std::max(right, corner[0]);
        top = std::min(top, corner[1]);
        bottom = std::max(bottom, corner[1]);
    }
    const platform::d3d9::Rect& s = quad.scissor;
    const platform::DrawBox scissorBox{float(s.left), float(s.top), float(s.right - s.left), float(s.bottom - s.top)};
    // The box is cut to the scissor, so the hidden part of a quad does not enlarge the area to
    // redraw.
    m_damage.add(
        print.value(),
        platform::DrawBox::intersection(platform::DrawComparison::shapeBox(left, top, right, bottom), scissorBox));
}

void GraphicsWWinDX::drawHeld(const HeldQuad& quad, const platform::d3d9::Rect* area)
{
    // In a partial paint the quad may draw only where its own clip and the changed area meet.
    const platform::d3d9::Rect scissor = area ? scissorCommon(quad.scissor, *area) : quad.scissor;
    if (scissorEmpty(scissor))
        return;
    m_device->setScissorRect(scissor);
    for (int i = 0; i < 3; ++i)
        m_device->setRenderState(kHeldBlendStates[i], quad.blend[i]);
    issueQuad(quad.index, quad.vertices.data(), quad.texture, scissor);
}

void GraphicsWWinDX::clearArea(const platform::d3d9::Rect& area)
{
    // Direct3D limits a clear to the scissor rectangle while the scissor test is on. That keeps a
    // partial paint from wiping the pixels it will not draw again.
    if (m_scissorSupported) {
        m_device->setRenderState(RenderState::ScissorTestEnable, 1);
        m_device->setScissorRect(area);
    }
    m_device->clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
}

void GraphicsWWinDX::drawChangedParts()
{
    m_holding = false;
    // Pixels outside the changed boxes are left from the last paint, so the comparison has to know
    // whether the back buffer still holds them.
    m_damage.finish(m_device->backBufferKept());
    const bool whole = m_damage.whole();
    if (!whole)
        m_changedArea.emplace(); // nothing yet
    if (whole && m_heldQuads.empty() && !m_sceneBegun) {
        // A paint that draws nothing begins no scene and presents nothing;
        // the back buffer then holds no picture of it to compare with.
        drawWholeNextPaint();
        return;
    }
    // A paint equal to the last one has no boxes and skips the scene altogether.
    if (whole || !m_damage.boxes().empty()) {
        beginScene();
        // The blending the paint left set is the device's again afterwards.
        uint32_t blend[3];
        for (int i = 0; i < 3; ++i)
            blend[i] = m_device->renderState(kHeldBlendStates[i]);
        if (whole) {
            clearArea({0, 0, m_clientWidth, m_clientHeight});
            for (const HeldQuad& quad : m_heldQuads)
                drawHeld(quad, nullptr);
        } else {
            for (size_t b = 0; b < m_damage.boxes().size(); ++b) {
                const platform::d3d9::Rect area =
                    scissorCommon(pixelsOfBox(m_damage.boxes()[b]), {0, 0, m_clientWidth, m_clientHeight});
                if (scissorEmpty(area))
                    continue;
                // The reported area is one rectangle around all the redrawn ones: {10, 10, 20, 20}
                // and {50, 5, 60, 15} give {10, 5, 60, 20}.
                m_changedArea = scissorEmpty(*m_changedArea) ? area : boundingBox(*m_changedArea, area);
                clearArea(area);
                // The quads keep the order they were submitted in, so blending over each other
                // gives the same result as in a whole paint. A quad that reaches into two boxes is
                // drawn once for each, cut to that box.
                for (size_t i = 0; i < m_heldQuads.size(); ++i)
                    if (m_damage.drawBox(i).overlaps(m_damage.boxes()[b]))
                        drawHeld(m_heldQuads[i], &area);
            }
        }
        for (int i = 0; i < 3; ++i)
            m_device->setRenderState(kHeldBlendStates[i], blend[i]);
    }
    m_drawnShare = m_damage.drawnShare();
    if (m_drawingCounts)
        m_drawingCounts->setRedrawnShare(m_drawnShare);
    // Keeping this paint's quads keeps their textures alive, so no new texture can get one of
    // their addresses and pass for the old one in the next comparison.
    m_lastQuads.swap(m_heldQuads);
    m_heldQuads.clear();
}

void GraphicsWWinDX::drawNow()
{
    // With nothing held the quads have already gone to the device, so callers can ask for this at
    // any point of a paint.
    if (!m_holding)
        return;
    m_holding = false;
    // This paint is not compared: the next one draws whole.
    m_damage.forget();
    m_lastQuads.clear();
    beginScene();
    clearArea({0, 0, m_clientWidth, m_clientHeight});
    for (const HeldQuad& quad : m_heldQuads)
        drawHeld(quad, nullptr);
    m_heldQuads.clear();
    m_drawnShare = 1.0f;
}

void GraphicsWWinDX::drawWholeNextPaint()
{
    m_damage.forget();
    m_lastQuads.clear();
}

} // namespace window
