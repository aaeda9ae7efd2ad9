/*
 * Draws each particle onto the owning graphics as it is added, with the size and image of the last
 * begin; after detach it only counts.
 */
#include "testing/SoftwareParticleRenderer.h"

#include "oldengine/window/ImageBase.h"
#include "testing/SoftwareScreenGraphics.h"

#include <algorithm>

namespace testing_support {

SoftwareParticleRenderer::~SoftwareParticleRenderer()
{
    lang::release(m_image);
    if (m_owner)
        m_owner->detachRenderer(this);
}

void SoftwareParticleRenderer::begin(int32_t, float size, window::ImageBase* image)
{
    // The new image is counted before the old one is released, so beginning again with the same
    // image cannot free it.
    if (image)
        image->addRef();
    lang::release(m_image);
    m_image = image;
    m_size = size;
    m_inBatch = 0;
    ++batches;
}

void SoftwareParticleRenderer::addParticle(float x, float y, uint32_t colour)
{
    ++points;
    largestBatch = std::max(largestBatch, ++m_inBatch);
    if (m_owner)
        m_owner->drawPoint(x, y, m_size, colour, m_image);
}

void SoftwareParticleRenderer::flush() { m_inBatch = 0; }

} // namespace testing_support
