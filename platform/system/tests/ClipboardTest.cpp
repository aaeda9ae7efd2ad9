/*
 * Checks that an installed clipboard backend answers both calls, and that removing it brings back
 * the text set before.
 */
#include "platform/system/Clipboard.h"

#include <gtest/gtest.h>

namespace {
class FixedClipboard final : public platform::ClipboardBackend {
public:
    std::string text() override { return "from the system"; }
    bool setText(const std::string&) override { return false; }
};
} // namespace

TEST(Clipboard, InstalledBackendServesUntilRemoved)
{
    ASSERT_TRUE(platform::setClipboardText("local ü"));
    EXPECT_EQ(platform::clipboardText(), "local ü");
    FixedClipboard system;
    platform::setClipboardBackend(&system);
    EXPECT_EQ(platform::clipboardText(), "from the system");
    EXPECT_FALSE(platform::setClipboardText("x"));
    platform::setClipboardBackend(nullptr);
    // Neither the backend's text nor the refused "x" has replaced the text set first.
    EXPECT_EQ(platform::clipboardText(), "local ü");
}
