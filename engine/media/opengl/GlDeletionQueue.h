#pragma once
#include "platform/system/CriticalSection.h"

#include <cstdint>
#include <vector>

namespace Vantor {

// Names of textures, frame buffers and buffer objects whose owners have gone. Image data
// may be dropped on the resource loader's thread, where no OpenGL context
// is current: its names wait here until the renderer deletes them on its
// own thread.
class GlDeletionQueue {
public:
    // Any thread.
    void deleteTexture(std::uint32_t name);
    void deleteFramebuffer(std::uint32_t name);
    void deleteBuffer(std::uint32_t name);
    // The renderer's thread, with its context current.
    void run();

private:
    platform::CriticalSection m_mutex{"GlDeletionQueue"};
    std::vector<std::uint32_t> m_textures;
    std::vector<std::uint32_t> m_framebuffers;
    std::vector<std::uint32_t> m_buffers;
};

} // namespace Vantor
