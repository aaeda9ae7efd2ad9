// The shop scenes' moving sprites drawn together at fixed seeds through
// the software screen graphics and compared pixel for pixel with a golden
// picture (QM_UPDATE_GOLDEN=1 writes it anew): a wipe-in and a wipe-out,
// the confetti, sparkles, butterflies, fireflies and a customer showing a
// hint.
#include "games/larder4/AmbientButterfly.h"
#include "games/larder4/Customer.h"
#include "games/larder4/Fireflies.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder_shared/FaderSprite.h"
#include "games/larder_shared/RainSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/tests/TextFixtures.h"
#include "platform/system/MsvcRand.h"
#include "testing/ArchiveFixture.h"
#include "testing/GoldenImage.h"
#include "testing/ImageFiles.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sprite::SpriteBase;

// A picture whose pixel (x, y) is colour(x, y).
window::ImageBase* drawn(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    return sprite_test::makeImage(w, h, colour);
}

// Frames of a given width, each a disc of its own size and a darker shade.
window::ImageBase* discs(int32_t cells, int32_t size, uint32_t base)
{
    // The radius cycles with the cell number: at size 12, cells 0 to 3 get 5, 4, 3 and 5. Each
    // cell also takes one more shade step off the base colour, leaving its alpha alone, so a
    // wrongly chosen frame changes the picture. Pixels outside the disc are 0, fully transparent.
    return drawn(cells * size, size, [=](int32_t x, int32_t y) {
        const int32_t cx = x % size - size / 2, cy = y - size / 2, r = size / 2 - 1 - (x / size) % 3;
        return cx * cx + cy * cy <= r * r ? base - uint32_t(x / size) * 0x00100810u : 0u;
    });
}

