/*
 * While the recorder lives, a message box returns the answer the recorder was given, and its title
 * and text are kept for the test to compare.
 */
#include "platform/system/MessageBox.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

TEST(MessageBox, TestsRecordBoxesInsteadOfBlocking)
{
    testing_support::MessageBoxRecorder recorder(platform::kMessageBoxNo);
    int answer =
        platform::messageBox({"Title", "Body", platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question});
    EXPECT_EQ(answer, platform::kMessageBoxNo);
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_EQ(recorder.shown()[0].title, "Title");
    EXPECT_EQ(recorder.shown()[0].text, "Body");
}
