/*
 * Reaches the pixels through a weak frame reference, made strong for the length of each call, so a
 * texture outliving its device reports failure or null, or does nothing.
 */
#include "engine/media/ParticleImageData.h"

namespace Vantor {

bool ParticleImageData::lock()
{
    const std::shared_ptr<ImageFrame> frame = m_frame.lock();
    return frame && frame->imageData() && frame->imageData()->lock(false);
}

void ParticleImageData::unlock()
{
    if (const std::shared_ptr<ImageFrame> frame = m_frame.lock(); frame && frame->imageData())
        frame->imageData()->unlock();
}

std::uint8_t* ParticleImageData::pixels()
{
    const std::shared_ptr<ImageFrame> frame = m_frame.lock();
    return frame && frame->imageData() ? frame->imageData()->pixels() : nullptr;
}

} // namespace Vantor
