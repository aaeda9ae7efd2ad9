/*
 * Checks three services of the game's application object without running the game: its object
 * factory, its filter for commands and its loading of Lua scripts. The fixture builds a new
 * application for each test, publishes it in the global pointer and fills the factory, and the
 * tests then call the application directly. Class checks compare exact run-time types, so a
 * factory that made a base or a sibling class would be noticed. The script test alone creates a
 * Lua state, and it loads small scripts of its own that record the order in which they ran.
 */
#include "games/nookery6/app/Nookery6App.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneTransitionFadeBlack.h"
#include "engine/scenes/SceneTransitionSlide.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/dialogs/DialogExtras.h"
#include "games/nookery6/dialogs/DialogHelp.h"
#include "games/nookery6/dialogs/DialogHighScore.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/dialogs/DialogMenu.h"
#include "games/nookery6/dialogs/DialogNameInput.h"
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery6/dialogs/DialogPause.h"
#include "games/nookery6/dialogs/DialogPlayerSelect.h"
#include "games/nookery6/dialogs/DialogSettings.h"
#include "games/nookery6/dialogs/DialogYesNo.h"
#include "games/nookery6/rounds/ButtonShake.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/screens/FlyPlaneTransition.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneBlitzTimes.h"
#include "games/nookery6/screens/SceneLoad.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery6/screens/SceneSelection.h"
#include "games/nookery6/screens/SceneSplash.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery6/screens/SceneVignette.h"
#include "games/nookery6/screens/SpriteTrophy.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

using namespace nookery6;

namespace {

// Holds the application through its own pointer besides the global one, so the object outlives the
// reset in TearDown and goes with the fixture.
class Nookery6AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_shared<Nookery6App>();
        // The global is set before the factory is filled, so code that reaches the application
        // through it finds this one from the start.
        Vantor::gApplication = app;
        app->createObjectFactory();
    }
    void TearDown() override
    {
        // Shutdown runs while the global pointer still leads to the application; the other order
        // would leave it empty for whatever looks it up during shutdown.
        app->shutdown();
        Vantor::gApplication.reset();
    }

    std::shared_ptr<Nookery6App> app;
};

// The exact class of what the factory makes of that type name; void when it
// makes nothing.
std::type_index madeClass(Vantor::ObjectFactory& factory, const std::string& type, bool shared)
{
    // The second argument is the type name under test; the first, the node's name, is the same for
    // every row.
    auto property = std::make_shared<Vantor::PropertyNode>("x", type);
    if (shared) {
        std::shared_ptr<Vantor::BaseObject> object = factory.createShared(property);
        return object ? std::type_index(typeid(*object.get())) : std::type_index(typeid(void));
    }
    // typeid of the dereferenced object gives the class it was made as, not the declared
    // RefCountable. The local pointer keeps the object alive while its type is read.
    Vantor::SmartPtr<Vantor::RefCountable> object = factory.createObject(property);
    return object ? std::type_index(typeid(*object.get())) : std::type_index(typeid(void));
}

