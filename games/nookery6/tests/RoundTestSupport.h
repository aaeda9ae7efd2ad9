#pragma once
// A round of the game on a small data set: the game's application (see
// GameDialogTestSupport.h) with the round's dialogs, the texts it reads,
// a round template "1_L1" for location 1 and the player Ann.
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/media/Image.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace nookery6_test {

// A hidden-object round that counts the ends of its round.
class CountingRound : public nookery6::SceneGame {
public:
    class _Factory : public Vantor::NodeFactory<CountingRound> {};

    void onRoundOver() override
    {
        ++roundsOver;
        SceneGame::onRoundOver();
    }
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override
    {
        received.push_back(command);
        SceneGame::handleMessage(command, sender);
    }
    int roundsOver = 0;
    // Every message the round was sent, in order.
    std::vector<std::string> received;
};

inline std::string roundTexts()
{
    std::string texts = "<Integer id='DIALOG_FADE_TIME'>100</Integer><String id='EXIT_HEADER'>Leave?</String>"
                        "<String id='EXIT_MESSAGE_MAP'>To the map?</String>"
                        "<String id='EXIT_MESSAGE'>To the main menu?</String>"
                        "<String id='EXIT_MESSAGE_BLITZ'>To the blitz menu?</String><String id='ITEM_DISC'>coin</String>"
                        "<String id='ITEM_DISC_PLURAL'>coins</String>";
    const char* kinds[] = {"PICKING", "SORTING", "MATCHING", "ELIMINATING"};
    for (int n = 1; n <= 16; ++n) {
        const std::string t = std::to_string(n);
        texts += "<String id='LOCATION_" + t + "'>L" + t + "</String><String id='BONUSMODETYPE_" + t + "'>"
            + (n <= 4 ? kinds[n - 1] : "NONE" + t) + "</String>";
    }
    return texts;
}

inline std::string mediumDialog(const std::string& id, const std::string& extra = "")
{
    return dialog("DialogMedium", id,
                  label("HEADER", 20, 20) + label("MESSAGE", 20, 80) + label("TROPHY_NAME", 20, 60)
                      + label("TROPHY_MESSAGE", 20, 120) + button("Button", "BUTTON_LEFT", 20, 300)
                      + button("Button", "BUTTON_RIGHT", 300, 300) + button("Button", "BUTTON_CENTER", 160, 300)
                      + extra);
}

// Every dialog template the round opens, less the one named leftOut.
inline std::string roundDialogs(const std::string& leftOut = "")
{
    std::string dialogs =
        dialog("DialogMenu", "DIALOG_MENU",
               button("Button", "BUTTON_MAP", 20, 20, "<String id='command'>MENUMap</String>")
                   + button("Button", "BUTTON_BlitzMenu", 20, 80, "<String id='command'>MENUBlitzMenu</String>")
                   + button("Button", "BUTTON_CONTINUE", 20, 140, "<String id='command'>MENUContinue</String>"))
        + dialog("DialogPause", "DIALOG_PAUSE", button("Button", "BUTTON_RESUME", 240, 300))
        + dialog("DialogNookery6", "DIALOG_HELP", "") + dialog("DialogNookery6", "DIALOG_SETTINGS", "");
    for (const char* id : {"DIALOG_MEDIUM", "DIALOG_SMALL", "DIALOG_MEDIUM_HINTS", "DIALOG_MEDIUM_THERM",
                           "DIALOG_MEDIUM_PASSPORTSTAMP", "DIALOG_MEDIUM_CAMERA", "DIALOG_MEDIUM_SUITCASES",
                           "DIALOG_MEDIUM_EXCLAMATION", "DIALOG_MEDIUM_BONUS_INTRO", "DIALOG_MEDIUM_TROPHY"})
        if (id != leftOut)
            dialogs += mediumDialog(id);
    return dialogs + mediumDialog("DIALOG_MEDIUM_BLITZTIMES", button("Switch", "SWITCH_SHARE_BEST_TIMES", 20, 200));
}

// A "normal" item of the customer's kind, without a picture (so all three
// share one).
inline std::string disc(int n)
{
    return "<FindableItem><String id='name'>DISC_" + std::to_string(n)
        + "</String><String id='findableItemType'>normal</String><String id='nameID'>ITEM_DISC</String>"
          "<String id='pluralID'>ITEM_DISC_PLURAL</String></FindableItem>";
}

// An item of the shop of location 2: node name, kind, difficulty and name
// key; its image name is its node name in lower case.
inline std::string shopItem(const std::string& node, const std::string& kind, int difficulty,
                            const std::string& nameKey)
{
    std::string image = node;
    for (char& c : image)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "<FindableItem><String id='name'>" + node + "</String><String id='findableItemType'>" + kind
        + "</String><Integer id='difficulty'>" + std::to_string(difficulty) + "</Integer><String id='nameID'>" + nameKey
        + "</String><String id='image'>img_" + image + "</String></FindableItem>";
}

// The shop of location 2: groups G1-G18 of alike items (G1 three, G2 two,
// G3 five items, the others one), difficulty (k - 1) mod 4 + 1; a pocket,
// an ambient and a junk item that show G1's name; a hint item, a
// thermometer and a cellphone.
inline std::string shopItems()
{
    std::string items;
    for (int k = 1; k <= 18; ++k) {
        const int size = k == 1 ? 3 : k == 2 ? 2 : k == 3 ? 5 : 1;
        for (int i = 1; i <= size; ++i)
            items += shopItem("G" + std::to_string(k) + "_" + std::to_string(i), "normal", (k - 1) % 4 + 1,
                              "ITEM_G" + std::to_string(k));
    }
    items += shopItem("POCKET_1", "pocket", 1, "ITEM_G1") + shopItem("AMBIENT_1", "ambient", 1, "ITEM_G1")
        + shopItem("JUNK_1", "junk", 1, "ITEM_G1") + shopItem("hint_1", "hint", 1, "ITEM_HINT")
        + shopItem("thermometer_1", "thermometer", 1, "ITEM_THERMOMETER")
        + shopItem("cellphone", "cellphone", 1, "ITEM_PHONE");
    return items;
}

inline std::string shopTexts()
{
    std::string texts;
    for (int k = 1; k <= 18; ++k)
        texts += "<String id='ITEM_G" + std::to_string(k) + "'>g" + std::to_string(k) + "</String>";
    return texts
        + "<String id='ROUND_LOSE_BODY'>only % of %</String><String id='ROUND_WIN_BRONZE_BODY'>% won</String>"
          "<String id='ROUND_WIN_SILVER_BODY'>% served</String><String id='ROUND_LOSE_HEADER'>Lost</String>"
          "<String id='ROUND_WIN_BRONZE_HEADER'>Bronze</String>"
          "<String id='ROUND_WIN_SILVER_HEADER'>Silver</String>"
          "<String id='ROUND_WIN_GOLD_HEADER'>Gold</String>"
          "<String id='ROUND_WIN_BRONZE_BODY_BEFORE_BONUS'>% then the bonus</String>"
          "<String id='ROUND_WIN_BLITZ_BEST_HEADER'>Record</String>"
          "<String id='ROUND_WIN_BLITZ_HEADER'>Done</String>";
}

// The round template: the timer label, the tool bar and its hint button,
// and three discs; the shop of location 2 (see shopItems).
inline std::string roundScenes()
{
    const std::string bar = label("LABEL_TIMER", 700, 550, 80) + button("Sprite", "UIBAR", 0, 530)
        + button("Button", "BUTTON_MOREHINTS", 600, 540);
    return "<CountingRound id='1_L1'><Float id='width'>800</Float><Float id='height'>600</Float>"
           "<Vector id='components'>"
        + bar + disc(1) + disc(2) + disc(3)
        + "</Vector></CountingRound><CountingRound id='2_L2'><Float id='width'>800</Float>"
          "<Float id='height'>600</Float><Vector id='components'>"
        + bar + label("LABEL_NUM_HINTS", 560, 550, 30) + button("Button", "BUTTON_HINT", 520, 540) + shopItems()
        + "</Vector></CountingRound><SceneBlitzTimes id='SCENE_BLITZ_TIMES'/><SceneNookery6 id='SCENE_VIGNETTE'/>";
}

// Lua stand-ins for the game's scripts: each records its calls.
constexpr const char* kRoundScripts = R"(
calls = ""
function killTheMouse(scene) calls = calls .. "killTheMouse;" end
function closeAndUnpauseGame(scene) calls = calls .. "closeAndUnpauseGame;" end
)";

