// The help, credits and extras dialogs and the story vignette: what they
// hand the scripts, and what they do with the scripts' answers.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/ButtonURL.h"
#include "engine/media/AnchorPoint.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundSystem.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/TripData.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/dialogs/DialogExtras.h"
#include "games/nookery6/dialogs/DialogHelp.h"
#include "games/nookery6/screens/SceneVignette.h"
#include "games/nookery6/screens/VignetteText.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "games/nookery6/tests/RoundTestSupport.h"
#include "platform/soundkit/SoundKit.h"
#include "platform/soundkit/SoundSample.h"
#include "platform/system/UrlOpener.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <cstdint>

using namespace nookery6_test;
using nookery6::Nookery6Player;

namespace {

// Every function the dialogs and the vignette call writes its name and
// arguments into "calls": nodes by name, nil as "nil".
const char* const kStoryRecorder = R"(
calls = {}
local function describe(v)
    if v == nil then return "nil" end
    if type(v) == "table" and type(v.name) == "function" then
        local name = v:name()
        return name ~= "" and name or "?"
    end
    return tostring(v)
end
function record(name)
    _G[name] = function(...)
        local parts = { name }
        for i = 1, select("#", ...) do parts[#parts + 1] = describe((select(i, ...))) end
        calls[#calls + 1] = table.concat(parts, " ")
    end
end
for _, name in ipairs({ "fadeThing", "fadeAndReappearTitle", "scrollCredits", "stopScrolling", "fadeInVignette",
                        "startVignetteSequence", "startVignetteSequenceFromOne", "startVignetteSequenceFromTwo",
                        "startVignetteSequenceFromThree", "startVignetteSequenceFromFour", "fadeInUniqueItem",
                        "blinkAnsweringMachineLight", "fadeVignetteText", "fadeOutUniqueItem", "fadeOut",
                        "startBonusRoundNow", "delayStamperSound", "stampFinalStamper", "reverseFinalStamper",
                        "fadeInEndGameText", "stopAnsweringMachineLight" }) do
    record(name)
end
vignetteTripText = { [4] = { "one", "two", numberOfLines = 2, { x = 610, y = 480, showat = 2500 } } }
)";

// Writes one node of the layout as XML, in the shape the template loader reads. The width is fixed
// at 200; "extra" goes inside the element after the height, which is how a caller adds a command
// or a visible flag. Nothing is escaped, so names and extras must already be valid XML.
std::string storyNode(const std::string& type, const std::string& name, int x, int y, int height = 30,
                      const std::string& extra = "")
{
    return "<" + type + "><String id='name'>" + name + "</String><Float id='x'>" + std::to_string(x)
        + "</Float><Float id='y'>" + std::to_string(y) + "</Float><Float id='width'>200</Float><Float id='height'>"
        + std::to_string(height) + "</Float>" + extra + "</" + type + ">";
}

// The full vignette layout. The picture, the stamper and the unique item have no nodes here
// because the vignette makes them itself, so the recorder sees them without a name and writes "?".
std::string vignetteScene()
{
    std::string components;
    // The five text lines lie at y 140, 180, 220, 260 and 300 and start hidden, so that none
    // counts as revealed until a script or showLines() shows it.
    for (int k = 1; k <= 5; ++k)
        components += storyNode("Label", "VIGNETTE_TEXT_FONT_" + std::to_string(k), 100, 100 + 40 * k, 30,
                                "<Boolean id='visible'>false</Boolean>");
    // The close button starts hidden and disabled on purpose: the tests can then tell that it was
    // the vignette that showed and enabled it.
    components += storyNode("Sprite", "ANSWERINGMACHINE_LIGHT2", 600, 400)
        + storyNode("Label", "ENDOFGAME_BLITZMSG", 400, 470)
        + storyNode("Button", "BUTTON_CLOSE_VIGNETTE", 600, 530, 40,
                    "<String id='command'>CloseVignette</String><Boolean id='visible'>false</Boolean>"
                    "<Boolean id='enabled'>false</Boolean>");
    return "<SceneVignette id='SCENE_VIGNETTE'><Float id='width'>800</Float><Float id='height'>600</Float>"
           "<Vector id='components'>"
        + components + "</Vector></SceneVignette>";
}

// Puts together the whole templates file. "texts" lands among the properties behind the round's
// own texts, which lets each test set the counts and addresses its dialog reads.
std::string storyTemplates(const std::string& texts)
{
    std::string help = label("HEADER", 20, 10);
    // Three pages are fewer than the five the dialog counts, so pages 4 and 5 exist as numbers
    // without a node.
    for (int k = 1; k <= 3; ++k)
        help += label("PAGE_" + std::to_string(k), 20, 80);
    help += button("Button", "BUTTON_PREV", 20, 340) + button("Button", "BUTTON_NEXT", 440, 340);
    // Message k at y 100 + 50k, 30 high.
    std::string credits;
    for (int k = 0; k < 3; ++k)
        credits += storyNode("Label", "MESSAGE" + std::to_string(k), 50, 100 + 50 * k);
    // The button has an address of its own, so a test can tell an overridden address from one left
    // alone.
    const std::string extras = button("Button", "BUTTON_OK", 240, 340)
        + button("ButtonURL", "PLAYMORE_BUTTON", 240, 200,
                 "<String id='url'>https://example.com/template</String>"
                 "<String id='command'>click_button_more_games</String>");
    // SCENE_VIGNETTE_BARE has no components at all, for the test of missing nodes. The bonus and
    // selection scenes are empty too, as the tests need them just as places to go to.
    return "<root><Node id='properties'>" + roundTexts() + texts
        + "<String id='ENDOFGAME_BLITZ_MESSAGE'>All done</String></Node><Node id='scenes'>" + vignetteScene()
        + "<SceneVignette id='SCENE_VIGNETTE_BARE'/><SceneGameBonus id='SCENE_BONUS_1'/><SceneNookery6 "
          "id='SCENE_SELECTION'/></Node><Node id='dialogs'>"
        + dialog("DialogHelp", "DIALOG_HELP", help) + dialog("DialogCredits", "DIALOG_CREDITS", credits)
        + dialog("DialogExtras", "DIALOG_EXTRAS", extras) + "</Node></root>";
}

// Fixture for the dialogs and the vignette. A test calls begin(), sets up the player, then opens a
// dialog or enters the vignette, and compares calls() with what the scripts should have been
// asked. Tests that loop over cases close each one with end() so that the next begin() starts a
// new game.
class StoryScreensTest : public GameDialogTest {
protected:
    // Must run before any other helper. A failed ASSERT in here leaves begin() but not the test
    // that called it, so the test goes on to its own checks.
    void begin(const std::string& texts = "<Integer id='NUMBER_CREDITS'>3</Integer>")
    {
        startWithFiles({{"templates.xml", storyTemplates(texts)}});
        // The recorder needs the Lua state that the start has just set up, and has to be there
        // before a dialog opens: the credits, for one, call scrollCredits while they open.
        app->luaState()->runString(kStoryRecorder);
        // A new name each time: the home folder keeps the players.
        player = std::make_shared<Nookery6Player>(Vantor::UTF8String("Ann" + std::to_string(++m_starts)));
        ASSERT_TRUE(app->playerManager()->addPlayer(player));
    }
    // Returns the recorded calls in order and empties the Lua list in the same step, so each use
    // covers what happened since the last one. Tests also call it just to throw away earlier
    // calls. Since ';' separates the entries, a name or argument holding one would be split in
    // two.
    std::vector<std::string> calls()
    {
        const std::string all =
            app->luaState()->runString("local all = table.concat(calls, ';') calls = {} return all").toStdString();
        std::vector<std::string> list;
        for (std::size_t at = 0; at < all.size();) {
            // The last entry has no ';' behind it: find() gives npos and min() cuts that to the
            // length. For "a 1;b" the first round takes 0 to 3, the second 4 to 5, and then "at"
            // is 6 and the loop ends. An empty string gives no entries.
            const std::size_t end = std::min(all.find(';', at), all.size());
            list.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return list;
    }
    // Makes a script function missing, to test what the code does when no script can answer. The
    // next begin() runs the recorder again and so defines it anew.
    void forget(const std::string& function) { app->luaState()->runString(function + " = nil"); }
    template <class T>
    Vantor::SmartPtr<T> openDialog(const std::string& name)
    {
        // An unknown name or another type of dialog ends as a null pointer, which is reported here
        // and returned. Callers therefore assert the result before they use it.
        Vantor::SmartPtr<T> made = menu->createDialog(name).template cast<T>();
        EXPECT_TRUE(made) << name;
        if (made)
            menu->openDialog(made.get());
        return made;
    }
    Vantor::SmartPtr<nookery6::SceneVignette> enterVignette(const std::string& name = "SCENE_VIGNETTE")
    {
        // The scene is made before the switch so that the test holds the very object that
        // gotoScene() then enters. A bare gotoScene() leaves a request pending, as other tests
        // here read it, and the frames after it let the switch happen.
        Vantor::SmartPtr<nookery6::SceneVignette> made = scenes->createScene(name, "").cast<nookery6::SceneVignette>();
        EXPECT_TRUE(made);
        scenes->gotoScene(name);
        frames(16, 2);
        return made;
    }
    void showLines(nookery6::SceneVignette& vignette, int last)
    {
        for (int k = 1; k <= 5; ++k)
            vignette.child("VIGNETTE_TEXT_FONT_" + std::to_string(k), true)->setVisible(k <= last);
    }

    // Ends one case of a loop; the next begins afresh.
    void end()
    {
        // The framework runs TearDown() once more after the test body, so after the last case of a
        // loop it runs a second time with nothing begun in between and has to cope with that.
        TearDown();
        app.reset();
    }
    static std::shared_ptr<Vantor::SoundManager> gameSounds() { return nookery6::gameSoundManager(); }
    // A looped effect that plays until something stops it; its channel.
    static int playLoop()
    {
        const std::shared_ptr<platform::SoundKit> kit = Vantor::soundKit();
        // Without a sound kit there is no channel to give. The -1 does no harm in playing(), which
        // looks for the kit first and answers false.
        if (!kit)
            return -1;
        return kit->play(std::make_shared<const platform::SoundSample>(22050, 1, std::vector<std::int16_t>(2205, 1000)),
                         true, false);
    }
    // Answers false when there is no sound kit, so tests assert that the loop is playing before
    // they check that something stopped it. Otherwise a machine without sound would pass them for
    // nothing.
    static bool playing(int channel) { return Vantor::soundKit() && Vantor::soundKit()->isPlaying(channel); }
    // The tests read the last child as the topmost one. Gives null for a parent without children;
    // the parent itself must not be null.
    static Vantor::GameNode* lastChildOf(Vantor::GameNode* parent)
    {
        Vantor::GameNode* last = parent->firstChild();
        while (last && last->nextSibling())
            last = last->nextSibling();
        return last;
    }

    // The same object the player manager holds, so what a test writes here is what the game reads.
    // Trip and completion have to be set before the vignette or dialog that depends on them is
    // opened.
    std::shared_ptr<Nookery6Player> player;

private:
    // Counts within one test, since each test gets a fixture of its own: a loop of six cases plays
    // as Ann1 to Ann6.
    int m_starts = 0;
};

TEST_F(StoryScreensTest, HelpPagesGoUpToFiveWhateverTheTemplateHolds)
{
    begin();
    auto help = openDialog<nookery6::DialogHelp>("DIALOG_HELP");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->pageCount(), 5);
    // The pages behind the first start fully transparent rather than hidden; turning a page is
    // then a matter of the script fading one out and the other in.
    EXPECT_FLOAT_EQ(childOf<Vantor::Label>(help.get(), "PAGE_2")->color().alpha(), 0.0f);
    EXPECT_FALSE(childOf(help.get(), "BUTTON_PREV")->isEnabled());
    // Drops whatever opening the dialog called, so the next check sees the button alone.
    calls();

    help->handleMessage("BUTTON_PREV", nullptr);
    EXPECT_EQ(help->currentPage(), 1);
    EXPECT_TRUE(calls().empty()) << "page 1 has nothing before it";

    help->handleMessage("BUTTON_NEXT", nullptr);
    EXPECT_EQ(
        calls(),
        (std::vector<std::string>{"fadeThing PAGE_1 1 0", "fadeThing PAGE_2 0 1", "fadeAndReappearTitle HEADER"}));
    EXPECT_TRUE(childOf(help.get(), "BUTTON_PREV")->isEnabled());
    // A jump from page 2 to page 4 fades out the page left, not the one before the target.
    help->showPage(4);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"fadeThing PAGE_2 1 0", "fadeThing nil 0 1", "fadeAndReappearTitle HEADER"}))
        << "a page the template lacks goes to the script as nil";
    // The first click goes from 4 to 5 and the second finds no further page, so the number must
    // stay at 5.
    help->handleMessage("BUTTON_NEXT", nullptr);
    help->handleMessage("BUTTON_NEXT", nullptr);
    EXPECT_EQ(help->currentPage(), 5);
    EXPECT_FALSE(childOf(help.get(), "BUTTON_NEXT")->isEnabled());
    help->showPage(1);
    EXPECT_FALSE(childOf(help.get(), "BUTTON_PREV")->isEnabled());
    EXPECT_TRUE(childOf(help.get(), "BUTTON_NEXT")->isEnabled());

    // Closing takes time, so the dialog is looked for after some frames, not right away.
    help->handleMessage("Close Help Dialog", nullptr);
    frames(50, 20);
    EXPECT_EQ(menu->getDialog("DIALOG_HELP"), nullptr);
}

