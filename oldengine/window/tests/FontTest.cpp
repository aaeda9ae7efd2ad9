/*
 * Checks how a font passes its size and style to the platform font, how its shared metrics measure
 * text, which number separators it reports, and that a font without a platform handle measures in
 * the default font.
 */
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"
#include "testing/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using window::Font;
using window::FontMetrics;

TEST(Font, MetricsAreMadeOnceAndMeasure)
{
    auto* font = new Font("Arial", 0, 16, 0, 0, 0);
    FontMetrics* first = font->getFontMetrics();
    FontMetrics* second = font->getFontMetrics();
    EXPECT_EQ(first, second);
    // Both calls handed out a reference to the one object; the font keeps its own, so first stays
    // usable until the font is released.
    first->release();
    second->release();
    EXPECT_EQ(first->getReferenceCount(), 1); // the font's own

    EXPECT_GT(first->getAscent(), 0);
    EXPECT_EQ(first->getHeight(), first->getAscent() + first->getDescent());
    EXPECT_EQ(first->stringWidth("Hello", 0, 0), 0);
    EXPECT_EQ(first->stringWidth("Hello", 0, -1), 0);
    // The numbers are offset and length: 5 characters from offset 1 of "xHello" are "Hello".
    EXPECT_GT(first->stringWidth("xHello", 1, 5), 0);
    EXPECT_EQ(first->stringWidth(lang::String("Hello")), first->stringWidth("xHello", 1, 5));
    int32_t w = -1, h = -1;
    first->getStringSize(lang::String(), w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    first->getStringSize(lang::String("Hello"), w, h);
    EXPECT_EQ(h, first->getHeight());
    font->release();
}

TEST(Font, AFontThePlatformCouldNotMakeMeasuresInTheDefaultFont)
{
    auto* font = new Font("Arial", 0, 40, 0, 0, 0);
    // Stands for a platform font that could not be made. It is dropped before the metrics are
    // first asked for, so they are made without it.
    font->handle.reset();
    FontMetrics* metrics = font->getFontMetrics();
    const platform::gdi::Font& standIn = *platform::gdi::defaultFont();
    EXPECT_EQ(metrics->getHeight(), standIn.metrics().height);
    EXPECT_EQ(metrics->getAscent(), standIn.metrics().ascent);
    EXPECT_GT(metrics->stringWidth("Hello", 0, 5), 0);
    EXPECT_EQ(metrics->stringWidth("Hello", 0, 5), standIn.textWidth("Hello"));
    EXPECT_EQ(metrics->stringWidth(lang::String("Hello")), standIn.textWidth("Hello"));
    metrics->release();
    font->release();
}

TEST(Font, StyleBitsAndSize)
{
    struct Case {
        int32_t style;
        bool bold, italic, underline;
    };
    for (const Case& c : {Case{0, false, false, false}, Case{7, true, true, true}, Case{8, false, false, false},
                          Case{2, false, true, false}}) {
        Font font("Verdana", c.style, 12, 0, 0, 0);
        ASSERT_TRUE(font.handle);
        EXPECT_EQ(font.handle->spec().bold, c.bold) << c.style;
        EXPECT_EQ(font.handle->spec().italic, c.italic) << c.style;
        EXPECT_EQ(font.handle->spec().underline, c.underline) << c.style;
        // A positive size reaches the platform as a negative height.
        EXPECT_EQ(font.handle->spec().height, -12);
    }
    EXPECT_STREQ(Font::getDefaultFontName().c_str(), "Arial");
}

// A size from data at either end of int is the largest height the platform
// makes, of the same sign.
TEST(Font, SizesAtTheEndsOfIntAreTheLargestHeight)
{
    for (const int32_t size : {INT32_MIN, INT32_MAX}) {
        Font font("Verdana", 0, size, 0, 0, 0);
        ASSERT_TRUE(font.handle) << size;
        const int limit = platform::gdi::Font::kMaxHeight;
        // The sign turns round, and INT32_MIN has no positive counterpart in int, so plain
        // negation would overflow.
        EXPECT_EQ(font.handle->spec().height, size < 0 ? limit : -limit) << size;
    }
}

TEST(Font, SeparatorsFromTheArchiveElseTheLocale)
{
    char buffer[4] = "zzz";
    {
        // The fixture lives only in this block, so the calls after it have to take their
        // separators from the locale.
        lang_test::ArchiveFixture archive;
        archive.open({{"IDS_THOUSANDS_SEPARATOR", ","}, {"IDS_DECIMAL_SEPARATOR", "abc"}});
        Font::getThousandsSeparator(buffer, 2);
        EXPECT_STREQ(buffer, ",");
        Font::getDecimalSeparator(buffer, 2);
        // The size counts the closing null: 2 leaves room for one character of "abc", 1 for none.
        EXPECT_STREQ(buffer, "a");
        Font::getDecimalSeparator(buffer, 1);
        EXPECT_STREQ(buffer, "");
    }
    // The C locale names no thousands separator: the usual comma stands in.
    const char* previous = std::getenv("LC_ALL");
    // setenv may invalidate the pointer from getenv, so the value is copied; the pointer itself
    // then only tells an unset variable from an empty one.
    const std::string saved = previous ? previous : "";
    setenv("LC_ALL", "C", 1);
    Font::getDecimalSeparator(buffer, 4);
    EXPECT_STREQ(buffer, ".");
    Font::getThousandsSeparator(buffer, 4);
    EXPECT_STREQ(buffer, ",");
    if (previous)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
