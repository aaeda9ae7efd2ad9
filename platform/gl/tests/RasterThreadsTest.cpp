/*
 * Runs chooseSoftwareRasterThreads() with LP_NUM_THREADS unset, empty and filled, and compares
 * what the environment holds afterwards. The environment belongs to the whole process, so the
 * fixture saves the variable before each test and restores it after.
 */
#include "platform/gl/RasterThreads.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// LP_NUM_THREADS as the case needs it, put back as it was afterwards.
class RasterThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("LP_NUM_THREADS"))
            m_saved = value;
    }
    void TearDown() override
    {
        if (m_saved)
            ::setenv("LP_NUM_THREADS", m_saved->c_str(), 1);
        else
            ::unsetenv("LP_NUM_THREADS");
    }

private:
    // Without a value the variable was unset, which differs from set but empty; TearDown needs
    // this to choose between unsetting and writing back.
    std::optional<std::string> m_saved;
};

TEST_F(RasterThreadsTest, TheUsersOwnCountIsKeptAndOnlyAMissingOneIsChosen)
{
    const std::string ours = std::to_string(platform::kSoftwareRasterThreads);
    struct Case {
        const char* before; // null: unset
        std::string after;
    };
    const Case cases[] = {
        {nullptr, ours},
        {"", ours}, // Mesa takes an empty value for none
        {"0", "0"},
        {"6", "6"},
    };
    for (const Case& c : cases) {
        if (c.before)
            ::setenv("LP_NUM_THREADS", c.before, 1);
        else
            ::unsetenv("LP_NUM_THREADS");
        platform::chooseSoftwareRasterThreads();
        const char* after = std::getenv("LP_NUM_THREADS");
        // Must stop the test on null, as the comparison below would read a string through it.
        ASSERT_NE(after, nullptr) << (c.before ? c.before : "(unset)");
        EXPECT_EQ(after, c.after) << (c.before ? c.before : "(unset)");
    }
}

} // namespace
