#pragma once
#include <memory>
#include <string>

namespace platform {

class Window;
struct Rect;

// An OpenGL context (the fixed-function 1.x interface and the extensions
// GLEW finds) drawing into windows made with WindowContent::OpenGl. One
// context can draw into any such window of the program, so it survives the
// window being made again for a switch to or from full screen.
class GlContext {
public:
    // Makes the context for the window, current on the calling thread, with
    // GLEW loaded. Nothing on failure; the reason is logged and put in error.
    static std::unique_ptr<GlContext> create(Window& window, std::string* error = nullptr);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Draws into that window from now on, on the calling thread.
    bool makeCurrent(Window& window);
    // Shows the back buffer of the window. What the back buffer holds
    // afterwards is undefined.
    void swapBuffers(Window& window);
    // Shows a part of the window's back buffer (window pixels, top row
    // first) and leaves the back buffer as it was, so that the next frame
    // may draw only what changed into it. Waits for no refresh of the
    // display. False, nothing shown, where canShowPart is false or the
    // window is not the current one.
    bool showPart(Window& window, const Rect& area);
    // Under X, where the driver offers the copy of a part of a window's back
    // buffer (Mesa's do, the software one too); not on other drivers,
    // Wayland, or a context made through EGL.
    bool canShowPart() const;
    // For tests: act as on a driver that cannot show a part (off), or as the
    // driver does (on, the default).
    static void allowShowingParts(bool allowed);
    // Waits for the display's refresh on every swap, or not. False when the
    // driver does not let the program choose.
    bool setVsync(bool on);
    // Whether the swaps of the current window wait for the display's refresh.
    static bool vsync();
    // Whether the context of that sdlContext is current on the calling thread.
    static bool isCurrentHere(const void* sdlContext);
    // Whether the driver offers the extension (for example "GL_EXT_texture_rectangle").
    static bool hasExtension(const char* name);

    void* sdlContext() const { return m_context; }

private:
    GlContext(void* context, void* copyPart) : m_context(context), m_copyPart(copyPart) {}
    void* m_context;
    // The driver's copy of a part of a window's back buffer, or null.
    void* m_copyPart;
};

// Draws from now on fill no pixel (and clears clear none) while on is set,
// on the current context; the vertices are still read and transformed.
// Where the driver cannot (before OpenGL 3.0 without the transform feedback
// extension) every pixel is filled as always.
void discardPixels(bool on);

// Reads level 0 of a texture (target GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE)
// into memory as 32-bit BGRA pixels, row after row; the target's binding is
// left as it was. Its context must be current.
void readTexture(unsigned target, unsigned name, void* pixels);

// The 2D projection of the GL utility library: glOrtho with near -1 and far 1.
void ortho2D(double left, double right, double bottom, double top);

} // namespace platform
