// The scrapbook over the attic: opening at the page won last, tabs and
// page flips, the close paths, the location pages and the appendix. The
// game's scripts are stand-ins that note every call and show or hide the
// node at once.
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/image/ResourceLookup.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/engine/Lua.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
#include "games/nookery5/scrapbook/ScrapbookRules.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "testing/ImageFiles.h"
#include "testing/RecordingRenderer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace nookery5;
using nookery5_test::DialogTest;

namespace {

// Flip 0 is the value that flipDirection() gives after a forward turn, and flip 1 the value after
// a backward turn or a plain opening.
TEST(ScrapbookRules, TheHalfThatTheLastFlipUncoveredFadesFirst)
{
    struct Case {
        int flip;
        float x;
        int delay;
    };
    // The halves meet at x 300, which already counts as the right half, so 299 and 300 get swapped
    // delays. With flip 0 the right half has the shorter delay, 150 against 275, and flip 1
    // mirrors that. A flip that is neither gives -1, which callers must not take for a delay.
    for (const Case& c :
         {Case{0, 299.0f, 275}, Case{0, 300.0f, 150}, Case{1, 299.0f, 150}, Case{1, 300.0f, 275}, Case{2, 10.0f, -1}}) {
        SCOPED_TRACE(testing::Message() << c.flip << " at " << c.x);
        EXPECT_EQ(scrapbookFadeDelay(c.flip, c.x), c.delay);
    }
}

TEST(ScrapbookRules, OnlyTheCloseButtonLeavesNoRoundFromTheBookAndOnlyTheReplayKeepsTheAtticButton)
{
    struct Case {
        const char* message;
        bool roundFromScrapbook;
        bool updateButton;
    };
    // The two flags are independent results of one message. The replay message differs from plain
    // CloseScrapbook just in updateButton, and the close button's message differs from it just in
    // roundFromScrapbook.
    for (const Case& c : {Case{"CLOSE_SCRAPBOOK_VIA_CLOSE_BUTTON", false, true}, Case{"CloseScrapbook", true, true},
                          Case{"CloseScrapbook_NoButtonUpdate", true, false}}) {
        SCOPED_TRACE(c.message);
        const std::optional<ScrapbookClose> closing = scrapbookCloseOf(c.message);
        ASSERT_TRUE(closing);
        EXPECT_EQ(closing->roundFromScrapbook, c.roundFromScrapbook);
        EXPECT_EQ(closing->updateButton, c.updateButton);
    }
    // Names are matched with their case: a small first letter gives an empty optional, so an
    // unrelated message is not taken for a close.
    EXPECT_FALSE(scrapbookCloseOf("closeScrapbook"));
}

TEST(ScrapbookRules, ATabCommandNamesItsPageOrNone)
{
    struct Case {
        const char* command;
        int page;
    };
    // The prefix does not matter, since "x7" and "7" both give 7; the number does. Pages run from
    // 1 to 13, so 0 and 14 fall outside and give 0, the same answer as a command without digits or
    // an empty one. Callers can therefore treat 0 as no page.
    for (const Case& c : {Case{"tab_12", 12}, Case{"tab_1", 1}, Case{"tab_13", 13}, Case{"x7", 7}, Case{"7", 7},
                          Case{"tab_0", 0}, Case{"tab_14", 0}, Case{"tab", 0}, Case{"", 0}, Case{"page", 0}}) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(scrapbookTabPage(c.command), c.page);
    }
}

