/*
 * Makes mouse pointers through SDL, from a system kind or from pixels, and shows or hides them.
 * Both ways of making one return null on failure; otherwise the Cursor owns the SDL pointer and
 * frees it in its destructor.
 */
#include "platform/window/Cursor.h"

#include "platform/system/DebugLog.h"

#include <SDL.h>
#include <algorithm>

namespace platform {
namespace {

SDL_SystemCursor sdlKind(SystemCursor kind)
{
    switch (kind) {
    case SystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    case SystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::Arrow:
    case SystemCursor::Help: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

std::unique_ptr<Cursor> Cursor::system(SystemCursor kind)
{
    SDL_Cursor* cursor = SDL_CreateSystemCursor(sdlKind(kind));
    if (!cursor) {
        debugLog(std::string("cannot make a system pointer: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<Cursor>(new Cursor(cursor));
}

std::unique_ptr<Cursor> Cursor::fromArgb(const std::uint32_t* pixels, int width, int height, int hotX, int hotY)
{
    if (!pixels || width <= 0 || height <= 0)
        return nullptr;
    // The surface uses the caller's pixels without copying them, so they must stay valid until the
    // pointer is made. Rows follow each other without gaps, four bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    // In a picture 32 wide, a hot spot at 40 moves to 31 and one at -1 to 0. The size check above
    // keeps the upper limits from falling below 0.
    SDL_Cursor* cursor =
        SDL_CreateColorCursor(surface, std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
    SDL_FreeSurface(surface);
    if (!cursor) {
        debugLog(std::string("cannot make a colour pointer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Cursor>(new Cursor(cursor));
}

Cursor::~Cursor() { SDL_FreeCursor(m_cursor); }

void showCursor(const Cursor* cursor)
{
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // The picture is set first, so that a hidden pointer does not reappear with its former one.
    SDL_SetCursor(cursor->sdlCursor());
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace platform
