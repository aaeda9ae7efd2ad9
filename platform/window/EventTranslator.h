#pragma once
#include "platform/window/WindowEvent.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace platform {

// Turns SDL events into window events. It keeps what single SDL events do
// not carry: the buttons held, the files of a drop in progress and who holds
// the mouse capture (see Window::setCapture).
class EventTranslator {
public:
    // Appends the window events for one SDL event (none for events the
    // windows do not care about). Drop events are copied, not freed.
    void translate(const SDL_Event& event, std::vector<WindowEvent>& out);

private:
    void translateWindowEvent(const SDL_Event& event, std::vector<WindowEvent>& out);
    void translateKey(const SDL_Event& event, std::vector<WindowEvent>& out);
    void loseCapture(std::uint32_t windowId, std::vector<WindowEvent>& out);
    unsigned state(unsigned buttons) const;

    unsigned m_buttons = 0;
    std::uint32_t m_dropWindow = 0;
    std::vector<std::string> m_dropFiles;
    bool m_dropping = false;
};

} // namespace platform
