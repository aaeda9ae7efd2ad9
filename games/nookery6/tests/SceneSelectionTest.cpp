/*
 * Checks the main menu by sending it messages by name and reading what they leave behind: dialogs,
 * requested scenes, flags on the player, node positions and calls into Lua. Recorders stand in for
 * the Lua choreography functions, so nothing flies or fades by itself, and a test that needs an
 * animation's end sends the closing message by hand. The fixture's constructor prepares the app,
 * the settings and the factories; start() then builds the template and shows the menu, and has to
 * run before a test uses it. Settings and player flags meant for set-up are changed before
 * start().
 */
#include "games/nookery6/screens/SceneSelection.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/ButtonURL.h"
#include "engine/gui/Label.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogYesNo.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "testing/GameScreenTest.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace Vantor;
using nookery6::Nookery6Player;
using nookery6::SceneSelection;

namespace {

TEST(SceneSelectionGround, TheGroundStartsAtTileRAndWrapsRound)
{
    // Equal widths make the expected x 100 times the number of tiles laid before this one. With
    // start 4, tile 11 has tiles 4 to 10 before it, so 700; tile 0 follows tile 11 at 800, and
    // tile 3 comes last at 1100.
    const std::vector<float> widths(12, 100.0f);
    struct Case {
        int start;
        int tile;
        float x;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{0, 11, 1100}, Case{4, 4, 0}, Case{4, 11, 700}, Case{4, 0, 800}, Case{4, 3, 1100}}) {
        // Tiles count from 0 here but the nodes count from 1, so a failure for tile 11 is reported
        // as SCROLLING_LAND_12.
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", SCROLLING_LAND_" << c.tile + 1);
        EXPECT_FLOAT_EQ(SceneSelection::groundTileX(c.tile, c.start, widths), c.x);
    }
}

// Builds one template node as XML, 20 high. `more` goes in unescaped before the closing tag, so it
// must be well-formed XML itself.
std::string selectionNode(const std::string& type, const std::string& name, int x, int width,
                          const std::string& more = "")
{
    return "<" + type + "><String id='name'>" + name + "</String><Integer id='x'>" + std::to_string(x)
        + "</Integer><Integer id='width'>" + std::to_string(width) + "</Integer><Integer id='height'>20</Integer>"
        + more + "</" + type + ">";
}

// Every script function the menu calls writes its name and its first
// number argument into "calls"; the choreography tables name two buttons.
constexpr const char* kScripts = R"(
calls = {}
local function record(name)
    return function(...)
        local text = name
        for _, value in ipairs({ ... }) do
            if type(value) == "number" or type(value) == "string" then text = text .. " " .. value end
        end
        table.insert(calls, text)
    end
end
for _, name in ipairs({ "flyMMPlaneOnScreen", "choreographSprite", "moveLogo", "startMountainScrolling",
    "startGroundScrolling", "triggerScrollingUpdateTimer", "initialFarCloudMovement", "initialNearCloudMovement",
    "floatPlane", "reinitializeFarCloudTwo", "reinitializeNearCloudFive", "flyMMPlaneOffScreen",
    "delayExitChoreography", "stopAnsweringMachineLight", "fadeInVignette", "startVignetteSequence",
    "startVignetteSequenceFromOne", "startVignetteSequenceFromTwo", "startVignetteSequenceFromThree",
    "startVignetteSequenceFromFour", "blinkAnsweringMachineLight", "fadeVignetteText", "fadeOut" }) do
    _G[name] = record(name)
end
choreographyEntries = { { { name = "BUTTON_SETTINGS" }, { name = "BUTTON_EXTRAS" }, { name = "BUTTON_CREDIT" },
    { name = "" } } }
choreographyExits = { { { name = "BUTTON_QUIT" } } }
)";