// Each run goes through SetUp, build, paint and TearDown. The fixture owns one reference to each
// sprite in its two lists; only those in "sprites" are stepped and drawn, while "templates" are
// merely kept alive for the customer.
class AmbientGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        lang_test::ArchiveFixture::Items items;
        const uint32_t tints[] = {0xFFE04040u, 0xFF40A0E0u, 0xFFF0D020u};
        for (int32_t t = 1; t <= 3; ++t) {
            // One strip is 112 by 8 pixels: 14 cells of 8 by 8. The bars are 2 to 7 pixels wide,
            // so none runs into the next cell.
            std::vector<uint32_t> strip(14 * 8 * 8, 0);
            for (int32_t cell = 0; cell < 14; ++cell)
                for (int32_t y = 2; y < 6; ++y)
                    for (int32_t x = 0; x < 2 + cell % 6; ++x)
                        strip[size_t(y * 112 + cell * 8 + x)] = tints[t - 1];
            items.emplace_back("iconfetti" + std::to_string(t), testing_support::makePng(112, 8, strip));
        }
        archive.open(items);
        // The result is dropped. Keep this call ahead of the seeding: made afterwards, it could
        // disturb the number sequence the golden picture depends on.
        util::randomUnit();
        platform::msvcSrand(7);
        larder_shared::RainSprite::random().setSeed(11);
        larder4::AmbientButterfly::random().setSeed(13);
    }

    void TearDown() override
    {
        for (SpriteBase* s : sprites)
            s->release();
        // Customer's templates are static and outlive a test, so they are cleared before the
        // fixture gives up its references to those sprites.
        Customer::setTemplates(nullptr, nullptr, nullptr);
        for (SpriteBase* s : templates)
            s->release();
        canvas->release();
    }

    // Takes over the creator's reference, which TearDown releases. The order of calls is also the
    // order of stepping and drawing, so rearranging them can alter both the random draws and what
    // covers what.
    template <class T>
    T* keep(T* s)
    {
        sprites.push_back(s);
        return s;
    }

    void build()
    {
        // Despite the name this is a checkerboard of 10-pixel squares.
        window::ImageBase* stripes =
            drawn(100, 40, [](int32_t x, int32_t y) { return (x / 10 + y / 10) % 2 ? 0xFF3080C0u : 0xFFE0E0F0u; });
        // The two wipes differ only in direction and place. The picture is 40 pixels high, so tops
        // at 8 and 56 keep them apart.
        for (bool revealing : {true, false}) {
            auto* fader = keep(new larder_shared::FaderSprite);
            fader->setImage(stripes);
            fader->setPosition(8, revealing ? 8 : 56);
            fader->revealing = revealing;
            fader->edgeWidth = 20;
            fader->step = 2;
            fader->position = 21;
        }
        stripes->release();

        auto* rain = keep(new larder_shared::RainSprite(larder_shared::kLarder4Rain));
        rain->setPosition(0, 0);
        rain->setUp("+iconfetti", 0);
        // The confetti runs 150 steps alone so that it is well under way when the others start.
        // Negative frame numbers cannot coincide with the 1 to 24 of the shared loop below.
        for (int32_t frame = 1; frame <= 150; ++frame)
            sprite_test::step(*rain, -frame);

        window::ImageBase* twinkle = discs(4, 12, 0xFFFFF080u);
        for (int32_t i = 0; i < 3; ++i) {
            auto* sparkle = keep(new larder_shared::SparkleSprite);
            sparkle->setImageGrid(twinkle, 4, 1);
            sparkle->start(75, 140 + 30 * i, 30, 1, 4.0 * i, 0.1 * i);
        }
        twinkle->release();

        window::ImageBase* wings = discs(4, 20, 0xFFC060E0u);
        auto* wingTemplate = new sprite::AnimateSprite(wings, 4, 1);
        wings->release();
        for (int32_t i = 0; i < 3; ++i) {
            auto* butterfly = keep(new larder4::AmbientButterfly(wingTemplate));
            butterfly->setPosition(230 + 25 * i, 20 + 30 * i);
        }
        wingTemplate->release();

        window::ImageBase* glow = discs(1, 6, 0xFFA0FF60u);
        for (int32_t i = 0; i < 2; ++i) {
            auto* firefly = keep(new larder4::Fireflies);
            firefly->setImage(glow);
            // The centres are 60 pixels apart and the radii 20 and 30, so the orbits do not meet.
            // One firefly goes clockwise and the other does not, which covers both settings.
            firefly->setOrbit(60 + 60 * i, 150, 20 + 10 * i, 0.5 * i, 1);
            firefly->setClockwise(i == 0);
        }
        glow->release();

        // Ten cells of 100 by 60, each an ellipse 45 pixels to either side of its centre and 27
        // above and below, so a clear margin remains around it. The colour darkens a little from
        // cell to cell.
        window::ImageBase* bubbleStrip = drawn(1000, 60, [](int32_t x, int32_t y) {
            const int32_t cx = x % 100 - 50, cy = y - 30;
            return cx * cx * 9 + cy * cy * 25 <= 45 * 45 * 9 ? 0xFFF8F8F0u - uint32_t(x / 100) * 0x00080800u : 0u;
        });
        auto* bubble = new sprite::AnimateSprite(bubbleStrip, 10, 1);
        auto* binoculars = new sprite::AnimateSprite(discs(2, 10, 0xFF303030u), 2, 1);
        // The strip was made inside the constructor call and has no variable of its own, so its
        // creating reference is dropped through the sprite's field.
        binoculars->image->release();
        bubbleStrip->release();
        auto* label = new sprite::NewFontSprite;
        label->setImages(font.strip, font.table);
        // This list exists only for the release in TearDown, so its order is free; the call below
        // takes the label second and the binoculars third.
        templates = {bubble, binoculars, label};
        Customer::setTemplates(bubble, label, binoculars);
        auto* customer = keep(new Customer(0));
        auto* wanted = new larder4::ShopItemSprite;
        window::ImageBase* pear = discs(1, 30, 0xFF90C030u);
        wanted->setImage(pear);
        pear->release();
        util::Vector pictures(1);
        pictures.addElement(wanted);
        wanted->release();
        customer->setRequest(pictures, {1}, 2, "pear@4");
        customer->showRequest();
        customer->setPosition(200, 160);
        customer->showHint();

        // Butterflies fly fast: a few frames keep them in the picture.
        for (int32_t frame = 1; frame <= 24; ++frame)
            for (SpriteBase* s : sprites)
                if (frame <= 6 || !dynamic_cast<larder4::AmbientButterfly*>(s))
                    sprite_test::step(*s, frame);
    }

    testing_support::Picture paint()
    {
        // An opaque background over the whole screen gives the transparent parts of the sprites a
        // fixed colour to show.
        screen.fill(0xFF182028u);
        for (SpriteBase* s : sprites)
            s->draw(&screen);
        // Every graphics state a sprite opens while drawing must be closed again, or its settings
        // could carry over into the sprites drawn after it.
        EXPECT_EQ(screen.openStates(), 0);
        return {screen.width(), screen.height(), screen.pixels()};
    }

    using Customer = larder4::Customer;
    lang_test::ArchiveFixture archive;
    larder4::Larder4Canvas* canvas = new larder4::Larder4Canvas;
    // The label uses this font's strip and table. Members are destroyed after TearDown has run, so
    // the font is still there when the label is released.
    sprite_test::BitmapFont font;
    testing_support::SoftwareScreenGraphics screen{320, 240};
    std::vector<SpriteBase*> sprites;
    std::vector<SpriteBase*> templates;
};

TEST_F(AmbientGallery, TheSceneSpritesDrawAsTheGoldenPicture)
{
    build();
    // With no difference allowed, a changed seed, step count or sprite order can fail the test
    // even if the drawing code is untouched.
    EXPECT_TRUE(testing_support::matchesGolden(paint(), QM_GOLDEN_DIR "/ambient_gallery.png", 0));
}

} // namespace
