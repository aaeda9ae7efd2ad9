/*
 * Stands in for a drawing device by keeping images, vertices and indices in ordinary memory. The
 * engine fills the shared vertex and index buffers, and drawBatch appends the slice's part of them
 * to the recording, along with the target and the narrowed area of that moment. Each batch stores
 * offsets into the recorded arrays, which vertices() and indices() turn back into spans. Device
 * state such as blending, clears and frame ends ends up in public fields that a test can read or
 * set.
 */
#include "testing/RecordingRenderer.h"

namespace testing_support {

using Vantor::ImageData;
using Vantor::RectF;
using Vantor::VertexBufferSlice;

MemoryImageData::MemoryImageData(std::string name, int width, int height, int textureWidth, int textureHeight,
                                 std::weak_ptr<Vantor::ImageManager> manager)
    : ImageData(std::move(name), width, height, textureWidth, textureHeight, std::move(manager)),
      m_pixels(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight))
{
    // Rows are as long as the padded texture, not the image, so a texture 64 wide has 64 *
    // kBytesPerPixel bytes from one row to the next.
    setPitch(textureWidth * kBytesPerPixel);
}

std::uint8_t* MemoryImageData::pixels()
{
    // The engine gets the pixels only while a lock is held; pixel() and setPixel() bypass this.
    return isLocked() ? reinterpret_cast<std::uint8_t*>(m_pixels.data()) : nullptr;
}

bool MemoryImageData::doLock(bool) { return !m_locksFail; }

std::uint32_t MemoryImageData::pixel(int x, int y) const
{
    // Rows follow the texture's width: with a texture 64 wide, pixel (3, 2) is element 2 * 64 + 3
    // = 131. The coordinates are not checked, so they must lie inside the texture.
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(textureWidth()) + static_cast<size_t>(x)];
}

void MemoryImageData::setPixel(int x, int y, std::uint32_t value)
{
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(textureWidth()) + static_cast<size_t>(x)] = value;
}

MemoryImageBuffer::MemoryImageBuffer(std::string name, int width, int height, int textureWidth, int textureHeight,
                                     std::weak_ptr<Vantor::ImageManager> manager,
                                     std::weak_ptr<Vantor::Renderer> renderer)
    : MemoryImageData(std::move(name), width, height, textureWidth, textureHeight, std::move(manager)),
      iRenderTarget(width, height, std::move(renderer))
{
}

std::shared_ptr<RecordingRenderer> RecordingRenderer::create(int width, int height, int vertexBudget,
                                                             std::shared_ptr<Vantor::ImageManager> manager)
{
    auto renderer = std::make_shared<RecordingRenderer>(std::move(manager), width, height);
    // The budget comes before init(), which sizes the vertex buffer by it. init() is called here
    // rather than in the constructor because weak_from_this() gives an empty pointer until a
    // shared_ptr owns the renderer.
    renderer->setVertexBudget(vertexBudget);
    renderer->init();
    return renderer;
}

RecordingRenderer::RecordingRenderer(std::shared_ptr<Vantor::ImageManager> manager, int width, int height)
    : Renderer(std::move(manager)), m_width(width), m_height(height)
{
}

int RecordingRenderer::init()
{
    setBuffers(std::make_shared<MemoryVertexBuffer>(static_cast<std::uint32_t>(vertexBudget())),
               std::make_shared<MemoryIndexBuffer>(indexCapacity()));
    setMainTarget(std::make_shared<RecordingTarget>(m_width, m_height, weak_from_this()));
    setInitialised(true);
    return kNone;
}

int RecordingRenderer::restoreDevice()
{
    ++restores;
    deviceLost = false;
    return kNone;
}

void RecordingRenderer::setFixedSize(float width, float height) { fixedSize = {0.0f, 0.0f, width, height}; }

void RecordingRenderer::clearFixedSize() { fixedSize = {}; }

bool RecordingRenderer::endFrame()
{
    ++endFrames;
    return !failEndFrame;
}

void RecordingRenderer::clear(const Vantor::Color& colour, int flags)
{
    // Only clears of the colour are counted; a call with other flags alone leaves no trace.
    if (flags & kClearColour) {
        ++clears;
        clearColour = colour;
    }
}

