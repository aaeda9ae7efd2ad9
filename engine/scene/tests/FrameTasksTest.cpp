/*
 * Runs the tick, render and purge tasks on small node trees against a recording renderer and
 * compares the recorded quads and presents with fixed values. A full frame runs the tasks in that
 * order, so a node marked for removal while ticking has not been purged when the render task
 * starts. Drawn corners lie half a unit up and left of the computed position. A frame in which
 * nothing changed is ticked but not presented again.
 */
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/media/Graphics.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskPurge.h"
#include "engine/scene/TaskRender.h"
#include "engine/scene/TaskTickUpdate.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Vantor;
using testing_support::RecordingRenderer;

namespace {

// A sprite that counts its ticks and may mark itself for removal.
class TickingSprite : public Sprite {
public:
    using Sprite::Sprite;
    void update(int) override
    {
        ++ticks;
        if (leaveOnTick)
            setObsolete(true);
    }
    int ticks = 0;
    bool leaveOnTick = false;
};

class FrameTasksTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create(200, 100);
    std::shared_ptr<Image> red = renderer->solidImage("red", 64, 32);
    std::shared_ptr<Image> blue = renderer->solidImage("blue", 16, 16);
    SmartPtr<GameTree> root = new GameTree();
    TaskRender render{renderer, root};
    TaskTickUpdate tick{root};
    TaskPurge purge{root, nullptr};

    template <class T = Sprite>
    T* add(GameNode* parent, float x, float y, const std::shared_ptr<Image>& image)
    {
        // The tree holds the lasting reference, so the returned pointer is good only until the
        // node is purged or its parent is emptied.
        T* node = new T(x, y, image);
        node->becomeChildOf(parent);
        return node;
    }

    void frame()
    {
        tick.update(16);
        render.update(16);
        purge.update(16);
    }

    // One line per drawn quad: image, top-left and bottom-right vertex, colour.
    std::vector<std::string> drawList() const
    {
        std::vector<std::string> lines;
        for (const auto& batch : renderer->batches()) {
            const auto v = renderer->vertices(batch);
            // Vertex 0 of each four is the top left and 2 the bottom right. Adding 3 to q, rather
            // than taking it from the size, keeps the unsigned arithmetic from wrapping on an
            // empty batch.
            for (size_t q = 0; q + 3 < v.size(); q += 4) {
                lines.push_back(formatString("%s %g,%g %g,%g %08X", batch.slice.image->name().c_str(), v[q].x, v[q].y,
                                             v[q + 2].x, v[q + 2].y, v[q].colour));
            }
        }
        return lines;
    }
};

TEST_F(FrameTasksTest, GoldenDrawListOfASmallTree)
{
    // Red is 64 by 32 at 10,20, so it runs from 9.5,19.5 to 73.5,51.5. The blue child at 5,5
    // starts at 10+5-0.5 = 14.5. The centred one is scaled to 32 wide around 10+40-0.5 = 49.5,
    // giving 33.5 to 65.5. Alpha 0.5 becomes 80 and passes to both children; the hidden sprite
    // takes its child out of the list with it.
    Sprite* a = add(root.get(), 10, 20, red);
    a->setAlpha(0.5f);
    add(a, 5, 5, blue);
    Sprite* turned = add(a, 40, 0, blue);
    turned->setAnchorPoint(AnchorPoint::kCenter);
    turned->setScale(2.0f);
    Sprite* hidden = add(root.get(), 0, 0, blue);
    hidden->setVisible(false);
    add(hidden, 0, 0, blue);
    SmartPtr<GameNode> plain(new GameNode("plain"));
    plain->setPosition(100, 0);
    plain->becomeChildOf(root.get());
    add(plain.get(), 1, 1, red);

    frame();
    EXPECT_EQ(drawList(),
              (std::vector<std::string>{
                  "red 9.5,19.5 73.5,51.5 80FFFFFF",
                  "blue 14.5,24.5 30.5,40.5 80FFFFFF",
                  "blue 33.5,3.5 65.5,35.5 80FFFFFF",
                  "red 100.5,0.5 164.5,32.5 FFFFFFFF",
              }));
    EXPECT_EQ(renderer->presents, 1);
    // Depth 0 means that each matrix pushed while drawing was popped again.
    EXPECT_EQ(renderer->mainGraphics()->matrixDepth(), 0u);
}

