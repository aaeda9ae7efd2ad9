/*
 * Makes an OpenGL context through SDL, loads GLEW's entry points and looks for the GLX call that
 * copies part of a back buffer. The order in create() matters: glewInit and findCopyPart both ask
 * about the current context, which SDL_GL_CreateContext has just made current. The pointer found
 * stays with the GlContext and, together with one switch for the whole process, decides whether
 * showPart may run. The free functions at the end act on whichever context is current.
 */
#include "platform/gl/GlContext.h"

#include "platform/system/DebugLog.h"
#include "platform/window/Window.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <SDL.h>
#include <atomic>
#include <cstring>

namespace platform {
namespace {

std::atomic<bool> showingPartsAllowed{true};

// The driver's copy of a part of the current GLX drawable's back buffer,
// when the new context is a GLX one whose display offers it.
void* findCopyPart()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    Display* display = glXGetCurrentDisplay();
    if (!driver || std::strcmp(driver, "x11") != 0 || !display || !glXGetCurrentContext())
        return nullptr;
    const char* listed = glXQueryExtensionsString(display, DefaultScreen(display));
    // The added spaces make this match a whole name, at either end of the list too, and not the
    // start of a longer one.
    if (!listed || (' ' + std::string(listed) + ' ').find(" GLX_MESA_copy_sub_buffer ") == std::string::npos)
        return nullptr;
    // glXGetProcAddress may return a pointer even for a call the driver lacks, so the list above
    // has to be asked first.
    return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

std::unique_ptr<GlContext> failed(std::string reason, std::string* error)
{
    debugLog("OpenGL: " + reason);
    if (error)
        *error = std::move(reason);
    return nullptr;
}

} // namespace

std::unique_ptr<GlContext> GlContext::create(Window& window, std::string* error)
{
    SDL_GLContext context = SDL_GL_CreateContext(window.sdlWindow());
    if (!context)
        return failed(std::string("cannot create a context: ") + SDL_GetError(), error);
    // Without this GLEW looks only for what the driver lists, and misses
    // entry points that core profiles and some drivers offer unlisted.
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        // No GlContext owns the context yet, so it must be deleted by hand on this path.
        SDL_GL_DeleteContext(context);
        return failed(std::string("cannot load the extensions: ")
                          + reinterpret_cast<const char*>(glewGetErrorString(status)),
                      error);
    }
    // glewInit may leave an error behind from probing; start clean.
    while (glGetError() != GL_NO_ERROR) {}
    return std::unique_ptr<GlContext>(new GlContext(context, findCopyPart()));
}

GlContext::~GlContext()
{
    // Only this context is released from the thread; another one that is current stays so.
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(m_context);
}

bool GlContext::isCurrentHere(const void* sdlContext)
{
    return sdlContext && SDL_GL_GetCurrentContext() == sdlContext;
}

bool GlContext::makeCurrent(Window& window) { return SDL_GL_MakeCurrent(window.sdlWindow(), m_context) == 0; }

void GlContext::swapBuffers(Window& window) { SDL_GL_SwapWindow(window.sdlWindow()); }

bool GlContext::canShowPart() const { return m_copyPart && showingPartsAllowed; }

void GlContext::allowShowingParts(bool allowed) { showingPartsAllowed = allowed; }

bool GlContext::showPart(Window& window, const Rect& area)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // The drawable comes from the current context and not from the window argument, so without the
    // last test another window could be copied.
    if (!canShowPart() || !display || !drawable || SDL_GL_GetCurrentWindow() != window.sdlWindow())
        return false;
    int width = 0, height = 0;
    // Gives the height in pixels for the flip below: in a window 48 high, an area at y 5 with
    // height 8 starts at 48 - 5 - 8 = 35 from the bottom.
    SDL_GL_GetDrawableSize(window.sdlWindow(), &width, &height);
    // GLX counts the rows from the bottom.
    reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(m_copyPart)(display, drawable, area.x, height - area.y - area.height,
                                                               area.width, area.height);
    return true;
}

bool GlContext::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool GlContext::vsync() { return SDL_GL_GetSwapInterval() != 0; }

bool GlContext::hasExtension(const char* name) { return glewIsSupported(name) == GL_TRUE; }

void discardPixels(bool on)
{
    // Where neither is present the enum is unknown to the driver, and using it would only raise a
    // GL error.
    if (!GLEW_VERSION_3_0 && !GLEW_EXT_transform_feedback)
        return;
    if (on)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
}

void readTexture(unsigned target, unsigned name, void* pixels)
{
    GLint bound = 0;
    // Each target has its own binding point, so the one to save depends on the target.
    glGetIntegerv(target == GL_TEXTURE_RECTANGLE ? GL_TEXTURE_BINDING_RECTANGLE : GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(target, name);
    glGetTexImage(target, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glBindTexture(target, static_cast<GLuint>(bound));
}

void ortho2D(double left, double right, double bottom, double top) { glOrtho(left, right, bottom, top, -1.0, 1.0); }

} // namespace platform
