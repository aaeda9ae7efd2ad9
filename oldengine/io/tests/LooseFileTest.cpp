/*
 * Checks how io::looseFilePath turns a requested name into a path in the program's folder or
 * refuses it. Both tests go through resolved(), which writes a refusal as "<refused>" so that
 * accepted and refused names compare as plain strings. The first test covers spelling alone; the
 * second plants real links on disk and removes them at the end.
 */
#include "oldengine/io/LooseFile.h"

#include "platform/system/Folders.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path root = platform::programFolder();

std::string resolved(const std::string& name)
{
    std::optional<std::filesystem::path> path = io::looseFilePath(lang::String(name.c_str()));
    return path ? path->string() : "<refused>";
}

} // namespace

TEST(LooseFile, NamesLieInTheProgramsFolder)
{
    const std::string inside = (root / "art" / "title.png").string();
    struct Case {
        std::string name;
        std::string path;
    };
    // The last name begins with the folder's own text but lies in a sibling folder, so a
    // comparison of string prefixes alone would accept it.
    const Case cases[] = {
        {"art/title.png", inside},
        {"art\\title.png", inside},
        {"./art//title.png", inside},
        {root.string() + "\\art\\title.png", inside}, // the program's folder, "\" and the name
        {root.string() + "/art/./title.png", inside},
        {"", "<refused>"},
        {"../title.png", "<refused>"},
        {"art/../../title.png", "<refused>"},
        {"art\\..\\title.png", "<refused>"},
        {root.string() + "/../title.png", "<refused>"},
        {"/etc/passwd", "<refused>"},
        {(root.parent_path() / "title.png").string(), "<refused>"},
        {root.string() + "-next-door/title.png", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolved(c.name), c.path) << c.name;
}

// A link planted in the program's folder leads nowhere outside it; one that
// stays inside is followed.
TEST(LooseFile, LinksInTheProgramsFolderDoNotLeadOut)
{
    // The process id keeps the links of test runs going on at the same time apart.
    const std::string tag = "loose-link-" + std::to_string(::getpid());
    const std::filesystem::path out = root / (tag + "-out");
    const std::filesystem::path in = root / (tag + "-in");
    std::filesystem::create_directory_symlink("/etc", out);
    std::filesystem::create_directory_symlink(root, in);
    EXPECT_EQ(resolved(tag + "-out/passwd"), "<refused>");
    EXPECT_EQ(resolved(out.string() + "/passwd"), "<refused>");
    // The answer is the path with the link resolved, not the one spelled in the name.
    EXPECT_EQ(resolved(tag + "-in/art/title.png"), (root / "art" / "title.png").string());
    std::filesystem::remove(out);
    std::filesystem::remove(in);
}
