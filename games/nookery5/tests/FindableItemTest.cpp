/*
 * Checks how a findable item is read from its template's properties, named from its location's
 * texts, pressed and drawn. Reading the properties fixes the kind, the numbers and the hit
 * threshold. Names, difficulty and the bonus game's values come later, when the item is resolved
 * inside a round, because they depend on the round's location and mode. The fixture therefore
 * loads the texts and prepares the round first, and the items then hang under a group node of that
 * round. Presses are checked through the round's record, drawing through the vertices kept by a
 * recording renderer.
 */
#include "games/nookery5/rounds/FindableItem.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/media/Graphics.h"
#include "games/nookery_shared/tests/ItemTestSupport.h"

#include <utility>
#include <vector>

using namespace Vantor;
using item_test::ItemRoundTest;
using nookery5::FindableItem;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Items of a round at location 4, each under a group node of the round, as
// the round's templates place them; the item texts of that location.
struct FindableItemTest : ItemRoundTest {
    // A text has the form name!plural@difficulty and is keyed by location and group, so group 1 at
    // location 4 reads ITEMNAME_4_1. Group 9 has no entry, for the case without a text.
    // ITEMNAME_1_1 would show up as "elsewhere" if the round's location were ignored.
    FindableItemTest()
    {
        app->createBasicProperties();
        loadTemplates("<root><Node id='properties'>"
                      "<String id='ITEMNAME_4_1'>cup!cups@2</String>"
                      "<String id='ITEMNAME_4_2'>saucer@3</String>"
                      "<String id='ITEMNAME_4_3'>!odd@1</String>"
                      "<String id='ITEMNAME_4_4'>plain</String>"
                      "<String id='ITEMNAME_4_5'>shoe a@1</String>"
                      "<String id='ITEMNAME_4_6'>shoe b@1</String>"
                      "<String id='ITEMNAME_4_7'>shoe A@1</String>"
                      "<String id='ITEMNAME_4_8'>tasse à thé!tasses à thé@3</String>"
                      "<String id='ITEMNAME_4_10'>épée a@2</String>"
                      "<String id='ITEMNAME_1_1'>elsewhere@4</String>"
                      "</Node></root>");
        round->location = 4;
        round->mode = 5;
        group->becomeChildOf(round.get());
    }

    // The values go in as text, so the conversions are the item's own work. The item joins the
    // group after reading, so reading has to work without a parent or a round.
    SmartPtr<FindableItem> fromKeys(const Keys& keys)
    {
        PropertyNode node("item", "FindableItem");
        for (const auto& [key, text] : keys)
            node.addValue(std::make_unique<PropertyValue>(key, text));
        SmartPtr<FindableItem> item(new FindableItem());
        item->readProperties(&node);
        item->becomeChildOf(group.get());
        return item;
    }
    SmartPtr<FindableItem> requested(int groupId, const std::string& image = "")
    {
        // Type 2 is the kind whose group number is read and whose name is looked up in the texts.
        Keys keys = {{"name", "item_001"}, {"findableItemType", "2"}, {"groupIDnum", std::to_string(groupId)}};
        if (!image.empty())
            keys.emplace_back("image", image);
        return fromKeys(keys);
    }
    // A solid item of 2 x 2 at (0, 0) in the group.
    SmartPtr<FindableItem> solid()
    {
        auto item = requested(1);
        // Four opaque pixels, so a press inside the square meets the hit mask.
        item->setImage(picture("solid", 2, 2, std::vector<std::uint32_t>(4, 0xFF000000u)));
        return item;
    }

    SmartPtr<GameNode> group = new GameNode("items");
};

