#pragma once
// The device's objects over OpenGL. Pixels of managed textures and of
// system-memory surfaces live in memory and reach OpenGL when first drawn
// from; render-target textures live in OpenGL, drawn into through frame
// buffers, their rows top first as the device's pictures are. Objects may
// be made and locked on any thread; their OpenGL side is touched on the
// device's thread only.
#include "platform/d3d9/GlDeviceCore.h"
#include "platform/d3d9/Resources.h"

#include <memory>
#include <vector>

namespace platform::d3d9 {

// Counts a default-pool object while it lives.
class DefaultPoolCount {
public:
    DefaultPoolCount(std::shared_ptr<GlDeviceCore> core, bool counted);
    ~DefaultPoolCount();
    DefaultPoolCount(const DefaultPoolCount&) = delete;
    DefaultPoolCount& operator=(const DefaultPoolCount&) = delete;
    const std::shared_ptr<GlDeviceCore>& core() const { return m_core; }

private:
    std::shared_ptr<GlDeviceCore> m_core;
    bool m_counted;
};

class GlTexture : public Texture, public std::enable_shared_from_this<GlTexture> {
public:
    GlTexture(std::shared_ptr<GlDeviceCore> core, int width, int height, unsigned usage, Format format, Pool pool);
    // The device's own back buffer: not counted against a reset, and
    // readable through read-only locks.
    static std::shared_ptr<GlTexture> backBuffer(std::shared_ptr<GlDeviceCore> core, int width, int height,
                                                 Format format);
    ~GlTexture() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    Format format() const override { return m_format; }
    Pool pool() const override { return m_pool; }
    unsigned usage() const override { return m_usage; }
    int getSurfaceLevel(int level, std::shared_ptr<Surface>& surface) override;
    int lockRect(int level, LockedRect& locked, const Rect* area, unsigned flags) override;
    int unlockRect(int level) override;
    int addDirtyRect(const Rect* area) override;

    bool isRenderTarget() const { return (m_usage & kUsageRenderTarget) != 0; }
    bool hasAlpha() const { return m_format != Format::X8R8G8B8; }
    // The pixels in memory (managed and system-memory textures); null when
    // they cannot be had here (see bringBackPixels).
    std::uint32_t* memory();
    // Whether the pixels are in memory now.
    bool holdsPixels() const { return !m_pixels.empty(); }
    // Replaces the whole picture from memory rows (any thread); it reaches
    // OpenGL with the next use on the device's thread.
    void uploadFrom(const std::uint32_t* pixels, int width, int height, int pitch);

    // Device thread: the texture bound to GL_TEXTURE_2D, brought up to date.
    void bind(std::uint32_t magFilter, std::uint32_t minFilter, std::uint32_t addressU, std::uint32_t addressV);
    // Device thread: the frame buffer drawing into it; 0 when it cannot be made.
    std::uint32_t framebuffer();
    // Device thread: reads the picture drawn into it.
    void readInto(std::uint32_t* pixels, int width, int height, int pitch);

private:
    GlTexture(std::shared_ptr<GlDeviceCore> core, int width, int height, unsigned usage, Format format, Pool pool,
              bool counted);
    void makeName();
    // A managed texture's memory goes with its first upload: OpenGL keeps
    // the picture (in process memory too, on a software rasteriser), and
    // the context outlives every loss of the device, so the copy would only
    // double what the picture costs. A later lock reads it back, on a thread
    // where the context is current (false elsewhere), and the memory then
    // stays: whoever locks a picture once tends to do it again.
    bool bringBackPixels();

    DefaultPoolCount m_count;
    bool m_lockable = false;
    int m_width;
    int m_height;
    unsigned m_usage;
    Format m_format;
    Pool m_pool;
    std::vector<std::uint32_t> m_pixels;
    bool m_locked = false;
    // The memory is newer than OpenGL's copy.
    bool m_dirty = true;
    // The memory stays after an upload.
    bool m_keepsPixels = false;
    std::uint32_t m_name = 0;
    std::uint32_t m_framebuffer = 0;
    // Depth and stencil of a render target (the stencil masks draw through it).
    std::uint32_t m_depthStencil = 0;
    std::uint32_t m_sampling[4] = {0, 0, 0, 0};
};

class GlDevice;

class GlSurface : public Surface {
public:
    enum class Kind { TextureLevel, Plain };

    // A level of a texture.
    explicit GlSurface(std::shared_ptr<GlTexture> texture);
    // A plain picture in memory.
    GlSurface(int width, int height, Format format);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    Format format() const override { return m_format; }
    Pool pool() const override;
    int lockRect(LockedRect& locked, const Rect* area, unsigned flags) override;
    int unlockRect() override;

    Kind kind() const { return m_kind; }
    const std::shared_ptr<GlTexture>& texture() const { return m_texture; }
    // The pixels of a plain surface or of a managed texture's level.
    std::uint32_t* memory();
    int pitch() const { return m_width * 4; }

private:
    Kind m_kind;
    std::shared_ptr<GlTexture> m_texture;
    int m_width;
    int m_height;
    Format m_format;
    std::vector<std::uint32_t> m_pixels;
    bool m_locked = false;
};

// A vertex or index buffer: an OpenGL buffer mapped while locked.
class GlBuffer {
public:
    GlBuffer(std::shared_ptr<GlDeviceCore> core, unsigned target, int bytes, Pool pool);
    ~GlBuffer();
    int lock(int offset, int size, void** data, unsigned flags);
    int unlock();
    int bytes() const { return m_bytes; }
    // Device thread: bound to its target; 0 when it could not be made.
    std::uint32_t bind();
    bool isLocked() const { return m_mapped; }

private:
    DefaultPoolCount m_count;
    unsigned m_target;
    int m_bytes;
    std::uint32_t m_name = 0;
    bool m_mapped = false;
};

class GlVertexBuffer : public VertexBuffer {
public:
    GlVertexBuffer(std::shared_ptr<GlDeviceCore> core, int bytes, Pool pool);
    int sizeInBytes() const override { return m_buffer.bytes(); }
    int lock(int offset, int size, void** data, unsigned flags) override
    {
        return m_buffer.lock(offset, size, data, flags);
    }
    int unlock() override { return m_buffer.unlock(); }
    GlBuffer& buffer() { return m_buffer; }

private:
    GlBuffer m_buffer;
};

class GlIndexBuffer : public IndexBuffer {
public:
    GlIndexBuffer(std::shared_ptr<GlDeviceCore> core, int bytes, Format format, Pool pool);
    int sizeInBytes() const override { return m_buffer.bytes(); }
    Format format() const override { return m_format; }
    int lock(int offset, int size, void** data, unsigned flags) override
    {
        return m_buffer.lock(offset, size, data, flags);
    }
    int unlock() override { return m_buffer.unlock(); }
    GlBuffer& buffer() { return m_buffer; }

private:
    GlBuffer m_buffer;
    Format m_format;
};

} // namespace platform::d3d9
