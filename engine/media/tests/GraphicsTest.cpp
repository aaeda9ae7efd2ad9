/*
 * Drives a drawing context against a renderer that records what it is given, and checks the
 * batches, vertices, indices and device calls that come out. Draws between beginFrame and endFrame
 * write their corners into vertex and index buffers shared by the contexts of one renderer, and
 * neighbouring draws that agree in image and state join into one batch. Batches normally wait for
 * endFrame, unless the renderer asks for them early or another context's frame comes in between.
 * Positions reach the vertices half a pixel up and left, which is why so many expected values end
 * in .5.
 */
#include "engine/media/Graphics.h"
#include "engine/frame/core/FrameDirty.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Vantor;
using testing_support::RecordingRenderer;

namespace {

// Declaration order matters here: g refers to a context reached through renderer, and both images
// are made by it, so renderer must stay the first member. GoogleTest builds a new fixture for each
// test, so counters and buffers start afresh there, but not between the cases of a loop inside one
// test.
class GraphicsTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create(200, 100);
    Graphics& g = *renderer->mainGraphics();
    std::shared_ptr<Image> red = renderer->solidImage("red", 16, 16, 0xFFFF0000u);
    std::shared_ptr<Image> blue = renderer->solidImage("blue", 16, 16, 0xFF0000FFu);

    // What a sprite's draw does: its attributes, its quad, then draw.
    void drawImage(const std::shared_ptr<Image>& image, float x, float y, float w = 16, float h = 16)
    {
        // Clears the attributes of the previous draw but leaves the stacks alone: clips, colours
        // and translations pushed before this call still act on the sprite, which the clip and
        // colour tests rely on.
        g.reset();
        g.setFrameImage(image->frame(0));
        g.setQuadRect({0, 0, w, h});
        g.setOwnerPosition(x, y);
        g.draw();
    }

    // at() throws on an index past the end, so a missing batch fails the test instead of reading
    // beyond the vector.
    const RecordingRenderer::Batch& batch(size_t i) const { return renderer->batches().at(i); }
};

TEST_F(GraphicsTest, FrameWithNothingDrawnMakesNoRendererCalls)
{
    g.beginFrame();
    // beginFrame on the context alone does not start a device frame. With no batch to show,
    // endFrame returns false and the renderer and its target are never touched.
    EXPECT_FALSE(g.endFrame());
    EXPECT_EQ(renderer->beginFrames, 0);
    EXPECT_EQ(renderer->endFrames, 0);
    EXPECT_EQ(renderer->recordingTarget().beginDraws, 0);
}

TEST_F(GraphicsTest, SpritesOfOneImageShareABatch)
{
    g.beginFrame();
    drawImage(red, 10, 10);
    drawImage(red, 40, 10);
    drawImage(blue, 70, 10);
    EXPECT_TRUE(g.endFrame());
    ASSERT_EQ(renderer->batches().size(), 2u);
    // Two quads of four vertices and six indices each: 2 * 4 = 8 and 2 * 6 = 12.
    EXPECT_EQ(batch(0).slice.vertexCount, 8u);
    EXPECT_EQ(batch(0).slice.indexCount, 12u);
    EXPECT_EQ(batch(0).slice.image, red->frame(0)->imageData());
    EXPECT_EQ(batch(1).slice.image, blue->frame(0)->imageData());
    EXPECT_EQ(renderer->recordingTarget().endDraws, 1);

    // Positions shifted by half a pixel, indices two triangles per quad.
    const auto v = renderer->vertices(batch(0));
    // Corners run top left, top right, bottom right, bottom left. Vertex 4 is therefore the second
    // sprite's left edge, 40 - 0.5, and vertex 6 its bottom edge, 10 + 16 - 0.5.
    EXPECT_EQ(v[4].x, 39.5f);
    EXPECT_EQ(v[6].y, 25.5f);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    const auto idx = renderer->indices(batch(0));
    const std::uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(idx[i], expected[i]);
}

