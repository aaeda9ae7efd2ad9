#include "games/larder/FaderSprite.h"
#include "games/larder/engine/DataLoader.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "oldengine/lang/ResourceFile.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using larder::FaderSprite;

larder::Image* opaque(int32_t w, int32_t h)
{
    auto* image = new larder::Image(w, h, 1, false);
    std::fill_n(image->pixels(), w * h, 0xFF204060u);
    return image;
}

uint32_t alphaAt(FaderSprite* fader, int32_t column) { return fader->getImage()->pixels()[column] >> 24; }

FaderSprite* fader(larder::Image* source)
{
    auto* sprite = new FaderSprite();
    larder_test::initSprite(sprite, source, {10, 20});
    return sprite;
}

constexpr uint32_t kGrey = 0xFF808080u;

// The first row of an 8 x 2 grey scene with the sprite drawn into it.
std::vector<uint32_t> drawnOverGrey(FaderSprite* sprite)
{
    auto* scene = new larder::Image(8, 2, 1, false);
    std::fill_n(scene->pixels(), 16, kGrey);
    larder::Graphics* g = scene->getGraphics();
    sprite->paint(g);
    std::vector<uint32_t> row(scene->pixels(), scene->pixels() + 8);
    g->release();
    scene->release();
    return row;
}

TEST(LarderFaderSprite, AnIdleFaderShowsItsBlankCopy)
{
    larder::Image* source = opaque(8, 2);
    FaderSprite* sprite = fader(source);
    EXPECT_EQ(sprite->getImage(), nullptr);
    larder_test::step(sprite);
    sprite->reloadImage();
    ASSERT_NE(sprite->getImage(), nullptr);
    larder_test::step(sprite);
    EXPECT_EQ(alphaAt(sprite, 3), 0u);
    EXPECT_EQ(sprite->getX(), 10);
    sprite->release();
    source->release();
}

TEST(LarderFaderSprite, WipesWithASoftOrAHardEdge)
{
    struct Case {
        int32_t edge;
        std::vector<uint32_t> alphas; // of columns 0-7 after two steps of 3
    };
    const Case cases[] = {
        {4, {255, 255, 255, 191, 127, 63, 0, 0}},
        {0, {255, 255, 255, 255, 255, 255, 0, 0}},
    };
    larder::Image* source = opaque(8, 2);
    for (const Case& c : cases) {
        FaderSprite* sprite = fader(source);
        sprite->reloadImage();
        sprite->position = 0;
        sprite->step = 3;
        sprite->edgeWidth = c.edge;
        sprite->revealing = true;
        larder_test::step(sprite);
        larder_test::step(sprite);
        std::vector<uint32_t> alphas;
        for (int32_t i = 0; i < 8; ++i)
            alphas.push_back(alphaAt(sprite, i));
        EXPECT_EQ(alphas, c.alphas) << c.edge;
        // Behind the band the copy is the source.
        EXPECT_EQ(sprite->getImage()->pixels()[0], 0xFF204060u);
        sprite->release();
    }
    source->release();
}

// The copy is drawn by its alpha: an idle fader hides nothing of the scene,
// and a wipe shows the picture only where it has come in.
TEST(LarderFaderSprite, TheSceneShowsWhereTheCopyIsClear)
{
    larder::Image* source = opaque(8, 2);
    FaderSprite* sprite = fader(source);
    sprite->setPosition(0, 0);
    sprite->reloadImage();
    larder_test::step(sprite);
    EXPECT_EQ(drawnOverGrey(sprite), std::vector<uint32_t>(8, kGrey));

    sprite->position = 0;
    sprite->step = 3;
    sprite->edgeWidth = 4;
    sprite->revealing = true;
    larder_test::step(sprite);
    larder_test::step(sprite);
    const std::vector<uint32_t> row = drawnOverGrey(sprite);
    EXPECT_EQ(row[0], 0xFF204060u);
    EXPECT_NE(row[4], 0xFF204060u); // half in: a blend of the two
    EXPECT_NE(row[4], kGrey);
    EXPECT_EQ(row[6], kGrey);
    EXPECT_EQ(row[7], kGrey);
    sprite->release();
    source->release();
}

// A fader makes a copy of its picture of its own when its dialog shows, so
// a manifest of many faders over one picture would take that picture's
// memory again for each: the copies of one load keep within the load's
// budget for copies, here two of 16 x 16. A fader past it goes without its
// picture, and showing it makes nothing.
TEST(LarderFaderSprite, WorkingCopiesPastTheLoadsBudgetAreNeverMade)
{
    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    testing_support::MessageBoxRecorder boxes;
    const std::string picture = testing_support::makePng(16, 16, std::vector<uint32_t>(16 * 16, 0xFF336699u));
    lang::ResourceFile::releaseGlobal();
    archive.open({{"faders", "<sprites> a FaderSprite pic 0 0 b FaderSprite pic 0 0 c FaderSprite pic 0 0\n"},
                  {"pic", picture}},
                 "faders.bin");
    auto* loader = new larder::DataLoader(folder.path().string().c_str(), nullptr, nullptr);
    const std::unique_ptr<larder::DataLoader, void (*)(larder::DataLoader*)> held(
        loader, [](larder::DataLoader* made) { made->release(); });
    loader->maskedPixelBudget = 2 * 16 * 16;
    ASSERT_TRUE(loader->parse("+faders"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Working copies of pictures too large for one load at +faders");
    const struct {
        const char* name;
        bool copied;
    } cases[] = {{"a", true}, {"b", true}, {"c", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sprite = dynamic_cast<FaderSprite*>(static_cast<lang::Object*>(loader->names->get(c.name)));
        ASSERT_NE(sprite, nullptr);
        sprite->reloadImage();
        EXPECT_EQ(sprite->getImage() != nullptr, c.copied);
    }
}

} // namespace
