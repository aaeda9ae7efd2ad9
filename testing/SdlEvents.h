#pragma once

#include <SDL.h>

#include <cstring>

// Window events as the system's queue carries them, for display tests that
// push them through SDL to a real window.
namespace testing_support {

inline SDL_Event sdlMouseButton(Uint32 windowId, Uint32 type, int x, int y, int clicks = 1)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event sdlMotion(Uint32 windowId, int x, int y, bool held)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.state = held ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event sdlKey(Uint32 windowId, Uint32 type, SDL_Scancode scancode, SDL_Keycode sym)
{
    SDL_Event event{};
    event.type = type;
    event.key.windowID = windowId;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}

// Text typed into the window, cut to what one event holds.
inline SDL_Event sdlText(Uint32 windowId, const char* typed)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    std::strncpy(event.text.text, typed, sizeof event.text.text - 1);
    return event;
}

} // namespace testing_support
