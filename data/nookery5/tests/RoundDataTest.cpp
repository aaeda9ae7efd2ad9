// The rounds' data: the round templates made from the locations' tables
// hold exactly the tables' nodes; every story location has what the attic
// and its round read (template, section, texts, stinger, keepsakes); the
// attic's keepsake ids name each story round once.
#include "data/nookery5/tests/DataFolders.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "testing/DataXml.h"
#include "tools/larderart/RoundTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using larderart::RoundItem;
using larderart::RoundTable;
using namespace testing_support::data_xml;

using nookery5_data_test::kItems;
using nookery5_data_test::kSource;

// The story rounds' tables ("round 1 LEM rounds/1_LEM.tsv groups" in the
// recipe), by their location's code; the bonus games' tables have a form of
// their own, which the art tool checks as it draws them.
std::map<std::string, RoundTable> tables()
{
    std::map<std::string, RoundTable> out;
    std::istringstream recipe(readFile(kSource / "rounds.recipe"));
    for (std::string line; std::getline(recipe, line);) {
        std::istringstream words(line);
        std::string command, number, code, table, form;
        if (!(words >> command >> number >> code >> table >> form) || command != "round" || form != "groups")
            continue;
        std::istringstream in(readFile(kSource / table));
        out.emplace(code, RoundTable::read(in, std::stoi(number), table, larderart::TableForm::Grouped));
    }
    return out;
}