// A tab icon's place from its own size and its tabs (before the 4 pixels
// down every icon gets): beside the left tab up to the page shown, by the
// right tab after it; the appendix's icon by its own offsets.
TEST(ScrapbookRules, ATabIconSitsByItsTabBySizeAndSide)
{
    struct Case {
        const char* what;
        TabIconPlace place; // page, current, icon w/h, left tab x/y/w/h, right tab x/y
        float x, y;
    };
    // Both plain right-hand cases fit the tab's x plus a third of the spare width plus 7: (30 -
    // 12) / 3 = 6 gives 613, and (10 - 16) / 3 = -2 gives 605. An axis on which the tab is not
    // large enough yields 0, not the tab's own coordinate. On the left a tab exactly 10 wider than
    // its icon, 20 against 10, still gives x 0. Page 13 ignores the sizes: 7 up from the tab, and
    // 13 or 6 across.
    const Case cases[] = {
        {"left, tab taller and wider", {3, 5, 10, 10, 0, 110, 30, 20, 600, 110}, 6, 109},
        {"the page shown counts as left", {5, 5, 10, 10, 0, 170, 30, 20, 600, 170}, 6, 169},
        {"left, tab neither taller nor 10 wider", {3, 5, 10, 10, 0, 110, 20, 10, 600, 110}, 0, 0},
        {"right, a third of the width left over", {7, 5, 12, 10, 0, 230, 30, 20, 600, 230}, 613, 229},
        {"right, icon wider than its tab", {7, 5, 16, 30, 0, 230, 10, 20, 600, 230}, 605, 0},
        {"appendix, right", {13, 5, 10, 10, 0, 410, 30, 20, 600, 410}, 613, 403},
        {"appendix, left", {13, 13, 10, 10, 0, 410, 30, 20, 600, 410}, 6, 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vantor::Point_t<float> at = tabIconPosition(c.place);
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_FLOAT_EQ(at.y, c.y);
    }
}

// Pictures of the book: a keepsake of 20 x 10 whose left half is half
// transparent, and a plain 10 x 10 for everything else.
std::string keepsakePng()
{
    // Pixels are ARGB, row by row, 20 to a row, so i % 20 is the column: columns 0 to 9 get alpha
    // 0x80 and 10 to 19 get 0xFF. The two alphas let the silhouette test see that transparency is
    // carried over.
    std::vector<std::uint32_t> pixels(200);
    for (int i = 0; i < 200; ++i)
        pixels[static_cast<std::size_t>(i)] = i % 20 < 10 ? 0x80FF0000u : 0xFFFF0000u;
    return testing_support::makePng(20, 10, pixels);
}

// The height is fixed at 10 and just the width varies; the 30 wide version serves for the tabs and
// for the one icon that must differ in size.
std::string plainPng(int width = 10)
{
    return testing_support::makePng(width, 10, std::vector<std::uint32_t>(width * 10, 0xFF00FF00u));
}

// Columns and frames get the same number, so the frames lie in a single row. The stars' 30 pixel
// picture with 3 frames thus has frames 10 wide.
std::string imageEntry(const std::string& id, const std::string& file, int frames = 1)
{
    return "<Image id='" + id + "' file='" + file + "' columncount='" + std::to_string(frames) + "' framecount='"
        + std::to_string(frames) + "'/>";
}

// The book's layout: every tab, icon, edge, separator, collectables node
// and counter label, each tab's command naming its page (but where a test
// names another command for a page).
std::string bookTemplate(const std::map<int, std::string>& commands = {})
{
    using nookery5_test::widget;
    std::string parts = nookery5_test::button("BUTTON_CLOSE_SCRAPBOOK", 560, 10);
    for (int page = 1; page <= 13; ++page) {
        const std::string n = std::to_string(page);
        // A page missing from the map keeps its tab_ command, so a test lists just the pages it
        // wants to break. Both tabs of a page share the command.
        const auto named = commands.find(page);
        const std::string command = named != commands.end() ? named->second : "tab_" + n;
        // The appendix's two tabs carry SHORT_13 in their names while its icon is plain ICON_13,
        // so the suffix must not be used for the icon below.
        const std::string suffix = page == 13 ? "SHORT_13" : n;
        const std::string tab = "<String id='command'>" + command
            + "</String><String id='image'>TAB</String>"
              "<String id='section'>dialogscrapbook</String>";
        // Tabs stand 30 apart, from y 50 for page 1 to y 410 for page 13, with the left ones at x
        // 0 and the right ones at x 600. These are the coordinates that the tabIconPosition cases
        // use.
        parts += widget("Button", "BUTTON_TAB_RIGHT_" + suffix, 600, 20 + 30 * page, tab);
        parts += widget("Button", "BUTTON_TAB_LEFT_" + suffix, 0, 20 + 30 * page, tab);
        parts += "<Sprite><String id='name'>ICON_" + n + "</String><String id='image'>ICON_" + n
            + "</String><String id='section'>dialogscrapbook</String></Sprite>";
    }
    for (const char* name : {"PAGE_EDGE_LEFT", "PAGE_EDGE_RIGHT", "COLLECTABLES_1", "COLLECTABLES_2"})
        parts += widget("Sprite", name, 0, 0);
    for (int i = 0; i <= 6; ++i)
        parts += widget("Sprite", "PAGE_SEPARATOR_" + std::to_string(i), 0, 0);
    // Each counter is a pair of labels 30 apart, and pairs start every 80 pixels: 100 and 130 for
    // the hints, up to 420 and 450 for the picture frames.
    int x = 100;
    for (const char* counter : {"HINT", "THERMOMETER", "CAMERA", "EXPLODINGCANS", "PICTUREFRAME"}) {
        parts += nookery5_test::label(std::string(counter) + "_OF_1", x, 500);
        parts += nookery5_test::label(std::string(counter) + "_OF_2", x + 30, 500);
        x += 80;
    }
    return nookery5_test::dialog("DialogScrapbook", "DIALOG_SCRAPBOOK", parts);
}

// takeCalls hands over the notes and empties them, so a check sees just the calls since the last
// one. The flip and delay functions do nothing but note. No answer comes back from them, and a
// test that needs one sends the message to the book itself, which lets it look at the state in
// between.
const char* const kScript = R"(
calls = ""
local function note(text) calls = calls .. text .. ";" end
function takeCalls() local c = calls; calls = ""; return c end
function fadeInOnScrapbook(node, delay) node:setVisible(true); note("in " .. node:name() .. " " .. delay) end
function fadeOutOnScrapbook(node, delay) node:setVisible(false); note("out " .. node:name()) end
function flipRightPage() note("flipRightPage") end
function flipLeftPage() note("flipLeftPage") end
function delayScrapbookCloseButtonEnabled(dialog) note("delayScrapbookCloseButtonEnabled") end
function delayUpdateScrapbookTitleAndIcon(dialog) note("delayUpdateScrapbookTitleAndIcon") end
function delayScrapbookPageTitle(label, dialog) note("delayScrapbookPageTitle") end
function delayScrapbookPageIcon(icon, dialog) note("delayScrapbookPageIcon") end
)";

