/*
 * Checks the XML that RoundTemplates builds from tab-separated location tables: scenes, picture
 * sections and item texts. Each test parses rows from a string with RoundTable::read, adds the
 * table under a key such as 1_Harbour and compares the result. The number given to read ends up in
 * picture ids and file paths, the key in section names, so rows, keys and expected text have to
 * change together. The grouped and bonus tests call read themselves because they must name the
 * table form.
 */
#include "tools/larderart/RoundTemplates.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using larderart::RoundTable;
using larderart::RoundTemplates;

// Reads rows in the default table form. The rows do not hold the location number, so it is passed
// separately; it comes back as the 1 in PIC_1_cup_1 and rounds/1/.
RoundTable tableOf(const std::string& text, int location)
{
    std::istringstream in(text);
    return RoundTable::read(in, location, "t");
}

// @KEY@ takes the whole key and @SECTION@ the key with scenegame_ before it. @ITEMS@ sits between
// two fixed sprites, which shows that the items land in place, and its eight spaces of indent must
// appear before each item, not just the first.
const std::string kSkeleton = "    <SceneGame id=\"@KEY@\">\n"
                              "      <Vector id=\"components\">\n"
                              "        <Sprite><String id=\"section\">@SECTION@</String></Sprite>\n"
                              "        @ITEMS@\n"
                              "        <Sprite><String id=\"name\">UIBAR</String></Sprite>\n"
                              "      </Vector>\n"
                              "    </SceneGame>\n";

RoundTemplates twoRounds()
{
    RoundTemplates rounds;
    // A "-" leaves that element out of the XML: Hint_1 gets no difficulty, nameID or pluralID. Its
    // capital H matters to the file name check in the resources test.
    rounds.add(tableOf("cup_1\tmultiple\t2\tITEM_CUP\tITEM_CUP_PL\tbox\tFFC08040\t100\t100\n"
                       "Hint_1\thint\t-\t-\t-\tround\tFFE0E040\t200\t101\n",
                       1),
               "1_Harbour");
    // Here only the plural id is "-", so key_1 keeps its difficulty and nameID but has no
    // pluralID.
    rounds.add(tableOf("key_1\tnormal\t4\tITEM_KEY\t-\twide\tFF8080F0\t400\t100\n", 2), "2_Attic");
    return rounds;
}

// Compares the whole document, so spacing and element order count too. The written x and y lie
// left of and above the table's by an amount that goes with the shape: box 28 and 22 (100,100
// gives 72,78), round 25 and 25 (200,101 gives 175,76), wide 38 and 17 (400,100 gives 362,83).
TEST(RoundTemplates, EachLocationGetsTheSkeletonWithItsItemsInTableOrder)
{
    EXPECT_EQ(twoRounds().scenes(kSkeleton),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<!-- The rounds' templates, made by larderart from the locations' tables. -->\n"
              "<root>\n  <Node id=\"scenes\">\n"
              "    <SceneGame id=\"1_Harbour\">\n"
              "      <Vector id=\"components\">\n"
              "        <Sprite><String id=\"section\">scenegame_1_Harbour</String></Sprite>\n"
              "        <FindableItem><String id=\"name\">cup_1</String><String id=\"image\">PIC_1_cup_1</String>"
              "<String id=\"section\">scenegame_1_Harbour</String><Integer id=\"x\">72</Integer>"
              "<Integer id=\"y\">78</Integer><String id=\"findableItemType\">multiple</String>"
              "<Integer id=\"difficulty\">2</Integer><String id=\"nameID\">ITEM_CUP</String>"
              "<String id=\"pluralID\">ITEM_CUP_PL</String></FindableItem>\n"
              "        <FindableItem><String id=\"name\">Hint_1</String><String id=\"image\">PIC_1_Hint_1</String>"
              "<String id=\"section\">scenegame_1_Harbour</String><Integer id=\"x\">175</Integer>"
              "<Integer id=\"y\">76</Integer><String id=\"findableItemType\">hint</String></FindableItem>\n"
              "        <Sprite><String id=\"name\">UIBAR</String></Sprite>\n"
              "      </Vector>\n"
              "    </SceneGame>\n"
              "    <SceneGame id=\"2_Attic\">\n"
              "      <Vector id=\"components\">\n"
              "        <Sprite><String id=\"section\">scenegame_2_Attic</String></Sprite>\n"
              "        <FindableItem><String id=\"name\">key_1</String><String id=\"image\">PIC_2_key_1</String>"
              "<String id=\"section\">scenegame_2_Attic</String><Integer id=\"x\">362</Integer>"
              "<Integer id=\"y\">83</Integer><String id=\"findableItemType\">normal</String>"
              "<Integer id=\"difficulty\">4</Integer><String id=\"nameID\">ITEM_KEY</String></FindableItem>\n"
              "        <Sprite><String id=\"name\">UIBAR</String></Sprite>\n"
              "      </Vector>\n"
              "    </SceneGame>\n"
              "  </Node>\n</root>\n");
}

