/*
 * Tests a sprite on its own: size, anchor and pivot, hit tests and bounds, drawing, and reading
 * and writing its settings. Sprites are mostly made around one 64 x 32 image from a recording
 * renderer, and the expected numbers follow from that size. Settings come in through small
 * property documents or Lua tables built by the fixture's helpers. A derived fixture adds a text
 * table for the tooltip tests, while the last test checks the same keys without one.
 */
#include "engine/scene/Sprite.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/media/Graphics.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierFrame.h"
#include "testing/RecordingRenderer.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;
using testing_support::RecordingRenderer;

namespace {

struct SpriteTest : scene_test::SceneTest {
    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create(200, 100);
    std::shared_ptr<Image> image = renderer->solidImage("image", 64, 32);

    SmartPtr<Sprite> sprite(float x, float y) { return SmartPtr<Sprite>(new Sprite(x, y, image)); }

    // Wraps the items in a Sprite element and returns its node. A parse error is reported with
    // EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
    std::shared_ptr<PropertyNode> properties(const std::string& items)
    {
        auto store = std::make_shared<PropertyStore>();
        EXPECT_TRUE(store->parseBuffer("<root><Sprite id='s'>" + items + "</Sprite></root>"));
        // The store is kept until the fixture goes, so it outlives the nodes the tests take from
        // it.
        m_stores.push_back(store);
        return store->getNode("s");
    }

    LuaVar table(const std::string& code) { return lua->runString("return " + code); }

