#include "games/nookery6/app/Nookery6App.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/gui/Button.h"
#include "engine/scenes/SceneTransition.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace nookery6;

namespace {

class Nookery6AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_shared<Nookery6App>();
        Vantor::gApplication = app;
        app->createObjectFactory();
    }
    void TearDown() override
    {
        app->shutdown();
        Vantor::gApplication.reset();
    }

    std::shared_ptr<Nookery6App> app;
};

enum class Kind { Transition, Scene, GameScene, Dialog, Sprite, Button, Player, Score };

bool isKind(Vantor::ObjectFactory& factory, const std::string& type, Kind kind)
{
    auto property = std::make_shared<Vantor::PropertyNode>("x", type);
    if (kind == Kind::Player || kind == Kind::Score) {
        auto object = factory.createShared(property);
        return kind == Kind::Player ? dynamic_cast<Nookery6Player*>(object.get()) != nullptr
                                    : dynamic_cast<Nookery6ScoreEntry*>(object.get()) != nullptr;
    }
    auto object = factory.createObject(property);
    auto* node = dynamic_cast<Vantor::RefCountable*>(object.get());
    switch (kind) {
    case Kind::Transition: return dynamic_cast<Vantor::SceneTransition*>(node);
    case Kind::GameScene: return dynamic_cast<SceneNookery6*>(node);
    case Kind::Scene: return dynamic_cast<Vantor::Scene*>(node) && !dynamic_cast<SceneNookery6*>(node);
    case Kind::Dialog: return dynamic_cast<DialogNookery6*>(node);
    case Kind::Button: return dynamic_cast<Vantor::Button*>(node);
    case Kind::Sprite:
        return dynamic_cast<Vantor::Sprite*>(node) && !dynamic_cast<Vantor::Dialog*>(node)
            && !dynamic_cast<Vantor::Button*>(node);
    default: return false;
    }
}

TEST_F(Nookery6AppTest, EveryGameTypeNameMakesItsKind)
{
    const std::pair<const char*, Kind> rows[] = {
        {"SlideTransition", Kind::Transition}, {"FadeBlackTransition", Kind::Transition},
        {"SceneSplash", Kind::Scene},          {"SceneLoad", Kind::GameScene},
        {"SceneSelection", Kind::GameScene},   {"SceneMap", Kind::GameScene},
        {"SceneGame", Kind::GameScene},        {"SceneGameBase", Kind::GameScene},
        {"SceneGameBonus", Kind::GameScene},   {"SceneTrophy", Kind::GameScene},
        {"SceneBlitzMenu", Kind::GameScene},   {"SceneBlitzTimes", Kind::GameScene},
        {"DialogNookery6", Kind::Dialog},      {"SceneVignette", Kind::GameScene},
        {"DialogHelp", Kind::Dialog},          {"DialogHighScore", Kind::Dialog},
        {"DialogMenu", Kind::Dialog},          {"DialogNameInput", Kind::Dialog},
        {"DialogPause", Kind::Dialog},         {"DialogPlayerSelect", Kind::Dialog},
        {"DialogSettings", Kind::Dialog},      {"DialogExtras", Kind::Dialog},
        {"DialogYesNo", Kind::Dialog},         {"DialogMedium", Kind::Dialog},
        {"DialogCredits", Kind::Dialog},       {"FlyPlaneTransition", Kind::Transition},
        {"Nookery6Player", Kind::Player},      {"Nookery6Score", Kind::Score},
        {"SceneNookery6", Kind::GameScene},    {"FindableItem", Kind::Sprite},
        {"SpriteTrophy", Kind::Sprite},        {"ButtonShake", Kind::Button},
        {"MovingSprite", Kind::Sprite},
    };
    ASSERT_EQ(std::size(rows), 33u);
    // Registering again replaces each factory by one of the same kind.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto [name, kind] : rows)
            EXPECT_TRUE(isKind(*app->objectFactory(), name, kind)) << name << " pass " << pass;
        app->registerFactories();
    }
    EXPECT_TRUE(isKind(*app->objectFactory(), "Sprite", Kind::Sprite));
}

TEST_F(Nookery6AppTest, OnlyDevAndOnlyEditorRefuseACommand)
{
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
    for (const std::string& script : Nookery6App::gameScripts())
        data.write(script, "ran = (ran or '') .. '" + script.substr(7, 3) + ",'\n");
    data.write("script/NookeryGame.lua", "error('broken')");
    app->createLuaState();
    testing_support::LogCapture log;
    app->loadGameScripts();
    EXPECT_TRUE(log.contains("sound manager"));
    EXPECT_EQ(app->luaState()->runString("return ran").toStdString(), "Sce,Cho,Cho,Noo,Bon,Vig,");
    EXPECT_EQ(app->luaState()->scriptList().size(), 7u);
}

} // namespace
