// A small dialog of image, animation and button sprites drawn through the
// software screen graphics while it tweens, answers the pointer and fades,
// compared pixel for pixel with golden pictures (QM_UPDATE_GOLDEN=1 writes
// them anew).
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "testing/GoldenImage.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

using sprite::AnimateSprite;
using sprite::ButtonMixin;
using sprite::ButtonSprite;
using sprite::DialogSprite;
using sprite::FancyContainer;
using sprite::ImageSprite;
using sprite::SpriteBase;
using sprite_test::makeImage;

namespace {

constexpr uint32_t background = 0xFF202830u;

// Components must lie in 0 to 255, since nothing is masked: 256 for green would spill into red.
// rgb(40, 60, 140) gives 0xFF283C8C.
uint32_t rgb(int32_t r, int32_t g, int32_t b)
{
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A disc of the colour on transparent ground, its edge pixels half opaque.
uint32_t disc(int32_t x, int32_t y, int32_t size, uint32_t colour)
{
    // Distances are doubled so that the centre of an even size can lie between two pixels without
    // fractions, which makes r four times the squared radius. For size 24, r is 576 and the solid
    // limit 432: pixel (0, 12) has d = 530 and is half opaque, pixel (0, 0) has d = 1058 and is
    // clear.
    const int32_t dx = 2 * x + 1 - size, dy = 2 * y + 1 - size, d = dx * dx + dy * dy, r = size * size;
    if (d < r * 3 / 4)
        return colour;
    return d < r ? (colour & 0x00FFFFFFu) | 0x80000000u : 0u;
}

// The references that come from new stay in owned until TearDown; the dialog is a plain member and
// is destroyed only after that. The named pointers merely repeat entries of owned, so they must
// not be released separately.
class DialogDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.setSize(240, 160);
        dialog.setPosition(40, 40);

        // Red runs from 40 to 219 across and green from 60 to 179 down, so a shifted or flipped
        // ground shows in the comparison.
        window::ImageBase* ground =
            makeImage(240, 160, [](int32_t x, int32_t y) { return rgb(40 + x * 180 / 240, 60 + y * 120 / 160, 140); });
        add("Ground", image(ground, 0, 0));
        ground->release();

        // Four 24 x 24 cells: discs of four colours.
        const uint32_t colours[] = {rgb(255, 80, 80), rgb(80, 255, 80), rgb(80, 80, 255), rgb(255, 255, 80)};
        // x / 24 chooses the cell and x % 24 the column within it: x = 50 is column 2 of cell 2,
        // the blue disc.
        window::ImageBase* strip =
            makeImage(96, 24, [&](int32_t x, int32_t y) { return disc(x % 24, y, 24, colours[x / 24]); });
        animation = new AnimateSprite(strip, 4, 1);
        animation->setPosition(16, 16);
        animation->playAnimation(0, -1, -1, 2, false, 1);
        add("Lamp", animation);
        strip->release();

        // Three 48 x 20 cells: up, over, disabled.
        const uint32_t faces[] = {rgb(200, 200, 200), rgb(255, 220, 60), rgb(90, 90, 90)};
        window::ImageBase* buttonCells = makeImage(144, 20, [&](int32_t x, int32_t y) {
            const bool rim = x % 48 == 0 || x % 48 == 47 || y == 0 || y == 19;
            return rim ? rgb(20, 20, 20) : faces[x / 48];
        });
        button = new ButtonSprite;
        button->setImageGrid(buttonCells, 3, 1);
        // The first three numbers are cell indices: 1 for over, 0 for up and 2 for disabled,
        // matching the order of faces.
        button->setStateFrames(1, 0, 2, -1, -1, -2, -2);
        button->setPosition(16, 124);
        button->enable(true);
        add("Go", button);
        buttonCells->release();

        // An arrow with alpha, turned and enlarged.
        window::ImageBase* arrowImage = makeImage(32, 16, [](int32_t x, int32_t y) {
            // The shaft has half = 3, which covers rows 5 to 10. The head starts at x = 20 with
            // half = 7, rows 1 to 14, and narrows to rows 7 and 8 at x = 29; the division leaves
            // the last two columns empty.
            const int32_t half = x < 20 ? 3 : (31 - x) * 8 / 12;
            return std::abs(2 * y + 1 - 16) <= 2 * half ? rgb(250, 250, 250) : 0u;
        });
        arrow = image(arrowImage, 150, 30);
        arrow->rotateBy(30);
        arrow->setUniformScale(1.5);
        add("Arrow", arrow);

        // A mirrored copy of the arrow, darkened by its colour balance.
        mirrored = image(arrowImage, 150, 70);
        mirrored->setFlipType(SpriteBase::flipHorizontal);
        mirrored->setColorBalance(128, 64, 64, 128);
        add("Back", mirrored);
        arrowImage->release();

        // A half-transparent, turned panel holding a disc.
        panel = new FancyContainer(80, 50);
        panel->setPosition(140, 100);
        panel->rotateBy(15);
        // 64 is half strength, 128 being full; the nested container test below works out the same
        // scale.
        panel->setAlphaBalance(64);
        window::ImageBase* panelGround = sprite_test::solidImage(80, 50, rgb(250, 250, 250));
        window::ImageBase* panelDisc =
            makeImage(30, 30, [](int32_t x, int32_t y) { return disc(x, y, 30, rgb(200, 0, 0)); });
        ImageSprite* fill = image(panelGround, 0, 0);
        ImageSprite* dot = image(panelDisc, 10, 10);
        // Each call puts its sprite on top, so the disc has to follow the fill or it would be
        // covered.
        panel->bringToFront(fill);
        panel->bringToFront(dot);
        // Neither sprite goes into owned: from here on the panel is what keeps them for the later
        // paints.
        fill->release();
        dot->release();
        panelGround->release();
        panelDisc->release();
        add("Panel", panel);
    }
    void TearDown() override
    {
        for (SpriteBase* s : owned)
            s->release();
    }

