/*
 * Checks the JSON report of what a frame shows and the log of what each frame costs. Each test
 * adds items or draws to a report, closes the frame with endFrame() and a time it chooses, and
 * reads the files back from a temporary folder. Since the clock is an argument, the limit on how
 * often the report is written can be tested without waiting. The results of endFrame() and
 * writePending() tell whether the report was written.
 */
#include "platform/system/FrameReport.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readReport(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FrameReport, WritesTheFrameAsJsonWithEveryKindOfItem)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "frame.json";
    platform::FrameReport report(file.string(), "nookery6");
    const std::string key = "CTEXT_PLAY";
    const platform::ReportColor white{255, 255, 255, 128};
    report.addText("Say \"hi\"\n\\", nullptr, false, {10, 20.5f, 30.25f, 12}, {0, 0, 800, 600}, &white);
    report.addText("CTEXT_PLAY", &key, true, {-1.5f, 0, 4, 5}, {1, 2, 3, 4}, nullptr);
    report.addUi("bplay", {100, 200, 64, 32});
    // Only the address of this variable is passed, to tell one decoration from another.
    int cloud = 0;
    report.addDecoration(&cloud, "cloud1", {1, 1, 10, 10}, true);
    ASSERT_TRUE(report.endFrame(800, 600, {240, 0, 800, 600}, 1000));

    EXPECT_EQ(readReport(file),
              "{\"game\": \"nookery6\", \"frame\": 1,\n"
              "  \"screen\": [800, 600],\n"
              "  \"view\": [240, 0, 800, 600],\n"
              "  \"items\": [\n"
              "    {\"kind\": \"text\", \"text\": \"Say \\\"hi\\\"\\u000a\\\\\", \"key\": null, \"missing\": false, "
              "\"box\": [10, 20.5, 30.25, 12], \"clip\": [0, 0, 800, 600], \"color\": [255, 255, 255, 128]},\n"
              "    {\"kind\": \"text\", \"text\": \"CTEXT_PLAY\", \"key\": \"CTEXT_PLAY\", \"missing\": true, "
              "\"box\": [-1.5, 0, 4, 5], \"clip\": [1, 2, 3, 4], \"color\": null},\n"
              "    {\"kind\": \"ui\", \"name\": \"bplay\", \"box\": [100, 200, 64, 32]},\n"
              "    {\"kind\": \"moving\", \"name\": \"cloud1\", \"box\": [1, 1, 10, 10]}\n"
              "  ]}\n");
    // No temporary file may be left beside the finished report.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(FrameReport, TextsThatAreNotUtf8StayReadableJson)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "frame.json";
    platform::FrameReport report(file.string(), "larder");
    // A code page's "é", a cut sequence, and well-formed "é" and "€".
    report.addText("caf\xE9 \xE2\x82 ok \xC3\xA9\xE2\x82\xAC", nullptr, false, {}, {}, nullptr);
    ASSERT_TRUE(report.endFrame(800, 600, {}, 0));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The lone E9 gives one, the cut
    // sequence E2 82 gives two, one for each byte, and the well-formed characters pass unchanged.
    EXPECT_NE(readReport(file).find("\"text\": \"caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD ok \xC3\xA9\xE2\x82\xAC\""),
              std::string::npos);
}

TEST(FrameReport, WritesAChangedFrameAtMostEveryHundredMilliseconds)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "frame.json";
    platform::FrameReport report(file.string(), "larder4");
    // Ends a frame that holds a single item; the result is whether the report was written at that
    // time.
    const auto frameWith = [&](const char* name, std::uint64_t now) {
        report.addUi(name, {0, 0, 1, 1});
        return report.endFrame(800, 600, {0, 0, 800, 600}, now);
    };
    EXPECT_TRUE(frameWith("a", 1000));
    EXPECT_FALSE(frameWith("a", 1020)) << "nothing changed";
    EXPECT_FALSE(frameWith("b", 1050)) << "changed, but too soon after the last write";
    // The file still shows the last written frame while the one with b is held back.
    EXPECT_NE(readReport(file).find("\"a\""), std::string::npos);
    // The last write was at 1000, so at 1099 only 99 ms have passed; at 1100 the held frame is
    // due.
    EXPECT_FALSE(report.writePending(1099));
    // The engine stopped presenting: the held frame goes out once due.
    EXPECT_TRUE(report.writePending(1100));
    // Frames are counted even when they are not written: 1 and 2 showed a, 3 showed b.
    EXPECT_NE(readReport(file).find("\"frame\": 3"), std::string::npos) << "the frame that first showed b";
    EXPECT_NE(readReport(file).find("\"b\""), std::string::npos);
    // More than 100 ms have passed, but no frame is held any more.
    EXPECT_FALSE(report.writePending(1300));
    // Written at once: a differs from the b written last, and 300 ms have passed since then.
    EXPECT_TRUE(frameWith("a", 1400));
}

