#pragma once
#include "engine/media/opengl/GlBatchPrograms.h"

#include <span>

namespace Vantor {

class ImageDataOpenGL;
struct Vertex;

// The state a batch is drawn with, set only where it differs from the batch
// before: the batch programs where the driver has them, otherwise the fixed
// function. Every change of blending, program, texture matrix or texture
// environment makes a software driver derive and look up its shaders again
// before the next draw, and most frames draw batch after batch of one
// picture in one blend mode.
class GlDrawState {
public:
    // Draws with these programs (null: fixed-function), which outlive
    // the state.
    void usePrograms(GlBatchPrograms* programs) { m_programs = programs; }
    // Forgets what was set: a frame starts from unknown state.
    void reset();
    // mode: the renderer's blend modes. separateAlpha: the driver blends
    // alpha by an equation of its own.
    void setBlend(bool on, int mode, bool separateAlpha);
    // Binds the batch's picture, or draws without one (null). Colours of
    // opaque white leave the texels as they are, so such batches take them
    // unmodulated: a shader that reads no vertex colour. nearest: every
    // pixel's centre lies on a texel's centre, where the nearest texel is
    // what filtering gives.
    void setTexture(ImageDataOpenGL* image, std::span<const Vertex> vertices, bool nearest);

private:
    using Combine = GlBatchPrograms::Combine;

    // width, height: the texels of the bound texture.
    void setCombine(Combine combine, int width, int height);
    void setFixedFunctionCombine(Combine combine);

    static constexpr int kUnknownBlend = -2;
    static constexpr int kNoBlend = -1;
    int m_blend = kUnknownBlend;
    GlBatchPrograms* m_programs = nullptr;
    bool m_combineKnown = false;
    Combine m_combine = Combine::kNone;
    // Coordinates are scaled to these texels; 0: unknown.
    int m_scaleWidth = 0;
    int m_scaleHeight = 0;
};

} // namespace Vantor
