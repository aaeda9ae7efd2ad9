/*
 * Checks which presses hit a FindableItemBase and where they go. An item with a threshold is hit
 * on pixels whose alpha reaches trunc(threshold * 255 + 0.5), read from a mask that items of one
 * picture and threshold share; without a threshold its whole rectangle counts. A hit is reported
 * to the round that is the current scene, and the press then goes on to whatever lies beneath.
 * Most tests use a row of eight pixels with alphas just below and at the limits.
 */
#include "games/nookery_shared/FindableItemBase.h"

#include "engine/media/image/Mask.h"
#include "games/nookery_shared/tests/ItemTestSupport.h"
#include "testing/InputTestSupport.h"

#include <vector>

using namespace Vantor;
using item_test::ItemRoundTest;
using nookery_shared::FindableItemBase;

namespace {

using Item = item_test::TestItem;

// Alphas either side of the solid limits of thresholds 0.01, 0.1, 0.75, 0.9.
const std::vector<int> kAlphas = {2, 3, 25, 26, 190, 191, 228, 229};

struct FindableItemBaseTest : ItemRoundTest {
    SmartPtr<Item> item(float x, float y, const std::shared_ptr<Image>& image)
    {
        // Items become children of the round in the order they are made, so a later one lies above
        // an earlier one.
        SmartPtr<Item> made(new Item(x, y, image));
        made->becomeChildOf(round.get());
        return made;
    }
    std::shared_ptr<Image> alphaRow()
    {
        std::vector<std::uint32_t> pixels;
        // Pixel i gets kAlphas[i] in its top byte, over one colour. Each call makes a new image,
        // which the test of shared masks needs for its second picture.
        for (int alpha : kAlphas)
            pixels.push_back(static_cast<std::uint32_t>(alpha) << 24 | 0x336699u);
        return picture("row", static_cast<int>(kAlphas.size()), 1, pixels);
    }
    // Which of the row's pixels a press hits.
    std::vector<bool> hits(const Item& row) const
    {
        std::vector<bool> out;
        // Aims at the centre of each pixel, half a unit from either edge, so rounding cannot move
        // the point to a neighbour.
        for (std::size_t i = 0; i < kAlphas.size(); ++i)
            out.push_back(row.isInside({row.x() + static_cast<float>(i) + 0.5f, row.y() + 0.5f}));
        return out;
    }
};

TEST_F(FindableItemBaseTest, APixelIsSolidFromThresholdTimes255PlusAHalfTruncated)
{
    struct Case {
        float threshold;
        std::vector<bool> solid;
    };
    // The limits come out as 3, 26, 191 and 229. For 0.75 that is 191.25 + 0.5 = 191.75, cut to
    // 191, so alpha 190 misses and 191 hits.
    const Case cases[] = {
        {0.01f, {false, true, true, true, true, true, true, true}},
        {0.1f, {false, false, false, true, true, true, true, true}},
        {0.75f, {false, false, false, false, false, true, true, true}},
        // 0.9f x 255 is just below 229.5: single precision would make it 230.
        {0.9f, {false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        auto row = item(100, 50, alphaRow());
        row->setThreshold(c.threshold);
        EXPECT_EQ(hits(*row), c.solid) << c.threshold;
    }
}

TEST_F(FindableItemBaseTest, ANewThresholdRebuildsTheMaskBuiltFromTheImage)
{
    auto row = item(0, 0, alphaRow());
    row->setThreshold(0.1f);
    EXPECT_TRUE(row->isInside({3.5f, 0.5f})) << "alpha 26";
    // The limit rises from 26 to 191. Pixel 3 with alpha 26 was just hit, so a mask kept from the
    // old threshold would fail the next check.
    row->setThreshold(0.75f);
    EXPECT_FALSE(row->isInside({3.5f, 0.5f}));
    EXPECT_TRUE(row->isInside({5.5f, 0.5f})) << "alpha 191";
}

TEST_F(FindableItemBaseTest, WithoutAThresholdTheWholeQuadHitsAndAnItemWithoutSizeNever)
{
    // All 16 pixels are transparent, so a hit can come from the rectangle alone, which runs from
    // 10 to 14 on both axes.
    auto clear = item(10, 10, picture("clear", 4, 4, std::vector<std::uint32_t>(16, 0)));
    EXPECT_TRUE(clear->isInside({10, 10}));
    EXPECT_TRUE(clear->isInside({13.9f, 13.9f}));
    EXPECT_FALSE(clear->isInside({14.1f, 12}));
    EXPECT_FALSE(clear->isInside({9.9f, 12}));
    clear->setThreshold(0.01f);
    EXPECT_FALSE(clear->isInside({12, 12})) << "a transparent pixel once a threshold is set";

    // Without an image the size is 0, so not even the item's own corner is inside, with or without
    // a threshold.
    auto imageless = item(10, 10, nullptr);
    EXPECT_FALSE(imageless->isInside({10, 10}));
    imageless->setThreshold(0.01f);
    EXPECT_FALSE(imageless->isInside({10, 10}));
}

TEST_F(FindableItemBaseTest, APressOnSolidPixelsReachesTheRoundAndEveryListenerBeneath)
{
    input_test::Log log;
    SmartPtr<input_test::ListenerNode> beneath(new input_test::ListenerNode("beneath", log));
    beneath->becomeChildOf(round.get());
    const std::uint32_t solid = 0xFF000000u;
    auto back = item(0, 0, picture("back", 2, 2, {solid, solid, solid, solid}));
    // The front item's left column is transparent.
    auto front = item(0, 0, picture("front", 2, 2, {0, solid, 0, solid}));
    back->setThreshold(0.01f);
    front->setThreshold(0.01f);

    // Column 1 is solid in both items, so both are reported, and the listener below still gets the
    // press, at whole coordinates.
    press(1.5f, 0.5f);
    EXPECT_EQ(round->pressed, (std::vector<FindableItemBase*>{front.get(), back.get()})) << "topmost first";
    EXPECT_EQ(log, (input_test::Log{"beneath:down@1,0"})) << "never consumed";

    round->pressed.clear();
    press(0.5f, 0.5f);
    EXPECT_EQ(round->pressed, (std::vector<FindableItemBase*>{back.get()}));

    round->pressed.clear();
    // The press falls on a solid pixel of the front item, so its absence from the list is due to
    // this flag and not to the mask.
    front->passesPresses = true;
    press(1.5f, 1.5f);
    EXPECT_EQ(round->pressed, (std::vector<FindableItemBase*>{back.get()})) << "an item that takes no presses";
}

TEST_F(FindableItemBaseTest, WithNoRoundCurrentAPressIsDropped)
{
    auto hit = item(0, 0, picture("solid", 1, 1, {0xFF000000u}));
    scenes->addScene(new Scene(), "PLAIN");
    scenes->gotoScene("PLAIN");
    step(10);
    // Calls the handler directly, as the item belongs to a scene that is no longer current. It
    // returns false, so the press is not consumed either.
    EXPECT_FALSE(hit->onLeftDown(MouseMessageData(0.5f, 0.5f)));
    EXPECT_TRUE(round->pressed.empty());
}

TEST_F(FindableItemBaseTest, ACopyKeepsThresholdAndMaskAndStartsWithFreshInputFlags)
{
    auto original = item(0, 0, alphaRow());
    original->setThreshold(0.75f);
    ASSERT_TRUE(original->isInside({5.5f, 0.5f}));
    // Both flags are set against their defaults, so the copy's values show that they were not
    // copied.
    original->selfInputActive = false;
    original->modal = true;
    Item copy(*original);
    EXPECT_FLOAT_EQ(copy.hitMaskThreshold(), 0.75f);
    EXPECT_EQ(copy.mask(), original->mask()) << "the built mask is shared";
    EXPECT_TRUE(copy.selfInputActive);
    EXPECT_FALSE(copy.modal);
    // Pixel 4 has alpha 190, one below the limit of 191, so the copy tests with the original's
    // threshold.
    EXPECT_FALSE(copy.isInside({4.5f, 0.5f}));
}

// The bonus drawer holds up to thousands of items of one junk picture: items
// of one picture and threshold test one mask, each threshold its own.
TEST_F(FindableItemBaseTest, ItemsOfOnePictureAndThresholdShareOneMask)
{
    const std::shared_ptr<Image> picture = alphaRow();
    auto first = item(0, 0, picture);
    auto second = item(20, 0, picture);
    auto stricter = item(40, 0, picture);
    auto other = item(60, 0, alphaRow());
    for (const auto& [row, threshold] :
         {std::pair{first, 0.1f}, std::pair{second, 0.1f}, std::pair{stricter, 0.75f}, std::pair{other, 0.1f}})
        row->setThreshold(threshold);
    EXPECT_EQ(hits(*first), (std::vector<bool>{false, false, false, true, true, true, true, true}));
    EXPECT_EQ(hits(*second), hits(*first));
    EXPECT_EQ(hits(*stricter), (std::vector<bool>{false, false, false, false, false, true, true, true}));
    // The result is not needed: the hit tests make sure this item has its mask before the masks
    // are compared.
    hits(*other);
    // Without this check two missing masks would compare equal and pass as shared.
    ASSERT_TRUE(first->mask());
    EXPECT_EQ(second->mask(), first->mask());
    EXPECT_NE(stricter->mask(), first->mask()) << "another threshold";
    EXPECT_NE(other->mask(), first->mask()) << "another picture";
    stricter->setThreshold(0.1f);
    EXPECT_EQ(hits(*stricter), hits(*first));
    EXPECT_EQ(stricter->mask(), first->mask()) << "a new threshold finds the shared mask";
}

TEST_F(FindableItemBaseTest, TheTextFormQuotesTheItemsName)
{
    auto named = item(3, 4, nullptr);
    const std::string text = named->toString();
    // Names Sprite's version explicitly, so the expected text is the base class's form followed by
    // the item's quoted name.
    EXPECT_EQ(text, named->Sprite::toString() + " \"cup\"; ");
}

} // namespace
