/*
 * Shows a modal message box through the installed sink or, without one, through SDL, and returns
 * the chosen button's number. The request's icon and button set are translated into SDL's flags
 * and button list just before the call.
 */
#include "platform/system/MessageBox.h"

#include "platform/system/DebugLog.h"

#include <SDL.h>
#include <atomic>
#include <vector>

namespace platform {
namespace {

std::atomic<MessageBoxSink*> g_messageBoxSink{nullptr};

Uint32 sdlFlags(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// The escape button, or the sole button, must stay last in each list: messageBox returns the last
// one's id when it gets no answer.
std::vector<SDL_MessageBoxButtonData> sdlButtons(MessageBoxButtons buttons)
{
    const Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (buttons) {
    case MessageBoxButtons::OkCancel: return {{enter, kMessageBoxOk, "OK"}, {escape, kMessageBoxCancel, "Cancel"}};
    case MessageBoxButtons::YesNo: return {{enter, kMessageBoxYes, "Yes"}, {escape, kMessageBoxNo, "No"}};
    case MessageBoxButtons::YesNoCancel:
        return {{enter, kMessageBoxYes, "Yes"}, {0, kMessageBoxNo, "No"}, {escape, kMessageBoxCancel, "Cancel"}};
    case MessageBoxButtons::Ok:
    default: return {{enter | escape, kMessageBoxOk, "OK"}};
    }
}

} // namespace

int messageBox(const MessageBoxRequest& request)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread changes the
    // sink in between.
    if (MessageBoxSink* sink = g_messageBoxSink.load())
        return sink->show(request);

    // data only points into this vector and the request's strings, so they must outlive the SDL
    // call.
    std::vector<SDL_MessageBoxButtonData> buttons = sdlButtons(request.buttons);
    SDL_MessageBoxData data{};
    data.flags = sdlFlags(request.icon);
    data.title = request.title.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) {
        // No display to show it on: the text still reaches the log, and the
        // box counts as answered with its escape button.
        debugLog(request.title + ": " + request.text);
        return buttons.back().buttonid;
    }
    return answer;
}

void setMessageBoxSink(MessageBoxSink* sink) { g_messageBoxSink.store(sink); }

} // namespace platform
