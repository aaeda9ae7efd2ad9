#pragma once
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/lang/Thread.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "platform/system/Folders.h"
#include "testing/HttpTestServer.h"
#include "testing/OlderGameDriver.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"
#include "testing/ThreadedGameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace larder_shared {

// Waits until a threaded canvas's render thread rests for the test's clock.
// Its first step comes as soon as it starts, with no clock movement, and
// loads the shops' pictures: on a busy machine that takes seconds, so the
// wait is for the step count to move, not for a time. A step the loading's
// last clock movement started may follow; a quiet half second ends it.
inline void waitForTheRenderThreadToRest(testing_support::ThreadedGameDriver& play)
{
    play.pumpUntil([&] { return play.stepsTaken() > 0; });
    int32_t settled = -1;
    while (settled != play.stepsTaken()) {
        settled = play.stepsTaken();
        play.pumpUntil([] { return false; }, std::chrono::milliseconds(500));
    }
}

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
            // A test that failed before its game closed leaves the canvas's
            // threads running on the test's own clock: they end first.
            if (auto* canvas = frame->gameCanvas())
                canvas->stop();
        }
        lang::ResourceFile::releaseGlobal();
    }

    // The demo archive gives way to a copy of it whose "QMS_*" addresses
    // name the server: "QMS_GET_URL" and "QMS_PUT_URL" become the server's
    // url of base + "times?shop=" and base + "submit?shop=". Call it before
    // start(): the best-times dialog reads the addresses while loading.
    //
    // The copy holds every item, and it is the only archive of the chain. An
    // archive of the two texts alone cannot stand beside the demo archive: a
    // lookup ends at the first archive of the chain, found or not, so ahead
    // of it that archive hides the manifest and the loading never ends, and
    // behind it its texts are never reached.
    void serveBestTimesFrom(const testing_support::HttpTestServer& server, const std::string& base)
    {
        auto source = lang::openResourceArchive((platform::programFolder() / (m_game + ".bin")).string());
        ASSERT_NE(source, nullptr);
        const auto index = lang::readResourceArchiveIndex(*source);
        ASSERT_TRUE(index.has_value());
        std::vector<std::pair<std::string, std::string>> items;
        for (const lang::ResourceArchiveEntry& e : index->entries) {
            std::string bytes(e.size, '\0');
            ASSERT_TRUE(source->readAt(e.offset, bytes.data(), e.size)) << e.name;
            if (e.name == "QMS_GET_URL")
                bytes = server.url(base + "times?shop=") + '\0';
            else if (e.name == "QMS_PUT_URL")
                bytes = server.url(base + "submit?shop=") + '\0';
            items.emplace_back(e.name, std::move(bytes));
        }
        const std::filesystem::path copy = home.root() / (m_game + ".bin");
        std::ofstream(copy, std::ios::binary) << lang::buildResourceArchive(items);
        lang::ResourceFile::releaseGlobal();
        lang::ResourceFile::open(copy.string().c_str());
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
