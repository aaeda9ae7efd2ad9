#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"

#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(FilePaths, NormalizePath)
{
    const TextCase cases[] = {
        {"", ""}, {".\\data\\\\x.xml", "data/x.xml"}, {"a//b///c", "a/b/c"}, {"a/./b", "a/b"}, {"/abs/x", "/abs/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::normalizePath(c.input), c.expected) << c.input;
}

TEST(FilePaths, NormalizeResourcePathDropsLeadingSlashAndCase)
{
    EXPECT_EQ(Vantor::normalizeResourcePath("/Sprites\\Logo.PNG"), "sprites/logo.png");
}

TEST(FilePaths, GetDirectory)
{
    const TextCase cases[] = {
        {"", ""},
        {"x.xml", ""},
        {"a/b/c.xml", "a/b"},
        {"a\\b.xml", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::getDirectory(c.input), c.expected) << c.input;
}

TEST(FilePaths, GetExtension)
{
    const TextCase cases[] = {
        {"Image.PNG", "png"}, {"archive.tar.GZ", "gz"}, {"noext", ""}, {"ends.", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::getExtension(c.input), c.expected) << c.input;
}

TEST(FilePaths, MakeFileNameSafe)
{
    const TextCase cases[] = {
        {"CON", "#43ON"},        {"CON.txt", "#43ON.txt"},
        {"COM7", "#43OM7"},      {"CLOCK$", "#43LOCK$"},
        {"CONSOLE", "CONSOLE"},  {"con", "con"},
        {"a:b", "a#3Ab"},        {"what?", "what#3F"},
        {".x", "#2Ex"},          {" lead", "#20lead"},
        {"a/b\\c", "a#2Fb#5Cc"}, {"tab\there", "tab#09here"},
        {"Player7", "Player7"},  {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::makeFileNameSafe(c.input), c.expected) << c.input;
}

TEST(FilePaths, DataPathsStayInsideTheDataFolder)
{
    testing_support::TempHome home;
    testing_support::LogCapture log;
    struct Case {
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"data/x.xml", true},
        {"x..y/z.xml", true},
        {"../x.xml", false},
        {"a/../../x.xml", false},
        {"a\\..\\x.xml", false},
        {"/etc/passwd", false},
        {Vantor::savedDataRoot() + "/game/players/p.plr", true},
        {Vantor::savedDataRoot() + "/../escape", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::isSafeDataPath(c.path), c.safe) << c.path;
    EXPECT_TRUE(log.contains("Refused the path '/etc/passwd'"));
}

} // namespace