// A type that is no integer, or none at all, gives kind 0, while "0x2" is read as 2. Kinds 0 and 1
// take the threshold 0.75 and the others here 0.01; the template's own 0.5 is overruled in each
// row. groupIDnum counts for kind 2 and is otherwise left at -1.
TEST_F(FindableItemTest, TheKindIsAnIntegerAndSelectsTheThresholdAndTheNumbersRead)
{
    struct Case {
        const char* type;
        const char* name;
        int itemType;
        float threshold;
        int itemId;
        int groupId;
    };
    // The id is the number in the three characters after the underscore: "item_012" gives 12,
    // "ambient_1234" gives 123, "spot_7x" gives 7, and "tool_" has nothing there, so 0. Without an
    // underscore the first three characters are read, so "12345" gives 123. Kinds 5, 8 and -1 take
    // no id from the name and show -1.
    const Case cases[] = {
        {"2", "item_012", 2, 0.01f, 12, 7},       {"0x2", "item_3", 2, 0.01f, 3, 7},
        {"normal", "spot_7x", 0, 0.75f, 7, -1},   {nullptr, "spot_45", 0, 0.75f, 45, -1},
        {"1", "ambient_1234", 1, 0.75f, 123, -1}, {"4", "12345", 4, 0.01f, 123, -1},
        {"7", "tool_", 7, 0.01f, 0, -1},          {"5", "item_012", 5, 0.01f, -1, -1},
        {"8", "item_012", 8, 0.01f, -1, -1},      {"-1", "item_012", -1, 0.01f, -1, -1},
    };
    for (const Case& c : cases) {
        Keys keys = {{"name", c.name}, {"hitmaskthreshold", "0.5"}, {"groupIDnum", "7"}};
        if (c.type)
            keys.emplace_back("findableItemType", c.type);
        auto item = fromKeys(keys);
        const std::string trace = std::string(c.type ? c.type : "(none)") + " " + c.name;
        EXPECT_EQ(item->itemType, c.itemType) << trace;
        EXPECT_FLOAT_EQ(item->hitMaskThreshold(), c.threshold) << trace;
        EXPECT_EQ(item->itemId, c.itemId) << trace;
        EXPECT_EQ(item->groupId, c.groupId) << trace;
        // Still -1 here, since difficulty comes from the text and nothing has been resolved yet.
        EXPECT_EQ(item->difficulty, -1) << trace;
        EXPECT_FALSE(item->isCopy);
    }
    SmartPtr<FindableItem> empty(new FindableItem());
    // A null node is accepted and leaves an item of kind 0.
    empty->readProperties(nullptr);
    EXPECT_EQ(empty->itemType, 0);
    EXPECT_EQ(empty->itemId, 0) << "no name: its first three characters, none";
    EXPECT_TRUE(empty->imageName().empty());
}

// Group 1 shows the full split: "cup!cups@2" gives cup, cups and 2. Without a "!" inside the text
// the plural stays empty. A missing text gives difficulty 0, which differs from the -1 of an item
// that was not resolved.
TEST_F(FindableItemTest, TheGroupsTextGivesNamesAndDifficulty)
{
    struct Case {
        int group;
        const char* display;
        const char* plural;
        int difficulty;
    };
    const Case cases[] = {
        {1, "cup", "cups", 2}, {2, "saucer", "", 3}, {3, "!odd", "", 1}, // a "!" at the start does not split
        {4, "plain", "", 0}, // no "@": the first character, not a number
        {9, "", "", 0}, // no text at all
        {8, "tasse à thé", "tasses à thé", 3}, // positions count characters, not bytes
    };
    for (const Case& c : cases) {
        auto item = requested(c.group);
        item->resolveName();
        EXPECT_EQ(item->displayName().str(), c.display) << c.group;
        EXPECT_EQ(item->pluralName().str(), c.plural) << c.group;
        EXPECT_EQ(item->difficulty, c.difficulty) << c.group;
        EXPECT_EQ(item->scene(), round.get()) << c.group;
    }
    // Group 1 has a text, yet resolving a tool changes nothing: its names stay empty and its
    // difficulty stays -1.
    auto tool = fromKeys({{"name", "tool_001"}, {"findableItemType", "4"}, {"groupIDnum", "1"}});
    tool->resolveName();
    EXPECT_TRUE(tool->displayName().empty()) << "only requested items have a text";
    EXPECT_EQ(tool->difficulty, -1);

    auto lazy = requested(1);
    EXPECT_EQ(lazy->requestName().str(), "cup") << "resolved on first request";
    EXPECT_EQ(lazy->requestPluralName().str(), "cups");
    EXPECT_EQ(lazy->toString(), lazy->Sprite::toString() + " \"cup\"; ");
}