TEST_F(StoryScreensTest, CreditsScrollTheMessagesThereAreUntilTheLastEndsAt315)
{
    // In "scrolled" the numbers after the name are x, the y it starts from, the y it ends at and
    // the duration. With a count of 2 the last message ends at 150 + 30 = 180, so all move by 135:
    // from 100 to 235 and from 150 to 285. The shift comes from the last message counted, not from
    // the last in the layout.
    const struct {
        const char* texts;
        std::vector<std::string> scrolled;
        bool logged;
    } cases[] = {
        // The last message ends at 200 + 30: all move up by 230 - 315 = -85.
        {"<Integer id='NUMBER_CREDITS'>3</Integer>",
         {"scrollCredits MESSAGE0 50 100 185 45000", "scrollCredits MESSAGE1 50 150 235 45000",
          "scrollCredits MESSAGE2 50 200 285 45000"},
         false},
        // A count past the messages: those there are scroll.
        {"<Integer id='NUMBER_CREDITS'>5</Integer>",
         {"scrollCredits MESSAGE0 50 100 185 45000", "scrollCredits MESSAGE1 50 150 235 45000",
          "scrollCredits MESSAGE2 50 200 285 45000"},
         true},
        // The last one counted decides the distance.
        {"<Integer id='NUMBER_CREDITS'>2</Integer>",
         {"scrollCredits MESSAGE0 50 100 235 45000", "scrollCredits MESSAGE1 50 150 285 45000"},
         false},
        // A count far past the dialog's nodes is no longer a wait.
        {"<Integer id='NUMBER_CREDITS'>2000000000</Integer>",
         {"scrollCredits MESSAGE0 50 100 185 45000", "scrollCredits MESSAGE1 50 150 235 45000",
          "scrollCredits MESSAGE2 50 200 285 45000"},
         true},
        {"<Integer id='NUMBER_CREDITS'>0</Integer>", {}, true},
        {"", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts);
        begin(c.texts);
        // Starts after begin(), so that what the start itself logs is not taken for the dialog's.
        testing_support::LogCapture log;
        auto credits = openDialog<nookery6::DialogCredits>("DIALOG_CREDITS");
        ASSERT_TRUE(credits);
        EXPECT_EQ(calls(), c.scrolled);
        const std::vector<std::string> lines = log.lines();
        // Other parts of the game may log as well; a line counts if it names DialogCredits.
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.find("DialogCredits") != std::string::npos; }),
                  c.logged);
        // The earlier calls() emptied the list, so what is in it now comes from leaving. One call
        // per message that scrolled is expected, which is none where the count was 0 or absent.
        credits->handleMessage("GO_TO_MAINMENU", nullptr);
        EXPECT_EQ(calls().size(), c.scrolled.size()) << "each message stops scrolling";
        end();
    }
}

