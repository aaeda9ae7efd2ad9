/*
 * Checks that an object seen through its base reference prints its real class, without the Vantor
 * prefix, followed by its address, and that the long form adds a separator.
 */
#include "engine/frame/core/ToStringable.h"

#include "engine/frame/core/TextUtils.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

class Sample : public ToStringable {};

TEST(ToStringable, NamesTheDynamicClassWithoutItsNamespace)
{
    Sample sample;
    const ToStringable& base = sample;
    std::string address = pointerToString(&base);
    EXPECT_EQ(base.toShortString(), "(anonymous namespace)::Sample: " + address);
    EXPECT_EQ(base.toString(), "(anonymous namespace)::Sample: " + address + "; ");
}

} // namespace
} // namespace Vantor
