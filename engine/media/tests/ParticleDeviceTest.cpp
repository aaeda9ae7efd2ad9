/*
 * Drives a ParticleDevice with the particle kit's calls and reads back what they became as batches
 * recorded by a RecordingRenderer, with no real graphics device. The fixture opens a frame and
 * lends the device the renderer's graphics context; a test then fills a vertex buffer, chooses a
 * texture, draws, and ends the frame to inspect the batch. The context is shared, so blend mode,
 * colour and options set directly on it affect what the device draws. The device's calls answer 1
 * for accepted and 0 for refused, and a draw that has nothing to show still counts as accepted.
 */
#include "engine/media/ParticleDevice.h"
#include "engine/media/Graphics.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Vantor;
using namespace PyroParticles::PyroGraphics;
using testing_support::RecordingRenderer;

namespace {

// The device must not keep the lent context past the frame, so setup and teardown mirror each
// other: frame opened, context lent, context taken back, frame closed.
class ParticleDeviceTest : public ::testing::Test {
protected:
    ParticleDeviceTest()
    {
        g.reset();
        g.beginFrame();
        device.setGraphics(&g);
    }
    ~ParticleDeviceTest() override
    {
        device.setGraphics(nullptr);
        // Tests that call endFrame themselves have already closed the frame, so it is ended here
        // only if it is still open.
        if (g.isActive())
            g.endFrame();
    }

    // A buffer of particles in the kit's layout: each one a 10 x 10 square
    // at (10 k, 0) in the given red, green, blue, alpha bytes.
    std::unique_ptr<IVertexBuffer> particles(int count, std::array<std::uint8_t, 4> rgba = {255, 255, 255, 255})
    {
        std::unique_ptr<IVertexBuffer> buffer;
        // A particle takes four vertices, so three particles need a buffer of 12.
        EXPECT_EQ(device.createVertexBuffer(buffer, count * 4, kVertexStride), 1);
        auto* out = static_cast<ParticleVertex*>(buffer->data());
        for (int i = 0; i < count * 4; ++i) {
            // Corners run (0,0), (10,0), (10,10), (0,10), so 1 and 2 are moved in x and 2 and 3 in
            // y. For i = 6 the particle is 1 and the corner 2, which gives position (20, 10) and
            // texture coordinates (1, 1).
            const int corner = i % 4;
            out[i] = {10.0f * static_cast<float>(i / 4) + (corner == 1 || corner == 2 ? 10.0f : 0.0f),
                      corner >= 2 ? 10.0f : 0.0f,
                      0.0f,
                      0,
                      {rgba[0], rgba[1], rgba[2], rgba[3]},
                      corner == 1 || corner == 2 ? 1.0f : 0.0f,
                      corner >= 2 ? 1.0f : 0.0f};
        }
        return buffer;
    }
    std::unique_ptr<ITexture> texture()
    {
        std::vector<std::uint8_t> pixels(8 * 8 * 4, 0xFF);
        // The bitmap just points at the local vector, so it is valid no longer than this function
        // runs.
        CBitmap bitmap{pixels.data(), 8, 8, 0};
        std::unique_ptr<ITexture> out;
        EXPECT_EQ(device.createTexture(out, &bitmap), 1);
        return out;
    }
    // Closes the frame and expects exactly one batch in the recording. A test that wants to draw
    // again must call beginFrame first, and clearRecording as well, or the count of one no longer
    // holds.
    const RecordingRenderer::Batch& onlyBatch()
    {
        EXPECT_TRUE(g.endFrame());
        EXPECT_EQ(renderer->batches().size(), 1u);
        // The expectations above do not stop the test, so at() is used: with no batch it throws
        // instead of reading past the end.
        return renderer->batches().at(0);
    }