TEST_F(StoryScreensTest, LeavingTheCreditsGoesToANewMainMenuOnlyOnceTheGameIsCompleted)
{
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        begin();
        player->completedEntireGame = completed;
        auto credits = openDialog<nookery6::DialogCredits>("DIALOG_CREDITS");
        ASSERT_TRUE(credits);
        // Muted by hand, so the check below can tell that the departing credits turned the sound
        // on again.
        gameSounds()->setMuted(true);
        credits->handleMessage("GO_TO_MAINMENU", nullptr);
        // Read before any frame runs, while the request is still pending and the old menu is still
        // the current scene.
        Vantor::Scene* next = scenes->requestedScene();
        EXPECT_EQ(next != nullptr, completed);
        if (next) {
            EXPECT_EQ(next->name(), "SCENE_SELECTION");
            // Both main menus can bear the same name, so the pointers are compared.
            EXPECT_NE(next, menu.get()) << "a new main menu";
        }
        if (!completed) {
            // (After completion the scene beneath goes, and the credits with it.)
            frames(50, 20);
            EXPECT_EQ(menu->getDialog("DIALOG_CREDITS"), nullptr);
            EXPECT_FALSE(gameSounds()->isMuted()) << "sound is back once the credits go";
        }
        end();
    }
}

TEST_F(StoryScreensTest, OnlyAYesSendsTheMoreGamesButtonToTheOverridingAddress)
{
    // Three spellings count as yes. "true" and "1" do not, and neither does "YES " with its
    // trailing space: the text is compared as it stands, without trimming.
    for (const char* use : {"YES", "Yes", "yes", "true", "1", "YES "}) {
        SCOPED_TRACE(use);
        begin(std::string("<String id='USE_OVERRIDE_URL'>") + use
              + "</String><String id='OVERRIDING_URL'>https://example.com/override</String>");
        auto extras = openDialog<nookery6::DialogExtras>("DIALOG_EXTRAS");
        ASSERT_TRUE(extras);
        const bool yes = std::string(use) == "YES" || std::string(use) == "Yes" || std::string(use) == "yes";
        // Nothing has been clicked yet, so the address must already be chosen while the dialog
        // opens.
        EXPECT_EQ(childOf<Vantor::ButtonURL>(extras.get(), "PLAYMORE_BUTTON")->url(),
                  yes ? "https://example.com/override" : "https://example.com/template");
        end();
    }
}