TEST_F(FrameTasksTest, ChildrenInheritColourByTheParentsBits)
{
    struct Case {
        bool colorChildren, alphaChildren;
        const char* childColour;
    };
    const Case cases[] = {
        {false, false, "FFFFFFFF"},
        {false, true, "80FFFFFF"},
        {true, false, "FF80FFFF"},
        {true, true, "8080FFFF"},
    };
    for (const Case& c : cases) {
        // The recording grows from frame to frame and the tree keeps its nodes, so both are
        // emptied to leave two quads per case.
        renderer->clearRecording();
        root->removeAllChildren();
        Sprite* parent = add(root.get(), 0, 0, red);
        // The order is alpha, red, green, blue. An inherited alpha of 0.5 gives 80 in the first
        // byte, and the inherited colour gives 80 in the second, the red one.
        parent->setColor(Color(0.5f, 0.5f, 1.0f, 1.0f));
        parent->setOption(GraphicsSettings::kColorChildren, c.colorChildren);
        parent->setOption(GraphicsSettings::kAlphaChildren, c.alphaChildren);
        add(parent, 0, 0, blue);
        frame();
        const auto lines = drawList();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].substr(lines[1].size() - 8), c.childColour) << c.colorChildren << c.alphaChildren;
    }
}

// A node without drawing attributes moves its children only when it stands
// more than a thousandth of a unit away from its parent's origin.
TEST_F(FrameTasksTest, APlainNodeShiftsItsChildrenOnlyBeyondATolerance)
{
    struct Case {
        float x;
        const char* drawn;
    };
    // The printed digits tell the cases apart: a shift of 0.0005 would show as -0.4995, not -0.5.
    // The negative value checks that the distance counts, not the sign.
    const Case cases[] = {
        {0.0005f, "blue -0.5,-0.5 15.5,15.5 FFFFFFFF"},
        {-0.0009f, "blue -0.5,-0.5 15.5,15.5 FFFFFFFF"},
        {0.002f, "blue -0.498,-0.5 15.502,15.5 FFFFFFFF"},
    };
    for (const Case& c : cases) {
        renderer->clearRecording();
        root->removeAllChildren();
        SmartPtr<GameNode> plain(new GameNode("plain"));
        plain->setPosition(c.x, 0);
        plain->becomeChildOf(root.get());
        add(plain.get(), 0, 0, blue);
        frame();
        EXPECT_EQ(drawList(), std::vector<std::string>{c.drawn}) << c.x;
    }
}

TEST_F(FrameTasksTest, InvisibleNodesTickAndRemovedNodesGoBeforeDrawing)
{
    auto* hidden = add<TickingSprite>(root.get(), 0, 0, red);
    hidden->setVisible(false);
    auto* leaving = add<TickingSprite>(root.get(), 0, 0, blue);
    leaving->leaveOnTick = true;
    // Called one by one instead of through frame(), to look at the tree between drawing and
    // purging. The marked sprite must stay undrawn although the purge task has not run.
    tick.update(16);
    render.update(16);
    EXPECT_EQ(hidden->ticks, 1);
    EXPECT_EQ(leaving->ticks, 1);
    purge.update(16);
    EXPECT_TRUE(renderer->batches().empty());
    EXPECT_EQ(renderer->presents, 0);
    EXPECT_EQ(root->firstChild(), hidden);
    EXPECT_EQ(hidden->nextSibling(), nullptr);
}

TEST_F(FrameTasksTest, ClipShapeCutsTheNodeAndItsChildren)
{
    Sprite* clipped = add(root.get(), 10, 10, red);
    // In the parent's space, like the node's position.
    clipped->setClipRect({0, 0, 30, 18});
    // Starts at 10+30-0.5 = 39.5, past the clip's right edge at 30-0.5 = 29.5, so it yields no
    // quad at all.
    add(clipped, 30, 0, blue);
    frame();
    ASSERT_EQ(drawList().size(), 1u);
    EXPECT_EQ(drawList()[0], "red 9.5,9.5 29.5,17.5 FFFFFFFF");
}

