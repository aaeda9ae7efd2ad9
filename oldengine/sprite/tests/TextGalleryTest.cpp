// Every kind of text, number, console, rectangle and particle sprite drawn
// together through the software screen graphics and compared pixel for
// pixel with a golden picture (QM_UPDATE_GOLDEN=1 writes it anew).
#include "oldengine/sprite/ExplosionSpritePSX.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/RectSprite.h"
#include "oldengine/sprite/RichTTYSprite.h"
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/sprite/tests/TextFixtures.h"
#include "oldengine/window/Font.h"
#include "platform/system/MsvcRand.h"
#include "testing/GoldenImage.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

namespace {

// The colour is opaque and not black, so sprites with black or transparent parts still stand out
// against it in the picture.
constexpr uint32_t galleryBackground = 0xFF182028u;

bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Fifteen 10 x 14 cells: colon, minus, symbol, comma, period, then the
// digits 0-9 as frames crossed by a bar at a height of their own.
window::ImageBase* digitStrip()
{
    return sprite_test::makeImage(150, 14, [](int32_t x, int32_t y) {
        const int32_t cell = x / 10, cx = x % 10;
        // The outer columns of each cell stay clear, which keeps neighbouring characters apart
        // when they are set side by side.
        if (cx == 0 || cx == 9)
            return 0u;
        const bool middle = within(cx, 3, 6);
        switch (cell) {
        case 0: return middle && (within(y, 3, 4) || within(y, 9, 10)) ? 0xFFFFD040u : 0u;
        case 1: return within(y, 6, 7) ? 0xFFFFD040u : 0u;
        case 2: return (y == 2 || y == 7 || y == 12 || cx == 4) ? 0xFFFFD040u : 0u;
        // Comma and period share one picture, so the golden image cannot tell a swap of these two.
        case 3:
        case 4: return middle && within(y, 10, 12) ? 0xFFFFD040u : 0u;
        // A digit is a frame on rows 1 and 12 and columns 1 and 8, plus the bar on row 2 + digit.
        // Digit 0 (cell 5) has it on row 2 and digit 9 (cell 14) on row 11, so the bar always lies
        // inside the frame and all ten digits differ.
        default: return (y == 1 || y == 12 || cx == 1 || cx == 8 || y == 2 + (cell - 5)) ? 0xFFE0F0FFu : 0u;
        }
    });
}

// Holds the sprites and what they draw with. The test calls build(), which creates, configures and
// steps the sprites, and then paint(), which draws them. The order of the keep() calls is both the
// step order and the paint order, so moving one can change the golden picture.
class TextGallery : public ::testing::Test {
protected:
    // The sprites go first, so the fixture's references to the font and the digit strip last
    // longer than the sprites that were given them.
    ~TextGallery() override
    {
        for (SpriteBase* s : sprites)
            s->release();
        arial->release();
        strip->release();
    }

    // Takes over the reference that came with new; the destructor gives it back. The sprite is
    // returned in its own type so that build() can go on to call methods SpriteBase may not have.
    template <class T>
    T* keep(T* sprite)
    {
        sprites.push_back(sprite);
        return sprite;
    }

    // Every generator the particles draw from, seeded.
    static void seed(sprite::ParticleSpritePSX& effect)
    {
        // This draw is thrown away. It comes before the seeds, so any state it touches in the
        // generators below is overwritten by them.
        util::randomUnit();
        platform::msvcSrand(5);
        effect.random.setSeed(3);
        sprite::RadialSpritePSX::sharedRandom().setSeed(9);
    }