// The book's pictures load.
class ScrapbookTest : public WithPictures<DialogTest> {
protected:
    // The layout is built here from tabCommands, so a derived fixture has to fill the map before
    // it calls this.
    void SetUp() override { startBook(bookTemplate(tabCommands)); }

    void startBook(const std::string& book)
    {
        // The pictures and the script are written before start() is given entries that name them,
        // and the script is run once the app and its Lua state exist.
        data.write("script/Scrapbook.lua", kScript);
        data.write("images/keepsake.png", keepsakePng());
        data.write("images/plain.png", plainPng());
        data.write("images/tab.png", plainPng(30));
        data.write("images/stars.png", testing_support::makePng(30, 10, std::vector<std::uint32_t>(300, 0xFFFFFF00u)));
        std::string bookImages = imageEntry("PAGE_FLIP", "images/plain.png") + imageEntry("TAB", "images/tab.png")
            + imageEntry("COMPLETION_STARS", "images/stars.png", 3) + imageEntry("OF", "images/plain.png")
            + imageEntry("BUTTON_TROPHY_SCRAPBOOK", "images/plain.png");
        // Icon 2 is wider than the others.
        for (int page = 1; page <= 13; ++page)
            bookImages += imageEntry("ICON_" + std::to_string(page), page == 2 ? "images/tab.png" : "images/plain.png");
        std::string atticImages;
        for (int k = 1; k <= 5; ++k)
            atticImages += imageEntry("KEEPSAKE_LEM_" + std::to_string(k), "images/keepsake.png");
        for (int key = 1; key <= 16; ++key)
            atticImages += imageEntry("BONUS_KEY_" + std::to_string(key), "images/plain.png");
        std::string collectables;
        for (const char* code : {"LEM", "BIK", "ICE", "REC", "LOC", "NEW", "DRI", "DOR", "SUM", "CUR", "BAR", "CUB"})
            collectables += imageEntry(std::string("COLLECTABLE_") + code, "images/plain.png");
        // LEM is the one round scene declared, which is enough for replaying a keepsake of
        // location 1. The collectables go in by themselves, outside the two named sections.
        start(book, texts(), "<SceneAttic id='SCENE_ATTIC'/><SceneTrophy id='SCENE_TROPHY'/><SceneGame id='LEM'/>",
              section("dialogscrapbook", bookImages) + section("sceneattic", atticImages), collectables);
        ASSERT_TRUE(app->lua()->runScript("script/Scrapbook.lua"));
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann"));
        app->playerManager()->addPlayer(ann);
        attic = scenes->createScene("SCENE_ATTIC", "SCENE_ATTIC");
        // These variables are global and outlive a test, so each start puts them back; otherwise a
        // page or story stage left by one test would decide how the next one opens. Equal page
        // values mean an opening without newly won pages.
        scrapbookPage = scrapbookPreviousPage = 1;
        storyStage = 0;
        roundFromScrapbook = false;
    }
    static std::string section(const std::string& name, const std::string& entries)
    {
        return "<Section><String id='name' value='" + name + "'/>" + entries + "</Section>";
    }
    static std::string texts()
    {
        return "<String id='1_LOCATION_NAME'>Lemonade Stand</String><String id='2_LOCATION_NAME'>Bike</String>"
               "<String id='APPENDIX'>Appendix</String>";
    }