TEST_F(Nookery6AppTest, EveryGameTypeNameMakesItsOwnClass)
{
    // The shared flag picks the factory call: true goes through createShared, which hands out a
    // std::shared_ptr, false through createObject, which hands out the engine's SmartPtr. The
    // player and the score entry are the two shared rows.
    struct Row {
        const char* name;
        std::type_index made;
        bool shared;
    };
    const Row rows[] = {
        {"SlideTransition", typeid(Vantor::SceneTransitionSlide), false},
        {"FadeBlackTransition", typeid(Vantor::SceneTransitionFadeBlack), false},
        {"SceneSplash", typeid(SceneSplash), false},
        {"SceneLoad", typeid(SceneLoad), false},
        {"SceneSelection", typeid(SceneSelection), false},
        {"SceneMap", typeid(SceneMap), false},
        {"SceneGame", typeid(SceneGame), false},
        // The round base has no factory: the name makes a plain game scene.
        {"SceneGameBase", typeid(SceneNookery6), false},
        {"SceneGameBonus", typeid(SceneGameBonus), false},
        {"SceneTrophy", typeid(SceneTrophy), false},
        {"SceneBlitzMenu", typeid(SceneBlitzMenu), false},
        {"SceneBlitzTimes", typeid(SceneBlitzTimes), false},
        {"DialogNookery6", typeid(DialogNookery6), false},
        {"SceneVignette", typeid(SceneVignette), false},
        {"DialogHelp", typeid(DialogHelp), false},
        {"DialogHighScore", typeid(DialogHighScore), false},
        {"DialogMenu", typeid(DialogMenu), false},
        {"DialogNameInput", typeid(DialogNameInput), false},
        {"DialogPause", typeid(DialogPause), false},
        {"DialogPlayerSelect", typeid(DialogPlayerSelect), false},
        {"DialogSettings", typeid(DialogSettings), false},
        {"DialogExtras", typeid(DialogExtras), false},
        {"DialogYesNo", typeid(DialogYesNo), false},
        {"DialogMedium", typeid(DialogMedium), false},
        {"DialogCredits", typeid(DialogCredits), false},
        {"FlyPlaneTransition", typeid(FlyPlaneTransition), false},
        {"Nookery6Player", typeid(Nookery6Player), true},
        {"Nookery6Score", typeid(Nookery6ScoreEntry), true},
        {"SceneNookery6", typeid(SceneNookery6), false},
        {"FindableItem", typeid(FindableItem), false},
        {"SpriteTrophy", typeid(SpriteTrophy), false},
        {"ButtonShake", typeid(ButtonShake), false},
        // The engine's sprite under a second name.
        {"MovingSprite", typeid(Vantor::Sprite), false},
    };
    // A count beside the table makes a row lost by accident fail here; its type name would
    // otherwise just go unchecked.
    ASSERT_EQ(std::size(rows), 33u);
    // Registering again replaces each factory by one of the same class.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 sees the factories as the fixture's createObjectFactory left them, pass 1 sees
        // them after one more registerFactories. The pass number is printed, so a failure tells
        // which state it belongs to.
        for (const Row& row : rows)
            EXPECT_EQ(madeClass(*app->objectFactory(), row.name, row.shared), row.made)
                << row.name << " pass " << pass;
        app->registerFactories();
    }
    // The loop has registered twice more by now. The engine's own name must still make its sprite,
    // although MovingSprite makes the same class.
    EXPECT_EQ(madeClass(*app->objectFactory(), "Sprite", false), std::type_index(typeid(Vantor::Sprite)));
}

TEST_F(Nookery6AppTest, OnlyDevAndOnlyEditorRefuseACommand)
{
    // A null text leaves the attribute off the command altogether. Either attribute can refuse by
    // itself: "true" for onlydev refuses even beside "false" for onlyeditor. Refusal does not need
    // the word "true": "x" and "0" refuse as well, while "false" lets the command through.
    struct Case {
        const char* onlydev;
        const char* onlyeditor;
        bool accepted;
    };
    const Case cases[] = {
        {nullptr, nullptr, true}, {"false", nullptr, true}, {"", nullptr, true},      {"true", nullptr, false},
        {"x", nullptr, false},    {"0", nullptr, false},    {nullptr, "true", false}, {"false", "true", false},
        {"true", "false", false}, {"false", "false", true},
    };
    for (const Case& c : cases) {
        // A new node for every case, so that no value lingers from the case before.
        Vantor::PropertyNode command("", "Command");
        if (c.onlydev)
            command.addValue(std::make_unique<Vantor::PropertyValue>("onlydev", c.onlydev));
        if (c.onlyeditor)
            command.addValue(std::make_unique<Vantor::PropertyValue>("onlyeditor", c.onlyeditor));
        EXPECT_EQ(app->acceptCommand(command), c.accepted)
            << (c.onlydev ? c.onlydev : "-") << " / " << (c.onlyeditor ? c.onlyeditor : "-");
    }
}

TEST_F(Nookery6AppTest, GameScriptsRunInOrderPastAFailingOne)
{
    testing_support::DataFolder data;
    // substr(7, 3) skips the seven characters of "script/" and keeps the next three, so a script
    // that runs appends a mark such as "Noo," to the Lua global ran. The (ran or '') part serves
    // the first script, which finds ran still nil.
    for (const std::string& script : Nookery6App::gameScripts())
        data.write(script, "ran = (ran or '') .. '" + script.substr(7, 3) + ",'\n");
    // Written after the loop, so it takes the place of the marking script of that name: it raises
    // an error and leaves no mark.
    data.write("script/NookeryGame.lua", "error('broken')");
    app->createLuaState();
    // Capture begins after the Lua state is made, so the text searched below comes from loading
    // the scripts.
    testing_support::LogCapture log;
    app->loadGameScripts();
    EXPECT_TRUE(log.contains("sound manager"));
    // Six marks, in the order in which the scripts ran; the script that raised the error has none
    // among them.
    EXPECT_EQ(app->luaState()->runString("return ran").toStdString(), "Sce,Cho,Cho,Noo,Bon,Vig,");
    // Seven entries against six marks: the list is not limited to scripts that ran through.
    EXPECT_EQ(app->luaState()->scriptList().size(), 7u);
}

} // namespace
