/*
 * Checks the items a player looks for in a round: how property data and tags describe them, how
 * they are hit, shaken, copied, tilted and rolled, and how their shadow and coin badge are made
 * and drawn. Items come from property keys, as the factory makes them, or straight from the
 * constructor with a picture, as the round makes them, and the two differ in their hit test. The
 * fixture's renderer keeps pictures and vertices in memory, so shadows and drawing are checked
 * pixel by pixel and corner by corner. Shadows and badges are not made with the item but by calls
 * of their own, which the tests make first.
 */
#include "games/nookery6/rounds/FindableItem.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/media/Graphics.h"
#include "games/nookery_shared/tests/ItemTestSupport.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace Vantor;
using item_test::ItemRoundTest;
using nookery6::FindableItem;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

struct FindableItemTest : ItemRoundTest {
    // An item as the factory makes it from a property node with these keys.
    SmartPtr<FindableItem> fromKeys(const Keys& keys)
    {
        // The node lives only until this helper returns, so the item has to take over all it needs
        // in readProperties and may keep no pointer to the node.
        PropertyNode node("item", "FindableItem");
        for (const auto& [key, text] : keys)
            node.addValue(std::make_unique<PropertyValue>(key, text));
        SmartPtr<FindableItem> item(new FindableItem());
        item->readProperties(&node);
        item->becomeChildOf(round.get());
        return item;
    }
    SmartPtr<FindableItem> tagged(const std::vector<std::string>& tags)
    {
        // These items have no picture and no parent; the tag queries must work without either.
        SmartPtr<FindableItem> item(new FindableItem(0, 0, nullptr));
        for (const std::string& tag : tags)
            item->addTag(tag);
        return item;
    }
    // A transparent picture of width x height with one opaque pixel.
    std::shared_ptr<Image> dot(int width, int height, int x, int y)
    {
        // The top byte is the alpha. The transparent pixels are white and the solid one is
        // coloured, so a shadow that took over colours instead of only the alpha would not come
        // out black.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0x00FFFFFFu);
        pixels[static_cast<std::size_t>(y * width + x)] = 0xFF123456u;
        return picture("dot", width, height, pixels);
    }
};

TEST_F(FindableItemTest, TheKindIsAnExactNameAndSelectsTheThreshold)
{
    struct Case {
        const char* type;
        int itemType;
        float threshold;
    };
    // Case and spaces count: "Normal" and "normal " are unknown kinds, not normal ones. An unknown
    // kind gets the threshold 0.01, while an item without any kind is junk and gets 0.1.
    const Case cases[] = {
        {"pocket", FindableItem::kPocket, 0.75f},   {"ambient", FindableItem::kAmbient, 0.75f},
        {"normal", FindableItem::kNormal, 0.01f},   {"cellphone", FindableItem::kCellphone, 0.01f},
        {"junk", FindableItem::kJunk, 0.1f},        {"Normal", FindableItem::kUnknown, 0.01f},
        {"normal ", FindableItem::kUnknown, 0.01f}, {nullptr, FindableItem::kJunk, 0.1f},
    };
    for (const Case& c : cases) {
        // Each case also names a threshold of 0.5, which none of them ends up with: the kind
        // overrules the key.
        Keys keys = {{"hitmaskthreshold", "0.5"}};
        if (c.type)
            keys.emplace_back("findableItemType", c.type);
        auto item = fromKeys(keys);
        EXPECT_EQ(item->itemType, c.itemType) << (c.type ? c.type : "(none)");
        EXPECT_FLOAT_EQ(item->hitMaskThreshold(), c.threshold) << (c.type ? c.type : "(none)");
    }
    EXPECT_FLOAT_EQ(FindableItem(0, 0, nullptr).hitMaskThreshold(), -1.0f) << "made by the round: no mask test";
}

