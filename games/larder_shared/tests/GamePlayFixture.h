#pragma once
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/lang/Thread.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "testing/OlderGameDriver.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace larder_shared {

// What an older game's play test starts from: a home of its own, the game
// windowed, its demo archive (beside the test program) open, and start(),
// which makes the game's frame and waits until its canvas runs.
template <class Frame>
class GamePlayFixture : public ::testing::Test {
protected:
    explicit GamePlayFixture(std::string game) : m_game(std::move(game)) {}

    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\" + m_game)
            .setValue("FULLSCREEN", platform::RegistryValue::fromNumber(0));
        window::Cursor::initCursors();
        lang::ResourceFile::open((m_game + ".bin").c_str());
    }
    void TearDown() override
    {
        // A test that ends before its game has loaded (a failed wait, a busy
        // machine) still has the loader thread reading the archive: it is
        // told to stop starting the game and joined before the archive goes.
        if (frame) {
            window::process::setShuttingDown(true);
            frame->loader.joinLoader();
        }
        lang::ResourceFile::releaseGlobal();
    }

    auto start()
    {
        window::process::setShuttingDown(false);
        frame = new Frame;
        EXPECT_TRUE(frame->init(nullptr, util::RectangleNM(0, 0, 800, 600)));
        auto* canvas = frame->gameCanvas();
        // Loading the whole demo data takes a while on a busy machine; the
        // archive must outlive the loader thread.
        testing_support::OlderGameDriver(canvas).pumpUntil([&] { return canvas->running && frame->canvasShown; },
                                                           std::chrono::seconds(90));
        return canvas;
    }

    testing_support::TempHome home;
    Frame* frame = nullptr;

private:
    std::string m_game;
};

} // namespace larder_shared