    // The book opened over the menu at the page values.
    void open()
    {
        // The base class has to be named because this open() hides its template of the same name.
        // Page values, scores and the story stage must be set before the call, since the first
        // page is drawn during it.
        book = DialogTest::open<DialogScrapbook>("DIALOG_SCRAPBOOK");
        ASSERT_TRUE(book);
    }
    // Reading also empties the list. Tests call this and drop the result to get rid of the notes
    // of an opening before they act.
    std::string calls() { return app->lua()->callFunction0("takeCalls").text; }
    void turnTo(int page)
    {
        // Pages up to the one shown have their tab on the left, later ones on the right. With page
        // 1 shown, turnTo(2) clicks right tab 2, and turnTo(1) afterwards clicks left tab 1. A
        // failed assertion here ends just this helper, not the test that called it.
        Vantor::Button* tab = page <= scrapbookPage ? book->leftTab(page) : book->rightTab(page);
        ASSERT_NE(tab, nullptr);
        click(tab);
    }
    // Scores of location n's five rounds.
    void score(int location, std::array<int, 5> scores)
    {
        // Locations count from 1 and the score rows from 0, so location 3 is row 2. The row is
        // replaced whole, with 0 for a round not won.
        ann->roundScores[static_cast<std::size_t>(location - 1)] = scores;
    }
    // Counts all descendants but not the node itself, so any node added at any depth changes the
    // number.
    int nodeCount(const Vantor::GameNode& node) const
    {
        int count = 0;
        for (Vantor::GameNode* child = node.firstChild(); child; child = child->nextSibling())
            count += 1 + nodeCount(*child);
        return count;
    }

    std::map<int, std::string> tabCommands;
    std::shared_ptr<Nookery5Player> ann;
    Vantor::SmartPtr<Vantor::Scene> attic;
    Vantor::SmartPtr<DialogScrapbook> book;
};

// Opening and turning.

TEST_F(ScrapbookTest, OpeningAtTheSamePageDrawsItAtOnceWithoutAFlip)
{
    // A single round at 10 is enough for a location to count as won.
    score(1, {10, 0, 0, 0, 0});
    open();
    const std::string opened = calls();
    EXPECT_EQ(opened.find("flip"), std::string::npos) << opened;
    EXPECT_NE(opened.find("delayScrapbookCloseButtonEnabled"), std::string::npos);
    // The direction is 1 even though nothing was flipped, so it cannot be used to tell whether a
    // turn took place.
    EXPECT_EQ(book->flipDirection(), 1);
    EXPECT_EQ(book->titleLabel()->text().str(), "Lemonade Stand");
    EXPECT_TRUE(book->leftTab(1)->isVisible());
    EXPECT_FALSE(book->leftTab(1)->isEnabled()) << "the page shown";
    for (int page = 2; page <= 13; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(book->rightTab(page)->isVisible());
        EXPECT_FALSE(book->leftTab(page)->isVisible());
        // Tabs of locations not won stay visible but disabled, with their icon at 0.15. The
        // appendix needs no progress at all.
        EXPECT_EQ(book->rightTab(page)->isEnabled(), page == 13) << "only won locations and the appendix";
        EXPECT_FLOAT_EQ(book->tabIcon(page)->color().alpha(), page == 13 ? 1.0f : 0.15f);
    }
    EXPECT_FALSE(book->closeButton()->isVisible()) << "until the script lets it in";
    book->handleMessage("DelayScrapbookCloseButtonEnabled", nullptr);
    EXPECT_TRUE(book->closeButton()->isVisible());
    EXPECT_TRUE(book->closeButton()->isEnabled());
}

TEST_F(ScrapbookTest, NodesThatAScriptRemovedStayValidOffTheScreen)
{
    score(1, {10, 0, 0, 0, 0});
    open();
    // What a script's node:removeFromParent() does; the purge at the end of
    // the frame releases what only the tree held.
    for (Vantor::GameNode* node : {static_cast<Vantor::GameNode*>(book->closeButton()),
                                   static_cast<Vantor::GameNode*>(book->rightTab(2))})
        node->setObsolete(true);
    // The purge starts at the root, so that the marked nodes are dropped from the whole tree they
    // hang in.
    Vantor::GameNode* top = book.get();
    while (top->parent())
        top = top->parent();
    Vantor::GameNode::purgeObsolete(top);
    book->handleMessage("DelayScrapbookCloseButtonEnabled", nullptr);
    // The button has left the tree, yet it can still be asked for its parent: the book holds its
    // own reference to it. A plain pointer would dangle here.
    EXPECT_EQ(book->closeButton()->parent(), nullptr);
    // The page is drawn again without reaching a freed tab.
    book->showPage(true, false);
    EXPECT_NE(book->rightTab(2), nullptr);
}