// The main menu on its own template (every node it needs, the change-name
// button at x 300 and 100 wide, the welcome label 200 wide), with one
// player and the dialogs it opens.
struct SceneSelectionTest : testing_support::GameScreenTest {
    std::shared_ptr<Vantor::PlayerManager> players = std::make_shared<Vantor::PlayerManager>("1", data.path());
    std::shared_ptr<nookery6::Nookery6GameSettings> settings;
    // Made here but added to the manager in start(), so that a test can give it scores or flags
    // before the menu first looks at it.
    std::shared_ptr<Nookery6Player> player = std::make_shared<Nookery6Player>(Vantor::UTF8String("Ann"));
    // Null until start() has created the scene.
    SmartPtr<SceneSelection> menu;

    SceneSelectionTest()
    {
        // The map's class script, which the map runs when it is made.
        data.write("script/Map.lua", "vtx = vtx or {}\nvtx.SceneMap = vtx.SceneMap or {}\n");
        app->setPlayerManager(players);
        app->createBasicProperties();
        settings = std::make_shared<nookery6::Nookery6GameSettings>(lua, "nookery6-test");
        // Publishing now gives the scripts vtx.settings, which lets a test change a setting before
        // start() builds the menu.
        settings->publish();
        app->setGameSettings(settings);
        // The recorders and the choreography tables must exist before start(), because the menu's
        // set-up records the entries from them.
        lua->runString(kScripts);
        ObjectFactory& factory = *app->objectFactory();
        // The keys are the element names used in start()'s template, so that the scenes come out
        // as the classes the tests cast them to.
        factory.registerFactory("SceneSelection", std::make_shared<SceneSelection::_Factory>());
        factory.registerFactory("SceneMap", std::make_shared<nookery6::SceneMap::_Factory>());
        factory.registerFactory("SceneTrophy", std::make_shared<nookery6::SceneTrophy::_Factory>());
        factory.registerFactory("Scene", std::make_shared<Scene::_Factory>());
        factory.registerFactory("DialogYesNo", nodeFactory<nookery6::DialogYesNo>());
    }

