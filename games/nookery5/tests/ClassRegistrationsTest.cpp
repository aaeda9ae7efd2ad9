/*
 * Checks how names from the game's data become objects: a type name goes through the object
 * factory, and the result is judged by its class record, its interfaces or the property entry it
 * leaves behind. The fixture builds the application without running it, makes the factory and the
 * basic properties, and records message boxes, so a warning from the factory can be counted.
 * Descriptions come as a property node (a name and a type) or as a typed value. The last test
 * leaves the factory aside and asks the application which commands it accepts.
 */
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
    // Declared before the recorder, so it is destroyed after it: members go in reverse order.
    std::shared_ptr<nookery5::Nookery5Main> app = std::make_shared<nookery5::Nookery5Main>();
    testing_support::MessageBoxRecorder boxes;

    // Google Test makes a new fixture for each test, so this runs before every one of them, and
    // neither property entries nor recorded boxes carry over from the test before.
    ClassRegistrationsTest()
    {
        gApplication = app;
        app->createObjectFactory();
        app->createBasicProperties();
    }
    // Drops the global reference first. The member still holds the application, so it is destroyed
    // after this body, when the global pointer is already empty.
    ~ClassRegistrationsTest() override { gApplication.reset(); }

    // Takes the type before the name, while PropertyValue::typed wants the name first; the two are
    // swapped on the way through.
    static PropertyPtr value(const char* type, const char* name, const char* text)
    {
        return PropertyValue::typed(name, type, text);
    }
};

// Tests the records alone first, by walking from SceneGame to each target, then a made object. The
// rows expecting false matter as much as the others: a kind test that said yes to everything would
// fail there.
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
    // Compares pointers, so the object must answer the very record that find returned, not merely
    // one with the same name.
    EXPECT_EQ(classRecord(*round), sceneGame);
    EXPECT_TRUE(isKindOf(*round, "SceneNookery5"));
    EXPECT_NE(getInterface(*round, ClassRecord::find("iInputListener")), nullptr);
    // The counterpart to the line before: an interface the scene does not offer comes back as
    // null.
    EXPECT_EQ(getInterface(*round, ClassRecord::find("iGuiMethod")), nullptr);
}

