// The hardware check on the real layer under an X display.
#include "engine/media/d3d9/HardwareCheck.h"
#include "engine/media/d3d9/tests/FakeDirect3D.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/SharedDisplay.h"

#include <gtest/gtest.h>

using namespace Vantor;
using namespace d3d9_test;

namespace {

class HardwareCheckDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below can rely on a
        // display.
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
    }
};

TEST_F(HardwareCheckDisplay, ThisMachinePassesWithAndWithoutTheBufferTest)
{
    for (bool buffering : {false, true}) {
        SCOPED_TRACE(buffering);
        testing_support::MessageBoxRecorder boxes;
        HardwareCheck check(nullptr);
        // The code is printed on failure, which tells the stage where this machine stopped.
        EXPECT_TRUE(check.run(buffering)) << check.errorCode();
        EXPECT_EQ(0, check.chosenAdapter());
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(HardwareCheckDisplay, AnAdapterWithoutRenderTargetsGivesCode8)
{
    std::unique_ptr<Library> real = loadLibrary();
    ASSERT_TRUE(real);
    // Declared after the library and before the check, so it is destroyed before the one and after
    // the other; the fake holds a bare pointer to it.
    std::unique_ptr<Direct3D> inner = real->create(kSdkVersion);
    ASSERT_TRUE(inner);
    FakeAdapter noTargets;
    // The render-target query is the one refusal: the other fake answers pass, and devices come
    // from the real layer.
    noTargets.renderTargetOk = false;
    HardwareCheck::System system = HardwareCheck::realSystem();
    system.loadLibrary = [&]() -> std::unique_ptr<Library> {
        return std::make_unique<FakeLibrary>(
            std::make_unique<FakeDirect3D>(std::vector<FakeAdapter>{noTargets}, inner.get()));
    };
    HardwareCheck check(nullptr, system);
    EXPECT_FALSE(check.run(false));
    EXPECT_EQ("HS8", check.errorCode());
}

} // namespace
