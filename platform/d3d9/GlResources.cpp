/*
 * Implements the device's pictures and vertex and index buffers on OpenGL objects that are made
 * lazily: creating one only records its size and perhaps memory, and the OpenGL name appears at
 * the first bind. Writes to a texture land in m_pixels and set m_dirty; the next bind uploads
 * them, and drawing and reading back both go through framebuffer, which binds first. Surfaces made
 * from a texture hold no pixels of their own and pass locks on to it. Buffers skip the memory copy
 * and map their OpenGL store between lock and unlock. The shared GlDeviceCore carries the context
 * checks, the deletions and the count of default-pool objects.
 */
#include "platform/d3d9/GlResources.h"

#include "platform/gl/GlContext.h"

#include <GL/glew.h>
#include <cstring>

namespace platform::d3d9 {

namespace {

// Anything but point becomes linear, kFilterNone included.
GLint glFilter(std::uint32_t filter) { return filter == kFilterPoint ? GL_NEAREST : GL_LINEAR; }
GLint glAddress(std::uint32_t address) { return address == kAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

// Right and bottom lie outside, so on a 64 x 64 picture right = 64 passes and 65 fails. An area
// without width or height is refused too.
bool validArea(const Rect& area, int width, int height)
{
    return area.left >= 0 && area.top >= 0 && area.left < area.right && area.top < area.bottom && area.right <= width
        && area.bottom <= height;
}

// Locks memory rows of a picture, whole or in part.
int lockMemory(std::uint32_t* pixels, int width, int height, bool& locked, LockedRect& out, const Rect* area)
{
    // One lock at a time: a second would share the single flag, and the first unlock would end
    // both.
    if (locked || !pixels)
        return kInvalidCall;
    int x = 0, y = 0;
    if (area) {
        if (!validArea(*area, width, height))
            return kInvalidCall;
        x = area->left;
        y = area->top;
    }
    locked = true;
    // A partial lock still steps by whole picture rows. With width 64 and an area at left 8, top
    // 2, the pitch is 256 bytes and bits points at pixel 2 * 64 + 8 = 136.
    out.pitch = width * 4;
    out.bits = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return kOk;
}

} // namespace

DefaultPoolCount::DefaultPoolCount(std::shared_ptr<GlDeviceCore> core, bool counted)
    : m_core(std::move(core)), m_counted(counted)
{
    if (m_counted)
        ++m_core->defaultPoolObjects;
}

// Must test the same flag as the constructor, so that each increment is matched by exactly one
// decrement.
DefaultPoolCount::~DefaultPoolCount()
{
    if (m_counted)
        --m_core->defaultPoolObjects;
}

GlTexture::GlTexture(std::shared_ptr<GlDeviceCore> core, int width, int height, unsigned usage, Format format,
                     Pool pool)
    : GlTexture(std::move(core), width, height, usage, format, pool, pool == Pool::Default)
{
}

std::shared_ptr<GlTexture> GlTexture::backBuffer(std::shared_ptr<GlDeviceCore> core, int width, int height,
                                                 Format format)
{
    // Uses new because std::make_shared cannot reach the private constructor. The final false
    // keeps the buffer out of defaultPoolObjects although its pool is Default.
    std::shared_ptr<GlTexture> texture(
        new GlTexture(std::move(core), width, height, kUsageRenderTarget, format, Pool::Default, false));
    texture->m_lockable = true;
    return texture;
}

GlTexture::GlTexture(std::shared_ptr<GlDeviceCore> core, int width, int height, unsigned usage, Format format,
                     Pool pool, bool counted)
    : m_count(std::move(core), counted), m_width(width), m_height(height), m_usage(usage), m_format(format),
      m_pool(pool)
{
    // Render targets start with undefined content; keep memory only for
    // what the program locks or uploads.
    if (pool != Pool::Default)
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
}

// Names go to the core instead of straight to OpenGL, since the last reference may be dropped on
// any thread. A name of 0 was never made and is skipped.
GlTexture::~GlTexture()
{
    if (m_framebuffer)
        m_count.core()->deleteFramebuffer(m_framebuffer);
    if (m_depthStencil)
        m_count.core()->deleteRenderbuffer(m_depthStencil);
    if (m_name)
        m_count.core()->deleteTexture(m_name);
}

int GlTexture::getSurfaceLevel(int level, std::shared_ptr<Surface>& surface)
{
    if (level != 0)
        return kInvalidCall;
    // Each call makes a new surface object, but all of them share this texture's lock and pixels.
    // shared_from_this requires the texture to be owned by a shared_ptr already.
    surface = std::make_shared<GlSurface>(shared_from_this());
    return kOk;
}

int GlTexture::lockRect(int level, LockedRect& locked, const Rect* area, unsigned flags)
{
    if (level != 0)
        return kInvalidCall;
    if (m_pool == Pool::Default) {
        // Only the back buffer, and only to read what was drawn.
        if (!m_lockable || !(flags & kLockReadOnly) || m_locked || !m_count.core()->makeCurrent())
            return kInvalidCall;
        m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
        readInto(m_pixels.data(), m_width, m_height, m_width * 4);
        // Memory and OpenGL agree after the read, so the next bind must not upload this copy over
        // the picture.
        m_dirty = false;
        return lockMemory(m_pixels.data(), m_width, m_height, m_locked, locked, area);
    }
    // The first upload may have released the memory, so it has to be back before a pointer into it
    // is handed out.
    if (!bringBackPixels())
        return kInvalidCall;
    const int result = lockMemory(m_pixels.data(), m_width, m_height, m_locked, locked, area);
    // Marks the picture at lock time, not at unlock. A caller that passes kLockNoDirtyUpdate
    // announces its changes through addDirtyRect instead.
    if (succeeded(result) && !(flags & kLockReadOnly) && !(flags & kLockNoDirtyUpdate))
        m_dirty = true;
    return result;
}

int GlTexture::unlockRect(int level)
{
    if (level != 0 || !m_locked)
        return kInvalidCall;
    m_locked = false;
    return kOk;
}

// The area is ignored: the next bind uploads the whole picture. Default-pool textures have no
// lasting memory to upload from, so the call succeeds without effect.
int GlTexture::addDirtyRect(const Rect*)
{
    if (m_pool != Pool::Default)
        m_dirty = true;
    return kOk;
}

std::uint32_t* GlTexture::memory() { return bringBackPixels() && !m_pixels.empty() ? m_pixels.data() : nullptr; }

bool GlTexture::bringBackPixels()
{
    // True here means nothing needs fetching, not that pixels exist; memory() therefore still
    // checks for an empty vector.
    if (m_pool != Pool::Managed || !m_pixels.empty() || !m_name)
        return true;
    if (!m_count.core()->currentHere())
        return false;
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    platform::readTexture(GL_TEXTURE_2D, m_name, m_pixels.data());
    m_keepsPixels = true;
    return true;
}

void GlTexture::uploadFrom(const std::uint32_t* pixels, int width, int height, int pitch)
{
    // Default-pool textures start without memory, and a managed one may have released it, so room
    // is made before rows are addressed.
    if (m_pixels.empty())
        m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0u);
    // Clips to the smaller size: a 100 x 50 source for a 64 x 64 texture copies 64 columns of 50
    // rows. The source advances by pitch in bytes, the destination by m_width in pixels.
    const int rows = std::min(height, m_height), columns = std::min(width, m_width);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)],
                    reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                    static_cast<std::size_t>(columns) * 4u);
    m_dirty = true;
}

