/*
 * Sees that a batch is open before each point goes to addParticle, flushing first when the point's
 * size differs from the open batch's.
 */
#include "oldengine/window/GraphicsParticle.h"

namespace window {

void GraphicsParticle::addBatched(float x, float y, uint32_t argb, float size, ImageWinDX* texture)
{
    if (batchOpen && (size != pointSize || texture != textureImage)) {
        flush();
        batchOpen = false;
    }
    if (!batchOpen) {
        pointSize = size;
        begin(capacity, size, texture);
        batchOpen = true;
    }
    addParticle(x, y, argb);
}

} // namespace window
