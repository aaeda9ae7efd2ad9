/*
 * Runs font resources through loading, unloading and reloading and checks the fonts, layers,
 * shared pictures and end states that result. The fixture writes two glyph pictures into a data
 * folder; its load method writes a description and a resource file naming it, has the engine's
 * manager read them and then loads the font entry. Later tests build their entries by hand to
 * compare several names for one description. The order of loads and unloads matters throughout,
 * because a font stays shared while an entry of its description is loaded.
 */
#include "engine/media/font/ResourceFont.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/media/Image.h"
#include "engine/media/font/BitmapFont.h"

#include "testing/DataFolder.h"
#include "testing/FontFixture.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

#include <map>

using namespace Vantor;

namespace {

// A section "fonts" with one font resource, its description under
// "fonts/" and a 64 x 32 glyph picture beside it.
struct FontResources : ::testing::Test {
    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::ResourceEngine engine;

    // Both names get identical opaque grey pixels, so a test that tells the two pictures apart
    // does so by file name and not by content.
    FontResources()
    {
        const std::string picture = testing_support::makePng(64, 32, std::vector<std::uint32_t>(64 * 32, 0xFF808080u),
                                                             testing_support::PngLayout::Rgba);
        data.write("fonts/big.png", picture);
        data.write("fonts/outline.png", picture);
    }

    // Can be called more than once in a test: each call rewrites fonts/big.xml. The previous
    // resource has to be unloaded first, since a loaded entry of the same description would have
    // its font shared and the new text would go unread.
    std::shared_ptr<ResourceFont> load(const std::string& fontXml)
    {
        data.write("fonts/big.xml", "<Properties><Node id=\"font\">" + fontXml + "</Node></Properties>");
        data.write("resources.xml", R"(<Properties><Vector id="Sections"><Section>
            <String id="name" value="fonts"/><Boolean id="ondemand" value="true"/>
            <Font id="big" file="fonts/big.xml"/></Section></Vector></Properties>)");
        engine.manager->addResourceFile("resources.xml");
        engine.manager->loadResourceFiles();
        auto resource = std::dynamic_pointer_cast<ResourceFont>(engine.manager->section("fonts")->resource("big"));
        // EXPECT and not ASSERT, because a googletest ASSERT can only be used in a function
        // returning void. The check below therefore guards the call on a null resource.
        EXPECT_TRUE(resource);
        if (resource)
            resource->load(engine.manager.get());
        return resource;
    }
};

const std::string kGlyphs = "<Vector id=\"chars\">" + testing_support::glyphXml("A", 10, 8, 12, 1, 2) + "</Vector>";

TEST_F(FontResources, ImagesBesideTheDescriptionAndLayersInOrder)
{
    // The first layer names no files and the second has its own mask. Padding is given once as a
    // Float and once as a String, and both must be read as numbers.
    auto resource = load(kGlyphs + R"(<Node id="image"><String id="mask" value="big.png"/></Node>
        <Vector id="layers">
          <Node><String id="color" value="#ff0000"/><Float id="padding" value="1"/></Node>
          <Node><String id="mask" value="outline.png"/><String id="color" value="#ff00ff00"/>
            <String id="padding" value="3"/><Vector id="chars">
              <Node><String id="c" value="A"/><Float id="sx" value="1"/><Float id="sy" value="2"/></Node>
              <Node><String id="c" value="#41"/><Float id="sx" value="5"/><Float id="sy" value="6"/></Node>
            </Vector></Node>
        </Vector>)");
    ASSERT_EQ(resource->state(), ResourceObject::kNone);
    ASSERT_TRUE(resource->isLoaded());
    auto font = resource->font();
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->image());
    EXPECT_TRUE(font->image()->frame(0)->imageData()->alphaOnly());
    EXPECT_TRUE(font->isTintable());
    ASSERT_EQ(font->layerCount(), 2);
    // The layers ask for 1 and 3. The font reports 3, not their sum of 4.
    EXPECT_EQ(font->padding(), 3.0f);
    // Six hexadecimal digits leave the alpha byte 0; eight beginning ff are opaque.
    EXPECT_EQ(font->layers()[0]->color().packed(), 0x00FF0000u);
    EXPECT_EQ(font->layers()[1]->color().packed(), 0xFF00FF00u);
    EXPECT_FALSE(font->layers()[0]->image());
    EXPECT_TRUE(font->layers()[1]->image());
    // "#41" is the hexadecimal code of A, so both nodes of the layer place the same character, and
    // the later position (5, 6) replaces (1, 2).
    EXPECT_EQ(font->layers()[1]->cellPosition('A')->x, 5.0f);
    EXPECT_EQ(getFont(*engine.manager, "fonts", "big"), font);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(resource->toString().rfind("Object: not 0; ", 0), 0u);
}