    // Declaration order matters: g refers to the renderer's own context and the device is built
    // from renderer and manager, so both must be initialised before them and are destroyed after
    // them.
    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create(200, 100);
    Graphics& g = *renderer->mainGraphics();
    // The device's constructor also takes weak pointers, and texture creation fails when the
    // manager is gone, so the fixture holds a plain object here to stay alive as the manager.
    std::shared_ptr<BaseObject> manager = std::make_shared<BaseObject>();
    ParticleDevice device{renderer, manager};
};

TEST_F(ParticleDeviceTest, BlendFactorPairsChooseTheRenderersModes)
{
    struct Case {
        int source;
        int destination;
        int mode;
    };
    // The first four factor pairs have a mode of their own; the last three, such as (2, 1), share
    // mode 0.
    const Case cases[] = {{4, 1, 1}, {1, 1, 2}, {2, 0, 3}, {1, 0, 4}, {4, 5, 0}, {2, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Starts from a mode no case expects. Without it, (2, 1) would pass on the 0 left by (4,
        // 5) even if the call changed nothing.
        g.setBlendMode(-1);
        EXPECT_EQ(device.setBlendFunc(c.source, c.destination), 1);
        EXPECT_EQ(g.blendMode(), c.mode) << c.source << ", " << c.destination;
    }
}

TEST_F(ParticleDeviceTest, RenderStateZeroSwitchesTheUseAlphaOptionAlone)
{
    EXPECT_EQ(device.setRenderState(0, 0), 1);
    EXPECT_FALSE(g.hasOption(GraphicsSettings::kUseAlpha));
    // The option is off at this point, so a state other than 0 that wrongly switched it on would
    // show. The call is still answered with 1.
    EXPECT_EQ(device.setRenderState(3, 1), 1);
    EXPECT_FALSE(g.hasOption(GraphicsSettings::kUseAlpha));
    // A value other than 1 is used to show that nonzero is enough to switch the option on.
    device.setRenderState(0, 5);
    EXPECT_TRUE(g.hasOption(GraphicsSettings::kUseAlpha));
}

TEST_F(ParticleDeviceTest, TexturesTakeTheKitsPixelsWithRedAndBlueExchanged)
{
    std::vector<std::uint8_t> pixels(64 * 64 * 4, 0);
    // Four different bytes make an exchange visible: 10, 20, 30, 40 must come back as 30, 20, 10,
    // 40, with green and alpha in place.
    const std::uint8_t first[4] = {10, 20, 30, 40};
    std::memcpy(pixels.data(), first, 4);
    CBitmap bitmap{pixels.data(), 64, 64, 0};
    std::unique_ptr<ITexture> out;
    ASSERT_EQ(device.createTexture(out, &bitmap), 1);
    // The pixels are read between lock and unlock, and the test stops here if the lock fails,
    // before the pointer is used.
    ASSERT_TRUE(out->lock());
    EXPECT_EQ(std::vector<std::uint8_t>(out->pixels(), out->pixels() + 4), (std::vector<std::uint8_t>{30, 20, 10, 40}));
    out->unlock();
    EXPECT_EQ(device.textureCount(), 1u);
}

TEST_F(ParticleDeviceTest, TexturesAreRefusedWithoutBitmapRendererOrManagerAndAboveTheSizeLimit)
{
    std::unique_ptr<ITexture> out;
    EXPECT_EQ(device.createTexture(out, nullptr), 0);
    // One row of 2048 pixels is enough for the wide bitmap, and the 4 x 4 one below reads from the
    // same memory.
    std::vector<std::uint8_t> pixels(2048 * 4, 0xFF);
    CBitmap tooWide{pixels.data(), 2048, 1, 0};
    EXPECT_EQ(device.createTexture(out, &tooWide), 0);
    CBitmap small{pixels.data(), 4, 4, 0};
    // The small bitmap has an acceptable size, so the empty manager here, and the empty renderer
    // below, are the sole reasons for the refusal.
    ParticleDevice orphan{renderer, std::weak_ptr<BaseObject>()};
    EXPECT_EQ(orphan.createTexture(out, &small), 0);
    ParticleDevice blind{std::weak_ptr<Renderer>(), manager};
    EXPECT_EQ(blind.createTexture(out, &small), 0);
    EXPECT_EQ(out, nullptr);
}

// The device keeps what it made: a texture the kit still holds after the
// device went can no longer reach its pixels.
TEST_F(ParticleDeviceTest, ATextureOutlivingItsDeviceNoLongerLocks)
{
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0xFF);
    CBitmap bitmap{pixels.data(), 4, 4, 0};
    // Declared outside the inner block so that the texture is still held when the device is
    // destroyed at the block's end.
    std::unique_ptr<ITexture> out;
    {
        ParticleDevice shortLived{renderer, manager};
        ASSERT_EQ(shortLived.createTexture(out, &bitmap), 1);
        ASSERT_TRUE(out->lock()) << "the device holds the frame while it lives";
        out->unlock();
    }
    EXPECT_FALSE(out->lock());
    EXPECT_EQ(out->pixels(), nullptr);
    // An unlock after a failed lock has to be harmless, since a caller may pair the two without
    // looking at the result.
    out->unlock();
}

TEST_F(ParticleDeviceTest, BuffersOfNoElementsAreRefused)
{
    std::unique_ptr<IVertexBuffer> vertices;
    std::unique_ptr<IIndexBuffer> indices;
    EXPECT_EQ(device.createVertexBuffer(vertices, 0, kVertexStride), 0);
    EXPECT_EQ(device.createIndexBuffer(indices, 0), 0);
    EXPECT_EQ(device.createIndexBuffer(indices, 6), 1);
    EXPECT_NE(indices->data(), nullptr);
}

TEST_F(ParticleDeviceTest, ThreeParticlesAreOneBatchOfTwelveVerticesAndEighteenIndices)
{
    std::unique_ptr<ITexture> tex = texture();
    device.setTexture(tex.get());
    std::unique_ptr<IVertexBuffer> buffer = particles(3);
    ASSERT_EQ(device.drawParticles(buffer.get(), 0, 3, 0), 1);
    const RecordingRenderer::Batch& batch = onlyBatch();
    // Three particles of four corners give 12 vertices, and two triangles of three indices for
    // each give 18.
    EXPECT_EQ(batch.slice.vertexCount, 12u);
    EXPECT_EQ(batch.slice.indexCount, 18u);
    EXPECT_EQ(batch.slice.image, device.currentTexture()->imageData());
    const auto indices = renderer->indices(batch);
    // Vertices go into a buffer shared by batches, and the indices count from that buffer's start,
    // so the expected values are offset by the batch's first vertex.
    const auto f = static_cast<std::uint16_t>(batch.slice.firstVertex);
    // Entries 6 to 11 belong to the second particle, whose corners are vertices 4 to 7. It is
    // split along the diagonal from corner 0 to corner 2: triangles 4, 5, 6 and 4, 6, 7.
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin() + 6, indices.begin() + 12),
              (std::vector<std::uint16_t>{static_cast<std::uint16_t>(f + 4), static_cast<std::uint16_t>(f + 5),
                                          static_cast<std::uint16_t>(f + 6), static_cast<std::uint16_t>(f + 4),
                                          static_cast<std::uint16_t>(f + 6), static_cast<std::uint16_t>(f + 7)}));
}

