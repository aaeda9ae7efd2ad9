#include "games/larder/engine/Font.h"
#include "games/larder/engine/FontMetrics.h"

#include <gtest/gtest.h>

namespace {

// The size of a font is the height of its characters, the em: a line of
// text, with the face's own leading, stands taller than the size.
TEST(LarderFont, SizeIsTheHeightOfTheCharactersNotOfTheLine)
{
    for (int32_t size : {12, 20, 40}) {
        auto* font = new larder::Font(0, "DejaVu Sans", size);
        larder::FontMetrics* metrics = font->getFontMetrics();
        ASSERT_NE(metrics, nullptr);
        EXPECT_GT(metrics->getAscent() + metrics->getDescent(), size) << size;
        metrics->release();
        font->release();
    }
}

} // namespace
