/*
 * Checks a button that has a single picture for all its states and shows them by other means: a
 * second, additive draw as the glow, and a child sprite with a brown silhouette when disabled. The
 * tests set flags or send mouse messages, then read either the batches the recording renderer
 * received or the pixels of the silhouette. The last test calls makeSilhouette directly, without a
 * button.
 */
#include "games/nookery5/engine/OneFrameButton.h"

#include "engine/frame/runtime/Message.h"
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/VertexBufferSlice.h"
#include "games/nookery5/engine/Silhouette.h"
#include "testing/GameScreenTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vantor {
namespace {

using testing_support::MemoryImageData;

struct Drawn {
    std::uint32_t colour;
    int blendMode;
};

// One-frame buttons drawn by a recording renderer; their pictures are made
// pixel by pixel.
struct OneFrameButtonTest : testing_support::GameScreenTest {
    // A picture width x height, opaque red but for a transparent first column.
    std::shared_ptr<Image> picture(int width, int height, int frames = 1)
    {
        // The frames lie side by side in one strip, and x % width clears the first column of each:
        // three frames 4 wide make 12 pixels, with columns 0, 4 and 8 transparent.
        auto data = renderer->createImageData("picture", width * frames, height, false);
        auto& pixels = static_cast<MemoryImageData&>(*data);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * frames; ++x)
                pixels.setPixel(x, y, x % width == 0 ? 0x00FF0000u : 0xFFFF0000u);
        return std::make_shared<Image>(data, frames, frames);
    }
    // What one draw of the button sends to the renderer: a batch's first
    // vertex colour and its blend mode.
    std::vector<Drawn> drawn(OneFrameButton& button)
    {
        Graphics& graphics = *renderer->mainGraphics();
        // Earlier batches are dropped first, so the result holds this one draw and its size can be
        // compared with 1 or 2.
        renderer->clearRecording();
        graphics.beginFrame();
        button.draw(graphics);
        graphics.endFrame();
        std::vector<Drawn> result;
        for (const auto& batch : renderer->batches())
            result.push_back({renderer->vertices(batch).front().colour, batch.slice.blendMode});
        return result;
    }
    static std::uint32_t pixel(const Image& image, int x, int y)
    {
        return static_cast<const MemoryImageData&>(*image.frame(0)->imageData()).pixel(x, y);
    }

    // Covers 10 to 14 across and 20 to 23 down, so the clicks sent to 12, 21 land inside it.
    SmartPtr<OneFrameButton> button = new OneFrameButton(10.0f, 20.0f, picture(4, 3));
};

// The callback is a plain function that can carry no state, so it counts in a global, which a test
// has to reset before use.
int clicks = 0;
void countClick(ToStringable*, ToStringable*) { ++clicks; }

TEST_F(OneFrameButtonTest, EveryStateShowsTheFirstFrameOfAManyFramedPicture)
{
    button->setImage(picture(4, 3, 3));
    EXPECT_FALSE(button->isValidFrameCount(3));
    EXPECT_TRUE(button->isValidFrameCount(1));
    for (std::uint32_t flags : {0u, 1u, 2u, 3u, 4u, 5u}) {
        // All three flags are cleared before each round, so no state is carried over from the
        // round before.
        button->setFlag(Button::kOver | Button::kPressed | Button::kDisabled, false);
        button->setFlag(flags, true);
        EXPECT_EQ(button->currentFrame(), 0) << "flags " << flags;
    }
}

TEST_F(OneFrameButtonTest, OverOrPressedGlowsAdditivelyAndAsksForTheHand)
{
    // A half-transparent colour, so that the alpha passed on to the glow can be told from full
    // opacity.
    button->setColor32(0x80FFFFFFu);
    const std::vector<Drawn> plain = drawn(*button);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].colour, 0x80FFFFFFu);
    EXPECT_EQ(plain[0].blendMode, kBlendAlpha);

    for (std::uint32_t flag : {Button::kOver, Button::kPressed}) {
        button->setFlag(flag, true);
        EXPECT_TRUE(button->isHighlighted());
        EXPECT_TRUE(button->cursorRaised());
        const std::vector<Drawn> lit = drawn(*button);
        ASSERT_EQ(lit.size(), 2u);
        // The top byte, 80, comes from the node's colour, and the remaining 7C5516 is the glow's
        // own.
        EXPECT_EQ(lit[1].colour, 0x807C5516u) << "the glow keeps the node's alpha";
        EXPECT_EQ(lit[1].blendMode, kBlendAdditive);
        EXPECT_EQ(button->color().packed(), 0x80FFFFFFu) << "the node's own colour is untouched";
        button->setFlag(flag, false);
        EXPECT_FALSE(button->cursorRaised());
        EXPECT_EQ(drawn(*button).size(), 1u);
    }
}