TEST_F(ScrapbookTest, OpeningAtANewlyWonPageFadesInTheTabsBetweenWithoutTurning)
{
    score(3, {10, 0, 0, 0, 0});
    score(7, {12, 0, 0, 0, 0});
    scrapbookPreviousPage = 3;
    scrapbookPage = 7;
    open();
    const std::string opened = calls();
    EXPECT_EQ(opened.find("flip"), std::string::npos);
    for (int page = 1; page <= 7; ++page) {
        const bool between = page > 3;
        // The space after the number keeps page 1 from matching the notes of tabs 10 to 12. Of
        // pages 1 to 7, tabs 4 to 7 must fade in: the old page 3 is left out and the new page 7 is
        // included.
        EXPECT_EQ(opened.find("in BUTTON_TAB_LEFT_" + std::to_string(page) + " ") != std::string::npos, between)
            << page;
    }
    // Opening does not move the previous page on to 7; the range from 3 to 7 is kept in the low
    // and high page instead.
    EXPECT_EQ(scrapbookPreviousPage, 3) << "until the next click";
    EXPECT_EQ(scrapbookLowPage, 3);
    EXPECT_EQ(scrapbookHighPage, 7);
}

TEST_F(ScrapbookTest, AForwardTurnDefersTitleAndIconAndCentresThemOnEachAnswer)
{
    score(1, {10, 0, 0, 0, 0});
    score(2, {10, 0, 0, 0, 0});
    open();
    calls();
    const float firstTitleX = book->titleLabel()->x();
    turnTo(2);
    const std::string turned = calls();
    EXPECT_NE(turned.find("flipRightPage"), std::string::npos);
    EXPECT_NE(turned.find("delayUpdateScrapbookTitleAndIcon"), std::string::npos);
    EXPECT_EQ(book->flipDirection(), 0);
    EXPECT_EQ(scrapbookPage, 2);
    EXPECT_EQ(scrapbookPreviousPage, 2);
    EXPECT_EQ(book->titleLabel()->text().str(), "Lemonade Stand") << "the old title until the answers";

    // The answers go in the order in which the book asks for them: the first makes it call the
    // script for the title, and the title and icon messages then finish the change.
    book->handleMessage("DelayUpdateScrapbookTitleAndIcon", nullptr);
    EXPECT_NE(calls().find("delayScrapbookPageTitle"), std::string::npos);
    book->handleMessage("DelayScrapbookPageTitle", nullptr);
    book->handleMessage("DelayScrapbookPageIcon", nullptr);
    EXPECT_EQ(book->titleLabel()->text().str(), "Bike");
    // Title and icon are centred together around x 170. For a title 57 wide, (57 + 43) / 2 is 50,
    // so start is 120, the icon stands at 122 and the title at 152. Icon 2 is 30 wide and not 10,
    // so a place worked out from the old icon would be wrong.
    const float start = 170.0f - (book->titleLabel()->width() + 43.0f) / 2.0f;
    EXPECT_FLOAT_EQ(book->pageIcon()->width(), 30.0f);
    EXPECT_FLOAT_EQ(book->titleLabel()->x(), start + 30.0f + 2.0f) << "centred again on the new icon";
    EXPECT_FLOAT_EQ(book->pageIcon()->x(), start + 2.0f);
    EXPECT_NE(book->titleLabel()->x(), firstTitleX);

    turnTo(1);
    EXPECT_NE(calls().find("flipLeftPage"), std::string::npos);
    EXPECT_EQ(book->flipDirection(), 1);
    EXPECT_EQ(book->titleLabel()->text().str(), "Lemonade Stand") << "a backward turn changes the title at once";
}

TEST_F(ScrapbookTest, AppendixIconSitsBesideItsRightTabThenItsLeftTab)
{
    open();
    const Vantor::Button* right = book->rightTab(13);
    EXPECT_FLOAT_EQ(book->tabIcon(13)->x(), right->x() + 13.0f);
    // The 7 up belongs to the appendix's own offsets and the 4 down is added to every icon: a tab
    // at y 410 has its icon at 407.
    EXPECT_FLOAT_EQ(book->tabIcon(13)->y(), right->y() - 7.0f + 4.0f);
    turnTo(13);
    const Vantor::Button* left = book->leftTab(13);
    EXPECT_FLOAT_EQ(book->tabIcon(13)->x(), left->x() + 6.0f);
    EXPECT_FLOAT_EQ(book->tabIcon(13)->y(), left->y() - 7.0f + 4.0f);
    for (const char* answer : {"DelayUpdateScrapbookTitleAndIcon", "DelayScrapbookPageTitle", "DelayScrapbookPageIcon"})
        book->handleMessage(answer, nullptr);
    EXPECT_EQ(book->titleLabel()->text().str(), "Appendix");
}

class ScrapbookStrayTabsTest : public ScrapbookTest {
protected:
    void SetUp() override
    {
        // The map is filled before the base SetUp, which turns it into the layout. 0 and 14 are
        // the values just outside the pages.
        tabCommands = {{5, "tab_0"}, {6, "tab_14"}};
        ScrapbookTest::SetUp();
    }
};