// Each name of the game has a creator, and what it creates is of the class
// the name stands for.
TEST_F(ClassRegistrationsTest, EveryNameOfTheGameHasACreator)
{
    // The two names differ in three rows: Nookery5Score makes a Nookery5ScoreEntry, and
    // AlphaTransition and FadeBlackTransition make classes whose names start with SceneTransition.
    struct Case {
        const char* typeName;
        const char* record; // the class the name stands for
        // Chooses the factory call: createShared, which returns a std::shared_ptr, when true, and
        // createObject, which returns a SmartPtr, when false. A new row must name the kind its
        // class is made as.
        bool shared;
    };
    for (const Case& c : {Case{"DialogHelp", "DialogHelp", false},
                          Case{"DialogNookery5", "DialogNookery5", false},
                          Case{"DialogMedium", "DialogMedium", false},
                          Case{"DialogMenu", "DialogMenu", false},
                          Case{"DialogNameInput", "DialogNameInput", false},
                          Case{"DialogPause", "DialogPause", false},
                          Case{"DialogPlayerSelect", "DialogPlayerSelect", false},
                          Case{"DialogSettings", "DialogSettings", false},
                          Case{"DialogYesNo", "DialogYesNo", false},
                          Case{"Nookery5Player", "Nookery5Player", true},
                          Case{"DialogScrapbook", "DialogScrapbook", false},
                          Case{"FindableItem", "FindableItem", false},
                          Case{"Keepsake", "Keepsake", false},
                          Case{"KeepsakeContainer", "KeepsakeContainer", false},
                          Case{"OneFrameButton", "OneFrameButton", false},
                          Case{"SceneAttic", "SceneAttic", false},
                          Case{"SceneBlitzMenu", "SceneBlitzMenu", false},
                          Case{"SceneBlitzTimes", "SceneBlitzTimes", false},
                          Case{"SceneGame", "SceneGame", false},
                          Case{"SceneGameBonus", "SceneGameBonus", false},
                          Case{"SceneNookery5", "SceneNookery5", false},
                          Case{"SceneLoad", "SceneLoad", false},
                          Case{"SceneSelection", "SceneSelection", false},
                          Case{"SceneSplash", "SceneSplash", false},
                          Case{"SceneTransitionTitle", "SceneTransitionTitle", false},
                          Case{"SceneTrophy", "SceneTrophy", false},
                          Case{"SpriteTrophy", "SpriteTrophy", false},
                          Case{"SceneVignette", "SceneVignette", false},
                          Case{"Scene", "Scene", false},
                          Case{"SceneTransition", "SceneTransition", false},
                          Case{"Nookery5Score", "Nookery5ScoreEntry", true},
                          Case{"AlphaTransition", "SceneTransitionAlpha", false},
                          Case{"FadeBlackTransition", "SceneTransitionFadeBlack", false}}) {
        // Adds the row's name to any failure below. It is needed because the ASSERT lines do not
        // mention it, and the first of them to fail ends the whole test, leaving later rows
        // untried.
        SCOPED_TRACE(c.typeName);
        EXPECT_TRUE(CreatorRegistry::instance().has(c.typeName));
        // Records are compared by name: two records may share one.
        auto description = std::make_shared<PropertyNode>("made", c.typeName);
        if (c.shared) {
            std::shared_ptr<BaseObject> made = app->objectFactory()->createShared(description);
            ASSERT_NE(made, nullptr);
            ASSERT_NE(classRecord(*made), nullptr);
            // STREQ compares the characters; a plain EXPECT_EQ on two C strings would compare
            // their addresses.
            EXPECT_STREQ(classRecord(*made)->name(), c.record);
        } else {
            SmartPtr<RefCountable> made = app->objectFactory()->createObject(description);
            ASSERT_NE(made, nullptr);
            ASSERT_NE(classRecord(*made), nullptr);
            EXPECT_STREQ(classRecord(*made)->name(), c.record);
        }
    }
    // Checked once after the loop, so it covers every row: a type the factory does not know would
    // have left a box here.
    EXPECT_TRUE(boxes.shown().empty());
}