TEST_F(ParticleDeviceTest, WhiteDrawingSwapsTheKitsColourBytesAndPlacesParticlesByTheNodeWithoutHalfPixelShift)
{
    std::unique_ptr<ITexture> tex = texture();
    device.setTexture(tex.get());
    g.setOwnerPosition(30, 40);
    std::unique_ptr<IVertexBuffer> buffer = particles(1, {0x11, 0x22, 0x33, 0x44});
    ASSERT_EQ(device.drawParticles(buffer.get(), 0, 1, 0), 1);
    const auto v = renderer->vertices(onlyBatch());
    // The kit's bytes are red 11, green 22, blue 33, alpha 44; the vertex colour has alpha in its
    // top byte, followed by red, green and blue.
    EXPECT_EQ(v[0].colour, 0x44112233u);
    // The first corner is at (0, 0), so it lands exactly on the owner's x of 30; a half pixel
    // shift would break the equality. Corner 2 at y = 10 lands on 40 + 10 = 50.
    EXPECT_EQ(v[0].x, 30.0f);
    EXPECT_EQ(v[2].y, 50.0f);
    EXPECT_EQ(v[2].u, 1.0f);
}

TEST_F(ParticleDeviceTest, AHalfTransparentColourHalvesTheAlphaInIntegersAndBlends)
{
    std::unique_ptr<ITexture> tex = texture();
    device.setTexture(tex.get());
    // Alpha is the first argument of Color.
    g.setColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
    std::unique_ptr<IVertexBuffer> buffer = particles(1, {255, 255, 255, 255});
    ASSERT_EQ(device.drawParticles(buffer.get(), 0, 1, 0), 1);
    const RecordingRenderer::Batch& batch = onlyBatch();
    EXPECT_TRUE(batch.slice.blending);
    // Half of 255 is 127.5, and the fraction is dropped, so 127 is expected and not 128.
    EXPECT_EQ(renderer->vertices(batch)[0].colour >> 24, 127u);
}

// Opaque particles blend by the blend mode: the alpha and colour-copy modes
// by whether the texture has an alpha channel (never without a texture),
// the buffer mode never, the others by the use-alpha option.
TEST_F(ParticleDeviceTest, OpaqueBatchesBlendByModeTextureAlphaAndOption)
{
    struct Case {
        int mode;
        bool textured;
        bool textureAlpha;
        bool useAlpha;
        bool blending;
    };
    // In all rows but the buffer mode's, texture alpha and the option have opposite values, so the
    // expected result shows which of the two the mode follows.
    const Case cases[] = {
        {kBlendAlpha, true, true, false, true},       {kBlendAlpha, true, false, true, false},
        {kBlendAlpha, false, false, true, false},     {kBlendCopyColor, true, true, false, true},
        {kBlendCopyColor, true, false, true, false},  {kBlendBuffer, true, true, true, false},
        {kBlendAdditive, true, false, true, true},    {kBlendAdditive, true, true, false, false},
        {kBlendMultiply, true, true, false, false},   {kBlendCopy, false, false, true, true},
    };
    std::unique_ptr<ITexture> tex = texture();
    std::unique_ptr<IVertexBuffer> buffer = particles(1);
    for (const Case& c : cases) {
        device.setTexture(c.textured ? tex.get() : nullptr);
        // The rounds share one texture, so its alpha flag is set anew for each textured round,
        // after the texture has become the current one.
        if (c.textured)
            device.currentTexture()->imageData()->setUsesAlpha(c.textureAlpha);
        g.setBlendMode(c.mode);
        g.setOption(GraphicsSettings::kUseAlpha, c.useAlpha);
        // Drops the previous round's batch, as onlyBatch expects a single one.
        renderer->clearRecording();
        ASSERT_EQ(device.drawParticles(buffer.get(), 0, 1, 0), 1);
        const RecordingRenderer::Batch& batch = onlyBatch();
        EXPECT_EQ(batch.slice.blending, c.blending)
            << "mode " << c.mode << (c.textured ? " textured" : " untextured") << " alpha " << c.textureAlpha
            << " option " << c.useAlpha;
        EXPECT_EQ(batch.slice.blendMode, c.mode);
        // onlyBatch ended the frame, so the next round needs a new one; the last is closed by the
        // fixture.
        g.beginFrame();
    }
}