TEST_F(OneFrameButtonTest, DisabledShowsABrownSilhouetteInPlaceOfThePicture)
{
    // The pointer flag is set first and stays set, to show that being disabled wins over it.
    button->setFlag(Button::kOver, true);
    button->setEnabled(false);
    EXPECT_FALSE(button->isHighlighted()) << "a disabled button does not glow, even under the pointer";
    EXPECT_FALSE(button->cursorRaised());
    // The overlay is a child node and is not part of the button's own draw, so it does not show up
    // among these batches.
    EXPECT_TRUE(drawn(*button).empty()) << "nothing of the button's own picture";

    Sprite* overlay = button->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), button.get());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FLOAT_EQ(overlay->color().alpha(), 0.8f);
    // The button stands at 10, 20, but a child's position counts from its parent, so 0, 0 lays the
    // overlay exactly over it.
    EXPECT_EQ(overlay->x(), 0.0f);
    EXPECT_EQ(overlay->y(), 0.0f);
    ASSERT_NE(overlay->image(), nullptr);
    EXPECT_EQ(overlay->width(), 4.0f);
    EXPECT_EQ(overlay->height(), 3.0f);
    EXPECT_EQ(pixel(*overlay->image(), 0, 1), 0x00695A2Eu) << "the picture's transparent column stays clear";
    // The silhouette takes only alpha from the picture: column 0 keeps 00 and column 2 gets FF,
    // both over the same 695A2E.
    EXPECT_EQ(pixel(*overlay->image(), 2, 1), 0xFF695A2Eu);

    // Each disabled look is made anew; enabling hides it and the picture returns.
    const std::shared_ptr<Image> first = overlay->image();
    button->setFlag(Button::kPressed, true);
    EXPECT_NE(overlay->image(), first);
    button->setFlag(Button::kPressed, false);
    button->setEnabled(true);
    EXPECT_EQ(button->overlay(), overlay) << "the node is reused";
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(drawn(*button).size(), 2u) << "the pointer still rests on it: the picture and its glow";
    EXPECT_TRUE(button->cursorRaised());
}

TEST_F(OneFrameButtonTest, AButtonWithoutSizeGetsASilhouetteWithoutSize)
{
    SmartPtr<OneFrameButton> empty = new OneFrameButton(0.0f, 0.0f, nullptr);
    empty->setEnabled(false);
    ASSERT_NE(empty->overlay(), nullptr);
    EXPECT_EQ(empty->overlay()->width(), 0.0f);
    EXPECT_EQ(empty->overlay()->height(), 0.0f);
}

TEST_F(OneFrameButtonTest, AButtonSizedBeyondAnyImageGetsASilhouetteWithoutPicture)
{
    // A size from the layout that no int holds asks for an image the renderer refuses.
    button->setSize(3e9f, 1e30f);
    button->setEnabled(false);
    // makeSilhouette returns null when it gets no image, and the button still keeps an overlay
    // node, only without a picture.
    ASSERT_NE(button->overlay(), nullptr);
    EXPECT_EQ(button->overlay()->image(), nullptr);
}

TEST_F(OneFrameButtonTest, TheClickComesOnReleaseAndNeverWhileDisabled)
{
    button->callback = countClick;
    clicks = 0;
    // The press is accepted but calls nothing yet; the callback waits for the release.
    EXPECT_TRUE(button->onLeftDown(MouseMessageData(12.0f, 21.0f)));
    EXPECT_EQ(clicks, 0);
    button->onLeftUp(MouseMessageData(12.0f, 21.0f));
    EXPECT_EQ(clicks, 1);

    button->setEnabled(false);
    // The handlers are called directly, so it is the button itself that has to ignore them while
    // disabled.
    button->onLeftDown(MouseMessageData(12.0f, 21.0f));
    button->onLeftUp(MouseMessageData(12.0f, 21.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(OneFrameButtonTest, ASilhouetteCarriesTheSourceAlphaOverTheOverlapOnly)
{
    struct Case {
        int width, height;
        bool withSource;
        std::uint32_t inside, outside;
    };
    // The source is 4 x 3 with a transparent first column.
    const Case cases[] = {
        {6, 5, true, 0xFF695A2Eu, 0x00695A2Eu}, // larger: the rest stays transparent
        {2, 2, true, 0xFF695A2Eu, 0xFF695A2Eu}, // smaller: clipped to the silhouette
        {3, 3, false, 0x00695A2Eu, 0x00695A2Eu},
    };
    const std::shared_ptr<Image> source = picture(4, 3);
    for (const Case& c : cases) {
        // At 6 x 5 only the first 4 x 3 pixels receive alpha, so 1, 1 is opaque and the corner 5,
        // 4 is clear. At 2 x 2 the corner is 1, 1 itself and opaque.
        const std::shared_ptr<Image> silhouette =
            makeSilhouette(*renderer, c.withSource ? source->frame(0).get() : nullptr, c.width, c.height);
        ASSERT_NE(silhouette, nullptr);
        EXPECT_EQ(silhouette->frame(0)->width(), c.width);
        // Pixel 0, 0 is clear in every case, either from the source's transparent first column or
        // because there is no source.
        EXPECT_EQ(pixel(*silhouette, 0, 0), 0x00695A2Eu) << c.width;
        EXPECT_EQ(pixel(*silhouette, 1, 1), c.inside) << c.width;
        EXPECT_EQ(pixel(*silhouette, c.width - 1, c.height - 1), c.outside) << c.width;
    }
}

} // namespace
} // namespace Vantor