    // The template without the nodes named in `leaveOut`.
    void start(const std::vector<std::string>& leaveOut = {}, bool withPlayer = true)
    {
        std::vector<std::string> nodes;
        // Adds a node unless its name is in leaveOut. The mountain and land tiles are passed with
        // an empty name, so listing one of them in leaveOut does not remove it.
        auto add = [&](const std::string& name, const std::string& xml) {
            if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end())
                nodes.push_back(xml);
        };
        for (const char* name : {"MMAIRPLANE", "MM_LOGO", "ANSWERINGMACHINE_LIGHT1"})
            add(name, selectionNode("Sprite", name, 0, 50));
        for (int i = 1; i <= 3; ++i)
            add("FARCLOUD_" + std::to_string(i), selectionNode("Sprite", "FARCLOUD_" + std::to_string(i), 0, 50));
        for (int i = 1; i <= 5; ++i)
            add("NEARCLOUD_" + std::to_string(i), selectionNode("Sprite", "NEARCLOUD_" + std::to_string(i), 0, 50));
        for (int i = 1; i <= 8; ++i)
            add("", selectionNode("Sprite", "SCROLLING_MOUNTAIN_" + std::to_string(i), 0, 800));
        // Twelve tiles of 557 make 6684 of ground, much wider than the 800 that the drift test
        // takes as the right edge.
        for (int i = 1; i <= 12; ++i)
            add("", selectionNode("Sprite", "SCROLLING_LAND_" + std::to_string(i), 0, 557));
        for (const char* name : {"BUTTON_PLAY", "BUTTON_SETTINGS", "BUTTON_HOWTOPLAY", "BUTTON_QUIT", "BUTTON_BLITZ",
                                 "BUTTON_TROPHY", "BUTTON_EXTRAS", "BUTTON_CREDIT", "BUTTON_CLOSE_VIG_STARTGAME"})
            add(name, selectionNode("Button", name, 0, 50));
        // The centre of this button, 300 + 100 / 2 = 350, is what the welcome and the name are
        // centred on.
        add("BUTTON_CHANGENAME", selectionNode("Button", "BUTTON_CHANGENAME", 300, 100));
        add("BUTTON_MORE_GAMES",
            selectionNode("ButtonURL", "BUTTON_MORE_GAMES", 0, 50,
                          "<String id='url'>https://example.com/data</String>"));
        add("LABEL_WELCOME", selectionNode("Sprite", "LABEL_WELCOME", 0, 200));
        add("LABEL_PLAYERNAME",
            selectionNode("Label", "LABEL_PLAYERNAME", 0, 100, "<Integer id='wrapstyle'>2</Integer>"));
        // The five lines are nested as children of the vignette and start hidden; the menu judges
        // how far the story has come by which of them are visible.
        std::string lines;
        for (int i = 1; i <= 5; ++i)
            lines += selectionNode("Sprite", "VIGNETTE_TEXT_FONT_" + std::to_string(i), 0, 50,
                                   "<Boolean id='visible'>false</Boolean>");
        add("VIGNETTE_1",
            selectionNode("Sprite", "VIGNETTE_1", 0, 400, "<Vector id='children'>" + lines + "</Vector>"));
        std::string components;
        for (const std::string& xml : nodes)
            components += xml;
        loadTemplates(
            "<root><Node id='properties'><String id='SHOW_EXTRAS_BUTTON'>Yes</String></Node>"
            "<Node id='scenes'><SceneSelection id='SCENE_SELECTION'><Vector id='components'>"
            + components
            + "</Vector></SceneSelection><SceneMap id='SCENE_MAP'><Integer id='width'>800</Integer></SceneMap>"
              "<Scene id='SCENE_GAME'><Integer id='width'>800</Integer></Scene>"
              "<Scene id='SCENE_BLITZ'><Integer id='width'>800</Integer></Scene><SceneTrophy id='SCENE_TROPHY'/>"
              "</Node><Node id='dialogs'><Dialog "
              "id='DIALOG_PLAYERSELECT'/>"
              "<Dialog id='DIALOG_SETTINGS'/><Dialog id='DIALOG_HELP'/><Dialog id='DIALOG_EXTRAS'/>"
              "<Dialog id='DIALOG_NEWPLAYER'/><DialogYesNo id='DIALOG_YESNO'/></Node></root>");
        // The player has to be there before the menu is shown; without one the menu opens the
        // new-player dialog and holds back the entry choreography.
        if (withPlayer)
            players->addPlayer(player);
        menu = scenes->createScene("SCENE_SELECTION", "").cast<SceneSelection>();
        ASSERT_NE(menu, nullptr);
        scenes->gotoScene("SCENE_SELECTION");
        // The scene change is carried out while the app steps, so the menu's set-up and entry have
        // run when this returns.
        step(10);
        // Drops the calls made by the entry itself, so that each test sees just what its own
        // messages caused.
        lua->runString("calls = {}");
    }
    // Copies the Lua list in call order. An entry is the function's name followed by its number
    // and string arguments, parted by spaces, such as "choreographSprite entry BUTTON_SETTINGS 1";
    // arguments of other types are left out, and those after a nil are not reached.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const auto& entry : lua->getGlobal("calls").get())
            out.push_back(entry.value().toStdString());
        return out;
    }
    // Compares the whole entry, arguments included: "startVignetteSequence 1" is found, while
    // "startVignetteSequence" alone would not match it.
    bool called(const std::string& text) const
    {
        for (const std::string& call : calls())
            if (call == text)
                return true;
        return false;
    }
    // Hands the message straight to the menu, without a button press or a frame in between, so its
    // direct effects can be checked on the next line.
    void send(const std::string& message) { menu->handleMessage(message, nullptr); }
    bool vignetteShown() const { return menu->vignette()->isVisible(); }
    // Counts the manager's scenes of this name: 0 shows that a scene has left, and 2 would show
    // that it was made twice.
    int scenesNamed(const std::string& name) const
    {
        int count = 0;
        for (const auto& scene : scenes->scenes())
            count += scene->name() == name;
        return count;
    }
};

