#pragma once
#include <cstdint>
#include <memory>

struct SDL_Cursor;

namespace platform {

enum class SystemCursor { Arrow, Hand, IBeam, Wait, AppStarting, Help, No, Crosshair };

// A mouse pointer picture (a VideoSystem must be open while it lives).
class Cursor {
public:
    // The system's own pointer of that kind. The system has no help pointer:
    // Help gives the arrow.
    static std::unique_ptr<Cursor> system(SystemCursor kind);
    // A colour pointer from 32-bit 0xAARRGGBB pixels, rows top first, with
    // the hot spot inside the picture. Nothing for an empty picture or when
    // the system refuses it.
    static std::unique_ptr<Cursor> fromArgb(const std::uint32_t* pixels, int width, int height, int hotX, int hotY);

    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    SDL_Cursor* sdlCursor() const { return m_cursor; }

private:
    explicit Cursor(SDL_Cursor* cursor) : m_cursor(cursor) {}
    SDL_Cursor* m_cursor;
};

// Shows the pointer over every window of the program; null hides it.
void showCursor(const Cursor* cursor);

} // namespace platform
