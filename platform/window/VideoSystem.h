#pragma once

namespace platform {

// Keeps SDL's video (display, windows, events) open while at least one
// VideoSystem lives, and meanwhile serves the clipboard from the display.
// The SDL_VIDEODRIVER variable chooses the driver ("dummy" runs headless).
class VideoSystem {
public:
    VideoSystem();
    ~VideoSystem();
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    // Whether the display could be opened (the reason went to the debug log).
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

} // namespace platform
