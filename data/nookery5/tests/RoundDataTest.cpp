// The rounds' data: the round templates made from the locations' tables
// hold exactly the tables' nodes, and each location's ambient section is
// there for its round to queue.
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

const fs::path kSource = NOOKERY5_DATA_SOURCE_DIR;
const fs::path kItems = NOOKERY5_ITEMS_DIR;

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
    EXPECT_EQ(all.size(), 2u) << "the demo's locations";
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

} // namespace
