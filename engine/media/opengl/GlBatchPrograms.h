#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace Vantor {

// Small shader programs that draw the renderer's batches in place of the
// fixed-function pipeline. Fixed-function texturing reaches rectangle
// texels through the texture matrix and so samples projectively, with
// divisions per pixel; these programs scale the coordinates once per vertex
// and fetch plainly, which is what a software driver spends its time on.
class GlBatchPrograms {
public:
    // How the batch's texels and vertex colours make the fragment.
    enum class Combine : std::uint8_t { kNone, kModulate, kReplace, kAlphaOnly };

    // Needs a current context. Nothing when the driver has no shaders of
    // this kind or one of them does not build: batches are then drawn
    // fixed-function.
    static std::unique_ptr<GlBatchPrograms> create();
    GlBatchPrograms(const GlBatchPrograms&) = delete;
    GlBatchPrograms& operator=(const GlBatchPrograms&) = delete;
    // The programs go with the context, which the renderer ends with them.

    // Draws with the program for combine from now on. width, height: the
    // texels of the bound texture (unused without one).
    void use(Combine combine, int width, int height);

private:
    struct Program {
        unsigned name = 0;
        int texelsLocation = -1;
        // The texel size its coordinates are scaled to; 0: not set yet.
        int width = 0;
        int height = 0;
    };
    GlBatchPrograms() = default;

    std::array<Program, 4> m_programs;
};

} // namespace Vantor