    // Every input here is fixed: positions, texts, seeds and the number of steps. A change to any
    // of them may call for a new golden picture.
    void build()
    {
        auto* title = keep(new sprite::NewFontSprite);
        title->setImages(font.strip, font.table);
        title->setLeading(2);
        title->setKerning(1);
        title->setJustification(1);
        title->setText("Larder\nbitmap text");
        title->setPosition(80, 8);

        auto* field = keep(new sprite::NewFontSprite);
        field->setImages(font.strip, font.table);
        field->setText("name_");
        field->showCaret(true);
        // The phase is set by hand, so the caret starts from a known state.
        field->caretPhase = true;
        field->setPosition(8, 40);

        auto* turned = keep(new sprite::NewFontSprite);
        turned->setImages(font.strip, font.table);
        turned->setText("turned");
        turned->setColorBalance(128, 80, 160, 255);
        turned->setPosition(170, 14);
        turned->rotateBy(20);
        turned->setUniformScale(1.5);

        auto* plain = keep(new sprite::TextSprite(arial, window::ColorWin32(0xFFFFE060u),
                                                  window::ColorWin32(0xFF402060u), false, true));
        plain->setText("Boxed text");
        plain->setPosition(8, 82);

        auto* outlined = keep(new sprite::TextSprite(arial, window::ColorWin32(0xFFFFFFFFu),
                                                     window::ColorWin32(0xFF2050C0u), true, false));
        outlined->setText("Outlined");
        outlined->setPosition(120, 82);

        auto* shrunk = keep(new sprite::TextSprite(arial, window::ColorWin32(0xFF80FF80u),
                                                   window::ColorWin32(0xFF000000u), false, false));
        shrunk->setScale(0.75, 0.75);
        shrunk->setText("Scaled down");
        shrunk->setPosition(220, 82);

        // One positive value for each of the two special kinds and a negative one for the plain
        // kind, all on the same row and cut from the same digit strip.
        const struct {
            int32_t kind, value, x, y;
        } numbers[] = {{NumberSprite::kindMoney, 1234567, 8, 92},
                       {NumberSprite::kindClock, 3725, 130, 92},
                       {NumberSprite::plain, -98765, 210, 92}};
        for (const auto& n : numbers) {
            auto* number = keep(new sprite::NumberSprite(n.kind));
            number->setDigitStrip(strip);
            number->setValue(n.value);
            number->setPosition(n.x, n.y);
        }

        auto* console = keep(new sprite::RichTTYSprite);
        lang::IntArray* consoleNumbers =
            sprite_test::numbers({8, 112, 180, 60, 13, int32_t(0xFFC0C0C0u), int32_t(0xFF000010u)});
        console->init(nullptr, consoleNumbers);
        // The array is needed only for init, so the reference made here is given up straight
        // after.
        consoleNumbers->release();
        console->appendText("`Cff4040Alarm:`n the `bshop`/b opens at `c4f4nine`n; "
                            "`imind`/i the long line that wraps here.");

        // Half transparent, with alpha 0x80, and kept before the particles, so that they are
        // painted over it where they meet.
        auto* veil = keep(new sprite::RectSprite(60, 40, 0x80FF8000u));
        veil->setPosition(250, 190);

        auto* explosion = keep(new sprite::ExplosionSpritePSX(75));
        // Seeding has to come before restart and the steps, or the particles would differ from run
        // to run.
        seed(*explosion);
        explosion->setLifeSeconds(2.0, 0.0, 0.0);
        explosion->setColours(3, 0xFFFF2000u, 0xFFFFFF80u);
        explosion->particleSize = 2.0f;
        explosion->setPosition(240, 150);
        explosion->restart();

        auto* radial = keep(new sprite::RadialSpritePSX(8, 4));
        // Seeding again puts the common generators back to their start, so the set-up of this
        // effect does not depend on how many numbers the explosion has drawn so far.
        seed(*radial);
        radial->setPosition(110, 200);
        radial->setPattern(8, 4);

        // The frame loop is the outer one: all sprites take step 1 before any takes step 2.
        // Particles that share a generator therefore draw from it in turn, in keep() order.
        for (int32_t frame = 1; frame <= 6; ++frame)
            for (SpriteBase* s : sprites)
                sprite_test::step(*s, frame);
        // Painting starts from a known state of the shared generator, however many numbers the
        // steps took from it.
        sprite::RadialSpritePSX::sharedRandom().setSeed(21);
    }

    testing_support::Picture paint()
    {
        screen.fill(galleryBackground);
        for (SpriteBase* s : sprites)
            s->draw(&screen);
        // A sprite that opens a graphics state while drawing must close it again, or it would
        // affect whatever is drawn next.
        EXPECT_EQ(screen.openStates(), 0);
        return {screen.width(), screen.height(), screen.pixels()};
    }

    using SpriteBase = sprite::SpriteBase;
    using NumberSprite = sprite::NumberSprite;

    sprite_test::BitmapFont font;
    window::Font* arial = new window::Font("Arial", 1, 16, 0, 0, 0);
    window::ImageBase* strip = digitStrip();
    // The positions in build() are laid out for this size: the veil, for example, ends at 250 + 60
    // = 310 across and 190 + 40 = 230 down.
    testing_support::SoftwareScreenGraphics screen{320, 240};
    std::vector<SpriteBase*> sprites;
};

TEST_F(TextGallery, EveryKindDrawsAsTheGoldenPicture)
{
    // Called before build(), since the number sprites get their values there.
    NumberSprite::readSeparators();
    build();
    const testing_support::Picture picture = paint();
    // The last argument, 0, asks for an exact match; software drawing with fixed seeds can be
    // repeated to the pixel.
    EXPECT_TRUE(testing_support::matchesGolden(picture, QM_GOLDEN_DIR "/text_gallery.png", 0));
    // Nothing in the picture is missing for want of its images or fonts.
    for (SpriteBase* s : sprites)
        EXPECT_TRUE(s->isShowing()) << s->getClassName();
}

} // namespace
