#pragma once
#include "platform/window/VideoSystem.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

// SDL's window-less video driver, for tests that need the window system's
// queue or windows but no display. Puts the caller's driver choice back.
class DummyVideo {
public:
    DummyVideo()
    {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            m_old = old;
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_video.emplace();
    }
    ~DummyVideo()
    {
        m_video.reset();
        if (m_old)
            ::setenv("SDL_VIDEODRIVER", m_old->c_str(), 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
    }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
    bool ok() const { return m_video->ok(); }

private:
    std::optional<std::string> m_old;
    std::optional<platform::VideoSystem> m_video;
};

} // namespace testing_support