class RoundTest : public GameDialogTest {
protected:
    void SetUp() override
    {
        startWithFiles({{"templates.xml",
                         "<root><Node id='properties'>" + roundTexts() + shopTexts() + "</Node><Node id='dialogs'>"
                             + dialogTemplates + "</Node><Node id='scenes'>" + roundScenes() + "</Node></root>"}});
        app->objectFactory()->registerFactory("CountingRound", std::make_shared<CountingRound::_Factory>());
        app->luaState()->runString(kRoundScripts);
        player = std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String("Ann"));
        // Tutorials seen, so that no tutorial opens the round.
        player->seenTutorial.fill(true);
        app->playerManager()->addPlayer(player);
    }
    void TearDown() override
    {
        round = nullptr;
        GameDialogTest::TearDown();
    }

    // The round of location 1 in that mode, shown and active.
    void startRound(int mode = 1, int roundNumber = 2)
    {
        round = scenes->createScene("1_L1", "").cast<CountingRound>();
        ASSERT_NE(round, nullptr);
        round->setMode(mode, roundNumber);
        scenes->gotoScene("1_L1");
        tick(16);
    }
    // The shop of location 2 in that mode, shown and active; every item has
    // a picture of its own.
    void startShop(int mode = 1, int roundNumber = 1)
    {
        // A round left unfinished: the next visit is a new scene.
        if (round) {
            scenes->removeScene(round.get());
            round = nullptr;
        }
        player->currentContainer = 2;
        player->currentRound = roundNumber;
        round = scenes->createScene("2_L2", "").cast<CountingRound>();
        ASSERT_NE(round, nullptr);
        for (Vantor::GameNode* node = round->content()->firstChild(); node; node = node->nextSibling())
            if (auto* item = dynamic_cast<nookery6::FindableItem*>(node))
                item->setImage(std::make_shared<Vantor::Image>());
        round->setMode(mode, roundNumber);
        scenes->gotoScene("2_L2");
        tick(16);
    }
    nookery6::FindableItem* item(const std::string& name) const
    {
        return dynamic_cast<nookery6::FindableItem*>(round->child(name, true));
    }
    // One frame: scenes, node updates, animations, purges.
    void tick(int ms)
    {
        scenes->update(ms);
        Vantor::GameNode::tickTree(app->gameTree().get(), ms);
        app->animTree()->advance(ms);
        Vantor::GameNode::purgeObsolete(app->gameTree().get());
        Vantor::AnimTree::purge(app->animTree());
    }
    void ticks(int ms, int count)
    {
        for (int i = 0; i < count; ++i)
            tick(ms);
    }
    bool press(float x, float y) { return round->onLeftDown(Vantor::MouseMessageData(x, y, 1)); }
    // A press that hit the item, as the item hands it on, then reached the
    // scene.
    bool pressItem(nookery6::FindableItem& item)
    {
        static_cast<nookery_shared::iItemRound&>(*round).onItemPressed(item);
        return press(400, 100);
    }
    nookery6::FindableItem* disc(int n) const
    {
        return dynamic_cast<nookery6::FindableItem*>(round->child("DISC_" + std::to_string(n), true));
    }
    std::string calls() const { return app->luaState()->getGlobal("calls").get().toStdString(); }
    void focus(bool active)
    {
        window->active = active;
        app->messageSender()->send(Vantor::Message(Vantor::kMsgActivationChanged,
                                                   std::make_shared<Vantor::TemplateMessageData<bool>>(active)));
    }

    // The trip's one round scored: its bonus round is due.
    void makeBonusDue()
    {
        player->tripLocations = {1};
        player->tripRounds = {1};
        player->setRoundScore(1, 1, 10);
    }

    // The data's dialog templates; a fixture may leave one out.
    std::string dialogTemplates = roundDialogs();
    std::shared_ptr<nookery6::Nookery6Player> player;
    Vantor::SmartPtr<CountingRound> round;
};

} // namespace nookery6_test
