// The scrapbook's data: its layout holds every node the book looks up (the
// tabs' commands naming their pages, the icons plain pictures), every
// picture, font and sound it names is a resource of its section with its
// file made, and every layout number and text it reads is there.
#include "data/nookery5/tests/DataFolders.h"
#include "testing/DataXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testing_support::data_xml;

using nookery5_data_test::kItems;
using nookery5_data_test::kSource;

// These tests hold names spelled out in code against the book's data files, so a renamed or
// dropped entry fails under its own name. The node test goes through bookNodes(), which flattens
// the dialog's components into a map. The resource test builds pairs of section and id, finds each
// in resources.xml, then checks that the file it names exists under kItems. The text test builds a
// list of keys and looks only for their presence in texts.xml. The tests share no changing state
// and can run in any order.
const char* const kCodes[] = {"LEM", "BIK", "ICE", "REC", "LOC", "NEW", "DRI", "DOR", "SUM", "CUR", "BAR", "CUB"};

// The book's template: name -> (element, command).
std::map<std::string, std::pair<std::string, std::string>> bookNodes()
{
    // Names and commands are copied into strings, so nothing in the returned map points into the
    // dialogs document, which goes away on return.
    std::map<std::string, std::pair<std::string, std::string>> nodes;
    PropertyFile dialogs(kSource / "properties/dialogs.xml");
    const TiXmlElement* book = keyed(keyed(dialogs.root(), "dialogs"), "DIALOG_SCRAPBOOK");
    EXPECT_NE(book, nullptr);
    const TiXmlElement* components = keyed(book, "components");
    // Only the direct children of the components are visited. With no components the map stays
    // empty and every later lookup fails by name. emplace keeps the first node of a repeated name
    // and reports the second as a failure.
    for (const TiXmlElement* c = components ? components->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        EXPECT_TRUE(nodes.emplace(textOf(c, "name"), std::pair{std::string(c->Value()), textOf(c, "command")}).second)
            << textOf(c, "name") << " twice";
    return nodes;
}

TEST(Nookery5ScrapbookData, TheLayoutHoldsEveryNodeTheBookLooksUp)
{
    const auto nodes = bookNodes();
    // The ASSERT leaves only this lambda, so one missing node does not hide the checks of the
    // others. Without a third argument the node's command must read as empty.
    auto expectNode = [&](const std::string& name, const std::string& kind, const std::string& command = "") {
        const auto found = nodes.find(name);
        ASSERT_NE(found, nodes.end()) << name;
        EXPECT_EQ(found->second.first, kind) << name;
        EXPECT_EQ(found->second.second, command) << name;
    };
    // Page 13 differs only in its tabs' names: BUTTON_TAB_RIGHT_SHORT_13 still has the command
    // tab_13, and its icon is plain ICON_13.
    for (int page = 1; page <= 13; ++page) {
        const std::string n = std::to_string(page);
        const std::string suffix = page == 13 ? "SHORT_13" : n;
        expectNode("BUTTON_TAB_RIGHT_" + suffix, "Button", "tab_" + n);
        expectNode("BUTTON_TAB_LEFT_" + suffix, "Button", "tab_" + n);
        expectNode("ICON_" + n, "Sprite");
    }
    for (const char* name : {"PAGE_EDGE_LEFT", "PAGE_EDGE_RIGHT", "COLLECTABLES_1", "COLLECTABLES_2"})
        expectNode(name, "Sprite");
    // These node names count from 0 to 6, while the separators' position keys in the texts count
    // from 1 to 7.
    for (int i = 0; i <= 6; ++i)
        expectNode("PAGE_SEPARATOR_" + std::to_string(i), "Sprite");
    for (const char* counter : {"HINT", "THERMOMETER", "CAMERA", "EXPLODINGCANS", "PICTUREFRAME"})
        for (const char* part : {"_OF_1", "_OF_2"})
            expectNode(std::string(counter) + part, "Label");
    expectNode("BUTTON_CLOSE_SCRAPBOOK", "Button");
}

TEST(Nookery5ScrapbookData, EveryResourceTheBookNamesIsMade)
{
    auto all = sections(kSource / "properties/resources.xml");
    // Each pair is a section and a resource id. With the loops below the list grows to 109: 8
    // fixed, 13 icons, 16 keys and 6 for each of the 12 codes.
    std::vector<std::pair<std::string, std::string>> wanted = {{"dialogscrapbook", "PAGE_FLIP"},
                                                               {"dialogscrapbook", "COMPLETION_STARS"},
                                                               {"dialogscrapbook", "OF"},
                                                               {"dialogscrapbook", "BUTTON_TROPHY_SCRAPBOOK"},
                                                               {"dialogscrapbook", "SFX_PAGE_TURN"},
                                                               {"dialogscrapbook", "SFX_OPEN_SCRAPBOOK"},
                                                               {"dialogscrapbook", "FONT_APPENDIX_SUBTITLES"},
                                                               {"sceneattic", "TITLE_FONT"}};
    for (int page = 1; page <= 13; ++page)
        wanted.push_back({"dialogscrapbook", "ICON_" + std::to_string(page)});
    for (int key = 1; key <= 16; ++key)
        wanted.push_back({"sceneattic", "BONUS_KEY_" + std::to_string(key)});
    // LEM, for example, gives COLLECTABLE_LEM in the default section and KEEPSAKE_LEM_1 to
    // KEEPSAKE_LEM_5 in sceneattic.
    for (const char* code : kCodes) {
        wanted.push_back({"default", std::string("COLLECTABLE_") + code});
        for (int k = 1; k <= 5; ++k)
            wanted.push_back({"sceneattic", std::string("KEEPSAKE_") + code + "_" + std::to_string(k)});
    }
    for (const auto& [section, name] : wanted) {
        // Indexing adds an empty section when the name is unknown, so a missing section shows up
        // as a missing resource; this is why the map is not const.
        const auto& entries = all[section];
        const auto found = entries.find(name);
        // A missing id ends the test, because the next line reads through the iterator. A missing
        // file only records a failure and the loop goes on.
        ASSERT_NE(found, entries.end()) << section << ":" << name;
        EXPECT_TRUE(fs::exists(kItems / found->second)) << found->second;
    }
}

TEST(Nookery5ScrapbookData, EveryLayoutNumberAndTextTheBookReadsIsThere)
{
    PropertyFile texts(kSource / "properties/texts.xml");
    const TiXmlElement* properties = keyed(texts.root(), "properties");
    std::vector<std::string> keys = {"APPENDIX",
                                     "APPENDIX_BONUS_ROUNDS",
                                     "APPENDIX_TROPHY_GALLERY",
                                     "APPENDIX_COLLECTIBLES",
                                     "APPENDIX_SPECIAL_ITEMS",
                                     "APPENDIX_TITLE_BONUSROUNDS_X",
                                     "APPENDIX_TITLE_BONUSROUNDS_Y",
                                     "APPENDIX_TITLE_TROPHYGALLERY_X",
                                     "APPENDIX_TITLE_TROPHYGALLERY_Y",
                                     "APPENDIX_TITLE_COLLECTIBLES_X",
                                     "APPENDIX_TITLE_COLLECTIBLE_Y",
                                     "APPENDIX_TITLE_SPECIALITEMS_X",
                                     "APPENDIX_TITLE_SPECIALITEMS_Y"};
    // This makes 12 * 5 * 2 * 2 = 240 keys, from KEEPSAKE_LOCATION_1_1_X to STAR_LOCATION_12_5_Y.
    for (int location = 1; location <= 12; ++location)
        for (int k = 1; k <= 5; ++k)
            for (const char* kind : {"KEEPSAKE_LOCATION_", "STAR_LOCATION_"})
                for (const char* axis : {"_X", "_Y"})
                    keys.push_back(kind + std::to_string(location) + "_" + std::to_string(k) + axis);
    for (int key = 1; key <= 16; ++key)
        for (const char* axis : {"_X", "_Y"})
            keys.push_back("APPENDIX_KEY_" + std::to_string(key) + axis);
    for (int separator = 1; separator <= 7; ++separator)
        for (const char* axis : {"_X", "_Y"})
            keys.push_back("APPENDIX_PAGE_SEP_" + std::to_string(separator) + axis);
    // Only presence is tested; a key whose value is not a number still passes.
    for (const std::string& key : keys)
        EXPECT_NE(keyed(properties, key), nullptr) << key;
}

} // namespace