// Picture ids keep the case of the item name while file names are lower case: Hint_1 gives
// PIC_1_Hint_1 but hint_1.png. ROUND_BACK is the same id in both sections; only the file behind it
// differs.
TEST(RoundTemplates, EachLocationsSectionHoldsItsBackgroundAndOnePicturePerItem)
{
    EXPECT_EQ(twoRounds().resources(),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<!-- Each location's round section, made by larderart from the locations' tables. -->\n"
              "<Properties>\n  <Vector id=\"Sections\">\n"
              "    <Section><String id=\"name\" value=\"scenegame_1_Harbour\"/>\n"
              "      <Image id=\"ROUND_BACK\" file=\"rounds/1/back.jpg\"/>\n"
              "      <Image id=\"PIC_1_cup_1\" file=\"rounds/1/cup_1.png\"/>\n"
              "      <Image id=\"PIC_1_Hint_1\" file=\"rounds/1/hint_1.png\"/>\n"
              "    </Section>\n"
              "    <Section><String id=\"name\" value=\"scenegame_2_Attic\"/>\n"
              "      <Image id=\"ROUND_BACK\" file=\"rounds/2/back.jpg\"/>\n"
              "      <Image id=\"PIC_2_key_1\" file=\"rounds/2/key_1.png\"/>\n"
              "    </Section>\n"
              "  </Vector>\n</Properties>\n");
}

TEST(RoundTemplates, ASkeletonWithoutOnePlaceForTheItemsOrALocationTwiceIsRefused)
{
    const RoundTemplates rounds = twoRounds();
    // No @ITEMS@ at all, so the items would have nowhere to go.
    EXPECT_THROW(rounds.scenes("<SceneGame id=\"@KEY@\"/>\n"), std::runtime_error);
    EXPECT_THROW(rounds.scenes("@ITEMS@\n@ITEMS@\n"), std::runtime_error);
    RoundTemplates again = twoRounds();
    // The number 2 is already taken by 2_Attic, so a new key does not help.
    EXPECT_THROW(again.add(tableOf("a\tnormal\t1\tITEM_A\t-\tbox\tFFC08040\t100\t100\n", 2), "2_Cellar"),
                 std::runtime_error);
    // The reverse case: number 3 is free, but the key 1_Harbour is in use.
    EXPECT_THROW(again.add(tableOf("a\tnormal\t1\tITEM_A\t-\tbox\tFFC08040\t100\t100\n", 3), "1_Harbour"),
                 std::runtime_error);
}

