#pragma once
#include <mutex>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform::d3d9 {

// What a device's objects share with it: its context, its lost state, the
// count of default-pool objects alive (a reset needs them all gone) and the
// OpenGL names of objects dropped on threads without the context, deleted
// later on the device's thread.
class GlDeviceCore {
public:
    // The window by its id: the program may make its window again (a
    // switch to full screen), and the device then follows at its reset.
    GlDeviceCore(std::uint32_t windowId, void* context)
        : m_windowId(windowId), m_context(context), m_ownThread(std::this_thread::get_id())
    {
    }

    // Makes the device's context current on this thread, drawing into the
    // window; false once the device or the window has gone.
    bool makeCurrent();
    // Whether the device's context is current on this thread already.
    bool currentHere();
    // A thread other than the one that made the device (a game's render
    // thread) lets go of the context after each frame it shows: the
    // device's own thread may make the window and the device again meanwhile
    // (a switch to or from full screen), and a context still current on the
    // other thread would hold on to a window that is gone.
    void releaseOffOwnThread();
    void setWindow(std::uint32_t windowId);
    void detach();

    void deleteTexture(std::uint32_t name);
    void deleteFramebuffer(std::uint32_t name);
    void deleteBuffer(std::uint32_t name);
    void deleteRenderbuffer(std::uint32_t name);
    // Device thread, context current.
    void runDeletions();

    std::atomic<bool> lost{false};
    std::atomic<int> defaultPoolObjects{0};

private:
    std::mutex m_mutex;
    std::uint32_t m_windowId;
    void* m_context;
    const std::thread::id m_ownThread;
    std::vector<std::uint32_t> m_textures;
    std::vector<std::uint32_t> m_framebuffers;
    std::vector<std::uint32_t> m_buffers;
    std::vector<std::uint32_t> m_renderbuffers;
};

} // namespace platform::d3d9
