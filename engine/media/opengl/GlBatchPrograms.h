#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace Vantor {

// Small shader programs that draw the renderer's batches in place of the
// fixed-function pipeline. Fixed-function texturing scales the coordinates
// through the texture matrix and so samples projectively, with divisions
// per pixel; these programs scale the coordinates once per vertex and fetch
// plainly, which is what a software driver spends its time on.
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

    // Draws with the program for combine from now on. scaleX, scaleY: the
    // factors from the batch's texture coordinates to the bound texture's
    // (unused without one).
    void use(Combine combine, float scaleX, float scaleY);

private:
    struct Program {
        unsigned name = 0;
        int scaleLocation = -1;
        // The factors its coordinates are scaled by; 0: not set yet.
        float scaleX = 0.0f;
        float scaleY = 0.0f;
    };
    GlBatchPrograms() = default;

    std::array<Program, 4> m_programs;
};

} // namespace Vantor
