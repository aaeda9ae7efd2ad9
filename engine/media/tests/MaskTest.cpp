#include "engine/media/image/Mask.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/image/iHitMask.h"

#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/RecordingRenderer.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

using namespace Vantor;
using testing_support::PngLayout;

namespace {

// A 4 x 1 alpha ramp: 0, 127, 128, 255.
const std::vector<std::uint32_t> kRamp = {0x00102030, 0x7F102030, 0x80102030, 0xFF102030};

std::vector<bool> bits(const Mask& mask)
{
    std::vector<bool> out;
    const MaskData* data = mask.data();
    for (int y = 0; y < data->height; ++y)
        for (int x = 0; x < data->width; ++x)
            out.push_back(data->bitAt(x, y));
    return out;
}

// A clickable node over one image.
class Clickable : public iHitMask {
public:
    std::shared_ptr<ImageFrame> maskSourceFrame() const override { return image ? image->frame(0) : nullptr; }
    std::shared_ptr<Image> image;
};

class Masks : public ::testing::Test {
protected:
    Masks() { data.write("ramp.png", testing_support::makePng(4, 1, kRamp)); }

    std::shared_ptr<Mask> loadMask(const char* key, const char* file, const char* threshold = nullptr)
    {
        PropertyNode node("m", "Mask");
        node.addValue(std::make_unique<PropertyValue>(key, file));
        if (threshold)
            node.addValue(std::make_unique<PropertyValue>("hitmaskthreshold", threshold));
        auto mask = std::make_shared<Mask>();
        mask->readProperties(&node);
        mask->load(nullptr);
        EXPECT_TRUE(mask->isLoaded());
        return mask;
    }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
};

TEST_F(Masks, ThresholdDecidesWhichValuesBecomeSetBits)
{
    struct Case {
        const char* threshold;
        int value;
        std::vector<bool> bits;
    };
    const Case cases[] = {
        {"0", 0, {true, true, true, true}},
        {"0.5", 128, {false, false, true, true}},
        {"1", 255, {false, false, false, true}},
        // Just below 229.5 in double; single precision would round it to 230.
        {"0.9", 229, {false, false, false, true}},
        {"0.01", 3, {false, true, true, true}},
        {"-3", 0, {true, true, true, true}},
        // A file may give any number: past an int after scaling, or none.
        {"1e30", 255, {false, false, false, true}},
        {"nan", 0, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        auto mask = loadMask("bitmask", "ramp.png", c.threshold);
        EXPECT_EQ(Mask::thresholdValue(mask->threshold()), c.value) << c.threshold;
        ASSERT_EQ(mask->data()->bitsPerPixel, 1);
        EXPECT_EQ(bits(*mask), c.bits) << c.threshold;
    }
}

TEST_F(Masks, KindsKeepAlphaOrColour)
{
    auto alpha = loadMask("alphamask", "ramp.png");
    ASSERT_EQ(alpha->data()->bitsPerPixel, 8);
    EXPECT_EQ(alpha->data()->alphaAt(1, 0), 0x7F);
    auto colours = loadMask("colorlut", "ramp.png");
    ASSERT_EQ(colours->data()->bitsPerPixel, 32);
    std::uint32_t value = 0;
    std::memcpy(&value, &colours->data()->values[4], 4);
    EXPECT_EQ(value, 0x7F102030u);
    data.write("grey.png", testing_support::makePng(2, 1, {0xFF404040, 0xFFC0C0C0}, PngLayout::Grey8));
    EXPECT_EQ(loadMask("alphamask", "grey.png")->data()->alphaAt(1, 0), 0xC0);
    EXPECT_NE(alpha->toString().find(" Mask"), std::string::npos);
}

TEST_F(Masks, LastFileKeyGivesFileAndKind)
{
    auto luaState = std::make_shared<LuaState>();
    LuaState& lua = *luaState;
    struct Case {
        const char* table;
        const char* file;
        int kind;
    };
    const Case cases[] = {
        {"{alphaMask = 'A.png'}", "a.png", Mask::kAlpha},
        {"{alphamask = 'a.png', bitMask = 'b.png'}", "b.png", Mask::kBits},
        {"{bitmask = 'b.png', colorLUT = 'c.png', hitmaskThreshold = 0.25}", "c.png", Mask::kColours},
    };
    for (const Case& c : cases) {
        Mask mask;
        mask.readLua(lua.runString(std::string("return ") + c.table));
        EXPECT_EQ(mask.file(), c.file) << c.table;
        EXPECT_EQ(mask.kind(), c.kind) << c.table;
    }
    Mask withThreshold;
    withThreshold.readLua(lua.runString("return {hitmaskThreshold = 0.25}"));
    EXPECT_FLOAT_EQ(withThreshold.threshold(), 0.25f);
}

TEST_F(Masks, FailedLoadsGiveTheirStates)
{
    data.write("broken.png", "\x89PNG\r\n\x1a\n broken");
    struct Case {
        const char* file;
        int state;
    };
    const Case cases[] = {{"", ResourceObject::kFilenameEmpty},
                          {"nothere.png", ResourceObject::kFileNotFound},
                          {"broken.png", ResourceObject::kUnspecified}};
    for (const Case& c : cases) {
        auto mask = loadMask("alphamask", c.file);
        EXPECT_EQ(mask->state(), c.state) << c.file;
        EXPECT_FALSE(mask->data());
    }
    // A later load that does not decode keeps what the earlier one read.
    auto mask = loadMask("alphamask", "ramp.png");
    data.write("ramp.png", "\x89PNG\r\n\x1a\n now broken");
    mask->load(nullptr);
    EXPECT_EQ(mask->state(), ResourceObject::kNone);
    ASSERT_TRUE(mask->data());
    EXPECT_EQ(mask->data()->alphaAt(3, 0), 0xFF);
}

TEST_F(Masks, NodeWithAThresholdIsHitWhereItsImageIsOpaqueEnough)
{
    auto renderer = testing_support::RecordingRenderer::create();
    Clickable node;
    node.image = renderer->solidImage("ramp", 4, 2);
    auto& pixels = static_cast<testing_support::MemoryImageData&>(*node.image->frame(0)->imageData());
    for (int x = 0; x < 4; ++x) {
        pixels.setPixel(x, 0, kRamp[static_cast<std::size_t>(x)]);
        pixels.setPixel(x, 1, kRamp[static_cast<std::size_t>(x)]);
    }
    EXPECT_EQ(node.hitTest({3, 0}), iHitMask::kNoTest);
    node.setHitMaskThreshold(0.5f);
    struct Case {
        float x, y;
        int result;
    };
    const Case cases[] = {
        {3.9f, 1.5f, iHitMask::kHit}, {2, 0, iHitMask::kHit},  {1, 0, iHitMask::kMiss},
        {-0.5f, 1, iHitMask::kMiss},  {4, 0, iHitMask::kMiss}, {2, 2, iHitMask::kMiss},
        // A node sized or placed by data far past the screen gives local
        // points that no int holds; they miss like any other outside point.
        {3e9f, 0, iHitMask::kMiss},   {2, -3e9f, iHitMask::kMiss},
        {std::numeric_limits<float>::quiet_NaN(), 0, iHitMask::kMiss},
    };
    for (const Case& c : cases)
        EXPECT_EQ(node.hitTest({c.x, c.y}), c.result) << c.x << "," << c.y;
    // -0.5 truncates to column 0, which is tested (and clear at threshold 0.5).
    node.reset();
    node.setHitMaskThreshold(0.0f);
    EXPECT_TRUE(node.isHit({-0.5f, 1}));
    EXPECT_EQ(node.hitTest({-1, 1}), iHitMask::kMiss);

    Clickable imageless;
    imageless.setHitMaskThreshold(0.5f);
    EXPECT_EQ(imageless.hitTest({0, 0}), iHitMask::kNoTest);
}

TEST_F(Masks, SharedAlphaMaskIsFixedByTheFirstTest)
{
    auto shared = loadMask("alphamask", "ramp.png");
    Clickable strict, loose;
    strict.setMask(shared);
    strict.setHitMaskThreshold(1.0f);
    loose.setMask(shared);
    loose.setHitMaskThreshold(0.0f);
    EXPECT_EQ(strict.hitTest({2, 0}), iHitMask::kMiss);
    EXPECT_EQ(shared->kind(), Mask::kBits);
    EXPECT_EQ(loose.hitTest({2, 0}), iHitMask::kMiss);

    Clickable colourTable;
    colourTable.setMask(loadMask("colorlut", "ramp.png"));
    colourTable.setHitMaskThreshold(0.0f);
    EXPECT_EQ(colourTable.hitTest({3, 0}), iHitMask::kNoTest);

    Clickable unset;
    unset.setMask(loadMask("alphamask", "ramp.png"));
    EXPECT_EQ(unset.hitTest({3, 0}), iHitMask::kNoTest);
}

TEST_F(Masks, HitMaskNamesAMaskResourceOfASection)
{
    testing_support::ResourceEngine engine;
    auto& manager = engine.manager;
    data.write("resources.xml", R"(<Properties><Vector id="Sections"><Section>
        <String id="name" value="ui"/>
        <Mask id="shape" bitmask="ramp.png" hitmaskthreshold="0.5"/>
        <Image id="ramp" file="ramp.png"/>
      </Section></Vector></Properties>)");
    manager->addResourceFile("resources.xml");
    manager->loadResourceFiles();

    PropertyNode node("button", "Button");
    node.addValue(std::make_unique<PropertyValue>("hitmask", "shape"));
    node.addValue(std::make_unique<PropertyValue>("section", "ui"));
    node.addValue(std::make_unique<PropertyValue>("hitmaskthreshold", "0.25"));
    Clickable fromFile;
    fromFile.readProperties(&node);
    ASSERT_TRUE(fromFile.mask());
    EXPECT_FLOAT_EQ(fromFile.hitMaskThreshold(), 0.25f);
    EXPECT_EQ(fromFile.hitTest({2, 0}), iHitMask::kHit);
    EXPECT_EQ(fromFile.hitTest({1, 0}), iHitMask::kMiss);
    EXPECT_EQ(manager->getMask("ui", "shape"), fromFile.mask());
    EXPECT_FALSE(manager->getMask("ui", "ramp"));
    ASSERT_TRUE(manager->getImage("ui:ramp"));
    EXPECT_EQ(manager->getImage("ui", "ramp")->frame(0)->width(), 4);

    LuaState& lua = *Vantor::gApplication->luaState();
    Clickable fromLua;
    fromLua.readLua(lua.runString("return {hitMask = 'shape', hitMaskThreshold = 0.75}"));
    EXPECT_FALSE(fromLua.mask());
    EXPECT_FLOAT_EQ(fromLua.hitMaskThreshold(), 0.75f);
    fromLua.readLua(lua.runString("return {hitmask = 'shape', section = 'ui'}"));
    EXPECT_EQ(fromLua.mask(), fromFile.mask());
    fromLua.readLua(lua.runString("return {hitMask = 'other'}"));
    EXPECT_EQ(fromLua.mask(), fromFile.mask()) << "a name without a section leaves the mask";
    LuaVar written = lua.newTable();
    fromLua.writeLua(written);
    EXPECT_FLOAT_EQ(written.field("hitMaskThreshold").toFloat(), 0.75f);

    // After a reset the node has no threshold, and writes none.
    fromLua.reset();
    EXPECT_FALSE(fromLua.mask());
    EXPECT_LT(fromLua.hitMaskThreshold(), 0.0f);
    LuaVar unset = lua.newTable();
    fromLua.writeLua(unset);
    EXPECT_TRUE(unset.field("hitMaskThreshold").get().isNil());
}

// A node tested against its image's alpha keeps a bit mask of the whole
// frame. Each node once made a copy of its own, so a screen of many buttons
// over one large picture (a short file) took seconds and a mask per button
// at the first mouse move over them. Nodes over one frame at one threshold
// now share its mask while the frame's pixels stay as they were.
TEST_F(Masks, NodesOverOneFrameShareItsBitMaskWhileItsPixelsStay)
{
    auto renderer = testing_support::RecordingRenderer::create();
    auto image = renderer->solidImage("big", 1024, 1024, 0x80102030u);
    std::vector<Clickable> nodes(3);
    for (Clickable& node : nodes) {
        node.image = image;
        node.setHitMaskThreshold(0.5f);
        ASSERT_EQ(node.hitTest({5, 5}), iHitMask::kHit);
        EXPECT_EQ(node.mask(), nodes.front().mask()) << "one mask for the frame at this threshold";
    }
    // Another threshold has a mask of its own.
    Clickable strict;
    strict.image = image;
    strict.setHitMaskThreshold(1.0f);
    EXPECT_EQ(strict.hitTest({5, 5}), iHitMask::kMiss);
    EXPECT_NE(strict.mask(), nodes.front().mask());
    // Pixels written later reach the nodes first tested after them; a node
    // keeps the mask of its first test.
    ASSERT_TRUE(ImageFrame::fillPixels(*image->frame(0), 0, 0, 10, 10, 0x00000000u));
    Clickable later;
    later.image = image;
    later.setHitMaskThreshold(0.5f);
    EXPECT_EQ(later.hitTest({5, 5}), iHitMask::kMiss);
    EXPECT_EQ(later.hitTest({50, 50}), iHitMask::kHit);
    EXPECT_EQ(nodes.front().hitTest({5, 5}), iHitMask::kHit);
}

// Nodes over one picture at many thresholds (a short file over a large
// picture can give each node its own) each had a bit mask of the whole frame,
// up to 256 of them. Past a few, the frame's alpha serves every further
// threshold, with the same hits.
TEST_F(Masks, ManyThresholdsOverOneFrameShareItsAlphaWithTheSameHits)
{
    auto renderer = testing_support::RecordingRenderer::create();
    auto image = renderer->solidImage("ramp", 256, 2, 0u);
    for (int x = 0; x < 256; ++x)
        ASSERT_TRUE(ImageFrame::fillPixels(*image->frame(0), x, 0, 1, 2, std::uint32_t(x) << 24));
    std::vector<Clickable> nodes(256);
    std::set<const Mask*> masks;
    for (int value = 0; value < 256; ++value) {
        Clickable& node = nodes[static_cast<std::size_t>(value)];
        node.image = image;
        node.setHitMaskThreshold(static_cast<float>(value) / 255.0f);
        // Solid where the alpha reaches the threshold's 8-bit value.
        EXPECT_EQ(node.hitTest({static_cast<float>(value), 1.0f}), iHitMask::kHit) << value;
        if (value > 0) {
            EXPECT_EQ(node.hitTest({static_cast<float>(value - 1), 1.0f}), iHitMask::kMiss) << value;
        }
        masks.insert(node.mask().get());
    }
    EXPECT_EQ(masks.size(), Mask::kBitMasksPerFrame + 1) << "the bit masks, then one alpha for the rest";
    // A threshold that has its bit mask still gets it.
    Clickable again;
    again.image = image;
    again.setHitMaskThreshold(0.0f);
    again.hitTest({0.0f, 0.0f});
    EXPECT_EQ(again.mask(), nodes.front().mask());
}

} // namespace