TEST_F(GraphicsTest, MergedBatchesStopAtAThousandQuads)
{
    // 2,500 quads of one image, end to end. Taken at the end of the frame:
    // two full batches and the rest. Taken while the frame is still being
    // filled: the first 250 quads at once, then every full thousand.
    struct Case {
        // Whether the renderer takes batches while the frame is still being filled.
        bool early;
        std::vector<std::uint32_t> indexCounts;
        std::size_t batchesAfter2001;
        int handOvers;
    };
    // Six indices a quad: a full batch is 6000, the 500 left over are 3000. Taken early, the quads
    // split as 250 + 1000 + 1000 + 250, and the last 250 go out with endFrame, which does not
    // count as a hand-over, hence three of them for four batches.
    const Case cases[] = {{false, {6000, 6000, 3000}, 0, 0}, {true, {1500, 6000, 6000, 1500}, 2, 3}};
    for (const Case& c : cases) {
        renderer->clearRecording();
        renderer->drawsEarly = c.early;
        // Reset by hand for each case. The frame and draw counters are left to run on, so the
        // checks after the loop see the sum of both cases.
        renderer->handOvers = 0;
        g.beginFrame();
        for (int i = 0; i < 2500; ++i) {
            // Quads 0 to 2000 are drawn by now, 2001 in all. Taken early, hand-overs came at 250
            // and 1250 and the next is due at 2250, so two batches are out; otherwise none is.
            if (i == 2001) {
                EXPECT_EQ(renderer->batches().size(), c.batchesAfter2001) << c.early;
            }
            // The remainder keeps x between 0 and 179, inside the 200-pixel target. A quad off the
            // target would write nothing and upset the counts.
            drawImage(red, static_cast<float>(i % 180), 10);
        }
        EXPECT_TRUE(g.endFrame());
        EXPECT_EQ(renderer->handOvers, c.handOvers) << c.early;
        ASSERT_EQ(renderer->batches().size(), c.indexCounts.size());
        std::uint32_t firstIndex = 0;
        for (std::size_t i = 0; i < c.indexCounts.size(); ++i) {
            EXPECT_EQ(batch(i).slice.indexCount, c.indexCounts[i]) << c.early;
            EXPECT_EQ(batch(i).slice.firstIndex, firstIndex) << c.early;
            // Batches lie end to end in both buffers, also across hand-overs. The third early
            // batch starts at index 1500 + 6000 = 7500, which is quad 1250 and so vertex 5000.
            EXPECT_EQ(batch(i).slice.firstVertex, firstIndex / 6 * 4) << c.early;
            firstIndex += c.indexCounts[i];
        }
        const RecordingRenderer::Batch& last = batch(c.indexCounts.size() - 1);
        // The last vertex is a bottom left corner, so its x is the quad's left edge: 2499 % 180 =
        // 159, less the half pixel.
        EXPECT_EQ(renderer->vertices(last).back().x, static_cast<float>(2499 % 180) - 0.5f) << c.early;
        // Indices count from the start of the vertex buffer, not of the batch: 2500 quads use
        // vertices 0 to 9999, and a quad's last index names its fourth corner.
        EXPECT_EQ(renderer->indices(last).back(), 9999) << c.early;
    }
    // One device frame each time.
    EXPECT_EQ(renderer->beginFrames, 2);
    EXPECT_EQ(renderer->endFrames, 2);
    EXPECT_EQ(renderer->recordingTarget().beginDraws, 2);
    EXPECT_EQ(renderer->recordingTarget().endDraws, 2);
}