TEST_F(FindableItemTest, PropertyDataGivesNamesDifficultyImageHomeAndAlpha)
{
    auto item = fromKeys({{"x", "40"},
                          {"y", "60"},
                          {"alpha", "50"},
                          {"difficulty", "3"},
                          {"nameID", "ITEM_CUP"},
                          {"pluralID", "ITEM_CUPS"},
                          {"image", "DICE_RED"}});
    EXPECT_EQ(item->difficulty, 3);
    EXPECT_EQ(item->nameID(), "ITEM_CUP");
    EXPECT_EQ(item->pluralID(), "ITEM_CUPS");
    EXPECT_EQ(item->getImageName().str(), "DICE_RED");
    EXPECT_TRUE(item->isDice());
    EXPECT_EQ(item->homeX, 40.0f);
    EXPECT_EQ(item->homeY, 60.0f);
    EXPECT_FLOAT_EQ(item->color().alpha(), 0.5f) << "a percentage";

    // The edges of the same keys: alpha 1.0 stays 1 and does not become 0.01, a difficulty that is
    // no number reads as 0, and "DIC" is too short to mark a dice. Without a pluralID the text is
    // "none".
    auto plain = fromKeys({{"alpha", "1.0"}, {"difficulty", "hard"}, {"image", "DIC"}});
    EXPECT_FLOAT_EQ(plain->color().alpha(), 1.0f);
    EXPECT_EQ(plain->difficulty, 0);
    EXPECT_FALSE(plain->isDice());
    EXPECT_EQ(plain->pluralText().str(), "none");

    // A missing difficulty is -1, which keeps it apart from the 0 of an unreadable one.
    auto defaults = fromKeys({});
    EXPECT_EQ(defaults->difficulty, -1);
    EXPECT_TRUE(defaults->nameID().empty());
}

TEST_F(FindableItemTest, ALuaTableGivesAnItemNothing)
{
    // createFromLua looks the class up by the name in the table, so the factory has to be
    // registered before.
    app->objectFactory()->registerFactory("FindableItem", std::make_shared<FindableItem::_Factory>());
    auto item = app->objectFactory()->createFromLua<FindableItem>(
        lua->runString("return { class = 'FindableItem', x = 5, y = 6, hitmaskthreshold = 0.5 }"));
    ASSERT_TRUE(item);
    // The table's values differ from the defaults, so a position of 0, 0 and a threshold of -1
    // prove that none of them was read.
    EXPECT_EQ(item->position(), (Point_t<float>{0, 0}));
    EXPECT_FLOAT_EQ(item->hitMaskThreshold(), -1.0f);
}

TEST_F(FindableItemTest, AFactoryItemIsHitOnItsImagesSolidPixelsOnly)
{
    // Two pixels on either side of the pocket threshold: 0.75 x 255 = 191.25. An alpha of 0xBF =
    // 191 already counts as solid and 0xBE = 190 does not, so the limit works as the whole number
    // 191.
    data.write("pocket.png", testing_support::makePng(2, 1, {0xBE000000u, 0xBF000000u}));
    loadResources("<Properties><Vector id='Sections'><Section><String id='name' value='scenegame_1'/>"
                  "<Image id='POCKET' file='pocket.png'/></Section></Vector></Properties>");
    auto pocket = fromKeys(
        {{"x", "10"}, {"y", "20"}, {"section", "scenegame_1"}, {"image", "POCKET"}, {"findableItemType", "pocket"}});
    ASSERT_TRUE(pocket->itemImage());
    // The item sits at 10, 20, so x = 10.5 is the middle of the left pixel and x = 11.5 the middle
    // of the right one.
    EXPECT_FALSE(pocket->isInside({10.5f, 20.5f})) << "alpha 190";
    EXPECT_TRUE(pocket->isInside({11.5f, 20.5f})) << "alpha 191";
}

TEST_F(FindableItemTest, APressGoesToTheCurrentRoundWhereverTheItemHangs)
{
    // This parent has no link to the round, so the press can only get there by way of the current
    // round and not by climbing up the parents. The round hears of it although onLeftDown returns
    // false.
    SmartPtr<GameNode> elsewhere(new GameNode("elsewhere"));
    SmartPtr<FindableItem> item(new FindableItem(0, 0, dot(1, 1, 0, 0)));
    item->becomeChildOf(elsewhere.get());
    EXPECT_FALSE(item->onLeftDown(MouseMessageData(0.5f, 0.5f)));
    EXPECT_EQ(round->pressed, (std::vector<nookery_shared::FindableItemBase*>{item.get()}));
}