TEST(FrameReport, DecorationMovesWhenItAnimatesOrItsBoxChanged)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "frame.json";
    platform::FrameReport report(file.string(), "nookery5");
    int still = 0, drifting = 0, turning = 0;
    struct Frame {
        float driftX;
        std::uint64_t now;
        const char* moving; // names expected as moving, in order
    };
    // The times lie 200 ms apart, so the limit of 100 ms never holds a frame back. The drifting
    // box goes from x 0 to 5 and then stays, so it counts as moving in the second frame only. The
    // turning one never changes its box but is flagged as animating, so it is listed each time.
    const Frame frames[] = {
        {0, 0, "turning"}, // new items have no box before
        {5, 200, "drifting turning"},
        {5, 400, "turning"},
    };
    for (const Frame& frame : frames) {
        report.addDecoration(&still, "still", {0, 0, 5, 5}, false);
        report.addDecoration(&drifting, "drifting", {frame.driftX, 0, 5, 5}, false);
        report.addDecoration(&turning, "turning", {9, 9, 5, 5}, true);
        ASSERT_TRUE(report.endFrame(800, 600, {}, frame.now));
        std::string names;
        std::string text = readReport(file);
        for (size_t at = text.find("\"name\": \""); at != std::string::npos; at = text.find("\"name\": \"", at)) {
            // 9 is the length of the searched text, so this steps to the first letter of the name.
            // The next search starts from there and finds the following item.
            at += 9;
            names += (names.empty() ? "" : " ") + text.substr(at, text.find('"', at) - at);
        }
        EXPECT_EQ(names, frame.moving) << "at " << frame.now;
    }
}

// The frame log's lines as numbers: frame, clock, CPU time, drawn, screen.
std::vector<std::vector<double>> readFrameLog(const fs::path& file)
{
    std::vector<std::vector<double>> lines;
    std::istringstream text(readReport(file));
    for (std::string line; std::getline(text, line);) {
        std::istringstream fields(line);
        std::vector<double> numbers;
        for (double number; fields >> number;)
            numbers.push_back(number);
        lines.push_back(numbers);
    }
    return lines;
}

TEST(FrameReport, LogsEachFrameWithItsTimesAndThePixelsDrawnInsideTheirTargets)
{
    testing_support::TempFolder folder;
    const fs::path log = folder.path() / "frames.log";
    platform::FrameReport report((folder.path() / "frame.json").string(), "nookery6", log.string());
    struct Draw {
        const char* what;
        float corners[6];
        double pixels;
    };
    const platform::ReportBox target{0, 0, 100, 50};
    // Corners are three x, y pairs, and pixels is the area expected inside the 100 by 50 target.
    // The second triangle has legs of 20 and an area of 200, but right of x = 0 only a triangle
    // with legs of 10 remains, which is 50. The third covers the whole target, 100 * 50 = 5000.
    // The last has the corners of the first in the opposite order and must not count as negative.
    const Draw draws[] = {
        {"inside", {10, 10, 30, 10, 10, 30}, 200},
        {"half beyond the left side", {-10, 0, 10, 0, -10, 20}, 50},
        {"over every side", {-100, -100, 400, -100, -100, 400}, 5000},
        {"beyond the right side", {101, 0, 150, 0, 150, 40}, 0},
        {"turned the other way", {10, 10, 10, 30, 30, 10}, 200},
    };
    for (const Draw& draw : draws)
        report.addTriangle(draw.corners, target);
    report.addDrawn(25);
    report.setRedrawnShare(0.25);
    // Both frames end at time 0, yet the log must have a line for each: the limit on report writes
    // does not apply to it.
    report.endFrame(100, 50, {}, 0);
    // A busy wait, so that the second frame costs CPU time.
    const std::clock_t busyUntil = std::clock() + CLOCKS_PER_SEC / 50;
    while (std::clock() < busyUntil) {
    }
    report.addTriangle(draws[0].corners, target);
    report.endFrame(100, 50, {}, 0);

    const auto lines = readFrameLog(log);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 6u);
    ASSERT_EQ(lines[1].size(), 6u);
    double drawn = 25;
    for (const Draw& draw : draws)
        drawn += draw.pixels;
    EXPECT_EQ(lines[0][0], 1);
    // 200 + 50 + 5000 + 0 + 200 for the triangles and 25 added directly make 5475.
    EXPECT_NEAR(lines[0][3], drawn, 1) << "each draw's pixels inside its target, and the pixels added";
    EXPECT_EQ(lines[0][4], 5000) << "the screen's pixels";
    // A quarter of the screen's 5000 pixels. The share holds for one frame, as the second line
    // shows.
    EXPECT_EQ(lines[0][5], 1250) << "the part of the picture drawn anew";
    EXPECT_EQ(lines[1][5], 5000) << "the whole picture, unless told otherwise";
    EXPECT_EQ(lines[1][0], 2);
    EXPECT_NEAR(lines[1][3], 200, 1) << "the count starts afresh each frame";
    // The clock may stand still between two quick frames, so equal values pass.
    EXPECT_GE(lines[1][1], lines[0][1]);
    EXPECT_GT(lines[1][2], lines[0][2]) << "the process's CPU time at each frame's end";
}

} // namespace
