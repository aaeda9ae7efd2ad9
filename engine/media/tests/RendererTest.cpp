/*
 * Checks the renderer and the objects around it without a real graphics device: nested locking,
 * the shared vertex and index buffers, texture sizes and memory, the image manager's lists and the
 * reaction to window messages. A RecordingRenderer stands in for the device, and effects are read
 * from its buffers, its in-memory pixels or its call counters. The tests have no common fixture,
 * so texture rules or budgets changed in one do not carry over to another.
 */
#include "engine/media/Renderer.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/media/ImageManager.h"
#include "engine/media/Lockable.h"
#include "testing/FakeClock.h"
#include "testing/FakeGameWindow.h"
#include "testing/LogCapture.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Vantor;
using testing_support::MemoryImageData;
using testing_support::RecordingRenderer;

namespace {

// Counts the calls that get through to the two device hooks, apart from the nesting depth that
// Lockable keeps in lockCount. Comparing the two shows which locks were handled without the
// device.
class CountingLockable : public Lockable {
public:
    int locks = 0;
    int unlocks = 0;
    bool failLock = false;

protected:
    bool doLock(bool) override
    {
        // Counted before the result is decided, so a failed attempt is included.
        ++locks;
        return !failLock;
    }
    bool doUnlock() override
    {
        ++unlocks;
        return true;
    }
};

} // namespace

TEST(Lockable, NestedLocksReachTheDeviceOnce)
{
    // Each step: lock read-only (R), lock writable (W) or unlock (U), with
    // the expected result and lock count after it.
    struct Step {
        char op;
        bool result;
        int count;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int deviceLocks, deviceUnlocks;
    };
    // A refused writable lock leaves the count at 1, so one unlock ends the second case. The last
    // case finishes with two locks still held, which is why it has two device locks but one device
    // unlock.
    const Case cases[] = {
        {"read-only inside writable", {{'W', true, 1}, {'R', true, 2}, {'U', true, 1}, {'U', true, 0}}, 1, 1},
        {"writable inside read-only fails", {{'R', true, 1}, {'W', false, 1}, {'U', true, 0}}, 1, 1},
        {"unlock without lock", {{'U', true, 0}}, 0, 0},
        {"relock after unlock", {{'R', true, 1}, {'U', true, 0}, {'W', true, 1}, {'W', true, 2}}, 2, 1},
    };
    for (const Case& c : cases) {
        CountingLockable lockable;
        for (const Step& step : c.steps) {
            // lock takes a read-only flag, so R passes true and W passes false.
            const bool result = step.op == 'U' ? lockable.unlock() : lockable.lock(step.op == 'R');
            EXPECT_EQ(result, step.result) << c.what << " " << step.op;
            EXPECT_EQ(lockable.lockCount(), step.count) << c.what << " " << step.op;
        }
        EXPECT_EQ(lockable.locks, c.deviceLocks) << c.what;
        EXPECT_EQ(lockable.unlocks, c.deviceUnlocks) << c.what;
    }

    // When the device refuses, the count stays 0 and the caller owes no unlock.
    CountingLockable failing;
    failing.failLock = true;
    EXPECT_FALSE(failing.lock(false));
    EXPECT_EQ(failing.lockCount(), 0);
}

TEST(SharedBuffers, DiscardRestartsTheCursorAndKeepContinues)
{
    auto renderer = RecordingRenderer::create();
    VertexBuffer& vertices = *renderer->vertexBuffer();
    // The argument true discards: filling starts again at 0. With false, the cursor and the
    // vertices already written are kept.
    ASSERT_TRUE(vertices.lock(true));
    vertices.advance(10);
    // Marks the last of the ten vertices, so the next lock can show that the contents survived and
    // not just the cursor.
    vertices.data()[9].x = 42.0f;
    ASSERT_TRUE(vertices.unlock());
    // The pointer is valid only under a lock, so it must be fetched again after each one.
    EXPECT_EQ(vertices.data(), nullptr);
    ASSERT_TRUE(vertices.lock(false));
    EXPECT_EQ(vertices.used(), 10u);
    EXPECT_EQ(vertices.data()[9].x, 42.0f);
    vertices.unlock();
    ASSERT_TRUE(vertices.lock(true));
    EXPECT_EQ(vertices.used(), 0u);
    vertices.unlock();

    IndexBuffer& indices = *renderer->indexBuffer();
    EXPECT_EQ(indices.capacity(), 60000u);
    // Differs from Lockable, where an unlock without a lock succeeds. These buffers do not nest
    // either: a second lock fails and leaves the first one in force, to be ended by one unlock.
    EXPECT_FALSE(indices.unlock());
    EXPECT_TRUE(indices.lock(true));
    EXPECT_FALSE(indices.lock(false));
    EXPECT_TRUE(indices.unlock());
}