    // The caller receives the reference from new and must pass the sprite to add() or release it.
    ImageSprite* image(window::ImageBase* picture, int32_t x, int32_t y)
    {
        auto* sprite = new ImageSprite;
        sprite->setImage(picture);
        sprite->setPosition(x, y);
        return sprite;
    }
    // Later additions lie above earlier ones, and the name is what a pressed button leaves in the
    // dialog's command.
    void add(const char* name, SpriteBase* sprite)
    {
        dialog.addNamedSprite(name, sprite);
        owned.push_back(sprite);
    }
    // The counter runs on between calls: frames(3) followed by frames(4) steps through 1 to 3 and
    // then 4 to 7.
    void frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            sprite_test::step(dialog, ++frame);
    }
    testing_support::Picture paint()
    {
        // The screen keeps its pixels between paints, so translucent sprites would otherwise blend
        // with the previous picture.
        screen.fill(background);
        dialog.draw(&screen);
        // A draw that saves a graphics state without restoring it would leave the count above
        // zero.
        EXPECT_EQ(screen.openStates(), 0);
        return {screen.width(), screen.height(), screen.pixels()};
    }
    // Reads what the last paint() left, so a test must paint first.
    uint32_t pixel(int32_t x, int32_t y) const { return screen.pixels()[size_t(y * screen.width() + x)]; }
    int32_t pointer(int32_t id, int32_t x, int32_t y)
    {
        window::Event* e = sprite_test::pointerEvent(id, x, y);
        // Id 2 goes to the move handler, whose bool becomes 0 or 1; other ids count as presses and
        // return the dialog's own code.
        const int32_t r = id == 2 ? int32_t(dialog.mouseMoved(e)) : dialog.mousePressed(e);
        e->release();
        return r;
    }

    // The dialog covers (40, 40) to (280, 200), which leaves a 40 pixel border where stray drawing
    // would show.
    testing_support::SoftwareScreenGraphics screen{320, 240};
    DialogSprite dialog;
    AnimateSprite* animation = nullptr;
    ButtonSprite* button = nullptr;
    ImageSprite* arrow = nullptr;
    ImageSprite* mirrored = nullptr;
    FancyContainer* panel = nullptr;
    std::vector<SpriteBase*> owned;
    int32_t frame = 0;
};