TEST_F(FindableItemTest, TagsGiveValueHoleCoinAnd3D)
{
    struct Case {
        std::vector<std::string> tags;
        int value;
        int hole;
        bool coin;
        bool is3D;
    };
    // The first tag that fits decides: "value_0x10" gives 16, read as hexadecimal, and "value_7"
    // after it is ignored. In the same way "xhole" gives hole 0 and "2hole" is not looked at. A
    // bare "hole" has nothing before the word and is no hole tag at all. A coin tag may go on
    // after "coin", but "3D" has to match exactly, capital included.
    const Case cases[] = {
        {{}, -1, -1, false, false},
        {{"value_25"}, 25, -1, false, false},
        {{"value_"}, 0, -1, false, false},
        {{"red", "value_0x10", "value_7"}, 16, -1, false, false},
        {{"7hole"}, -1, 7, false, false},
        {{"hole"}, -1, -1, false, false},
        {{"xhole", "2hole"}, -1, 0, false, false},
        {{"\xC3\xA9hole"}, -1, 0, false, false},
        {{"coin"}, -1, -1, true, false},
        {{"coin_gold", "value_50"}, 50, -1, true, false},
        {{"3D"}, -1, -1, false, true},
        {{"3d"}, -1, -1, false, false},
    };
    for (const Case& c : cases) {
        auto item = tagged(c.tags);
        // The trace names only the last tag of a case.
        const std::string trace = c.tags.empty() ? "(none)" : c.tags.back();
        EXPECT_EQ(item->value(), c.value) << trace;
        EXPECT_EQ(item->holeNumber(), c.hole) << trace;
        // Hole 0 is a real hole; only -1 means that there is none.
        EXPECT_EQ(item->hasHoleTag(), c.hole != -1) << trace;
        EXPECT_EQ(item->hasCoinTag(), c.coin) << trace;
        EXPECT_EQ(item->is3D(), c.is3D) << trace;
    }
}

TEST_F(FindableItemTest, ADiceShowsItsFaceOnceItHasATag)
{
    auto dice = tagged({});
    dice->setImage(picture("faces", 1, 1, {0xFF000000u}));
    dice->setImageName("DICE_A");
    // Frames count from 0 and faces from 1, so frame 2 shows a 3. The number in the tag is not
    // used for a dice, but without any tag the value stays -1.
    dice->setFrame(2);
    EXPECT_EQ(dice->value(), -1) << "no tags";
    dice->addTag("value_9");
    EXPECT_EQ(dice->value(), 3);
    EXPECT_FALSE(dice->isDiceRolling());
    // The faces are frames 0 to 5; frame 6 lies past them and belongs to the rolling dice.
    dice->setFrame(6);
    EXPECT_TRUE(dice->isDiceRolling());
}

TEST_F(FindableItemTest, ACopyTakesEveryFieldButShadowBadgeAndRollStart)
{
    auto original = fromKeys({{"x", "5"}, {"y", "6"}, {"findableItemType", "multiple"}, {"nameID", "CUP"}});
    original->addTag("3D");
    original->addTag("coin");
    original->found = true;
    original->shaking = true;
    original->orderIndex = 4;
    original->cursorDistance = 12.0f;
    original->setImage(dot(3, 3, 1, 1));
    original->buildShadowImage();
    // The badge is made only for a coin in the tray, so this flag has to be set before the update.
    // The two assertions below make sure the original really has a shadow and a badge, or their
    // absence in the copy would prove nothing.
    original->inCollectionTray = true;
    original->updateCoinValueSprite();
    ASSERT_TRUE(original->shadowImage());
    ASSERT_TRUE(original->coinValueSprite());

    FindableItem copy(*original);
    EXPECT_EQ(copy.itemType, FindableItem::kMultiple);
    EXPECT_EQ(copy.nameID(), "CUP");
    EXPECT_EQ(copy.tagCount(), 2);
    EXPECT_TRUE(copy.is3D());
    EXPECT_TRUE(copy.found);
    EXPECT_TRUE(copy.shaking);
    EXPECT_EQ(copy.orderIndex, 4);
    EXPECT_EQ(copy.cursorDistance, 12.0f);
    EXPECT_EQ(copy.homeX, 5.0f);
    EXPECT_FLOAT_EQ(copy.hitMaskThreshold(), 0.01f);
    EXPECT_FALSE(copy.shadowImage());
    EXPECT_FALSE(copy.coinValueSprite());
}

