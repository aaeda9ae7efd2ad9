/*
 * Loads image resources from property keys, Lua tables and description files and checks the
 * frames, pixels, opacity and end states they give. The fixture writes pictures into a data folder
 * and loads them with a recording renderer whose textures stay readable in memory, so expected
 * values can be compared pixel by pixel. Tests of budgets and of shared copies go through a
 * resource manager and its sections instead, where the order of loads and unloads decides what
 * fits and what is shared. Reading of description files is a switch common to all image resources:
 * tests that need it turn it on, and the fixture turns it off again.
 */
#include "engine/media/image/ResourceImage.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/media/Image.h"
#include "engine/media/image/Mask.h"

#include "testing/DataFolder.h"
#include "testing/FakeClock.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/RecordingRenderer.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vantor;
using testing_support::MemoryImageData;

namespace {

// All six have full alpha, so a picture made from them counts as opaque until a test clears a
// pixel. Their order matters: tests expect block i, counted row by row, to have colour i.
const std::vector<std::uint32_t> kColours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// Holds bare pointers and owns nothing. Values made at run time, such as the c_str() of the frame
// limit, need a string that outlives the load.
struct Key {
    const char* name;
    const char* value;
};

class ImageResources : public ::testing::Test {
protected:
    // The switch is static and outlives the test that set it. Left on, it would change later
    // tests, such as the one expecting kPrerequisites for an .xml file.
    ~ImageResources() override { ResourceImage::setReadsDescriptionFiles(false); }

