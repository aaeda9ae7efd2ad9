#pragma once
#include <memory>

namespace Vantor {

class Graphics;
class Renderer;

// Something a drawing context draws into: the window's back buffer or an
// image buffer.
class iRenderTarget : public std::enable_shared_from_this<iRenderTarget> {
public:
    iRenderTarget(int width, int height, std::weak_ptr<Renderer> renderer, int offsetX = 0, int offsetY = 0)
        : m_width(width), m_height(height), m_offsetX(offsetX), m_offsetY(offsetY), m_renderer(std::move(renderer))
    {
    }
    virtual ~iRenderTarget() = default;

    // Around a context's flush into this target.
    virtual void beginDraw() {}
    virtual void endDraw() {}
    virtual void releaseSurface() {}
    virtual void restoreSurface() {}
    // Makes sure the target can be drawn into (recreating a dropped surface).
    virtual bool ensureSurface() { return true; }
    // A new drawing context bound to this target and its renderer.
    std::shared_ptr<Graphics> createGraphics();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int offsetX() const { return m_offsetX; }
    int offsetY() const { return m_offsetY; }
    std::shared_ptr<Renderer> renderer() const { return m_renderer.lock(); }

private:
    int m_width;
    int m_height;
    int m_offsetX;
    int m_offsetY;
    std::weak_ptr<Renderer> m_renderer;
};

} // namespace Vantor