bool RecordingRenderer::narrowDraws(const RectF* area)
{
    // With narrowing off, a null area still succeeds, since drawing everywhere needs no support,
    // while a real area is refused and the stored one stays as it was.
    if (!narrows)
        return area == nullptr;
    m_narrowedTo = area ? std::optional<RectF>(*area) : std::nullopt;
    return true;
}

void RecordingRenderer::drawBatch(const VertexBufferSlice& slice)
{
    // The sizes before appending become the batch's offsets: with 4 vertices recorded, a slice of
    // 6 starts at 4 and takes elements 4 to 9.
    Batch batch{slice, renderTarget().get(), m_vertices.size(), m_indices.size(), m_narrowedTo};
    // What the device would read: the shared buffers' contents right now.
    if (slice.vertexBuffer) {
        const auto* source = static_cast<const MemoryVertexBuffer*>(slice.vertexBuffer)->storage();
        m_vertices.insert(m_vertices.end(), source + slice.firstVertex, source + slice.firstVertex + slice.vertexCount);
    }
    if (slice.indexBuffer) {
        const auto* source = static_cast<const MemoryIndexBuffer*>(slice.indexBuffer)->storage();
        m_indices.insert(m_indices.end(), source + slice.firstIndex, source + slice.firstIndex + slice.indexCount);
    }
    m_batches.push_back(batch);
    // A clear batch is recorded like the others but goes on to clear(), leaving blending and the
    // current image untouched.
    if (slice.kind == VertexBufferSlice::kClear) {
        clear(slice.colour, kClearColour);
        return;
    }
    setBlending(slice.blending);
    setBlendMode(slice.blendMode);
    setCurrentImage(slice.image);
}

std::span<const Vantor::Vertex> RecordingRenderer::vertices(const Batch& batch) const
{
    // The span points into the recording, so it holds only until the next drawBatch, which may
    // move the storage, or clearRecording. A batch without a vertex buffer gives an empty span.
    return {m_vertices.data() + batch.vertexStart, batch.slice.vertexBuffer ? batch.slice.vertexCount : 0u};
}

std::span<const std::uint16_t> RecordingRenderer::indices(const Batch& batch) const
{
    return {m_indices.data() + batch.indexStart, batch.slice.indexBuffer ? batch.slice.indexCount : 0u};
}

void RecordingRenderer::clearRecording()
{
    // Batches copied out earlier lose their meaning here, as their offsets refer to the emptied
    // arrays. Counters and the narrowed area are kept.
    m_batches.clear();
    m_vertices.clear();
    m_indices.clear();
}

std::shared_ptr<ImageData> RecordingRenderer::createImageData(const std::string& name, int width, int height,
                                                              bool clearToTransparent)
{
    if (!fitsTextureLimit(width, height))
        return {};
    // The padding is worked out on copies, so that the image keeps the size asked for while its
    // storage takes the adjusted one.
    int textureWidth = width, textureHeight = height;
    adjustTextureSize(textureWidth, textureHeight);
    auto data = std::make_shared<MemoryImageData>(name, width, height, textureWidth, textureHeight, imageManager());
    if (clearToTransparent)
        data->clearToTransparent();
    return data;
}

std::shared_ptr<ImageData> RecordingRenderer::createImageBuffer(const std::string& name, int width, int height,
                                                                bool withAlpha, bool clearToTransparent)
{
    if (!fitsTextureLimit(width, height))
        return {};
    int textureWidth = width, textureHeight = height;
    adjustTextureSize(textureWidth, textureHeight);
    auto data = std::make_shared<MemoryImageBuffer>(name, width, height, textureWidth, textureHeight, imageManager(),
                                                    weak_from_this());
    data->setUsesAlpha(withAlpha);
    if (clearToTransparent)
        data->clearToTransparent();
    return data;
}

std::shared_ptr<Vantor::Image> RecordingRenderer::solidImage(const std::string& name, int width, int height,
                                                             std::uint32_t argb)
{
    auto image = createImage(name, width, height, false);
    // Fills just the width and height asked for, not the texture's padding.
    if (auto frame = image->frame(0))
        Vantor::ImageFrame::fillPixels(*frame, 0, 0, width, height, argb);
    return image;
}

} // namespace testing_support