// In modes 1 to 4 the image's name picks the bonus game, whatever the mode's number, and "BUILD"
// wins over "MATCH" when both occur. The last two characters of the item's name set the half: " a"
// makes isPairA true, " b" makes it false, and other endings leave it alone. In modes 0 and 5
// neither value is touched, so "shoe a" leaves the flag false.
TEST_F(FindableItemTest, InABonusGameTheImageNamesTheGameAndTheNameThePairHalf)
{
    struct Case {
        int mode;
        int group;
        const char* image;
        int bonusKind;
        bool pairBefore;
        bool pairAfter;
    };
    const Case cases[] = {
        {2, 5, "BONUS_BUILD_MATCH_1", FindableItem::kBuild, false, true},
        {1, 6, "MOVE_ME", FindableItem::kMove, true, false},
        {3, 7, "COMBINE", FindableItem::kCombine, true, true}, // " A" leaves it as it was
        {1, 10, "BUILD", FindableItem::kBuild, false, true}, // the last two characters of "épée a"
        {4, 1, "NOTHING", FindableItem::kNoBonus, true, true},
        {5, 5, "BUILD", FindableItem::kNoBonus, false, false}, // a story round
        {0, 5, "MATCH", FindableItem::kNoBonus, false, false}, // a blitz round
    };
    for (const Case& c : cases) {
        // Must come before resolveName(), which depends on the mode of the item's round.
        round->mode = c.mode;
        auto item = requested(c.group, c.image);
        // Preset to the opposite value where a change is expected, so that a flag left untouched
        // cannot pass for a set one.
        item->isPairA = c.pairBefore;
        item->resolveName();
        EXPECT_EQ(item->bonusKind, c.bonusKind) << c.image;
        EXPECT_EQ(item->isPairA, c.pairAfter) << c.image;
    }
}

// The copy has the original's place and picture and joins the group after it, so both lie under
// the press at (1, 1). With ignoresClicks set the copy steps aside, and the round's record holds
// the original alone.
TEST_F(FindableItemTest, APressGoesToTheItemsOwnRoundAndIgnoringCopiesLetItThrough)
{
    auto original = solid();
    FindableItem* copy = new FindableItem(*original);
    SmartPtr<FindableItem> held(copy);
    copy->becomeChildOf(group.get());
    copy->highlighted = true;
    copy->ignoresClicks = true;
    EXPECT_TRUE(copy->isCopy);
    EXPECT_EQ(copy->groupId, 1);
    press(1, 1);
    EXPECT_EQ(round->pressed, (std::vector<nookery_shared::FindableItemBase*>{original.get()}));
    EXPECT_EQ(original->displayName().str(), "cup") << "the name is resolved before the press is handed on";

    // An item whose parent's parent is no round: the press is dropped.
    SmartPtr<FindableItem> loose(new FindableItem());
    loose->setImage(original->image());
    loose->becomeChildOf(round.get());
    round->pressed.clear();
    // The handler is called directly, so no other item at (1, 1) can take the press; false says
    // that this item did not take it either.
    EXPECT_FALSE(loose->onLeftDown(MouseMessageData(1, 1)));
    EXPECT_TRUE(round->pressed.empty());
}

// A plain draw gives one quad, four vertices in the item's colour. A highlighted one adds a second
// quad in the grey 0xFF505050, which makes eight, with the item's own colour first. Colour and
// blend mode must be back afterwards, or the next draw would start from the highlight's values.
TEST_F(FindableItemTest, AHighlightedItemIsDrawnAgainBrightenedAndAdditively)
{
    auto item = solid();
    item->setColor32(0xFF204060u);
    Graphics& graphics = *renderer->mainGraphics();
    for (bool highlighted : {false, true}) {
        item->highlighted = highlighted;
        // Without this the highlighted pass would also count the plain one's vertices, 4 + 8 = 12
        // instead of 8.
        renderer->clearRecording();
        graphics.beginFrame();
        item->draw(graphics);
        graphics.endFrame();
        std::vector<std::uint32_t> colours;
        for (const auto& batch : renderer->batches())
            for (const Vertex& v : renderer->vertices(batch))
                colours.push_back(v.colour);
        ASSERT_EQ(colours.size(), highlighted ? 8u : 4u);
        EXPECT_EQ(colours.front(), 0xFF204060u);
        EXPECT_EQ(colours.back(), highlighted ? 0xFF505050u : 0xFF204060u);
        EXPECT_EQ(item->color().packed(), 0xFF204060u) << "restored";
        EXPECT_EQ(item->blendMode(), 0);
    }
}

} // namespace