TEST_F(ScrapbookStrayTabsTest, ATabWhoseCommandNamesNoPageIsNotBound)
{
    open();
    for (int page : {5, 6}) {
        // The tab is fired directly. Its command gives page 0, so the book must stay at page 1 and
        // not turn to 0 or 14.
        book->rightTab(page)->fire(book->rightTab(page));
        EXPECT_EQ(scrapbookPage, 1) << page;
    }
    click(book->rightTab(7));
    EXPECT_EQ(scrapbookPage, 7) << "the other tabs still turn";
}

// Closing.

TEST_F(ScrapbookTest, EachCloseMessageTakesTheBookOffAtOnceAndOnlyOnce)
{
    for (const char* message : {kCloseViaCloseButton, "CloseScrapbook", "CloseScrapbook_NoButtonUpdate"}) {
        SCOPED_TRACE(message);
        const bool fromBook = scrapbookCloseOf(message)->roundFromScrapbook;
        // The flag starts as the opposite of what the message should set, so that a close which
        // leaves it alone cannot pass.
        roundFromScrapbook = !fromBook;
        open();
        ASSERT_TRUE(book->rightTab(2)->isVisible());
        book->handleMessage(message, nullptr);
        EXPECT_TRUE(book->isClosing());
        EXPECT_EQ(roundFromScrapbook, fromBook);
        // Off the scene and its page cleared in the same step: no book
        // fading over the attic's own closing.
        EXPECT_TRUE(book->isObsolete());
        EXPECT_EQ(menu->getDialog("DIALOG_SCRAPBOOK"), nullptr);
        EXPECT_FALSE(book->rightTab(2)->isVisible());
        // The flag is turned round again before the second message; if the book handled that one
        // too, it would set it back. The fixture's pointer keeps the book alive for this although
        // it is already off the scene.
        roundFromScrapbook = !fromBook;
        book->handleMessage(message, nullptr);
        EXPECT_NE(roundFromScrapbook, fromBook) << "a second message changes nothing";
        // Frames run on to show that the book does not come back once it has been taken off.
        frames(100, 10);
        EXPECT_EQ(menu->getDialog("DIALOG_SCRAPBOOK"), nullptr);
        // The old book is released before the next pass opens a fresh one, as a closed book is not
        // used again.
        book = nullptr;
    }
}

TEST_F(ScrapbookTest, WithTheStoryFinishedTheCloseButtonNeverShows)
{
    // Stage 9 stops the book from asking the script for the button at all, so no answer could
    // bring it in. The close message still works and is the way out here.
    storyStage = 9;
    open();
    EXPECT_EQ(calls().find("delayScrapbookCloseButtonEnabled"), std::string::npos);
    EXPECT_FALSE(book->closeButton()->isVisible());
    EXPECT_FALSE(book->closeButton()->isEnabled());
    book->handleMessage("CloseScrapbook", nullptr);
    frames(100, 10);
    EXPECT_EQ(menu->getDialog("DIALOG_SCRAPBOOK"), nullptr);
}

// A script can make the book without showing it (a scene's createDialog)
// and send it the scripts' answers: nothing is there yet for them to change.
TEST_F(ScrapbookTest, AnswersBeforeTheFirstPageChangeNothing)
{
    // Creating the dialog draws no page, so the title label and page icon are still null when the
    // answers arrive. The handlers must allow for that and must not create them either.
    Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog("DIALOG_SCRAPBOOK");
    auto* unshown = dynamic_cast<DialogScrapbook*>(made.get());
    ASSERT_NE(unshown, nullptr);
    for (const char* answer : {"DelayUpdateScrapbookTitleAndIcon", "DelayScrapbookPageTitle", "DelayScrapbookPageIcon"})
        unshown->handleMessage(answer, nullptr);
    EXPECT_EQ(unshown->titleLabel(), nullptr);
    EXPECT_EQ(unshown->pageIcon(), nullptr);
}

// Location pages.

TEST_F(ScrapbookTest, ALocationPageShowsWonKeepsakesWithStarsAndSilhouettesOfTheRest)
{
    struct Slot {
        bool keepsake;
        int starFrame; // -1: no star
    };
    // The scores sit on the borders: 9 is not won and leaves a silhouette, 10 and 12 give star
    // frame 0, 13 gives frame 1 and 15 gives frame 2.
    score(1, {9, 10, 12, 13, 15});
    open();
    const Slot slots[] = {{false, -1}, {true, 0}, {true, 0}, {true, 1}, {true, 2}};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const Slot& s = slots[k - 1];
        EXPECT_EQ(book->keepsake(k)->isVisible(), s.keepsake);
        EXPECT_EQ(book->silhouette(k)->isVisible(), !s.keepsake);
        EXPECT_EQ(book->completionStar(k)->isVisible(), s.starFrame >= 0);
        if (s.starFrame >= 0) {
            EXPECT_EQ(book->completionStar(k)->currentFrame(), s.starFrame);
        }
        // The slot whose round is not won has its name and round number too, so these do not tell
        // whether a keepsake is shown.
        EXPECT_EQ(book->keepsake(k)->getName().str(), "LEM");
        EXPECT_EQ(book->keepsake(k)->round, k);
    }
    // The 0.3 is the node's own alpha and is not mixed into the picture. There just the colour is
    // replaced: pixel (0, 0) keeps 0x80 from the transparent half and (15, 5) keeps 0xFF.
    Keepsake& shape = *book->silhouette(1);
    EXPECT_FLOAT_EQ(shape.color().alpha(), 0.3f);
    ASSERT_TRUE(shape.image());
    EXPECT_EQ(shape.image()->frame(0)->width(), 20);
    const auto& pixels = static_cast<const testing_support::MemoryImageData&>(*shape.image()->frame(0)->imageData());
    EXPECT_EQ(pixels.pixel(0, 0), 0x80695A2Eu) << "brown with the keepsake's alpha";
    EXPECT_EQ(pixels.pixel(15, 5), 0xFF695A2Eu);
}

