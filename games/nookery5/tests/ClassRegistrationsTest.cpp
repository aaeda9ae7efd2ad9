#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/scene/GameNode.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/engine/ClassRecord.h"
#include "games/nookery5/engine/CreatorRegistry.h"
#include "games/nookery5/engine/ObjectRecords.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// The game's application made (not run) with its object factory: every
// creator registered before main, then the engine's.
struct ClassRegistrationsTest : ::testing::Test {
    std::shared_ptr<nookery5::Nookery5Main> app = std::make_shared<nookery5::Nookery5Main>();
    testing_support::MessageBoxRecorder boxes;

    ClassRegistrationsTest()
    {
        gApplication = app;
        app->createObjectFactory();
        app->createBasicProperties();
    }
    ~ClassRegistrationsTest() override { gApplication.reset(); }

    static PropertyPtr value(const char* type, const char* name, const char* text)
    {
        return PropertyValue::typed(name, type, text);
    }
};

TEST_F(ClassRegistrationsTest, ARoundSceneIsAGameSceneADialogAndAnInputListener)
{
    const ClassRecord* sceneGame = ClassRecord::find("SceneGame");
    struct Case {
        const char* target;
        bool kind;
    };
    for (const Case c : {Case{"SceneGameBase", true}, Case{"SceneNookery5", true}, Case{"Scene", true},
                         Case{"Dialog", true}, Case{"Sprite", true}, Case{"GameNode", true}, Case{"BaseObject", true},
                         Case{"iInputListener", true}, Case{"SceneGameBonus", false}, Case{"SceneTransition", false}})
        EXPECT_EQ(ClassRecord::isKindOf(sceneGame, ClassRecord::find(c.target)), c.kind) << c.target;

    // An object made by name answers its own record.
    auto node = std::make_shared<PropertyNode>("round", "SceneGame");
    SmartPtr<GameNode> round = app->objectFactory()->create(node);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(classRecord(*round), sceneGame);
    EXPECT_TRUE(isKindOf(*round, "SceneNookery5"));
    EXPECT_NE(getInterface(*round, ClassRecord::find("iInputListener")), nullptr);
    EXPECT_EQ(getInterface(*round, ClassRecord::find("iGuiMethod")), nullptr);
}

TEST_F(ClassRegistrationsTest, EveryNameOfTheGameHasACreator)
{
    for (const char* name : {"DialogHelp",
                             "DialogNookery5",
                             "DialogMedium",
                             "DialogMenu",
                             "DialogNameInput",
                             "DialogPause",
                             "DialogPlayerSelect",
                             "DialogSettings",
                             "DialogYesNo",
                             "Nookery5Player",
                             "DialogScrapbook",
                             "FindableItem",
                             "Keepsake",
                             "KeepsakeContainer",
                             "OneFrameButton",
                             "SceneAttic",
                             "SceneBlitzMenu",
                             "SceneBlitzTimes",
                             "SceneGame",
                             "SceneGameBonus",
                             "SceneNookery5",
                             "SceneLoad",
                             "SceneSelection",
                             "SceneSplash",
                             "SceneTransitionTitle",
                             "SceneTrophy",
                             "SpriteTrophy",
                             "SceneVignette",
                             "Scene",
                             "SceneTransition",
                             "Nookery5Score",
                             "AlphaTransition",
                             "FadeBlackTransition"})
        EXPECT_TRUE(CreatorRegistry::instance().has(name)) << name;
}

TEST_F(ClassRegistrationsTest, ASoundElementMakesASoundResource)
{
    std::shared_ptr<BaseObject> sound = app->objectFactory()->createShared(value("Sound", "CLICK", ""));
    EXPECT_NE(std::dynamic_pointer_cast<ResourceSound>(sound), nullptr);
    // The record named "Sound" is the sound node's, which no element makes.
    EXPECT_TRUE(ClassRecord::isKindOf(ClassRecord::find("Sound"), ClassRecord::find("GameNode")));
}

TEST_F(ClassRegistrationsTest, TheEngineBindsBlueprint)
{
    // Without a data manager there is no blueprint to make, and no warning.
    EXPECT_EQ(app->objectFactory()->createObject(std::make_shared<PropertyNode>("star", "Blueprint")), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ClassRegistrationsTest, AnUnknownTypeWarnsAndMakesNothing)
{
    EXPECT_EQ(app->objectFactory()->createObject(std::make_shared<PropertyNode>("thing", "Nope")), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Type not found: Nope in thing (Check: Nope)\n");
}

TEST_F(ClassRegistrationsTest, ValueElementsFillTheBasicProperties)
{
    ObjectFactory& factory = *app->objectFactory();
    BasicProperties& basics = *app->basicProperties();
    EXPECT_EQ(factory.createObject(value("Integer", "HEX", "#ff")), nullptr);
    EXPECT_EQ(basics.integerEntry("HEX"), 255);
    factory.createObject(value("Boolean", "ZERO", "0"));
    EXPECT_TRUE(basics.booleanEntry("ZERO"));
    factory.createObject(value("Boolean", "OFF", "false"));
    EXPECT_FALSE(basics.booleanEntry("OFF"));
    // A node under a value's name reads as the empty value.
    factory.createObject(std::make_shared<PropertyNode>("NODE", "Integer"));
    EXPECT_EQ(basics.integerEntry("NODE"), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ClassRegistrationsTest, OnlyCommandsWithoutASetOnlyDevRun)
{
    struct Case {
        const char* onlyDev;
        bool runs;
    };
    for (const Case c : {Case{nullptr, true}, Case{"false", true}, Case{"", true}, Case{"true", false},
                         Case{"1", false}, Case{"0", false}, Case{"yes", false}}) {
        PropertyNode command("command", "Node");
        if (c.onlyDev)
            command.add(std::make_shared<PropertyValue>("onlydev", c.onlyDev));
        EXPECT_EQ(app->acceptCommand(command), c.runs) << (c.onlyDev ? c.onlyDev : "(none)");
    }
    // A node or a vector there is no value: it counts as empty.
    PropertyNode nested("command", "Node");
    nested.add(std::make_shared<PropertyNode>("onlydev", "Node"));
    EXPECT_TRUE(app->acceptCommand(nested));
    PropertyNode editor("command", "Node");
    editor.add(std::make_shared<PropertyValue>("onlyeditor", "true"));
    EXPECT_FALSE(app->acceptCommand(editor));
}

} // namespace
