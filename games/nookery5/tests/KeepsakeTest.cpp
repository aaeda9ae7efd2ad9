/*
 * Checks three things about keepsakes and their containers: how hovering is reported to the attic,
 * which passes a draw sends to the renderer, and which points of a picture count as a hit. The
 * fixture puts a fake attic on screen, and the tests hand mouse data straight to a keepsake, which
 * reports to whichever attic is the current scene. For drawing, one frame is recorded and its
 * batches are compared by vertex colour and blend mode. The fixture's picture is half transparent,
 * so hits that follow the alpha can be told from hits on the bare shape.
 */
#include "games/nookery5/attic/Keepsake.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/VertexBufferSlice.h"
#include "engine/scenes/Scene.h"
#include "games/nookery5/attic/KeepsakeContainer.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/engine/ClassRecordTable.h"
#include "testing/GameScreenTest.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Vantor;
using nookery5::Keepsake;
using nookery5::KeepsakeContainer;

namespace {

// The attic as far as a keepsake sees it: it notes every rollover. It
// answers the attic's class record, as keepsakes reach only that.
class FakeAttic : public nookery5::SceneAttic {
public:
    FakeAttic()
    {
        // The attic's record has to be registered before the first FakeAttic is made, because the
        // result of find is dereferenced at once.
        ClassRecordTable::instance().bindType(typeid(FakeAttic), *ClassRecordTable::instance().find("SceneAttic"));
    }
    bool isScrapbookButtonShown() const override { return scrapbookButtonShown; }
    void rolloverKeepsake(bool passive, bool hovered, int index) override
    {
        calls.emplace_back(passive, hovered, index);
    }

    // Sets the passive flag of the next rollover, inverted: while the button is shown, passive
    // arrives as false.
    bool scrapbookButtonShown = true;
    std::vector<std::tuple<bool, bool, int>> calls;
};

// Keepsakes and containers of 4 x 4 at (100, 100) over the fake attic on screen.
struct KeepsakeTest : testing_support::GameScreenTest {
    // The attic and the keepsake are members with initialisers, so both exist before this body
    // adds the scene.
    KeepsakeTest()
    {
        scenes->addScene(attic, "ATTIC");
        scenes->gotoScene("ATTIC");
        step(10);
    }

    // 4 x 4, opaque but for a transparent left half.
    std::shared_ptr<Image> picture()
    {
        auto image = renderer->solidImage("picture", 4, 4, 0xFFFFFFFFu);
        // The cast is unchecked and relies on the test renderer backing its solid images with
        // MemoryImageData.
        auto& pixels = static_cast<testing_support::MemoryImageData&>(*image->frame(0)->imageData());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2; ++x)
                pixels.setPixel(x, y, 0x00FFFFFFu);
        return image;
    }
    // The batches one draw of the node sends: the colours of their vertices
    // and their blend modes.
    std::vector<std::pair<std::vector<std::uint32_t>, int>> drawn(Sprite& node)
    {
        Graphics& graphics = *renderer->mainGraphics();
        // Drops what earlier draws recorded; without it the batch counts of successive cases would
        // add up.
        renderer->clearRecording();
        graphics.beginFrame();
        node.draw(graphics);
        graphics.endFrame();
        std::vector<std::pair<std::vector<std::uint32_t>, int>> result;
        for (const auto& batch : renderer->batches()) {
            std::vector<std::uint32_t> colours;
            for (const Vertex& v : renderer->vertices(batch))
                colours.push_back(v.colour);
            result.emplace_back(colours, batch.slice.blendMode);
        }
        return result;
    }

    SmartPtr<FakeAttic> attic = new FakeAttic();
    // Never added to the scene, so mouse moves and draws reach it just when a test calls them.
    SmartPtr<Keepsake> keepsake = new Keepsake(100.0f, 100.0f, picture());
};

TEST_F(KeepsakeTest, TheAtticHearsOfEachEntryAndExitOnceHoveringIsOn)
{
    keepsake->index = 2;
    keepsake->onMouseMove(MouseMessageData(101.0f, 101.0f));
    EXPECT_TRUE(attic->calls.empty()) << "hovering is off until the owner switches it on";
    EXPECT_FALSE(keepsake->hovered);

    keepsake->hoverEnabled = true;
    // The shape spans x 100 to 104: 101 enters, 102 and 103 stay inside, 200 leaves and 300 stays
    // outside. Five moves therefore make two calls, one entry and one exit.
    for (float x : {101.0f, 102.0f, 103.0f, 200.0f, 300.0f})
        EXPECT_FALSE(keepsake->onMouseMove(MouseMessageData(x, 101.0f))) << "never consumed";
    attic->scrapbookButtonShown = false;
    // A fresh entry, now with the button hidden, so passive is true. The point lies in the
    // picture's transparent half: a keepsake's hover ignores alpha.
    keepsake->onMouseMove(MouseMessageData(101.0f, 102.0f));
    using Call = std::tuple<bool, bool, int>;
    EXPECT_EQ(attic->calls, (std::vector<Call>{{false, true, 2}, {false, false, 2}, {true, true, 2}}));
}

TEST_F(KeepsakeTest, OverAnotherSceneNobodyIsCalled)
{
    SmartPtr<Scene> other = new Scene();
    scenes->addScene(other, "OTHER");
    scenes->gotoScene("OTHER");
    step(10);
    keepsake->hoverEnabled = true;
    keepsake->onMouseMove(MouseMessageData(101.0f, 101.0f));
    // The keepsake still tracks its own hover state; just the report depends on the attic being
    // the current scene.
    EXPECT_TRUE(keepsake->hovered);
    EXPECT_TRUE(attic->calls.empty());
}

