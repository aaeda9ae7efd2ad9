#pragma once
// A small scene like a menu over scrolling scenery, for tests that draw
// frames with the batches under opaque pictures cut to what shows and
// whole, and compare them: a sky, hills with soft edges and a strip of
// opaque ground tiles moving by fractions of a pixel, a drifting cloud,
// and from frame 8 on an opaque panel in the sky. 64 x 64 game pixels.
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"

#include <cstdint>
#include <memory>

namespace testing_support {

class ScrollingScenery {
public:
    static constexpr int kFrames = 14;

    // Images made by the renderer the scene is drawn with, of a size and
    // one colour.
    template <class MakeImage>
    explicit ScrollingScenery(MakeImage makeImage)
        : m_sky(opaque(makeImage(64, 64, 0xFF6080C0u))), m_ground(opaque(makeImage(30, 30, 0xFF40A040u))),
          m_panel(opaque(makeImage(20, 20, 0xFFC0A060u))), m_soft(makeImage(8, 8, 0x80FFFFFFu))
    {
    }

    void draw(Vantor::Graphics& g, int f) const
    {
        const float t = static_cast<float>(f);
        drawImage(g, m_sky, 0, 0, 64, 64);
        drawImage(g, m_soft, -t * 0.37f, 20, 80, 30, 0xFF8090A0u);
        for (int k = 0; k < 4; ++k)
            drawImage(g, m_ground, static_cast<float>(k * 24) - t * 0.47f, 36, 24, 30);
        drawImage(g, m_soft, t * 1.5f, 10, 16, 8);
        if (f >= 8)
            drawImage(g, m_panel, 22, 6, 20, 20);
    }

private:
    // A stripe across the middle, so that a part drawn from the wrong
    // texels shows; then judged opaque.
    static std::shared_ptr<Vantor::Image> opaque(std::shared_ptr<Vantor::Image> image)
    {
        const Vantor::ImageFrame& frame = *image->frame(0);
        Vantor::ImageFrame::fillPixels(frame, 0, frame.height() / 2, frame.width(), 1, 0xFF000000u);
        image->frame(0)->scanOpaque();
        return image;
    }

    static void drawImage(Vantor::Graphics& g, const std::shared_ptr<Vantor::Image>& image, float x, float y, float w,
                          float h, std::uint32_t colour = 0xFFFFFFFFu)
    {
        g.reset();
        g.setFrameImage(image->frame(0));
        g.setColor32(colour);
        g.setQuadRect({0.0f, 0.0f, w, h});
        g.setOwnerPosition(x, y);
        g.draw();
    }

    std::shared_ptr<Vantor::Image> m_sky;
    std::shared_ptr<Vantor::Image> m_ground;
    std::shared_ptr<Vantor::Image> m_panel;
    std::shared_ptr<Vantor::Image> m_soft;
};

} // namespace testing_support