TEST_F(GraphicsTest, AnotherTargetsFrameSuspendsAFrameHandedOverEarly)
{
    // A label drawn after 1,500 quads: the first 1,250 were handed over,
    // so the main frame ends before the label's and is taken up again,
    // keeping what it shows; a failed end there loses the frame.
    struct Case {
        bool failSuspend;
        bool drawn;
        int resumed;
    };
    // Each case makes its own renderer, because the counters compared below must start at zero.
    for (const Case c : {Case{false, true, 1}, Case{true, false, 0}}) {
        auto early = RecordingRenderer::create(200, 100);
        early->drawsEarly = true;
        Graphics& main = *early->mainGraphics();
        const auto image = early->solidImage("red", 16, 16, 0xFFFF0000u);
        auto label = early->createRenderImage("label", 32, 16, true);
        auto inner = label->createGraphics();
        auto sprite = [&](float x) {
            main.reset();
            main.setFrameImage(image->frame(0));
            main.setQuadRect({0, 0, 16, 16});
            main.setOwnerPosition(x, 10);
            main.draw();
        };
        main.beginFrame();
        for (int i = 0; i < 1500; ++i)
            sprite(static_cast<float>(i % 180));
        // The failure is switched on just around the label's beginFrame, since that call is what
        // ends the main frame on the device. The label's own end and the later main end must
        // succeed.
        early->failEndFrame = c.failSuspend;
        inner->beginFrame();
        early->failEndFrame = false;
        // Counts the main frame's forced end, whether or not it succeeded.
        EXPECT_EQ(early->endFrames, 1);
        inner->reset();
        inner->drawRect({0, 0, 8, 8});
        EXPECT_TRUE(inner->endFrame());
        sprite(150);
        EXPECT_EQ(main.endFrame(), c.drawn);
        EXPECT_EQ(early->resumedFrames, c.resumed);
        // One start for the main frame and one for the label. Taking the main frame up again is
        // counted apart in resumedFrames, so in the good case three ends match two starts and one
        // resumption.
        EXPECT_EQ(early->beginFrames, 2);
        const auto& batches = early->batches();
        if (!c.drawn) {
            // The 250 and the thousand handed over before the label, and the label itself. The 250
            // quads still waiting and the sprite drawn afterwards are gone with the lost frame.
            EXPECT_EQ(batches.size(), 3u);
            continue;
        }
        // The main target's 250 and thousand, the label, then the main
        // target's 250 before and its one after the label (apart in the
        // buffers).
        ASSERT_EQ(batches.size(), 5u);
        const iRenderTarget* mainTarget = early->mainTarget().get();
        EXPECT_EQ(batches[0].target, mainTarget);
        EXPECT_EQ(batches[0].slice.indexCount, 1500u);
        EXPECT_EQ(batches[1].target, mainTarget);
        EXPECT_EQ(batches[1].slice.indexCount, 6000u);
        EXPECT_NE(batches[2].target, mainTarget);
        EXPECT_EQ(batches[3].target, mainTarget);
        // Quads 1250 to 1499 were drawn before the label but still waiting when it began, so they
        // reach the renderer after it.
        EXPECT_EQ(batches[3].slice.indexCount, 1500u);
        EXPECT_EQ(batches[4].target, mainTarget);
        EXPECT_EQ(early->vertices(batches[4])[0].x, 149.5f);
        EXPECT_EQ(early->endFrames, 3);
        EXPECT_EQ(early->recordingTarget().beginDraws, 2);
        EXPECT_EQ(early->recordingTarget().endDraws, 2);
    }
}

TEST_F(GraphicsTest, EqualClearsMerge)
{
    g.beginFrame();
    g.reset();
    g.setColor32(0xFF102030u);
    g.clear();
    g.clear();
    g.setColor32(0xFF000000u);
    g.clear();
    EXPECT_TRUE(g.endFrame());
    // The second clear repeats the colour of the first and adds no batch; the black one differs
    // and gets its own. clearColour then holds the last colour cleared with.
    ASSERT_EQ(renderer->batches().size(), 2u);
    EXPECT_EQ(renderer->clears, 2);
    EXPECT_EQ(renderer->clearColour.packed(), 0xFF000000u);
}

TEST_F(GraphicsTest, InvisibleOrOffTargetQuadsWriteNothing)
{
    struct Case {
        const char* what;
        float alpha, x, y;
    };
    const Case cases[] = {
        {"alpha 0", 0.0f, 10, 10},
        {"far outside", 1.0f, 500, 10},
        {"touching the right edge", 1.0f, 200, 10},
        {"touching the top edge", 1.0f, 10, -16},
    };
    // The two touching cases share just an edge with the target: a left edge at x = 200 on a
    // target 200 wide, and a bottom edge at -16 + 16 = 0. Neither covers a pixel, so both count as
    // outside.
    for (const Case& c : cases) {
        g.beginFrame();
        g.reset();
        g.setFrameImage(red->frame(0));
        g.setAlpha(c.alpha);
        g.setQuadRect({0, 0, 16, 16});
        g.setOwnerPosition(c.x, c.y);
        g.draw();
        EXPECT_EQ(g.batchCount(), 0u) << c.what;
        EXPECT_EQ(renderer->vertexBuffer()->used(), 0u) << c.what;
        g.endFrame();
    }
}

