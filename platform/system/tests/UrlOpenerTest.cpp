/*
 * Runs a table of addresses through openUrl() with a launcher that records calls and starts
 * nothing. An accepted address must give exactly one xdg-open call with the text unchanged, a
 * refused one no call.
 */
#include "platform/system/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

class RecordingLauncher final : public platform::ProgramLauncher {
public:
    bool launch(const std::vector<std::string>& arguments) override
    {
        calls.push_back(arguments);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

} // namespace

TEST(UrlOpener, OnlyWebAddressesReachTheBrowserAsOneArgument)
{
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.org/shop?a=1&b=2", true},
        {"HTTPS://example.org", true},
        {"", false},
        {"example.org/index.html", false},
        {"/usr/bin/xterm", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http://", false},
        {"https:///path", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--help", false},
    };
    RecordingLauncher launcher;
    platform::setProgramLauncher(&launcher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        launcher.calls.clear();
        EXPECT_EQ(platform::openUrl(c.url), c.opened);
        if (c.opened)
            EXPECT_EQ(launcher.calls, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        else
            EXPECT_TRUE(launcher.calls.empty());
    }
    // The launcher is a local, so it is taken out before it goes.
    platform::setProgramLauncher(nullptr);
}