TEST(Renderer, VertexBudgetBeyondSixteenBitIndicesIsRefused)
{
    testing_support::LogCapture log;
    // Built directly and not by create(), because the budget has to be settled before init() makes
    // the buffers.
    auto renderer = std::make_shared<RecordingRenderer>(nullptr, 100, 100);
    // A 16-bit index reaches 0 to 65535, so 65536 vertices is the most that can be addressed.
    EXPECT_FALSE(renderer->setVertexBudget(65537));
    EXPECT_TRUE(log.contains("vertices"));
    EXPECT_FALSE(renderer->setVertexBudget(0));
    // Refused budgets leave the earlier value in place.
    EXPECT_EQ(renderer->vertexBudget(), Renderer::kDefaultVertexBudget);
    EXPECT_TRUE(renderer->setVertexBudget(65536));
    renderer->init();
    EXPECT_EQ(renderer->vertexBuffer()->capacity(), 65536u);
    // Six indices for every four vertices: 65536 / 4 * 6 = 98304.
    EXPECT_EQ(renderer->indexBuffer()->capacity(), 98304u);
}

TEST(Renderer, TextureSizeRules)
{
    struct Case {
        bool powerOfTwo, square;
        int width, height, expectedWidth, expectedHeight;
    };
    // Power of two rounds each side up, 300 to 512 and 200 to 256; square raises the shorter side
    // to the longer. With both, the result is 512 x 512. A width of 0 becomes 1.
    const Case cases[] = {
        {true, false, 300, 200, 512, 256},  {false, true, 300, 200, 300, 300}, {true, true, 300, 200, 512, 512},
        {false, false, 300, 200, 300, 200}, {true, false, 0, 1, 1, 1},
    };
    auto renderer = RecordingRenderer::create();
    for (const Case& c : cases) {
        renderer->setTextureRules(c.powerOfTwo, c.square);
        // The sizes are adjusted in place, so copies are passed and the case keeps its input.
        int w = c.width, h = c.height;
        renderer->adjustTextureSize(w, h);
        EXPECT_EQ(w, c.expectedWidth) << c.powerOfTwo << c.square;
        EXPECT_EQ(h, c.expectedHeight) << c.powerOfTwo << c.square;
    }
}

TEST(Renderer, RefusesTexturesOverTheLimitOrOfNegativeSize)
{
    auto renderer = RecordingRenderer::create();
    EXPECT_EQ(renderer->createImageData("big", 1025, 10, false), nullptr);
    EXPECT_EQ(renderer->createImageData("negative", -1, 10, false), nullptr);
    EXPECT_EQ(renderer->createImageBuffer("negative", 10, -4, true, false), nullptr);
    // Unlike the calls above, createImage returns an object even when the texture is refused, so a
    // caller has to look at the frame count and not for null.
    EXPECT_EQ(renderer->createImage("big", 1025, 10, false)->frameCount(), 0);
    EXPECT_EQ(renderer->createRenderImage("ok", 64, 32, true)->frameCount(), 1);
}

TEST(Renderer, ErrorTexts)
{
    EXPECT_EQ(Renderer::errorText(0), "None.");
    // Codes without a text of their own, here 1 and 15, share one answer. The text for 9 has more
    // than one line.
    EXPECT_EQ(Renderer::errorText(1), "Unknown error.");
    EXPECT_EQ(Renderer::errorText(15), "Unknown error.");
    EXPECT_EQ(Renderer::errorText(3), "No window handle.");
    EXPECT_NE(Renderer::errorText(9).find('\n'), std::string::npos);
}

TEST(ImageData, ReleaseLosesLocksAndClearReachesThePadding)
{
    auto renderer = RecordingRenderer::create();
    // Rounding up turns the 5 x 3 image into an 8 x 4 texture, with three spare columns and one
    // spare row.
    renderer->setTextureRules(true, false);
    auto data = std::static_pointer_cast<MemoryImageData>(renderer->createImageData("pad", 5, 3, false));
    ASSERT_EQ(data->textureWidth(), 8);
    ASSERT_EQ(data->textureHeight(), 4);
    // Fills the padding too, so that pixels the clear leaves alone can be told from those it
    // reaches.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            data->setPixel(x, y, 0xFF0000FFu);
    }
    data->clearToTransparent();
    EXPECT_EQ(data->pixel(4, 2), 0x00FFFFFFu);
    // One column and one row beyond the image, where the texture is larger.
    EXPECT_EQ(data->pixel(5, 0), 0x00FFFFFFu);
    EXPECT_EQ(data->pixel(0, 3), 0x00FFFFFFu);
    // The clear goes one pixel past the image and no further: column 5 and row 3 are cleared,
    // column 6 keeps the fill.
    EXPECT_EQ(data->pixel(6, 0), 0xFF0000FFu);
    EXPECT_EQ(data->pixel(6, 3), 0xFF0000FFu);
    // Clearing must give back whatever lock it took.
    EXPECT_EQ(data->lockCount(), 0);

    ASSERT_TRUE(data->lock(false));
    // Released while locked on purpose: the count falls to 0 with no unlock, and the data stays
    // lost until it is marked restored.
    data->release();
    EXPECT_TRUE(data->lost());
    EXPECT_EQ(data->lockCount(), 0);
    data->markRestored();
    EXPECT_FALSE(data->lost());
}

