/*
 * Checks the functions that rewrite or judge path text, mostly through tables of an input and its
 * expected result. Normalizing comes first in the flow: it turns backslashes into slashes and
 * drops doubled slashes and "." steps, and getDirectory gives its answer from the normalized path.
 * Parent steps are left in place, so isSafeDataPath can still see and refuse them.
 */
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
        {"", ""},
        {".\\data\\\\x.xml", "data/x.xml"},
        {"a//b///c", "a/b/c"},
        {"/abs/x", "/abs/x"},
        // Only a whole "." step goes, as often as it comes.
        {"a/./b", "a/b"},
        {"a/././b", "a/b"},
        {"././a", "a"},
        {"/./a", "/a"},
        {"a/.//./b", "a/b"},
        // A step that merely ends or starts with a dot is a name.
        {"x./y", "x./y"},
        {"Quillmarch/Games/Acme./players.xml", "Quillmarch/Games/Acme./players.xml"},
        {"/home/j.r./data", "/home/j.r./data"},
        {"a/.b", "a/.b"},
        {".hidden/x", ".hidden/x"},
        {"a/.", "a/."},
        // A parent step stays for the checks that refuse it to see.
        {"../x", "../x"},
        {"a/.../b", "a/.../b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::normalizePath(c.input), c.expected) << c.input;
}

TEST(FilePaths, NormalizeResourcePathDropsLeadingSlashAndCase)
{
    // Unlike normalizePath, this drops the leading slash and lowers the letters, so names that
    // differ in case come out equal.
    EXPECT_EQ(Vantor::normalizeResourcePath("/Sprites\\Logo.PNG"), "sprites/logo.png");
}

TEST(FilePaths, GetDirectory)
{
    // The result has no slash at its end, and a name without a folder gives an empty text.
    const TextCase cases[] = {
        {"", ""},
        {"x.xml", ""},
        {"a/b/c.xml", "a/b"},
        {"a\\b.xml", "a"},
        // Found in the normalized path, so taken from it.
        {"./a/b.png", "a"},
        {"a//b/c.xml", "a/b"},
        {"x./y/z.png", "x./y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::getDirectory(c.input), c.expected) << c.input;
}

TEST(FilePaths, GetExtension)
{
    // The last dot decides, and the extension comes back in lower case without it:
    // "archive.tar.GZ" gives "gz".
    const TextCase cases[] = {
        {"Image.PNG", "png"}, {"archive.tar.GZ", "gz"}, {"noext", ""}, {"ends.", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantor::getExtension(c.input), c.expected) << c.input;
}

TEST(FilePaths, MakeFileNameSafe)
{
    // A character that may not stay becomes '#' and its two-digit hex code, so ':' turns into
    // "#3A". Device names such as "CON" lose their first letter the same way ('C' is 43 in hex),
    // with or without an extension, while "CONSOLE" and lower-case "con" pass unchanged. A dot or
    // space is replaced at the start, but the dot in "CON.txt" stays.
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
    // Made before the table, whose entries call savedDataRoot() and should get a path in the
    // temporary home.
    testing_support::TempHome home;
    testing_support::LogCapture log;
    struct Case {
        std::string path;
        bool safe;
    };
    // A ".." counts as a whole step, so "x..y" is accepted. Absolute paths are accepted below the
    // saved-data root, but not when a parent step leads out of it again.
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
