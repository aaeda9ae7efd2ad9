/*
 * Checks how a text table of placed items is turned into a list of items, and which tables are
 * refused, for three row layouts: named, grouped and bonus. Each test feeds a string through a
 * stream into the reader. Accepted tables are compared field by field; refused ones are caught as
 * std::runtime_error and matched by a piece of their message. Many refusal cases append rows to an
 * accepted base table, so editing a base can shift the line numbers and the refusals that those
 * cases expect.
 */
#include "tools/larderart/RoundTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using larderart::RoundTable;

// Reads the named form, the one used when no form is passed. "t" is the table's name and opens its
// refusals: "t:1: ..." blames a row, "t: ..." the table as a whole. The location goes into the
// picture names.
RoundTable readTable(const std::string& text, int location = 3)
{
    std::istringstream in(text);
    return RoundTable::read(in, location, "t");
}

// A refusal's text, empty when the table was taken.
std::string refusalOf(const std::string& text)
{
    // Only std::runtime_error counts as a refusal. An exception of another type leaves the helper
    // and fails the calling test.
    try {
        readTable(text);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // The expected texts are never empty, so searching for one in this empty string finds nothing:
    // a table that is wrongly accepted fails its case instead of passing unnoticed.
    return {};
}

TEST(RoundTable, RowsBecomeItemsWithUniquePicturesNumberedAmongTheirAlikeItems)
{
    // Seven lines give five items: the heading comment and the blank line yield none. The first
    // cup's row ends in a carriage return and the second's in blanks and a comment, and both must
    // still read as nine fields. A "-" stands for a field without a value.
    const RoundTable table = readTable("# node\tkind\tdifficulty\tname\tplural\tshape\tcolour\tx\ty\n"
                                       "\n"
                                       "cup_1\tmultiple\t2\tITEM_CUP\tITEM_CUP_PL\tbox\tFFC08040\t100\t100\r\n"
                                       "hint_1\thint\t-\t-\t-\tround\tFFE0E040\t200\t100\n"
                                       "cup_2\tmultiple\t2\tITEM_CUP\tITEM_CUP_PL\tbox\tFFC08040\t300\t100  # again\n"
                                       "key_1\tnormal\t4\tITEM_DOOR_KEY\t-\twide\tFF8080F0\t400\t100\n"
                                       "pocket_1\tpocket\t-\t-\t-\toval\tFF604020\t500\t100\n");
    EXPECT_EQ(table.location(), 3);
    ASSERT_EQ(table.items().size(), 5u);
    const larderart::RoundItem& cup = table.items()[2];
    EXPECT_EQ(cup.node, "cup_2");
    EXPECT_EQ(cup.kind, "multiple");
    EXPECT_EQ(cup.difficulty, 2);
    EXPECT_EQ(cup.nameKey, "ITEM_CUP");
    EXPECT_EQ(cup.pluralKey, "ITEM_CUP_PL");
    EXPECT_EQ(cup.shape, "box");
    EXPECT_EQ(cup.colour, 0xFFC08040u);
    EXPECT_EQ(cup.x, 300);
    EXPECT_EQ(cup.y, 100);
    // In this form the picture is named after the location and the node, so two alike cups still
    // have a picture each. The grouped form differs: there the items of a group share one.
    EXPECT_EQ(cup.image, "PIC_3_cup_2");
    std::vector<std::string> labels;
    for (const larderart::RoundItem& item : table.items())
        labels.push_back(item.label);
    // The number counts alike items, not rows, so the hint between the two cups does not use one
    // up. The words come from the name key: ITEM_DOOR_KEY drops its prefix, goes to lower case and
    // gets a blank for its underscore.
    EXPECT_EQ(labels, (std::vector<std::string>{"cup 1", "?", "cup 2", "door key 1", ""}));
    // A "-" becomes 0 for the difficulty, outside the 1-4 of a wanted item, and an empty string
    // for a key.
    EXPECT_EQ(table.items()[1].difficulty, 0);
    EXPECT_EQ(table.items()[1].nameKey, "");
    EXPECT_EQ(table.items()[3].pluralKey, "");
}

// The positions are item centres and a box is 56 x 44, which explains the numbers below. At y 40 a
// box starts at 18, above the field's top at 32; at y 520 it ends at 542, below 528; at x 780 it
// ends at 808, past 800. Boxes at 100,100 and 140,120 are only 40 and 20 apart, so they overlap.
TEST(RoundTable, ATableThatNoRoundCouldPlayIsRefusedWithItsLine)
{
    const std::string cup = "cup_1\tmultiple\t2\tITEM_CUP\tITEM_CUP_PL\tbox\tFFC08040\t100\t100\n";
    const struct {
        const char* what;
        std::string table;
        const char* refusal;
    } cases[] = {
        {"a missing field", "cup_1\tnormal\t2\tITEM_CUP\t-\tbox\tFFC08040\t100\n", "t:1: 9 fields expected, found 8"},
        {"a kind in the wrong case", "cup_1\tNormal\t2\tITEM_CUP\t-\tbox\tFFC08040\t100\t100\n",
         "t:1: unknown kind \"Normal\""},
        {"a wanted item without a name", "cup_1\tnormal\t2\t-\t-\tbox\tFFC08040\t100\t100\n", "needs a name"},
        {"a wanted item without a difficulty", "cup_1\tnormal\t-\tITEM_CUP\t-\tbox\tFFC08040\t100\t100\n",
         "needs a name and a difficulty"},
        {"difficulty 5", "cup_1\tnormal\t5\tITEM_CUP\t-\tbox\tFFC08040\t100\t100\n", "difficulty 1-4"},
        {"a key in lower case", "cup_1\tnormal\t1\tItem_cup\t-\tbox\tFFC08040\t100\t100\n", "bad text key"},
        {"a node name with a blank", "cup 1\tnormal\t1\tITEM_CUP\t-\tbox\tFFC08040\t100\t100\n", "bad node name"},
        {"an unknown shape", "cup_1\tnormal\t1\tITEM_CUP\t-\tstar\tFFC08040\t100\t100\n", "unknown shape"},
        {"a see-through colour", "cup_1\tnormal\t1\tITEM_CUP\t-\tbox\t80C08040\t100\t100\n", "must be opaque"},
        {"a colour of six digits", "cup_1\tnormal\t1\tITEM_CUP\t-\tbox\tC08040\t100\t100\n", "colour AARRGGBB"},
        {"a position that is no number", "cup_1\tnormal\t1\tITEM_CUP\t-\tbox\tFFC08040\t1e2\t100\n", "whole numbers"},
        {"an item under the top bar", "cup_1\tnormal\t1\tITEM_CUP\t-\tbox\tFFC08040\t100\t40\n",
         "t:1: cup_1 reaches outside the play field"},
        {"an item over the bottom bar", "cup_1\tnormal\t1\tITEM_CUP\t-\tbox\tFFC08040\t100\t520\n",
         "outside the play field"},
        {"an item past the right edge", "cup_1\tnormal\t1\tITEM_CUP\t-\tbox\tFFC08040\t780\t100\n",
         "outside the play field"},
        {"two items one over the other", cup + "key_1\tnormal\t1\tITEM_KEY\t-\tbox\tFF8080F0\t140\t120\n",
         "t:2: key_1 lies over cup_1"},
        {"a node named twice", cup + "cup_1\tnormal\t1\tITEM_KEY\t-\tbox\tFF8080F0\t300\t300\n",
         "t:2: node cup_1 is named twice"},
        {"alike items of two colours", cup + "cup_2\tmultiple\t2\tITEM_CUP\tITEM_CUP_PL\tbox\tFFC08041\t300\t300\n",
         "t:2: cup_2 differs from its alike item cup_1"},
        {"alike items of two difficulties",
         cup + "cup_2\tmultiple\t3\tITEM_CUP\tITEM_CUP_PL\tbox\tFFC08040\t300\t300\n", "differs from its alike item"},
        {"alike items of two shapes", cup + "cup_2\tmultiple\t2\tITEM_CUP\tITEM_CUP_PL\tround\tFFC08040\t300\t300\n",
         "differs from its alike item"},
        {"alike items of two plurals", cup + "cup_2\tmultiple\t2\tITEM_CUP\t-\tbox\tFFC08040\t300\t300\n",
         "differs from its alike item"},
        {"a table of comments only", "# nothing\n\n", "t: no items"},
    };
    // The search is for a part of the message, so a case can leave out the line number where it
    // does not matter. The full refusal is printed on a failure.
    for (const auto& c : cases)
        EXPECT_NE(refusalOf(c.table).find(c.refusal), std::string::npos) << c.what << ": " << refusalOf(c.table);
}

// Sharing an edge is not an overlap, and ending on the field's border is not outside it. Box a
// covers x 0 to 56 and y 32 to 76, b starts at x 56, and c ends at 800 and 528. A comparison that
// is too strict by one pixel would refuse this table.
TEST(RoundTable, ItemsMayTouchAndReachTheEdgesOfThePlayField)
{
    // A box is 56 x 44: these lie edge to edge, in the corners of the field.
    const RoundTable table = readTable("a\tnormal\t1\tITEM_A\t-\tbox\tFFC08040\t28\t54\n"
                                       "b\tnormal\t1\tITEM_B\t-\tbox\tFFC08040\t84\t54\n"
                                       "c\tnormal\t1\tITEM_C\t-\tbox\tFFC08040\t772\t506\n");
    EXPECT_EQ(table.items().size(), 3u);
}

// The grouped form: groups 0 .. groups-1 of one box each, in a colour of
// its own, with their texts; then the extra lines.
std::string groupedTable(int groups, const std::string& extra = {})
{
    std::string table;
    for (int g = 0; g < groups; ++g) {
        // Eight digits and the terminator. The colours stay distinct for up to 15 groups: the last
        // is FFF0F0F0, and a sixteenth would need a seventh colour digit, be cut off and repeat
        // group 0's FF101010.
        char colour[9];
        std::snprintf(colour, sizeof colour, "FF%06X", 0x101010 * (g + 1));
        table += "thing_" + std::to_string(g) + "\t2\t" + std::to_string(g) + "\tbox\t" + colour + "\t"
            + std::to_string(40 + 60 * (g % 12)) + "\t" + std::to_string(60 + 50 * (g / 12)) + "\n";
        table += "text\t" + std::to_string(g) + "\tthing " + std::to_string(g) + "!things@" + std::to_string(1 + g % 4)
            + "\n";
    }
    return table + extra;
}

std::string groupedRefusalOf(const std::string& text)
{
    std::istringstream in(text);
    try {
        RoundTable::read(in, 1, "t", larderart::TableForm::Grouped);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(RoundTable, GroupedRowsJoinTheirGroupsTextsAndCarryTheGroupsName)
{
    // The text of group 20 comes after both of its cups, so texts can be joined to items only once
    // the whole table is read. The two cups are also apart in the table, with a hint and a spot
    // between them.
    std::istringstream in(groupedTable(15,
                                       "cup_a\t2\t20\toval\tFFC08040\t100\t300\n"
                                       "hint_1\t3\t-\tround\tFFE0E040\t200\t300\n"
                                       "spot_1\t0\t-\tplus\tFF604020\t300\t300\n"
                                       "cup_b\t2\t20\toval\tFFC08040\t400\t300\n"
                                       "text\t20\tCup & saucer!Cups@4\n"));
    const RoundTable table = RoundTable::read(in, 2, "t", larderart::TableForm::Grouped);
    ASSERT_EQ(table.items().size(), 19u);
    // The generated items take indexes 0 to 14, so the extra ones are cup_a at 15, hint_1 at 16,
    // spot_1 at 17 and cup_b at 18.
    const larderart::RoundItem& cup = table.items()[18];
    EXPECT_EQ(cup.node, "cup_b");
    EXPECT_EQ(cup.kind, "2");
    EXPECT_EQ(cup.group, 20);
    // Item rows carry no difficulty in this form; it is the number after "@" in the group's text.
    // The label is the part before "!", while groupTexts() keeps the text whole.
    EXPECT_EQ(cup.difficulty, 4);
    EXPECT_EQ(cup.nameKey, "ITEMNAME_2_20");
    EXPECT_EQ(cup.label, "Cup & saucer");
    EXPECT_EQ(cup.image, "PIC_2_group_20");
    EXPECT_EQ(table.items()[15].image, cup.image);
    EXPECT_EQ(table.items()[16].image, "PIC_2_hint_1");
    EXPECT_EQ(table.items()[16].label, "?");
    // -1 marks an item without a group, since 0 is a real group number.
    EXPECT_EQ(table.items()[16].group, -1);
    EXPECT_FALSE(table.items()[16].isWanted());
    EXPECT_EQ(table.items()[17].label, "");
    EXPECT_EQ(table.groupTexts().at(20), "Cup & saucer!Cups@4");
    EXPECT_EQ(table.groupTexts().size(), 16u);
}

// Some tables break two rules, and the expected text settles which one is reported. The text "30
// cup!cups@0" also has no item, yet its difficulty must be named: a row's own errors come before
// checks of the whole table. In "two groups alike", FF101010 is chosen because it is the generated
// colour of group 0.
TEST(RoundTable, AGroupedTableThatNoRoundCouldFillIsRefused)
{
    const struct {
        const char* what;
        std::string table;
        const char* refusal;
    } cases[] = {
        {"14 groups", groupedTable(14), "t: 14 groups, at least 15 needed"},
        {"the named form's row", groupedTable(15, "cup_1\tmultiple\t2\tITEM_CUP\t-\tbox\tFFC08040\t100\t300\n"),
         "t:31: 7 fields expected, found 9"},
        {"kind 9", groupedTable(15, "x_1\t9\t-\tbox\tFFC08040\t100\t300\n"), "kind 0-8 expected"},
        {"a tool in a group", groupedTable(15, "hint_1\t3\t2\tbox\tFFC08040\t100\t300\n"), "only items of kind 2"},
        {"a group item without its group", groupedTable(15, "cup_1\t2\t-\tbox\tFFC08040\t100\t300\n"),
         "group number expected"},
        {"a group without a text", groupedTable(15, "cup_1\t2\t30\tbox\tFFC08040\t100\t300\n"),
         "t: group 30 has no text"},
        {"a text without a group", groupedTable(15, "text\t30\tcup!cups@1\n"), "the text of group 30 has no item"},
        {"a group with two texts", groupedTable(15, "text\t3\tcup!cups@1\n"), "t:31: group 3 has two texts"},
        {"difficulty 0", groupedTable(15, "text\t30\tcup!cups@0\n"), "difficulty of 1-4"},
        {"a text without a difficulty", groupedTable(15, "text\t30\tcup!cups\n"), "difficulty of 1-4"},
        {"a text without a name", groupedTable(15, "text\t30\t!cups@2\n"), "difficulty of 1-4"},
        {"two groups alike", groupedTable(15, "cup_1\t2\t30\tbox\tFF101010\t100\t300\ntext\t30\tcup@1\n"),
         "t: groups 0 and 30 look alike"},
        {"a group of two colours", groupedTable(15, "cup_1\t2\t3\tbox\tFFC08040\t100\t300\n"),
         "cup_1 differs from its alike item thing_3"},
        {"items one over the other", groupedTable(15, "spot_1\t0\t-\tbox\tFF000000\t50\t70\n"),
         "spot_1 lies over thing_0"},
    };
    for (const auto& c : cases)
        EXPECT_NE(groupedRefusalOf(c.table).find(c.refusal), std::string::npos)
            << c.what << ": " << groupedRefusalOf(c.table);
}

} // namespace

namespace {

// A bonus location: a MATCH pair and a BUILD pair with its board, finished
// picture and prizes.
const std::string kBonus = "pocket_0\tBUILD\tscreen\t300\t200\tFFB09070\t200\t200\n"
                           "pocket_1\tBUILD\tfinalimage\t280\t180\tFFF0E0A0\t200\t200\n"
                           "pocket_2\tBUILD\tprize\t100\t90\tFFF8D030\t400\t540\n"
                           "pocket_3\tMATCH\tprize\t100\t90\tFFF8D030\t400\t540\n"
                           "item_0\tBUILD\t0\tbox\tFFC04030\t600\t100\n"
                           "item_1\tBUILD\t1\tbox\tFFE8B0A8\t150\t150\n"
                           "item_2\tMATCH\t2\toval\tFF3070C0\t600\t100\n"
                           "item_3\tMATCH\t3\toval\tFF3070C0\t150\t150\n"
                           "text\t0\twheel a\ntext\t1\twheel b\ntext\t2\tcat a\ntext\t3\tcat b\n";

std::string bonusRefusalOf(const std::string& text)
{
    std::istringstream in(text);
    try {
        RoundTable::read(in, 13, "t", larderart::TableForm::Bonus);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

} // namespace

// The bonus form: items of different games may lie one over the other
// (they never show together), pockets lie under items; a pocket is named
// by its game and role, an item by its game and group.
TEST(RoundTable, BonusRowsBecomeHalvesAndPockets)
{
    // item_0 and item_2 share the centre 600,100 but belong to BUILD and MATCH, so the table is
    // accepted. The prizes are 90 high at y 540 and reach down to 585, below the 528 where items
    // must end: pockets are not held to the play field.
    std::istringstream in(kBonus);
    const RoundTable table = RoundTable::read(in, 13, "t", larderart::TableForm::Bonus);
    ASSERT_EQ(table.items().size(), 8u);
    const larderart::RoundItem& finalImage = table.items()[1];
    EXPECT_TRUE(finalImage.isPocket());
    EXPECT_EQ(finalImage.kind, "5");
    EXPECT_EQ(finalImage.image, "PIC_13_BUILD final image");
    // A pocket brings its own width and height in its row, unlike an item, whose size comes from
    // its shape.
    EXPECT_EQ(larderart::sizeOf(finalImage).width, 280);
    const larderart::RoundItem& cat = table.items()[6];
    EXPECT_EQ(cat.kind, "2");
    EXPECT_EQ(cat.group, 2);
    EXPECT_EQ(cat.image, "PIC_13_MATCH_group_2");
    EXPECT_EQ(cat.label, "cat a");
    EXPECT_EQ(table.groupTexts().at(3), "cat b");
}

// The lone "cow a" rows also lack a partner, but the gap, overlap and bar cases expect their own
// refusals, so those checks must come before the pairing. The overlap case must name item_2 of
// MATCH, not item_0 of BUILD at the same place.
TEST(RoundTable, ABonusTableThatAGameCouldNotFinishIsRefused)
{
    // The line must match kBonus exactly. If it is not found, erase() throws std::out_of_range and
    // the test fails, so a change to kBonus has to be repeated in the calls. Taking out pocket_3,
    // the highest number, leaves no gap, and the missing prize is what gets reported.
    auto without = [](const std::string& line) {
        std::string text = kBonus;
        text.erase(text.find(line), line.size());
        return text;
    };
    const struct {
        const char* what;
        std::string table;
        const char* refusal;
    } cases[] = {
        {"a node of another name", kBonus + "thing_4\tMATCH\t4\tbox\tFF000000\t300\t300\n", "item_N or pocket_N"},
        {"an unknown game", kBonus + "item_4\tFIND\t4\tbox\tFF000000\t300\t300\n", "game BUILD, MATCH"},
        {"an unknown role", kBonus + "pocket_4\tMATCH\tboard\t10\t10\tFF000000\t300\t300\n", "role screen"},
        {"a pocket bigger than the screen", kBonus + "pocket_4\tMATCH\tprize\t900\t10\tFF000000\t300\t300\n",
         "within the screen"},
        {"a name of no half", kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t300\t300\ntext\t4\tcat\n",
         "ending in \" a\" or \" b\""},
        {"a name with a difficulty", kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t300\t300\ntext\t4\tcow a@1\n",
         "without \"!\" or \"@\""},
        {"a gap in the numbers", kBonus + "item_5\tMATCH\t4\tbox\tFF000000\t300\t300\ntext\t4\tcow a\n",
         "item_4 is missing"},
        {"a half without its partner", kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t300\t300\ntext\t4\tcow a\n",
         "MATCH \"cow\" needs one first and one second half"},
        {"partners in two games",
         kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t300\t300\ntext\t4\tcow a\n"
             + "item_5\tBUILD\t5\tbox\tFF000000\t300\t300\ntext\t5\tcow b\n",
         "needs one first and one second half"},
        {"a key inside another pair's name",
         kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t300\t300\ntext\t4\tcatfish a\n"
             + "item_5\tMATCH\t5\tbox\tFF000000\t400\t300\ntext\t5\tcatfish b\n",
         "\"cat\" lies inside \"catfish\""},
        {"two items of a game one over the other",
         kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t610\t110\ntext\t4\tcow a\n", "item_4 lies over item_2"},
        {"an item under the bar", kBonus + "item_4\tMATCH\t4\tbox\tFF000000\t300\t50\ntext\t4\tcow a\n",
         "outside the play field"},
        {"BUILD without its finished picture", without("pocket_1\tBUILD\tfinalimage\t280\t180\tFFF0E0A0\t200\t200\n"),
         "pocket_"},
        {"MATCH without its prize", without("pocket_3\tMATCH\tprize\t100\t90\tFFF8D030\t400\t540\n"),
         "MATCH needs one prize"},
        {"a pocket of a game without pairs", kBonus + "pocket_4\tMOVE\tprize\t100\t90\tFFF8D030\t400\t540\n",
         "MOVE has pockets and no pairs"},
    };
    for (const auto& c : cases)
        EXPECT_NE(bonusRefusalOf(c.table).find(c.refusal), std::string::npos)
            << c.what << ": " << bonusRefusalOf(c.table);
    // Six complete pairs, items 0 to 11: first halves at y 100, second halves at y 300, columns 60
    // apart. The letters A to F keep any pair's name from lying inside another's.
    std::string combine;
    for (int i = 0; i < 6; ++i)
        combine += "item_" + std::to_string(2 * i) + "\tCOMBINE\t" + std::to_string(2 * i) + "\tbox\tFF000000\t"
            + std::to_string(40 + 60 * i) + "\t100\ntext\t" + std::to_string(2 * i) + "\tCOMBINE thing" + char('A' + i)
            + " a\nitem_" + std::to_string(2 * i + 1) + "\tCOMBINE\t" + std::to_string(2 * i + 1) + "\tbox\tFF000000\t"
            + std::to_string(40 + 60 * i) + "\t300\ntext\t" + std::to_string(2 * i + 1) + "\tCOMBINE thing"
            + char('A' + i) + " b\n";
    // With pairs, names and positions in order, the count is left to refuse: a board 380 high has
    // 5 rows and there are 6 pairs.
    EXPECT_NE(bonusRefusalOf("pocket_0\tCOMBINE\tscreen\t300\t380\tFF405040\t190\t250\n"
                             "pocket_1\tCOMBINE\tprize\t100\t90\tFFF8D030\t400\t540\n"
                             + combine)
                  .find("COMBINE has 6 pairs, its board 5 rows"),
              std::string::npos);
}