TEST_F(SceneSelectionTest, SetUpBuildsTheStripsRecordsTheChoreographyAndCentresTheWelcome)
{
    start();
    // The template lists the play button beside the plane; set-up hangs it beneath the plane.
    EXPECT_EQ(menu->child("BUTTON_PLAY", true)->parent(), menu->airplane());
    EXPECT_EQ(menu->airplane()->parent(), menu->child("NEARCLOUD_5", true)->parent());
    EXPECT_EQ(menu->child("NEARCLOUD_5", true)->nextSibling(), menu->airplane()) << "just above the near clouds";
    // The template holds loose tiles only. Set-up makes the two strips and places them, mountains
    // first, directly before the first far cloud.
    EXPECT_EQ(menu->mountainStrip()->nextSibling(), menu->groundStrip());
    EXPECT_EQ(menu->groundStrip()->nextSibling(), menu->child("FARCLOUD_1", true));
    // The table has four records, the last with an empty name, which leaves three.
    ASSERT_EQ(menu->entryPositions().size(), 3u) << "a record without a name is skipped";
    EXPECT_EQ(menu->entryPositions()[0]->name.str(), "BUTTON_SETTINGS");
    auto* moreGames = dynamic_cast<ButtonURL*>(menu->child("BUTTON_MORE_GAMES", true));
    ASSERT_NE(moreGames, nullptr) << "more games is on by default";
    EXPECT_EQ(moreGames->url(), "https://example.com/data") << "the default address is no text";

    // Welcome 200 and name 100 wide over the button at 300, 100 wide.
    EXPECT_FLOAT_EQ(menu->child("LABEL_WELCOME", true)->x(), 200);
    // The two widths are centred without the gap: 350 - (200 + 100) / 2 = 200 for the welcome. The
    // name follows its right end with a gap of 2: 200 + 200 + 2 = 402.
    EXPECT_FLOAT_EQ(menu->child("LABEL_PLAYERNAME", true)->x(), 402);
    EXPECT_EQ(dynamic_cast<Label*>(menu->child("LABEL_PLAYERNAME", true))->text().str(), "Ann");
    EXPECT_TRUE(menu->entryChoreographyStarted());
    // The flag stays set because the recorders do not send TurnOffPlaneFlyingIn, which the
    // floating test relies on.
    EXPECT_TRUE(menu->planeFlyingIn());
}

TEST_F(SceneSelectionTest, MoreGamesTakesATextAddressAndGoesWhenTheSettingIsOff)
{
    // Written before start(), since set-up is where the button takes its address; it replaces the
    // one given in the template.
    lua->runString("vtx.settings.moregamesurl = 'https://example.com/more'");
    start();
    auto* button = dynamic_cast<ButtonURL*>(menu->child("BUTTON_MORE_GAMES", true));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->url(), "https://example.com/more");

    lua->runString("vtx.settings.showmoregames = false");
    // The first menu has already been set up with the button, so the changed flag is tried on a
    // second one. The button is then gone from the tree, not just hidden.
    SmartPtr<SceneSelection> second = scenes->createScene("SCENE_SELECTION", "second").cast<SceneSelection>();
    second->show();
    EXPECT_EQ(second->child("BUTTON_MORE_GAMES", true), nullptr);
}