TEST_F(FindableItemTest, ResetMakesTheItemSelectableUnfoundAndOutOfTheTray)
{
    auto item = fromKeys({{"x", "7"}});
    // All three flags start at the opposite of what reset() must leave behind.
    item->found = true;
    item->selectable = false;
    item->inCollectionTray = true;
    item->reset();
    EXPECT_FALSE(item->found);
    EXPECT_TRUE(item->selectable);
    EXPECT_FALSE(item->inCollectionTray);
    EXPECT_EQ(item->x(), 7.0f) << "stays in place";
}

TEST_F(FindableItemTest, AShakingItemSitsAtHomeOrOneUnitLeftOrAboveAndStepsEvery60Ms)
{
    auto item = fromKeys({{"x", "100"}, {"y", "50"}});
    item->shaking = true;
    // The sets must be equal, so each of the three places has to turn up within the 200 steps and
    // no other may. Every step is taken from home and not from the last place, or the item would
    // soon drift out of this set.
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 200; ++i) {
        item->update(60);
        seen.insert({item->x(), item->y()});
    }
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{100, 50}, {99, 50}, {100, 49}}));

    item->setPosition(100, 50);
    item->update(60);
    const Point_t<float> stepped = item->position();
    // Five updates of 10 ms add up to 50, short of the 60 a step needs.
    for (int i = 0; i < 5; ++i)
        item->update(10);
    EXPECT_EQ(item->position(), stepped) << "the next step comes after 60 ms";
    item->shaking = false;
    // Once shaking stops, the item stays where the last step put it, even if that is not its home.
    item->update(500);
    EXPECT_EQ(item->position(), stepped);
}

TEST_F(FindableItemTest, TheShadowIsABlackBoxBlurOfTheSilhouetteBuiltOnce)
{
    SmartPtr<FindableItem> item(new FindableItem(0, 0, dot(5, 5, 2, 2)));
    item->buildShadowImage();
    const std::shared_ptr<Image> shadow = item->shadowImage();
    ASSERT_TRUE(shadow);
    // The cast relies on the test renderer, which keeps its images as MemoryImageData.
    const auto& pixels = static_cast<const testing_support::MemoryImageData&>(*shadow->frame(0)->imageData());
    int blurred = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // The blur averages a 3 x 3 box, so only the nine pixels that touch the solid one at
            // 2, 2 receive any of it. Each gets 255 / 9 = 28.3, cut to 28 = 0x1C in the alpha
            // byte, over black.
            const bool near = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
            if (near)
                EXPECT_EQ(pixels.pixel(x, y), 0x1C000000u) << x << "," << y;
            else
                EXPECT_EQ(pixels.pixel(x, y) >> 24, 0u) << x << "," << y;
            blurred += near;
        }
    EXPECT_EQ(blurred, 9);
    item->buildShadowImage();
    EXPECT_EQ(item->shadowImage(), shadow) << "built once";

    // At the edge the missing neighbours count as transparent: a full 2 x 2
    // opaque picture gives four of (4 x 255) / 9.
    SmartPtr<FindableItem> square(new FindableItem(0, 0, picture("square", 2, 2, std::vector<std::uint32_t>(4, ~0u))));
    square->buildShadowImage();
    const auto& edge =
        static_cast<const testing_support::MemoryImageData&>(*square->shadowImage()->frame(0)->imageData());
    // 1020 / 9 = 113.3, cut to 113 = 0x71. The sum is divided by 9 even at a corner where just
    // four pixels exist; dividing by those four would leave the shadow fully opaque.
    EXPECT_EQ(edge.pixel(0, 0), 0x71000000u);
    EXPECT_EQ(edge.pixel(1, 1), 0x71000000u);
}

// Items of one picture and size share one shadow. The copies of a junk kind
// (up to 4,096 items of the drawer, all of which may name one picture) each
// made their own, 4 MB apiece for a 1024 x 1024 picture, and each blurred it.
TEST_F(FindableItemTest, ItemsOfOnePictureAndSizeShareOneShadow)
{
    // All items get this same picture object, as the copies of one kind do.
    const std::shared_ptr<Image> big = picture("big", 1024, 1024, std::vector<std::uint32_t>(1024 * 1024, ~0u));
    std::vector<SmartPtr<FindableItem>> items;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        items.emplace_back(new FindableItem(0, 0, big));
        items.back()->buildShadowImage();
    }
    // The time covers making the items and their shadows. With sharing, only the first of the 200
    // has to blur the million pixels.
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(items.back()->shadowImage());
    EXPECT_EQ(items.back()->shadowImage()->frame(0)->height(), 1024);
    // Another size has a shadow of its own.
    SmartPtr<FindableItem> low(new FindableItem(0, 0, big));
    // Same picture but half the height: the size counts towards which shadow is shared, or this
    // item would be given the one 1024 high.
    low->setSize(1024, 512);
    low->buildShadowImage();
    ASSERT_TRUE(low->shadowImage());
    EXPECT_EQ(low->shadowImage()->frame(0)->height(), 512);
    // A shadow each took 52 s and 1.3 GB in the sanitized build.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(took).count(), 3);
}

