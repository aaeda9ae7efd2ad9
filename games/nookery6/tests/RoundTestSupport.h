#pragma once
// A round of the game on a small data set: the game's application (see
// GameDialogTestSupport.h) with the round's dialogs, the texts it reads,
// a round template "1_L1" for location 1 and the player Ann.
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/MessageSender.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"

#include <memory>
#include <string>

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
    int roundsOver = 0;
};

inline std::string roundTexts()
{
    std::string texts = "<Integer id='DIALOG_FADE_TIME'>100</Integer><String id='EXIT_HEADER'>Leave?</String>"
                        "<String id='EXIT_MESSAGE_MAP'>To the map?</String><String id='ITEM_DISC'>coin</String>"
                        "<String id='ITEM_DISC_PLURAL'>coins</String>";
    const char* kinds[] = {"PICKING", "SORTING", "MATCHING", "ELIMINATING"};
    for (int n = 1; n <= 16; ++n) {
        const std::string t = std::to_string(n);
        texts += "<String id='LOCATION_" + t + "'>L" + t + "</String><String id='BONUSMODETYPE_" + t + "'>"
            + (n <= 4 ? kinds[n - 1] : "NONE" + t) + "</String>";
    }
    return texts;
}

inline std::string mediumDialog(const std::string& id)
{
    return dialog("DialogMedium", id,
                  label("HEADER", 20, 20) + label("MESSAGE", 20, 80) + label("TROPHY_NAME", 20, 60)
                      + label("TROPHY_MESSAGE", 20, 120) + button("Button", "BUTTON_LEFT", 20, 300)
                      + button("Button", "BUTTON_RIGHT", 300, 300) + button("Button", "BUTTON_CENTER", 160, 300));
}

inline std::string roundDialogs()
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
        dialogs += mediumDialog(id);
    return dialogs;
}

// A "normal" item of the customer's kind, without a picture (so all three
// share one).
inline std::string disc(int n)
{
    return "<FindableItem><String id='name'>DISC_" + std::to_string(n)
        + "</String><String id='findableItemType'>normal</String><String id='nameID'>ITEM_DISC</String>"
          "<String id='pluralID'>ITEM_DISC_PLURAL</String></FindableItem>";
}

// The round template: the timer label, the tool bar and its hint button,
// and three discs.
inline std::string roundScenes()
{
    const std::string parts = label("LABEL_TIMER", 700, 550, 80) + button("Sprite", "UIBAR", 0, 530)
        + button("Button", "BUTTON_MOREHINTS", 600, 540) + disc(1) + disc(2) + disc(3);
    return "<CountingRound id='1_L1'><Float id='width'>800</Float><Float id='height'>600</Float>"
           "<Vector id='components'>"
        + parts + "</Vector></CountingRound><SceneBlitzTimes id='SCENE_BLITZ_TIMES'/>";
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
                         "<root><Node id='properties'>" + roundTexts() + "</Node><Node id='dialogs'>" + roundDialogs()
                             + "</Node><Node id='scenes'>" + roundScenes() + "</Node></root>"}});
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

    std::shared_ptr<nookery6::Nookery6Player> player;
    Vantor::SmartPtr<CountingRound> round;
};

} // namespace nookery6_test