TEST_F(ParticleDeviceTest, WithoutTextureParticlesDrawUntexturedInTheirColours)
{
    std::unique_ptr<ITexture> tex = texture();
    device.setTexture(tex.get());
    // Setting a texture first makes this a real switch back to plain colours, not just the state
    // the device started in.
    device.setTexture(nullptr);
    EXPECT_EQ(device.currentTexture(), nullptr);
    EXPECT_EQ(g.drawKind(), GraphicsSettings::kDrawColor);
    std::unique_ptr<IVertexBuffer> buffer = particles(2);
    ASSERT_EQ(device.drawParticles(buffer.get(), 0, 2, 0), 1);
    EXPECT_EQ(onlyBatch().slice.image, nullptr);
}

TEST_F(ParticleDeviceTest, NothingIsDrawnWhenInvisibleOrWithoutTextureInImageMode)
{
    std::unique_ptr<IVertexBuffer> buffer = particles(2);
    // No texture has been set yet, so image mode has nothing to draw with.
    g.setDrawKind(GraphicsSettings::kDrawImage);
    EXPECT_EQ(device.drawParticles(buffer.get(), 0, 2, 0), 1);
    std::unique_ptr<ITexture> tex = texture();
    device.setTexture(tex.get());
    // A texture is now in place, which leaves the zero alpha as the reason nothing appears.
    g.setAlpha(0.0f);
    EXPECT_EQ(device.drawParticles(buffer.get(), 0, 2, 0), 1);
    EXPECT_EQ(device.drawParticles(buffer.get(), 0, 0, 0), 1);
    // endFrame returns false when the frame had nothing drawn in it.
    EXPECT_FALSE(g.endFrame());
}

// The kit's buffer is read only as far as it holds whole particles of the
// kit's layout.
TEST_F(ParticleDeviceTest, BuffersTooSmallOfAnotherStrideOrNotTheDevicesAreRefused)
{
    std::unique_ptr<ITexture> tex = texture();
    device.setTexture(tex.get());
    std::unique_ptr<IVertexBuffer> two = particles(2);
    // Two particles are 8 vertices and three would need 12.
    EXPECT_EQ(device.drawParticles(two.get(), 0, 3, 0), 0);
    EXPECT_EQ(device.drawParticles(two.get(), 0, -1, 0), 0);
    std::unique_ptr<IVertexBuffer> wide;
    // Eight vertices would be enough for one particle by count, so the stride alone causes the
    // refusal.
    device.createVertexBuffer(wide, 8, 32);
    EXPECT_EQ(device.drawParticles(wide.get(), 0, 1, 0), 0);
    EXPECT_EQ(device.drawParticles(nullptr, 0, 1, 0), 0);
    EXPECT_FALSE(g.endFrame());
}

TEST_F(ParticleDeviceTest, AFullSharedBufferOrNoLentContextDrawsNothing)
{
    // The last argument is the vertex budget: 16 vertices have room for four particles, while the
    // five drawn below need 20.
    auto small = RecordingRenderer::create(200, 100, 16);
    Graphics& context = *small->mainGraphics();
    ParticleDevice device16{small, manager};
    context.beginFrame();
    device16.setGraphics(&context);
    std::unique_ptr<IVertexBuffer> buffer;
    device16.createVertexBuffer(buffer, 20, kVertexStride);
    // Switches to untextured drawing, so a missing texture cannot be what stops the draws below.
    device16.setTexture(nullptr);
    EXPECT_EQ(device16.drawParticles(buffer.get(), 0, 5, 0), 0);
    // One particle would fit the budget, so the next refusal comes from the context having been
    // taken back.
    device16.setGraphics(nullptr);
    EXPECT_EQ(device16.drawParticles(buffer.get(), 0, 1, 0), 0);
    EXPECT_FALSE(context.endFrame());
}

} // namespace
