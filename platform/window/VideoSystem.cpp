#include "platform/window/VideoSystem.h"

#include "platform/system/Clipboard.h"
#include "platform/system/DebugLog.h"

#include <SDL.h>
#include <mutex>

namespace platform {
namespace {

class SdlClipboard final : public ClipboardBackend {
public:
    std::string text() override
    {
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }
    bool setText(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }
};

std::mutex g_mutex;
int g_users = 0;
SdlClipboard g_clipboard;

} // namespace

VideoSystem::VideoSystem()
{
    std::lock_guard<std::mutex> hold(g_mutex);
    if (g_users == 0) {
        // The engines decide themselves what a close request, a click that
        // activates the window and a lost focus in full screen do.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Pixel windows go straight to the display, not through a hidden
        // OpenGL renderer of SDL's own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            debugLog(std::string("cannot open the display: ") + SDL_GetError());
            return;
        }
        setClipboardBackend(&g_clipboard);
    }
    ++g_users;
    m_ok = true;
}

VideoSystem::~VideoSystem()
{
    if (!m_ok)
        return;
    std::lock_guard<std::mutex> hold(g_mutex);
    if (--g_users == 0) {
        setClipboardBackend(nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace platform