TEST_F(ScrapbookTest, CountersShowWhatWasFoundAtTheLocation)
{
    ann->hintsFound[0] = {true, false, true, false};
    ann->camerasFound[0] = {true, true};
    ann->collectablesFound[0] = true;
    // Location 2 has all four hints, so a count that mixed up the rows or added them together
    // would not give the 2 expected for location 1.
    ann->hintsFound[1] = {true, true, true, true};
    open();
    const char* counts[] = {"2", "0", "2", "0", "1"};
    const char* totals[] = {"4", "2", "2", "3", "1"};
    for (int counter = 1; counter <= 5; ++counter) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(book->counterCount(counter)->text().str(), counts[counter - 1]);
        EXPECT_EQ(book->counterTotal(counter)->text().str(), totals[counter - 1]);
        EXPECT_TRUE(book->counterCount(counter)->isVisible());
    }
}

TEST_F(ScrapbookTest, PointingLightsOneKeepsakeAndEmptyPaperNone)
{
    score(1, {10, 10, 10, 10, 10});
    open();
    auto centre = [this](int k) {
        const Vantor::Point_t<float> at = book->keepsake(k)->worldPosition();
        // Five pixels in from the corner lies well inside a keepsake of 20 x 10.
        return Vantor::MouseMessageData(at.x + 5.0f, at.y + 5.0f);
    };
    // The layout has no positions: spread the keepsakes out.
    for (int k = 1; k <= 5; ++k)
        book->keepsake(k)->setPosition(100.0f * k, 100.0f);
    book->onMouseMove(centre(2));
    // The pointer jumps from one keepsake to the other without crossing empty paper, so lighting
    // the fourth must itself put out the second.
    book->onMouseMove(centre(4));
    EXPECT_EQ(book->hoveredKeepsake(), 4);
    EXPECT_FALSE(book->keepsake(2)->selected);
    EXPECT_TRUE(book->keepsake(4)->selected);
    book->onMouseMove(Vantor::MouseMessageData(5.0f, 590.0f));
    EXPECT_EQ(book->hoveredKeepsake(), -1);
    EXPECT_FALSE(book->keepsake(4)->selected);
}

TEST_F(ScrapbookTest, ASecondClickOnAKeepsakeReplaysItsRoundAndClosesTheBook)
{
    score(1, {10, 10, 10, 10, 10});
    open();
    for (int k = 1; k <= 5; ++k)
        book->keepsake(k)->setPosition(100.0f * k, 100.0f);
    auto at = [this](int k) {
        const Vantor::Point_t<float> p = book->keepsake(k)->worldPosition();
        return Vantor::MouseMessageData(p.x + 5.0f, p.y + 5.0f);
    };
    // The first click on a keepsake marks it and stores its round. Clicking another moves the mark
    // and replays nothing; only a click on the one already marked starts the round.
    book->onLeftDown(at(2));
    book->onLeftDown(at(3));
    EXPECT_FALSE(book->keepsake(2)->tinted);
    EXPECT_TRUE(book->keepsake(3)->tinted);
    EXPECT_EQ(selectedRound, 3);
    EXPECT_FALSE(book->isClosing());

    calls();
    book->onLeftDown(at(3));
    EXPECT_EQ(ann->atticState, 9);
    EXPECT_TRUE(book->isClosing());
    EXPECT_TRUE(roundFromScrapbook);
    // The round comes next: the story round of the keepsake's location.
    auto* round = dynamic_cast<SceneGameBase*>(scenes->requestedScene());
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->name(), "LEM");
    EXPECT_EQ(round->mode, SceneGameBase::kStoryMode);
    EXPECT_EQ(round->round, 3);
}

// The appendix.

