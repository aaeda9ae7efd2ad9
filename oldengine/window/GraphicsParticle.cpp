#include "oldengine/window/GraphicsParticle.h"

#include <algorithm>

namespace window {

bool GraphicsParticle::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsParticle") || Object::isInstanceOf(className);
}

void GraphicsParticle::addBatched(float x, float y, uint32_t colour, float size, ImageBase* image)
{
    if (batchOpen && (size != pointSize || image != texture))
        finishBatch();
    if (!batchOpen) {
        pointSize = size;
        texture = image;
        m_batchLimit = std::clamp(capacity, 1, ringSize);
        m_batchCount = 0;
        begin(m_batchLimit, size, image);
        batchOpen = true;
    }
    addParticle(x, y, colour);
    if (++m_batchCount == m_batchLimit)
        finishBatch();
}

void GraphicsParticle::finishBatch()
{
    if (!batchOpen)
        return;
    flush();
    batchOpen = false;
}

} // namespace window