TEST_F(FontResources, FailuresLeaveTheirStateAndStillLoad)
{
    struct Case {
        std::string xml;
        int state;
        bool font;
    };
    // A picture that cannot be had sets the state but does not cost the font. A name that climbs
    // out of the description's folder gives kSubResource, where an absent file gives
    // kFileNotFound, and an image node naming nothing is no failure at all.
    const std::vector<Case> cases = {
        {kGlyphs + R"(<Node id="image"><String id="image" value="missing.png"/></Node>)", ResourceObject::kFileNotFound,
         true},
        {kGlyphs + R"(<Node id="image"><String id="mask" value="../big.png"/></Node>)", ResourceObject::kSubResource,
         true},
        {kGlyphs + R"(<Vector id="layers"><Node><String id="mask" value="missing.png"/></Node></Vector>)",
         ResourceObject::kFileNotFound, true},
        {kGlyphs + R"(<Node id="image"/>)", ResourceObject::kNone, true},
    };
    for (const Case& c : cases) {
        auto resource = load(c.xml);
        EXPECT_TRUE(resource->isLoaded()) << c.xml;
        EXPECT_EQ(resource->state(), c.state) << c.xml;
        ASSERT_EQ(resource->font() != nullptr, c.font) << c.xml;
        // A layer whose mask could not be read is still counted, so layer numbers do not shift
        // when a picture fails.
        EXPECT_EQ(resource->font()->layerCount(), c.xml.find("layers") != std::string::npos ? 1 : 0);
        EXPECT_TRUE(resource->font()->hasChar('A'));
        // Ends this case's hold on fonts/big.xml; otherwise the next case could be given this font
        // and state again in place of its own description.
        resource->unload();
    }
}

TEST_F(FontResources, UnreadableDescriptionBuildsNoFont)
{
    auto resource = std::make_shared<ResourceFont>(engine.renderer);
    resource->setFile("fonts/none.xml");
    resource->load(engine.manager.get());
    // Being loaded means that the load has run, not that it succeeded; the outcome is in the state
    // and in whether there is a font.
    EXPECT_TRUE(resource->isLoaded());
    EXPECT_EQ(resource->state(), ResourceObject::kSubResource);
    EXPECT_FALSE(resource->font());
    EXPECT_EQ(resource->toString().rfind("Object: NULL; ", 0), 0u);
}

TEST_F(FontResources, ReloadingBuildsANewFontWhileTheOldOneLivesOn)
{
    auto resource = load(kGlyphs);
    auto first = resource->font();
    resource->unload();
    EXPECT_FALSE(resource->isLoaded());
    EXPECT_FALSE(resource->font());
    resource->load(engine.manager.get());
    // Holding the first font keeps its address in use, so differing pointers prove a second
    // object. It also shows that a font still referenced elsewhere is not picked up again once its
    // entry has unloaded.
    EXPECT_NE(resource->font(), first);
    EXPECT_TRUE(first->hasChar('A'));
}