// Records the programs the game starts instead of starting them.
struct RecordingLauncher : platform::ProgramLauncher {
    // Takes the launcher's place for as long as it lives. The destructor sets null and not the
    // launcher before it, so two of these must not overlap.
    RecordingLauncher() { platform::setProgramLauncher(this); }
    ~RecordingLauncher() override { platform::setProgramLauncher(nullptr); }
    // Keeps the last argument, where the address is expected, and drops the rest of the command
    // line. Answering true tells the caller that the program started.
    bool launch(const std::vector<std::string>& arguments) override
    {
        launched.push_back(arguments.back());
        return true;
    }
    std::vector<std::string> launched;
};

TEST_F(StoryScreensTest, TheOverridingAddressIsOpenedOnlyByTheButtonAndOnlyForTheWeb)
{
    for (const char* address : {"https://example.com/override", "file:///etc/passwd", "javascript:alert(1)"}) {
        SCOPED_TRACE(address);
        begin(std::string("<String id='USE_OVERRIDE_URL'>Yes</String><String id='OVERRIDING_URL'>") + address
              + "</String>");
        // Declared before the dialog, so it is destroyed after it: the recording stays in place
        // through end(), and nothing the game does while it closes can start a real program.
        RecordingLauncher browser;
        auto extras = openDialog<nookery6::DialogExtras>("DIALOG_EXTRAS");
        ASSERT_TRUE(extras);
        EXPECT_TRUE(browser.launched.empty()) << "nothing opens before the click";
        frames(50, 20);
        auto* moreGames = childOf<Vantor::ButtonURL>(extras.get(), "PLAYMORE_BUTTON");
        ASSERT_NE(moreGames, nullptr);
        moreGames->fire(moreGames);
        // The https address must arrive unchanged and exactly once; the file: and javascript:
        // addresses must start nothing.
        const bool web = std::string(address).starts_with("https:");
        EXPECT_EQ(browser.launched, web ? std::vector<std::string>{address} : std::vector<std::string>{});
        // The trophy is for the click, so it is given even when the address is not opened.
        EXPECT_TRUE(player->gotTrophy[nookery6::DialogExtras::kMoreGamesTrophy]);
        end();
    }
}

