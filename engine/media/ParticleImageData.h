#pragma once
#include "engine/media/ImageFrame.h"
#include "platform/particlekit/PyroGraphics.h"

#include <memory>

namespace Vantor {

// A particle kit texture: the frame over renderer image data that the
// particle device made and keeps. The kit's object only points at it, so a
// texture the kit lets go of stays drawable until the device goes.
class ParticleImageData : public PyroParticles::PyroGraphics::ITexture {
public:
    explicit ParticleImageData(std::weak_ptr<ImageFrame> frame) : m_frame(std::move(frame)) {}

    int invalidate() override { return 0; }
    int restore() override { return 0; }
    // Locks the image data for writing; false when the frame is gone.
    bool lock() override;
    void unlock() override;
    std::uint8_t* pixels() override;

    std::shared_ptr<ImageFrame> frame() const { return m_frame.lock(); }

private:
    std::weak_ptr<ImageFrame> m_frame;
};

} // namespace Vantor
