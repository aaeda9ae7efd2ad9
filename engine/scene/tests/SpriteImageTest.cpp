/*
 * Checks how a sprite finds its image by name in a resource section, from a property file or from
 * Lua, and what it then draws. The fixture writes the image files and small Lua scripts into a
 * data folder before the resource manager loads them. Tests build sprites through the object
 * factory or straight from a Lua table and compare their image with the one the manager hands out.
 * Drawing is checked by running a render task and reading back the vertices the renderer recorded,
 * and failed lookups by searching the captured log.
 */
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/scene/SceneFactories.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// Sprites of a game's data files, showing images of a resource section:
// "pictures" holds "image0", a 16 x 16 PNG cut into four 8 x 8 frames.
class SpriteImageTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the data folder and the engine already
    // exist here. The files have to be written before loadResourceFiles() reads the section.
    SpriteImageTest()
    {
        for (const auto& file : testing_support::imageSectionFiles("pictures", 1, 16))
            data.write(file.name, file.bytes);
        // The "vtx = vtx or {}" form keeps a table that another script has already made, so the
        // two scripts can run in either order.
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        registerSceneFactories(*gApplication->objectFactory());
        engine.manager->addResourceFile("resources.xml");
        engine.manager->loadResourceFiles();
    }

    // The sprites of a property file, linked to the game tree in order.
    void loadSprites(const std::string& items)
    {
        // ASSERT_TRUE leaves just this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_TRUE(store.parseBuffer("<root><GameNode id='scene'><Vector id='children'>" + items
                                      + "</Vector></GameNode></root>"));
        // This pointer ends with the function. sprite() later reaches the scene through the tree,
        // so the link made below is what the tests depend on.
        SmartPtr<GameNode> scene = gApplication->objectFactory()->create(store.getProperty("scene"));
        ASSERT_TRUE(scene);
        scene->becomeChildOf(tree.get());
    }

    // Walks from the scene's first child, so index 0 is the first sprite in the file. The result
    // is null when the index is past the last child or the node is not a Sprite. loadSprites()
    // must have succeeded first, because the tree's first child is used without a check.
    Sprite* sprite(int index) const
    {
        GameNode* node = tree->firstChild()->firstChild();
        for (int i = 0; node && i < index; ++i)
            node = node->nextSibling();
        return dynamic_cast<Sprite*>(node);
    }

    // The sprite is made directly and stays outside the tree, so this path tests reading alone.
    // The "return " prefix turns the table text into a chunk that yields the table.
    SmartPtr<Sprite> fromLua(const std::string& table)
    {
        SmartPtr<Sprite> s(new Sprite());
        s->readLua(gApplication->luaState()->runString("return " + table));
        return s;
    }

    std::shared_ptr<Image> image0() const { return engine.manager->getImage("pictures", "image0"); }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::ResourceEngine engine;
    PropertyStore store;
    SmartPtr<GameTree> tree = new GameTree();
};