TEST_F(StoryScreensTest, ExtrasGiveTheMoreGamesTrophyWhereThePlayerIsAndOpenTheCreditsOverThemselves)
{
    begin();
    auto extras = openDialog<nookery6::DialogExtras>("DIALOG_EXTRAS");
    ASSERT_TRUE(extras);
    // Two places in a row show that the second click overwrites the first: after location 9 the
    // trophy must say 9, not 4.
    for (const int location : {4, 9}) {
        player->currentContainer = location;
        extras->handleMessage("click_button_more_games", nullptr);
        EXPECT_TRUE(player->clickedMoreGames);
        EXPECT_TRUE(player->gotTrophy[17]);
        EXPECT_EQ(player->gotTrophyWhere[17], location) << "each click records the place again";
    }
    extras->handleMessage("Start credits", nullptr);
    EXPECT_NE(menu->getDialog("DIALOG_CREDITS"), nullptr);
    EXPECT_NE(menu->getDialog("DIALOG_EXTRAS"), nullptr) << "the extras stay beneath";
    EXPECT_EQ(lastChildOf(menu.get()), menu->getDialog("DIALOG_CREDITS"));
    // The extras still react with the credits on top of them, and closing them is left to their
    // own button.
    click(childOf(extras.get(), "BUTTON_OK"));
    frames(50, 20);
    EXPECT_EQ(menu->getDialog("DIALOG_EXTRAS"), nullptr);
}