void GlTexture::makeName()
{
    glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D, m_name);
    // There is only level 0. Without this limit OpenGL would count the texture as incomplete under
    // a mipmapping filter, which is its default for minification.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLint internal = hasAlpha() ? GL_RGBA8 : GL_RGB8;
    // BGRA with the reversed packed type reads each pixel as one 32-bit number: 0xFF102030 is
    // alpha FF, red 10, green 20, blue 30 on any byte order. A null pointer reserves the store and
    // leaves its content undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, m_width, m_height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 m_pixels.empty() ? nullptr : m_pixels.data());
    m_dirty = false;
    // 0 stands for "not set yet", so the comparison in bind fails and the new name gets its
    // filters and addressing.
    for (std::uint32_t& value : m_sampling)
        value = 0;
}

void GlTexture::bind(std::uint32_t magFilter, std::uint32_t minFilter, std::uint32_t addressU, std::uint32_t addressV)
{
    if (!m_name) {
        makeName();
    } else {
        glBindTexture(GL_TEXTURE_2D, m_name);
        // addDirtyRect can set the flag after the memory was released; with no pixels there is
        // nothing to upload.
        if (m_dirty && !m_pixels.empty()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                            m_pixels.data());
            m_dirty = false;
            // A render target's memory only carried the upload.
            if (m_pool == Pool::Default)
                std::vector<std::uint32_t>().swap(m_pixels);
        }
    }
    // A locked picture keeps its memory because the caller holds a pointer into it. Swapping with
    // an empty vector frees the storage, which clear() would keep.
    if (m_pool == Pool::Managed && !m_keepsPixels && !m_locked && !m_dirty)
        std::vector<std::uint32_t>().swap(m_pixels);
    const std::uint32_t wanted[4] = {magFilter, minFilter, addressU, addressV};
    // Sampling belongs to the texture object, so the calls are needed only when the wanted values
    // differ from those last set.
    if (std::memcmp(wanted, m_sampling, sizeof wanted) != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glAddress(addressU));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glAddress(addressV));
        std::memcpy(m_sampling, wanted, sizeof wanted);
    }
}