TEST_F(DialogDrawing, ChildrenDrawInTheDialogsSpace)
{
    const testing_support::Picture picture = paint();
    EXPECT_TRUE(testing_support::matchesGolden(picture, QM_GOLDEN_DIR "/dialog_start.png", 0));
    EXPECT_EQ(pixel(39, 39), background);
    EXPECT_EQ(pixel(40, 40), rgb(40, 60, 140)); // the ground's first pixel at the dialog's corner
    EXPECT_EQ(pixel(40 + 16 + 12, 40 + 16 + 12), rgb(255, 80, 80)); // the lamp's first cell
    EXPECT_EQ(pixel(40 + 16 + 20, 40 + 124 + 10), rgb(200, 200, 200)); // the button, up
}

TEST_F(DialogDrawing, TweensMoveTheSpritesBetweenPaints)
{
    arrow->setDestination(180, 10, 8);
    mirrored->setAlphaDestination(0, 8, true);
    // The panel starts at 15 degrees, so reaching 360 means turning 345 degrees in the eight
    // steps.
    panel->setRotationDestination(0, 8);
    // Four of eight steps: the picture catches all three tweens under way, and the next four
    // finish them.
    frames(4);
    EXPECT_EQ(animation->currentFrame, 2);
    EXPECT_TRUE(testing_support::matchesGolden(paint(), QM_GOLDEN_DIR "/dialog_mid_tween.png", 0));
    frames(4);
    EXPECT_EQ(arrow->x(), 180);
    EXPECT_FALSE(mirrored->visible);
    EXPECT_DOUBLE_EQ(panel->rotation, 360.0); // the long way up to a full turn
}

TEST_F(DialogDrawing, ButtonShowsItsHoverLookAndAnswersTheClick)
{
    // The screen point (80, 170) is (24, 6) within the button. The move has to precede the paint,
    // as it brings on the over face.
    EXPECT_TRUE(pointer(2, 40 + 40, 40 + 130));
    EXPECT_EQ(button->state, ButtonMixin::over);
    EXPECT_EQ(pointer(1, 40 + 40, 40 + 130), 1);
    EXPECT_STREQ(dialog.command.c_str(), "Go");
    const testing_support::Picture picture = paint();
    EXPECT_TRUE(testing_support::matchesGolden(picture, QM_GOLDEN_DIR "/dialog_hover.png", 0));
    EXPECT_EQ(pixel(40 + 16 + 20, 40 + 124 + 10), rgb(255, 220, 60));
}

TEST_F(DialogDrawing, FadingDialogDrawsThroughAndThenNotAtAll)
{
    dialog.fadeOut();
    // Down from 128 to 68 is 20 a step; at that rate six steps leave 8 and the seventh ends the
    // fade.
    frames(3); // alpha 68
    EXPECT_TRUE(testing_support::matchesGolden(paint(), QM_GOLDEN_DIR "/dialog_fading.png", 0));
    frames(4);
    EXPECT_FALSE(dialog.visible);
    const testing_support::Picture empty = paint();
    EXPECT_TRUE(std::all_of(empty.pixels.begin(), empty.pixels.end(), [](uint32_t p) { return p == background; }));
}

TEST(ContainerDrawing, NestedContainersMultiplyTheirAlpha)
{
    // White inside a container of alpha 64 inside another of alpha 64, on
    // black: a quarter of the white shows.
    testing_support::SoftwareScreenGraphics screen(8, 8);
    // These sprites live on the stack, so they must be detached before the scope ends.
    FancyContainer outer(8, 8), inner(8, 8);
    window::ImageBase* white = sprite_test::solidImage(8, 8, 0xFFFFFFFFu);
    ImageSprite fill;
    fill.setImage(white);
    inner.bringToFront(&fill);
    outer.bringToFront(&inner);
    outer.setAlphaBalance(64);
    inner.setAlphaBalance(64);
    outer.draw(&screen);
    // 255 * 64 / 128 * 64 / 128 is about 64, or 0x40. With the inner container at 128 only one
    // halving remains, giving 0x80.
    EXPECT_EQ(screen.pixels()[0], 0xFF404040u);
    inner.setAlphaBalance(128);
    // Without a fresh black ground the second draw would blend over the 0x40 grey and come out
    // brighter.
    screen.fill(0xFF000000u);
    outer.draw(&screen);
    EXPECT_EQ(screen.pixels()[0], 0xFF808080u);
    inner.removeSprite(&fill);
    outer.removeSprite(&inner);
    // Removal is completed by a step, so both containers get one while the removed sprites still
    // exist.
    sprite_test::step(inner, 1);
    sprite_test::step(outer, 1);
    white->release();
}

} // namespace