TEST_F(StoryScreensTest, AfterTripThreeTheVignetteTellsStoryFour)
{
    begin();
    // The story number is one above the trip just finished: trip 3 reads entry 4 of
    // vignetteTripText, with two lines and an item at 610, 480 that appears at 2500.
    player->currentTrip = 3;
    auto vignette = enterVignette();
    ASSERT_TRUE(vignette);
    EXPECT_EQ(vignette->story(), 4);
    EXPECT_EQ(vignette->textLineCount(), 2);
    EXPECT_EQ(vignette->uniqueItemShowAt(), 2500);
    ASSERT_TRUE(vignette->uniqueItem());
    EXPECT_FLOAT_EQ(vignette->uniqueItem()->x(), 610.0f);
    EXPECT_FLOAT_EQ(vignette->uniqueItem()->y(), 480.0f);
    EXPECT_FALSE(vignette->uniqueItem()->isVisible());
    EXPECT_EQ(vignette->uniqueItem()->pivotPoint().kind, Vantor::AnchorPoint::kBottomRight);
    EXPECT_TRUE(vignette->vignetteSequencing());
    auto* close = dynamic_cast<Vantor::Button*>(vignette->closeVignetteButton());
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible() && close->isEnabled()) << "the layout hides and disables it";
    EXPECT_FLOAT_EQ(close->color().alpha(), 0.0f) << "the script fades it in";
    const std::vector<std::string> made = calls();
    // The recorder writes nodes by name, so the expected calls are built from the name the scene
    // really has.
    const std::string scene = vignette->name();
    EXPECT_EQ(
        made,
        (std::vector<std::string>{"fadeInVignette ? BUTTON_CLOSE_VIGNETTE",
                                  "startVignetteSequence " + scene + " ? 4 BUTTON_CLOSE_VIGNETTE",
                                  "fadeInUniqueItem ? 2500", "blinkAnsweringMachineLight ANSWERINGMACHINE_LIGHT2"}))
        << "(? is an unnamed picture)";
    // The light comes from the layout, where other nodes follow it, so it can be last only because
    // the vignette moved it to the top.
    EXPECT_EQ(lastChildOf(vignette.get()), vignette->answeringMachineLight());

    vignette->handleMessage("showUniqueItem", nullptr);
    EXPECT_TRUE(vignette->uniqueItem()->isVisible()) << "at once, before its fade-in time";
    vignette->handleMessage("stopAnsweringMachineLight", nullptr);
    EXPECT_EQ(calls(), std::vector<std::string>{"stopAnsweringMachineLight ANSWERINGMACHINE_LIGHT2"});
}

TEST_F(StoryScreensTest, AClickSkipsTheStoryAheadOnlyWhileItsLinesAreRevealed)
{
    begin();
    auto vignette = enterVignette();
    ASSERT_TRUE(vignette);
    const std::string scene = vignette->name();
    // With no line shown there is nothing to skip from, and with all five there is nothing left to
    // skip, so neither calls a script. In between, the number of visible lines picks the function:
    // three lines call startVignetteSequenceFromThree. The 2 in the expected call is the story of
    // this player.
    const struct {
        int linesShown;
        const char* skip;
    } cases[] = {{0, nullptr},
                 {1, "startVignetteSequenceFromOne"},
                 {3, "startVignetteSequenceFromThree"},
                 {4, "startVignetteSequenceFromFour"},
                 {5, nullptr}};
    const Vantor::MouseMessageData press(300.0f, 300.0f, Vantor::MouseMessageData::kLeft);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linesShown);
        // Throws away the calls made on entering, or those of the case before.
        calls();
        showLines(*vignette, c.linesShown);
        // Each case needs a new loop, as the click of the case before stopped the last one.
        const int effect = playLoop();
        ASSERT_TRUE(playing(effect));
        EXPECT_TRUE(vignette->onLeftDown(press));
        EXPECT_FALSE(playing(effect)) << "the sounds playing stop, whatever line is shown";
        const std::vector<std::string> expected = c.skip
            ? std::vector<std::string>{std::string(c.skip) + " " + scene + " ? 2 BUTTON_CLOSE_VIGNETTE"}
            : std::vector<std::string>{};
        EXPECT_EQ(calls(), expected);
    }
    // Two lines would normally call startVignetteSequenceFromTwo; with the sequencing off the same
    // click must neither call it nor stop a sound.
    vignette->handleMessage("turnOffVignetteSequencing", nullptr);
    showLines(*vignette, 2);
    const int effect = playLoop();
    EXPECT_TRUE(vignette->onLeftDown(press)) << "consumed all the same";
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_TRUE(playing(effect)) << "no sound stops once the lines are done";
}

TEST_F(StoryScreensTest, ClosingFadesEverythingAndTheScriptsAnswerStartsTheTripsBonusRound)
{
    for (const bool scripted : {true, false}) {
        SCOPED_TRACE(scripted);
        begin();
        if (!scripted)
            forget("startBonusRoundNow");
        auto vignette = enterVignette();
        ASSERT_TRUE(vignette);
        // The calls made on entering are not part of this test.
        calls();
        click(dynamic_cast<Vantor::Button*>(vignette->closeVignetteButton()));
        const std::string scene = vignette->name();
        std::vector<std::string> expected = {"fadeVignetteText " + scene + " 2", "fadeOutUniqueItem ?", "fadeOut ?",
                                             "fadeOut BUTTON_CLOSE_VIGNETTE", "fadeOut ANSWERINGMACHINE_LIGHT2"};
        // The request to the script comes last, after all the fades have begun.
        if (scripted)
            expected.push_back("startBonusRoundNow " + scene);
        EXPECT_EQ(calls(), expected);
        // The button still takes clicks while it fades out: a second one
        // changes nothing.
        click(dynamic_cast<Vantor::Button*>(vignette->closeVignetteButton()));
        EXPECT_EQ(calls(), std::vector<std::string>{});
        // With the script there, the bonus round is requested when its answer arrives as a
        // message. Without it no answer could come, so the vignette has to make the request itself
        // during the click, or the player would be stuck.
        if (scripted) {
            EXPECT_EQ(scenes->requestedScene(), nullptr) << "the bonus round waits for the script";
            vignette->handleMessage("startBonusRoundNow", nullptr);
        }
        ASSERT_NE(scenes->requestedScene(), nullptr);
        EXPECT_EQ(scenes->requestedScene()->name(), "SCENE_BONUS_1");
        end();
    }
}