    // An image resource read from keys, loaded without a manager.
    std::shared_ptr<ResourceImage> load(const std::vector<Key>& keys)
    {
        PropertyNode node("picture", "Image");
        for (const Key& key : keys)
            node.addValue(std::make_unique<PropertyValue>(key.name, key.value));
        auto resource = std::make_shared<ResourceImage>(renderer);
        resource->readProperties(&node);
        resource->load(nullptr);
        // Holds for failing loads too: each of the failure tests passes through here, so a
        // resource counts as loaded whatever its state.
        EXPECT_TRUE(resource->isLoaded());
        return resource;
    }
    void writePng(const std::string& name, int width, int height, int columns, int rows)
    {
        data.write(
            name,
            testing_support::makePng(width, height, testing_support::blocks(width, height, columns, rows, kColours)));
    }
    // The cast is unchecked and relies on the recording renderer creating MemoryImageData. The
    // reference owns nothing and is good only while the frame's image data lives.
    static MemoryImageData& memory(const std::shared_ptr<ImageFrame>& frame)
    {
        return static_cast<MemoryImageData&>(*frame->imageData());
    }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
};

// Each frame of 100 pixels gets a border of one on every side and so takes 102. The third frame
// therefore starts at 1 + 2 * 102 = 205, and the texture measures 3 * 102 = 306 by 102.
TEST_F(ImageResources, PaddedStripOfThreeFramesSharesOneTexture)
{
    writePng("strip.png", 300, 100, 3, 1);
    auto resource = load({{"file", "strip.png"}, {"columncount", "3"}, {"padding", "true"}});
    ASSERT_EQ(resource->state(), ResourceObject::kNone);
    auto image = resource->image();
    ASSERT_EQ(image->frameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto frame = image->frame(i);
        EXPECT_EQ(frame->imageData(), image->frame(0)->imageData());
        EXPECT_EQ(frame->x(), 1 + 102 * i);
        EXPECT_EQ(frame->y(), 1);
        EXPECT_EQ(frame->width(), 100);
        EXPECT_EQ(frame->height(), 100);
        // The frame's colour, and its edge copied into the border around it.
        EXPECT_EQ(memory(frame).pixel(frame->x() + 50, 50), kColours[static_cast<std::size_t>(i)]);
        EXPECT_EQ(memory(frame).pixel(frame->x() - 1, 50), kColours[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(image->frame(0)->imageData()->width(), 306);
    EXPECT_EQ(image->frame(0)->imageData()->height(), 102);
    EXPECT_FALSE(image->frame(0)->imageData()->usesAlpha());
}

TEST_F(ImageResources, GridKeysMakeFramesRowByRow)
{
    struct Case {
        std::vector<Key> keys;
        std::vector<std::pair<int, int>> origins;
    };
    // The picture is 120 by 60, and whatever key is left out follows from the others. Six frames
    // in 4 columns need 2 rows, giving cells of 30 by 30 with the last row part filled; 4 frames
    // in 2 rows give 2 columns of 60. Separate frames each have a texture of their own, so all
    // start at (0, 0).
    const std::vector<Case> cases = {
        {{{"columncount", "4"}, {"framecount", "6"}}, {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {0, 30}, {30, 30}}},
        {{{"columncount", "3"}, {"rowcount", "2"}}, {{0, 0}, {40, 0}, {80, 0}, {0, 30}, {40, 30}, {80, 30}}},
        {{{"framecount", "4"}, {"rowcount", "2"}}, {{0, 0}, {60, 0}, {0, 30}, {60, 30}}},
        {{{"columncount", "2"}, {"separateframes", "true"}}, {{0, 0}, {0, 0}}},
    };
    writePng("grid.png", 120, 60, 1, 1);
    for (const Case& c : cases) {
        std::vector<Key> keys = c.keys;
        keys.push_back({"file", "grid.png"});
        // Without a border the origins are plain multiples of the cell size; with one, each would
        // be shifted by the border pixels.
        keys.push_back({"padding", "false"});
        auto resource = load(keys);
        ASSERT_EQ(resource->state(), ResourceObject::kNone);
        auto image = resource->image();
        // Must stop the test on a mismatch, because the loop runs to the image's frame count and
        // indexes the expected origins with it.
        ASSERT_EQ(image->frameCount(), static_cast<int>(c.origins.size())) << keys[0].name;
        for (int i = 0; i < image->frameCount(); ++i) {
            EXPECT_EQ(image->frame(i)->x(), c.origins[static_cast<std::size_t>(i)].first) << i;
            EXPECT_EQ(image->frame(i)->y(), c.origins[static_cast<std::size_t>(i)].second) << i;
        }
        // An index just outside either end yields a null frame and not a wrapped or clamped one.
        EXPECT_FALSE(image->frame(-1));
        EXPECT_FALSE(image->frame(image->frameCount()));
    }
}

TEST_F(ImageResources, PictureTooWideForOneTextureIsSplitOrRefused)
{
    writePng("wide.png", 1500, 500, 3, 1);
    // As one padded texture the strip would be 1506 wide, too much, so each 500 pixel frame gets
    // its own of 502. That happens without a separateframes key, which is why the frames all start
    // at x = 1.
    auto resource = load({{"file", "wide.png"}, {"columncount", "3"}});
    ASSERT_EQ(resource->state(), ResourceObject::kNone);
    auto image = resource->image();
    ASSERT_EQ(image->frameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto frame = image->frame(i);
        EXPECT_EQ(frame->imageData()->width(), 502);
        EXPECT_EQ(frame->x(), 1);
        EXPECT_EQ(memory(frame).pixel(250, 250), kColours[static_cast<std::size_t>(i)]);
    }
    EXPECT_NE(image->frame(0)->imageData(), image->frame(1)->imageData());

    writePng("long.png", 2100, 100, 1, 1);
    // A single frame of 2100 pixels leaves no cell boundary to split at, so the load ends in
    // kTooBig.
    EXPECT_EQ(load({{"file", "long.png"}})->state(), ResourceObject::kTooBig);
}

// A grid costs a frame object for every cell whatever the size of the
// file, so a picture is cut into at most kMaxFrames frames, by one grid or
// by all the images of its description file; more would let a few keys of a
// property file exhaust memory.
TEST_F(ImageResources, AGridOfMoreFramesThanTheLimitIsRefused)
{
    ResourceImage::setReadsDescriptionFiles(true);
    writePng("grid.png", 256, 300, 1, 1);
    const std::string limit = std::to_string(ResourceImage::kMaxFrames);
    const std::string over = std::to_string(ResourceImage::kMaxFrames + 1);
    // The over-limit grid in a description file, to show that the limit does not depend on whether
    // the keys come from the resource or from the file it names.
    data.write("grid.xml", "<Properties><Node id='image'><String id='file' value='grid.png'/>"
                           "<Integer id='columncount' value='256'/><Integer id='framecount' value='"
                               + over + "'/></Node></Properties>");
    // Images of one description file, each within the limit, that together
    // pass it or just reach it.
    const auto description = [&](const std::string& name, const std::string& images) {
        data.write(name, "<Properties><Node id='image'><String id='file' value='grid.png'/><Vector id='images'>"
                             + images + "</Vector></Node></Properties>");
    };
    // One named image of a description, cut into 256 columns. The picture is 256 wide, so cells
    // are one pixel wide and its 300 rows leave room for frame counts past the limit; the limit,
    // not the picture's size, is what refuses them.
    const auto grid = [](const char* name, int frames) {
        return "<Node><String id='name' value='" + std::string(name)
            + "'/><Integer id='columncount' value='256'/><Integer id='framecount' value='" + std::to_string(frames)
            + "'/></Node>";
    };
    const int half = ResourceImage::kMaxFrames / 2;
    description("halves.xml", grid("a", half) + grid("b", half));
    description("past.xml", grid("a", half) + grid("b", half + 1));
    description("many.xml", grid("a", half) + grid("b", half) + grid("c", half) + grid("d", half));
    // A full grid plus a single listed frame is one over the limit, so frames listed one by one
    // must be added to the same total as those cut by a grid.
    description("listed.xml", grid("a", ResourceImage::kMaxFrames)
                                  + "<Node><String id='name' value='b'/><Vector id='frames'>"
                                    "<Node x='0' y='0' width='4' height='4'/></Vector></Node>");
    struct Case {
        std::vector<Key> keys;
        int state;
        int frames;
    };
    // The third case reaches the limit through rows alone: 256 * 300 is 76,800 frames. For
    // halves.xml the expected count is half the limit, because image() without a name gives one
    // image of the file and not the sum of both.
    const std::vector<Case> cases = {
        {{{"file", "grid.png"}, {"columncount", "256"}, {"framecount", limit.c_str()}}, ResourceObject::kNone,
         ResourceImage::kMaxFrames},
        {{{"file", "grid.png"}, {"columncount", "256"}, {"framecount", over.c_str()}}, ResourceObject::kTooBig, 0},
        {{{"file", "grid.png"}, {"columncount", "256"}, {"rowcount", "300"}}, ResourceObject::kTooBig, 0},
        {{{"file", "grid.xml"}}, ResourceObject::kTooBig, 0},
        {{{"file", "halves.xml"}}, ResourceObject::kNone, half},
        {{{"file", "past.xml"}}, ResourceObject::kTooBig, 0},
        {{{"file", "many.xml"}}, ResourceObject::kTooBig, 0},
        {{{"file", "listed.xml"}}, ResourceObject::kTooBig, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys[0].value + std::string(" ") + (c.keys.size() > 2 ? c.keys[2].value : ""));
        auto resource = load(c.keys);
        EXPECT_EQ(resource->state(), c.state);
        // A refused load leaves no image at all, not one cut off at the limit.
        EXPECT_EQ(resource->image() ? resource->image()->frameCount() : 0, c.frames);
    }
}

TEST_F(ImageResources, FailuresGiveTheirStates)
{
    writePng("ok.png", 8, 8, 1, 1);
    // Begins with the genuine PNG signature and then has no valid chunk, so it gets past a check
    // of the signature alone; text.png fails even that.
    data.write("corrupt.png", "\x89PNG\r\n\x1a\n this is not a picture");
    data.write("text.png", "plain text, not a picture");
    std::string cut = testing_support::makePng(64, 64, std::vector<std::uint32_t>(64 * 64, 0xFF808080));
    // Thirty bytes are more than the 12 of a PNG's closing chunk, so the cut reaches into what
    // stands before it as well.
    data.write("cut.png", cut.substr(0, cut.size() - 30));
    struct Case {
        std::vector<Key> keys;
        int state;
    };
    // Nine columns on 8 pixels would make cells narrower than a pixel. The two cases with
    // 2147483647 stand at the edge of int: rounding that many frames up to rows of 2, or
    // multiplying that many rows by 2 columns, overflows if done in int. A missing mask is
    // reported as kSubResource even though the picture itself is good, and the .xml name gives
    // kPrerequisites because description files are switched off here.
    const std::vector<Case> cases = {
        {{}, ResourceObject::kFilenameEmpty},
        {{{"file", "missing.png"}}, ResourceObject::kFileNotFound},
        {{{"file", "corrupt.png"}}, ResourceObject::kInvalidFormat},
        {{{"file", "text.png"}}, ResourceObject::kInvalidFormat},
        {{{"file", "cut.png"}}, ResourceObject::kInvalidFormat},
        {{{"file", "ok.png"}, {"framecount", "0"}}, ResourceObject::kInvalidFormat},
        {{{"file", "ok.png"}, {"columncount", "-2"}}, ResourceObject::kInvalidFormat},
        {{{"file", "ok.png"}, {"columncount", "9"}}, ResourceObject::kInvalidFormat},
        {{{"file", "ok.png"}, {"rowcount", "0"}}, ResourceObject::kInvalidFormat},
        {{{"file", "ok.png"}, {"framecount", "2147483647"}, {"columncount", "2"}}, ResourceObject::kInvalidFormat},
        {{{"file", "ok.png"}, {"rowcount", "2147483647"}, {"columncount", "2"}}, ResourceObject::kInvalidFormat},
        {{{"file", "../ok.png"}}, ResourceObject::kFileNotFound},
        {{{"file", "ok.png"}, {"mask", "missing.png"}}, ResourceObject::kSubResource},
        {{{"file", "images.xml"}}, ResourceObject::kPrerequisites},
    };
    for (const Case& c : cases) {
        auto resource = load(c.keys);
        EXPECT_EQ(resource->state(), c.state) << (c.keys.empty() ? "" : c.keys[0].value);
    }
    // Comes last because the fixture's load passes this pointer on: from here a resource is built
    // with a null renderer, and even a good picture then ends in kPrerequisites.
    renderer.reset();
    EXPECT_EQ(load({{"file", "ok.png"}})->state(), ResourceObject::kPrerequisites);
}

TEST_F(ImageResources, MaskFileGivesTheAlpha)
{
    writePng("picture.png", 4, 2, 1, 1);
    // The grey level becomes the alpha. The first row runs through 0x00, 0x40, 0x80 and 0xFF, so
    // each column can be told from its neighbours; the second row is fully opaque.
    const std::vector<std::uint32_t> grey = {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF,
                                             0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    data.write("mask.png", testing_support::makePng(4, 2, grey, testing_support::PngLayout::Grey8));
    data.write("small.png", testing_support::makePng(2, 2, {0, 0, 0, 0}, testing_support::PngLayout::Grey8));

    // Padding is off here so that texture coordinates are those of the picture.
    auto maskOnly = load({{"mask", "mask.png"}, {"padding", "false"}});
    ASSERT_EQ(maskOnly->state(), ResourceObject::kNone);
    auto frame = maskOnly->image()->frame(0);
    EXPECT_TRUE(frame->imageData()->alphaOnly());
    EXPECT_EQ(memory(frame).pixel(1, 0), 0x40FFFFFFu);

    auto both = load({{"file", "picture.png"}, {"mask", "mask.png"}, {"padding", "false"}});
    ASSERT_EQ(both->state(), ResourceObject::kNone);
    frame = both->image()->frame(0);
    EXPECT_FALSE(frame->imageData()->alphaOnly());
    EXPECT_TRUE(frame->imageData()->usesAlpha());
    // Red 0xFFFF0000 under a mask value of 0x80 becomes 0x80FF0000: only the alpha byte is
    // replaced, and the colour is not scaled by it.
    EXPECT_EQ(memory(frame).pixel(2, 0), (kColours[0] & 0xFFFFFFu) | 0x80000000u);
    EXPECT_EQ(memory(frame).pixel(3, 1), kColours[0]);

    // A mask smaller than the picture is not read past its end.
    auto small = load({{"file", "picture.png"}, {"mask", "small.png"}, {"padding", "false"}});
    // The failure lies in the mask alone, so the picture is still there and keeps its own alpha.
    EXPECT_EQ(small->state(), ResourceObject::kSubResource);
    EXPECT_EQ(memory(small->image()->frame(0)).pixel(3, 1), kColours[0]);
}

TEST_F(ImageResources, ModifiedImageIsNeitherRebuiltNorUnloaded)
{
    writePng("a.png", 4, 4, 1, 1);
    auto resource = load({{"file", "a.png"}});
    auto image = resource->image();
    resource->unload();
    EXPECT_FALSE(resource->isLoaded());
    EXPECT_FALSE(resource->image());
    resource->load(nullptr);
    ASSERT_TRUE(resource->image());
    // The old image is still held by the local pointer, so its address cannot be used again and
    // differing pointers prove a rebuild.
    EXPECT_NE(resource->image(), image);

    image = resource->image();
    // Marks the pixels as changed since loading. From here unload leaves the resource loaded, and
    // load has nothing to do, so the changed pixels are not lost to a fresh decode.
    image->frame(0)->imageData()->setModified(true);
    resource->unload();
    EXPECT_TRUE(resource->isLoaded());
    EXPECT_EQ(resource->image(), image);
    resource->load(nullptr);
    EXPECT_EQ(resource->image(), image);
}

// A short resource file may name one picture in very many entries, each a
// resource of its own with its own pixels: what one section decodes between
// two unloads is bounded, plain pictures, description files and masks
// alike, and unloading the section gives its budget back.
TEST_F(ImageResources, PicturesPastTheSectionsByteBudgetAreRefusedWithOneMessage)
{
    ResourceImage::setReadsDescriptionFiles(true);
    writePng("a.png", 4, 4, 1, 1);
    writePng("b.png", 8, 8, 1, 1);
    data.write("a.xml", R"(<Properties><Node id="image"><String id="file" value="a.png"/></Node></Properties>)");
    auto section = std::make_shared<ResourceSection>();
    section->setName("pictures");
    // Entry 2 is loaded as a Mask and not as an image. The repeated names are deliberate: an entry
    // is charged for its pixels even when it names a picture that is already loaded.
    const char* const files[] = {"a.png", "a.xml", "b.png", "a.png", "a.xml"};
    for (int i = 0; i < 5; ++i) {
        PropertyNode node("p" + std::to_string(i), "Image");
        node.addValue(std::make_unique<PropertyValue>("file", files[i]));
        ResourcePtr resource = std::make_shared<ResourceImage>(renderer);
        if (i == 2)
            resource = std::make_shared<Mask>();
        resource->readProperties(&node);
        section->addResource(node.name(), resource);
    }
    auto manager = std::make_shared<ResourceManager>();
    manager->addSection(section);
    // Two pictures of 16 pixels of 4 bytes fit; then neither the mask of
    // 64 pixels of a byte nor a third picture does.
    manager->setDecodedByteBudget(160);
    std::vector<int> states;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "p" + std::to_string(i);
        const bool loaded = i == 2 ? manager->getMask("pictures", name) != nullptr
                                   : manager->getImage("pictures", name) != nullptr;
        // The first two take 2 * 64 = 128 of the 160 bytes, leaving 32. The mask needs 8 * 8 = 64
        // and another picture 64, so neither fits.
        EXPECT_EQ(loaded, i < 2) << i;
        states.push_back(section->resource(name)->state());
    }
    // The states are compared as plain numbers, so renumbering the constants of ResourceObject
    // makes this fail.
    EXPECT_EQ(states, (std::vector<int>{-1, -1, 7, 7, 7}));
    int messages = 0;
    for (const std::string& line : log.lines())
        messages += line.find("pictures") != std::string::npos && line.find("160 bytes") != std::string::npos;
    // Three entries are refused but only one log line names both the section and the budget, so a
    // long file does not flood the log.
    EXPECT_EQ(messages, 1);

    // Returns the 128 bytes and clears the way for entries refused before. Loading 4 and then 3
    // uses them up again, so now p0, which loaded the first time, is the one refused: the order of
    // loading decides, not the order in the file.
    manager->unloadSection("pictures");
    for (int i : {4, 3})
        EXPECT_TRUE(manager->getImage("pictures", "p" + std::to_string(i))) << i;
    EXPECT_FALSE(manager->getMask("pictures", "p2"));
    EXPECT_FALSE(manager->getImage("pictures", "p0"));
}

// A short resource file may name one large picture under many ids, in one
// section or in several. Those that cut it alike hold one decoded copy while
// any of them is loaded, each still an image of its own; another grid, mask
// or option decodes its own. Unloading one section leaves what another still
// shows, and once every holder has gone the picture is decoded anew.
TEST_F(ImageResources, EntriesNamingOnePictureAlikeShareOneDecodedCopy)
{
    writePng("a.png", 8, 8, 2, 2);
    writePng("m.png", 8, 8, 1, 1);
    // The flag says whether the entry is expected to hold the same pixel data as entry 0; the
    // comparison starts at entry 1.
    struct Entry {
        const char* section;
        std::vector<Key> keys;
        bool sharesFirst;
    };
    // Only a difference in the case of the file name, or in the section, still shares. Each
    // further key changes how the picture is cut or decoded, and one differing key is enough for a
    // separate copy, even when the resulting pixels might look alike.
    const Entry entries[] = {
        {"one", {{"file", "a.png"}}, true},
        {"one", {{"file", "A.PNG"}}, true},
        {"two", {{"file", "a.png"}}, true},
        {"one", {{"file", "a.png"}, {"columncount", "2"}}, false},
        {"one", {{"file", "a.png"}, {"mask", "m.png"}}, false},
        {"one", {{"file", "a.png"}, {"padding", "true"}}, false},
        {"one", {{"file", "a.png"}, {"separateframes", "true"}}, false},
        {"one", {{"file", "a.png"}, {"usealphachannel", "false"}}, false},
    };
    auto manager = std::make_shared<ResourceManager>();
    std::map<std::string, std::shared_ptr<ResourceSection>> sections;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        // The reference creates an empty slot on first use, which is then filled, so entries of
        // the same section land in one object whatever their order in the table.
        auto& section = sections[entries[i].section];
        if (!section) {
            section = std::make_shared<ResourceSection>();
            section->setName(entries[i].section);
        }
        PropertyNode node("p" + std::to_string(i), "Image");
        for (const Key& key : entries[i].keys)
            node.addValue(std::make_unique<PropertyValue>(key.name, key.value));
        auto resource = std::make_shared<ResourceImage>(renderer);
        resource->readProperties(&node);
        section->addResource(node.name(), resource);
    }
    for (const auto& [name, section] : sections)
        manager->addSection(section);
    auto image = [&](std::size_t i) { return manager->getImage(entries[i].section, "p" + std::to_string(i)); };

    // Weak, so that the test does not itself keep the pixels alive. The block below drops its
    // image pointers at its end for the same reason; after it, only loaded resources hold the
    // data.
    std::weak_ptr<ImageData> held;
    {
        const std::shared_ptr<Image> first = image(0);
        ASSERT_TRUE(first);
        held = first->frame(0)->imageData();
        for (std::size_t i = 1; i < std::size(entries); ++i) {
            SCOPED_TRACE(i);
            const std::shared_ptr<Image> other = image(i);
            ASSERT_TRUE(other);
            // Sharing stops at the pixel data: each entry has its own image object.
            EXPECT_NE(other, first);
            EXPECT_EQ(other->frame(0)->imageData() == held.lock(), entries[i].sharesFirst);
        }
    }

    manager->unloadSection("one");
    // The entry in section "two" was loaded before and still holds the copy, so unloading "one"
    // must not take it away.
    ASSERT_TRUE(image(2));
    EXPECT_EQ(image(2)->frameCount(), 1);
    EXPECT_EQ(image(2)->frame(0)->imageData(), held.lock());
    ASSERT_TRUE(image(0));
    EXPECT_EQ(image(0)->frame(0)->imageData(), held.lock()) << "shares again what the other section holds";

    manager->unloadSection("one");
    manager->unloadSection("two");
    // With both sections unloaded no holder is left, and the data must be gone; the next request
    // can succeed only by decoding the file again.
    EXPECT_TRUE(held.expired());
    ASSERT_TRUE(image(1));
    EXPECT_EQ(image(1)->frameCount(), 1);
}

TEST_F(ImageResources, FramesCutFromAPictureCountAgainstTheSectionsBudget)
{
    // A small picture cut into many cells costs a frame object each, and a
    // texture each when the cells are separate: charging only its pixels
    // let a short resource file of such entries take memory without bound.
    writePng("cells.png", 16, 16, 1, 1);
    struct Entry {
        const char* frames;
        bool separate;
        int state;
    };
    // 1,024 bytes of pixels each; 255 frames more at 256 bytes; 256
    // textures at 4,096 bytes. The budget takes the first picture and one
    // picture of 256 shared frames, not a second one nor separate cells.
    const Entry entries[] = {
        {"1", false, ResourceObject::kNone},
        {"256", true, ResourceObject::kTooBig},
        {"256", false, ResourceObject::kNone},
        {"256", false, ResourceObject::kTooBig},
    };
    auto section = std::make_shared<ResourceSection>();
    section->setName("cells");
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        PropertyNode node("p" + std::to_string(i), "Image");
        node.addValue(std::make_unique<PropertyValue>("file", "cells.png"));
        node.addValue(std::make_unique<PropertyValue>("columncount", "16"));
        // With 16 columns, 256 frames fill 16 rows, one pixel to a cell.
        node.addValue(std::make_unique<PropertyValue>("framecount", entries[i].frames));
        node.addValue(std::make_unique<PropertyValue>("separateframes", entries[i].separate ? "true" : "false"));
        auto resource = std::make_shared<ResourceImage>(renderer);
        resource->readProperties(&node);
        section->addResource(node.name(), resource);
    }
    auto manager = std::make_shared<ResourceManager>();
    manager->addSection(section);
    manager->setDecodedByteBudget(100000);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const std::string name = "p" + std::to_string(i);
        SCOPED_TRACE(name);
        const std::shared_ptr<Image> image = manager->getImage("cells", name);
        // The third entry loading after the second was refused shows that a refused picture leaves
        // no charge behind.
        EXPECT_EQ(section->resource(name)->state(), entries[i].state);
        EXPECT_EQ(image ? image->frameCount() : 0,
                  entries[i].state == ResourceObject::kNone ? std::atoi(entries[i].frames) : 0);
    }
}

// The budget holds across sections, so that a file of many sections, each
// naming one large picture, is bounded too; a section unloaded, removed or
// replaced gives back what its pictures took.
TEST_F(ImageResources, SectionsShareOneBudgetThatEachGivesBackWhenItGoes)
{
    writePng("a.png", 4, 4, 1, 1);
    auto manager = std::make_shared<ResourceManager>();
    // Adds a fresh section of two entries for the same small picture. Called with a name already
    // in use, it replaces the section of that name, which is what the last of the ways below
    // relies on.
    auto addSection = [&](const std::string& name) {
        auto section = std::make_shared<ResourceSection>();
        section->setName(name);
        for (const char* picture : {"p0", "p1"}) {
            PropertyNode node(picture, "Image");
            node.addValue(std::make_unique<PropertyValue>("file", "a.png"));
            ResourcePtr resource = std::make_shared<ResourceImage>(renderer);
            resource->readProperties(&node);
            section->addResource(node.name(), resource);
        }
        manager->addSection(section);
    };
    for (const char* name : {"first", "second", "third"})
        addSection(name);
    // Room for two pictures of 16 pixels of 4 bytes.
    manager->setDecodedByteBudget(128);
    EXPECT_TRUE(manager->getImage("first", "p0"));
    EXPECT_TRUE(manager->getImage("first", "p1"));
    // "first" has used up all 128 bytes, so a picture of another section is refused although that
    // section has loaded nothing itself.
    EXPECT_FALSE(manager->getImage("second", "p0"));
    manager->unloadSection("first");

    // The three ways in which a section can go. The functions capture the test's locals by
    // reference and are run only inside this test.
    const struct {
        const char* how;
        std::function<void()> go;
    } ways[] = {
        {"unloaded", [&] { manager->unloadSection("first"); }},
        {"removed", [&] { manager->removeSection("first", false); }},
        {"replaced", [&] { addSection("first"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Removal leaves no section of that name for the next way, so it is added again; after a
        // mere unload it is still there.
        if (!manager->hasSection("first"))
            addSection("first");
        // Fills the budget completely, so that "third" can load its two pictures only if the step
        // after this gave back all 128 bytes.
        ASSERT_TRUE(manager->getImage("first", "p0"));
        ASSERT_TRUE(manager->getImage("first", "p1"));
        way.go();
        EXPECT_TRUE(manager->getImage("third", "p0"));
        EXPECT_TRUE(manager->getImage("third", "p1"));
        // Frees the budget again for the next way.
        manager->unloadSection("third");
    }
}

// "usealphachannel" forces blending on or off; off, the clear pixels keep
// their own colour, since nothing blends them in.
TEST_F(ImageResources, UseAlphaChannelOverridesWhatThePixelsSay)
{
    std::vector<std::uint32_t> pixels(4 * 2, kColours[0]);
    // Clear and black: the colour differs from its red neighbours, which makes visible whether
    // loading has changed it.
    pixels[1] = 0x00000000u;
    data.write("clear.png", testing_support::makePng(4, 2, pixels));
    writePng("solid.png", 4, 2, 1, 1);
    struct Case {
        const char* file;
        const char* useAlpha;
        bool usesAlpha;
        std::uint32_t pixel1;
    };
    // With alpha in use, the clear pixel takes on the surrounding red at alpha 0 and becomes
    // 0x00FF0000, so filtering does not mix black into the edge. With alpha forced off, it stays
    // 0x00000000. Forcing it on for an opaque picture changes only the flag. A null second field
    // means that the key is left out.
    const Case cases[] = {
        {"clear.png", nullptr, true, kColours[0] & 0xFFFFFFu},
        {"clear.png", "false", false, 0x00000000u},
        {"solid.png", "true", true, kColours[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.useAlpha ? c.useAlpha : "not given"));
        std::vector<Key> keys = {{"file", c.file}, {"padding", "false"}};
        if (c.useAlpha)
            keys.push_back({"usealphachannel", c.useAlpha});
        auto frame = load(keys)->image()->frame(0);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->imageData()->usesAlpha(), c.usesAlpha);
        EXPECT_EQ(memory(frame).pixel(1, 0), c.pixel1);
    }
}

TEST_F(ImageResources, DescriptionFileNamesImagesWithTheirFrames)
{
    ResourceImage::setReadsDescriptionFiles(true);
    writePng("art/sheet.png", 64, 32, 2, 1);
    // The picture's name is taken relative to the folder of the description, so "sheet.png" here
    // means art/sheet.png.
    data.write("art/sheet.xml", R"(<Properties><Node id="image">
      <String id="file" value="sheet.png"/>
      <Vector id="images">
        <Node><String id="name" value="buttons"/><Vector id="frames">
          <Node x="0" y="0" width="32" height="16" offsetx="2.5"/>
          <Node minx="40" width="-8" maxy="32" height="16"/>
        </Vector></Node>
        <Node><String id="name" value="row"/><Integer id="columncount" value="4"/>
          <Integer id="y" value="16"/><Integer id="height" value="16"/></Node>
      </Vector></Node></Properties>)");
    auto resource = load({{"file", "art/sheet.xml"}});
    ASSERT_EQ(resource->state(), ResourceObject::kNone);
    auto buttons = resource->image("buttons");
    ASSERT_TRUE(buttons);
    ASSERT_EQ(buttons->frameCount(), 2);
    EXPECT_FLOAT_EQ(buttons->frame(0)->offsetX(), 2.5f);
    // Given as minx 40 and width -8, the frame starts at 40 and is 8 wide: the sign of the width
    // is dropped. Its top follows from the bottom edge, 32 - 16 = 16.
    EXPECT_EQ(buttons->frame(1)->x(), 40);
    EXPECT_EQ(buttons->frame(1)->width(), 8);
    EXPECT_EQ(buttons->frame(1)->y(), 16);
    auto row = resource->image("row");
    ASSERT_EQ(row->frameCount(), 4);
    // The row image gives no width and so spans all 64 pixels; four columns are 16 each, and the
    // last starts at 48. The pixel read below lies in the right half of the sheet, which has the
    // second colour.
    EXPECT_EQ(row->frame(3)->x(), 48);
    EXPECT_EQ(memory(row->frame(3)).pixel(50, 20), kColours[1]);
}

// A frame hides what is drawn under it only when every one of its pixels
// has full alpha; each frame of a strip or a sheet is judged on its own.
TEST_F(ImageResources, FramesAreOpaqueWhereEveryPixelHasFullAlpha)
{
    std::vector<std::uint32_t> strip = testing_support::blocks(90, 30, 3, 1, kColours);
    // Row 10, column 40 of a picture 90 wide; the middle frame covers columns 30 to 59.
    strip[10 * 90 + 40] = 0x00000000u; // in the middle frame
    data.write("strip.png", testing_support::makePng(90, 30, strip));
    // The judgement must come out the same whether the frames share a texture or not, and with or
    // without a border, though the pixels lie elsewhere in each combination.
    for (const char* separate : {"false", "true"}) {
        for (const char* padding : {"false", "true"}) {
            SCOPED_TRACE(::testing::Message() << "separate " << separate << ", padding " << padding);
            auto image = load({{"file", "strip.png"},
                               {"columncount", "3"},
                               {"separateframes", separate},
                               {"padding", padding}})
                             ->image();
            ASSERT_EQ(image->frameCount(), 3);
            EXPECT_TRUE(image->frame(0)->isOpaque());
            EXPECT_FALSE(image->frame(1)->isOpaque());
            EXPECT_TRUE(image->frame(2)->isOpaque());
            // A padded frame's ring repeats its edges: filtered at any scale
            // or place, it reads no transparent texel.
            EXPECT_EQ(std::string(padding) == "true", image->frame(0)->isOpaqueWithRing());
            EXPECT_FALSE(image->frame(1)->isOpaqueWithRing());
            // Pixels written after the judgement may have any alpha.
            ASSERT_TRUE(ImageFrame::fillPixels(*image->frame(2), 0, 0, 1, 1, 0xFF000000u));
            // The pixel just written is itself opaque. The frame still stops counting as opaque,
            // because a write drops the judgement and does not repeat it.
            EXPECT_FALSE(image->frame(2)->isOpaque());
        }
    }

    ResourceImage::setReadsDescriptionFiles(true);
    data.write("sheet.png", testing_support::makePng(90, 30, strip));
    data.write("sheet.xml", R"(<Properties><Node id="image">
      <String id="file" value="sheet.png"/>
      <Vector id="frames"><Node x="0" y="0" width="30" height="30"/><Node x="30" y="0" width="30" height="30"/>
      </Vector></Node></Properties>)");
    auto sheet = load({{"file", "sheet.xml"}})->image();
    ASSERT_EQ(sheet->frameCount(), 2);
    EXPECT_TRUE(sheet->frame(0)->isOpaque());
    EXPECT_FALSE(sheet->frame(1)->isOpaque());

    // A mask gives the alpha: neither the mask alone nor the picture under
    // it is taken for opaque.
    writePng("picture.png", 4, 2, 1, 1);
    // The mask is white throughout, so every alpha is full, and still the frames must not count as
    // opaque: having a mask is enough to rule it out.
    data.write("mask.png", testing_support::makePng(4, 2, std::vector<std::uint32_t>(8, 0xFFFFFFFFu),
                                                    testing_support::PngLayout::Grey8));
    EXPECT_FALSE(load({{"mask", "mask.png"}})->image()->frame(0)->isOpaque());
    EXPECT_FALSE(load({{"file", "picture.png"}, {"mask", "mask.png"}})->image()->frame(0)->isOpaque());
    EXPECT_TRUE(load({{"file", "picture.png"}})->image()->frame(0)->isOpaque());
}

// A resource file may name one long description under many names, and
// each image read it again. The loaded images of one description share one
// reading of it: the second loads as the first did though the file has
// changed since, and once both have unloaded the file is read anew.
TEST_F(ImageResources, ImagesOfOneDescriptionReadItOnce)
{
    ResourceImage::setReadsDescriptionFiles(true);
    writePng("art/sheet.png", 64, 32, 2, 1);
    data.write("art/sheet.xml", R"(<Properties><Node id="image"><String id="file" value="sheet.png"/>
      <Integer id="columncount" value="2"/></Node></Properties>)");
    testing_support::ResourceEngine engine;
    // Passes the engine's manager to load, where the fixture's own method passes null.
    auto loadShared = [&] {
        PropertyNode node("picture", "Image");
        node.addValue(std::make_unique<PropertyValue>("file", "art/sheet.xml"));
        auto resource = std::make_shared<ResourceImage>(engine.renderer);
        resource->readProperties(&node);
        resource->load(engine.manager.get());
        return resource;
    };
    auto first = loadShared();
    ASSERT_EQ(first->state(), ResourceObject::kNone);
    // Spoils the file between the two loads. If the second image read it, its load would fail;
    // succeeding with 2 frames shows that it used the first one's reading.
    data.write("art/sheet.xml", "not a description");
    auto second = loadShared();
    EXPECT_EQ(second->state(), ResourceObject::kNone);
    ASSERT_TRUE(second->image());
    EXPECT_EQ(second->image()->frameCount(), 2);
    // Both have to go: while one of them is loaded, a further load would still get the old reading
    // and not see the spoiled file.
    first->unload();
    second->unload();
    EXPECT_EQ(loadShared()->state(), ResourceObject::kSubResource) << "read anew";
}

TEST_F(ImageResources, DescriptionFileThatLeavesThePictureOrTheFolderFails)
{
    ResourceImage::setReadsDescriptionFiles(true);
    writePng("art/sheet.png", 64, 32, 1, 1);
    struct Case {
        const char* xml;
        int state;
    };
    // The first frame ends at 40 + 32 = 72 in a sheet 64 wide. The cases with -2147483648 are at
    // the edge of int, where dropping the sign of the width or taking 8 from maxx overflows.
    // "../art/sheet.png" leads back to the very sheet that exists and is refused all the same,
    // because the name leaves the folder. Naming neither file nor mask gives kFilenameEmpty, and
    // having no image node at all gives kSubResource.
    const Case cases[] = {
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Vector id="frames">
            <Node x="40" y="0" width="32" height="16"/></Vector></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Integer id="columncount" value="0"/></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Integer id="framecount" value="1000"/></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Integer id="framecount" value="2147483647"/>
            <Integer id="columncount" value="2"/></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Integer id="x" value="-2147483648"/></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Vector id="frames">
            <Node x="0" y="0" width="-2147483648" height="16"/></Vector></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><Vector id="frames">
            <Node maxx="-2147483648" width="8" height="16"/></Vector></Node>)",
         ResourceObject::kInvalidFormat},
        {R"(<Node id="image"><String id="file" value="../art/sheet.png"/></Node>)", ResourceObject::kSubResource},
        {R"(<Node id="image"><String id="file" value="/etc/passwd"/></Node>)", ResourceObject::kSubResource},
        {R"(<Node id="image"><String id="file" value="sheet.png"/><String id="mask" value="../mask.png"/></Node>)",
         ResourceObject::kSubResource},
        {R"(<Node id="other"/>)", ResourceObject::kSubResource},
        {R"(<Node id="image"><Integer id="columncount" value="2"/></Node>)", ResourceObject::kFilenameEmpty},
    };
    for (const Case& c : cases) {
        // The same file is written anew for every case. The resource of the case before is already
        // destroyed, as nothing keeps the pointer that load returned.
        data.write("art/bad.xml", std::string("<Properties>") + c.xml + "</Properties>");
        EXPECT_EQ(load({{"file", "art/bad.xml"}})->state(), c.state) << c.xml;
    }
}

// A description's mask replaces the picture's alpha; named alone, it is the
// picture, white with the mask's values as alpha, as for a plain resource.
TEST_F(ImageResources, DescriptionMaskGivesTheAlphaOrIsThePicture)
{
    ResourceImage::setReadsDescriptionFiles(true);
    writePng("art/picture.png", 4, 2, 1, 1);
    const std::vector<std::uint32_t> grey = {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF,
                                             0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    data.write("art/mask.png", testing_support::makePng(4, 2, grey, testing_support::PngLayout::Grey8));
    struct Case {
        const char* names;
        bool alphaOnly;
        std::uint32_t pixel1;
        std::uint32_t pixel2;
    };
    // Pixels 1 and 2 have mask values 0x40 and 0x80. Over red they become 0x40FF0000 and
    // 0x80FF0000; with the mask alone they are white with the same alphas.
    const Case cases[] = {
        {R"(<String id="file" value="picture.png"/><String id="mask" value="mask.png"/>)", false,
         (kColours[0] & 0xFFFFFFu) | 0x40000000u, (kColours[0] & 0xFFFFFFu) | 0x80000000u},
        {R"(<String id="mask" value="mask.png"/>)", true, 0x40FFFFFFu, 0x80FFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        // The frame starts at x = 1, but the pixels are read by their place in the whole picture,
        // so the expected values are those of columns 1 and 2.
        data.write("art/masked.xml", std::string(R"(<Properties><Node id="image">)") + c.names
                       + R"(<Vector id="frames"><Node x="1" y="0" width="2" height="2"/></Vector></Node></Properties>)");
        auto resource = load({{"file", "art/masked.xml"}});
        ASSERT_EQ(resource->state(), ResourceObject::kNone);
        auto frame = resource->image()->frame(0);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->imageData()->alphaOnly(), c.alphaOnly);
        EXPECT_EQ(memory(frame).pixel(1, 0), c.pixel1);
        EXPECT_EQ(memory(frame).pixel(2, 0), c.pixel2);
    }
}

TEST(ImageManager, IdleTargetsAreReleasedPastThirtyTwoBitsOfClock)
{
    // Some 50 days after the clock's start: beyond what 32 bits hold.
    testing_support::FakeClock clock((std::uint64_t{1} << 32) + 1000);
    // The frame clock is moved by hand: after each step of the fake clock, advanceFrameClock must
    // run before the call that depends on the new time.
    auto tasks = std::make_shared<TaskManager>();
    tasks->advanceFrameClock();
    auto manager = std::make_shared<ImageManager>(tasks);
    auto renderer = testing_support::RecordingRenderer::create(800, 600, Renderer::kDefaultVertexBudget, manager);
    auto idle = renderer->createImageBuffer("idle", 8, 8, true, false);
    auto used = renderer->createImageBuffer("used", 8, 8, true, false);
    manager->registerImageData(idle, false);
    manager->registerImageData(used, false);
    clock.advance(450);
    tasks->advanceFrameClock();
    // Using the image 450 after the start renews it. At the update it has been idle for 100 and
    // the other for 550, so only the second is released. Had the time of use been cut to 32 bits,
    // the first would look idle for over four billion and be lost too.
    renderer->setCurrentImage(used);
    clock.advance(100);
    tasks->advanceFrameClock();
    manager->update(16);
    EXPECT_TRUE(idle->lost());
    EXPECT_FALSE(used->lost());
}

TEST_F(ImageResources, LuaKeysReadAsTheFileKeysDo)
{
    writePng("grid.png", 120, 60, 1, 1);
    auto luaState = std::make_shared<LuaState>();
    LuaState& lua = *luaState;
    struct Case {
        const char* table;
        int frames;
        int columns;
        bool separate;
    };
    // Key names match whatever their case. The count 3.7 is cut to 3, giving 3 * 2 = 6 frames. In
    // the second table the columns are worked out: 5 frames in 2 rows need 3. The last one names
    // only a mask, which takes the same grid keys as a picture.
    const Case cases[] = {
        {"{file = 'Grid.PNG', columnCount = 3.7, rowCount = 2}", 6, 3, false},
        {"{file = 'grid.png', framecount = 5, rowcount = 2, separateFrames = true}", 5, 3, true},
        {"{mask = 'grid.png', frameCount = 2, columncount = 2, padding = false}", 2, 2, false},
    };
    for (const Case& c : cases) {
        auto resource = std::make_shared<ResourceImage>(renderer);
        // The chunk returns the table, so the resource is handed the value itself, without a
        // global variable in between.
        resource->readLua(lua.runString(std::string("return ") + c.table));
        resource->load(nullptr);
        EXPECT_EQ(resource->state(), ResourceObject::kNone) << c.table;
        EXPECT_EQ(resource->frameCount(), c.frames) << c.table;
        EXPECT_EQ(resource->columnCount(), c.columns) << c.table;
        EXPECT_EQ(resource->separateFrames(), c.separate) << c.table;
        EXPECT_EQ(resource->image()->frameCount(), c.frames) << c.table;
    }
}

// Each frame of a description is judged opaque or not by its pixels, from
// one count of the picture however many frames cover it (the time this
// takes is measured by the images benchmarks).
TEST_F(ImageResources, ManyFramesOverOnePictureAreEachJudgedByTheirOwnPixels)
{
    ResourceImage::setReadsDescriptionFiles(true);
    std::vector<std::uint32_t> pixels(1024 * 1024, kColours[0]);
    // The only clear pixel is the last one of the bottom row, at (1023, 1023).
    pixels.back() = 0x00000000u;
    data.write("big.png", testing_support::makePng(1024, 1024, pixels));
    // Opaque all but the last row, and then with it.
    const int kFrames = 64;
    std::string xml = R"(<Properties><Node id="image"><String id="file" value="big.png"/><Vector id="frames">)";
    // Even frames cover rows 0 to 1022 and miss the clear pixel; odd ones cover rows 1 to 1023 and
    // contain it. Neighbours overlap in all but one row, so a judgement carried over from one
    // frame to the next would show.
    for (int i = 0; i < kFrames; ++i)
        xml += i % 2 == 0 ? R"(<Node x="0" y="0" width="1024" height="1023"/>)"
                          : R"(<Node x="0" y="1" width="1024" height="1023"/>)";
    xml += "</Vector></Node></Properties>";
    data.write("big.xml", xml);

    auto resource = load({{"file", "big.xml"}});
    ASSERT_EQ(resource->state(), ResourceObject::kNone);
    auto image = resource->image();
    ASSERT_EQ(image->frameCount(), kFrames);
    EXPECT_TRUE(image->frame(0)->isOpaque());
    EXPECT_FALSE(image->frame(1)->isOpaque());
    // Frame 62, an even one near the end, to show that the odd frames before it have not affected
    // the later judgements.
    EXPECT_TRUE(image->frame(kFrames - 2)->isOpaque());
}

} // namespace