TEST_F(GraphicsTest, ReservationLimits)
{
    // Free vertices left before asking for four.
    struct Case {
        std::uint32_t free;
        bool fits;
    };
    for (const Case c : {Case{3, false}, Case{4, true}, Case{100, true}}) {
        // The third argument sets the room for vertices. The first reservation takes 100 of them
        // and leaves exactly the number under test, so a request for four shows that filling the
        // buffer to its very end is allowed.
        auto small = RecordingRenderer::create(200, 100, static_cast<int>(100 + c.free));
        Graphics& context = *small->mainGraphics();
        context.beginFrame();
        ASSERT_NE(context.reserveBatch(100, 0), nullptr);
        EXPECT_EQ(context.reserveBatch(4, 0) != nullptr, c.fits) << c.free;
        // A refused reservation must not leave an empty batch behind.
        EXPECT_EQ(context.batchCount(), c.fits ? 2u : 1u) << c.free;
        context.endFrame();
    }
    // The last index slots are never handed out.
    auto tight = RecordingRenderer::create(200, 100, 8);
    Graphics& context = *tight->mainGraphics();
    context.beginFrame();
    EXPECT_NE(context.reserveBatch(4, 6), nullptr);
    // The vertices would fit, 4 + 4 = 8. The index buffer, at the 60 indices for 40 vertices given
    // further down, holds 12, and this request would end exactly there, so the indices refuse it.
    EXPECT_EQ(context.reserveBatch(4, 6), nullptr);
    context.endFrame();
    // Nothing is reserved outside a frame.
    EXPECT_EQ(context.reserveBatch(1, 0), nullptr);
}

TEST_F(GraphicsTest, NestedContextBetweenTwoSpritesKeepsEachItsOwnVertices)
{
    auto label = renderer->createRenderImage("label", 32, 16, true);
    auto inner = label->createGraphics();
    ASSERT_NE(inner, nullptr);

    g.beginFrame();
    drawImage(red, 10, 10);
    inner->beginFrame();
    inner->reset();
    inner->setColor32(0xFF00FF00u);
    inner->drawRect({0, 0, 8, 8});
    EXPECT_TRUE(inner->endFrame());
    drawImage(red, 100, 10);
    EXPECT_TRUE(g.endFrame());

    ASSERT_EQ(renderer->batches().size(), 3u);
    // The label comes first although a sprite was drawn before it: its batch goes out at its own
    // endFrame, while the sprites wait for the main one. The cast is needed because the label's
    // image data is also the target it is drawn on, seen through another base class.
    EXPECT_EQ(batch(0).target, dynamic_cast<iRenderTarget*>(label->frame(0)->imageData().get()));
    // The two sprites of one image are not merged across the label's vertices.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(batch(i).slice.vertexCount, 4u);
        EXPECT_EQ(batch(i).slice.image, red->frame(0)->imageData());
        for (const Vertex& v : renderer->vertices(batch(i)))
            EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(renderer->vertices(batch(2))[0].x, 99.5f);
    // Since indices count from the start of the buffer, the second sprite's must begin behind the
    // label's vertices, at its own first vertex.
    EXPECT_EQ(renderer->indices(batch(2))[0], batch(2).slice.firstVertex);
}

TEST_F(GraphicsTest, FailedNestedFrameDropsTheEnclosingBatches)
{
    auto label = renderer->createRenderImage("label", 32, 16, true);
    auto inner = label->createGraphics();
    g.beginFrame();
    drawImage(red, 10, 10);
    inner->beginFrame();
    inner->drawRect({0, 0, 8, 8});
    renderer->failEndFrame = true;
    EXPECT_FALSE(inner->endFrame());
    renderer->failEndFrame = false;
    // Both contexts write into the same buffers. When the nested end fails these are emptied, so
    // the red sprite waiting in the outer frame has no vertices left and its batch must go too.
    EXPECT_EQ(g.batchCount(), 0u);
    EXPECT_EQ(renderer->vertexBuffer()->used(), 0u);
    // Drawing goes on into the fresh buffers.
    drawImage(blue, 40, 10);
    EXPECT_TRUE(g.endFrame());
    // The recorder keeps the label's batch even though its frame failed; the blue sprite is the
    // other one. Its first vertex is 0 because the buffer was started again.
    ASSERT_EQ(renderer->batches().size(), 2u);
    EXPECT_EQ(batch(1).slice.image, blue->frame(0)->imageData());
    EXPECT_EQ(batch(1).slice.firstVertex, 0u);
}

TEST_F(GraphicsTest, FailedBufferLockMarksTheDeviceLost)
{
    // With locks failing, the draw cannot write its vertices and adds no batch. The frame then
    // reports false, and the loss is marked once for the whole frame.
    renderer->memoryVertices().setLocksFail(true);
    g.beginFrame();
    drawImage(red, 10, 10);
    EXPECT_EQ(g.batchCount(), 0u);
    EXPECT_FALSE(g.endFrame());
    EXPECT_EQ(renderer->deviceLostMarks, 1);
}