// The findable items of a round template: node -> (kind, group), the
// group -1 when the node has none.
std::map<std::string, std::pair<std::string, int>> templateItems(const TiXmlElement* round)
{
    std::map<std::string, std::pair<std::string, int>> items;
    const TiXmlElement* components = keyed(round, "scenecomponents");
    for (const TiXmlElement* c = components ? components->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        if (std::string(c->Value()) == "FindableItem") {
            const std::string group = textOf(c, "groupIDnum");
            EXPECT_TRUE(items
                            .emplace(textOf(c, "name"),
                                     std::pair{textOf(c, "findableItemType"), group.empty() ? -1 : std::stoi(group)})
                            .second)
                << textOf(c, "name") << " twice";
        }
    return items;
}

TEST(Nookery5RoundData, EveryTableRowIsANodeOfItsRoundAndEveryNodeARow)
{
    const std::map<std::string, RoundTable> all = tables();
    EXPECT_EQ(all.size(), std::size_t(nookery5::kStoryLocations));
    PropertyFile scenes(kItems / "properties/rounds.xml");
    const TiXmlElement* templates = keyed(scenes.root(), "scenes");
    for (const auto& [code, table] : all) {
        SCOPED_TRACE(code);
        const TiXmlElement* round = keyed(templates, code);
        ASSERT_NE(round, nullptr);
        EXPECT_STREQ(round->Value(), "SceneGame");
        std::map<std::string, std::pair<std::string, int>> rows;
        for (const RoundItem& item : table.items())
            rows.emplace(item.node, std::pair{item.kind, item.group});
        EXPECT_EQ(templateItems(round), rows);
    }
}

TEST(Nookery5RoundData, EachDemoLocationHasAnAmbientSectionBesideItsRoundSection)
{
    const auto known = sections(kSource / "properties/resources.xml");
    const auto made = sections(kItems / "properties/roundresources.xml");
    for (const char* round : {"scenegame_1_LEM", "scenegame_2_BIK"}) {
        EXPECT_TRUE(made.count(round)) << round;
        const std::string ambient = std::string(round) + "_ani";
        ASSERT_TRUE(known.count(ambient)) << ambient;
        for (const auto& [id, file] : known.at(ambient))
            EXPECT_TRUE(fs::exists(kItems / file)) << id << ": " << file;
    }
}

// The fonts the front end, the rounds, the bonus games and the best times
// ask for by name, each in the section they look in: a font missing there
// leaves its labels blank.
TEST(Nookery5RoundData, TheNamedFontsAreInTheSectionsTheirScreensReadThemFrom)
{
    const auto known = sections(kSource / "properties/resources.xml");
    struct Case {
        const char* section;
        const char* font;
    };
    for (const Case& c : {Case{"default", "FontGeom"}, Case{"default", "FontRequest"},
                          Case{"scenegame", "FONT_TiepoloBlackNumeric"},
                          Case{"scenegame", "FONT_GeorgiaOrange"}, Case{"scenegame", "FONT_Chalk"},
                          Case{"blitz", "FONT_BLITZWIN_BESTTIME"}, Case{"blitz", "FONT_TiepoloMColorable"}}) {
        SCOPED_TRACE(std::string(c.section) + " " + c.font);
        ASSERT_TRUE(known.count(c.section));
        EXPECT_TRUE(known.at(c.section).count(c.font));
    }
}

// The texts of a property file's "properties" node: key -> text.
std::map<std::string, std::string> texts(const fs::path& path)
{
    std::map<std::string, std::string> out;
    PropertyFile file(path);
    const TiXmlElement* node = keyed(file.root(), "properties");
    for (const TiXmlElement* e = node ? node->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        if (e->Attribute("id"))
            out[e->Attribute("id")] = e->GetText() ? e->GetText() : "";
    return out;
}

// What the round of a story location takes from its template: the groups
// of the items "item_0" on up to the first number missing, and the images
// of every item.
struct TemplateContent {
    std::map<int, int> itemsOfGroup;
    std::set<std::string> images;
    std::set<std::string> nodes;
};

TemplateContent contentOf(const TiXmlElement* round)
{
    TemplateContent content;
    std::map<std::string, int> groupOfItem;
    const TiXmlElement* components = keyed(round, "scenecomponents");
    for (const TiXmlElement* c = components ? components->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        if (std::string(c->Value()) == "FindableItem") {
            content.nodes.insert(textOf(c, "name"));
            content.images.insert(textOf(c, "image"));
            const std::string group = textOf(c, "groupIDnum");
            if (!group.empty())
                groupOfItem[textOf(c, "name")] = std::stoi(group);
        }
    for (int n = 0;; ++n) {
        const auto item = groupOfItem.find("item_" + std::to_string(n));
        if (item == groupOfItem.end())
            break;
        ++content.itemsOfGroup[item->second];
    }
    return content;
}

// The difficulty of a group's text "name!plural@difficulty"; 0 when the
// text has none.
int difficultyOf(const std::string& text)
{
    const std::size_t at = text.rfind('@');
    return at == std::string::npos || at + 2 != text.size() ? 0 : text[at + 1] - '0';
}

// Each story location as the attic starts it (template named by its code,
// its round section, the title card's and the console's texts) and as its
// round plays it (at least fifteen groups, each with a name and a
// difficulty, for each of the five rounds to choose its customers from; the
// tools whose trophies count every location's; its stinger).
struct LocationFiles {
    PropertyFile scenes{kItems / "properties/rounds.xml"};
    std::map<std::string, std::map<std::string, std::string>> made = sections(kItems / "properties/roundresources.xml");
    std::map<std::string, std::map<std::string, std::string>> known = sections(kSource / "properties/resources.xml");
    std::map<std::string, std::string> groupTexts = texts(kItems / "properties/roundtexts.xml");
    std::map<std::string, std::string> gameTexts = texts(kSource / "properties/texts.xml");

    bool hasText(const std::string& key) const { return gameTexts.count(key) && !gameTexts.at(key).empty(); }
};

// Read once for the twelve cases.
const LocationFiles& files()
{
    static const LocationFiles read;
    return read;
}

class StoryLocationData : public ::testing::TestWithParam<int> {};

TEST_P(StoryLocationData, HasItsRoundTemplateSectionTextsAndStinger)
{
    const int index = GetParam();
    const std::string code = nookery5::LOCATION_CODES[std::size_t(index)];
    const std::string number = std::to_string(index + 1);
    SCOPED_TRACE(code);
    const LocationFiles& data = files();

    const TiXmlElement* round = keyed(keyed(data.scenes.document.RootElement(), "scenes"), code);
    ASSERT_NE(round, nullptr) << "the template the attic creates the round from";
    EXPECT_STREQ(round->Value(), "SceneGame");
    const TemplateContent content = contentOf(round);
    EXPECT_GE(content.itemsOfGroup.size(), std::size_t(larderart::RoundTable::kMinimumGroups));
    for (const auto& [group, items] : content.itemsOfGroup) {
        const std::string key = "ITEMNAME_" + number + "_" + std::to_string(group);
        ASSERT_TRUE(data.groupTexts.count(key)) << key;
        const int difficulty = difficultyOf(data.groupTexts.at(key));
        EXPECT_TRUE(difficulty >= 1 && difficulty <= 4) << key << ": " << data.groupTexts.at(key);
        EXPECT_LE(items, 5) << "group " << group;
    }
    for (const char* tool :
         {"hint_1", "hint_2", "hint_3", "hint_4", "thermometer_1", "thermometer_2", "camera_1", "camera_2"})
        EXPECT_TRUE(content.nodes.count(tool)) << tool;

    const std::string section = nookery5::roundSectionName(index);
    ASSERT_TRUE(data.made.count(section)) << section;
    const auto& pictures = data.made.at(section);
    EXPECT_TRUE(pictures.count("ROUND_BACK")) << "the backdrop";
    for (const std::string& image : content.images)
        EXPECT_TRUE(pictures.count(image)) << image;
    for (const auto& [id, file] : pictures)
        EXPECT_TRUE(fs::exists(kItems / file)) << id << ": " << file;

    EXPECT_TRUE(data.hasText(number + "_LOCATION_NAME"));
    const auto& attic = data.known.at("sceneattic");
    for (int r = 1; r <= 5; ++r) {
        const std::string id = code + "_" + std::to_string(r);
        EXPECT_TRUE(data.hasText(id + "_Story")) << id;
        EXPECT_TRUE(data.hasText(number + "_" + std::to_string(r) + "_TRAILER")) << id;
        EXPECT_TRUE(attic.count("KEEPSAKE_" + id) && attic.count("KEEPSAKE_" + id + "_SMALL")) << id;
    }

    const auto& music = data.known.at("music");
    const auto stinger = music.find("Sound_Stinger_" + number);
    ASSERT_NE(stinger, music.end()) << "the stinger as the round starts";
    EXPECT_TRUE(fs::exists(kItems / stinger->second)) << stinger->second;
}

INSTANTIATE_TEST_SUITE_P(TwelveLocations, StoryLocationData, ::testing::Range(0, nookery5::kStoryLocations),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(nookery5::LOCATION_CODES[std::size_t(info.param)]);
                         });

// Containers 1-15 hold the sixty story rounds, each once, in entries 1-4,
// and a bonus game of a bonus location with a template in entry 5.
TEST(Nookery5RoundData, TheAtticsKeepsakeIdsNameEachStoryRoundOnceAndABonusGamePerContainer)
{
    const auto all = texts(kSource / "properties/texts.xml");
    PropertyFile scenes(kItems / "properties/rounds.xml");
    const TiXmlElement* templates = keyed(scenes.root(), "scenes");
    std::map<std::string, int> named;
    for (int c = 1; c <= 15; ++c)
        for (int k = 1; k <= 5; ++k) {
            const std::string key = std::to_string(c) + "_" + std::to_string(k);
            const auto text = all.find(key);
            ASSERT_NE(text, all.end()) << key;
            const std::string& id = text->second;
            ASSERT_EQ(id.size(), 5u) << key << ": " << id;
            const int location = nookery5::locationIndex(id.substr(0, 3));
            const int digit = id[4] - '0';
            if (k < 5) {
                EXPECT_TRUE(location >= 0 && location < nookery5::kStoryLocations && digit >= 1 && digit <= 5)
                    << key << ": " << id;
                ++named[id];
            } else {
                EXPECT_GE(location, nookery5::kStoryLocations) << key << ": " << id;
                EXPECT_TRUE(digit >= 1 && digit <= 4) << key << ": " << id;
                EXPECT_NE(keyed(templates, id.substr(0, 3)), nullptr) << key << ": " << id;
            }
        }
    for (int i = 0; i < nookery5::kStoryLocations; ++i)
        for (int r = 1; r <= 5; ++r) {
            const std::string id = std::string(nookery5::LOCATION_CODES[std::size_t(i)]) + "_" + std::to_string(r);
            EXPECT_EQ(named[id], 1) << id;
        }
}

} // namespace