// The engine's types that the game's data makes by name answer their own
// records too, so a kind test or a text form of one of them names its class.
TEST_F(ClassRegistrationsTest, EngineTypesMadeByNameAnswerTheirRecords)
{
    struct Case {
        const char* typeName;
        const char* record;
        bool shared;
    };
    for (const Case& c :
         {Case{"GameNode", "GameNode", false}, Case{"Sprite", "Sprite", false}, Case{"Label", "Label", false},
          Case{"LabelStyle", "LabelStyle", false}, Case{"ToolTipLabel", "ToolTipLabel", false},
          Case{"Button", "Button", false}, Case{"Switch", "Switch", false}, Case{"ButtonURL", "ButtonURL", false},
          Case{"Slider", "Slider", false}, Case{"LabelInput", "LabelInput", false},
          Case{"SoundNode", "SoundNode", false}, Case{"ModifierFrame", "ModifierFrame", true},
          Case{"Image", "ResourceImage", true}, Case{"Font", "ResourceFont", true}, Case{"Mask", "Mask", true},
          Case{"Sound", "ResourceSound", true}, Case{"Stream", "ResourceStream", true},
          Case{"Particle", "ResourceParticle", true}}) {
        SCOPED_TRACE(c.typeName);
        auto description = std::make_shared<PropertyNode>("made", c.typeName);
        // Outlives the object, which is released at the end of its branch. Afterwards the pointer
        // is compared but not read through.
        const ClassRecord* made = nullptr;
        if (c.shared) {
            std::shared_ptr<BaseObject> object = app->objectFactory()->createShared(description);
            ASSERT_NE(object, nullptr);
            made = classRecord(*object);
        } else {
            SmartPtr<RefCountable> object = app->objectFactory()->createObject(description);
            ASSERT_NE(object, nullptr);
            made = classRecord(*object);
        }
        // Unlike the game's names above, these must answer the same record that find gives, so
        // pointers are compared. The record's name may differ from the type's: Image answers
        // ResourceImage, Font answers ResourceFont.
        EXPECT_EQ(made, ClassRecord::find(c.record));
    }
    // A switch is a button by its record.
    SmartPtr<GameNode> toggle = app->objectFactory()->create(std::make_shared<PropertyNode>("t", "Switch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(isKindOf(*toggle, "Button"));
    // With position 0, rfind can match at the start only, so this is a prefix test: 0 when the
    // text begins with "Switch: ", npos otherwise.
    EXPECT_EQ(toString(*toggle).rfind("Switch: ", 0), 0u) << toString(*toggle);
    // A button hands out its hit mask; a plain sprite has none.
    EXPECT_NE(getInterface(*toggle, ClassRecord::find("iHitMask")), nullptr);
    SmartPtr<GameNode> picture = app->objectFactory()->create(std::make_shared<PropertyNode>("p", "Sprite"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(getInterface(*picture, ClassRecord::find("iHitMask")), nullptr);
}

TEST_F(ClassRegistrationsTest, ASoundElementMakesASoundResource)
{
    // The description here is a typed value rather than a node; the factory takes both. The cast
    // below gives null for a missing object as well as for one of another class, so one check
    // covers both.
    std::shared_ptr<BaseObject> sound = app->objectFactory()->createShared(value("Sound", "CLICK", ""));
    EXPECT_NE(std::dynamic_pointer_cast<ResourceSound>(sound), nullptr);
    // The record named "Sound" is the sound node's, which no element makes.
    EXPECT_TRUE(ClassRecord::isKindOf(ClassRecord::find("Sound"), ClassRecord::find("GameNode")));
}

TEST_F(ClassRegistrationsTest, TheEngineBindsBlueprint)
{
    // Without a data manager there is no blueprint to make, and no warning.
    EXPECT_EQ(app->objectFactory()->createObject(std::make_shared<PropertyNode>("star", "Blueprint")), nullptr);
    // Tells this null from the one for an unknown type, which comes with a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ClassRegistrationsTest, AnUnknownTypeWarnsAndMakesNothing)
{
    EXPECT_EQ(app->objectFactory()->createObject(std::make_shared<PropertyNode>("thing", "Nope")), nullptr);
    // Must be an ASSERT, since the next line reads the first box. Exactly one is expected for one
    // failed creation.
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The type stands first and the node's name after "in": the node was built as name "thing",
    // type "Nope".
    EXPECT_EQ(boxes.shown()[0].text, "Type not found: Nope in thing (Check: Nope)\n");
}

TEST_F(ClassRegistrationsTest, ValueElementsFillTheBasicProperties)
{
    ObjectFactory& factory = *app->objectFactory();
    BasicProperties& basics = *app->basicProperties();
    // Null is the expected answer here. A value element makes no object; its effect is the entry
    // stored under its name. "#ff" is read as hexadecimal: 15 * 16 + 15 = 255.
    EXPECT_EQ(factory.createObject(value("Integer", "HEX", "#ff")), nullptr);
    EXPECT_EQ(basics.integerEntry("HEX"), 255);
    // Booleans are not read as numbers: the text "0" gives true, while "false" gives false.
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
        // Null means the command has no onlydev entry at all, which is a different case from an
        // entry with empty text.
        const char* onlyDev;
        bool runs;
    };
    // Absent, empty and "false" let the command run; any other text in these rows holds it back,
    // even "0", which matches how a Boolean element reads "0" above.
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
    // A second key with the same effect: onlyeditor set to "true" refuses the command though
    // onlydev is absent.
    editor.add(std::make_shared<PropertyValue>("onlyeditor", "true"));
    EXPECT_FALSE(app->acceptCommand(editor));
}

} // namespace