TEST_F(GraphicsTest, DisjointClipHidesUntilPopped)
{
    g.beginFrame();
    g.pushClip(Quad(RectF{1000, 1000, 10, 10}));
    drawImage(red, 10, 10);
    EXPECT_EQ(g.batchCount(), 0u);
    g.popClip();
    drawImage(red, 10, 10);
    EXPECT_EQ(g.batchCount(), 1u);
    g.endFrame();
}

TEST_F(GraphicsTest, RectangularClipCutsTheQuadAndItsTexture)
{
    g.beginFrame();
    g.pushTranslation(10, 10);
    // Pushed after the translation, so the clip is moved with it and covers x from 10 to 18 on the
    // target.
    g.pushClip(Quad(RectF{0, 0, 8, 16}));
    drawImage(red, 0, 0);
    g.popClip();
    g.popMatrix();
    g.endFrame();
    ASSERT_EQ(renderer->batches().size(), 1u);
    const auto v = renderer->vertices(batch(0));
    // The sprite spans 10 to 26 and is cut at 18, less the half pixel. Eight of its 16 pixels
    // remain, so u must stop at 0.5 or the picture would be squeezed. The height is not cut: 10 +
    // 16 - 0.5.
    EXPECT_EQ(v[1].x, 17.5f);
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);
    EXPECT_EQ(v[2].y, 25.5f);
}

TEST_F(GraphicsTest, ClipInsideATurnedSpriteDrawsTheClipShape)
{
    g.beginFrame();
    // Small enough to lie wholly inside the turned sprite, so what is left to draw is exactly the
    // clip's own four corners, starting at 20 - 0.5.
    g.pushClip(Quad(RectF{20, 20, 4, 4}));
    g.reset();
    g.setFrameImage(red->frame(0));
    g.setQuadRect({0, 0, 40, 40});
    g.setRotation(0.3f);
    g.setPivotPoint(20, 20);
    g.setOwnerPosition(2, 2);
    g.draw();
    g.popClip();
    g.endFrame();
    ASSERT_EQ(renderer->batches().size(), 1u);
    EXPECT_EQ(batch(0).slice.vertexCount, 4u);
    EXPECT_EQ(renderer->vertices(batch(0))[0].x, 19.5f);
}

TEST_F(GraphicsTest, RoundPositionRoundsHalvesDown)
{
    struct Case {
        float position, drawn;
    };
    // Halves go towards the smaller number also below zero: -0.5 becomes -1, not 0. The half-pixel
    // shift comes after rounding, so 10.5 is drawn at 10 and its vertex lies at 9.5.
    for (const Case c : {Case{10.5f, 10.0f}, Case{10.6f, 11.0f}, Case{-0.5f, -1.0f}}) {
        g.beginFrame();
        g.reset();
        g.setOption(GraphicsSettings::kRoundPos, true);
        g.setFrameImage(red->frame(0));
        g.setQuadRect({0, 0, 16, 16});
        g.setOwnerPosition(c.position, 20);
        g.draw();
        g.endFrame();
        // The recording is not cleared between cases, so the newest batch is the one to look at.
        EXPECT_EQ(renderer->vertices(renderer->batches().back())[0].x, c.drawn - 0.5f) << c.position;
    }
}

TEST_F(GraphicsTest, ColourStacksMultiplyIntoTheCorners)
{
    g.beginFrame();
    g.pushAlpha(0.5f);
    g.pushColorRGB(1.0f, 0.5f, 1.0f);
    drawImage(red, 10, 10);
    // Alpha and colour share one stack, so popColor undoes both pushes.
    g.popColor();
    g.popColor();
    drawImage(red, 40, 10);
    g.endFrame();
    ASSERT_EQ(renderer->batches().size(), 1u);
    // Half of 255 rounds up to 0x80, here for alpha and green. The colours sit in the vertices, so
    // sprites of different tint still share a batch.
    EXPECT_EQ(renderer->vertices(batch(0))[0].colour, 0x80FF80FFu);
    EXPECT_TRUE(batch(0).slice.blending);
    EXPECT_EQ(renderer->vertices(batch(0))[4].colour, 0xFFFFFFFFu);
}

