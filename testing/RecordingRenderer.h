#pragma once
#include "engine/media/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

// Image data kept in memory: the pixels of the whole (padded) texture.
class MemoryImageData : public Vantor::ImageData {
public:
    MemoryImageData(std::string name, int width, int height, int textureWidth, int textureHeight,
                    std::weak_ptr<Vantor::ImageManager> manager);

    std::uint8_t* pixels() override;
    // Makes the next locks fail, as a device would.
    void setLocksFail(bool fail) { m_locksFail = fail; }
    // A pixel read without a lock, for checking results.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t value);

protected:
    bool doLock(bool readOnly) override;
    bool doUnlock() override { return true; }

private:
    std::vector<std::uint32_t> m_pixels;
    bool m_locksFail = false;
};

// In-memory image data that can also be drawn into.
class MemoryImageBuffer : public MemoryImageData, public Vantor::iRenderTarget {
public:
    MemoryImageBuffer(std::string name, int width, int height, int textureWidth, int textureHeight,
                      std::weak_ptr<Vantor::ImageManager> manager, std::weak_ptr<Vantor::Renderer> renderer);
};

class MemoryVertexBuffer : public Vantor::VertexBuffer {
public:
    explicit MemoryVertexBuffer(std::uint32_t capacity) : VertexBuffer(capacity), m_vertices(capacity) {}
    const Vantor::Vertex* storage() const { return m_vertices.data(); }
    void setLocksFail(bool fail) { m_locksFail = fail; }

protected:
    bool doLock(bool) override { return !m_locksFail; }
    bool doUnlock() override { return true; }
    Vantor::Vertex* lockedData() override { return m_vertices.data(); }

private:
    std::vector<Vantor::Vertex> m_vertices;
    bool m_locksFail = false;
};

class MemoryIndexBuffer : public Vantor::IndexBuffer {
public:
    explicit MemoryIndexBuffer(std::uint32_t capacity) : IndexBuffer(capacity), m_indices(capacity) {}
    const std::uint16_t* storage() const { return m_indices.data(); }

protected:
    bool doLock(bool) override { return true; }
    bool doUnlock() override { return true; }
    std::uint16_t* lockedData() override { return m_indices.data(); }

private:
    std::vector<std::uint16_t> m_indices;
};

// The window's back buffer of the recording renderer.
class RecordingTarget : public Vantor::iRenderTarget {
public:
    using iRenderTarget::iRenderTarget;
    void beginDraw() override { ++beginDraws; }
    void endDraw() override { ++endDraws; }
    bool ensureSurface() override { return drawable; }

    int beginDraws = 0;
    int endDraws = 0;
    bool drawable = true;
};

// A renderer without a device: it keeps every batch it is asked to draw,
// with copies of the vertices and indices as they were at that moment, so
// that drawing can be checked headless. Storage is reused between
// recordings, so a warm frame allocates nothing.
class RecordingRenderer : public Vantor::Renderer {
public:
    struct Batch {
        Vantor::VertexBufferSlice slice;
        Vantor::iRenderTarget* target = nullptr;
        size_t vertexStart = 0;
        size_t indexStart = 0;
        // The area the draw was narrowed to, if it was.
        std::optional<Vantor::RectF> narrowedTo;
    };

    // A renderer of a target of this size, initialised.
    static std::shared_ptr<RecordingRenderer> create(int width = 800, int height = 600,
                                                     int vertexBudget = kDefaultVertexBudget,
                                                     std::shared_ptr<Vantor::ImageManager> manager = nullptr);
    explicit RecordingRenderer(std::shared_ptr<Vantor::ImageManager> manager, int width, int height);

    int init() override;
    int restoreDevice() override;
    void setFixedSize(float width, float height) override;
    void clearFixedSize() override;
    void beginFrame() override { ++beginFrames; }
    bool endFrame() override;
    bool drawsBatchesEarly() const override { return drawsEarly; }
    bool keepsPicture() const override { return keeps; }
    void resumeFrame() override { ++resumedFrames; }
    void handedOver() override { ++handOvers; }
    void present() override { ++presents; }
    bool isDeviceLost() const override { return deviceLost; }
    bool checkDeviceLost() override { return deviceLost; }
    void markDeviceLost() override { ++deviceLostMarks; }
    void updateCursor() override { ++cursorUpdates; }
    void setBlendMode(int mode) override { blendMode = mode; }
    void setBlending(bool on) override { blending = on; }
    void clear(const Vantor::Color& colour, int flags) override;
    void drawBatch(const Vantor::VertexBufferSlice& slice) override;
    bool narrowDraws(const Vantor::RectF* area) override;
    std::shared_ptr<Vantor::ImageData> createImageData(const std::string& name, int width, int height,
                                                       bool clearToTransparent) override;
    std::shared_ptr<Vantor::ImageData> createImageBuffer(const std::string& name, int width, int height, bool withAlpha,
                                                         bool clearToTransparent) override;

    // The texture-size rules a device may impose.
    void setTextureRules(bool powerOfTwo, bool square) { setDeviceCaps(true, powerOfTwo, square); }
    // An in-memory image of one frame filled with one colour.
    std::shared_ptr<Vantor::Image> solidImage(const std::string& name, int width, int height,
                                              std::uint32_t argb = 0xFFFFFFFFu);

    const std::vector<Batch>& batches() const { return m_batches; }
    std::span<const Vantor::Vertex> vertices(const Batch& batch) const;
    std::span<const std::uint16_t> indices(const Batch& batch) const;
    // Forgets what was recorded, keeping the storage.
    void clearRecording();
    MemoryVertexBuffer& memoryVertices() { return static_cast<MemoryVertexBuffer&>(*vertexBuffer()); }
    RecordingTarget& recordingTarget() { return static_cast<RecordingTarget&>(*mainTarget()); }

    // Whether the recording device narrows draws (it does by default).
    bool narrows = true;
    int beginFrames = 0;
    int resumedFrames = 0;
    int handOvers = 0;
    int endFrames = 0;
    int presents = 0;
    int restores = 0;
    int deviceLostMarks = 0;
    int cursorUpdates = 0;
    int clears = 0;
    int blendMode = -1;
    bool blending = false;
    bool deviceLost = false;
    bool failEndFrame = false;
    // Takes batches while the frame is still being filled, as a software
    // OpenGL driver does.
    bool drawsEarly = false;
    // Keeps the main target's picture from one frame to the next, so that
    // the drawing context compares frames and draws only what changed.
    bool keeps = false;
    Vantor::Color clearColour;
    Vantor::RectF fixedSize;

private:
    int m_width;
    int m_height;
    std::vector<Batch> m_batches;
    std::optional<Vantor::RectF> m_narrowedTo;
    std::vector<Vantor::Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
};

} // namespace testing_support