TEST_F(StoryScreensTest, TheFinalScreenStampsThenItsButtonOpensTheCredits)
{
    for (const bool scripted : {true, false}) {
        SCOPED_TRACE(scripted);
        begin();
        if (!scripted)
            forget("stampFinalStamper");
        // Completion is set before entering because the vignette chooses between a story and the
        // final screen as it is entered.
        player->currentTrip = 7;
        player->completedEntireGame = true;
        auto vignette = enterVignette();
        ASSERT_TRUE(vignette);
        const std::string scene = vignette->name();
        std::vector<std::string> expected = {"delayStamperSound " + scene};
        // Normally the script stamps and then answers with showEndOfGameBlitzMessage. If it is
        // missing, the vignette goes straight on to the closing text, since that answer would
        // never come.
        if (scripted)
            expected.push_back("stampFinalStamper ? ? " + scene);
        else
            expected.push_back("fadeInEndGameText ENDOFGAME_BLITZMSG");
        EXPECT_EQ(calls(), expected);
        EXPECT_EQ(vignette->uniqueItem(), nullptr);
        EXPECT_TRUE(vignette->vignette()->isVisible());
        // Both pictures sit at the middle of the 800 by 600 scene, so the stamp appears exactly
        // where the stamper comes down.
        for (const Vantor::Sprite* stamping : {vignette->stamper(), vignette->finalStamp()}) {
            EXPECT_FLOAT_EQ(stamping->x(), 400.0f);
            EXPECT_FLOAT_EQ(stamping->y(), 300.0f);
        }
        // While the stamping runs the stamper must cover everything. Without it the message has
        // already been shown, and the close button is on top instead.
        EXPECT_EQ(lastChildOf(vignette.get()),
                  scripted ? static_cast<Vantor::GameNode*>(vignette->stamper()) : vignette->closeVignetteButton());
        // Plays the script's part by sending its answer. Without the script the vignette has
        // reached this state by itself, and the checks below hold for both ways.
        if (scripted)
            vignette->handleMessage("showEndOfGameBlitzMessage", nullptr);
        auto* label = childOf<Vantor::Label>(vignette.get(), "ENDOFGAME_BLITZMSG");
        EXPECT_EQ(label->text().str(), "All done");
        EXPECT_EQ(vignette->vignette()->nextSibling(), label) << "just above the picture";
        auto* close = dynamic_cast<Vantor::Button*>(vignette->closeVignetteButton());
        ASSERT_NE(close, nullptr);
        // The layout gave this button CloseVignette; on the final screen the vignette exchanges
        // the command, so the click leads to the credits and not to a bonus round.
        EXPECT_EQ(close->command(), "Start credits");
        EXPECT_TRUE(close->isEnabled());
        EXPECT_TRUE(close->isVisible());
        calls();
        // Both pictures are unnamed and would be recorded as "?". With names the next check proves
        // that it is the stamper, not the stamp, that is handed to the script.
        vignette->stamper()->setName("stamper");
        vignette->finalStamp()->setName("stamp");
        vignette->handleMessage("reverseFinalStamper", nullptr);
        EXPECT_EQ(calls(), std::vector<std::string>{"reverseFinalStamper stamper"});
        // Without a light or a unique item these do nothing.
        vignette->handleMessage("stopAnsweringMachineLight", nullptr);
        vignette->handleMessage("showUniqueItem", nullptr);
        EXPECT_EQ(calls(), std::vector<std::string>{});
        click(close);
        EXPECT_NE(vignette->getDialog("DIALOG_CREDITS"), nullptr) << "over the final screen";
        end();
    }
}