TEST_F(GraphicsTest, BlendingFollowsModeAndImage)
{
    struct Case {
        int mode;
        bool imageAlpha;
        bool useAlpha;
        bool blending;
    };
    // Plain alpha mode follows the image and ignores the option; additive does the reverse and
    // follows the option. The copying and buffer modes stay unblended here even with the option
    // on.
    const Case cases[] = {
        {kBlendAlpha, true, false, true},  {kBlendAlpha, false, true, false},   {kBlendCopyColor, false, true, false},
        {kBlendBuffer, true, true, false}, {kBlendAdditive, false, true, true}, {kBlendAdditive, true, false, false},
    };
    for (const Case& c : cases) {
        red->frame(0)->imageData()->setUsesAlpha(c.imageAlpha);
        renderer->clearRecording();
        g.beginFrame();
        g.reset();
        g.setBlendMode(c.mode);
        g.setOption(GraphicsSettings::kUseAlpha, c.useAlpha);
        g.setFrameImage(red->frame(0));
        g.setQuadRect({0, 0, 16, 16});
        g.draw();
        g.endFrame();
        ASSERT_EQ(renderer->batches().size(), 1u);
        EXPECT_EQ(batch(0).slice.blending, c.blending) << c.mode << c.imageAlpha << c.useAlpha;
        EXPECT_EQ(batch(0).slice.blendMode, c.mode);
    }
}

// Blending stays on wherever a pixel of the draw may not have full alpha or
// the mode does more than replace what lies beneath; only draws opaque to
// their rim go unblended.
TEST_F(GraphicsTest, OpaqueDrawsGoUnblended)
{
    enum Shape { kWhole, kCut, kHoled, kFill, kFadingFill };
    struct Case {
        const char* what;
        Shape shape;
        RectF rect;
        std::uint32_t colour;
        int mode;
        float rotation;
        bool unblendedAllowed;
        bool blending;
    };
    // An alpha of 0xFE, one step below full, is enough to keep blending on. A whole picture may be
    // scaled or lie between pixels, as it has no neighbours to filter in; a cut one may not.
    const Case cases[] = {
        {"whole picture one to one", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, true, false},
        {"whole picture scaled between pixels", kWhole, {3.3f, 4.5f, 21, 9}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, true,
         false},
        {"tinted", kWhole, {3, 4, 16, 16}, 0xFF80FF40u, kBlendAlpha, 0.0f, true, false},
        {"copying mode", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendCopyColor, 0.0f, true, false},
        {"cut from a sheet, one to one", kCut, {3, 4, 12, 10}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, true, false},
        {"switched off", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, false, true},
        {"translucent colour", kWhole, {3, 4, 16, 16}, 0xFEFFFFFFu, kBlendAlpha, 0.0f, true, true},
        {"a transparent pixel", kHoled, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, true, true},
        {"additive", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendAdditive, 0.0f, true, true},
        {"multiply", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendMultiply, 0.0f, true, true},
        {"alpha maximum", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendAlphaMax, 0.0f, true, true},
        {"turned", kWhole, {3, 4, 16, 16}, 0xFFFFFFFFu, kBlendAlpha, 0.2f, true, true},
        // Filtering mixes the sheet's neighbours into the edge pixels.
        {"cut, between pixels", kCut, {3.5f, 4, 12, 10}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, true, true},
        {"cut, scaled", kCut, {3, 4, 24, 10}, 0xFFFFFFFFu, kBlendAlpha, 0.0f, true, true},
        {"opaque fill", kFill, {3, 4, 16, 16}, 0xFF204060u, kBlendAlpha, 0.0f, true, false},
        {"turned fill", kFill, {3, 4, 16, 16}, 0xFF204060u, kBlendAlpha, 0.7f, true, false},
        {"translucent fill", kFill, {3, 4, 16, 16}, 0x80204060u, kBlendAlpha, 0.0f, true, true},
        {"fill with a fading corner", kFadingFill, {3, 4, 16, 16}, 0xFF204060u, kBlendAlpha, 0.0f, true, true},
        {"additive fill", kFill, {3, 4, 16, 16}, 0xFF204060u, kBlendAdditive, 0.0f, true, true},
    };
    // Marked by hand, while the other pictures are judged from their pixels by scanOpaque, which
    // has to run after they are filled.
    red->frame(0)->markOpaque(true);
    auto holed = renderer->solidImage("holed", 16, 16, 0xFFFF0000u);
    ASSERT_TRUE(ImageFrame::fillPixels(*holed->frame(0), 7, 7, 1, 1, 0x00FF0000u));
    holed->frame(0)->scanOpaque();
    auto sheet = renderer->solidImage("sheet", 32, 32, 0x00000000u);
    // Shares the sheet's pixels: position 0, 0 in this frame is 4, 4 in the sheet. Filling it
    // makes the frame opaque while the texels around it stay transparent, which is what the scaled
    // cases need.
    auto cut = std::make_shared<ImageFrame>(sheet->frame(0)->imageData(), 4, 4, 12, 10);
    ASSERT_TRUE(ImageFrame::fillPixels(*cut, 0, 0, 12, 10, 0xFF00FF00u));
    cut->scanOpaque();
    ASSERT_TRUE(cut->isOpaque());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->clearRecording();
        // This switch belongs to the context and survives the reset below, unlike the attributes
        // set after it.
        g.setOpaqueUnblended(c.unblendedAllowed);
        g.beginFrame();
        g.reset();
        g.setBlendMode(c.mode);
        g.setOption(GraphicsSettings::kUseAlpha, true);
        g.setColor32(c.colour);
        g.setRotation(c.rotation);
        switch (c.shape) {
        case kWhole: g.setFrameImage(red->frame(0)); break;
        case kCut: g.setFrameImage(cut); break;
        case kHoled: g.setFrameImage(holed->frame(0)); break;
        default: g.setDrawKind(GraphicsSettings::kDrawColor); break;
        }
        // Made anew for each case, because the fading fill changes a corner. Corner 2 then has
        // alpha 0.5 under an opaque draw colour, so the corners must be looked at as well as the
        // colour.
        auto quad = std::make_shared<Quad>(c.rect);
        if (c.shape == kFadingFill)
            quad->editCorner(2).color = Color(0.5f, 1.0f, 1.0f, 1.0f);
        g.setQuad(quad);
        g.draw();
        g.endFrame();
        ASSERT_EQ(renderer->batches().size(), 1u);
        EXPECT_EQ(batch(0).slice.blending, c.blending);
    }
    g.setOpaqueUnblended(true);
}