TEST_F(FindableItemTest, AnItemSizedBeyondAnyImageGetsNoShadow)
{
    // Sizes from data that no int holds ask the renderer for an image it refuses.
    for (const float side : {3e9f, 1e30f}) {
        // 3e9 is above the largest 32-bit int, 2147483647, and 1e30 is beyond 64 bits as well.
        // Converting either to int is undefined in C++, so the item has to end up without a shadow
        // and without a crash.
        SmartPtr<FindableItem> item(new FindableItem(0, 0, dot(5, 5, 2, 2)));
        item->setSize(side, side);
        item->buildShadowImage();
        EXPECT_FALSE(item->shadowImage()) << side;
    }
}

TEST_F(FindableItemTest, TheShadowIsDrawnFirstOffsetAndFadedThenTheItemAsItWas)
{
    SmartPtr<FindableItem> item(new FindableItem(10, 20, dot(4, 4, 1, 1)));
    // The two alphas differ, so the product in the shadow's vertices can be told from either
    // factor alone.
    item->setAlpha(0.8f);
    item->shadowAlpha = 0.5f;
    item->shadowOffset = 3.0f;
    item->buildShadowImage();
    Graphics& graphics = *renderer->mainGraphics();
    graphics.beginFrame();
    item->draw(graphics);
    graphics.endFrame();
    std::vector<Vertex> drawn;
    for (const auto& batch : renderer->batches())
        for (const Vertex& v : renderer->vertices(batch))
            drawn.push_back(v);
    // Two quads of four vertices: the shadow's come first, at 0 to 3, and the item's follow at 4
    // to 7.
    ASSERT_EQ(drawn.size(), 8u);
    // Takes the smallest x and y of a quad, so the order in which its vertices are written does
    // not matter.
    auto corner = [&](std::size_t first) {
        float x = drawn[first].x, y = drawn[first].y;
        for (std::size_t i = first; i < first + 4; ++i) {
            x = std::min(x, drawn[i].x);
            y = std::min(y, drawn[i].y);
        }
        return Point_t<float>{x, y};
    };
    // The renderer's own half-pixel shift applies to both quads.
    EXPECT_EQ(corner(0).x - corner(4).x, 3.0f) << "the shadow first, right of the item";
    EXPECT_EQ(corner(0).y - corner(4).y, 3.0f) << "and below it";
    // 0.5 x 0.8 x 255 = 102 for the shadow and 0.8 x 255 = 204 for the item; the tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(drawn[0].colour >> 24, 102, 1) << "0.5 x 0.8";
    EXPECT_NEAR(drawn[4].colour >> 24, 204, 1);
    // Drawing the shadow must leave no trace on the item. Its place, its alpha and its frame are
    // read after draw(), and a value not put back would shift or fade the item further with every
    // frame.
    EXPECT_EQ(item->position(), (Point_t<float>{10, 20}));
    EXPECT_FLOAT_EQ(item->color().alpha(), 0.8f);
    EXPECT_EQ(item->frameImage(), item->itemImage()->frame(0));
}

