// The rounds' data: the locations' tables, the templates and sections made
// from them, the pictures, and the texts and resources the rounds look up.
#include "platform/codec/PngReader.h"
#include "testing/DataXml.h"
#include "tools/larderart/RoundTable.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using larderart::RoundItem;
using larderart::RoundTable;
using namespace testing_support::data_xml;

// The tests follow each location from its table in the source folder to the built template,
// resource section and pictures made from it. locations() reads the tables afresh on each call,
// and groupsOf(), kindsOf() and hasNode() answer questions about a single table. Two tests judge
// the tables themselves, one compares them with the built files, and the last looks up the texts,
// sounds and pictures by name. Nothing is carried over between tests, so they can run in any
// order.
const fs::path kSource = NOOKERY6_DATA_SOURCE_DIR;
// The templates, their sections and all picture files are read from here, while the tables, texts
// and shared resource lists come from kSource.
const fs::path kItems = NOOKERY6_ITEMS_DIR;

// The key ties the data together: "1_Harbour" is the table's file stem, the key of the template in
// rounds.xml, and the tail of the section name "scenegame_1_Harbour".
struct Location {
    std::string key; // "1_Harbour"
    RoundTable table;
};

// Every table of rounds/, by location number (its file is "n_Name.tsv").
std::map<int, Location> locations()
{
    // Directory order is unspecified; the integer key sorts the locations by number, with 2 before
    // 10.
    std::map<int, Location> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "rounds")) {
        if (entry.path().extension() != ".tsv")
            continue;
        const std::string key = entry.path().stem().string();
        // stoi stops at the first character that is not a digit, so "1_Harbour" gives 1. A table
        // whose name does not start with a number makes it throw.
        const int n = std::stoi(key);
        std::istringstream in(readFile(entry.path()));
        // When two files share a number, emplace keeps the one read first, and the count of 16 in
        // the first test then comes out short.
        out.emplace(n, Location{key, RoundTable::read(in, n, entry.path().string())});
    }
    return out;
}

// The groups of alike items of a table: name key -> the items.
std::map<std::string, std::vector<RoundItem>> groupsOf(const RoundTable& table)
{
    // Items that are not wanted are left out. A group is created by its first item, so no group is
    // ever empty and callers may use front(); its size tells how many alike items there are.
    std::map<std::string, std::vector<RoundItem>> groups;
    for (const RoundItem& item : table.items())
        if (item.isWanted())
            groups[item.nameKey].push_back(item);
    return groups;
}

std::multiset<std::string> kindsOf(const RoundTable& table)
{
    // All items are counted here, wanted or not, and repeats are kept, so count("hint") is the
    // number of hint items.
    std::multiset<std::string> kinds;
    for (const RoundItem& item : table.items())
        kinds.insert(item.kind);
    return kinds;
}

bool hasNode(const RoundTable& table, const std::string& node)
{
    for (const RoundItem& item : table.items())
        if (item.node == node)
            return true;
    return false;
}

// The string tables of the files: key -> text.
std::map<std::string, std::string> texts(std::initializer_list<const char*> files)
{
    // When an id stands in several files, the text of the last file listed wins. An element
    // without text is stored as "", which lets a caller tell an empty text from a missing key.
    std::map<std::string, std::string> out;
    for (const char* file : files) {
        PropertyFile texts(kSource / "properties" / file);
        const TiXmlElement* table = keyed(texts.root(), "properties");
        for (const TiXmlElement* e = table ? table->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
            out[e->Attribute("id")] = e->GetText() ? e->GetText() : "";
    }
    return out;
}

// The pixel at the picture's centre, 0 when the file cannot be read.
std::uint32_t centrePixel(const fs::path& file)
{
    const std::string bytes = readFile(file);
    platform::PngReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), {});
    if (!reader.readHeader())
        return 0;
    std::vector<std::uint32_t> pixels(std::size_t(reader.width()) * std::size_t(reader.height()));
    if (!reader.readRows({pixels.data(), std::size_t(reader.width())}))
        return 0;
    // The rows lie one after another. For a picture 56 wide and 44 high this is row 22, column 28,
    // index 22 * 56 + 28 = 1260.
    return pixels[std::size_t(reader.height() / 2) * std::size_t(reader.width()) + std::size_t(reader.width() / 2)];
}

