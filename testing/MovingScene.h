#pragma once
// A small moving scene for the newer engine's drawing context, for tests
// that draw frames in their changed parts and whole and compare them:
// drifting clouds, a piece that comes and goes, one that changes colour,
// two that swap places in the drawing order, an additive spark, a piece
// drawn from an image whose pixels change, and at frame 12 everything
// moved at once. 64 x 64 game pixels.
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testing_support {

class MovingScene {
public:
    // Images made by the renderer the scene is drawn with: a plain one, a
    // soft one (translucent pixels) and one whose pixels change.
    template <class MakeImage>
    explicit MovingScene(MakeImage makeImage)
        : m_images{makeImage(0xFFFFFFFFu), makeImage(0x80FFFFFFu), makeImage(0xFF00FF00u)}
    {
    }

    // Moves the scene to frame f: from frame 9 on the changing image holds
    // other pixels. False when they cannot be written.
    bool moveTo(int f)
    {
        m_frame = f;
        if (f == 9)
            return Vantor::ImageFrame::fillPixels(*m_images[2]->frame(0), 2, 2, 4, 4, 0xFFFF00FFu);
        return true;
    }

    void draw(Vantor::Graphics& graphics) const
    {
        for (const Piece& piece : pieces(m_frame)) {
            graphics.reset();
            graphics.setFrameImage(m_images[piece.image]->frame(0));
            graphics.setColor32(piece.colour);
            graphics.setBlendMode(piece.blendMode);
            graphics.setQuadRect({0.0f, 0.0f, piece.w, piece.h});
            graphics.setOwnerPosition(piece.x, piece.y);
            graphics.draw();
        }
    }

private:
    struct Piece {
        float x, y, w, h;
        std::uint32_t colour;
        int blendMode;
        int image;
    };

    static std::vector<Piece> pieces(int f)
    {
        using Vantor::kBlendAdditive;
        using Vantor::kBlendAlpha;
        std::vector<Piece> pieces;
        pieces.push_back({0, 0, 64, 64, 0xFF305070u, kBlendAlpha, 0});
        const float shift = f >= 12 ? 20.0f : 0.0f;
        pieces.push_back({static_cast<float>(2 * f) + shift, 4, 12, 6, 0xB0FFFFFFu, kBlendAlpha, 1});
        pieces.push_back({50.0f - static_cast<float>(f) - shift, 20, 10, 5, 0xFFE0E0E0u, kBlendAlpha, 1});
        if (f >= 3 && f < 8)
            pieces.push_back({30, 30, 6, 6, 0xFFFF0000u, kBlendAlpha, 0});
        pieces.push_back({8, 40, 8, 8, f % 3 == 0 ? 0xFF0000FFu : 0xFFFFFF00u, kBlendAlpha, 0});
        const Piece a{40, 44, 12, 12, 0xC000FF00u, kBlendAlpha, 0}, b{46, 50, 12, 12, 0xC0FF00FFu, kBlendAlpha, 0};
        if (f < 6) {
            pieces.push_back(a);
            pieces.push_back(b);
        } else {
            pieces.push_back(b);
            pieces.push_back(a);
        }
        pieces.push_back({static_cast<float>(f) * 1.5f + shift, static_cast<float>(f) * 1.25f, 5, 5, 0x80FF8000u,
                          kBlendAdditive, 1});
        pieces.push_back({20, 52, 8, 8, 0xFFFFFFFFu, kBlendAlpha, 2});
        return pieces;
    }

    std::shared_ptr<Vantor::Image> m_images[3];
    int m_frame = 0;
};

} // namespace testing_support
