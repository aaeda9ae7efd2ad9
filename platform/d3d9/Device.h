#pragma once
#include "platform/d3d9/Resources.h"

#include <memory>

namespace platform::d3d9 {

// One drawing device on one window: the operations the engines' renderers
// use, with the results they rely on. A lost device reports it through
// testCooperativeLevel, present and the locks of its default-pool buffers
// until reset succeeds; reset fails while default-pool objects live;
// managed textures survive it.
class Device {
public:
    virtual ~Device() = default;

    virtual int testCooperativeLevel() = 0;
    virtual int reset(const PresentParameters& parameters) = 0;
    virtual const Caps& caps() const = 0;

    virtual int beginScene() = 0;
    virtual int endScene() = 0;
    // Shows the back buffer. changed, when given, bounds what changed in it
    // since the last present (back-buffer pixels; may be empty): the device
    // may then show only that part. None: anything may have changed.
    virtual int present(const Rect* changed = nullptr) = 0;
    // Whether the back buffer still holds the picture the last present
    // showed, for a frame to draw over: after a present with the swap
    // effect Copy, until a reset or a loss. After a Discard or Flip present
    // what it holds is undefined.
    virtual bool backBufferKept() const = 0;
    // The whole current target (within the scissor rectangle when that test is on).
    virtual int clear(unsigned flags, std::uint32_t argb, float depth, std::uint32_t stencil) = 0;
    virtual int colorFill(Surface& surface, const Rect* area, std::uint32_t argb) = 0;

    virtual int getRenderTarget(int index, std::shared_ptr<Surface>& surface) = 0;
    virtual int setRenderTarget(int index, const std::shared_ptr<Surface>& surface) = 0;
    virtual int getBackBuffer(std::shared_ptr<Surface>& surface) = 0;

    virtual int setRenderState(RenderState state, std::uint32_t value) = 0;
    virtual std::uint32_t renderState(RenderState state) const = 0;
    virtual int setTextureStageState(int stage, StageState state, std::uint32_t value) = 0;
    virtual int setSamplerState(int sampler, SamplerState state, std::uint32_t value) = 0;
    virtual int setTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual int setScissorRect(const Rect& area) = 0;

    virtual int setTexture(int stage, const std::shared_ptr<Texture>& texture) = 0;
    virtual int setStreamSource(int stream, const std::shared_ptr<VertexBuffer>& buffer, int offset, int stride) = 0;
    virtual int setIndices(const std::shared_ptr<IndexBuffer>& buffer) = 0;
    virtual int setVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) = 0;
    // Only "none" exists: the fixed pipeline draws.
    virtual int setVertexShaderNone() = 0;

    virtual int drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) = 0;
    virtual int drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minVertex, int vertexCount, int startIndex,
                                     int primitiveCount) = 0;

    virtual int createTexture(int width, int height, int levels, unsigned usage, Format format, Pool pool,
                              std::shared_ptr<Texture>& texture) = 0;
    virtual int createOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                            std::shared_ptr<Surface>& surface) = 0;
    // Render target to system memory.
    virtual int getRenderTargetData(Surface& source, Surface& destination) = 0;
    // System memory to a default-pool surface (area none: all, to the origin).
    virtual int updateSurface(Surface& source, Surface& destination) = 0;
    virtual int updateTexture(Texture& source, Texture& destination) = 0;
    virtual int createVertexBuffer(int bytes, unsigned usage, Pool pool, std::shared_ptr<VertexBuffer>& buffer) = 0;
    virtual int createIndexBuffer(int bytes, unsigned usage, Format format, Pool pool,
                                  std::shared_ptr<IndexBuffer>& buffer) = 0;
    virtual int createVertexDeclaration(const std::vector<VertexElement>& elements,
                                        std::shared_ptr<VertexDeclaration>& declaration) = 0;
    virtual int evictManagedResources() = 0;

    virtual int setCursorProperties(int hotX, int hotY, Surface& picture) = 0;
    virtual bool showCursor(bool show) = 0;
};

} // namespace platform::d3d9