TEST_F(StoryScreensTest, ALayoutWithoutItsNodesIsLoggedAndTheirStepsSkipped)
{
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        begin();
        player->completedEntireGame = completed;
        // Has to listen before the vignette is entered, since missing nodes may be noticed then as
        // well as at the messages below.
        testing_support::LogCapture log;
        auto vignette = enterVignette("SCENE_VIGNETTE_BARE");
        ASSERT_TRUE(vignette);
        // Each kind of vignette gets the message that works on the node it lacks; the test passes
        // only if that does not crash.
        vignette->handleMessage(completed ? "showEndOfGameBlitzMessage" : "CloseVignette", nullptr);
        vignette->handleMessage("stopAnsweringMachineLight", nullptr);
        std::string all;
        for (const std::string& line : log.lines())
            all += line + "\n";
        // The close button must be named in the log both times. The other name depends on the
        // kind: the light belongs to a story, the message label to the final screen.
        for (const char* name : {"BUTTON_CLOSE_VIGNETTE", completed ? "ENDOFGAME_BLITZMSG" : "ANSWERINGMACHINE_LIGHT2"})
            EXPECT_NE(all.find(name), std::string::npos) << name;
        EXPECT_EQ(vignette->closeVignetteButton(), nullptr);
        EXPECT_TRUE(vignette->vignette() != nullptr) << "the picture is the code's own";
        end();
    }
}

TEST_F(StoryScreensTest, AVignetteLeavesTheSceneManagerAndTheMusicWhenItGoes)
{
    begin();
    auto vignette = enterVignette();
    ASSERT_TRUE(vignette);
    // Set by hand so that the vignette has something to undo when it leaves.
    gameSounds()->setMuted(true);
    const int effect = playLoop();
    ASSERT_TRUE(playing(effect));
    scenes->gotoScene("SCENE_SELECTION");
    frames(16, 3);
    // The test still holds its own pointer to the vignette, so this asks whether the manager has
    // let go, not whether the object is gone.
    EXPECT_EQ(scenes->getScene("SCENE_VIGNETTE"), nullptr);
    EXPECT_FALSE(gameSounds()->isMuted());
    EXPECT_FALSE(playing(effect)) << "the sound effects stop with it";
}

// What the script's story table says; what it holds wrongly reads as 0 and
// is logged.
TEST_F(StoryScreensTest, TheStoryTableIsReadAsFarAsItHoldsNumbers)
{
    begin();
    // All cases are read as story 5. A line count that is absent, negative or not a number gives
    // 0, and then the item is not read either: { x = 10 } still yields x 0. Otherwise each value
    // stands alone: a showat of 1e12 is past a 32-bit int and becomes 0, while x -5 and y 7 beside
    // it are kept. A missing story or count is not logged.
    const struct {
        const char* table;
        int lines;
        float x, y;
        int showAt;
        bool logged;
    } cases[] = {
        {"nil", 0, 0, 0, 0, false},
        {"{ [5] = { 'one', { x = 10, y = 20, showat = 30 } } }", 0, 0, 0, 0, false},
        {"{ [5] = { 'one', 'two', numberOfLines = 2, { x = 610, y = 480, showat = 2500 } } }", 2, 610, 480, 2500, false},
        {"{ [5] = { numberOfLines = 'two', { x = 10 } } }", 0, 0, 0, 0, true},
        {"{ [5] = { numberOfLines = -1, { x = 10 } } }", 0, 0, 0, 0, true},
        {"{ [5] = { numberOfLines = 0/0, { x = 10 } } }", 0, 0, 0, 0, true},
        {"{ [5] = { 'one', numberOfLines = 1 } }", 1, 0, 0, 0, true},
        {"{ [5] = { 'one', numberOfLines = 1, { x = 0/0, y = 1e300, showat = 'soon' } } }", 1, 0, 0, 0, true},
        {"{ [5] = { 'one', numberOfLines = 1, { x = -5, y = 7, showat = 1e12 } } }", 1, -5, 7, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        app->luaState()->runString(std::string("vignetteTripText = ") + c.table);
        // A new capture for each case, so a line logged for one table cannot count for the next.
        testing_support::LogCapture log;
        const nookery6::VignetteText text = nookery6::readVignetteText(5);
        EXPECT_EQ(text.lineCount, c.lines);
        EXPECT_FLOAT_EQ(text.x, c.x);
        EXPECT_FLOAT_EQ(text.y, c.y);
        EXPECT_EQ(text.showAt, c.showAt);
        EXPECT_EQ(!log.lines().empty(), c.logged);
    }
}

TEST_F(StoryScreensTest, ABonusRoundPlaysZeroToThreeSets)
{
    // These texts replace the default ones. Of the three counts 2 is in range, 7 is cut to 3 and
    // -1 is raised to 0.
    begin("<Integer id='BONUS_1_NUM_SETS'>2</Integer><Integer id='BONUS_2_NUM_SETS'>7</Integer>"
          "<Integer id='BONUS_3_NUM_SETS'>-1</Integer>");
    testing_support::LogCapture log;
    EXPECT_EQ(nookery6::bonusSetCount(1), 2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(nookery6::bonusSetCount(4), 0) << "missing";
    EXPECT_EQ(nookery6::bonusSetCount(2), 3);
    EXPECT_EQ(nookery6::bonusSetCount(3), 0);
    // Two lines in all, for the 7 and the -1: a round without a count has zero sets, and that is
    // not worth a line.
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