TEST_F(ScrapbookTest, TheAppendixLightsCompletedKeysAndFoundCollectables)
{
    for (int container : {1, 2, 5})
        ann->setBonusRoundCompleted(container, true);
    // The found flags count from 0 and the buttons from 1, so entries 0 and 11 are buttons 1 and
    // 12, the two ends of the range.
    ann->collectablesFound[0] = ann->collectablesFound[11] = true;
    scrapbookPage = scrapbookPreviousPage = 13;
    open();
    for (int key = 1; key <= 16; ++key)
        EXPECT_FLOAT_EQ(book->bonusKey(key)->color().alpha(), key == 1 || key == 2 || key == 5 ? 1.0f : 0.4f) << key;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const bool found = n == 1 || n == 12;
        Vantor::OneFrameButton& button = *book->collectableButton(n);
        EXPECT_EQ(button.isEnabled(), found);
        EXPECT_FLOAT_EQ(button.color().alpha(), found ? 1.0f : 0.18f);
        // A found collectable may have no overlay or a hidden one; one not found must have it
        // visible.
        EXPECT_EQ(button.overlay() != nullptr && button.overlay()->isVisible(), !found);
    }
    EXPECT_FLOAT_EQ(book->collectableButton(1)->x(), 362.0f);
    EXPECT_FLOAT_EQ(book->collectableButton(1)->y(), 94.0f);
    EXPECT_FLOAT_EQ(book->collectableButton(12)->x(), 554.0f);
    EXPECT_FLOAT_EQ(book->collectableButton(12)->y(), 232.0f);
    // Each total is twelve times that of a single location page: 4, 2, 2, 3 and 1 become 48, 24,
    // 24, 36 and 12.
    const char* totals[] = {"48", "24", "24", "36", "12"};
    for (int counter = 1; counter <= 5; ++counter) {
        EXPECT_EQ(book->counterCount(counter)->text().str(), counter == 5 ? "2" : "0") << counter;
        EXPECT_EQ(book->counterTotal(counter)->text().str(), totals[counter - 1]) << counter;
    }
    for (int section = 1; section <= 4; ++section)
        EXPECT_TRUE(book->appendixSubtitle(section)->isVisible()) << section;
}

TEST_F(ScrapbookTest, AFoundCollectableZoomsAndAnyClickHidesTheZoom)
{
    ann->collectablesFound[3] = true;
    scrapbookPage = scrapbookPreviousPage = 13;
    open();
    Vantor::OneFrameButton* rec = book->collectableButton(4);
    click(rec);
    ASSERT_TRUE(book->zoomedCollectable()->isVisible());
    EXPECT_FLOAT_EQ(book->zoomedCollectable()->x(), 341.0f);
    EXPECT_FLOAT_EQ(book->zoomedCollectable()->y(), 43.0f);
    // The zoom shares the button's image and does not load a second one.
    EXPECT_EQ(book->zoomedCollectable()->image(), rec->image());
    click(rec);
    EXPECT_FALSE(book->zoomedCollectable()->isVisible()) << "a second click only hides it";
    click(rec);
    EXPECT_TRUE(book->onLeftDown(Vantor::MouseMessageData(300.0f, 300.0f)));
    EXPECT_FALSE(book->zoomedCollectable()->isVisible()) << "so does a click anywhere";

    // A button whose command names no collectable never zooms.
    rec->setCommand("13");
    click(rec);
    EXPECT_FALSE(book->zoomedCollectable()->isVisible());
    click(book->collectableButton(5));
    EXPECT_FALSE(book->zoomedCollectable()->isVisible()) << "not found";
}

TEST_F(ScrapbookTest, ShowingTheAppendixAgainMakesNoNewNodes)
{
    score(1, {10, 0, 0, 0, 0});
    scrapbookPage = scrapbookPreviousPage = 13;
    open();
    turnTo(1);
    turnTo(13);
    // Counted after both pages have been shown and turned back to, so nodes made on a first visit
    // are already in the number and any growth after this comes from drawing again.
    const int first = nodeCount(*book);
    turnTo(1);
    turnTo(13);
    book->showPage(true, false);
    EXPECT_EQ(nodeCount(*book), first);
}

TEST_F(ScrapbookTest, TheTrophyRoomIsOneSceneForPressAndReleaseAndClosesTheBook)
{
    scrapbookPage = scrapbookPreviousPage = 13;
    open();
    calls();
    // Press and release each ask for the trophy room. The second request must not create another
    // scene, so the scenes are counted by name.
    book->handleMessage("OpenTrophyRoom", nullptr);
    click(book->trophyRoomButton());
    int trophies = 0;
    for (const auto& scene : scenes->scenes())
        trophies += scene->name() == "SCENE_TROPHY";
    EXPECT_EQ(trophies, 1);
    EXPECT_TRUE(book->isClosing());
    // Off the scene at once, not fading during the transition.
    EXPECT_TRUE(book->isObsolete());
    EXPECT_EQ(menu->getDialog(book->name()), nullptr);
}

} // namespace
