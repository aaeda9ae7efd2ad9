#include "oldengine/io/LooseFile.h"

#include "platform/system/Folders.h"

#include <gtest/gtest.h>

#include <string>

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