TEST_F(SceneSelectionTest, MessagesThatWaitForTheVignetteToClose)
{
    // Pairs a message with a check for the trace it leaves: an open dialog, a flag on the player,
    // a recorded call or a new scene.
    struct Row {
        const char* message;
        std::function<bool(SceneSelectionTest&)> acted;
    };
    const Row rows[] = {
        {"click_button_changename", [](auto& t) { return t.menu->getDialog("DIALOG_PLAYERSELECT") != nullptr; }},
        {"click_button_settings", [](auto& t) { return t.menu->getDialog("DIALOG_SETTINGS") != nullptr; }},
        {"click_button_howtoplay", [](auto& t) { return t.menu->getDialog("DIALOG_HELP") != nullptr; }},
        {"click_button_more_games", [](auto& t) { return t.player->clickedMoreGames; }},
        {"click_button_trophy", [](auto& t) { return t.called("delayExitChoreography click_button_trophy_now"); }},
        {"click_button_blitz", [](auto& t) { return t.scenesNamed("SCENE_BLITZ") == 1; }},
        {"click_button_quit", [](auto& t) { return t.menu->getDialog("CTEXT_QUESTION_QUIT") != nullptr; }},
    };
    start();
    // The vignette pass must come first. The traces last, so a dialog opened in the other pass
    // would still be found and make the blocked messages look as if they had acted.
    for (bool vignette : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.message << (vignette ? " under the vignette" : ""));
            // Shows or hides the vignette directly, without starting its story, and does so again
            // for each row so that no earlier message decides the state.
            menu->vignette()->setVisible(vignette);
            send(row.message);
            EXPECT_EQ(row.acted(*this), !vignette);
        }
    }
}

TEST_F(SceneSelectionTest, TheTrophyRoomFollowsTheExitAndLeadsBackToTheMainMenu)
{
    start();
    send("click_button_trophy");
    EXPECT_EQ(scenes->requestedScene(), nullptr) << "the sprites fly out first";
    // The recorded delayExitChoreography does not send its follow-up message, so the test sends
    // the second half of the exit itself.
    send("click_button_trophy_now");
    auto* room = dynamic_cast<nookery6::SceneTrophy*>(scenes->requestedScene());
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->fromMainMenu);
    EXPECT_FALSE(menu->selfInputActive) << "no second command while leaving";
}

TEST_F(SceneSelectionTest, MoreGamesFliesTheExtrasButtonInAndHidesTheCreditsWithoutItTheReverse)
{
    start();
    for (bool moreGames : {true, false}) {
        SCOPED_TRACE(moreGames ? "more games on" : "more games off");
        // The flag is read again by each startEntryChoreography(), so one menu can serve both
        // rounds of the loop.
        lua->runString(std::string("calls = {} vtx.settings.showmoregames = ") + (moreGames ? "true" : "false"));
        GameNode* extras = menu->child("BUTTON_EXTRAS", true);
        GameNode* credit = menu->child("BUTTON_CREDIT", true);
        // Both buttons are made visible first, so that the hidden one was hidden by the
        // choreography and not left over from the round before.
        extras->setVisible(true);
        credit->setVisible(true);
        // A sprite the script left elsewhere flies in from where it stood at
        // set-up.
        GameNode* settingsButton = menu->child("BUTTON_SETTINGS", true);
        const float recordedX = menu->entryPositions()[0]->x;
        // Moves the button 500 sideways from its recorded place; the entry must put it back before
        // handing it to the script, or it would fly to the wrong spot.
        settingsButton->setPosition(recordedX + 500.0f, 7.0f);
        menu->startEntryChoreography();
        EXPECT_FLOAT_EQ(settingsButton->x(), recordedX);
        EXPECT_FLOAT_EQ(settingsButton->y(), menu->entryPositions()[0]->y);
        EXPECT_TRUE(called("choreographSprite entry BUTTON_SETTINGS 1"));
        EXPECT_EQ(called("choreographSprite entry BUTTON_EXTRAS 1"), moreGames);
        EXPECT_EQ(called("choreographSprite entry BUTTON_CREDIT 1"), !moreGames);
        EXPECT_EQ(extras->isVisible(), moreGames);
        EXPECT_EQ(credit->isVisible(), !moreGames);
    }
}