std::uint32_t GlTexture::framebuffer()
{
    // Binding comes first even when the frame buffer exists: it makes the name to attach and
    // uploads pending pixels before anything is drawn over them. Values still 0 are replaced by
    // linear and wrap; the others stay as last set.
    bind(m_sampling[0] ? m_sampling[0] : kFilterLinear, m_sampling[1] ? m_sampling[1] : kFilterLinear,
         m_sampling[2] ? m_sampling[2] : kAddressWrap, m_sampling[3] ? m_sampling[3] : kAddressWrap);
    if (m_framebuffer)
        return m_framebuffer;
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_name, 0);
    if (m_usage & kUsageRenderTarget) {
        glGenRenderbuffers(1, &m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    // A newly made frame buffer is left bound, while one returned early from the cache is not, so
    // callers bind the result themselves, as readInto does.
    return m_framebuffer;
}

void GlTexture::readInto(std::uint32_t* pixels, int width, int height, int pitch)
{
    const GLuint framebuffer = this->framebuffer();
    if (!framebuffer)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // OpenGL counts the row length in pixels, so a pitch of 256 bytes becomes 64. It is
    // context-wide state and goes back to 0 after the read, or later reads would inherit it.
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    glReadPixels(0, 0, std::min(width, m_width), std::min(height, m_height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // The top byte of X8R8G8B8 carries no alpha; filling it makes 0x00102030 come out as the
    // opaque 0xFF102030.
    if (!hasAlpha()) {
        for (int y = 0; y < std::min(height, m_height); ++y) {
            std::uint32_t* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels)
                                                                  + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < std::min(width, m_width); ++x)
                row[x] |= 0xFF000000u;
        }
    }
}

// The sizes are read from m_texture, not from the moved-from parameter. This relies on m_texture
// being declared before m_width, m_height and m_format. The texture must not be null.
GlSurface::GlSurface(std::shared_ptr<GlTexture> texture)
    : m_kind(Kind::TextureLevel), m_texture(std::move(texture)), m_width(m_texture->width()),
      m_height(m_texture->height()), m_format(m_texture->format())
{
}

GlSurface::GlSurface(int width, int height, Format format)
    : m_kind(Kind::Plain), m_width(width), m_height(height), m_format(format),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u)
{
}

Pool GlSurface::pool() const { return m_kind == Kind::Plain ? Pool::SystemMemory : m_texture->pool(); }

// Null for a level of a default-pool texture, whose picture lives in OpenGL.
std::uint32_t* GlSurface::memory()
{
    if (m_kind == Kind::Plain)
        return m_pixels.data();
    if (m_kind == Kind::TextureLevel && m_texture->pool() != Pool::Default)
        return m_texture->memory();
    return nullptr;
}

