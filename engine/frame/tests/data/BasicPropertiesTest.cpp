/*
 * Checks the typed tables that properties are filed into. A property's type selects its table and
 * its text is converted on the way in, while nodes and vectors are shared with the store they came
 * from. Looking up an entry can create it, which the text lookup and the reference test depend on.
 */
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"

#include <gtest/gtest.h>

namespace {

using Vantor::BasicProperties;
using Vantor::PropertyValue;

void file(BasicProperties& basics, const std::string& type, const std::string& name, const std::string& text)
{
    basics.createFromProperty(PropertyValue::typed(name, type, text));
}

TEST(BasicProperties, ValuesAreConvertedWhenFiled)
{
    BasicProperties basics;
    file(basics, "Integer", "hex", "0x10");
    file(basics, "Integer", "empty", "");
    // Text other than "false" can count as true, so even "no" does.
    file(basics, "Boolean", "no", "no");
    file(basics, "Boolean", "off", "false");
    // The leading number is read and the trailing x ignored.
    file(basics, "Double", "d", "2.25x");
    file(basics, "Float", "f", "0.5");
    // This type has no table here, so nothing is filed and the integer lookup below finds the
    // default 0.
    file(basics, "Sprite", "ignored", "1");
    EXPECT_EQ(basics.integerEntry("hex"), 16);
    EXPECT_EQ(basics.integerEntry("empty"), 0);
    EXPECT_TRUE(basics.booleanEntry("no"));
    EXPECT_FALSE(basics.booleanEntry("off"));
    EXPECT_DOUBLE_EQ(basics.doubleEntry("d"), 2.25);
    EXPECT_FLOAT_EQ(basics.floatEntry("f"), 0.5f);
    EXPECT_EQ(basics.integerEntry("ignored"), 0);
}

TEST(BasicProperties, NodesAndVectorsAreSharedWithTheData)
{
    Vantor::PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><Node id='n'><Integer id='a'>1</Integer></Node><Vector id='v'/></root>"));
    BasicProperties basics;
    basics.createFromProperty(store.getProperty("n"));
    basics.createFromProperty(store.getProperty("v"));
    EXPECT_EQ(basics.nodeEntry("n"), store.getNode("n"));
    EXPECT_EQ(basics.vectorEntry("v"), store.getVector("v"));
    EXPECT_FALSE(basics.nodeEntry("absent"));
}

TEST(BasicProperties, TextLookupRetriesWithThePlatformSuffix)
{
    BasicProperties basics;
    file(basics, "String", "GAME_TITLE_WIN", "Windows title");
    file(basics, "String", "CTEXT_OK", "first");
    file(basics, "String", "CTEXT_OK", "later");
    EXPECT_EQ(basics.getString("CTEXT_OK"), "later");
    // The plain name is missing, so the name with _WIN is tried. The plain name is not added by
    // this, as the next check shows.
    EXPECT_EQ(basics.getString("GAME_TITLE"), "Windows title");
    EXPECT_FALSE(basics.hasString("GAME_TITLE"));

    EXPECT_EQ(basics.getString("MISSING"), "");
    // The failed lookup above left an empty entry, and it is under the suffixed name.
    EXPECT_TRUE(basics.hasString("MISSING_WIN"));
    EXPECT_FALSE(basics.hasString("MISSING"));
}

TEST(BasicProperties, EntriesStayPutWhileTheTableGrows)
{
    BasicProperties basics;
    // The reference is kept across a thousand insertions. A table that moved its values while
    // growing would leave it dangling, and the 42 written later would not reach the entry.
    int32_t& score = basics.integerEntry("score");
    for (int i = 0; i < 1000; ++i)
        basics.integerEntry("key" + std::to_string(i)) = i;
    score = 42;
    EXPECT_EQ(basics.integerEntry("score"), 42);
}

} // namespace