TEST_F(SpriteImageTest, NamedFrameIsDrawnFromTheSectionsTexture)
{
    loadSprites("<Sprite><String id='image'>image0</String><String id='section'>pictures</String>"
                "<Integer id='currentframe'>3</Integer><Float id='x'>10</Float><Float id='y'>20</Float></Sprite>"
                "<Sprite><Float id='width'>50</Float><String id='image'>image0</String>"
                "<String id='section'>pictures</String><Float id='x'>100</Float></Sprite>");
    ASSERT_TRUE(image0());
    // Shared pointers compare by address, so the sprite must hold the manager's own Image and not
    // an equal copy.
    EXPECT_EQ(sprite(0)->image(), image0());
    EXPECT_EQ(sprite(1)->width(), 8.0f); // the image sizes the sprite after "width"

    TaskRender render{engine.renderer, tree};
    render.update(16);

    // The picture's 2 x 2 frames sit in a 20 x 20 texture with a
    // one-pixel border round each: frame 3 covers pixels 11..19.
    struct Expected {
        float left, top, right, bottom, u0, v0, u1, v1;
    };
    // Frame 3 spans 11/20 = 0.55 to 19/20 = 0.95 both ways. The second sprite names no frame and
    // shows frame 0, from 1/20 = 0.05 to 9/20 = 0.45. Its right edge is 100 + 8 = 108, not 150,
    // since the width of 50 was replaced.
    const Expected expected[] = {
        {10, 20, 18, 28, 0.55f, 0.55f, 0.95f, 0.95f},
        {100, 0, 108, 8, 0.05f, 0.05f, 0.45f, 0.45f},
    };
    // The renderer shifts every vertex by half a pixel onto pixel centres.
    const float shift = -0.5f;
    // Vertices are gathered over the batches, so the test holds whether the two sprites share a
    // batch or not.
    std::vector<Vertex> quads;
    for (const auto& batch : engine.renderer->batches()) {
        EXPECT_EQ(batch.slice.image, image0()->frame(0)->imageData());
        const auto v = engine.renderer->vertices(batch);
        quads.insert(quads.end(), v.begin(), v.end());
    }
    // Two sprites with four vertices each. This must stop the test on failure, as the loop below
    // indexes up to quads[6].
    ASSERT_EQ(quads.size(), 8u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Vertex& topLeft = quads[i * 4];
        const Vertex& bottomRight = quads[i * 4 + 2];
        const Expected& e = expected[i];
        EXPECT_FLOAT_EQ(topLeft.x, e.left + shift);
        EXPECT_FLOAT_EQ(topLeft.y, e.top + shift);
        EXPECT_FLOAT_EQ(bottomRight.x, e.right + shift);
        EXPECT_FLOAT_EQ(bottomRight.y, e.bottom + shift);
        EXPECT_FLOAT_EQ(topLeft.u, e.u0);
        EXPECT_FLOAT_EQ(topLeft.v, e.v0);
        EXPECT_FLOAT_EQ(bottomRight.u, e.u1);
        EXPECT_FLOAT_EQ(bottomRight.v, e.v1);
    }
}

TEST_F(SpriteImageTest, UnknownNamesLeaveTheSpriteWithoutImageAndAreLogged)
{
    // One sprite for each way to fail: an unknown image in a known section, an unknown section,
    // and an image with no section named.
    loadSprites("<Sprite><String id='image'>nothing</String><String id='section'>pictures</String></Sprite>"
                "<Sprite><String id='image'>image0</String><String id='section'>elsewhere</String></Sprite>"
                "<Sprite><String id='image'>image0</String></Sprite>");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sprite(i));
        EXPECT_FALSE(sprite(i)->image());
        EXPECT_EQ(sprite(i)->width(), 0.0f);
    }
    EXPECT_TRUE(log.contains("pictures:nothing"));
    EXPECT_TRUE(log.contains("elsewhere:image0"));
    EXPECT_TRUE(log.contains("without a section"));

    TaskRender render{engine.renderer, tree};
    render.update(16);
    EXPECT_TRUE(engine.renderer->batches().empty());
}

TEST_F(SpriteImageTest, LuaNamesTheImageWholeOrWithItsSection)
{
    struct Case {
        const char* table;
        bool shown;
    };
    const Case cases[] = {
        {"{image = 'pictures:image0'}", true},
        {"{image = 'image0', section = 'pictures'}", true},
        {"{image = 'image0'}", false},
        {"{image = 'pictures:nothing'}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        SmartPtr<Sprite> s = fromLua(c.table);
        // Were image0() itself null, the cases expected to show nothing would compare equal and
        // fail, so a missing picture cannot pass unnoticed.
        EXPECT_EQ(s->image() == image0(), c.shown);
        EXPECT_EQ(s->width(), c.shown ? 8.0f : 0.0f);
    }

    // A name that finds nothing takes the image away, as an engine object does.
    SmartPtr<Sprite> s = fromLua("{image = 'pictures:image0', currentFrame = 2}");
    EXPECT_EQ(s->frameImage(), image0()->frame(2));
    s->readLua(gApplication->luaState()->runString("return {image = 'pictures:gone'}"));
    EXPECT_FALSE(s->image());
}

} // namespace