TEST(ImageFrame, SpansFullTextureOnlyWithoutPadding)
{
    auto renderer = RecordingRenderer::create();
    const ImageFrame exact(renderer->createImageData("exact", 64, 32, false));
    EXPECT_TRUE(exact.spansFullWidth());
    EXPECT_TRUE(exact.spansFullHeight());
    renderer->setTextureRules(true, false);
    // A width of 60 is padded to 64, while 32 is already a power of two, so one direction is full
    // and the other is not.
    const ImageFrame padded(renderer->createImageData("padded", 60, 32, false));
    EXPECT_FALSE(padded.spansFullWidth());
    EXPECT_TRUE(padded.spansFullHeight());
}

TEST(ImageManager, ListsForgetDestroyedDataAndReleaseIdleTargets)
{
    testing_support::FakeClock clock(1000);
    auto tasks = std::make_shared<TaskManager>();
    // The manager's time comes from the task manager's frame clock, so moving the fake clock has
    // no effect until the frame clock is advanced as well.
    tasks->advanceFrameClock();
    auto manager = std::make_shared<ImageManager>(tasks);
    auto renderer = RecordingRenderer::create(800, 600, Renderer::kDefaultVertexBudget, manager);
    auto texture = renderer->createImageData("texture", 8, 8, false);
    auto idle = renderer->createImageBuffer("idle", 8, 8, true, false);
    auto used = renderer->createImageBuffer("used", 8, 8, true, false);
    // The flag chooses the list: true for managed textures, false for targets that may be released
    // when idle.
    manager->registerImageData(texture, true);
    manager->registerImageData(idle, false);
    manager->registerImageData(used, false);

    clock.advance(400);
    tasks->advanceFrameClock();
    // Drawing from a texture stamps its use.
    renderer->setCurrentImage(used);
    clock.advance(200);
    tasks->advanceFrameClock();
    // The time is now 1600. The idle target was last stamped at 1000 and the used one at 1400, so
    // they are 600 and 200 old, and just the first is released. The managed texture is as old as
    // the idle target but is kept.
    manager->update(16);
    EXPECT_TRUE(idle->lost());
    EXPECT_FALSE(used->lost());
    EXPECT_FALSE(texture->lost());

    // The lists do not keep data alive: dropping the last owner is enough to lower the counts,
    // with no call to unregister.
    idle.reset();
    texture.reset();
    EXPECT_EQ(manager->targetCount(), 1u);
    EXPECT_EQ(manager->managedCount(), 0u);

    // The manager does not own the task manager either, and reports time 0 once it is gone.
    tasks.reset();
    EXPECT_EQ(manager->currentTime(), 0);
}

TEST(Renderer, MessagesRestoreTheDeviceOrUpdateTheCursor)
{
    struct Case {
        std::int32_t message;
        bool fullScreen;
        int restores;
        int cursorUpdates;
    };
    // A change of the minimised state restores the device in full screen only, hence its two rows.
    // A presented frame triggers neither action.
    const Case cases[] = {
        {kMsgFullScreenChanged, false, 1, 0}, {kMsgWindowRestored, false, 1, 0}, {kMsgMinimizedChanged, false, 0, 0},
        {kMsgMinimizedChanged, true, 1, 0},   {kMsgFramePresented, true, 0, 0},  {kMsgCursorChanged, true, 0, 1},
    };
    for (const Case& c : cases) {
        // A new renderer for each case starts both counters at 0.
        auto renderer = RecordingRenderer::create();
        auto window = std::make_shared<Vantor::input_test::FakeWindow>();
        window->fullscreen = c.fullScreen;
        renderer->setGameWindow(window);
        renderer->onMessage(Message(c.message));
        EXPECT_EQ(renderer->restores, c.restores) << c.message;
        EXPECT_EQ(renderer->cursorUpdates, c.cursorUpdates) << c.message;
    }
}