TEST_F(SceneSelectionTest, ThePlaneFloatsAndTheCloudsDriftOnlyUntilTheGroundReachesItsEnd)
{
    start();
    send("floatPlane");
    EXPECT_TRUE(calls().empty()) << "the plane is still flying in";
    // This message both clears the flag and starts the floating, which is why one floatPlane call
    // is expected although the earlier message was dropped.
    send("TurnOffPlaneFlyingIn");
    EXPECT_FALSE(menu->planeFlyingIn());
    EXPECT_EQ(calls(), (std::vector<std::string>{"floatPlane"}));
    lua->runString("calls = {}");
    send("floatPlane");
    send("reinitializeNearCloudFive");
    EXPECT_EQ(calls(), (std::vector<std::string>{"floatPlane", "reinitializeNearCloudFive"}));

    Sprite* ground = menu->groundStrip();
    // Puts the strip's right end exactly at x 800. A strip 6684 wide would stand at 800 - 6684 =
    // -5884. From there on the same two messages must cause no call.
    ground->setX(800.0f - ground->width());
    lua->runString("calls = {}");
    send("floatPlane");
    send("reinitializeNearCloudFive");
    EXPECT_TRUE(calls().empty()) << "the plane and the clouds come to rest";
}

TEST_F(SceneSelectionTest, ANewPlayersFirstPlayOpensTheVignetteItsCloseButtonFliesOff)
{
    start();
    // The player has neither the flag nor a finished round, so the first press opens the story
    // instead of leaving. The flag is set on opening, not on closing.
    send("click_button_play");
    EXPECT_TRUE(vignetteShown());
    EXPECT_TRUE(player->seenOpeningVignette);
    EXPECT_TRUE(menu->vignetteSequencing());
    EXPECT_TRUE(called("startVignetteSequence 1"));
    EXPECT_FALSE(menu->planeFlyingOff());
    // The close button carries the play command itself, so the same message arrives a second time
    // and then means leaving.
    EXPECT_EQ(dynamic_cast<Sprite*>(menu->child("BUTTON_CLOSE_VIG_STARTGAME", true))->command(), "click_button_play");
    EXPECT_FALSE(dynamic_cast<Button*>(menu->child("BUTTON_SETTINGS", true))->isEnabled()) << "the menu waits";
    GameNode* light = menu->child("ANSWERINGMACHINE_LIGHT1", true);
    // The light is moved from the menu into the vignette and made its last child; left where it
    // was, it would not lie over the lines.
    EXPECT_EQ(light->parent(), menu->vignette());
    EXPECT_EQ(light->nextSibling(), nullptr) << "the light lies over the vignette's lines";
    EXPECT_TRUE(called("blinkAnsweringMachineLight"));

    // Stands in for the end of the story, which the recorders do not report.
    send("turnOffVignetteSequencing");
    EXPECT_FALSE(menu->vignetteSequencing()) << "clicks no longer skip the story";
    send("click_button_play");
    EXPECT_TRUE(called("fadeOut"));
    EXPECT_TRUE(menu->planeFlyingOff());
    EXPECT_TRUE(called("delayExitChoreography click_button_play_now"));
    EXPECT_TRUE(called("choreographSprite exit BUTTON_QUIT 1"));
}

TEST_F(SceneSelectionTest, APlayerWithRoundsDoneButTheFlagUnsetStillLeavesByPlay)
{
    // One scored round is enough to count as not new, even with the flag unset.
    player->setRoundScore(1, 1, 12);
    start();
    send("click_button_play");
    EXPECT_FALSE(vignetteShown());
    EXPECT_TRUE(menu->planeFlyingOff());
    EXPECT_FALSE(player->seenOpeningVignette) << "the flag stays as it was";
}

TEST_F(SceneSelectionTest, PlayNowGoesToTheMapUnlessTheMapIsAlreadyOnScreen)
{
    player->seenOpeningVignette = true;
    start();
    send("click_button_play_now");
    EXPECT_EQ(scenesNamed("SCENE_MAP"), 1);
    EXPECT_EQ(scenesNamed("SCENE_GAME"), 1) << "the round is made in advance";
    // Lets the manager carry out the requested change; until then the menu is still the current
    // scene.
    step(10);
    ASSERT_EQ(scenes->currentScene()->name(), "SCENE_MAP");
    EXPECT_EQ(scenesNamed("SCENE_SELECTION"), 0) << "the menu left when it was hidden";

    // The smart pointer in the fixture keeps the menu alive after the manager has let it go, so a
    // late message can still reach it. It must not make a second map or round.
    send("click_button_play_now");
    EXPECT_EQ(scenesNamed("SCENE_MAP"), 1) << "the map is on screen already";
    EXPECT_EQ(scenesNamed("SCENE_GAME"), 1);
}