TEST_F(GraphicsTest, OutlineAndPolygons)
{
    g.beginFrame();
    g.reset();
    g.setDrawKind(GraphicsSettings::kDrawLines);
    g.setColor32(0xFF00FF00u);
    g.setQuadRect({0, 0, 10, 10});
    g.draw();
    // Two points span no area, so this polygon adds no batch and the outline's is the single one
    // below.
    PolygonF line;
    line.add({});
    line.add({});
    g.drawPolygon(line, nullptr, true);
    g.endFrame();
    ASSERT_EQ(renderer->batches().size(), 1u);
    EXPECT_EQ(batch(0).slice.kind, VertexBufferSlice::kLines);
    EXPECT_EQ(batch(0).slice.primitive, VertexBufferSlice::kLineStrip);
    const auto v = renderer->vertices(batch(0));
    // A line strip does not close by itself, so the fifth vertex repeats the first. The far corner
    // lies at 9, on the last pixel inside the 10-pixel box.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[2].x, 9.0f);
    EXPECT_EQ(v[2].y, 9.0f);
    EXPECT_EQ(v[4].x, v[0].x);
    EXPECT_EQ(v[1].colour, 0xFF00FF00u);
}

TEST_F(GraphicsTest, TileRectangleAndFlipsMapTextureCoordinates)
{
    // Under these rules the 12-pixel picture lies in a texture 16 texels wide. Its right half is
    // texels 6 to 12, u from 6/16 = 0.375 to 12/16 = 0.75, and the flip swaps the two ends.
    renderer->setTextureRules(true, false);
    auto padded = renderer->solidImage("padded", 12, 16);
    g.beginFrame();
    g.reset();
    g.setFrameImage(padded->frame(0));
    g.setQuadRect({0, 0, 12, 16});
    g.setFlipHorizontal(true);
    g.setTileRect({0.5f, 0.0f, 0.5f, 1.0f});
    g.draw();
    g.endFrame();
    const auto v = renderer->vertices(batch(0));
    // The frame spans 12 of 16 texels; the tile is its right half, flipped.
    EXPECT_FLOAT_EQ(v[0].u, 0.75f);
    EXPECT_FLOAT_EQ(v[1].u, 0.375f);
}