TEST(RoundTemplates, GroupedItemsNameTheirKindAndGroupAndTheirTextsAreWritten)
{
    std::string table;
    // Each pass adds an item row and the text row of its group. Positions form a grid of twelve
    // per row, 60 apart: g = 14 gives x = 40 + 60 * 2 = 160 and y = 60 + 60 * 1 = 120. The extra
    // "0" below 10 keeps the hex value at eight digits.
    for (int g = 0; g < 15; ++g)
        table += "thing_" + std::to_string(g) + "\t2\t" + std::to_string(g) + "\tround\tFF0000" + (g < 10 ? "0" : "")
            + std::to_string(g) + "\t" + std::to_string(40 + 60 * (g % 12)) + "\t" + std::to_string(60 + 60 * (g / 12))
            + "\ntext\t" + std::to_string(g) + "\t" + (g == 0 ? "Fish & <chips>@2" : "thing!things@1") + "\n";
    // thing_x joins group 14 with the same shape and hex value as thing_14, but after the hint
    // row, so the two members are not neighbours in the table.
    std::istringstream in(table + "hint_1\t3\t-\tbox\tFFE0E040\t200\t300\nthing_x\t2\t14\tround\tFF000014\t700\t400\n");
    RoundTemplates rounds;
    rounds.add(RoundTable::read(in, 1, "t", larderart::TableForm::Grouped), "1_LEM");
    const std::string scenes = rounds.scenes("<SceneGame id=\"@NAME@\"><Vector>\n@ITEMS@\n</Vector></SceneGame>\n");
    // @NAME@ takes the key without its number, LEM, whereas the section name below keeps all of
    // 1_LEM.
    EXPECT_NE(scenes.find("<SceneGame id=\"LEM\">"), std::string::npos);
    // The picture is named after the group, not the item. The position is 160,120 less 25 each way
    // for a round shape.
    EXPECT_NE(
        scenes.find("<FindableItem><String id=\"name\">thing_14</String><String id=\"image\">PIC_1_group_14</String>"
                    "<String id=\"section\">scenegame_1_LEM</String><Integer id=\"x\">135</Integer>"
                    "<Integer id=\"y\">95</Integer><String id=\"findableItemType\">2</String>"
                    "<Integer id=\"groupIDnum\">14</Integer></FindableItem>"),
        std::string::npos);
    // With "-" as its group the hint keeps a picture of its own name and has no groupIDnum.
    EXPECT_NE(scenes.find("<String id=\"name\">hint_1</String><String id=\"image\">PIC_1_hint_1</String>"
                          "<String id=\"section\">scenegame_1_LEM</String><Integer id=\"x\">172</Integer>"
                          "<Integer id=\"y\">278</Integer><String id=\"findableItemType\">3</String></FindableItem>"),
              std::string::npos);
    // The group's two items share one picture, listed once in the section.
    const std::string resources = rounds.resources();
    EXPECT_NE(resources.find("<Image id=\"PIC_1_group_14\" file=\"rounds/1/group_14.png\"/>"), std::string::npos);
    // Searches again from one past the first hit, so finding nothing means a single listing. The
    // check before it has to hold for this one to mean anything.
    EXPECT_EQ(resources.find("PIC_1_group_14", resources.find("PIC_1_group_14") + 1), std::string::npos);
    EXPECT_NE(scenes.find("<String id=\"name\">thing_x</String><String id=\"image\">PIC_1_group_14</String>"),
              std::string::npos);
    const std::string texts = rounds.texts();
    // Text ids are made of location and group number. Markup characters are escaped, while the @2
    // ending passes through unchanged.
    EXPECT_NE(texts.find("<String id=\"ITEMNAME_1_0\">Fish &amp; &lt;chips&gt;@2</String>"), std::string::npos);
    EXPECT_NE(texts.find("<String id=\"ITEMNAME_1_14\">thing!things@1</String>"), std::string::npos);
}

} // namespace

namespace {

// Adds a bonus location to the two plain ones, so one call to scenes has to serve both kinds.
TEST(RoundTemplates, ABonusGameTakesItsOwnSkeletonAndSection)
{
    // The pocket row carries a width and height, 100 and 90, where the item rows have a number and
    // a shape.
    std::istringstream in("pocket_0\tMATCH\tprize\t100\t90\tFFF8D030\t400\t540\n"
                          "item_0\tMATCH\t0\toval\tFF3070C0\t600\t100\nitem_1\tMATCH\t1\toval\tFF3070C0\t150\t150\n"
                          "text\t0\tcat a\ntext\t1\tcat b\n");
    RoundTemplates rounds = twoRounds();
    rounds.add(RoundTable::read(in, 13, "t", larderart::TableForm::Bonus), "13_COR");
    // One bonus location is enough to make the call fail without a second skeleton, even though
    // the plain locations could be written.
    EXPECT_THROW(rounds.scenes(kSkeleton), std::runtime_error) << "a bonus game needs its skeleton";
    const std::string scenes = rounds.scenes(kSkeleton, "<SceneGameBonus id=\"@NAME@\">\n@ITEMS@\n</SceneGameBonus>\n");
    EXPECT_NE(scenes.find("<SceneGame id=\"1_Harbour\">"), std::string::npos);
    // The position is the table's less half the pocket's size: 400 - 100 / 2 = 350 and 540 - 90 /
    // 2 = 495. @ITEMS@ has no indent in this skeleton, so the item starts its line.
    EXPECT_NE(scenes.find("<SceneGameBonus id=\"COR\">\n<FindableItem><String id=\"name\">pocket_0</String>"
                          "<String id=\"image\">PIC_13_MATCH prize</String>"
                          "<String id=\"section\">scenegamebonus_13_COR</String><Integer id=\"x\">350</Integer>"
                          "<Integer id=\"y\">495</Integer><String id=\"findableItemType\">5</String></FindableItem>"),
              std::string::npos);
    const std::string resources = rounds.resources();
    EXPECT_NE(resources.find("<Section><String id=\"name\" value=\"scenegamebonus_13_COR\"/>"), std::string::npos);
    // The id joins the row's second and third columns, space included, but the file is named after
    // the item, pocket_0.
    EXPECT_NE(resources.find("<Image id=\"PIC_13_MATCH prize\" file=\"rounds/13/pocket_0.png\"/>"), std::string::npos);
    EXPECT_NE(rounds.texts().find("<String id=\"ITEMNAME_13_1\">cat b</String>"), std::string::npos);
}

} // namespace
