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

    // scaleX, scaleY: the factors from the batch's texture coordinates to
    // the bound texture's.
    void setCombine(Combine combine, float scaleX, float scaleY);
    void setFixedFunctionCombine(Combine combine);

    static constexpr int kUnknownBlend = -2;
    static constexpr int kNoBlend = -1;
    int m_blend = kUnknownBlend;
    GlBatchPrograms* m_programs = nullptr;
    bool m_combineKnown = false;
    Combine m_combine = Combine::kNone;
    // Coordinates are scaled by these factors; 0: unknown.
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
};

} // namespace Vantor