TEST_F(FindableItemTest, TheCoinBadgeShowsTheValuesFrameOnlyInTheTray)
{
    // Six pixels in six columns make frames one pixel wide, numbered 0 to 5.
    data.write("coins.png", testing_support::makePng(6, 1, std::vector<std::uint32_t>(6, ~0u)));
    loadResources("<Properties><Vector id='Sections'><Section><String id='name' value='section_bonus'/>"
                  "<Image id='COIN_VALUES' file='coins.png' columncount='6'/></Section></Vector></Properties>");
    struct Case {
        const char* value;
        int frame;
    };
    // A value without a frame of its own, such as 7, falls back to frame 0, the one that a value
    // of 1 shows.
    for (const Case& c :
         {Case{"value_5", 1}, Case{"value_25", 3}, Case{"value_100", 5}, Case{"value_1", 0}, Case{"value_7", 0}}) {
        SmartPtr<FindableItem> coin(new FindableItem(0, 0, dot(10, 20, 0, 0)));
        coin->addTag("coin");
        coin->addTag(c.value);
        coin->updateCoinValueSprite();
        EXPECT_FALSE(coin->coinValueSprite()) << "not in the tray: no badge made";
        coin->inCollectionTray = true;
        coin->updateCoinValueSprite();
        // A plain pointer that is read again after the coin has left the tray: the badge is then
        // hidden, not destroyed, and remains the coin's child.
        Sprite* badge = coin->coinValueSprite();
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->currentFrame(), c.frame) << c.value;
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(badge->parent(), coin.get());
        EXPECT_EQ(badge->position(), (Point_t<float>{10, 14}));
        coin->inCollectionTray = false;
        coin->updateCoinValueSprite();
        EXPECT_FALSE(badge->isVisible());
    }
}

TEST_F(FindableItemTest, RollingHandsTheDiceAndAFaceToTheScript)
{
    // The script function stores its arguments in globals, where the test can read them back.
    lua->runString("function rollDice(item, face) rolledItem = item; rolledFace = face end");
    auto dice = fromKeys({{"x", "30"}, {"y", "40"}, {"image", "DICE_1"}});
    dice->rollDice();
    // The cast matters: the script holds the item as a LuaObject, and the address of that base
    // need not equal the address of the whole item.
    EXPECT_EQ(lua->runString("return rolledItem").toObject(), static_cast<LuaObject*>(dice.get()));
    const double face = lua->runString("return rolledFace").toNumber();
    EXPECT_TRUE(face >= 0 && face <= 5 && face == std::floor(face)) << face;

    // The roll began at 30, 40, where the item stood when rollDice() was called. 29 units below
    // that is not yet a move, while 50 to the right is.
    dice->setPosition(30, 40 + 29);
    EXPECT_FALSE(dice->hasMovedSinceRoll()) << "less than 30 from the roll's start";
    dice->setPosition(30 + 50, 40);
    EXPECT_TRUE(dice->hasMovedSinceRoll());

    testing_support::LogCapture log;
    // With the function gone the roll calls nil. That must end in a log line, not stop the game;
    // the capture is set up before the call so that it sees the line.
    lua->runString("rollDice = nil");
    dice->rollDice();
    EXPECT_FALSE(log.lines().empty()) << "a call on nil is logged";
}

TEST_F(FindableItemTest, RandomScaleAndTiltStayInTheirRangesAndSkipCoinsAndDice)
{
    for (int i = 0; i < 50; ++i) {
        SmartPtr<FindableItem> item(new FindableItem(0, 0, dot(4, 4, 1, 1)));
        item->randomizeScale();
        // The scale either stays exactly 1 or shrinks to between 0.8 and 1. randomizeScale() also
        // builds the shadow, as the next check shows.
        EXPECT_TRUE(item->scaleX() == 1.0f || (item->scaleX() >= 0.8f && item->scaleX() < 1.0f)) << item->scaleX();
        EXPECT_TRUE(item->shadowImage());
        // The tilt replaces the rotation and does not add to it: from 0.2, an added tilt of -0.5
        // would end at -0.3, outside the range checked below.
        item->setRotation(0.2f);
        item->tiltLarge();
        EXPECT_GE(std::abs(item->rotation()), 0.5f);
        EXPECT_LT(std::abs(item->rotation()), 0.9f);
        // Starts from the large tilt of at least 0.5 either way, so a result below 0.5 shows that
        // this tilt is set afresh too.
        item->tiltSmall();
        EXPECT_LT(std::abs(item->rotation()), 0.5f);
    }
    auto coin = tagged({"coin"});
    coin->randomizeScale();
    EXPECT_EQ(coin->scaleX(), 1.0f);
    auto dice = tagged({});
    // The image name alone makes this item a dice; it has no picture and no tags.
    dice->setImageName("DICE_B");
    dice->setRotation(0.3f);
    dice->tiltLarge();
    EXPECT_EQ(dice->rotation(), 0.3f);
}

} // namespace