// Draws a second, shifted and faded pass of itself the way a drop shadow
// does: it lends its own settings to the pass and puts them back.
class ShadowedSprite : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Graphics& graphics) override
    {
        // Outside drawing, these setters ask for a new frame. The still-screen test keeps one of
        // these sprites in its tree to check that settings changed and put back while drawing do
        // not, or presents would rise every frame.
        const float alpha = color().alpha();
        setPosition(x() + 2.0f, y() + 2.0f);
        setAlpha(alpha * 0.5f);
        Sprite::draw(graphics);
        setAlpha(alpha);
        setPosition(x() - 2.0f, y() - 2.0f);
        Sprite::draw(graphics);
    }
};

TEST_F(FrameTasksTest, AStillScreenIsNotDrawnAgainAndAChangeShowsAtTheNextFrame)
{
    Sprite* sprite = add(root.get(), 10, 10, red);
    auto* ticking = add<TickingSprite>(root.get(), 50, 50, blue);
    add<ShadowedSprite>(root.get(), 80, 20, blue);
    frame();
    ASSERT_EQ(renderer->presents, 1);

    Sprite* extra = nullptr;
    struct Case {
        const char* change;
        bool shows;
        std::function<void()> apply;
    };
    // The cases build on one another and must keep their order: the second relies on the starting
    // position 10,10, the removal uses the node added just before it, and the image is changed
    // while the sprite is already invisible, which still counts as a change.
    const Case cases[] = {
        {"nothing", false, [] {}},
        {"a position set to what it is", false, [&] { sprite->setPosition(10, 10); }},
        {"a position", true, [&] { sprite->setX(11); }},
        {"alpha", true, [&] { sprite->setAlpha(0.5f); }},
        {"colour", true, [&] { sprite->setColorRGB(Color(1.0f, 0.2f, 0.2f, 0.2f)); }},
        {"scale", true, [&] { sprite->setScale(2.0f); }},
        {"visibility", true, [&] { sprite->setVisible(false); }},
        {"image", true, [&] { sprite->setImage(blue); }},
        {"a new node", true, [&] { extra = add(root.get(), 0, 0, red); }},
        {"a node removed", true, [&] { extra->setObsolete(true); }},
        {"drawing order", true, [&] { sprite->becomeChildOf(root.get()); }},
        {"the pixels of an image", true,
         [&] {
             ImageData& pixels = *blue->frame(0)->imageData();
             // A failed ASSERT returns from this lambda only, not from the test.
             ASSERT_TRUE(pixels.lock(false));
             *pixels.pixelAddress(0, 0) = 0xFF00FF00u;
             pixels.unlock();
         }},
        {"a mark from elsewhere (a window event)", true, [] { markFrameDirty(); }},
    };
    for (const Case& c : cases) {
        const int before = renderer->presents;
        const int ticksBefore = ticking->ticks;
        c.apply();
        frame();
        EXPECT_EQ(renderer->presents - before, c.shows ? 1 : 0) << c.change;
        // The frames go on: the tree ticks whether it is drawn or not.
        for (int i = 0; i < 50; ++i)
            frame();
        EXPECT_EQ(renderer->presents - before, c.shows ? 1 : 0) << c.change << ": the still frames after it";
        // One frame for the change plus the 50 still ones.
        EXPECT_EQ(ticking->ticks - ticksBefore, 51) << c.change;
    }
}

TEST_F(FrameTasksTest, AFrameThatDrewNothingIsTriedAgain)
{
    add(root.get(), 0, 0, red);
    renderer->failEndFrame = true;
    frame();
    EXPECT_EQ(renderer->presents, 0);
    // Nothing in the tree changes between the two frames, so the second one presents only if the
    // failed frame kept its change pending.
    renderer->failEndFrame = false;
    frame();
    EXPECT_EQ(renderer->presents, 1);
}

TEST_F(FrameTasksTest, LostDeviceIsRestoredAndDrawingGoesOn)
{
    add(root.get(), 0, 0, red);
    renderer->deviceLost = true;
    render.update(16);
    EXPECT_EQ(renderer->restores, 1);
    EXPECT_EQ(renderer->presents, 1);

    // Without a renderer there is nothing to draw, and nothing fails: the
    // change waits for a frame that can draw it.
    TaskRender orphan{std::weak_ptr<Renderer>(), root};
    markFrameDirty();
    // Must leave the mark set: if it cleared it, the next render would find nothing to do and
    // presents would stay at 1.
    orphan.update(16);
    render.update(16);
    EXPECT_EQ(renderer->presents, 2);
}

} // namespace