TEST(RoundData, EveryLocationHasATableWithFifteenGroupsAGroupOfThreeAndAHintItem)
{
    const std::map<int, Location> all = locations();
    // Sixteen distinct whole numbers whose lowest is 1 and highest is 16 leave no gap, so these
    // three checks together prove the range. The ASSERT also keeps begin() and rbegin() from being
    // read on an empty map.
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all.begin()->first, 1);
    EXPECT_EQ(all.rbegin()->first, 16);
    for (const auto& [n, location] : all) {
        const auto groups = groupsOf(location.table);
        EXPECT_GE(groups.size(), 15u) << location.key;
        bool three = false;
        // Exactly three alike items are needed; a group of four or five does not count.
        for (const auto& [name, items] : groups)
            three = three || items.size() == 3;
        EXPECT_TRUE(three) << location.key << " has no group of 3 items";
        // The node's name and the item's kind are separate columns of the check: one line wants a
        // node called hint_1, the other an item of kind hint.
        EXPECT_TRUE(hasNode(location.table, "hint_1")) << location.key;
        EXPECT_EQ(kindsOf(location.table).count("hint") >= 1, true) << location.key;
    }
}

TEST(RoundData, TheHarbourHoldsTwentyGroupsOfEverySizeAndDifficultyAndEveryTool)
{
    // The table is copied because the map returned by locations() is gone at the end of this
    // statement.
    const RoundTable harbour = locations().at(1).table;
    const auto groups = groupsOf(harbour);
    EXPECT_EQ(groups.size(), 20u);
    std::set<std::size_t> sizes;
    std::set<int> difficulties;
    for (const auto& [name, items] : groups) {
        sizes.insert(items.size());
        // The first item's difficulty stands for its whole group.
        difficulties.insert(items.front().difficulty);
    }
    // Both sets must match exactly, so a group of four items would fail as surely as the lack of a
    // group of five.
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 5}));
    EXPECT_EQ(difficulties, (std::set<int>{1, 2, 3, 4}));
    for (const char* node : {"hint_1", "hint_2", "hint_3", "hint_4", "thermometer_1", "camera_1"})
        EXPECT_TRUE(hasNode(harbour, node)) << node;
    const std::multiset<std::string> kinds = kindsOf(harbour);
    EXPECT_EQ(kinds.count("hint"), 4u);
    for (const char* kind : {"thermometer", "camera", "suitcase", "stamp", "cellphone", "pocket", "ambient"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
    // The tool may be any of the four kinds, but there must be just one in all.
    EXPECT_EQ(
        kinds.count("pointer") + kinds.count("spinner") + kinds.count("animator") + kinds.count("proximitysensor"), 1u)
        << "one exclamation-mark tool";
    // A first round takes at most 9, 7, 4 and 0 names of difficulties 1-4:
    // the harbour offers enough of them for 15 customers.
    int takenByRoundOne = 0;
    // Names are counted, not items, and each difficulty is capped by its quota: ten names of
    // difficulty 1 count as 9, and difficulty 4 adds nothing. The quotas sum to 20, which leaves a
    // margin over the 15 needed. A difficulty outside 1 to 4 makes at() throw.
    const std::map<int, int> quota{{1, 9}, {2, 7}, {3, 4}, {4, 0}};
    std::map<int, int> byDifficulty;
    for (const auto& [name, items] : groups)
        ++byDifficulty[items.front().difficulty];
    for (const auto& [d, count] : byDifficulty)
        takenByRoundOne += std::min(count, quota.at(d));
    EXPECT_GE(takenByRoundOne, 15);
}

TEST(RoundData, EveryTemplateHoldsItsTablesItemsEachWithAPictureOfItsOwn)
{
    PropertyFile scenes(kItems / "properties/rounds.xml");
    const auto roundSections = sections(kItems / "properties/roundresources.xml");
    const TiXmlElement* templates = keyed(scenes.root(), "scenes");
    // Both sets gather over all locations, so the checks after the loop also catch a clash between
    // two different locations.
    std::set<std::string> images, nodes;
    for (const auto& [n, location] : locations()) {
        const TiXmlElement* round = keyed(templates, location.key);
        ASSERT_NE(round, nullptr) << location.key;
        EXPECT_STREQ(round->Value(), "SceneGame");
        std::vector<std::string> found;
        for (const TiXmlElement* c = keyed(round, "components")->FirstChildElement(); c; c = c->NextSiblingElement())
            if (std::string(c->Value()) == "FindableItem") {
                found.push_back(textOf(c, "name"));
                images.insert(textOf(c, "image"));
                EXPECT_EQ(textOf(c, "section"), "scenegame_" + location.key);
            }
        std::vector<std::string> table;
        for (const RoundItem& item : location.table.items()) {
            table.push_back(item.node);
            nodes.insert(item.node);
            const auto& section = roundSections.at("scenegame_" + location.key);
            // The ASSERT comes first so that a missing picture is named in the failure instead of
            // surfacing as an exception from at() below.
            ASSERT_TRUE(section.count(item.image)) << item.image;
            const fs::path picture = kItems / section.at(item.image);
            // The top byte is alpha. An unreadable file gives pixel 0, whose alpha is 0, so it
            // fails here too.
            EXPECT_EQ(centrePixel(picture) >> 24, 0xFFu) << picture << " is not opaque at its centre";
        }
        // The vectors are compared in order, so a missing, extra, repeated or moved item in the
        // template fails.
        EXPECT_EQ(found, table) << location.key;
        EXPECT_TRUE(fs::exists(kItems / roundSections.at("scenegame_" + location.key).at("ROUND_BACK")));
        for (const char* part :
             {"UIBAR", "BUTTON_MENU", "BUTTON_HINT", "LABEL_NUM_HINTS", "BUTTON_MOREHINTS", "LABEL_TIMER"}) {
            bool there = false;
            for (const TiXmlElement* c = keyed(round, "components")->FirstChildElement(); c;
                 c = c->NextSiblingElement())
                there = there || textOf(c, "name") == part;
            EXPECT_TRUE(there) << location.key << " lacks " << part;
        }
    }
    std::size_t items = 0;
    for (const auto& [n, location] : locations())
        items += location.table.items().size();
    // A set drops repeats: three items using two image names would give 2 against 3.
    EXPECT_EQ(images.size(), items) << "every item has a picture of its own";
    for (const std::string& image : images)
        EXPECT_FALSE(nodes.count(image)) << image << " is also a node's name";
}

TEST(RoundData, EveryTextAndResourceTheRoundsLookUpIsThere)
{
    const auto text = texts({"texts.xml", "roundtexts.xml", "dialogtexts.xml"});
    for (const auto& [n, location] : locations())
        for (const RoundItem& item : location.table.items())
            for (const std::string& key : {item.nameKey, item.pluralKey})
                if (!key.empty()) {
                    // An item may have an empty key, which is skipped above. The count is tested
                    // before at(), so a missing key fails the check without throwing.
                    EXPECT_FALSE(text.count(key) == 0 || text.at(key).empty()) << location.key << " " << key;
                }
    // These texts must contain a percent sign; a missing key yields npos and fails in the same
    // way. The headers and bodies in the next list only have to exist.
    for (const char* key : {"ROUND_LOSE_BODY", "ROUND_WIN_BRONZE_BODY", "ROUND_WIN_BRONZE_BODY_BEFORE_BONUS",
                            "ROUND_WIN_SILVER_BODY", "ROUND_WIN_SILVER_BODY_BEFORE_BONUS"})
        EXPECT_NE(text.count(key) ? text.at(key).find('%') : std::string::npos, std::string::npos) << key;
    for (const char* key : {"ROUND_LOSE_HEADER", "ROUND_WIN_BRONZE_HEADER", "ROUND_WIN_SILVER_HEADER",
                            "ROUND_WIN_GOLD_HEADER", "ROUND_WIN_GOLD_BODY", "ROUND_WIN_BLITZ_BEST_HEADER",
                            "ROUND_WIN_BLITZ_BEST_BODY", "ROUND_WIN_BLITZ_HEADER", "ROUND_WIN_BLITZ_BODY"})
        EXPECT_TRUE(text.count(key)) << key;

    // The two files are merged section by section. insert keeps an entry already present, so for
    // an id in both the file from resources.xml stands.
    auto shared = sections(kSource / "properties/resources.xml");
    for (const auto& [name, section] : sections(kSource / "properties/screenresources.xml"))
        shared[name].insert(section.begin(), section.end());
    const auto& scenegame = shared["scenegame"];
    std::set<std::string> kinds;
    for (int n = 1; n <= 16; ++n) {
        const std::string t = std::to_string(n);
        // The PS_ texts hold resource ids themselves, so each is looked up twice: PS_1 in the
        // texts, then its value in the scenegame section. The ASSERT guards the at() calls below.
        ASSERT_TRUE(text.count("PS_" + t) && text.count("TYPE_" + t) && text.count("PS_" + t + "a")) << n;
        kinds.insert(text.at("TYPE_" + t));
        EXPECT_TRUE(scenegame.count(text.at("PS_" + t))) << "the cursor picture of location " << n;
        EXPECT_TRUE(scenegame.count(text.at("PS_" + t + "a"))) << "the needle of location " << n;
        EXPECT_TRUE(shared["music"].count("Sound_Stinger_" + t)) << n;
    }
    // Each of the three types must be used by at least one location, and no other type may appear.
    EXPECT_EQ(kinds, (std::set<std::string>{"animator", "pointer", "spinner"}));
    for (const char* beep :
         {"POCKETWATCH", "MAYANMASK", "EYEOFHORUS", "PLATYPUS", "RADAR", "BLOWFISH", "COMPASS", "DRAGON",
          "GEIGERCOUNTER", "PANFLUTE", "PARROT", "LANTERN", "KOI", "CORKSCREW", "MASKEYES", "SUN"})
        EXPECT_TRUE(scenegame.count(std::string("SFX_CURSOR_") + beep)) << beep;
    for (const char* name : {"SFX_10_CUSTOMERS_SERVED",
                             "SFX_Blitz_New_Record",
                             "SFX_CAMERA_FLASH",
                             "SFX_EXCLAMATION_MARK_FOUND",
                             "SFX_INSTANT_PHOTO",
                             "SFX_LASTCOUNT_ITEM_FILLED",
                             "SFX_LOWCOUNT_ITEMS_FILLED",
                             "SFX_MIDDLECOUNT_ITEMS_FILLED",
                             "SFX_SUITCASE_EXPLODING",
                             "SFX_UI_button_hint",
                             "SFX_UI_get_hint",
                             "SFX_UI_lose_hint",
                             "SFX_customer_appears",
                             "SFX_get_thermometer",
                             "SFX_gold_burst",
                             "SFX_item_accepted",
                             "SFX_item_cash",
                             "SFX_item_glide",
                             "SFX_level_complete_10",
                             "SFX_level_complete_15",
                             "SFX_level_fail",
                             "SFX_plain_burst",
                             "SFX_silver_burst",
                             "iCameraFlash",
                             "CELLPHONE_HINT_STAR",
                             "UIBAR",
                             "UIBAR_Blitz_itemcount_box",
                             "FONT_BLITZ_NUMERIC",
                             "PARTICLE_HIGHLIGHT",
                             "STAMPS",
                             "STAMPER",
                             "STAMP_PASSPORT"})
        EXPECT_TRUE(scenegame.count(name)) << name;
    // The rounds' particle effects load only through a particle manager,
    // which the manifest makes after the renderer it draws with.
    const std::string manifest = readFile(kSource / "properties/application.xml");
    // The offset of a name in the manifest stands for its place in the order of creation.
    const auto command = [&](const std::string& name) {
        return manifest.find("<String id=\"name\">" + name + "</String>");
    };
    ASSERT_NE(command("renderer"), std::string::npos);
    // This check is needed beside the next one: npos is the largest value of its type, so a
    // missing particle manager would pass as coming after the renderer.
    EXPECT_NE(command("particlemanager"), std::string::npos) << "PARTICLE_HIGHLIGHT would never load";
    EXPECT_GT(command("particlemanager"), command("renderer"));
    for (const char* name : {"UIBAR_Stars", "COMPLETED_STAR_OVERLAY", "BUTTON_CONTINUE", "BUTTON_MAP", "BUTTON_REPLAY",
                             "FontRequest", "iRequestBubble"})
        EXPECT_TRUE(shared["default"].count(name)) << name;
    for (const char* name : {"MUSIC_GAME_LOOP", "MUSIC_BLITZ_LOOP"})
        EXPECT_TRUE(shared["music"].count(name)) << name;
    // Every file a section names is made by the build.
    for (const auto& [name, section] : shared)
        for (const auto& [id, file] : section)
            EXPECT_TRUE(fs::exists(kItems / file)) << name << ":" << id << " " << file;

    PropertyFile dialogs(kSource / "properties/dialogs.xml");
    const TiXmlElement* question = keyed(keyed(dialogs.root(), "dialogs"), "DIALOG_MEDIUM_BLITZTIMES");
    ASSERT_NE(question, nullptr);
    bool hasSwitch = false;
    // Element type and name must both match; another kind of node with this name does not count.
    for (const TiXmlElement* c = keyed(question, "components")->FirstChildElement(); c; c = c->NextSiblingElement())
        hasSwitch =
            hasSwitch || (std::string(c->Value()) == "Switch" && textOf(c, "name") == "SWITCH_SHARE_BEST_TIMES");
    EXPECT_TRUE(hasSwitch);
}

} // namespace