// On a device that keeps its picture each frame is compared with the last
// one, every draw by its own vertices and indices: a change of one piece
// damages that piece alone, and a frame like the last one draws nothing,
// however full the shared index buffer is.
TEST_F(GraphicsTest, ComparedFramesDrawOnlyThePiecesThatChanged)
{
    // A shape of some corners around a circle in a 12-pixel box.
    struct Piece {
        float x, y;
        int corners = 4;
    };
    struct Case {
        const char* what;
        std::vector<Piece> first, next;
        // Where the next frame draws (empty: nothing at all).
        RectF drawn;
    };
    // Room for 40 vertices and 60 indices, so that nine quads fill the
    // index buffer to nearly its end.
    const std::vector<Piece> nine = {{0, 0},   {20, 0},  {40, 0},  {60, 0}, {80, 0},
                                     {100, 0}, {120, 0}, {140, 0}, {160, 0}};
    // The hexagon's box runs from 150, 60 to 162, 72; the expected area leaves two pixels around
    // it, so a redraw of any other piece falls outside.
    const Case cases[] = {
        {"a piece far off gained corners",
         {{10, 10}, {30, 10}, {50, 10}, {150, 60}},
         {{10, 10}, {30, 10}, {50, 10}, {150, 60, 6}},
         {148, 58, 16, 16}},
        {"the same frame, the index buffer nearly full", nine, nine, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto keeping = RecordingRenderer::create(200, 100, 40);
        keeping->keeps = true;
        Graphics& kg = *keeping->mainGraphics();
        const auto drawFrame = [&](const std::vector<Piece>& pieces) {
            kg.beginFrame();
            for (const Piece& piece : pieces) {
                PolygonF shape;
                for (int k = 0; k < piece.corners; ++k) {
                    // The half step turns the shape so that four corners give an upright square
                    // rather than one standing on its tip.
                    const double angle = 2.0 * std::numbers::pi * (k + 0.5) / piece.corners;
                    VertexPoint point;
                    point.setPosition(piece.x + 6.0f + 6.0f * static_cast<float>(std::cos(angle)),
                                      piece.y + 6.0f + 6.0f * static_cast<float>(std::sin(angle)));
                    shape.add(point);
                }
                kg.drawPolygon(shape, nullptr, true);
            }
            return kg.endFrame();
        };
        // The first frame has nothing to be compared with and must be drawn. Its batches are then
        // cleared away, so that what is checked comes from the second frame alone.
        ASSERT_TRUE(drawFrame(c.first));
        keeping->clearRecording();
        drawFrame(c.next);
        EXPECT_EQ(c.drawn.isEmpty(), kg.frameUnchanged());
        EXPECT_EQ(c.drawn.isEmpty(), keeping->batches().empty());
        for (const RecordingRenderer::Batch& drawnBatch : keeping->batches()) {
            for (const Vertex& v : keeping->vertices(drawnBatch))
                EXPECT_TRUE(c.drawn.containsPoint(v.x, v.y)) << v.x << ", " << v.y;
        }
    }
}

// A frame like the last one draws nothing on a device that keeps its
// picture; once the window lost what it showed (uncovered), the next frame
// is drawn whole all the same, and the one after it is compared again.
TEST_F(GraphicsTest, AfterTheWindowLostItsPictureTheNextFrameIsDrawnWhole)
{
    auto keeping = RecordingRenderer::create(200, 100, 40);
    keeping->keeps = true;
    Graphics& kg = *keeping->mainGraphics();
    const auto drawFrame = [&] {
        keeping->clearRecording();
        kg.beginFrame();
        kg.setColor32(0xFF00FF00u);
        kg.drawRect({10, 10, 20, 20});
        return kg.endFrame();
    };
    // The mark is not tied to a renderer, so one left from before would have the second frame
    // drawn whole. Taking it first clears it.
    takePictureLost();
    ASSERT_TRUE(drawFrame());
    drawFrame();
    EXPECT_TRUE(kg.frameUnchanged());
    // The next frame uses up the mark: it is drawn although its content is the same, and the one
    // after it counts as unchanged again.
    markPictureLost();
    EXPECT_TRUE(drawFrame());
    EXPECT_FALSE(kg.frameUnchanged());
    EXPECT_FALSE(keeping->batches().empty());
    drawFrame();
    EXPECT_TRUE(kg.frameUnchanged());
}

} // namespace
