// The bubble's label and category rules of both name formats, and the fit
// of a picture into the bubble.
#include "games/larder_shared/rules/ItemNameFormat.h"
#include "games/larder_shared/rules/PictureFit.h"

#include <gtest/gtest.h>

using larder_shared::kLarder2Names;
using larder_shared::kLarder4Names;

namespace {

TEST(ItemNameFormatTest, LabelsNameTheCountWithThePluralOrAnS)
{
    struct Case {
        const larder_shared::ItemNameFormat* format;
        const char* name;
        int32_t count;
        const char* label;
    };
    const Case cases[] = {
        {&kLarder4Names, "cherry!cherries@2", 1, "cherry"},
        {&kLarder4Names, "cherry!cherries@2", 3, "3 cherries"},
        {&kLarder4Names, "plum", 2, "2 plums"},
        {&kLarder4Names, "pear@4", 1, "pear"},
        {&kLarder4Names, "pear@4", 2, "2 pears"},
        {&kLarder4Names, "fish!fish", 0, "fish"},
        {&kLarder2Names, "cherry*cherries:2", 3, "3 cherries"},
        {&kLarder2Names, "pear:4", 1, "pear"},
        {&kLarder2Names, "pear:4", 2, "2 pears"},
        // The other game's marks are plain letters.
        {&kLarder2Names, "cherry!cherries@2", 2, "2 cherry!cherries@2s"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.format->label(c.name, c.count).c_str(), c.label) << c.name << " x" << c.count;
}

TEST(ItemNameFormatTest, TheCategoryIsTheNumberAfterItsMark)
{
    EXPECT_EQ(kLarder4Names.category("cherry!cherries@2"), 2);
    EXPECT_EQ(kLarder4Names.category("plum"), 1);
    EXPECT_EQ(kLarder4Names.category("plum@"), 0);
    EXPECT_EQ(kLarder4Names.category("plum@x"), 0);
    EXPECT_EQ(kLarder4Names.category("plum@-3"), -3);
    EXPECT_EQ(kLarder2Names.category("pear:3"), 3);
}

TEST(PictureFitTest, PicturesFitWithTenPixelsToSpareAndNeverGrow)
{
    struct Case {
        int32_t bubbleW, bubbleH, pictureW, pictureH;
        double scale;
    };
    const Case cases[] = {
        {120, 100, 300, 100, 1.0 / 3.0}, // the width limits
        {120, 100, 50, 40, 1.0}, // small pictures keep their size
        {120, 100, 0, 0, 1.0}, // a picture without size is left as it is
        {120, 100, 0, 160, 0.5}, // only the height counts
        {20, 20, 300, 300, 1.0}, // a bubble without room limits nothing
        {120, 100, 10000000, 100, 0.01}, // never below a hundredth
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(larder_shared::pictureFit(c.bubbleW, c.bubbleH, c.pictureW, c.pictureH), c.scale)
            << c.pictureW << "x" << c.pictureH << " in " << c.bubbleW << "x" << c.bubbleH;
}

} // namespace
