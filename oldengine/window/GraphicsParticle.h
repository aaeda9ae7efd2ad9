#pragma once
#include <cstdint>

namespace window {

class ImageWinDX;

// Draws particles as point sprites in batches: begin, any number of
// addParticle, flush. The caller owns it.
class GraphicsParticle {
public:
    virtual ~GraphicsParticle() = default;

    // Opens a batch of up to count particles of the size, textured with the
    // image (none: plain points).
    virtual void begin(int32_t count, float pointSize, ImageWinDX* texture) = 0;
    virtual void addParticle(float x, float y, uint32_t argb) = 0;
    virtual void flush() = 0;
    virtual void releaseBuffers() = 0;

    // Adds one particle, closing the open batch and opening a new one when
    // the size or the texture changes.
    void addBatched(float x, float y, uint32_t argb, float size, ImageWinDX* texture);

    int32_t capacity = 200;
    float pointSize = 0;
    ImageWinDX* textureImage = nullptr;
    bool batchOpen = false;
};

} // namespace window
