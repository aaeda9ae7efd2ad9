// The values of one key: found without case, replaced in place, removed;
// alike in a key of few values and in one of many, which finds its names
// through an index.
#include "platform/registry/RegistryNode.h"

#include <gtest/gtest.h>

#include <string>

using platform::RegistryNode;
using platform::RegistryValue;

namespace {

RegistryValue number(uint32_t n) { return RegistryValue::fromNumber(n); }

std::string valueName(int i) { return "Value" + std::to_string(i); }

TEST(RegistryNode, ValuesAreFoundSetAndRemovedAlikeInKeysOfFewAndOfManyValues)
{
    for (int count : {5, 1000}) {
        SCOPED_TRACE(count);
        RegistryNode key("k");
        for (int i = 0; i < count; ++i)
            key.setValue(valueName(i), number(uint32_t(i)));
        ASSERT_NE(key.value("VALUE3"), nullptr);
        EXPECT_EQ(key.value("value3")->number, 3u);
        EXPECT_EQ(key.value("Value"), nullptr);

        // Replaced in place, keeping the first spelling.
        key.setValue("VALUE1", number(100));
        ASSERT_EQ(key.values().size(), size_t(count));
        EXPECT_EQ(key.values()[1].first, "Value1");
        EXPECT_EQ(key.values()[1].second.number, 100u);

        // A removal moves the later values up; each is still found.
        EXPECT_TRUE(key.removeValue("value0"));
        EXPECT_FALSE(key.removeValue("value0"));
        EXPECT_EQ(key.value("value0"), nullptr);
        const std::string last = valueName(count - 1);
        EXPECT_EQ(key.value(last)->number, uint32_t(count - 1));
        key.setValue(last, number(7));
        key.setValue("Added", number(8));
        ASSERT_EQ(key.values().size(), size_t(count));
        EXPECT_EQ(key.values()[size_t(count) - 2].second.number, 7u);
        EXPECT_EQ(key.values().back().first, "Added");
        EXPECT_EQ(key.value("ADDED")->number, 8u);

        // A block: a name given twice is set twice, new names go last.
        key.setValues({{"value4", number(40)}, {"extra", number(1)}, {"EXTRA", number(2)}});
        EXPECT_EQ(key.value("Value4")->number, 40u);
        EXPECT_EQ(key.values().back().first, "extra");
        EXPECT_EQ(key.value("extra")->number, 2u);

        // A node given another's values, as many as its own, finds them.
        RegistryNode other("o");
        for (size_t i = 0; i < key.values().size(); ++i)
            other.setValue("Other" + std::to_string(i), number(0));
        ASSERT_NE(other.value("other2"), nullptr);
        other = key;
        EXPECT_EQ(other.value("other2"), nullptr);
        EXPECT_EQ(other.value("value2")->number, 2u);
        key.setValue("value2", number(9));
        EXPECT_EQ(other.value("value2")->number, 2u);

        key.removeValues();
        EXPECT_TRUE(key.values().empty());
        EXPECT_EQ(key.value("value3"), nullptr);
        key.setValue("again", number(1));
        EXPECT_EQ(key.value("AGAIN")->number, 1u);
    }
}

} // namespace