// A description may name one picture in any number of layers; a short file
// of many such layers made that picture's memory (and its decoding) once per
// layer. Each pair of image and mask files is now read once per load and its
// picture shared; a pair that failed gives its state again each time.
TEST_F(FontResources, LayersNamingTheSameFilesShareOnePicture)
{
    // The files are keyed as a pair: image alone, mask alone, and image with mask are three
    // different pictures here, while "./BIG.png" comes down to the same file as "big.png".
    auto resource = load(kGlyphs + R"(<Node id="image"><String id="image" value="big.png"/></Node>
        <Vector id="layers">
          <Node><String id="image" value="big.png"/></Node>
          <Node><String id="image" value="./BIG.png"/></Node>
          <Node><String id="mask" value="big.png"/></Node>
          <Node><String id="mask" value="big.png"/></Node>
          <Node><String id="image" value="big.png"/><String id="mask" value="outline.png"/></Node>
        </Vector>)");
    ASSERT_EQ(resource->state(), ResourceObject::kNone);
    auto font = resource->font();
    ASSERT_TRUE(font);
    ASSERT_EQ(font->layerCount(), 5);
    const auto& layers = font->layers();
    ASSERT_TRUE(font->image());
    EXPECT_EQ(layers[0]->image(), font->image());
    EXPECT_EQ(layers[1]->image(), font->image()) << "another spelling of the same file";
    ASSERT_TRUE(layers[2]->image());
    EXPECT_TRUE(layers[2]->image()->frame(0)->imageData()->alphaOnly()) << "the mask alone is another picture";
    EXPECT_EQ(layers[3]->image(), layers[2]->image());
    ASSERT_TRUE(layers[4]->image());
    EXPECT_NE(layers[4]->image(), font->image()) << "the same picture with a mask is another pair";

    resource->unload();
    // The failures run not found, outside the folder, not found. If the repeated pair were skipped
    // silently, the state would stay at the second layer's kSubResource.
    resource = load(kGlyphs + R"(<Vector id="layers">
          <Node><String id="mask" value="missing.png"/></Node>
          <Node><String id="mask" value="../big.png"/></Node>
          <Node><String id="mask" value="missing.png"/></Node>
        </Vector>)");
    EXPECT_EQ(resource->state(), ResourceObject::kFileNotFound) << "the last failure, repeated, is the state";
    ASSERT_TRUE(resource->font());
    EXPECT_EQ(resource->font()->layerCount(), 3);
}

// A resource file may name one long description under many names; each
// entry read it and built its glyph tables again, so a short file cost
// those without bound. The loaded entries of one description share one
// font and its state; once all of them have unloaded, a load reads the
// description anew.
TEST_F(FontResources, EntriesNamingOneDescriptionShareOneFont)
{
    // The picture named here does not exist, so the first load ends in kFileNotFound. That gives
    // the entries sharing the font a state other than kNone to take over.
    const std::string description = "<Properties><Node id=\"font\">" + kGlyphs
        + R"(<Node id="image"><String id="image" value="missing.png"/></Node></Node></Properties>)";
    data.write("fonts/big.xml", description);
    // Same text under another name: sharing goes by the file's path, without regard to case, and
    // not by what the file contains.
    data.write("fonts/copy.xml", description);
    data.write("resources.xml", R"(<Properties><Vector id="Sections"><Section>
        <String id="name" value="fonts"/><Boolean id="ondemand" value="true"/>
        <Font id="big" file="fonts/big.xml"/><Font id="same" file="Fonts/BIG.xml"/>
        <Font id="copy" file="fonts/copy.xml"/></Section></Vector></Properties>)");
    engine.manager->addResourceFile("resources.xml");
    engine.manager->loadResourceFiles();
    std::map<std::string, std::shared_ptr<ResourceFont>> fonts;
    for (const char* name : {"big", "same", "copy"}) {
        fonts[name] = std::dynamic_pointer_cast<ResourceFont>(engine.manager->section("fonts")->resource(name));
        ASSERT_TRUE(fonts[name]) << name;
        fonts[name]->load(engine.manager.get());
    }
    const std::shared_ptr<BitmapFont> font = fonts["big"]->font();
    ASSERT_TRUE(font);
    EXPECT_EQ(fonts["same"]->font(), font);
    EXPECT_EQ(fonts["same"]->state(), ResourceObject::kFileNotFound) << "the shared load's state";
    EXPECT_NE(fonts["copy"]->font(), font) << "another file is another font";

    fonts["big"]->unload();
    fonts["big"]->load(engine.manager.get());
    EXPECT_EQ(fonts["big"]->font(), font) << "still held by the other entry";
    // Both holders must go before the description is read again. The local pointer still keeps the
    // old font alive, which shows that loaded entries, not references, decide the sharing.
    fonts["big"]->unload();
    fonts["same"]->unload();
    fonts["big"]->load(engine.manager.get());
    EXPECT_NE(fonts["big"]->font(), font);
    EXPECT_EQ(fonts["big"]->state(), ResourceObject::kFileNotFound);
}

TEST(FontResourceIdentity, SameResourceNeedsAFontOfTheSameNonEmptyFile)
{
    ResourceFont a;
    ResourceFont b;
    // Two resources with no file have equal names, yet must not count as the same, or unrelated
    // empty entries would share a font.
    EXPECT_FALSE(a.isSameFile(b));
    a.setFile("Fonts/Big.xml");
    b.setFile("fonts/big.xml");
    EXPECT_TRUE(a.isSameFile(b));
}

} // namespace