    std::vector<std::shared_ptr<PropertyStore>> m_stores;
};

TEST_F(SpriteTest, SizedByItsImageAndPlacedByItsAnchor)
{
    SmartPtr<Sprite> s = sprite(10, 20);
    EXPECT_EQ(s->width(), 64.0f);
    EXPECT_EQ(s->height(), 32.0f);
    EXPECT_EQ(s->left(), 10.0f);
    EXPECT_EQ(s->top(), 20.0f);
    EXPECT_TRUE(s->hasTransform());

    // Setting the anchor leaves x and y alone and moves the picture: the left edge becomes 10 - 64
    // / 2 = -22.
    s->setAnchorPoint(AnchorPoint::kCenter);
    EXPECT_EQ(s->anchorPoint().x, 32.0f);
    EXPECT_EQ(s->anchorPoint().y, 16.0f);
    EXPECT_EQ(s->left(), -22.0f);

    SmartPtr<Sprite> moved = sprite(10, 20);
    // Relocating does the opposite: the picture stays and the position moves to the new anchor, x
    // = 10 + 32 = 42 and y = 20 + 16 = 36, so the left edge is still 10.
    moved->relocateAnchorPoint(AnchorPoint::kCenter);
    EXPECT_EQ(moved->x(), 42.0f);
    EXPECT_EQ(moved->y(), 36.0f);
    EXPECT_EQ(moved->left(), 10.0f);
}

TEST_F(SpriteTest, RelocatedPivotKeepsTheTurnedPictureInPlace)
{
    SmartPtr<Sprite> s = sprite(50, 50);
    s->setRotation(0.5f);
    // The point is the image's bottom right corner, which becomes the new pivot. Turning about
    // another point would shift the picture, so the sprite has to make up for the change for this
    // corner to stay put.
    const Point_t<float> before = s->localToGlobal({64, 32});
    s->relocatePivotPoint(AnchorPoint::kBottomRight);
    const Point_t<float> after = s->localToGlobal({64, 32});
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(SpriteTest, TinySizeLeavesNothingToHit)
{
    SmartPtr<Sprite> s = sprite(0, 0);
    // A size this close to zero is stored as exactly 0, so even the sprite's own origin is no hit.
    s->setSize(0.0005f, 0.0005f);
    EXPECT_EQ(s->width(), 0.0f);
    EXPECT_EQ(s->height(), 0.0f);
    EXPECT_FALSE(s->isInside({0.0f, 0.0f}));
    EXPECT_TRUE(s->localBounds().isEmpty());
}

TEST_F(SpriteTest, HitTestFollowsParentsAndTurns)
{
    SmartPtr<GameNode> parent(new GameNode("parent"));
    parent->setPosition(100, 0);
    SmartPtr<Sprite> s = sprite(10, 10);
    s->becomeChildOf(parent.get());
    s->setAnchorPoint(AnchorPoint::kCenter);
    s->setRotation(1.5707964f);
    // Turned a quarter about its centre at (110, 10): 32 wide, 64 high.
    struct Case {
        float x, y;
        bool inside;
    };
    // Half the turned size is 16 across and 32 down. (110, 40) is 30 below the centre and inside;
    // (135, 10) is 25 to the right and outside, though it would hit the unturned sprite. (10, 10)
    // is where the centre would be if the parent's offset were ignored.
    for (const Case c : {Case{110, 10, true}, Case{110, 40, true}, Case{135, 10, false}, Case{10, 10, false}})
        EXPECT_EQ(s->isInside({c.x, c.y}), c.inside) << c.x << "," << c.y;
    // The bounds take in the sprite's turn but not the parent's 100: left is 10 - 16 = -6 and
    // bottom is 10 + 32 = 42.
    const BoundsRect bounds = s->localBounds();
    EXPECT_NEAR(bounds.left, -6.0f, 1e-4);
    EXPECT_NEAR(bounds.bottom, 42.0f, 1e-4);
}

TEST_F(SpriteTest, WorldBoundsAreTheBoxOfTheQuadUnderTheWholeMatrix)
{
    // Turned back by its parent, the sprite lies straight again: its box is
    // its own 64 x 32, not the box around the box of the turned sprite.
    SmartPtr<Sprite> parent(new Sprite(100, 100, 0, 0));
    // The two eighth turns cancel out, leaving just the parent's position, so the box runs from
    // 100 to 100 + 64 across and to 100 + 32 down.
    parent->setRotation(-0.7853982f);
    SmartPtr<Sprite> turned = sprite(0, 0);
    turned->becomeChildOf(parent.get());
    turned->setRotation(0.7853982f);
    const BoundsRect box = turned->worldBounds(false);
    EXPECT_NEAR(box.left, 100.0f, 1e-3);
    EXPECT_NEAR(box.top, 100.0f, 1e-3);
    EXPECT_NEAR(box.right, 164.0f, 1e-3);
    EXPECT_NEAR(box.bottom, 132.0f, 1e-3);

    // A sprite that adds no transform of its own still stands where its
    // parent puts it.
    SmartPtr<GameNode> moved(new GameNode("moved"));
    moved->setPosition(100, 0);
    SmartPtr<Sprite> plain = sprite(0, 0);
    plain->becomeChildOf(moved.get());
    // At position 0, 0 and with no turn there is nothing of its own to apply, unlike the sprite at
    // 10, 20 in the first test.
    EXPECT_FALSE(plain->hasTransform());
    EXPECT_EQ(plain->worldBounds(false), (BoundsRect{100, 0, 164, 32}));
}

TEST_F(SpriteTest, TrimOffsetShiftsTheDrawingNotTheHitTest)
{
    // A 10 x 10 piece with offsets 3 and 2 on each side, which gives 10 + 2 * 3 = 16 by 10 + 2 * 2
    // = 14 untrimmed.
    auto trimmed = std::make_shared<Image>(std::vector<std::shared_ptr<ImageFrame>>{
        std::make_shared<ImageFrame>(image->frame(0)->imageData(), 0, 0, 10, 10, 3.0f, 2.0f)});
    SmartPtr<Sprite> s(new Sprite());
    // The anchor is named before there is an image, so the sprite must work out its coordinates
    // again when the image arrives.
    s->setAnchorPoint(AnchorPoint::kCenter);
    s->setImage(trimmed);
    // Named points refer to the untrimmed 16 x 14 frame.
    EXPECT_EQ(s->anchorPoint().x, 8.0f);
    EXPECT_EQ(s->anchorPoint().y, 7.0f);
    EXPECT_TRUE(s->isInside({-8.0f, -7.0f}));
    // Drawn there, but the hit test keeps to the untrimmed place.
    EXPECT_FALSE(s->isInside({3.0f, 4.0f}));

    Graphics& g = *renderer->mainGraphics();
    g.beginFrame();
    s->draw(g);
    g.endFrame();
    // The untrimmed left edge is at -8, the trim offset adds 3, and the renderer's half pixel
    // shift takes 0.5 away: -5.5.
    EXPECT_EQ(renderer->vertices(renderer->batches().at(0))[0].x, -5.5f);
}

TEST_F(SpriteTest, PropertyKeys)
{
    SmartPtr<Sprite> s(new Sprite());
    // Set beforehand to show that the "color" key changes red, green and blue but keeps the
    // sprite's alpha: the 80 in #80FF0000 is not taken over.
    s->setAlpha(0.25f);
    s->readProperties(properties("<Float id='scale'>2</Float><Float id='scalex'>3</Float>"
                                 "<Integer id='color'>#80FF0000</Integer><Float id='rotation'>1.5</Float>"
                                 "<String id='flip'>vertical</String><String id='blendmode'>multiply</String>"
                                 "<Float id='width'>40</Float><Float id='height'>20</Float>"
                                 "<String id='anchorpoint'>bottomright</String><Float id='pivotpointx'>4</Float>"
                                 "<String id='command'>go</String>")
                          .get());
    // When both are given, "scale" wins over "scalex" and sets both axes.
    EXPECT_EQ(s->scaleX(), 2.0f);
    EXPECT_EQ(s->scaleY(), 2.0f);
    EXPECT_TRUE(s->color().equals(0.25f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(s->rotation(), 1.5f);
    EXPECT_EQ(s->flip(), GraphicsSettings::kFlipVertical);
    EXPECT_EQ(s->blendMode(), kBlendMultiply);
    EXPECT_EQ(s->width(), 40.0f);
    // The named anchor uses the size from the same node: the right edge of a sprite 40 wide.
    EXPECT_TRUE(s->anchorPoint().kind == AnchorPoint::kBottomRight && s->anchorPoint().x == 40.0f);
    // A single pivot coordinate is enough to make the pivot explicit, with the other one at 0.
    EXPECT_TRUE(s->pivotPoint().isExplicitAt(4.0f, 0.0f));
    EXPECT_EQ(s->command(), "go");

    // Neither value is accepted here, so the flip and the blend mode read before stay in force.
    s->readProperties(properties("<String id='flip'>none</String><String id='blendmode'>glow</String>").get());
    EXPECT_EQ(s->flip(), GraphicsSettings::kFlipVertical);
    EXPECT_EQ(s->blendMode(), kBlendMultiply);
}

TEST_F(SpriteTest, LuaKeys)
{
    SmartPtr<Sprite> s(new Sprite());
    s->readLua(table("{x = 5, rotation = 1.5, width = 30, height = 10, anchorPoint = 'center', command = 'use',"
                     " autoSize = false, currentFrame = 0}"));
    EXPECT_EQ(s->x(), 5.0f);
    // Lua gives the rotation in degrees, and 1.5 becomes about 0.026 radians. The property file's
    // "rotation" of 1.5 in the test above is stored unchanged.
    EXPECT_FLOAT_EQ(s->rotation(), 1.5f * 0.017453292f);
    EXPECT_EQ(s->width(), 30.0f);
    EXPECT_EQ(s->anchorPoint().x, 15.0f);
    EXPECT_EQ(s->command(), "use");
    EXPECT_FALSE(s->autoSize());

    // The last corner lies at x = -10 while the first is at 0, so the left side slants and the
    // shape is no longer a rectangle.
    s->readLua(table("{shape = {{0, 0}, {10, 0}, {10, 10}, {-10, 10}}}"));
    EXPECT_EQ(s->geometry()->corner(3).x, -10.0f);
    EXPECT_FALSE(s->geometry()->isAxisAlignedRect());
}

TEST_F(SpriteTest, WritesOnlyNodeKeysWhenDefault)
{
    SmartPtr<Sprite> s(new Sprite());
    LuaVar out(lua);
    s->writeLua(out);
    // Writing nothing at all and writing an empty table both count as having no settings to save.
    EXPECT_TRUE(out.isNil() || out.begin() == out.end());

    s->setTooltip("hint");
    s->setCommand("go");
    s->setAutoSize(false);
    LuaVar written(lua);
    s->writeLua(written);
    EXPECT_EQ(written.field("tooltip").toStdString(), "hint");
    EXPECT_EQ(written.field("command").toStdString(), "go");
    EXPECT_FALSE(written.field("autoSize").toBool());
    // An empty text removes the tooltip instead of setting an empty one.
    s->setTooltip("");
    EXPECT_FALSE(s->hasTooltip());
}

TEST_F(SpriteTest, CopiesShareImageButNotGeometry)
{
    SmartPtr<Sprite> s = sprite(3, 4);
    s->setTooltip("tip");
    s->setCommand("c");
    SmartPtr<Sprite> copy(new Sprite(*s));
    // Resizing the copy must not reach the original, so each sprite needs its own geometry. The
    // image is the same object in both.
    copy->setSize(10, 10);
    EXPECT_EQ(s->width(), 64.0f);
    EXPECT_EQ(copy->image(), s->image());
    EXPECT_EQ(copy->x(), 3.0f);
    // The command is left behind when a sprite is copied, while the position comes along.
    EXPECT_TRUE(copy->command().empty());
    // The tooltip object is shared between the two, so a text set through the copy shows up in the
    // original.
    copy->setTooltip("shared");
    EXPECT_EQ(s->tooltip()->str(), "shared");
}

TEST_F(SpriteTest, FrameTimeStartsFrameCyclingUnderTheAnimationTree)
{
    auto tree = AnimTree::create(lua);
    // The tree has to be in place before the properties are read, because the frame cycling joins
    // it during that read.
    gApplication->setAnimTree(tree);
    SmartPtr<Sprite> s(new Sprite());
    s->readProperties(
        properties("<Integer id='frametime'>50</Integer><String id='framedirection'>backward</String>").get());
    // Holding the first modifier lets the test ask for its state after the sprite has replaced it.
    auto first = std::dynamic_pointer_cast<ModifierFrame>(s->frameAnimation());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->direction(), ModifierFrame::kBackward);
    EXPECT_EQ(tree->members().size(), 1u);

    s->readProperties(properties("<Integer id='frametime'>80</Integer>").get());
    EXPECT_TRUE(first->isCancelled()) << "a new frame time replaces the running cycling";
    s->reset();
    EXPECT_FALSE(s->frameAnimation());
    // Purging empties the tree only if the second cycling was cancelled too, which reset() has to
    // do.
    AnimTree::purge(tree);
    EXPECT_TRUE(tree->members().empty());
    // The application is global, so the tree is taken away again before other tests run.
    gApplication->setAnimTree(nullptr);
}

// A game whose text table holds one plain text and one given only in the
// platform form.
struct SpriteTooltipTest : SpriteTest {
    SpriteTooltipTest()
    {
        gApplication->createBasicProperties();
        loadTemplates("<root><String id='HINT_DOOR'>Open the door</String>"
                      "<String id='HINT_MAP_WIN'>Read the map</String></root>");
    }

    // A sprite with an earlier tooltip that reads the key from a data file
    // or a Lua table.
    SmartPtr<Sprite> readTooltip(const std::string& key, bool fromLua)
    {
        SmartPtr<Sprite> s(new Sprite());
        // The earlier tooltip shows the difference between a failed lookup that clears the text
        // and one that merely leaves it alone.
        s->setTooltip("earlier");
        if (fromLua)
            s->readLua(table("{tooltip = '" + key + "'}"));
        else
            s->readProperties(properties("<String id='tooltip'>" + key + "</String>").get());
        return s;
    }
};

TEST_F(SpriteTooltipTest, KeysAreLookedUpInTheTextTable)
{
    struct Case {
        const char* key;
        const char* text; // empty: no tooltip
    };
    // HINT_MAP is not in the table itself and is found as HINT_MAP_WIN. HINT_NONE has neither
    // form, so the earlier tooltip must go. Each key is tried from a property file and from Lua.
    for (const Case c : {Case{"HINT_DOOR", "Open the door"}, Case{"HINT_MAP", "Read the map"}, Case{"HINT_NONE", ""}})
        for (const bool fromLua : {false, true}) {
            SmartPtr<Sprite> s = readTooltip(c.key, fromLua);
            EXPECT_EQ(s->hasTooltip() ? s->tooltip()->str() : "", c.text) << c.key << (fromLua ? " from Lua" : "");
        }
}

TEST_F(SpriteTooltipTest, WritesTheTextNotTheKey)
{
    // The key is replaced by its text while reading, so the text is what gets written.
    SmartPtr<Sprite> s = readTooltip("HINT_DOOR", true);
    LuaVar written(lua);
    s->writeLua(written);
    EXPECT_EQ(written.field("tooltip").toStdString(), "Open the door");

    SmartPtr<Sprite> none = readTooltip("HINT_NONE", true);
    LuaVar nothing(lua);
    none->writeLua(nothing);
    EXPECT_TRUE(nothing.field("tooltip").isNil());
}

TEST_F(SpriteTest, WithoutATextTableTooltipKeysShowNothing)
{
    // States the premise: this test uses the plain fixture, which never creates the basic
    // properties that hold the texts.
    ASSERT_FALSE(gApplication->basicProperties());
    SmartPtr<Sprite> s(new Sprite());
    s->setTooltip("earlier");
    s->readProperties(properties("<String id='tooltip'>HINT_DOOR</String>").get());
    EXPECT_FALSE(s->hasTooltip());
    s->readLua(table("{tooltip = 'HINT_DOOR'}"));
    EXPECT_FALSE(s->hasTooltip());
}

} // namespace