// A texture level uses the texture's own lock flag, so locking the texture and its surface at once
// fails. m_locked and lockMemory here serve plain surfaces, which ignore the flags.
int GlSurface::lockRect(LockedRect& locked, const Rect* area, unsigned flags)
{
    if (m_kind == Kind::TextureLevel)
        return m_texture->lockRect(0, locked, area, flags);
    return lockMemory(m_pixels.data(), m_width, m_height, m_locked, locked, area);
}

int GlSurface::unlockRect()
{
    if (m_kind == Kind::TextureLevel)
        return m_texture->unlockRect(0);
    if (!m_locked)
        return kInvalidCall;
    m_locked = false;
    return kOk;
}

GlBuffer::GlBuffer(std::shared_ptr<GlDeviceCore> core, unsigned target, int bytes, Pool pool)
    : m_count(std::move(core), pool == Pool::Default), m_target(target), m_bytes(bytes)
{
}

GlBuffer::~GlBuffer()
{
    if (m_name)
        m_count.core()->deleteBuffer(m_name);
}

std::uint32_t GlBuffer::bind()
{
    if (!m_name) {
        glGenBuffers(1, &m_name);
        glBindBuffer(m_target, m_name);
        // Reserves the full size without content, once per name; later binds keep the store and
        // what it holds.
        glBufferData(m_target, m_bytes, nullptr, GL_STREAM_DRAW);
        return m_name;
    }
    glBindBuffer(m_target, m_name);
    return m_name;
}

int GlBuffer::lock(int offset, int size, void** data, unsigned flags)
{
    *data = nullptr;
    if (m_mapped || offset < 0 || size < 0 || offset + size > m_bytes)
        return kInvalidCall;
    // Tested before the context is touched, so the caller can tell a lost device from a wrong
    // call.
    if (m_count.core()->lost)
        return kDeviceLost;
    if (!m_count.core()->makeCurrent())
        return kInvalidCall;
    // With 1000 bytes and offset 200, size 0 maps the remaining 800.
    if (size == 0)
        size = m_bytes - offset;
    bind();
    // Without kLockReadOnly the pointer is for writing only; OpenGL leaves reads through it
    // undefined. kLockReadOnly wins over the other flags, and discard over no-overwrite.
    GLbitfield access = GL_MAP_WRITE_BIT;
    if (flags & kLockReadOnly) {
        access = GL_MAP_READ_BIT;
    } else if (flags & kLockDiscard) {
        // The old contents are given up; the driver keeps what it still
        // draws from (it waits or gives a fresh store itself). A new store
        // asked for here on every frame costs a software driver an
        // allocation and a clear of the whole buffer each time.
        access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    } else if (flags & kLockNoOverwrite) {
        // The driver does not wait for pending draws, so the caller must keep off the bytes they
        // still read.
        access |= GL_MAP_UNSYNCHRONIZED_BIT;
    }
    *data = glMapBufferRange(m_target, offset, size, access);
    if (!*data)
        return kFail;
    m_mapped = true;
    return kOk;
}

int GlBuffer::unlock()
{
    if (!m_mapped)
        return kInvalidCall;
    m_mapped = false;
    if (!m_count.core()->makeCurrent())
        return kInvalidCall;
    // glUnmapBuffer acts on whatever is bound to the target, and another buffer may have been
    // bound since the lock. GL_FALSE means the content was lost while mapped, so after kFail it
    // has to be written again.
    bind();
    return glUnmapBuffer(m_target) == GL_TRUE ? kOk : kFail;
}

GlVertexBuffer::GlVertexBuffer(std::shared_ptr<GlDeviceCore> core, int bytes, Pool pool)
    : m_buffer(std::move(core), GL_ARRAY_BUFFER, bytes, pool)
{
}

// The format is only kept for the caller to ask; the size is in bytes, so 600 bytes of Index16
// hold 300 indices.
GlIndexBuffer::GlIndexBuffer(std::shared_ptr<GlDeviceCore> core, int bytes, Format format, Pool pool)
    : m_buffer(std::move(core), GL_ELEMENT_ARRAY_BUFFER, bytes, pool), m_format(format)
{
}

} // namespace platform::d3d9