TEST_F(SceneSelectionTest, AClickDuringTheVignetteSkipsPastTheLastLineShown)
{
    start();
    send("click_button_play");
    struct Case {
        int shown;
        const char* call;
    };
    for (const Case& c :
         {Case{1, "startVignetteSequenceFromOne"}, Case{3, "startVignetteSequenceFromThree"}, Case{5, nullptr}}) {
        SCOPED_TRACE(c.shown);
        for (int i = 1; i <= 5; ++i)
            menu->child("VIGNETTE_TEXT_FONT_" + std::to_string(i), true)->setVisible(i <= c.shown);
        lua->runString("calls = {}");
        // The click counts as handled even with all five lines shown, when there is nothing left
        // to skip to.
        EXPECT_TRUE(menu->onLeftDown(MouseMessageData(10, 10, MouseMessageData::kLeft)));
        if (c.call)
            EXPECT_TRUE(called(std::string(c.call) + " 1"));
        else
            EXPECT_TRUE(calls().empty());
    }
}

TEST_F(SceneSelectionTest, AMissingNodeIsLoggedByNameAndItsStepSkipped)
{
    // Has to be in place before start(), as the missing names are logged while the menu is set up.
    testing_support::LogCapture log;
    start({"FARCLOUD_2", "MMAIRPLANE", "VIGNETTE_1", "LABEL_WELCOME"});
    for (const char* name : {"FARCLOUD_2", "MMAIRPLANE", "VIGNETTE_1", "LABEL_WELCOME"})
        EXPECT_TRUE(log.contains(std::string("\"") + name + "\"")) << name;
    // With no vignette and no plane these two messages have no result to compare; the test asks
    // that the menu gets through them.
    send("click_button_play");
    send("floatPlane");
    send("reinitializeFarCloudTwo");
    EXPECT_FALSE(called("reinitializeFarCloudTwo")) << "no cloud to move";
}

TEST_F(SceneSelectionTest, ACloudMessageMovesNoCloudThatIsNotThere)
{
    start();
    // A script takes the last near cloud off the screen; the purge at the
    // end of the frame releases it.
    lua->runString("scene:child('NEARCLOUD_5', true):removeFromParent()");
    // Called directly because no frame is stepped here. After it the menu must notice that the
    // cloud it found at set-up no longer exists.
    Vantor::GameNode::purgeObsolete(root.get());
    send("reinitializeNearCloudFive");
    send("reinitializeFarCloudTwo");
    EXPECT_FALSE(called("reinitializeNearCloudFive")) << "the cloud is gone";
    // The other cloud still moves, so the menu skips just the missing one and keeps handling
    // messages.
    EXPECT_TRUE(called("reinitializeFarCloudTwo"));

    // A script sends a cloud message to a menu that was never shown.
    SmartPtr<SceneSelection> unshown = scenes->createScene("SCENE_SELECTION", "unshown").cast<SceneSelection>();
    ASSERT_NE(unshown, nullptr);
    // Created but not shown, this menu has not been through the set-up that finds its clouds, so
    // the messages must pass without a call.
    for (const char* message : {"reinitializeFarCloudOne", "reinitializeNearCloudFive"})
        unshown->handleMessage(message, nullptr);
    EXPECT_FALSE(called("reinitializeFarCloudOne"));
}

TEST_F(SceneSelectionTest, WithoutAPlayerTheNameDialogOpensAndThePlaneWaits)
{
    // The player is not added to the manager, so there is no current player when the menu is
    // shown.
    start({}, false);
    EXPECT_NE(menu->getDialog("DIALOG_NEWPLAYER"), nullptr);
    EXPECT_FALSE(menu->entryChoreographyStarted());
    EXPECT_EQ(dynamic_cast<Label*>(menu->child("LABEL_PLAYERNAME", true))->text().str(), "");
}

} // namespace