TEST_F(KeepsakeTest, TintAndHighlightAreDrawnAsPassesOverThePicture)
{
    // An alpha of 0x80 rather than full shows that the tint and the highlight both keep the
    // keepsake's own alpha.
    keepsake->setColor32(0x80204060u);
    struct Case {
        bool tinted, selected;
        std::vector<std::uint32_t> first;
    };
    const std::vector<std::uint32_t> own(4, 0x80204060u);
    // The tint replaces the colour (alpha kept), lighter along the top edge.
    const std::vector<std::uint32_t> tint = {0x80DD99FFu, 0x80DD99FFu, 0x80BB55FFu, 0x80BB55FFu};
    const Case cases[] = {{false, false, own}, {true, false, tint}, {false, true, own}, {true, true, tint}};
    for (const Case& c : cases) {
        keepsake->tinted = c.tinted;
        keepsake->selected = c.selected;
        const auto batches = drawn(*keepsake);
        ASSERT_EQ(batches.size(), c.selected ? 2u : 1u) << c.tinted << c.selected;
        EXPECT_EQ(batches[0].first, c.first) << c.tinted << c.selected;
        EXPECT_EQ(batches[0].second, kBlendAlpha);
        if (c.selected) {
            // The same four colours are expected with and without the tint, so the corner colours
            // of the first pass must not leak into this one.
            EXPECT_EQ(batches[1].first, std::vector<std::uint32_t>(4, 0x80003A7Cu)) << "after the tint, untinted";
            EXPECT_EQ(batches[1].second, kBlendAdditive);
        }
        // Drawing changes colours and blend mode for its passes and has to put them back, or the
        // next case would start from the wrong state.
        EXPECT_EQ(keepsake->color().packed(), 0x80204060u);
        EXPECT_EQ(keepsake->blendMode(), kBlendAlpha);
    }
    keepsake->tinted = false;
    keepsake->selected = false;
    EXPECT_EQ(drawn(*keepsake)[0].first, own) << "the corners got their colours back";
}

TEST_F(KeepsakeTest, AContainerHitsThroughTheAlphaOfItsPictureAtItsThreshold)
{
    struct Case {
        float threshold;
        float x;
        bool hit;
    };
    // With x = 100.5 the point falls in column 0, alpha 0: a hit at threshold -1, a miss at 0.01.
    // With 103.5 it falls in column 3, opaque, and hits at both. 104.5 and 99.5 lie outside the
    // four columns.
    const Case cases[] = {
        {-1.0f, 100.5f, true}, // every point of the shape, transparent ones too
        {-1.0f, 103.5f, true}, {-1.0f, 104.5f, false}, {0.01f, 100.5f, false},
        {0.01f, 103.5f, true}, {0.01f, 99.5f, false},
    };
    for (const Case& c : cases) {
        SmartPtr<KeepsakeContainer> container = new KeepsakeContainer(100.0f, 100.0f, picture());
        container->setHitMaskThreshold(c.threshold);
        EXPECT_EQ(container->isInside(Point_t<float>(c.x, 101.5f)), c.hit) << c.threshold << " at " << c.x;
    }
    SmartPtr<KeepsakeContainer> empty = new KeepsakeContainer(100.0f, 100.0f, nullptr);
    EXPECT_FALSE(empty->isInside(Point_t<float>(100.0f, 100.0f))) << "no shape, no hit";

    // A container described in the data takes its threshold from there.
    PropertyNode node("outline", "KeepsakeContainer");
    node.addValue(std::make_unique<PropertyValue>("hitmaskthreshold", "0.01"));
    SmartPtr<KeepsakeContainer> described = new KeepsakeContainer();
    // The picture and position are set after the data is read, and the threshold from the node
    // must survive both.
    described->readProperties(&node);
    described->setImage(picture());
    described->setPosition(100.0f, 100.0f);
    EXPECT_FALSE(described->isInside(Point_t<float>(100.5f, 101.5f))) << "transparent";
    EXPECT_TRUE(described->isInside(Point_t<float>(103.5f, 101.5f))) << "solid";
}

TEST_F(KeepsakeTest, TheAtticsContainerTakesItsPictureFromTheAtticsSectionHidden)
{
    // 8 x 6 makes the 48 opaque pixels. The file is written before the resources that name it are
    // loaded.
    data.write("box.png", testing_support::makePng(8, 6, std::vector<std::uint32_t>(48, ~0u)));
    loadResources("<Properties><Vector id='Sections'><Section><String id='name' value='sceneattic'/>"
                  "<Image id='BOX' file='box.png'/></Section></Vector></Properties>");
    SmartPtr<KeepsakeContainer> box = new KeepsakeContainer("BOX", 30.0f, 40.0f);
    ASSERT_NE(box->image(), nullptr);
    // No size is passed in, so the width of 8 comes from the picture itself.
    EXPECT_EQ(box->width(), 8.0f);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->x(), 30.0f);
    EXPECT_EQ(box->y(), 40.0f);
    // Negative means that the whole shape hits, transparent points included.
    EXPECT_LT(box->hitMaskThreshold(), 0.0f);

    // Capturing starts before the container is built, since the lookup that fails happens in its
    // constructor.
    testing_support::LogCapture log;
    // An unknown id still gives a usable object: no picture, hidden, and the id named in the log.
    SmartPtr<KeepsakeContainer> missing = new KeepsakeContainer("NOPE", 30.0f, 40.0f);
    EXPECT_EQ(missing->image(), nullptr);
    EXPECT_FALSE(missing->isVisible());
    EXPECT_TRUE(log.contains("NOPE"));
}

} // namespace
