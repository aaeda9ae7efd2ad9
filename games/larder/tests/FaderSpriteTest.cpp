#include "games/larder/FaderSprite.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"

#include <gtest/gtest.h>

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

} // namespace
